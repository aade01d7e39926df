#!/usr/bin/env bash
# Sets up, builds, tests and starts Kelmos on Debian 12.
#   scripts/kelmos.sh play   check for a display, install what the game needs, build the
#                            game alone and start it
#   scripts/kelmos.sh test   install what is missing, build twice (plain and with
#                            AddressSanitizer + UBSan), run every test in both, and name
#                            every check that was skipped
# Each step prints one line with its time; what the tools print goes to build/setup.log,
# whose end is shown when a step fails.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
log=$root/build/setup.log

# Build tools, Qt 6 with Designer, SQLite, the fonts of the windows, the portal theme that
# gives file dialogs on GTK-based desktops, Qt's native Wayland platform and its Finnish
# catalogue.
packages_build=(cmake g++ make qt6-base-dev qt6-tools-dev libqt6opengl6-dev libsqlite3-dev
    fonts-liberation2 fonts-bebas-neue fonts-lobster fonts-comic-neue fonts-dejavu-core qt6-xdgdesktopportal-platformtheme
    qt6-wayland qt6-translations-l10n)
# What the tests need beyond the build: a headless X server with keymaps, a robot, a headless
# Wayland compositor, locales to make, clang's fuzzer, the word checker's dictionaries.
packages_test=(designer-qt6 xvfb xauth xdotool x11-utils x11-apps x11-xkb-utils at-spi2-core gir1.2-atspi-2.0 python3-gi dbus imagemagick libbenchmark-dev libxcb1-dev desktop-file-utils appstream
    weston locales
    clang-14 libclang-rt-14-dev
    python3 python3-libvoikko libvoikko1 voikko-fi hunspell hunspell-sv hunspell-en-us
    dict-freedict-fin-eng dict-freedict-eng-fin dict-freedict-swe-eng dict-freedict-eng-swe
    dict-freedict-fin-swe dict-freedict-swe-fin)

# step MESSAGE COMMAND...: runs the command with its output in the log and prints one line
# with the time it took; a command may set step_note to add a word on its result.
step() {
    local message=$1 start=$SECONDS code=0
    shift
    if [ -z "${log_started:-}" ]; then
        mkdir -p "$(dirname "$log")" && : >"$log"
        log_started=yes
    fi
    printf '%s… ' "$message"
    step_note=
    echo "== $message: $*" >>"$log"
    "$@" >>"$log" 2>&1 || code=$?
    local took=$((SECONDS - start))
    [ "$took" -ge 60 ] && took="$((took / 60)) min $((took % 60)) s" || took="$took s"
    if [ "$code" -ne 0 ]; then
        echo "failed after $took. The end of $log:"
        tail -n 30 "$log" | sed 's/^/    /'
        exit "$code"
    fi
    echo "done in $took${step_note:+: $step_note}"
}

install_missing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    # sudo clears the environment: the setting has to reach apt-get through env.
    local apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null || ! sudo -v; then
            echo "Kelmos needs ${#missing[@]} Debian packages. As root, run:" >&2
            echo "    apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
            echo "then run $0 ${action:-} again." >&2
            exit 1
        fi
        apt=(sudo "${apt[@]}")
    fi
    step "updating the package lists" "${apt[@]}" update
    # With their dependencies: apt-get's dry run counts them.
    local count
    count=$(apt-get install -s --no-install-recommends "${missing[@]}" 2>/dev/null | grep -c '^Inst ') ||
        count=${#missing[@]}
    step "installing $count packages" "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
}

# The shared test data and tools that sit beside the project.
shared_dir() {
    for d in "${KELMOS_SHARED:-}" "$root/../shared"; do
        [ -n "$d" ] && [ -d "$d/tools" ] && { (cd "$d" && pwd); return 0; }
    done
    return 1
}

build() { # build folder, extra cmake arguments...
    local dir=$1; shift
    step "configuring ${dir#"$root"/}/" cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    step "building everything in ${dir#"$root"/}/" cmake --build "$dir" -j"$jobs"
}

# ctest_run BUILD_FOLDER LABEL: every test; their output goes to the log, the skipped
# checks to the list for the last line.
ctest_run() {
    local dir=$1 junit=$1/ctest-results.xml
    (cd "$dir" && ctest --output-on-failure -j"$jobs" --output-junit "$junit" \
        --test-output-size-passed 1000000) || return
    step_note=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1)
    local line
    while IFS= read -r line; do skipped+=("$line"); done < <("$root/scripts/skipped-checks.py" "$junit" "$2")
}

check_words() {
    "$1/tools/check-words" -q "$root/data/words.tsv" || return
    step_note=$(tail -n 1 "$log")
}

run_tests() {
    install_missing "${packages_build[@]}" "${packages_test[@]}"
    skipped=()
    local shared extra=()
    if shared=$(shared_dir); then
        step "checking the word list" check_words "$shared"
        extra=(-DKELMOS_SHARED_DIR="$shared")
    else
        skipped+=("the word list check: no shared folder with the word checker (../shared beside the project, or KELMOS_SHARED=/path)")
    fi
    build "$root/build" -DKELMOS_BUILD_TESTS=ON "${extra[@]}"
    step "testing the plain build" ctest_run "$root/build" "plain build"
    build "$root/build-asan" -DKELMOS_SANITIZE=ON -DKELMOS_BUILD_TESTS=ON "${extra[@]}"
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        step "testing the AddressSanitizer and UBSan build" ctest_run "$root/build-asan" "sanitizer build"
    step "fuzzing the word-list reader for 60 s" "$root/tests/fuzz-words.sh" 60 "$root/build-fuzz"
    echo "All tests passed."
    if [ ${#skipped[@]} -eq 0 ]; then
        echo "Skipped: nothing."
    else
        local IFS=';'
        echo "Skipped (${#skipped[@]}):${skipped[*]/#/ }"
    fi
}

play() {
    # First, so that a machine without a display learns it before anything is installed.
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "Kelmos needs a graphical display: neither DISPLAY (X11) nor WAYLAND_DISPLAY (Wayland) is set." >&2
        echo "Run $0 play in a desktop session." >&2
        exit 1
    fi
    install_missing "${packages_build[@]}"
    # A first build leaves out the tests and benchmarks; an existing one keeps its choice.
    local tests=()
    [ -f "$root/build/CMakeCache.txt" ] || tests=(-DKELMOS_BUILD_TESTS=OFF)
    step "configuring build/" cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${tests[@]}"
    step "building the game" cmake --build "$root/build" -j"$jobs" --target sanapeli kelmos_data kelmos_help
    echo "Starting Kelmos."
    # The game lists its pictures in its working directory, beside the program.
    cd "$root/build/bin" && exec ./sanapeli
}

action=${1:-}
case "$action" in
    test) run_tests ;;
    play) play ;;
    *) echo "usage: $0 play|test" >&2; exit 2 ;;
esac
