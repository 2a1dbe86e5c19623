/*
 * Paints an option page and switches its jumpers as a group. The colour and bevel setters store a
 * value and request a repaint, where paintEvent reads it. Anchors wait until the page sits in its
 * popup.
 */
#include "TRadioPanel.h"

#include "AccessibleRole.h"
#include "ClassName.h"
#include "JumperControl.h"

#include <QPainter>

TRadioPanel::TRadioPanel(QWidget* parent) : QWidget(parent) {
    // Qt skips erasing the background, so paintEvent must fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(194, 100);
    tk::Anchors::set(this, akLeft | akTop);
    setVisible(false);
    // An option page: a group of the controls on it.
    a11y::setAccessibleRole(this, QAccessible::Grouping);
}

void TRadioPanel::setFinalAnchors(TAnchors anchors) {
    // Before TPopupForm sets this flag, new anchors are only stored for it to apply.
    if (m_anchorsFinal)
        tk::Anchors::set(this, anchors);
    m_finalAnchors = anchors;
}

void TRadioPanel::setColor(TColor color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TRadioPanel::setBevelOuter(TBevelCut bevel) {
    if (bevel == m_bevelOuter)
        return;
    m_bevelOuter = bevel;
    update();
}

// A null J opens them all, and the handler then gets null.
void TRadioPanel::SelectJumper(JumperControl* J) {
    bool changed = false;
    for (QObject* child : children()) {
        // Only jumpers placed directly on this panel take part.
        if (!tk::isExactClass(child, "TTwoJumper"))
            continue;
        auto* jumper = dynamic_cast<JumperControl*>(child);
        if (!jumper)
            continue;
        const bool closed = jumper == J;
        // Compared before setClosed, so reselecting the closed jumper reports nothing.
        if (jumper->Closed() != closed)
            changed = true;
        jumper->setClosed(closed);
    }
    // Runs after the loop, once every jumper is set.
    if (changed && OnRadioChange)
        OnRadioChange(J ? J->jumperWidget() : nullptr);
}

void TRadioPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), tk::toQColor(m_color));
    if (m_bevelOuter == bvNone)
        return;
    const QColor light = tk::toQColor(clBtnHighlight);
    const QColor shadow = tk::toQColor(clBtnShadow);
    const QColor topLeft = m_bevelOuter == bvRaised ? light : shadow;
    const QColor bottomRight = m_bevelOuter == bvRaised ? shadow : light;
    const int r = width() - 1;
    const int b = height() - 1;
    painter.setPen(topLeft);
    painter.drawLine(0, 0, r, 0);
    painter.drawLine(0, 0, 0, b);
    // Drawn last, this colour takes the top-right and bottom-left corners.
    painter.setPen(bottomRight);
    painter.drawLine(r, 0, r, b);
    painter.drawLine(0, b, r, b);
}
