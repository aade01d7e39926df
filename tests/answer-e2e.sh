#!/usr/bin/env bash
# Plays sanapeli with Swedish answers to Finnish words on a headless X server with the
# Finnish keymap: the answer language chosen through the menu with the keyboard, the
# Swedish word typed with ä, ö and å, and the score compared with the same word played
# in Swedish the usual way. Keeps a screenshot in the build folder.
# Usage: answer-e2e.sh BUILD_DIR
set -euo pipefail
build=$1
. "$(dirname "${BASH_SOURCE[0]}")/headless.sh"
need Xvfb xdotool xdpyinfo import convert setxkbmap python3
scratch
keep_on_failure "$build" answer-e2e "$work/game.log"

# Every row the same pair, so whichever block comes in carries it.
mkdir -p "$work/game" "$work/play" "$work/config"
cp "$build/bin/sanapeli" "$work/game/"
python3 - "$work/game/kelmos.mdb" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute('CREATE TABLE kelmos (suomi TEXT, svenska TEXT, english TEXT)')
db.executemany('INSERT INTO kelmos VALUES (?, ?, ?)', [('katkarapuleipä', 'räksmörgås', 'shrimp sandwich')] * 20)
db.commit()
EOF
cp "$(ls "$build"/bin/*.bmp | head -n 1)" "$work/play/eka.bmp"
cp "$(ls "$build"/bin/*.bmp | tail -n 1)" "$work/play/toka.bmp"

start_xvfb 1280x1024 "$work"
setxkbmap -layout fi || fail "setxkbmap could not load the Finnish keymap"

# The player's settings start empty and are looked at after the game.
(cd "$work/play" && XDG_CONFIG_HOME="$work/config" exec "$work/game/sanapeli") >"$work/game.log" 2>&1 &
game=$!
pids+=($game)

game_window "$game" "$work/game.log"

popups() { xdotool search --onlyvisible --class sanapeli 2>/dev/null | grep -vxc "$window" || true; }

# menu KEY...: Alt+O, then each access letter once the menu it belongs to has opened.
menu() {
    local shown=0 count
    xdotool windowfocus --sync "$window" key alt+o
    for key in "$@"; do
        for _ in $(seq 50); do
            count=$(popups)
            [ "$count" -gt "$shown" ] && break
            sleep 0.1
        done
        [ "$count" -gt "$shown" ] || fail "the menu did not open before '$key'"
        shown=$count
        xdotool key "$key"
    done
    for _ in $(seq 50); do [ "$(popups)" -eq 0 ] && return 0; sleep 0.1; done
    fail "the menu stayed open after $*"
}

# The score label, cut out of a picture of the window: the menu bar sits above the
# 629 pixels of the layout, the label at 400, 457 + 80 in it.
score_shot() {
    local height
    height=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=//p')
    import -window "$window" "$work/window.png"
    convert "$work/window.png" -crop "247x78+400+$((height - 629 + 537))" +repage rgb:- | md5sum
}

# swedish_answer: types räksmörgås with Enter and waits for the score to change.
swedish_answer() {
    local before
    before=$(score_shot)
    xdotool key --delay 60 r adiaeresis k s m odiaeresis r g aring s Return
    changed() { [ "$(score_shot)" != "$before" ]; }
    poll 10 changed || fail "räksmörgås typed through the fi keymap did not score"
}

# The usual game with the Swedish words shown: the word's score as the game gives it.
# Every block takes its word at once at F2, so a word typed then hits.
menu l v
zero=$(score_shot)
xdotool key F2
swedish_answer
usual=$(score_shot)

# Finnish words shown, Swedish answers. The keys are taken in order: by the time the
# Swedish answer has scored, the Finnish word before it has been judged too.
menu l s
menu a v
[ "$(score_shot)" = "$zero" ] || fail "the language choices did not reset the score"
xdotool key F2
xdotool type --delay 60 katkarapuleipä
xdotool key Return
swedish_answer
[ "$(score_shot)" = "$usual" ] ||
    fail "the score is not that of the same word in the usual game: the shown Finnish word scored although the answer is Swedish, or the Swedish answer scored otherwise"
cp "$work/window.png" "$build/answer-e2e.png"

status=0
quit_through_menu "$window" "$game" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
grep -qx 'answerLanguage=1' "$work/config/kelmos/sanapeli.conf" 2>/dev/null ||
    fail "the answer language was not remembered: $(cat "$work/config/kelmos/sanapeli.conf" 2>&1)"
echo "PASS: Swedish answers to Finnish words through the menu and the fi keymap (screenshot $build/answer-e2e.png)"
