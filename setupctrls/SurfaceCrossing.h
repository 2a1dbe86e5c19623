#pragma once

#include <QtGlobal>

#include <optional>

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
    // Sooner than this after a popup came on screen no hand has aimed at it:
    // a pointer that left the group by moving and finds itself on the popup
    // then did not go there; the popup came to it (the compositor tells an
    // entering either way). It counts once the pointer moves on the popup
    // after that time.
    static constexpr int kAppearingMilliseconds = 100;

    enum class Verdict {
        Stay,        // nothing changes
        OntoPopup,   // kept until the pointer leaves the popup
        BackOnGroup, // on the hot spots again: leaving them closes it again
        Close,
    };

    // The popup was shown: no way under way.
    void opened() {
        m_onTheWay = false;
        m_shownAt.reset();
        m_enteredUnaimed = false;
    }
    // The popup came on screen (the toolkit's first exposure of it).
    void shown(qint64 now) { m_shownAt = now; }
    // The pointer left the group's last hot spot.
    Verdict groupLeft(qint64 now);
    // The pointer moved over the program's windows, off the popup.
    Verdict moved(qint64 now);
    // The pointer entered the popup's surface.
    Verdict popupEntered(qint64 now);
    // The pointer moved over the popup.
    Verdict movedOnPopup(qint64 now);
    Verdict groupEntered();
    // The pointer left the popup's surface (not for one of its own controls).
    Verdict popupLeft();
    // Time passed with nothing heard.
    Verdict tick(qint64 now);

    bool onTheWay() const { return m_onTheWay; }

private:
    // Whether the popup came on screen too lately for a hand to aim at it.
    bool appearing(qint64 now) const;

    bool m_onTheWay = false;
    qint64 m_leftAt = 0;
    qint64 m_movedAt = 0;
    // Moved over the program's windows since leaving the group: a hand's
    // leaving, not the popup coming over a pointer at rest on its hot spot.
    bool m_movedSinceLeft = false;
    std::optional<qint64> m_shownAt;
    // Entered where the popup came on screen under the pointer.
    bool m_enteredUnaimed = false;
};
