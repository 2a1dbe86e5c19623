#!/usr/bin/env bash
# Settings under a real Wayland compositor: sway, headless, with XWayland, the
# program on X11 as it chooses there, and foot as a native Wayland window on
# the same output. The pointer is moved by our virtual-pointer client; the X
# side is read with xdotool/xwininfo on XWayland's display, the compositor's
# side with swaymsg, the screen with grim. run.sh starts this as an
# unprivileged user (sway refuses root).
# Usage: cases.sh CASE BIN_DIR POINTER_CLIENT SHOT_DIR
#   tiled:  the board whole when sway tiles Setup and the help window
#   place:  the filter popup opens at its place by the board, from either
#           filter hot spot
#   reach:  from either filter hot spot a hand-paced path reaches the popup
#   native_hover:  leaving a hot spot or its popup onto a native Wayland
#                  window closes a hover popup, and none opens while the
#                  pointer rests there
#   native_pinned: the same ways out leave a pinned popup open
#   exit:   File › Exit, clicked, ends the process with a popup pinned
# Screenshots stay in SHOT_DIR (CASE-*.png) so a person can look at them.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
pointer_client=$3
set -- "$1" "$2" "$4"
# shellcheck source=../lib/driver-sway.sh
source "$here/../lib/driver-sway.sh"
# shellcheck source=../lib/cases.sh
source "$here/../lib/cases.sh"
# shellcheck source=../lib/settings.sh
source "$here/../lib/settings.sh"

help_title=${help_window:1:-1}

# The help window stays where sway tiles it: Setup on the left half of the
# output, the help window on the right (their title bars are sway's, outside
# the windows).
help_tiled() {
    local half=$((screen_w / 2))
    tiled_at() { # title x
        [ "$(sway_view "$1" 2>/dev/null | cut -d" " -f1,3,5,6)" = "$2 $half tiled 1" ]
    }
    poll 20 tiled_at Setup 0 || fail "Setup is not tiled on the left half: $(sway_view Setup)"
    poll 20 tiled_at "$help_title" "$half" ||
        fail "the help window is not tiled on the right half: $(sway_view "$help_title")"
    # Setup is drawn at its tiled size before the board is looked at.
    poll 10 eval '[ "$(client_geometry "$main" | cut -d" " -f3)" -le "$half" ]' ||
        fail "Setup is $(client_geometry "$main") on the X side, tiled $(sway_view Setup)"
    echo "tiled: Setup $(sway_view Setup); help $(sway_view "$help_title")"
}

# Whether the popup found last is still shown: asked of its window itself, as
# a search of the whole tree fails when another window goes meanwhile.
popup_shown() { [[ $(xwininfo -id "$popup_id" 2>/dev/null) == *"Map State: IsViewable"* ]]; }

# Whether XWayland has the pointer over the popup.
pointer_on_popup() {
    local under
    read -r _ _ under < <(x_pointer)
    [ "$under" = "$popup_id" ]
}

# A native Wayland window, floating at x y with the given size.
native_window() { # name x y width height
    local title="native $1" at="$2 $3"
    foot --app-id="tarvik-native-$1" --title="$title" cat >/dev/null 2>&1 &
    pids+=("$!")
    poll 10 sway_view "$title" >/dev/null || fail "foot showed no window \"$title\""
    swaymsg "[title=\"^$title\$\"] resize set $4 $5, move absolute position $2 $3" >/dev/null
    poll 5 eval '[ "$(sway_view "$title" | cut -d" " -f1,2,5)" = "$at floating" ]' ||
        fail "the native window $1 is at $(sway_view "$title"), not $2,$3 floating"
    echo "native window $1: $(sway_view "$title")"
}

case "$case_name" in
tiled)
    help_step=help_tiled
    start_and_settle
    wait_shot tiled-board 5 board_is_photo
    ;;
place)
    help_step=help_aside
    start_and_settle
    # sway puts every floating window where it likes (the middle of the
    # output), whatever place an X client asks for, by design: a popup
    # opens in front of the board, on its output, where the pointer goes
    # on to reach it (the reach case).
    for side in left right; do
        hover_filter "$side"
        read -r x y w h < <(client_geometry "$popup_id")
        [ "$w $h" = "216 414" ] || fail "the popup's client is $w × $h, not 216 × 414"
        [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_w" ] &&
            [ $((y + h)) -le "$screen_h" ] || fail "the popup at $x,$y is not wholly on the output"
        popup_in_front() { [ "$(sway_view "Manual Filter Selection" | cut -d" " -f5)" = floating ]; }
        poll 5 popup_in_front || fail "the popup is not a floating window: $(sway_view "Manual Filter Selection")"
        echo "$side filter popup: client at $x,$y; the board at $board_x,$board_y"
        shot "place-$side"
        move_away
        wait_gone "$filter_popup" || fail "the popup stayed when the pointer left the hot spot"
    done
    ;;
reach)
    help_step=help_aside
    start_and_settle
    for side in left right; do
        hover_filter "$side"
        wait_shot "reach-$side" 3 rings_are 'lit|focus' FilterHighlight1 FilterHighlight0
        # On to the popup at a hand's pace, wherever it opened.
        move_to $(popup_inside)
        sleep 0.3
        popup_shown || fail "the popup closed on the way from the $side hot spot to it"
        pointer_on_popup || fail "XWayland has the pointer at $(x_pointer), not over the popup"
        shot "reach-$side-reached"
        move_away
        wait_gone "$filter_popup" || fail "the popup stayed when the pointer left it"
    done
    ;;
native_hover)
    help_step=help_aside
    start_and_settle
    # A native window borders the left filter hot spot on its left.
    native_window left $((board_x - 160)) $((board_y + 200)) 160 120
    hover_filter left
    hand_to $((board_x - 60)) $((board_y + 260))
    wait_gone "$filter_popup" || fail "the hover popup stayed when the pointer left its hot spot onto a native window"
    shot native_hover-spot
    # A second one borders the popup on its right, where the connector hot
    # spot lies beneath: the pointer leaves the popup onto it.
    native_window right $((popup_x + 216)) $((popup_y + 100)) 160 120
    hover_filter left
    move_to $(popup_inside)
    sleep 0.3
    popup_shown || fail "the popup closed on the way from its hot spot to it"
    hand_to $((popup_x + 216 + 60)) $((popup_y + 160))
    wait_gone "$filter_popup" || fail "the hover popup stayed when the pointer left it onto a native window"
    # While the pointer rests there no popup opens: XWayland still has it
    # where it left the X windows, over the board, but it is not there.
    sleep 1
    shot native_hover-popup
    for popup in "$connector_popup" "$filter_popup"; do
        poll 1 has_window "$popup" &&
            fail "${popup:1:-1} opened while the pointer rests on the native window (XWayland has it at $(x_pointer))"
    done
    # Back from the native window onto the hot spot the X server had it
    # over all along: its popup opens as for any hand.
    hand_to $(board_point "$connector")
    wait_window "$connector_popup" 5 >/dev/null ||
        fail "coming back onto the connector hot spot opened no popup"
    ;;
native_pinned)
    help_step=help_aside
    start_and_settle
    native_window left $((board_x - 160)) $((board_y + 200)) 160 120
    click_filter left
    native_window right $((popup_x + 216)) $((popup_y + 100)) 160 120
    # Leaving the hot spot onto the native window beside it.
    hand_to $((board_x - 60)) $((board_y + 260))
    sleep 0.5
    popup_shown || fail "the pinned popup closed when the pointer left its hot spot onto a native window"
    shot native_pinned-spot
    # Leaving the popup onto the native window beside it.
    move_to $(popup_inside)
    hand_to $((popup_x + 216 + 60)) $((popup_y + 160))
    sleep 0.5
    popup_shown || fail "the pinned popup closed when the pointer left it onto a native window"
    shot native_pinned-popup
    ;;
exit)
    help_step=help_aside
    start_and_settle
    click_filter left
    move_away
    sleep 0.3
    popup_shown || fail "the popup closed when the pointer left; it should be pinned"
    # File is the menu bar's first title, left in the bar above the board;
    # its menu holds Exit alone.
    read -r cx cy _ _ < <(client_geometry "$main")
    click_at $((cx + 16)) $(((cy + board_y - board_top) / 2))
    read -r mx my mw mh < <(open_menu_geometry -1) || fail "a click on File opened no menu"
    shot exit-menu
    click_at $((mx + mw / 2)) $((my + mh / 2))
    exit_ended
    ;;
*)
    echo "usage: cases.sh tiled|place|reach|native_hover|native_pinned|exit BIN_DIR POINTER_CLIENT SHOT_DIR" >&2
    exit 2
    ;;
esac
still_running
echo "PASS: $case_name"
