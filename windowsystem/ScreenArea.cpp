/*
 * Finds the monitor for a rectangle or window through a chain of fallbacks, and shifts a position
 * to fit an area. Without any screen around() gives an empty area, which keptInside() answers by
 * leaving the position alone.
 */
#include "ScreenArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ws {

QScreen* ScreenArea::showing(const QRect& shown, const QWidget* window) {
    QScreen* screen = QGuiApplication::screenAt(shown.center());
    if (!screen && window)
        screen = window->screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

QRect ScreenArea::around(const QRect& shown, const QWidget* window) {
    const QScreen* screen = showing(shown, window);
    return screen ? screen->availableGeometry() : QRect();
}

QScreen* ScreenArea::of(const QWidget* window) {
    if (!window)
        return QGuiApplication::primaryScreen();
    const QWidget* top = window->window();
    return showing(top->frameGeometry(), top);
}

QPoint ScreenArea::keptInside(QPoint topLeft, QSize outer, const QRect& area) {
    if (area.isEmpty())
        return topLeft;
    const auto axis = [](int at, int size, int start, int length) {
        if (at < start)
            return start;
        // With start 0 and length 100, size 30 at 80 moves to 70, while size 120 at 10 moves to
        // -20, before the start.
        if (at + size > start + length)
            return start + length - size;
        return at;
    };
    return QPoint(axis(topLeft.x(), outer.width(), area.x(), area.width()),
                  axis(topLeft.y(), outer.height(), area.y(), area.height()));
}

} // namespace ws
