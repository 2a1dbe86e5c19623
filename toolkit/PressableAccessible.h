#pragma once

#include <QAccessibleWidget>

namespace tk {

// The accessible interface of a control that takes no keyboard focus but can
// be operated: its one action is "press", which runs press() as a click would.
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

} // namespace tk
