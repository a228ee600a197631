#!/usr/bin/env bash
# Builds everything and runs every test through ctest; non-zero on failure.
# FERROWICK_SANITIZE=1 builds and tests with AddressSanitizer + UBSan instead.
# Under CI=true it first fails when a changed line is not formatted as
# .clang-format says (tools/check-format.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
cd "$root"
echo "[test] checking packages"
tools/install-deps.sh
if [ "${CI:-}" = true ]; then tools/check-format.sh; fi
if [ -x tools/start-firebird.sh ]; then tools/start-firebird.sh; fi
if [ "${FERROWICK_SANITIZE:-0}" = 1 ]; then
  dir=build/asan; tools/build.sh "$dir" Debug -DFERROWICK_SANITIZE=ON -DFERROWICK_BENCH=OFF
else
  # Line tables only: enough for a failing test's backtrace, and much less
  # to compile and link than full debug information.
  dir=build/test; tools/build.sh "$dir" RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
fi
echo "[test] running tests"
jobs="${FERROWICK_JOBS:-$(nproc)}"
ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
echo "[test] all tests passed"
