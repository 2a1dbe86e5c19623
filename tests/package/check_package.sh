#!/usr/bin/env bash
# Builds the Debian package and checks it as a user gets it: lintian reports no
# error; unpacked into a scratch folder, each program of a desktop entry starts
# from there (the private folder and RUNPATH work without installing), paints
# its window on the X display this runs on with the entry's StartupWMClass as
# its WM_CLASS, and keeps running offscreen; orvane-sim answers --help.
# Usage (under xvfb-run): check_package.sh BUILD_DIR SCRATCH_DIR PRIVATE_DIR
set -euo pipefail
build=$1
scratch=$2
private=$3
# The unpacked programs must find their library through RUNPATH alone (the
# sanitizer preset points LD_LIBRARY_PATH at the build tree).
unset LD_LIBRARY_PATH
rm -rf "$scratch"
mkdir -p "$scratch"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log"
    echo "FAIL: cpack -G DEB"
    exit 1
}
deb=$(echo "$scratch"/*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -f "$deb" Version Depends Recommends

[ "$(dpkg-deb -f "$deb" Recommends)" = fonts-wine ] || fail "the package does not recommend fonts-wine"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* ]] || fail "shlibdeps found no Qt dependency: $depends"
[[ $depends == *qt6-wayland* ]] || fail "the package does not depend on the Wayland plugin: $depends"

# Warnings are printed for the reader; errors fail.
lintian --no-cfg --allow-root "$deb" >"$scratch/lintian.log" 2>&1 || true
cat "$scratch/lintian.log"
if grep -q '^E: ' "$scratch/lintian.log"; then
    fail "lintian reports errors"
fi

root=$scratch/root
dpkg-deb -x "$deb" "$root"
[ -f "$root/usr/$private/libORVANE.so.1" ] || fail "no libORVANE.so.1 in /usr/$private"

export ORVANE_SIM_STATE=$scratch/card.state
"$root/usr/bin/orvane-sim" --help >"$scratch/help.txt" 2>&1 || fail "orvane-sim --help failed"
grep -q '^Usage: orvane-sim' "$scratch/help.txt" || fail "orvane-sim --help: $(cat "$scratch/help.txt")"

# Ends a program this script started and reports whether it was still running.
stop() {
    local pid=$1
    kill -0 "$pid" 2>/dev/null || return 1
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

# Prints how many colours the window shows, 0 when it cannot be grabbed.
colours() {
    import -window "$1" "$scratch/window.png" 2>/dev/null &&
        identify -format '%k' "$scratch/window.png" 2>/dev/null || echo 0
}

for entry in "$root"/usr/share/applications/*.desktop; do
    name=$(basename "$entry" .desktop)
    command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
    program=$root/usr/bin/$command

    QT_QPA_PLATFORM=xcb "$program" >"$scratch/$command-xcb.log" 2>&1 &
    pid=$!
    windows=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null || true)
    [ -n "$windows" ] || fail "$command ($name) showed no window: $(cat "$scratch/$command-xcb.log")"
    # Painted: more than the single background colour of a fresh window.
    first=${windows%%$'\n'*}
    for _ in $(seq 40); do
        [ "$(colours "$first")" -gt 8 ] && break
        sleep 0.25
    done
    [ "$(colours "$first")" -gt 8 ] || fail "$command did not paint its window"
    # Every window shown by now, the ones that open after the first included.
    for window in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
        [ "$class" = "$wm_class" ] ||
            fail "$command: window $window has WM_CLASS '$class', $name.desktop says '$wm_class'"
        [[ $(xprop -id "$window" _NET_WM_ICON) == *"Icon ("* ]] ||
            fail "$command: window $window has no icon"
    done
    stop "$pid" || fail "$command ended early: $(cat "$scratch/$command-xcb.log")"

    QT_QPA_PLATFORM=offscreen "$program" >"$scratch/$command-offscreen.log" 2>&1 &
    pid=$!
    sleep 2
    stop "$pid" || fail "$command ended offscreen: $(cat "$scratch/$command-offscreen.log")"
    echo "$command: started from the package, WM_CLASS $wm_class"
done

if [ "$failures" -eq 0 ]; then
    echo "package: all checks passed"
fi
[ "$failures" -eq 0 ]
