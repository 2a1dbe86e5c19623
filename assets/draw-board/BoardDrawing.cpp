/*
 * Builds the picture by running one card layout three times, each time with a different set of
 * painters. Copper goes straight onto the image, while pads, ink and the two kinds of shadow are
 * collected in layers and blended in afterwards. The order is physical: mask texture, pads, ink,
 * shadows, parts, and last the bench and the dust. Each pass starts a new Random from m_seed, so
 * the layout is fed from the same sequence each time.
 */
#include "BoardDrawing.h"

#include "CardGeometry.h"
#include "CardLayout.h"
#include "CopperArtwork.h"
#include "PartPainter.h"
#include "Random.h"
#include "Silkscreen.h"
#include "SurfaceLayer.h"
#include "ValueNoise.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The image holds 1800 x 1305 real pixels, but its pixel ratio of 3 lets a QPainter work in the
// 600 x 435 coordinates of CardGeometry.
QImage supersampledCanvas() {
    QImage image(card::kWidth * card::kSupersample, card::kHeight * card::kSupersample,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(card::kSupersample);
    return image;
}

void prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// The card's outline: the board with the bus tab below it and its key notch.
QPainterPath cardOutline() {
    using namespace card;
    QPainterPath board;
    // The rectangle runs 2 pixels past the picture on the left, top and right, so only its bottom
    // edge at y 413 is visible.
    board.addRect(QRectF(-2, -2, kWidth + 4, kCardBottom + 2));
    QPainterPath tab;
    // The tab starts 1 pixel inside the board, and this overlap lets united() merge both into one
    // outline without a seam.
    tab.moveTo(kTabLeft, kCardBottom - 1);
    tab.lineTo(kTabRight, kCardBottom - 1);
    tab.lineTo(kTabRight, 430);
    tab.lineTo(kTabRight - 3, 433);
    tab.lineTo(308, 433);
    tab.lineTo(308, 421);
    // The half circle runs from (308, 421) over its top at y 417 to (296, 421), which gives the
    // notch a round end.
    tab.arcTo(QRectF(296, 417, 12, 8), 0, 180);
    tab.lineTo(296, 433);
    tab.lineTo(kTabLeft + 3, 433);
    tab.lineTo(kTabLeft, 430);
    tab.closeSubpath();
    return board.united(tab);
}

} // namespace

QImage BoardDrawing::render() const {
    QImage board = supersampledCanvas();
    board.fill(CopperArtwork::laminate());
    SurfaceLayer pads;
    SurfaceLayer silk;
    SurfaceLayer contact;
    SurfaceLayer cast;

    {
        // Pass 1: copper under the mask, pads, silkscreen.
        QPainter copperPainter(&board);
        prepare(copperPainter);
        Random random(m_seed);
        CopperArtwork copper(&copperPainter);
        Silkscreen silkscreen(&silk.painter(), random);
        PartPainter parts(PartPainter::Pass::Pads, &pads.painter(), nullptr, nullptr);
        CardLayout(copper, silkscreen, parts, random).place();
    }
    // Only laminate and copper are on the image yet, so the texture leaves pads and ink alone. The
    // painter of pass 1 must be gone by now, because the pixels are written directly.
    textureMask(board);
    pads.composite(board, 1.0);
    erodeInk(silk);
    silk.composite(board, 0.96);

    {
        // Pass 2: footprints into the shadow layers.
        Random random(m_seed);
        // With a null painter the copper calls return at once. They are still made, since the
        // layout draws random numbers on the way.
        CopperArtwork copper(nullptr);
        Silkscreen silkscreen(nullptr, random);
        PartPainter parts(PartPainter::Pass::Shadows, nullptr, &contact.painter(), &cast.painter());
        CardLayout(copper, silkscreen, parts, random).place();
    }
    contact.blur(0.7);
    contact.composite(board, 0.55);
    cast.blur(2.6);
    cast.composite(board, 0.42);

    {
        // Pass 3: the parts.
        QPainter bodyPainter(&board);
        prepare(bodyPainter);
        Random random(m_seed);
        CopperArtwork copper(nullptr);
        Silkscreen silkscreen(nullptr, random);
        PartPainter parts(PartPainter::Pass::Bodies, &bodyPainter, nullptr, nullptr);
        CardLayout(copper, silkscreen, parts, random).place();
    }
    surroundings(board);
    dust(board);
    return board;
}

void BoardDrawing::dust(QImage& board) const {
    // A card on a bench is never quite clean: specks and the odd fibre.
    QPainter p(&board);
    prepare(p);
    // A sequence of its own keeps the dust independent of how many numbers the layout uses.
    Random random(m_seed ^ 0xD057u);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 70; ++i) {
        const QPointF at(random.uniform(0, card::kWidth), random.uniform(0, card::kHeight));
        const double r = random.uniform(0.25, 0.8);
        const bool light = random.uniform() < 0.8;
        p.setBrush(light ? QColor(230, 230, 220, 40 + random.below(90))
                         : QColor(20, 16, 10, 60 + random.below(60)));
        p.drawEllipse(at, r, r);
    }
    for (int i = 0; i < 4; ++i) {
        QPointF at(random.uniform(20, card::kWidth - 20), random.uniform(20, card::kHeight - 40));
        QPainterPath fibre(at);
        double heading = random.uniform(0, 6.28);
        // Six runs of 1.5 to 3 pixels, each turning by at most 0.6 radians, give a gently bent
        // fibre 9 to 18 pixels long.
        for (int s = 0; s < 6; ++s) {
            heading += random.uniform(-0.6, 0.6);
            at += QPointF(std::cos(heading), std::sin(heading)) * random.uniform(1.5, 3.0);
            fibre.lineTo(at);
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(220, 220, 214, 70), 0.35));
        p.drawPath(fibre);
    }
}

void BoardDrawing::textureMask(QImage& board) const {
    // Uneven mask thickness shows as slow mottling; the matte mask surface
    // as fine grain.
    const ValueNoise mottle(m_seed ^ 0x51u, 38.0, 4);
    const ValueNoise grain(m_seed ^ 0x77u, 0.9, 2);
    // Noise is sampled in picture pixels, so the mottling keeps its size when kSupersample
    // changes.
    const double s = 1.0 / card::kSupersample;
    for (int y = 0; y < board.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(board.scanLine(y));
        for (int x = 0; x < board.width(); ++x) {
            const double px = x * s;
            const double py = y * s;
            // With both noises at 0.5 the factor is 0.9 + 0.1 + 0 = 1 and the colour stays as it
            // is. At a factor of 1.1 a green of 66 becomes 73.
            const double f = 0.9 + 0.2 * mottle.at(px, py) + 0.08 * (grain.at(px, py) - 0.5);
            const QRgb c = line[x];
            auto ch = [f](int v) { return std::clamp(int(v * f + 0.5), 0, 255); };
            line[x] = qRgb(ch(qRed(c)), ch(qGreen(c)), ch(qBlue(c)));
        }
    }
}

void BoardDrawing::erodeInk(SurfaceLayer& silk) const {
    // Screen-printed ink is thin in places and sometimes skips.
    const ValueNoise patchy(m_seed ^ 0x99u, 5.0, 3);
    const ValueNoise fine(m_seed ^ 0xA5u, 0.6, 1);
    silk.modulate([&](double x, double y) {
        // From 0.5 upwards patchy leaves the ink whole. With patchy at 0.1 and fine at 0, 0.72 *
        // 0.8 = 0.576 of it remains.
        const double thin = std::clamp(0.65 + 0.7 * patchy.at(x, y), 0.0, 1.0);
        return std::clamp(thin * (0.8 + 0.35 * fine.at(x, y)), 0.0, 1.0);
    });
    silk.blur(0.25);
}

void BoardDrawing::surroundings(QImage& board) const {
    using namespace card;
    const QPainterPath outline = cardOutline();
    QPainterPath outside;
    outside.addRect(QRectF(-10, -10, kWidth + 20, kHeight + 20));
    outside = outside.subtracted(outline);

    QPainter p(&board);
    prepare(p);
    // Dark grey bench mat, in the card's shadow near the edge.
    QLinearGradient mat(QPointF(0, kCardBottom), QPointF(0, kHeight));
    mat.setColorAt(0.0, QColor(30, 32, 36));
    mat.setColorAt(1.0, QColor(52, 55, 60));
    p.fillPath(outside, mat);
    p.save();
    p.setClipPath(outside);
    // Strokes 8 down to 1.6 pixels wide pile up towards the outline, so the shadow is darkest at
    // the card and ends 4 pixels away from its shifted edge. The clip keeps it off the card.
    for (int i = 5; i >= 1; --i) {
        p.setPen(QPen(QColor(0, 0, 0, 36), i * 1.6));
        p.drawPath(outline.translated(1.5, 2.5));
    }
    p.restore();
    // The cut edge of the laminate catches a thin line of light.
    p.save();
    p.setClipPath(outline);
    p.setPen(QPen(QColor(150, 170, 120, 150), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    p.restore();
}
