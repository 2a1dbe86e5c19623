# Windows as sway knows them, for a program that runs as a native Wayland
# client (no X server to ask), with sway's container ids as window ids:
# sourced after cases.sh; the questions are answered in windows-listed.sh.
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
listed_windows() { sway_windows; }
# sway draws its frames outside the windows' own rectangles.
frame_extents() { echo 0 0 0 0; }
# shellcheck source=../lib/windows-listed.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows-listed.sh"
