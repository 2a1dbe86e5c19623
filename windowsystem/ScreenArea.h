#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace ws {

// "The screen" of a placement on a desktop of several monitors: the monitor
// that shows what a window is placed by, and the area on it that windows may
// take (panels and docks left out).
class ScreenArea {
public:
    // The monitor that shows the centre of `shown` (screen coordinates);
    // where none does, `window`'s screen, else the primary one; null without
    // any screen.
    static QScreen* showing(const QRect& shown, const QWidget* window);
    // The available area of that monitor; empty without any screen.
    static QRect around(const QRect& shown, const QWidget* window);
    // The monitor that shows the window `window` belongs to.
    static QScreen* of(const QWidget* window);

    // `topLeft` moved so that a window of size `outer` stands inside `area`,
    // one test per axis: past the left (top) edge it starts at that edge,
    // otherwise past the right (bottom) edge it ends there. A window larger
    // than the area thus keeps its far edge on the area's.
    static QPoint keptInside(QPoint topLeft, QSize outer, const QRect& area);
};

} // namespace ws
