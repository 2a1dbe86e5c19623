#pragma once

#include <QtGlobal>

// The hover rule where the program knows no global pointer position and not
// where its popup stands (a native Wayland client): only which of its
// surfaces the pointer enters and leaves, and its motions within them.
// Leaving the group's hot spots starts a short way to the popup; entering
// the popup's surface on that way keeps it until the pointer leaves that
// surface. The way is lost once the pointer rests for the grace, or after the
// longest way a hand takes from a board to its popup; entering the group
// again ends it. Times are milliseconds of any one steady clock.
class SurfaceCrossing {
public:
    // How long the pointer may rest on its way, as where positions are known.
    static constexpr int kGraceMilliseconds = 160;
    // Moving all the while, a hand crosses a desktop within this.
    static constexpr int kLongestMilliseconds = 1200;

    enum class Verdict {
        Stay,        // nothing changes
        OntoPopup,   // kept until the pointer leaves the popup
        BackOnGroup, // on the hot spots again: leaving them closes it again
        Close,
    };

    // The popup was shown: no way under way.
    void opened() { m_onTheWay = false; }
    // The pointer left the group's last hot spot.
    Verdict groupLeft(qint64 now);
    // The pointer moved over the program's windows, off the popup.
    Verdict moved(qint64 now);
    Verdict popupEntered();
    Verdict groupEntered();
    // The pointer left the popup's surface (not for one of its own controls).
    Verdict popupLeft();
    // Time passed with nothing heard.
    Verdict tick(qint64 now);

    bool onTheWay() const { return m_onTheWay; }

private:
    bool m_onTheWay = false;
    qint64 m_leftAt = 0;
    qint64 m_movedAt = 0;
};
