#!/usr/bin/env bash
# Settings as a native Wayland client under a compositor that offers to draw
# the windows' frames itself: sway with its default decorations (a title bar
# and a 2-pixel border on every window), or KDE's kwin_wayland with Breeze
# (cases named kwin_frames_*), no XWayland. The popups ask for the
# toolkit's own frames (a 30-pixel title bar, 3-pixel borders, drawn into the
# popup's surface); the main and help windows keep the compositor's. The help
# window stays where the compositor put it, centred over the board. run.sh starts this as an
# unprivileged user.
# Usage: frames.sh [kwin_]CASE BIN_DIR POINTER_CLIENT SHOT_DIR
#   frames_reach:     hand-paced paths from either filter hot spot reach the
#                     popup across the help window, and it stays
#   frames_frame:     resting on the popup's border keeps it; from its page
#                     onto its title bar, and a drag by it, keep it and move it
#   frames_connector: resting on the connector popup's title bar, which lies
#                     over the connector's ring, for 2 s: the page stays shown
#                     and is never made again
#   frames_leave:     leaving a hot spot for elsewhere closes its popup (the
#                     time is printed and bounded); a pointer passing over a
#                     hot spot and away before the popup is on screen leaves
#                     none open
set -euo pipefail
here=$(dirname "$(realpath "$0")")
pointer_client=$3
trial=${1#kwin_}
compositor=sway
[ "$trial" = "$1" ] || compositor=kwin
set -- "$1" "$2" "$4"
if [ "$compositor" = kwin ]; then
    # shellcheck source=../lib/driver-kwin.sh
    source "$here/../lib/driver-kwin.sh"
else
    sway_native=1
    # shellcheck source=../lib/driver-sway.sh
    source "$here/../lib/driver-sway.sh"
    # sway's own frames on every window the program does not frame itself:
    # the driver's configuration turns them off for floating windows.
    eval "sway_start_display() $(declare -f start_display | tail -n +2)"
    start_display() {
        sway_start_display
        swaymsg 'default_floating_border normal 2' >/dev/null
    }
fi
# shellcheck source=../lib/cases.sh
source "$here/../lib/cases.sh"
# shellcheck source=../lib/windows-sway.sh
source "$here/../lib/windows-$compositor.sh"
# shellcheck source=../lib/settings.sh
source "$here/../lib/settings.sh"

help_left() { wait_window "$help_window" 10 >/dev/null || fail "the help window did not appear"; }
help_step=help_left

# The page of the popup titled `title` on the screen: "x y width height", inside
# whichever frame it has: the toolkit's (a 30-pixel title bar and 3-pixel
# borders inside the rectangle the compositor gives the window: sway's border
# "csd", kwin's "no border") or the compositor's own, outside the window's
# surface.
page_rect() { # title
    if [ "$compositor" = kwin ]; then
        kwin_windows | awk -v title="$1" '{ t = $0; for (i = 1; i <= 6; i++) sub(/^[^ ]+ /, "", t) }
            t == title { if ($6 == 1) print $2 + 3, $3 + 30, $4 - 6, $5 - 33
                         else print $2, $3, $4, $5; found = 1; exit } END { exit !found }'
        return
    fi
    swaymsg -r -t get_tree 2>/dev/null | python3 -c '
import json, sys
title = sys.argv[1]
def walk(node):
    if node["type"] in ("con", "floating_con") and node.get("pid") and node.get("visible") \
            and node.get("name") == title:
        r, w = node["rect"], node["window_rect"]
        x, y, width, height = r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"]
        if node.get("border") == "csd":
            x, y, width, height = x + 3, y + 30, width - 6, height - 33
        print(x, y, width, height)
        sys.exit(0)
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))
sys.exit(1)' "$1"
}
# Waits for the popup titled by the regex; its id in popup_id, its page's
# place in popup_x, popup_y.
locate_framed_popup() { # title regex
    popup_id=$(wait_window "$1" 5) || return 1
    read -r popup_x popup_y _ _ < <(page_rect "${1:1:-1}") || return 1
}
popup_shown() { window_shown "$popup_id"; }
# The ids of the windows with the title over `seconds`, sampled every 50 ms:
# one line per change (an id that changes or goes is a page closed).
watch_ids() { # title regex seconds
    local last=- now
    for _ in $(seq $(($2 * 20))); do
        now=$(visible_window "$1")
        [ "$now" = "$last" ] || { echo "${now:-none}"; last=$now; }
        sleep 0.05
    done
}
leave_and_time() { # what was left
    local from
    move_away
    from=$(date +%s%3N)
    wait_gone "$filter_popup" || fail "the popup stayed when the pointer left $1"
    local took=$(($(date +%s%3N) - from))
    echo "closed $took ms after the pointer arrived away from $1"
}

if [ "$compositor" = kwin ]; then
    # kwin's virtual output gives no screenshots (driver-kwin.sh). The board
    # is found from Setup's geometry, the menu bar's height unmeasured: every
    # point these cases hover lies more than a menu bar's height inside its
    # hot spot.
    shot() { :; }
    start_display
    start_settings
    dismiss_help "$help_window"
    menu_height=0
    board_from_geometry
else
    start_and_settle
fi
case "$trial" in
frames_reach)
    stayed=0
    tries=4
    for try in $(seq "$tries"); do
        side=left
        [ $((try % 2)) = 0 ] && side=right
        move_to $(board_point "$(eval echo "\$filter_$side")")
        locate_framed_popup "$filter_popup" || fail "hovering the $side filter hot spot showed no popup"
        [ "$try" = 1 ] && shot "$case_name-open"
        # A hand's pace at both ends of what people take: half a second and a
        # whole one, every second path crossing the help window slowly.
        pointer glide $((popup_x + 108)) $((popup_y + 150)) $((try > 2 ? 1000 : 500))
        pointer_x=$((popup_x + 108))
        pointer_y=$((popup_y + 150))
        sleep 0.4
        if popup_shown; then
            stayed=$((stayed + 1))
            leave_and_time "the popup"
        else
            echo "try $try ($side): the popup closed on the way to it"
        fi
    done
    echo "reached and stayed: $stayed of $tries"
    [ "$stayed" = "$tries" ] || fail "only $stayed of $tries reaches across the help window kept the popup"
    ;;
frames_frame)
    move_to $(board_point "$filter_left")
    locate_framed_popup "$filter_popup" || fail "hovering the left filter hot spot showed no popup"
    # From the hot spot onto the popup's left border, and rest there.
    hand_to $((popup_x - 2)) $((popup_y + 170))
    sleep 0.6
    popup_shown || fail "the popup closed with the pointer resting on its border"
    shot "$case_name-border"
    # Across the page onto the title bar, left of its buttons, as a hand
    # that will move it; then the drag.
    hand_to $((popup_x + 108)) $((popup_y + 150))
    hand_to $((popup_x + 40)) $((popup_y - 15))
    sleep 0.6
    popup_shown || fail "the popup closed when the pointer went from its page onto its title bar"
    before="$popup_x $popup_y"
    pointer press
    hand_to $((popup_x + 40 + 150)) $((popup_y - 15 + 60))
    pointer release
    sleep 0.6
    popup_shown || fail "the popup closed when it was dragged by its title bar"
    locate_framed_popup "$filter_popup" || fail "the dragged popup is gone"
    shot "$case_name-dragged"
    echo "page at $before before the drag, at $popup_x $popup_y after"
    [ "$popup_x $popup_y" = "$(( ${before% *} + 150 )) $(( ${before#* } + 60 ))" ] ||
        fail "the drag by 150, 60 moved the page from $before to $popup_x $popup_y"
    leave_and_time "the popup's title bar"
    ;;
frames_connector)
    # A point of the connector's hot spot above the help window.
    move_to $(board_point "100 30")
    locate_framed_popup "$connector_popup" || fail "hovering the connector's hot spot showed no popup"
    read -r cx cy _ _ <<<"${hotspot[ConnectorHighlight]}"
    title_y=$((popup_y - 15))
    [ "$title_y" -lt $((board_y + cy + 161)) ] ||
        fail "the connector popup's title bar (y $title_y) does not lie over its hot spot (board at $board_y)"
    # Onto the title bar from the ring, and later from the page: the page
    # stays, and stays the same window (one made again has flashed).
    hand_to $((popup_x + 40)) "$title_y"
    ids=$(watch_ids "$connector_popup" 2)
    shot "$case_name-title"
    [ "$ids" = "$popup_id" ] || fail "resting on the title bar over the ring, the page went and came: $(echo $ids)"
    hand_to $((popup_x + 60)) $((popup_y + 40))
    hand_to $((popup_x + 40)) "$title_y"
    ids=$(watch_ids "$connector_popup" 1)
    [ "$ids" = "$popup_id" ] || fail "from the page onto the title bar, the page went and came: $(echo $ids)"
    ;;
frames_leave)
    for side in left right; do
        move_to $(board_point "$(eval echo "\$filter_$side")")
        locate_framed_popup "$filter_popup" || fail "hovering the $side filter hot spot showed no popup"
        # Straight down out of the ring and along the board's white, away
        # from the popup: timed from the hand's start, and from its rest.
        from=$(date +%s%3N)
        hand_to $((pointer_x)) $((board_y + 435 + 40))
        rest=$(date +%s%3N)
        wait_gone "$filter_popup" 3 || fail "the popup stayed when the pointer left the $side hot spot"
        gone=$(date +%s%3N)
        echo "$side: closed $((gone - from)) ms after the pointer left the hot spot, $((gone - rest)) ms after it came to rest"
        [ $((gone - from)) -le 2000 ] ||
            fail "the popup closed $((gone - from)) ms after the pointer left, beyond the bound of the way (1.2 s) and a poll"
    done
    # Across the left ring and on over the board in a tenth of a second:
    # gone before the popup's first tick, it leaves no page open.
    # Below the board and up its left side, clear of every hot spot.
    hand_to $((board_x - 60)) $((board_y + 470))
    hand_to $((board_x - 60)) $((board_y + 264))
    wait_gone "$filter_popup" 3 || fail "a popup opened on the way to the start of the pass"
    pointer glide $((board_x + 200)) $((board_y + 264)) 100
    pointer_x=$((board_x + 200))
    sleep 1.5
    no_window "$filter_popup" || fail "a pointer that passed over the ring left its page open"
    ;;
*)
    echo "usage: frames.sh frames_reach|frames_frame|frames_connector|frames_leave BIN_DIR POINTER_CLIENT SHOT_DIR" >&2
    exit 2
    ;;
esac
still_running
echo "PASS: $case_name"
