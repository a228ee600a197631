# shellcheck shell=bash disable=SC2034
# Sourced by the Firebird scripts: where the Debian packages put things and
# the SYSDBA login the project uses (the connection defaults name it).
FB_VER=3.0
FB_PASSWORD=tallowfen
FB_USER=SYSDBA
FB_PORT=3050
FB_GUARD=/usr/sbin/fbguard
FB_SERVER=/usr/sbin/firebird
FB_VAR=/var/lib/firebird/$FB_VER
FB_SECDB=$FB_VAR/system/security3.fdb
FB_ETC=/etc/firebird/$FB_VER
FB_RUN=/var/run/firebird$FB_VER
FB_PIDFILE=$FB_RUN/firebird.pid
FB_LOG_DIR=/var/log/firebird
# Holds the security database's inode number once SYSDBA's password has been
# set in it (a reinstalled package brings a new file, and the marker is stale).
FB_MARKER=$FB_VAR/system/.ferrowick-sysdba

FB_PACKAGES=(firebird3.0-server firebird3.0-utils libfbclient2 firebird-dev)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

fb_log() { echo "[firebird] $*"; }

# Prints the Firebird packages that are not installed.
fb_missing_packages() {
  local p
  for p in "${FB_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      echo "$p"
    fi
  done
}

fb_secdb_id() { $SUDO stat -c '%i' "$FB_SECDB" 2>/dev/null || true; }

# True when the marker says the password was set in the present security database.
fb_marker_valid() {
  local id
  id=$(fb_secdb_id)
  [ -n "$id" ] && [ "$($SUDO cat "$FB_MARKER" 2>/dev/null || true)" = "$id" ]
}

fb_write_marker() { fb_secdb_id | $SUDO tee "$FB_MARKER" >/dev/null; }

# True when something accepts TCP connections on the server port.
fb_port_open() {
  (exec 3<>"/dev/tcp/127.0.0.1/$FB_PORT") 2>/dev/null
}

# Logs in to the server's service manager as SYSDBA. Prints the error text
# on failure (to stdout, so callers can look at it).
fb_login() {
  local out
  if out=$(fbsvcmgr "localhost/$FB_PORT:service_mgr" -user "$FB_USER" -password "$FB_PASSWORD" \
        -info_server_version 2>&1); then
    return 0
  fi
  echo "$out"
  return 1
}

# Process ids of running processes with exactly this name (read from /proc,
# so nothing beyond bash is needed on a bare machine).
# Killed processes linger as zombies until reaped, and a container's first
# process may be slow to reap them; they do not count.
fb_pids_named() {
  local d name line
  for d in /proc/[0-9]*; do
    { read -r name <"$d/comm"; } 2>/dev/null || continue
    [ "$name" = "$1" ] || continue
    line=$(grep -m1 '^State:' "$d/status" 2>/dev/null) || continue
    case "$line" in *Z*|*X*) continue ;; esac
    echo "${d#/proc/}"
  done
}
fb_guard_pids() { fb_pids_named fbguard | tr '\n' ' ' | sed 's/ $//'; }
fb_server_pids() { fb_pids_named firebird | tr '\n' ' ' | sed 's/ $//'; }
