#!/usr/bin/env bash
# Settings as a native Wayland client (QT_QPA_PLATFORM=wayland) without
# XWayland, under sway or GNOME's mutter: the program learns no global pointer
# position and cannot place its windows; the compositor puts every popup
# where it likes. Under sway the pointer is moved by our virtual-pointer
# client, windows are read from sway's tree, the screen with grim; under
# mutter (cases named mutter_nox_*), by our remote-desktop client, from
# mutter's log and from its screen cast. run.sh starts this as an
# unprivileged user.
# Usage: no-x.sh [mutter_]CASE BIN_DIR POINTER_CLIENT SHOT_DIR
#   nox_hover: hovering either filter hot spot opens the popup; leaving the
#              hot spot for elsewhere closes it
#   nox_reach: hand-paced paths from a hot spot reach its popup wherever the
#              compositor put it, and it stays; leaving it closes it
#   nox_pin:   a click pins the popup: leaving the hot spot and the popup
#              keeps it
#   nox_exit:  File › Exit, clicked, ends the process with a popup pinned
#   nox_frame: (mutter) the popup's frame, which the toolkit draws: a hand
#              resting on its border, or gone from its page onto its title
#              bar, keeps it; leaving the frame closes it
#   nox_sample: Tarvik_16 starts and shows the simulated card's inputs
set -euo pipefail
here=$(dirname "$(realpath "$0")")
pointer_client=$3
trial=${1#mutter_}
compositor=sway
[ "$trial" = "$1" ] || compositor=mutter
set -- "$1" "$2" "$4"
if [ "$compositor" = mutter ]; then
    # shellcheck source=../lib/driver-mutter.sh
    source "$here/../lib/driver-mutter.sh"
else
    sway_native=1
    # shellcheck source=../lib/driver-sway.sh
    source "$here/../lib/driver-sway.sh"
fi
# shellcheck source=../lib/cases.sh
source "$here/../lib/cases.sh"
# The compositor's own list of windows (windows-mutter.sh under mutter).
# shellcheck source=../lib/windows-sway.sh
source "$here/../lib/windows-$compositor.sh"
# shellcheck source=../lib/settings.sh
source "$here/../lib/settings.sh"

# Under sway the help window goes to another workspace (help_aside); mutter's
# driver leaves it where mutter put it.
[ "$compositor" = sway ] && help_step=help_aside

popup_shown() { window_shown "$popup_id"; }
# Leaves for the output's corner and reports how long the popup took to go.
leave_and_time() { # what was left
    local from
    move_away
    from=$(date +%s%3N)
    wait_gone "$filter_popup" || fail "the popup stayed when the pointer left $1"
    echo "closed $(($(date +%s%3N) - from)) ms after the pointer arrived away from $1"
}

# Whether the lamp at client point x y of window `id` is lit in a screenshot.
lamp_lit() { # screenshot id x y
    local ox oy
    read -r ox oy _ _ < <(client_geometry "$2") || return 1
    [ "$(pixel "$1" $((ox + $3)) $((oy + $4)))" = "0 128 0" ]
}

if [ "$trial" = nox_sample ]; then
    start_display
    export ORVANE_SIM_STATE=$XDG_RUNTIME_DIR/card-state
    "$bin/orvane-sim" reset >/dev/null
    "$bin/orvane-sim" inputs 0x8001 >/dev/null
    "$bin/Tarvik_16" &
    pids+=("$!")
    sample=$(wait_window '^Tarvik Family Sample Program$' 30) || fail "Tarvik_16 showed no window"
    read -r _ _ w h < <(client_geometry "$sample") || fail "Tarvik_16's window went at once"
    # sway tiles it over the output, mutter shows it at its own size: room
    # for the whole layout at least.
    [ "$w" -ge 346 ] && [ "$h" -ge 322 ] || fail "Tarvik_16's window is $w × $h, less than 346 × 322"
    # Inputs 0 and 15 set: their lamps light at the first poll, a second
    # after the start; input 1 stays dark.
    shows_card() {
        lamp_lit "$1" "$sample" 20 34 && lamp_lit "$1" "$sample" 20 290 &&
            ! lamp_lit "$1" "$sample" 20 50
    }
    wait_shot "$case_name-card" 10 shows_card
    kill -0 "${pids[-1]}" || fail "Tarvik_16 ended by itself"
    echo "PASS: $case_name"
    exit 0
fi

if [ "$trial" = nox_exit ] && [ -n "${ASAN_OPTIONS:-}" ]; then
    # What this case checks is the exit and its status. Under the sanitizers
    # the native Wayland client's exit now and then leaves 128 bytes that the
    # sanitizers' own runtime took (reported once in libubsan, once in a
    # module LeakSanitizer could not name, which no suppression can match);
    # leaks at exit stay checked in the X11 and XWayland exit cases.
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
start_and_settle
case "$trial" in
nox_hover)
    for side in left right; do
        hover_filter "$side"
        wait_shot "$case_name-$side" 3 rings_are 'lit|focus' FilterHighlight1 FilterHighlight0
        echo "$side: popup at $popup_x,$popup_y; the board at $board_x,$board_y"
        leave_and_time "the $side hot spot"
    done
    ;;
nox_reach)
    stayed=0
    tries=6
    for try in $(seq "$tries"); do
        side=left
        [ $((try % 2)) = 0 ] && side=right
        hover_filter "$side"
        if [ "$compositor" = mutter ]; then
            # mutter stands the popup in the output's top left corner: the
            # line from the right hot spot to its middle runs over the
            # connector's ring, which opens the connector's page instead (as
            # on X11). A hand makes for the popup's nearest part.
            hand_to $(popup_nearest "$pointer_x" "$pointer_y")
        else
            hand_to $(popup_inside)
        fi
        sleep 0.4
        if popup_shown; then
            stayed=$((stayed + 1))
            [ "$try" = 1 ] && shot "$case_name-reached"
            leave_and_time "the popup"
        else
            echo "try $try ($side): the popup closed on the way to it"
        fi
    done
    echo "reached and stayed: $stayed of $tries"
    [ "$stayed" = "$tries" ] || fail "only $stayed of $tries hand-paced reaches kept the popup"
    ;;
nox_pin)
    click_filter left
    move_away
    sleep 0.5
    popup_shown || fail "the pinned popup closed when the pointer left its hot spot"
    hand_to $(popup_inside)
    move_away
    sleep 0.5
    popup_shown || fail "the pinned popup closed when the pointer left it"
    shot "$case_name-kept"
    ;;
nox_frame)
    [ "$compositor" = mutter ] || fail "nox_frame is for mutter, where the toolkit draws the frames"
    read -r frame_l frame_r frame_t _ < <(frame_extents)
    hover_filter left
    # Along the board's white onto the popup's right border, and rest there.
    hand_to $((popup_x + 216 + frame_r - 2)) $((popup_y + 170))
    sleep 0.6
    popup_shown || fail "the popup closed with the pointer resting on its border"
    shot "$case_name-border"
    hand_to $(popup_inside)
    # Onto the title bar, left of its buttons, as a hand that will move it.
    hand_to $((popup_x - frame_l + 60)) $((popup_y - frame_t / 2))
    sleep 0.6
    popup_shown || fail "the popup closed when the pointer went from its page onto its title bar"
    leave_and_time "the popup's title bar"
    ;;
nox_exit)
    click_filter left
    move_away
    sleep 0.3
    popup_shown || fail "the popup closed when the pointer left; it should be pinned"
    # File is the menu bar's first title; its menu, which the compositor
    # does not list, drops below it with Exit alone.
    read -r cx cy _ _ < <(client_geometry "$main") || fail "Setup's window went before File was clicked"
    click_at $((cx + 16)) $((cy + menu_height / 2))
    sleep 0.5
    shot "$case_name-menu"
    click_at $((cx + 30)) $((cy + menu_height + 12))
    exit_ended
    ;;
*)
    echo "usage: no-x.sh [mutter_]nox_hover|nox_reach|nox_pin|nox_exit|nox_sample|mutter_nox_frame BIN_DIR POINTER_CLIENT SHOT_DIR" >&2
    exit 2
    ;;
esac
still_running
echo "PASS: $case_name"
