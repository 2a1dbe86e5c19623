/*
 * Draws shapes through a QPainter in a pen and a brush colour that are kept here and put on the
 * painter anew for each shape. A box without width or height draws nothing. The painter is held by
 * reference, so it must outlive the canvas, and the settings made on it are not restored.
 */
#include "Canvas.h"

#include <QPainter>
#include <QPainterPath>

namespace tk {

Canvas::Canvas(QPainter& painter)
    : m_painter(painter),
      m_highDensity(painter.device() && painter.device()->devicePixelRatio() > 1.0) {
    m_painter.setRenderHint(QPainter::Antialiasing, false);
}

void Canvas::applyPenAndBrush() {
    const QColor pen = toQColor(m_pen);
    const QColor brush = toQColor(m_brush);
    // A one-pixel line: one device pixel (cosmetic) where that is a pixel.
    m_painter.setPen(pen.isValid() ? QPen(pen, m_highDensity ? 1 : 0) : QPen(Qt::NoPen));
    m_painter.setBrush(brush.isValid() ? QBrush(brush) : QBrush(Qt::NoBrush));
}

void Canvas::rectangle(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top)
        return;
    applyPenAndBrush();
    const QColor brush = toQColor(m_brush);
    // The fill takes the whole box, and the outline then goes over its edge pixels.
    if (brush.isValid())
        m_painter.fillRect(QRect(left, top, right - left, bottom - top), brush);
    if (toQColor(m_pen).isValid()) {
        m_painter.setBrush(Qt::NoBrush);
        // An outline reaches one pixel past the width it is given, hence the 1 taken off: from
        // left 0 to right 10, a width of 9 puts the right edge on pixel 9.
        if (m_highDensity) // through the centres of the edge pixels, covering them
            m_painter.drawRect(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1));
        else
            m_painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    }
}

void Canvas::roundRect(int left, int top, int right, int bottom, int cornerWidth,
                       int cornerHeight) {
    if (right <= left || bottom <= top)
        return;
    applyPenAndBrush();
    // The outline runs through pixel centres, so the shape spans exactly the box.
    const QRectF box(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1);
    m_painter.drawRoundedRect(box, cornerWidth / 2.0, cornerHeight / 2.0);
}

void Canvas::ellipse(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top)
        return;
    applyPenAndBrush();
    // With no outline to make up the half pixel on each side, the fill alone has to span the full
    // box.
    if (toQColor(m_pen).isValid())
        m_painter.drawEllipse(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1));
    else
        m_painter.drawEllipse(QRectF(left, top, right - left, bottom - top));
}

} // namespace tk
