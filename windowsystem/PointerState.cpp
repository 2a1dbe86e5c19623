/*
 * Takes the pointer's state from one X server query, or from the toolkit when there is no
 * connection or no reply; fromX11 records which of them answered.
 */
#include "PointerState.h"

#include "DevicePixels.h"
#include "X11.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

namespace tk {

unsigned PointerState::topLevelOf(const QWidget* window) {
    if (!X11::connection() || !window)
        return 0;
    // winId() creates the native window if the widget has none yet.
    return X11::topLevelOf(xcb_window_t(window->winId()));
}

PointerState PointerState::now() {
    PointerState state;
    xcb_connection_t* c = X11::connection();
    const X11::Reply<xcb_query_pointer_reply_t> reply(
        c ? xcb_query_pointer_reply(c, xcb_query_pointer(c, X11::root()), nullptr) : nullptr);
    if (!reply) {
        // fromX11 stays false here, so overNoWindow() is false too: an unknown window is not taken
        // for the bare desktop.
        state.position = QCursor::pos();
        state.buttonHeld = QGuiApplication::mouseButtons() != Qt::NoButton;
        return state;
    }
    constexpr uint16_t buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    state.position = DevicePixels::toLogical(QPoint(reply->root_x, reply->root_y));
    state.buttonHeld = (reply->mask & buttons) != 0;
    state.fromX11 = true;
    state.topLevel = reply->same_screen ? reply->child : xcb_window_t(XCB_WINDOW_NONE);
    return state;
}

} // namespace tk
