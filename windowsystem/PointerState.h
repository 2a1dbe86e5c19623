#pragma once

#include <QPoint>

class QWidget;

namespace tk {

// Where the pointer is on the screen now, and whether a mouse button is held
// anywhere: while the window manager drags a frame, the program is told
// nothing, but the window system knows. On X11 one round trip answers all.
struct PointerState {
    QPoint position;
    bool buttonHeld = false;
    // Answered by the X server; the fields below are known only then.
    bool fromX11 = false;
    // The top-level window under the pointer (with a window manager: the
    // frame around a program's window); none for the bare desktop, and,
    // under XWayland, for a native Wayland window, where the X server goes on
    // reporting the last position it saw.
    unsigned topLevel = 0;

    bool overNoWindow() const { return fromX11 && topLevel == 0; }

    static PointerState now();
    // What `topLevel` says for the pointer over `window` (a window of this
    // program): its frame, or the window itself; 0 off X11. One round trip
    // per level of the window tree: ask once per showing.
    static unsigned topLevelOf(const QWidget* window);
};

} // namespace tk
