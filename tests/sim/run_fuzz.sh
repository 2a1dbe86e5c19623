#!/bin/sh
# Compiles the state-file reader's libFuzzer target with clang++ (the project
# itself builds with g++) and runs it.
#   run_fuzz.sh SOURCE_DIR BUILD_DIR SECONDS [libFuzzer arguments...]
# SECONDS 0 runs until stopped. Exits non-zero when clang++ or its fuzzer
# runtime is missing, so a missing tool never passes as a clean run.
set -eu

if [ $# -lt 3 ]; then
    echo "usage: $0 SOURCE_DIR BUILD_DIR SECONDS [libFuzzer arguments...]" >&2
    exit 2
fi
src=$(cd "$1" && pwd)
out=$(cd "$2" && pwd)/fuzz
seconds=$3
shift 3

cxx=${FUZZ_CXX:-$(command -v clang++ || command -v clang++-14 || true)}
if [ -z "$cxx" ]; then
    echo "state fuzz: FAILED: clang++ not found (Debian packages clang and libclang-rt-14-dev)" >&2
    exit 1
fi

mkdir -p "$out/state-corpus"
target=$out/state_fuzz
sources="$src/tests/sim/fuzz_state.cpp $src/sim/SimState.cpp $src/sim/StateFile.cpp
    $src/sim/StateLocation.cpp $src/sim/Printable.cpp"
stale=no
[ -x "$target" ] || stale=yes
for file in $sources "$src"/sim/*.h "$0"; do
    [ "$file" -nt "$target" ] && stale=yes
done
if [ "$stale" = yes ]; then
    echo "state fuzz: compiling $target with $cxx"
    # shellcheck disable=SC2086 # the source list is meant to split
    if ! "$cxx" -std=c++20 -g -O1 -fno-omit-frame-pointer \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I"$src/sim" $sources -o "$target.tmp"; then
        echo "state fuzz: FAILED: the fuzz target did not compile or link" \
             "(is libclang-rt-14-dev installed?)" >&2
        exit 1
    fi
    mv "$target.tmp" "$target"
fi

# Seeds join the corpus that earlier runs grew.
cp "$src"/tests/sim/seeds/* "$out/state-corpus/"

limit=
[ "$seconds" -gt 0 ] && limit=-max_total_time=$seconds
# shellcheck disable=SC2086 # an empty limit must vanish
exec "$target" $limit -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -artifact_prefix="$out/state-" -print_final_stats=1 "$@" "$out/state-corpus"
