#!/usr/bin/env bash
# Runs every fuzz target of the data-aware library for a while on the
# committed seeds. Usage: tests/fuzz/qx/run.sh <fuzz build dir> [seconds per target]
# New inputs go to <build dir>/fuzz-corpus/qx-<target>; crashes to
# <build dir>/fuzz-artifacts/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"; secs="${2:-60}"
dir="$build/tests/fuzz/qx"
mkdir -p "$build/fuzz-artifacts"
status=0
for t in text scanners lists bitmap; do
  mkdir -p "$build/fuzz-corpus/qx-$t"
  echo "[fuzz] qx $t for ${secs}s"
  if ! FERROWICK_UI=headless "$dir/fuzz_qx_$t" -max_total_time="$secs" -rss_limit_mb=2048 -timeout=10 \
      -artifact_prefix="$build/fuzz-artifacts/qx-$t-" -print_final_stats=1 \
      "$build/fuzz-corpus/qx-$t" "$here/corpus/$t" 2>"$build/fuzz-qx-$t.log"; then
    echo "[fuzz] qx $t FAILED (see $build/fuzz-qx-$t.log)"; status=1
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/fuzz-qx-$t.log" || true
done
exit $status
