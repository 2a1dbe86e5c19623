#pragma once

#include <QAccessibleWidget>

namespace a11y {

// The accessible interface of a control that a click operates: its action
// "press" runs press() as a click would; a control that the keyboard reaches
// also has the action that gives it the focus.
class PressableAccessible : public QAccessibleWidget {
public:
    PressableAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

protected:
    virtual void press() = 0;
};

} // namespace a11y
