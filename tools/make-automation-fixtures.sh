#!/usr/bin/env bash
# Makes the workbook reader's fixtures: every flat ODF spreadsheet (.fods)
# in tests/platform/automation/data/fixtures is converted by headless
# LibreOffice to .xlsx and .xls beside it. The results are checked in, so
# the tests run without LibreOffice; run this after changing a source.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/tests/platform/automation/data/fixtures"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cd "$dir"
for target in "xlsx:Calc MS Excel 2007 XML" "xls:MS Excel 97"; do
  timeout 180 soffice --headless --norestore "-env:UserInstallation=file://$tmp/profile" \
    --convert-to "$target" --outdir "$dir" ./*.fods
done
ls -l "$dir"
