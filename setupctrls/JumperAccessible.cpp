/*
 * Presents a jumper to assistive technology by asking the control afresh on each query, so no
 * state is kept here that could go stale. The jumper() lookup can yield null, and each caller
 * checks for that.
 */
#include "JumperAccessible.h"

#include "JumperControl.h"

#include <QWidget>

JumperAccessible::JumperAccessible(QWidget* widget)
    : a11y::PressableAccessible(widget, QAccessible::Button) {}

JumperControl* JumperAccessible::jumper() const {
    // Made only for jumpers (kWidgetClass), until their own destructor has run.
    return dynamic_cast<JumperControl*>(widget());
}

QString JumperAccessible::text(QAccessible::Text t) const {
    // Other text kinds, and a widget that is no longer a jumper, get the toolkit's default.
    if (t != QAccessible::Name || !jumper())
        return QAccessibleWidget::text(t);
    QString function = widget()->accessibleName();
    if (function.isEmpty())
        function = QStringLiteral("Jumper");
    return function + (jumper()->Closed() ? QStringLiteral(": closed") : QStringLiteral(": open"));
}

QAccessible::State JumperAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = jumper() && jumper()->Closed();
    return state;
}

void JumperAccessible::press() {
    if (jumper())
        jumper()->Click();
}
