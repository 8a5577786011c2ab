#!/usr/bin/env bash
# Builds Velmora and runs every test: unit tests, scenario scripts, and (where a display can be
# had) the windowed smoke test. Installs the Debian packages first. Pass --asan to also run the
# whole suite under the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# The sources are in the house format (scripts/format.sh rewrites them into it).
bash scripts/format.sh --check

jobs=$(nproc 2>/dev/null || echo 2)
run_suite() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
}

run_suite release
if [ "${1:-}" = "--asan" ] || [ "${VELMORA_ASAN:-0}" = "1" ]; then
  run_suite asan
fi
