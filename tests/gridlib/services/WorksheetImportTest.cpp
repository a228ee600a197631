// The worksheet import: placement, column letters past Z and ZZ, one-cell
// and empty sheets, error cells, sheet choice, limits and failures, on
// workbooks written by our server and by LibreOffice (.xlsx and .xls).
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "platform/core/SysUtils.h"

namespace {

using TRows = std::vector<std::vector<String>>;

class WorksheetImport : public OfficeFileFixture {
 protected:
  // The fixture workbook's sheets made by our own server.
  String OurWorkbook() {
    const String file = dir.File(u"ours.xlsx");
    Variant xl = CreateOleObject(u"Excel.Application");
    Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add");
    Variant sheets = book.OlePropertyGet(u"WorkSheets");
    // put writes the whole block in one Value assignment. The array is 1-based in both dimensions,
    // rows first and then columns, and its size is taken from rows and rows[0]. So rows must not
    // be empty, and every row must be as long as the first.
    auto put = [](Variant sheet, const String& range, const std::vector<std::vector<Variant>>& rows) {
      Variant a = VarArrayCreate({1, Integer(rows.size()), 1, Integer(rows[0].size())}, varVariant);
      for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) a.PutElement(Integer(r + 1), Integer(c + 1), rows[r][c]);
      sheet.OlePropertyGet(u"Range", {range}).OlePropertySet(u"Value", a);
    };
    // add appends a sheet and renames it. It returns the new sheet so that put can fill it in the
    // same expression.
    auto add = [&](const String& name) {
      Variant s = sheets.OleFunction(u"Add");
      s.OlePropertySet(u"Name", name);
      return s;
    };
    // These are two error cell values. The Errors sheet puts them in column A so the import has
    // cells it must not write.
    const Variant na = Variant::FromError(Integer(0x800A0000u + 2042)), div0 = Variant::FromError(Integer(0x800A0000u + 2007));
    put(add(u"Errors"), u"A1:B2", {{na, u"b"}, {div0, u"x"}});
    // Empty gets no cells at all. The import is still expected to report a one-cell used range for
    // it.
    add(u"Empty");
    put(add(u"One"), u"C5", {{u"only"}});
    // Wide holds only AA1 and AAB2, so its used range runs from column 27 (AA) to column 704 (AAB:
    // 1*676 + 1*26 + 2). That is 678 columns over two rows.
    put(add(u"Wide"), u"AA1", {{u"first"}});
    // The sheet is fetched again by name because add's return value was not kept.
    put(book.OlePropertyGet(u"Sheets", {u"Wide"}), u"AAB2", {{u"last"}});
    // Sheet1 is the new workbook's default sheet. Its block starts at B2, so the import has to
    // move the used range to the grid's origin. 1.5 and 42 are written as numbers, and kSheet1
    // expects them back as the texts "1.5" and "42".
    put(book.OlePropertyGet(u"Sheets", {u"Sheet1"}), u"B2:D4",
        {{u"code", u"名稱", u"amount"}, {u"00123", u"客戶甲", 1.5}, {u"A001", Variant(), 42}});
    // Quit comes before any import runs, because ExpectCleanedUp later requires that no
    // spreadsheet server is running.
    book.OleProcedure(u"SaveAs", {file});
    xl.OleProcedure(u"Quit");
    return file;
  }

  // Workbook matches on Name. The string "our .xlsx" must therefore stay the same here and in
  // Sources.
  struct TSource {
    const char* Name;
    bool Legacy;  // .xls: at most 256 columns; formula cells read empty
  };
  String Workbook(const TSource& s) {
    if (std::string(s.Name) == "our .xlsx") return OurWorkbook();
    // Both file-based sources read one data file per format, and only Legacy picks which one.
    return Data(s.Legacy ? u"sheets.xls" : u"sheets.xlsx");
  }
  static std::vector<TSource> Sources() {
    return {{"our .xlsx", false}, {"LibreOffice .xlsx", false}, {"LibreOffice .xls", true}};
  }

  // Expects the import to have left no server and the cursor as it was.
  void ExpectCleanedUp(const std::string& what) {
    // crCross is the cursor in place before the import. During the import the cursor is the
    // hourglass, as the logging test below checks.
    EXPECT_EQ(Screen->Cursor(), crCross) << what;
    EXPECT_FALSE(SpreadsheetServerRunning()) << what;
  }
};

// Every cell comes back as text. The empty source cell at row 3, column 2 becomes the empty
// string.
const TRows kSheet1 = {{u"code", u"名稱", u"amount"}, {u"00123", u"客戶甲", u"1.5"}, {u"A001", u"", u"42"}};

TEST_F(WorksheetImport, TheUsedRangeLandsAtTheTopLeftOrPastTheFixedCells) {
  struct TSetup {
    const char* Name;
    bool SaveFixedCells;
    Integer Fixed;
    Integer Cols, Rows, Offset;
  };
  // With fixed cells saved, the range starts at 0,0 and the grid shrinks to 3x3. When they are not
  // saved, the range starts past the one fixed row and column. That gives 1 + 3 = 4 columns and
  // rows, and an offset of 1.
  const TSetup setups[] = {
      {"fixed cells saved, one fixed row and column", true, 1, 3, 3, 0},
      {"fixed cells not saved, one fixed row and column", false, 1, 4, 4, 1},
      {"no fixed cells", true, 0, 3, 3, 0},
  };
  for (const TSource& source : Sources()) {
    const String file = Workbook(source);
    for (const TSetup& s : setups) {
      const std::string what = std::string(source.Name) + ", " + s.Name;
      TFileProbeGrid* g = makeGrid(7, 9);
      g->SetFixedCols(s.Fixed);
      g->SetFixedRows(s.Fixed);
      g->SetSaveFixedCells(s.SaveFixedCells);
      // "kept" at 0,0 is overwritten when the offset is 0. It only survives when the range is
      // placed past the fixed cells.
      g->SetCells(0, 0, u"kept");
      g->LoadFromXLSSheet(file, u"Sheet1");
      EXPECT_EQ(g->ColCount(), s.Cols) << what;
      EXPECT_EQ(g->RowCount(), s.Rows) << what;
      EXPECT_EQ(g->FixedCols(), s.Fixed) << what;
      EXPECT_EQ(g->FixedRows(), s.Fixed) << what;
      TRows got;
      for (Integer r = 0; r < 3; ++r) {
        got.emplace_back();
        // Cells takes the column first and then the row.
        for (Integer c = 0; c < 3; ++c) got.back().push_back(g->Cells(c + s.Offset, r + s.Offset));
      }
      EXPECT_EQ(got, kSheet1) << what;
      if (s.Offset) {
        EXPECT_EQ(g->Cells(0, 0), u"kept") << what << ": cells outside the range are not written";
      }
      ExpectCleanedUp(what);
      g->Free();
    }
  }
}

TEST_F(WorksheetImport, ColumnsRunPastZAndZZInBothTheAddressAndTheRangeRead) {
  for (const TSource& source : Sources()) {
    // The first source is skipped as well. Sources lists it as not Legacy, so only the .xls file
    // is skipped.
    if (source.Legacy) continue;  // a legacy workbook has 256 columns
    TFileProbeGrid* g = makeGrid();
    g->LoadFromXLSSheet(Workbook(source), u"Wide");
    // AA1:AAB2, columns 27 to 704.
    EXPECT_EQ(g->ColCount(), 678) << source.Name;
    EXPECT_EQ(g->RowCount(), 2) << source.Name;
    EXPECT_EQ(g->Cells(0, 0), u"first") << source.Name;
    // 678 columns give a last index of 677, which is AAB. Index 676 on row 1 is empty because only
    // AAB2 holds text on that row.
    EXPECT_EQ(g->Cells(677, 1), u"last") << source.Name;
    EXPECT_EQ(g->Cells(676, 1), u"") << source.Name;
    g->Free();
  }
}

TEST_F(WorksheetImport, OneCellAndEmptySheetsGiveOneCell) {
  for (const TSource& source : Sources()) {
    const String file = Workbook(source);
    // Unlike error cells, the Empty sheet overwrites "before" with the empty string.
    for (auto [sheet, expected] : {std::pair{u"One", u"only"}, std::pair{u"Empty", u""}}) {
      TFileProbeGrid* g = makeGrid();
      g->SetCells(0, 0, u"before");
      g->LoadFromXLSSheet(file, sheet);
      EXPECT_EQ(g->ColCount(), 1) << source.Name << " " << Text(sheet);
      EXPECT_EQ(g->RowCount(), 1) << source.Name << " " << Text(sheet);
      EXPECT_EQ(g->Cells(0, 0), expected) << source.Name << " " << Text(sheet);
      g->Free();
    }
  }
}

TEST_F(WorksheetImport, ErrorCellsKeepTheGridsEarlierText) {
  for (const TSource& source : Sources()) {
    TFileProbeGrid* g = makeGrid(2, 2);
    // Every cell starts out filled, so any cell the import leaves alone shows an "old" text.
    Fill(g, {{u"old1", u"old2"}, {u"old3", u"old4"}});
    g->LoadFromXLSSheet(Workbook(source), u"Errors");
    // The legacy reader does not see formula cells at all: that used range
    // starts at column B, and the cells right of it keep their text too.
    const TRows expected =
        source.Legacy ? TRows{{u"b", u"old2"}, {u"x", u"old4"}} : TRows{{u"old1", u"b"}, {u"old3", u"x"}};
    EXPECT_EQ(CellsOf(g, 2, 2), expected) << source.Name;
    g->Free();
  }
}

TEST_F(WorksheetImport, SheetsAreChosenByExactNameOrTheActiveSheet) {
  const String file = Data(u"sheets.xlsx");
  struct TCase {
    const char16_t* Sheet;
    TRaisedError Error;
  };
  // Matching is case-sensitive and exact about blanks. The message embeds the name as given, so
  // the trailing blank shows as a double blank.
  const TCase cases[] = {
      {u"Sheet9", {"EVynGridError", "Excel worksheet Sheet9 not found"}},
      {u"sheet1", {"EVynGridError", "Excel worksheet sheet1 not found"}},
      {u"Sheet1 ", {"EVynGridError", "Excel worksheet Sheet1  not found"}},
      {u"Sheet1", {}},
  };
  for (const TCase& c : cases) {
    TFileProbeGrid* g = makeGrid(2, 2);
    g->SetCells(0, 0, u"before");
    EXPECT_EQ(RaisedBy([&] { g->LoadFromXLSSheet(file, c.Sheet); }), c.Error) << Text(c.Sheet);
    ExpectCleanedUp(Text(c.Sheet));
    // Only failing cases check that the grid's size and text are untouched.
    if (!c.Error.ClassName.empty()) {
      EXPECT_EQ(g->ColCount(), 2) << Text(c.Sheet) << ": nothing changed";
      EXPECT_EQ(g->Cells(0, 0), u"before") << Text(c.Sheet);
    }
    g->Free();
  }
  // Without a name the active sheet (LibreOffice saved the first as active).
  TFileProbeGrid* g = makeGrid();
  // This call has no sheet name, so the active sheet is read.
  g->LoadFromXLS(file);
  EXPECT_EQ(CellsOf(g, 3, 3), kSheet1);
}

// The recording server shows which range is read and what is called.
class WorksheetImportCalls : public WorksheetImport {
 protected:
  // Script answers Sheets.Count and each sheet's Name, using the 1-based index. The calls are
  // answered on the path the fake records for opening "f.xlsx".
  void Script(TFakeAutomation& fake, const std::vector<String>& names) {
    fake.Answer(u"WorkBooks.Open(\"f.xlsx\").Sheets.Count", Integer(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
      fake.Answer(u"WorkBooks.Open(\"f.xlsx\").Sheets(" + IntToStr(Integer(i + 1)) + u").Name", names[i]);
  }
  // Each element holds "col,row", both 1-based, so the last cell reads "Cols,Rows". The test below
  // checks exactly that value.
  static Variant Block(Integer cols, Integer rows) {
    Variant a = VarArrayCreate({1, rows, 1, cols}, varVariant);
    for (Integer r = 1; r <= rows; ++r)
      for (Integer c = 1; c <= cols; ++c) a.PutElement(r, c, IntToStr(c) + u"," + IntToStr(r));
    return a;
  }
};

TEST_F(WorksheetImportCalls, TheAddressIsReadInFullBase26AndTheSameRangeIsNamed) {
  struct TCase {
    const char16_t* Address;
    const char16_t* Range;  // nullptr: the address is refused
    Integer Cols, Rows;
  };
  // Range is the address without dollar signs, and a single cell is widened to C5:C5 form. Column
  // letters are base 26: ZY = 26*26 + 25 = 701 and AAB = 704, giving 4 columns. XFD = 24*676 +
  // 6*26 + 4 = 16384, the last column, which is why XFE is refused. The whole-row form $1:$2 spans
  // A to XFD. Row 0 and row 1048577 are refused.
  const TCase cases[] = {
      {u"$B$3:$F$20", u"B3:F20", 5, 18},
      {u"$Z$1:$AA$2", u"Z1:AA2", 2, 2},
      {u"$AZ$1:$BA$1", u"AZ1:BA1", 2, 1},
      {u"$ZY$1:$AAB$1", u"ZY1:AAB1", 4, 1},
      {u"$XFC$7:$XFD$8", u"XFC7:XFD8", 2, 2},
      {u"$A$1", u"A1:A1", 1, 1},
      {u"$C$5", u"C5:C5", 1, 1},
      {u"$1:$2", u"A1:XFD2", 16384, 2},
      {u"", nullptr, 0, 0},
      {u"garbage", nullptr, 0, 0},
      {u"$A$0", nullptr, 0, 0},
      {u"$XFE$1", nullptr, 0, 0},
      {u"$A$1:$B$1048577", nullptr, 0, 0},
  };
  for (const TCase& c : cases) {
    TFakeAutomation fake(u"Excel.Application");
    Script(fake, {u"Sheet1"});
    fake.Answer(u"WorkBooks.Open(\"f.xlsx\").Sheets(1).UsedRange.Address", String(c.Address));
    // Only accepted addresses script a Value. A one-cell range answers a scalar rather than an
    // array.
    if (c.Range)
      fake.Answer(u"WorkBooks.Open(\"f.xlsx\").Sheets(1).Range(\"" + String(c.Range) + u"\").Value",
                  c.Cols * c.Rows == 1 ? Variant(u"only") : Block(c.Cols, c.Rows));
    TFileProbeGrid* g = makeGrid(3, 4);
    const TRaisedError e = RaisedBy([&] { g->LoadFromXLSSheet(u"f.xlsx", u"Sheet1"); });
    const std::vector<String>& log = fake.Log();
    ASSERT_FALSE(log.empty());
    // Quit is the last call whether the import failed or not.
    EXPECT_EQ(log.back(), u"Quit") << Text(c.Address);
    EXPECT_EQ(Screen->Cursor(), crCross) << Text(c.Address);
    if (!c.Range) {
      EXPECT_EQ(e, (TRaisedError{"Exception", "Incorrect XLS file"})) << Text(c.Address);
      EXPECT_EQ(g->ColCount(), 3) << Text(c.Address);
      EXPECT_EQ(g->RowCount(), 4) << Text(c.Address);
    } else {
      EXPECT_EQ(e, TRaisedError{}) << Text(c.Address);
      EXPECT_EQ(g->ColCount(), c.Cols) << Text(c.Address);
      EXPECT_EQ(g->RowCount(), c.Rows) << Text(c.Address);
      EXPECT_EQ(g->Cells(c.Cols - 1, c.Rows - 1),
                c.Cols * c.Rows == 1 ? String(u"only") : IntToStr(c.Cols) + u"," + IntToStr(c.Rows))
          << Text(c.Address);
      // Closing without saving comes right before Quit.
      EXPECT_EQ(log[log.size() - 2], u"WorkBooks.Open(\"f.xlsx\").Close(SaveChanges := False)") << Text(c.Address);
    }
    g->Free();
  }
}

TEST_F(WorksheetImportCalls, OfEqualSheetNamesTheLastWinsAndNoNameTakesTheActiveSheet) {
  {
    TFakeAutomation fake(u"Excel.Application");
    Script(fake, {u"A", u"B", u"A"});
    // Only Sheets(3) is scripted, so "third" can only come from the last sheet named A.
    fake.Answer(u"WorkBooks.Open(\"f.xlsx\").Sheets(3).UsedRange.Address", u"$A$1");
    fake.Answer(u"WorkBooks.Open(\"f.xlsx\").Sheets(3).Range(\"A1:A1\").Value", u"third");
    TFileProbeGrid* g = makeGrid();
    g->LoadFromXLSSheet(u"f.xlsx", u"A");
    EXPECT_EQ(g->Cells(0, 0), u"third");
    // Every sheet's name was read: the visit does not stop at the first match.
    EXPECT_NE(fake.LogText().find(u"Sheets(3).Name"), String::npos);
  }
  {
    TFakeAutomation fake(u"Excel.Application");
    // No sheet list is scripted. With no name given, the import goes to ActiveSheet directly.
    fake.Answer(u"WorkBooks.Open(\"f.xlsx\").ActiveSheet.UsedRange.Address", u"$A$1");
    fake.Answer(u"WorkBooks.Open(\"f.xlsx\").ActiveSheet.Range(\"A1:A1\").Value", u"active");
    TFileProbeGrid* g = makeGrid();
    g->LoadFromXLS(u"f.xlsx");
    EXPECT_EQ(g->Cells(0, 0), u"active");
  }
}

TEST_F(WorksheetImport, WithoutAServerTheImportSaysSoAndRestoresTheCursor) {
  TOleServerGuard none(u"Excel.Application", std::nullopt);
  TFileProbeGrid* g = makeGrid(2, 2);
  EXPECT_EQ(RaisedBy([&] { g->LoadFromXLSSheet(Data(u"sheets.xlsx"), u"Sheet1"); }),
            (TRaisedError{"EVynGridError", "Excel OLE server not found"}));
  EXPECT_EQ(Screen->Cursor(), crCross);
  // The import fails before anything is loaded, so the grid's log stays empty.
  EXPECT_EQ(g->Log, std::vector<std::string>{}) << "nothing was loaded, nothing reported";
}

TEST_F(WorksheetImport, ARangeOverTheReadLimitIsRefusedBeforeTheCountsChange) {
  // Sheet1's range is 3 x 3 = 9 cells. A limit of 8 must refuse it while the grid is still 2 x 5.
  // A limit of 9 reads it, so the check only refuses ranges larger than the limit.
  WorkbookLimits().CellsPerValueRead = 8;  // Sheet1 is 3 x 3
  TFileProbeGrid* g = makeGrid(2, 5);
  g->SetCells(1, 4, u"kept");
  EXPECT_EQ(RaisedBy([&] { g->LoadFromXLSSheet(Data(u"sheets.xlsx"), u"Sheet1"); }),
            (TRaisedError{"Exception", "Incorrect XLS file"}));
  EXPECT_EQ(g->ColCount(), 2);
  EXPECT_EQ(g->RowCount(), 5);
  EXPECT_EQ(g->Cells(1, 4), u"kept");
  ExpectCleanedUp("over the limit");
  WorkbookLimits().CellsPerValueRead = 9;
  g->LoadFromXLSSheet(Data(u"sheets.xlsx"), u"Sheet1");
  EXPECT_EQ(CellsOf(g, 3, 3), kSheet1) << "at the limit the range is read";
}

TEST_F(WorksheetImport, BadWorkbooksGiveTheLayersErrorAndChangeNothing) {
  const std::string good = ReadBytes(Data(u"sheets.xlsx"));
  struct TCase {
    const char* Name;
    std::string Bytes;  // empty: no file
  };
  // An empty Bytes value writes no file. Every case is named .xlsx whatever its content.
  const TCase cases[] = {
      {"missing", ""},
      {"truncated", good.substr(0, good.size() / 2)},
      {"foreign", "code,name\r\nA001,x\r\n"},
      {"legacy truncated", ReadBytes(Data(u"sheets.xls")).substr(0, 3000)},
  };
  for (const TCase& c : cases) {
    const String file = dir.File(Utf8ToString(c.Name) + u".xlsx");
    if (!c.Bytes.empty()) WriteBytes(file, c.Bytes);
    TFileProbeGrid* g = makeGrid(2, 3);
    g->SetCells(1, 2, u"kept");
    const TRaisedError e = RaisedBy([&] { g->LoadFromXLSSheet(file, u"Sheet1"); });
    EXPECT_EQ(e.ClassName, "EOleException") << c.Name << ": " << e.Message;
    // The server's message names the failing file's full path.
    EXPECT_NE(e.Message.find(Text(file)), std::string::npos) << c.Name << ": " << e.Message;
    EXPECT_EQ(g->ColCount(), 2) << c.Name;
    EXPECT_EQ(g->RowCount(), 3) << c.Name;
    EXPECT_EQ(g->Cells(1, 2), u"kept") << c.Name;
    ExpectCleanedUp(c.Name);
    g->Free();
  }
}

// This notifier records only the changed rectangle's Right and Bottom. Log must point at a vector
// before any notification arrives.
class TRecordingNotifier : public TGridChangeNotifier {
  DECLARE_CLASS(TRecordingNotifier, TGridChangeNotifier)
 public:
  using TGridChangeNotifier::TGridChangeNotifier;
  std::vector<std::string>* Log = nullptr;
  void NotifyCellsChanged(TGridRect R) override {
    Log->push_back("notifier " + std::to_string(R.Right) + "x" + std::to_string(R.Bottom));
  }
};
IMPLEMENT_CLASS(TRecordingNotifier, TGridChangeNotifier)

TEST_F(WorksheetImport, TheLoadIsReportedRowByRowThenAsChangedCellsThenAsABulkChange) {
  TFileProbeGrid* g = makeGrid();
  struct H : TObject {
    TFileProbeGrid* g;
    // Both handlers append to the grid's own Log. Their entries therefore fall in order among the
    // grid's own entries.
    void Changed(TObject*, TGridRect R) {
      g->Log.push_back("cells changed " + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," +
                       std::to_string(R.Right) + "," + std::to_string(R.Bottom));
    }
    void Loaded(TObject*, Integer, Integer, String&) {
      g->Log.push_back(std::string("load") + (g->UpdateCount() > 0 ? " locked" : " unlocked") +
                       (Screen->Cursor() == crHourGlass ? " busy" : " idle"));
    }
  } h;
  h.g = g;
  g->OnCellsChanged = TCellsChangedEvent(&h, &H::Changed);
  auto* notifier = new TRecordingNotifier(form);
  notifier->Log = &g->Log;
  g->RegisterNotifier(notifier);
  g->LoadFromXLSSheet(Data(u"sheets.xlsx"), u"One");
  // For the one-cell sheet the log shows one import row, then the OnCellsChanged rectangle
  // 0,0,1,1, then the notifier and the bulk-change entry.
  EXPECT_EQ(g->Log, (std::vector<std::string>{"import start -1", "import row 0", "import done -1",
                                              "cells changed 0,0,1,1", "notifier 1x1", "bulk done"}));
  g->Log.clear();
  g->OnLoadCell = TCellSaveLoadEvent(&h, &H::Loaded);
  g->LoadFromXLSSheet(Data(u"sheets.xlsx"), u"Sheet1");
  EXPECT_EQ(g->Log[0], "import start -1");
  EXPECT_EQ(g->Log[1], "import row 0");
  // OnLoadCell runs while the grid's update count is above zero and the hourglass cursor is shown.
  EXPECT_EQ(g->Log[2], "load locked busy");
  // That is 1 start entry, plus 3 rows times (one row entry and 3 cell loads), plus 4 closing
  // entries (done, cells changed, notifier, bulk done): 17 in all.
  EXPECT_EQ(g->Log.size(), 1u + 3 * (1 + 3) + 4);
  // The update lock taken during the load is fully released.
  EXPECT_EQ(g->UpdateCount(), 0);
}

}  // namespace
