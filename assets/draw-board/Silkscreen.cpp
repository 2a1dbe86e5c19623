/*
 * Prints text and simple shapes in one ink colour, each shifted by a small random offset. The
 * generator belongs to the caller and is shared, so the order and number of calls decide the
 * offsets of everything drawn later. Each method therefore draws its random numbers before it
 * tests for a null painter, and any new one has to do the same.
 */
#include "Silkscreen.h"

#include "Random.h"

#include <QFontMetricsF>
#include <QPainter>

double Silkscreen::jitter(double amount) {
    return m_random.uniform(-amount, amount);
}

void Silkscreen::text(QPointF at, const QString& text, double pixelSize, Qt::Alignment align,
                      double angle, bool bold) {
    // Draw the random numbers whether or not this pass paints, so every
    // replay of the layout sees the same sequence.
    const QPointF nudge(jitter(0.5), jitter(0.5));
    const double tilt = angle + jitter(0.7);
    if (!m_painter)
        return;
    QFont font("DejaVu Sans");
    // The tenfold size also keeps one decimal of the request: 6.5 becomes 65 instead of being cut
    // to 6.
    font.setPixelSize(int(pixelSize * 10));
    font.setStretch(bold ? 95 : 88);
    font.setWeight(bold ? QFont::Bold : QFont::DemiBold);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    const QRectF bounds = metrics.tightBoundingRect(text);
    const double w = bounds.width() / 10.0;
    // Capital height rather than the height of this text's bounds, so labels with and without
    // descenders share a baseline.
    const double h = metrics.capHeight() / 10.0;
    double dx = -w / 2;
    // AlignCenter has neither the left nor the right bit and keeps -w / 2. For a width of 40, dx
    // is -20 centred, 0 left and -40 right.
    if (align & Qt::AlignLeft)
        dx = 0;
    else if (align & Qt::AlignRight)
        dx = -w;
    m_painter->save();
    // The order matters: move to the anchor, turn about it, then shift along the already tilted
    // baseline.
    m_painter->translate(at + nudge);
    m_painter->rotate(tilt);
    // Subtracting bounds.left() puts the visible edge of the first glyph, not its pen origin, at
    // dx. Moving down by h / 2 centres the capitals on the point.
    m_painter->translate(dx - bounds.left() / 10.0, h / 2);
    // Fonts are laid out at ten times the size: Qt rounds small pixel sizes.
    m_painter->scale(0.1, 0.1);
    m_painter->setFont(font);
    m_painter->setPen(ink());
    m_painter->drawText(QPointF(0, 0), text);
    m_painter->restore();
}

void Silkscreen::box(const QRectF& r, double width) {
    const QRectF moved = r.translated(jitter(0.3), jitter(0.3));
    if (!m_painter)
        return;
    m_painter->setPen(QPen(ink(), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // dot() leaves its filled brush set on the painter, which would otherwise fill the box.
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(moved);
}

void Silkscreen::line(QPointF a, QPointF b, double width) {
    // One offset for both ends, so the line keeps its length and direction.
    const QPointF nudge(jitter(0.3), jitter(0.3));
    if (!m_painter)
        return;
    m_painter->setPen(QPen(ink(), width, Qt::SolidLine, Qt::RoundCap));
    m_painter->drawLine(a + nudge, b + nudge);
}

void Silkscreen::dot(QPointF at, double radius) {
    const QPointF nudge(jitter(0.3), jitter(0.3));
    if (!m_painter)
        return;
    // Without an outline the dot keeps exactly the given radius.
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(ink());
    m_painter->drawEllipse(at + nudge, radius, radius);
}
