#!/usr/bin/env bash
# Builds the Debian package in a fresh build folder, checks it with lintian, installs it
# with apt-get, plays it on a headless X server (from a folder without pictures and from
# the installed picture folder), then removes and purges it and checks nothing is left.
#   tools/make-deb.sh [build folder]     (default: build-deb beside the sources; emptied first)
# Needs root (apt-get, dpkg) and Xvfb, xdotool, lintian. Leaves the .deb in the build folder.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-deb}
jobs=$(nproc 2>/dev/null || echo 2)
# What an ordinary login gets (ENV_PATH in /etc/login.defs): games live in /usr/games.
user_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games

# stop, start_xvfb, exit_through_menu and fail.
. "$(dirname "${BASH_SOURCE[0]}")/../tests/headless.sh"
[ "$(id -u)" -eq 0 ] || fail "run as root: the script installs and removes the package"
for tool in Xvfb xdotool setpriv; do command -v "$tool" >/dev/null || fail "$tool is missing"; done
if ! command -v lintian >/dev/null; then
    echo "== Installing lintian"
    # A fresh machine may have no package lists yet.
    DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends lintian >/dev/null
fi
if dpkg-query -W -f='${Status}' kelmos 2>/dev/null | grep -q 'ok installed'; then
    fail "kelmos is already installed; remove it first (apt-get purge kelmos)"
fi

tmp=$(mktemp -d)
xvfb_pid=
game_pid=
installed=
cleanup() {
    stop "$game_pid"
    stop "$xvfb_pid"
    # A failed run must not leave the package behind.
    if [ -n "$installed" ]; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kelmos >/dev/null 2>&1 || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

echo "== Building in $build"
rm -rf "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$tmp/configure.log" ||
    fail "configure failed: $(tail -n 20 "$tmp/configure.log")"
cmake --build "$build" -j"$jobs" >"$tmp/build.log" 2>&1 ||
    fail "build failed: $(tail -n 30 "$tmp/build.log")"
(cd "$build" && cpack -G DEB) | grep -E '^CPack: - package:' || fail "cpack failed"
deb=$(ls "$build"/kelmos_*_amd64.deb)
echo "== $deb"
dpkg-deb --field "$deb"
dpkg-deb --contents "$deb" | awk '{print $1, $2, $6, $7, $8}'

echo "== lintian"
lintian_ok=yes
lintian --fail-on error --display-info --pedantic "$deb" >"$tmp/lintian" 2>&1 || lintian_ok=
grep -v 'running with root privileges' "$tmp/lintian" || true
[ -n "$lintian_ok" ] || fail "lintian reports errors"
echo "lintian: no errors"

echo "== apt-get install"
installed=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb" 2>&1 |
    grep -E '^(The following|  |Setting up|Unpacking|Selecting)' || true
dpkg-query -W -f='${Package} ${Version} ${Status}\n' kelmos
dpkg -L kelmos >"$tmp/files"
echo "dpkg -L kelmos: $(wc -l <"$tmp/files") paths"
sed 's/^/  /' "$tmp/files"
command=$(PATH=$user_path command -v sanapeli) || fail "sanapeli is not on an ordinary user's PATH"
echo "sanapeli on a user's PATH: $command -> $(readlink "$command")"
tool=$(PATH=$user_path command -v kelmos-words) || fail "kelmos-words is not on an ordinary user's PATH"
printf 'kissa\tkatt\tcat\n' >"$tmp/lista.tsv" && chmod 755 "$tmp" && chmod 644 "$tmp/lista.tsv"
setpriv --reuid=nobody --regid=nogroup --clear-groups "$tool" check "$tmp/lista.tsv" ||
    fail "kelmos-words check fails for an ordinary user"

# The game runs as an ordinary user (nobody): installed files must be readable, not writable.
start_xvfb 1280x1024 "$tmp"

window() { # title regex: waits up to 30 s for a visible window with that title
    local w
    for _ in $(seq 150); do
        kill -0 "$game_pid" 2>/dev/null || fail "sanapeli ended early: $(tail -n 20 "$tmp/game.out")"
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.2
    done
    return 1
}

play() { # folder, whether a warning is expected (yes/no)
    local dir=$1 expect_warning=$2 home=$tmp/home-$RANDOM main box menu code
    mkdir -p "$home/run" && chmod 700 "$home/run" && chown -R nobody: "$home"
    echo "== sanapeli started in $dir"
    (
        cd "$dir"
        exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
            env -i PATH=$user_path HOME="$home" XDG_RUNTIME_DIR="$home/run" DISPLAY="$DISPLAY" \
            sanapeli >"$tmp/game.out" 2>&1
    ) &
    game_pid=$!
    # A box before the main window: the pictures were not found.
    main=
    for _ in $(seq 150); do
        kill -0 "$game_pid" 2>/dev/null || fail "sanapeli ended early: $(tail -n 20 "$tmp/game.out")"
        box=$(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null | head -n 1) || true
        main=$(xdotool search --onlyvisible --name '^FormTesti$' 2>/dev/null | head -n 1) || true
        [ -n "$box$main" ] && break
        sleep 0.2
    done
    if [ -n "$box" ]; then
        [ "$expect_warning" = yes ] || fail "unexpected warning in $dir"
        echo "warning shown (no pictures in $dir), answered with Enter"
        xdotool windowfocus --sync "$box" key Return
        main=$(window '^FormTesti$') || fail "no game window after the warning"
    else
        [ "$expect_warning" = no ] || fail "no warning although $dir has no pictures"
    fi
    [ -n "$main" ] || fail "no game window within 30 s"
    echo "game window $(xdotool getwindowname "$main") is up, $(ls "$dir"/*.bmp 2>/dev/null | wc -l) pictures in $dir"
    [ -z "$(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null || true)" ] || fail "a warning is showing"
    exit_through_menu "$main"
    for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game_pid" 2>/dev/null && fail "sanapeli still runs 10 s after File > Exit"
    code=0
    wait "$game_pid" || code=$?
    game_pid=
    [ "$code" -eq 0 ] || fail "sanapeli exited with code $code: $(tail -n 20 "$tmp/game.out")"
    echo "closed through File > Exit, exit code 0"
}

mkdir -p "$tmp/elsewhere" && chmod 755 "$tmp" "$tmp/elsewhere"
play "$tmp/elsewhere" yes
play /usr/share/kelmos no

# Every file gone; every folder gone unless another package owns it too.
check_gone() {
    local left=0 path
    dpkg-query -W -f='${Status}\n' kelmos 2>/dev/null | grep -q 'ok installed' && fail "kelmos is still installed"
    echo "dpkg status: $(dpkg-query -W -f='${Status}' kelmos 2>/dev/null || echo 'unknown to dpkg')"
    while IFS= read -r path; do
        [ "$path" = /. ] && continue
        if [ -d "$path" ] && [ ! -L "$path" ]; then
            dpkg -S "$path" >/dev/null 2>&1 && continue
            echo "left behind: $path/"; left=$((left + 1))
        elif [ -e "$path" ] || [ -L "$path" ]; then
            echo "left behind: $path"; left=$((left + 1))
        fi
    done <"$tmp/files"
    [ "$left" -eq 0 ] || fail "$left path(s) left behind"
    for path in /usr/lib/kelmos /usr/share/kelmos /usr/share/doc/kelmos /usr/games/sanapeli /usr/games/kelmos-words \
        /usr/share/applications/io.github.kelmos.Kelmos.desktop; do
        if [ -e "$path" ] || [ -L "$path" ]; then fail "removed: $path is still there"; fi
        echo "removed: $path is gone ✓"
    done
    echo "nothing of the package is left (folders other packages own too stay)"
}

echo "== apt-get remove"
DEBIAN_FRONTEND=noninteractive apt-get remove -y kelmos 2>&1 | grep -E '^(Removing|The following|  )' || true
installed=
check_gone

# Purge on its own: install again, then purge straight away.
echo "== apt-get install again, then apt-get purge"
installed=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb" 2>&1 |
    grep -E '^(Setting up|Unpacking)' || true
DEBIAN_FRONTEND=noninteractive apt-get purge -y kelmos 2>&1 | grep -E '^(Removing|Purging|The following|  )' || true
installed=
check_gone
echo "PASS: built, lintian-clean of errors, installed, played twice, removed and purged without leftovers"
