#!/usr/bin/env bash
# Settings by keyboard alone, and its way out, run inside an X server
# (xvfb-run) with openbox; keys and the pointer come from xdotool.
# Usage: keyboard.sh CASE BIN_DIR SHOT_DIR
#   keys:     every page, a filter ticked, pages closed, help and support,
#             with keys sent to whatever window has the focus
#   exit:     File › Exit with two popups pinned and the help and support
#             windows shown, in several orders of opening, several times over
#   closebox: the same, closing the main window by its close box
#   signal:   the same, ended by SIGTERM
# Screenshots stay in SHOT_DIR (CASE-*.png) so a person can look at them.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
# shellcheck source=../lib/driver-x11.sh
source "$here/../lib/driver-x11.sh"
# shellcheck source=../lib/cases.sh
source "$here/../lib/cases.sh"
# shellcheck source=../lib/settings.sh
source "$here/../lib/settings.sh"

# Keys go to the window that has the focus, as a person's keyboard does:
# no test-side activation.
keys() { xdotool key --clearmodifiers --delay 60 "$@"; }

active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# The window titled `regex` went away by `key` and the main window has the focus again.
closed_to_main() { # regex key what
    wait_gone "$1" || fail "$2 did not close $3"
    poll 5 active_is "$main" || fail "after $2 on $3 the focus is not on the main window"
}
# Waits until the window titled `regex` is shown and has the focus; prints its id.
wait_active() { # regex what
    local id
    id=$(wait_window "$1" 5) || fail "$2: no window $1"
    poll 5 active_is "$id" || fail "$2: $1 is shown but the focus is on $(xdotool getactivewindow getwindowname 2>/dev/null)"
    echo "$id"
}

none=0000000000000000
page() { # filters ticked as a 16-character 0/1 string, and the "Filter All" look
    echo "jumpers $1 boxes $1 all $2"
}

# One start of Settings with the filter and connector popups pinned and the
# help window shown, opened in `order`; then `how` closes the main window.
# Succeeds when the process ends with status 0 within 10 s.
exit_trial() { # trial order how
    local trial=$1 order=$2 how=$3 what status cx cy cw l r t
    start_settings
    # Put away as its close box does, through the window manager: not Start,
    # as the order below decides what opens when. (Alt+F4 by keyboard is the
    # closekey trials' own, on the main window.)
    dismiss_help "$help_window"
    for what in $order; do
        case $what in
        filter)
            main_key alt+s f
            wait_window "$filter_popup" 5 >/dev/null || fail "trial $trial: Alt+S F showed no filter popup"
            ;;
        connector)
            main_key alt+o c
            wait_window "$connector_popup" 5 >/dev/null || fail "trial $trial: Alt+O C showed no connector popup"
            ;;
        help)
            main_key alt+h o
            wait_window "$help_window" 5 >/dev/null || fail "trial $trial: Help › How to use showed nothing"
            ;;
        support)
            main_key alt+h t
            wait_window "$support_window" 5 >/dev/null || fail "trial $trial: Help › Technical Support showed nothing"
            ;;
        esac
    done
    for what in "$filter_popup" "$connector_popup" "$help_window" "$support_window"; do
        has_window "$what" || fail "trial $trial ($order): $what is not shown before closing"
    done
    shot "$case_name-$trial-before"
    case $how in
    menu) main_key alt+f e ;;
    closekey) main_key alt+F4 ;; # openbox's close, as the close box sends it
    sigterm) kill -TERM "$settings_pid" ;; # a logout or a service stop
    closebox)
        # The close button is the rightmost of openbox's title bar buttons.
        read -r cx cy cw _ < <(client_geometry "$main")
        read -r l r t _ < <(frame_extents "$main")
        xdotool windowactivate --sync "$main"
        click_at $((cx + cw + r - 12)) $((cy - t / 2))
        ;;
    esac
    if ! poll 10 ended "$settings_pid"; then
        shot "$case_name-$trial-left-running"
        kill "$settings_pid" 2>/dev/null || true
        wait "$settings_pid" 2>/dev/null || true
        echo "trial $trial ($order, $how): the process was still running 10 s later"
        return 1
    fi
    status=0
    wait "$settings_pid" || status=$?
    # SIGTERM ends it through its event loop with every window open, and then
    # by the signal itself, as a shell expects.
    expected=0
    [ "$how" != sigterm ] || expected=143
    [ "$status" = "$expected" ] || {
        echo "trial $trial ($order, $how): ended with status $status"
        return 1
    }
    echo "trial $trial ($order, $how): ended"
    move_away
}

# Runs the trials over every order of opening, `rounds` times; fails when any
# left the process running.
exit_trials() { # rounds how...
    local rounds=$1 failed=0 trial=0 order how
    shift
    for _ in $(seq "$rounds"); do
        for order in "filter connector help support" "help filter support connector" \
            "connector support help filter" "support connector filter help" \
            "filter help connector support" "connector filter support help"; do
            for how in "$@"; do
                trial=$((trial + 1))
                exit_trial "$trial" "$order" "$how" || failed=$((failed + 1))
            done
        done
    done
    [ "$failed" = 0 ] || fail "$failed of $trial trials did not end the process"
}

case "$case_name" in
keys)
    start_display
    # Parked off the hot spots and the places where windows open.
    move_away
    start_settings
    # The help window opens with the focus; Enter is its Start.
    wait_active "$help_window" "at start" >/dev/null
    shot keys-1-help
    keys Return
    wait_gone "$help_window" || fail "Enter did not hide the help window"
    popup=$(wait_active "$filter_popup" "Start")
    locate_popup "$popup"
    wait_shot keys-2-started 3 filter_page_is "$(page "$none" 0)"
    # The focus is on "Filter 0": Space ticks it, Tab moves to the next box.
    keys space
    wait_shot keys-3-filter0 3 filter_page_is "$(page 1000000000000000 p)"
    keys Tab Tab space
    wait_shot keys-4-filter2 3 filter_page_is "$(page 1010000000000000 p)"
    # Esc closes the page as Done does; the main window has the focus again.
    keys Escape
    closed_to_main "$filter_popup" "Esc" "the filter popup"

    # The menu opens the page with the focus on its first control.
    keys alt+s f
    popup=$(wait_active "$filter_popup" "Alt+S F")
    locate_popup "$popup"
    keys space
    wait_shot keys-5-menu 3 filter_page_is "$(page 0010000000000000 p)"
    # Alt+N is Next: with one page under Settings the same page opens again,
    # pinned, with the focus back on "Filter 0".
    keys Tab alt+n
    popup=$(wait_active "$filter_popup" "Alt+N")
    sleep 0.3
    has_window "$filter_popup" || fail "Next left no filter popup"
    keys space
    wait_shot keys-6-next 3 filter_page_is "$(page 1010000000000000 p)"
    # Alt+P is Previous, the same way round.
    keys Tab alt+p
    wait_active "$filter_popup" "Alt+P" >/dev/null
    sleep 0.3
    has_window "$filter_popup" || fail "Previous left no filter popup"
    keys space
    wait_shot keys-6-previous 3 filter_page_is "$(page 0010000000000000 p)"
    keys space
    # Enter from a box is Done.
    keys Return
    closed_to_main "$filter_popup" "Enter" "the filter popup"

    # The connector page has no control of its own; Enter is Done there too.
    keys alt+o c
    wait_active "$connector_popup" "Alt+O C" >/dev/null
    shot keys-7-connector
    keys Return
    closed_to_main "$connector_popup" "Enter" "the connector popup"

    # Help › How to use this program; its Esc is Start too.
    keys alt+h o
    wait_active "$help_window" "Alt+H O" >/dev/null
    shot keys-8-help-again
    keys Escape
    wait_gone "$help_window" || fail "Esc did not hide the help window"
    popup=$(wait_active "$filter_popup" "Start by Esc")
    keys space
    wait_shot keys-9-started-again 3 filter_page_is "$(page 0010000000000000 p)"
    keys Escape
    closed_to_main "$filter_popup" "Esc" "the filter popup"

    # Help › Technical Support; Esc is its Close.
    keys alt+h t
    wait_active "$support_window" "Alt+H T" >/dev/null
    shot keys-10-support
    keys Escape
    closed_to_main "$support_window" "Esc" "the technical support window"

    # File › Exit.
    keys alt+f e
    poll 10 ended "$settings_pid" || fail "Alt+F E did not end the program"
    exit 0 # the program ended on purpose
    ;;
exit)
    start_display
    move_away
    exit_trials "${TARVIK_EXIT_ROUNDS:-3}" menu
    exit 0
    ;;
closebox)
    start_display
    move_away
    exit_trials 1 closekey closebox
    exit 0
    ;;
signal)
    start_display
    move_away
    exit_trials 1 sigterm
    exit 0
    ;;
*)
    echo "usage: keyboard.sh keys|exit|closebox|signal BIN_DIR SHOT_DIR" >&2
    exit 2
    ;;
esac
