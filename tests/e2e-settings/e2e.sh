#!/usr/bin/env bash
# End-to-end cases of the Settings program, run inside an X server (xvfb-run)
# with a window manager; the real pointer and keyboard come from xdotool.
# Usage: e2e.sh CASE BIN_DIR SHOT_DIR
#   CASE: start | hover | pin | filterpage | guide | restore | wayland
# Screenshots stay in SHOT_DIR (CASE-*.png) so a person can look at them.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
# shellcheck source=../lib/driver-x11.sh
source "$here/../lib/driver-x11.sh"
# shellcheck source=../lib/cases.sh
source "$here/../lib/cases.sh"
# shellcheck source=../lib/settings.sh
source "$here/../lib/settings.sh"

popup_button() { # Previous|Next|Done → screen point of the filter popup's button
    local left
    case $1 in
    Previous) left=6 ;;
    Next) left=$(((216 - 58) / 2)) ;;
    Done) left=$((216 - 64)) ;;
    esac
    echo $((popup_x + left + 29)) $((popup_y + 414 - 44 + 12))
}

# A pinned popup stays when the pointer goes elsewhere.
expect_pinned() { # window regex what
    move_away
    sleep 0.3
    has_window "$1" || fail "$2: the popup closed when the pointer left; it should be pinned"
}

settings_menu_checked() { # screenshot name → succeeds when the entry is checked
    local x y w h
    main_key alt+s
    read -r x y w h < <(open_menu_geometry -1) || fail "Alt+S opened no menu"
    sleep 0.2
    shot "$1"
    close_menus
    menu_entry_checked "$1" "$x" "$y"
}

case "$case_name" in
start)
    start_and_settle
    # Maximised over the work area.
    state=$(xprop -id "$main" _NET_WM_STATE)
    [[ $state == *_NET_WM_STATE_MAXIMIZED_VERT* && $state == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] ||
        fail "the main window is not maximised: $state"
    # The work area of the first desktop.
    read -r wx wy ww wh _ < <(xprop -root _NET_WORKAREA | sed -E 's/.*= *//; s/,//g')
    read -r cx cy cw ch < <(client_geometry "$main")
    read -r l r t b < <(frame_extents "$main")
    [ "$((cx - l)) $((cy - t)) $((cw + l + r)) $((ch + t + b))" = "$wx $wy $ww $wh" ] ||
        fail "outer window $((cx - l)),$((cy - t)) $((cw + l + r))×$((ch + t + b)), work area $wx,$wy ${ww}×$wh"
    for h in "${!hotspot[@]}"; do
        [ "$(ring_look "$case_name-start" "$h")" = rest ] || fail "$h is not at rest"
    done

    # Menu bar: Alt+F opens the first menu; Right walks through the others and
    # wraps after the fourth. The drop-downs stand under their titles, so their
    # left edges give the order.
    main_key alt+f
    read -r fx _ _ fh < <(open_menu_geometry -1) || fail "Alt+F opened no menu"
    shot start-menu-file
    declare -a menu_x=("$fx") menu_h=("$fh")
    previous=$fx
    for name in settings options help; do
        xdotool key Right
        read -r x _ _ h < <(open_menu_geometry "$previous") || fail "Right after $previous opened no menu"
        sleep 0.15
        shot "start-menu-$name"
        menu_x+=("$x")
        menu_h+=("$h")
        previous=$x
    done
    xdotool key Right
    read -r x _ _ _ < <(open_menu_geometry "$previous") || fail "Right from the last menu opened none"
    [ "$x" = "$fx" ] || fail "the menu bar has more than four menus (fifth at x $x)"
    close_menus
    echo "menus at x ${menu_x[*]}, heights ${menu_h[*]}"
    for i in 1 2 3; do
        [ "${menu_x[i]}" -gt "${menu_x[i - 1]}" ] || fail "menus out of order: x ${menu_x[*]}"
    done
    # File, Settings and Options hold one entry each, Help two: no card list
    # under File and one entry for the two filter hot spots.
    [ "${menu_h[0]}" = "${menu_h[1]}" ] && [ "${menu_h[1]}" = "${menu_h[2]}" ] ||
        fail "File, Settings and Options should be one entry high: ${menu_h[*]}"
    extra=$((2 * menu_h[1] - menu_h[3]))
    [ "$extra" -ge 0 ] && [ "$extra" -le 8 ] ||
        fail "Help should be two entries high and the others one: ${menu_h[*]}"
    # Each title's accelerator opens its own menu.
    i=0
    for key in f s o h; do
        main_key "alt+$key"
        read -r x _ _ _ < <(open_menu_geometry -1) || fail "Alt+$key opened no menu"
        [ "$x" = "${menu_x[i]}" ] || fail "Alt+$key opened the menu at x $x, not ${menu_x[i]}"
        close_menus
        i=$((i + 1))
    done
    ;;

hover)
    start_and_settle
    # Either filter hot spot shows the one popup and lights both.
    hover_filter left
    expect_popup_geometry "$filter_popup" FilterPanel 216 414
    wait_shot hover-left 3 rings_are 'lit|focus' FilterHighlight1 FilterHighlight0
    rings_are rest ConnectorHighlight hover-left || fail "the connector hot spot lit too"
    # Onto the popup: it stays; leaving it closes it and both hot spots rest.
    move_to $((popup_x + 30)) $((popup_y + 30))
    sleep 0.3
    has_window "$filter_popup" || fail "the popup closed when the pointer moved onto it"
    shot hover-on-popup
    move_away
    wait_gone "$filter_popup" || fail "the popup stayed when the pointer left it"
    wait_shot hover-left-closed 3 rings_are rest FilterHighlight1 FilterHighlight0

    hover_filter right
    # The same popup again: one window of that title, shown or hidden, exists.
    [ "$(xdotool search --name "$filter_popup" | wc -l)" = 1 ] || fail "more than one filter popup exists"
    expect_popup_geometry "$filter_popup" FilterPanel 216 414
    wait_shot hover-right 3 rings_are 'lit|focus' FilterHighlight1 FilterHighlight0
    # Leaving the hot spot anywhere but onto the popup closes it.
    move_away
    wait_gone "$filter_popup" || fail "the popup stayed when the pointer left the hot spot"
    wait_shot hover-right-closed 3 rings_are rest FilterHighlight1 FilterHighlight0

    move_to $(board_point "$connector")
    wait_window "$connector_popup" 5 >/dev/null || fail "hovering the connector showed no popup"
    expect_popup_geometry "$connector_popup" ConnectorPanel 194 118
    wait_shot hover-connector 3 rings_are 'lit|focus' ConnectorHighlight
    rings_are rest FilterHighlight1 FilterHighlight0 hover-connector || fail "the filter hot spots lit too"
    move_away
    wait_gone "$connector_popup" || fail "the connector popup stayed when the pointer left"
    wait_shot hover-connector-closed 3 rings_are rest ConnectorHighlight
    ;;

pin)
    start_and_settle
    settings_menu_checked pin-menu-before && fail "the menu entry is checked before any popup opened"
    click_filter left
    expect_popup_geometry "$filter_popup" FilterPanel 216 414
    expect_pinned "$filter_popup" "click"
    wait_shot pin-clicked 3 rings_are 'lit|focus' FilterHighlight1 FilterHighlight0
    settings_menu_checked pin-menu-pinned || fail "the menu entry is not checked while the popup is pinned"
    # The main window is active now: the pinned group shows its lit look.
    wait_shot pin-inactive 3 rings_are lit FilterHighlight1 FilterHighlight0
    # With one entry under Settings, Next and Previous close the popup and
    # open it again, pinned.
    for button in Next Previous; do
        click_at $(popup_button "$button")
        sleep 0.2
        wait_window "$filter_popup" 3 >/dev/null || fail "$button left no filter popup"
        expect_popup_geometry "$filter_popup" FilterPanel 216 414
        expect_pinned "$filter_popup" "$button"
        shot "pin-after-$button"
        settings_menu_checked "pin-menu-after-$button" || fail "the menu entry lost its check after $button"
    done
    click_at $(popup_button Done)
    wait_gone "$filter_popup" || fail "Done did not close the popup"
    move_away
    wait_shot pin-done 3 rings_are rest FilterHighlight1 FilterHighlight0
    settings_menu_checked pin-menu-done && fail "the menu entry is still checked after Done"
    # The connector's popup pins the same way.
    click_at $(board_point "$connector")
    wait_window "$connector_popup" 5 >/dev/null || fail "a click on the connector showed no popup"
    expect_popup_geometry "$connector_popup" ConnectorPanel 194 118
    expect_pinned "$connector_popup" "connector click"
    wait_shot pin-connector 3 rings_are 'lit|focus' ConnectorHighlight
    ;;

filterpage)
    start_and_settle
    click_filter left
    expect_popup_geometry "$filter_popup" FilterPanel 216 414
    move_away
    none=0000000000000000
    all=1111111111111111
    wait_shot filterpage-0-start 3 filter_page_is "jumpers $none boxes $none all 0"
    step=0
    # Each step: what to click, then the page it must leave.
    act() { # box N | jumper N | box all — then the expected state
        local what=$1 which=$2 expected=$3 name
        step=$((step + 1))
        name="filterpage-$step-$what-$which"
        if [ "$what" = box ]; then
            click_at $(filter_box_point "$which")
        else
            click_at $(filter_jumper_point "$which")
        fi
        wait_shot "$name" 3 filter_page_is "$expected"
    }
    f3=0001000000000000
    f3a=0001000000100000
    act box 3 "jumpers $f3 boxes $f3 all p"
    act jumper 10 "jumpers $f3a boxes $f3a all p"
    # Two of sixteen on: "Filter All" switches all on.
    act box all "jumpers $all boxes $all all 1"
    act jumper 10 "jumpers 1111111111011111 boxes 1111111111011111 all p"
    # Fifteen on: "Filter All" switches all off.
    act box all "jumpers $none boxes $none all 0"
    # None on: all on.
    act box all "jumpers $all boxes $all all 1"
    act box all "jumpers $none boxes $none all 0"
    # Unchecking the only checked filter brings "Filter All" back to unchecked.
    act box 3 "jumpers $f3 boxes $f3 all p"
    act box 3 "jumpers $none boxes $none all 0"
    # Eight on count as few: all on.
    for i in 0 1 2 3 4 5 6; do click_at $(filter_box_point $i); done
    act jumper 15 "jumpers 1111111000000001 boxes 1111111000000001 all p"
    act box all "jumpers $all boxes $all all 1"
    # Nine on count as many: all off.
    for i in 0 1 2 3 4 5; do click_at $(filter_box_point $i); done
    act box 6 "jumpers 0000000111111111 boxes 0000000111111111 all p"
    act box all "jumpers $none boxes $none all 0"
    ;;

guide)
    start_display
    start_settings
    help=$(wait_window "$help_window" 5) || fail "the help window did not appear"
    delay=$(($(date +%s%3N) - main_shown_ms))
    echo "help window $delay ms after the main window was seen"
    [ "$delay" -le 2000 ] || fail "the help window came $delay ms after the main window"
    # Scaled by the smaller of 768 / 450 and 1024 / 800.
    read -r _ _ hw hh < <(client_geometry "$help")
    [ "$hw $hh" = "390 177" ] || fail "help window client $hw × $hh, expected 390 × 177"
    # Centred over the main window by their outer rectangles, frames included.
    read -r hx hy _ _ < <(client_geometry "$help")
    read -r hl hr ht hb < <(frame_extents "$help")
    read -r mx my mw mh < <(client_geometry "$main")
    read -r ml mr mt mb < <(frame_extents "$main")
    centred="$((mx - ml + (mw + ml + mr - hw - hl - hr) / 2)) $((my - mt + (mh + mt + mb - hh - ht - hb) / 2))"
    [ "$((hx - hl)) $((hy - ht))" = "$centred" ] ||
        fail "help window frame at $((hx - hl)),$((hy - ht)), centred would be $centred"
    for _ in $(seq 30); do
        shot guide-help
        (locate_board guide-help && board_painted guide-help) 2>/dev/null && break
        sleep 0.1
    done
    locate_board guide-help
    remember_rest guide-help
    # The header line stands at the top of the client area, above the board.
    read -r cx cy cw ch < <(client_geometry "$main")
    dark=$(region guide-help "$cx" $((board_y - board_top)) "$cw" $((board_top - 10)) |
        awk '($1 + $2 + $3) / 3 < 128 { n++ } END { print n + 0 }')
    echo "header: $dark dark pixels above the board"
    [ "$dark" -ge 40 ] || fail "no header text above the board"
    # Enter clicks Start: the help window hides and the first hot spot's
    # popup opens pinned with its menu entry checked.
    keys_to "$help" Return
    wait_gone "$help_window" || fail "Enter did not hide the help window"
    wait_window "$filter_popup" 5 >/dev/null || fail "Start opened no filter popup"
    expect_popup_geometry "$filter_popup" FilterPanel 216 414
    expect_pinned "$filter_popup" "Start"
    wait_shot guide-started 3 rings_are 'lit|focus' FilterHighlight1 FilterHighlight0
    settings_menu_checked guide-menu || fail "the menu entry is not checked after Start"
    # Help › How to use this program shows the window again; Esc clicks Start too.
    click_at $(popup_button Done)
    wait_gone "$filter_popup" || fail "Done did not close the popup"
    main_key alt+h o
    help=$(wait_window "$help_window" 5) || fail "Help › How to use this program showed no help window"
    shot guide-help-again
    keys_to "$help" Escape
    wait_gone "$help_window" || fail "Esc did not hide the help window"
    wait_window "$filter_popup" 5 >/dev/null || fail "Esc opened no filter popup"
    expect_pinned "$filter_popup" "Start by Esc"
    shot guide-started-by-esc
    ;;
restore)
    # A window the user minimised comes back, mapped and not iconic, when the
    # Help menu asks for it.
    start_display
    start_settings
    help=$(wait_window "$help_window" 5) || fail "the help window did not appear"
    main_key alt+h t
    tech=$(wait_window '^Technical Support$' 5) || fail "Help › Technical Support showed no window"
    for entry in "o $help" "t $tech"; do
        read -r key id <<<"$entry"
        xdotool windowminimize --sync "$id"
        poll 3 eval '[ "$(wm_state "$id")" = Iconic ]' || fail "window $id did not become iconic"
        shot "restore-minimised-$key"
        main_key alt+h "$key"
        poll 3 shown_normal "$id" ||
            fail "Help › $key left window $id $(wm_state "$id"), not shown normally"
        shot "restore-shown-$key"
    done
    ;;

wayland)
    # With a Wayland display announced as well, and no platform chosen, the
    # program runs on X11 and says so once.
    start_display
    move_away
    env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=tarvik-test-no-wayland "$bin/Settings" 2>"$work/err" &
    settings_pid=$!
    pids+=("$settings_pid")
    main=$(wait_window '^Setup$') || fail "Settings showed no window on X11: $(cat "$work/err")"
    notes=$(grep -c 'running on X11' "$work/err" || true)
    [ "$notes" = 1 ] || fail "expected one note about X11 on stderr, got: $(cat "$work/err")"
    shot wayland-start
    # No display that answers at all: one line naming what was tried, and an
    # ordinary failure, not the toolkit's abort.
    for wayland in "" tarvik-test-no-wayland; do
        status=0
        env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:9977 XDG_RUNTIME_DIR="$work" \
            ${wayland:+WAYLAND_DISPLAY=$wayland} timeout 20 "$bin/Settings" \
            >"$work/out" 2>"$work/err" || status=$?
        [ "$status" = 1 ] || fail "without a display Settings ended with $status: $(cat "$work/err")"
        [ "$(wc -l <"$work/err")" = 1 ] && grep -q '":9977"' "$work/err" ||
            fail "expected one line naming the X display :9977, got: $(cat "$work/err")"
        echo "no display (Wayland ${wayland:-unset}): $(cat "$work/err")"
    done
    ;;
*)
    echo "usage: e2e.sh start|hover|pin|filterpage|guide|restore|wayland BIN_DIR SHOT_DIR" >&2
    exit 2
    ;;
esac
still_running
echo "PASS: $case_name (screenshots in $shots)"
