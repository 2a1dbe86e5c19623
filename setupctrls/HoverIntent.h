#pragma once

#include <QPoint>
#include <QRect>

// Whether a pointer that has left a hot spot is on its way to the hot spot's
// popup, as toolkit menus decide it for a submenu. The pointer counts as on
// its way while it stays inside the safe triangle, spanned from a point a
// little behind where it left to the popup's outer rectangle, and while it
// keeps coming closer to the popup: each step closer restarts a short grace,
// so a pointer at rest, one turned back and one that stopped short all lose
// it within the grace. Times are milliseconds of any one steady clock.
class HoverIntent {
public:
    // How long the pointer may make no progress toward the popup.
    static constexpr int kGraceMilliseconds = 160;
    // The triangle's apex stands this far behind the leaving point, which
    // widens the triangle where a hand's path wobbles most.
    static constexpr int kApexBehind = 24;
    // Closer by less than this is not progress: a resting hand trembles.
    static constexpr int kProgressPixels = 2;
    // Farther by more than this: the pointer turned back.
    static constexpr int kBackPixels = 8;

    // The pointer left the hot spot at `leave`, coming from `previous`.
    // Returns whether it is heading for `popup`; if so the intent is active.
    bool begin(QPoint previous, QPoint leave, const QRect& popup, qint64 now);
    // The pointer is at `pointer` now: whether it is still on its way. An
    // intent that is lost stays lost until the next begin.
    bool keep(QPoint pointer, qint64 now);
    bool active() const { return m_active; }
    void end() { m_active = false; }

    // The distance from `point` to `rect` (0 inside it).
    static double distance(QPoint point, const QRect& rect);

private:
    bool inTriangle(QPointF point) const;

    bool m_active = false;
    QRect m_popup;
    QPointF m_apex;
    double m_closest = 0;
    qint64 m_progressAt = 0;
};
