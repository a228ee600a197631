#!/usr/bin/env bash
# tests/fuzz/run.sh on stand-in fuzz programs: a run that meets only the
# known libfreexl fault in a child is clean and counts it; a sanitizer
# report of our own code in a child fails the target even when the program
# ended well; a crash fails it; the script exits non-zero when any failed.
set -uo pipefail
run="$(cd "$(dirname "$0")/.." && pwd)/run.sh"
build="$(mktemp -d "${TMPDIR:-/tmp}/ferrowick-runsh.XXXXXX")"
trap 'rm -rf "$build"' EXIT
failures=0

# A stand-in program: prints Text, libFuzzer's final statistics, exits Status.
program() {
  local name="$1" text="$2" status="$3"
  mkdir -p "$build/tests/fuzz/x"
  cat >"$build/tests/fuzz/x/fuzz_x_$name" <<SCRIPT
#!/usr/bin/env bash
printf '%b' '$text'
echo 'stat::number_of_executed_units: 42'
echo 'stat::peak_rss_mb: 7'
exit $status
SCRIPT
  chmod +x "$build/tests/fuzz/x/fuzz_x_$name"
}

# Runs the script on one target; checks its exit status and summary line.
expect() {
  local target="$1" status="$2" pattern="$3" out got
  out=$("$run" "$build" 1 1 "$target" 2>&1)
  got=$?
  if [ "$got" -ne "$status" ] || ! grep -qE "$pattern" <<<"$out"; then
    echo "FAILED: $target: exit $got (expected $status), output:"
    echo "$out"
    failures=$((failures + 1))
  fi
}

program known 'known libfreexl fault in a child process: AddressSanitizer: stack-buffer-underflow at #1 0x1 (/lib/libfreexl.so.1+0x253d)\nknown libfreexl fault in a child process: AddressSanitizer: SEGV at #0 0x2 (/lib/libfreexl.so.1+0x10)\n' 0
program ours 'a child process died by a sanitizer report:\n==7==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x1\n' 0
program unseen '==9==ERROR: AddressSanitizer: heap-use-after-free on address 0x2\n' 0
program crash '==5== ERROR: libFuzzer: deadly signal\n' 1
program quiet '' 0

expect x_known 0 'x_known .*executions=42 .*known_faults=2 +clean'
expect x_ours 1 'x_ours .*FAILED \(a sanitizer report in a child process'
expect x_unseen 1 'x_unseen .*FAILED \(a sanitizer report in a child process'
expect x_crash 1 'x_crash .*FAILED \(exit 1'
expect x_quiet 0 'x_quiet .*known_faults=0 +clean'
# Several targets: one failure makes the whole run fail.
out=$("$run" "$build" 1 2 x_quiet x_ours x_known 2>&1)
if [ $? -eq 0 ]; then
  echo "FAILED: a run with a failing target exited 0:"
  echo "$out"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "run.sh: all cases as expected"
exit $((failures > 0))
