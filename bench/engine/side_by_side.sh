#!/bin/bash
# This engine beside the peer engine (LOVE 11.4) on the same workloads, through
# the peer's own side-by-side script, which stays outside the project:
#   bench/engine/side_by_side.sh [game...]      game: empty text quads (all three)
# ENGINE (build/release/bin/torvy) and PEER_BENCH (shared/peer-bench beside the project)
# choose the two; ROUNDS and FRAMES pass through. The ratio is engine / peer
# main-thread CPU per frame (below 1 is ahead); only one run's ratio means
# anything on a shared machine.
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ENGINE=${ENGINE:-$HERE/../../build/release/bin/torvy}
PEER_BENCH=${PEER_BENCH:-$HERE/../../../shared/peer-bench}
exec bash "$PEER_BENCH/side_by_side.sh" "$ENGINE" "$@"
