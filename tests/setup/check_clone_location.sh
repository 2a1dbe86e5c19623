#!/usr/bin/env bash
# The tests that run a program as another user, from a clone where that user
# cannot go: a copy of the working tree in a mktemp -d folder (mode 0700, as
# root's home is), configured and built there, runs test_sim's cases for
# another user's files. They must pass there as in any other place.
# Usage: check_clone_location.sh SOURCE_DIR   (exit status 77: skipped)
set -euo pipefail
source_dir=$1
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
    echo "skipped: needs root and setpriv, to run programs as another user (uid 65534)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clone=$work/tarvik

# The working tree as it is, changes not yet committed included; no build folders.
mkdir "$clone"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
        tar -C "$source_dir" --null --ignore-failed-read -T - -cf - 2>/dev/null |
        tar -C "$clone" -xf -
else
    tar -C "$source_dir" --exclude=./build --exclude='./build-*' -cf - . | tar -C "$clone" -xf -
fi

nobody_reaches() { setpriv --reuid=65534 --regid=65534 --clear-groups test -e "$1"; }
if nobody_reaches "$clone"; then
    echo "FAIL: $work is open to others; this check needs a folder they cannot enter"
    exit 1
fi

cd "$clone"
if ! cmake --preset dev -DTARVIK_TESTS=ON >"$work/configure.log" 2>&1; then
    cat "$work/configure.log"
    echo "FAIL: configuring the clone"
    exit 1
fi
# One job, at low priority: the rest of the suite runs beside it.
if ! nice -n 10 cmake --build build --target test_sim -j1 >"$work/build.log" 2>&1; then
    tail -n 40 "$work/build.log"
    echo "FAIL: building test_sim in the clone"
    exit 1
fi

set +e
out=$(QT_QPA_PLATFORM=offscreen build/tests-bin/test_sim foreignStatePathIsRefused 2>&1)
status=$?
set -e
echo "$out"
[ "$status" -eq 0 ] || { echo "FAIL: test_sim failed in a clone below a 0700 folder"; exit 1; }
# Skipping is for a temporary folder closed to others; the default /tmp is not.
if [ -z "${TMPDIR:-}" ] && grep -q '^SKIP' <<<"$out"; then
    echo "FAIL: cases skipped although /tmp is open to others"
    exit 1
fi
echo "clone location: all cases passed"
