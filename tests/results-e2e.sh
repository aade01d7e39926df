#!/usr/bin/env bash
# The results through the real window on a headless X server: two games played with typed
# words, File > Results opened with Ctrl+R and its top row read over AT-SPI as a screen
# reader reads it, then File > Practise missed words, first with too few missed words (a
# box), then with enough (the list "Kertaus" plays). Keeps a screenshot in the build folder.
# Usage: results-e2e.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/headless.sh"
need Xvfb xdotool xdpyinfo import dbus-run-session
on_own_bus "$@"
scratch
keep_on_failure "$build" results-e2e "$work/game.log"

mkdir -p "$work/game" "$work/play" "$work/run"
chmod 700 "$work/run"
cp "$build/bin/sanapeli" "$work/game/"
printf 'kissa\tkatt\tcat\n' > "$work/words.tsv"
"$build/bin/kelmos-words" build "$work/words.tsv" -o "$work/game/kelmos.mdb" >/dev/null
cp "$(ls "$build"/bin/*.bmp | head -n 1)" "$work/play/eka.bmp"

start_xvfb 1280x1024 "$work"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/run
data=$XDG_DATA_HOME/kelmos/sanapeli
start_atspi

(cd "$work/play" && exec "$work/game/sanapeli") >"$work/game.log" 2>&1 &
game=$!
pids+=($game)
game_window "$game" "$work/game.log"

# play N: a new game with N hits; every block shows kissa, so each Enter hits one.
play() {
    xdotool windowfocus --sync "$window" key F2
    for _ in $(seq "$1"); do
        xdotool type --delay 40 kissa
        xdotool key Return
    done
}
play 2
play 3
# F2 ends the second game too.
xdotool key F2

wait_window() {
    local found=
    for _ in $(seq 100); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
    return 1
}

xdotool windowfocus --sync "$window" key ctrl+r
results=$(wait_window '^Tulokset$') || fail "Ctrl+R did not open the window \"Tulokset\""
top=$(/usr/bin/python3 "$here/atspi-cell.py" sanapeli Tulokset Parhaat 0 0) ||
    fail "no top row in \"Parhaat\" over AT-SPI"
[ "$top" = 165 ] || fail "the best game's score reads \"$top\", not 165"
mark=$(/usr/bin/python3 "$here/atspi-cell.py" sanapeli Tulokset Parhaat 0 4) || mark=
case $mark in *viimeisin*) ;; *) fail "the best game is not marked the latest: \"$mark\"" ;; esac
second=$(/usr/bin/python3 "$here/atspi-cell.py" sanapeli Tulokset Parhaat 1 0) || second=
[ "$second" = 110 ] || fail "the second row reads \"$second\", not 110"
import -window "$results" "$build/results-e2e.png" 2>/dev/null || true

# practise: File > Practise missed words, by its access letter.
practise() {
    local menu=
    xdotool windowfocus --sync "$window" key alt+f
    for _ in $(seq 50); do
        menu=$(xdotool search --onlyvisible --class sanapeli 2>/dev/null | grep -vx "$window" | grep -vx "$results" | head -n 1) || true
        [ -n "$menu" ] && break
        sleep 0.1
    done
    [ -n "$menu" ] || fail "Alt+F did not open the File menu"
    xdotool key m
}

# Nothing missed yet: a box says so, and the game's own words stay.
practise
box=$(wait_window '^Tiedoksi$') || fail "no box for a drill with too few words"
xdotool windowfocus --sync "$box" key Return
[ ! -e "$data/Kertaus" ] || fail "a drill list was written for too few words"

# Twelve words missed in earlier games, written as another game would write them.
/usr/bin/python3 - "$data/tulokset.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], timeout=10)
with db:
    for i in range(12):
        db.execute("INSERT INTO words (suomi, svenska, english, hits, misses, run) VALUES (?, ?, ?, 0, 1, 0)",
                   ('sana%d' % i, 'ord%d' % i, 'word%d' % i))
PY
practise
for _ in $(seq 100); do
    grep -q "Kertaus" "$XDG_CONFIG_HOME/kelmos/sanapeli.conf" 2>/dev/null && break
    sleep 0.1
done
[ -f "$data/Kertaus" ] || fail "no drill list in $data"
grep -q "list=.*/Kertaus" "$XDG_CONFIG_HOME/kelmos/sanapeli.conf" ||
    fail "the drill is not remembered as the list in play"
if xdotool search --onlyvisible --name '^(Information|Warning|Tiedoksi|Varoitus)$' >/dev/null 2>&1; then
    fail "a box opened with the drill"
fi

status=0
quit_through_menu "$window" "$game" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status: $(tail -n 20 "$work/game.log")"
games=$(/usr/bin/python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute("SELECT count(*) FROM games").fetchone()[0])' "$data/tulokset.sqlite")
[ "$games" = 2 ] || fail "$games games recorded, not 2"
echo "PASS: two games recorded, their best read over AT-SPI, the drill started (screenshot $build/results-e2e.png)"
