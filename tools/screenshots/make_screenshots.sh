#!/usr/bin/env bash
# Redraws the README's stunt-level pictures: start, on the track, complete panel of levels 2, 8
# and 12, with the autopilot driving car 6. Needs a built game (scripts/play.sh builds one).
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${1:-build/release/src/app/velmora}
for script in tools/screenshots/stunt_level*.vel; do
  data=$(mktemp -d)
  SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} "$game" --windowed --mute --script "$script" --data-dir "$data" >/dev/null
  rm -rf "$data"
  echo "drew $script"
done
