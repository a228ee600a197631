#!/usr/bin/env bash
# Installs the Debian packages listed in tools/packages.txt that are missing.
# Idempotent: does nothing (not even apt-get update) when all are present,
# and generates the zh_TW.UTF-8 locale once.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/packages.txt")
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
# The GTK dialogs run under zh_TW.UTF-8 (the program selects it for GTK
# alone); Debian ships the locale's source, not the compiled locale.
ensure_locale() {
  if locale -a 2>/dev/null | grep -qix 'zh_TW\.utf8'; then return; fi
  echo "[deps] generating the zh_TW.UTF-8 locale"
  $SUDO sed -i -E 's/^#[[:space:]]*(zh_TW\.UTF-8 UTF-8)/\1/' /etc/locale.gen
  grep -q '^zh_TW.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_TW.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen
}
if [ ${#missing[@]} -eq 0 ]; then
  ensure_locale
  echo "[deps] all ${#wanted[@]} packages present"
  exit 0
fi
echo "[deps] installing: ${missing[*]}"
# Firebird's server package asks for the SYSDBA password; answer it up front
# with the project's (tools/firebird-env.sh).
# shellcheck source=tools/firebird-env.sh
. "$here/firebird-env.sh"
echo "firebird3.0-server shared/firebird/sysdba_password/first_install password $FB_PASSWORD" | $SUDO debconf-set-selections 2>/dev/null || true
echo "firebird3.0-server shared/firebird/enabled boolean true" | $SUDO debconf-set-selections 2>/dev/null || true
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
ensure_locale
echo "[deps] done"
