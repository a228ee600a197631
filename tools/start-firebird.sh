#!/usr/bin/env bash
# Starts the local Firebird 3 server (guardian + server, as user firebird)
# when nothing listens on its port, and waits until SYSDBA can log in.
# Works without an init system (containers, CI). Idempotent: a running,
# answering server is left alone. Installs Firebird first when needed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tools/firebird-env.sh
. "$here/firebird-env.sh"

# One caller at a time, so that parallel test runs never start two guardians.
exec 9>"${TMPDIR:-/tmp}/ferrowick-firebird-start.lock"
if ! flock -w 180 9; then
  fb_log "another start of the server did not finish"
  exit 1
fi

"$here/install-firebird.sh"

start_server() {
  if [ -n "$(fb_guard_pids)" ]; then
    fb_log "guardian already running; waiting for the server"
    return
  fi
  fb_log "starting the server"
  $SUDO mkdir -p "$FB_RUN" "$FB_LOG_DIR"
  $SUDO chown firebird:firebird "$FB_RUN" "$FB_LOG_DIR"
  $SUDO chmod 0770 "$FB_RUN" "$FB_LOG_DIR"
  $SUDO rm -f "$FB_PIDFILE"
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u firebird -- "$FB_GUARD" -daemon -forever -pidfile "$FB_PIDFILE"
  else
    sudo -u firebird "$FB_GUARD" -daemon -forever -pidfile "$FB_PIDFILE"
  fi
}

# Waits (bounded) until a login works. Returns 0 when ready, 2 when the
# server answers but refuses the password, 1 on time-out.
wait_ready() {
  local tries=60 i out=""
  for ((i = 1; i <= tries; i++)); do
    # A guardian that died meanwhile (or was a leftover about to go) is replaced.
    if ((i % 4 == 0)) && [ -z "$(fb_guard_pids)" ] && ! fb_port_open; then start_server; fi
    if fb_port_open; then
      if out=$(fb_login); then
        return 0
      fi
      case "$out" in
        *"user name and password are not defined"*) return 2 ;;
      esac
    fi
    if ((i % 10 == 0)); then fb_log "waiting for the server ($((i / 2)) s)"; fi
    sleep 0.5
  done
  fb_log "no login after $((tries / 2)) s: ${out:-port $FB_PORT closed}"
  return 1
}

show_log() {
  local log="$FB_LOG_DIR/firebird${FB_VER}.log"
  if $SUDO test -f "$log"; then
    fb_log "last lines of $log:"
    $SUDO tail -n 20 "$log" || true
  fi
}

if fb_port_open && fb_login >/dev/null; then
  fb_log "server running"
  exit 0
fi

if ! fb_port_open; then start_server; fi
rc=0
wait_ready || rc=$?
if [ $rc -eq 2 ]; then
  fb_log "the server refused SYSDBA's password; setting it again"
  "$here/install-firebird.sh" --reset-password
  start_server
  rc=0
  wait_ready || rc=$?
fi
if [ $rc -ne 0 ]; then
  show_log
  exit 1
fi
fb_log "server ready: $(fbsvcmgr "localhost/$FB_PORT:service_mgr" -user "$FB_USER" \
  -password "$FB_PASSWORD" -info_server_version 2>&1 | head -n 1)"
