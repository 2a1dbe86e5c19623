# The X11 driver of the shell cases: Xvfb (started by xvfb-run around the
# case) with openbox, the pointer moved and clicked with xdotool, screenshots
# taken with ImageMagick's import. It defines the operations that
# tests/lib/cases.sh lists; tests/lib/driver-sway.sh defines the same for a
# Wayland compositor. Sourced before cases.sh.

export QT_QPA_PLATFORM=xcb # ctest runs with offscreen; these cases need the X server

# The X server may still be coming up on a busy machine: wait for it, and
# start openbox again if it gave up.
start_display() {
    poll 10 x_server_answers || fail "the X server $DISPLAY does not answer"
    # The whole screen, which screenshots cover (xdotool's answer is the
    # first monitor's size once the screen is split into monitors).
    read -r screen_w screen_h < <(xwininfo -root | awk '/^ *Width:/{w=$2} /^ *Height:/{h=$2} END{print w, h}')
    local pid
    for _ in 1 2 3; do
        openbox >"$work/openbox.log" 2>&1 &
        pid=$!
        pids+=("$pid")
        wait_for_openbox "$pid" && return 0
    done
    fail "openbox did not start: $(cat "$work/openbox.log")"
}
# xvfb-run ends the X server; openbox is among the processes cleanup ends.
stop_display() { :; }

# xdotool's --sync waits for the pointer to move, and for 15 s when it is
# already there.
move_to() { # x y
    local here
    here=$(xdotool getmouselocation | sed -E 's/x:([0-9]+) y:([0-9]+).*/\1 \2/')
    [ "$here" = "$1 $2" ] || xdotool mousemove --sync "$1" "$2"
}
click_at() { # x y
    move_to "$1" "$2"
    xdotool click 1
}
# A place on the main window that is no hot spot and no popup.
move_away() { move_to $((screen_w - 20)) $((screen_h - 20)); }

grab() { import -window root -depth 8 "rgb:$work/$1.rgb"; }
failure_shot() { import -window root "$1" 2>/dev/null || true; }

# Settings' help window opens over the board shortly after start; the cases
# that are not about it put it away as its close box does, through the window
# manager (Esc and Enter would click its Start button; Alt+F4 by keyboard is
# the keyboard cases' to check, and on a loaded machine openbox let it pass
# now and then).
dismiss_help() { # title regex
    local help
    help=$(wait_window "$1" 5) || fail "the help window did not appear"
    poll 5 shown_normal "$help" || fail "the window manager did not take the help window on"
    wmctrl -i -c "$help"
    wait_gone "$1" || fail "the help window did not close when the window manager closed it ($(focus_report), help window $help)"
}
