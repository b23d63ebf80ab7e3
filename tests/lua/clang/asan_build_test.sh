#!/usr/bin/env bash
# Builds the script core with clang's AddressSanitizer and runs a script whose
# errors unwind through nested coroutines: the coroutine layer must tell the
# sanitizer of its stack switches under clang as under g++, or ASan gives up
# on its stack bounds and then reports frames of other stacks as misused.
# Usage: asan_build_test.sh WORK_DIR SCRIPT INCLUDE_DIR... -- SOURCE...
# Exits 77 (skipped) when clang is not installed.
set -u
work=$1 script=$2
shift 2
includes=()
while [ "$1" != "--" ]; do includes+=("-I$1"); shift; done
shift
command -v clang >/dev/null && command -v clang++ >/dev/null || { echo "clang not installed"; exit 77; }
rm -rf "$work" && mkdir -p "$work" || exit 1
flags=(-g -O0 -fsanitize=address -fno-omit-frame-pointer "${includes[@]}")
jobs=()
for src in "$@"; do
  obj="$work/$(basename "$src").o"
  case "$src" in
    *.cpp) cmd=(clang++ -std=c++17 "${flags[@]}") ;;
    */linit.c) cmd=(clang -w -DLUA_USE_LINUX -Dluaopen_base=lcs_openbase "${flags[@]}") ;;
    */lua.c) cmd=(clang -w -DLUA_USE_POSIX "${flags[@]}") ;;  # no readline
    *) cmd=(clang -w -fwrapv -DLUA_USE_LINUX "${flags[@]}") ;;
  esac
  "${cmd[@]}" -c "$src" -o "$obj" &
  jobs+=($!)
  if [ ${#jobs[@]} -ge 2 ]; then wait "${jobs[0]}" || exit 1; jobs=("${jobs[@]:1}"); fi
done
for j in "${jobs[@]}"; do wait "$j" || exit 1; done
clang++ -fsanitize=address "$work"/*.o -lm -ldl -o "$work/lua" || exit 1
out=$(ASAN_OPTIONS=detect_leaks=0 "$work/lua" "$script" 2>"$work/stderr")
status=$?
cat "$work/stderr"
echo "$out"
[ $status -eq 0 ] || { echo "FAIL: status $status"; exit 1; }
[ "$out" = "done" ] || { echo "FAIL: output"; exit 1; }
if grep -q 'AddressSanitizer\|ASan is ignoring' "$work/stderr"; then echo "FAIL: sanitizer spoke"; exit 1; fi
echo "PASS"
