#!/usr/bin/env bash
# Makes workbook fixtures: every flat ODF spreadsheet (.fods) in a folder
# (by default tests/platform/automation/data/fixtures) is converted by
# headless LibreOffice to .xlsx and .xls beside it. The results are checked
# in, so the tests run without LibreOffice; run this after changing a source.
# Usage: tools/make-automation-fixtures.sh [folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$(cd "${1:-$root/tests/platform/automation/data/fixtures}" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cd "$dir"
for target in "xlsx:Calc MS Excel 2007 XML" "xls:MS Excel 97"; do
  timeout 180 soffice --headless --norestore "-env:UserInstallation=file://$tmp/profile" \
    --convert-to "$target" --outdir "$dir" ./*.fods
done
ls -l "$dir"
