#!/usr/bin/env bash
# Fails (exit 1, printing what clang-format would change) when a C++ line
# that this change touched is not formatted as .clang-format says. Only the
# changed lines are looked at, never the whole tree: the tree keeps lines
# from before the rule, and a file is reformatted only where it is edited.
#
# The change is the working tree against a base, found in this order:
#   1. FERROWICK_FORMAT_BASE, when set (any commit name git knows);
#   2. the merge base with main (origin/main, then main), when the current
#      commit is not on it already: a branch's whole work;
#   3. the current commit's parent: on main itself, as in a fresh CI clone,
#      the last commit's changes (all that a merge brought, for a merge);
#   4. none (a root commit, or a shallow clone whose origin cannot give the
#      parent): nothing is checked.
# Renamed files count only for the lines that changed in them, so moving a
# file never asks for it to be reformatted whole. ./test.sh runs this under
# CI=true before the build.
set -euo pipefail
cd "$(dirname "$0")/.."

head="$(git rev-parse --verify -q HEAD || true)"
base=""
if [ -n "${FERROWICK_FORMAT_BASE:-}" ]; then
  base="$(git rev-parse --verify -q "${FERROWICK_FORMAT_BASE}^{commit}")" || {
    echo "[format] FERROWICK_FORMAT_BASE=$FERROWICK_FORMAT_BASE names no commit" >&2
    exit 2
  }
elif [ -n "$head" ]; then
  for ref in origin/main main; do
    if git rev-parse --verify -q "$ref^{commit}" >/dev/null; then
      mb="$(git merge-base HEAD "$ref" || true)"
      if [ -n "$mb" ] && [ "$mb" != "$head" ]; then
        base="$mb"
        break
      fi
    fi
  done
  if [ -z "$base" ] && [ "$(git rev-parse --is-shallow-repository)" = true ] &&
    ! git rev-parse --verify -q 'HEAD^1^{commit}' >/dev/null; then
    # A shallow clone: fetch the parent if the origin can give it.
    git fetch -q --deepen=1 origin 2>/dev/null || true
  fi
  if [ -z "$base" ]; then base="$(git rev-parse --verify -q 'HEAD^1^{commit}' || true)"; fi
fi
if [ -z "$base" ]; then
  echo "[format] no base commit to compare with: nothing checked"
  exit 0
fi

echo "[format] checking the lines changed since $(git rev-parse --short "$base")"
changes="$(git diff -M -U0 --no-color --no-ext-diff --diff-filter=ACMR "$base" -- \
  '*.h' '*.hpp' '*.c' '*.cc' '*.cpp' '*.cxx')"
[ -n "$changes" ] || {
  echo "[format] no C++ line changed"
  exit 0
}
fixes="$(printf '%s\n' "$changes" | clang-format-diff-14 -p1 -iregex '.*\.(h|hpp|c|cc|cpp|cxx)')"
if [ -n "$fixes" ]; then
  printf '%s\n' "$fixes"
  short="$(git rev-parse --short "$base")"
  echo "[format] changed lines are not formatted as .clang-format says; to format them:" >&2
  echo "[format]   git diff -M -U0 $short | clang-format-diff-14 -p1 -i" >&2
  exit 1
fi
echo "[format] changed lines formatted"
