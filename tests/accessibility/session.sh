# Sourced by the accessibility scripts, which run a program as a screen reader
# meets it: under xvfb-run, on a session bus of their own.

# a11y_prepare CASE BIN_DIR SHOT_DIR: sets `program` (tarvik16: Tarvik_16,
# filterpage: Settings), `here` and `python`, and gives the case a simulated
# card of its own (cases run in parallel).
a11y_prepare() {
    case $1 in
    tarvik16) program=Tarvik_16 ;;
    filterpage) program=Settings ;;
    *) echo "unknown case $1" >&2; return 2 ;;
    esac
    mkdir -p "$3"
    export ORVANE_SIM_STATE="$3/state-$1"
    export QT_QPA_PLATFORM=xcb # ctest runs with offscreen; the bridge needs the X server
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    rm -f "$ORVANE_SIM_STATE"
    "$2/orvane-sim" reset >/dev/null
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    # Debian's own Python carries the AT-SPI bindings, whatever python3 is first on PATH.
    python=/usr/bin/python3
    [ -x "$python" ] || python=python3
}

# a11y_desktop: inside the private bus, the accessibility bus and openbox;
# sets `launcher` and `wm` to their processes.
a11y_desktop() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    launcher=$!
    openbox >/dev/null 2>&1 &
    wm=$!
    source "$here/../openbox-ready.sh"
    wait_for_openbox "$wm" || true
}
