/*
 * Turns elapsed time into a point on a straight line and moves the pointer there until the time is
 * up or the callback ends it.
 */
#include "HandPath.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

// At least 1 ms, because at() divides by it.
HandPath::HandPath(QPoint from, QPoint to, int milliseconds)
    : m_from(from), m_to(to), m_milliseconds(std::max(milliseconds, 1)) {}

double HandPath::progress(double t) {
    t = std::clamp(t, 0.0, 1.0);
    // At t = 0.25 this gives 0.015625 * 6.625, about 0.10 of the way.
    return t * t * t * (10 - 15 * t + 6 * t * t);
}

QPoint HandPath::at(qint64 elapsed) const {
    const double s = progress(double(elapsed) / m_milliseconds);
    return m_from + (QPointF(m_to - m_from) * s).toPoint();
}

void HandPath::drive(const std::function<bool()>& afterEach) const {
    constexpr int kStepMilliseconds = 10;
    QElapsedTimer clock;
    clock.start();
    QPoint last = m_from;
    for (;;) {
        const qint64 elapsed = clock.elapsed();
        const QPoint here = at(elapsed);
        if (here != last) {
            QCursor::setPos(here);
            last = here;
        }
        if (afterEach && !afterEach())
            return;
        // Uses the reading that gave the point, so a full run ends exactly on m_to.
        if (elapsed >= m_milliseconds)
            return;
        QTest::qWait(kStepMilliseconds);
    }
}
