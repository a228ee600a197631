#!/usr/bin/env bash
# Makes document fixtures: every flat ODF text document (.fodt) in a folder
# (by default tests/platform/automation/data/documents) is converted by
# headless LibreOffice to .docx beside it, so the tests have documents that
# another program wrote. The results are checked in, so the tests run
# without LibreOffice; run this after changing a source.
# Usage: tools/make-document-fixtures.sh [folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$(cd "${1:-$root/tests/platform/automation/data/documents}" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cd "$dir"
timeout 180 soffice --headless --norestore "-env:UserInstallation=file://$tmp/profile" \
  --convert-to "docx:MS Word 2007 XML" --outdir "$dir" ./*.fodt
ls -l "$dir"
