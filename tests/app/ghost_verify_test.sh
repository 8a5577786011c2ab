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
# A run with a press of RESET in it (the car back at its checkpoint, between two steps) is proven
# too: the press is kept in the ghost and done again at the same step.
data="$work/reset"
printf 'prefs set CurrentLevel 2\nprefs set SelectedVehicle 6\nprefs set tutoshow 1\nmode stunts\nscene Game\npress SkipBtn\nautopilot on\nadvance 12\npress ResetCar\nadvance 50\nexpect active MissionCompletePanel\n' > "$work/reset.vel"
if ! "$game" --headless --data-dir "$data" --script "$work/reset.vel" > /dev/null 2>&1; then
  echo "FAIL: the run with a reset did not finish"
  failed=1
fi
proof="$("$game" --verify-ghost "$data/ghosts/stunt_02.ghost")"
echo "with a reset -> $proof"
[[ "$proof" == *"as recorded: proven" ]] || { echo "FAIL verify the run with a reset"; failed=1; }

# A run on the keys (the novice bot presses the steering keys, whose lock the road's bend guides)
# is proven too: the ghost keeps which steps steered by keys, so the replay is guided the same way.
data="$work/keys"
printf 'prefs set CurrentLevel 1\nprefs set SelectedVehicle 0\nprefs set tutoshow 1\nmode stunts\nscene Game\npress SkipBtn\nnovice on\nadvance 60\nexpect active MissionCompletePanel\n' > "$work/keys.vel"
if ! "$game" --headless --data-dir "$data" --script "$work/keys.vel" > /dev/null 2>&1; then
  echo "FAIL: the run on the keys did not finish"
  failed=1
fi
proof="$("$game" --verify-ghost "$data/ghosts/stunt_01.ghost")"
echo "on the keys -> $proof"
[[ "$proof" == *"as recorded: proven" ]] || { echo "FAIL verify the run on the keys"; failed=1; }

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
