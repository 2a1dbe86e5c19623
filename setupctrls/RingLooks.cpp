#include "RingLooks.h"

#include <cmath>
#include <vector>

namespace {

// Rounds a channel value (0 … 255.x) to the nearest integer, halves to even:
// adding and taking away 2^23 leaves the float rounded in the default
// rounding mode, without a library call per channel. (Compilers keep both
// steps: without fast-math they may not fold them away.)
inline int roundChannel(float value) {
    const float shifted = value + 8388608.0f;
    return int(shifted - 8388608.0f);
}

} // namespace

RingLooks::RingLooks(const QImage& patch, TColor color, float rest, float lit, float focus)
    : m_rest(patch), m_patch(patch), m_color(color), m_litIntensity(lit), m_focusIntensity(focus) {
    render(m_rest, color, rest, false);
}

void RingLooks::makeAll() const {
    if (m_patch.isNull())
        return;
    m_focus = m_patch;
    m_lit = m_patch;
    m_patch = QImage();
    render(m_focus, m_color, m_focusIntensity, true);
    render(m_lit, m_color, m_litIntensity, false);
}

// Each pixel's value is the float blend below, rounded; the inner disc has
// one weight, so its three channels come from tables made once per image
// with the same arithmetic, and each column's x² is worked out once.
void RingLooks::render(QImage& image, TColor color, float intensity, bool whiteCore) {
    const int W = image.width();
    const int H = image.height();
    // No ellipse fits a single row or column (its scale would divide by zero).
    if (W < 2 || H < 2)
        return;
    Q_ASSERT(image.format() == QImage::Format_RGB32);
    const float sx = 2.0f / float(W - 1);
    const float sy = 2.0f / float(H - 1);
    const float ring[3] = {float((color >> 16) & 0xFF), float((color >> 8) & 0xFF),
                           float(color & 0xFF)}; // blue, green, red: the byte order in memory
    const auto blend = [&ring](float a, int k, uchar base) {
        const float m = 1.0f - a;
        return uchar(roundChannel(m * float(base) + a * ring[k]));
    };
    const float innerA = 0.16f * intensity;
    uchar inner[3][256];
    for (int k = 0; k < 3; ++k)
        for (int base = 0; base < 256; ++base)
            inner[k][base] = blend(innerA, k, uchar(base));
    std::vector<float> xSquared(static_cast<std::size_t>(W));
    for (int c = 0; c < W; ++c) {
        const float x = float(c) * sx - 1.0f;
        xSquared[std::size_t(c)] = x * x;
    }
    for (int r = 0; r < H; ++r) {
        uchar* row = image.scanLine(r);
        const float y = float(r) * sy - 1.0f;
        const float ySquared = y * y;
        for (int c = 0; c < W; ++c) {
            const float d = xSquared[std::size_t(c)] + ySquared;
            if (d >= 1.0f)
                continue;
            uchar* pixel = row + 4 * c;
            if (d < 0.5929f) {
                pixel[0] = inner[0][pixel[0]];
                pixel[1] = inner[1][pixel[1]];
                pixel[2] = inner[2][pixel[2]];
                continue;
            }
            uchar base[4] = {pixel[0], pixel[1], pixel[2], pixel[3]};
            float w = 1.0f - 8.0f * std::fabs(std::sqrt(d) - 0.875f);
            if (whiteCore) {
                w = 2.0f * w;
                if (w > 1.0f) {
                    base[0] = base[1] = base[2] = 255;
                    base[3] = 0;
                    w = 2.0f - w;
                }
            }
            const float a = w * intensity;
            for (int k = 0; k < 3; ++k)
                pixel[k] = blend(a, k, base[k]);
            pixel[3] = base[3];
        }
    }
}
