# Sourced by the scripts that start openbox. openbox names its check window
# at once, but loads its theme and takes windows on properly only after
# that: a window mapped in between may be framed by nothing.
openbox_ready() {
    # Not a pipe into grep -q: with pipefail its early exit fails xprop.
    [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]] &&
        [[ $(xprop -root _OB_THEME 2>/dev/null) == *" = "* ]]
}
