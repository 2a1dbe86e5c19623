#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a packager and a
# desktop rely on: exactly the expected paths; the programs and the driver
# library in the private folder, reached through relative links on the PATH and
# a RUNPATH of $ORIGIN, none linked with the Wayland client library (only the
# toolkit's Wayland platform loads it); desktop entries whose command, icon (at
# every size) and window class hold; AppStream metadata that validates and
# composes with icons.
# Usage: check_install.sh BUILD_DIR PREFIX PRIVATE_DIR VERSION SOURCE_DIR MULTIARCH
set -euo pipefail
build=$1
prefix=$2
private=$3
version=$4
sources=$5
multiarch=$6
# The installed programs must find their library through RUNPATH alone (the
# sanitizer preset points LD_LIBRARY_PATH at the build tree).
unset LD_LIBRARY_PATH
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

ids=(com.velmora.tarvik_settings com.velmora.tarvik16_sample)
sizes=(16x16 24x24 32x32 48x48 64x64 128x128 256x256)

expected() {
    printf '%s\n' bin/tarvik-settings bin/tarvik16 bin/orvane-sim \
        "$private/Settings" "$private/Tarvik_16" "$private/orvane-sim" \
        "$private/libORVANE.so" "$private/libORVANE.so.${version%%.*}" \
        "$private/libORVANE.so.$version" \
        share/man/man1/tarvik-settings.1.gz share/man/man1/tarvik16.1.gz \
        share/man/man1/orvane-sim.1.gz \
        share/doc/tarvik/copyright share/doc/tarvik/changelog.gz
    # The developers' files (the tarvik-dev package); tests/devkit uses them.
    printf '%s\n' include/tarvik/orvane.h "lib/$multiarch/pkgconfig/orvane.pc" \
        lib/python3/dist-packages/orvane/__init__.py share/man/man3/orvane.3.gz \
        share/doc/tarvik-dev/copyright share/doc/tarvik-dev/changelog.gz \
        share/doc/tarvik-dev/examples/read-inputs.c share/doc/tarvik-dev/examples/read_inputs.py
    local source
    for source in "$sources"/sample/*.cpp "$sources"/sample/*.h; do
        printf '%s\n' "share/doc/tarvik-dev/examples/tarvik16/${source##*/}"
    done
    local id size
    for id in "${ids[@]}"; do
        printf '%s\n' "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
            "share/icons/hicolor/scalable/apps/$id.svg"
        for size in "${sizes[@]}"; do
            printf '%s\n' "share/icons/hicolor/$size/apps/$id.png"
        done
    done
}
unexpected=$(diff <(expected | sort) <(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) || true)
[ -z "$unexpected" ] || fail "installed paths differ from the expected ones (< missing, > extra):
$unexpected"

# Commands on the PATH: relative links into the private folder.
for link in tarvik-settings:Settings tarvik16:Tarvik_16 orvane-sim:orvane-sim; do
    command=${link%%:*} program=${link##*:}
    target=$(readlink "$prefix/bin/$command" || true)
    [[ $target == ../* ]] || fail "bin/$command is not a relative link ('$target')"
    [ "$(readlink -f "$prefix/bin/$command")" = "$prefix/$private/$program" ] ||
        fail "bin/$command does not lead to $private/$program"
    runpath=$(readelf -d "$prefix/$private/$program" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
    [ "$runpath" = '$ORIGIN' ] || fail "$program has RUNPATH '$runpath'"
    needed=$(readelf -d "$prefix/$private/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    [[ $needed != *libwayland-client* ]] || fail "$program is linked with libwayland-client"
done

# The sample is linked with the versioned library and finds it beside itself;
# Settings loads the unversioned name, which leads to the same file.
soname=$(readelf -d "$prefix/$private/libORVANE.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = "libORVANE.so.${version%%.*}" ] || fail "libORVANE.so has SONAME '$soname'"
[ "$(readlink -f "$prefix/$private/libORVANE.so")" = "$prefix/$private/libORVANE.so.$version" ] ||
    fail "libORVANE.so, the name Settings loads, does not lead to libORVANE.so.$version"
resolved=$(ldd "$prefix/$private/Tarvik_16" | sed -n 's/.*libORVANE[^ ]* => \([^ ]*\).*/\1/p')
[ "$(readlink -f "$resolved")" = "$prefix/$private/libORVANE.so.$version" ] ||
    fail "Tarvik_16 resolves libORVANE to '$resolved'"

for id in "${ids[@]}"; do
    entry=$prefix/share/applications/$id.desktop
    desktop-file-validate "$entry" || fail "$id.desktop does not validate"
    exec_command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    [ -x "$prefix/bin/$exec_command" ] || fail "$id.desktop runs '$exec_command', not on the PATH"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ "$icon" = "$id" ] || fail "$id.desktop names icon '$icon'"
    for size in "${sizes[@]}"; do
        png=$prefix/share/icons/hicolor/$size/apps/$icon.png
        [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "$size" ] ||
            fail "icon $icon is not a $size picture in hicolor"
    done
    grep -q '^StartupWMClass=.' "$entry" || fail "$id.desktop names no StartupWMClass"

    metainfo=$prefix/share/metainfo/$id.metainfo.xml
    report=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) ||
        fail "$id.metainfo.xml does not validate: $report"
    if grep -qE '^[EWIP]: ' <<<"$report"; then
        fail "$id.metainfo.xml has remarks: $report"
    fi
done

# A software centre's catalogue, built from the install tree, keeps both
# programs with their icons.
compose=$prefix.compose
rm -rf "$compose"
appstreamcli compose --no-net --no-color --prefix=/ --origin=tarvik \
    --result-root="$compose" "$prefix" >"$compose.log" 2>&1 ||
    fail "appstreamcli compose failed: $(cat "$compose.log")"
catalog=$(zcat "$compose"/share/swcatalog/xml/tarvik.xml.gz 2>/dev/null || true)
for id in "${ids[@]}"; do
    grep -q "<id>$id</id>" <<<"$catalog" || fail "compose dropped $id: $(cat "$compose.log")"
    ls "$compose"/share/swcatalog/icons/tarvik/64x64/*"$id".png >/dev/null 2>&1 ||
        fail "compose has no icon for $id"
done

if [ "$failures" -eq 0 ]; then
    echo "install layout: all checks passed"
fi
[ "$failures" -eq 0 ]
