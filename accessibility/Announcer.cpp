#include "Announcer.h"

#include "AccessibleRole.h"

#include <QAccessible>

namespace a11y {

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    setAccessibleRole(this, QAccessible::Notification);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::announce(const QString& message) {
    if (!QAccessible::isActive())
        return;
    setAccessibleName(message);
    // Appearing is what the reader speaks; the name stays for its reading.
    show();
    hide();
}

} // namespace a11y
