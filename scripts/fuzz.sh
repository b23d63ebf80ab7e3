#!/usr/bin/env bash
# Runs one fuzz target of tests/fuzz for a given time, in the clang libFuzzer
# build (build/fuzz, configured and built here when needed):
#   bash scripts/fuzz.sh TARGET SECONDS [more libFuzzer options]
#   bash scripts/fuzz.sh seeds     rewrites the seed inputs in tests/fuzz/corpus
# TARGET: images fancy_text flags dialect fonts sounds gl.
# The run grows build/fuzz/corpus/TARGET (started from tests/fuzz/corpus/TARGET)
# and writes each input that fails to build/fuzz/found/TARGET/. With
# FUZZ_KEEP_GOING=1 it starts the fuzzer again after a failure until the time
# is up, saving every failing input. An input that found a fault belongs in
# tests/fuzz/found/TARGET/ once the fault is mended: scripts/test.sh replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

targets="images fancy_text flags dialect fonts sounds gl"

if [ "${1:-}" = seeds ]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release --target fuzz_seeds -j 4 >/dev/null
  build/release/tests/fuzz/fuzz_seeds tests/fuzz/corpus
  exit 0
fi

if [ $# -lt 2 ] || ! [[ " $targets " == *" $1 "* ]] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 TARGET SECONDS [libFuzzer options]   (TARGET: $targets)" >&2
  echo "       $0 seeds" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2

if ! command -v clang++ >/dev/null; then bash scripts/setup.sh; fi
if [ ! -f build/fuzz/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DTORVY_FUZZ=ON >/dev/null
fi
cmake --build build/fuzz --target "fuzz_$target" -j "${FUZZ_BUILD_JOBS:-4}" >/dev/null

corpus=build/fuzz/corpus/$target
found=build/fuzz/found/$target
mkdir -p "$corpus" "$found"
options=(-max_total_time="$seconds" -artifact_prefix="$found/" -print_final_stats=1
         -rss_limit_mb=4096 -timeout=30)
[ -f "tests/fuzz/dict/$target.dict" ] && options+=(-dict="tests/fuzz/dict/$target.dict")
# A smaller quarantine and no fill of new blocks: ten times the executions,
# and a use after free is still seen within the last 16 MB freed. No stack
# kept for each allocation (a fifth of the time in the script targets): a
# finding's input replayed with the replay program gives the full report.
export ASAN_OPTIONS="quarantine_size_mb=16:max_malloc_fill_size=0:malloc_context_size=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export ALSOFT_DRIVERS=none
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
run=("build/fuzz/tests/fuzz/fuzz_$target" "${options[@]}" "$@" "$corpus" "tests/fuzz/corpus/$target")
if [ "$target" = gl ]; then
  # Mesa and X keep allocations for the life of the process; they are not ours.
  export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
  run=(scripts/with_xvfb.sh "${run[@]}")
fi
if [ "${FUZZ_KEEP_GOING:-0}" != 1 ]; then exec "${run[@]}"; fi
# libFuzzer's fork mode would also go on, but its merges after every job
# cost more than the fuzzing on a busy machine.
end=$((SECONDS + seconds))
while [ $SECONDS -lt $end ]; do
  left=$((end - SECONDS))
  run_left=("${run[@]/#-max_total_time=*/-max_total_time=$left}")
  "${run_left[@]}" || echo "fuzz: the fuzzer stopped with status $?; starting it again"
done
