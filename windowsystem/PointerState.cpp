#include "PointerState.h"

#include "X11.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace tk {

QPoint PointerState::fromDevicePixels(QPoint native) {
    // Each screen keeps its top-left corner; inside it, device pixels are
    // divided by its ratio.
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        const QRect device(logical.topLeft(), logical.size() * ratio);
        if (device.contains(native)) {
            const QPointF inside = QPointF(native - device.topLeft()) / ratio;
            return logical.topLeft() +
                   QPoint(int(std::floor(inside.x())), int(std::floor(inside.y())));
        }
    }
    return native;
}

PointerState PointerState::now() {
    PointerState state;
    xcb_connection_t* c = X11::connection();
    const X11::Reply<xcb_query_pointer_reply_t> reply(
        c ? xcb_query_pointer_reply(c, xcb_query_pointer(c, X11::root()), nullptr) : nullptr);
    if (!reply) {
        state.position = QCursor::pos();
        state.buttonHeld = QGuiApplication::mouseButtons() != Qt::NoButton;
        return state;
    }
    constexpr uint16_t buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    state.position = fromDevicePixels(QPoint(reply->root_x, reply->root_y));
    state.buttonHeld = (reply->mask & buttons) != 0;
    state.fromX11 = true;
    state.topLevel = reply->same_screen ? reply->child : xcb_window_t(XCB_WINDOW_NONE);
    return state;
}

} // namespace tk
