#pragma once

#include <QPointer>
#include <QToolButton>

namespace a11y {
class Announcer;
}

// A speed button: pressed, it stays down until another button of its group
// (same parent, same GroupIndex above 0) goes down; a click on a button that
// is down leaves it down. The keyboard reaches it by Tab and presses it with
// Space (the style outlines it while it has the keyboard's focus); the mouse
// does not move the focus to it. Assistive technology operates it through
// its press action and hears it as a button that is pressed or not.
class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent);

    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int index) { m_groupIndex = index; }

    // Speaks "<name> pressed" when the keyboard puts the button down: the
    // toolkit passes no change of its state on that a reader would speak.
    void setAnnouncer(a11y::Announcer* announcer);

protected:
    void nextCheckState() override;

private:
    void releaseOthers();

    int m_groupIndex = 0;
    QPointer<a11y::Announcer> m_announcer;
};
