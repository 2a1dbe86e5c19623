#pragma once

#include <QImage>

// What the camera adds: the light falling off across the card, a soft
// reflection of the lamp in the glossy mask, lens vignetting, the scale-down
// to the final size and a little sensor noise.
class PhotoFinish {
public:
    explicit PhotoFinish(quint64 seed) : m_seed(seed) {}

    QImage apply(const QImage& supersampled) const;

private:
    quint64 m_seed;
};
