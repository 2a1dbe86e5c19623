/*
 * Holds an image with a painter open on it from construction. Callers paint first; blur and
 * composite then close the painter before they touch the pixels, and do not reopen it, so no
 * painting can follow them. The blur works on tightly packed copies of the pixels and writes the
 * result back to the image.
 */
#include "SurfaceLayer.h"

#include "CardGeometry.h"

#include <algorithm>
#include <vector>

SurfaceLayer::SurfaceLayer()
    : m_image(card::kWidth * card::kSupersample, card::kHeight * card::kSupersample,
              QImage::Format_ARGB32_Premultiplied) {
    // Set before the painter begins, so that its coordinates are picture pixels and not layer
    // pixels.
    m_image.setDevicePixelRatio(card::kSupersample);
    m_image.fill(Qt::transparent);
    m_painter.begin(&m_image);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
}

namespace {

// One horizontal pass of a running-sum box filter over all four channels,
// reading src and writing dst transposed, so two calls blur both axes.
void boxPassTransposed(const std::vector<quint32>& src, std::vector<quint32>& dst, int w, int h,
                       int r) {
    // All four channels can be averaged alike because the colours are premultiplied by alpha.
    const int window = 2 * r + 1;
    for (int y = 0; y < h; ++y) {
        const quint32* row = &src[std::size_t(y) * w];
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int x, int sign) {
            const quint32 p = row[std::clamp(x, 0, w - 1)];
            for (int c = 0; c < 4; ++c)
                sum[c] += sign * int((p >> (8 * c)) & 0xff);
        };
        // Fills the sum with the window centred on x = -1. With r = 1 that is -2, -1 and 0; the
        // first step below adds 1 and drops -2, leaving -1, 0 and 1. Positions outside the row
        // repeat its edge pixel.
        for (int x = -r - 1; x < r; ++x)
            add(x, 1);
        for (int x = 0; x < w; ++x) {
            add(x + r, 1);
            add(x - r - 1, -1);
            quint32 out = 0;
            // Half the window is added to round to nearest: a sum of 8 over 3 pixels gives 3,
            // where plain division gives 2.
            for (int c = 0; c < 4; ++c)
                out |= quint32((sum[c] + window / 2) / window) << (8 * c);
            // dst has rows of h pixels, so source column x becomes row x.
            dst[std::size_t(x) * h + y] = out;
        }
    }
}

} // namespace

void SurfaceLayer::blur(double radius) {
    if (m_painter.isActive())
        m_painter.end();
    // Converts to layer pixels and then to the half-width of one box: a radius of 8.5 layer pixels
    // gives r = 5. The minimum of 1 means that even radius 0 blurs a little.
    const int r = std::max(1, int(radius * card::kSupersample / 1.7 + 0.5));
    const int w = m_image.width();
    const int h = m_image.height();
    std::vector<quint32> a(std::size_t(w) * h);
    std::vector<quint32> b(a.size());
    // Copied line by line because the image's rows are reached through scanLine, while the vectors
    // have no gaps between rows.
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const quint32*>(m_image.constScanLine(y)), w,
                    &a[std::size_t(y) * w]);
    for (int pass = 0; pass < 3; ++pass) {
        boxPassTransposed(a, b, w, h, r);
        // Width and height swap here, since b is transposed; this call turns the picture upright
        // again.
        boxPassTransposed(b, a, h, w, r);
    }
    for (int y = 0; y < h; ++y)
        std::copy_n(&a[std::size_t(y) * w], w, reinterpret_cast<quint32*>(m_image.scanLine(y)));
}

void SurfaceLayer::composite(QImage& target, double opacity) {
    if (m_painter.isActive())
        m_painter.end();
    QPainter p(&target);
    p.setOpacity(opacity);
    p.drawImage(QPointF(0, 0), m_image);
}
