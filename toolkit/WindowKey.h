#pragma once

class QKeyEvent;

namespace tk {

// The keys that press a window's own buttons: Esc its cancel button, Enter
// (the keypad's too) its default one, both without Ctrl, Alt or Shift. Only a
// key pressed in that window presses anything: the repeats of one held down
// since another window closed would press the button of every window that
// takes the focus meanwhile.
struct WindowKey {
    enum Kind { Other, Cancel, Accept };
    Kind kind = Other;
    // A repeat of a key held down since before: taken, but it presses nothing.
    bool repeat = false;

    static WindowKey of(const QKeyEvent& event);
};

} // namespace tk
