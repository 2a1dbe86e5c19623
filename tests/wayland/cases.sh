#!/usr/bin/env bash
# Settings under a real Wayland compositor: sway, headless, with XWayland, the
# program on X11 as it chooses there, and foot as a native Wayland window on
# the same output. The pointer is moved by our virtual-pointer client; the X
# side is read with xdotool/xwininfo on XWayland's display, the compositor's
# side with swaymsg, the screen with grim. run.sh starts this as an
# unprivileged user (sway refuses root).
# Usage: cases.sh CASE BIN_DIR POINTER_CLIENT SHOT_DIR
#   tiled:  the board whole when sway tiles Setup and the help window
#   popup:  the filter popup opens by its board, reached at a hand's pace from
#           either filter hot spot
#   native: leaving a hot spot or its popup onto a native Wayland window
#           closes a hover popup and leaves a pinned one
#   exit:   File › Exit, clicked, ends the process with a popup pinned
# Screenshots stay in SHOT_DIR (CASE-*.png) so a person can look at them.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
pointer_client=$3
set -- "$1" "$2" "$4"
# shellcheck source=../e2e-settings/lib.sh
source "$here/../e2e-settings/lib.sh"
# The program picks its platform itself when a Wayland display is announced.
unset QT_QPA_PLATFORM
mkdir -p "$HOME"

# --- the compositor ---------------------------------------------------------

compositor_pid=
stop_compositor() {
    [ -z "$compositor_pid" ] || kill "$compositor_pid" 2>/dev/null || true
}
trap 'cleanup; stop_compositor' EXIT

fail() {
    echo "FAIL: $case_name: $*" >&2
    if [ -n "${SWAYSOCK:-}" ]; then
        grim "$shots/$case_name-failure.png" 2>/dev/null || true
        echo "sway's windows:" >&2
        sway_views >&2 || true
    fi
    exit 1
}

# Every window sway shows, one line each:
# "x y width height floating|tiled workspace app_id|- title" (outer rectangle).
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
sway_view_is() { # title expected
    [ "$(sway_view "$1" 2>/dev/null)" = "$2" ]
}

x_server_answers() { xprop -root >/dev/null 2>&1; }

# Starts sway headless and waits for its IPC, its Wayland socket and XWayland.
start_compositor() {
    local config=$XDG_RUNTIME_DIR/sway.conf
    cat >"$config" <<'EOF'
xwayland enable
# The native windows float where a case puts them. Floating windows get no
# frame, so that the pointer goes from a popup straight onto the window beside it.
for_window [app_id="^tarvik-native-"] floating enable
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
    # sway gives its children XWayland's display: ask one for it.
    swaymsg exec 'echo "$DISPLAY" >"$XDG_RUNTIME_DIR/display.new" && mv "$XDG_RUNTIME_DIR/display.new" "$XDG_RUNTIME_DIR/display"' >/dev/null
    poll 10 test -s "$XDG_RUNTIME_DIR/display" || fail "sway told no X display"
    DISPLAY=$(cat "$XDG_RUNTIME_DIR/display")
    export DISPLAY
    poll 20 x_server_answers || fail "XWayland on $DISPLAY does not answer: $(tail -5 "$XDG_RUNTIME_DIR/sway.log")"
    read -r screen_w screen_h < <(swaymsg -r -t get_outputs |
        python3 -c 'import json, sys; r = json.load(sys.stdin)[0]["rect"]; print(r["width"], r["height"])')
    start_pointer
}

# --- the pointer ------------------------------------------------------------

start_pointer() {
    coproc POINTER { exec "$pointer_client" "$screen_w" "$screen_h" 2>"$XDG_RUNTIME_DIR/pointer.log"; }
    pids+=("$POINTER_PID")
    pointer_x=$((screen_w / 2))
    pointer_y=$((screen_h / 2))
}
pointer() { # command...
    local reply=
    printf '%s\n' "$*" >&"${POINTER[1]}"
    read -r -t 30 reply <&"${POINTER[0]}" || true
    [ "$reply" = ok ] || fail "the virtual pointer did not do \"$*\": ${reply:-no answer} $(cat "$XDG_RUNTIME_DIR/pointer.log")"
}

# Where XWayland has the pointer: "x y", and the X window under it (0 when
# the pointer is over no X window).
x_pointer() { xdotool getmouselocation | sed -E 's/x:([0-9]+) y:([0-9]+) screen:[0-9]+ window:([0-9]+)/\1 \2 \3/'; }
x_pointer_at() { # x y
    local x y
    read -r x y _ < <(x_pointer)
    [ "$x $y" = "$1 $2" ]
}

# Moves the pointer as a hand does: a motion every 10 ms, slow at both ends,
# about 200 ms plus 1 ms per pixel.
hand_to() { # x y
    local dx=$(($1 - pointer_x)) dy=$(($2 - pointer_y)) distance
    distance=$(awk -v x="$dx" -v y="$dy" 'BEGIN { printf "%d", sqrt(x * x + y * y) }')
    pointer glide "$1" "$2" $((200 + distance))
    pointer_x=$1
    pointer_y=$2
}
# The helpers of lib.sh move the pointer through these. Over an X window they
# wait until XWayland has it there too.
move_to() { # x y
    hand_to "$1" "$2"
    poll 5 x_pointer_at "$1" "$2" || fail "XWayland has the pointer at $(x_pointer), not $1 $2"
}
click_at() {
    move_to "$1" "$2"
    pointer click
}
# A point on the main window away from the hot spots and the popups' places.
move_away() { move_to $((board_x + 300)) $((board_y + 435 + 10)); }

# --- screenshots ------------------------------------------------------------

grab() { grim -t ppm - | convert ppm:- -depth 8 "rgb:$work/$1.rgb"; }

# --- the program ------------------------------------------------------------

start_program() {
    "$bin/Settings" &
    settings_pid=$!
    pids+=("$settings_pid")
    main=$(wait_window '^Setup$' 20) || fail "the window \"Setup\" did not appear"
}

# Client width and height of an X window.
x_size_is() { # window id "width height"
    local w h
    read -r _ _ w h < <(client_geometry "$1")
    [ "$w $h" = "$2" ]
}

# The help window is moved to another workspace, as a person puts it aside:
# Setup has the output to itself and the board its place in the middle.
help_aside() {
    local help_title=${help_window:1:-1}
    wait_window "$help_window" 10 >/dev/null || fail "the help window did not appear"
    poll 10 sway_view "$help_title" >/dev/null || fail "sway does not show the help window"
    swaymsg "[title=\"$help_window\"] move container to workspace 2" >/dev/null
    poll 10 eval '[ "$(sway_view "$help_title" | cut -d" " -f6)" = 2 ]' ||
        fail "the help window did not move to workspace 2"
    local setup
    setup=$(sway_view Setup) || fail "sway does not show Setup"
    echo "Setup: $setup"
}

# A native Wayland window, floating at x y with the given size.
native_window() { # name x y width height
    local title="native $1"
    foot --app-id="tarvik-native-$1" --title="$title" cat >/dev/null 2>&1 &
    pids+=("$!")
    poll 10 sway_view "$title" >/dev/null || fail "foot showed no window \"$title\""
    swaymsg "[title=\"^$title\$\"] resize set $4 $5, move absolute position $2 $3" >/dev/null
    poll 5 eval '[ "$(sway_view "$title" | cut -d" " -f1,2,5)" = "$2 $3 floating" ]' ||
        fail "the native window $1 is at $(sway_view "$title"), not $2,$3 floating"
    echo "native window $1: $(sway_view "$title")"
}

case "$case_name" in
tiled)
    start_compositor
    start_program
    help_title=${help_window:1:-1}
    half=$((screen_w / 2))
    poll 20 sway_view_is Setup "0 0 $half $screen_h tiled 1" ||
        fail "Setup is not tiled on the left half: $(sway_view Setup)"
    poll 20 sway_view_is "$help_title" "$half 0 $half $screen_h tiled 1" ||
        fail "the help window is not tiled on the right half: $(sway_view "$help_title")"
    echo "tiled: Setup $(sway_view Setup); help $(sway_view "$help_title")"
    settle_board tiled-board
    ;;
popup)
    start_compositor
    start_program
    help_aside
    settle_board popup-board
    for from in left right; do
        spot=filter_$from
        move_away
        # Onto the hot spot and on to the popup, both at a hand's pace.
        move_to $(board_point "${!spot}")
        wait_window "$filter_popup" 5 >/dev/null || fail "the $from filter hot spot showed no popup"
        expect_popup_geometry "$filter_popup" FilterPanel 216 414
        sway_view_is "${filter_popup:1:-1}" "$popup_x $popup_y 216 414 floating 1" ||
            fail "sway shows the popup as $(sway_view "${filter_popup:1:-1}")"
        wait_shot "popup-$from" 3 rings_are 'lit|focus' FilterHighlight1 FilterHighlight0
        move_to $((popup_x + 108)) $((popup_y + 150))
        sleep 0.3
        has_window "$filter_popup" || fail "the popup closed on the way from the $from hot spot to it"
        read -r _ _ under < <(x_pointer)
        [ "$under" = "$(visible_window "$filter_popup")" ] || fail "the pointer is over window $under, not the popup"
        shot "popup-$from-reached"
        move_away
        wait_gone "$filter_popup" || fail "the popup stayed when the pointer left it"
    done
    ;;
native)
    start_compositor
    start_program
    help_aside
    settle_board native-board
    read -r place_x place_y < <(popup_place FilterPanel)
    # One native window borders the left filter hot spot on its left, one the
    # filter popup's place on its right.
    native_window left $((board_x - 160)) $((board_y + 200)) 160 120
    native_window right $((place_x + 216)) $((place_y + 100)) 160 120
    left_native="$((board_x - 60)) $((board_y + 260))"
    right_native="$((place_x + 216 + 60)) $((place_y + 160))"
    shot native-windows

    # Hover popup: from the hot spot onto the native window beside it.
    move_to $(board_point "$filter_left")
    wait_window "$filter_popup" 5 >/dev/null || fail "the left filter hot spot showed no popup"
    expect_popup_geometry "$filter_popup" FilterPanel 216 414
    hand_to $left_native
    wait_gone "$filter_popup" || fail "the hover popup stayed when the pointer left its hot spot onto a native window"
    shot native-hover-spot-left
    # From the popup onto the native window beside it.
    move_to $(board_point "$filter_left")
    wait_window "$filter_popup" 5 >/dev/null || fail "the left filter hot spot showed no popup again"
    move_to $((popup_x + 150)) $((popup_y + 160))
    sleep 0.3
    has_window "$filter_popup" || fail "the popup closed on the way from its hot spot to it"
    hand_to $right_native
    wait_gone "$filter_popup" || fail "the hover popup stayed when the pointer left it onto a native window"
    shot native-hover-popup-left

    # Pinned popup: the same ways out leave it open.
    click_at $(board_point "$filter_left")
    wait_window "$filter_popup" 5 >/dev/null || fail "a click on the left filter hot spot showed no popup"
    expect_popup_geometry "$filter_popup" FilterPanel 216 414
    hand_to $left_native
    sleep 0.5
    has_window "$filter_popup" || fail "the pinned popup closed when the pointer left its hot spot onto a native window"
    shot native-pinned-spot-left
    move_to $((popup_x + 150)) $((popup_y + 160))
    hand_to $right_native
    sleep 0.5
    has_window "$filter_popup" || fail "the pinned popup closed when the pointer left it onto a native window"
    shot native-pinned-popup-left
    ;;
exit)
    start_compositor
    start_program
    help_aside
    settle_board exit-board
    click_at $(board_point "$filter_left")
    wait_window "$filter_popup" 5 >/dev/null || fail "a click on the left filter hot spot showed no popup"
    expect_pinned "$filter_popup" click
    # File is the menu bar's first title; its menu holds Exit alone.
    read -r cx cy _ _ < <(client_geometry "$main")
    click_at $((cx + 16)) $(((cy + board_y - board_top) / 2))
    read -r mx my mw mh < <(open_menu_geometry -1) || fail "a click on File opened no menu"
    shot exit-menu
    click_at $((mx + mw / 2)) $((my + mh / 2))
    poll 10 ended "$settings_pid" || fail "File › Exit did not end the program"
    status=0
    wait "$settings_pid" || status=$?
    [ "$status" = 0 ] || fail "File › Exit ended the program with status $status"
    echo "PASS: $case_name (screenshots in $shots)"
    exit 0
    ;;
*)
    echo "usage: cases.sh tiled|popup|native|exit BIN_DIR POINTER_CLIENT SHOT_DIR" >&2
    exit 2
    ;;
esac
still_running
echo "PASS: $case_name (screenshots in $shots)"
