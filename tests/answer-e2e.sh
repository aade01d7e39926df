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
mkdir -p "$work/game" "$work/play" "$work/config" "$work/home"
# The player's lists in a scratch home, never the real one; the settings are looked at below.
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share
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
(cd "$work/play" && HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" exec "$work/game/sanapeli") >"$work/game.log" 2>&1 &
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

# score_becomes CHECKSUM: waits up to 10 s for the score label to show it; false if it never does.
score_becomes() {
    for _ in $(seq 50); do
        [ "$(score_shot)" = "$1" ] && return 0
        sleep 0.2
    done
    return 1
}

# score_changes FROM: waits up to 10 s for the score label to differ from FROM and prints it.
score_changes() {
    local shot
    for _ in $(seq 50); do
        shot=$(score_shot)
        [ "$shot" != "$1" ] && { echo "$shot"; return 0; }
        sleep 0.2
    done
    return 1
}

# swedish_answer: types räksmörgås with Enter.
swedish_answer() {
    xdotool key --delay 60 r adiaeresis k s m odiaeresis r g aring s Return
}

# The usual game with the Swedish words shown: the word's score as the game gives it.
# Every block takes its word at once at F2, so a word typed then hits.
menu l v
zero=$(score_shot)
xdotool key F2
swedish_answer
usual=$(score_changes "$zero") || fail "räksmörgås typed through the fi keymap did not score in the usual game"

# Finnish words shown, Swedish answers. The keys are taken in order: by the time the
# Swedish answer has scored, the Finnish word before it has been judged too.
menu l s
menu a v
score_becomes "$zero" || fail "the language choices did not reset the score"
xdotool key F2
# xdotool reads its text in the locale: UTF-8, whatever the test command runs in.
LC_ALL=C.UTF-8 xdotool type --delay 60 katkarapuleipä
xdotool key Return
# A score drawn late cannot pass: had the Finnish word scored, the answer's score would be
# added to it, and the label could never show the usual game's score alone.
swedish_answer
score_becomes "$usual" || fail "the Swedish answer did not score as the same word does in the usual game, or the shown Finnish word scored too"
cp "$work/window.png" "$build/answer-e2e.png"

status=0
quit_through_menu "$window" "$game" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
grep -qx 'answerLanguage=1' "$work/config/kelmos/sanapeli.conf" 2>/dev/null ||
    fail "the answer language was not remembered: $(cat "$work/config/kelmos/sanapeli.conf" 2>&1)"
echo "PASS: Swedish answers to Finnish words through the menu and the fi keymap (screenshot $build/answer-e2e.png)"
