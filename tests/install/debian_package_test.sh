#!/usr/bin/env bash
# The Debian package, as scripts/package-deb.sh makes it (CPack's DEB generator over the install
# rules), unpacked into a scratch root: the game starts from it and finds its assets there.
# Usage: debian_package_test.sh BUILD_DIR
set -uo pipefail
build=$1
command -v dpkg-deb >/dev/null || { echo "dpkg-deb missing: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; echo "FAILED: cpack"; exit 1; }
deb=$(ls "$work"/out/velmora_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAILED: no package made"; exit 1; }
info=$(dpkg-deb --info "$deb")
for field in "Package: velmora" "Section: games" "Depends: .*libsdl2-2.0-0"; do
  grep -q "$field" <<<"$info" || { echo "FAILED: the package's control has no $field"; exit 1; }
done
# The game mixes its own sound: the package needs SDL's audio device, not SDL_mixer.
! grep -q "Depends: .*mixer" <<<"$info" || { echo "FAILED: the package depends on a mixer library: $(grep Depends <<<"$info")"; exit 1; }
dpkg-deb -x "$deb" "$work/root" || { echo "FAILED: dpkg-deb -x"; exit 1; }
mkdir -p "$work/elsewhere"
out=$(cd "$work/elsewhere" && env -u VELMORA_ASSETS XDG_DATA_DIRS=/nonexistent \
  "$work/root/usr/bin/velmora" --headless --seconds 8 --data-dir "$work/data" --verbose 2>&1)
grep -qF "assets: $work/root/usr/share/velmora/assets" <<<"$out" || { echo "FAILED: assets: $(grep assets <<<"$out")"; exit 1; }
grep -q "ran 8 s headless; scene MainMenu" <<<"$out" || { echo "FAILED: $(tail -3 <<<"$out")"; exit 1; }
for f in usr/share/applications/org.velmora.Velmora.desktop usr/share/icons/hicolor/512x512/apps/org.velmora.Velmora.png \
  usr/share/man/man6/velmora.6.gz usr/share/metainfo/org.velmora.Velmora.metainfo.xml; do
  [ -e "$work/root/$f" ] || { echo "FAILED: not packaged: $f"; exit 1; }
done
echo "debian package: $(basename "$deb") unpacked and started"
