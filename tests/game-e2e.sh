#!/usr/bin/env bash
# Plays one word of sanapeli end to end on a headless X server: a copy of the program in
# a folder of its own with a small word database and two pictures, F2, a typed word,
# Enter, the score checked on the screen, then E&xit through the menu. Keeps a screenshot
# in the build folder.
# Usage: game-e2e.sh BUILD_DIR
set -euo pipefail
build=$1
. "$(dirname "${BASH_SOURCE[0]}")/headless.sh"
need Xvfb xdotool xdpyinfo import convert md5sum
scratch
keep_on_failure "$build" game-e2e "$work/game.log"
# The game keeps its settings and results in a home of its own.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share

# One row: kelmos-words leaves out repeated rows, and whichever block comes in shows it.
mkdir -p "$work/game" "$work/play" "$work/home"
# The player's settings and lists in a scratch home, never the real one.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
cp "$build/bin/sanapeli" "$work/game/"
printf 'kissa\tkatt\tcat\n' > "$work/words.tsv"
"$build/bin/kelmos-words" build "$work/words.tsv" -o "$work/game/kelmos.mdb" >/dev/null
cp "$(ls "$build"/bin/*.bmp | head -n 1)" "$work/play/eka.bmp"
cp "$(ls "$build"/bin/*.bmp | tail -n 1)" "$work/play/toka.bmp"

start_xvfb 1280x1024 "$work"

(cd "$work/play" && exec "$work/game/sanapeli") >"$work/game.log" 2>&1 &
game=$!
pids+=($game)

game_window "$game" "$work/game.log"
if xdotool search --onlyvisible --name '^Warning$' >/dev/null 2>&1; then
    fail "a warning box opened at start"
fi

xdotool windowfocus --sync "$window"
xdotool key --window "$window" F2
# Every block takes its word at once, wherever it is on the board: the word hits.
before=$(score_sum "$window")
xdotool type --delay 40 kissa
xdotool key Return
scored() { [ "$(score_sum "$window")" != "$before" ]; }
poll 10 scored || fail "typing kissa did not score"
import -window "$window" "$build/game-e2e.png" 2>/dev/null || true

status=0
quit_through_menu "$window" "$game" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status: $(tail -n 20 "$work/game.log")"
echo "PASS: played a word, saw it score and left through the menu (screenshot $build/game-e2e.png)"
