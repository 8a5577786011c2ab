#!/usr/bin/env bash
# The command line refuses what it cannot mean, saying why, and a second game on a data folder
# that a running game owns says so and exits.
set -uo pipefail
velmora=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect_refused EXIT_CODE TEXT ARGS...: the game exits with EXIT_CODE and prints TEXT.
expect_refused() {
  local code=$1 text=$2
  shift 2
  local out status
  out=$("$velmora" "$@" 2>&1)
  status=$?
  if [ "$status" -ne "$code" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAILED: velmora $* -> exit $status (expected $code), output:"
    echo "$out" | head -5
    failures=$((failures + 1))
  fi
}

expect_refused 105 "expected a number of seconds from 0 to 86400, found nan" --headless --data-dir "$work/a" --seconds nan
expect_refused 105 "found inf" --headless --data-dir "$work/a" --seconds inf
expect_refused 105 "found -3" --headless --data-dir "$work/a" --seconds -3
expect_refused 105 "expected a whole number from 0 to 18446744073709551615, found -1" --headless --data-dir "$work/a" --seed -1
expect_refused 105 "found 18446744073709551616" --headless --data-dir "$work/a" --seed 18446744073709551616

expect_refused 105 "--data-dir: the folder name is empty" --headless --data-dir "" --seconds 1

# Held as a running game holds it.
mkdir -p "$work/owned"
exec 9>"$work/owned/prefs.lock"
flock -n 9 || { echo "FAILED: could not take the lock for the test"; exit 1; }
expect_refused 3 "another copy of the game is running on the saved progress in $work/owned; close it first" \
  --headless --data-dir "$work/owned" --seconds 1
exec 9>&-
if ! "$velmora" --headless --data-dir "$work/owned" --seconds 1 >/dev/null 2>&1; then
  echo "FAILED: the folder stayed locked after its game ended"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "command line: all cases passed"
exit "$failures"
