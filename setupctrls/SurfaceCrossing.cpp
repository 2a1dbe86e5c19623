#include "SurfaceCrossing.h"

#include "HoverIntent.h"

static_assert(SurfaceCrossing::kGraceMilliseconds == HoverIntent::kGraceMilliseconds,
              "a pointer at rest loses its way as soon on every platform");

SurfaceCrossing::Verdict SurfaceCrossing::groupLeft(qint64 now) {
    m_onTheWay = true;
    m_leftAt = now;
    m_movedAt = now;
    return Verdict::Stay;
}

SurfaceCrossing::Verdict SurfaceCrossing::moved(qint64 now) {
    if (!m_onTheWay)
        return Verdict::Stay;
    const Verdict verdict = tick(now);
    if (verdict == Verdict::Stay)
        m_movedAt = now;
    return verdict;
}

SurfaceCrossing::Verdict SurfaceCrossing::popupEntered() {
    m_onTheWay = false;
    return Verdict::OntoPopup;
}

SurfaceCrossing::Verdict SurfaceCrossing::groupEntered() {
    m_onTheWay = false;
    return Verdict::BackOnGroup;
}

SurfaceCrossing::Verdict SurfaceCrossing::popupLeft() {
    m_onTheWay = false;
    return Verdict::Close;
}

SurfaceCrossing::Verdict SurfaceCrossing::tick(qint64 now) {
    if (!m_onTheWay)
        return Verdict::Stay;
    if (now - m_movedAt > kGraceMilliseconds || now - m_leftAt > kLongestMilliseconds) {
        m_onTheWay = false;
        return Verdict::Close;
    }
    return Verdict::Stay;
}
