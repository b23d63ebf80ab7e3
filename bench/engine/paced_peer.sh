#!/bin/bash
# This engine beside the peer engine (LOVE 11.4) with both paced to 60 Hz:
#   bench/engine/paced_peer.sh [game...]      game: empty text quads (all three)
# side_by_side.sh runs the peer unpaced, back to back, while this engine sleeps
# out each 60 Hz period. On a virtual machine that alone changes a frame's cost:
# after a sleep the software rasteriser's idle threads must be woken by the
# hypervisor and the caches are cold (the peer's own empty frame costs 1.5 to 2
# times as much paced). Here the peer's games run from a temporary copy whose
# per-frame sleep waits for the next 60 Hz tick, as this engine's clock pacing
# does; the peer's folders stay where they are. ENGINE, PEER_BENCH, ROUNDS and
# FRAMES as in side_by_side.sh. Ratio: engine / peer main-thread CPU per frame.
set -euo pipefail
export LC_ALL=C.UTF-8
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ENGINE=$(readlink -f "${ENGINE:-$HERE/../../build/release/bin/torvy}")
PEER_BENCH=${PEER_BENCH:-$HERE/../../../shared/peer-bench}
[[ -d $PEER_BENCH/peer ]] || { echo "no peer-bench at $PEER_BENCH (set PEER_BENCH)" >&2; exit 1; }
GAMES=${*:-empty text quads}
ROUNDS=${ROUNDS:-5}; FRAMES=${FRAMES:-600}
command -v love >/dev/null || { echo "love (LOVE 11.4) is not installed: run side_by_side.sh once" >&2; exit 1; }
TMP=$(mktemp -d /tmp/paced-peer.XXXXXX)
XVFB_PID=
cleanup() { [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$TMP"; }
trap cleanup EXIT
# The peer's harness sleeps opts.sleep (1 = 1 ms) at the end of a frame; the
# copy sleeps until the next tick of a 60 Hz clock instead.
pace='if opts.sleep ~= 0 then local now = love.timer.getTime(); PACE_AT = math.max((PACE_AT or now) + 1 / 60, now); love.timer.sleep(PACE_AT - now) end'
for g in $GAMES; do
  cp -r "$PEER_BENCH/peer/$g" "$TMP/$g"
  sed -i "s|if opts.sleep == 1 then love.timer.sleep(0.001) end|$pace|" "$TMP/$g/main.lua"
  grep -qF 'PACE_AT' "$TMP/$g/main.lua" || { echo "$g: the peer's per-frame sleep line was not found" >&2; exit 1; }
done
exec {DFD}>"$TMP/displayfd"
Xvfb -displayfd "$DFD" -screen 0 1280x1024x24 -nolisten tcp >"$TMP/xvfb.log" 2>&1 &
XVFB_PID=$!; exec {DFD}>&-
for _ in $(seq 100); do grep -q . "$TMP/displayfd" 2>/dev/null && break; sleep 0.1; done
export DISPLAY=:$(tr -dc 0-9 <"$TMP/displayfd") LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
export XDG_RUNTIME_DIR=$TMP
median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
echo "# $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $FRAMES frames a run, $ROUNDS rounds, both paced to 60 Hz"
for g in $GAMES; do
  ours=() peer=() ratios=()
  for ((r = 1; r <= ROUNDS; r++)); do
    o=$(RUNS=1 FRAMES=$FRAMES bash "$PEER_BENCH/engine/run.sh" "$ENGINE" "$g" 2>/dev/null \
        | sed -n "s/^$g: main_cpu_ms\/frame \([0-9.]*\).*/\1/p")
    p=$(timeout 300 love "$TMP/$g" frames="$FRAMES" sleep=1 2>/dev/null \
        | sed -n 's/^RESULT .* main_cpu_ms=\([0-9.]*\).*/\1/p')
    [[ -n $o && -n $p ]] || { echo "$g: round $r gave no figure (engine '$o', peer '$p')" >&2; continue; }
    ours+=("$o"); peer+=("$p"); ratios+=("$(awk -v a="$o" -v b="$p" 'BEGIN { printf "%.2f", a / b }')")
  done
  ((${#ratios[@]})) || continue
  printf '%s: engine %s ms, paced peer %s ms main-thread CPU per frame (medians); ratio %s (rounds: %s)\n' \
    "$g" "$(printf '%s\n' "${ours[@]}" | median)" "$(printf '%s\n' "${peer[@]}" | median)" \
    "$(printf '%s\n' "${ratios[@]}" | median)" "${ratios[*]}"
done
echo "# load after: $(cut -d' ' -f1-3 /proc/loadavg)"
