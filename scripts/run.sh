#!/usr/bin/env bash
# Runs a game on the engine:  bash scripts/run.sh [GAME_FOLDER]
# Sets the machine up, builds the optimised configuration when needed,
# prepares a working folder (the game's files, the engine's torvy/ scripts,
# the font as Miramo.ttf) and starts the engine in it. The game folder
# defaults to the demo in game/.
# With no display (DISPLAY unset) it starts a virtual one, hands the game the
# arguments "screenshot FILE", lets it run and prints the picture's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$(cd "${1:-$root/game}" && pwd)
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

bash "$root/scripts/setup.sh" >&2
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" -j "$(nproc)" --target torvy_engine >&2
engine="$root/build/release/bin/torvy"

work=$(mktemp -d /tmp/torvy-run-XXXXXX)
cp -r "$game"/. "$work"/
mkdir -p "$work/torvy"
# The engine's own scripts fill in what the game does not bring.
for script in "$root"/torvy/scripts/*; do
  [ -e "$work/torvy/$(basename "$script")" ] || cp "$script" "$work/torvy/"
done
[ -e "$work/Miramo.ttf" ] || ln -s "$font" "$work/Miramo.ttf"
cd "$work"
echo "run: $game in $work" >&2

if [ -n "${DISPLAY:-}" ]; then
  exec "$engine"
fi

shot="$work/screenshot.png"
status=0
timeout 60 "$root/tests/support/with_xvfb.sh" "$engine" screenshot "$shot" || status=$?
if [ ! -s "$shot" ]; then
  echo "run: the game saved no screenshot (status $status)" >&2
  exit 1
fi
echo "$shot"
