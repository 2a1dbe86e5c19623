#include "PopupHoverWatch.h"

#include "PointerState.h"
#include "TBoardHighlight.h"
#include "TPopupForm.h"

#include <QTimerEvent>

PopupHoverWatch::PopupHoverWatch(TPopupForm* popup) : QObject(popup), m_popup(popup) {}

bool PopupHoverWatch::needed() const {
    const TBoardHighlight* owner = m_popup->Highlight;
    return owner && m_popup->isVisible() && (!owner->Pinned() || m_popup->CloseOnLeave);
}

void PopupHoverWatch::follow() {
    if (needed() && !m_timer.isActive())
        m_timer.start(kIntervalMilliseconds, this);
}

void PopupHoverWatch::check() {
    if (!needed()) {
        m_timer.stop();
        return;
    }
    const tk::PointerState pointer = tk::PointerState::now();
    // A button held: the window manager drags the frame, or a selection goes
    // on. Decide once it is released.
    if (pointer.buttonHeld)
        return;
    TBoardHighlight* owner = m_popup->Highlight;
    if (m_popup->OuterRect().contains(pointer.position)) {
        if (!owner->Pinned()) { // moved onto the popup: it stays until the pointer leaves it
            m_popup->CloseOnLeave = true;
            owner->PinGroup();
        }
        return;
    }
    if (owner->GroupIsUnder(pointer.position)) {
        // Back on the hot spot from the popup: open as if just entered, so
        // that leaving the hot spot closes it again.
        if (m_popup->CloseOnLeave)
            owner->UnpinGroup();
        return;
    }
    m_popup->close();
}

void PopupHoverWatch::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_timer.timerId())
        check();
    else
        QObject::timerEvent(event);
}
