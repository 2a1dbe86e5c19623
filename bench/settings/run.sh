#!/usr/bin/env bash
# Start-up and hover benchmarks of the Settings program (not part of ctest).
#
# Start-up: from process start until the main window has painted the board
# with its three rings, against two references: a bare Qt window that paints
# once with no text, and a fair one, a plain Qt program that shows what the
# first frame shows (bench_startup_fair.cpp). For each: instructions under
# callgrind, the median wall time of RUNS runs taken in turn (bare, fair,
# Settings, bare, ...) so that all three see the same load, and the peak
# resident size. Both offscreen and on an X server (Xvfb -noreset, with
# openbox, platform xcb), when Xvfb and openbox are installed.
# Hover: mouse entry on a filter hot spot until its popup shows, first time
# (building it) and again (re-showing it), medians in microseconds; offscreen
# and on the X server.
# Ends with one line: the Settings/fair ratios.
#
# Usage: bench/settings/run.sh [BUILD_DIR] [RUNS]
# BENCH_FIRST_DISPLAY (default 400): where the search for a free X display starts.
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-11}
bin=$build/bin
programs=(bench_startup_bare bench_startup_fair bench_startup_settings)
for program in "${programs[@]}" bench_hover; do
    [ -x "$bin/$program" ] || { echo "missing $bin/$program: build first" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work
log=$work/stderr.log # the platforms' notices

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# One start-up: "MICROSECONDS RSS_KB" from starting the program to its "painted" line.
startup() { # program
    local start out
    start=$(date +%s%N)
    out=$("$bin/$1" 2>>"$log")
    set -- $out # painted NS RSS_KB
    echo "$(((${2} - start) / 1000)) $3"
}

# Instructions of the program's own process: on xcb, Qt may fork a helper
# (D-Bus autolaunch) whose count callgrind reports too.
instructions() { # program
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.%p" "$bin/$1" 2>&1 >/dev/null |
        awk '/== Command:/ && !main { main = $1 } /Collected :/ && $1 == main { print $NF }'
}

# Measures the three programs on the current platform; prints a table and
# leaves "INSTRUCTION_RATIO WALL_RATIO" (Settings/fair) in $work/$1.ratios.
measure_startup() { # label
    local label=$1 program
    declare -A ir us kb
    for program in "${programs[@]}"; do
        ir[$program]=$(instructions "$program")
        startup "$program" >/dev/null # warm-up
        : >"$work/$program.runs"
    done
    for _ in $(seq "$runs"); do
        for program in "${programs[@]}"; do
            startup "$program" >>"$work/$program.runs"
        done
    done
    for program in "${programs[@]}"; do
        us[$program]=$(awk '{ print $1 }' "$work/$program.runs" | median)
        kb[$program]=$(awk '{ print $2 }' "$work/$program.runs" | median)
    done
    local b=bench_startup_bare f=bench_startup_fair s=bench_startup_settings
    echo "Start-up until the board is painted with its three rings ($label, median of $runs runs)"
    printf '  %-22s %10s %10s %10s %14s\n' "" bare fair Settings Settings/fair
    printf '  %-22s %10.1f %10.1f %10.1f %14s\n' "instructions (M)" \
        "$(ratio "${ir[$b]}" 1e6)" "$(ratio "${ir[$f]}" 1e6)" "$(ratio "${ir[$s]}" 1e6)" \
        "$(ratio "${ir[$s]}" "${ir[$f]}")"
    printf '  %-22s %10.1f %10.1f %10.1f %14s\n' "wall time (ms)" \
        "$(ratio "${us[$b]}" 1000)" "$(ratio "${us[$f]}" 1000)" "$(ratio "${us[$s]}" 1000)" \
        "$(ratio "${us[$s]}" "${us[$f]}")"
    printf '  %-22s %10.1f %10.1f %10.1f %14s\n' "peak RSS (MB)" \
        "$(ratio "${kb[$b]}" 1024)" "$(ratio "${kb[$f]}" 1024)" "$(ratio "${kb[$s]}" 1024)" \
        "$(ratio "${kb[$s]}" "${kb[$f]}")"
    echo "$(ratio "${ir[$s]}" "${ir[$f]}") $(ratio "${us[$s]}" "${us[$f]}")" >"$work/$label.ratios"
}

# Each process enters the hot spot once for the first time; re-showing is
# measured many times within a process.
measure_hover() { # label
    for _ in $(seq "$runs"); do
        "$bin/bench_hover" 2>>"$log"
    done >"$work/hover.txt"
    value() { awk -v key="$1" '$1 == key { print $2 }' "$work/hover.txt" | median; }
    echo "Hover on a filter hot spot until its popup shows ($1, median of $runs processes)"
    printf '  first time (builds the popup):  shown %s us, painted %s us\n' \
        "$(value first_shown_us)" "$(value first_painted_us)"
    printf '  again (re-shows it):            shown %s us, painted %s us\n' \
        "$(value reshow_shown_us)" "$(value reshow_painted_us)"
}

# Starts Xvfb on the first free display from BENCH_FIRST_DISPLAY, and openbox
# on it; exports DISPLAY. Fails when neither is installed.
start_x_server() {
    command -v Xvfb >/dev/null && command -v openbox >/dev/null || return 1
    local display=${BENCH_FIRST_DISPLAY:-400} tries
    while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
        display=$((display + 1))
    done
    Xvfb ":$display" -noreset -screen 0 1024x768x24 -nolisten tcp >>"$log" 2>&1 &
    pids+=($!)
    export DISPLAY=:$display
    for tries in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.05
    done
    openbox >>"$log" 2>&1 &
    pids+=($!)
    # openbox is ready once it names itself on the root window.
    for tries in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    return 1
}

export QT_QPA_PLATFORM=offscreen
measure_startup offscreen
measure_hover offscreen

xcb="xcb not measured (Xvfb or openbox missing)"
if start_x_server; then
    export QT_QPA_PLATFORM=xcb
    echo "X server $DISPLAY (Xvfb -noreset, openbox)"
    measure_startup xcb
    measure_hover xcb
    read -r xcb_ir xcb_wall <"$work/xcb.ratios"
    xcb="xcb instructions $xcb_ir wall $xcb_wall"
fi
read -r off_ir off_wall <"$work/offscreen.ratios"
echo "start-up vs fair baseline: offscreen instructions $off_ir wall $off_wall; $xcb"
