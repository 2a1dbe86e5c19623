# The common part of the shell cases that drive a real program: the case's
# arguments (CASE BIN_DIR SHOT_DIR), failure and clean-up, polls, windows by
# title and their geometry as the X server tells them (Xvfb, or XWayland
# under a compositor), screenshots kept for a person to look at, and pixel
# reads from them.
#
# What differs between display servers is a driver's: tests/lib/driver-x11.sh
# or tests/lib/driver-sway.sh, sourced before this file, defines each of
# these operations, and the cases and libraries reach the display only
# through them (or the X side both have):
#   start_display    starts the window manager (and the server, where the
#                    driver starts it); sets screen_w, screen_h
#   stop_display     ends what start_display started, at exit
#   move_to X Y      moves the pointer there; back once the X server has it there
#   click_at X Y     moves the pointer there and clicks the first button
#   move_away        moves the pointer where no hot spot is and no popup comes
#   grab NAME        a screenshot of the whole screen, raw RGB, in $work/NAME.rgb
#   failure_shot FILE  a screenshot as PNG for a failure, and what else the
#                    driver can tell of the screen on standard error
#   dismiss_help TITLE_REGEX  puts Settings' help window away
tarvik_driver_operations=(start_display stop_display move_to click_at move_away grab failure_shot
    dismiss_help)
for operation in "${tarvik_driver_operations[@]}"; do
    declare -F "$operation" >/dev/null ||
        { echo "the driver defines no $operation (source tests/lib/driver-*.sh first)" >&2; exit 2; }
done

# Keys for one window, and where the keyboard is.
# shellcheck source=../openbox-ready.sh
source "$(dirname "${BASH_SOURCE[0]}")/../openbox-ready.sh"

case_name=$1
bin=$2
shots=$3
mkdir -p "$shots"
rm -f "$shots/$case_name"-*.png

fail() {
    echo "FAIL: $case_name: $*" >&2
    failure_shot "$shots/$case_name-failure.png"
    exit 1
}

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    stop_display
    rm -rf "$work"
}
work=$(mktemp -d)
trap cleanup EXIT

x_server_answers() { xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1; }

# Polls `command...` every 50 ms until it succeeds; fails after `seconds`.
poll() { # seconds command...
    local seconds=$1
    shift
    local tries=$((seconds * 20))
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

# Whether process `pid` has ended (a child not yet reaped is a zombie).
ended() { # pid
    ! kill -0 "$1" 2>/dev/null || [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = Z ]
}

# --- windows ------------------------------------------------------------------

visible_window() { # name regex → id of the first visible window with that title
    # xdotool fails its whole search when any window vanishes during its walk
    # of the tree (a program starting makes and drops some): that is no
    # answer, and the callers' polls ask again.
    { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; } | head -1
}
has_window() { [ -n "$(visible_window "$1")" ]; }
no_window() { [ -z "$(visible_window "$1")" ]; }
wait_window() { # name regex [seconds] → window id
    local id _
    for _ in $(seq $((${2:-10} * 20))); do
        id=$(visible_window "$1")
        [ -n "$id" ] && echo "$id" && return 0
        sleep 0.05
    done
    return 1
}
wait_gone() { # name regex [seconds]
    poll "${2:-5}" no_window "$1"
}

client_geometry() { # window id → "x y width height" of its client area on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
        /^ *Width:/{w=$2} /^ *Height:/{h=$2} END{print x, y, w, h}'
}
# A window manager that draws its frames itself (sway over XWayland) announces
# none: no frame on the X side.
frame_extents() { # window id → "left right top bottom" of the window manager's frame
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS) || return 1
    if [[ $extents == *=* ]]; then
        sed -E 's/.*= *//; s/,//g' <<<"$extents"
    else
        echo 0 0 0 0
    fi
}

# What the window manager says of a window: Normal, Iconic or Withdrawn.
wm_state() { # window id
    xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: *//p'
}
shown_normal() { # window id
    [ "$(wm_state "$1")" = Normal ] && [[ $(xwininfo -id "$1") == *"Map State: IsViewable"* ]]
}

# --- screenshots and pixels -------------------------------------------------

# Takes a screenshot of the whole screen as raw RGB bytes in the work folder
# (for pixel reads) and keeps it as NAME.png in the screenshot folder.
shot() { # name
    grab "$1"
    keep "$1"
}
keep() {
    convert -size "${screen_w}x$screen_h" -depth 8 "rgb:$work/$1.rgb" "$shots/$1.png"
}

pixel() { # name x y → "r g b"
    od -An -tu1 -v -j $((($3 * screen_w + $2) * 3)) -N3 "$work/$1.rgb" | awk '{print $1, $2, $3}'
}

# Every pixel of a rectangle, one "r g b" line each, row by row.
region() { # name x y width height
    convert -size "${screen_w}x$screen_h" -depth 8 "rgb:$work/$1.rgb" -crop "$4x$5+$2+$3" +repage "rgb:-" | od -An -tu1 -v -w3
}

# Takes screenshots until `check name` succeeds; the last one is kept as NAME.
# Checks print what they saw; it goes to the log, and a failing last try
# explains itself.
wait_shot() { # name seconds check args...
    local name=$1 seconds=$2 seen
    shift 2
    local deadline=$((SECONDS + seconds))
    while :; do
        grab "$name"
        if seen=$("$@" "$name" 2>&1); then
            keep "$name"
            echo "$name: ${seen//$'\n'/; }"
            return 0
        fi
        [ "$SECONDS" -ge "$deadline" ] && break
        sleep 0.1
    done
    keep "$name"
    "$@" "$name" || fail "$name: the screen did not reach the expected state"
}
