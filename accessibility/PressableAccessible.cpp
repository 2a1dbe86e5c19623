/*
 * Offers assistive technology a press and a focus action, and tests the same conditions again when
 * one is carried out, because the control may have changed since its actions were listed.
 */
#include "PressableAccessible.h"

#include <QWidget>

namespace a11y {

QStringList PressableAccessible::actionNames() const {
    QStringList names;
    if (widget()->isEnabled())
        names << pressAction();
    // A focus action only where the keyboard reaches the control too.
    if (widget()->focusPolicy() != Qt::NoFocus)
        names << setFocusAction();
    return names;
}

void PressableAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction() && widget()->isEnabled())
        press();
    else if (actionName == setFocusAction() && widget()->focusPolicy() != Qt::NoFocus)
        widget()->setFocus(Qt::OtherFocusReason);
}

// The list is empty for both actions, so no key is reported.
QStringList PressableAccessible::keyBindingsForAction(const QString&) const {
    return {};
}

} // namespace a11y
