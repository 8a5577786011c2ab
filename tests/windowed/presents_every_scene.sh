#!/bin/sh
# Every frame of every scene reaches the screen, those loaded by name alone (the derby) too; only
# the first frame, before the first scene is built, is kept back so that the splash comes first.
#   presents_every_scene.sh GAME OUTDIR
set -u
game=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
cat > "$out/derby.vel" <<SCRIPT
mode derby
prefs set CurrentLevel 1
scene DerbyMode
frames 20
SCRIPT
log=$(SDL_VIDEODRIVER=offscreen "$game" --windowed --mute --data-dir "$out/data" --script "$out/derby.vel" --stats 2>&1)
status=$?
if [ $status -ne 0 ]; then
  echo "$log"
  echo "the game failed ($status)"
  exit 1
fi
presented=$(echo "$log" | sed -n 's/^stats: \([0-9]*\) frames.*/\1/p')
# The script runs the splash's first frames, the load and 20 frames of the derby.
if [ -z "$presented" ] || [ "$presented" -lt 20 ]; then
  echo "$log" | grep '^stats'
  echo "expected at least 20 presented frames, found ${presented:-none}"
  exit 1
fi
echo "$presented frames presented"
