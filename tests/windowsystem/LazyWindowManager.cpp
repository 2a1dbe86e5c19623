/*
 * Queues the configure and map requests that X clients make on the root window and grants them
 * later, in one go. The constructor claims the root, collect() moves pending events into the two
 * queues, and serve() replays these as requests of its own and empties them. mapAsked() only looks
 * at the queue. Whatever changes a window ends with sync(), so the server has acted on it when the
 * call returns.
 */
#include "LazyWindowManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// xcb hands out replies and errors as malloc'd memory, so they need free(), not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

} // namespace

LazyWindowManager::LazyWindowManager() : m_connection(xcb_connect(nullptr, nullptr)) {
    // xcb_connect() returns an object even when it fails, so the error has to be asked for;
    // m_running then stays false.
    if (xcb_connection_has_error(m_connection))
        return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    const std::uint32_t mask =
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Only one client may redirect the root: an error says another manager has it.
    const Reply<xcb_generic_error_t> error(xcb_request_check(
        m_connection,
        xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &mask)));
    m_running = !error;
}

LazyWindowManager::~LazyWindowManager() {
    xcb_disconnect(m_connection);
}

xcb_atom_t LazyWindowManager::atom(const char* name) {
    // The 0 has the server create a name it does not know yet, so XCB_ATOM_NONE means that the
    // request itself failed.
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A round trip: what was sent has been carried out when it returns.
void LazyWindowManager::sync() {
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void LazyWindowManager::collect() {
    if (!m_running)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        // The top bit only marks events sent by another client; masking it off leaves the event's
        // type.
        switch (event->response_type & 0x7f) {
        case XCB_CONFIGURE_REQUEST:
            // Copied by value, since the event is freed below.
            m_configures.push_back(*reinterpret_cast<xcb_configure_request_event_t*>(event));
            break;
        case XCB_MAP_REQUEST:
            m_maps.push_back(reinterpret_cast<xcb_map_request_event_t*>(event)->window);
            break;
        default:
            break;
        }
        std::free(event);
    }
}

void LazyWindowManager::serve() {
    collect();
    for (const xcb_configure_request_event_t& request : m_configures) {
        // The values in the order of their mask bits; no restacking.
        std::vector<std::uint32_t> values;
        std::uint16_t mask = 0;
        // Coordinates are signed 16-bit and are widened with their sign: -5 becomes 0xFFFFFFFB,
        // which the server reads as -5 again. A request for x and width alone gives mask 1 | 4 = 5
        // and two values, x first.
        const std::pair<std::uint16_t, std::uint32_t> fields[] = {
            {XCB_CONFIG_WINDOW_X, std::uint32_t(std::int32_t(request.x))},
            {XCB_CONFIG_WINDOW_Y, std::uint32_t(std::int32_t(request.y))},
            {XCB_CONFIG_WINDOW_WIDTH, request.width},
            {XCB_CONFIG_WINDOW_HEIGHT, request.height},
            {XCB_CONFIG_WINDOW_BORDER_WIDTH, request.border_width}};
        for (const auto& [bit, value] : fields) {
            if (request.value_mask & bit) {
                mask |= bit;
                values.push_back(value);
            }
        }
        xcb_configure_window(m_connection, request.window, mask, values.data());
    }
    m_configures.clear();
    const xcb_atom_t wmState = atom("WM_STATE");
    for (const xcb_window_t window : m_maps) {
        // State 1 is NormalState, followed by no icon window. It is set before the map, so a
        // client that sees its window mapped finds it there.
        const std::uint32_t normal[] = {1, XCB_NONE};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2,
                            normal);
        xcb_map_window(m_connection, window);
    }
    m_maps.clear();
    sync();
}

bool LazyWindowManager::mapAsked(xcb_window_t window) {
    collect();
    return std::find(m_maps.cbegin(), m_maps.cend(), window) != m_maps.cend();
}

void LazyWindowManager::tellFrame(xcb_window_t window, const QMargins& frame) {
    // The property's order is left, right, top, bottom, unlike QMargins' constructor: QMargins(1,
    // 2, 3, 4) is sent as 1, 3, 2, 4.
    const std::uint32_t extents[] = {std::uint32_t(frame.left()), std::uint32_t(frame.right()),
                                     std::uint32_t(frame.top()), std::uint32_t(frame.bottom())};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_FRAME_EXTENTS"),
                        XCB_ATOM_CARDINAL, 32, 4, extents);
    sync();
}

void LazyWindowManager::moveBy(xcb_window_t window, QPoint offset) {
    // The offset counts from where the window stands now, so repeated calls add up; a window that
    // is gone is left alone.
    const std::optional<QPoint> at = position(window);
    if (!at)
        return;
    const std::uint32_t values[] = {std::uint32_t(at->x() + offset.x()),
                                    std::uint32_t(at->y() + offset.y())};
    xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    sync();
}

std::optional<QPoint> LazyWindowManager::position(xcb_window_t window) {
    const Reply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    if (!reply)
        return std::nullopt;
    return QPoint(reply->dst_x, reply->dst_y);
}
