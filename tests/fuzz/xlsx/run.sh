#!/usr/bin/env bash
# Runs the workbook fuzz target for a while on the committed seeds.
# Usage: tests/fuzz/xlsx/run.sh <fuzz build dir> [seconds]
# New interesting inputs go to <build dir>/fuzz-corpus/xlsx; crashes to
# <build dir>/fuzz-artifacts/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"; secs="${2:-60}"
mkdir -p "$build/fuzz-artifacts" "$build/fuzz-corpus/xlsx"
echo "[fuzz] xlsx for ${secs}s"
status=0
if ! "$build/tests/fuzz/xlsx/fuzz_xlsx" -max_total_time="$secs" -rss_limit_mb=2048 -timeout=20 -max_len=262144 \
    -artifact_prefix="$build/fuzz-artifacts/xlsx-" -print_final_stats=1 \
    "$build/fuzz-corpus/xlsx" "$here/corpus" 2>"$build/fuzz-xlsx.log"; then
  echo "[fuzz] xlsx FAILED (see $build/fuzz-xlsx.log)"; status=1
fi
grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/fuzz-xlsx.log" || true
exit $status
