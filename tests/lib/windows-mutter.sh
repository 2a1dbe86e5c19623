# Windows as mutter knows them, for a program that runs as a native Wayland
# client under it. mutter lists its windows nowhere a client may ask, so
# tests/lib/driver-mutter.sh has it log the Wayland requests it takes and how
# it places and constrains each window, and this reads that log back: a
# window lives from its xdg_toplevel's creation to its destruction, shows once
# mutter placed it, has the last title it was given and the last rectangle
# mutter constrained it to. Ids are mutter's own names for windows (W0, W1…).
# Sourced after cases.sh; the questions are answered in windows-listed.sh.
declare -F wait_window >/dev/null && [ -n "${mutter_log:-}" ] ||
    { echo "source driver-mutter.sh and cases.sh before windows-mutter.sh" >&2; exit 2; }

# The toolkit's own frame around each window, which mutter counts as part of
# the window: a title bar 30 pixels high and a 3-pixel border ("left right
# top bottom", as _NET_FRAME_EXTENTS has it).
frame_extents() { echo 3 3 30 3; }

# One line per window shown: "id x y width height title", the rectangle of
# the whole window, its frame included.
mutter_windows() {
    grep -aE 'get_toplevel\(|set_title\(|xdg_toplevel@[0-9]+\.destroy\(|PLACEMENT: (Putting|Placing) window|GEOMETRY: Constraining W|after constrain_partially_onscreen' \
        "$mutter_log" | awk '
        # Requests the compositor took: "[time] object@id.request(arguments)",
        # the time padded to seven digits with spaces; events it sent start
        # with "->" and never match these.
        /^\[ *[0-9.]+\] xdg_surface@[0-9]+\.get_toplevel\(new id xdg_toplevel@/ {
            match($0, /xdg_toplevel@[0-9]+\)/)
            pending = substr($0, RSTART + 13, RLENGTH - 14)
            next
        }
        /PLACEMENT: Putting window W[0-9]+ on/ {
            match($0, /W[0-9]+/)
            w = substr($0, RSTART, RLENGTH)
            if (pending != "") { toplevel[pending] = w; alive[w] = 1; order[n++] = w; pending = "" }
            next
        }
        /^\[ *[0-9.]+\] xdg_toplevel@[0-9]+\.set_title\(/ {
            match($0, /@[0-9]+\./); t = substr($0, RSTART + 1, RLENGTH - 2)
            match($0, /set_title\(".*"\)/); title[toplevel[t]] = substr($0, RSTART + 11, RLENGTH - 13)
            next
        }
        /^\[ *[0-9.]+\] xdg_toplevel@[0-9]+\.destroy\(\)/ {
            match($0, /@[0-9]+\./); t = substr($0, RSTART + 1, RLENGTH - 2)
            delete alive[toplevel[t]]; delete toplevel[t]
            next
        }
        /PLACEMENT: Placing window W[0-9]+/ { match($0, /W[0-9]+/); placed[substr($0, RSTART, RLENGTH)] = 1; next }
        /GEOMETRY: Constraining W[0-9]+ in / { match($0, /W[0-9]+/); constrained = substr($0, RSTART, RLENGTH); next }
        /after constrain_partially_onscreen/ {
            match($0, /current is -?[0-9]+,-?[0-9]+ \+[0-9]+,[0-9]+/)
            r = substr($0, RSTART + 11, RLENGTH - 11); sub(/ \+/, " ", r); gsub(/,/, " ", r)
            rect[constrained] = r
        }
        END {
            for (i = 0; i < n; i++) {
                w = order[i]
                if (alive[w] && placed[w] && w in rect) print w, rect[w], title[w]
            }
        }'
}
listed_windows() { mutter_windows; }
# shellcheck source=../lib/windows-listed.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows-listed.sh"
