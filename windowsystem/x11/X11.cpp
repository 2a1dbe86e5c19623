/*
 * Learns about X11 windows by sending xcb requests on the toolkit's connection and waiting for the
 * replies; withdraw() instead changes a window. On another platform, or before the application
 * exists, connection() is null and the functions return a none or false value. Property reads
 * check format and length before touching the data, so a missing property or a vanished window
 * ends the same way. Atoms are cached on the application object.
 */
#include "X11.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>

#include <cstring>

namespace ws {

namespace {

// The atoms asked for so far, interned once per run: an atom stays what the
// server made it for as long as the connection lasts, which is the
// application object's life.
class InternedAtoms : public QObject {
    Q_OBJECT
public:
    explicit InternedAtoms(QObject* application) : QObject(application) {}

    // The cache is a child of the application, which deletes it, so a later application object
    // starts with an empty one.
    static InternedAtoms* of(QObject* application) {
        auto* atoms = application->findChild<InternedAtoms*>(QString(), Qt::FindDirectChildrenOnly);
        return atoms ? atoms : new InternedAtoms(application);
    }

    QHash<QByteArray, xcb_atom_t> atoms;
};

} // namespace

xcb_connection_t* X11::connection() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t X11::atom(const char* name) {
    xcb_connection_t* c = connection();
    if (!c)
        return XCB_ATOM_NONE;
    QHash<QByteArray, xcb_atom_t>& known = InternedAtoms::of(qGuiApp)->atoms;
    const QByteArray key(name);
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    if (!reply)
        return XCB_ATOM_NONE; // asked again next time
    known.insert(key, reply->atom);
    return reply->atom;
}

xcb_window_t X11::root() {
    xcb_connection_t* c = connection();
    if (!c)
        return XCB_WINDOW_NONE;
    // The toolkit connected to the display that DISPLAY names, ":0.1" being
    // its second screen.
    char* host = nullptr;
    int display = 0;
    int screenNumber = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &screenNumber))
        screenNumber = 0;
    std::free(host);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    // With screen 1 of two, one step is taken while rem is 2, ending at the second root. A number
    // beyond the last screen stops at the last, since stepping ends at rem 1.
    for (int skip = screenNumber; skip > 0 && screens.rem > 1; --skip)
        xcb_screen_next(&screens);
    return screens.data ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

namespace {

// The window that `window`'s _NET_SUPPORTING_WM_CHECK names; none when the
// property is missing or the window is gone.
xcb_window_t supportingWindowOf(xcb_connection_t* c, xcb_window_t window, xcb_atom_t check) {
    const X11::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
    // One 32-bit window id is 4 bytes; a missing property still gets a reply, but with format 0,
    // and must not be read.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

} // namespace

bool X11::windowManagerRunning() {
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
    const xcb_window_t named = supportingWindowOf(c, root(), check);
    // The first test is needed because asking about XCB_WINDOW_NONE yields none as well, and the
    // comparison alone would then report a manager.
    return named != XCB_WINDOW_NONE && supportingWindowOf(c, named, check) == named;
}

// Climbs parent by parent: for a client directly inside a frame, the first query leads to the
// frame and the second finds the root above it, so the frame is returned. The root itself has no
// parent, which ends the loop with none.
xcb_window_t X11::topLevelOf(xcb_window_t window) {
    xcb_connection_t* c = connection();
    while (c && window != XCB_WINDOW_NONE) {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree)
            return XCB_WINDOW_NONE;
        if (tree->parent == tree->root)
            return window;
        window = tree->parent;
    }
    return XCB_WINDOW_NONE;
}

std::optional<QMargins> X11::frameExtents(xcb_window_t window) {
    xcb_connection_t* c = connection();
    if (!c)
        return std::nullopt;
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    // Left, right, top, bottom.
    const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // QMargins takes left, top, right, bottom, hence the swapped middle pair: property values 1,
    // 2, 30, 4 become left 1, top 30, right 2, bottom 4.
    return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

bool X11::managed(xcb_window_t window) {
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    // The property's type is WM_STATE too, so the atom is passed twice; only the first 32-bit
    // unit, the state, is fetched.
    const xcb_atom_t wmState = atom("WM_STATE");
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, wmState, wmState, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
        return false;
    const uint32_t state = *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    constexpr uint32_t kNormal = 1;
    constexpr uint32_t kIconic = 3;
    return state == kNormal || state == kIconic;
}

bool X11::mapped(xcb_window_t window) {
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    // A window mapped under an unmapped ancestor is unviewable, not unmapped, and counts here.
    return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

std::optional<QPoint> X11::rootPosition(xcb_window_t window) {
    xcb_connection_t* c = connection();
    if (!c)
        return std::nullopt;
    const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, root(), 0, 0), nullptr));
    return origin ? std::optional<QPoint>(QPoint(origin->dst_x, origin->dst_y)) : std::nullopt;
}

void X11::withdraw(xcb_window_t window) {
    xcb_connection_t* c = connection();
    if (!c)
        return;
    // The server reports no unmapping for a window that is already unmapped, so this request alone
    // could leave the manager untold.
    xcb_unmap_window(c, window);
    xcb_unmap_notify_event_t notice{};
    notice.response_type = XCB_UNMAP_NOTIFY;
    notice.event = root();
    notice.window = window;
    xcb_send_event(c, 0, root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&notice));
    // Nothing here waits for a reply, so without the flush the requests could stay in xcb's output
    // buffer.
    xcb_flush(c);
}

} // namespace ws

#include "X11.moc"
