#pragma once

namespace tk {

// Chooses X11 (XWayland on a Wayland desktop) where both are there and the
// user chose no platform: these programs place their popups and the help
// window at screen coordinates, which a Wayland client cannot do.
class PlatformChoice {
public:
    // Call before the application object exists, with main's arguments.
    // Returns true when it chose X11; it then says so once on stderr.
    static bool preferX11(int argc, char** argv);
};

} // namespace tk
