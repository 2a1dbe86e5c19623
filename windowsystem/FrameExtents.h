#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

class QWidget;
class QWindow;

namespace ws {

// What the window system says of a top-level window: the frame it puts
// around it, known before the window is first shown (windows are sized and
// placed by their outer rectangle, and must not jump once they appear), and
// where the window really stands now. The one place that answers either.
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

    // The frame that `window` will get (left, top, right, bottom), creating
    // its platform window when needed. Blocks: on X11 the window manager is
    // asked before mapping, and the caller's thread waits for its answer for
    // up to answerMilliseconds(). Elsewhere the toolkit's own frame, or
    // kGuess while it knows none.
    static QMargins waitForFrame(QWidget* window);
    // The same, but the answer asked ahead on `owner` for windows with
    // `flags` (askAhead) comes first: no wait once the manager has given it.
    static QMargins waitForFrame(QWidget* window, const QObject* owner, Qt::WindowFlags flags);
    // Asks the window manager now, on a window that is never shown, for the
    // frame of the windows with `flags` that `owner` will show, and returns
    // at once (FrameProbe). False when that was asked already.
    static bool askAhead(QObject* owner, Qt::WindowFlags flags);
    // Runs `then` from the event loop, in `context`, once the frame asked
    // ahead on `owner` for windows with `flags` is known or waited for no
    // more (at once where nothing was asked): building such a window then
    // waits for no manager.
    static void whenAsked(const QObject* owner, Qt::WindowFlags flags, QObject* context,
                          std::function<void()> then);

    // The frame that the window system has reported by now, without asking:
    // on X11 the window manager's _NET_FRAME_EXTENTS, elsewhere the
    // toolkit's own once the window is shown.
    static std::optional<QMargins> reported(QWidget* window);
    // The frame as the toolkit has it now, zero while it knows none.
    static QMargins toolkitFrame(const QWidget* window);

    // Where the window system shows the client area's top-left corner now:
    // on X11 the server's word, which the toolkit hears of later, after the
    // window manager's moves. None elsewhere, or when the window is gone.
    static std::optional<QPoint> clientOnServer(const QWidget* window);
    // The outer rectangle the X server shows while the window is shown: its
    // client area there, with the frame the manager told, or `frame` where
    // it told none. None elsewhere, or while the window is not on screen.
    static std::optional<QRect> outerOnServer(const QWidget* window, const QMargins& frame);

    // Places `window` by `frame`, with `frameTopLeft` giving the frame's
    // top-left corner for a frame. When the real frame is reported later
    // and differs, the window moves once to where the real one puts it.
    static void place(QWidget* window, const QMargins& frame,
                      std::function<QPoint(const QMargins&)> frameTopLeft);

    // For FrameProbe: asks the window manager about the frame of `window`, a
    // platform window made but not shown, and returns at once; false when no
    // manager would answer. Then the frame it told, once it has.
    static bool requestFrame(QWindow* window);
    static std::optional<QMargins> told(QWindow* window);

    // Centres the outer rectangle of `window` in `area`, kept inside `screen`
    // (the monitor's available area) where one is given.
    static void centreIn(QWidget* window, const QRect& area, const QRect& screen = QRect());
};

} // namespace ws
