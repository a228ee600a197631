#!/usr/bin/env bash
# Prepares the data beside a built program: creates data/morvek.fdb (the
# database the built-in connection settings name, reached through the local
# Firebird server as "localhost:<program folder>data/morvek.fdb") with the
# base schema and sample rows when it is missing. Idempotent: an existing
# database is left as it is (the program brings its schema up to date when
# it connects).
#
#   tools/prepare-data.sh <program folder>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 <program folder>" >&2
  exit 2
fi
dir="$(cd "$1" && pwd)"
db="$dir/data/morvek.fdb"

if [ -e "$db" ]; then
  echo "[data] $db exists"
  exit 0
fi

# The server opens the file as its own user, so every folder above it must
# let that user through.
if [ "$(id -u)" -eq 0 ] && id firebird >/dev/null 2>&1; then
  p="$dir"
  while [ "$p" != "/" ]; do
    if ! runuser -u firebird -- test -x "$p" 2>/dev/null; then
      echo "[data] the Firebird server (user firebird) cannot enter $p; give it search rights (chmod o+x)" >&2
      exit 1
    fi
    p="$(dirname "$p")"
  done
fi

"$here/create-morvek-db.sh" "localhost:$db"
