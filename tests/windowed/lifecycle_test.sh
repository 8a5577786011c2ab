#!/bin/sh
# The window's side of the lifecycle, through SDL's own event queue: focus lost pauses a level,
# the background flushes the store, and a lost graphics context comes back (new context, new
# renderers) drawing the same picture.
#   lifecycle_test.sh GAME CHECKER OUTDIR
set -u
game=$1 checker=$2 out=$3
rm -rf "$out" && mkdir -p "$out"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen XDG_STATE_HOME="$out/state"
cat > "$out/lifecycle.vel" <<SCRIPT
scene Demo
advance 2
screenshot $out/before.png
graphics restore
screenshot $out/after.png
ads first interstitial nofill
mode stunts
prefs set tutoshow 1
prefs set CurrentLevel 2
prefs set SelectedVehicle 6
scene Game
press btnGotit
press SkipBtn
hold up
advance 1
app focus-lost
frames 2
expect active PausePanel
release up
app focus-gained
press ResumeButton
advance 0.5
app minimised
frames 2
expect active PausePanel
app restored
press ResumeButton
app background
frames 1
expect log saved progress flushed
app foreground
frames 2
expect active PausePanel
# F11 switches fullscreen through the saved settings, and back.
key f11
frames 1
expect pref Fullscreen 1
key f11
frames 1
expect pref Fullscreen 0
SCRIPT
"$game" --windowed --mute --window 640x360 --data-dir "$out/data" --seed 7 --script "$out/lifecycle.vel" > "$out/game.log" 2>&1
rc=$?
[ "$rc" -eq 0 ] || { tail -20 "$out/game.log"; echo "FAILED: the script ($rc)"; exit 1; }
"$checker" same "$out/before.png" "$out/after.png" || { echo "FAILED: the restored context draws otherwise"; exit 1; }
# The window's size is remembered with the settings, and --window wins over it.
cat > "$out/size.vel" <<SCRIPT
expect pref WindowWidth 640
expect pref WindowHeight 360
SCRIPT
"$game" --headless --data-dir "$out/data" --script "$out/size.vel" > "$out/size.log" 2>&1 ||
  { tail -3 "$out/size.log"; echo "FAILED: the window's size was not saved"; exit 1; }
"$game" --windowed --mute --data-dir "$out/data" --frames 2 > "$out/again.log" 2>&1 || { echo "FAILED: second start"; exit 1; }
"$game" --headless --data-dir "$out/data" --script "$out/size.vel" > "$out/size.log" 2>&1 ||
  { tail -3 "$out/size.log"; echo "FAILED: the remembered size did not come back"; exit 1; }

# The windowed game's own log, in the XDG state folder, started afresh at each run: the first
# run's is now the older file.
grep -q "app event: focus-lost" "$out/state/velmora/velmora.1.log" || { echo "FAILED: no rotated log in the state folder"; exit 1; }
grep -q "graphics" "$out/state/velmora/velmora.log" && { echo "FAILED: the second run's log holds the first one's lines"; exit 1; }
[ -s "$out/state/velmora/velmora.log" ] || { echo "FAILED: the second run wrote no log"; exit 1; }
echo "lifecycle test passed"
