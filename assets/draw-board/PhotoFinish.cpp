#include "PhotoFinish.h"

#include "CardGeometry.h"
#include "Random.h"

#include <algorithm>
#include <cmath>

QImage PhotoFinish::apply(const QImage& supersampled) const {
    QImage image = supersampled.convertToFormat(QImage::Format_RGB32);
    const double s = 1.0 / card::kSupersample;
    const double w = card::kWidth;
    const double h = card::kHeight;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double u = x * s / w;
            const double v = y * s / h;
            // Key light from the top left.
            double gain = 1.12 - 0.22 * (0.55 * u + 0.45 * v);
            // Vignette.
            const double r2 = (u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5);
            gain *= 1.0 - 0.28 * r2;
            // Broad, faint lamp reflection on the gloss.
            const double dx = (u - 0.3) / 0.32;
            const double dy = (v - 0.58) / 0.22;
            const double sheen = 26.0 * std::exp(-(dx * dx + dy * dy));
            const QRgb c = line[x];
            auto ch = [&](int value, double tint) {
                return std::clamp(int(value * gain + sheen * tint + 0.5), 0, 255);
            };
            line[x] = qRgb(ch(qRed(c), 0.9), ch(qGreen(c), 1.0), ch(qBlue(c), 1.05));
        }
    }

    QImage small =
        image.scaled(card::kWidth, card::kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    small.setDevicePixelRatio(1.0);
    Random random(m_seed ^ 0xC0FFEEu);
    for (int y = 0; y < small.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(small.scanLine(y));
        for (int x = 0; x < small.width(); ++x) {
            const QRgb c = line[x];
            // Luminance noise plus a little chroma noise, as from a sensor.
            const double n = random.normal() * 2.2;
            auto ch = [&](int value) {
                return std::clamp(int(value + n + random.normal() * 0.8 + 0.5), 0, 255);
            };
            line[x] = qRgb(ch(qRed(c)), ch(qGreen(c)), ch(qBlue(c)));
        }
    }
    return small.convertToFormat(QImage::Format_RGB888);
}
