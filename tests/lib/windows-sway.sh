# Windows as sway knows them, for a program that runs as a native Wayland
# client (no X server to ask): sourced after cases.sh, it answers the same
# questions cases.sh answers from the X server, with sway's container ids as
# window ids. Frames are sway's own and lie outside these rectangles.
declare -F sway_views >/dev/null && declare -F wait_window >/dev/null ||
    { echo "source driver-sway.sh and cases.sh before windows-sway.sh" >&2; exit 2; }

# One line per visible window: "id x y width height title", the rectangle of
# the window's own surface on the output.
sway_windows() {
    swaymsg -r -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(node):
    if node["type"] in ("con", "floating_con") and node.get("pid") and node.get("visible"):
        r, w = node["rect"], node["window_rect"]
        print(node["id"], r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"],
              node.get("name") or "")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
visible_window() { # name regex → id of the first visible window with that title
    sway_windows | awk -v re="$1" '{ t = $0; for (i = 1; i <= 5; i++) sub(/^[^ ]+ /, "", t) }
        t ~ re { print $1; exit }'
}
client_geometry() { # window id → "x y width height"
    sway_windows | awk -v id="$1" '$1 == id { print $2, $3, $4, $5; found = 1; exit }
        END { exit !found }'
}
frame_extents() { echo 0 0 0 0; }
# Whether window `id` is still shown.
window_shown() { [ -n "$(client_geometry "$1")" ]; }
