#!/usr/bin/env bash
# Formats the C++ sources in the house format (.clang-format): `scripts/format.sh` rewrites every
# tracked source file in place; `scripts/format.sh --check` changes nothing and fails, naming the
# files, when one is not in the format. The test command runs the check.
set -euo pipefail
cd "$(dirname "$0")/.."

format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null 2>&1; then
  echo "format: $format not found (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  bad=()
  for f in "${files[@]}"; do
    "$format" --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
  done
  if [ ${#bad[@]} -gt 0 ]; then
    printf 'format: not in the house format (run scripts/format.sh):\n' >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
  fi
  echo "format: ${#files[@]} files in the house format"
else
  "$format" -i "${files[@]}"
  echo "format: ${#files[@]} files formatted"
fi
