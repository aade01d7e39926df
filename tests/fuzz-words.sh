#!/usr/bin/env bash
# Fuzzes the word-list reader and cleaner with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a clang build of its own, seeded with the reader's test
# lists. Fails on any crash, hang, leak or sanitizer finding; the corpus it grows is kept
# in the build folder for the next run.
#   tests/fuzz-words.sh [SECONDS] [BUILD_DIR]     (default: 60 s, build-fuzz beside the sources)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
build=${2:-$root/build-fuzz}
jobs=$(nproc 2>/dev/null || echo 2)

# The compiler: KELMOS_FUZZ_CXX, else the newest clang++-N whose runtime libraries, libFuzzer
# among them, are installed (package libclang-rt-N-dev).
cxx=${KELMOS_FUZZ_CXX:-}
if [ -z "$cxx" ]; then
    for n in $(compgen -c clang++- 2>/dev/null | sed -n 's/^clang++-\([0-9][0-9]*\)$/\1/p' | sort -rnu); do
        dpkg-query -W -f='${Status}' "libclang-rt-$n-dev" 2>/dev/null | grep -q "install ok installed" &&
            { cxx=clang++-$n; break; }
    done
fi
[ -n "$cxx" ] && command -v "$cxx" >/dev/null ||
    { echo "FAIL: no clang++-N with libFuzzer (packages clang-N libclang-rt-N-dev)" >&2; exit 1; }
echo "== Fuzzing the word-list reader and cleaner ($seconds s, $cxx)"

# A build folder made by another compiler is made anew.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$(command -v "$cxx")" "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
CXX=$cxx cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELMOS_FUZZ=ON \
    ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_wordlist >/dev/null

corpus=$build/fuzz-corpus
artifacts=$build/fuzz-artifacts
mkdir -p "$corpus" "$artifacts"
# -timeout: one input taking longer is a hang; leaks end the run as findings do.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/fuzz/fuzz_wordlist" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$corpus" "$root/tests/data/wordlists" 2>"$build/fuzz.log" || {
    tail -n 60 "$build/fuzz.log" >&2
    echo "FAIL: the fuzzer found a problem; the input is in $artifacts" >&2
    exit 1
}
grep -E '^(stat::number_of_executed_units|stat::new_units_added)' "$build/fuzz.log" || true
echo "PASS: $seconds s of fuzzing without a finding; corpus $(ls "$corpus" | wc -l) inputs"
