/*
 * Turns the supersampled drawing into the finished picture in a fixed order. Each pixel is first
 * shaded at full resolution, so the scale-down averages the shading along with the drawing. The
 * smaller image is then softened, and noise goes on last so that the blur does not smear the
 * grain. The seed affects the noise alone.
 */
#include "PhotoFinish.h"

#include "CardGeometry.h"
#include "Random.h"

#include <algorithm>
#include <cmath>

namespace {

// The lens is not perfectly sharp: mix in a little of a 3 x 3 blur.
void soften(QImage& image) {
    // Read from a copy: the loop overwrites image in place, and a pixel's left and upper
    // neighbours would otherwise already be blurred.
    const QImage src = image.copy();
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int sum[3] = {0, 0, 0};
            int weight = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                const auto* row =
                    reinterpret_cast<const QRgb*>(src.constScanLine(std::clamp(y + dy, 0, h - 1)));
                for (int dx = -1; dx <= 1; ++dx) {
                    // Weights 1-2-1 in both directions, 16 in total. Clamped coordinates count an
                    // edge pixel again, so the total is 16 at the borders too.
                    const int k = (dx == 0 ? 2 : 1) * (dy == 0 ? 2 : 1);
                    const QRgb c = row[std::clamp(x + dx, 0, w - 1)];
                    sum[0] += k * qRed(c);
                    sum[1] += k * qGreen(c);
                    sum[2] += k * qBlue(c);
                    weight += k;
                }
            }
            const QRgb c = out[x];
            auto mix = [&](int own, int blurred) {
                // A pixel of 200 among neighbours of 100 has a weighted sum of 2000, a blurred
                // value of 125, and ends at 140 + 37.5, rounded to 178.
                return int(0.7 * own + 0.3 * blurred / double(weight) + 0.5);
            };
            out[x] = qRgb(mix(qRed(c), sum[0]), mix(qGreen(c), sum[1]), mix(qBlue(c), sum[2]));
        }
    }
}

} // namespace

QImage PhotoFinish::apply(const QImage& supersampled, int scale) const {
    // One 32-bit QRgb per pixel, which the casts of the scan lines below rely on.
    QImage image = supersampled.convertToFormat(QImage::Format_RGB32);
    const double s = 1.0 / card::kSupersample;
    const double w = card::kWidth;
    const double h = card::kHeight;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Position as a fraction of the card, 0 to 1, given an input that is kSupersample
            // times the card's size.
            const double u = x * s / w;
            const double v = y * s / h;
            // Key light from the top left.
            double gain = 1.12 - 0.22 * (0.55 * u + 0.45 * v);
            // Vignette.
            const double r2 = (u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5);
            // The centre has r2 = 0 and keeps its gain of 1.01. In the corners r2 is 0.5, which
            // takes off 14 %: about 0.96 remains at the top left and 0.77 at the bottom right.
            gain *= 1.0 - 0.28 * r2;
            // Broad, faint lamp reflection on the gloss.
            const double dx = (u - 0.3) / 0.32;
            const double dy = (v - 0.58) / 0.22;
            // Added rather than multiplied, so it shows on dark areas too. It peaks at 26 levels
            // and has dropped to about 9.6 at 0.32 of the width to either side.
            const double sheen = 26.0 * std::exp(-(dx * dx + dy * dy));
            const QRgb c = line[x];
            auto ch = [&](int value, double tint) {
                // The clamp matters: qRgb keeps just the low eight bits, so a highlight of 256
                // would wrap round to black.
                return std::clamp(int(value * gain + sheen * tint + 0.5), 0, 255);
            };
            line[x] = qRgb(ch(qRed(c), 0.9), ch(qGreen(c), 1.0), ch(qBlue(c), 1.05));
        }
    }

    QImage small = image.scaled(card::kWidth * scale, card::kHeight * scale, Qt::IgnoreAspectRatio,
                                Qt::SmoothTransformation);
    // A ratio carried over from the supersampled picture would no longer fit the new size.
    small.setDevicePixelRatio(1.0);
    soften(small);
    Random random(m_seed ^ 0xC0FFEEu);
    for (int y = 0; y < small.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(small.scanLine(y));
        for (int x = 0; x < small.width(); ++x) {
            const QRgb c = line[x];
            // Luminance noise plus a little chroma noise, as from a sensor.
            const double n = random.normal() * 2.2;
            // n is shared by the three channels and shifts brightness; the draw in here is
            // separate for each channel and shifts colour.
            auto ch = [&](int value) {
                return std::clamp(int(value + n + random.normal() * 0.8 + 0.5), 0, 255);
            };
            line[x] = qRgb(ch(qRed(c)), ch(qGreen(c)), ch(qBlue(c)));
        }
    }
    return small.convertToFormat(QImage::Format_RGB888);
}
