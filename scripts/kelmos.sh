#!/usr/bin/env bash
# Sets up, builds, tests and starts Kelmos on Debian 12 and 13.
#   scripts/kelmos.sh play   check for a display, install what the game needs, build the
#                            game alone and start it
#   scripts/kelmos.sh test   install what is missing, build twice (plain, and the unit
#                            tests with AddressSanitizer + UBSan), run the tests of both,
#                            fuzz the word-list reader, and name every check that was skipped
# Each step prints one line with its time; what the tools print goes to build/test.log or
# build/play.log, whose end is shown when a step fails.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

# Build tools, Qt 6 with Designer, SQLite, the fonts of the windows, the portal theme that
# gives file dialogs on GTK-based desktops, Qt's native Wayland platform and its Finnish
# catalogue, Qt's text-to-speech.
packages_build=(cmake g++ make qt6-base-dev qt6-tools-dev libsqlite3-dev
    fonts-liberation2 fonts-bebas-neue fonts-lobster fonts-comic-neue fonts-dejavu-core qt6-xdgdesktopportal-platformtheme
    qt6-wayland qt6-translations-l10n
    qt6-speech-dev qt6-declarative-dev)
# Speech: Qt's speech-dispatcher plug-in, the service and its espeak-ng voices (Debian 12's
# qt6-speech-dev names a header of qt6-declarative-dev without depending on it).
packages_speech=(qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng)
# What the tests need beyond the build: a compiler cache, a headless X server with keymaps,
# a robot, an accessibility bus, a headless Wayland compositor, locales to make, a headless
# sound server with its recorder, the word checker's dictionaries; clang's fuzzer comes on
# top (fuzz_clang).
packages_test=(ccache designer-qt6 xvfb xauth xdotool x11-utils x11-apps x11-xkb-utils at-spi2-core gir1.2-atspi-2.0 python3-gi dbus imagemagick libbenchmark-dev libxcb1-dev desktop-file-utils appstream
    weston locales pulseaudio pulseaudio-utils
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

# installed NAME: a package of that name is installed, or an installed package provides
# it (a virtual name, such as one a later release folded into another package).
installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed" && return 0
    if [ -z "${provided+set}" ]; then
        provided=$(dpkg-query -W -f='${Status}|${Provides}\n' 2>/dev/null |
            sed -n 's/^install ok installed|//p' | tr ',' '\n' | sed 's/^ *//; s/ .*//' | sort -u)
    fi
    grep -qxF -- "$1" <<<"$provided"
}

# The fuzzer's clang: the newest clang++-N on PATH whose runtime libraries (libFuzzer with
# them) are installed; else, once the package lists are fresh, the newest clang-N that they
# offer with its libclang-rt-N-dev. Sets fuzz_clang to N.
fuzz_clang=
installed_clang() {
    local n
    for n in $(compgen -c clang++- 2>/dev/null | sed -n 's/^clang++-\([0-9][0-9]*\)$/\1/p' | sort -rnu); do
        installed "libclang-rt-$n-dev" && { fuzz_clang=$n; return 0; }
    done
    return 1
}
# offered NAME: a real package of that name is in the lists; a name that other packages
# merely provide has no version of its own.
offered() { [ -n "$(apt-cache madison "$1" 2>/dev/null)" ]; }
offered_clang() {
    local n
    for n in $(apt-cache pkgnames clang- 2>/dev/null | sed -n 's/^clang-\([0-9][0-9]*\)$/\1/p' | sort -rnu); do
        offered "clang-$n" && offered "libclang-rt-$n-dev" && { fuzz_clang=$n; return 0; }
    done
    return 1
}

# install_missing [--clang] PACKAGE...: installs what is not installed yet; --clang adds the
# fuzzer's clang.
install_missing() {
    local missing=() p clang=
    [ "${1:-}" = --clang ] && { clang=yes; shift; }
    for p in "$@"; do
        installed "$p" || missing+=("$p")
    done
    [ -n "$clang" ] && installed_clang && clang=
    [ ${#missing[@]} -eq 0 ] && [ -z "$clang" ] && return 0
    # sudo clears the environment: the setting has to reach apt-get through env.
    local apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null || ! sudo -v; then
            # The lists may be old: the clang they offer is the best guess there is.
            if [ -n "$clang" ] && offered_clang; then
                missing+=("clang-$fuzz_clang" "libclang-rt-$fuzz_clang-dev")
                clang=
            fi
            echo "Kelmos needs ${#missing[@]} Debian $(plural ${#missing[@]} package). As root, run:" >&2
            echo "    apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
            [ -z "$clang" ] || echo "and install the newest clang-N with its libclang-rt-N-dev that apt-cache offers." >&2
            echo "then run $0 ${action:-} again." >&2
            exit 1
        fi
        apt=(sudo "${apt[@]}")
    fi
    step "updating the package lists" "${apt[@]}" update
    if [ -n "$clang" ]; then
        offered_clang || { echo "No clang-N with its libclang-rt-N-dev in the package lists: the fuzz run needs them." >&2; exit 1; }
        missing+=("clang-$fuzz_clang" "libclang-rt-$fuzz_clang-dev")
    fi
    # With their dependencies: apt-get's dry run counts them.
    local count
    count=$(apt-get install -s --no-install-recommends "${missing[@]}" 2>/dev/null | grep -c '^Inst ') ||
        count=${#missing[@]}
    step "installing $count $(plural "$count" package)" "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
}

# plural COUNT WORD: the word, with an s unless the count is one.
plural() { [ "$1" -eq 1 ] && echo "$2" || echo "$2s"; }

# The shared test data and tools that sit beside the project.
shared_dir() {
    for d in "${KELMOS_SHARED:-}" "$root/../shared"; do
        [ -n "$d" ] && [ -d "$d/tools" ] && { (cd "$d" && pwd); return 0; }
    done
    return 1
}

# ccache, where it is (after the installs), for every build: a run after a small change
# compiles little.
launcher=()
use_ccache() { if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi; }

build() { # build folder, extra cmake arguments...
    local dir=$1; shift
    step "configuring ${dir#"$root"/}/" cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
    step "building everything in ${dir#"$root"/}/" cmake --build "$dir" -j"$jobs"
}

# fresh_for_compiler BUILD_FOLDER COMPILER: a folder configured with another compiler is
# configured anew (CMake keeps the first compiler of a folder).
fresh_for_compiler() {
    local cache=$1/CMakeCache.txt
    if [ -f "$cache" ] && ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$(command -v "$2")" "$cache"; then
        rm -rf "$cache" "$1/CMakeFiles"
    fi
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
    log=$root/build/test.log
    install_missing --clang "${packages_build[@]}" "${packages_speech[@]}" "${packages_test[@]}"
    use_ccache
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
    # The sanitizers watch our code's unit tests: no benchmarks, no end-to-end scripts.
    # clang, which the fuzz run needs anyway, compiles them in a third of GCC's time.
    fresh_for_compiler "$root/build-asan" "clang++-$fuzz_clang"
    build "$root/build-asan" -DCMAKE_CXX_COMPILER="clang++-$fuzz_clang" \
        -DKELMOS_SANITIZE=ON -DKELMOS_BUILD_TESTS=ON -DKELMOS_UNIT_TESTS_ONLY=ON "${extra[@]}"
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        step "testing the AddressSanitizer and UBSan build" ctest_run "$root/build-asan" "sanitizer build"
    KELMOS_FUZZ_CXX=clang++-$fuzz_clang CMAKE_CXX_COMPILER_LAUNCHER=${launcher:+ccache} \
        step "fuzzing the word-list reader for 60 s (clang $fuzz_clang)" "$root/tests/fuzz-words.sh" 60 "$root/build-fuzz"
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
    log=$root/build/play.log
    install_missing "${packages_build[@]}" "${packages_speech[@]}"
    use_ccache
    # A first build leaves out the tests and benchmarks; an existing one keeps its choice.
    local tests=()
    [ -f "$root/build/CMakeCache.txt" ] || tests=(-DKELMOS_BUILD_TESTS=OFF)
    step "configuring build/" cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${tests[@]}"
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
