# Sourced after headless.sh by the scripts that listen to the game: a PulseAudio server of
# their own with one null sink, and speech-dispatcher speaking through it, both in the
# scratch folder's XDG_RUNTIME_DIR, so that nothing reaches or hears the session's sound.

# start_sound: exports XDG_RUNTIME_DIR=$work/run, starts the sound server and the speech
# service there, and returns once both take connections. Their pids join pids.
start_sound() {
    export XDG_RUNTIME_DIR=$work/run
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    # No session's sound server or its settings: a cookie and a state folder of its own.
    export PULSE_CONFIG_PATH=$work/pulse PULSE_STATE_PATH=$work/pulse PULSE_COOKIE=$work/pulse/cookie
    unset PULSE_SERVER
    mkdir -p "$work/pulse"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit=yes --use-pid-file=no \
        -L "module-null-sink sink_name=kelmos rate=16000 channels=1" -L module-native-protocol-unix \
        >"$work/pulseaudio.log" 2>&1 &
    pids+=($!)
    poll 20 pactl info >/dev/null 2>&1 || fail "the sound server did not start: $(tail -n 5 "$work/pulseaudio.log")"
    pactl set-default-sink kelmos
    # Never stops of itself while the test runs; the socket in $XDG_RUNTIME_DIR/speech-dispatcher.
    speech-dispatcher --run-single --timeout 0 --log-dir "$work" >"$work/speechd.log" 2>&1 &
    speechd_pid=$!
    pids+=($speechd_pid)
    poll 20 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
        fail "speech-dispatcher did not start: $(tail -n 5 "$work/speechd.log")"
}

# record FILE: records the null sink's monitor to FILE (16-bit mono at 16 kHz) until
# stop_recording; a recording already running is stopped first.
record() {
    stop_recording
    parec -d kelmos.monitor --format=s16le --channels=1 --rate=16000 --raw --latency-msec=20 >"$1" &
    recorder=$!
    pids+=($recorder)
}
stop_recording() {
    [ -n "${recorder:-}" ] && stop "$recorder"
    recorder=
}

# loud FILE: true when FILE holds a sample above a quiet floor (silence is all zeros).
loud() {
    python3 - "$1" <<'PY'
import array, sys
data = open(sys.argv[1], 'rb').read()
samples = array.array('h', data[: len(data) // 2 * 2])
sys.exit(0 if any(abs(s) > 500 for s in samples) else 1)
PY
}
