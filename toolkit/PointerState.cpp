/*
 * Takes the position from Qt and the buttons from the X server, falling back to Qt's own record of
 * the buttons when there is no connection or no reply.
 */
#include "PointerState.h"

#include "X11.h"

#include <QCursor>
#include <QGuiApplication>

namespace tk {

PointerState PointerState::now() {
    PointerState state;
    // The toolkit's position is in its own (device-independent) pixels.
    state.position = QCursor::pos();
    xcb_connection_t* c = X11::connection();
    const X11::Reply<xcb_query_pointer_reply_t> reply(
        c ? xcb_query_pointer_reply(c, xcb_query_pointer(c, X11::root()), nullptr) : nullptr);
    if (reply) {
        // Buttons 4 and 5 are left out because X11 reports wheel steps as those.
        constexpr uint16_t buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
        state.buttonHeld = (reply->mask & buttons) != 0;
    } else {
        state.buttonHeld = QGuiApplication::mouseButtons() != Qt::NoButton;
    }
    return state;
}

} // namespace tk
