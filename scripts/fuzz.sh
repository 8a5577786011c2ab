#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer under the address and undefined-behaviour
# sanitizers (the fuzz preset) and runs each for a given time:
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]     default: 600 seconds each, every target
#   bash scripts/fuzz.sh 0                         replays the corpora once and stops
#
# Targets: level_loader car_loader settings script_parser store_open. Each grows its corpus in
# build/fuzz/corpus/TARGET from the shipped files (assets, scenario scripts) and fuzz/corpus/TARGET.
# An input that crashes is written to fuzz/regressions/TARGET/: commit it with the fix, and the
# test command replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
shift || true
bash scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(level_loader car_loader settings script_parser store_open)
fi

failed=()
for target in "${targets[@]}"; do
  seeds=$(awk -v t="$target" '$1 == t { $1 = ""; print }' build/fuzz/fuzz/seeds.txt)
  corpus=build/fuzz/corpus/$target
  regressions=fuzz/regressions/$target
  mkdir -p "$corpus" "$regressions"
  # shellcheck disable=SC2086
  dirs=("$corpus" $seeds fuzz/corpus/$target "$regressions")
  existing=()
  for d in "${dirs[@]}"; do [ -d "$d" ] && existing+=("$d"); done
  if [ "$seconds" -eq 0 ]; then
    mode=(-runs=0)
  else
    mode=(-max_total_time="$seconds")
  fi
  echo "== $target: ${mode[*]}"
  if ! "build/fuzz/fuzz/velmora_fuzz_$target" "${mode[@]}" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$regressions/" "${existing[@]}"; then
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: inputs that fail were kept in fuzz/regressions/ for: ${failed[*]}"
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran without a failure"
