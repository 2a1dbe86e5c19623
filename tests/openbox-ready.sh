# Sourced by the scripts that start openbox. openbox names its check window
# at once, but loads its theme and takes windows on properly only after
# that: a window mapped in between may be framed by nothing.
openbox_ready() {
    # Not a pipe into grep -q: with pipefail its early exit fails xprop.
    [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]] &&
        [[ $(xprop -root _OB_THEME 2>/dev/null) == *" = "* ]]
}

# Keys for one window: activated, then sent once the X server's input focus
# is on it, so that openbox's bindings (Alt+F4) and the program both take
# them for that window.
keys_to() { # window id, keys...
    local id=$1 _
    shift
    xdotool windowactivate --sync "$id" || return 1
    for _ in $(seq 100); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ] && break
        sleep 0.05
    done
    xdotool key --clearmodifiers "$@"
}

# Where the keyboard is, for failure messages.
focus_report() {
    echo "input focus on $(xdotool getwindowfocus 2>/dev/null), active $(xdotool getactivewindow 2>/dev/null)"
}
