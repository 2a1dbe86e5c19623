#pragma once

// The one mode of a link group's popup. Every close, however it comes,
// leaves it Closed; showing the popup again starts at Hover.
//
//   Closed            no page on screen
//   Hover             shown because the pointer is on the group; leaving closes it
//   PinnedUntilLeave  the pointer moved from the group onto the popup; leaving
//                     the popup closes it (CloseOnLeave)
//   Pinned            kept until Done, Esc, Enter, the close box, the menu,
//                     Previous or Next
//
// What the rest reads follows from the mode alone: Pinned and the menu's
// check mark, CloseOnLeave, and whether the pointer must be followed.
class PopupMode {
public:
    enum State { Closed, Hover, PinnedUntilLeave, Pinned };

    State state() const { return m_state; }
    bool shown() const { return m_state != Closed; }
    // The popup stays when the pointer leaves the highlights; the menu entry
    // shows its check mark.
    bool pinned() const { return m_state == PinnedUntilLeave || m_state == Pinned; }
    bool closeOnLeave() const { return m_state == PinnedUntilLeave; }
    // Whether the popup's life hangs on where the pointer is.
    bool followsPointer() const { return m_state == Hover || m_state == PinnedUntilLeave; }

    // The popup was made visible from hidden (or built): it starts unpinned.
    void opened() { m_state = Hover; }
    // Click, menu entry, Previous or Next, the start message: kept for good.
    // Nothing on screen is nothing to pin.
    void pin() {
        if (shown())
            m_state = Pinned;
    }
    // The pointer left the group onto the popup.
    void movedOntoPopup() {
        if (m_state == Hover)
            m_state = PinnedUntilLeave;
    }
    // The pointer came back from the popup onto the group: leaving the group
    // closes it again.
    void backOnGroup() {
        if (m_state == PinnedUntilLeave)
            m_state = Hover;
    }
    // A pinned popup made unpinned without closing (for programs that drive
    // the popup themselves).
    void unpin() {
        if (pinned())
            m_state = Hover;
    }
    void closed() { m_state = Closed; }

private:
    State m_state = Closed;
};
