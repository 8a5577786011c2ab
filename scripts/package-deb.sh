#!/usr/bin/env bash
# Builds the Debian package of the game from the release build: build/release/velmora_<version>_<arch>.deb.
# Installs as any package does (sudo apt install ./build/release/velmora_*.deb); the game then
# lives in /usr/bin/velmora, /usr/share/velmora and the desktop's menu.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-6}" --target velmora
(cd build/release && cpack -G DEB)
ls build/release/velmora_*.deb
