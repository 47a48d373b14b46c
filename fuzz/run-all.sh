#!/usr/bin/env bash
# Runs every fuzz target built in BUILD for SECONDS each (0: only replay the
# saved corpus once, the smoke run). New inputs go to a scratch folder, so the
# corpus in the repository changes only by hand.
#
# A target fails when it exits with an error or when its log holds a sanitizer
# report (a report that did not stop the run is a failure all the same). The
# scratch folder of every failed target, its log and artifacts, is kept and
# named at the end; those of clean runs are removed.
set -euo pipefail
build=${1:?build folder}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
report='runtime error:|ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|MemorySanitizer|libFuzzer)'
kept=()
for bin in "$build"/fuzz/*/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin"); area=${name#fuzz_}
  corpus="$here/$area/corpus"
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/$name.XXXXXX")
  if [ "$seconds" = 0 ]; then
    args=(-runs=0 "$corpus")
  else
    args=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$scratch/" "$scratch" "$corpus")
  fi
  echo "== $name"
  failed=0
  "$bin" "${args[@]}" >"$scratch/log" 2>&1 || failed=1
  grep -qE "$report" "$scratch/log" && failed=1
  if [ $failed = 1 ]; then
    tail -n 30 "$scratch/log"
    ls "$scratch" | grep -E '^(crash|leak|timeout|oom|slow-unit)-' | sed "s|^|artifact: $scratch/|" || true
    kept+=("$scratch/log")
  else
    grep -E '^(stat::number_of_executed_units|Done|#[0-9]+ *DONE)' "$scratch/log" || tail -n 2 "$scratch/log"
    rm -rf "$scratch"
  fi
done
if [ ${#kept[@]} -gt 0 ]; then
  echo "failed targets; their logs are kept:"
  printf '  %s\n' "${kept[@]}"
  exit 1
fi
