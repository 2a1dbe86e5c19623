#pragma once

#include <QBasicTimer>
#include <QObject>

class TPopupForm;

// Decides whether a popup that hovering opened may stay: while the pointer is
// over the popup (frame included) or over a highlight of its link group; it
// closes as soon as the pointer is anywhere else. Leave notifications alone
// cannot tell, because over a window manager's frame the program hears
// nothing. So while such a popup is shown (unpinned, or pinned only until the
// pointer leaves it) the pointer is followed with a short timer; with no such
// popup on screen the watch is idle.
class PopupHoverWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMilliseconds = 40;

    explicit PopupHoverWatch(TPopupForm* popup);

    // Starts following the pointer when the popup is one that hovering opened.
    void follow();
    // Applies the rule once, for the pointer where it is now; stops following
    // once the popup is hidden or pinned for good.
    void check();
    bool following() const { return m_timer.isActive(); }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    bool needed() const;

    TPopupForm* m_popup;
    QBasicTimer m_timer;
};
