#!/usr/bin/env bash
# Runs a command on a virtual X display of its own with Mesa's software GL.
#   with_xvfb.sh COMMAND [ARGS...]
set -u
export LIBGL_ALWAYS_SOFTWARE=1
fifo=$(mktemp -u /tmp/xvfb-fd-XXXXXX)
mkfifo "$fifo"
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
"$@"
status=$?
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit $status
