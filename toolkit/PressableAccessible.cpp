#include "PressableAccessible.h"

#include <QWidget>

namespace tk {

QStringList PressableAccessible::actionNames() const {
    // No focus action: the control never takes the keyboard focus.
    return widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
}

void PressableAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction() && widget()->isEnabled())
        press();
}

QStringList PressableAccessible::keyBindingsForAction(const QString&) const {
    return {};
}

} // namespace tk
