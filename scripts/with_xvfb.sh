#!/usr/bin/env bash
# Runs a command on a virtual X display of its own with Mesa's software GL.
#   with_xvfb.sh COMMAND [ARGS...]
set -u
export LIBGL_ALWAYS_SOFTWARE=1
fifo=$(mktemp -u /tmp/xvfb-fd-XXXXXX)
mkfifo "$fifo"
trap 'rm -f "$fifo"; kill "${xvfb_pid:-}" 2>/dev/null; exit 143' TERM INT HUP
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$fifo" 2>/dev/null &
xvfb_pid=$!
read -r display < "$fifo"
rm -f "$fifo"
if [ -z "${display:-}" ]; then
  echo "with_xvfb: Xvfb did not start" >&2
  kill "$xvfb_pid" 2>/dev/null
  exit 1
fi
export DISPLAY=":$display"
# A signal to this wrapper (ctest's timeout, Ctrl-C) ends the test and Xvfb too.
child_pid=
cleanup() {
  [ -n "$child_pid" ] && kill "$child_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
}
trap 'cleanup; exit 143' TERM
trap 'cleanup; exit 130' INT
trap 'cleanup; exit 129' HUP
"$@" &
child_pid=$!
wait "$child_pid"
status=$?
child_pid=
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit $status
