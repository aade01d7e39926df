#!/usr/bin/env bash
# Where the game's windows open on a headless X server, and the help window's keys:
# on a 1920 x 1200 screen the game window at 219, 422 and the about window at 319, 206;
# on a 1024 x 768 one both moved in just far enough to show whole; the help window beside
# the game window, closed by Escape, with typing going to the input line again.
# Xvfb runs no window manager, so a window has no frame: its outer (frame) origin, which
# the layouts store, is the X window's own position that xdotool reports.
#   windows-e2e.sh <build folder>
# Exit 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -uo pipefail

build=$(cd "$1" && pwd)
. "$(dirname "${BASH_SOURCE[0]}")/headless.sh"
need Xvfb xdotool xdpyinfo import compare

tmp=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
    stop "$game_pid"
    stop "$xvfb_pid"
    rm -rf "$tmp"
}
trap cleanup EXIT
keep_on_failure "$build" windows-e2e "$tmp/game.out"

alive() { kill -0 "$game_pid" 2>/dev/null || fail "the game ended early: $(tail -n 20 "$tmp/game.out")"; }

# visible TITLE_REGEX: waits up to 20 s for a visible window with that title.
visible() {
    local w
    for _ in $(seq 100); do
        alive
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.2
    done
    return 1
}

# geometry WINDOW: sets X, Y, WIDTH, HEIGHT.
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }

# at WINDOW NAME X Y: the window's origin is exactly there.
at() {
    geometry "$1"
    [ "$X,$Y" = "$3,$4" ] || fail "the $2 window is at $X,$Y, not $3,$4"
    echo "$2 window at $X,$Y (${WIDTH}x$HEIGHT)"
}

# moved_in WINDOW NAME STORED_X STORED_Y SCREEN_W SCREEN_H: wholly on the screen, and
# moved from the stored position only as far as that needs.
moved_in() {
    local want_x want_y
    geometry "$1"
    want_x=$(( $3 < $5 - WIDTH ? $3 : $5 - WIDTH ))
    want_y=$(( $4 < $6 - HEIGHT ? $4 : $6 - HEIGHT ))
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$5" ] && [ $((Y + HEIGHT)) -le "$6" ] ||
        fail "the $2 window ($X,$Y ${WIDTH}x$HEIGHT) is not wholly on the $5x$6 screen"
    [ "$X,$Y" = "$want_x,$want_y" ] || fail "the $2 window is at $X,$Y, not moved in to $want_x,$want_y"
    echo "$2 window moved in to $X,$Y (${WIDTH}x$HEIGHT) on $5x$6"
}

start_game() {
    mkdir -p "$tmp/run" && chmod 700 "$tmp/run"
    # In the build's bin folder: the database, help and pictures lie there.
    (
        cd "$build/bin" || exit 1
        export HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/run
        exec ./sanapeli >"$tmp/game.out" 2>&1
    ) &
    game_pid=$!
    main=$(visible '^FormTesti$') || fail "no game window within 20 s"
}

quit_game() {
    quit_through_menu "$main" "$game_pid" || true
    game_pid=
}

# menu_shown: a popup of the game besides its window.
menu_shown() { xdotool search --onlyvisible --class sanapeli 2>/dev/null | grep -vxq "$main"; }

open_about() {
    xdotool windowfocus --sync "$main" key alt+h
    poll 5 menu_shown || fail "Alt+H did not open the Help menu"
    xdotool key g
    about=$(visible '^,,,,,,,,Kelmos$') || fail "About Game did not open the about window"
}

# The input line's rectangle on the screen: the layout puts it at 16, 22 in the lower
# panel, which starts 457 pixels below the menu bar.
input_line() {
    geometry "$main"
    echo "273x32+$((X + 16))+$((Y + HEIGHT - 629 + 457 + 22))"
}

# changed_pixels BEFORE AFTER: how many pixels differ between two pictures.
changed_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

echo "== 1920x1200"
start_xvfb 1920x1200 "$tmp"
start_game
at "$main" game 219 422
open_about
at "$about" about 319 206

# F1 in the game window: the help window opens beside it, off the input line.
xdotool windowfocus --sync "$main" key F1
help=$(visible 'ohje') || fail "F1 did not open the help window"
geometry "$main"
game_right=$((X + WIDTH))
geometry "$help"
[ "$X" -ge "$game_right" ] || fail "the help window at $X,$Y covers the game window (its right edge $game_right)"
echo "help window at $X,$Y, right of the game window"

# Escape closes it; then typing goes to the input line again.
xdotool windowfocus --sync "$help" key Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name 'ohje' >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --onlyvisible --name 'ohje' >/dev/null 2>&1 && fail "Escape did not close the help window"
for _ in $(seq 50); do [ "$(xdotool getwindowfocus)" = "$main" ] && break; sleep 0.1; done
[ "$(xdotool getwindowfocus)" = "$main" ] || fail "the game window did not get the keyboard back"
line=$(input_line)
import -window root -crop "$line" "$tmp/before.png"
xdotool key --delay 20 w w w w w w w w w w
# A blinking cursor alone changes a few dozen pixels; ten letters several hundred.
typed() {
    import -window root -crop "$line" "$tmp/after.png"
    changed=$(changed_pixels "$tmp/before.png" "$tmp/after.png")
    [ "${changed%%.*}" -ge 200 ] 2>/dev/null
}
poll 5 typed || fail "typing after Escape did not reach the input line ($changed pixels changed)"
echo "Escape closed the help window; typing reaches the input line ($changed pixels changed)"
quit_game
stop "$xvfb_pid"

echo "== 1024x768"
start_xvfb 1024x768 "$tmp"
start_game
moved_in "$main" game 219 422 1024 768
open_about
moved_in "$about" about 319 206 1024 768
# No room beside the game window: the help window goes where it leaves the input line free.
IFS='x+' read -r line_w line_h line_x line_y <<<"$(input_line)"
xdotool windowfocus --sync "$main" key F1
help=$(visible 'ohje') || fail "F1 did not open the help window"
geometry "$help"
if [ "$X" -lt $((line_x + line_w)) ] && [ "$line_x" -lt $((X + WIDTH)) ] &&
    [ "$Y" -lt $((line_y + line_h)) ] && [ "$line_y" -lt $((Y + HEIGHT)) ]; then
    fail "the help window ($X,$Y ${WIDTH}x$HEIGHT) covers the input line ($line_w x $line_h at $line_x,$line_y)"
fi
echo "help window at $X,$Y, clear of the input line at $line_x,$line_y"
xdotool windowfocus --sync "$help" key Escape
quit_game

echo "PASS: windows at their stored positions on 1920x1200, moved in on 1024x768; Escape closes the help window"
