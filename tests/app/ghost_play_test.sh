#!/usr/bin/env bash
# The ghost of the best run drives beside the player on the next try; a damaged ghost, or one
# driven with another car, is ignored with a log line and the level plays as usual.
set -u
game="$1"
work="$(mktemp -d /tmp/velmora-ghost-play-XXXXXX)"
trap 'rm -rf "$work"' EXIT
data="$work/data"
failed=0
run() {  # NAME, then the script's lines on stdin
  local name="$1"
  cat > "$work/$name.vel"
  if ! out="$("$game" --headless --data-dir "$data" --script "$work/$name.vel" 2>&1)"; then
    echo "FAIL $name:"
    echo "$out" | grep -v '^\[info\]' | tail -5
    touch "$work/failed"  # run is the end of a pipe: a subshell
  fi
}
start_level() {
  printf 'prefs set CurrentLevel 1\nprefs set SelectedVehicle %s\nprefs set tutoshow 1\nmode stunts\nscene Game\npress SkipBtn\n' "$1"
}

{ start_level 6; printf 'autopilot on\nadvance 45\nexpect active MissionCompletePanel\n'; } | run best
[[ -f "$data/ghosts/stunt_01.ghost" ]] || { echo "FAIL: no ghost kept"; failed=1; }

# The next try: the ghost car is there from the start of driving.
{ start_level 6; printf 'expect log ghost shown\nexpect active GhostCar\nadvance 5\nexpect active GhostPart\n'; } | run shown

# Off in the settings: no ghost car.
{ printf 'prefs set ShowGhost 0\n'; start_level 6; printf 'expect inactive GhostCar\nprefs set ShowGhost 1\n'; } | run hidden

# Another car: ignored, said why.
{ start_level 7; printf 'expect log was driven with car 6, this run drives car 7\nexpect inactive GhostCar\n'; } | run other_car

# A damaged file: ignored, said why; the level plays and is won as usual.
printf '\x55' | dd of="$data/ghosts/stunt_01.ghost" bs=1 seek=300 conv=notrunc status=none
{ start_level 6; printf 'expect log the file is damaged\nexpect inactive GhostCar\nautopilot on\nadvance 45\nexpect active MissionCompletePanel\n'; } | run damaged
[[ -e "$work/failed" ]] && failed=1
exit $failed
