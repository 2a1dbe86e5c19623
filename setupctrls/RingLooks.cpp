#include "RingLooks.h"

#include <cmath>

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
    for (int r = 0; r < H; ++r) {
        uchar* row = image.scanLine(r);
        for (int c = 0; c < W; ++c) {
            const float x = float(c) * sx - 1.0f;
            const float y = float(r) * sy - 1.0f;
            const float d = x * x + y * y;
            if (d >= 1.0f)
                continue;
            uchar* pixel = row + 4 * c;
            uchar base[4] = {pixel[0], pixel[1], pixel[2], pixel[3]};
            float w;
            if (d < 0.5929f) {
                w = 0.16f;
            } else {
                w = 1.0f - 8.0f * std::fabs(std::sqrt(d) - 0.875f);
                if (whiteCore) {
                    w = 2.0f * w;
                    if (w > 1.0f) {
                        base[0] = base[1] = base[2] = 255;
                        base[3] = 0;
                        w = 2.0f - w;
                    }
                }
            }
            const float a = w * intensity;
            const float m = 1.0f - a;
            for (int k = 0; k < 3; ++k) {
                const float value = m * float(base[k]) + a * ring[k];
                pixel[k] = uchar(roundChannel(value));
            }
            pixel[3] = base[3];
        }
    }
}
