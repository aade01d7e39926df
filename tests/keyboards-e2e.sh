#!/usr/bin/env bash
# ä, ö and å from the keyboards players use, end to end on a headless X server: for each
# keymap (fi, se, de, us with its international dead keys, gb with a compose key) and each
# locale (C.UTF-8, fi_FI.UTF-8, C) the game plays a list whose only word is räksmörgås, the
# word is typed key by key through the keymap's own keys, and the score shown must be the
# 110 points that a ten-letter word of plain letters scores. The score is read by comparing
# pictures of the score display with those of a reference game.
# Usage: keyboards-e2e.sh BUILD_DIR
set -euo pipefail
build=$1
. "$(dirname "${BASH_SOURCE[0]}")/headless.sh"
need Xvfb xdotool xdpyinfo import convert compare identify setxkbmap xkbcomp locale
scratch
keep_on_failure "$build" keyboards-e2e "$work/game.log"
rm -f "$build"/keyboards-e2e-*.png

mkdir -p "$work/game" "$work/play" "$work/home/.config" "$work/home/.local/share" "$work/run"
chmod 700 "$work/run"
cp "$build/bin/sanapeli" "$build/bin/kelmos.mdb" "$work/game/"
cp "$(ls "$build"/bin/*.bmp | head -n 1)" "$work/play/eka.bmp"
cp "$(ls "$build"/bin/*.bmp | tail -n 1)" "$work/play/toka.bmp"
# Word files of one word under a title line: every block shows that word.
printf 'sanat\nräksmörgås\n' >"$work/play/sana.txt"
printf 'sanat\nsanakirjat\n' >"$work/play/vertailu.txt"

start_xvfb 1280x1024 "$work"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/run
# Qt's own compose handling, whatever input method the calling session uses.
unset QT_IM_MODULE XMODIFIERS GTK_IM_MODULE LANGUAGE

# The keys of ä, ö and å on each keymap, as xdotool key arguments. Keys on the third and
# fourth level are pressed with AltGr (ISO_Level3_Shift) as a player does; a dead key or
# the compose key is followed by the letter it changes.
declare -A layout_args layout_ae layout_oe layout_aa
layout_args[fi]="-layout fi"
layout_ae[fi]=adiaeresis layout_oe[fi]=odiaeresis layout_aa[fi]=aring
layout_args[se]="-layout se"
layout_ae[se]=adiaeresis layout_oe[se]=odiaeresis layout_aa[se]=aring
# German: å is the dead ring above on AltGr+Shift+Ü.
layout_args[de]="-layout de"
layout_ae[de]=adiaeresis layout_oe[de]=odiaeresis layout_aa[de]="ISO_Level3_Shift+shift+udiaeresis a"
# US international: Shift+' is the dead diaeresis ("), AltGr+Shift+0 the dead ring above.
layout_args[us-intl]="-layout us -variant intl"
layout_ae[us-intl]="shift+dead_acute a" layout_oe[us-intl]="shift+dead_acute o"
layout_aa[us-intl]="ISO_Level3_Shift+shift+0 a"
# British with the right Alt as the compose key: Compose " a, Compose " o, Compose o a.
layout_args[gb-compose]="-layout gb -option compose:ralt"
layout_ae[gb-compose]="Multi_key shift+2 a" layout_oe[gb-compose]="Multi_key shift+2 o"
layout_aa[gb-compose]="Multi_key o a"
layouts=(fi se de us-intl gb-compose)
# Plain C too: Qt takes it as UTF-8, and xkbcommon gives it the en_US.UTF-8 compose table.
locales=(C.UTF-8 fi_FI.UTF-8 C)

# wait_for_score PICTURE: up to 5 s for the score display to look like PICTURE.
wait_for_score() {
    for _ in $(seq 25); do
        score_picture "$work/now.png"
        same_picture "$work/now.png" "$1" && return 0
        sleep 0.2
    done
    return 1
}

# use_keymap NAME: the keymap of a row, with no options left over from the one before;
# fails unless every key named for ä, ö and å is really on it, since xdotool would
# otherwise lend a spare key the symbol and bypass the keymap.
use_keymap() {
    local sym
    # shellcheck disable=SC2086
    setxkbmap -option "" ${layout_args[$1]} || fail "setxkbmap could not load the keymap $1"
    xkbcomp -xkb "$DISPLAY" "$work/keymap.xkb" 2>/dev/null || fail "xkbcomp could not read the keymap $1"
    for sym in ${layout_ae[$1]//+/ } ${layout_oe[$1]//+/ } ${layout_aa[$1]//+/ }; do
        [ "${#sym}" -gt 1 ] && [ "$sym" != shift ] || continue
        grep -qw "$sym" "$work/keymap.xkb" || fail "the keymap $1 has no key $sym"
    done
}

# type_word KEYMAP LETTER...: the letters key by key, ä, ö and å through the keymap's keys,
# then Enter.
type_word() {
    local keymap=$1 keys=() more=() c
    shift
    for c; do
        case "$c" in
            ä) read -ra more <<<"${layout_ae[$keymap]}" ;;
            ö) read -ra more <<<"${layout_oe[$keymap]}" ;;
            å) read -ra more <<<"${layout_aa[$keymap]}" ;;
            *) more=("$c") ;;
        esac
        keys+=("${more[@]}")
    done
    xdotool key --delay 60 "${keys[@]}" Return
}

# locale_env LOCALE: sets run_env to the environment that gives the game LOCALE, making it
# in the scratch folder when the system lacks it; returns 1 with skip_reason when it can't.
locale_env() {
    run_env=(LC_ALL="$1" LANG="$1")
    [ -z "$(LC_ALL=$1 locale 2>&1 >/dev/null)" ] && return 0
    local name=${1%%.*}
    if ! command -v localedef >/dev/null; then
        skip_reason="the locale $1 is missing and localedef (package locales) is not installed"
        return 1
    fi
    mkdir -p "$work/locale"
    if ! localedef -i "$name" -f UTF-8 "$work/locale/$1" >"$work/localedef.log" 2>&1 &&
        [ ! -f "$work/locale/$1/LC_CTYPE" ]; then
        skip_reason="the locale $1 is missing and localedef could not make it: $(tail -n 1 "$work/localedef.log")"
        return 1
    fi
    if [ -n "$(LOCPATH=$work/locale LC_ALL=$1 locale 2>&1 >/dev/null)" ]; then
        skip_reason="the locale $1 made by localedef does not load"
        return 1
    fi
    run_env+=(LOCPATH="$work/locale")
}

# play ROW LIST KEYMAP LETTER...: starts sanapeli LIST in the row's locale, waits for the
# score 0, types the letters through KEYMAP and compares the score with the reference
# game's (the first game played keeps its pictures as the reference); leaves through the menu.
play() {
    local row=$1 list=$2 keymap=$3 game status=0
    shift 3
    local word
    word=$(printf %s "$@")
    (cd "$work/play" && exec env "${run_env[@]}" "$work/game/sanapeli" "$list") >"$work/game.log" 2>&1 &
    game=$!
    pids+=($game)
    game_window "$game" "$work/game.log"
    no_box_at_start "($row)"
    xdotool windowfocus --sync "$window"
    if [ -f "$work/zero.png" ]; then
        wait_for_score "$work/zero.png" || fail "$row: the game did not start with the score 0"
    else
        # The reference's start: the first picture that stays the same for 0.3 s.
        score_picture "$work/zero.png"
        for _ in $(seq 25); do
            sleep 0.3
            score_picture "$work/now.png"
            same_picture "$work/now.png" "$work/zero.png" && break
            cp "$work/now.png" "$work/zero.png"
        done
    fi
    type_word "$keymap" "$@"
    if [ -f "$work/score.png" ]; then
        if ! wait_for_score "$work/score.png"; then
            import -window "$window" "$build/keyboards-e2e-$row.png" 2>/dev/null || true
            same_picture "$work/now.png" "$work/zero.png" &&
                fail "$row: typing $word did not score: the game read other letters (screenshot $build/keyboards-e2e-$row.png)"
            fail "$row: $word did not score 110 (screenshot $build/keyboards-e2e-$row.png)"
        fi
    else
        for _ in $(seq 25); do
            score_picture "$work/score.png"
            same_picture "$work/score.png" "$work/zero.png" || break
            sleep 0.2
        done
        sleep 0.2
        score_picture "$work/score.png"
        same_picture "$work/score.png" "$work/zero.png" && fail "the reference word did not score"
    fi
    quit_through_menu "$window" "$game" || status=$?
    [ "$status" -eq 0 ] || fail "$row: exit code $status: $(tail -n 20 "$work/game.log")"
}

# The reference: ten plain letters on the US keymap score 110.
locale_env C.UTF-8 || fail "C.UTF-8: $skip_reason"
layout_args[us]="-layout us" layout_ae[us]= layout_oe[us]= layout_aa[us]=
use_keymap us
play reference vertailu.txt us s a n a k i r j a t

passed=() skipped=()
for loc in "${locales[@]}"; do
    if ! locale_env "$loc"; then
        for keymap in "${layouts[@]}"; do
            echo "SKIP   : keyboards-e2e::row($keymap $loc) $skip_reason"
            skipped+=("$keymap $loc")
        done
        continue
    fi
    for keymap in "${layouts[@]}"; do
        use_keymap "$keymap"
        play "$keymap-$loc" sana.txt "$keymap" r ä k s m ö r g å s
        echo "PASS   : $keymap $loc"
        passed+=("$keymap $loc")
    done
done
[ ${#passed[@]} -gt 0 ] || { echo "SKIP: every locale was missing"; exit 77; }
echo "PASS: räksmörgås scored 110 through ${#passed[@]} keymap and locale pairs${skipped:+; skipped ${skipped[*]}}"
