#!/usr/bin/env bash
# Configures and builds one build tree. Usage: tools/build.sh <dir> <build type> [cmake args...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"; type="$2"; shift 2
export CCACHE_DIR="${CCACHE_DIR:-$root/.ccache}"
jobs="${FERROWICK_JOBS:-$(nproc)}"
if [ ! -f "$dir/build.ninja" ]; then
  echo "[build] configuring $dir ($type)"
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@"
else
  cmake -S "$root" -B "$dir" "$@" >/dev/null
fi
echo "[build] building $dir with $jobs jobs"
cmake --build "$dir" -j "$jobs"
