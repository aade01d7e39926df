#!/usr/bin/env bash
# Installs the build into a scratch root (DESTDIR, prefix /usr), checks the installed tree,
# the desktop entry and the AppStream data, then starts the installed game the way the
# desktop entry does on a headless X server and ends it through its File menu.
#   install-e2e.sh <build folder>
# Exit 77 (skipped) when Xvfb, xdotool or the validators are missing.
set -uo pipefail

build=$(cd "$1" && pwd)
app_id=io.github.kelmos.Kelmos

. "$(dirname "${BASH_SOURCE[0]}")/headless.sh"
need Xvfb xdotool desktop-file-validate appstreamcli

tmp=$(mktemp -d)
root=$tmp/root
xvfb_pid=
game_pid=
cleanup() {
    stop "$game_pid"
    stop "$xvfb_pid"
    rm -rf "$tmp"
}
trap cleanup EXIT
keep_on_failure "$build" install-e2e "$tmp/game.out" "$tmp/install.log"

DESTDIR=$root cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 20 "$tmp/install.log")"

# The tree.
usr=$root/usr
data_files=(
    lib/kelmos/kelmos.mdb lib/kelmos/kelmos.hlp
    share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml
    share/icons/hicolor/32x32/apps/$app_id.png share/icons/hicolor/64x64/apps/$app_id.png
    share/icons/hicolor/128x128/apps/$app_id.png share/icons/hicolor/scalable/apps/$app_id.svg
    share/doc/kelmos/copyright share/doc/kelmos/changelog.gz share/man/man6/sanapeli.6.gz
    share/man/man1/kelmos-words.1.gz
)
pictures=("$usr"/share/kelmos/*.bmp)
[ -f "${pictures[0]}" ] || fail "no pictures in /usr/share/kelmos"
for f in "${data_files[@]/#/$usr/}" "${pictures[@]}"; do
    [ -f "$f" ] && [ ! -L "$f" ] || fail "missing ${f#"$root"}"
    [ "$(stat -c %a "$f")" = 644 ] || fail "${f#"$root"} has mode $(stat -c %a "$f"), not 644"
done
program=$usr/lib/kelmos/sanapeli
[ -f "$program" ] && [ -x "$program" ] || fail "/usr/lib/kelmos/sanapeli is not an executable file"
[ "$(stat -c %a "$program")" = 755 ] || fail "/usr/lib/kelmos/sanapeli has mode $(stat -c %a "$program")"
[ -L "$usr/bin/sanapeli" ] || fail "/usr/bin/sanapeli is not a symbolic link"
[ "$(readlink "$usr/bin/sanapeli")" = ../lib/kelmos/sanapeli ] ||
    fail "/usr/bin/sanapeli points to $(readlink "$usr/bin/sanapeli"), not ../lib/kelmos/sanapeli"
tool=$usr/bin/kelmos-words
[ -f "$tool" ] && [ "$(stat -c %a "$tool")" = 755 ] || fail "/usr/bin/kelmos-words is not an executable file"
printf 'kissa\tkatt\tcat\n' >"$tmp/lista.tsv"
"$tool" build "$tmp/lista.tsv" -o "$tmp/lista.mdb" >"$tmp/tool.out" 2>&1 ||
    fail "the installed kelmos-words cannot build a word database: $(cat "$tmp/tool.out")"
plugin=$(find "$root" -name libkelmosp.so -path '*/designer/*' | head -n 1)
[ -n "$plugin" ] || fail "the Designer plug-in libkelmosp.so is not installed"

# The desktop entry and the AppStream data.
entry=$usr/share/applications/$app_id.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli rejects the metainfo"
key() { sed -n "s/^$1=//p" "$entry" | head -n 1; }
# The entry hands a chosen word list over as %f; started from the menu it passes none.
exec_line=$(key Exec | sed 's/ %f$//')
[ "$(key Exec)" = "$exec_line %f" ] || fail "Exec=$(key Exec) does not pass a file (%f)"
for type in text/tab-separated-values text/csv; do
    case ";$(key MimeType)" in
    *";$type;"*) ;;
    *) fail "MimeType=$(key MimeType) lacks $type" ;;
    esac
done
path=$(key Path)
[ "$path" = /usr/share/kelmos ] || fail "Path=$path, not the installed picture folder"
[ "$(key Icon)" = "$app_id" ] || fail "Icon=$(key Icon), not $app_id"
[ -x "$usr/bin/$exec_line" ] || fail "Exec=$exec_line is not a program in /usr/bin"

# Start it as the desktop entry does: in the Path folder, through the link.
start_xvfb 1280x1024 "$tmp"

mkdir -p "$tmp/home/.config" "$tmp/run" && chmod 700 "$tmp/run"
(
    cd "$root$path" || exit 1
    export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_RUNTIME_DIR=$tmp/run
    export QT_QPA_PLATFORM=xcb
    exec "$usr/bin/$exec_line" >"$tmp/game.out" 2>&1
) &
game_pid=$!

alive() { kill -0 "$game_pid" 2>/dev/null || fail "the game ended early: $(tail -n 20 "$tmp/game.out")"; }
no_warning() {
    local box
    box=$(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null | head -n 1)
    [ -z "$box" ] || fail "the game shows a warning (pictures or data not found)"
}

main=
for _ in $(seq 150); do
    alive
    no_warning
    main=$(xdotool search --onlyvisible --name '^FormTesti$' 2>/dev/null | head -n 1)
    [ -n "$main" ] && break
    sleep 0.2
done
[ -n "$main" ] || fail "no game window within 30 s"
no_warning

# File > Exit from the keyboard: Alt+F, wait for the menu to show, then x.
code=0
quit_through_menu "$main" "$game_pid" || code=$?
game_pid=
[ "$code" -eq 0 ] || fail "the game exited with code $code: $(tail -n 20 "$tmp/game.out")"

echo "PASS: installed tree, kelmos-words, desktop entry and metainfo valid; the installed game started in $path and quit through File > Exit"
