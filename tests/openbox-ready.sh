# Sourced by the scripts that start openbox or send keys under it. openbox
# names its check window at once, but loads its theme and takes windows on
# properly only after that: a window mapped in between may be framed by
# nothing.
openbox_ready() {
    # Not a pipe into grep -q: with pipefail its early exit fails xprop.
    [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]] &&
        [[ $(xprop -root _OB_THEME 2>/dev/null) == *" = "* ]]
}

# Waits until the openbox of process `pid` is ready, for at most `seconds`
# (5 unless given); fails at once when that process has ended.
wait_for_openbox() { # pid [seconds]
    local _
    for _ in $(seq $((${2:-5} * 20))); do
        openbox_ready && return 0
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# Keys for one window: activated, then sent once the X server's input focus
# is on it and openbox has made it its active window (its bindings, Alt+F4,
# act on the window openbox took the focus for), so that openbox and the
# program both take them for that window.
keys_to() { # window id, keys...
    local id=$1 _
    shift
    xdotool windowactivate --sync "$id" || return 1
    for _ in $(seq 100); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ] &&
            [ "$(xdotool getactivewindow 2>/dev/null)" = "$id" ] && break
        sleep 0.05
    done
    xdotool key --clearmodifiers "$@"
}

# Where the keyboard is, for failure messages.
focus_report() {
    echo "input focus on $(xdotool getwindowfocus 2>/dev/null), active $(xdotool getactivewindow 2>/dev/null)"
}
