#!/usr/bin/env bash
# Redraws the README's pictures: the menu's way in, its settings and MORE GAMES, the menu at 4:3
# and 21:9, the garage, stunt level 1 at the start and in its jump, and start, on the track and
# complete panel of stunt levels 2, 8 and 12, with the autopilot driving car 6; then the demo
# track. A script whose first line says "# window WIDTHxHEIGHT" runs in a window of that size.
# Needs a built game (scripts/play.sh builds one).
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${1:-build/release/src/app/velmora}
for script in tools/screenshots/*.vel; do
  data=$(mktemp -d)
  size=$(sed -n '1s/^# window \([0-9]*x[0-9]*\)$/\1/p' "$script")
  SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} "$game" --windowed --mute --script "$script" --data-dir "$data" \
    ${size:+--window "$size"} >/dev/null
  rm -rf "$data"
  echo "drew $script"
done
data=$(mktemp -d)
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} "$game" --windowed --mute --scene Demo --frames 300 \
  --screenshot docs/demo_day.png --data-dir "$data" >/dev/null
rm -rf "$data"
echo "drew the demo"
