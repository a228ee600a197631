/*
 * Reads OOXML workbooks into TWorkbook, and picks the reader for a file by its first bytes.
 * ReadXlsx finds the workbook part through the package relationships, then reads the workbook
 * part, the shared strings and the styles, in that order. Worksheets stay unloaded until LoadSheet
 * parses one with TSheetLoader. The state shared across this is the workbook's string pool: shared
 * strings fill it first, OrigSharedStrings marks where they end, and inline or formula texts added
 * while loading sheets follow after them. XfIsDate, filled from the styles part, records for each
 * cell format whether it shows a date.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/automation/WorkbookLimits.h"
#include "platform/automation/workbook/CellRef.h"
#include "platform/automation/workbook/CellText.h"
#include "platform/automation/workbook/Readers.h"
#include "platform/automation/workbook/XlsxPackage.h"
#include "platform/core/DateUtils.h"

namespace fw::xl {

using namespace package;

namespace {

[[noreturn]] void Fail(std::string reason) { throw TWorkbookError{std::move(reason)}; }

// LimitText("sheets", 100) gives "the limit of 100 sheets is exceeded"; every limit message uses
// this form.
std::string LimitText(const char* what, std::int64_t n) {
  return "the limit of " + std::to_string(n) + " " + what + " is exceeded";
}

// NUL counts as blank too, so a value padded with zero bytes still parses.
bool TrimmedAway(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && TrimmedAway(s.front())) s.remove_prefix(1);
  while (!s.empty() && TrimmedAway(s.back())) s.remove_suffix(1);
  return s;
}

bool ParseInt(std::string_view s, long long& v) {
  s = Trim(s);
  // from_chars accepts neither surrounding blanks nor a leading '+', hence the trim. The whole
  // remainder must be the number, so "12x" and "" fail, as do values beyond long long.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseDouble(std::string_view s, double& v) {
  s = Trim(s);
  // Only one leading '+' is dropped, since from_chars does not take it. isfinite refuses "inf" and
  // "nan", which from_chars does read, and the error code refuses values out of range.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

// Only exactly "1" or "true" count; "TRUE", "0" and anything else read as false.
bool TrueText(std::string_view s) { return s == "1" || s == "true"; }

// ISO 8601 date, date-time or time ("2024-01-05", "2024-01-05T08:30:00",
// "08:30:00") as a TDateTime.
bool ParseIsoDate(std::string_view s, double& out) {
  s = Trim(s);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double sec = 0;
  std::string t(s);
  double date = 0, time = 0;
  std::size_t tpos = t.find('T');
  // Without a 'T', a ':' means the text is a time alone, and otherwise a date alone. With a 'T',
  // the date comes before it and the time after it.
  std::string datePart = tpos == std::string::npos ? (t.find(':') == std::string::npos ? t : "") : t.substr(0, tpos);
  std::string timePart = tpos == std::string::npos ? (t.find(':') == std::string::npos ? "" : t) : t.substr(tpos + 1);
  if (!datePart.empty()) {
    char extra = 0;
    // The trailing %c must stay unmatched. Anything after the day, as in "2024-01-05x", makes the
    // count 4 and fails.
    if (std::sscanf(datePart.c_str(), "%d-%d-%d%c", &y, &mo, &d, &extra) != 3) return false;
    TDateTime dt;
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 ||
        !TryEncodeDate(static_cast<Word>(y), static_cast<Word>(mo), static_cast<Word>(d), dt))
      return false;
    date = dt;
  }
  if (!timePart.empty()) {
    while (!timePart.empty() && (timePart.back() == 'Z')) timePart.pop_back();
    auto zone = timePart.find_first_of("+-");
    if (zone != std::string::npos) timePart.resize(zone);
    // Hours and minutes are required; seconds are optional and may be fractional. Hour 24 and
    // seconds up to 60.999 are let through, so "24:00" gives a whole day.
    if (std::sscanf(timePart.c_str(), "%d:%d:%lf", &h, &mi, &sec) < 2) return false;
    if (h < 0 || h > 24 || mi < 0 || mi > 59 || sec < 0 || sec >= 61) return false;
    // For "2024-01-05T08:30:00" the time is (28800 + 1800) / 86400 = 0.3541667, which is added to
    // the encoded date.
    time = (h * 3600 + mi * 60 + sec) / 86400.0;
  }
  // A text such as "T", or an empty text, leaves both parts empty and fails.
  if (datePart.empty() && timePart.empty()) return false;
  out = date + time;
  return true;
}

// Fills in the sheets, date system and active tab from the workbook part. Each sheet must name an
// internal relationship whose target part exists in the package.
void ReadWorkbookPart(TXlsxPackage& src, TWorkbook& book) {
  std::map<std::string, const TRelationship*> byId;
  for (const auto& r : src.WorkbookRelations) byId[r.Id] = &r;
  auto x = src.OpenXml(src.WorkbookPart);
  bool firstView = true;
  while (x->Next()) {
    if (x->Node() != TXmlReader::Start) continue;
    std::string_view l = x->Local();
    if (l == "workbookPr") {
      // Only "1" or "true" sets the 1904 system; any other value clears it.
      if (auto v = x->Attr("date1904")) book.Date1904 = TrueText(*v);
    } else if (l == "workbookView" && firstView) {
      firstView = false;
      long long tab = 0;
      // Only the first workbookView counts, and a negative or unreadable activeTab leaves the
      // default.
      if (auto v = x->Attr("activeTab"); v && ParseInt(*v, tab) && tab >= 0) book.ActiveSheet = static_cast<int>(tab);
    } else if (l == "sheet") {
      auto sheet = std::make_shared<TSheet>();
      std::string name, id;
      x->ForEachAttr([&](std::string_view q, std::string_view v) {
        // The relationship id may carry any prefix, so it is matched by its local name "id", while
        // name must be unprefixed.
        std::string_view local = q.substr(q.find(':') == std::string_view::npos ? 0 : q.find(':') + 1);
        if (q == "name") name = v;
        else if (local == "id" && q != "sheetId") id = v;
      });
      auto rel = byId.find(id);
      if (rel == byId.end() || rel->second->External)
        Fail("sheet \"" + name + "\" has no relationship " + (id.empty() ? "" : "\"" + id + "\""));
      if (!src.Has(rel->second->Target)) Fail("part " + rel->second->Target + " of sheet \"" + name + "\" is missing");
      sheet->Name = Utf8ToString(name);
      sheet->PartName = rel->second->Target;
      sheet->RelId = id;
      const std::string& type = rel->second->Type;
      // A relationship type other than worksheet or chartsheet gives TSheetKind::Other.
      sheet->Kind = type == "worksheet" ? TSheetKind::Worksheet : type == "chartsheet" ? TSheetKind::Chart : TSheetKind::Other;
      // Only worksheets are parsed later. Other kinds are marked loaded, so LoadSheet leaves them
      // alone.
      sheet->Loaded = sheet->Kind != TSheetKind::Worksheet;
      sheet->Dirty = false;
      // Checked before adding, so the book never holds more sheets than the limit.
      if (static_cast<std::int64_t>(book.Sheets.size()) >= WorkbookLimits().Sheets)
        Fail(LimitText("sheets", WorkbookLimits().Sheets));
      book.Sheets.push_back(std::move(sheet));
    }
  }
  if (book.Sheets.empty()) Fail("the workbook has no sheets");
  // An activeTab past the last sheet falls back to the first sheet; this can only be checked once
  // all sheets are known.
  if (book.ActiveSheet >= static_cast<int>(book.Sheets.size())) book.ActiveSheet = 0;
}

// String items (<si>): their <t>, or their rich runs joined; phonetic runs
// are skipped.
class TStringsHandler : public TSaxHandler {
 public:
  explicit TStringsHandler(TWorkbook& book) : book_(book) {}
  void Start(std::string_view local, const TAttr*, int) override {
    if (local == "si") {
      text_.clear();
      inItem_ = true;
    } else if (local == "rPh" || local == "phoneticPr") {
      // skip_ counts the open rPh and phoneticPr elements, so a <t> inside them, even when nested,
      // adds nothing to the item.
      ++skip_;
    } else if (local == "t" && inItem_ && !skip_) {
      inText_ = true;
    }
  }
  void End(std::string_view local) override {
    if (local == "t") {
      inText_ = false;
    } else if (local == "rPh" || local == "phoneticPr") {
      --skip_;
    } else if (local == "si" && inItem_) {
      inItem_ = false;
      // Checked before each item is added, so the pool holds at most limit_ shared strings.
      if (static_cast<std::int64_t>(book_.Strings.size()) >= limit_) return Fail(LimitText("shared strings", limit_));
      book_.Strings.push_back(DecodeCellText(text_));
    }
  }
  void Text(std::string_view t) override {
    // Text may arrive in several pieces. All pieces of all <t> elements in one item are joined
    // before decoding.
    if (inText_) text_ += t;
  }

 private:
  TWorkbook& book_;
  std::int64_t limit_ = WorkbookLimits().SharedStrings;
  std::string text_;
  bool inItem_ = false, inText_ = false;
  int skip_ = 0;
};

void ReadSharedStrings(TXlsxPackage& src, TWorkbook& book) {
  if (src.SharedStringsPart.empty()) return;
  const std::size_t before = book.Strings.size();
  std::optional<TStringsHandler> h;
  // Each time ParseXml asks for a handler, the pool is cut back to its size before the parse and a
  // fresh handler replaces the old one. A parse that starts over therefore never leaves strings
  // twice.
  src.ParseXml(src.SharedStringsPart, [&]() -> TSaxHandler& {
    book.Strings.resize(before);
    return h.emplace(book);
  });
  // Marks where the shared strings end. Cells of type s may only index below this, even after
  // inline texts extend the pool.
  book.OrigSharedStrings = book.Strings.size();
}

void ReadStyles(TXlsxPackage& src, TWorkbook& book) {
  if (src.StylesPart.empty()) return;
  auto x = src.OpenXml(src.StylesPart);
  // Maps each custom number format id to whether its code shows a date.
  std::map<long long, bool> custom;
  bool inXfs = false;
  while (x->Next()) {
    if (x->Node() == TXmlReader::End && x->Local() == "cellXfs") inXfs = false;
    if (x->Node() != TXmlReader::Start) continue;
    std::string_view l = x->Local();
    if (l == "numFmt") {
      long long id = -1;
      std::string code;
      x->ForEachAttr([&](std::string_view q, std::string_view v) {
        if (q == "numFmtId") ParseInt(v, id);
        else if (q == "formatCode") code = v;
      });
      custom[id] = IsDateFormat(-1, code);
    } else if (l == "cellXfs") {
      // A self-closing cellXfs holds no xf and would get no End to clear the flag, so the flag is
      // not set for it.
      inXfs = !x->IsEmpty();
    } else if (l == "xf" && inXfs) {
      long long id = 0;
      if (auto v = x->Attr("numFmtId")) ParseInt(*v, id);
      auto c = custom.find(id);
      // XfIsDate gets one entry per xf, in order, so a cell's style index is its position in the
      // list. A custom format with the same id wins over the built-in table.
      book.XfIsDate.push_back(c != custom.end() ? c->second : IsDateFormat(static_cast<int>(id), ""));
    }
  }
}

}  // namespace

bool IsDateFormat(int id, std::string_view code) {
  // With an id of 0 or more, only the built-in id ranges count and code is ignored. With a
  // negative id, code is scanned instead.
  if (id >= 0) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
  }
  for (std::size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    switch (c) {
      // Quoted literals are skipped, so "\"days\" 0" is not a date. An unclosed quote makes the
      // whole code not a date.
      case '"': {
        std::size_t e = code.find('"', i + 1);
        if (e == std::string_view::npos) return false;
        i = e;
        break;
      }
      // The character after an escape, a fill or a width mark is literal and is skipped.
      case '\\': case '_': case '*': ++i; break;
      case '[': {
        std::size_t e = code.find(']', i + 1);
        if (e == std::string_view::npos) return false;
        std::string_view in = code.substr(i + 1, e - i - 1);
        // Elapsed time: [h], [hh], [m], [mm], [s], [ss].
        if (!in.empty() && in.find_first_not_of(in[0]) == std::string_view::npos &&
            std::strchr("hHmMsS", in[0]))
          return true;
        // Other bracket contents, such as colours or conditions like [Red], are skipped, which
        // keeps the d in Red from counting.
        i = e;
        break;
      }
      default:
        // Any date or time letter outside those makes a date: "yyyy-mm-dd" and "h:mm" do, while
        // "General" and "0.00" do not.
        if (std::strchr("yYmMdDhHsS", c)) return true;
        break;
    }
  }
  return false;
}

std::shared_ptr<TWorkbook> ReadXlsx(std::shared_ptr<const std::string> bytes) {
  auto src = std::make_shared<TXlsxPackage>(std::move(bytes));
  if (!src->Has("[Content_Types].xml")) Fail("no workbook: the package has no [Content_Types].xml");
  // Of several officeDocument relationships the last internal one is taken; external targets are
  // never used.
  for (const auto& r : src->ReadRelationships("")) {
    if (r.Type == "officeDocument" && !r.External) src->WorkbookPart = r.Target;
  }
  if (src->WorkbookPart.empty()) Fail("no workbook: the package names no workbook part");
  if (!src->Has(src->WorkbookPart)) Fail("part " + src->WorkbookPart + " is missing");
  src->WorkbookRels = RelsPartOf(src->WorkbookPart);
  src->WorkbookRelations = src->ReadRelationships(src->WorkbookPart);
  for (const auto& r : src->WorkbookRelations) {
    if (r.External) continue;
    // Here too, the last internal relationship of each type wins.
    if (r.Type == "sharedStrings") src->SharedStringsPart = r.Target;
    if (r.Type == "styles") src->StylesPart = r.Target;
  }
  if (!src->SharedStringsPart.empty() && !src->Has(src->SharedStringsPart))
    Fail("part " + src->SharedStringsPart + " is missing");
  if (!src->StylesPart.empty() && !src->Has(src->StylesPart)) Fail("part " + src->StylesPart + " is missing");
  auto book = std::make_shared<TWorkbook>();
  book->FromFile = true;
  // The book keeps the package, which LoadSheet needs to parse sheets later.
  book->Source = src;
  // Order matters: the workbook part gives the sheets and date system, the shared strings set
  // OrigSharedStrings, and the styles fill XfIsDate, all before any sheet is loaded.
  ReadWorkbookPart(*src, *book);
  ReadSharedStrings(*src, *book);
  ReadStyles(*src, *book);
  return book;
}

namespace {

// A worksheet part: rows and cells, and the active cell of the first view.
class TSheetLoader : public TSaxHandler {
  // A cell's t attribute; any other value reads as a number, as "n" does.
  enum class TType { Number, Shared, InlineString, Formula, Boolean, Error, Date };
  static TType TypeOf(std::string_view t) {
    if (t == "s") return TType::Shared;
    if (t == "inlineStr") return TType::InlineString;
    if (t == "str") return TType::Formula;
    if (t == "b") return TType::Boolean;
    if (t == "e") return TType::Error;
    if (t == "d") return TType::Date;
    return TType::Number;
  }

 public:
  TSheetLoader(TWorkbook& book, TSheet& sheet) : book_(book), sheet_(sheet) {}

  void Start(std::string_view l, const TAttr* a, int n) override {
    if (inCell_) {
      if (l == "v") {
        // target_ points to the string that Text fills. It is set only inside v, f and an inline
        // string's t, so other text in a cell is dropped.
        target_ = &value_;
        value_.clear();
        hasValue_ = true;
      } else if (l == "f") {
        target_ = &formulaText_;
        formulaText_.clear();
        // The formula is kept as an <f> element rebuilt from its attributes; its text is added
        // when </f> arrives.
        formula_ = "<f";
        for (int i = 0; i < n; ++i) AppendAttribute(formula_, a[i]);
        formula_ += '>';
      } else if (l == "is") {
        inInline_ = true;
        hasInline_ = true;
        value_.clear();
      } else if (l == "rPh" || l == "phoneticPr") {
        ++skip_;
      } else if (l == "t" && inInline_ && !skip_) {
        target_ = &value_;
      }
      return;
    }
    if (l == "c") {
      StartCell(a, n);
    } else if (l == "row") {
      StartRow(a, n);
    } else if (l == "sheetView") {
      // Only the first sheetView counts for the active cell.
      inFirstView_ = ++views_ == 1;
    } else if (l == "pane" && inFirstView_) {
      for (int i = 0; i < n; ++i)
        if (a[i].Qualified == "activePane") activePane_ = a[i].Value;
    } else if (l == "selection" && inFirstView_ && !haveActive_) {
      // The first selection whose pane matches the active pane gives the active cell. With no pane
      // element and no pane attribute, both default to topLeft and match.
      std::string_view pane = "topLeft", cell;
      for (int i = 0; i < n; ++i) {
        if (a[i].Qualified == "pane") pane = a[i].Value;
        else if (a[i].Qualified == "activeCell") cell = a[i].Value;
      }
      std::int32_t r = 0, c = 0;
      // An unreadable activeCell leaves haveActive_ unset, so a later selection can still supply
      // one.
      if (pane == activePane_ && ParseCellRef(Trim(cell), r, c)) {
        sheet_.ActiveRow = r;
        sheet_.ActiveCol = c;
        haveActive_ = true;
      }
    }
  }

  void End(std::string_view l) override {
    if (inCell_) {
      if (l == "v" || l == "t") {
        target_ = nullptr;
      } else if (l == "f") {
        target_ = nullptr;
        AppendAttrText(formula_, formulaText_);
        formula_ += "</f>";
      } else if (l == "rPh" || l == "phoneticPr") {
        --skip_;
      } else if (l == "is") {
        inInline_ = false;
      } else if (l == "c") {
        EndCell();
      }
      return;
    }
    if (l == "sheetView") inFirstView_ = false;
  }

  void Text(std::string_view t) override {
    if (target_) target_->append(t);
  }

 private:
  static void AppendAttribute(std::string& out, const TAttr& a) {
    out += ' ';
    out += a.Qualified;
    out += "=\"";
    AppendAttrText(out, a.Value);
    out += '"';
  }

  void StartRow(const TAttr* a, int n) {
    // A row without r follows the previous row, the first being row 1. spans is dropped; other
    // attributes are kept as markup in Attrs.
    std::int32_t row = row_ + 1;
    std::string attrs;
    for (int i = 0; i < n; ++i) {
      if (a[i].Qualified == "r") {
        long long r = 0;
        if (!ParseInt(a[i].Value, r) || r < 1 || r > kMaxRow) return Fail("bad row number \"" + std::string(a[i].Value) + "\"");
        row = static_cast<std::int32_t>(r);
      } else if (a[i].Qualified != "spans") {
        AppendAttribute(attrs, a[i]);
      }
    }
    // Catches a default row that steps past kMaxRow.
    if (row > kMaxRow) return Fail("bad row number " + std::to_string(row));
    row_ = row;
    // Looking the row up creates it, so even an empty <row> yields an entry.
    rowData_ = &sheet_.Rows[row];
    // Rows tend to be alike: room for as many cells as the last one had.
    rowData_->Cells.reserve(lastWidth_);
    if (!attrs.empty()) rowData_->Attrs = std::move(attrs);
    // col_ restarts so that a cell without r in this row falls in column 1.
    col_ = 0;
  }

  void StartCell(const TAttr* a, int n) {
    // Without r, a cell sits in the current row (row 1 before any row) and one column after the
    // previous cell: after B3 comes C3.
    cellRow_ = row_ ? row_ : 1;
    cellCol_ = col_ + 1;
    type_ = TType::Number;
    style_ = 0;
    for (int i = 0; i < n; ++i) {
      std::string_view q = a[i].Qualified, v = a[i].Value;
      if (q == "r") {
        if (!ParseCellRef(Trim(v), cellRow_, cellCol_)) return Fail("bad cell reference \"" + std::string(v) + "\"");
      } else if (q == "t") {
        type_ = TypeOf(v);
      } else if (q == "s") {
        long long s = 0;
        // An unreadable or out-of-range style leaves style 0 rather than failing.
        if (ParseInt(v, s) && s >= 0 && s < 0x7FFFFFFF) style_ = static_cast<std::uint32_t>(s);
      }
    }
    if (cellCol_ > kMaxCol) return Fail("bad cell reference: column " + std::to_string(cellCol_));
    col_ = cellCol_;
    // A cell before any <row> sets the current row from its own position.
    if (!row_) row_ = cellRow_;
    inCell_ = true;
    // Per-cell state is reset here because all of a sheet's cells reuse one loader.
    hasValue_ = hasInline_ = inInline_ = false;
    skip_ = 0;
    target_ = nullptr;
    value_.clear();
    formula_.clear();
  }

  void EndCell() {
    inCell_ = false;
    target_ = nullptr;
    TCell cell;
    cell.Col = static_cast<std::uint32_t>(cellCol_);
    cell.Style = style_;
    // An <is> without <v> is read as an inline string whatever t says. With neither element, the
    // cell is blank.
    if (type_ == TType::InlineString || (hasInline_ && !hasValue_)) {
      cell.Kind = TCellKind::Text;
      cell.Str = book_.AddString(DecodeCellText(value_));
    } else if (!hasValue_) {
      cell.Kind = TCellKind::Blank;
    } else if (type_ == TType::Shared) {
      long long idx = -1;
      // Only indices into the shared string table pass. Strings added to the pool since, from
      // inline or formula text, lie at or beyond OrigSharedStrings.
      if (!ParseInt(value_, idx) || idx < 0 || static_cast<std::size_t>(idx) >= book_.OrigSharedStrings)
        return Fail("shared string index " + std::string(Trim(value_)) + " is out of range");
      cell.Kind = TCellKind::Text;
      cell.Str = static_cast<std::uint32_t>(idx);
    } else if (type_ == TType::Formula) {
      cell.Kind = TCellKind::Text;
      cell.Str = book_.AddString(DecodeCellText(value_));
    } else if (type_ == TType::Boolean) {
      cell.Kind = TCellKind::Boolean;
      cell.Bool = TrueText(Trim(value_));
    } else if (type_ == TType::Error) {
      cell.Kind = TCellKind::Error;
      cell.Err = ErrorFromText(Trim(value_));
      // Error text that ErrorFromText does not know gives 0, and is stored as 2015.
      if (!cell.Err) cell.Err = 2015;
    } else if (type_ == TType::Date) {
      double dt = 0;
      if (!ParseIsoDate(value_, dt)) return Fail("bad date \"" + value_ + "\"");
      cell.Kind = TCellKind::Date;
      cell.Num = DateTimeToSerial(dt, book_.Date1904);
    } else if (Trim(value_).empty()) {
      cell.Kind = TCellKind::Blank;
    } else {
      if (!ParseDouble(value_, cell.Num)) return Fail("bad number \"" + value_ + "\"");
      // A number with a date style becomes a date; the serial is kept as read.
      cell.Kind = book_.IsDateStyle(style_) ? TCellKind::Date : TCellKind::Number;
    }
    // A blank cell with no style and no formula adds nothing, not even to CellCount.
    if (cell.Kind == TCellKind::Blank && style_ == 0 && formula_.empty()) return;
    if (!formula_.empty())
      sheet_.Formulas[(std::uint64_t(cellRow_) << 32) | std::uint32_t(cellCol_)] = std::move(formula_);
    Insert(cellRow_, cell);
  }

  void Insert(std::int32_t row, const TCell& cell) {
    // A cell's r may name a different row from the open <row>, so the current row is switched
    // here.
    if (row != row_ || !rowData_) {
      rowData_ = &sheet_.Rows[row];
      row_ = row;
    }
    auto& cells = rowData_->Cells;
    // Cells in rising column order, the usual case, are appended. Others are put in place by
    // binary search, which keeps each row sorted.
    if (cells.empty() || cells.back().Col < cell.Col) {
      cells.push_back(cell);
      // lastWidth_ keeps the widest row seen through appends, and StartRow uses it to reserve room
      // in the next row.
      lastWidth_ = std::max(lastWidth_, cells.size());
    } else {
      auto it = std::lower_bound(cells.begin(), cells.end(), cell.Col,
                                 [](const TCell& c, std::uint32_t k) { return c.Col < k; });
      if (it != cells.end() && it->Col == cell.Col) {
        *it = cell;  // of duplicate cells the last wins
        // A replaced cell is not counted again.
        return;
      }
      cells.insert(it, cell);
    }
    // Counted after inserting, so the error comes as soon as the count passes the limit.
    if (++sheet_.CellCount > limit_) Fail(LimitText("cells per sheet", limit_));
  }

  TWorkbook& book_;
  TSheet& sheet_;
  std::int64_t limit_ = WorkbookLimits().CellsPerSheet;
  std::int32_t row_ = 0, col_ = 0;
  TRowData* rowData_ = nullptr;
  std::size_t lastWidth_ = 0;
  // The cell being read.
  bool inCell_ = false, hasValue_ = false, hasInline_ = false, inInline_ = false;
  int skip_ = 0;
  std::int32_t cellRow_ = 0, cellCol_ = 0;
  TType type_ = TType::Number;
  std::uint32_t style_ = 0;
  std::string value_, formula_, formulaText_;
  std::string* target_ = nullptr;
  // The first view's active cell.
  int views_ = 0;
  bool inFirstView_ = false, haveActive_ = false;
  std::string activePane_ = "topLeft";
};

}  // namespace

// Parses a worksheet part into rows, formulas and CellCount, once. A loaded sheet, which includes
// every non-worksheet, is left as it is.
void LoadSheet(TWorkbook& book, TSheet& sheet) {
  if (sheet.Loaded) return;
  if (!book.Source) Fail("sheet \"" + StringToUtf8(sheet.Name) + "\" has no source");
  sheet.Rows.clear();
  sheet.Formulas.clear();
  sheet.CellCount = 0;
  // The pool size and active cell are saved so that every handler the parse asks for starts from
  // the state the sheet had before loading.
  const std::size_t strings = book.Strings.size();
  const std::int32_t activeRow = sheet.ActiveRow, activeCol = sheet.ActiveCol;
  try {
    std::optional<TSheetLoader> loader;
    book.Source->ParseXml(sheet.PartName, [&]() -> TSaxHandler& {
      sheet.Rows.clear();
      sheet.Formulas.clear();
      sheet.CellCount = 0;
      sheet.ActiveRow = activeRow;
      sheet.ActiveCol = activeCol;
      book.Strings.resize(strings);
      return loader.emplace(book, sheet);
    });
  } catch (...) {
    // A failed load leaves no partial rows or formulas and keeps the sheet unloaded, so a later
    // call parses it again; the error is rethrown.
    sheet.Rows.clear();
    sheet.Formulas.clear();
    sheet.CellCount = 0;
    throw;
  }
  sheet.Loaded = true;
}

// Chooses the reader by the file's first bytes. The checks run in order, so the full zip header is
// tried before the bare PK test.
std::shared_ptr<TWorkbook> ReadWorkbook(std::shared_ptr<const std::string> bytes) {
  const std::string& b = *bytes;
  if (b.empty()) Fail("the file is empty");
  // Files that open with "PK\3\4" are read as OOXML packages.
  if (b.size() >= 4 && std::memcmp(b.data(), "PK\3\4", 4) == 0) return ReadXlsx(std::move(bytes));
  static const unsigned char kCfb[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  if (b.size() >= 8 && std::memcmp(b.data(), kCfb, 8) == 0) {
    static const char16_t kEncrypted[] = u"EncryptedPackage";
    // The UTF-16 name EncryptedPackage found anywhere in the bytes marks an encrypted workbook.
    // sizeof minus 2 drops the terminating char16_t, and the needle's bytes follow the machine's
    // byte order.
    std::string_view needle(reinterpret_cast<const char*>(kEncrypted), sizeof kEncrypted - 2);
    if (b.find(needle) != std::string::npos) Fail("encrypted workbooks are not supported");
    // Other files that open with the kCfb bytes go to ReadXls.
    return ReadXls(b);
  }
  // Files that start with PK but lack the rest of the zip header are reported as a damaged zip.
  if (b.size() >= 4 && std::memcmp(b.data(), "PK", 2) == 0) Fail("the zip is damaged or not a workbook");
  Fail("the file is not a workbook of a known format");
}

}  // namespace fw::xl
