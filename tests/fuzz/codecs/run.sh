#!/usr/bin/env bash
# Runs every codec fuzz target for a while on the committed seeds.
# Usage: tests/fuzz/codecs/run.sh <fuzz build dir> [seconds per target]
# New interesting inputs go to <build dir>/fuzz-corpus/<format>; crashes to
# <build dir>/fuzz-artifacts/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"; secs="${2:-60}"
dir="$build/tests/fuzz/codecs"
mkdir -p "$build/fuzz-artifacts"
status=0
for f in bmp ico jpeg png gif; do
  mkdir -p "$build/fuzz-corpus/$f"
  echo "[fuzz] $f for ${secs}s"
  if ! "$dir/fuzz_codecs_$f" -max_total_time="$secs" -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$build/fuzz-artifacts/$f-" -print_final_stats=1 \
      "$build/fuzz-corpus/$f" "$here/corpus/$f" 2>"$build/fuzz-$f.log"; then
    echo "[fuzz] $f FAILED (see $build/fuzz-$f.log)"; status=1
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/fuzz-$f.log" || true
done
exit $status
