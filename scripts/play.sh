#!/usr/bin/env bash
# Builds Velmora and starts the game. Installs the Debian packages first.
# Any arguments go to the game (see `velmora --help`).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target velmora
# Until the menu arrives, the demo track is what there is to play.
if [ $# -eq 0 ]; then set -- --scene Demo; fi
exec build/release/src/app/velmora "$@"
