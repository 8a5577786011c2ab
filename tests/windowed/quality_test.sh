#!/bin/sh
# The graphics quality is the player's choice in a level: --quality 0 draws fewer triangles
# than --quality 5 on the same view (shorter detail reach, no car shadows), and the settings'
# GraphicsQuality 0 draws what --quality 0 does, whatever the device's memory would pick.
#   quality_test.sh GAME OUTDIR
set -u
game=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen XDG_STATE_HOME="$out/state"

# view NAME [ARGS...]: the intro's far view of stunt level 2; prints its triangle count.
view() {
  name=$1
  shift
  cat > "$out/$name.vel" <<SCRIPT
ads first interstitial nofill
mode stunts
prefs set tutoshow 1
prefs set CurrentLevel 2
prefs set SelectedVehicle 6
$PREFS
scene Game
press btnGotit
press SkipBtn
advance 1
screenshot $out/$name.png
SCRIPT
  "$game" --windowed --mute --window 640x360 --memory 4096 --data-dir "$out/data-$name" --script "$out/$name.vel" "$@" \
    > "$out/$name.log" 2>&1 || { cat "$out/$name.log"; echo "FAILED: $name did not run" >&2; exit 1; }
  sed -n 's/^frame: .*), \([0-9]*\) triangles.*/\1/p' "$out/$name.log" | tail -1
}

PREFS=""
low=$(view q0 --quality 0) || exit 1
high=$(view q5 --quality 5) || exit 1
PREFS="prefs set GraphicsQuality 0"
setting=$(view setting0) || exit 1
echo "triangles: --quality 0: $low, --quality 5: $high, GraphicsQuality 0: $setting"
[ -n "$low" ] && [ -n "$high" ] && [ -n "$setting" ] || { echo "FAILED: no triangle counts"; exit 1; }
[ "$low" -lt "$high" ] || { echo "FAILED: quality 0 draws no less than quality 5"; exit 1; }
[ "$setting" -eq "$low" ] || { echo "FAILED: the setting's quality 0 draws otherwise than --quality 0"; exit 1; }
echo "quality test passed"
