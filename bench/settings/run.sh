#!/usr/bin/env bash
# Start-up and hover benchmarks of the Settings program (ctest runs it once,
# RUNS=1, as the smoke test bench_settings).
#
# Start-up: from process start until the main window has painted the board
# with its three rings, against two references: a bare Qt window that paints
# once with no text, and a fair one, a plain Qt program that shows what the
# first frame shows (bench_startup_fair.cpp). For each: instructions under
# callgrind, the median wall time of RUNS runs taken in turn (bare, fair,
# Settings, bare, ...) so that all three see the same load, and the peak
# resident size. Both offscreen and on an X server (Xvfb -noreset, with
# openbox, platform xcb), when Xvfb and openbox are installed.
# Hover: the pointer moved onto a filter hot spot (warped through the X
# server on xcb, outside the timed part) until its popup shows, first time
# (building it) and again (re-showing it), medians in microseconds; offscreen
# and on the X server; against a fair baseline, a plain Qt program that shows
# a tool window of the popup's size and kind of content, built at start, on
# entry of the same rectangle (bench_hover_fair.cpp), run in turn with it.
# Ends with two lines: the start-up and the hover Settings/fair ratios.
#
# Usage: bench/settings/run.sh [BUILD_DIR] [RUNS]
# BENCH_FIRST_DISPLAY (default 400): where the search for a free X display starts.
set -euo pipefail
# shellcheck source=../../tests/openbox-ready.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/openbox-ready.sh"
build=$(realpath "${1:-build}")
runs=${2:-11}
bin=$build/bin
programs=(bench_startup_bare bench_startup_fair bench_startup_settings)
for program in "${programs[@]}" bench_hover bench_hover_fair; do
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
# measured many times within a process. Settings and its baseline run in
# turn, so that both see the same load. Leaves "FIRST_RATIO RESHOW_RATIO"
# (painted, Settings/baseline) in $work/$1.hover.
measure_hover() { # label
    local program
    : >"$work/bench_hover.txt"
    : >"$work/bench_hover_fair.txt"
    for _ in $(seq "$runs"); do
        for program in bench_hover bench_hover_fair; do
            "$bin/$program" 2>>"$log" >>"$work/$program.txt"
        done
    done
    value() { awk -v key="$2" '$1 == key { print $2 }' "$work/$1.txt" | median; }
    local s=bench_hover f=bench_hover_fair
    echo "Hover on a filter hot spot until its popup shows ($1, median of $runs processes, us)"
    printf '  %-32s %10s %10s %10s\n' "" baseline Settings Settings/fair
    printf '  %-32s %10s %10s\n' "first time: shown" \
        "$(value $f first_shown_us)" "$(value $s first_shown_us)"
    printf '  %-32s %10s %10s %10s\n' "first time: painted" \
        "$(value $f first_painted_us)" "$(value $s first_painted_us)" \
        "$(ratio "$(value $s first_painted_us)" "$(value $f first_painted_us)")"
    printf '  %-32s %10s %10s\n' "again: shown" \
        "$(value $f reshow_shown_us)" "$(value $s reshow_shown_us)"
    printf '  %-32s %10s %10s %10s\n' "again: painted" \
        "$(value $f reshow_painted_us)" "$(value $s reshow_painted_us)" \
        "$(ratio "$(value $s reshow_painted_us)" "$(value $f reshow_painted_us)")"
    echo "$(ratio "$(value $s first_painted_us)" "$(value $f first_painted_us)")" \
        "$(ratio "$(value $s reshow_painted_us)" "$(value $f reshow_painted_us)")" >"$work/$1.hover"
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
    wait_for_openbox $!
}

export QT_QPA_PLATFORM=offscreen
measure_startup offscreen
measure_hover offscreen

xcb="xcb not measured (Xvfb or openbox missing)"
xcb_hover="xcb not measured"
if start_x_server; then
    export QT_QPA_PLATFORM=xcb
    echo "X server $DISPLAY (Xvfb -noreset, openbox)"
    measure_startup xcb
    measure_hover xcb
    read -r xcb_ir xcb_wall <"$work/xcb.ratios"
    xcb="xcb instructions $xcb_ir wall $xcb_wall"
    read -r first reshow <"$work/xcb.hover"
    xcb_hover="xcb first $first re-show $reshow"
fi
read -r off_ir off_wall <"$work/offscreen.ratios"
read -r off_first off_reshow <"$work/offscreen.hover"
echo "start-up vs fair baseline: offscreen instructions $off_ir wall $off_wall; $xcb"
echo "hover vs fair baseline: $xcb_hover; offscreen first $off_first re-show $off_reshow"
