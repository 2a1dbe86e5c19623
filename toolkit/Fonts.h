#pragma once

#include <QFont>
#include <QString>

namespace tk {

// Registers faces for the design fonts that Debian lacks ("MS Sans Serif",
// "Segoe UI", "Tahoma", "Verdana") so text keeps its pixel height and a
// similar look. Call once after the application object exists.
void installDesignFonts();

// A font as the window contents name it: family and height in pixels.
QFont designFont(const QString& family, int pixelHeight, bool bold = false);

// Point sizes in the window contents are at 96 pixels per inch.
constexpr int pointsToPixels(int points) {
    return (points * 96 + 36) / 72;
}

} // namespace tk
