#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tk {

// The frame that the window system puts around a top-level window, known
// before the window is first shown: windows are sized and placed by their
// outer rectangle, and must not jump once they appear.
class FrameExtents {
public:
    // A small-caption frame, for window systems that tell nothing.
    static constexpr QMargins kGuess{4, 22, 4, 4};
    // How long a window manager gets to answer a frame request.
    static constexpr int kAnswerMilliseconds = 200;

    // The frame of `window` (left, top, right, bottom), creating its platform
    // window when needed. On X11 the window manager is asked before mapping.
    static QMargins of(QWidget* window);

    // Puts the frame's top-left corner at `topLeft`, in screen coordinates.
    static void placeFrame(QWidget* window, QPoint topLeft, const QMargins& frame);
    // Centres the outer rectangle of `window` in `area`.
    static void centreIn(QWidget* window, const QRect& area);
};

} // namespace tk
