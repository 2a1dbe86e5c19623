#pragma once

#include <QMargins>
#include <QPoint>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace ws {

// The X server under the toolkit, for what the toolkit does not tell. Every
// call is a round trip on the toolkit's own connection; none reads events.
class X11 {
public:
    // xcb replies are malloc'ed.
    struct FreeReply {
        void operator()(void* reply) const { std::free(reply); }
    };
    template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

    // The toolkit's connection; null when the program does not run on X11.
    static xcb_connection_t* connection();
    // Interned at the first asking, then known: the frame correction and
    // the pointer watch ask on every event and every tick.
    static xcb_atom_t atom(const char* name);
    // The root window of the default screen (the one the display name chose).
    static xcb_window_t root();
    // Whether a window manager runs now: the window it names on the root
    // (_NET_SUPPORTING_WM_CHECK) exists and names itself. A manager that
    // ended leaves its properties on the root behind.
    static bool windowManagerRunning();
    // The child of the root that holds `window`: the window itself, or the
    // frame a window manager put around it. One round trip per level.
    static xcb_window_t topLevelOf(xcb_window_t window);
    // The _NET_FRAME_EXTENTS that a window manager set on the window, if any.
    static std::optional<QMargins> frameExtents(xcb_window_t window);
    // Whether a window manager has taken the window on: its WM_STATE says
    // normal or iconic (it is missing, or says withdrawn, otherwise).
    static bool managed(xcb_window_t window);
    // Whether the window is mapped (its ancestors need not be).
    static bool mapped(xcb_window_t window);
    // Where the window's top-left corner stands on the root, in the X
    // server's pixels; none when the window is gone.
    static std::optional<QPoint> rootPosition(xcb_window_t window);
    // Unmaps the window and tells the window manager it is withdrawn (a
    // synthetic UnmapNotify on the root), as hiding a window does.
    static void withdraw(xcb_window_t window);
};

} // namespace ws
