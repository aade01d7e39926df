# The measuring half of bench/speech-latency: types kissa, presses Enter, and times the
# first loud sample parec delivers from the null sink's monitor.
# Usage: speech_latency.py HITS GAME_PID SPEECHD_PID
import array
import os
import statistics
import subprocess
import sys
import threading
import time

RATE = 16000
LOUD = 500
hits, game, speechd = int(sys.argv[1]), sys.argv[2], sys.argv[3]

chunks = []  # (arrival time, samples)
lock = threading.Lock()
rec = subprocess.Popen(['parec', '-d', 'kelmos.monitor', '--format=s16le', '--channels=1',
                        '--rate=%d' % RATE, '--raw', '--latency-msec=5'], stdout=subprocess.PIPE)


def read():
    while True:
        data = os.read(rec.stdout.fileno(), 640)
        if not data:
            return
        now = time.monotonic()
        samples = array.array('h', data[: len(data) // 2 * 2])
        with lock:
            chunks.append((now, samples))


threading.Thread(target=read, daemon=True).start()


def first_loud(after):
    # A chunk's last sample arrived when the chunk did; earlier ones 1/RATE apart before it.
    with lock:
        seen = list(chunks)
    for arrived, samples in seen:
        for i, s in enumerate(samples):
            at = arrived - (len(samples) - 1 - i) / RATE
            if at > after and abs(s) > LOUD:
                return at
    return None


def quiet_for(seconds):
    end = time.monotonic() + 10
    while time.monotonic() < end:
        t = time.monotonic()
        time.sleep(seconds)
        if first_loud(t) is None:
            return
    sys.exit('the sink never fell quiet')


def cpu(pid):
    total = 0
    for tid in os.listdir('/proc/%s/task' % pid):
        with open('/proc/%s/task/%s/stat' % (pid, tid)) as f:
            fields = f.read().rsplit(')', 1)[1].split()
        total += int(fields[11]) + int(fields[12])
    return total / os.sysconf('SC_CLK_TCK')


def service_cpu():
    # speech-dispatcher and its voice modules, its children.
    pids = [speechd] + subprocess.run(['pgrep', '-P', speechd], capture_output=True, text=True).stdout.split()
    return sum(cpu(p) for p in pids)


latencies = []
time.sleep(1.0)
start, game0, service0 = time.monotonic(), cpu(game), service_cpu()
for n in range(hits):
    quiet_for(0.4)
    subprocess.run(['xdotool', 'type', '--delay', '20', 'kissa'], check=True)
    pressed = time.monotonic()
    subprocess.run(['xdotool', 'key', 'Return'], check=True)
    heard = None
    end = pressed + 5
    while heard is None and time.monotonic() < end:
        time.sleep(0.01)
        heard = first_loud(pressed)
    if heard is None:
        print('hit %d: nothing heard within 5 s' % (n + 1))
        continue
    latencies.append((heard - pressed) * 1000)
elapsed = time.monotonic() - start
game_cpu, service = cpu(game) - game0, service_cpu() - service0
rec.terminate()
if not latencies:
    sys.exit('no hit was heard')
q = statistics.quantiles(latencies, n=4) if len(latencies) > 1 else latencies * 3
print('Enter to first audible sample over %d hits: median %.0f ms; min %.0f, quartiles %.0f-%.0f, max %.0f ms'
      % (len(latencies), statistics.median(latencies), min(latencies), q[0], q[2], max(latencies)))
print('CPU over those %.0f s (%% of one core): game %.1f %%, speech-dispatcher with its voice %.1f %%'
      % (elapsed, 100 * game_cpu / elapsed, 100 * service / elapsed))
