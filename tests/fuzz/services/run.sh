#!/usr/bin/env bash
# Runs every fuzz target of the string grid services on its committed
# seeds. Usage: tests/fuzz/services/run.sh <fuzz build dir> [seconds per target]
# New interesting inputs go to <build dir>/fuzz-corpus/services-<target>;
# crashes to <build dir>/fuzz-artifacts/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"; secs="${2:-60}"
dir="$build/tests/fuzz/services"
mkdir -p "$build/fuzz-artifacts"
status=0
for t in csv fixed; do
  mkdir -p "$build/fuzz-corpus/services-$t"
  echo "[fuzz] $t for ${secs}s"
  if ! "$dir/fuzz_services_$t" -max_total_time="$secs" -rss_limit_mb=2048 -timeout=10 -max_len=4096 \
      -artifact_prefix="$build/fuzz-artifacts/services-$t-" -print_final_stats=1 \
      "$build/fuzz-corpus/services-$t" "$here/corpus/$t" 2>"$build/fuzz-services-$t.log"; then
    echo "[fuzz] $t FAILED (see $build/fuzz-services-$t.log)"; status=1
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/fuzz-services-$t.log" || true
done
exit $status
