/*
 * Watches key presses of the whole application as they reach a window: a fresh Esc or Enter
 * records the window and the key, and a repeat passes only when both match that record.
 */
#include "HeldKeyGuard.h"

#include "WindowKey.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace tk {

HeldKeyGuard::HeldKeyGuard(QObject* application) : QObject(application) {
    application->installEventFilter(this);
}

void HeldKeyGuard::install() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application ||
        application->findChild<HeldKeyGuard*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new HeldKeyGuard(application);
}

bool HeldKeyGuard::eventFilter(QObject* watched, QEvent* event) {
    // Keys come to a window first, which hands them to its focus widget.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType())
        return false;
    const auto* keyEvent = static_cast<const QKeyEvent*>(event);
    const WindowKey key = WindowKey::of(*keyEvent);
    if (key.kind == WindowKey::Other)
        return false;
    auto* window = static_cast<QWindow*>(watched);
    if (!key.repeat) {
        m_pressedIn = window;
        m_key = keyEvent->key();
        return false;
    }
    // Returning true swallows the repeat. Once the recorded window is destroyed the pointer is
    // null, so no window matches until the next fresh press.
    return window != m_pressedIn || keyEvent->key() != m_key;
}

} // namespace tk
