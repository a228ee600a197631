// "Excel.Application": the members the tool and the string grid call, over
// the workbook model of workbook/. Objects hold the application's client
// lock, so they keep it alive; the model holds nothing upward, so there are
// no reference cycles. A call on an object whose workbook was closed, or
// whose application quit, raises RPC_E_DISCONNECTED.
#include "platform/automation/ExcelServer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "platform/automation/AutoObject.h"
#include "platform/automation/Instances.h"
#include "platform/automation/WorkbookLimits.h"
#include "platform/automation/package/PackageError.h"
#include "platform/automation/workbook/CellRef.h"
#include "platform/automation/workbook/Readers.h"
#include "platform/automation/workbook/TypedText.h"
#include "platform/automation/workbook/Writer.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"

namespace fw::automation {

using namespace fw::xl;

namespace {

// Also the Source of every EOleException this server raises.
constexpr const char16_t* kProgID = u"Excel.Application";

// Every failure of the spreadsheet server itself goes through here, with DISP_E_EXCEPTION as the
// code.
[[noreturn]] void Raise(const String& message) { throw EOleException(message, DISP_E_EXCEPTION, kProgID); }

String Quoted(const String& s) { return u"\"" + s + u"\""; }

// Example: LimitMessage(u"sheets", 10) gives "the limit of 10 sheets is exceeded".
String LimitMessage(const char16_t* what, std::int64_t n) {
  return u"the limit of " + IntToStr(n) + u" " + what + u" is exceeded";
}

// reason is UTF-8 text from the workbook or package layer and is converted for the message.
[[noreturn]] void CannotBe(const String& file, const char16_t* doing, const std::string& reason) {
  Raise(u"Workbook " + Quoted(file) + u" cannot be " + doing + u": " + Utf8ToString(reason));
}

// Runs a step of reading or writing a workbook's file: a fault of the
// workbook, or of the package and XML it is read from or written to,
// raises "Workbook "<file>" cannot be <doing>: <reason>".
template <class F>
decltype(auto) OnFile(const String& file, const char16_t* doing, F&& step) {
  // Returns whatever step returns, so it wraps both a load and a read that yields the workbook;
  // exceptions of any other kind pass through unchanged.
  try {
    return step();
  } catch (const TWorkbookError& e) {
    CannotBe(file, doing, e.Reason);
  } catch (const package::TPackageError& e) {
    CannotBe(file, doing, e.Reason);
  }
}

// ---- Application state and instances -------------------------------------------

struct TExcelApp {
  // Open workbooks in the order they were opened or added; Workbooks.Item indexes this list from
  // 1.
  std::vector<std::shared_ptr<TWorkbook>> Books;
  // The workbook that ActiveWorkBook, ActiveSheet and ActiveCell answer for; null when none is
  // open.
  std::shared_ptr<TWorkbook> Active;
  bool Visible = false;
  bool Quit = false;

  // Clearing Open makes every object still holding the book raise RPC_E_DISCONNECTED. If the book
  // was active, the last remaining book becomes active, or none.
  void CloseBook(const std::shared_ptr<TWorkbook>& b) {
    b->Open = false;
    Books.erase(std::remove(Books.begin(), Books.end(), b), Books.end());
    if (Active == b) Active = Books.empty() ? nullptr : Books.back();
  }
  // Closes every book as CloseBook would, without saving anything.
  void QuitAll() {
    Quit = true;
    for (auto& b : Books) b->Open = false;
    Books.clear();
    Active = nullptr;
  }
  // Offers each book that has a file name and was saved since it was last shown; the flag is
  // cleared first, so each save is shown once.
  void ShowSaved() {
    for (auto& b : Books) {
      if (!b->SavedSinceShown || b->FileName.empty()) continue;
      b->SavedSinceShown = false;
      ShowSavedFile(b->FileName, TPlatformText::WorkbookNotOpened);
    }
  }
};

using TInstances = TRunningInstances<TExcelApp>;
using TLock = TInstances::THoldPtr;

// ---- Objects ------------------------------------------------------------------------

class TExcelObject : public TInstanceObject<TExcelApp> {
 public:
  using TInstanceObject::TInstanceObject;
  // Objects of this server report the ProgID as their type name unless they override it.
  String TypeName() const override { return u"Excel.Application"; }
};

// Base of every object tied to one workbook: they share book_ and fail once it closes.
class TBookObject : public TExcelObject {
 public:
  TBookObject(TLock lock, std::shared_ptr<TWorkbook> book) : TExcelObject(std::move(lock)), book_(std::move(book)) {}

 protected:
  // The application check comes first, then the workbook's Open flag, which CloseBook and QuitAll
  // clear.
  void CheckConnected() const override {
    TExcelObject::CheckConnected();
    if (!book_->Open) OleSysError(RPC_E_DISCONNECTED);
  }
  // The name used in messages, since an unsaved new workbook has no file name.
  String FileText() const { return book_->FileName.empty() ? String(u"(new workbook)") : book_->FileName; }
  // Called before a sheet's cells are used; a failure while reading the sheet is raised as "cannot
  // be read", naming the file.
  void EnsureLoaded(TSheet& s) const {
    OnFile(FileText(), u"read", [&] { LoadSheet(*book_, s); });
  }
  std::shared_ptr<TWorkbook> book_;
};

Variant Dispatch(IDispatchPtr p) { return Variant(std::move(p)); }
// A null IDispatchPtr: the Nothing result of members that have no object to return.
Variant NoObject() { return Variant(IDispatchPtr()); }

Variant MakeWorkbook(const TLock& lock, const std::shared_ptr<TWorkbook>& book);
Variant MakeSheet(const TLock& lock, const std::shared_ptr<TWorkbook>& book, const std::shared_ptr<TSheet>& sheet);

// Cell values ------------------------------------------------------------------------

Variant CellValue(const TWorkbook& book, const TCell* c) {
  // No cell reads as Empty. Dates convert from the book's serial under its 1904 setting, and texts
  // index the book's shared strings. An error cell's code is offset by 0x800A0000 to form the
  // variant error value, and MakeCell subtracts the same offset.
  if (!c) return Variant();
  switch (c->Kind) {
    case TCellKind::Number: return Variant(c->Num);
    case TCellKind::Date: return Variant::FromDateTime(SerialToDateTime(c->Num, book.Date1904));
    case TCellKind::Text: return Variant(book.Strings[c->Str]);
    case TCellKind::Boolean: return Variant(c->Bool);
    case TCellKind::Error: return Variant::FromError(static_cast<Integer>(0x800A0000u + static_cast<unsigned>(c->Err)));
    default: return Variant();
  }
}

// A number that is none (not-a-number, an infinity) is no value: no cell
// holds it, and a workbook holding one saves as a file that does not open.
bool Writable(const Variant& v) {
  // Floating-point values and dates must be finite, and strings, booleans, empties and integer
  // types pass. The omitted marker passes, and so does an error value whose offset code has an
  // ErrorText; arrays, objects and every other type are refused.
  switch (v.VType()) {
    case varSingle: case varDouble: return std::isfinite(v.AsDouble());
    case varDate: return std::isfinite(v.AsDateTime());
    case varEmpty: case varNull: case varSmallint: case varInteger:
    case varCurrency: case varOleStr: case varString: case varUString: case varBoolean:
    case varShortInt: case varByte: case varWord: case varLongWord: case varInt64: case varUInt64:
      return true;
    case varError: {
      Integer e = v.AsError();
      // The first test keeps codes below the offset away from the subtraction, which would
      // otherwise wrap.
      return e == Integer(DISP_E_PARAMNOTFOUND) ||
             (static_cast<unsigned>(e) >= 0x800A0000u && ErrorText(static_cast<std::int32_t>(static_cast<unsigned>(e) - 0x800A0000u)));
    }
    default: return false;
  }
}

// What a value makes of a cell; false for an empty cell.
bool MakeCell(TWorkbook& book, const Variant& v, TCell& c) {
  // Empty and Null yield no cell, so WriteRow keeps at most the old style.
  switch (v.VType()) {
    case varEmpty: case varNull: return false;
    case varOleStr: case varString: case varUString: {
      const String* s = VarStringPtr(v);
      // A string that TypedNumber reads as a number becomes a number cell; any other string is
      // added to the shared strings.
      if (auto n = TypedNumber(*s)) {
        c.Kind = TCellKind::Number;
        c.Num = *n;
      } else {
        c.Kind = TCellKind::Text;
        c.Str = book.AddString(*s);
      }
      return true;
    }
    case varBoolean: c.Kind = TCellKind::Boolean; c.Bool = v.AsBoolean(); return true;
    case varDate: {
      double d = v.AsDateTime();
      c.Kind = TCellKind::Date;
      c.Num = DateTimeToSerial(d, book.Date1904);
      // A date with no time part gets the plain date style, others the date-time style: 45000.0
      // gives kDateStyle, 45000.5 gives kDateTimeStyle.
      c.Style = d == std::floor(d) ? kDateStyle : kDateTimeStyle;
      return true;
    }
    case varError: {
      Integer e = v.AsError();
      // The omitted marker writes no value, like Empty.
      if (e == Integer(DISP_E_PARAMNOTFOUND)) return false;
      c.Kind = TCellKind::Error;
      c.Err = static_cast<std::int32_t>(static_cast<unsigned>(e) - 0x800A0000u);
      return true;
    }
    // Other numeric types are stored as doubles; callers pass only values Writable accepted.
    default: c.Kind = TCellKind::Number; c.Num = v.AsDouble(); return true;
  }
}

// Writes one row's cells [left, right] from make(col, cell) -> has value,
// keeping each old cell's formatting (but not a date format under a value
// that is no date) and dropping its formula.
template <class F>
void WriteRow(TWorkbook& book, TSheet& sheet, std::int32_t row, std::int32_t left, std::int32_t right, F&& make) {
  // cells is built in ascending column order, and the old row is walked in step with col.
  std::vector<TCell> cells;
  cells.reserve(static_cast<std::size_t>(right - left + 1));
  const std::vector<TCell>* old = nullptr;
  std::size_t oi = 0;
  if (auto r = sheet.Rows.find(row); r != sheet.Rows.end()) {
    old = &r->second.Cells;
    // Relies on a row's cells being sorted by Col: oi starts at the first old cell at or right of
    // left.
    oi = static_cast<std::size_t>(std::lower_bound(old->begin(), old->end(), static_cast<std::uint32_t>(left),
                                                   [](const TCell& c, std::uint32_t k) { return c.Col < k; }) -
                                  old->begin());
  }
  for (std::int32_t col = left; col <= right; ++col) {
    std::uint32_t oldStyle = 0;
    // An old cell in this column lends its style and the walk moves on; a column with no old cell
    // gives style 0.
    if (old && oi < old->size() && (*old)[oi].Col == static_cast<std::uint32_t>(col)) oldStyle = (*old)[oi++].Style;
    TCell c;
    c.Col = static_cast<std::uint32_t>(col);
    bool has = make(col, c);
    // A date keeps an old custom date style but not either plain one, so MakeCell's choice stands:
    // a time written over a plain date style stays visible.
    if (c.Kind == TCellKind::Date) {
      if (book.IsDateStyle(oldStyle) && oldStyle != kDateStyle && oldStyle != kDateTimeStyle) c.Style = oldStyle;
    } else {
      // A value that is no date never inherits a date style, which would show the number as a
      // date.
      c.Style = book.IsDateStyle(oldStyle) ? 0 : oldStyle;
    }
    // With no value the cell is dropped, unless it has a style: then it stays as a Blank that
    // keeps the formatting.
    if (!has) {
      if (!c.Style) continue;
      c.Kind = TCellKind::Blank;
    }
    cells.push_back(c);
  }
  // Formulas are keyed by row in the high 32 bits and column in the low 32; every column written
  // loses its formula, even one left blank.
  if (!sheet.Formulas.empty())
    for (std::int32_t col = left; col <= right; ++col)
      sheet.Formulas.erase((std::uint64_t(row) << 32) | std::uint32_t(col));
  sheet.PutRow(row, left, right, cells);
}

// ---- Range ------------------------------------------------------------------------------

class TRangeObj : public TBookObject {
 public:
  TRangeObj(TLock lock, std::shared_ptr<TWorkbook> book, std::shared_ptr<TSheet> sheet, TCellRect r)
      : TBookObject(std::move(lock), std::move(book)), sheet_(std::move(sheet)), r_(r) {}
  String TypeName() const override { return u"Range"; }

  Variant Address(TArgs&) { return Variant(RangeAddress(r_)); }
  Variant Row(TArgs&) { return Variant(r_.Top); }

  // One cell gives a scalar. A larger range gives a two-dimensional array of rows by columns with
  // both bounds starting at 1, allowed only up to both CellsPerValueRead and the variant array
  // maximum.
  Variant GetValue(TArgs&) {
    EnsureLoaded(*sheet_);
    const TWorkbook& book = *book_;
    if (r_.Cells() == 1) return CellValue(book, sheet_->Find(r_.Top, r_.Left));
    std::int64_t limit = WorkbookLimits().CellsPerValueRead;
    if (r_.Cells() > limit || r_.Cells() > VarArrayMaxElements) Raise(u"Range " + RangeAddress(r_) + u": " +
                                           LimitMessage(u"cells per Value read", std::min(limit, VarArrayMaxElements)));
    Variant a = VarArrayCreate({1, static_cast<Integer>(r_.Rows()), 1, static_cast<Integer>(r_.Cols())}, varVariant);
    Variant* items = VarArrayLock(a);
    std::int64_t rows = r_.Rows();
    // Only stored rows and cells are visited; Blank cells are skipped, leaving their items as
    // VarArrayCreate made them.
    for (auto it = sheet_->Rows.lower_bound(r_.Top); it != sheet_->Rows.end() && it->first <= r_.Bottom; ++it) {
      const auto& cells = it->second.Cells;
      auto c = std::lower_bound(cells.begin(), cells.end(), static_cast<std::uint32_t>(r_.Left),
                                [](const TCell& x, std::uint32_t k) { return x.Col < k; });
      for (; c != cells.end() && c->Col <= static_cast<std::uint32_t>(r_.Right); ++c) {
        if (c->Kind == TCellKind::Blank) continue;
        // Items are column-major. Example: in a 3-row range, the cell one row down and two columns
        // right lands at index 1 + 2 × 3 = 7.
        items[(it->first - r_.Top) + (std::int64_t(c->Col) - r_.Left) * rows] = CellValue(book, &*c);
      }
    }
    VarArrayUnlock(a);
    return a;
  }

  // A scalar fills every cell of the range. An array must have exactly two dimensions and the
  // range's shape. The type and limit checks all run before the first cell is written.
  void SetValue(TArgs&, const Variant& value) {
    EnsureLoaded(*sheet_);
    // Chart sheets have no cells to write.
    if (sheet_->Kind != TSheetKind::Worksheet) OleSysError(DISP_E_MEMBERNOTFOUND);
    std::int64_t limit = WorkbookLimits().CellsPerValueWrite;
    if (r_.Cells() > limit) Raise(u"Range " + RangeAddress(r_) + u": " + LimitMessage(u"cells per Value write", limit));
    TWorkbook& book = *book_;
    if (!value.IsArray()) {
      if (!Writable(value)) OleSysError(DISP_E_TYPEMISMATCH);
      // Counts the whole range as new cells, even where they overwrite existing ones.
      Commit(sheet_->CellCount + r_.Cells());
      // One conversion, then copies (a text is stored once).
      TCell proto;
      bool has = MakeCell(book, value, proto);
      for (std::int32_t row = r_.Top; row <= r_.Bottom; ++row)
        WriteRow(book, *sheet_, row, r_.Left, r_.Right, [&](std::int32_t, TCell& c) {
          // Keep the column WriteRow set before the prototype overwrites the cell.
          std::uint32_t col = c.Col;
          c = proto;
          c.Col = col;
          return has;
        });
      Changed();
      return;
    }
    Integer dims = VarArrayDimCount(value);
    // Bounds are widened to 64 bits before subtracting, and the array need not start at 1: bounds
    // 0 to 2 give 3 rows, as 1 to 3 do.
    std::int64_t rows = dims == 2 ? std::int64_t(VarArrayHighBound(value, 1)) - VarArrayLowBound(value, 1) + 1 : 0;
    std::int64_t cols = dims == 2 ? std::int64_t(VarArrayHighBound(value, 2)) - VarArrayLowBound(value, 2) + 1 : 0;
    if (dims != 2 || rows != r_.Rows() || cols != r_.Cols()) {
      String shape = dims == 2 ? IntToStr(rows) + u" x " + IntToStr(cols)
                               : IntToStr(dims) + u" dimension" + (dims == 1 ? u"" : u"s");
      // Example: writing a one-dimensional array to A1:B2 raises "Range A1:B2 is 2 x 2 cells; the
      // value written is an array of 1 dimension".
      Raise(u"Range " + RangeAddress(r_) + u" is " + IntToStr(r_.Rows()) + u" x " + IntToStr(r_.Cols()) +
            u" cells; the value written is an array of " + shape);
    }
    Variant copy = value;
    const Variant* items = VarArrayLock(copy);
    std::int64_t n = rows * cols;
    // A typed array's items share one type, so the first tells for all, but
    // for floating-point items, each of which may be no number.
    const TVarType element = value.VType() & varTypeMask;
    // typed is true for arrays whose element type is neither Variant nor floating-point: their
    // first item stands for all. Variant, float and date items are checked one by one, since each
    // may be non-finite.
    const bool typed = element != varVariant && element != varSingle && element != varDouble && element != varDate;
    for (std::int64_t i = 0; i < n && !typed; ++i)
      if (!Writable(items[i])) OleSysError(DISP_E_TYPEMISMATCH);
    if (typed && !Writable(items[0])) OleSysError(DISP_E_TYPEMISMATCH);
    Commit(sheet_->CellCount + n);
    for (std::int32_t row = r_.Top; row <= r_.Bottom; ++row) {
      std::int64_t ri = row - r_.Top;
      WriteRow(book, *sheet_, row, r_.Left, r_.Right, [&](std::int32_t col, TCell& c) {
        // Same column-major index as GetValue, counted in the array's own storage whatever its
        // lower bounds.
        return MakeCell(book, items[ri + (std::int64_t(col) - r_.Left) * rows], c);
      });
    }
    Changed();
  }

  // Address and Row are read only; Value alone has a writer.
  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"Address", 0, 0, {}, &Getter<TRangeObj, &TRangeObj::Address>, nullptr, false},
        {u"Value", 0, 0, {}, &Getter<TRangeObj, &TRangeObj::GetValue>, &Setter<TRangeObj, &TRangeObj::SetValue>, false},
        {u"Row", 0, 0, {}, &Getter<TRangeObj, &TRangeObj::Row>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }

 private:
  // Raises before any write when the sheet would pass CellsPerSheet cells.
  void Commit(std::int64_t cellsAfter) {
    std::int64_t limit = WorkbookLimits().CellsPerSheet;
    if (cellsAfter > limit) Raise(u"Sheet " + Quoted(sheet_->Name) + u": " + LimitMessage(u"cells per sheet", limit));
  }
  // Write loads every Dirty sheet before saving; Saved false shows through Workbook.Saved.
  void Changed() {
    sheet_->Dirty = true;
    book_->Saved = false;
  }
  std::shared_ptr<TSheet> sheet_;
  TCellRect r_;
};

// ---- Sheets --------------------------------------------------------------------------------

bool SameSheetName(const String& a, const String& b) { return AnsiUpperCase(a) == AnsiUpperCase(b); }

class TSheetObj : public TBookObject {
 public:
  TSheetObj(TLock lock, std::shared_ptr<TWorkbook> book, std::shared_ptr<TSheet> sheet)
      : TBookObject(std::move(lock), std::move(book)), sheet_(std::move(sheet)) {}
  String TypeName() const override { return sheet_->Kind == TSheetKind::Worksheet ? u"Worksheet" : u"Chart"; }

  Variant GetName(TArgs&) { return Variant(sheet_->Name); }
  // Numbers are accepted in their text form. The rules are tried in order and only the first
  // broken one is reported. The uniqueness test ignores case and skips this sheet, so a change of
  // case alone is allowed.
  void SetName(TArgs&, const Variant& value) {
    if (!VarIsStr(value) && !VarIsNumeric(value)) OleSysError(DISP_E_TYPEMISMATCH);
    String name = value.AsString();
    String why;
    if (name.empty() || name.size() > 31) why = u"a sheet name has 1 to 31 characters";
    else if (name.find_first_of(u":\\/?*[]") != String::npos) why = u"a sheet name cannot hold : \\ / ? * [ or ]";
    else if (name.front() == u'\'' || name.back() == u'\'') why = u"a sheet name cannot begin or end with an apostrophe";
    for (const auto& s : book_->Sheets)
      if (why.empty() && s != sheet_ && SameSheetName(s->Name, name)) why = u"another sheet has that name";
    if (!why.empty()) Raise(u"The sheet cannot be named " + Quoted(name) + u": " + why);
    // An unchanged name marks nothing dirty.
    if (name == sheet_->Name) return;
    sheet_->Name = name;
    sheet_->Renamed = true;
    book_->WorkbookPartDirty = true;
    book_->Saved = false;
  }
  Variant UsedRange(TArgs&) {
    EnsureLoaded(*sheet_);
    // Loaded first, so the used range is taken from the sheet's cells.
    return Dispatch(std::make_shared<TRangeObj>(hold_, book_, sheet_, sheet_->UsedRange()));
  }
  // The address is only parsed here; the sheet is not loaded until the range is read or written.
  Variant Range(TArgs& a) {
    String text = a.Str(0);
    auto r = ParseRangeAddress(text);
    if (!r) Raise(u"Range " + Quoted(text) + u" is not a cell or range address");
    return Dispatch(std::make_shared<TRangeObj>(hold_, book_, sheet_, *r));
  }
  // Pastes clipboard text from the sheet's active cell, one text line per row and one field per
  // column.
  Variant Paste(TArgs&) {
    EnsureLoaded(*sheet_);
    TClipboard* clip = Clipboard();
    if (!clip->HasFormat(CF_UNICODETEXT)) Raise(u"Paste: the clipboard holds no text");
    String text = clip->AsText();
    // The shape first: nothing changes when it does not fit.
    std::size_t lines = 0, widest = 0;
    std::int64_t cells = 0;
    // First pass only measures: the line count, the widest line and the field count.
    SplitPasteText(text, [&](std::size_t line, std::size_t field, StringView) {
      lines = line + 1;
      widest = std::max(widest, field + 1);
      ++cells;
    });
    std::int64_t limit = WorkbookLimits().CellsPerPaste;
    if (cells > limit) Raise(u"Paste: " + LimitMessage(u"cells per Paste", limit));
    // Checked in 64 bits: two lines pasted at row kMaxRow give kMaxRow + 1 and fail.
    if (sheet_->ActiveRow + std::int64_t(lines) - 1 > kMaxRow || sheet_->ActiveCol + std::int64_t(widest) - 1 > kMaxCol)
      Raise(u"Paste: the text does not fit the sheet from " + Utf8ToString(CellRefText(sheet_->ActiveRow, sheet_->ActiveCol)));
    // Every pasted field counts as a new cell, as in SetValue.
    if (sheet_->CellCount + cells > WorkbookLimits().CellsPerSheet)
      Raise(u"Sheet " + Quoted(sheet_->Name) + u": " + LimitMessage(u"cells per sheet", WorkbookLimits().CellsPerSheet));
    std::vector<StringView> fields;
    std::size_t current = 0;
    // Writes the gathered fields of line current as one row; an empty field writes no value,
    // leaving only the old style.
    auto flush = [&] {
      if (fields.empty()) return;
      std::int32_t row = sheet_->ActiveRow + static_cast<std::int32_t>(current);
      std::int32_t left = sheet_->ActiveCol;
      WriteRow(*book_, *sheet_, row, left, left + static_cast<std::int32_t>(fields.size()) - 1,
               [&](std::int32_t col, TCell& c) {
                 StringView f = fields[static_cast<std::size_t>(col - left)];
                 if (f.empty()) return false;
                 if (auto n = TypedNumber(f)) {
                   c.Kind = TCellKind::Number;
                   c.Num = *n;
                 } else {
                   c.Kind = TCellKind::Text;
                   c.Str = book_->AddString(String(f));
                 }
                 return true;
               });
      fields.clear();
    };
    // Fields arrive in line order, so a new line number flushes the previous line, and the final
    // flush writes the last.
    SplitPasteText(text, [&](std::size_t line, std::size_t, StringView f) {
      if (line != current) {
        flush();
        current = line;
      }
      fields.push_back(f);
    });
    flush();
    sheet_->Dirty = true;
    book_->Saved = false;
    return Variant();
  }

  // Chart sheets offer only the first entry, so Name must stay first.
  static std::span<const TMember> WorksheetTable() {
    static const TMember kMembers[] = {
        {u"Name", 0, 0, {}, &Getter<TSheetObj, &TSheetObj::GetName>, &Setter<TSheetObj, &TSheetObj::SetName>, false},
        {u"UsedRange", 0, 0, {}, &Getter<TSheetObj, &TSheetObj::UsedRange>, nullptr, false},
        {u"Range", 1, 1, {u"Cell1"}, &Getter<TSheetObj, &TSheetObj::Range>, nullptr, false},
        {u"Paste", 0, 0, {}, &Getter<TSheetObj, &TSheetObj::Paste>, nullptr, false},
    };
    return kMembers;
  }
  static std::span<const TMember> ChartTable() { return WorksheetTable().first(1); }

 protected:
  std::span<const TMember> Members() const override {
    return sheet_->Kind == TSheetKind::Worksheet ? WorksheetTable() : ChartTable();
  }

 private:
  std::shared_ptr<TSheet> sheet_;
};

Variant MakeSheet(const TLock& lock, const std::shared_ptr<TWorkbook>& book, const std::shared_ptr<TSheet>& sheet) {
  return Dispatch(std::make_shared<TSheetObj>(lock, book, sheet));
}

class TSheetsObj : public TBookObject {
 public:
  TSheetsObj(TLock lock, std::shared_ptr<TWorkbook> book, bool worksheetsOnly)
      : TBookObject(std::move(lock), std::move(book)), worksheetsOnly_(worksheetsOnly) {}
  String TypeName() const override { return worksheetsOnly_ ? u"Sheets (worksheets)" : u"Sheets"; }

  Variant Count(TArgs&) { return Variant(static_cast<Integer>(List().size())); }
  // A string index picks the first sheet named alike, ignoring case. Any other index is a position
  // from 1 in the filtered list.
  Variant Item(TArgs& a) {
    auto list = List();
    if (VarIsStr(a[0])) {
      for (auto& s : list)
        if (SameSheetName(s->Name, a.Str(0))) return MakeSheet(hold_, book_, s);
      OleSysError(DISP_E_BADINDEX);
    }
    Integer i = a.Int(0);
    if (i < 1 || static_cast<std::size_t>(i) > list.size()) OleSysError(DISP_E_BADINDEX);
    return MakeSheet(hold_, book_, list[static_cast<std::size_t>(i) - 1]);
  }
  // Takes the lowest SheetN in use by no sheet and inserts the new sheet at the active position,
  // clamped into range, so it lands before the old active sheet and becomes active. Example:
  // Sheet1, Sheet3 with Sheet3 active at 1 gives Sheet2 inserted at 1.
  Variant Add(TArgs&) {
    auto& sheets = book_->Sheets;
    String name;
    for (int n = 1;; ++n) {
      name = u"Sheet" + IntToStr(n);
      if (std::none_of(sheets.begin(), sheets.end(), [&](const auto& s) { return SameSheetName(s->Name, name); })) break;
    }
    // The sheet limit counts every sheet, charts included.
    if (static_cast<std::int64_t>(sheets.size()) >= WorkbookLimits().Sheets)
      Raise(u"WorkSheets.Add: " + LimitMessage(u"sheets", WorkbookLimits().Sheets));
    auto sheet = std::make_shared<TSheet>();
    sheet->Name = name;
    std::size_t at = static_cast<std::size_t>(std::clamp<std::int32_t>(book_->ActiveSheet, 0, std::int32_t(sheets.size())));
    sheets.insert(sheets.begin() + static_cast<std::ptrdiff_t>(at), sheet);
    book_->ActiveSheet = static_cast<std::int32_t>(at);
    book_->WorkbookPartDirty = true;
    book_->Saved = false;
    return MakeSheet(hold_, book_, sheet);
  }

  static std::span<const TMember> SheetsTable() {
    static const TMember kMembers[] = {
        {u"Count", 0, 0, {}, &Getter<TSheetsObj, &TSheetsObj::Count>, nullptr, false},
        {u"Item", 1, 1, {u"Index"}, &Getter<TSheetsObj, &TSheetsObj::Item>, nullptr, false},
        {u"Add", 0, 0, {}, &Getter<TSheetsObj, &TSheetsObj::Add>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  // Add is offered only on WorkSheets; Sheets cuts its table after Count and Item, so Add must
  // stay third.
  std::span<const TMember> Members() const override { return worksheetsOnly_ ? SheetsTable() : SheetsTable().first(2); }

 private:
  // A new snapshot on each call, so counts and indices follow sheets added after the object was
  // made.
  std::vector<std::shared_ptr<TSheet>> List() const {
    std::vector<std::shared_ptr<TSheet>> out;
    for (auto& s : book_->Sheets)
      if (!worksheetsOnly_ || s->Kind == TSheetKind::Worksheet) out.push_back(s);
    return out;
  }
  bool worksheetsOnly_;
};

// ---- Workbooks -----------------------------------------------------------------------------

class TWorkbookObj : public TBookObject {
 public:
  using TBookObject::TBookObject;
  String TypeName() const override { return u"Workbook"; }

  // Both are collection members, so Sheets(2) or WorkSheets("Sheet1") goes on to Item.
  Variant Sheets(TArgs&) { return Dispatch(std::make_shared<TSheetsObj>(hold_, book_, false)); }
  Variant WorkSheets(TArgs&) { return Dispatch(std::make_shared<TSheetsObj>(hold_, book_, true)); }
  Variant ActiveSheet(TArgs&) {
    return MakeSheet(hold_, book_, book_->Sheets[static_cast<std::size_t>(book_->ActiveSheet)]);
  }
  Variant GetSaved(TArgs&) { return Variant(book_->Saved); }
  // Only the flag changes; nothing is written.
  void SetSaved(TArgs&, const Variant& v) {
    try {
      book_->Saved = v.AsBoolean();
    } catch (const EVariantError&) {
      OleSysError(DISP_E_TYPEMISMATCH);
    }
  }
  Variant Save(TArgs&) {
    // A new workbook has no file to save to.
    if (book_->FileName.empty()) Raise(u"Save: the workbook has never been saved; use SaveAs");
    // A book read from a legacy .xls file is not written back over that file.
    if (book_->ReadOnlyBiff)
      Raise(u"Workbook " + Quoted(book_->FileName) +
            u" is a legacy .xls file, which is read only: only its values would be kept; use SaveAs with another name");
    Write(book_->FileName);
    return Variant();
  }
  Variant SaveAs(TArgs& a) {
    // The path is compared with FileName as text after normalizing and expanding it.
    String path = ExpandFileName(NormalizePath(a.Str(0)));
    if (a.Str(0).empty()) Raise(u"SaveAs: no file name");
    if (book_->ReadOnlyBiff && path == book_->FileName)
      Raise(u"Workbook " + Quoted(path) + u" is a legacy .xls file, which is read only: save it under another name");
    Write(path);
    // FileName changes only after a successful write; from then on Save may write the book.
    book_->FileName = path;
    book_->ReadOnlyBiff = false;
    return Variant();
  }
  Variant Close(TArgs& a) {
    // With SaveChanges true the book is saved first, and a failed save raises with the book still
    // open. Otherwise changes are dropped.
    if (a.Given(0) && a.Bool(0)) Save(a);
    App().CloseBook(book_);
    return Variant();
  }

  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"Sheets", 0, 0, {}, &Getter<TWorkbookObj, &TWorkbookObj::Sheets>, nullptr, true},
        {u"WorkSheets", 0, 0, {}, &Getter<TWorkbookObj, &TWorkbookObj::WorkSheets>, nullptr, true},
        {u"ActiveSheet", 0, 0, {}, &Getter<TWorkbookObj, &TWorkbookObj::ActiveSheet>, nullptr, false},
        {u"Saved", 0, 0, {}, &Getter<TWorkbookObj, &TWorkbookObj::GetSaved>, &Setter<TWorkbookObj, &TWorkbookObj::SetSaved>, false},
        {u"Save", 0, 0, {}, &Getter<TWorkbookObj, &TWorkbookObj::Save>, nullptr, false},
        {u"SaveAs", 1, 1, {u"FileName"}, &Getter<TWorkbookObj, &TWorkbookObj::SaveAs>, nullptr, false},
        {u"Close", 0, 1, {u"SaveChanges"}, &Getter<TWorkbookObj, &TWorkbookObj::Close>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }

 private:
  void Write(const String& path) {
    for (auto& s : book_->Sheets)
      if (s->Dirty) EnsureLoaded(*s);
    try {
      std::function<void(const std::string&)> after;
      // With a hook set, it receives the temporary file's name converted from UTF-8; otherwise
      // after stays empty.
      if (SaveHook()) after = [](const std::string& tmp) { SaveHook()(Utf8ToString(tmp)); };
      OnFile(path, u"saved", [&] { WriteXlsx(*book_, StringToUtf8(path), after); });
    } catch (const EOleError&) {
      throw;
    } catch (const Exception& e) {
      Raise(u"Workbook " + Quoted(path) + u" cannot be saved: " + e.Message);
    } catch (const std::bad_alloc&) {
      Raise(u"Workbook " + Quoted(path) + u" cannot be saved: out of memory");
    }
    // Reached only after a successful write; SavedSinceShown lets ShowSaved offer the file once.
    book_->Saved = true;
    book_->SavedSinceShown = true;
  }
};

Variant MakeWorkbook(const TLock& lock, const std::shared_ptr<TWorkbook>& book) {
  return Dispatch(std::make_shared<TWorkbookObj>(lock, book));
}

class TWorkbooksObj : public TExcelObject {
 public:
  using TExcelObject::TExcelObject;
  String TypeName() const override { return u"Workbooks"; }

  Variant Count(TArgs&) { return Variant(static_cast<Integer>(App().Books.size())); }
  // Integer index only, counted from 1 in Books order.
  Variant Item(TArgs& a) {
    auto& books = App().Books;
    Integer i = a.Int(0);
    if (i < 1 || static_cast<std::size_t>(i) > books.size()) OleSysError(DISP_E_BADINDEX);
    return MakeWorkbook(hold_, books[static_cast<std::size_t>(i) - 1]);
  }
  Variant Add(TArgs& a) {
    if (a.Given(0)) {
      // Only a numeric Template equal to -4167 is accepted, or none.
      if (!VarIsNumeric(a[0]) || a.Int(0) != -4167)
        Raise(u"Workbooks.Add: only a new workbook with one worksheet (-4167) can be made");
    }
    // One worksheet named Sheet1, no file name, counted as saved, and made active.
    auto book = std::make_shared<TWorkbook>();
    auto sheet = std::make_shared<TSheet>();
    sheet->Name = u"Sheet1";
    book->Sheets.push_back(sheet);
    book->Saved = true;
    App().Books.push_back(book);
    App().Active = book;
    return MakeWorkbook(hold_, book);
  }
  Variant Open(TArgs& a) {
    String path = ExpandFileName(NormalizePath(a.Str(0)));
    // A book already open under the same expanded path is activated and returned, not read again.
    for (auto& b : App().Books) {
      if (b->FileName == path) {
        App().Active = b;
        return MakeWorkbook(hold_, b);
      }
    }
    auto bytes = std::make_shared<std::string>();
    struct stat st;
    std::string utf8 = StringToUtf8(path);
    // stat gives a size check before reading; the length read is checked again below, which also
    // covers paths stat did not measure.
    if (stat(utf8.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > WorkbookLimits().FileBytes)
      Raise(u"Workbook " + Quoted(path) + u" cannot be opened: " + LimitMessage(u"bytes per file", WorkbookLimits().FileBytes));
    String reason;
    // Each failing case raises, so none falls through.
    switch (ReadWholeFile(path, *bytes, reason)) {
      case TReadFileResult::Missing: Raise(u"Workbook " + Quoted(path) + u" cannot be opened: the file does not exist");
      case TReadFileResult::Failed: Raise(u"Workbook " + Quoted(path) + u" cannot be opened: " + reason);
      case TReadFileResult::Ok: break;
    }
    if (static_cast<std::int64_t>(bytes->size()) > WorkbookLimits().FileBytes)
      Raise(u"Workbook " + Quoted(path) + u" cannot be opened: " + LimitMessage(u"bytes per file", WorkbookLimits().FileBytes));
    std::shared_ptr<TWorkbook> book;
    try {
      book = OnFile(path, u"opened", [&] { return ReadWorkbook(bytes); });
    } catch (const std::bad_alloc&) {
      Raise(u"Workbook " + Quoted(path) + u" cannot be opened: out of memory");
    }
    // A freshly read book counts as saved and becomes active.
    book->FileName = path;
    book->Saved = true;
    App().Books.push_back(book);
    App().Active = book;
    return MakeWorkbook(hold_, book);
  }

  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        {u"Add", 0, 1, {u"Template"}, &Getter<TWorkbooksObj, &TWorkbooksObj::Add>, nullptr, false},
        {u"Open", 1, 1, {u"FileName"}, &Getter<TWorkbooksObj, &TWorkbooksObj::Open>, nullptr, false},
        {u"Count", 0, 0, {}, &Getter<TWorkbooksObj, &TWorkbooksObj::Count>, nullptr, false},
        {u"Item", 1, 1, {u"Index"}, &Getter<TWorkbooksObj, &TWorkbooksObj::Item>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }
};

class TApplicationObj : public TExcelObject {
 public:
  using TExcelObject::TExcelObject;
  String TypeName() const override { return u"Application"; }

  Variant WorkBooks(TArgs&) { return Dispatch(std::make_shared<TWorkbooksObj>(hold_)); }
  // Nothing, not an error, when no workbook is open.
  Variant ActiveWorkBook(TArgs&) { return App().Active ? MakeWorkbook(hold_, App().Active) : NoObject(); }
  Variant ActiveSheet(TArgs&) {
    auto& b = App().Active;
    return b ? MakeSheet(hold_, b, b->Sheets[static_cast<std::size_t>(b->ActiveSheet)]) : NoObject();
  }
  // A one-cell Range at the active sheet's active cell. The result is Nothing when no book is open
  // or when the active sheet is a chart.
  Variant ActiveCell(TArgs&) {
    auto& b = App().Active;
    if (!b) return NoObject();
    auto& s = b->Sheets[static_cast<std::size_t>(b->ActiveSheet)];
    if (s->Kind != TSheetKind::Worksheet) return NoObject();
    OnFile(b->FileName, u"read", [&] { LoadSheet(*b, *s); });
    return Dispatch(
        std::make_shared<TRangeObj>(hold_, b, s, TCellRect{s->ActiveRow, s->ActiveCol, s->ActiveRow, s->ActiveCol}));
  }
  // Closes every book without saving, so every object made from them raises RPC_E_DISCONNECTED,
  // then hands the application to TInstances::Forget.
  Variant Quit(TArgs&) {
    App().QuitAll();
    TInstances::Forget(App());
    return Variant();
  }

  static std::span<const TMember> Table() {
    static const TMember kMembers[] = {
        VisibleMember(),
        {u"WorkBooks", 0, 0, {}, &Getter<TApplicationObj, &TApplicationObj::WorkBooks>, nullptr, true},
        {u"ActiveWorkBook", 0, 0, {}, &Getter<TApplicationObj, &TApplicationObj::ActiveWorkBook>, nullptr, false},
        {u"ActiveSheet", 0, 0, {}, &Getter<TApplicationObj, &TApplicationObj::ActiveSheet>, nullptr, false},
        {u"ActiveCell", 0, 0, {}, &Getter<TApplicationObj, &TApplicationObj::ActiveCell>, nullptr, false},
        {u"Quit", 0, 0, {}, &Getter<TApplicationObj, &TApplicationObj::Quit>, nullptr, false},
    };
    return kMembers;
  }

 protected:
  std::span<const TMember> Members() const override { return Table(); }
};

}  // namespace

// A function-local static: SetWorkbookSaveHook sets it and Write calls it.
std::function<void(const String&)>& SaveHook() {
  static std::function<void(const String&)> hook;
  return hook;
}

// The registration that TInstances builds with TApplicationObj as the application object.
TOleServer ExcelServer() { return TInstances::Server<TApplicationObj>(); }

}  // namespace fw::automation

// An empty function disables the hook, since Write tests it before use.
void SetWorkbookSaveHook(std::function<void(const String& TempFile)> Hook) {
  fw::automation::SaveHook() = std::move(Hook);
}
