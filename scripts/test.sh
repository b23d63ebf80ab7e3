#!/usr/bin/env bash
# Sets up the machine, builds both configurations and runs every test.
#   release: build/release (optimised)
#   debug:   build/debug   (AddressSanitizer + UndefinedBehaviorSanitizer)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
status=0
for config in release debug; do
  type=Release
  [ "$config" = debug ] && type=Debug
  cmake -S . -B "build/$config" -DCMAKE_BUILD_TYPE="$type" >/dev/null
  cmake --build "build/$config" -j "$jobs"
  echo "== tests: $config"
  if ! ctest --test-dir "build/$config" --output-on-failure -j "$jobs" --timeout 300; then
    status=1
  fi
done
exit $status
