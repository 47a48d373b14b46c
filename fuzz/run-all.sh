#!/usr/bin/env bash
# Runs every fuzz target built in BUILD for SECONDS each (0: only replay the
# saved corpus once, the smoke run). New inputs go to a scratch folder, so the
# corpus in the repository changes only by hand.
set -euo pipefail
build=${1:?build folder}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
status=0
for bin in "$build"/fuzz/*/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin"); area=${name#fuzz_}
  corpus="$here/$area/corpus"
  scratch=$(mktemp -d)
  if [ "$seconds" = 0 ]; then
    args=(-runs=0 "$corpus")
  else
    args=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$scratch/" "$scratch" "$corpus")
  fi
  echo "== $name"
  if ! "$bin" "${args[@]}" >"$scratch/log" 2>&1; then
    status=1
    tail -n 30 "$scratch/log"
    ls "$scratch" | grep -E '^(crash|leak|timeout|oom)-' | sed "s|^|artifact: $scratch/|" || true
  else
    grep -E '^(stat::number_of_executed_units|Done|#[0-9]+ *DONE)' "$scratch/log" || tail -n 2 "$scratch/log"
  fi
  [ $status = 0 ] && rm -rf "$scratch"
done
exit $status
