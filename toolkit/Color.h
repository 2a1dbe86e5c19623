#pragma once

#include <QColor>
#include <cstdint>

// A 32-bit colour value as the window contents give it: $00BBGGRR for an
// ordinary colour, $80 in the top byte for a desktop (system) colour whose
// index is in the low byte, and clNone for "no colour".
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clGray = 0x808080;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;

constexpr TColor clSystemColor = 0x80000000;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clBtnHighlight = clSystemColor | 20;

namespace tk {

constexpr bool isSystemColor(TColor c) {
    return (c & 0xFF000000u) == clSystemColor;
}

constexpr TColor rgb(int r, int g, int b) {
    return TColor(r & 0xFF) | TColor(g & 0xFF) << 8 | TColor(b & 0xFF) << 16;
}

// Resolves system colours from the application palette; clNone gives an
// invalid QColor, which callers treat as "leave the background showing".
QColor toQColor(TColor c);

} // namespace tk
