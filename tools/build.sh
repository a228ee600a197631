#!/usr/bin/env bash
# Configures and builds one build tree. Usage: tools/build.sh <dir> <build type> [cmake args...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"; type="$2"; shift 2
# The compiler cache lives in ccache's own folder (~/.cache/ccache), so every
# clone on the machine shares it. Paths under the checkout are hashed relative
# to it, and debug information names the checkout as ".", so a second clone in
# another folder hits the entries the first one made.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
prefix_map="-ffile-prefix-map=$root=."
jobs="${FERROWICK_JOBS:-$(nproc)}"
if [ ! -f "$dir/build.ninja" ]; then
  echo "[build] configuring $dir ($type)"
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
    "-DFERROWICK_PREFIX_MAP=$prefix_map" "$@"
else
  cmake -S "$root" -B "$dir" "-DFERROWICK_PREFIX_MAP=$prefix_map" "$@" >/dev/null
fi
echo "[build] building $dir with $jobs jobs"
cmake --build "$dir" -j "$jobs"
