# Sourced by the scripts that drive Kelmos or Qt Designer on a headless X server.

# need TOOL...: ends the script as skipped (code 77) when a tool is missing.
need() {
    local tool
    for tool; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
    done
}

# on_own_bus ARG...: for the scripts that read the game over AT-SPI. Ends the script as
# skipped without AT-SPI; else runs it again, once, on a session bus of its own, which the
# accessibility bus joins. Pass it the script's arguments.
on_own_bus() {
    [ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi-bus-launcher is missing"; exit 77; }
    /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
        { echo "SKIP: the AT-SPI Python binding (gir1.2-atspi-2.0, python3-gi) is missing"; exit 77; }
    if [ -z "${KELMOS_E2E_OWN_BUS:-}" ]; then
        KELMOS_E2E_OWN_BUS=1 exec dbus-run-session -- "$0" "$@"
    fi
}

# start_atspi: the accessibility bus, and Qt told to serve it; its pid joins pids.
start_atspi() {
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
    pids+=($!)
}

# scratch: a scratch folder in $work; at exit the programs listed in pids and the X server
# are stopped and the folder goes.
scratch() {
    work=$(mktemp -d)
    xvfb_pid=
    pids=()
    trap 'for p in "${pids[@]}"; do stop "$p"; done; stop "$xvfb_pid"; rm -rf "$work"' EXIT
}

# stop PID: ends a process the script started, waiting up to 5 s before forcing it.
stop() {
    local pid=$1
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 0
    kill "$pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
}

# start_xvfb WIDTHxHEIGHT DIR: Xvfb on a free display; exports DISPLAY, sets xvfb_pid, and
# returns once the server takes connections. The display number is drawn at random from a
# high range: a number another run has just given up can still be in its old server's
# hands for a moment, and a client would reach the wrong server. -noreset: without it the
# server resets when its last client leaves, and a program connecting in that moment
# (right after the readiness probe) is turned away.
start_xvfb() {
    local n
    for _ in $(seq 20); do
        n=$((100 + RANDOM % 900))
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 "$1x24" -nolisten tcp -noreset 2>"$2/xvfb.err" &
        xvfb_pid=$!
        export DISPLAY=:$n
        # The programs started here use this server, even where the caller's session says otherwise.
        export QT_QPA_PLATFORM=xcb
        # A loaded machine can take a while to bring the server up.
        for _ in $(seq 300); do
            kill -0 "$xvfb_pid" 2>/dev/null || break
            xdpyinfo >/dev/null 2>&1 && return 0
            sleep 0.1
        done
        stop "$xvfb_pid"
    done
    fail "Xvfb did not start: $(cat "$2/xvfb.err")"
}

# game_window PID LOG: waits up to 10 s for the game's window and sets window; fails,
# with the end of LOG, when the game ends first or shows none.
game_window() {
    window=""
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^FormTesti$' 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && return 0
        kill -0 "$1" 2>/dev/null || fail "the game ended early: $(tail -n 20 "$2")"
        sleep 0.1
    done
    fail "no game window: $(tail -n 20 "$2")"
}

# no_box_at_start WHAT: fails, naming WHAT, if one of the game's boxes is open.
no_box_at_start() {
    local title
    for title in Warning Information Tiedoksi Varoitus Sanapeli; do
        if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
            fail "a box \"$title\" opened at start $1"
        fi
    done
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

# quit_through_menu WINDOW PID: File > Exit; fails unless the game ends within 10 s, and
# returns its exit code.
quit_through_menu() {
    local status=0
    exit_through_menu "$1"
    for _ in $(seq 100); do
        kill -0 "$2" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$2" 2>/dev/null && fail "the game is still running 10 s after File > Exit"
    wait "$2" || status=$?
    return "$status"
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

# poll SECONDS COMMAND...: runs the command every 0.1 s until it succeeds; returns 1 when it
# has not within SECONDS.
poll() {
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

# score_sum WINDOW: a checksum of the game window's score display. LabelScore lies 80 px
# into the bottom panel, which takes the last 172 px of the window.
score_sum() {
    local height
    height=$(xdotool getwindowgeometry --shell "$1" | sed -n 's/^HEIGHT=//p')
    import -window "$1" -crop "247x78+400+$((height - 172 + 80))" +repage rgb:- 2>/dev/null | md5sum
}

# score_picture OUT: saves the game window's score display as the picture OUT, going through
# $work/window.png; the window is the one game_window found. LabelScore lies 80 px into the
# bottom panel, which takes the last 172 px of the window.
score_picture() {
    local out=$1 height
    import -window "$window" "$work/window.png"
    height=$(identify -format '%h' "$work/window.png")
    convert "$work/window.png" -crop "247x78+400+$((height - 172 + 80))" +repage "$out"
}

# same_picture A B: true when the pictures A and B match pixel for pixel.
same_picture() {
    [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]
}
