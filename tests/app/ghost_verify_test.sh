#!/usr/bin/env bash
# The autopilot's ghosts of stunt levels 1, 8 and 14 and race levels 1 and 10 are driven again by
# --verify-ghost, which must print the recorded time exactly; a damaged ghost is refused.
set -u
game="$1"
work="$(mktemp -d /tmp/velmora-ghost-test-XXXXXX)"
trap 'rm -rf "$work"' EXIT
failed=0
for run in stunt:1:6 stunt:8:6 stunt:14:6 race:1:10 race:10:10; do
  file="$work/${run//:/_}.ghost"
  made="$("$game" --make-ghost "$run" "$file")" || { echo "FAIL make $run: $made"; failed=1; continue; }
  recorded="${made##*: }"
  proof="$("$game" --verify-ghost "$file")"
  status=$?
  echo "$made -> $proof"
  if [[ $status -ne 0 || "$proof" != *": $recorded, as recorded: proven" ]]; then
    echo "FAIL verify $run: expected $recorded"
    failed=1
  fi
done
# A stunt run played by a script on a store of its own, then proven from the ghost the game kept:
# NAME LEVEL CAR DRIVING... (the script lines after SKIP, \n between them).
prove_played_run() {
  local name="$1" level="$2" car="$3" driving="$4"
  local data="$work/$name"
  printf "prefs set CurrentLevel $level\nprefs set SelectedVehicle $car\nprefs set tutoshow 1\nmode stunts\nscene Game\npress SkipBtn\n$driving\nexpect active MissionCompletePanel\n" > "$work/$name.vel"
  if ! "$game" --headless --data-dir "$data" --script "$work/$name.vel" > /dev/null 2>&1; then
    echo "FAIL: the run $name did not finish"
    failed=1
  fi
  proof="$("$game" --verify-ghost "$data/ghosts/$(printf 'stunt_%02d' "$level").ghost")"
  echo "$name -> $proof"
  [[ "$proof" == *"as recorded: proven" ]] || { echo "FAIL verify the run $name"; failed=1; }
}
# A run with a press of RESET in it (the car back at its checkpoint, between two steps) is proven
# too: the press is kept in the ghost and done again at the same step.
prove_played_run with-a-reset 2 6 'autopilot on\nadvance 12\npress ResetCar\nadvance 50'
# A run on the keys (the novice bot presses the steering keys, whose lock the road's bend guides)
# is proven too: the ghost keeps which steps steered by keys, so the replay is guided the same way.
prove_played_run on-the-keys 1 0 'novice on\nadvance 60'

# One byte changed anywhere is a damaged file: refused with exit status 2, nothing driven.
damaged="$work/damaged.ghost"
cp "$work/stunt_1_6.ghost" "$damaged"
printf '\x7f' | dd of="$damaged" bs=1 seek=200 conv=notrunc status=none
out="$("$game" --verify-ghost "$damaged")"
status=$?
if [[ $status -ne 2 || "$out" != *"damaged"* ]]; then
  echo "FAIL damaged ghost: status $status, $out"
  failed=1
fi
exit $failed
