#!/usr/bin/env bash
# Makes a private glibc locale whose encoding is the ANSI code page of the
# grid export's files (Big5, code page 950), so that LibreOffice, run with
# LOCPATH=<folder> LC_ALL=zh_TW.BIG5, reads a file that declares no charset
# in that code page (its SYLK import does). Needs no root: the locale goes
# into <folder>. Does nothing when it is there already.
# Usage: tools/ansi-locale.sh <folder>
set -euo pipefail
dir="${1:?usage: tools/ansi-locale.sh <folder>}"
mkdir -p "$dir"
if [ -f "$dir/zh_TW.BIG5/LC_CTYPE" ]; then exit 0; fi
localedef -i zh_TW -f BIG5 "$dir/zh_TW.BIG5"
