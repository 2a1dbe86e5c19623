#pragma once

class CopperArtwork;
class PartPainter;
class Random;
class Silkscreen;

// The composition of the Tarvik-16: which part, trace and legend goes
// where. Replayed once per drawing pass with the same random sequence.
class CardLayout {
public:
    CardLayout(CopperArtwork& copper, Silkscreen& silk, PartPainter& parts, Random& random);

    void place();

private:
    void pours();
    void connector();
    void filterHeaders();
    void inputChannels(bool rightHalf);
    void logic();
    void busEdge();
    void supply();
    void legend();

    CopperArtwork& m_copper;
    Silkscreen& m_silk;
    PartPainter& m_parts;
    Random& m_random;
};
