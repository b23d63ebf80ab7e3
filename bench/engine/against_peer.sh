#!/bin/bash
# This engine beside the peer engine (LOVE 11.4), both paced or both not:
#   bench/engine/against_peer.sh paced|unpaced [game...]   game: empty text quads (all three)
# paced: this engine as it ships (it sleeps out each 60 Hz period) against the
#   peer's games run from a temporary copy whose per-frame sleep waits for the
#   next 60 Hz tick, as this engine's clock pacing does.
# unpaced: the bench's build of this engine that runs frames back to back
#   (torvy_unpaced) against the peer's games as they are.
# side_by_side.sh runs the peer unpaced against this engine paced; on a virtual
# machine pacing alone changes a frame's cost (after a sleep the software
# rasteriser's idle threads must be woken by the hypervisor and the caches are
# cold), so these two set like beside like. Each side measures its own main
# thread in-process, from the kernel's count of its run time (the peer with
# CLOCK_THREAD_CPUTIME_ID, this engine's games from /proc/thread-self/schedstat
# through engine_bench), with nothing polling beside them. The peer's folders
# stay where they are. BENCH (build/release/bench/engine/engine_bench),
# PEER_BENCH (shared/peer-bench beside the project), ROUNDS=5 and FRAMES=600.
# Ratio: engine / peer main-thread CPU per frame, median of the rounds.
set -euo pipefail
export LC_ALL=C.UTF-8
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Both engines on one virtual display of their own.
[[ -n ${AGAINST_PEER_ON_XVFB:-} ]] ||
  AGAINST_PEER_ON_XVFB=1 exec "$HERE/../../scripts/with_xvfb.sh" bash "$0" "$@"
MODE=${1:-}
[[ $MODE == paced || $MODE == unpaced ]] || { echo "usage: $0 paced|unpaced [game...]" >&2; exit 2; }
shift
BENCH=$(readlink -f "${BENCH:-$HERE/../../build/release/bench/engine/engine_bench}")
PEER_BENCH=${PEER_BENCH:-$HERE/../../../shared/peer-bench}
[[ -x $BENCH ]] || { echo "no engine_bench at $BENCH (build the release tree, or set BENCH)" >&2; exit 1; }
[[ -d $PEER_BENCH/peer ]] || { echo "no peer-bench at $PEER_BENCH (set PEER_BENCH)" >&2; exit 1; }
GAMES=${*:-empty text quads}
ROUNDS=${ROUNDS:-5}; FRAMES=${FRAMES:-600}
command -v love >/dev/null || { echo "love (LOVE 11.4) is not installed: run side_by_side.sh once" >&2; exit 1; }
TMP=$(mktemp -d /tmp/against-peer.XXXXXX)
trap 'rm -rf "$TMP"' EXIT
# The peer's harness sleeps opts.sleep (1 = 1 ms) at the end of a frame; the
# paced copy sleeps until the next tick of a 60 Hz clock instead.
pace='if opts.sleep ~= 0 then local now = love.timer.getTime(); PACE_AT = math.max((PACE_AT or now) + 1 / 60, now); love.timer.sleep(PACE_AT - now) end'
for g in $GAMES; do
  cp -r "$PEER_BENCH/peer/$g" "$TMP/$g"
  [[ $MODE == paced ]] || continue
  sed -i "s|if opts.sleep == 1 then love.timer.sleep(0.001) end|$pace|" "$TMP/$g/main.lua"
  grep -qF 'PACE_AT' "$TMP/$g/main.lua" || { echo "$g: the peer's per-frame sleep line was not found" >&2; exit 1; }
done
peer_sleep=$([[ $MODE == paced ]] && echo 1 || echo 0)
ours_unpaced=$([[ $MODE == unpaced ]] && echo 1 || echo 0)
export GALLIUM_DRIVER=llvmpipe XDG_RUNTIME_DIR=$TMP
median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
echo "# $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $FRAMES frames a run, $ROUNDS rounds, both $MODE"
for g in $GAMES; do
  ours=() peer=() ratios=()
  for ((r = 1; r <= ROUNDS; r++)); do
    o=$(UNPACED=$ours_unpaced RUNS=1 "$BENCH" "$FRAMES" "$g" 2>/dev/null \
        | sed -n "s/^$g *main-thread CPU per frame \([0-9.]*\) ms.*/\1/p")
    p=$(timeout 300 love "$TMP/$g" frames="$FRAMES" sleep="$peer_sleep" 2>/dev/null \
        | sed -n 's/^RESULT .* main_cpu_ms=\([0-9.]*\).*/\1/p')
    [[ -n $o && -n $p ]] || { echo "$g: round $r gave no figure (engine '$o', peer '$p')" >&2; continue; }
    ours+=("$o"); peer+=("$p"); ratios+=("$(awk -v a="$o" -v b="$p" 'BEGIN { printf "%.2f", a / b }')")
  done
  ((${#ratios[@]})) || continue
  printf '%s: engine %s ms, %s peer %s ms main-thread CPU per frame (medians); ratio %s (rounds: %s)\n' \
    "$g" "$(printf '%s\n' "${ours[@]}" | median)" "$MODE" "$(printf '%s\n' "${peer[@]}" | median)" \
    "$(printf '%s\n' "${ratios[@]}" | median)" "${ratios[*]}"
done
echo "# load after: $(cut -d' ' -f1-3 /proc/loadavg)"
