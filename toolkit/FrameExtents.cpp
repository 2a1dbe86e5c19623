/*
 * Finds how thick the window system's frame is around a window that may not be mapped yet, and
 * places the window by its outer rectangle. The X11 window manager's word comes first, then the
 * margins Qt knows, then the fixed guess. Centring takes that frame, works out the outer corner
 * and leaves it to placeFrame to turn the corner into a client-area position. The X11 part uses
 * the toolkit's own connection and blocks the calling thread while it waits for an answer.
 */
#include "FrameExtents.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

namespace tk {

namespace {

// xcb replies are malloc'ed.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// _NET_FRAME_EXTENTS of the window: left, right, top, bottom.
std::optional<QMargins> readExtents(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t extents) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    // Four 32-bit values make 16 bytes. A property that is not set comes back with format 0, so it
    // ends here too.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The property's order is left, right, top, bottom, but QMargins takes left, top, right,
    // bottom, hence the swapped indices: 4, 4, 22, 4 becomes QMargins(4, 22, 4, 4).
    return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

bool supportedByWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t wanted) {
    const xcb_atom_t supported = atom(connection, "_NET_SUPPORTED");
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes four: 240 bytes are 60 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, wanted) != atoms + count;
}

// Asks the X11 window manager for the frame it will give the window
// (_NET_REQUEST_FRAME_EXTENTS) and waits a bounded time for the answer. The
// answer is read as a property, so the toolkit's event queue is not touched.
std::optional<QMargins> askX11WindowManager(WId id) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const auto window = xcb_window_t(id);
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    if (std::optional<QMargins> known = readExtents(connection, window, extents))
        return known;
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    // Without the check for support, a manager that ignores the request would cost the full wait.
    // The geometry is fetched only for its root window, which the request is sent to.
    if (!geometry || !supportedByWindowManager(connection, geometry->root, request))
        return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    QElapsedTimer waited;
    waited.start();
    // The property is read at least once, then again after each millisecond's sleep until the time
    // is up.
    do {
        if (std::optional<QMargins> answer = readExtents(connection, window, extents))
            return answer;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (waited.elapsed() < FrameExtents::kAnswerMilliseconds);
    return std::nullopt;
}

} // namespace

QMargins FrameExtents::of(QWidget* window) {
    window->winId(); // creates the platform window
    QWindow* handle = window->windowHandle();
    if (!handle)
        return kGuess;
    if (std::optional<QMargins> told = askX11WindowManager(handle->winId()))
        return *told;
    const QMargins known = handle->frameMargins();
    // Margins that are zero on all four sides count as unknown here, whereas zeros reported by the
    // window manager are returned as they are.
    return known.isNull() ? kGuess : known;
}

void FrameExtents::placeFrame(QWidget* window, QPoint topLeft, const QMargins& frame) {
    // The client area's place; the window system puts its frame around it.
    window->setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), window->size()));
}

void FrameExtents::centreIn(QWidget* window, const QRect& area) {
    const QMargins frame = of(window);
    // With the guessed frame, a 400x300 window is 408x326 outside. In a 1920x1080 area at the
    // origin its frame goes to (756, 377) and its client area to (760, 399).
    const QSize outer = window->size().grownBy(frame);
    placeFrame(window,
               area.topLeft() +
                   QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2),
               frame);
}

} // namespace tk
