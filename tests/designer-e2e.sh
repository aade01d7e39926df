#!/usr/bin/env bash
# Opens a form in Qt Designer with the plug-in kelmosp on a headless X server, and checks
# that Designer loads the plug-in, shows the live word blocks and keeps running.
#   designer-e2e.sh <build folder> <form.ui>
# Exit 77 (skipped) when Xvfb, Designer or the X tools are missing. Leaves the screenshot
# <build>/designer-lautha.png.
set -uo pipefail

build=$(cd "$1" && pwd)
form=$(realpath "$2")
designer=${KELMOS_DESIGNER:-/usr/lib/qt6/bin/designer}
plugin=$build/plugins/designer/libkelmosp.so
shot=$build/designer-lautha.png

for tool in Xvfb xdotool xwd convert; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
[ -x "$designer" ] || { echo "SKIP: $designer is missing"; exit 77; }

tmp=$(mktemp -d)
xvfb_pid=
designer_pid=
. "$(dirname "${BASH_SOURCE[0]}")/headless.sh"
cleanup() {
    stop "$designer_pid"
    stop "$xvfb_pid"
    rm -rf "$tmp"
}
trap cleanup EXIT
keep_on_failure "$build" designer-e2e "$tmp/designer.err" "$tmp/designer.out"
[ -f "$plugin" ] || fail "the plug-in $plugin is not built"

start_xvfb 1600x1200 "$tmp"

# A fresh settings folder, so no earlier session's layout or dialogs interfere.
mkdir -p "$tmp/run" "$tmp/config" && chmod 700 "$tmp/run"
(
    cd "$tmp" || exit 1
    export HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/run QT_QPA_PLATFORM=xcb
    export QT_PLUGIN_PATH=$build/plugins QT_DEBUG_PLUGINS=1
    exec "$designer" "$form" >"$tmp/designer.out" 2>"$tmp/designer.err"
) &
designer_pid=$!

alive() { kill -0 "$designer_pid" 2>/dev/null || fail "Designer ended; its errors:
$(grep -v '^qt\.\|^[ {}]\|^$' "$tmp/designer.err" | tail -n 20)"; }

# Qt 6.7 renamed the program "Qt Widgets Designer".
title='^Qt (Widgets )?Designer$'
main=
for _ in $(seq 150); do
    alive
    main=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1) && [ -n "$main" ] && break
    sleep 0.2
done
[ -n "$main" ] || fail "no Designer window within 30 s"
xdotool windowmove "$main" 0 0 windowsize "$main" 1600 1200

# Designer's own notices (e.g. about classes no plug-in provides) are answered with OK.
notices=0
answer_notices() {
    local box
    for box in $(xdotool search --onlyvisible --name '^Designer - warning' 2>/dev/null); do
        xdotool windowfocus --sync "$box" key Return 2>/dev/null && notices=$((notices + 1))
    done
}
# Pixels in the blocks' first colour, clGreen: only running blocks paint it.
green() {
    xwd -root -silent | convert xwd:- png:"$tmp/shot.png" &&
        convert "$tmp/shot.png" -alpha off -fill black +opaque 'rgb(0,128,0)' \
            -fill white -opaque 'rgb(0,128,0)' -format '%[fx:round(mean*w*h)]' info:
}

shown=0
for _ in $(seq 60); do
    alive
    answer_notices
    shown=$(green) || shown=0
    [ "$shown" -ge 10000 ] && break
    sleep 0.5
done
[ "$shown" -ge 10000 ] || fail "the form's word blocks do not show (green pixels: $shown)"

# Still there, blocks and all, over two more looks at the screen.
for _ in 1 2; do
    alive
    answer_notices
    shown=$(green) || shown=0
    [ "$shown" -ge 10000 ] || break
done
cp "$tmp/shot.png" "$shot"
[ "$shown" -ge 10000 ] || fail "the word blocks vanished (green pixels: $shown)"
alive
# Any other window is a box from the components themselves, e.g. a failed table or picture.
others=$(for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    name=$(xdotool getwindowname "$w"); [[ $name =~ $title ]] || echo "  $name"; done)
[ -z "$others" ] || fail "unexpected windows over Designer:
$others"

err=$tmp/designer.err
grep -q 'libkelmosp.so" loaded library' "$err" || fail "Designer did not load $plugin"
if grep -E -i 'not a valid custom widget|custom widget (plugin|class)|XML of the custom widget|property specif[a-z]*' "$err" ||
    grep -i 'kelmosp' "$err" | grep -E -i 'fail|cannot|error|invalid|not a qt plugin' ||
    grep -E 'invoked for +"K(Lauta|Palikka)' "$err"; then
    fail "Designer reports problems with kelmosp (above)"
fi

echo "PASS: Designer shows $form with kelmosp ($shown green pixels, $notices Designer notice(s) answered); screenshot $shot"
