# The Wayland driver of the shell cases: sway, headless (pixman renderer),
# with XWayland, which runs the program on X11 as it chooses there. The
# pointer is moved by our virtual-pointer client (its path in
# pointer_client, set before this file is sourced), the screen is read with
# grim, the compositor's side with swaymsg; the X side (windows, geometry) is
# XWayland's, read with xdotool/xwininfo as under Xvfb. It defines the
# operations that tests/lib/cases.sh lists, as tests/lib/driver-x11.sh does
# for Xvfb. Sourced before cases.sh; run as an unprivileged user (sway
# refuses root; tests/wayland/run.sh sees to it).
#
# Beyond those, for the compositor's cases alone: hand_to X Y moves the
# pointer without waiting for XWayland (onto a native Wayland window, where
# XWayland does not follow), and sway_views / sway_view tell what sway shows.

# The program picks its platform itself when a Wayland display is announced;
# without XWayland (sway_native=1, set before this file is sourced) it runs
# as a native Wayland client, as a user who sets QT_QPA_PLATFORM=wayland has
# it. Windows are then sway's alone: tests/lib/windows-sway.sh, sourced after
# cases.sh, finds them in sway's tree.
sway_native=${sway_native:-0}
if [ "$sway_native" = 1 ]; then
    export QT_QPA_PLATFORM=wayland
else
    unset QT_QPA_PLATFORM
fi
mkdir -p "$HOME"

# --- the compositor ---------------------------------------------------------

compositor_pid=
stop_display() {
    [ -n "$compositor_pid" ] || return 0
    kill "$compositor_pid" 2>/dev/null || true
    poll 5 ended "$compositor_pid" || kill -KILL "$compositor_pid" 2>/dev/null || true
    wait "$compositor_pid" 2>/dev/null || true
}
# A screenshot of the output for a failure, and every window sway shows.
failure_shot() { # file
    if [ -n "${SWAYSOCK:-}" ]; then
        grim "$1" 2>/dev/null || true
        echo "sway's windows:" >&2
        sway_views >&2 || true
    fi
}

# Every window sway shows, one line each:
# "x y width height floating|tiled workspace app_id|- title", the rectangle
# sway gives the window below its title bar, if it draws one.
sway_views() {
    swaymsg -r -t get_tree | python3 -c '
import json, sys
def walk(node, workspace):
    if node["type"] == "workspace":
        workspace = node["name"]
    if node["type"] in ("con", "floating_con") and node.get("pid"):
        r = node["rect"]
        kind = "floating" if node["type"] == "floating_con" else "tiled"
        print(r["x"], r["y"], r["width"], r["height"], kind, workspace,
              node.get("app_id") or "-", node.get("name") or "")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child, workspace)
walk(json.load(sys.stdin), "-")'
}
# "x y width height floating|tiled workspace" of the window titled exactly `title`.
sway_view() { # title
    sway_views | awk -v title="$1" '{ t = $0; for (i = 1; i <= 7; i++) sub(/^[^ ]+ /, "", t) }
        t == title { print $1, $2, $3, $4, $5, $6; found = 1; exit } END { exit !found }'
}
# Starts sway headless and waits for its IPC, its Wayland socket and XWayland;
# then the virtual pointer.
start_display() {
    local config=$XDG_RUNTIME_DIR/sway.conf
    local xwayland=enable
    [ "$sway_native" = 1 ] && xwayland=disable
    cat >"$config" <<EOF
xwayland $xwayland
# The native windows float where a case puts them. Floating windows get no
# frame, so that the pointer goes from a popup straight onto the window beside it.
for_window [app_id="^tarvik-native-"] floating enable, border none
default_floating_border none
EOF
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$config" >"$XDG_RUNTIME_DIR/sway.log" 2>&1 &
    compositor_pid=$!
    local socket
    for _ in $(seq 200); do
        socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'sway-ipc.*.sock' -print -quit)
        [ -n "$socket" ] && SWAYSOCK=$socket swaymsg -t get_version >/dev/null 2>&1 && break
        kill -0 "$compositor_pid" 2>/dev/null || break
        socket=
        sleep 0.05
    done
    [ -n "$socket" ] || fail "sway did not start: $(tail -5 "$XDG_RUNTIME_DIR/sway.log")"
    export SWAYSOCK=$socket
    WAYLAND_DISPLAY=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -1)
    export WAYLAND_DISPLAY
    [ -n "$WAYLAND_DISPLAY" ] || fail "sway made no Wayland socket"
    if [ "$sway_native" = 1 ]; then
        unset DISPLAY
        read_output
        start_pointer
        return
    fi
    # sway gives its children XWayland's display: ask one for it.
    swaymsg exec 'echo "$DISPLAY" >"$XDG_RUNTIME_DIR/display.new" && mv "$XDG_RUNTIME_DIR/display.new" "$XDG_RUNTIME_DIR/display"' >/dev/null
    poll 10 test -s "$XDG_RUNTIME_DIR/display" || fail "sway told no X display"
    DISPLAY=$(cat "$XDG_RUNTIME_DIR/display")
    export DISPLAY
    poll 20 x_server_answers || fail "XWayland on $DISPLAY does not answer: $(tail -5 "$XDG_RUNTIME_DIR/sway.log")"
    read_output
    start_pointer
}
read_output() {
    read -r screen_w screen_h < <(swaymsg -r -t get_outputs |
        python3 -c 'import json, sys; r = json.load(sys.stdin)[0]["rect"]; print(r["width"], r["height"])')
}

# --- the pointer ------------------------------------------------------------

# shellcheck source=../lib/pointer-client.sh
source "$(dirname "${BASH_SOURCE[0]}")/pointer-client.sh"

# Where XWayland has the pointer: "x y" and the X window it has under it.
# Over a native window that is where the pointer last was over an X window.
x_pointer() { xdotool getmouselocation | sed -E 's/x:([0-9]+) y:([0-9]+) screen:[0-9]+ window:([0-9]+)/\1 \2 \3/'; }
x_pointer_at() { # x y
    local x y
    read -r x y _ < <(x_pointer)
    [ "$x $y" = "$1 $2" ]
}

# move_to and click_at are for X windows: they wait until XWayland has the
# pointer there too.
move_to() { # x y
    hand_to "$1" "$2"
    [ "$sway_native" = 1 ] && return
    poll 5 x_pointer_at "$1" "$2" || fail "XWayland has the pointer at $(x_pointer), not $1 $2"
}

# --- screenshots ------------------------------------------------------------

grab() { grim -t ppm - | convert ppm:- -depth 8 "rgb:$work/$1.rgb"; }

# --- the help window ----------------------------------------------------------

# Under sway a case says what becomes of Settings' help window: help_step
# names its way (a function given the window's title regex).
dismiss_help() { # title regex
    "${help_step:?the case names its way with the help window in help_step}" "$1"
}
