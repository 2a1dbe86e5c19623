/*
 * Presents a jumper to assistive tools by reading its state from the widget at each query, so
 * nothing here can go stale.
 */
#include "JumperAccessible.h"

#include "TTwoJumper.h"

JumperAccessible::JumperAccessible(QWidget* widget)
    : tk::PressableAccessible(widget, QAccessible::Button) {}

TTwoJumper* JumperAccessible::jumper() const {
    // The cast is unchecked: this object must be made only for a TTwoJumper.
    return static_cast<TTwoJumper*>(widget());
}

QString JumperAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name)
        return QAccessibleWidget::text(t);
    QString function = widget()->accessibleName();
    // An unlabelled jumper reads "Jumper: open" or "Jumper: closed".
    if (function.isEmpty())
        function = QStringLiteral("Jumper");
    return function + (jumper()->Closed() ? QStringLiteral(": closed") : QStringLiteral(": open"));
}

QAccessible::State JumperAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = jumper()->Closed();
    return state;
}

void JumperAccessible::press() {
    jumper()->Click();
}
