#pragma once

#include "HoverIntent.h"
#include "Pointer.h"
#include "SurfaceCrossing.h"
#include "SurfacePointer.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <optional>

class HoverWatchOwner;
class QWindow;

// Decides whether a popup that hovering opened may stay: while the pointer is
// over the popup (frame included) or over a hot spot of its link group, and
// for a short, bounded time while it is on its way from the group to the
// popup (HoverIntent); it closes as soon as the pointer is anywhere else.
// Leave notifications alone cannot tell, because over a window manager's
// frame the program hears nothing. So while such a popup is shown (unpinned,
// or pinned only until the pointer leaves it) the pointer is followed: one
// question to the window system per tick, and the motions the program hears
// anyway. Where no global position exists (native Wayland) the crossings of
// surfaces decide (SurfaceCrossing), the popup's heard over its whole
// surface where the toolkit draws the frame into it (ws::SurfacePointer).
// With no such popup on screen the watch is idle. It knows its popup and
// group only through its owner (HoverWatchOwner), which acts on what it says.
class PopupHoverWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMilliseconds = 40;

    explicit PopupHoverWatch(HoverWatchOwner& owner);
    ~PopupHoverWatch() override;

    // Starts following the pointer when the popup is one that hovering opened.
    void follow();
    // Applies the rule once, for the pointer where it is now; stops following
    // once the popup is hidden or pinned for good.
    void check();
    // The pointer left the group's last hot spot at `at` (where the platform
    // knows positions): onto the popup, or the popup stays only while the
    // pointer heads for it; elsewhere, the crossings of surfaces decide.
    void groupLeft(QPoint at);
    // Stops following the pointer (and watching the application's events).
    void stop();
    bool following() const { return m_timer.isActive(); }
    bool heading() const { return m_intent.active() || m_crossing.onTheWay(); }

    // What the program hears, passed on by the watch's own event filter.
    // The pointer moved over one of the program's windows, at `global`.
    void pointerMoved(QPoint global);
    // The pointer entered `hotSpot`, a hot spot of any group.
    void hotSpotEntered(const QObject* hotSpot);
    // Where only surfaces are known: the popup's surface entered or left
    // (not for one of its own controls), the pointer moving over another of
    // the program's windows (the board's, the help window, the support
    // window), which is on the way as empty desk is where positions are known.
    void popupEntered();
    void popupLeft();
    void movedOnTheWay();
    void movedOnPopup();

    // Whether positions decide or only the surfaces the pointer crosses
    // (ws::WindowKnowledge): the platform's, unless a test says.
    bool byPositions() const { return m_byPositions; }
    void setByPositions(bool byPositions) { m_byPositions = byPositions; }

    // Where the watch learns of the pointer: the window system, unless a test
    // stands in for one that this machine cannot run.
    using PointerSource = std::function<ws::PointerReport()>;
    void setPointerSource(PointerSource source) { m_pointerSource = std::move(source); }
    // Milliseconds of a steady clock: the watch's own, unless a test turns it.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock) { m_now = std::move(clock); }

protected:
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool needed() const;
    // The pointer left the group, not onto the popup: it stays only while
    // the pointer heads for it.
    void headFor(QPoint leave);
    // Where the platform gives no global positions: the pointer left the
    // group's hot spots, for the popup or elsewhere.
    void groupLeftSurface();
    // Whether the pointer is over the window of the group's hot spots, not
    // over another window in front of it.
    bool overBoard(const ws::PointerReport& pointer);
    void closePopup();
    // Where only surfaces are known: what the pointer's crossings decide.
    void apply(SurfaceCrossing::Verdict verdict);
    bool crossingFilter(QObject* watched, QEvent* event);
    // The compositor's word on the popup's whole surface, its frame included.
    void surfaceEntered(QWindow* window);
    void surfaceLeft(QWindow* window, bool buttonHeld);
    void surfaceMoved(QWindow* window);
    // Tells the crossings when the popup first came on screen.
    void noteShown();
    void dropSurfaces();

    HoverWatchOwner& m_owner;
    PointerSource m_pointerSource;
    QElapsedTimer m_clock;
    Clock m_now;
    QBasicTimer m_timer;
    HoverIntent m_intent;
    SurfaceCrossing m_crossing;
    // While following by surfaces: the pointer over whole surfaces, where
    // the platform lets it be heard (else the popup's own enter and leave).
    QPointer<ws::SurfacePointer> m_surfaces;
    bool m_byPositions = true;
    // A close the crossings decided that had to wait for the popup's showing.
    bool m_closeDue = false;
    // The popup's surface left with a button held (the compositor moving
    // it, or a drag): decided when the pointer is next heard entering.
    bool m_leftHolding = false;
    bool m_shownNoted = false;
    // Asked once per showing whether the pointer is over the hot spots' window.
    ws::Pointer m_pointer;
    // The two latest positions of the pointer over the program's windows.
    QPoint m_motion;
    QPoint m_motionBefore;
    int m_motions = 0;
    qint64 m_followedSince = 0;
};
