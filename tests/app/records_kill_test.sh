#!/usr/bin/env bash
# A best time won in play, then the monkey soak killed at random moments on the same store: after
# each kill the harness finds the record as it was acknowledged (and every other write).
set -u
game="$1"
harness="$2"
work="$(mktemp -d /tmp/velmora-records-kill-XXXXXX)"
trap 'rm -rf "$work"' EXIT
printf 'prefs set CurrentLevel 1\nprefs set SelectedVehicle 6\nprefs set tutoshow 1\nmode stunts\nscene Game\npress btnGotit\npress SkipBtn\nadvance 7\nplace Player at Finish\nframes 2\nexpect pref BestTimeStunt1 700\n' > "$work/win.vel"
if ! "$game" --headless --data-dir "$work/data" --script "$work/win.vel" > /dev/null 2>&1; then
  echo "FAIL: the winning run did not keep its record"
  exit 1
fi
out="$("$harness" "$game" --runs 6 --seconds 30 --seed 7 --data-dir "$work/data")"
echo "$out" | tail -3
# The summary line names each count; other counts may stand between the records and the reports.
[[ "$out" =~ (^|[^0-9])[1-9][0-9]*\ records\ checked, ]] || { echo "FAIL: records not checked after the kills"; exit 1; }
[[ "$out" =~ ,\ 0\ reports ]] || { echo "FAIL: the harness reported faults after the kills"; exit 1; }
exit 0
