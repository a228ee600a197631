#!/usr/bin/env bash
# Builds Ferrowick in release mode and starts it (installing what is missing).
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
cd "$root"
echo "[run] checking packages"
tools/install-deps.sh
if [ -x tools/start-firebird.sh ]; then tools/start-firebird.sh; fi
tools/build.sh build/release Release -DFERROWICK_TESTS=OFF -DFERROWICK_BENCH=OFF
exe=build/release/app/Ferrowick
if [ -x tools/prepare-data.sh ]; then tools/prepare-data.sh "$(dirname "$exe")"; fi
echo "[run] starting $exe"
exec "$exe" "$@"
