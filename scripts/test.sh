#!/usr/bin/env bash
# Sets up the machine, builds both configurations and runs every test.
#   release: build/release (optimised)
#   debug:   build/debug   (AddressSanitizer + UndefinedBehaviorSanitizer)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
# Most tests wait (for a virtual display, a game's frames, a timer) more than
# they compute: twice as many at once as there are cores keeps the cores busy.
test_jobs=$((jobs * 2))

build() {
  local type=Release
  [ "$1" = debug ] && type=Debug
  cmake -S . -B "build/$1" -DCMAKE_BUILD_TYPE="$type" >/dev/null
  cmake --build "build/$1" -j "$jobs"
}
run_tests() {
  echo "== tests: $1"
  ctest --test-dir "build/$1" --output-on-failure -j "$test_jobs" --timeout 300
}

status=0
build release
# The sanitizer build runs beside the release tests at the lowest priority, on
# the cores their waiting leaves idle; its output follows theirs.
mkdir -p build
( renice -n 19 -p "$BASHPID" >/dev/null; build debug ) >build/debug-build.log 2>&1 &
debug_build=$!
run_tests release || status=1
debug_built=0
wait "$debug_build" || debug_built=$?
cat build/debug-build.log
if [ "$debug_built" -eq 0 ]; then
  run_tests debug || status=1
else
  status=1
fi
exit $status
