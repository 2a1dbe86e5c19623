#!/usr/bin/env bash
# Runs one case of cases.sh under sway, of no-x.sh under sway or mutter, or of
# frames.sh under sway with its own decorations, as
# an unprivileged user: sway refuses to run as root. As root, the program, the pointer client and the scripts are
# copied to a 0755 folder that user can reach (a build tree under /root is
# not), the case runs as nobody with a 0700 runtime folder of its own, and the
# screenshots come back to SHOT_DIR. As any other user the case runs in place,
# with a runtime folder of its own all the same (never the session's).
# Usage: run.sh CASE BIN_DIR POINTER_CLIENT SHOT_DIR
set -euo pipefail
case_name=$1
bin=$(realpath "$2")
pointer=$(realpath "$3")
shots=$4
here=$(dirname "$(realpath "$0")")
tests=$(dirname "$here")
# Cases of a native Wayland client without XWayland have a script of their own.
script=cases.sh
[[ $case_name == nox_* || $case_name == mutter_nox_* ]] && script=no-x.sh
[[ $case_name == frames_* || $case_name == kwin_frames_* ]] && script=frames.sh
user=nobody
group=nogroup

stage=
runtime=$(mktemp -d /tmp/tarvik-wayland-run.XXXXXX)
cleanup() {
    rm -rf "$runtime"
    [ -z "$stage" ] || rm -rf "$stage"
}
trap cleanup EXIT

mkdir -p "$shots"
rm -f "$shots/$case_name"-*.png
# A clean environment: nothing of the caller's session (its Wayland or X
# display, its platform choice) may leak into the compositor's.
# The sanitizers' settings (the asan preset) pass, so that a sanitized
# Settings reports as it does elsewhere.
environment=(env -i "PATH=/usr/local/bin:/usr/bin:/bin" "LANG=C.UTF-8" "XDG_RUNTIME_DIR=$runtime")
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -z "${!name:-}" ] || environment+=("$name=${!name}")
done

if [ "$(id -u)" -ne 0 ]; then
    status=0
    "${environment[@]}" HOME="$runtime/home" bash "$here/$script" "$case_name" "$bin" "$pointer" \
        "$shots" || status=$?
    echo "screenshots in $shots"
    exit "$status"
fi

stage=$(mktemp -d /tmp/tarvik-wayland-stage.XXXXXX)
chmod 755 "$stage"
mkdir -p "$stage/bin" "$stage/tests/wayland" "$stage/tests/lib" "$stage/assets"
cp "$bin/Settings" "$pointer" "$stage/bin/"
# Settings and Tarvik_16 find the driver library in ../lib, beside the
# simulated card's tool; only the sample cases need them (Settings without
# the library shows the no-card path, which these cases do not look at).
if [[ $case_name == *nox_sample ]]; then
    mkdir -p "$stage/lib"
    cp "$bin/Tarvik_16" "$bin/orvane-sim" "$stage/bin/"
    cp -P "$bin/../lib/"libORVANE.so* "$stage/lib/"
fi
cp "$here/cases.sh" "$here/no-x.sh" "$here/frames.sh" "$stage/tests/wayland/"
cp "$tests/lib/"*.sh "$stage/tests/lib/"
cp "$tests/openbox-ready.sh" "$stage/tests/"
cp "$(dirname "$tests")/assets/board.jpg" "$stage/assets/"
# The leak suppressions, named from the source tree, are read from the copy.
mkdir -p "$stage/tests/sanitizers"
cp "$tests/sanitizers/lsan.supp" "$stage/tests/sanitizers/"
environment=("${environment[@]/"$tests/sanitizers/lsan.supp"/"$stage/tests/sanitizers/lsan.supp"}")
chmod -R a+rX "$stage"
chown "$user:$group" "$runtime"
# XWayland's socket folder, as an X server makes it, so that an unprivileged
# server does not make it its own.
[ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
status=0
(cd / && setpriv --reuid="$user" --regid="$group" --clear-groups "${environment[@]}" \
    HOME="$runtime/home" bash "$stage/tests/wayland/$script" "$case_name" "$stage/bin" \
    "$stage/bin/$(basename "$pointer")" "$runtime/shots") || status=$?
cp "$runtime/shots/"*.png "$shots/" 2>/dev/null || true
echo "screenshots in $shots"
exit "$status"
