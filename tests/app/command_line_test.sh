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

expect_refused 2 "expected a number of seconds from 0 to 86400, found nan" --headless --data-dir "$work/a" --seconds nan
expect_refused 2 "found inf" --headless --data-dir "$work/a" --seconds inf
expect_refused 2 "found -3" --headless --data-dir "$work/a" --seconds -3
expect_refused 2 "expected a whole number from 0 to 18446744073709551615, found -1" --headless --data-dir "$work/a" --seed -1
expect_refused 2 "found 18446744073709551616" --headless --data-dir "$work/a" --seed 18446744073709551616

# Usage errors: exit 2 and one line that says what was wrong.
expect_refused 2 "The following argument was not expected: --bogus" --bogus
expect_refused 2 "--window: expected WIDTHxHEIGHT from 320x200 to 16384x16384, found 10x10" --window 10x10
expect_refused 2 "found 1280" --window 1280
expect_refused 2 "excludes --quiet" --verbose --quiet --headless
expect_refused 2 "expected stunt, race, derby or a list of them, found online" --make-medals online
out=$("$velmora" --bogus 2>&1)
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || { echo "FAILED: a usage error took more than one line: $out"; failures=$((failures + 1)); }
"$velmora" --help >/dev/null 2>&1 || { echo "FAILED: --help did not exit 0"; failures=$((failures + 1)); }

# --quiet keeps the usual lines off the console; --verbose adds the debug ones.
quiet=$("$velmora" --headless --quiet --data-dir "$work/q" --seconds 1 2>&1 >/dev/null)
[ -z "$quiet" ] || { echo "FAILED: --quiet printed: $(head -2 <<<"$quiet")"; failures=$((failures + 1)); }
verbose=$("$velmora" --headless --verbose --data-dir "$work/v" --seconds 1 2>&1 >/dev/null)
grep -q "^\[debug\] assets: " <<<"$verbose" || { echo "FAILED: --verbose printed no debug line"; failures=$((failures + 1)); }

expect_refused 2 "--data-dir: the folder name is empty" --headless --data-dir "" --seconds 1

# The novice bot's level and car must exist.
expect_refused 1 "wants MODE:LEVEL:CAR, MODE stunt or race" --novice-bot derby:1:0
expect_refused 1 "not 'stunt:1:0x'" --novice-bot stunt:1:0x
expect_refused 1 "there are 15 stunt levels, not 16" --novice-bot stunt:16:0
expect_refused 1 "no car 18" --novice-bot race:1:18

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

# A script without --data-dir runs on a scratch store: the player's own save (the per-user data
# folder under HOME) is never made or written.
mkdir -p "$work/home"
printf 'prefs set TotalPoints 5250\nexpect pref TotalPoints 5250\n' >"$work/coins.vel"
if ! HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" "$velmora" --headless --script "$work/coins.vel" >/dev/null 2>&1; then
  echo "FAILED: the script on a scratch store did not pass"
  failures=$((failures + 1))
fi
if [ -n "$(find "$work/home" -type f)" ]; then
  echo "FAILED: a script wrote into the player's data folder: $(find "$work/home" -type f | head -3)"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "command line: all cases passed"
exit "$failures"
