/*
 * Turns fixed coordinates into calls to the copper, silkscreen and part painters. It does not know
 * which pass is running: it makes the same calls each time and leaves it to those objects what
 * reaches the picture. Traces meet their parts only because both sides use the same numbers,
 * partly through headerRowY(), optoY() and bridgePinY(), so moving a part means moving its traces,
 * labels and vias too. Random numbers are drawn here whatever the pass, which keeps the replays
 * alike.
 */
#include "CardLayout.h"

#include "CardGeometry.h"
#include "CopperArtwork.h"
#include "PartPainter.h"
#include "Random.h"
#include "Silkscreen.h"

#include <QPainterPath>

namespace {

constexpr double kMid = card::kWidth / 2.0;
// dsub37() draws its flange 220.5 pixels to each side of this point and 40 above and below, so the
// flange covers x 76 to 517 and y 38 to 118.
constexpr QPointF kConnector{296.5, 78.0};
constexpr QPointF kBridge{300.0, 250.0};
constexpr double kBridgeBody = 58.0;
constexpr int kBridgePinsPerSide = 16;

double optoY(int k) {
    return 180.0 + 28.0 * k;
}

// y of a pin on the bridge's left or right side.
double bridgePinY(int i) {
    // This must stay equal to the pin spacing in PartPainter::quadFlat(), or the traces miss the
    // leads. The pitch is (58 - 6) / 16 = 3.25, so pin 0 sits at 250 - 29 + 3 + 1.625 = 225.625.
    const double pitch = (kBridgeBody - 6) / kBridgePinsPerSide;
    return kBridge.y() - kBridgeBody / 2 + 3 + pitch * (i + 0.5);
}

QPainterPath polygonPath(std::initializer_list<QPointF> points) {
    QPainterPath p;
    p.addPolygon(QPolygonF(points));
    p.closeSubpath();
    return p;
}

// Takes the left, top, right and bottom edges, not a width and height; c is cut off both sides of
// each corner.
QPainterPath chamferedRect(double l, double t, double r, double b, double c) {
    return polygonPath({{l + c, t},
                        {r - c, t},
                        {r, t + c},
                        {r, b - c},
                        {r - c, b},
                        {l + c, b},
                        {l, b - c},
                        {l, t + c}});
}

} // namespace

CardLayout::CardLayout(CopperArtwork& copper, Silkscreen& silk, PartPainter& parts, Random& random)
    : m_copper(copper), m_silk(silk), m_parts(parts), m_random(random) {}

// The pours have to come first, because each later trace or via cuts its clearance out of the
// copper already painted. Moving pours() or busEdge() also changes which random numbers each of
// them gets.
void CardLayout::place() {
    pours();
    connector();
    filterHeaders();
    inputChannels(true);
    inputChannels(false);
    logic();
    busEdge();
    supply();
    legend();
}

void CardLayout::pours() {
    m_copper.pour(chamferedRect(8, 6, 592, 156, 6));
    m_copper.pour(polygonPath({{190, 166},
                               {410, 166},
                               {417, 173},
                               {417, 392},
                               {536, 392},
                               {544, 400},
                               {544, 409},
                               {108, 409},
                               {108, 400},
                               {116, 392},
                               {183, 392},
                               {183, 173}}));
    m_copper.pour(chamferedRect(425, 166, 555, 342, 5));
    m_copper.pour(chamferedRect(45, 166, 175, 342, 5));
    // Stitching vias along the top ground pour.
    for (double x = 30; x < 580; x += 26) {
        // Drawn before the test so that each step uses one number. The lower row only gets vias
        // from x 82 to 524, the upper row from 30 to 576.
        const double jitter = m_random.uniform(-1.5, 1.5);
        if (x > 60 && x < 540)
            m_copper.via({x + jitter, 146});
        m_copper.via({x + jitter * 0.5, 12});
    }
}

void CardLayout::connector() {
    m_parts.dsub37(kConnector);
    // Leaves 5 pixels around the connector's flange on all four sides.
    m_silk.box(QRectF(71, 33, 451, 90), 1.0);
    m_silk.text({100, 28}, "1", 6);
    m_silk.text({493, 28}, "19", 6);
    m_silk.text({100, 128}, "20", 6);
    m_silk.text({493, 128}, "37", 6);
    m_silk.text({60, 138}, "J1", 7, Qt::AlignLeft, 0, true);
    m_parts.mountingHole({24, 24}, 9);
    m_parts.mountingHole({576, 24}, 9);

    // Common and shield pins drop straight into the ground pour.
    for (double x : {255.0, 273.0, 320.0, 338.0})
        m_copper.via({x, 128});
}

void CardLayout::filterHeaders() {
    using namespace card;
    // headerRowY() gives the middle of a row, so the housing starts half a pitch higher: 205 - 8.5
    // = 196.5, and it ends 136 lower at 332.5.
    const double top = headerRowY(0) - kHeaderPitch / 2;
    const double height = kHeaderPitch * kHeaderPositions;
    m_parts.pinHeader(QRectF(562, top, 36, height), kHeaderPositions, headerRowY(0), kHeaderPitch,
                      572, 588);
    m_parts.pinHeader(QRectF(2, top, 36, height), kHeaderPositions, headerRowY(0), kHeaderPitch, 12,
                      28);
    // Shunts must follow the headers, as they are painted over the posts. Centred at x 580, one
    // spans the posts at 572 and 588; row 3 lies at y 256.
    m_parts.shunt({580, headerRowY(3)});
    m_parts.shunt({20, headerRowY(5)});

    m_silk.box(QRectF(560, top - 2, 41, height + 4));
    m_silk.box(QRectF(-1, top - 2, 41, height + 4));
    m_silk.text({580, top - 9}, "JP1", 6.5);
    m_silk.text({20, top - 9}, "JP2", 6.5);
    m_silk.dot({557, headerRowY(0) - 6}, 1.1);
    m_silk.dot({43, headerRowY(0) - 6}, 1.1);
    for (int k = 0; k < kHeaderPositions; ++k) {
        m_silk.text({557, headerRowY(k)}, QString("FLT%1").arg(k), 6.2, Qt::AlignRight);
        m_silk.text({43, headerRowY(k)}, QString("FLT%1").arg(k + 8), 6.2, Qt::AlignLeft);
    }
}

void CardLayout::inputChannels(bool rightHalf) {
    // The left half is the right half mirrored, channels 8 to 15.
    auto X = [rightHalf](double x) { return rightHalf ? x : card::kWidth - x; };
    auto P = [&X](double x, double y) { return QPointF(X(x), y); };
    const int firstChannel = rightHalf ? 0 : 8;

    for (int k = 0; k < card::kHeaderPositions; ++k) {
        const double y = card::headerRowY(k);
        // Series resistor, filter capacitor, and the run to the jumper.
        m_parts.resistor(P(503, y), false, "332", true);
        m_parts.capacitor(P(525, y), false);
        m_copper.trace({P(513, y), P(519, y)});
        m_copper.trace({P(531, y), P(535, y + 5.5), P(566, y + 5.5), P(572, y)});

        // Input from the connector: down, across at 45 degrees, down its lane.
        const double start = 470 - 15 * k;
        const double lane = 489 - 3.5 * k;
        const double turn = 126 + 4 * k;
        m_copper.trace(
            {P(start, 119), P(start, turn), P(lane, turn + (lane - start)), P(lane, y), P(493, y)});

        // Optocoupler: field side towards the edge, logic side inwards.
        const double oy = optoY(k);
        m_parts.optocoupler(P(420, oy), {"K3", "417"});
        m_parts.resistor(P(391, oy), true, "103");
        // The optocoupler has two leads on each side, 5.25 above and below its centre; the vias
        // and the collector trace repeat that offset.
        m_copper.via(P(442, oy - 5.25));
        m_copper.via(P(442, oy + 5.25));
        m_silk.text(P(443, oy), QString("IN %1").arg(firstChannel + k), 5.6,
                    rightHalf ? Qt::AlignLeft : Qt::AlignRight);
        m_silk.text(P(436, oy - 11), QString("U%1").arg(firstChannel + k + 1), 4.6);

        // Collector to the bridge: pins 1, 3, 5 ... of its side.
        const double pinY = bridgePinY(1 + 2 * k);
        const bool descending = oy - 5.25 < pinY;
        const double laneX = descending ? 356 + 6 * k : 356 + 6 * (7 - k);
        const double fromY = oy + (descending ? -5.25 : 5.25);
        m_copper.trace({P(400, fromY), P(laneX, fromY), P(laneX, pinY), P(336, pinY)}, 1.1);
    }
    // Field-side supply rail along the optocouplers' anodes.
    m_copper.trace({P(460.5, 168), P(460.5, 390)}, 2.0);
}

void CardLayout::logic() {
    m_parts.quadFlat(kBridge, kBridgeBody, kBridgePinsPerSide, {"TV16-IO", "2417 A3"});
    m_silk.text({kBridge.x() - kBridgeBody / 2 - 17, kBridge.y() - kBridgeBody / 2 + 2}, "U17", 5);
    for (QPointF c : {QPointF(256, 208), QPointF(344, 208), QPointF(256, 292), QPointF(344, 292)})
        m_parts.capacitor(c, true, true);

    // Schmitt-trigger buffer between the optocouplers and the bridge.
    m_parts.smallOutline({kMid, 184}, 7, 55, 25, {"HC14", "24A"});
    m_silk.text({kMid - 34, 170}, "U20", 4.8);
    for (int i = 0; i < 7; ++i) {
        // Repeats the lead spacing smallOutline() uses for 7 pins on a body 55 long, so the traces
        // start under the leads.
        const double x = kMid - 55.0 / 2 + 55.0 / 7 * (i + 0.5);
        // Pins along the top edge sit where the side pins would, turned.
        const double pin = bridgePinY(2 + 2 * i) - kBridge.y() + kBridge.x();
        m_copper.trace({{x, 199}, {x, 204}, {pin, 211}, {pin, 216}}, 1.0);
    }

    m_parts.crystal({kMid, 306});
    m_parts.capacitor({272, 306}, true, true);
    m_parts.capacitor({328, 306}, true, true);
    m_silk.text({kMid, 319}, "Y1", 4.8);

    m_parts.smallOutline({252, 340}, 4, 31, 25, {"E2K", "416"});
    m_silk.text({252, 357.5}, "U18", 4.8);
    m_parts.regulator({348, 341});
    m_silk.text({348, 358.5}, "U19", 4.8);
    m_copper.trace({{252, 326}, {252, 300}, {262, 290}}, 1.1);
    m_copper.trace({{262, 326}, {268, 296}}, 1.1);
    m_copper.trace({{348, 326}, {348, 300}, {338, 290}}, 2.0);
}

void CardLayout::busEdge() {
    using namespace card;
    for (double x = kTabLeft + 6; x + 5.4 < kTabRight - 5; x += 8) {
        // Drops the fingers at 294 and 302, which would lie over the notch. That leaves 23 fingers
        // to its left and 29 to its right.
        if (x > 292 && x < 308)
            continue; // key notch
        m_parts.goldFinger(QRectF(x, 417, 5.4, 14.5));
        const double top = 398 + m_random.uniform(0, 10);
        m_copper.trace({{x + 2.7, 418}, {x + 2.7, top}}, 1.3);
        m_copper.via({x + 2.7, top});
    }
    // A few long runs up to the bridge's lower pins.
    for (int i = 0; i < 5; ++i) {
        // Across and down both measure 40 + 6 * i, which keeps the diagonal at 45 degrees while
        // the runs fan out.
        const double x = 279 + 4.6 * i;
        m_copper.trace({{x, 286},
                        {x, 300},
                        {x - 40 - 6 * i, 340.0 + 6 * i},
                        {x - 40 - 6 * i, 384},
                        {x - 34 - 6 * i, 390}},
                       1.1);
    }
}

void CardLayout::supply() {
    m_parts.powerModule(QRectF(8, 352, 70, 34), {"DC/DC  5V 1W", "ISO 1kVDC", "2419"});
    m_silk.box(QRectF(6, 350, 74, 38));
    m_silk.text({40, 396}, "PS1", 5.5);
    m_parts.electrolytic({530, 372}, 14, "47");
    m_silk.text({511, 356}, "+", 7);
    m_silk.text({530, 392}, "C33", 5);
    m_parts.led({576, 354}, false);
    m_silk.text({576, 363.5}, "PWR", 5);
    m_parts.resistor({576, 340}, false, "102");
    m_parts.testPoint({86, 396});
    m_silk.text({94, 396}, "GND", 4.6, Qt::AlignLeft);
    m_parts.testPoint({574, 398});
    m_copper.trace({{78, 370}, {104, 370}, {112, 362}, {150, 362}}, 2.4);
    m_copper.trace({{516, 372}, {470, 372}, {460, 362}, {460, 344}}, 2.4);
}

void CardLayout::legend() {
    m_silk.text({kMid, 374}, "Tarvik-16", 11, Qt::AlignCenter, 0, true);
    m_silk.text({kMid, 387}, "16 CH ISOLATED DIGITAL INPUT", 4.8);
    m_silk.text({474, 402}, "REV B", 5);
    m_silk.text({150, 402}, "94V-0", 4.4);
    m_parts.label(QRectF(6, 98, 52, 27), {"S/N 160427", "TVK16-B"});
}
