#pragma once

#include <QRect>

class QWidget;

// What the window system says about a top-level window: on X11 the X server
// is asked, elsewhere the toolkit's own view stands in.
namespace probe {

// Mapped and viewable on the screen.
bool isMapped(const QWidget* window);
// The outer rectangle on the screen, frame included, as the X server shows
// it, in the toolkit's pixels.
QRect outerRect(const QWidget* window);
// Activates the window as the user does (by a click or a task bar), which a
// window manager grants where it may refuse a program's own request.
void activateAsUser(QWidget* window);

} // namespace probe
