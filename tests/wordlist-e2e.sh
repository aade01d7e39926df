#!/usr/bin/env bash
# sanapeli FILE end to end on a headless X server: the game plays a tab-separated list
# with ä, ö and å, one of its words is typed, and the score shown must be that of a word
# of as many plain letters, played from a list chosen with Ctrl+O in the first run and
# opened again by the next start; each run leaves through E&xit with exit code 0, and the
# list is untouched. The score is read by comparing pictures of the score display.
# Usage: wordlist-e2e.sh BUILD_DIR
set -euo pipefail
build=$1
. "$(dirname "${BASH_SOURCE[0]}")/headless.sh"
need Xvfb xdotool xdpyinfo import compare setxkbmap
scratch
keep_on_failure "$build" wordlist-e2e "$work/game.log"

mkdir -p "$work/game" "$work/play" "$work/home/.config" "$work/home/.local/share" "$work/run"
chmod 700 "$work/run"
cp "$build/bin/sanapeli" "$build/bin/kelmos.mdb" "$work/game/"
cp "$(ls "$build"/bin/*.bmp | head -n 1)" "$work/play/eka.bmp"
cp "$(ls "$build"/bin/*.bmp | tail -n 1)" "$work/play/toka.bmp"
# A spreadsheet's export: a header row, CRLF. Its first word comes first on the board.
printf 'suomi\truotsi\tenglanti\r\njäätelö\tglass\tice cream\r\npöytä\tbord\ttable\r\nvene\tbåt\tboat\r\n' \
    >"$work/play/sanat.tsv"
# Seven plain letters score what jäätelö scores when every letter counts one.
printf 'kahvila\tkafé\tcafe\r\n' >"$work/play/vertailu.tsv"
list_sum=$(sha256sum <"$work/play/sanat.tsv")

start_xvfb 1280x1024 "$work"
# ä and ö on keys of their own: xdotool would otherwise remap a spare key for each of
# them while typing, and a busy game can read the keymap in between.
setxkbmap -layout fi || fail "setxkbmap could not load the Finnish keymap"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb

# choose_in_dialog FILE: Ctrl+O opens the file dialog under its Finnish title, FILE is
# typed into it and chosen with Enter.
choose_in_dialog() {
    local dialog=
    xdotool windowfocus --sync "$window" key ctrl+o
    for _ in $(seq 50); do
        dialog=$(xdotool search --onlyvisible --name '^Avaa sanalista$' 2>/dev/null | head -n 1 || true)
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] || fail "Ctrl+O did not open the dialog \"Avaa sanalista\""
    xdotool windowfocus --sync "$dialog"
    # xdotool reads its text in the locale: UTF-8, whatever the test command runs in.
    LC_ALL=C.UTF-8 xdotool type --delay 20 "$1"
    xdotool key Return
    # The name's completion list, if it opened meanwhile, takes the first Enter.
    dialog_closed() { ! xdotool search --onlyvisible --name '^Avaa sanalista$' >/dev/null 2>&1; }
    poll 2 dialog_closed && return 0
    xdotool key Return
    poll 5 dialog_closed || fail "the file dialog did not take $1"
}

# play LIST WORD PICTURE [CHOICE]: starts sanapeli LIST (none if empty), types WORD with
# Enter, keeps the score display's picture before and after, chooses CHOICE in the File
# menu's dialog if given, and leaves through the menu.
play() {
    local list=$1 word=$2 picture=$3 choice=${4:-} game status=0
    (cd "$work/play" && exec "$work/game/sanapeli" ${list:+"$list"}) >"$work/game.log" 2>&1 &
    game=$!
    pids+=($game)
    game_window "$game" "$work/game.log"
    # The game's own database was not even needed. The list's header row is not played,
    # and one box says so, and no other; the remembered list, read as written, opens
    # without one.
    if [ -n "$list" ]; then
        local box=
        report_box() { box=$(xdotool search --onlyvisible --name '^Tiedoksi$' 2>/dev/null | head -n 1); [ -n "$box" ]; }
        poll 10 report_box || fail "no box told that the header row of $list is not played"
        xdotool windowfocus --sync "$box" key Return
        box_closed() { ! xdotool search --onlyvisible --name '^Tiedoksi$' >/dev/null 2>&1; }
        poll 5 box_closed || fail "the box about $list did not close"
    fi
    no_box_at_start "with ${list:-the remembered list}"
    xdotool windowfocus --sync "$window"
    # The score display as drawn: two pictures alike.
    steady() {
        score_picture "$work/$picture-before.png"
        score_picture "$work/steady.png"
        same_picture "$work/$picture-before.png" "$work/steady.png"
    }
    poll 5 steady || fail "the score display keeps changing before a word is typed"
    LC_ALL=C.UTF-8 xdotool type --delay 60 "$word"
    xdotool key Return
    scored() {
        score_picture "$work/$picture.png"
        ! same_picture "$work/$picture-before.png" "$work/$picture.png"
    }
    # One that does not score is told by the comparisons below.
    poll 5 scored || true
    import -window "$window" "$build/wordlist-e2e-$picture.png" 2>/dev/null || true
    [ -z "$choice" ] || choose_in_dialog "$choice"
    quit_through_menu "$window" "$game" || status=$?
    [ "$status" -eq 0 ] || fail "exit code $status: $(cat "$work/game.log")"
}

# The list of the command line, then the reference list chosen in the menu: the next
# start without a FILE opens the choice.
play sanat.tsv jäätelö umlauts "$work/play/vertailu.tsv"
play "" kahvila plain

same_picture "$work/umlauts-before.png" "$work/plain-before.png" ||
    fail "the two games did not start with the same score"
same_picture "$work/umlauts-before.png" "$work/umlauts.png" &&
    fail "typing jäätelö did not score: the list's words are not on the board"
same_picture "$work/umlauts.png" "$work/plain.png" ||
    fail "jäätelö did not score 77 as kahvila does, or the choice was not remembered (screenshots in $build)"
[ "$(sha256sum <"$work/play/sanat.tsv")" = "$list_sum" ] || fail "the game changed the list it read"
[ "$(ls "$work/home/.local/share/kelmos/sanapeli" | wc -l)" -ge 2 ] ||
    fail "no word databases were made in the data folder"
conf=$work/home/.config/kelmos/sanapeli.conf
grep -q vertailu.tsv "$conf" || fail "the list chosen in the menu was not remembered"
grep -q sanat.tsv "$conf" && fail "the list named on the command line was remembered"
echo "PASS: sanapeli sanat.tsv played jäätelö for 77 points; the list chosen with Ctrl+O played at the next start (screenshots in $build)"
