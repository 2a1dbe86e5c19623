#pragma once

#include <QPoint>

namespace ws {

// Where the pointer is on the screen and whether a mouse button is held
// anywhere, as the window system answers it: while a window manager drags a
// frame the program is told nothing, but the window system knows.
class PointerReport {
public:
    QPoint position;
    bool buttonHeld = false;
    // False where the window system gives a position it no longer sees the
    // pointer at: over a surface it cannot look into, or none at all, it
    // goes on reporting the last place it saw.
    bool positionKnown = true;

    // Whether the window system itself saw the pointer over a window just
    // now (else the toolkit's own idea of the pointer stands in, which can
    // lag behind the hand, or the position is not known).
    bool seenOverAWindow() const { return m_under != 0; }

private:
    friend class Pointer;
    // The window system's name of the top-level window under the pointer.
    unsigned m_under = 0;
};

} // namespace ws
