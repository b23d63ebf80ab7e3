#!/usr/bin/env bash
# Runs a command on a virtual X display of its own with Mesa's software GL.
#   with_xvfb.sh COMMAND [ARGS...]
# A signal to this wrapper (the run command's Ctrl-C or stop, ctest's
# timeout) is passed on to the command as SIGTERM, one for each; the wrapper
# waits for the command, then ends Xvfb, and ends with the command's status.
# Xvfb ends with the wrapper however the wrapper ends.
set -u
export LIBGL_ALWAYS_SOFTWARE=1
fifo=$(mktemp -u /tmp/xvfb-fd-XXXXXX)
mkfifo "$fifo"
trap 'rm -f "$fifo"; kill "${xvfb_pid:-}" 2>/dev/null; exit 143' TERM INT HUP
# A session of its own: a terminal's Ctrl-C, which the X server would take to
# end itself, is for the command. So a signal to our process group misses
# the server, and the kernel ends it instead: it gets SIGTERM when its
# parent, this wrapper, ends, however (SIGKILL too). That is asked for while
# it is still in our group, which a SIGKILL before then takes whole, and it
# starts only if this wrapper has not ended meanwhile.
setpriv --pdeathsig TERM -- setsid -- bash -c '[ "$PPID" = "$0" ] && exec "$@"' "$$" \
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$fifo" 2>/dev/null &
xvfb_pid=$!
read -r display < "$fifo"
rm -f "$fifo"
if [ -z "${display:-}" ]; then
  kill "$xvfb_pid" 2>/dev/null
  echo "with_xvfb: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display"
"$@" &
child_pid=$!
trap 'kill -TERM "$child_pid" 2>/dev/null' TERM INT HUP
# A signal's trap cuts the wait short: wait on until the command has ended.
while wait "$child_pid"; kill -0 "$child_pid" 2>/dev/null; do :; done
# The status it ended with, should a signal have cut that wait short too.
wait "$child_pid"
status=$?
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit $status
