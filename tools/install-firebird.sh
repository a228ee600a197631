#!/usr/bin/env bash
# Installs the Firebird 3 server, tools and client library when missing and
# makes sure SYSDBA's password is the project's. Idempotent; once done it only
# checks the packages and a marker file.
#
# The Debian package sets the SYSDBA password only when it can start the
# service during installation, which it cannot do in a container without an
# init system. So the password is set here through the embedded engine on the
# security database, with the server stopped (the server keeps that file
# open).
#
# Usage: tools/install-firebird.sh [--reset-password]
#   --reset-password  set the password again even when the marker says it is done
#                     (tools/start-firebird.sh uses it when a login is refused)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tools/firebird-env.sh
. "$here/firebird-env.sh"

reset=0
if [ "${1:-}" = "--reset-password" ]; then reset=1; fi

mapfile -t missing < <(fb_missing_packages)
if [ ${#missing[@]} -eq 0 ] && [ $reset -eq 0 ] && fb_marker_valid; then
  exit 0
fi

if [ ${#missing[@]} -gt 0 ]; then
  fb_log "installing: ${missing[*]}"
  # The same answer tools/install-deps.sh gives: the package uses it when it
  # can start the service while installing.
  echo "firebird3.0-server shared/firebird/sysdba_password/first_install password $FB_PASSWORD" \
    | $SUDO debconf-set-selections
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

for f in "$FB_GUARD" "$FB_SERVER" "$FB_SECDB"; do
  if ! $SUDO test -e "$f"; then
    fb_log "missing after installation: $f"
    exit 1
  fi
done

# A running server that already accepts the password needs nothing more.
if [ $reset -eq 0 ] && fb_port_open && fb_login >/dev/null; then
  fb_write_marker
  fb_log "SYSDBA password already set"
  exit 0
fi

stop_all() {
  local pids what
  for what in guard server; do
    pids=$(fb_${what}_pids)
    [ -n "$pids" ] || continue
    fb_log "stopping the Firebird $what ($pids)"
    # shellcheck disable=SC2086
    $SUDO kill $pids 2>/dev/null || true
    for _ in $(seq 1 40); do
      [ -n "$(fb_${what}_pids)" ] || break
      sleep 0.25
    done
    pids=$(fb_${what}_pids)
    # shellcheck disable=SC2086
    if [ -n "$pids" ]; then $SUDO kill -9 $pids 2>/dev/null || true; fi
  done
  for _ in $(seq 1 40); do
    [ -z "$(fb_server_pids)" ] && break
    sleep 0.25
  done
}

fb_log "setting the SYSDBA password"
stop_all
pw_sql=${FB_PASSWORD//\'/\'\'}
printf "create or alter user %s password '%s';\ncommit;\n" "$FB_USER" "$pw_sql" \
  | $SUDO isql-fb -q -user "$FB_USER" "$FB_SECDB"
# The embedded engine ran as this user; the server runs as firebird.
$SUDO chown firebird:firebird "$FB_SECDB"
$SUDO chmod 0660 "$FB_SECDB"
# Keep the package's record of the password in step, as it asks.
if $SUDO test -f "$FB_ETC/SYSDBA.password"; then
  if $SUDO grep -q '^ *ISC_PASSWORD=' "$FB_ETC/SYSDBA.password"; then
    $SUDO sed -i "s|^ *ISC_PASSWORD=.*|ISC_PASSWORD=\"$FB_PASSWORD\"|" "$FB_ETC/SYSDBA.password"
  else
    echo "ISC_PASSWORD=\"$FB_PASSWORD\"" | $SUDO tee -a "$FB_ETC/SYSDBA.password" >/dev/null
  fi
fi
fb_write_marker
fb_log "SYSDBA password set; the server is stopped (tools/start-firebird.sh starts it)"
