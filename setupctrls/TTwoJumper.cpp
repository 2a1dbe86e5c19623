#include "TTwoJumper.h"

#include "AccessibleFactory.h"
#include "Canvas.h"
#include "ClassName.h"
#include "JumperAccessible.h"
#include "TRadioPanel.h"

#include <QAccessible>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

TRadioPanel* radioPanelOf(const QWidget* control) {
    QWidget* parent = control->parentWidget();
    return tk::isExactClass(parent, "TRadioPanel") ? static_cast<TRadioPanel*>(parent) : nullptr;
}

} // namespace

TTwoJumper::TTwoJumper(QWidget* parent) : tk::Control(parent) {
    tk::AccessibleFactory<JumperAccessible>::install();
    resize(34, 18);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

template <typename T> void TTwoJumper::assign(T& field, T value) {
    if (field == value)
        return;
    field = value;
    update();
}

void TTwoJumper::setClosed(bool closed) {
    const bool was = m_closed;
    assign(m_closed, closed);
    if (m_closed != was)
        announceClosed();
}

// A screen reader hears the new state: it is in the name and the checked state.
void TTwoJumper::announceClosed() {
    if (!QAccessible::isActive())
        return; // no reader listening: no interface made for nothing
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent stateChanged(this, changed);
    QAccessible::updateAccessibility(&stateChanged);
}
void TTwoJumper::setBaseColor(TColor color) {
    assign(m_baseColor, color);
}
void TTwoJumper::setJumperColor(TColor color) {
    assign(m_jumperColor, color);
}
void TTwoJumper::setPinColor(TColor color) {
    assign(m_pinColor, color);
}
void TTwoJumper::setBorderStyle(TBorderStyle style) {
    assign(m_borderStyle, style);
}

void TTwoJumper::setOrientation(TOrientationType orientation) {
    if (orientation == m_orientation)
        return;
    // Only a change of axis swaps the size, and only once the jumper has been
    // shown: a stored size already fits the stored orientation.
    if (isVertical(orientation) != isVertical(m_orientation))
        m_exchangePending = true;
    m_orientation = orientation;
    update();
}

void TTwoJumper::Click() {
    m_closed = !m_closed;
    update();
    announceClosed();
    if (TRadioPanel* panel = radioPanelOf(this); panel && panel->RadioEnabled())
        panel->SelectJumper(this);
    tk::Control::Click();
}

TColor TTwoJumper::backgroundColor() const {
    const TRadioPanel* panel = radioPanelOf(this);
    return panel ? panel->Color() : clBtnFace;
}

void TTwoJumper::drawHorizontal(int w, int h) {
    // Drawn at device pixels, so a high-density screen shows it sharp.
    const qreal ratio = devicePixelRatio();
    const QSize pixels(std::ceil(w * ratio), std::ceil(h * ratio));
    if (m_drawing.size() != pixels)
        m_drawing = QImage(pixels, QImage::Format_RGB32);
    m_drawing.setDevicePixelRatio(ratio);
    QPainter painter(&m_drawing);
    tk::Canvas canvas(painter);

    const TColor background = backgroundColor();
    canvas.setPen(background);
    canvas.setBrush(background);
    canvas.rectangle(0, 0, w, h);

    const TColor fill = m_closed ? m_jumperColor : m_baseColor;
    canvas.setPen(m_borderStyle == bsSingle ? clBlack : fill);
    canvas.setBrush(fill);
    if (m_closed)
        canvas.rectangle(0, 0, w, h);
    else
        canvas.roundRect(1, 1, w - 1, h - 1, h / 2, h / 2);

    const int a = int(std::lround(w / 3.5));
    const int b = int(std::nearbyint(h / 4.0)); // halves to even: 18 gives 4, 22 gives 6
    const int r = std::min(a / 3, b);
    const int cx = a + 1;
    const int cy = h / 2;
    canvas.setPenNone();
    canvas.setBrush(m_pinColor);
    canvas.ellipse(cx - r, cy - r, cx + r, cy + r);
    canvas.ellipse(w - cx - r, cy - r, w - cx + r, cy + r);
}

void TTwoJumper::turnIntoOutput() {
    const int w = m_drawing.width();
    const int h = m_drawing.height();
    const QSize outputSize = isVertical(m_orientation) ? QSize(h, w) : QSize(w, h);
    if (m_output.size() != outputSize)
        m_output = QImage(outputSize, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(m_drawing.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            int tx = x, ty = y;
            switch (m_orientation) {
            case otUp:
                break;
            case otDown:
                tx = w - 1 - x;
                ty = h - 1 - y;
                break;
            case otLeft:
                tx = y;
                ty = w - 1 - x;
                break;
            case otRight:
                tx = h - 1 - y;
                ty = x;
                break;
            }
            reinterpret_cast<QRgb*>(m_output.scanLine(ty))[tx] = source[x];
        }
    }
    m_output.setDevicePixelRatio(m_drawing.devicePixelRatio());
}

void TTwoJumper::paintEvent(QPaintEvent*) {
    const bool vertical = isVertical(m_orientation);
    const int w = vertical ? height() : width();
    const int h = vertical ? width() : height();
    if (w <= 0 || h <= 0)
        return;
    // Drawn again only when something it shows changed: a popup shown again
    // repaints every jumper on it, mostly unchanged. The density is part of
    // it, so a move to a screen of another density draws it anew.
    const DrawnLook look{m_closed,
                         m_orientation,
                         m_borderStyle,
                         QSize(w, h),
                         devicePixelRatio(),
                         {tk::toQColor(backgroundColor()).rgb(), tk::toQColor(m_baseColor).rgb(),
                          tk::toQColor(m_jumperColor).rgb(), tk::toQColor(m_pinColor).rgb()}};
    if (m_output.isNull() || !(look == m_drawnLook)) {
        drawHorizontal(w, h);
        turnIntoOutput();
        m_drawnLook = look;
    }

    if (m_exchangePending) {
        m_exchangePending = false;
        if (m_paintedOnce)
            resize(height(), width()); // repainted at the new size right after
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_output);
    m_paintedOnce = true;
}
