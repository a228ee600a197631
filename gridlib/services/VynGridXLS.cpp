// TVynStringGrid: worksheets through the spreadsheet automation server.
//
// Both directions move the whole range in one Value read or write. Column
// letters run in full base 26 (A..Z, AA..ZZ, AAA..XFD) both when the used
// range's address is read and when a range is named.
#include <algorithm>

#include "gridlib/core/VynGrid.h"
#include "gridlib/render/VynUtil.h"
#include "gridlib/services/OfficeServers.h"
#include "platform/automation/Automation.h"
#include "platform/automation/WorkbookLimits.h"
#include "platform/core/AsciiCase.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"

using gridservices::AttachOrCreateServer;
using gridservices::QuitQuietly;

namespace {

constexpr Integer kSheetColumns = 16384;    // A..XFD
constexpr Integer kSheetRows = 1048576;

// 1 -> A, 26 -> Z, 27 -> AA, 702 -> ZZ, 703 -> AAA.
String ColumnLetters(Integer Col) {
  String s;
  while (Col > 0) {
    --Col;
    s.insert(s.begin(), Char(u'A' + Col % 26));
    Col /= 26;
  }
  return s;
}

// One corner of an address ("$AB$12", "AB12", "$AB", "$12"): Col or Row is
// 0 when the corner names whole rows or whole columns. False for anything
// else or a corner outside A1..XFD1048576.
bool ParseCorner(StringView Part, Integer& Col, Integer& Row) {
  Col = Row = 0;
  std::size_t i = 0;
  if (i < Part.size() && Part[i] == u'$') ++i;
  const std::size_t letters = i;
  for (; i < Part.size(); ++i) {
    const Char ch = fw::AsciiUpper(Part[i]);
    if (ch < u'A' || ch > u'Z') break;
    Col = Col * 26 + (ch - u'A' + 1);
    if (Col > kSheetColumns) return false;
  }
  if (i < Part.size() && Part[i] == u'$' && i > letters) ++i;
  const std::size_t digits = i;
  for (; i < Part.size() && Part[i] >= u'0' && Part[i] <= u'9'; ++i) {
    Row = Row * 10 + (Part[i] - u'0');
    if (Row > kSheetRows) return false;
  }
  if (i != Part.size() || (i == digits && Col == 0)) return false;
  return i == digits || Row > 0;
}

struct TSheetArea {
  Integer FirstCol, FirstRow, LastCol, LastRow;
  std::int64_t Cells() const {
    return std::int64_t(LastCol - FirstCol + 1) * std::int64_t(LastRow - FirstRow + 1);
  }
  String Name() const {
    return ColumnLetters(FirstCol) + IntToStr(FirstRow) + u":" + ColumnLetters(LastCol) + IntToStr(LastRow);
  }
};

// The used range's address as the server gives it: "$B$3:$F$20", "$B$3"
// for one cell, "$1:$10" for whole rows, "$A:$C" for whole columns.
bool ParseUsedRange(StringView Address, TSheetArea& Area) {
  const std::size_t colon = Address.find(u':');
  const StringView first = Address.substr(0, colon);
  const StringView last = colon == StringView::npos ? first : Address.substr(colon + 1);
  Integer c1, r1, c2, r2;
  if (!ParseCorner(first, c1, r1) || !ParseCorner(last, c2, r2)) return false;
  if ((c1 == 0) != (c2 == 0) || (r1 == 0) != (r2 == 0)) return false;
  if (c1 == 0) c1 = 1, c2 = kSheetColumns;
  if (r1 == 0) r1 = 1, r2 = kSheetRows;
  Area = {std::min(c1, c2), std::min(r1, r2), std::max(c1, c2), std::max(r1, r2)};
  return true;
}

[[noreturn]] void IncorrectXLSFile() { throw Exception(u"Incorrect XLS file"); }

Variant CreateSpreadsheetServer(TBusyCursor& Busy) {
  try {
    return CreateOleObject(u"excel.application");
  } catch (Exception&) {
    Busy.Restore();
    throw EVynGridError(u"Excel OLE server not found");
  }
}

// The values of a Range.Value read in rows x columns, 1-based: a one-cell
// range answers a scalar, which reads as 1 x 1.
class TValueGrid {
 public:
  explicit TValueGrid(Variant& Values) : values_(Values) {
    if (!VarIsArray(Values)) return;
    if (VarArrayDimCount(Values) != 2) IncorrectXLSFile();
    lo1_ = VarArrayLowBound(Values, 1);
    lo2_ = VarArrayLowBound(Values, 2);
    rows_ = VarArrayHighBound(Values, 1) - lo1_ + 1;
    cols_ = VarArrayHighBound(Values, 2) - lo2_ + 1;
    data_ = VarArrayLock(Values);
  }
  Variant& At(Integer Row, Integer Col) {
    if (Row < 1 || Col < 1 || Row > rows_ || Col > cols_) IncorrectXLSFile();
    if (!data_) return values_;
    // The first index varies fastest.
    return data_[std::size_t(Row - 1) + std::size_t(Col - 1) * std::size_t(rows_)];
  }

 private:
  Variant& values_;
  Variant* data_ = nullptr;
  Integer lo1_ = 1, lo2_ = 1, rows_ = 1, cols_ = 1;
};

}  // namespace

// ---- Import ----------------------------------------------------------------------------

void TVynStringGrid::LoadFromXLS(const String& Filename) { ReadXLS(Filename, String()); }

void TVynStringGrid::LoadFromXLSSheet(const String& Filename, const String& SheetName) {
  ReadXLS(Filename, SheetName);
}

void TVynStringGrid::ReadXLS(const String& FileName, const String& SheetName) {
  TBusyCursor busy;
  Variant excel = CreateSpreadsheetServer(busy);
  bool started = false;
  BeginUpdate();
  // Runs however the import ends.
  auto finish = [&] {
    if (started) ImportNotification(TGridImportState::isImportDone, -1);
    EndUpdate();
    QuitQuietly(excel);
    busy.Restore();
    CellsChanged({0, 0, ColCount(), RowCount()});
    BulkChangeDone();
  };
  try {
    Variant book = excel.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {FileName});
    Variant sheet;
    if (SheetName.empty()) {
      sheet = book.OlePropertyGet(u"ActiveSheet");
    } else {
      // Every sheet is visited: of equal names the last wins.
      const Integer count = book.OlePropertyGet(u"Sheets").OlePropertyGet(u"Count").AsInteger();
      for (Integer i = 1; i <= count; ++i) {
        Variant s = book.OlePropertyGet(u"Sheets", {i});
        if (VarToStr(s.OlePropertyGet(u"Name")) == SheetName) sheet = s;
      }
      if (VarIsClear(sheet)) {
        busy.Restore();
        throw EVynGridError(u"Excel worksheet " + SheetName + u" not found");
      }
    }
    TSheetArea area;
    if (!ParseUsedRange(VarToStr(sheet.OlePropertyGet(u"UsedRange").OlePropertyGet(u"Address")), area))
      IncorrectXLSFile();
    // The counts follow the range only once it is known to be readable.
    if (area.Cells() > WorkbookLimits().CellsPerValueRead) IncorrectXLSFile();
    Variant values;
    try {
      values = sheet.OlePropertyGet(u"Range", {area.Name()}).OlePropertyGet(u"Value");
    } catch (Exception&) {
      IncorrectXLSFile();
    }

    const Integer fixedCols = FixedCols(), fixedRows = FixedRows();
    SetColCount(area.LastCol - area.FirstCol + 1);
    SetRowCount(area.LastRow - area.FirstRow + 1);
    Integer colOffset = 0, rowOffset = 0;
    if (!SaveFixedCells()) {
      colOffset = fixedCols;
      rowOffset = fixedRows;
      SetColCount(ColCount() + fixedCols);
      SetRowCount(RowCount() + fixedRows);
    }
    if (fixedCols < ColCount()) SetFixedCols(fixedCols);
    if (fixedRows < RowCount()) SetFixedRows(fixedRows);

    // The workbook goes before the cells are stored: the values are all
    // read, and its memory and the grid's are not needed at once.
    book.OleProcedure(u"Close", {}, {{u"SaveChanges", false}});
    book.Clear();
    sheet.Clear();

    started = true;
    ImportNotification(TGridImportState::isImportStart, -1);
    try {
      TValueGrid grid(values);
      const Integer rows = RowCount() - rowOffset, cols = ColCount() - colOffset;
      for (Integer r = 1; r <= rows; ++r) {
        ImportNotification(TGridImportState::isImportNewRow, r - 1 + rowOffset);
        for (Integer c = 1; c <= cols; ++c) {
          Variant& v = grid.At(r, c);
          const TVarType t = VarType(v) & varTypeMask;
          // Error cells (#N/A and the like) and objects keep the grid's text.
          if (t == varDispatch || t == varError) continue;
          if (const String* text = VarStringPtr(v))
            LoadCell(c - 1 + colOffset, r - 1 + rowOffset, *text);
          else
            LoadCell(c - 1 + colOffset, r - 1 + rowOffset, VarToStr(v));
          v.Clear();  // stored: its memory goes now
        }
      }
    } catch (Exception&) {
      IncorrectXLSFile();
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// ---- Sheet names -----------------------------------------------------------------------

TStringList* TVynStringGrid::GetXLSSheets(const String& FileName) {
  TBusyCursor busy;
  Variant excel = CreateSpreadsheetServer(busy);
  auto* list = new TStringList();
  try {
    Variant book = excel.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {FileName});
    Variant sheets = book.OlePropertyGet(u"WorkSheets");
    const Integer count = sheets.OlePropertyGet(u"Count").AsInteger();
    for (Integer i = 1; i <= count; ++i)
      list->Add(VarToStr(sheets.OleFunction(u"item", {i}).OlePropertyGet(u"Name")));
    // Quitting then asks nothing and writes nothing.
    book.OlePropertySet(u"Saved", true);
  } catch (...) {
    delete list;
    QuitQuietly(excel);
    throw;
  }
  QuitQuietly(excel);
  return list;
}

// ---- Export ----------------------------------------------------------------------------

void TVynStringGrid::SaveToXLS(const String& Filename, bool CreateNewSheet) {
  WriteXLS(Filename, String(), CreateNewSheet);
}

void TVynStringGrid::SaveToXLSSheet(const String& Filename, const String& SheetName) {
  WriteXLS(Filename, SheetName, true);
}

void TVynStringGrid::WriteXLS(const String& Filename, const String& SheetName, bool CreateNewSheet) {
  TBusyCursor busy;
  bool created = false;
  Variant excel = AttachOrCreateServer(u"excel.application", u"Excel OLE server not found", busy, created);
  // Whatever fails, a server made here is quit and the cursor comes back
  // before the failing call's error goes on.
  auto cleanUp = [&] {
    if (created)
      QuitQuietly(excel);
    else
      excel.Clear();
    busy.Restore();
  };
  try {
    Integer startRow = 1;
    bool saveAs = true;
    Variant book, sheet;
    Variant books = excel.OlePropertyGet(u"WorkBooks");
    if (!SheetName.empty()) {
      // A workbook that exists but cannot be opened is not replaced.
      saveAs = !FileExists(Filename);
      book = saveAs ? books.OleFunction(u"Add") : books.OleFunction(u"Open", {Filename});
      const Integer count = book.OlePropertyGet(u"Sheets").OlePropertyGet(u"Count").AsInteger();
      for (Integer i = 1; i <= count; ++i) {
        Variant s = book.OlePropertyGet(u"Sheets", {i});
        if (VarToStr(s.OlePropertyGet(u"Name")) == SheetName) sheet = s;
      }
      if (VarIsClear(sheet)) {
        sheet = book.OlePropertyGet(u"WorkSheets").OleFunction(u"Add");
        sheet.OlePropertySet(u"Name", SheetName);
      }
    } else if (books.OlePropertyGet(u"Count").AsInteger() == 0 || CreateNewSheet) {
      book = books.OleFunction(u"Add");
      sheet = book.OlePropertyGet(u"Sheets", {1});
    } else {
      book = excel.OlePropertyGet(u"ActiveWorkBook");
      sheet = book.OlePropertyGet(u"ActiveSheet");
      startRow = excel.OlePropertyGet(u"ActiveCell").OlePropertyGet(u"Row").AsInteger();
    }

    const Integer colOffset = SaveFixedCells() ? 0 : FixedCols();
    const Integer rowOffset = SaveFixedCells() ? 0 : FixedRows();
    const Integer rows = RowCount() - rowOffset, cols = ColCount() - colOffset;
    BeginUpdate();
    bool locked = true;
    try {
      ExportNotification(TGridExportState::esExportStart, -1);
      Variant values;
      if (rows > 0 && cols > 0) {
        values = VarArrayCreate({0, rows - 1, 0, cols - 1}, varVariant);
        Variant* data = VarArrayLock(values);
        String text;
        for (Integer r = rowOffset; r < RowCount(); ++r) {
          ExportNotification(TGridExportState::esExportNewRow, r);
          for (Integer j = colOffset; j < ColCount(); ++j) {
            SaveCell(DisplayToRealCol(j), r, text);
            data[std::size_t(r - rowOffset) + std::size_t(j - colOffset) * std::size_t(rows)] = StripCR(text);
          }
        }
      }
      ExportNotification(TGridExportState::esExportDone, -1);
      locked = false;
      EndUpdate();
      // A save range without cells writes nothing and still saves.
      if (rows > 0 && cols > 0) {
        const String target = u"A" + IntToStr(startRow) + u":" + ColumnLetters(cols) + IntToStr(startRow + rows - 1);
        sheet.OlePropertyGet(u"Range", {target}).OlePropertySet(u"Value", values);
      }
    } catch (...) {
      if (locked) EndUpdate();
      throw;
    }
    if (saveAs)
      book.OleProcedure(u"SaveAs", {Filename});
    else
      book.OleProcedure(u"Save");
  } catch (...) {
    cleanUp();
    throw;
  }
  cleanUp();
}
