#!/usr/bin/env bash
# Runs the previewer's hand-over fuzz target for a while on the committed seeds.
# Usage: tests/fuzz/rptpreview/run.sh <fuzz build dir> [seconds]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"; secs="${2:-60}"
mkdir -p "$build/fuzz-artifacts" "$build/fuzz-corpus/rptpreview"
echo "[fuzz] rptpreview for ${secs}s"
status=0
if ! "$build/tests/fuzz/rptpreview/fuzz_rptpreview" -max_total_time="$secs" -rss_limit_mb=2048 -timeout=20 \
    -max_len=65536 -artifact_prefix="$build/fuzz-artifacts/rptpreview-" -print_final_stats=1 \
    "$build/fuzz-corpus/rptpreview" "$here/corpus" 2>"$build/fuzz-rptpreview.log"; then
  echo "[fuzz] rptpreview FAILED (see $build/fuzz-rptpreview.log)"; status=1
fi
grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/fuzz-rptpreview.log" || true
exit $status
