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
    [ -s "$2/display" ] || { echo "FAIL: Xvfb did not start: $(cat "$2/xvfb.err")"; exit 1; }
    export DISPLAY=:$(head -n 1 "$2/display")
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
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
    [ -n "$menu" ] || { echo "FAIL: Alt+F did not open the File menu"; exit 1; }
    xdotool key x
}
