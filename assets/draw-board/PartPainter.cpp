/*
 * Draws the card's components from gradients, simple shapes and text. The layout calls the same
 * part methods in every pass and m_pass decides what comes out: pad() paints solder lands in Pads,
 * shadow() fills the two shadow layers in Shadows, and the bodies follow in Bodies, behind an
 * early return for the other passes. Helpers such as epoxyBody(), marking(), gullLead() and
 * softShadow() do not check the pass, so their callers must. Light is taken to come from the upper
 * left; sizes are in picture pixels, except part heights in millimetres.
 */
#include "PartPainter.h"

#include "Random.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace {

// Direction towards the key light: above the top left corner.
constexpr double kLightX = -0.55;
// Together the two components have a length of almost exactly 1, which keeps the result of
// facing() between -1 and 1.
constexpr double kLightY = -0.835;
// Cast shadow length per millimetre of part height, in picture pixels.
constexpr double kShadowX = 0.5;
constexpr double kShadowY = 0.75;

QColor grey(int v, int alpha = 255) {
    return QColor(v, v, v, alpha);
}

// Brightness of a surface facing direction (nx, ny) in the image plane.
double facing(double nx, double ny) {
    // A dot product with the light direction: an edge facing up gives 0.835, one facing right
    // gives -0.55. A zero vector has no direction and counts as neutral instead of dividing by
    // zero.
    const double len = std::hypot(nx, ny);
    return len == 0 ? 0 : (nx * kLightX + ny * kLightY) / len;
}

QPainterPath rectPath(const QRectF& r, double corner = 0) {
    QPainterPath p;
    if (corner > 0)
        p.addRoundedRect(r, corner, corner);
    else
        p.addRect(r);
    return p;
}

QPainterPath ellipsePath(QPointF c, double rx, double ry) {
    QPainterPath p;
    p.addEllipse(c, rx, ry);
    return p;
}

// Derives a seed from a part's position, so that its speckle or scratches are the same on every
// run and differ from part to part, without taking numbers from the layout's own Random. The point
// (300, 250) gives 39300 * 1000003 + 17750.
std::uint64_t seedOf(QPointF p) {
    return std::uint64_t(std::lround(p.x() * 131.0)) * 1000003u +
           std::uint64_t(std::lround(p.y() * 71.0));
}

// Pixel sizes are whole numbers in QFont, too coarse for lettering this small. The font is
// therefore made ten times too large, 40 for a size of 4.0, and whoever draws with it must scale
// the painter by 0.1. The lower limit of 1 is there because Qt accepts no size of 0.
QFont markingFont(double pixelSize) {
    QFont font("DejaVu Sans");
    font.setPixelSize(std::max(1, int(pixelSize * 10)));
    font.setStretch(85);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Polygon with rounded corners: an inset polygon grown by radius.
QPainterPath roundedPolygon(const QPolygonF& inset, double radius) {
    QPainterPath core;
    core.addPolygon(inset);
    core.closeSubpath();
    QPainterPathStroker stroker;
    // Half of the stroke lies outside the polygon, so a width of 2 * radius grows it by exactly
    // radius. The round joins make the corners, and uniting with the core fills the middle.
    stroker.setWidth(2 * radius);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(core).united(core).simplified();
}

} // namespace

// The painters are borrowed and must outlive this object. Pads and Bodies need a surface, Shadows
// needs both shadow painters; the others may be null because the pass checks come before their
// use.
PartPainter::PartPainter(Pass pass, QPainter* surface, QPainter* contactShadow,
                         QPainter* castShadow)
    : m_pass(pass), m_surface(surface), m_contact(contactShadow), m_cast(castShadow) {}

// Records where a part keeps light off the board. The contact layer gets one copy close to the
// part for the dark line at its foot, the cast layer a smear that grows with the height. Both are
// filled with solid black, since BoardDrawing sets softness and strength later for the whole
// layer, and overlapping shadows do not add up.
void PartPainter::shadow(const QPainterPath& footprint, double heightMm) {
    if (m_pass != Pass::Shadows)
        return;
    m_contact->fillPath(footprint.translated(0.3, 0.45), Qt::black);
    const QPointF full(kShadowX * heightMm, kShadowY * heightMm);
    constexpr int kSteps = 10;
    // Ten copies from near the foot to the full offset join into one continuous shadow. For a
    // height of 10 the full offset is (5, 7.5), so the copies are only 0.5 and 0.75 apart.
    for (int i = 1; i <= kSteps; ++i)
        m_cast->fillPath(footprint.translated(full * (double(i) / kSteps)), Qt::black);
}

// Paints a shadow straight onto the surface. The shadow layers are blended in before any body is
// painted, so a shadow that falls on another part, such as a post's on its housing, can only be
// made here during the Bodies pass.
void PartPainter::softShadow(const QPainterPath& shape, QPointF offset, double softness,
                             double alpha) {
    // Growing outlines of falling opacity approximate a blurred edge.
    const QPainterPath moved = shape.translated(offset);
    constexpr int kRings = 5;
    for (int i = kRings; i >= 1; --i) {
        // For a softness of 2.5 the strokes are 5, 4, 3, 2 and 1 wide. Half of each lies outside
        // the shape, so the shadow ends 2.5 pixels out and darkens towards the outline, where all
        // five overlap.
        const double w = softness * i / kRings * 2;
        m_surface->setPen(QPen(QColor(0, 0, 0, int(alpha * 255 / (kRings + 1))), w, Qt::SolidLine,
                               Qt::RoundCap, Qt::RoundJoin));
        m_surface->setBrush(Qt::NoBrush);
        m_surface->drawPath(moved);
    }
    // The inside gets half of alpha on top of the inner halves of the rings. Afterwards the
    // painter still has the last ring's pen and no brush, so callers have to set what they need.
    m_surface->fillPath(moved, QColor(0, 0, 0, int(alpha * 255 / 2)));
}

// A solder land, rounded or rectangular. Parts call it without looking at the pass; outside Pads
// it returns before touching the surface.
void PartPainter::pad(const QRectF& r, bool round) {
    if (m_pass != Pass::Pads)
        return;
    // The bright spot sits above and left of the middle, and the radius follows the longer side,
    // so long pads darken towards their far end.
    QRadialGradient g(r.center() - QPointF(r.width() * 0.2, r.height() * 0.25),
                      std::max(r.width(), r.height()) * 0.8);
    g.setColorAt(0.0, QColor(236, 236, 232));
    g.setColorAt(0.45, QColor(188, 190, 190));
    g.setColorAt(1.0, QColor(132, 134, 136));
    m_surface->setPen(QPen(QColor(96, 104, 98), 0.35));
    m_surface->setBrush(g);
    if (round)
        m_surface->drawEllipse(r);
    else
        m_surface->drawRoundedRect(r, 0.4, 0.4);
}

// The black moulded case shared by the chips and the power module. It paints unconditionally, so
// it may only be called in the Bodies pass.
void PartPainter::epoxyBody(const QRectF& body, double corner) {
    QLinearGradient g(body.topLeft(), body.bottomRight());
    g.setColorAt(0.0, QColor(52, 52, 55));
    g.setColorAt(0.5, QColor(34, 34, 37));
    g.setColorAt(1.0, QColor(24, 24, 26));
    m_surface->setPen(Qt::NoPen);
    m_surface->setBrush(g);
    m_surface->drawRoundedRect(body, corner, corner);
    // Moulded epoxy is matte with a fine speckle.
    Random rng(seedOf(body.center()));
    // One speck for every 6 square pixels keeps the grain equally dense on all cases: 84 on an
    // optocoupler of 24 x 21, 560 on the bridge of 58 x 58.
    const int specks = int(body.width() * body.height() / 6);
    for (int i = 0; i < specks; ++i) {
        const QPointF p(rng.uniform(body.left() + 0.5, body.right() - 0.5),
                        rng.uniform(body.top() + 0.5, body.bottom() - 0.5));
        m_surface->setBrush(rng.uniform() < 0.5 ? grey(80, 40) : grey(0, 50));
        m_surface->drawEllipse(p, 0.25, 0.25);
    }
    // Edge bevel: lit along the top and left, dark along the bottom and right.
    const QRectF e = body.adjusted(0.3, 0.3, -0.3, -0.3);
    m_surface->setBrush(Qt::NoBrush);
    m_surface->setPen(QPen(grey(110, 150), 0.6));
    // Each line stops short by the corner radius, so that the straight bevel does not stick out
    // past the rounded corners.
    m_surface->drawLine(e.topLeft() + QPointF(corner, 0), e.topRight() - QPointF(corner, 0));
    m_surface->drawLine(e.topLeft() + QPointF(0, corner), e.bottomLeft() - QPointF(0, corner));
    m_surface->setPen(QPen(grey(8, 160), 0.6));
    m_surface->drawLine(e.bottomLeft() + QPointF(corner, 0), e.bottomRight() - QPointF(corner, 0));
    m_surface->drawLine(e.topRight() + QPointF(0, corner), e.bottomRight() - QPointF(0, corner));
}

// Centres a block of text lines on the body, turned by angle about its middle. Only the middle of
// the rectangle counts: text is neither clipped nor shrunk to fit, so a caller who wants it off
// centre passes an adjusted rectangle.
void PartPainter::marking(const QRectF& body, const QStringList& lines, double pixelSize,
                          double angle) {
    if (lines.isEmpty())
        return;
    const QFont font = markingFont(pixelSize);
    const QFontMetricsF fm(font);
    const double lineHeight = pixelSize * 1.25;
    const double total = lineHeight * lines.size();
    m_surface->save();
    m_surface->translate(body.center());
    m_surface->rotate(angle);
    m_surface->setFont(font);
    m_surface->setPen(QColor(150, 150, 146, 200));
    for (int i = 0; i < lines.size(); ++i) {
        const double w = fm.horizontalAdvance(lines[i]) / 10.0;
        // The first terms give the middle of line i; for two lines of size 4.8 these are -3 and 3.
        // drawText() takes a baseline, so half the height of a capital is added: divided by 10 for
        // the oversized font and by 2 for the half.
        const double y = -total / 2 + lineHeight * (i + 0.5) + fm.capHeight() / 20.0;
        m_surface->save();
        // Moving comes before scaling, so the offsets are still in picture pixels while the text
        // itself shrinks to a tenth.
        m_surface->translate(-w / 2, y);
        m_surface->scale(0.1, 0.1);
        m_surface->drawText(QPointF(0, 0), lines[i]);
        m_surface->restore();
    }
    m_surface->restore();
}

// Paints one bent lead seen from above as a flat rectangle, with all the shape coming from a
// gradient that runs from the body to the tip. The argument outward names the side of the body the
// lead leaves from.
void PartPainter::gullLead(const QRectF& lead, Qt::Edge outward) {
    // Shoulder catches the light, the slope down is darker, the foot is
    // flat and wetted with a bright solder fillet at its tip.
    QPointF from;
    QPointF to;
    switch (outward) {
    case Qt::LeftEdge:
        // A zero in the other coordinate is enough, because a gradient along one axis looks the
        // same all the way across.
        from = {lead.right(), 0};
        to = {lead.left(), 0};
        break;
    case Qt::RightEdge:
        from = {lead.left(), 0};
        to = {lead.right(), 0};
        break;
    case Qt::TopEdge:
        from = {0, lead.bottom()};
        to = {0, lead.top()};
        break;
    case Qt::BottomEdge:
        from = {0, lead.top()};
        to = {0, lead.bottom()};
        break;
    }
    QLinearGradient g(from, to);
    // Leads on differently lit sides get different shades. On the top side tilt is 0.835, giving a
    // shoulder of 164 and a slope of 129; on the bottom side it is -0.835, giving 215 and 62.
    const double tilt = facing(to.x() - from.x(), to.y() - from.y());
    g.setColorAt(0.0, grey(120));
    g.setColorAt(0.25, grey(int(190 + 30 * -tilt)));
    g.setColorAt(0.45, grey(int(96 + 40 * tilt)));
    g.setColorAt(0.65, grey(168));
    g.setColorAt(0.9, grey(214));
    g.setColorAt(1.0, grey(150));
    m_surface->setPen(QPen(grey(70, 180), 0.3));
    m_surface->setBrush(g);
    m_surface->drawRect(lead);
}

// A chip resistor centred on c, with its long side upright when vertical is set. Pads, shadow and
// body are all requested here, and the pass lets one of the three through.
void PartPainter::resistor(QPointF c, bool vertical, const QString& code, bool large) {
    const double len = large ? 20.0 : 12.7;
    const double wid = large ? 10.0 : 7.9;
    const QSizeF size = vertical ? QSizeF(wid, len) : QSizeF(len, wid);
    const QRectF body(c - QPointF(size.width() / 2, size.height() / 2), size);
    const double term = len * 0.2;
    // t1 is the upper or left metal end, t2 the lower or right one. Each takes a fifth of the
    // length, 4 pixels on the large size.
    const QRectF t1 = vertical ? QRectF(body.left(), body.top(), wid, term)
                               : QRectF(body.left(), body.top(), term, wid);
    const QRectF t2 = vertical ? QRectF(body.left(), body.bottom() - term, wid, term)
                               : QRectF(body.right() - term, body.top(), term, wid);
    const double grow = 1.3;
    // The land reaches 1.3 beyond the part on three sides, but only 0.6 inwards under it. For a
    // large horizontal resistor around (0, 0) the left land covers x -11.3 to -5.4.
    pad(t1.adjusted(-grow, -grow, vertical ? grow : 0.6, vertical ? 0.6 : grow));
    pad(t2.adjusted(vertical ? -grow : -0.6, vertical ? -0.6 : -grow, grow, grow));
    shadow(rectPath(body), 0.5);
    if (m_pass != Pass::Bodies)
        return;
    for (const QRectF& t : {t1, t2}) {
        // The shading runs across the short side of the part, so both ends look like one rounded
        // bar.
        QLinearGradient g(t.topLeft(), vertical ? t.topRight() : t.bottomLeft());
        g.setColorAt(0.0, grey(230));
        g.setColorAt(0.5, grey(175));
        g.setColorAt(1.0, grey(120));
        m_surface->setPen(Qt::NoPen);
        m_surface->setBrush(g);
        m_surface->drawRect(t);
    }
    // The dark top leaves out the metal ends and 0.4 along the sides, where the white-grey board
    // pad or copper beneath stays visible.
    const QRectF top =
        vertical ? body.adjusted(0.4, term, -0.4, -term) : body.adjusted(term, 0.4, -term, -0.4);
    m_surface->fillRect(top, QColor(22, 22, 24));
    m_surface->fillRect(QRectF(top.topLeft(), QSizeF(top.width(), 0.6)), grey(70));
    marking(top, {code}, large ? 4.6 : 3.4, vertical ? 90 : 0);
}

// A ceramic chip capacitor, built like resistor() but without a marking. The small size is 10 x
// 5.2, the normal one 12.7 x 7.9, which is also the body size of the normal resistor.
void PartPainter::capacitor(QPointF c, bool vertical, bool small) {
    const double len = small ? 10.0 : 12.7;
    const double wid = small ? 5.2 : 7.9;
    const QSizeF size = vertical ? QSizeF(wid, len) : QSizeF(len, wid);
    const QRectF body(c - QPointF(size.width() / 2, size.height() / 2), size);
    const double term = len * 0.22;
    const QRectF t1 = vertical ? QRectF(body.left(), body.top(), wid, term)
                               : QRectF(body.left(), body.top(), term, wid);
    const QRectF t2 = vertical ? QRectF(body.left(), body.bottom() - term, wid, term)
                               : QRectF(body.right() - term, body.top(), term, wid);
    // The same idea as for the resistor, with 1.1 outwards and 0.5 under the part.
    pad(t1.adjusted(-1.1, -1.1, vertical ? 1.1 : 0.5, vertical ? 0.5 : 1.1));
    pad(t2.adjusted(vertical ? -1.1 : -0.5, vertical ? -0.5 : -1.1, 1.1, 1.1));
    shadow(rectPath(body), 0.8);
    if (m_pass != Pass::Bodies)
        return;
    QLinearGradient g(body.topLeft(), vertical ? body.topRight() : body.bottomLeft());
    g.setColorAt(0.0, QColor(196, 164, 118));
    g.setColorAt(0.4, QColor(170, 134, 92));
    g.setColorAt(1.0, QColor(116, 88, 58));
    m_surface->setPen(Qt::NoPen);
    m_surface->setBrush(g);
    // The ceramic is painted over the full length and the metal ends then cover it, so no gap can
    // open between them.
    m_surface->drawRoundedRect(body, 0.6, 0.6);
    for (const QRectF& t : {t1, t2}) {
        QLinearGradient m(t.topLeft(), vertical ? t.topRight() : t.bottomLeft());
        m.setColorAt(0.0, grey(236));
        m.setColorAt(0.45, grey(190));
        m.setColorAt(1.0, grey(118));
        m_surface->setBrush(m);
        m_surface->drawRoundedRect(t, 0.5, 0.5);
    }
}

void PartPainter::resistorArray(QPointF c, bool vertical) {
    const double len = 20.0;
    const double wid = 10.0;
    const QSizeF size = vertical ? QSizeF(wid, len) : QSizeF(len, wid);
    const QRectF body(c - QPointF(size.width() / 2, size.height() / 2), size);
    constexpr int kTerminals = 4;
    const double pitch = len / kTerminals;
    for (int i = 0; i < kTerminals; ++i) {
        const double along = -len / 2 + pitch * (i + 0.5);
        for (int side : {-1, 1}) {
            const QPointF tc = vertical ? c + QPointF(side * (wid / 2 - 1.2), along)
                                        : c + QPointF(along, side * (wid / 2 - 1.2));
            const QSizeF ts = vertical ? QSizeF(3.4, pitch * 0.55) : QSizeF(pitch * 0.55, 3.4);
            const QRectF t(tc - QPointF(ts.width() / 2, ts.height() / 2), ts);
            pad(t.adjusted(-0.8, -0.8, 0.8, 0.8)
                    .translated(vertical ? QPointF(side * 1.0, 0) : QPointF(0, side * 1.0)));
            if (m_pass == Pass::Bodies) {
                m_surface->setPen(Qt::NoPen);
                m_surface->setBrush(grey(200));
                m_surface->drawRect(t);
            }
        }
    }
    shadow(rectPath(body.adjusted(1, 1, -1, -1)), 0.5);
    if (m_pass != Pass::Bodies)
        return;
    const QRectF top = body.adjusted(vertical ? 2.2 : 0.3, vertical ? 0.3 : 2.2,
                                     vertical ? -2.2 : -0.3, vertical ? -0.3 : -2.2);
    m_surface->fillRect(top, QColor(24, 24, 26));
    m_surface->fillRect(QRectF(top.topLeft(), QSizeF(top.width(), 0.5)), grey(80));
    marking(top, {"472"}, 3.4, vertical ? 90 : 0);
}

// A chip with leads on two opposite sides. bodyLength is always measured along the rows of leads:
// with leadsLeftRight it becomes the height of the body, otherwise its width. The rows are spaced
// evenly and centred, and the layout repeats this arithmetic for its traces.
void PartPainter::smallOutline(QPointF c, int pinsPerSide, double bodyLength, double bodyWidth,
                               const QStringList& text, bool leadsLeftRight) {
    // Leads leave the long sides; by default those run horizontally.
    const QSizeF size =
        leadsLeftRight ? QSizeF(bodyWidth, bodyLength) : QSizeF(bodyLength, bodyWidth);
    const QRectF body(c - QPointF(size.width() / 2, size.height() / 2), size);
    const double pitch = bodyLength / pinsPerSide;
    const double leadLen = 4.6;
    // Half the pitch, but at most 3 pixels. With two leads on a length of 21 the pitch is 10.5,
    // and the limit applies.
    const double leadWidth = std::min(pitch * 0.5, 3.0);
    for (int i = 0; i < pinsPerSide; ++i) {
        // Offset of lead i from the middle of the side; for two leads on 21 pixels these are -5.25
        // and 5.25.
        const double along = -bodyLength / 2 + pitch * (i + 0.5);
        for (int side : {-1, 1}) {
            QRectF lead;
            Qt::Edge edge;
            if (leadsLeftRight) {
                const double x = side < 0 ? body.left() - leadLen : body.right();
                lead = QRectF(x, c.y() + along - leadWidth / 2, leadLen, leadWidth);
                edge = side < 0 ? Qt::LeftEdge : Qt::RightEdge;
            } else {
                const double y = side < 0 ? body.top() - leadLen : body.bottom();
                lead = QRectF(c.x() + along - leadWidth / 2, y, leadWidth, leadLen);
                edge = side < 0 ? Qt::TopEdge : Qt::BottomEdge;
            }
            // The land lies under the outer part of the lead: it starts 1.8 away from the body and
            // ends 1.2 beyond the tip. The signs swap with the side, because the tip is the
            // smaller coordinate on the left and top.
            const QRectF foot =
                leadsLeftRight
                    ? lead.adjusted(side < 0 ? -1.2 : 1.8, -0.7, side < 0 ? -1.8 : 1.2, 0.7)
                    : lead.adjusted(-0.7, side < 0 ? -1.2 : 1.8, 0.7, side < 0 ? -1.8 : 1.2);
            pad(foot);
            if (m_pass == Pass::Bodies)
                gullLead(lead, edge);
        }
    }
    shadow(rectPath(body), 1.6);
    if (m_pass != Pass::Bodies)
        return;
    epoxyBody(body, 0.8);
    // Pin-1 dimple.
    const QPointF dimple = body.topLeft() + QPointF(std::min(3.2, body.width() * 0.2),
                                                    std::min(3.2, body.height() * 0.22));
    QRadialGradient d(dimple + QPointF(0.4, 0.5), 1.6);
    d.setColorAt(0.0, grey(50));
    d.setColorAt(0.7, grey(14));
    d.setColorAt(1.0, grey(40));
    m_surface->setPen(Qt::NoPen);
    m_surface->setBrush(d);
    m_surface->drawEllipse(dimple, 1.3, 1.3);
    // Trimming the left and top moves the text by 1 and 0.5 away from the dimple. The text is
    // turned only on bodies much taller than wide; an optocoupler, 21 high and 24 wide, keeps it
    // level.
    marking(body.adjusted(2, 1, 0, 0), text, std::min(4.2, size.height() * 0.28),
            leadsLeftRight && size.height() > size.width() * 1.6 ? 90 : 0);
}

// Two leads on each side of a body 24 wide and 21 high. The lead offset of 5.25 that follows from
// this is written out in CardLayout::inputChannels(), so both must change together.
void PartPainter::optocoupler(QPointF c, const QStringList& text) {
    smallOutline(c, 2, 21.0, 24.0, text, true);
}

// A square chip with the same number of leads on all four sides. Three pixels at each corner stay
// free, and the rest is divided by pinsPerSide; CardLayout::bridgePinY() computes the same
// positions for the traces.
void PartPainter::quadFlat(QPointF c, double bodySize, int pinsPerSide, const QStringList& text) {
    const QRectF body(c - QPointF(bodySize / 2, bodySize / 2), QSizeF(bodySize, bodySize));
    const double pitch = (bodySize - 6) / pinsPerSide;
    const double leadLen = 5.0;
    const double leadWidth = pitch * 0.48;
    for (int i = 0; i < pinsPerSide; ++i) {
        const double along = -bodySize / 2 + 3 + pitch * (i + 0.5);
        // The order of the sides is shared with edges and with the tests on s below: 0 and 1 are
        // top and bottom, 2 and 3 left and right.
        const QRectF leads[4] = {
            QRectF(c.x() + along - leadWidth / 2, body.top() - leadLen, leadWidth, leadLen),
            QRectF(c.x() + along - leadWidth / 2, body.bottom(), leadWidth, leadLen),
            QRectF(body.left() - leadLen, c.y() + along - leadWidth / 2, leadLen, leadWidth),
            QRectF(body.right(), c.y() + along - leadWidth / 2, leadLen, leadWidth)};
        const Qt::Edge edges[4] = {Qt::TopEdge, Qt::BottomEdge, Qt::LeftEdge, Qt::RightEdge};
        for (int s = 0; s < 4; ++s) {
            const bool vert = s < 2;
            // The lands grow only 0.45 sideways because the leads are close together. At a pitch
            // of 3.25 a land is 2.46 wide, which leaves about 0.8 between neighbours.
            const QRectF foot =
                vert ? leads[s].adjusted(-0.45, s == 0 ? -1.2 : 1.6, 0.45, s == 0 ? -1.6 : 1.2)
                     : leads[s].adjusted(s == 2 ? -1.2 : 1.6, -0.45, s == 2 ? -1.6 : 1.2, 0.45);
            pad(foot);
            if (m_pass == Pass::Bodies)
                gullLead(leads[s], edges[s]);
        }
    }
    shadow(rectPath(body), 1.4);
    if (m_pass != Pass::Bodies)
        return;
    epoxyBody(body, 1.0);
    const QPointF dimple = body.topLeft() + QPointF(5, 5);
    QRadialGradient d(dimple + QPointF(0.5, 0.6), 2.6);
    d.setColorAt(0.0, grey(48));
    d.setColorAt(0.75, grey(16));
    d.setColorAt(1.0, grey(44));
    m_surface->setPen(Qt::NoPen);
    m_surface->setBrush(d);
    m_surface->drawEllipse(dimple, 2.2, 2.2);
    // All four sides are trimmed alike, so the text stays centred on the chip.
    marking(body.adjusted(4, 4, -4, -4), text, 4.8);
}

void PartPainter::regulator(QPointF c) {
    // SOT-223: three small leads below, one wide tab above.
    const QRectF body(c - QPointF(13, 7), QSizeF(26, 14));
    const QRectF tab(c.x() - 9, body.top() - 7, 18, 7);
    // The land under the tab reaches 2 pixels below it, beneath the body, and 1.5 beyond it on the
    // other sides.
    pad(tab.adjusted(-1.5, -1.5, 1.5, 2));
    for (int i = -1; i <= 1; ++i) {
        const QRectF lead(c.x() + i * 9 - 1.6, body.bottom(), 3.2, 6);
        // Both ends move down by 1.5, so the land starts clear of the body and ends past the tip
        // of the lead.
        pad(lead.adjusted(-1, 1.5, 1, 1.5));
        if (m_pass == Pass::Bodies)
            gullLead(lead, Qt::BottomEdge);
    }
    shadow(rectPath(body), 1.8);
    if (m_pass != Pass::Bodies)
        return;
    // The tab is shaded like one very wide lead, bending down at the top side.
    gullLead(tab, Qt::TopEdge);
    epoxyBody(body, 0.6);
    marking(body, {"3.3"}, 4.0);
}

// A metal can 34 x 12 with fully round ends, as the corner radius of 6 is half its height.
void PartPainter::crystal(QPointF c) {
    const QRectF can(c - QPointF(17, 6), QSizeF(34, 12));
    // Each land is 7 wide: 3 pixels show beyond the end of the can and 4 lie under it.
    pad(QRectF(can.left() - 3, c.y() - 3, 7, 6));
    pad(QRectF(can.right() - 4, c.y() - 3, 7, 6));
    shadow(rectPath(can, 6), 3.5);
    if (m_pass != Pass::Bodies)
        return;
    // Base plate, then the drawn metal can with its rolled rim.
    m_surface->setPen(Qt::NoPen);
    m_surface->setBrush(QColor(30, 30, 30));
    // One pixel larger than the can all round, so a dark edge remains visible once the can is
    // painted over it.
    m_surface->drawRoundedRect(can.adjusted(-1, -1, 1, 1), 6.5, 6.5);
    QLinearGradient g(can.topLeft(), can.bottomLeft());
    g.setColorAt(0.0, grey(120));
    // The narrow bright band near the top, with an even fall to dark below, is what makes the flat
    // shape look like a rounded metal surface.
    g.setColorAt(0.18, grey(246));
    g.setColorAt(0.4, grey(196));
    g.setColorAt(0.7, grey(150));
    g.setColorAt(1.0, grey(90));
    m_surface->setBrush(g);
    m_surface->drawRoundedRect(can, 6, 6);
    m_surface->setPen(QPen(grey(255, 110), 0.5));
    m_surface->setBrush(Qt::NoBrush);
    m_surface->drawRoundedRect(can.adjusted(1.4, 1.4, -1.4, -1.4), 4.8, 4.8);
    marking(can.adjusted(0, 1, 0, 0), {"20.000"}, 3.6);
}

// The argument r is the radius of the can; the base is a square 1.5 larger on each side, 31 pixels
// wide for a radius of 14.
void PartPainter::electrolytic(QPointF c, double r, const QString& value) {
    // Square plastic base on two pads, round aluminium can on top.
    const QRectF base(c - QPointF(r + 1.5, r + 1.5), QSizeF(2 * r + 3, 2 * r + 3));
    // The two lands stick out 4 pixels above and below the base and reach 3 under it.
    pad(QRectF(c.x() - 3, base.top() - 4, 6, 7));
    pad(QRectF(c.x() - 3, base.bottom() - 3, 6, 7));
    // The round can is what throws the shadow. The low square base adds none of its own.
    shadow(ellipsePath(c, r, r), 7.0);
    if (m_pass != Pass::Bodies)
        return;
    m_surface->setPen(Qt::NoPen);
    QPainterPath basePath;
    // Only the two left corners are cut. The layout prints its plus sign on that same side, so the
    // part cannot be turned without moving the sign.
    basePath.moveTo(base.left() + 3, base.top());
    basePath.lineTo(base.right(), base.top());
    basePath.lineTo(base.right(), base.bottom());
    basePath.lineTo(base.left() + 3, base.bottom());
    basePath.lineTo(base.left(), base.bottom() - 3);
    basePath.lineTo(base.left(), base.top() + 3);
    basePath.closeSubpath();
    m_surface->fillPath(basePath, QColor(36, 36, 38));
    // Sleeve edge seen around the top, with the polarity stripe.
    m_surface->setBrush(QColor(22, 26, 34));
    m_surface->drawEllipse(c, r, r);
    m_surface->setBrush(QColor(160, 170, 180));
    // Qt counts these angles in sixteenths of a degree, anticlockwise from the right, so the
    // stripe spans 200 to 260 degrees at the lower left. The top disc painted next is 1.6 smaller
    // and leaves only the stripe's outer rim in view.
    m_surface->drawPie(QRectF(c - QPointF(r, r), QSizeF(2 * r, 2 * r)), 200 * 16, 60 * 16);
    QRadialGradient top(c - QPointF(r * 0.35, r * 0.45), r * 1.2);
    top.setColorAt(0.0, grey(248));
    top.setColorAt(0.35, grey(206));
    top.setColorAt(0.8, grey(150));
    top.setColorAt(1.0, grey(110));
    m_surface->setBrush(top);
    m_surface->drawEllipse(c, r - 1.6, r - 1.6);
    // Scored vent cross.
    m_surface->setPen(QPen(grey(112), 0.7));
    // For a radius of 14, k is 7, so the scores end about 9.9 from the middle, well within the top
    // disc of 12.4.
    const double k = (r - 4) * 0.7;
    m_surface->drawLine(c + QPointF(-k, -k), c + QPointF(k, k));
    m_surface->drawLine(c + QPointF(-k, k), c + QPointF(k, -k));
    m_surface->setPen(QPen(grey(255, 140), 0.4));
    m_surface->drawLine(c + QPointF(-k, -k + 0.6), c + QPointF(k, k + 0.6));
    m_surface->setPen(Qt::NoPen);
    // The rectangle is centred half a radius below the middle, which puts the value in the lower
    // part of the can.
    marking(QRectF(c.x() - r, c.y() + r * 0.25, 2 * r, r * 0.5), {value}, 3.4);
}

// A small light-emitting diode with pads at both ends; vertical puts them at the top and bottom
// instead of left and right.
void PartPainter::led(QPointF c, bool vertical) {
    const QSizeF size = vertical ? QSizeF(7, 12) : QSizeF(12, 7);
    const QRectF body(c - QPointF(size.width() / 2, size.height() / 2), size);
    // Each land begins 1 pixel outside the body and reaches 3 pixels under it.
    pad(vertical ? QRectF(body.left() - 1, body.top() - 1, size.width() + 2, 4)
                 : QRectF(body.left() - 1, body.top() - 1, 4, size.height() + 2));
    pad(vertical ? QRectF(body.left() - 1, body.bottom() - 3, size.width() + 2, 4)
                 : QRectF(body.right() - 3, body.top() - 1, 4, size.height() + 2));
    shadow(rectPath(body), 0.8);
    if (m_pass != Pass::Bodies)
        return;
    m_surface->setPen(Qt::NoPen);
    m_surface->setBrush(QColor(232, 232, 220));
    m_surface->drawRect(body);
    QRadialGradient lens(c - QPointF(0.8, 0.8), 3.2);
    lens.setColorAt(0.0, QColor(220, 255, 210));
    lens.setColorAt(0.5, QColor(120, 200, 120));
    lens.setColorAt(1.0, QColor(80, 150, 90));
    m_surface->setBrush(lens);
    m_surface->drawRoundedRect(body.adjusted(1, 2.2, -1, -2.2), 1, 1);
    m_surface->setBrush(QColor(40, 120, 70));
    // The stripe marks the right end, or the lower one when vertical. It is painted last because
    // it covers the edge of the pale body.
    const QRectF cathode = vertical ? QRectF(body.left(), body.bottom() - 1.4, body.width(), 1.4)
                                    : QRectF(body.right() - 1.4, body.top(), 1.4, body.height());
    m_surface->drawRect(cathode);
}

// A tall block without pads or leads, as its pins are hidden beneath it. Of the three passes only
// Shadows and Bodies have anything to paint.
void PartPainter::powerModule(const QRectF& body, const QStringList& text) {
    shadow(rectPath(body), 7.0);
    if (m_pass != Pass::Bodies)
        return;
    epoxyBody(body, 1.2);
    m_surface->setPen(Qt::NoPen);
    m_surface->setBrush(QColor(0, 0, 0, 40));
    m_surface->drawRoundedRect(body.adjusted(2, 2, -2, -2), 1, 1);
    // Printed, not laser marked: brighter ink.
    const QFont font = markingFont(4.6);
    m_surface->setPen(QColor(222, 222, 214));
    m_surface->setFont(font);
    for (int i = 0; i < text.size(); ++i) {
        m_surface->save();
        // Left-aligned lines need fixed starting points, so marking(), which centres its text,
        // does not fit. The baselines lie 8, 14.2 and 20.4 below the top edge for three lines.
        m_surface->translate(body.left() + 4, body.top() + 8 + 6.2 * i);
        m_surface->scale(0.1, 0.1);
        m_surface->drawText(QPointF(0, 0), text[i]);
        m_surface->restore();
    }
}

// Paints the top view of one post. Corner i and corner i + 1 enclose the facet that faces
// normals[i], so both arrays must keep the same clockwise order.
void PartPainter::pin(QPointF c, double r) {
    // Square header post with a pyramid tip: four facets lit differently.
    const QPointF corners[4] = {c + QPointF(-r, -r), c + QPointF(r, -r), c + QPointF(r, r),
                                c + QPointF(-r, r)};
    const QPointF normals[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    m_surface->setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        const double f = facing(normals[i].x(), normals[i].y());
        QPolygonF facet({corners[i], corners[(i + 1) % 4], c});
        // The upper facet has f = 0.835 and becomes (236, 191, 97); the lower one has -0.835 and
        // becomes (119, 88, 30).
        m_surface->setBrush(QColor(int(178 + 70 * f), int(140 + 62 * f), int(64 + 40 * f)));
        m_surface->drawPolygon(facet);
    }
    const QRectF tip(c - QPointF(r * 0.35, r * 0.35), QSizeF(r * 0.7, r * 0.7));
    m_surface->setBrush(QColor(255, 236, 170));
    m_surface->drawRect(tip);
}

// Two columns of posts in a housing with one block for each row. firstRowY is the middle of the
// first row, so the caller's body has to start half a pitch above it and be rows * pitch high, or
// the shadow will not match the blocks.
void PartPainter::pinHeader(const QRectF& body, int rows, double firstRowY, double pitch,
                            double pinX1, double pinX2) {
    shadow(rectPath(body), 2.6);
    // The posts are taller than the housing, so each adds a longer shadow to the board: 8.5 of
    // height moves it by (4.25, 6.375). The test saves the other passes from building these paths.
    if (m_pass == Pass::Shadows) {
        for (int i = 0; i < rows; ++i) {
            const double y = firstRowY + pitch * i;
            for (double x : {pinX1, pinX2})
                shadow(rectPath(QRectF(x - 1.6, y - 1.6, 3.2, 3.2)), 8.5);
        }
    }
    if (m_pass != Pass::Bodies)
        return;
    // Glossy black housing, one moulded block per position.
    for (int i = 0; i < rows; ++i) {
        const double y = firstRowY + pitch * i;
        const QRectF block(body.left(), y - pitch / 2, body.width(), pitch);
        QLinearGradient g(block.topLeft(), block.bottomRight());
        g.setColorAt(0.0, QColor(58, 58, 62));
        g.setColorAt(0.35, QColor(30, 30, 33));
        g.setColorAt(1.0, QColor(16, 16, 18));
        m_surface->setPen(Qt::NoPen);
        m_surface->setBrush(g);
        // A quarter pixel less at the top and bottom leaves a half-pixel seam between neighbouring
        // blocks.
        m_surface->drawRect(block.adjusted(0, 0.25, 0, -0.25));
        m_surface->setPen(QPen(grey(120, 120), 0.5));
        m_surface->drawLine(block.topLeft() + QPointF(0.5, 0.6),
                            block.topRight() + QPointF(-0.5, 0.6));
        m_surface->setPen(QPen(grey(0, 200), 0.6));
        m_surface->drawLine(block.bottomLeft() + QPointF(0.5, -0.4),
                            block.bottomRight() + QPointF(-0.5, -0.4));
        // A broad soft reflection of the light on the gloss.
        QRadialGradient sheen(QPointF(block.left() + block.width() * 0.3, y - 2.5), 9);
        sheen.setColorAt(0.0, grey(255, 34));
        sheen.setColorAt(1.0, grey(255, 0));
        m_surface->setPen(Qt::NoPen);
        m_surface->setBrush(sheen);
        m_surface->drawRect(block);
    }
    // Blocks, post shadows and posts are painted in three separate rounds. A shadow has to lie on
    // top of the housing and underneath its own post.
    for (int i = 0; i < rows; ++i) {
        const double y = firstRowY + pitch * i;
        for (double x : {pinX1, pinX2}) {
            QPainterPath post;
            post.addRect(QRectF(x - 2.1, y - 2.1, 4.2, 4.2));
            softShadow(post, QPointF(3.2, 4.6), 1.6, 0.55);
        }
    }
    for (int i = 0; i < rows; ++i) {
        const double y = firstRowY + pitch * i;
        for (double x : {pinX1, pinX2})
            pin(QPointF(x, y), 2.1);
    }
}

// The blue jumper cap that sits over two posts. It is painted over whatever is there, so it must
// be called after pinHeader(). At 25 pixels wide it covers posts 16 apart, along with their outer
// edges.
void PartPainter::shunt(QPointF c) {
    const QRectF body(c - QPointF(12.5, 7.2), QSizeF(25, 14.4));
    shadow(rectPath(body), 10);
    if (m_pass != Pass::Bodies)
        return;
    // The shadow layer is hidden here by the housing, so this second shadow is what makes the cap
    // stand out from the header.
    softShadow(rectPath(body, 1.2), QPointF(3.5, 5), 2.5, 0.6);
    QLinearGradient g(body.topLeft(), body.bottomRight());
    g.setColorAt(0.0, QColor(70, 120, 210));
    g.setColorAt(0.4, QColor(34, 74, 170));
    g.setColorAt(1.0, QColor(18, 40, 104));
    m_surface->setPen(QPen(QColor(10, 24, 60), 0.5));
    m_surface->setBrush(g);
    m_surface->drawRoundedRect(body, 1.2, 1.2);
    // Grip ribs and a gloss highlight on the top.
    m_surface->setPen(QPen(QColor(120, 160, 235, 120), 0.5));
    for (int i = 0; i < 3; ++i) {
        // Ribs at 8, 12.5 and 17 from the left edge, 3 pixels short of the top and bottom.
        const double x = body.left() + 8 + i * 4.5;
        m_surface->drawLine(QPointF(x, body.top() + 3), QPointF(x, body.bottom() - 3));
    }
    m_surface->setPen(Qt::NoPen);
    m_surface->setBrush(QColor(255, 255, 255, 70));
    m_surface->drawRoundedRect(QRectF(body.left() + 1.5, body.top() + 1.2, body.width() - 6, 2), 1,
                               1);
}

// A hexagonal nut seen from above: a ring of six sloping facets, a flat face within it and a dark
// bore. The radius is measured to the corners.
void PartPainter::hexNut(QPointF c, double r) {
    QPolygonF outer;
    QPolygonF inner;
    for (int i = 0; i < 6; ++i) {
        // Corners start at 30 degrees and follow every 60, so two of them point straight up and
        // down.
        const double a = std::numbers::pi / 6 + i * std::numbers::pi / 3;
        outer << c + QPointF(std::cos(a) * r, std::sin(a) * r);
        inner << c + QPointF(std::cos(a) * r * 0.82, std::sin(a) * r * 0.82);
    }
    m_surface->setPen(Qt::NoPen);
    // Chamfer facets, each lit by its own direction.
    for (int i = 0; i < 6; ++i) {
        // The half step gives the direction of the middle of the edge, between corners i and i +
        // 1. The facet at 240 degrees looks almost straight at the light and gets 247; the one
        // opposite gets 88.
        const double a = std::numbers::pi / 6 + (i + 0.5) * std::numbers::pi / 3;
        const double f = facing(std::cos(a), std::sin(a));
        QPolygonF facet({outer[i], outer[(i + 1) % 6], inner[(i + 1) % 6], inner[i]});
        m_surface->setBrush(grey(int(168 + 80 * f)));
        m_surface->drawPolygon(facet);
    }
    QLinearGradient face(c - QPointF(r, r), c + QPointF(r, r));
    face.setColorAt(0.0, grey(222));
    face.setColorAt(0.5, grey(186));
    face.setColorAt(1.0, grey(150));
    m_surface->setBrush(face);
    m_surface->drawPolygon(inner);
    // Threaded bore.
    QRadialGradient bore(c + QPointF(0.8, 1.0), r * 0.42);
    bore.setColorAt(0.0, grey(8));
    bore.setColorAt(0.7, grey(30));
    bore.setColorAt(1.0, grey(96));
    m_surface->setBrush(bore);
    m_surface->drawEllipse(c, r * 0.4, r * 0.4);
    m_surface->setBrush(Qt::NoBrush);
    for (double k : {0.3, 0.22}) {
        m_surface->setPen(QPen(grey(120, 120), 0.4));
        m_surface->drawEllipse(c, r * k, r * k);
    }
}

// The large connector, painted from the board upwards: flange, nuts, shell, insulator, pins. Each
// layer covers the middle of the one before, so the order of the steps cannot be changed. Nothing
// is painted in the Pads pass.
void PartPainter::dsub37(QPointF c) {
    const QRectF flange(c.x() - 220.5, c.y() - 40, 441, 80);
    const double shellTop = c.y() - 23.5;
    const double shellBottom = c.y() + 23.5;
    const double halfTop = 176;
    const double slope = std::tan(10.0 * std::numbers::pi / 180);
    // The sides lean in by 10 degrees over the height of 47, so the lower edge is about 8.3
    // shorter at each end: 176 above, 167.7 below.
    const double halfBottom = halfTop - (shellBottom - shellTop) * slope;
    // Returns the D outline moved outwards by grow, or inwards when it is negative, always with
    // corners of radius 8. It builds a smaller core that roundedPolygon() grows by 8 again: for
    // grow 0 the core is 8 inside and the outline lands on the nominal size, for -2.8 it is 10.8
    // inside.
    auto dShape = [&](double grow) {
        const double r = 8;
        const double inset = r - grow;
        const double top = shellTop + inset;
        const double bottom = shellBottom - inset;
        // The term with slope follows the leaning side to the height of the core's edge, making
        // the core narrower at the top and wider at the bottom than a plain inset would.
        const double ht = halfTop - inset - (inset * slope);
        const double hb = halfBottom - inset + (inset * slope);
        const QPolygonF core({QPointF(c.x() - ht, top), QPointF(c.x() + ht, top),
                              QPointF(c.x() + hb, bottom), QPointF(c.x() - hb, bottom)});
        return roundedPolygon(core, r);
    };
    // Two heights give two shadows: a short one for the flat flange and a longer one for the shell
    // standing up from it.
    shadow(rectPath(flange, 3), 4.0);
    shadow(dShape(0), 10.0);
    if (m_pass != Pass::Bodies)
        return;

    // Flange: plated steel sheet, slightly brushed, a broad highlight band.
    QLinearGradient fg(flange.topLeft(), flange.bottomLeft());
    fg.setColorAt(0.0, grey(150));
    fg.setColorAt(0.06, grey(226));
    fg.setColorAt(0.3, grey(204));
    fg.setColorAt(0.55, grey(176));
    fg.setColorAt(0.9, grey(150));
    fg.setColorAt(1.0, grey(100));
    m_surface->setPen(QPen(grey(80), 0.7));
    m_surface->setBrush(fg);
    m_surface->drawRoundedRect(flange, 3, 3);
    QLinearGradient sweep(flange.topLeft(), flange.topRight());
    sweep.setColorAt(0.0, grey(255, 0));
    sweep.setColorAt(0.22, grey(255, 70));
    sweep.setColorAt(0.4, grey(255, 0));
    sweep.setColorAt(0.75, grey(0, 30));
    sweep.setColorAt(1.0, grey(0, 0));
    m_surface->setPen(Qt::NoPen);
    m_surface->setBrush(sweep);
    m_surface->drawRoundedRect(flange, 3, 3);
    // The brushed look comes from 260 faint light and dark lines. Their seed depends on the
    // position, so they do not use up the layout's random numbers.
    Random rng(seedOf(c));
    for (int i = 0; i < 260; ++i) {
        const double y = rng.uniform(flange.top() + 1, flange.bottom() - 1);
        const double x = rng.uniform(flange.left(), flange.right() - 30);
        const int v = rng.uniform() < 0.5 ? 255 : 0;
        m_surface->setPen(QPen(grey(v, 16 + rng.below(20)), 0.35));
        m_surface->drawLine(QPointF(x, y), QPointF(x + rng.uniform(10, 60), y));
    }
    // Embossed rib around the D, as in stamped shells.
    m_surface->setBrush(Qt::NoBrush);
    m_surface->setPen(QPen(grey(255, 90), 0.8));
    // A light line shifted up and left and a dark one shifted down and right make the rib appear
    // raised.
    m_surface->drawPath(dShape(5.5).translated(-0.5, -0.5));
    m_surface->setPen(QPen(grey(0, 70), 0.8));
    m_surface->drawPath(dShape(5.5).translated(0.6, 0.7));

    for (double dx : {-197.0, 197.0}) {
        QPainterPath nut;
        nut.addEllipse(QPointF(c.x() + dx, c.y()), 15, 15);
        // The nut stands on the flange, where the shadow layers no longer show, so it needs a
        // shadow painted directly.
        softShadow(nut, QPointF(4, 6), 3, 0.5);
        hexNut(QPointF(c.x() + dx, c.y()), 16);
    }

    // Shell: the outer wall in a narrow band, the rolled lip, then the inner
    // wall falling to the insulator.
    const QPainterPath outer = dShape(0);
    softShadow(outer, QPointF(3.5, 5), 3.5, 0.55);
    QLinearGradient wall(QPointF(c.x() - halfTop, shellTop), QPointF(c.x() + halfTop, shellBottom));
    wall.setColorAt(0.0, grey(240));
    wall.setColorAt(0.5, grey(190));
    wall.setColorAt(1.0, grey(120));
    m_surface->setBrush(wall);
    m_surface->drawPath(outer);
    m_surface->setBrush(grey(222));
    // Each further outline is smaller and leaves a ring of the previous one: 1.6 of outer wall,
    // 1.2 of lip and 2.4 of inner wall around the insulator.
    m_surface->drawPath(dShape(-1.6));
    QLinearGradient innerWall(QPointF(c.x(), shellTop), QPointF(c.x(), shellBottom));
    // The reverse of the outer wall: inside the shell the upper wall is turned away from the light
    // and the lower wall towards it.
    innerWall.setColorAt(0.0, grey(70));
    innerWall.setColorAt(0.6, grey(130));
    innerWall.setColorAt(1.0, grey(196));
    m_surface->setBrush(innerWall);
    m_surface->drawPath(dShape(-2.8));
    // Insulator face, dark blue-grey plastic, recessed.
    const QPainterPath face = dShape(-5.2);
    QLinearGradient fg2(QPointF(c.x(), shellTop), QPointF(c.x(), shellBottom));
    fg2.setColorAt(0.0, QColor(22, 24, 30));
    fg2.setColorAt(1.0, QColor(38, 41, 50));
    m_surface->setBrush(fg2);
    m_surface->drawPath(face);
    // Lip shadow across the top of the insulator.
    m_surface->save();
    m_surface->setClipPath(face);
    // Subtracting a copy moved down and right leaves a crescent along the upper and left edges,
    // where the lip keeps the light out. The clip confines its soft edge to the insulator.
    softShadow(dShape(-2.8).subtracted(dShape(-2.8).translated(2.5, 3.5)), QPointF(0, 0), 2.5, 0.7);
    m_surface->restore();
    // Grounding dimples on the long sides.
    for (double dx : {-120.0, 120.0}) {
        QRadialGradient dim(QPointF(c.x() + dx - 1, shellTop + 1.2), 4);
        dim.setColorAt(0.0, grey(255));
        dim.setColorAt(1.0, grey(150, 0));
        m_surface->setBrush(dim);
        m_surface->drawEllipse(QPointF(c.x() + dx, shellTop + 1.6), 5, 1.6);
    }

    // 19 pins over 18: male contacts, gold, standing out of the face.
    const double pitch = 17.55;
    for (int row = 0; row < 2; ++row) {
        const int count = row == 0 ? 19 : 18;
        const double y = row == 0 ? c.y() - 9.2 : c.y() + 9.2;
        for (int i = 0; i < count; ++i) {
            // Centring each row on the connector shifts the row of 18 by half a pitch against the
            // row of 19, so its pins stand between those above. The outermost lie 157.95 from the
            // middle in the upper row and 149.175 in the lower.
            const double x = c.x() + (i - (count - 1) / 2.0) * pitch;
            softShadow(ellipsePath(QPointF(x, y), 3.2, 3.2), QPointF(2.6, 3.6), 1.5, 0.6);
        }
        for (int i = 0; i < count; ++i) {
            const double x = c.x() + (i - (count - 1) / 2.0) * pitch;
            // The highlight is moved up and left of the pin's middle, so a flat disc reads as a
            // rounded tip.
            QRadialGradient g(QPointF(x - 1.1, y - 1.3), 4.2);
            g.setColorAt(0.0, QColor(255, 246, 200));
            g.setColorAt(0.3, QColor(232, 190, 96));
            g.setColorAt(0.75, QColor(170, 124, 44));
            g.setColorAt(1.0, QColor(110, 78, 26));
            m_surface->setPen(QPen(QColor(80, 56, 20), 0.4));
            m_surface->setBrush(g);
            m_surface->drawEllipse(QPointF(x, y), 3.2, 3.2);
        }
    }
}

// A round land with a dark disc for the drilled hole. Both belong to the Pads pass, and the disc
// must come after the land it covers. The hole is only paint: it takes 0.6 of the radius, 5.4 for
// a radius of 9.
void PartPainter::mountingHole(QPointF c, double r) {
    pad(QRectF(c - QPointF(r, r), QSizeF(2 * r, 2 * r)), true);
    if (m_pass != Pass::Pads)
        return;
    QRadialGradient hole(c + QPointF(0.6, 0.8), r * 0.62);
    hole.setColorAt(0.0, QColor(20, 22, 24));
    hole.setColorAt(0.8, QColor(34, 36, 38));
    hole.setColorAt(1.0, QColor(90, 92, 92));
    m_surface->setPen(Qt::NoPen);
    m_surface->setBrush(hole);
    m_surface->drawEllipse(c, r * 0.6, r * 0.6);
}

// A bare round land, so nothing is painted outside the Pads pass.
void PartPainter::testPoint(QPointF c) {
    pad(QRectF(c - QPointF(2.4, 2.4), QSizeF(4.8, 4.8)), true);
}

void PartPainter::label(const QRectF& area, const QStringList& lines) {
    // Paper is nearly flat, so its shadow moves by little more than a tenth of a pixel.
    shadow(rectPath(area), 0.15);
    if (m_pass != Pass::Bodies)
        return;
    // A printed paper sticker with a barcode.
    m_surface->setPen(Qt::NoPen);
    m_surface->setBrush(QColor(238, 236, 226));
    m_surface->drawRect(area);
    // The bars are random and encode nothing; the seed from the position keeps them the same on
    // every run.
    Random rng(seedOf(area.center()));
    double x = area.left() + 3;
    const QRectF bars(area.left() + 3, area.top() + 2.5, area.width() - 6, area.height() * 0.45);
    // Each step moves at least 0.9 to the right, so the loop ends. About half of the steps draw a
    // bar and the others leave a wider gap.
    while (x < bars.right() - 1) {
        const double w = 0.45 * (1 + rng.below(3));
        if (rng.uniform() < 0.55)
            m_surface->fillRect(QRectF(x, bars.top(), w, bars.height()), QColor(30, 30, 30));
        x += w + 0.45;
    }
    const QFont font = markingFont(3.6);
    m_surface->setFont(font);
    m_surface->setPen(QColor(40, 40, 40));
    for (int i = 0; i < lines.size(); ++i) {
        m_surface->save();
        // Text starts in line with the first bar, with the baselines 4.6 and 9 below the bars for
        // two lines.
        m_surface->translate(area.left() + 3, bars.bottom() + 4.6 + 4.4 * i);
        m_surface->scale(0.1, 0.1);
        m_surface->drawText(QPointF(0, 0), lines[i]);
        m_surface->restore();
    }
}

// One contact of the bus edge. It goes into the pad layer and so stays free of the mask texture,
// which is applied before that layer is blended in.
void PartPainter::goldFinger(const QRectF& r) {
    if (m_pass != Pass::Pads)
        return;
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, QColor(196, 150, 70));
    g.setColorAt(0.3, QColor(246, 212, 132));
    g.setColorAt(0.55, QColor(214, 168, 82));
    g.setColorAt(1.0, QColor(168, 124, 52));
    m_surface->setPen(QPen(QColor(120, 90, 36), 0.3));
    m_surface->setBrush(g);
    m_surface->drawRoundedRect(r, 0.8, 0.8);
    // Sideways light picks out one edge of each contact.
    m_surface->setPen(QPen(QColor(255, 240, 190, 150), 0.5));
    // The line runs just inside the left edge, the side towards the light, and stops short of the
    // rounded corners.
    m_surface->drawLine(r.topLeft() + QPointF(0.6, 1.5), r.bottomLeft() + QPointF(0.6, -1));
}
