#!/usr/bin/env bash
# Draws the icons of the two programs as SVG and renders the PNG sizes that
# menus, docks and window lists look up. The output is committed, so a build
# needs neither this script nor its renderer; run it only to change a drawing:
#   assets/icons/draw-icons.sh [HICOLOR_DIR]     (rsvg-convert: librsvg2-bin)
# or `cmake --build build --target regenerate-icons`.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/hicolor}
sizes=(16 24 32 48 64 128 256)

settings_id=com.velmora.tarvik_settings
sample_id=com.velmora.tarvik16_sample

# One pin of the D-sub connector.
pin() { printf '<circle cx="%s" cy="%s" r="3.2" fill="#e8c15a"/>\n' "$1" "$2"; }

# A jumper header standing on the card edge, with its jumper caps.
header() {
    local x=$1
    printf '<rect x="%s" y="104" width="22" height="88" rx="2" fill="#1b1b1b"/>\n' "$x"
    local y
    for y in 110 132 154 176; do
        printf '<rect x="%s" y="%s" width="16" height="12" rx="2" fill="#2f62c0"/>\n' \
            "$((x + 3))" "$y"
    done
}

# A chip with its legs along both long sides.
chip() {
    local x=$1 y=$2 w=$3 h=$4 leg
    for ((leg = x + 5; leg < x + w - 3; leg += 8)); do
        printf '<rect x="%s" y="%s" width="3" height="%s" fill="#c9ccd1"/>\n' \
            "$leg" "$((y - 4))" "$((h + 8))"
    done
    printf '<rect x="%s" y="%s" width="%s" height="%s" rx="2" fill="#202226"/>\n' \
        "$x" "$y" "$w" "$h"
}

# The card seen from above: the 37-pin connector along the top, the two
# filter jumper headers at the edges, the left one inside a yellow hot-spot
# ring as the program shows it.
settings_svg() {
    cat <<'EOF'
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
<defs>
<linearGradient id="shell" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#eef0f3"/><stop offset="1" stop-color="#8e959e"/>
</linearGradient>
</defs>
<rect x="14" y="58" width="228" height="168" rx="12" fill="#0d3320" opacity="0.35"/>
<rect x="12" y="52" width="228" height="168" rx="12" fill="#1f7242" stroke="#10432a" stroke-width="4"/>
<path d="M60 124 H110 V200 M196 124 H150 V200 M110 162 H150" fill="none" stroke="#3c9a61" stroke-width="3"/>
<rect x="52" y="26" width="152" height="52" rx="9" fill="url(#shell)" stroke="#5d646c" stroke-width="3"/>
<path d="M66 38 H190 L182 66 H74 Z" fill="#34393f"/>
EOF
    local i
    for ((i = 0; i < 10; i++)); do pin $((80 + i * 11)) 46; done
    for ((i = 0; i < 9; i++)); do pin $((85 + i * 11)) 58; done
    header 26
    header 204
    chip 76 108 48 30
    chip 132 108 48 30
    chip 96 162 64 34
    cat <<'EOF'
<ellipse cx="37" cy="148" rx="25" ry="64" fill="none" stroke="#ffd400" stroke-width="8"/>
</svg>
EOF
}

# A row of the sample program's lamps: green with a white "1" when the line
# is high, blank with a "0" when it is low.
lamp() {
    local x=$1 lit=$2 fill=#f6f6f6 ink=#7a7a7a
    if [ "$lit" = 1 ]; then
        fill=#008000 ink=#ffffff
    fi
    printf '<rect x="%s" y="92" width="44" height="52" rx="11" fill="%s" stroke="#5a5a5a" stroke-width="4"/>\n' \
        "$x" "$fill"
    if [ "$lit" = 1 ]; then
        printf '<path d="M%s 106 L%s 101 V134" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>\n' \
            "$((x + 16))" "$((x + 23))" "$ink"
    else
        printf '<ellipse cx="%s" cy="118" rx="8" ry="15" fill="none" stroke="%s" stroke-width="5"/>\n' \
            "$((x + 22))" "$ink"
    fi
    printf '<rect x="%s" y="158" width="36" height="8" rx="3" fill="#8c8a84"/>\n' "$((x + 4))"
}

sample_svg() {
    cat <<'EOF'
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
<rect x="14" y="62" width="232" height="140" rx="16" fill="#000000" opacity="0.25"/>
<rect x="10" y="56" width="232" height="140" rx="16" fill="#d8d4cc" stroke="#7d7a74" stroke-width="4"/>
<path d="M24 184 V74 Q24 68 30 68 H226" fill="none" stroke="#ffffff" stroke-width="3"/>
EOF
    local i pattern=(1 0 1 1)
    for ((i = 0; i < 4; i++)); do lamp $((22 + i * 54)) "${pattern[i]}"; done
    echo '</svg>'
}

command -v rsvg-convert >/dev/null || {
    echo "draw-icons.sh needs rsvg-convert (apt-get install librsvg2-bin)" >&2
    exit 1
}
mkdir -p "$out/scalable/apps"
settings_svg >"$out/scalable/apps/$settings_id.svg"
sample_svg >"$out/scalable/apps/$sample_id.svg"
for size in "${sizes[@]}"; do
    mkdir -p "$out/${size}x${size}/apps"
    for id in "$settings_id" "$sample_id"; do
        rsvg-convert -w "$size" -h "$size" -o "$out/${size}x${size}/apps/$id.png" \
            "$out/scalable/apps/$id.svg"
    done
done
echo "icons written to $out"
