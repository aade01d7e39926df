#!/usr/bin/env bash
# Sets up, builds, tests and starts Kelmos on Debian 12.
#   scripts/kelmos.sh play   install what is missing, build, start the game
#   scripts/kelmos.sh test   install what is missing, build twice (plain and with
#                            AddressSanitizer + UBSan) and run every test in both
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

# Build tools, Qt 6 with the SQLite driver and Designer, the fonts of the windows, and
# the portal theme that gives file dialogs on GTK-based desktops.
packages_build=(cmake g++ make qt6-base-dev qt6-tools-dev libqt6sql6-sqlite libqt6opengl6-dev
    fonts-liberation2 fonts-bebas-neue fonts-lobster fonts-comic-neue qt6-xdgdesktopportal-platformtheme)
# What the tests need beyond the build: a headless X server, a robot, the word checker's dictionaries.
packages_test=(designer-qt6 xvfb xauth xdotool x11-utils x11-apps imagemagick libbenchmark-dev libxcb1-dev desktop-file-utils appstream
    python3 python3-libvoikko libvoikko1 voikko-fi hunspell hunspell-sv hunspell-en-us
    dict-freedict-fin-eng dict-freedict-eng-fin dict-freedict-swe-eng dict-freedict-eng-swe
    dict-freedict-fin-swe dict-freedict-swe-fin)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The shared test data and tools that sit beside the project.
shared_dir() {
    for d in "${KELMOS_SHARED:-}" "$root/../shared" /work/shared; do
        [ -n "$d" ] && [ -d "$d/tools" ] && { (cd "$d" && pwd); return 0; }
    done
    return 1
}

build() { # build folder, extra cmake arguments...
    local dir=$1; shift
    cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
}

run_tests() {
    install_missing "${packages_build[@]}" "${packages_test[@]}"
    local shared
    if shared=$(shared_dir); then
        echo "== Word list check"
        "$shared/tools/check-words" -q "$root/data/words.tsv" | tail -n 3
    else
        echo "== Word list check skipped: the shared tools folder is not beside the project"
    fi
    local extra=()
    [ -n "${shared:-}" ] && extra=(-DKELMOS_SHARED_DIR="$shared")
    echo "== Plain build"
    build "$root/build" "${extra[@]}"
    (cd "$root/build" && ctest --output-on-failure -j"$jobs")
    echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
    build "$root/build-asan" -DKELMOS_SANITIZE=ON "${extra[@]}"
    (cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --output-on-failure -j"$jobs")
    echo "== All tests passed"
}

play() {
    install_missing "${packages_build[@]}"
    build "$root/build"
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "Kelmos needs a graphical display (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
        exit 1
    fi
    # The game lists its pictures in its working directory, beside the program.
    cd "$root/build/bin" && exec ./sanapeli
}

case "${1:-}" in
    test) run_tests ;;
    play) play ;;
    *) echo "usage: $0 play|test" >&2; exit 2 ;;
esac
