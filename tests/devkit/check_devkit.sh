#!/usr/bin/env bash
# The developers' files as a developer uses them. Installed into a staged root
# (DESTDIR), the C example builds with the pkg-config file alone and prints
# what `orvane-sim status` says of the card, sets an LVTTL line and gives the
# no-card reason; the Python example prints the same. Installed under a
# prefix, a program runs on the simulated card with no set-up at all, and the
# same binary runs on a maker's library once one is in a folder that comes
# before the private one.
# Usage: check_devkit.sh BUILD_DIR SCRATCH_DIR PRIVATE_DIR MULTIARCH PYTHON [C_FLAGS]
# C_FLAGS: the build's own, for the sanitizer preset, whose library only
# loads into programs built with the same sanitizers.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
build=$1
scratch=$2
private=$3
multiarch=$4
python=$5
read -ra cflags <<<"${6:-}"
# Only the run path and the module's own search may find the library (the
# sanitizer preset points LD_LIBRARY_PATH at the build tree).
unset LD_LIBRARY_PATH PKG_CONFIG_PATH PYTHONPATH
rm -rf "$scratch"
mkdir -p "$scratch"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

export ORVANE_SIM_STATE=$scratch/card.state
root=$scratch/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
sim() { "$root/usr/bin/orvane-sim" "$@"; }
examples=$root/usr/share/doc/tarvik-dev/examples

# What the C example prints, as `orvane-sim status` says it of card 0.
expected_c() {
    sim status | awk '
        /^cards:/ { print; cards = $2 }
        /^card 0:/ { printf "inputs: %s\nlvttl: %s\n", $4, $6 }
        END { if (cards == 0) print "no card: none installed" }'
}
expected_python() {
    expected_c | grep -v '^lvttl:\|^no card:'
}

# Built as a developer builds it, against the staged root alone.
flags=$(PKG_CONFIG_SYSROOT_DIR=$root PKG_CONFIG_LIBDIR=$root/usr/lib/$multiarch/pkgconfig \
    pkg-config --cflags --libs orvane) || fail "pkg-config does not know orvane"
[[ ${flags//$root/} != *"$build"* ]] || fail "the pkg-config flags lead into the build tree: $flags"
example=$scratch/read-inputs
# shellcheck disable=SC2086 # the flags are words
cc -std=c99 -Wall -Wextra -pedantic-errors -Werror "${cflags[@]}" "$examples/read-inputs.c" $flags \
    -o "$example" || fail "the C example does not build: $flags"
runpath=$(readelf -d "$example" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
want="/usr/local/lib/$multiarch:/usr/local/lib:/usr/lib/$multiarch:/usr/lib:/usr/$private"
[ "$runpath" = "$want" ] || fail "the example's RUNPATH is '$runpath', not '$want'"

# The staged folder stands in for /usr/lib/tarvik, where the run path leads.
staged() { LD_LIBRARY_PATH=$root/usr/$private "$@"; }
# Python is not built with the sanitizers: a sanitized library needs their
# run-times loaded first, and Python's own allocations at exit are no leak here.
python_run() {
    if readelf -d "$root/usr/$private/libORVANE.so.1" | grep -q 'NEEDED.*libasan'; then
        LD_PRELOAD="$(cc -print-file-name=libasan.so) $(cc -print-file-name=libubsan.so)" \
            ASAN_OPTIONS=detect_leaks=0 "$python" "$@"
    else
        "$python" "$@"
    fi
}
python_example() {
    PYTHONPATH=$root/usr/lib/python3/dist-packages python_run "$examples/read_inputs.py"
}

# One card, several cards, none: the examples print what the tool shows.
for state in "reset;inputs 0x8001" "cards 3;inputs 0xBEEF;lvttl 0x31" "cards 0"; do
    sim reset
    IFS=';' read -ra commands <<<"$state"
    for command in "${commands[@]}"; do
        # shellcheck disable=SC2086 # a command and its words
        sim $command
    done
    printed=$(staged "$example" 2>&1) || true
    [ "$printed" = "$(expected_c)" ] ||
        fail "after '$state' the C example printed '$printed', status says '$(expected_c)'"
    printed=$(python_example 2>/dev/null) || true
    [ "$printed" = "$(expected_python)" ] ||
        fail "after '$state' the Python example printed '$printed', not '$(expected_python)'"
done
sim cards 0
[ "$(python_example 2>&1 >/dev/null)" = "no card: no card installed" ] ||
    fail "the Python example without a card says '$(python_example 2>&1 >/dev/null)'"

# Setting lines: the group becomes an output, only the line's bit changes.
sim reset
for step in "2 1:0x10:0x02" "0 1:0x11:0x03" "2 0:0x01:0x03"; do
    arguments=${step%%:*} levels=${step#*:}
    # shellcheck disable=SC2086 # line and level
    staged "$example" $arguments >/dev/null || fail "read-inputs $arguments failed"
    shown=$(sim status | awk '/^card 0:/ { print $6 ":" $8 }')
    [ "$shown" = "$levels" ] || fail "read-inputs $arguments left lvttl:direction $shown, not $levels"
done

# No card because the state file is someone's document: the example gives
# the reason the tool gives, and the document stays as it was.
document=$scratch/notes.txt
printf 'my notes\n' >"$document"
reason=$(ORVANE_SIM_STATE=$document sim status 2>&1 >/dev/null || true)
printed=$(ORVANE_SIM_STATE=$document staged "$example" 2>/dev/null || true)
[ "$printed" = "cards: 0
no card: ${reason#orvane-sim: }" ] || fail "with $document the example printed '$printed' ($reason)"
[ "$(cat "$document")" = "my notes" ] || fail "$document was changed"

# The module's values and its errors.
PYTHONPATH=$root/usr/lib/python3/dist-packages python_run "$here/python_module.py" \
    "$root/usr/bin/orvane-sim" "$scratch" || fail "the Python module's cases failed"
# A module with no library anywhere: a copy away from the private folder.
lonely=$scratch/lonely
mkdir -p "$lonely"
cp -r "$root/usr/lib/python3/dist-packages/orvane" "$lonely/"
PYTHONPATH=$lonely python_run "$here/python_module.py" --no-library ||
    fail "the Python module without a library"

# Installed under a prefix: no set-up at all, and a maker's library first.
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
export PKG_CONFIG_LIBDIR=$prefix/lib/$multiarch/pkgconfig
prefixed=$scratch/read-inputs-prefixed
# shellcheck disable=SC2046 # the flags are words
cc "${cflags[@]}" "$examples/read-inputs.c" $(pkg-config --cflags --libs orvane) -o "$prefixed"
sim reset
sim inputs 0x1234
printed=$("$prefixed" 2>&1) || true
[ "$printed" = "$(expected_c)" ] || fail "installed under a prefix the example printed '$printed'"
maker=$prefix/lib/$multiarch/libORVANE.so.1
# shellcheck disable=SC2046
cc "${cflags[@]}" -shared -fPIC -Wl,-soname,libORVANE.so.1 $(pkg-config --cflags orvane) \
    "$here/maker_orvane.c" -o "$maker"
printed=$("$prefixed" 2>&1) || true
[ "$printed" = "cards: 2
inputs: 0x5A5A
lvttl: 0x00" ] || fail "with a maker's library in $prefix/lib/$multiarch the example printed '$printed'"
rm "$maker"
printed=$("$prefixed" 2>&1) || true
[ "$printed" = "$(expected_c)" ] || fail "without the maker's library again: '$printed'"

if [ "$failures" -eq 0 ]; then
    echo "devkit: all checks passed"
fi
[ "$failures" -eq 0 ]
