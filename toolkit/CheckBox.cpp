#include "CheckBox.h"

#include "AccessibleFactory.h"
#include "Announcer.h"
#include "CheckBoxAccessible.h"

#include <QAccessible>

namespace tk {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    a11y::AccessibleFactory<CheckBoxAccessible>::install();
    m_notified = checkState();
    connect(this, &QCheckBox::stateChanged, this, &CheckBox::notifyIfChanged);
}

void CheckBox::setDescribedBy(QWidget* other, a11y::Announcer* announcer) {
    m_describedBy = other;
    m_announcer = announcer;
}

QString CheckBox::accessibleDetail() const {
    if (!m_describedBy)
        return accessibleDescription();
    const QAccessibleInterface* other = QAccessible::queryAccessibleInterface(m_describedBy);
    return other ? other->text(QAccessible::Name) : QString();
}

void CheckBox::notifyIfChanged() {
    // Compare with the last state handed out rather than trusting the signal's
    // argument: a nested change inside a handler makes an outer emission stale.
    const Qt::CheckState now = checkState();
    if (now == m_notified)
        return;
    m_notified = now;
    if (OnClick)
        OnClick(this);
    announceState();
}

// A screen reader hears the new state, then what the handler changed with it.
// The toolkit announces the state itself only after this, and not at all
// between grayed and checked, which it counts as one checked state.
void CheckBox::announceState() {
    if (!QAccessible::isActive())
        return; // no reader listening: no interface made for nothing
    QAccessible::State changed;
    changed.checked = true;
    changed.checkStateMixed = true;
    QAccessibleStateChangeEvent stateChanged(this, changed);
    QAccessible::updateAccessibility(&stateChanged);
    if (!m_describedBy)
        return;
    QAccessibleEvent described(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
    // Only the box in hand: "Filter All" changes sixteen at once.
    if (m_announcer && hasFocus())
        m_announcer->announce(accessibleDetail());
}

} // namespace tk
