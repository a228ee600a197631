#!/usr/bin/env bash
# Makes the word-processor server's fixtures with headless LibreOffice
# Writer: every RTF source in a folder (by default
# tests/platform/automation/data/word) is converted to .docx beside it, and
# every "*template.rtf" to .dotx as well, so the tests read files another
# word processor wrote. The results are checked in, so the tests run
# without LibreOffice; run this after changing a source.
# Usage: tools/make-word-fixtures.sh [folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="$(cd "${1:-$root/tests/platform/automation/data/word}" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
convert() {  # source, target filter, extension of the result
  local out="${1%.rtf}.$3"
  rm -f "$folder/$out"
  # A fresh profile's first start may end early after setting itself up,
  # converting nothing: the second start finds it ready.
  for attempt in 1 2; do
    (cd "$folder" && timeout 180 soffice --headless --norestore "-env:UserInstallation=file://$tmp/profile" \
      --convert-to "$3:$2" --outdir "$folder" "./$1") || true
    [ -s "$folder/$out" ] && return 0
  done
  echo "could not convert $1" >&2
  return 1
}
for source in "$folder"/*.rtf; do
  name="$(basename "$source")"
  convert "$name" "MS Word 2007 XML" docx
  case "$name" in *template.rtf) convert "$name" "MS Word 2007 XML Template" dotx ;; esac
done
ls -l "$folder"
