# Sourced by the scripts that drive Kelmos or Qt Designer on a headless X server.

# stop PID: ends a process the script started, waiting up to 5 s before forcing it.
stop() {
    local pid=$1
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 0
    kill "$pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
}

# start_xvfb WIDTHxHEIGHT DIR: Xvfb on a free display (it writes the number to fd 3);
# exports DISPLAY, sets xvfb_pid, and returns once the server takes connections.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$2/display" 2>"$2/xvfb.err" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$2/display" ] && break; sleep 0.1; done
    [ -s "$2/display" ] || fail "Xvfb did not start: $(cat "$2/xvfb.err")"
    export DISPLAY=:$(head -n 1 "$2/display")
    # The programs started here use this server, even where the caller's session says otherwise.
    export QT_QPA_PLATFORM=xcb
    # A loaded machine can take a while; a server that never answers is a failure of its own.
    for _ in $(seq 300); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    fail "Xvfb on $DISPLAY took no connections in 30 s: $(cat "$2/xvfb.err")"
}

# exit_through_menu WINDOW: chooses E&xit in the game's File menu: Alt+F, then x once
# the menu shows.
exit_through_menu() {
    local menu=
    xdotool windowfocus --sync "$1" key alt+f
    for _ in $(seq 50); do
        menu=$(xdotool search --onlyvisible --class sanapeli 2>/dev/null | grep -vx "$1" | head -n 1) || true
        [ -n "$menu" ] && break
        sleep 0.1
    done
    [ -n "$menu" ] || fail "Alt+F did not open the File menu"
    xdotool key x
}

# keep_on_failure BUILD NAME PROGRAM_OUTPUT...: from here on the script's output is also
# logged in BUILD/NAME.log, and fail keeps that log, the program output files and a
# screenshot in BUILD as NAME-failed.* (older ones are removed first).
keep_on_failure() {
    keep_dir=$1 keep_name=$2
    shift 2
    keep_files=("$@")
    rm -f "$keep_dir/$keep_name"-failed*
    keep_log=$keep_dir/$keep_name.log
    exec > >(tee "$keep_log") 2>&1
}

# fail MESSAGE: the failure line, naming what was kept; ends the script with code 1.
fail() {
    local kept=() f base
    if [ -n "${keep_dir:-}" ]; then
        base=$keep_dir/$keep_name-failed
        if [ -n "${DISPLAY:-}" ] && command -v import >/dev/null &&
            import -window root "$base.png" 2>/dev/null; then
            kept+=("$base.png")
        fi
        for f in "${keep_files[@]}"; do
            [ -f "$f" ] && cp "$f" "$base-$(basename "$f")" && kept+=("$base-$(basename "$f")")
        done
        echo "FAIL: $*" >>"$keep_log"
        cp "$keep_log" "$base.log" && kept+=("$base.log")
    fi
    echo "FAIL: $*${kept:+ (kept: ${kept[*]})}"
    exit 1
}
