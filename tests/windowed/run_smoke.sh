#!/bin/sh
# The windowed smoke test: runs the demo in a real window, clicks its button through SDL's
# event queue, and checks the screenshots coarsely.
#   run_smoke.sh GAME CHECKER OUTDIR offscreen|xvfb core|es [CORE_PICTURE_TO_MATCH]
set -u
game=$1 checker=$2 out=$3 driver=$4 api=$5 match=${6:-}
rm -rf "$out" && mkdir -p "$out"

# Two seconds of driving puts the car well onto the first straight; the click then shows the
# next sky, which the script and the pictures both check.
cat > "$out/smoke.vel" <<SCRIPT
scene Demo
advance 2
expect text SkyText Sky: Day
screenshot $out/before.png
click SkyButton
advance 0.1
expect text SkyText Sky: Sunset
screenshot $out/after.png
SCRIPT

set -- --windowed --mute --data-dir "$out/data" --seed 7 --script "$out/smoke.vel"
[ "$api" = es ] && set -- "$@" --gles
export SDL_AUDIODRIVER=dummy
case $driver in
  offscreen)
    SDL_VIDEODRIVER=offscreen "$game" "$@" > "$out/game.log" 2>&1; rc=$? ;;
  xvfb)
    if ! command -v xvfb-run > /dev/null; then echo "xvfb-run missing: skipped"; exit 77; fi
    SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1280x720x24" "$game" "$@" > "$out/game.log" 2>&1; rc=$? ;;
esac
cat "$out/game.log"
[ "$rc" -eq 0 ] || { echo "the game failed ($rc)"; exit 1; }
grep -q "renderer: OpenGL ES" "$out/game.log"; is_es=$?
if [ "$api" = es ] && [ $is_es -ne 0 ]; then echo "expected an OpenGL ES context"; exit 1; fi
if [ "$api" = core ] && [ $is_es -eq 0 ]; then echo "expected a desktop OpenGL context"; exit 1; fi

"$checker" demo "$out/before.png" day || exit 1
"$checker" demo "$out/after.png" sunset || exit 1
"$checker" differ "$out/before.png" "$out/after.png" sky || exit 1
if [ -n "$match" ]; then "$checker" same "$match" "$out/before.png" || exit 1; fi
echo "smoke test passed ($driver, $api)"
