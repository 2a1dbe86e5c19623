#pragma once

#include <QImage>
#include <QPainter>

// A transparent supersampled layer that is painted in picture pixels and
// later blended onto the card: shadows and silkscreen ink.
class SurfaceLayer {
public:
    SurfaceLayer();

    QPainter& painter() { return m_painter; }
    // Box blur, three passes (close to a Gaussian), radius in picture pixels.
    void blur(double radius);
    // Multiplies the layer's coverage by factor(x, y) in picture pixels.
    template <typename Factor> void modulate(Factor factor);
    // Blends the layer onto target, finishing any painting first.
    void composite(QImage& target, double opacity);

private:
    QImage m_image;
    QPainter m_painter;
};

template <typename Factor> void SurfaceLayer::modulate(Factor factor) {
    if (m_painter.isActive())
        m_painter.end();
    const double s = 1.0 / m_image.devicePixelRatio();
    for (int y = 0; y < m_image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        for (int x = 0; x < m_image.width(); ++x) {
            const double f = factor(x * s, y * s);
            const QRgb p = line[x];
            line[x] =
                qRgba(int(qRed(p) * f), int(qGreen(p) * f), int(qBlue(p) * f), int(qAlpha(p) * f));
        }
    }
}
