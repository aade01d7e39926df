#!/usr/bin/env bash
# The set-up script scripts/kelmos.sh in a scratch copy of the project, with stand-ins for
# apt-get, apt-cache, sudo, dpkg-query, id, cmake, ccache and clang first on PATH that record
# their calls: the play command without a display stops at once; a user without sudo is
# given the install line; installs are quiet, through sudo with DEBIAN_FRONTEND kept; play
# builds the game alone; the fuzzer's clang is the newest installed or offered; play and
# test keep logs of their own.
#   setup-script.sh <source folder>
set -uo pipefail

src=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $case: $*"; [ -f "$tmp/out" ] && sed 's/^/    /' "$tmp/out"; exit 1; }

fake=$tmp/fake
mkdir -p "$fake"
cat >"$fake/apt-get" <<'TOOL'
#!/bin/sh
echo "apt-get(DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-}) $*" >>"$CALLS"
case " $* " in *" -s "*) for i in $(seq "${FAKE_INST_COUNT:-3}"); do echo "Inst package$i"; done; exit 0 ;; esac
for i in 1 2 3 4 5 6 7 8 9 10 11 12; do echo "Unpacking package$i ..."; done
[ "$1" = install ] && [ "${FAKE_APT_FAILS:-}" = yes ] && { echo "E: Sub-process /usr/bin/dpkg returned an error code (1)"; exit 100; }
exit 0
TOOL
cat >"$fake/sudo" <<'TOOL'
#!/bin/sh
echo "sudo $*" >>"$CALLS"
[ "$1" = -v ] && exit "${FAKE_SUDO_V:-0}"
exec "$@"
TOOL
# dpkg-query -W -f=FORMAT [NAME]: with FAKE_INSTALLED=yes every NAME but those matching a
# pattern in FAKE_MISSING is installed; without a NAME, the installed packages provide FAKE_PROVIDES.
cat >"$fake/dpkg-query" <<'TOOL'
#!/bin/sh
if [ $# -lt 3 ]; then
    for p in ${FAKE_PROVIDES:-}; do echo "install ok installed|$p"; done
    echo "install ok installed|"
    exit 0
fi
set -f
for pattern in ${FAKE_MISSING:-}; do
    case "$3" in $pattern) echo "dpkg-query: no packages found matching $3" >&2; exit 1 ;; esac
done
[ "${FAKE_INSTALLED:-}" = yes ] && { printf 'install ok installed'; exit 0; }
echo "dpkg-query: no packages found matching $3" >&2
exit 1
TOOL
# apt-cache pkgnames clang-: a few names; apt-cache madison NAME: a line for each real
# package in FAKE_OFFERED.
cat >"$fake/apt-cache" <<'TOOL'
#!/bin/sh
case "$1" in
    pkgnames) printf 'clang-14\nclang-19\nclang-22\nclang-19-doc\nclang-tidy-22\n' ;;
    madison) case " ${FAKE_OFFERED:-} " in *" $2 "*) echo "$2 | 1:1.0 | http://deb.example/debian main amd64 Packages" ;; esac ;;
esac
exit 0
TOOL
# An installed clang 99, whose libclang-rt-99-dev counts as installed like any package.
printf '#!/bin/sh\nexit 0\n' >"$fake/clang++-99"
printf '#!/bin/sh\nexec "$@"\n' >"$fake/ccache"
cat >"$fake/id" <<'TOOL'
#!/bin/sh
[ "$1" = -u ] && { echo "$FAKE_UID"; exit 0; }
exec /usr/bin/id "$@"
TOOL
cat >"$fake/cmake" <<'TOOL'
#!/bin/sh
echo "cmake $*" >>"$CALLS"
case "$1" in
    --build) mkdir -p "$2/bin" && printf '#!/bin/sh\necho "sanapeli started in $PWD"\n' >"$2/bin/sanapeli" &&
        chmod +x "$2/bin/sanapeli" ;;
    *) while [ $# -gt 0 ]; do [ "$1" = -B ] && mkdir -p "$2" && touch "$2/CMakeCache.txt"; shift; done ;;
esac
TOOL
# Two tests: one skipped whole (exit code 77), one with two QtTest cases skipped and a
# function that skipped one row of two.
cat >"$fake/ctest" <<'TOOL'
#!/bin/sh
echo "ctest $*" >>"$CALLS"
while [ $# -gt 0 ]; do [ "$1" = --output-junit ] && junit=$2; shift; done
cat >"$junit" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<testsuite tests="2" skipped="1">
  <testcase name="game-e2e" status="notrun"><skipped message="SKIP_RETURN_CODE=77"/>
    <system-out>SKIP: Xvfb is missing
</system-out></testcase>
  <testcase name="tst_BadPictures" status="run"><system-out>PASS   : tst_BadPictures::initTestCase()
SKIP   : tst_BadPictures::bmpsuite(g/pal1.bmp) no bmpsuite pictures
   Loc: [tst_BadPictures.cpp(105)]
SKIP   : tst_BadPictures::bmpsuite(g/pal4.bmp) no bmpsuite pictures
PASS   : tst_BadPictures::hostileFiles(0-byte file)
SKIP   : tst_BadPictures::hostileFiles(unreadable file) this user reads the file in spite of its mode
</system-out></testcase>
</testsuite>
XML
echo "100% tests passed, 0 tests failed out of 2"
TOOL
chmod +x "$fake"/*

# run COMMAND ENV...: the command in a fresh copy of the project (the last one's with
# keep=yes); sets out, code, calls, took.
run() {
    local action=$1
    shift
    if [ "${keep:-}" != yes ]; then
        rm -rf "$tmp/project" && mkdir -p "$tmp/project/scripts"
        cp "$src/scripts/kelmos.sh" "$src/scripts/skipped-checks.py" "$tmp/project/scripts/"
        # The fuzz run is a step like the others: a stand-in that records its call.
        mkdir -p "$tmp/project/tests"
        printf '#!/bin/sh\necho "fuzz-words $* with $KELMOS_FUZZ_CXX, launcher ${CMAKE_CXX_COMPILER_LAUNCHER:-none}" >>"$CALLS"\n' \
            >"$tmp/project/tests/fuzz-words.sh"
        chmod +x "$tmp/project/tests/fuzz-words.sh"
    fi
    : >"$tmp/calls"
    local start=$SECONDS
    code=0
    env -u DISPLAY -u WAYLAND_DISPLAY PATH="$fake:$PATH" CALLS="$tmp/calls" FAKE_UID=1000 "$@" \
        timeout 60 bash "$tmp/project/scripts/kelmos.sh" "$action" >"$tmp/out" 2>&1 </dev/null || code=$?
    took=$((SECONDS - start))
    out=$(cat "$tmp/out")
    calls=$(cat "$tmp/calls")
}
has() { grep -qF -- "$1" <<<"$2"; }
build_packages="cmake g++ make qt6-base-dev"

case="no display"
run play
[ "$code" -eq 1 ] || fail "exit code $code, not 1"
has "needs a graphical display" "$out" || fail "no message about the display"
[ -z "$calls" ] || fail "it ran tools before looking for a display: $calls"
[ ! -e "$tmp/project/build" ] || fail "it made a build folder"
[ "$took" -le 10 ] || fail "it took $took s"
echo "ok: $case: exits with its message in $took s, nothing installed or built"

case="no sudo"
run play DISPLAY=:99 FAKE_SUDO_V=1
[ "$code" -eq 1 ] || fail "exit code $code, not 1"
has "apt-get update && apt-get install -y --no-install-recommends $build_packages" "$out" ||
    fail "no apt-get install line to run as root"
has "apt-get" "$calls" && fail "it called apt-get: $calls"
[ ! -e "$tmp/project/build" ] || fail "it made a build folder"
echo "ok: $case: prints the install line for root and stops"

case="through sudo"
run play DISPLAY=:99
[ "$code" -eq 0 ] || fail "exit code $code"
has "sudo env DEBIAN_FRONTEND=noninteractive apt-get update" "$calls" || fail "no apt-get update through sudo env: $calls"
has "sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $build_packages" "$calls" ||
    fail "no apt-get install through sudo env: $calls"
has "Unpacking" "$out" && fail "the package tools' output reached the terminal"
grep -q "Unpacking" "$tmp/project/build/play.log" || fail "the package tools' output is not in build/play.log"
for line in "updating the package lists… done in" "installing 3 packages… done in" "building the game… done in" \
    "sanapeli started in $tmp/project/build/bin"; do
    has "$line" "$out" || fail "no line \"$line\""
done
[ "$(wc -l <"$tmp/out")" -le 6 ] || fail "more than one line per step"
has "-DKELMOS_BUILD_TESTS=OFF" "$calls" || fail "the first build configures the tests: $calls"
has "--target sanapeli kelmos_data kelmos_help" "$calls" || fail "it builds more than the game: $calls"
echo "ok: $case: quiet install through sudo env, one line a step, the game alone built and started"

case="root, the install fails"
run play DISPLAY=:99 FAKE_UID=0 FAKE_APT_FAILS=yes
[ "$code" -eq 100 ] || fail "exit code $code, not apt-get's 100"
has "sudo" "$calls" && fail "root went through sudo: $calls"
has "apt-get(DEBIAN_FRONTEND=noninteractive) install -y" "$calls" || fail "no noninteractive apt-get install: $calls"
has "installing 3 packages… failed after" "$out" || fail "no failure line"
has "returned an error code (1)" "$out" || fail "the end of the log is not shown"
grep -q "^cmake" <<<"$calls" && fail "it built after a failed install"
echo "ok: $case: stops with the end of the log"

case="all installed, one by a virtual name, Wayland"
run play WAYLAND_DISPLAY=wayland-0 FAKE_INSTALLED=yes FAKE_MISSING=libsqlite3-dev FAKE_PROVIDES="libsqlite3-dev (= 3.46.1)"
[ "$code" -eq 0 ] || fail "exit code $code"
has "apt-get" "$calls" && fail "it called apt-get although nothing is missing: $calls"
has "sanapeli started" "$out" || fail "the game did not start"
echo "ok: $case: builds and starts without installing"

case="test, the word check fails"
mkdir -p "$tmp/elsewhere/shared/tools"
printf '#!/bin/sh\necho "kissa: spelling problem"\necho "1 rows, 1 spelling problems"\nexit 1\n' >"$tmp/elsewhere/shared/tools/check-words"
chmod +x "$tmp/elsewhere/shared/tools/check-words"
run test FAKE_INSTALLED=yes KELMOS_SHARED="$tmp/elsewhere/shared"
[ "$code" -eq 1 ] || fail "exit code $code, not the word checker's 1"
has "checking the word list… failed after" "$out" && has "kissa: spelling problem" "$out" || fail "no failure line with the checker's report"
grep -q "^cmake" <<<"$calls" && fail "it built after a failed word check"
echo "ok: $case: stops with the checker's report"

case="test, skips named"
run test FAKE_INSTALLED=yes KELMOS_SHARED=
[ "$code" -eq 0 ] || fail "exit code $code"
has "testing the plain build… done in" "$out" && has ": 100% tests passed, 0 tests failed out of 2" "$out" ||
    fail "no line for the plain tests"
has "-DKELMOS_BUILD_TESTS=ON" "$calls" || fail "the test build leaves tests out: $calls"
grep -q -- "--target" <<<"$calls" && fail "the test build builds only some targets: $calls"
last=$(tail -n 1 "$tmp/out")
for skip in "Skipped (7):" "the word list check: no shared folder" "game-e2e (plain build): Xvfb is missing" \
    "tst_BadPictures::bmpsuite (plain build, 2 cases): no bmpsuite pictures" "game-e2e (sanitizer build): Xvfb is missing" \
    "tst_BadPictures::hostileFiles(unreadable file) (plain build): this user reads"; do
    has "$skip" "$last" || fail "the last line does not name \"$skip\": $last"
done
echo "ok: $case: $last"

case="test, builds"
has "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache" "$(grep -- '-B .*/build ' <<<"$calls")" || fail "the plain build does not use ccache: $calls"
asan=$(grep -- '-B .*/build-asan ' <<<"$calls")
has "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache" "$asan" && has "-DKELMOS_SANITIZE=ON" "$asan" && has "-DKELMOS_UNIT_TESTS_ONLY=ON" "$asan" &&
    has "-DCMAKE_CXX_COMPILER=clang++-99" "$asan" ||
    fail "the sanitizer build is not a ccache build of the unit tests alone with the found clang: $asan"
has "fuzz-words 60 $tmp/project/build-fuzz with clang++-99, launcher ccache" "$calls" || fail "the fuzz run is not told the installed clang 99 and ccache: $calls"
grep -q "testing the plain build" "$tmp/project/build/test.log" || fail "the test steps are not in build/test.log"
echo "ok: $case: ccache everywhere, the sanitizer build of unit tests alone, the installed clang for the fuzzer"

case="play after test"
keep=yes run play DISPLAY=:99 FAKE_INSTALLED=yes
[ "$code" -eq 0 ] || fail "exit code $code"
grep -q "testing the plain build" "$tmp/project/build/test.log" || fail "play emptied build/test.log"
grep -q "building the game" "$tmp/project/build/play.log" || fail "the play steps are not in build/play.log"
echo "ok: $case: the test log stays, play writes build/play.log"

case="test, clang from the package lists"
run test FAKE_UID=0 FAKE_INSTALLED=yes FAKE_MISSING="libclang-rt-*" FAKE_INST_COUNT=1 \
    FAKE_OFFERED="clang-14 libclang-rt-14-dev clang-19 libclang-rt-19-dev clang-22" KELMOS_SHARED=
[ "$code" -eq 0 ] || fail "exit code $code"
has "apt-get(DEBIAN_FRONTEND=noninteractive) update" "$calls" || fail "no apt-get update before looking for clang: $calls"
has "apt-get(DEBIAN_FRONTEND=noninteractive) install -y --no-install-recommends clang-19 libclang-rt-19-dev" "$calls" ||
    fail "it did not install clang 19, the newest offered with its runtime libraries: $calls"
has "installing 1 package… done in" "$out" || fail "no line \"installing 1 package… done in\""
has "fuzz-words 60 $tmp/project/build-fuzz with clang++-19" "$calls" || fail "the fuzz run is not told clang 19: $calls"
echo "ok: $case: clang 19 with libclang-rt-19-dev installed and used (clang 22 lacks its runtime libraries)"

echo "PASS: scripts/kelmos.sh: display first, quiet installs, the game alone built, skipped checks named, clang found, logs of their own"
