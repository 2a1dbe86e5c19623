/*
 * Asks the X server whether a window is mapped and where its outer edges are, and sends the window
 * manager a request to activate it. Each function takes the X11 connection first and, where there
 * is none, falls back to the matching QWidget call.
 */
#include "WindowProbe.h"

#include "DevicePixels.h"
#include "X11.h"

#include <QWidget>
#include <QWindow>

namespace probe {

using ws::X11;

bool isMapped(const QWidget* window) {
    xcb_connection_t* c = X11::connection();
    if (!c)
        return window->isVisible();
    const X11::Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, xcb_window_t(window->winId())), nullptr));
    // Viewable means that the ancestors are mapped too. A request without a reply counts as not
    // mapped.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

QRect outerRect(const QWidget* window) {
    xcb_connection_t* c = X11::connection();
    if (!c)
        return window->frameGeometry();
    const auto id = xcb_window_t(window->winId());
    const X11::Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    // The geometry reply gives a position relative to the parent, which may be the window
    // manager's frame, so only its size is used.
    const std::optional<QPoint> origin = X11::rootPosition(id);
    if (!geometry || !origin)
        return {};
    // In the toolkit's pixels, as the test's other places are: the server
    // counts device pixels.
    const QWindow* handle = window->windowHandle();
    const qreal ratio = handle ? handle->devicePixelRatio() : 1.0;
    // At ratio 1.5, a width of 1200 device pixels becomes 800.
    const QRect client(ws::DevicePixels::toLogical(*origin),
                       QSize(qRound(geometry->width / ratio), qRound(geometry->height / ratio)));
    return client.marginsAdded(
        ws::DevicePixels::toLogical(X11::frameExtents(id).value_or(QMargins()), handle));
}

void activateAsUser(QWidget* window) {
    xcb_connection_t* c = X11::connection();
    if (!c) {
        window->activateWindow();
        return;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = X11::atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2; // the request comes from the user, through a pager
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, X11::root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // Without the flush the request could wait in xcb's output buffer.
    xcb_flush(c);
}

} // namespace probe
