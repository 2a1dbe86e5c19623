#!/usr/bin/env bash
# Builds the Debian packages and checks them as a user gets them: lintian
# reports no error on tarvik and nothing at all on tarvik-dev, whose contents
# are the developers' files; unpacked into a scratch folder, each program of a desktop entry starts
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
deb=$(echo "$scratch"/tarvik_*.deb)
dev=$(echo "$scratch"/tarvik-dev_*.deb)
[ "$(cd "$scratch" && echo *.deb)" = "$(basename "$dev") $(basename "$deb")" ] ||
    fail "cpack made $(cd "$scratch" && echo *.deb), not the two packages tarvik and tarvik-dev"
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

# The developers' package: lintian has nothing to say of it; it holds what a
# developer compiles with (the library and its names stay in tarvik) and
# depends on the programs' package of its own version.
lintian --no-cfg --allow-root "$dev" >"$scratch/lintian-dev.log" 2>&1 || true
[ ! -s "$scratch/lintian-dev.log" ] || fail "lintian on tarvik-dev: $(cat "$scratch/lintian-dev.log")"
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-deb -f "$dev" Depends)" = "tarvik (= $version)" ] ||
    fail "tarvik-dev depends on '$(dpkg-deb -f "$dev" Depends)'"
dev_files=$(dpkg-deb -c "$dev" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||')
for wanted in usr/include/tarvik/orvane.h 'usr/lib/[^/]*/pkgconfig/orvane.pc' \
    usr/share/man/man3/orvane.3.gz usr/lib/python3/dist-packages/orvane/__init__.py \
    usr/share/doc/tarvik-dev/copyright usr/share/doc/tarvik-dev/examples/read-inputs.c \
    usr/share/doc/tarvik-dev/examples/read_inputs.py \
    usr/share/doc/tarvik-dev/examples/tarvik16/Unit1.cpp; do
    grep -qx "$wanted" <<<"$dev_files" || fail "tarvik-dev lacks $wanted"
done
if grep -q 'libORVANE\|/bin/' <<<"$dev_files"; then
    fail "tarvik-dev holds the programs' files: $(grep 'libORVANE\|/bin/' <<<"$dev_files")"
fi

root=$scratch/root
dpkg-deb -x "$deb" "$root"
# The programs' package alone still has the library, its unversioned name that
# Settings loads, and nothing of the developers' files.
[ -L "$root/usr/$private/libORVANE.so" ] || fail "no libORVANE.so link in /usr/$private"
[ ! -e "$root/usr/include" ] || fail "tarvik holds the developers' header"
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
