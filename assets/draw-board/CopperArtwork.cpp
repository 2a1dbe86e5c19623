/*
 * Paints copper as seen through the solder mask, directly onto the board image. Every shape goes
 * through raised(), which gives it a lit and a shaded rim, and traces and vias first clear a strip
 * of laminate around themselves. Painting order therefore matters: a trace cuts through what is
 * already there. With a null painter the drawing calls do nothing.
 */
#include "CopperArtwork.h"

#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace {
constexpr double kClearance = 0.9;
}

void CopperArtwork::raised(const QPainterPath& shape, const QPen* pen) {
    // The mask drapes over copper: its upper left flank catches the light,
    // the lower right one falls into shade.
    const QPointF lit(-0.35, -0.45);
    const QPointF shaded(0.35, 0.45);
    if (pen) {
        QPen p = *pen;
        p.setColor(copper().darker(135));
        // The shifted copies go first and the shape itself covers them, so only a thin sliver
        // shows on each flank. The shift of about 0.57 is less than kClearance, which leaves some
        // bare gap visible.
        m_painter->strokePath(shape.translated(shaded), p);
        p.setColor(copper().lighter(135));
        m_painter->strokePath(shape.translated(lit), p);
        p.setColor(copper());
        m_painter->strokePath(shape, p);
    } else {
        m_painter->fillPath(shape.translated(shaded), copper().darker(135));
        m_painter->fillPath(shape.translated(lit), copper().lighter(135));
        m_painter->fillPath(shape, copper());
    }
}

void CopperArtwork::pour(const QPainterPath& area) {
    if (!m_painter)
        return;
    raised(area, nullptr);
}

namespace {

// Cuts every corner short, as routers miter right angles.
QPolygonF chamfered(const QPolygonF& path, double cut) {
    if (path.size() < 3)
        return path;
    QPolygonF out{path.front()};
    for (qsizetype i = 1; i + 1 < path.size(); ++i) {
        const QPointF in = path[i] - path[i - 1];
        const QPointF next = path[i + 1] - path[i];
        const double lin = std::hypot(in.x(), in.y());
        const double lnext = std::hypot(next.x(), next.y());
        // A run of zero length has no direction, and its length is a divisor below.
        if (lin == 0 || lnext == 0)
            continue;
        // No more than half a run is used, so cuts from both its ends cannot overlap. For (0,0),
        // (10,0), (10,3) and a cut of 2.5, c is 1.5 and the corner becomes (8.5,0), (10,1.5).
        const double c = std::min({cut, lin / 2, lnext / 2});
        out << path[i] - in * (c / lin) << path[i] + next * (c / lnext);
    }
    out << path.back();
    return out;
}

} // namespace

void CopperArtwork::trace(const QPolygonF& path, double width) {
    if (!m_painter)
        return;
    QPainterPath p;
    p.addPolygon(chamfered(path, 2.5));
    // A default trace of 1.3 clears a strip 3.1 wide, 0.9 on either side.
    m_painter->strokePath(
        p, QPen(laminate(), width + 2 * kClearance, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPen pen(copper(), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    raised(p, &pen);
}

void CopperArtwork::via(QPointF centre, double ring) {
    if (!m_painter)
        return;
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(laminate());
    m_painter->drawEllipse(centre, ring + kClearance, ring + kClearance);
    QPainterPath pad;
    pad.addEllipse(centre, ring, ring);
    raised(pad, nullptr);
    // The mask sags into the drilled hole: a soft dimple, lit on its far side.
    QRadialGradient dimple(centre + QPointF(-0.2, -0.25), ring * 0.55);
    dimple.setColorAt(0.0, copper().darker(190));
    dimple.setColorAt(0.7, copper().darker(140));
    dimple.setColorAt(1.0, QColor(0, 0, 0, 0));
    m_painter->setBrush(dimple);
    m_painter->drawEllipse(centre, ring * 0.6, ring * 0.6);
}

QPolygonF CopperArtwork::route45(QPointF a, QPointF b, bool verticalFirst) {
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double diag = std::min(std::abs(dx), std::abs(dy));
    const QPointF step(std::copysign(diag, dx), std::copysign(diag, dy));
    if (verticalFirst)
        return QPolygonF({a, QPointF(a.x(), b.y() - step.y()), b});
    return QPolygonF({a, QPointF(b.x() - step.x(), a.y()), b});
}
