#include "WithdrawGuard.h"

#include "X11.h"

#include <QGuiApplication>
#include <QWindow>

namespace ws {

WithdrawGuard::WithdrawGuard(QObject* application) : QObject(application) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WithdrawGuard::~WithdrawGuard() {
    // Deleted with the application, which has stopped being the instance by
    // then: the filter's own destruction takes it off the event dispatcher.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

void WithdrawGuard::install() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || !X11::connection() ||
        application->findChild<WithdrawGuard*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new WithdrawGuard(application);
}

bool WithdrawGuard::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
        return false;
    const auto* map = static_cast<const xcb_map_notify_event_t*>(message);
    if (map->event != map->window)
        return false; // the notice as the parent hears it; the window's own follows
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (!window->handle() || xcb_window_t(window->winId()) != map->window)
            continue;
        if (!window->isVisible())
            X11::withdraw(map->window);
        break;
    }
    return false;
}

} // namespace ws
