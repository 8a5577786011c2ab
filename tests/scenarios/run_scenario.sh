#!/usr/bin/env bash
# Runs one scenario script headless on a fresh data folder: run_scenario.sh VELMORA SCRIPT DATADIR [ASSETS]
set -euo pipefail
game=$1 script=$2 data=$3 assets=${4:-}
rm -rf "$data"
mkdir -p "$data"
args=(--headless --script "$script" --data-dir "$data" --seed 1)
[ -n "$assets" ] && args+=(--assets "$assets")
exec "$game" "${args[@]}"
