#!/bin/sh
# Compiles the RTF reader's libFuzzer target with clang++ (the project itself
# builds with g++) and runs it.
#   run_fuzz.sh SOURCE_DIR BUILD_DIR SECONDS [libFuzzer arguments...]
# SECONDS 0 runs until stopped. Exits non-zero when clang++, its fuzzer
# runtime or Qt is missing, so a missing tool never passes as a clean run.
set -eu

if [ $# -lt 3 ]; then
    echo "usage: $0 SOURCE_DIR BUILD_DIR SECONDS [libFuzzer arguments...]" >&2
    exit 2
fi
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
seconds=$3
shift 3

cxx=${FUZZ_CXX:-}
if [ -z "$cxx" ]; then
    for candidate in clang++ clang++-14; do
        if command -v "$candidate" >/dev/null 2>&1; then
            cxx=$candidate
            break
        fi
    done
fi
if [ -z "$cxx" ]; then
    echo "rtf fuzz: FAILED: clang++ not found (Debian packages clang and libclang-rt-14-dev)" >&2
    exit 1
fi
if ! pkg-config --exists Qt6Widgets; then
    echo "rtf fuzz: FAILED: pkg-config does not know Qt6Widgets (package qt6-base-dev)" >&2
    exit 1
fi

out=$build/fuzz
mkdir -p "$out/corpus"
target=$out/rtf_fuzz
sources="$src/tests/formats/rtf/fuzz_rtf.cpp $src/formats/RtfReader.cpp"

stale=no
[ -x "$target" ] || stale=yes
for file in $sources "$src/formats/RtfReader.h" "$0"; do
    [ "$file" -nt "$target" ] && stale=yes
done
if [ "$stale" = yes ]; then
    echo "rtf fuzz: compiling $target with $cxx"
    # shellcheck disable=SC2046 # pkg-config output is meant to split
    if ! "$cxx" -std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I"$src/formats" $(pkg-config --cflags Qt6Widgets) \
        $sources $(pkg-config --libs Qt6Widgets) -o "$target.tmp"; then
        echo "rtf fuzz: FAILED: the fuzz target did not compile or link" \
             "(is libclang-rt-14-dev installed?)" >&2
        exit 1
    fi
    mv "$target.tmp" "$target"
fi

# Seeds join the corpus that earlier runs grew.
cp "$src"/tests/formats/rtf/seeds/* "$out/corpus/"

limit=
[ "$seconds" -gt 0 ] && limit=-max_total_time=$seconds
QT_QPA_PLATFORM=offscreen
LSAN_OPTIONS=suppressions=$src/tests/sanitizers/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}
export QT_QPA_PLATFORM LSAN_OPTIONS
# shellcheck disable=SC2086 # an empty limit must vanish
exec "$target" $limit -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -dict="$src/tests/formats/rtf/rtf.dict" -artifact_prefix="$out/" -print_final_stats=1 \
    "$@" "$out/corpus"
