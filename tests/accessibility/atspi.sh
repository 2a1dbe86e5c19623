#!/usr/bin/env bash
# Both programs as a screen reader meets them: over AT-SPI on a private
# session bus, inside an X server with a window manager (xvfb-run). Usage:
# atspi.sh CASE BIN_DIR SHOT_DIR (cases: tarvik16, filterpage).
set -euo pipefail
case=$1
bin=$2
shots=$3
case $case in
tarvik16) program=Tarvik_16 ;;
filterpage) program=Settings ;;
*) echo "unknown case $case" >&2; exit 2 ;;
esac
mkdir -p "$shots"
export ORVANE_SIM_STATE="$shots/state-atspi"
export QT_QPA_PLATFORM=xcb # ctest runs with offscreen; the bridge needs the X server
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
rm -f "$ORVANE_SIM_STATE"
"$bin/orvane-sim" reset >/dev/null
here=$(cd "$(dirname "$0")" && pwd)
# Debian's own Python carries the AT-SPI bindings, whatever python3 is first on PATH.
python=/usr/bin/python3
[ -x "$python" ] || python=python3

# A bus of its own, so parallel runs and the desktop's bus never meet.
exec dbus-run-session -- bash -c '
    set -euo pipefail
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    launcher=$!
    openbox >/dev/null 2>&1 &
    wm=$!
    source "$3/../openbox-ready.sh"
    wait_for_openbox "$wm" || true
    "$1/$5" >/dev/null 2>&1 &
    app=$!
    status=0
    "$2" "$3/atspi_reader.py" "$6" "$1" || status=$?
    import -window root "$4/atspi-$6.png" 2>/dev/null || true
    kill "$app" "$wm" "$launcher" 2>/dev/null || true
    exit "$status"
' atspi "$bin" "$python" "$here" "$shots" "$program" "$case"
