#!/usr/bin/env bash
# End-to-end test of Tarvik_16 against the simulated card, run inside an X
# server (xvfb-run) with a window manager; the real pointer and keyboard come
# from xdotool. Usage: e2e.sh card|lateframe|nocard|keyboard BIN_DIR SHOT_DIR
# Screenshots stay in SHOT_DIR so a person can look at them.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
# shellcheck source=../lib/driver-x11.sh
source "$here/../lib/driver-x11.sh"
# shellcheck source=../lib/cases.sh
source "$here/../lib/cases.sh"
export ORVANE_SIM_STATE="$shots/state-$case_name"
rm -f "$ORVANE_SIM_STATE"
sim() { "$bin/orvane-sim" "$@"; }
title='^Tarvik Family Sample Program$'

start_display

start_program() { # [environment...]
    env "$@" "$bin/Tarvik_16" &
    program_pid=$!
    pids+=("$program_pid")
}

origin() { # window id → "x y" of its client area on the screen
    client_geometry "$1" | cut -d" " -f1,2
}

# Centred on the work area by its outer rectangle, frame included:
# "frame at X Y not X Y", the second pair where centring puts it.
centring() { # window id
    local ox oy l r t b wx wy ww wh
    read -r ox oy < <(origin "$1")
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -E 's/.*= *//; s/,//g')
    read -r wx wy ww wh _ < <(xprop -root _NET_WORKAREA | sed -E 's/.*= *//; s/,//g')
    echo "frame at $((ox - l)) $((oy - t)) not $((wx + (ww - 346 - l - r) / 2)) $((wy + (wh - 322 - t - b) / 2))"
}
is_centred() { # what centring said
    local at=${1#frame at }
    [ "${at% not *}" = "${1#* not }" ]
}

# Takes screenshots until the lamp shows the state (polls come once a second,
# later on a busy machine); the last one stays as NAME.png.
wait_lamp() { # name "x y" lit|unlit what
    for _ in $(seq 25); do
        shot "$1"
        if (expect_lamp "$1" "$2" "$3" "$4") 2>/dev/null; then
            return 0
        fi
        sleep 0.2
    done
    expect_lamp "$1" "$2" "$3" "$4"
}

# Lamp centres and button centres in client coordinates.
in_lamp() { echo $((8 + 8 + 4)) $((10 + $1 + 8)); } # row top → a point inside the ring
lvttl_lamp() { echo $((168 + 37 + 4)) $(($1 + 16 + 8)); } # panel top + row offset
click() { # window-relative x y
    local ox oy
    read -r ox oy < <(origin "$win")
    click_at $((ox + $1)) $((oy + $2))
    sleep 0.15
}
expect_lamp() { # screenshot "x y" lit|unlit what
    local x y rgb
    read -r x y <<<"$2"
    local ox oy
    read -r ox oy < <(origin "$win")
    rgb=$(pixel "$1" $((ox + x)) $((oy + y)))
    if [ "$3" = lit ]; then
        [ "$rgb" = "0 128 0" ] || fail "$4 should be lit, pixel is $rgb"
    else
        [ "$rgb" != "0 128 0" ] || fail "$4 should be unlit"
    fi
}

case "$case_name" in
card)
    sim reset
    sim inputs 0x8001
    start_program
    win=$(wait_window "$title") || fail "main window did not appear"
    size=$(xwininfo -id "$win" | awk '/Width/{w=$2} /Height/{h=$2} END{print w "x" h}')
    [ "$size" = 346x322 ] || fail "client size $size"
    centring=$(centring "$win")
    is_centred "$centring" || fail "$centring"
    # The first poll comes one second after start.
    wait_lamp card-inputs-8001 "$(in_lamp 16)" lit "IN 0"
    expect_lamp card-inputs-8001 "$(in_lamp 272)" lit "IN 15"
    expect_lamp card-inputs-8001 "$(in_lamp 32)" unlit "IN 1"
    expect_lamp card-inputs-8001 "$(in_lamp 128)" unlit "IN 7"

    click $((168 + 8 + 37)) $((10 + 56 + 12))   # group 0 "Set as Output"
    click $((168 + 64 + 8)) $((10 + 32 + 8))    # "0" of LVTTL 1
    click $((168 + 8 + 8)) $((106 + 16 + 8))    # "1" of LVTTL 2
    click $((168 + 88 + 37)) $((106 + 56 + 12)) # group 1 "Set As Input", already down
    writes=$(sim writes)
    expected=$'0 17 0x01\n0 16 0x00\n0 16 0x10\n0 17 0x01'
    [ "$writes" = "$expected" ] || fail "writes were: $(echo "$writes" | tr '\n' ';')"
    # LVTTL 2 follows at the next poll, which reads the register back.
    wait_lamp card-after-clicks "$(lvttl_lamp 106)" lit "LVTTL 2"

    sim lvttl 0x23
    wait_lamp card-lvttl-23 "$(lvttl_lamp 106)" unlit "LVTTL 2"
    expect_lamp card-lvttl-23 "$(lvttl_lamp 10)" lit "LVTTL 0"
    expect_lamp card-lvttl-23 "$(lvttl_lamp 26)" lit "LVTTL 1"
    expect_lamp card-lvttl-23 "$(lvttl_lamp 122)" lit "LVTTL 3"
    ;;
lateframe)
    sim reset
    # The window manager's frame answer comes after the window was placed by
    # a guessed frame: it moves once, to where the real frame centres it.
    start_program TARVIK_FRAME_ANSWER_MS=0
    win=$(wait_window "$title") || fail "main window did not appear"
    for _ in $(seq 50); do
        centring=$(centring "$win")
        is_centred "$centring" && break
        sleep 0.1
    done
    is_centred "$centring" || fail "$centring"
    ;;

nocard)
    sim reset
    sim cards 0
    start_program
    box=$(wait_window '^Tarvik_16$') || fail "no message box"
    sleep 0.3
    shot nocard-message
    if xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; then
        fail "the window opened before the message was confirmed"
    fi
    keys_to "$box" Return
    win=$(wait_window "$title") || fail "main window did not appear after Enter"
    sleep 0.3
    # Without a card the lamp follows at once, no poll needed.
    click $((168 + 8 + 8)) $((106 + 16 + 8)) # "1" of LVTTL 2
    wait_lamp nocard-lvttl2-set "$(lvttl_lamp 106)" lit "LVTTL 2"
    click $((168 + 64 + 8)) $((106 + 16 + 8)) # "0" of LVTTL 2
    click $((168 + 8 + 37)) $((10 + 56 + 12)) # direction: no write without a card
    wait_lamp nocard-lvttl2-cleared "$(lvttl_lamp 106)" unlit "LVTTL 2"
    [ -z "$(sim writes)" ] || fail "something was written without a card"
    ;;
keyboard)
    # Keys alone: the pointer stays parked off the window the whole time.
    sim reset
    move_to 1020 760
    start_program
    win=$(wait_window "$title") || fail "main window did not appear"
    xdotool windowactivate --sync "$win"
    read -r ox oy < <(origin "$win")
    read -r px py < <(xdotool getmouselocation | sed -E 's/x:([0-9]+) y:([0-9]+).*/\1 \2/')
    if ((px >= ox && px < ox + 346 && py >= oy && py < oy + 322)); then
        fail "the pointer is over the window at $px,$py"
    fi
    registers() { sim status | sed -n 2p | sed -E 's/.*(lvttl .*)/\1/'; }
    # Each key is a real key press; the card's registers show its effect.
    press() { # keys… expected-registers what
        local want=${*: -2:1} what=${*: -1} got
        xdotool key --clearmodifiers --delay 80 "${@:1:$#-2}"
        for _ in $(seq 50); do
            got=$(registers)
            [ "$got" = "$want" ] && return 0
            sleep 0.1
        done
        shot "keyboard-failure-$what"
        fail "$what: the card shows '$got', not '$want'"
    }
    # Focus starts on the "1" of LVTTL 0; eight Tabs reach group 0's "Set as Output".
    press Tab Tab Tab Tab Tab Tab Tab Tab space "lvttl 0x00  direction 0x01" "group 0 output"
    shot keyboard-group0-output
    press Tab space "lvttl 0x00  direction 0x00" "group 0 back to input"
    # Round the window again to the "1" of LVTTL 0 and its "0".
    press Tab Tab Tab space "lvttl 0x01  direction 0x00" "LVTTL 0 set"
    wait_lamp keyboard-lvttl0-set "$(lvttl_lamp 10)" lit "LVTTL 0"
    press Tab space "lvttl 0x00  direction 0x00" "LVTTL 0 cleared"
    [ "$(sim writes)" = $'0 17 0x01\n0 17 0x00\n0 16 0x01\n0 16 0x00' ] ||
        fail "writes were: $(sim writes | tr '\n' ';')"
    ;;
signals)
    # Ended by a signal while a write waits for a busy file, the program ends
    # as its close box ends it: the write lands once the file is free again
    # within the last chance, or is named on stderr when it stays busy.
    for row in "TERM 143 lands" "INT 130 lands" "HUP 129 named"; do
        read -r signal status outcome <<<"$row"
        sim reset
        err="$shots/signals-$signal.err"
        # A background job of this shell would start with SIGINT ignored.
        perl -e '$SIG{INT} = $SIG{HUP} = "DEFAULT"; exec @ARGV' "$bin/Tarvik_16" 2>"$err" &
        program_pid=$!
        pids+=("$program_pid")
        win=$(wait_window "$title") || fail "$signal: main window did not appear"
        exec {lock}<"$ORVANE_SIM_STATE"
        flock -x "$lock"
        click $((168 + 8 + 8)) $((106 + 16 + 8)) # "1" of LVTTL 2: waits for the file
        # The lamp follows the click at once: the write is made, and waits.
        wait_lamp "signals-$signal" "$(lvttl_lamp 106)" lit "LVTTL 2"
        kill -"$signal" "$program_pid"
        if [ "$outcome" = lands ]; then
            sleep 0.5
            exec {lock}<&-
        fi
        set +e
        wait "$program_pid"
        got=$?
        set -e
        exec {lock}<&- 2>/dev/null || true
        [ "$got" = "$status" ] || fail "$signal: ended with status $got, not $status"
        writes=$(sim writes)
        if [ "$outcome" = lands ]; then
            [ "$writes" = "0 16 0x10" ] || fail "$signal: writes were: $(tr '\n' ';' <<<"$writes")"
            ! grep -q "not made" "$err" || fail "$signal: $(cat "$err")"
        else
            [ -z "$writes" ] || fail "$signal: the write landed while the file was held"
            grep -qF "libORVANE: 1 write to the card was not made: $ORVANE_SIM_STATE: busy" "$err" ||
                fail "$signal: the lost write was not named: $(cat "$err")"
        fi
    done
    echo "PASS: $case_name (screenshots in $shots)"
    exit 0
    ;;
*)
    echo "usage: e2e.sh card|nocard|keyboard|lateframe|signals BIN_DIR SHOT_DIR" >&2
    exit 2
    ;;
esac
kill -0 "$program_pid" 2>/dev/null || fail "Tarvik_16 ended by itself"
echo "PASS: $case_name (screenshots in $shots)"
