#!/usr/bin/env bash
# Creates a fresh morvek database (UTF8, dialect 3) with the base schema of
# app/BaseSchema.sql and the sample rows of app/BaseSamples.sql.
#
#   tools/create-morvek-db.sh <path or host:path> [--no-samples]
#
# "host:path" goes through that Firebird server (for localhost the folder is
# created and opened to the server's user); a plain path is created by the
# embedded engine of isql-fb (root or the firebird group). Logs in as SYSDBA
# with the project's password (tools/firebird-env.sh). Idempotent: an
# existing local database file is left alone. A database whose schema script
# fails is dropped again, so no half-made database remains.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
# shellcheck source=tools/firebird-env.sh
. "$here/firebird-env.sh"

log() { echo "[morvek-db] $*"; }

if [ $# -lt 1 ] || [ -z "$1" ]; then
  echo "usage: $0 <path or host:path> [--no-samples]" >&2
  exit 2
fi
target="$1"
samples=1
if [ "${2:-}" = "--no-samples" ]; then samples=0; fi

if ! command -v isql-fb >/dev/null; then
  log "isql-fb is missing (package firebird3.0-utils; tools/start-firebird.sh installs it)"
  exit 1
fi

# The file behind the target, when it is on this machine.
host=""
path="$target"
case "$target" in
  /*) ;;
  *:*) host="${target%%:*}"; path="${target#*:}" ;;
esac
local_file=""
case "$host" in
  "" | localhost | 127.0.0.1) local_file="$path" ;;
esac

if [ -n "$local_file" ]; then
  case "$local_file" in
    /*) ;;
    *) log "the database path must be absolute: $target"; exit 2 ;;
  esac
  if [ -e "$local_file" ]; then
    log "$local_file exists; left as it is"
    exit 0
  fi
  dir="$(dirname "$local_file")"
  $SUDO mkdir -p "$dir"
  if [ -n "$host" ]; then
    # The server creates the file as its own user.
    if getent group firebird >/dev/null; then
      $SUDO chgrp firebird "$dir"
      $SUDO chmod g+rwx "$dir"
    else
      $SUDO chmod a+rwx "$dir"
    fi
  fi
fi

sql_text() { printf "%s" "$1" | sed "s/'/''/g"; }
db="$(sql_text "$target")"

isql() { isql-fb -q -bail -ch UTF8 -user "$FB_USER" -password "$FB_PASSWORD" "$@"; }

log "creating $target"
isql <<EOF
CREATE DATABASE '$db' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;
COMMIT;
EOF

fill() {
  isql "$target" -i "$root/app/BaseSchema.sql" &&
    { [ "$samples" = 0 ] || isql "$target" -i "$root/app/BaseSamples.sql"; }
}
if ! fill; then
  log "the schema script failed; dropping $target"
  isql "$target" <<EOF || true
DROP DATABASE;
EOF
  exit 1
fi
log "done: $target"
