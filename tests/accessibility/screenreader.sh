#!/usr/bin/env bash
# What Orca says while a person works a program by keyboard alone, on a
# private session bus inside an X server with a window manager (xvfb-run):
# screenreader.py runs Orca with its speech off and its debug log on, types,
# and compares Orca's words with the phrases expected. Usage:
# screenreader.sh CASE BIN_DIR SHOT_DIR (cases: settings, tarvik16).
set -euo pipefail
case=$1
bin=$2
shots=$3
case $case in
settings) program=Settings ;;
tarvik16) program=Tarvik_16 ;;
*) echo "unknown case $case" >&2; exit 2 ;;
esac
mkdir -p "$shots"
export ORVANE_SIM_STATE="$shots/state-$case"
export QT_QPA_PLATFORM=xcb # ctest runs with offscreen; the bridge needs the X server
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
rm -f "$ORVANE_SIM_STATE"
"$bin/orvane-sim" reset >/dev/null
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3 # Debian's own, with the AT-SPI bindings Orca uses
[ -x "$python" ] || python=python3
log="$shots/orca-$case.log"
rm -f "$log"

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
    bin=$1 python=$2 here=$3 shots=$4 program=$5 case=$6 log=$7
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    launcher=$!
    openbox >/dev/null 2>&1 &
    wm=$!
    source "$here/../openbox-ready.sh"
    wait_for_openbox "$wm" || true
    status=0
    "$python" "$here/screenreader.py" "$case" "$log" "$bin/$program" "$shots" || status=$?
    import -window root "$shots/screenreader-$case.png" 2>/dev/null || true
    kill "$wm" "$launcher" 2>/dev/null || true
    exit "$status"
' screenreader "$bin" "$python" "$here" "$shots" "$program" "$case" "$log"
