// Sheet names and the worksheet export: new files, named sheets of existing
// workbooks, a running server's active row, round trips, and failures seen
// through the recording server.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"

namespace {

using TRows = std::vector<std::vector<String>>;

class WorksheetExport : public OfficeFileFixture {
 protected:
  // The values of a sheet's range as texts, read by a server of its own.
  static TRows SheetValues(const String& file, const String& sheet, const String& range) {
    // Each read starts its own server and quits it, so the checks do not depend on the server
    // state that the export under test leaves behind.
    Variant xl = CreateOleObject(u"Excel.Application");
    Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file});
    // Range.Value gives a two-dimensional array for a multi-cell range and a single value for one
    // cell, which is why a non-array result becomes a 1x1 table.
    Variant v = book.OlePropertyGet(u"Sheets", {sheet}).OlePropertyGet(u"Range", {range}).OlePropertyGet(u"Value");
    TRows rows;
    if (!VarIsArray(v)) return {{VarToStr(v)}};
    // Bounds are taken from the array rather than assumed; dimension 1 is rows and dimension 2 is
    // columns.
    for (Integer r = VarArrayLowBound(v, 1); r <= VarArrayHighBound(v, 1); ++r) {
      rows.emplace_back();
      for (Integer c = VarArrayLowBound(v, 2); c <= VarArrayHighBound(v, 2); ++c)
        rows.back().push_back(VarToStr(v.GetElement(r, c)));
    }
    xl.OleProcedure(u"Quit");
    return rows;
  }
  static std::vector<String> SheetNames(const String& file) {
    Variant xl = CreateOleObject(u"Excel.Application");
    Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file});
    std::vector<String> names;
    const Integer n = book.OlePropertyGet(u"Sheets").OlePropertyGet(u"Count").AsInteger();
    // The Sheets collection is indexed from 1, and its names come back in workbook order.
    for (Integer i = 1; i <= n; ++i) names.push_back(VarToStr(book.OlePropertyGet(u"Sheets", {i}).OlePropertyGet(u"Name")));
    xl.OleProcedure(u"Quit");
    return names;
  }
};

// A package with worksheets Data and Notes around the chart sheet Chart.
std::string ChartBook() {
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string sheet = "<worksheet xmlns=\"" + std::string(kMainNs) + "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c>"
                            "</row></sheetData></worksheet>";
  TParts p;
  p.emplace_back("[Content_Types].xml",
                 "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                 "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                 "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
  p.emplace_back("_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                "<Relationship Id=\"r1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                                "</Relationships>");
  // Chart is listed between Data and Notes, and its relationship c points to a chartsheet, not a
  // worksheet. GetXLSSheets is expected to skip it and keep the order of the other two.
  p.emplace_back("xl/workbook.xml", "<workbook xmlns=\"" + std::string(kMainNs) + "\" xmlns:r=\"" + rel +
                                        "\"><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"a\"/>"
                                        "<sheet name=\"Chart\" sheetId=\"2\" r:id=\"c\"/>"
                                        "<sheet name=\"Notes\" sheetId=\"3\" r:id=\"b\"/></sheets></workbook>");
  p.emplace_back("xl/_rels/workbook.xml.rels",
                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                 "<Relationship Id=\"a\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/one.xml\"/>"
                 "<Relationship Id=\"b\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/two.xml\"/>"
                 "<Relationship Id=\"c\" Type=\"" + rel + "/chartsheet\" Target=\"chart.xml\"/></Relationships>");
  p.emplace_back("xl/worksheets/one.xml", sheet);
  p.emplace_back("xl/worksheets/two.xml", sheet);
  p.emplace_back("xl/chart.xml", "<chartsheet xmlns=\"" + std::string(kMainNs) + "\"/>");
  // Builds the workbook package from the parts above in the order they were added.
  return ZipParts(p);
}

TEST_F(WorksheetExport, SheetNamesListTheWorksheetsInOrderAndLeaveTheFileAsItWas) {
  const String file = dir.File(u"charts.xlsx");
  WriteBytes(file, ChartBook());
  const std::string before = ReadBytes(file);
  TFileProbeGrid* g = makeGrid();
  // GetXLSSheets returns a new list that the caller deletes.
  TStringList* names = g->GetXLSSheets(file);
  EXPECT_EQ(names->Text(), u"Data\r\nNotes\r\n");
  delete names;
  // Listing the sheets must leave the file byte for byte as it was.
  EXPECT_EQ(ReadBytes(file), before);
  // The cursor must be crCross again after each call, including the ones that fail below.
  EXPECT_EQ(Screen->Cursor(), crCross);
  EXPECT_FALSE(SpreadsheetServerRunning());

  names = g->GetXLSSheets(Data(u"sheets.xls"));
  EXPECT_EQ(names->Text(), u"Sheet1\r\nWide\r\nOne\r\nEmpty\r\nErrors\r\n");
  delete names;

  // A file that does not exist raises EOleException. The list would be deleted only if one were
  // returned.
  EXPECT_EQ(RaisedBy([&] { delete g->GetXLSSheets(dir.File(u"none.xlsx")); }).ClassName, "EOleException");
  EXPECT_EQ(Screen->Cursor(), crCross);
  EXPECT_FALSE(SpreadsheetServerRunning());
  // While this guard is in scope, the server cannot be created, and the call is expected to raise
  // the grid's own error instead.
  TOleServerGuard none(u"Excel.Application", std::nullopt);
  EXPECT_EQ(RaisedBy([&] { delete g->GetXLSSheets(file); }),
            (TRaisedError{"EVynGridError", "Excel OLE server not found"}));
  EXPECT_EQ(Screen->Cursor(), crCross);
}

TEST_F(WorksheetExport, AnExportReadBackGivesTheSameCells) {
  struct TCase {
    const char* Name;
    TRows Cells;
    TRows Back;  // as read back (empty: the same)
  };
  // Leading zeros, a control character, "-0" and formula-like text must come back as the same
  // texts. Carriage returns are removed: "a\r\nb" reads back as "a\nb" and "c\rd" as "cd".
  const TCase cases[] = {
      {"codes and Chinese text", {{u"00123", u"\x7F" u"A001", u"客戶資料"}, {u"1.50", u"-0", u"=1+1"}}, {}},
      {"numbers stay numbers", {{u"42", u"1.5", u"-7"}}, {}},
      {"carriage returns are dropped", {{u"a\r\nb", u"c\rd", u""}}, {{u"a\nb", u"cd", u""}}},
  };
  for (const TCase& c : cases) {
    const String file = dir.File(u"round.xlsx");
    TFileProbeGrid* out = makeGrid();
    Fill(out, c.Cells);
    // true asks for a new workbook, the case where no running server is attached, so none may be
    // left running.
    out->SaveToXLS(file, true);
    EXPECT_FALSE(SpreadsheetServerRunning()) << c.Name;
    EXPECT_EQ(Screen->Cursor(), crCross) << c.Name;
    TFileProbeGrid* in = makeGrid();
    in->LoadFromXLS(file);
    // The column count comes from the first row, and every case uses rows of equal length.
    const Integer cols = Integer(c.Cells[0].size()), rows = Integer(c.Cells.size());
    EXPECT_EQ(in->ColCount(), cols) << c.Name;
    EXPECT_EQ(in->RowCount(), rows) << c.Name;
    EXPECT_EQ(CellsOf(in, cols, rows), c.Back.empty() ? c.Cells : c.Back) << c.Name;
    out->Free();
    in->Free();
  }
}

TEST_F(WorksheetExport, TheFixedCellsAreLeftOutUnlessSavedAndTheExportIsReported) {
  const String file = dir.File(u"fixed.xlsx");
  TFileProbeGrid* g = makeGrid();
  Fill(g, {{u"", u"h1", u"h2"}, {u"r1", u"a", u"b"}, {u"r2", u"c", u"d"}});
  g->SetFixedCols(1);
  g->SetFixedRows(1);
  g->SetSaveFixedCells(false);
  // With the fixed row and column left out, the 2x2 body starts at A1.
  g->SaveToXLSSheet(file, u"Out");
  EXPECT_EQ(SheetValues(file, u"Out", u"A1:B2"), (TRows{{u"a", u"b"}, {u"c", u"d"}}));
  // The progress log records a start and a done entry, each with -1, and one entry for each body
  // row 1 and 2.
  EXPECT_EQ(g->Log, (std::vector<std::string>{"export start -1", "export row 1", "export row 2", "export done -1"}));
  g->SetSaveFixedCells(true);
  g->SaveToXLSSheet(file, u"Out");
  // With fixed cells saved, the whole 3x3 grid starts at A1, including the empty corner.
  EXPECT_EQ(SheetValues(file, u"Out", u"A1:C3"), (TRows{{u"", u"h1", u"h2"}, {u"r1", u"a", u"b"}, {u"r2", u"c", u"d"}}));
}

TEST_F(WorksheetExport, ANamedSheetOfAnExistingWorkbookIsWrittenAndTheOtherSheetsKept) {
  const String file = dir.File(u"book.xlsx");
  {
    // This server builds the workbook and quits before the export runs, so the export must open
    // the saved file itself.
    Variant xl = CreateOleObject(u"Excel.Application");
    Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add");
    book.OlePropertyGet(u"Sheets", {1}).OlePropertyGet(u"Range", {u"A1"}).OlePropertySet(u"Value", u"keep");
    Variant data = book.OlePropertyGet(u"WorkSheets").OleFunction(u"Add");
    data.OlePropertySet(u"Name", u"Data");
    data.OlePropertyGet(u"Range", {u"A1:C3"}).OlePropertySet(u"Value", u"old");
    book.OleProcedure(u"SaveAs", {file});
    xl.OleProcedure(u"Quit");
  }
  TFileProbeGrid* g = makeGrid();
  Fill(g, {{u"n1", u"n2"}, {u"n3", u"n4"}});
  g->SaveToXLSSheet(file, u"Data");
  // Only the 2x2 block at A1 of Data is replaced; the rest of the "old" range stays.
  EXPECT_EQ(SheetValues(file, u"Data", u"A1:C3"),
            (TRows{{u"n1", u"n2", u"old"}, {u"n3", u"n4", u"old"}, {u"old", u"old", u"old"}}));
  EXPECT_EQ(SheetValues(file, u"Sheet1", u"A1"), (TRows{{u"keep"}}));
  // A sheet name that the workbook lacks adds a new sheet holding the cells.
  g->SaveToXLSSheet(file, u"New");
  EXPECT_EQ(SheetValues(file, u"New", u"A1:B2"), (TRows{{u"n1", u"n2"}, {u"n3", u"n4"}}));
  std::vector<String> names = SheetNames(file);
  // The names are sorted because only the set of sheets is checked, not where the new one was
  // placed.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<String>{u"Data", u"New", u"Sheet1"}));
  EXPECT_FALSE(SpreadsheetServerRunning());
}

TEST_F(WorksheetExport, ARunningServersActiveWorkbookTakesTheRowsAtItsActiveRow) {
  // A workbook whose active cell is B5.
  const String source = dir.File(u"active.xlsx");
  WriteBytes(source, ZipParts(WorkbookParts("<worksheet xmlns=\"" + std::string(kMainNs) +
                                            "\"><sheetViews><sheetView workbookViewId=\"0\"><selection activeCell=\"B5\" "
                                            "sqref=\"B5\"/></sheetView></sheetViews><sheetData><row r=\"1\"><c r=\"A1\" "
                                            "t=\"inlineStr\"><is><t>top</t></is></c></row></sheetData></worksheet>")));
  Variant xl = CreateOleObject(u"Excel.Application");
  // A visible server with the source workbook open stands as a running server for the export to
  // attach to.
  xl.OlePropertySet(u"Visible", true);
  xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {source});
  TFileProbeGrid* g = makeGrid();
  Fill(g, {{u"a", u"b"}, {u"c", u"d"}});
  const String file = dir.File(u"saved.xlsx");
  // With false and a server running, the rows go into that server's active workbook. They start at
  // the active cell's row 5 but in column A, and the result is saved as file.
  g->SaveToXLS(file, false);
  EXPECT_TRUE(SpreadsheetServerRunning()) << "a server the export did not start runs on";
  // No workbook was added to the running server.
  EXPECT_EQ(xl.OlePropertyGet(u"WorkBooks").OlePropertyGet(u"Count").AsInteger(), 1);
  EXPECT_EQ(Screen->Cursor(), crCross);
  EXPECT_EQ(SheetValues(file, u"Sheet1", u"A1:B6"),
            (TRows{{u"top", u""}, {u"", u""}, {u"", u""}, {u"", u""}, {u"a", u"b"}, {u"c", u"d"}}));
  // With CreateNewSheet the running server gets a new workbook instead.
  g->SaveToXLS(dir.File(u"new.xlsx"), true);
  // With true, a second workbook is added to the same running server.
  EXPECT_EQ(xl.OlePropertyGet(u"WorkBooks").OlePropertyGet(u"Count").AsInteger(), 2);
  EXPECT_EQ(SheetValues(dir.File(u"new.xlsx"), u"Sheet1", u"A1:B2"), (TRows{{u"a", u"b"}, {u"c", u"d"}}));
}

TEST_F(WorksheetExport, ALegacyWorkbookIsNotOverwrittenAndNoServerIsLeft) {
  const String file = dir.File(u"legacy.xls");
  WriteBytes(file, ReadBytes(Data(u"sheets.xls")));
  const std::string before = ReadBytes(file);
  TFileProbeGrid* g = makeGrid();
  Fill(g, {{u"a"}});
  // Exporting to a named sheet of a legacy .xls workbook raises EOleException. The message is
  // printed on failure.
  const TRaisedError e = RaisedBy([&] { g->SaveToXLSSheet(file, u"Sheet1"); });
  EXPECT_EQ(e.ClassName, "EOleException") << e.Message;
  // The failed export must not have replaced the file's bytes.
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_EQ(Screen->Cursor(), crCross);
  EXPECT_FALSE(SpreadsheetServerRunning());
  // A file that is no workbook is not replaced either.
  const String text = dir.File(u"notes.xlsx");
  WriteBytes(text, "not a workbook");
  EXPECT_EQ(RaisedBy([&] { g->SaveToXLSSheet(text, u"Sheet1"); }).ClassName, "EOleException");
  EXPECT_EQ(ReadBytes(text), "not a workbook");
}

TEST_F(WorksheetExport, AGridWithoutCellsInItsSaveRangeWritesNoRangeAndStillSaves) {
  TFakeAutomation fake(u"Excel.Application");
  // The fake answers WorkBooks.Count with 0, so the export adds a workbook.
  fake.Answer(u"WorkBooks.Count", 0);
  TFileProbeGrid* g = makeGrid(2, 1);
  g->SetFixedRowAlways(true);  // one row, and it is fixed
  g->SetSaveFixedCells(false);
  g->SaveToXLS(u"/x/empty.xlsx", true);
  // No Range call appears in the log because the only row is fixed and fixed cells are not saved.
  // The workbook is still saved, and the server is quit because the export created it after
  // GetActiveOleObject.
  EXPECT_EQ(fake.Log(), (std::vector<String>{u"GetActiveOleObject", u"CreateOleObject", u"WorkBooks", u"WorkBooks.Count",
                                             u"WorkBooks.Add", u"WorkBooks.Add.Sheets(1)",
                                             u"WorkBooks.Add.SaveAs(\"/x/empty.xlsx\")", u"Quit"}));
}

TEST_F(WorksheetExport, EveryFailureCleansUpThenRaisesTheFailingCallsError) {
  struct TCase {
    const char* Name;
    const char16_t* Sheet;
    bool Exists;
    const char16_t* Failing;
  };
  // Each case names the call the fake makes fail, with $F standing for the file path. A null Sheet
  // means SaveToXLS with a new workbook. Exists chooses between opening an existing file and
  // adding a workbook.
  const TCase cases[] = {
      {"an existing workbook cannot be opened", u"S", true, u"WorkBooks.Open(\"$F\")"},
      {"no workbook can be added", u"S", false, u"WorkBooks.Add"},
      {"a new workbook cannot be added", nullptr, false, u"WorkBooks.Add"},
      {"the sheet cannot be named", u"S", false, u"WorkBooks.Add.WorkSheets.Add.Name"},
      {"the values cannot be written", nullptr, false, u"WorkBooks.Add.Sheets(1).Range(\"A1:B2\").Value"},
      {"save as fails", u"S", false, u"WorkBooks.Add.SaveAs(\"$F\")"},
      {"save fails", u"S", true, u"WorkBooks.Open(\"$F\").Save"},
  };
  for (const TCase& c : cases)
    for (bool running : {false, true}) {
      const std::string what = std::string(c.Name) + (running ? ", attached" : ", created");
      const String file = dir.File(u"f.xlsx");
      if (c.Exists)
        WriteBytes(file, "x");
      else
        DeleteFile(file);
      TFakeAutomation fake(u"Excel.Application");
      fake.SetRunning(running);
      fake.Answer(u"WorkBooks.Count", 1);
      fake.Answer(u"WorkBooks.Add.Sheets.Count", 0);
      // The fake answers the sheet counts of both added and opened workbooks with 0.
      fake.Answer(u"WorkBooks.Open(\"" + file + u"\").Sheets.Count", 0);
      String failing = c.Failing;
      failing = StringReplace(failing, u"$F", file, {TReplaceFlag::rfReplaceAll});
      // The chosen call raises an EOleException with DISP_E_EXCEPTION and the message "refused".
      fake.Raise(failing, {u"EOleException", DISP_E_EXCEPTION, u"refused"});
      TFileProbeGrid* g = makeGrid();
      Fill(g, {{u"a", u"b"}, {u"c", u"d"}});
      const TRaisedError e =
          RaisedBy([&] { c.Sheet ? g->SaveToXLSSheet(file, c.Sheet) : g->SaveToXLS(file, true); });
      // The failing call's error must reach the caller unchanged.
      EXPECT_EQ(e, (TRaisedError{"EOleException", "refused"})) << what;
      // Quit must be the last logged call only when the export created the server; a server it
      // attached to is left running.
      const bool quit = fake.Log().back() == u"Quit";
      EXPECT_EQ(quit, !running) << what << "\n" << Text(fake.LogText());
      EXPECT_EQ(Screen->Cursor(), crCross) << what;
      // The grid's update count must be back to 0 after the failure.
      EXPECT_EQ(g->UpdateCount(), 0) << what;
      g->Free();
    }
}

TEST_F(WorksheetExport, WithoutAServerTheExportSaysSo) {
  TOleServerGuard none(u"Excel.Application", std::nullopt);
  TFileProbeGrid* g = makeGrid();
  // With no server available, SaveToXLS raises the same "not found" error as GetXLSSheets, and the
  // cursor is still restored.
  EXPECT_EQ(RaisedBy([&] { g->SaveToXLS(dir.File(u"x.xlsx"), true); }),
            (TRaisedError{"EVynGridError", "Excel OLE server not found"}));
  EXPECT_EQ(Screen->Cursor(), crCross);
}

}  // namespace
