#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

class QWidget;
class QWindow;

namespace tk {

// The frame that the window system puts around a top-level window, known
// before the window is first shown: windows are sized and placed by their
// outer rectangle, and must not jump once they appear.
class FrameExtents {
public:
    // A small-caption frame, for window systems that tell nothing.
    static constexpr QMargins kGuess{4, 22, 4, 4};
    // How long a window manager gets to answer a frame request; the
    // environment's TARVIK_FRAME_ANSWER_MS stands in when set, so that tests
    // can make every answer come late.
    static constexpr int kAnswerMilliseconds = 200;
    // That bound, or the environment's when it sets one.
    static int answerMilliseconds();

    // The frame of `window` (left, top, right, bottom), creating its platform
    // window when needed. On X11 the window manager is asked before mapping.
    static QMargins of(QWidget* window);
    // The frame that the window system has reported by now, without asking:
    // on X11 the window manager's _NET_FRAME_EXTENTS, elsewhere the
    // toolkit's own once the window is shown.
    static std::optional<QMargins> reported(QWidget* window);

    // Places `window` by `frame`, with `frameTopLeft` giving the frame's
    // top-left corner for a frame. When the real frame is reported later
    // and differs, the window moves once to where the real one puts it.
    static void place(QWidget* window, const QMargins& frame,
                      std::function<QPoint(const QMargins&)> frameTopLeft);

    // Asks the window manager about the frame of `window`, a platform window
    // made but not shown, and returns at once (FrameProbe); false when no
    // manager would answer.
    static bool askAhead(QWindow* window);
    // The frame the window manager has told for `window`, if it has.
    static std::optional<QMargins> told(QWindow* window);

    // Centres the outer rectangle of `window` in `area`, kept inside `screen`
    // (the monitor's available area) where one is given.
    static void centreIn(QWidget* window, const QRect& area, const QRect& screen = QRect());
};

} // namespace tk
