/*
 * Answers assistive technology from the button's live state at each query, keeping no copy, and
 * turns a press request into a click.
 */
#include "SpeedButtonAccessible.h"

#include <QAbstractButton>

SpeedButtonAccessible::SpeedButtonAccessible(QWidget* widget)
    : a11y::PressableAccessible(widget, QAccessible::Button) {}

// The cast is unchecked: the constructor's widget must be a QAbstractButton.
QAbstractButton* SpeedButtonAccessible::button() const {
    return static_cast<QAbstractButton*>(widget());
}

QString SpeedButtonAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Description)
        return a11y::PressableAccessible::text(t);
    return button()->isChecked() ? QStringLiteral("pressed") : QStringLiteral("not pressed");
}

QAccessible::State SpeedButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = button()->isChecked();
    // Held down but not yet toggled also counts as pressed.
    state.pressed = button()->isChecked() || button()->isDown();
    return state;
}

void SpeedButtonAccessible::press() {
    // Unlike setChecked(), click() also emits clicked(), so connected handlers run.
    button()->click();
}
