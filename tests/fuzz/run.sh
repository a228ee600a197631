#!/usr/bin/env bash
# Runs the fuzz targets of a fuzzing build for a while each, on their seeds
# and kept regression inputs, with AddressSanitizer and UBSan stopping at the
# first report.
#
# Usage: tests/fuzz/run.sh <fuzz build dir> [seconds per target] [parallel runs] [target...]
# (default: 60 seconds, 1 at a time, every target). A target is named as its
# program without "fuzz_" (text_ini, codecs_bmp, xlsx, ...).
#
# Per target, new inputs go to <build dir>/fuzz-corpus/<target>/, a crashing
# input to <build dir>/fuzz-artifacts/<target>-*, the log to
# <build dir>/fuzz-<target>.log; a summary line per target (executions,
# seconds, peak memory, known library faults, status) is printed and
# appended to <build dir>/fuzz-summary.txt. Extra libFuzzer options:
# FUZZ_OPTIONS.
#
# Child processes (the .xls reader runs libfreexl in one): a child's
# sanitizer report in our own code makes the parent abort, which libFuzzer
# takes for a crash of the target. One whose first frame lies in the
# library known to be faulty is counted apart ("known libfreexl fault in a
# child process" lines: known_faults=N) and is no failure. Any other
# sanitizer report in the log of a run that ended well fails the target too:
# no report goes unseen. The script exits non-zero when any target failed.
set -uo pipefail
if [ $# -lt 1 ]; then
  sed -n '6,8p' "$0" >&2; exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"; secs="${2:-60}"; parallel="${3:-1}"; shift $(( $# < 3 ? $# : 3 ))
bin="$build/tests/fuzz"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
export FERROWICK_UI=headless

# The programs: fuzz_<folder>_<name>, or fuzz_<name> when both are one word,
# in <build dir>/tests/fuzz/<folder>/ (ferrowick_fuzz_group).
programs() { find "$bin" -mindepth 2 -maxdepth 2 -type f -perm -u+x -name 'fuzz_*' | sort; }
target_of() { local p; p="$(basename "$1")"; echo "${p#fuzz_}"; }
# <name> of the program: its seeds are <folder>/corpus/<name>/, its kept
# inputs <folder>/regressions/<name>/.
target_name() {
  local folder prog; folder="$(basename "$(dirname "$1")")"; prog="$(basename "$1")"
  prog="${prog#fuzz_}"
  if [ "$prog" = "$folder" ]; then echo "$folder"; else echo "${prog#${folder}_}"; fi
}

declare -A program_of
while IFS= read -r p; do program_of["$(target_of "$p")"]="$p"; done < <(programs)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(printf '%s\n' "${!program_of[@]}" | sort)
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "[fuzz] no fuzz programs below $bin: build the target fuzz_all of a build with -DFERROWICK_FUZZ=ON" >&2
  exit 1
fi

run_one() {
  local target="$1" prog="$2" folder name inputs=() d start end status log execs rss verdict=clean
  folder="$(basename "$(dirname "$prog")")"; name="$(target_name "$prog")"
  for d in "$here/$folder/corpus/$name" "$here/$folder/regressions/$name"; do
    [ -d "$d" ] && inputs+=("$d")
  done
  mkdir -p "$build/fuzz-corpus/$target" "$build/fuzz-artifacts"
  log="$build/fuzz-$target.log"
  start=$(date +%s)
  # -timeout: one input may take at most 10 seconds; -rss_limit_mb and
  # -malloc_limit_mb: at most 2 GiB in all, 1 GiB in one allocation.
  # shellcheck disable=SC2086
  "$prog" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -artifact_prefix="$build/fuzz-artifacts/$target-" -print_final_stats=1 ${FUZZ_OPTIONS:-} \
    "$build/fuzz-corpus/$target" "${inputs[@]}" >"$log" 2>&1
  status=$?
  end=$(date +%s)
  execs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
  rss=$(grep -E '^stat::peak_rss_mb' "$log" | awk '{print $2}')
  known=$(grep -cE '^known [^ ]+ fault in a child process: ' "$log")
  if [ $status -ne 0 ]; then
    verdict="FAILED (exit $status, see $log)"
  elif grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error: |died by a sanitizer report' "$log"; then
    verdict="FAILED (a sanitizer report in a child process, see $log)"
    status=1
  fi
  printf '%-24s executions=%-10s seconds=%-5s peak_rss_mb=%-5s known_faults=%-5s %s\n' "$target" "${execs:-?}" \
    "$((end - start))" "${rss:-?}" "$known" "$verdict" | tee -a "$build/fuzz-summary.txt"
  return $status
}

status=0
running=0
for t in "${targets[@]}"; do
  prog="${program_of[$t]:-}"
  if [ -z "$prog" ]; then
    echo "[fuzz] no program for $t below $bin (known: ${!program_of[*]})" >&2; status=1; continue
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
