#pragma once

#include <QImage>

// What the camera adds: the light falling off across the card, a soft
// reflection of the lamp in the glossy mask, lens vignetting, the scale-down
// to the final size and a little sensor noise. `scale` 2 takes the picture
// for screens of twice the pixel density: the same scene at 1200 x 870.
class PhotoFinish {
public:
    explicit PhotoFinish(quint64 seed) : m_seed(seed) {}

    QImage apply(const QImage& supersampled, int scale = 1) const;

private:
    quint64 m_seed;
};
