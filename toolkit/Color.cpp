/*
 * Turns a TColor into a QColor, taking desktop colours from the application palette at each call,
 * so a changed palette shows at the next drawing.
 */
#include "Color.h"

#include <QGuiApplication>
#include <QPalette>

namespace tk {

namespace {

QColor systemColor(int index) {
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 5: // window background
        return palette.color(QPalette::Base);
    case 8: // window text
        return palette.color(QPalette::WindowText);
    case 15: // button face
        return palette.color(QPalette::Button);
    case 16: // 3D shadow
        return palette.color(QPalette::Dark);
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    case 20: // 3D highlight
        return palette.color(QPalette::Light);
    default:
        return palette.color(QPalette::Window);
    }
}

} // namespace

QColor toQColor(TColor c) {
    // This has to come first: the low three bytes of clNone would otherwise give white.
    if (c == clNone)
        return {};
    if (isSystemColor(c))
        return systemColor(int(c & 0xFF));
    // Red is the lowest byte: clMaroon, 0x000080, gives red 128 and no green or blue.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace tk
