#include "HoverIntent.h"

#include <QLineF>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// A hand does not aim exactly: the first step may miss the popup's corners by this much.
constexpr double kAimTolerance = 15 * kPi / 180;

std::array<QPointF, 4> cornersOf(const QRect& rect) {
    // The outer rectangle covers whole pixels up to right + 1, bottom + 1.
    const QRectF r(rect);
    return {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
}

// The angle of `direction`, measured from `axis`, in (-pi, pi].
double angleFrom(QPointF axis, QPointF direction) {
    const double angle = std::atan2(direction.y(), direction.x()) - std::atan2(axis.y(), axis.x());
    return std::remainder(angle, 2 * kPi);
}

// The smallest and largest angle, from the axis `from` → the popup's centre,
// under which `from` sees the popup's corners.
std::pair<double, double> spanSeenFrom(QPointF from, const QRect& popup) {
    const QPointF axis = QRectF(popup).center() - from;
    double low = 0;
    double high = 0;
    for (const QPointF corner : cornersOf(popup)) {
        const double angle = angleFrom(axis, corner - from);
        low = std::min(low, angle);
        high = std::max(high, angle);
    }
    return {low, high};
}

} // namespace

double HoverIntent::distance(QPoint point, const QRect& rect) {
    const double dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
    const double dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
    return std::hypot(dx, dy);
}

bool HoverIntent::begin(QPoint previous, QPoint leave, const QRect& popup, qint64 now) {
    m_active = false;
    const QPointF step = leave - previous;
    if (popup.isEmpty() || popup.contains(leave) || step.isNull())
        return false;
    const QPointF leaving(leave);
    const auto [low, high] = spanSeenFrom(leaving, popup);
    const double aim = angleFrom(QRectF(popup).center() - leaving, step);
    if (aim < low - kAimTolerance || aim > high + kAimTolerance)
        return false;
    const QLineF towardPopup(leaving, QRectF(popup).center());
    m_apex = leaving - (towardPopup.p2() - leaving) / towardPopup.length() * kApexBehind;
    m_popup = popup;
    m_closest = distance(leave, popup);
    m_progressAt = now;
    m_active = true;
    return true;
}

bool HoverIntent::inTriangle(QPointF point) const {
    const auto [low, high] = spanSeenFrom(m_apex, m_popup);
    const double angle = angleFrom(QRectF(m_popup).center() - m_apex, point - m_apex);
    return angle >= low && angle <= high;
}

bool HoverIntent::keep(QPoint pointer, qint64 now) {
    if (!m_active)
        return false;
    const double away = distance(pointer, m_popup);
    if (away <= m_closest - kProgressPixels) {
        m_closest = away;
        m_progressAt = now;
    }
    m_active = inTriangle(pointer) && away <= m_closest + kBackPixels &&
               now - m_progressAt <= kGraceMilliseconds;
    return m_active;
}
