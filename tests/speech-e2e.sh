#!/usr/bin/env bash
# Speech through the real program on a headless X server, with a sound server and
# speech-dispatcher of its own: speech off leaves the speech libraries out of the process;
# Speak words makes a typed hit heard at the null sink; Dictation hides the words from
# the screen and from assistive technology, says the lead word, and a typed word scores;
# without the speech service the items are greyed out with a Finnish reason and the game
# plays on. Keeps a screenshot of the dictation in the build folder.
# Usage: speech-e2e.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/headless.sh"
. "$here/sound-session.sh"
need Xvfb xdotool xdpyinfo import dbus-run-session pulseaudio pactl parec speech-dispatcher python3
[ -f "$build/bin/kelmos_speech_qt.so" ] || { echo "SKIP: the speech module was not built (qt6-speech-dev)"; exit 77; }
grep -q kelmos_speech_qt "$build/bin/sanapeli" || { echo "SKIP: the game was built without speech"; exit 77; }
[ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] ||
    { echo "SKIP: the espeak-ng voices of speech-dispatcher are missing"; exit 77; }
on_own_bus "$@"
scratch
keep_on_failure "$build" speech-e2e "$work/game.log" "$work/speechd.log"

mkdir -p "$work/game" "$work/play"
cp "$build/bin/sanapeli" "$build/bin/kelmos_speech_qt.so" "$work/game/"
# Every row the same word, so whichever block leads carries it.
printf 'kissa\tkatt\tcat\n' >"$work/words.tsv"
"$build/bin/kelmos-words" build "$work/words.tsv" -o "$work/game/kelmos.mdb" >/dev/null
cp "$(ls "$build"/bin/*.bmp | head -n 1)" "$work/play/eka.bmp"

start_xvfb 1280x1024 "$work"
start_sound
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
start_atspi
settings=$XDG_CONFIG_HOME/kelmos/sanapeli.conf

# start_game SETTING...: the game with only these settings (key=value), its window found.
start_game() {
    mkdir -p "$(dirname "$settings")"
    { echo '[General]'; printf '%s\n' "$@"; } >"$settings"
    (cd "$work/play" && exec "$work/game/sanapeli") >"$work/game.log" 2>&1 &
    game=$!
    pids+=($game)
    game_window "$game" "$work/game.log"
}

end_game() {
    local status=0
    quit_through_menu "$window" "$game" || status=$?
    [ "$status" -eq 0 ] || fail "$1: exit code $status"
}

# maps_speech: true when the game has Qt's text-to-speech mapped.
maps_speech() { grep -q 'libQt6TextToSpeech' "/proc/$game/maps"; }

# hit_scores WHAT: types kissa with Enter in a new game and waits for the score to change.
hit_scores() {
    local zero
    zero=$(score_sum "$window")
    xdotool type --delay 40 kissa
    xdotool key Return
    poll 10 test "$(score_sum "$window")" != "$zero" || fail "$1: the typed word did not score"
}

item() { /usr/bin/python3 "$here/atspi-speech.py" item "$1"; }
greyed() { [[ "$(item "$1")" == disabled* ]]; }

case="speech off"
start_game
xdotool windowfocus --sync "$window" key F2
hit_scores "$case"
maps_speech && fail "$case: libQt6TextToSpeech is mapped into the game"
grep -q kelmos_speech_qt "/proc/$game/maps" && fail "$case: the speech module is loaded"
end_game "$case"
echo "ok: $case: a game scores and the speech libraries stay out of the process"

case="speak words"
start_game speakWords=true
poll 10 maps_speech || fail "$case: the speech engine did not load"
xdotool windowfocus --sync "$window" key F2
record "$work/hit.raw"
hit_scores "$case"
# A run's first word waits for the engine's start, which reads every voice of the service:
# about 2 s of CPU, several times that on a loaded machine. The latency is for the benchmark.
poll 40 loud "$work/hit.raw" || fail "$case: the hit was not heard at the sound server"
stop_recording
end_game "$case"
echo "ok: $case: a typed hit is heard"

case="dictation"
record "$work/lead.raw"
start_game dictation=true
xdotool windowfocus --sync "$window" key F2
# The engine starts anew in this run, as above.
poll 40 loud "$work/lead.raw" || fail "$case: the lead block's word was not heard"
labels=$(/usr/bin/python3 "$here/atspi-speech.py" labels) || fail "$case: no labels over AT-SPI"
grep -qx kissa <<<"$labels" && fail "$case: a block shows its word to assistive technology: $labels"
import -window "$window" "$build/speech-e2e.png"
hit_scores "$case"
end_game "$case"
echo "ok: $case: the words are hidden, the lead word is heard, a typed word scores (screenshot $build/speech-e2e.png)"

case="no speech service"
stop "$speechd_pid"
export SPEECHD_ADDRESS=unix_socket:$work/no-such.sock
start_game speakWords=true dictation=true
poll 10 greyed Dictation ||
    fail "$case: Dictation is not greyed out: $(item Dictation)"
# The reason is a greyed line of the menu below the items.
menu=$(/usr/bin/python3 "$here/atspi-speech.py" menu) || fail "$case: no menu items over AT-SPI"
grep -q 'Puhe ei ole käytettävissä.*speech-dispatcher' <<<"$menu" || fail "$case: no reason is given: $menu"
greyed 'Speak words' || fail "$case: Speak words is not greyed out"
xdotool windowfocus --sync "$window" key F2
hit_scores "$case"
no_box_at_start "$case"
end_game "$case"
echo "ok: $case: the items greyed out with a reason, the game plays and scores"
echo "PASS: speech off, Speak words, Dictation and no speech service through the real program"
