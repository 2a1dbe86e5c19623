# The driver of the shell cases under GNOME's compositor: mutter, headless,
# without XWayland, on a session bus of its own with PipeWire beside it for
# its screen cast. Settings runs as a native Wayland client, as a user who
# sets QT_QPA_PLATFORM=wayland has it, in the toolkit's own window frames
# (mutter draws none for Wayland clients). The pointer is moved by our
# remote-desktop client (its path in pointer_client, set before this file is
# sourced), the screen is read from that client's cast of the monitor, and
# windows from mutter's own log (tests/lib/windows-mutter.sh, sourced after
# cases.sh). It defines the operations that tests/lib/cases.sh lists, as
# tests/lib/driver-sway.sh does for sway. Run as an unprivileged user, as
# sway's cases are (tests/wayland/run.sh).
export QT_QPA_PLATFORM=wayland
mkdir -p "$HOME"

# The virtual monitor mutter makes.
screen_w=1280
screen_h=1024
mutter_log=$XDG_RUNTIME_DIR/mutter.log

# --- the compositor ---------------------------------------------------------

# What start_display started, in order; stop_display ends it backwards.
display_pids=()
stop_display() {
    local i pid
    for ((i = ${#display_pids[@]} - 1; i >= 0; i--)); do
        pid=${display_pids[i]}
        kill "$pid" 2>/dev/null || true
        poll 5 ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    display_pids=()
}
# A screenshot of the monitor for a failure, and every window mutter shows.
failure_shot() { # file
    [ -n "${cast_node:-}" ] || return 0
    cast_frame "video/x-raw,format=RGB ! filesink location=$work/failure.rgb" 2>/dev/null &&
        convert -size "${screen_w}x$screen_h" -depth 8 "rgb:$work/failure.rgb" "$1" 2>/dev/null || true
    echo "mutter's windows:" >&2
    mutter_windows >&2 || true
}

# Whether the session bus has a name's owner.
bus_has() { # name
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}
# Starts `command...` in the background with its output in LOG, and keeps it
# for stop_display.
start_service() { # log command...
    local log=$1
    shift
    "$@" >"$log" 2>&1 &
    display_pids+=("$!")
}

# Starts the bus, PipeWire and its session manager (which links the cast to
# the screenshots' reader), then mutter, which logs each Wayland request it
# takes and where it puts each window (read by windows-mutter.sh); then the
# pointer client and its cast.
start_display() {
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/bus
    start_service "$XDG_RUNTIME_DIR/dbus.log" dbus-daemon --session --nofork --nopidfile \
        --address="$DBUS_SESSION_BUS_ADDRESS"
    poll 10 test -S "$XDG_RUNTIME_DIR/bus" || fail "the session bus did not start: $(cat "$XDG_RUNTIME_DIR/dbus.log")"
    start_service "$XDG_RUNTIME_DIR/pipewire.log" pipewire
    poll 10 test -S "$XDG_RUNTIME_DIR/pipewire-0" || fail "PipeWire did not start: $(tail -5 "$XDG_RUNTIME_DIR/pipewire.log")"
    start_service "$XDG_RUNTIME_DIR/wireplumber.log" wireplumber
    export WAYLAND_DISPLAY=tarvik-mutter
    start_service "$mutter_log" env WAYLAND_DEBUG=server MUTTER_VERBOSE=1 \
        MUTTER_DEBUG=geometry,placement mutter --headless --wayland --no-x11 \
        --virtual-monitor "${screen_w}x$screen_h" --wayland-display="$WAYLAND_DISPLAY"
    poll 20 eval 'test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" && bus_has org.gnome.Mutter.RemoteDesktop' ||
        fail "mutter did not start: $(grep -v '^\[' "$mutter_log" | tail -5)"
    unset DISPLAY
    start_pointer "$XDG_RUNTIME_DIR/cast-node"
    poll 10 test -s "$XDG_RUNTIME_DIR/cast-node" ||
        fail "the remote-desktop session did not start: $(cat "$XDG_RUNTIME_DIR/pointer.log")"
    cast_node=$(cat "$XDG_RUNTIME_DIR/cast-node")
}

# --- the pointer ------------------------------------------------------------

# shellcheck source=../lib/pointer-client.sh
source "$(dirname "${BASH_SOURCE[0]}")/pointer-client.sh"

# mutter has taken every motion when the client answers.
move_to() { hand_to "$1" "$2"; }

# --- screenshots ------------------------------------------------------------

# One frame of the monitor's cast through GStreamer elements that end the pipeline.
cast_frame() { # elements
    # shellcheck disable=SC2086 # the elements are gst-launch's words
    timeout 10 gst-launch-1.0 -q pipewiresrc path="$cast_node" num-buffers=1 ! videoconvert ! $1
}
grab() {
    cast_frame "video/x-raw,format=RGB ! filesink location=$work/$1.rgb" ||
        fail "no frame from mutter's screen cast"
    [ "$(stat -c %s "$work/$1.rgb")" = $((screen_w * screen_h * 3)) ] ||
        fail "the screen cast's frame is not $screen_w × $screen_h"
}

# --- the help window ----------------------------------------------------------

# mutter puts the help window in the top left corner, clear of the board:
# it stays there, as a person who reads it first would leave it.
dismiss_help() { # title regex
    wait_window "$1" 10 >/dev/null || fail "the help window did not appear"
}
