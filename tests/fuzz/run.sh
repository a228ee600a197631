#!/usr/bin/env bash
# Runs fuzz targets for a while each, on their seeds and kept regression
# inputs, with AddressSanitizer and UBSan stopping at the first report.
# Usage: tests/fuzz/run.sh <fuzz build dir> [seconds per target] [parallel runs] [target...]
# (default: 60 seconds, 1 at a time, every target). Per target, new inputs
# go to <build dir>/fuzz-corpus/<target>/, a crashing input to
# <build dir>/fuzz-artifacts/<target>-*, the log to <build dir>/fuzz-<target>.log;
# a summary line per target (executions, seconds, peak memory, status) is
# printed and appended to <build dir>/fuzz-summary.txt.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"; secs="${2:-60}"; parallel="${3:-1}"; shift $(( $# < 3 ? $# : 3 ))
bin="$build/tests/fuzz"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
export FERROWICK_UI=headless

# A target is a program fuzz_<name> anywhere below <build dir>/tests/fuzz.
program_of() { find "$bin" -type f -perm -u+x -name "fuzz_$1" | head -n 1; }
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  while IFS= read -r p; do
    n="$(basename "$p")"; targets+=("${n#fuzz_}")
  done < <(find "$bin" -type f -perm -u+x -name 'fuzz_*' | sort)
fi

# Its inputs: for the targets of FuzzTarget.h (programs directly in
# <build>/tests/fuzz), <group>/corpus/<name>/ and <group>/regressions/<name>/
# of the groups without a build file of their own; for a program of a folder
# with one (<build>/tests/fuzz/<dir>/), <dir>/corpus/<rest>/ when it is named
# fuzz_<dir>_<rest>, else <dir>/corpus/.
inputs_of() {
  local name="$1" prog="$2" dir d
  dir="$(dirname "${prog#$bin/}")"
  if [ "$dir" = . ]; then
    for d in "$here"/*/corpus/"$name" "$here"/*/regressions/"$name"; do
      [ -d "$d" ] && [ ! -f "$d/../../CMakeLists.txt" ] && echo "$d"
    done
  else
    if [ -d "$here/$dir/corpus/${name#${dir}_}" ] && [ "$name" != "${name#${dir}_}" ]; then
      echo "$here/$dir/corpus/${name#${dir}_}"
    elif [ -d "$here/$dir/corpus" ]; then
      echo "$here/$dir/corpus"
    fi
  fi
}

run_one() {
  local name="$1" prog="$2" seeds=() start end status log execs rss
  mapfile -t seeds < <(inputs_of "$name" "$prog")
  mkdir -p "$build/fuzz-corpus/$name" "$build/fuzz-artifacts"
  log="$build/fuzz-$name.log"
  start=$(date +%s)
  # -timeout: one input may take at most 5 seconds; -rss_limit_mb and
  # -malloc_limit_mb: at most 2 GiB in all, 1 GiB in one allocation.
  "$prog" -max_total_time="$secs" -timeout=5 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -artifact_prefix="$build/fuzz-artifacts/$name-" -print_final_stats=1 \
    "$build/fuzz-corpus/$name" "${seeds[@]}" >"$log" 2>&1
  status=$?
  end=$(date +%s)
  execs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
  rss=$(grep -E '^stat::peak_rss_mb' "$log" | awk '{print $2}')
  local verdict=clean
  [ $status -ne 0 ] && verdict="FAILED (exit $status, see $log)"
  printf '%-18s executions=%-10s seconds=%-5s peak_rss_mb=%-5s %s\n' "$name" "${execs:-?}" "$((end - start))" \
    "${rss:-?}" "$verdict" | tee -a "$build/fuzz-summary.txt"
  return $status
}

status=0
running=0
for t in "${targets[@]}"; do
  prog="$(program_of "$t")"
  if [ -z "$prog" ]; then
    echo "[fuzz] no program fuzz_$t below $bin (build the fuzz programs)"; status=1; continue
  fi
  echo "[fuzz] $t for ${secs}s"
  run_one "$t" "$prog" &
  running=$((running + 1))
  if [ $running -ge "$parallel" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ $running -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
