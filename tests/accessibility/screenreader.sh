#!/usr/bin/env bash
# What Orca says while a person works a program by keyboard alone, on a
# private session bus inside an X server with a window manager (xvfb-run):
# screenreader.py runs Orca with its speech off and its debug log on, types,
# and compares Orca's words with the phrases expected. Usage:
# screenreader.sh CASE BIN_DIR SHOT_DIR (cases: tarvik16, filterpage).
set -euo pipefail
source "$(dirname "$0")/session.sh"
a11y_prepare "$1" "$2" "$3"

# Orca refuses to start beside another Orca of the same user, and replacing
# one kills them all: a person's own screen reader, or the other case's. In a
# process namespace of its own this Orca sees no other, and no other sees it.
isolate=(unshare --pid --fork --mount-proc)
if ! "${isolate[@]}" true 2>/dev/null; then
    isolate=(unshare --user --map-root-user --pid --fork --mount-proc)
    "${isolate[@]}" true || { echo "cannot give Orca a process namespace of its own" >&2; exit 1; }
fi

exec "${isolate[@]}" dbus-run-session -- bash -c '
    set -euo pipefail
    case=$1 bin=$2 shots=$3 program=$4 here=$5 python=$6
    source "$here/session.sh"
    a11y_desktop
    status=0
    "$python" "$here/screenreader.py" "$case" "$shots/orca-$case.log" "$bin/$program" \
        "$shots" || status=$?
    import -window root "$shots/screenreader-$case.png" 2>/dev/null || true
    kill "$wm" "$launcher" 2>/dev/null || true
    exit "$status"
' screenreader "$1" "$2" "$3" "$program" "$here" "$python"
