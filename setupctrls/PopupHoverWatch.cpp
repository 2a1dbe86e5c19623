#include "PopupHoverWatch.h"

#include "ClassName.h"
#include "HoverWatchOwner.h"
#include "WindowKnowledge.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

PopupHoverWatch::PopupHoverWatch(HoverWatchOwner& owner)
    : m_owner(owner), m_pointerSource(&ws::Pointer::now),
      m_now([this] { return m_clock.elapsed(); }),
      m_byPositions(ws::WindowKnowledge::globalPositions()) {
    m_clock.start();
}

PopupHoverWatch::~PopupHoverWatch() {
    stop();
}

bool PopupHoverWatch::needed() const {
    return m_owner.followsPointer();
}

void PopupHoverWatch::follow() {
    if (!needed() || m_timer.isActive())
        return;
    m_motions = 0;
    m_intent.end();
    m_crossing.opened();
    m_closeDue = false;
    m_leftHolding = false;
    m_shownNoted = false;
    m_followedSince = m_now();
    // Asked at the first check, not while the popup is being shown.
    m_pointer.forget();
    if (!m_byPositions) {
        m_surfaces = new ws::SurfacePointer(this);
        if (m_surfaces->active()) {
            connect(m_surfaces, &ws::SurfacePointer::entered, this,
                    &PopupHoverWatch::surfaceEntered);
            connect(m_surfaces, &ws::SurfacePointer::left, this, &PopupHoverWatch::surfaceLeft);
            connect(m_surfaces, &ws::SurfacePointer::moved, this, &PopupHoverWatch::surfaceMoved);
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
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void PopupHoverWatch::closePopup() {
    // Withdrawn before the window manager has mapped it, a window can end up
    // mapped after all, with the toolkit taking it for hidden (a crossing
    // still queued can show the popup again just after it closed). Until the
    // popup has been on screen for a tick, the next tick decides.
    if (!m_owner.popupExposed() || m_now() - m_followedSince < kIntervalMilliseconds) {
        m_intent.end();
        m_closeDue = !m_byPositions;
        return;
    }
    stop();
    m_owner.close();
}

void PopupHoverWatch::check() {
    if (!needed()) {
        stop();
        return;
    }
    if (!m_byPositions) {
        noteShown();
        if (m_closeDue)
            closePopup();
        else
            apply(m_crossing.tick(m_now()));
        return;
    }
    const ws::PointerReport pointer = m_pointerSource();
    // A button held: the window manager drags the frame, or a selection goes
    // on. Decide once it is released.
    if (pointer.buttonHeld)
        return;
    // A position the window system no longer sees the pointer at is no
    // evidence of being over the popup. The owner remembers it: a hot spot
    // "entered" there when the popup goes was not entered by a hand.
    if (!pointer.positionKnown)
        m_owner.pointerPositionLost(pointer.position);
    if (pointer.positionKnown && m_owner.popupOuterRect().contains(pointer.position)) {
        m_intent.end();
        m_owner.ontoPopup(); // it stays until the pointer leaves it
        return;
    }
    if (overBoard(pointer) && m_owner.containsPoint(pointer.position)) {
        m_intent.end();
        // Back on the hot spot from the popup: open as if just entered, so
        // that leaving the hot spot closes it again.
        if (m_owner.closesOnLeave())
            m_owner.backOnGroup();
        return;
    }
    if (!m_intent.active()) {
        // Off the popup and its hot spots with nothing decided yet: the
        // pointer has just left, and the toolkit may not have said so yet.
        headFor(pointer.position);
        return;
    }
    if (!m_intent.keep(pointer.position, m_now()))
        closePopup();
}

bool PopupHoverWatch::overBoard(const ws::PointerReport& pointer) {
    return m_pointer.isOver(pointer, m_owner.boardWindow());
}

void PopupHoverWatch::groupLeft(QPoint at) {
    if (!m_byPositions) {
        // Neither the pointer's place nor the popup's is known: the crossing
        // of surfaces decides.
        groupLeftSurface();
    } else if (m_owner.popupOuterRect().contains(at)) {
        // Left, top inside; right, bottom outside: QRect::contains says the
        // same. Onto the popup; its frame may hide the way out, so the
        // pointer is followed from here.
        m_owner.ontoPopup();
        follow();
    } else {
        // Closed at once unless the pointer is on its way to the popup.
        headFor(at);
    }
}

void PopupHoverWatch::headFor(QPoint leave) {
    if (m_intent.active())
        return; // decided when the pointer watch saw it leave
    if (needed() && !m_owner.closesOnLeave()) {
        // Where the pointer came from: the latest motion heard that is not the
        // leaving point itself.
        const QPoint previous = m_motion != leave || m_motions < 2 ? m_motion : m_motionBefore;
        if (m_motions > 0 && m_intent.begin(previous, leave, m_owner.popupOuterRect(), m_now()))
            return;
    }
    closePopup();
}

void PopupHoverWatch::groupLeftSurface() {
    if (!needed())
        return;
    follow();
    if (m_owner.closesOnLeave())
        return;
    apply(m_crossing.groupLeft(m_now()));
}

void PopupHoverWatch::apply(SurfaceCrossing::Verdict verdict) {
    switch (verdict) {
    case SurfaceCrossing::Verdict::Stay:
        return;
    case SurfaceCrossing::Verdict::OntoPopup:
        m_closeDue = false;
        m_owner.ontoPopup();
        return;
    case SurfaceCrossing::Verdict::BackOnGroup:
        m_closeDue = false;
        if (m_owner.closesOnLeave())
            m_owner.backOnGroup();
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

void PopupHoverWatch::pointerMoved(QPoint global) {
    if (m_motions == 0 || global != m_motion) {
        m_motionBefore = m_motion;
        m_motion = global;
        ++m_motions;
    }
}

void PopupHoverWatch::hotSpotEntered(const QObject* hotSpot) {
    if (m_byPositions) {
        // Another group's hot spot entered on the way opens its own popup
        // and ends this one at once.
        if (m_intent.active() && !m_owner.isMember(hotSpot))
            closePopup();
        return;
    }
    if (!needed())
        return;
    if (m_owner.isMember(hotSpot))
        apply(m_crossing.groupEntered());
    else if (m_crossing.onTheWay())
        closePopup(); // another group's hot spot opens its own popup
}

void PopupHoverWatch::noteShown() {
    if (m_shownNoted || !m_owner.popupExposed())
        return;
    m_shownNoted = true;
    m_crossing.shown(m_now());
}

void PopupHoverWatch::popupEntered() {
    if (!needed() || m_surfaces)
        return;
    noteShown();
    apply(m_crossing.popupEntered(m_now()));
}

void PopupHoverWatch::popupLeft() {
    // Moving between the popup's own controls sends the popup no leave.
    if (needed() && !m_surfaces && m_owner.closesOnLeave())
        apply(m_crossing.popupLeft());
}

void PopupHoverWatch::movedOnTheWay() {
    if (needed())
        apply(m_crossing.moved(m_now()));
}

void PopupHoverWatch::movedOnPopup() {
    if (needed())
        apply(m_crossing.movedOnPopup(m_now()));
}

// Installed on the application while following: the pointer's motions over
// the program's windows and the hot spots it enters; where only surfaces are
// known, also the popup's window entered or left and motions over the
// program's other windows.
bool PopupHoverWatch::eventFilter(QObject* watched, QEvent* event) {
    if (m_byPositions) {
        if (event->type() == QEvent::MouseMove && watched->isWindowType())
            pointerMoved(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        else if (event->type() == QEvent::Enter && tk::isExactClass(watched, "TBoardHighlight"))
            hotSpotEntered(watched);
        return QObject::eventFilter(watched, event);
    }
    return crossingFilter(watched, event) || QObject::eventFilter(watched, event);
}

bool PopupHoverWatch::crossingFilter(QObject* watched, QEvent* event) {
    if (!needed())
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        if (watched->isWidgetType() && m_owner.isPopup(watched))
            popupEntered();
        else if (m_owner.isMember(watched) || tk::isExactClass(watched, "TBoardHighlight"))
            hotSpotEntered(watched);
        break;
    case QEvent::Leave:
        if (watched->isWidgetType() && m_owner.isPopup(watched))
            popupLeft();
        break;
    case QEvent::MouseMove:
        // Over the popup the crossings decide; over any other window of the
        // program the pointer is still on its way.
        if (watched->isWindowType() && m_owner.isPopup(watched))
            movedOnPopup();
        else if (watched->isWindowType())
            movedOnTheWay();
        break;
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
    if (!needed())
        return;
    const bool leftHolding = std::exchange(m_leftHolding, false);
    if (m_owner.isPopup(window)) {
        noteShown();
        apply(m_crossing.popupEntered(m_now()));
    } else if (leftHolding && m_owner.closesOnLeave())
        apply(m_crossing.popupLeft()); // released elsewhere: it was left after all
}

void PopupHoverWatch::surfaceMoved(QWindow* window) {
    if (m_owner.isPopup(window))
        movedOnPopup();
}

void PopupHoverWatch::surfaceLeft(QWindow* window, bool buttonHeld) {
    if (!needed() || !m_owner.isPopup(window) || !m_owner.closesOnLeave())
        return;
    // Dragged by its title bar, the popup moves under the pointer, and the
    // compositor gives the pointer back to it when the drag ends.
    if (buttonHeld)
        m_leftHolding = true;
    else
        apply(m_crossing.popupLeft());
}
