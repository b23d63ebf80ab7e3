#!/usr/bin/env bash
# Starts a long command under the wrapper, signals the wrapper, and checks
# that the command and the Xvfb it started are both gone.
set -u
wrapper=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Hundredths of a second since boot: a clock no sleep's overrun can fool.
now_cs() {
  local up
  read -r up _ </proc/uptime
  up=${up/./}
  echo $((10#$up))
}
"$wrapper" bash -c 'echo "$$ ${DISPLAY#:}" > "$0/started.tmp"; mv "$0/started.tmp" "$0/started"; exec sleep 1000' "$dir" &
wrapper_pid=$!
deadline=$(($(now_cs) + 3000))
until [ -f "$dir/started" ] || [ "$(now_cs)" -ge "$deadline" ]; do sleep 0.05; done
[ -f "$dir/started" ] || { echo "the command never started"; exit 1; }
read -r child display < "$dir/started"
# The server's socket: Xvfb with -nolisten writes no lock file, and takes the
# socket away as it ends.
socket=/tmp/.X11-unix/X$display
[ -S "$socket" ] || { echo "no socket for display :$display"; exit 1; }
kill -TERM "$wrapper_pid"
wait "$wrapper_pid"
deadline=$(($(now_cs) + 1000))
while :; do
  kill -0 "$child" 2>/dev/null || [ -e "$socket" ] || exit 0
  [ "$(now_cs)" -lt "$deadline" ] || break
  sleep 0.05
done
kill -0 "$child" 2>/dev/null && echo "the command outlived the wrapper"
[ -e "$socket" ] && echo "Xvfb outlived the wrapper"
kill "$child" 2>/dev/null
exit 1
