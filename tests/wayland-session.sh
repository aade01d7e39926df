#!/usr/bin/env bash
# Runs a test program as a native Wayland client: a headless weston of its own on a socket
# of its own in a scratch runtime folder, QT_QPA_PLATFORM=wayland and no X display, so
# that nothing can fall back to X11. HOME and the XDG folders are scratch folders too.
# Usage: wayland-session.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/headless.sh"
need weston
scratch
mkdir -p "$work/home/.config" "$work/home/.local/share" "$work/run"
chmod 700 "$work/run"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/run

socket=kelmos-test-$$
weston --backend=headless-backend.so --socket="$socket" --no-config --idle-time=0 \
    --width=1280 --height=1024 >"$work/weston.log" 2>&1 &
weston=$!
pids+=($weston)
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    kill -0 "$weston" 2>/dev/null || fail "weston ended at start: $(tail -n 20 "$work/weston.log")"
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston did not open its socket: $(tail -n 20 "$work/weston.log")"

unset DISPLAY QT_QPA_PLATFORMTHEME
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
# The headless backend has no seat, and Qt 6.4's Wayland text-input context, taken when the
# compositor offers text input, dereferences the missing seat at the first key event. A
# desktop always has a seat; here Qt's own compose input stands in.
export QT_IM_MODULE=compose
status=0
"$@" || status=$?
if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
    echo "weston's log:"
    tail -n 20 "$work/weston.log"
fi
exit "$status"
