#pragma once

#include <QByteArrayList>

namespace ws {

// Chooses X11 (XWayland on a Wayland desktop) where both are there and the
// user chose no platform: these programs place their popups and the help
// window at screen coordinates, which a Wayland client cannot do.
class PlatformChoice {
public:
    // Call first in main, before the application object exists: chooses as
    // preferX11 does, then makes sure a window can be opened. Where none can,
    // says why in one line on stderr and returns false (main then ends with
    // status 1); otherwise says once when it chose X11.
    static bool choose(int argc, char** argv);

    // Call before the application object exists, with main's arguments.
    // Returns true when it chose X11.
    static bool preferX11(int argc, char** argv);

    // The platforms the toolkit will try, in order: those of a -platform
    // argument or of QT_QPA_PLATFORM, else its own default for this session.
    static QByteArrayList requested(int argc, char** argv);

    // The program's file name, as the messages on stderr call it.
    static const char* programName(int argc, char** argv);
};

} // namespace ws
