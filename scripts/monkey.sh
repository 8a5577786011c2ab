#!/usr/bin/env bash
# The long randomized soak: SEEDS runs of the monkey (default 1000), each SECONDS of game time
# (default 60), killed with SIGKILL at random moments and started again on one data folder,
# every acknowledged write checked after each kill. Prints runs, scene loads, kills survived,
# writes checked and reports (the goal is 0).
#
#   bash scripts/monkey.sh [SEEDS] [SECONDS] [FIRST_SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-1000}
seconds=${2:-60}
first=${3:-1}
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target velmora velmora_monkey_kill
build/release/src/app/velmora_monkey_kill build/release/src/app/velmora --runs "$seeds" --seconds "$seconds" \
  --seed "$first"
