#!/usr/bin/env bash
# One run of a benchmark as a smoke test: passes when its output has a line
# matching each PATTERN (extended regular expressions), whatever the figures
# say, so that a change that stops a benchmark from measuring is caught.
# Usage: bench/smoke.sh PATTERN... -- COMMAND [ARG...]
set -uo pipefail
patterns=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    patterns+=("$1")
    shift
done
[ $# -gt 1 ] || { echo "usage: $0 PATTERN... -- COMMAND [ARG...]" >&2; exit 2; }
shift
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
missing=0
for pattern in "${patterns[@]}"; do
    if ! grep -Eq -- "$pattern" "$output"; then
        echo "smoke: no line matches '$pattern' (the benchmark ended with status $status)" >&2
        missing=1
    fi
done
exit "$missing"
