#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a packager relies on:
# the programs, the driver library and its tool in place, RUNPATHs relative to
# the programs, and valid desktop entries and AppStream metadata.
set -euo pipefail
build=$1
prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for file in bin/Settings bin/Tarvik_16 bin/orvane-sim lib/libORVANE.so \
            share/applications/com.velmora.TarvikSettings.desktop \
            share/applications/com.velmora.Tarvik16Sample.desktop \
            share/metainfo/com.velmora.TarvikSettings.metainfo.xml \
            share/metainfo/com.velmora.Tarvik16Sample.metainfo.xml; do
    [ -e "$prefix/$file" ] || fail "$file is not installed"
done

for program in Settings Tarvik_16; do
    runpath=$(readelf -d "$prefix/bin/$program" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
    [ "$runpath" = '$ORIGIN/../lib' ] || fail "$program has RUNPATH '$runpath'"
done
# The sample finds the installed driver library, not the one in the build tree.
resolved=$(ldd "$prefix/bin/Tarvik_16" | sed -n 's/.*libORVANE.so => \([^ ]*\).*/\1/p')
[ "$(readlink -f "$resolved")" = "$(readlink -f "$prefix/lib/libORVANE.so")" ] ||
    fail "Tarvik_16 resolves libORVANE.so to '$resolved'"

for entry in "$prefix"/share/applications/*.desktop; do
    desktop-file-validate "$entry" || fail "$(basename "$entry") does not validate"
done
for metainfo in "$prefix"/share/metainfo/*.xml; do
    appstreamcli validate --no-net "$metainfo" >/dev/null ||
        fail "$(basename "$metainfo") does not validate"
done

if [ "$failures" -eq 0 ]; then
    echo "install layout: all checks passed"
fi
[ "$failures" -eq 0 ]
