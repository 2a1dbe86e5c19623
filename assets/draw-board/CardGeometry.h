#pragma once

#include <QPointF>
#include <QRectF>

// Where the card's main features sit in the photograph (pixels of the
// 600 x 435 picture). The settings program lays its hot spots over these:
// the connector within (64, 0, 465 x 161), the filter headers within
// (0, 192, 40 x 145) and (560, 192, 40 x 145).
namespace card {

constexpr int kWidth = 600;
constexpr int kHeight = 435;
// Drawn larger and scaled down, as a camera's optics and sensor would.
constexpr int kSupersample = 3;

constexpr QRectF kConnectorArea{64, 0, 465, 161};
constexpr QPointF kConnectorCentre{296.5, 80.5};

constexpr QRectF kLeftHeaderArea{0, 192, 40, 145};
constexpr QRectF kRightHeaderArea{560, 192, 40, 145};
constexpr int kHeaderPositions = 8;
constexpr double kHeaderPitch = 17.0;
constexpr double kHeaderFirstRowY = 205.0;
constexpr double kHeaderPinSpacing = 16.0;

// Bottom edge of the card outside the bus tab, and the tab itself.
constexpr double kCardBottom = 413.0;
constexpr double kTabLeft = 104.0;
constexpr double kTabRight = 548.0;

constexpr double headerRowY(int position) {
    return kHeaderFirstRowY + kHeaderPitch * position;
}

} // namespace card
