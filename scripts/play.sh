#!/usr/bin/env bash
# Builds Velmora and starts the game. Installs the Debian packages first.
# Any arguments go to the game (see `velmora --help`).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target velmora
exec build/release/src/app/velmora "$@"
