#!/usr/bin/env bash
# Runs every fuzz target of the grid rendering library on its committed
# seeds. Usage: tests/fuzz/render/run.sh <fuzz build dir> [seconds per target]
# New interesting inputs go to <build dir>/fuzz-corpus/render-<target>;
# crashes to <build dir>/fuzz-artifacts/. FUZZ_TARGETS="gif markup" runs only those.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"; secs="${2:-60}"
dir="$build/tests/fuzz/render"
mkdir -p "$build/fuzz-artifacts"
status=0
for t in ${FUZZ_TARGETS:-filter numbers widetext delimited markup clipboard gif drawmarkup dropdata picaddress}; do
  mkdir -p "$build/fuzz-corpus/render-$t"
  echo "[fuzz] $t for ${secs}s"
  if ! "$dir/fuzz_render_$t" -max_total_time="$secs" -rss_limit_mb=2048 -timeout=10 -max_len=4096 \
      -artifact_prefix="$build/fuzz-artifacts/render-$t-" -print_final_stats=1 \
      "$build/fuzz-corpus/render-$t" "$here/corpus/$t" 2>"$build/fuzz-render-$t.log"; then
    echo "[fuzz] $t FAILED (see $build/fuzz-render-$t.log)"; status=1
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/fuzz-render-$t.log" || true
done
exit $status
