#pragma once

#include <QPoint>

#include <optional>

class QWidget;

namespace ws {

// Whether an entering that the toolkit tells of was made by a hand on the
// widget. Two ways it is not:
// - Under XWayland, a window that goes away while the pointer rests on a
//   native Wayland window leaves the X server's pointer where it last saw
//   it, and the window below hears that it was entered there: no hand moved.
//   The board keeps one of these and is told where that was.
// - On a busy machine the toolkit can tell of an entering only after the
//   pointer has left again.
class EnteringCheck {
public:
    // The window system saw the pointer at `at`, its position not known.
    void positionLost(QPoint at) { m_leftAt = at; }
    // A motion was heard: what comes next, a hand did.
    void moved() { m_leftAt.reset(); }
    // Whether an entering told now was made by no hand, the pointer being
    // at `now`: where its position was lost. Once it has moved from there,
    // the question is settled.
    bool byNoHand(QPoint now);
    // The same, the window system asked where the pointer is (only when
    // the answer could matter).
    bool byNoHand();

    // Whether the pointer has left `widget` again by the time the toolkit
    // tells of its entering: where the window system knows where the
    // pointer is now, it is off the widget (a pixel of slack covers the
    // rounding of device pixels).
    static bool afterLeaving(const QWidget* widget);

private:
    std::optional<QPoint> m_leftAt;
};

} // namespace ws
