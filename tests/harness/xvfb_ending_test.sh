#!/usr/bin/env bash
# Starts a long command under the wrapper and ends the wrapper in each way a
# test run or a user ends it: SIGTERM, or SIGKILL (ctest's timeout, a test's
# clean-up, kill -9) to its process group or to it alone. The Xvfb it started
# must not outlive it; nor its command, but where the wrapper alone is killed.
# The server is found as the wrapper's child: with -nolisten, Xvfb writes no
# lock file.
set -u
wrapper=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Hundredths of a second since boot: a monotonic clock for the deadlines.
now() {
  local up rest
  read -r up rest </proc/uptime
  echo $((10#${up/./}))
}

# Whether process $1 runs; a zombie has ended.
runs() {
  local stat
  { stat=$(<"/proc/$1/stat"); } 2>/dev/null || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# Waits up to $1 hundredths of a second for the command $2... to succeed.
within() {
  local deadline=$(($(now) + $1))
  shift
  until "$@"; do
    [ "$(now)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

gone() { ! runs "$1"; }

# The Xvfb processes whose parent is process $1.
servers_of() {
  local stat fields
  for stat in /proc/[0-9]*/stat; do
    { fields=$(<"$stat"); } 2>/dev/null || continue
    case $fields in *" (Xvfb) "*) ;; *) continue ;; esac
    fields=${fields##*) }
    set -- "$1" $fields
    [ "$3" = "$1" ] || continue
    stat=${stat#/proc/}
    echo "${stat%/stat}"
  done
}

failures=0
# Each way: the signal, and whom it goes to.
for how in "TERM alone" "KILL group" "KILL alone"; do
  read -r signal whom <<<"$how"
  rm -f "$dir/started"
  # A process group of its own, as ctest and the tests start it.
  setsid "$wrapper" bash -c 'echo "$$ ${DISPLAY#:}" >"$0/started.tmp"; mv "$0/started.tmp" "$0/started"; exec sleep 1000' "$dir" &
  wrapper_pid=$!
  if ! within 3000 test -f "$dir/started"; then
    echo "$how: the command never started"
    kill -KILL -- "-$wrapper_pid" 2>/dev/null
    failures=$((failures + 1))
    continue
  fi
  read -r child display <"$dir/started"
  server=$(servers_of "$wrapper_pid")
  if [ -z "$server" ]; then
    echo "$how: no Xvfb of the wrapper's"
    kill -KILL -- "-$wrapper_pid" 2>/dev/null
    failures=$((failures + 1))
    continue
  fi
  if [ "$whom" = group ]; then kill "-$signal" -- "-$wrapper_pid"; else kill "-$signal" "$wrapper_pid"; fi
  wait "$wrapper_pid" 2>/dev/null
  if ! within 1000 gone "$server"; then
    echo "$how: Xvfb (process $server) outlived the wrapper"
    kill -TERM "$server" 2>/dev/null
    failures=$((failures + 1))
  fi
  if [ "$how" != "KILL alone" ] && ! within 1000 gone "$child"; then
    echo "$how: the command outlived the wrapper"
    failures=$((failures + 1))
  fi
  # Killed alone, the wrapper leaves its command to the test.
  kill -KILL "$child" 2>/dev/null
done
exit $((failures > 0))
