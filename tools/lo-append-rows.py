#!/usr/bin/python3
"""Edits a workbook the way an operator would in LibreOffice Calc.

Starts one headless LibreOffice with a fresh profile, listening on a pipe,
drives it through python3-uno: opens the workbook, appends rows below the
used range of its sheet "Sheet1" (or the first sheet), and saves the result
as .xlsx and as legacy .xls. LibreOffice is ended afterwards, and killed if
it outlives the time limit.

Usage: tools/lo-append-rows.py <workbook> <output without extension> <rows.json>
rows.json holds a list of rows, each a list of cells: a JSON string goes in
as text (leading zeros kept), a number as a number, null leaves the cell
empty. Writes <output>.xlsx and <output>.xls; exit status 0 on success.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import uuid

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException

TIME_LIMIT = 180  # seconds for the whole edit


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def connect(pipe, deadline):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    while True:
        try:
            return resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except NoConnectException:
            if time.time() > deadline:
                raise
            time.sleep(0.25)


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    source, out, rows_file = (os.path.abspath(a) for a in argv[1:])
    with open(rows_file, encoding="utf-8") as f:
        rows = json.load(f)
    profile = tempfile.mkdtemp(prefix="ferrowick-lo-")
    pipe = "ferrowick-" + uuid.uuid4().hex
    office = subprocess.Popen(
        ["soffice", "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
         "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
         "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + TIME_LIMIT
    try:
        context = connect(pipe, deadline)
        desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(source), "_blank", 0, (prop("Hidden", True),))
        sheets = doc.getSheets()
        sheet = sheets.getByName("Sheet1") if sheets.hasByName("Sheet1") else sheets.getByIndex(0)
        cursor = sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        first = cursor.getRangeAddress().EndRow + 1
        for r, row in enumerate(rows):
            for c, value in enumerate(row):
                if value is None:
                    continue
                cell = sheet.getCellByPosition(c, first + r)
                if isinstance(value, str):
                    cell.setString(value)
                else:
                    cell.setValue(value)
        for ext, filt in (("xlsx", "Calc MS Excel 2007 XML"), ("xls", "MS Excel 97")):
            doc.storeToURL(uno.systemPathToFileUrl(out + "." + ext), (prop("FilterName", filt),))
        doc.close(True)
        try:
            desktop.terminate()
        except Exception:
            pass  # the bridge goes down with the office
        return 0
    finally:
        try:
            office.wait(timeout=max(1, deadline - time.time()))
        except subprocess.TimeoutExpired:
            office.kill()
            office.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
