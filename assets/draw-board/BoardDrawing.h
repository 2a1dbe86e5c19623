#pragma once

#include <QImage>

// Renders the card at the supersampled size: copper and mask, pads,
// silkscreen, shadows and parts, then the space around the card's edge.
class BoardDrawing {
public:
    explicit BoardDrawing(quint64 seed) : m_seed(seed) {}

    QImage render() const;

private:
    void textureMask(QImage& board) const;
    void erodeInk(class SurfaceLayer& silk) const;
    void surroundings(QImage& board) const;
    void dust(QImage& board) const;

    quint64 m_seed;
};
