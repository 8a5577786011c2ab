#!/bin/sh
# The windowed smoke test: runs the demo in a real window, clicks its button through SDL's
# event queue, shows an interstitial and a rewarded video over it and closes them as a player
# would (a click on the close button, the Escape key), and checks the screenshots coarsely.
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

# The interstitial's close button shows after its countdown (3 s in the ad settings); until a
# person presses it the card stays, and the demo goes on running behind it.
expect ads shown 0
ads show interstitial
advance 3.5
expect ads shown 1
expect ads overlay interstitial
screenshot $out/ad_interstitial.png
click AdCloseButton
advance 0.1
expect ads overlay none

# A rewarded video ended early with Escape grants nothing; one watched to its end (5 s) grants
# the reward once. The service reloads after each show, hence the waits between them.
prefs set ScriptAdRewards 0
ads show rewarded
advance 1.2
expect ads overlay rewarded
screenshot $out/ad_rewarded.png
key escape
advance 0.1
expect ads overlay none
expect pref ScriptAdRewards 0
advance 2
ads show rewarded
advance 5.5
expect ads overlay none
expect pref ScriptAdRewards 1
screenshot $out/ads_closed.png
SCRIPT

set -- --windowed --mute --data-dir "$out/data" --seed 7 --script "$out/smoke.vel"
[ "$api" = es ] && set -- "$@" --gles
export SDL_AUDIODRIVER=dummy
# The windowed game keeps a log in the XDG state folder: the test's own, not the player's.
export XDG_STATE_HOME="$out/state"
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
"$checker" ad "$out/ad_interstitial.png" interstitial || exit 1
"$checker" ad "$out/ad_rewarded.png" rewarded || exit 1
"$checker" demo "$out/ads_closed.png" sunset || exit 1
if [ -n "$match" ]; then "$checker" same "$match" "$out/before.png" || exit 1; fi
echo "smoke test passed ($driver, $api)"
