#pragma once

#include <QPoint>

#include <functional>

// A hand moving the mouse from one point to another: slow at both ends, fast
// in the middle (the minimum-jerk profile of reaching movements).
class HandPath {
public:
    HandPath(QPoint from, QPoint to, int milliseconds);

    // Where the hand is `elapsed` milliseconds after it set off.
    QPoint at(qint64 elapsed) const;
    int milliseconds() const { return m_milliseconds; }
    QPoint to() const { return m_to; }
    // The share of the way covered at `t` (0 … 1) of the time.
    static double progress(double t);

    // Moves the real pointer along the path, one motion every 10 ms by the
    // wall clock (a busy machine makes bigger steps, as a hand does not wait).
    // `afterEach` runs after each motion; returning false stops the hand there.
    void drive(const std::function<bool()>& afterEach = {}) const;

private:
    QPoint m_from;
    QPoint m_to;
    int m_milliseconds;
};
