#!/usr/bin/env bash
# Idle cost of Tarvik_16's polling: the program runs against the simulated
# card while the inputs change every 100 ms; reports the CPU time it used per
# minute and its resident memory at the start and the end.
# Usage: bench/sample/idle-cost.sh [BUILD_DIR] [SECONDS]
# BENCH_FIRST_DISPLAY (default 99): where xvfb-run starts its search for a free display.
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-60}
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -n "${BENCH_FIRST_DISPLAY:-99}" -s "-screen 0 1024x768x24" "$0" "$build" "$seconds"
fi
export QT_QPA_PLATFORM=xcb
workdir=$(mktemp -d)
export ORVANE_SIM_STATE="$workdir/state"
sim() { "$build/bin/orvane-sim" "$@"; }
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$workdir"; }
trap cleanup EXIT

sim reset
"$build/bin/Tarvik_16" &
program=$!
pids+=("$program")
sleep 3 # start-up done, first polls made

cpu_ticks() { awk '{print $14 + $15}' "/proc/$program/stat"; }
rss_kib() { awk '/^VmRSS:/{print $2}' "/proc/$program/status"; }
ticks_per_second=$(getconf CLK_TCK)

( value=0; while :; do sim inputs $((value & 0xFFFF)); value=$((value * 5 + 1)); sleep 0.1; done ) &
pids+=($!)

start_ticks=$(cpu_ticks)
start_rss=$(rss_kib)
start_time=$(date +%s.%N)
sleep "$seconds"
end_ticks=$(cpu_ticks)
end_rss=$(rss_kib)
end_time=$(date +%s.%N)

awk -v t0="$start_time" -v t1="$end_time" -v c0="$start_ticks" -v c1="$end_ticks" \
    -v hz="$ticks_per_second" -v r0="$start_rss" -v r1="$end_rss" 'BEGIN {
    wall = t1 - t0; cpu = (c1 - c0) / hz
    printf "wall time            %.1f s\n", wall
    printf "CPU time             %.2f s (%.2f s per minute, %.3f %% of one core)\n", cpu, cpu * 60 / wall, 100 * cpu / wall
    printf "RSS at start         %d KiB\n", r0
    printf "RSS at end           %d KiB (%+d KiB)\n", r1, r1 - r0
    exit (100 * cpu / wall < 0.2 && r1 - r0 < 512) ? 0 : 1
}'
