#include "PointerState.h"

#include <QCursor>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace tk {

namespace {

bool x11ButtonHeld(bool& known) {
    known = false;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return false;
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr),
        &std::free);
    if (!reply)
        return false;
    known = true;
    constexpr uint16_t buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    return (reply->mask & buttons) != 0;
}

} // namespace

PointerState PointerState::now() {
    PointerState state;
    // The toolkit's position is in its own (device-independent) pixels.
    state.position = QCursor::pos();
    bool known = false;
    state.buttonHeld = x11ButtonHeld(known);
    if (!known)
        state.buttonHeld = QGuiApplication::mouseButtons() != Qt::NoButton;
    return state;
}

} // namespace tk
