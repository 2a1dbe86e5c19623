# Windows from a compositor's own list, for a program that runs as a native
# Wayland client (no X server to ask): the same questions cases.sh answers
# from the X server. Sourced by windows-sway.sh and windows-mutter.sh, which
# define listed_windows (one line per window shown: "id x y width height
# title", the window's rectangle on the output) and frame_extents (the part
# of that rectangle that is the frame the toolkit draws, "left right top
# bottom").

visible_window() { # name regex → id of the first window shown with that title
    listed_windows | awk -v re="$1" '{ t = $0; for (i = 1; i <= 5; i++) sub(/^[^ ]+ /, "", t) }
        t ~ re { print $1; exit }'
}
client_geometry() { # window id → "x y width height" of its client area, inside the frame
    local l r t b
    read -r l r t b < <(frame_extents)
    listed_windows | awk -v id="$1" -v l="$l" -v r="$r" -v t="$t" -v b="$b" \
        '$1 == id { print $2 + l, $3 + t, $4 - l - r, $5 - t - b; found = 1; exit } END { exit !found }'
}
# Whether window `id` is still shown.
window_shown() { [ -n "$(client_geometry "$1")" ]; }
