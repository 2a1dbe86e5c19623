#include "TSpeedButton.h"

#include "AccessibleFactory.h"
#include "Announcer.h"
#include "SpeedButtonAccessible.h"

#include <QAccessible>

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) {
    a11y::AccessibleFactory<SpeedButtonAccessible>::install();
    setCheckable(true);
    // Reached by Tab so a keyboard can press it; a click with the mouse
    // leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QToolButton::toggled, this, [this](bool down) {
        if (down)
            releaseOthers();
        if (!QAccessible::isActive())
            return;
        // Down and up are the pressed state and the description too, not
        // only the checked state.
        QAccessible::State changed;
        changed.pressed = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
        QAccessibleEvent described(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
        if (down && m_announcer && hasFocus())
            m_announcer->announce(accessibleName() + QStringLiteral(" pressed"));
    });
}

void TSpeedButton::setAnnouncer(a11y::Announcer* announcer) {
    m_announcer = announcer;
}

// The group is kept here rather than by an exclusive button group, whose
// buttons Tab would pass over.
void TSpeedButton::nextCheckState() {
    if (m_groupIndex > 0)
        setChecked(true);
    else
        QToolButton::nextCheckState();
}

void TSpeedButton::releaseOthers() {
    if (m_groupIndex <= 0 || !parentWidget())
        return;
    for (TSpeedButton* other :
         parentWidget()->findChildren<TSpeedButton*>(Qt::FindDirectChildrenOnly))
        if (other != this && other->m_groupIndex == m_groupIndex)
            other->setChecked(false);
}
