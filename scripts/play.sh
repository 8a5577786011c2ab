#!/usr/bin/env bash
# Builds Velmora and starts the game at its splash screen. Installs the Debian packages first.
# Any arguments go to the game (see `velmora --help`). Without a display to open a window on,
# it says so and shows a headless demo instead: the autopilot drives stunt level 1.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target velmora
game=build/release/src/app/velmora
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "velmora: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window can open."
  echo "velmora: playing a headless demo instead."
  exec "$game" --demo
fi
exec "$game" "$@"
