#!/usr/bin/env bash
# Refreshes the figures in docs/benchmarks.md: runs every benchmark (the
# settings program's start-up and hover against their baselines, the ring
# images, a write to the card's state file, Tarvik_16's idle cost) and writes
# their output, with the machine they ran on, between the file's two figure
# markers. The text around the markers is kept.
# Usage: bench/report.sh [BUILD_DIR] [RUNS]   (RUNS: start-up runs and hover processes, 11)
set -euo pipefail
here=$(dirname "$(realpath "$0")")
build=$(realpath "${1:-build}")
runs=${2:-11}
doc=$here/../docs/benchmarks.md
begin='<!-- figures: bench/report.sh writes from here -->'
end='<!-- figures end -->'
grep -qxF "$begin" "$doc" && grep -qxF "$end" "$doc" || {
    echo "$doc lacks the figure markers" >&2
    exit 1
}

machine() {
    local cpu memory system qt
    cpu=$(awk -F': *' '/^model name/ { print $2; exit }' /proc/cpuinfo)
    memory=$(awk '/^MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo)
    system=$(. /etc/os-release && echo "$PRETTY_NAME")
    qt=$(pkg-config --modversion Qt6Core 2>/dev/null || echo unknown)
    echo "$(date -u +%Y-%m-%d), $cpu, $(nproc) processors available, $memory, $system, Qt $qt," \
        "load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
}

figures=$(mktemp)
trap 'rm -f "$figures" "$figures.doc"' EXIT
{
    echo "$begin"
    echo
    echo "Machine: $(machine)."
    echo
    echo "\`bench/settings/run.sh $(basename "$build") $runs\`:"
    echo
    echo '```'
    "$here/settings/run.sh" "$build" "$runs" 2>/dev/null
    echo '```'
    echo
    echo "\`QT_QPA_PLATFORM=offscreen $(basename "$build")/bin/bench_rings\`:"
    echo
    echo '```'
    QT_QPA_PLATFORM=offscreen "$build/bin/bench_rings" 2>/dev/null | grep -E '^(BM_|-|Benchmark)'
    echo '```'
    echo
    echo "\`$(basename "$build")/bin/bench_save --benchmark_repetitions=5\` (a write to the"
    echo "card's state file on a tmpfs and on a disk, against the bare save it contains):"
    echo
    echo '```'
    "$build/bin/bench_save" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        2>/dev/null | grep -E '^(Benchmark|-|.*_median)'
    echo '```'
    echo
    echo "\`bench/sample/idle-cost.sh $(basename "$build") 60\`:"
    echo
    echo '```'
    env -u DISPLAY "$here/sample/idle-cost.sh" "$build" 60 2>/dev/null || true
    echo '```'
    echo
    echo "$end"
} >"$figures"
awk -v begin="$begin" -v end="$end" -v figures="$figures" '
    $0 == begin { while ((getline line < figures) > 0) print line; skip = 1; next }
    $0 == end { skip = 0; next }
    !skip' "$doc" >"$figures.doc"
cat "$figures.doc" >"$doc"
echo "figures written to $doc"
