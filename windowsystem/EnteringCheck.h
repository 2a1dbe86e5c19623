#pragma once

#include <QPoint>

#include <optional>

namespace tk {

// Whether an entering that the toolkit tells of was made by a hand. Under
// XWayland, a window that goes away while the pointer rests on a native
// Wayland window leaves the X server's pointer where it last saw it, and the
// window below hears that it was entered there: no hand moved.
class EnteringCheck {
public:
    // The window system saw the pointer at `at` over no window of ours.
    void overNoWindow(QPoint at) { m_leftAt = at; }
    // A motion was heard: what comes next, a hand did.
    void moved() { m_leftAt.reset(); }
    // Whether an entering told now was made by no hand, the pointer being
    // at `now`: where it was last seen over no window. Once it has moved
    // from there, the question is settled.
    bool byNoHand(QPoint now);
    // The same, the window system asked where the pointer is (only when
    // the answer could matter).
    bool byNoHand();

private:
    std::optional<QPoint> m_leftAt;
};

} // namespace tk
