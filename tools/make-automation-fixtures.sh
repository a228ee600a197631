#!/usr/bin/env bash
# Makes the automation fixtures with headless LibreOffice: every flat ODF
# spreadsheet (.fods) in a folder (by default
# tests/platform/automation/data/fixtures) is converted to .xlsx and .xls
# beside it, and every flat ODF text document (.fodt) in another (by
# default tests/platform/automation/data/documents) to .docx beside it, so
# the tests have files another program wrote. The results are checked in,
# so the tests run without LibreOffice; run this after changing a source.
# Usage: tools/make-automation-fixtures.sh [spreadsheet folder [document folder]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sheets="$(cd "${1:-$root/tests/platform/automation/data/fixtures}" && pwd)"
documents="$(cd "${2:-$root/tests/platform/automation/data/documents}" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
convert() {  # folder, target, extension of the sources
  (cd "$1" && timeout 180 soffice --headless --norestore "-env:UserInstallation=file://$tmp/profile" \
    --convert-to "$2" --outdir "$1" ./*."$3")
}
for target in "xlsx:Calc MS Excel 2007 XML" "xls:MS Excel 97"; do
  convert "$sheets" "$target" fods
done
convert "$documents" "docx:MS Word 2007 XML" fodt
ls -l "$sheets" "$documents"
