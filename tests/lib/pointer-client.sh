# The pointer of a headless Wayland compositor, which has no pointer device
# of its own: one of our clients (tests/wayland/*-pointer.cpp, named in
# pointer_client) moves and clicks it, and takes the commands of
# tests/wayland/pointer-commands.h on its standard input. Sourced by the
# compositors' drivers, which add what their client needs beside the output's
# size and say how a move is seen through (move_to).

start_pointer() { # the client's arguments after the output's size...
    coproc POINTER { exec "$pointer_client" "$screen_w" "$screen_h" "$@" 2>"$XDG_RUNTIME_DIR/pointer.log"; }
    pids+=("$POINTER_PID")
    pointer_x=$((screen_w / 2))
    pointer_y=$((screen_h / 2))
}
pointer() { # command...
    local reply=
    { printf '%s\n' "$*" >&"${POINTER[1]}"; } 2>/dev/null || true
    read -r -t 30 reply <&"${POINTER[0]}" || true
    [ "$reply" = ok ] || fail "the pointer client did not do \"$*\": ${reply:-no answer} $(cat "$XDG_RUNTIME_DIR/pointer.log")"
}

# Moves the pointer as a hand does: a motion every 10 ms, slow at both ends,
# about 200 ms plus 1 ms per pixel.
hand_to() { # x y
    local dx=$(($1 - pointer_x)) dy=$(($2 - pointer_y)) distance
    distance=$(awk -v x="$dx" -v y="$dy" 'BEGIN { printf "%d", sqrt(x * x + y * y) }')
    pointer glide "$1" "$2" $((200 + distance))
    pointer_x=$1
    pointer_y=$2
}
click_at() { # x y
    move_to "$1" "$2"
    pointer click
}
# The output's bottom right corner: no hot spot, and no popup comes there.
move_away() { hand_to $((screen_w - 20)) $((screen_h - 20)); }
