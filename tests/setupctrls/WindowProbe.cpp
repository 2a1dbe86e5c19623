/*
 * Asks the X server directly about a widget's window: whether it is viewable, where its frame
 * lies, and, through the window manager, to activate it. The functions first fetch Qt's xcb
 * connection and fall back to plain Qt calls where there is none. The questions are blocking round
 * trips, so the answers are the server's state and not Qt's cached one.
 */
#include "WindowProbe.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace probe {

namespace {

// xcb allocates replies with malloc and leaves them to the caller, hence free as the deleter.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* x11() {
    const auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

// Viewable is stricter than mapped: the window's ancestors must be mapped too. A failed request
// counts as not mapped.
bool isMapped(const QWidget* window) {
    xcb_connection_t* c = x11();
    if (!c)
        return window->isVisible();
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(
            c, xcb_get_window_attributes(c, xcb_window_t(window->winId())), nullptr),
        &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

QRect outerRect(const QWidget* window) {
    xcb_connection_t* c = x11();
    if (!c)
        return window->frameGeometry();
    const auto id = xcb_window_t(window->winId());
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
    if (!geometry)
        return {};
    const Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, geometry->root, 0, 0),
                                        nullptr),
        &std::free);
    if (!origin)
        return {};
    QRect outer(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    const Reply<xcb_get_property_reply_t> extents(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, id, atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
            nullptr),
        &std::free);
    // Four 32-bit values make 16 bytes. If the property is absent the length is 0 and the
    // rectangle stays without a frame.
    if (extents && xcb_get_property_value_length(extents.get()) == 16) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(extents.get()));
        // The property's order is left, right, top, bottom, so v[2] moves the top edge and v[1]
        // the right one.
        outer.adjust(-int(v[0]), -int(v[2]), int(v[1]), int(v[3]));
    }
    return outer;
}

void activateAsUser(QWidget* window) {
    xcb_connection_t* c = x11();
    if (!c) {
        window->activateWindow();
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = atom(c, "_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2; // the request comes from the user, through a pager
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // No reply is awaited here, so without the flush the message could stay in xcb's buffer.
    xcb_flush(c);
}

} // namespace probe
