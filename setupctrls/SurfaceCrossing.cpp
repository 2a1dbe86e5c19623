/*
 * Follows the pointer from the hot spots to the popup by events and the caller's times alone.
 * groupLeft() starts the way; reaching the popup, returning to the group or a timeout ends it, and
 * off the way moved() and tick() change nothing.
 */
#include "SurfaceCrossing.h"

#include "HoverIntent.h"

static_assert(SurfaceCrossing::kGraceMilliseconds == HoverIntent::kGraceMilliseconds,
              "a pointer at rest loses its way as soon on every platform");

SurfaceCrossing::Verdict SurfaceCrossing::groupLeft(qint64 now) {
    m_onTheWay = true;
    m_leftAt = now;
    m_movedAt = now;
    m_movedSinceLeft = false;
    m_enteredUnaimed = false;
    return Verdict::Stay;
}

SurfaceCrossing::Verdict SurfaceCrossing::moved(qint64 now) {
    if (!m_onTheWay)
        return Verdict::Stay;
    // Judged before the rest time restarts: a motion 161 ms after the last one closes the popup
    // instead of reviving a lost way.
    const Verdict verdict = tick(now);
    if (verdict == Verdict::Stay) {
        m_movedAt = now;
        m_movedSinceLeft = true;
    }
    return verdict;
}

bool SurfaceCrossing::appearing(qint64 now) const {
    return m_shownAt && now - *m_shownAt < kAppearingMilliseconds;
}

SurfaceCrossing::Verdict SurfaceCrossing::popupEntered(qint64 now) {
    // The way stays open here, so tick() can still close a popup that merely appeared under the
    // pointer.
    if (m_onTheWay && m_movedSinceLeft && appearing(now)) {
        m_enteredUnaimed = true;
        return Verdict::Stay;
    }
    m_onTheWay = false;
    m_enteredUnaimed = false;
    return Verdict::OntoPopup;
}

SurfaceCrossing::Verdict SurfaceCrossing::movedOnPopup(qint64 now) {
    // m_enteredUnaimed can outlast a way that tick() closed, so both are checked.
    if (!m_enteredUnaimed || !m_onTheWay || appearing(now))
        return Verdict::Stay;
    m_onTheWay = false;
    m_enteredUnaimed = false;
    return Verdict::OntoPopup;
}

SurfaceCrossing::Verdict SurfaceCrossing::groupEntered() {
    m_onTheWay = false;
    m_enteredUnaimed = false;
    return Verdict::BackOnGroup;
}

SurfaceCrossing::Verdict SurfaceCrossing::popupLeft() {
    m_onTheWay = false;
    m_enteredUnaimed = false;
    return Verdict::Close;
}

SurfaceCrossing::Verdict SurfaceCrossing::tick(qint64 now) {
    if (!m_onTheWay)
        return Verdict::Stay;
    // Exactly 160 ms of rest still stays. Motion renews only this first limit, so constant moving
    // ends after 1200 ms.
    if (now - m_movedAt > kGraceMilliseconds || now - m_leftAt > kLongestMilliseconds) {
        m_onTheWay = false;
        return Verdict::Close;
    }
    return Verdict::Stay;
}
