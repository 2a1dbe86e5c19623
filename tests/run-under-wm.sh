#!/usr/bin/env bash
# Runs a test program on X11 under the openbox window manager, inside the X
# server that xvfb-run started: frames, focus, minimising and the real
# pointer only exist there. Usage: run-under-wm.sh PROGRAM [ARGS...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/openbox-ready.sh"
server_ready() { xprop -root >/dev/null 2>&1; }

for _ in $(seq 200); do server_ready && break; sleep 0.05; done
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
if ! wait_for_openbox "$wm" 10; then
    kill -0 "$wm" 2>/dev/null || { echo "openbox did not start on $DISPLAY" >&2; exit 1; }
    echo "openbox did not take over $DISPLAY" >&2
    exit 1
fi
QT_QPA_PLATFORM=xcb "$@"
