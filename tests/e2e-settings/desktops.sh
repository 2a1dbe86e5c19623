#!/usr/bin/env bash
# Settings on desktops other than one maximised window on one screen, under
# Xvfb with openbox: `desktops.sh CASE BIN_DIR SHOT_DIR`.
#   monitors     two monitors side by side (a 2560 × 1024 screen split with
#                xrandr --setmonitor): popups open by the board on the
#                monitor that shows it, and never straddle the two
#   restored     a restored window moved about, also partly off the screen:
#                popups by the board, the help window centred over Setup, a
#                popup the person moved stays there while the board stays;
#                popups ask for no minimise or maximise
#   narrow       the window narrowed in one step and grown back: the board
#                drawn whole, and its hot spots still open their popups
#   narrowscreen a screen narrower than the board's design place
set -euo pipefail
here=$(dirname "$(realpath "$0")")
# shellcheck source=../lib/driver-x11.sh
source "$here/../lib/driver-x11.sh"
# shellcheck source=../lib/cases.sh
source "$here/../lib/cases.sh"
# shellcheck source=../lib/settings.sh
source "$here/../lib/settings.sh"

# The board's edges as the screenshot shows them, within a few pixels of where
# the window's geometry puts them: the toolkit may centre by a frame it has not
# yet heard has changed (a window just maximised loses its borders).
board_edges() { # screenshot
    board_from_geometry
    local i rgb
    i=0
    while read -r rgb; do
        [ "$rgb" != "255 255 255" ] && board_x=$((board_x - 4 + i)) && break
        i=$((i + 1))
    done < <(region "$1" $((board_x - 4)) $((board_y + 217)) 9 1)
    i=0
    while read -r rgb; do
        [ "$rgb" != "255 255 255" ] && board_y=$((board_y - 4 + i)) && break
        i=$((i + 1))
    done < <(region "$1" $((board_x + 300)) $((board_y - 4)) 1 9)
}

board_whole() { # screenshot
    board_edges "$1"
    board_is_photo "$1"
}

# Puts Setup's client area at `x y width height` (as wmctrl places windows
# under openbox), restored, or maximised on the monitor that holds that
# rectangle's corner.
place_main() { # x y width height [maximised]
    wmctrl -i -r "$main" -b remove,maximized_vert,maximized_horz
    wmctrl -i -r "$main" -e "0,$1,$2,$3,$4"
    [ "${5:-}" = maximised ] && wmctrl -i -r "$main" -b add,maximized_vert,maximized_horz
    local want
    if [ "${5:-}" = maximised ]; then
        want=$(work_area_at "$1" "$2")
    else
        want="$1 $2 $3 $4"
    fi
    outer_is() { # the outer rectangle when maximised, else the client area
        local cx cy cw ch l r t b
        read -r cx cy cw ch < <(client_geometry "$main")
        if [ "${5:-}" = maximised ]; then
            read -r l r t b < <(frame_extents "$main")
            cx=$((cx - l)) cy=$((cy - t)) cw=$((cw + l + r)) ch=$((ch + t + b))
        fi
        [ "$cx $cy $cw $ch" = "$want" ]
    }
    poll 5 outer_is "$@" || fail "Setup did not come to $want: $(client_geometry "$main")"
    board_from_geometry
    # The board re-centres and is drawn whole where the screen shows it.
    if [ "$board_x" -ge 0 ] && [ "$board_y" -ge 0 ] && [ $((board_x + 600)) -le "$screen_w" ] &&
        [ $((board_y + 435)) -le "$screen_h" ]; then
        wait_shot "$case_name-placed" 5 board_whole
        board_edges "$case_name-placed"
    fi
}

# Hovers a hot spot: its popup opens by the board, wholly on the board's
# monitor; then the pointer goes away and the popup closes.
hover_opens_by_board() { # board point, window regex, panel, client width, client height
    move_to $(board_point "$1")
    wait_window "$2" 5 >/dev/null || fail "hovering $1 showed no popup"
    expect_popup_geometry "$2" "$3" "$4" "$5"
    local px py pw ph ax ay aw ah
    read -r px py pw ph <<<"$popup_outer"
    read -r ax ay aw ah < <(work_area_at $((board_x + 300)) $((board_y + 217)))
    [ "$px" -ge "$ax" ] && [ "$py" -ge "$ay" ] && [ $((px + pw)) -le $((ax + aw)) ] &&
        [ $((py + ph)) -le $((ay + ah)) ] ||
        fail "$3 popup at $popup_outer, outside the board's monitor $ax,$ay ${aw}×$ah"
    move_away
    wait_gone "$2" || fail "the $3 popup stayed after the pointer left"
}

# Every hot spot that the screen shows where the window stands now.
hover_every_hot_spot() {
    local spot x y
    for spot in "$filter_left|$filter_popup|FilterPanel 216 414" \
        "$filter_right|$filter_popup|FilterPanel 216 414" \
        "$connector|$connector_popup|ConnectorPanel 194 118"; do
        IFS='|' read -r point popup panel <<<"$spot"
        read -r x y < <(board_point "$point")
        if [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ "$x" -lt "$screen_w" ] && [ "$y" -lt "$screen_h" ]; then
            # shellcheck disable=SC2086
            hover_opens_by_board "$point" "$popup" $panel
        fi
    done
}

case "$case_name" in
monitors)
    # Before the window manager starts, which reads the monitors then.
    server_up() { xprop -root >/dev/null 2>&1; }
    poll 10 server_up || fail "the X server $DISPLAY does not answer"
    xrandr --setmonitor tarvik-left 1280/338x1024/270+0+0 screen >/dev/null
    xrandr --setmonitor tarvik-right 1280/338x1024/270+1280+0 none >/dev/null
    [ "$(monitors | wc -l)" = 2 ] || fail "two monitors expected: $(monitors | tr '\n' ';')"
    start_and_settle
    # The right-hand monitor first: every popup is built there.
    place_main 1400 100 1000 800 maximised
    hover_every_hot_spot
    # Moved to the left-hand one, the popups shown again follow the board.
    place_main 100 100 1000 800 maximised
    hover_every_hot_spot
    # Restored so that the board stands on the left-hand monitor and the
    # popups, beside it, would pass onto the right-hand one: they are kept on
    # the left-hand monitor, against its inner edge.
    place_main 729 100 1000 800
    [ $((board_x + 300)) -lt 1280 ] || fail "the board's centre is not on the left monitor"
    hover_every_hot_spot
    ;;

restored)
    start_and_settle
    for place in "200 120 1000 860" "40 300 900 700" "-300 400 1000 860" "700 -200 1000 860"; do
        place_main $place
        hover_every_hot_spot
    done

    # A popup that the person moved stays where they put it while the board
    # stays put, and keeps that place beside the board once the window moves.
    place_main 200 120 1000 860
    click_at $(board_point "$filter_right")
    expect_popup_geometry "$filter_popup" FilterPanel 216 414
    put_x=$((popup_x + 60)) put_y=$((popup_y - 40)) put_board="$board_x $board_y"
    wmctrl -i -r "$(visible_window "$filter_popup")" -e "0,$put_x,$put_y,-1,-1"
    popup_at() { # client x y
        local id x y
        id=$(visible_window "$filter_popup") && [ -n "$id" ] &&
            read -r x y _ _ < <(client_geometry "$id") && [ "$x $y" = "$1 $2" ]
    }
    poll 5 popup_at "$put_x" "$put_y" || fail "the popup did not move"
    keys_to "$(visible_window "$filter_popup")" Escape
    wait_gone "$filter_popup" || fail "Esc did not close the pinned popup"
    hover_shows_popup_at() { # what
        move_away
        move_to $(board_point "$filter_right")
        wait_window "$filter_popup" 5 >/dev/null || fail "hovering showed no popup $1"
        poll 5 popup_at "$put_x" "$put_y" ||
            fail "$1, shown at $(client_geometry "$(visible_window "$filter_popup")"), not at $put_x,$put_y"
        move_away
        wait_gone "$filter_popup" || fail "the popup stayed after the pointer left"
    }
    hover_shows_popup_at "again, where it was put"
    place_main 260 100 1000 860
    read -r bx by <<<"$put_board"
    put_x=$((put_x + board_x - bx)) put_y=$((put_y + board_y - by))
    hover_shows_popup_at "after the window moved, beside the board"

    # A tool window: the popup asks for no minimise or maximise (Motif hints:
    # flags, functions, decorations).
    click_at $(board_point "$filter_right")
    popup=$(wait_window "$filter_popup" 5) || fail "a click showed no popup"
    read -r _ functions decorations _ < <(xprop -id "$popup" _MOTIF_WM_HINTS |
        sed -E 's/.*= *//; s/,//g')
    [ $((functions & 0x18)) = 0 ] && [ $((decorations & 0x60)) = 0 ] ||
        fail "the popup asks for minimise or maximise: functions $functions, decorations $decorations"
    keys_to "$popup" Escape
    wait_gone "$filter_popup" || fail "Esc did not close the pinned popup"

    # The help window opens centred over Setup.
    main_key alt+h o
    help=$(wait_window "$help_window" 5) || fail "Help › Instructions showed no help window"
    help_centred() {
        local mx my mw mh hx hy hw hh l r t b
        read -r mx my mw mh < <(client_geometry "$main")
        read -r l r t b < <(frame_extents "$main")
        mx=$((mx - l)) my=$((my - t)) mw=$((mw + l + r)) mh=$((mh + t + b))
        read -r hx hy hw hh < <(client_geometry "$help")
        read -r l r t b < <(frame_extents "$help")
        hx=$((hx - l)) hy=$((hy - t)) hw=$((hw + l + r)) hh=$((hh + t + b))
        echo "help at $hx,$hy ${hw}×$hh over Setup at $mx,$my ${mw}×$mh"
        [ $((2 * hx + hw - 2 * mx - mw)) -ge -1 ] && [ $((2 * hx + hw - 2 * mx - mw)) -le 1 ] &&
            [ $((2 * hy + hh - 2 * my - mh)) -ge -1 ] && [ $((2 * hy + hh - 2 * my - mh)) -le 1 ]
    }
    poll 5 help_centred || fail "the help window is not centred over Setup: $(help_centred)"
    ;;

narrow)
    start_and_settle
    board_whole "$case_name-start" || fail "the maximised board is not whole"
    # In one step each, as tiling and snapping desktops resize.
    for size in "700 900" "620 800" "1280 1024"; do
        read -r w h <<<"$size"
        if [ "$w" = "$screen_w" ]; then
            place_main 0 0 "$w" "$h" maximised
        else
            place_main 0 0 "$w" "$h"
        fi
        shot "$case_name-${w}x$h"
    done
    place_main 0 0 700 900
    hover_every_hot_spot
    ;;

narrowscreen)
    start_and_settle
    wait_shot "$case_name-start" 5 board_whole
    hover_every_hot_spot
    ;;

*)
    echo "usage: desktops.sh monitors|restored|narrow|narrowscreen BIN_DIR SHOT_DIR" >&2
    exit 2
    ;;
esac
still_running
echo "PASS: $case_name (screenshots in $shots)"
