#pragma once

#include <QPoint>

namespace tk {

// Where the pointer is on the screen now, and whether a mouse button is held
// anywhere: while the window manager drags a frame, the program is told
// nothing, but the window system knows.
struct PointerState {
    QPoint position;
    bool buttonHeld = false;

    static PointerState now();
};

} // namespace tk
