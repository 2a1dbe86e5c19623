#pragma once

#include <QWidget>

namespace a11y {

// Speaks a short message through a screen reader, for a change that the
// reader would not otherwise tell (which jumper a box has just set). The
// toolkit has no announcement of its own, and its name and description
// changes reach AT-SPI without the new text, so readers cannot speak them;
// readers do speak a notification as it appears. This is such a
// notification: an empty widget, hidden but for the moment of each message.
// It takes no focus, no input and no room. A reader speaks the ancestors of a
// notification inside a dialog, so it belongs in a main window.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);

    // Does nothing while no assistive technology listens.
    void announce(const QString& message);
};

} // namespace a11y
