#include "PopupHoverWatch.h"

#include "ClassName.h"
#include "HighlightGroup.h"
#include "PointerState.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TPopupForm.h"
#include "WindowKnowledge.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QWindow>

PopupHoverWatch::PopupHoverWatch(TPopupForm* popup)
    : QObject(popup), m_popup(popup), m_pointerSource(&tk::PointerState::now),
      m_byPositions(tk::WindowKnowledge::globalPositions()) {
    m_clock.start();
}

bool PopupHoverWatch::needed() const {
    const TBoardHighlight* owner = m_popup->Highlight;
    return owner && m_popup->isVisible() && owner->group().mode().followsPointer();
}

void PopupHoverWatch::follow() {
    if (!needed() || m_timer.isActive())
        return;
    m_motions = 0;
    m_intent.end();
    m_crossing.opened();
    m_closeDue = false;
    m_followedSince = m_clock.elapsed();
    // Asked at the first check, not while the popup is being shown.
    m_boardTopLevel.reset();
    if (!m_byPositions) {
        m_surfaces = new tk::SurfacePointer(this);
        if (m_surfaces->active()) {
            connect(m_surfaces, &tk::SurfacePointer::entered, this,
                    &PopupHoverWatch::surfaceEntered);
            connect(m_surfaces, &tk::SurfacePointer::left, this, &PopupHoverWatch::surfaceLeft);
        } else {
            dropSurfaces();
        }
    }
    m_timer.start(kIntervalMilliseconds, this);
    QCoreApplication::instance()->installEventFilter(this);
}

void PopupHoverWatch::stop() {
    m_timer.stop();
    m_intent.end();
    dropSurfaces();
    QCoreApplication::instance()->removeEventFilter(this);
}

void PopupHoverWatch::closePopup() {
    // Withdrawn before the window manager has mapped it, a window can end up
    // mapped after all, with the toolkit taking it for hidden (a crossing
    // still queued can show the popup again just after it closed). Until the
    // popup has been on screen for a tick, the next tick decides.
    const QWindow* handle = m_popup->windowHandle();
    if ((handle && !handle->isExposed()) ||
        m_clock.elapsed() - m_followedSince < kIntervalMilliseconds) {
        m_intent.end();
        m_closeDue = !m_byPositions;
        return;
    }
    stop();
    m_popup->close();
}

void PopupHoverWatch::check() {
    if (!needed()) {
        stop();
        return;
    }
    if (!m_byPositions) {
        if (m_closeDue)
            closePopup();
        else
            apply(m_crossing.tick(m_clock.elapsed()));
        return;
    }
    const tk::PointerState pointer = m_pointerSource();
    // A button held: the window manager drags the frame, or a selection goes
    // on. Decide once it is released.
    if (pointer.buttonHeld)
        return;
    TBoardHighlight* owner = m_popup->Highlight;
    // Where the X server sees no window, the position it reports is no
    // evidence of being over the popup: under XWayland it is where the
    // pointer left for another program's window. The board remembers it: a
    // hot spot "entered" there when the popup goes was not entered by a hand.
    if (pointer.overNoWindow())
        if (TBoardImage* board = owner->parentBoard())
            board->setPointerLeftAt(pointer.position);
    if (!pointer.overNoWindow() && m_popup->outerRect().contains(pointer.position)) {
        m_intent.end();
        if (!owner->Pinned()) // moved onto the popup: it stays until the pointer leaves it
            owner->pinUntilLeave();
        return;
    }
    if (overBoard(pointer) && owner->groupContains(pointer.position)) {
        m_intent.end();
        // Back on the hot spot from the popup: open as if just entered, so
        // that leaving the hot spot closes it again.
        if (m_popup->CloseOnLeave())
            owner->unpinGroup();
        return;
    }
    if (!m_intent.active()) {
        // Off the popup and its hot spots with nothing decided yet: the
        // pointer has just left, and the toolkit may not have said so yet.
        groupLeft(pointer.position);
        return;
    }
    if (!m_intent.keep(pointer.position, m_clock.elapsed()))
        closePopup();
}

bool PopupHoverWatch::overBoard(const tk::PointerState& pointer) {
    QWidget* board = m_popup->Highlight->window();
    if (pointer.fromX11) {
        // Asked once per showing, not per tick: the frame stays while the window does.
        if (!m_boardTopLevel)
            m_boardTopLevel = tk::PointerState::topLevelOf(board);
        return pointer.topLevel != 0 && pointer.topLevel == *m_boardTopLevel;
    }
    return QApplication::topLevelAt(pointer.position) == board;
}

void PopupHoverWatch::groupLeft(QPoint leave) {
    if (m_intent.active())
        return; // decided when the pointer watch saw it leave
    if (needed() && !m_popup->CloseOnLeave()) {
        // Where the pointer came from: the latest motion heard that is not the
        // leaving point itself.
        const QPoint previous = m_motion != leave || m_motions < 2 ? m_motion : m_motionBefore;
        if (m_motions > 0 &&
            m_intent.begin(previous, leave, m_popup->outerRect(), m_clock.elapsed()))
            return;
    }
    closePopup();
}

void PopupHoverWatch::groupLeftSurface() {
    if (!needed())
        return;
    follow();
    if (m_popup->CloseOnLeave())
        return;
    apply(m_crossing.groupLeft(m_clock.elapsed()));
}

void PopupHoverWatch::apply(SurfaceCrossing::Verdict verdict) {
    TBoardHighlight* owner = m_popup->Highlight;
    switch (verdict) {
    case SurfaceCrossing::Verdict::Stay:
        return;
    case SurfaceCrossing::Verdict::OntoPopup:
        m_closeDue = false;
        if (owner && !owner->Pinned())
            owner->pinUntilLeave();
        return;
    case SurfaceCrossing::Verdict::BackOnGroup:
        m_closeDue = false;
        if (owner && m_popup->CloseOnLeave())
            owner->unpinGroup();
        return;
    case SurfaceCrossing::Verdict::Close:
        closePopup();
        return;
    }
}

void PopupHoverWatch::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_timer.timerId())
        check();
    else
        QObject::timerEvent(event);
}

// Installed on the application while following: notes the pointer's motions
// over the program's windows, and a hot spot of another group entered on the
// way, which opens its own popup and ends this one at once.
bool PopupHoverWatch::eventFilter(QObject* watched, QEvent* event) {
    if (!m_byPositions)
        return crossingFilter(watched, event) || QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove && watched->isWindowType()) {
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (m_motions == 0 || at != m_motion) {
            m_motionBefore = m_motion;
            m_motion = at;
            ++m_motions;
        }
    } else if (event->type() == QEvent::Enter && m_intent.active() && m_popup->Highlight &&
               tk::isExactClass(watched, "TBoardHighlight") && watched != m_popup->Highlight &&
               !m_popup->Highlight->isLinkedWith(watched)) {
        closePopup();
    }
    return QObject::eventFilter(watched, event);
}

// Where only surfaces are known: the popup's window entered or left, a hot
// spot entered, and motions over the board's window on the way to the popup.
bool PopupHoverWatch::crossingFilter(QObject* watched, QEvent* event) {
    TBoardHighlight* owner = m_popup->Highlight;
    if (!owner || !needed())
        return false;
    const qint64 now = m_clock.elapsed();
    switch (event->type()) {
    case QEvent::Enter:
        if (watched == m_popup) {
            if (!m_surfaces)
                apply(m_crossing.popupEntered());
        } else if (watched == owner || owner->isLinkedWith(watched))
            apply(m_crossing.groupEntered());
        else if (m_crossing.onTheWay() && tk::isExactClass(watched, "TBoardHighlight"))
            closePopup(); // another group's hot spot opens its own popup
        break;
    case QEvent::Leave:
        // Moving between the popup's own controls sends the popup no leave.
        if (watched == m_popup && !m_surfaces && m_popup->CloseOnLeave())
            apply(m_crossing.popupLeft());
        break;
    case QEvent::MouseMove: {
        const QWidget* board = owner->window();
        if (watched->isWindowType() && board && watched == board->windowHandle())
            apply(m_crossing.moved(now));
        break;
    }
    default:
        break;
    }
    return false;
}

void PopupHoverWatch::dropSurfaces() {
    if (!m_surfaces)
        return;
    // Its own word may be what stops the watch: it goes once that is told.
    m_surfaces->disconnect(this);
    m_surfaces->deleteLater();
    m_surfaces = nullptr;
}

void PopupHoverWatch::surfaceEntered(QWindow* window) {
    if (needed() && window == m_popup->windowHandle())
        apply(m_crossing.popupEntered());
}

void PopupHoverWatch::surfaceLeft(QWindow* window) {
    if (needed() && window == m_popup->windowHandle() && m_popup->CloseOnLeave())
        apply(m_crossing.popupLeft());
}
