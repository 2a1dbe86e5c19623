#!/usr/bin/env bash
# Both programs as a screen reader meets them: over AT-SPI on a private
# session bus, inside an X server with a window manager (xvfb-run). Usage:
# atspi.sh CASE BIN_DIR SHOT_DIR (cases: tarvik16, filterpage).
set -euo pipefail
source "$(dirname "$0")/session.sh"
a11y_prepare "$1" "$2" "$3"

# A bus of its own, so parallel runs and the desktop's bus never meet.
exec dbus-run-session -- bash -c '
    set -euo pipefail
    case=$1 bin=$2 shots=$3 program=$4 here=$5 python=$6
    source "$here/session.sh"
    a11y_desktop
    "$bin/$program" >/dev/null 2>&1 &
    app=$!
    status=0
    "$python" "$here/atspi_reader.py" "$case" "$bin" || status=$?
    import -window root "$shots/atspi-$case.png" 2>/dev/null || true
    kill "$app" "$wm" "$launcher" 2>/dev/null || true
    exit "$status"
' atspi "$1" "$2" "$3" "$program" "$here" "$python"
