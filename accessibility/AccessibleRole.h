#pragma once

#include <QAccessible>

class QWidget;

namespace a11y {

// Gives a plain widget the role a screen reader should announce (a panel as a
// grouping, a lamp as an indicator, a window as a dialog) where the class's
// own accessible interface would call it a filler. Set it before the widget
// is first asked for its interface: interfaces are made once per widget.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

} // namespace a11y
