#include "CheckBox.h"

namespace tk {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    m_notified = checkState();
    connect(this, &QCheckBox::stateChanged, this, &CheckBox::notifyIfChanged);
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
}

} // namespace tk
