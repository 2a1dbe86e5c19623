#!/usr/bin/env bash
# Repeats tests on a busy machine, to show that their order and timing do not
# matter; not part of ./test. Run from the top of the tree after ./test (or
# any build of build/ with the tests):
#
#   tests/repeat.sh suite [RUNS]            the whole suite RUNS times (3), in random
#                                           order, two at a time
#   tests/repeat.sh loop REGEX [TIMES]      the tests matching REGEX TIMES times each (100)
#
# Each run has a busy loop on every core beside it; with TARVIK_REPEAT_BESIDE_ASAN=1
# a sanitizer build (the asan preset, from a clean build-asan/) runs beside it
# too. Prints one line per run and a last line "N runs, N failed"; the logs
# stay under build/repeat/.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}
case "$mode" in
suite) regex= count=${2:-3} ;;
loop)
    regex=${2:?usage: tests/repeat.sh loop REGEX [TIMES]}
    count=${3:-100}
    ;;
*)
    echo "usage: tests/repeat.sh suite [RUNS] | loop REGEX [TIMES]" >&2
    exit 2
    ;;
esac
[ -f build/CTestTestfile.cmake ] || { echo "no tests in build/: run ./test first" >&2; exit 2; }

logs=build/repeat
mkdir -p "$logs"
helpers=()
stop_helpers() {
    local pid
    for pid in "${helpers[@]}"; do
        kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true
    done
}
trap stop_helpers EXIT
# Each helper leads a process group of its own, so that stopping it stops
# what it started (a build's compilers).
for _ in $(seq "$(nproc)"); do
    setsid bash -c 'while :; do :; done' &
    helpers+=($!)
done
if [ "${TARVIK_REPEAT_BESIDE_ASAN:-0}" = 1 ]; then
    setsid bash -c 'cmake --preset asan >/dev/null && while :; do
        cmake --build --preset asan --target clean >/dev/null
        cmake --build --preset asan -j "$(nproc)" >/dev/null
    done' >"$logs/asan-build.log" 2>&1 &
    helpers+=($!)
fi

failed=0
started=$(date +%Y%m%d-%H%M%S)
for run in $(seq "$count"); do
    log=$logs/$mode-$started-$run.log
    if [ "$mode" = suite ]; then
        args=(--schedule-random -j 2)
    else
        args=(-R "$regex")
    fi
    if QT_QPA_PLATFORM=offscreen ctest --preset dev "${args[@]}" >"$log" 2>&1; then
        echo "run $run: passed"
    else
        failed=$((failed + 1))
        echo "run $run: FAILED (log $log):"
        grep -E '^ *[0-9]+ - .*\((Failed|Timeout|Subprocess|Exception)' "$log" || tail -n 5 "$log"
    fi
done
echo "$count runs, $failed failed"
[ "$failed" -eq 0 ]
