#pragma once

#include <QMargins>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace tk {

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
    static xcb_atom_t atom(const char* name);
    static xcb_window_t root();
    // The _NET_FRAME_EXTENTS that a window manager set on the window, if any.
    static std::optional<QMargins> frameExtents(xcb_window_t window);
};

} // namespace tk
