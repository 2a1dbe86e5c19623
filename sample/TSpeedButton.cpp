#include "TSpeedButton.h"

#include "AccessibleFactory.h"
#include "SpeedButtonAccessible.h"

#include <QAccessible>

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) {
    tk::AccessibleFactory<SpeedButtonAccessible>::install();
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::toggled, this, [this] {
        if (!QAccessible::isActive())
            return;
        // Down and up are the pressed state too, not only the checked one.
        QAccessible::State changed;
        changed.pressed = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    });
}
