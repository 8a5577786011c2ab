#!/usr/bin/env bash
# Redraws the README's pictures: the menu's way in, the garage, and start, on the track and
# complete panel of stunt levels 2, 8
# and 12, with the autopilot driving car 6. Needs a built game (scripts/play.sh builds one).
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${1:-build/release/src/app/velmora}
for script in tools/screenshots/*.vel; do
  data=$(mktemp -d)
  SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} "$game" --windowed --mute --script "$script" --data-dir "$data" >/dev/null
  rm -rf "$data"
  echo "drew $script"
done
