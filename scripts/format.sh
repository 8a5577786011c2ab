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

mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  jobs=$(nproc 2>/dev/null || echo 2)
  if ! out=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 16 "$format" --dry-run -Werror 2>&1); then
    echo "format: not in the house format (run scripts/format.sh):" >&2
    printf '%s\n' "$out" | grep -E '^[^ ].*: error:' | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
    exit 1
  fi
  echo "format: ${#files[@]} files in the house format"
else
  "$format" -i "${files[@]}"
  echo "format: ${#files[@]} files formatted"
fi
