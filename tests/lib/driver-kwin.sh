# The driver of the shell cases under KDE's compositor: kwin_wayland on a
# virtual output, without XWayland, drawing frames with its Breeze
# decoration. Settings runs as a native Wayland client, as a user who sets
# QT_QPA_PLATFORM=wayland has it. It is GNOME's driver (driver-mutter.sh:
# a session bus of its own, what it started stopped backwards, the pointer
# client, the help window left where the compositor put it) with kwin in
# mutter's place: the pointer is moved by our fake-input client (its path in
# pointer_client, set before this file is sourced), and windows are read
# from kwin's own scripting
# (tests/lib/windows-kwin.sh, sourced after cases.sh). Run as an
# unprivileged user, as the other compositors' cases are (tests/wayland/run.sh).
# shellcheck source=../lib/driver-mutter.sh
source "$(dirname "${BASH_SOURCE[0]}")/driver-mutter.sh"
unset mutter_log cast_node

screen_w=1280
screen_h=720
kwin_log=$XDG_RUNTIME_DIR/kwin.log

# kwin's windows for a failure.
failure_shot() { # file
    [ -n "${WAYLAND_DISPLAY:-}" ] || return 0
    echo "kwin's windows:" >&2
    kwin_windows >&2 || true
}

# The bus, then kwin. Its binary carries a file capability (to raise its
# own limits), which a container's user may not gain: a copy without it runs.
start_display() {
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
    start_service "$XDG_RUNTIME_DIR/dbus.log" dbus-daemon --session --nofork --nopidfile \
        --address="$DBUS_SESSION_BUS_ADDRESS"
    poll 10 test -S "$XDG_RUNTIME_DIR/bus" || fail "the session bus did not start: $(cat "$XDG_RUNTIME_DIR/dbus.log")"
    cp "$(command -v kwin_wayland)" "$XDG_RUNTIME_DIR/kwin_wayland"
    export WAYLAND_DISPLAY=tarvik-kwin
    # Its own platform is not the programs'; its scripts print to its log.
    start_service "$kwin_log" env -u QT_QPA_PLATFORM KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
        KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 QT_LOGGING_RULES='kwin_scripting=true' \
        "$XDG_RUNTIME_DIR/kwin_wayland" --virtual --width "$screen_w" --height "$screen_h" \
        --no-lockscreen --no-global-shortcuts --socket "$WAYLAND_DISPLAY"
    poll 15 eval 'test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" && bus_has org.kde.KWin' ||
        fail "kwin did not start: $(tail -5 "$kwin_log")"
    unset DISPLAY
    start_pointer
}

# kwin's virtual output composites with QPainter, and its ScreenShot2
# interface answers no capture there (the call is never answered).
grab() { fail "kwin's virtual output gives no screenshots"; }
