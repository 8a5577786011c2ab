#!/usr/bin/env bash
# Installs the build into a scratch prefix and plays the installed game headless from another
# folder, with nothing pointing at the source tree: it must find its own assets beside itself,
# also after the whole prefix moved. The desktop file and metainfo are checked where the
# validators are installed.
# Usage: install_test.sh BUILD_DIR
set -uo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAILED: cmake --install"
  exit 1
fi

prefix=$work/prefix
for f in bin/velmora share/velmora/assets/fonts/DejaVuSans.ttf share/velmora/assets/fonts/LICENSE \
  share/velmora/assets/levels/stunt_01.json share/applications/org.velmora.Velmora.desktop \
  share/metainfo/org.velmora.Velmora.metainfo.xml share/icons/hicolor/48x48/apps/org.velmora.Velmora.png \
  share/icons/hicolor/256x256/apps/org.velmora.Velmora.png share/man/man6/velmora.6.gz share/doc/velmora/LICENSE; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done

# run PREFIX: the installed game headless from a folder of its own, with no hint where assets are.
run() {
  local p=$1
  mkdir -p "$work/elsewhere"
  (cd "$work/elsewhere" && env -u VELMORA_ASSETS XDG_DATA_DIRS=/nonexistent XDG_STATE_HOME="$work/state" \
    "$p/bin/velmora" --headless --seconds 8 --data-dir "$work/data-$(basename "$p")" --verbose 2>&1)
}
out=$(run "$prefix")
grep -qF "assets: $prefix/share/velmora/assets" <<<"$out" || fail "the installed game did not use its own assets: $(grep assets <<<"$out")"
grep -q "ran 8 s headless; scene MainMenu" <<<"$out" || fail "the installed game did not reach the menu: $(tail -3 <<<"$out")"

mv "$prefix" "$work/moved"
out=$(run "$work/moved")
grep -qF "assets: $work/moved/share/velmora/assets" <<<"$out" || fail "the moved game did not find its assets: $(grep assets <<<"$out")"

# Through XDG_DATA_DIRS when the binary sits somewhere else.
mkdir -p "$work/bin"
cp "$work/moved/bin/velmora" "$work/bin/"
out=$(cd "$work/elsewhere" && env -u VELMORA_ASSETS XDG_DATA_DIRS="/nonexistent:$work/moved/share" \
  "$work/bin/velmora" --headless --seconds 1 --data-dir "$work/data-xdg" --verbose 2>&1)
grep -qF "assets: $work/moved/share/velmora/assets" <<<"$out" ||
  fail "XDG_DATA_DIRS was not searched: $(grep assets <<<"$out")"

if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$work/moved/share/metainfo/org.velmora.Velmora.metainfo.xml" >"$work/as.log" 2>&1 ||
    { cat "$work/as.log"; fail "metainfo does not validate"; }
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/moved/share/applications/org.velmora.Velmora.desktop" || fail "desktop file does not validate"
fi

[ "$failures" -eq 0 ] && echo "install: all checks passed"
exit "$failures"
