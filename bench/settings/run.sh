#!/usr/bin/env bash
# Start-up and hover benchmarks of the Settings program (not part of ctest).
# Start-up: from process start until the main window has painted the board
# with its three rings, against a bare Qt window that shows and paints once:
# instructions under callgrind and the median wall time of RUNS runs.
# Hover: mouse entry on a filter hot spot until its popup shows, first time
# (building it) and again (re-showing it), medians in microseconds.
# All offscreen. Usage: bench/settings/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-11}
bin=$build/bin
for program in bench_startup_settings bench_startup_bare bench_hover; do
    [ -x "$bin/$program" ] || { echo "missing $bin/$program: build first" >&2; exit 1; }
done
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work
log=$work/stderr.log # the offscreen platform's notices

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# Microseconds from starting the program to its "painted" line.
startup_us() { # program
    local start out
    start=$(date +%s%N)
    out=$("$bin/$1" 2>>"$log")
    echo $(((${out##* } - start) / 1000))
}

instructions() { # program
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$bin/$1" 2>&1 >/dev/null |
        awk '/Collected :/ { print $NF }'
}

echo "Start-up until the board is painted with its three rings (offscreen)"
if command -v valgrind >/dev/null; then
    settings_ir=$(instructions bench_startup_settings)
    bare_ir=$(instructions bench_startup_bare)
    printf '  instructions:  Settings %d, bare window %d, ratio %s\n' \
        "$settings_ir" "$bare_ir" "$(ratio "$settings_ir" "$bare_ir")"
else
    echo "  instructions:  valgrind is not installed"
fi
# One warm-up run each, then the two alternate so that both see the same load.
startup_us bench_startup_settings >/dev/null
startup_us bench_startup_bare >/dev/null
: >"$work/settings.us"
: >"$work/bare.us"
for _ in $(seq "$runs"); do
    startup_us bench_startup_settings >>"$work/settings.us"
    startup_us bench_startup_bare >>"$work/bare.us"
done
settings_us=$(median <"$work/settings.us")
bare_us=$(median <"$work/bare.us")
printf '  wall time:     Settings %.1f ms, bare window %.1f ms, ratio %s (median of %d runs)\n' \
    "$(ratio "$settings_us" 1000)" "$(ratio "$bare_us" 1000)" "$(ratio "$settings_us" "$bare_us")" "$runs"

# Each process enters the hot spot once for the first time; re-showing is
# measured many times within a process.
for _ in $(seq "$runs"); do
    "$bin/bench_hover" 2>>"$log"
done >"$work/hover.txt"
value() { awk -v key="$1" '$1 == key { print $2 }' "$work/hover.txt" | median; }
echo "Hover on a filter hot spot until its popup shows (offscreen, median of $runs processes)"
printf '  first time (builds the popup):  shown %s us, painted %s us\n' \
    "$(value first_shown_us)" "$(value first_painted_us)"
printf '  again (re-shows it):            shown %s us, painted %s us\n' \
    "$(value reshow_shown_us)" "$(value reshow_painted_us)"
