# Helpers of the Settings cases, on X11 and under a Wayland compositor: the
# windows they look for, the program's start, the board and its hot spots,
# where popups open, ring looks, the filter page and the menu bar. Sourced
# after a driver (tests/lib/driver-*.sh) and tests/lib/cases.sh, inside the
# display server; what it does on the screen goes through the driver's
# operations (listed in cases.sh).
declare -F start_display >/dev/null && declare -F wait_shot >/dev/null ||
    { echo "source a driver and tests/lib/cases.sh before settings.sh" >&2; exit 2; }

# The windows the cases look for, by title.
filter_popup='^Manual Filter Selection$'
connector_popup='^Connector$'
help_window='^Instructions for Settings utility$'
support_window='^Technical Support$'

# The filter popup's client area on the screen, for reading its page.
locate_popup() { # window id
    read -r popup_x popup_y _ _ < <(client_geometry "$1") ||
        fail "window $1 went before its place was read"
}

# --- keyboard -------------------------------------------------------------

# Keys to the main window, made active first: a popup or the help window may
# hold the keyboard.
main_key() { keys_to "$main" "$@"; }

# --- the program --------------------------------------------------------------

start_settings() {
    move_away
    "$bin/Settings" &
    settings_pid=$!
    pids+=("$settings_pid")
    main=$(wait_window '^Setup$' 30) || fail "the window \"Setup\" did not appear within 30 s"
    main_shown_ms=$(date +%s%3N)
}

# After a click on File › Exit: the program ends, with status 0, and the case passes.
exit_ended() {
    poll 10 ended "$settings_pid" || fail "File › Exit did not end the program"
    local status=0
    wait "$settings_pid" || status=$?
    [ "$status" = 0 ] || fail "File › Exit ended the program with status $status"
    echo "PASS: $case_name"
    exit 0
}

still_running() {
    kill -0 "$settings_pid" 2>/dev/null || fail "Settings ended by itself"
}

# --- where things are ---------------------------------------------------------

# The board image (600 × 435) keeps itself centred on the main window's outer
# size, in the coordinates of the window's client area below the menu bar.
# Sets board_x, board_y (screen) and board_left, board_top (client area).
locate_board() { # screenshot name
    menu_height=0
    board_from_geometry
    # The client area starts below the menu bar, whose height the toolkit
    # chooses: the board's top edge is the end of the white above it.
    local y=-1 i=0 rgb
    while read -r rgb; do
        [ "$rgb" = "255 255 255" ] && y=$i
        i=$((i + 1))
    done < <(region "$1" $((board_x + 2)) "$client_top" 1 $((board_top + 80)))
    [ "$y" -ge 0 ] || fail "no white above the board at x $((board_x + 2))"
    board_y=$((client_top + y + 1))
    menu_height=$((board_y - client_top - board_top))
    [ "$menu_height" -ge 10 ] && [ "$menu_height" -le 80 ] ||
        fail "board top at $board_y: $menu_height pixels below the expected place (client top $client_top)"
}

# The same from the window's geometry alone, once locate_board has measured
# the menu bar: also for a board partly off the screen.
board_from_geometry() {
    local cx cw ch l r t b
    read -r cx client_top cw ch < <(client_geometry "$main")
    read -r l r t b < <(frame_extents "$main")
    board_left=$(((cw + l + r - 600) / 2))
    board_top=$(((ch + t + b - 435) / 2))
    board_x=$((cx + board_left))
    board_y=$((client_top + menu_height + board_top))
}

# Hot spots in board coordinates: left, top, width, height.
declare -A hotspot=(
    [FilterHighlight1]="0 192 40 145"
    [ConnectorHighlight]="64 0 465 161"
    [FilterHighlight0]="560 192 40 145"
)

# The monitors, one "x y width height" line each: xrandr's list, which
# `xrandr --setmonitor` changes.
monitors() {
    xrandr --listmonitors 2>/dev/null |
        awk 'NR > 1 { split($3, g, /[\/x+]/); print g[5], g[6], g[1], g[3] }'
}

# The part of the monitor that shows the point (x, y) that windows may take:
# the monitor, less what the window manager keeps for panels (_NET_WORKAREA).
work_area_at() { # x y → "x y width height"
    local wx wy ww wh
    read -r wx wy ww wh < <(xprop -root _NET_WORKAREA | sed -nE '/=/{s/.*= *//; s/,//g; p}')
    # A window manager that keeps no work area (sway) leaves the monitors whole.
    [ -n "${wh:-}" ] || { wx=0; wy=0; ww=1000000; wh=1000000; }
    monitors | awk -v px="$1" -v py="$2" -v wx="$wx" -v wy="$wy" -v ww="$ww" -v wh="$wh" '
        px >= $1 && px < $1 + $3 && py >= $2 && py < $2 + $4 {
            l = $1 > wx ? $1 : wx; t = $2 > wy ? $2 : wy
            r = $1 + $3 < wx + ww ? $1 + $3 : wx + ww; b = $2 + $4 < wy + wh ? $2 + $4 : wy + wh
            print l, t, r - l, b - t; exit
        }'
}

# A window's top-left corner moved so that `width` × `height` stands inside
# the area: past its left (top) edge to that edge, else past its right
# (bottom) edge back onto it.
kept_inside() { # x y width height area_x area_y area_width area_height
    local x=$1 y=$2
    if [ "$x" -lt "$5" ]; then x=$5; elif [ $((x + $3)) -gt $(($5 + $7)) ]; then x=$(($5 + $7 - $3)); fi
    if [ "$y" -lt "$6" ]; then y=$6; elif [ $((y + $4)) -gt $(($6 + $8)) ]; then y=$(($6 + $8 - $4)); fi
    echo "$x" "$y"
}

# Where a popup opens: this is the test's own statement of the placement
# rule, written apart from the program's and on purpose not derived from it,
# so that a fault in the program's rule cannot pass unseen by changing both.
# A popup opens where its panel was laid out on the main window (in the
# page's design, with the board at its design origin), moved by as much as
# the board moved from that origin when it centred: beside the board wherever
# the window stands, kept inside the work area of the monitor that shows the
# board's centre.
board_design_x=150 # the board's place in the page's design, client coordinates
board_design_y=74
board_centre_x=300 # the middle of the 600 × 435 board, which picks the monitor
board_centre_y=217
declare -A panel_place=([FilterPanel]="328 192" [ConnectorPanel]="328 40")
popup_place() { # panel outer_width outer_height → "x y" of the popup's frame
    local px py
    read -r px py <<<"${panel_place[$1]}"
    kept_inside $((board_x - board_design_x + px)) $((board_y - board_design_y + py)) "$2" "$3" \
        $(work_area_at $((board_x + board_centre_x)) $((board_y + board_centre_y)))
}

# Checks a popup's client size and place: its frame stands at the place (the
# program asks the window manager for the frame before showing the popup).
expect_popup_geometry() { # title regex panel width height
    local id x y w h l r t b px py
    # The toolkit may replace the window of a popup that shows again: read
    # the one that is visible now.
    for _ in $(seq 20); do
        id=$(visible_window "$1")
        [ -n "$id" ] && read -r x y w h < <(client_geometry "$id" 2>/dev/null) &&
            read -r l r t b < <(frame_extents "$id" 2>/dev/null) && break
        sleep 0.05
    done
    [ -n "${b:-}" ] || fail "no visible window $1"
    read -r px py < <(popup_place "$2" $((w + l + r)) $((h + t + b)))
    [ "$w $h" = "$3 $4" ] || fail "$2 popup: client $w × $h, expected $3 × $4"
    [ "$((x - l)) $((y - t))" = "$px $py" ] ||
        fail "$2 popup: frame at $((x - l)),$((y - t)) (client $x,$y), expected $px,$py (board at $board_x,$board_y)"
    echo "$2 popup: client $w × $h at $x,$y, frame at $((x - l)),$((y - t)); place $px,$py"
    popup_x=$x
    popup_y=$y
    popup_outer="$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# --- ring looks -----------------------------------------------------------------

# A ring pixel of each hot spot where the band is at full weight w, away from
# where the popups open: (column, row, w) in hot-spot pixels.
declare -A ring_point=(
    [FilterHighlight1]="19 9 0.99699"
    [FilterHighlight0]="19 9 0.99699"
    [ConnectorHighlight]="29 80 1.0"
)
# Ring colour and rest, lit and focus strengths by hot spot.
declare -A ring_style=(
    [FilterHighlight1]="255 255 0 0.5 0.75 1.0"
    [FilterHighlight0]="255 255 0 0.5 0.75 1.0"
    [ConnectorHighlight]="0 0 255 0.25 0.5 1.0"
)
ring_screen_point() { # name → "x y"
    local x y w h c r
    read -r x y w h <<<"${hotspot[$1]}"
    read -r c r _ <<<"${ring_point[$1]}"
    echo $((board_x + x + c)) $((board_y + y + r))
}

# Remembers each hot spot's ring pixel in its rest look; the other looks are
# computed from it (the photograph under the ring is unknown to the test).
declare -A rest_rgb
remember_rest() { # screenshot name
    local h
    for h in "${!hotspot[@]}"; do
        rest_rgb[$h]=$(pixel "$1" $(ring_screen_point "$h"))
    done
}

# Which look the ring pixel shows: rest, lit, focus or "other (r g b)".
ring_look() { # screenshot hot spot
    local rgb
    rgb=$(pixel "$1" $(ring_screen_point "$2"))
    awk -v now="$rgb" -v rest="${rest_rgb[$2]}" -v style="${ring_style[$2]}" \
        -v point="${ring_point[$2]}" 'BEGIN {
        split(now, n, " "); split(rest, r, " "); split(style, s, " "); split(point, p, " ")
        w = p[3]
        ar = w * s[4]; al = w * s[5]
        # Focus draws a white line along the band: the base turns white and
        # the weight becomes 2 - 2w.
        af = (2 - 2 * w) * s[6]
        isRest = isLit = isFocus = 1
        for (i = 1; i <= 3; i++) {
            base = (r[i] - ar * s[i]) / (1 - ar)
            lit = (1 - al) * base + al * s[i]
            focus = (1 - af) * 255 + af * s[i]
            if (n[i] - r[i] > 3 || r[i] - n[i] > 3) isRest = 0
            if (n[i] - lit > 3 || lit - n[i] > 3) isLit = 0
            if (n[i] - focus > 3 || focus - n[i] > 3) isFocus = 0
        }
        if (isRest) print "rest"; else if (isLit) print "lit"; else if (isFocus) print "focus"
        else print "other (" now ")"
    }'
}

# Succeeds when every named hot spot shows one of the looks (e.g. "lit|focus").
rings_are() { # looks hot spots... screenshot
    local looks=$1 name=${*: -1} h look ok=0
    for h in "${@:2:$#-2}"; do
        look=$(ring_look "$name" "$h")
        echo "$h: $look"
        [[ "$look" =~ ^($looks)$ ]] || ok=1
    done
    return $ok
}

# --- the filter page inside its popup -----------------------------------------

# Reads the filter page from a screenshot: each jumper drawing (1 closed, 0
# open), each filter box and "Filter All" (1 checked, 0 unchecked, p grayed).
# Prints e.g. "jumpers 0001000000100000 boxes 0001000000100000 all p".
filter_page_state() { # screenshot
    region "$1" "$popup_x" "$popup_y" 216 305 | awk '
    { px[NR - 1] = $1 " " $2 " " $3 }
    function at(x, y) { return px[y * 216 + x] }
    # The shunt of a closed jumper is maroon where an open one shows its grey base.
    function jumper(x, y,   c) {
        split(at(x + 16, y + 3), c, " ")
        if (c[1] > 110 && c[2] < 20 && c[3] < 20) return "1"
        if (c[1] > 110 && c[1] < 150 && c[2] > 110 && c[2] < 150) return "0"
        return "?"
    }
    # The inside of a box indicator: white, a dark check mark, or a grey fill.
    function box(x, y,   i, j, c, v, white, dark, mid) {
        white = dark = mid = 0
        for (j = 4; j < 12; j++) for (i = 3; i < 11; i++) {
            split(at(x + i, y + j), c, " "); v = (c[1] + c[2] + c[3]) / 3
            if (v >= 230) white++; else if (v < 100) dark++; else mid++
        }
        if (white == 64) return "0"
        if (mid == 64) return "p"
        if (dark >= 5) return "1"
        return "?"
    }
    END {
        for (i = 0; i < 16; i++) {
            j = j (i < 8 ? jumper(176, 96 + 16 * i) : jumper(8, 96 + 16 * (i - 8)))
            b = b box(80, i < 8 ? 8 + 16 * i : 144 + 16 * (i - 8))
        }
        print "jumpers " j " boxes " b " all " box(80, 280)
    }'
}

filter_page_is() { # expected screenshot
    local state
    state=$(filter_page_state "$2")
    echo "filter page: $state"
    [ "$state" = "$1" ]
}

# Client coordinates of the filter page's controls → screen points to click.
filter_box_point() { # filter number, or "all"
    if [ "$1" = all ]; then
        echo $((popup_x + 87)) $((popup_y + 288))
    elif [ "$1" -lt 8 ]; then
        echo $((popup_x + 87)) $((popup_y + 8 + 16 * $1 + 8))
    else
        echo $((popup_x + 87)) $((popup_y + 144 + 16 * ($1 - 8) + 8))
    fi
}
filter_jumper_point() { # filter number
    if [ "$1" -lt 8 ]; then
        echo $((popup_x + 176 + 16)) $((popup_y + 96 + 16 * $1 + 8))
    else
        echo $((popup_x + 8 + 16)) $((popup_y + 96 + 16 * ($1 - 8) + 8))
    fi
}

# --- the menu bar -------------------------------------------------------------

# The open drop-down menu: the program's visible window that the window
# manager does not frame (its type property is not kept when it shows again).
open_menu() {
    local id
    for id in $(xdotool search --onlyvisible --class '^Settings$' 2>/dev/null); do
        if [[ $(xwininfo -id "$id" 2>/dev/null) == *"Override Redirect State: yes"* ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
no_menu() { ! open_menu >/dev/null; }

# Prints the open menu's "x y width height" once one shows at a left edge
# other than `previous_x`.
open_menu_geometry() { # previous_x
    local id geometry
    for _ in $(seq 60); do
        if id=$(open_menu); then
            geometry=$(client_geometry "$id")
            if [ "${geometry%% *}" != "$1" ]; then
                echo "$geometry"
                return 0
            fi
        fi
        sleep 0.05
    done
    return 1
}

close_menus() {
    xdotool key Escape Escape
    poll 3 no_menu || fail "a menu stayed open"
}

# Whether the first entry of the open menu carries a check mark: dark pixels
# in the entry's check column, left of its text.
menu_entry_checked() { # screenshot menu_x menu_y
    local dark
    dark=$(region "$1" $(($2 + 2)) $(($3 + 2)) 22 15 |
        awk '($1 + $2 + $3) / 3 < 100 { n++ } END { print n + 0 }')
    echo "check column: $dark dark pixels"
    [ "$dark" -ge 5 ]
}

# --- the board in place ------------------------------------------------------

# The board stands centred with white around it, and its rings are drawn:
# the yellow and blue bands lie over the photograph.
board_painted() { # screenshot
    local r g b
    [ "$(pixel "$1" $((board_x - 1)) $((board_y + 200)))" = "255 255 255" ] || return 1
    [ "$(pixel "$1" $((board_x + 600)) $((board_y + 200)))" = "255 255 255" ] || return 1
    [ "$(pixel "$1" $((board_x + 300)) $((board_y + 435)))" = "255 255 255" ] || return 1
    for edge in "$board_x $((board_y + 200))" "$((board_x + 599)) $((board_y + 200))" \
        "$((board_x + 300)) $((board_y + 434))" "$((board_x + 300)) $board_y"; do
        [ "$(pixel "$1" $edge)" != "255 255 255" ] || return 1
    done
    for h in FilterHighlight1 FilterHighlight0; do
        read -r r g b < <(pixel "$1" $(ring_screen_point $h))
        [ "$r" -ge 127 ] && [ "$g" -ge 127 ] || return 1
    done
    read -r r g b < <(pixel "$1" $(ring_screen_point ConnectorHighlight))
    [ "$b" -ge 63 ]
}

# Under sway (its driver's help_step): the help window is moved to another
# workspace, as a person puts it aside; Setup has the output to itself and
# the board its place in the middle.
help_aside() {
    local help_title=${help_window:1:-1}
    wait_window "$help_window" 10 >/dev/null || fail "the help window did not appear"
    poll 10 sway_view "$help_title" >/dev/null || fail "sway does not show the help window"
    swaymsg "[title=\"$help_window\"] move container to workspace 2" >/dev/null
    poll 10 eval '[ "$(sway_view "$help_title" | cut -d" " -f6)" = 2 ]' ||
        fail "the help window did not move to workspace 2"
    poll 10 eval '[ "$(sway_view Setup | cut -d" " -f1,3)" = "0 $screen_w" ]' ||
        fail "Setup did not take the whole output: $(sway_view Setup)"
    # Setup has its new size where its windows are read (the X side under
    # XWayland) before the board is looked at.
    poll 10 eval '[ "$(client_geometry "$main" | cut -d" " -f3)" -gt $((screen_w / 2)) ]' ||
        fail "Setup is $(client_geometry "$main") where its windows are read, $(sway_view Setup) in sway"
}

# Start, put the help window away, find the board and remember the rest looks.
start_and_settle() {
    start_display
    start_settings
    dismiss_help "$help_window"
    for _ in $(seq 30); do
        shot "$case_name-start"
        # A try that finds no board yet is no failure: no failure screenshot.
        (failure_shot() { :; }
            locate_board "$case_name-start" && board_painted "$case_name-start") 2>/dev/null && break
        sleep 0.1
    done
    locate_board "$case_name-start"
    board_painted "$case_name-start" || fail "the board and its rings were not painted in place"
    remember_rest "$case_name-start"
}

# Hover points: inside the hot spots and outside where their popups open.
filter_left="20 264"
filter_right="580 264"
connector="150 120"
board_point() { # "x y" in board pixels → screen "x y"
    local x y
    read -r x y <<<"$1"
    echo $((board_x + x)) $((board_y + y))
}

# Hovers the filter hot spot on `side` (left or right) at a hand's pace;
# waits for the popup and reads its window into popup_id, its place into
# popup_x, popup_y.
hover_filter() { # side
    local spot=filter_$1
    move_to $(board_point "${!spot}")
    popup_id=$(wait_window "$filter_popup" 5) || fail "hovering the $1 filter hot spot showed no popup"
    locate_popup "$popup_id"
}
# The same by a click, which pins the popup.
click_filter() { # side
    local spot=filter_$1
    click_at $(board_point "${!spot}")
    popup_id=$(wait_window "$filter_popup" 5) || fail "a click on the $1 filter hot spot showed no popup"
    locate_popup "$popup_id"
}
# A point inside the filter popup, clear of its controls' edges.
popup_inside() { echo $((popup_x + 108)) $((popup_y + 150)); }
# The point of the filter popup's page nearest to (x, y), 20 pixels inside
# its edges: where a hand from there aims to reach it soonest.
popup_nearest() { # x y
    local left=$((popup_x + 20)) top=$((popup_y + 20)) right=$((popup_x + 216 - 20))
    local bottom=$((popup_y + 414 - 20)) x=$1 y=$2
    [ "$x" -lt "$left" ] && x=$left
    [ "$x" -gt "$right" ] && x=$right
    [ "$y" -lt "$top" ] && y=$top
    [ "$y" -gt "$bottom" ] && y=$bottom
    echo "$x" "$y"
}

# The photograph, as the program shows it at scale 1, and the rings'
# rectangles on the board, where it is drawn over.
board_photo=$(dirname "${BASH_SOURCE[0]}")/../../assets/board.jpg
ring_mask=(-fill black -draw "rectangle 0,192 39,336" -draw "rectangle 560,192 599,336"
    -draw "rectangle 64,0 528,160")

# Succeeds when the board stands whole at board_x, board_y: outside the rings,
# every pixel of the board's rectangle is the photograph's own. A board drawn
# in pieces, some where it stood before the window changed size, differs in
# thousands.
board_is_photo() { # screenshot
    local differing
    convert -size "${screen_w}x$screen_h" -depth 8 "rgb:$work/$1.rgb" \
        -crop "600x435+$board_x+$board_y" +repage "${ring_mask[@]}" "$work/board-shown.png"
    convert "$board_photo" "${ring_mask[@]}" "$work/board-photo.png"
    differing=$(compare -metric AE -fuzz 6% "$work/board-shown.png" "$work/board-photo.png" null: 2>&1 || true)
    differing=$(awk -v n="$differing" 'BEGIN { printf "%d", n }')
    echo "board at $board_x,$board_y: $differing pixels differ from the photograph"
    [ "$differing" -le 50 ]
}
