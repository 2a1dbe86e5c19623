# Windows as KDE's compositor knows them, for a program that runs as a native
# Wayland client under it: a script of kwin's own lists them in its log,
# with kwin's window ids. Sourced after cases.sh; the questions are answered
# in windows-listed.sh.
declare -F wait_window >/dev/null && [ -n "${kwin_log:-}" ] ||
    { echo "source driver-kwin.sh and cases.sh before windows-kwin.sh" >&2; exit 2; }

# One line per window shown: "id x y width height csd title", the rectangle
# of the window's own surface; csd 1 where the window draws its frame itself
# (into that rectangle), 0 where kwin draws it outside.
kwin_windows() {
    # Asked in subshells: a name of its own each time, from the clock.
    local tag="tarvik-list-$(date +%s%N)" script id
    script=$XDG_RUNTIME_DIR/$tag.js
    cat >"$script" <<JS
const windows = workspace.clientList();
for (let i = 0; i < windows.length; ++i) {
    const w = windows[i], b = w.bufferGeometry, f = w.frameGeometry;
    // A window that draws its own frame has no frame of kwin's around it.
    const own = f.width == b.width && f.height == b.height ? 1 : 0;
    if (!w.minimized && w.pid > 0)
        print("$tag " + w.internalId + " " + b.x + " " + b.y + " " + b.width + " " + b.height +
              " " + own + " " + w.caption);
}
print("$tag end");
JS
    id=$(dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.loadScript "string:$script" "string:$tag" | awk '/int32/ { print $2 }')
    [ -n "$id" ] || return 1
    dbus-send --session --print-reply --dest=org.kde.KWin "/$id" org.kde.kwin.Script.run >/dev/null 2>&1 ||
        dbus-send --session --print-reply --dest=org.kde.KWin "/Scripting/Script$id" \
            org.kde.kwin.Script.run >/dev/null
    poll 5 grep -q "$tag end" "$kwin_log" || return 1
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.unloadScript "string:$tag" >/dev/null 2>&1 || true
    rm -f "$script"
    sed -n "s/^js: $tag //p" "$kwin_log" | grep -v '^end$' | tr -d '{}'
}
listed_windows() { kwin_windows | cut -d' ' -f1-5,7-; }
# kwin draws its frames outside the windows' own rectangles.
frame_extents() { echo 0 0 0 0; }
# shellcheck source=../lib/windows-listed.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows-listed.sh"
