#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/automation/WorkbookLimits.h"
#include "platform/automation/workbook/CellRef.h"
#include "platform/automation/workbook/Package.h"
#include "platform/automation/workbook/Readers.h"
#include "platform/core/DateUtils.h"

namespace fw::xl {
namespace {

[[noreturn]] void Fail(std::string reason) { throw TWorkbookError{std::move(reason)}; }

std::string LimitText(const char* what, std::int64_t n) {
  return "the limit of " + std::to_string(n) + " " + what + " is exceeded";
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::strchr(" \t\r\n", s.front())) s.remove_prefix(1);
  while (!s.empty() && std::strchr(" \t\r\n", s.back())) s.remove_suffix(1);
  return s;
}

bool ParseInt(std::string_view s, long long& v) {
  s = Trim(s);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseDouble(std::string_view s, double& v) {
  s = Trim(s);
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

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
  std::string datePart = tpos == std::string::npos ? (t.find(':') == std::string::npos ? t : "") : t.substr(0, tpos);
  std::string timePart = tpos == std::string::npos ? (t.find(':') == std::string::npos ? "" : t) : t.substr(tpos + 1);
  if (!datePart.empty()) {
    char extra = 0;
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
    if (std::sscanf(timePart.c_str(), "%d:%d:%lf", &h, &mi, &sec) < 2) return false;
    if (h < 0 || h > 24 || mi < 0 || mi > 59 || sec < 0 || sec >= 61) return false;
    time = (h * 3600 + mi * 60 + sec) / 86400.0;
  }
  if (datePart.empty() && timePart.empty()) return false;
  out = date + time;
  return true;
}

// The text of a string item (<si> or <is>): its <t>, or its rich runs
// joined; phonetic runs are skipped.
std::string ReadStringItem(TXmlReader& x) {
  std::string text;
  if (x.IsEmpty()) return text;
  int depth = x.Depth();
  while (x.Next()) {
    if (x.Node() == TXmlReader::Start) {
      std::string_view l = x.Local();
      if (l == "t") text += x.ReadText();
      else if (l == "rPh" || l == "phoneticPr" || l == "extLst") x.Skip();
    } else if (x.Node() == TXmlReader::End && x.Depth() == depth) {
      break;
    }
  }
  return text;
}

void ReadWorkbookPart(TXlsxSource& src, TWorkbook& book) {
  std::map<std::string, const TRelationship*> byId;
  for (const auto& r : src.WorkbookRelations) byId[r.Id] = &r;
  auto x = src.OpenXml(src.WorkbookPart);
  bool firstView = true;
  while (x->Next()) {
    if (x->Node() != TXmlReader::Start) continue;
    std::string_view l = x->Local();
    if (l == "workbookPr") {
      if (auto v = x->Attr("date1904")) book.Date1904 = TrueText(*v);
    } else if (l == "workbookView" && firstView) {
      firstView = false;
      long long tab = 0;
      if (auto v = x->Attr("activeTab"); v && ParseInt(*v, tab) && tab >= 0) book.ActiveSheet = static_cast<int>(tab);
    } else if (l == "sheet") {
      auto sheet = std::make_shared<TSheet>();
      std::string name, id;
      x->ForEachAttr([&](std::string_view q, std::string_view v) {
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
      sheet->Kind = type == "worksheet" ? TSheetKind::Worksheet : type == "chartsheet" ? TSheetKind::Chart : TSheetKind::Other;
      sheet->Loaded = sheet->Kind != TSheetKind::Worksheet;
      sheet->Dirty = false;
      if (static_cast<std::int64_t>(book.Sheets.size()) >= WorkbookLimits().Sheets)
        Fail(LimitText("sheets", WorkbookLimits().Sheets));
      book.Sheets.push_back(std::move(sheet));
    }
  }
  if (book.Sheets.empty()) Fail("the workbook has no sheets");
  if (book.ActiveSheet >= static_cast<int>(book.Sheets.size())) book.ActiveSheet = 0;
}

void ReadSharedStrings(TXlsxSource& src, TWorkbook& book) {
  if (src.SharedStringsPart.empty()) return;
  auto x = src.OpenXml(src.SharedStringsPart);
  const std::int64_t limit = WorkbookLimits().SharedStrings;
  while (x->Next()) {
    if (x->Node() != TXmlReader::Start || x->Local() != "si") continue;
    if (static_cast<std::int64_t>(book.Strings.size()) >= limit) Fail(LimitText("shared strings", limit));
    book.Strings.push_back(DecodeCellText(ReadStringItem(*x)));
  }
  book.OrigSharedStrings = book.Strings.size();
}

void ReadStyles(TXlsxSource& src, TWorkbook& book) {
  if (src.StylesPart.empty()) return;
  auto x = src.OpenXml(src.StylesPart);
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
      inXfs = !x->IsEmpty();
    } else if (l == "xf" && inXfs) {
      long long id = 0;
      if (auto v = x->Attr("numFmtId")) ParseInt(*v, id);
      auto c = custom.find(id);
      book.XfIsDate.push_back(c != custom.end() ? c->second : IsDateFormat(static_cast<int>(id), ""));
    }
  }
}

}  // namespace

bool IsDateFormat(int id, std::string_view code) {
  if (id >= 0) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
  }
  for (std::size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    switch (c) {
      case '"': {
        std::size_t e = code.find('"', i + 1);
        if (e == std::string_view::npos) return false;
        i = e;
        break;
      }
      case '\\': case '_': case '*': ++i; break;
      case '[': {
        std::size_t e = code.find(']', i + 1);
        if (e == std::string_view::npos) return false;
        std::string_view in = code.substr(i + 1, e - i - 1);
        // Elapsed time: [h], [hh], [m], [mm], [s], [ss].
        if (!in.empty() && in.find_first_not_of(in[0]) == std::string_view::npos &&
            std::strchr("hHmMsS", in[0]))
          return true;
        i = e;
        break;
      }
      default:
        if (std::strchr("yYmMdDhHsS", c)) return true;
        break;
    }
  }
  return false;
}

std::shared_ptr<TWorkbook> ReadXlsx(std::shared_ptr<const std::string> bytes) {
  auto src = std::make_shared<TXlsxSource>(std::move(bytes));
  if (!src->Has("[Content_Types].xml")) Fail("no workbook: the package has no [Content_Types].xml");
  for (const auto& r : src->ReadRelationships("")) {
    if (r.Type == "officeDocument" && !r.External) src->WorkbookPart = r.Target;
  }
  if (src->WorkbookPart.empty()) Fail("no workbook: the package names no workbook part");
  if (!src->Has(src->WorkbookPart)) Fail("part " + src->WorkbookPart + " is missing");
  src->WorkbookRels = RelsPartOf(src->WorkbookPart);
  src->WorkbookRelations = src->ReadRelationships(src->WorkbookPart);
  for (const auto& r : src->WorkbookRelations) {
    if (r.External) continue;
    if (r.Type == "sharedStrings") src->SharedStringsPart = r.Target;
    if (r.Type == "styles") src->StylesPart = r.Target;
  }
  if (!src->SharedStringsPart.empty() && !src->Has(src->SharedStringsPart))
    Fail("part " + src->SharedStringsPart + " is missing");
  if (!src->StylesPart.empty() && !src->Has(src->StylesPart)) Fail("part " + src->StylesPart + " is missing");
  auto book = std::make_shared<TWorkbook>();
  book->FromFile = true;
  book->Source = src;
  ReadWorkbookPart(*src, *book);
  ReadSharedStrings(*src, *book);
  ReadStyles(*src, *book);
  return book;
}

namespace {

struct TSheetLoader {
  TWorkbook& Book;
  TSheet& Sheet;
  TXmlReader& X;
  std::int64_t Limit = WorkbookLimits().CellsPerSheet;
  std::int32_t Row = 0, Col = 0;
  TRowData* RowData = nullptr;

  void Insert(std::int32_t row, TCell cell) {
    if (row != Row || !RowData) {
      RowData = &Sheet.Rows[row];
      Row = row;
    }
    auto& cells = RowData->Cells;
    if (cells.empty() || cells.back().Col < cell.Col) {
      cells.push_back(cell);
    } else {
      auto it = std::lower_bound(cells.begin(), cells.end(), cell.Col,
                                 [](const TCell& c, std::uint32_t k) { return c.Col < k; });
      if (it != cells.end() && it->Col == cell.Col) {
        *it = cell;  // of duplicate cells the last wins
        return;
      }
      cells.insert(it, cell);
    }
    if (++Sheet.CellCount > Limit) Fail(LimitText("cells per sheet", Limit));
  }

  void ReadRow() {
    std::int32_t row = Row + 1;
    std::string attrs;
    X.ForEachAttr([&](std::string_view q, std::string_view v) {
      if (q == "r") {
        long long r = 0;
        if (!ParseInt(v, r) || r < 1 || r > kMaxRow) X.Fail("bad row number \"" + std::string(v) + "\"");
        row = static_cast<std::int32_t>(r);
      } else if (q != "spans") {
        attrs += ' ';
        attrs += q;
        attrs += "=\"";
        AppendAttrText(attrs, v);
        attrs += '"';
      }
    });
    if (row > kMaxRow) X.Fail("bad row number " + std::to_string(row));
    Row = row;
    RowData = &Sheet.Rows[row];
    if (!attrs.empty()) RowData->Attrs = std::move(attrs);
    Col = 0;
  }

  void ReadCell() {
    std::int32_t row = Row ? Row : 1, col = Col + 1;
    std::string type = "n";
    std::uint32_t style = 0;
    X.ForEachAttr([&](std::string_view q, std::string_view v) {
      if (q == "r") {
        if (!ParseCellRef(Trim(v), row, col)) X.Fail("bad cell reference \"" + std::string(v) + "\"");
      } else if (q == "t") {
        type = v;
      } else if (q == "s") {
        long long s = 0;
        if (ParseInt(v, s) && s >= 0 && s < 0x7FFFFFFF) style = static_cast<std::uint32_t>(s);
      }
    });
    if (col > kMaxCol) X.Fail("bad cell reference: column " + std::to_string(col));
    Col = col;
    if (!Row) Row = row;
    std::string value, formula;
    bool hasValue = false, hasInline = false;
    if (!X.IsEmpty()) {
      int depth = X.Depth();
      while (X.Next()) {
        if (X.Node() == TXmlReader::Start) {
          std::string_view l = X.Local();
          if (l == "v") {
            value = X.ReadText();
            hasValue = true;
          } else if (l == "is") {
            value = ReadStringItem(X);
            hasInline = true;
          } else if (l == "f") {
            formula = "<f";
            X.ForEachAttr([&](std::string_view q, std::string_view v) {
              formula += ' ';
              formula += q;
              formula += "=\"";
              AppendAttrText(formula, v);
              formula += '"';
            });
            std::string text = X.ReadText();
            formula += '>';
            AppendAttrText(formula, text);
            formula += "</f>";
          } else {
            X.Skip();
          }
        } else if (X.Node() == TXmlReader::End && X.Depth() == depth) {
          break;
        }
      }
    }
    TCell cell;
    cell.Col = static_cast<std::uint32_t>(col);
    cell.Style = style;
    if (type == "inlineStr" || (hasInline && !hasValue)) {
      cell.Kind = TCellKind::Text;
      cell.Str = Book.AddString(DecodeCellText(value));
    } else if (!hasValue) {
      cell.Kind = TCellKind::Blank;
    } else if (type == "s") {
      long long idx = -1;
      if (!ParseInt(value, idx) || idx < 0 || static_cast<std::size_t>(idx) >= Book.OrigSharedStrings)
        X.Fail("shared string index " + std::string(Trim(value)) + " is out of range");
      cell.Kind = TCellKind::Text;
      cell.Str = static_cast<std::uint32_t>(idx);
    } else if (type == "str") {
      cell.Kind = TCellKind::Text;
      cell.Str = Book.AddString(DecodeCellText(value));
    } else if (type == "b") {
      cell.Kind = TCellKind::Boolean;
      cell.Bool = TrueText(Trim(value));
    } else if (type == "e") {
      cell.Kind = TCellKind::Error;
      cell.Err = ErrorFromText(Trim(value));
      if (!cell.Err) cell.Err = 2015;
    } else if (type == "d") {
      double dt = 0;
      if (!ParseIsoDate(value, dt)) X.Fail("bad date \"" + value + "\"");
      cell.Kind = TCellKind::Date;
      cell.Num = DateTimeToSerial(dt, Book.Date1904);
    } else {
      if (Trim(value).empty()) {
        cell.Kind = TCellKind::Blank;
      } else {
        if (!ParseDouble(value, cell.Num)) X.Fail("bad number \"" + value + "\"");
        cell.Kind = Book.IsDateStyle(style) ? TCellKind::Date : TCellKind::Number;
      }
    }
    if (cell.Kind == TCellKind::Blank && style == 0 && formula.empty()) return;
    if (!formula.empty())
      Sheet.Formulas[(std::uint64_t(row) << 32) | std::uint32_t(col)] = std::move(formula);
    Insert(row, cell);
  }

  void Run() {
    int views = 0;
    std::string activePane = "topLeft";
    bool inFirstView = false, haveActive = false;
    while (X.Next()) {
      if (X.Node() == TXmlReader::End && X.Local() == "sheetView") inFirstView = false;
      if (X.Node() != TXmlReader::Start) continue;
      std::string_view l = X.Local();
      if (l == "c") {
        ReadCell();
      } else if (l == "row") {
        ReadRow();
      } else if (l == "sheetView") {
        inFirstView = ++views == 1 && !X.IsEmpty();
      } else if (l == "pane" && inFirstView) {
        if (auto p = X.Attr("activePane")) activePane = *p;
      } else if (l == "selection" && inFirstView && !haveActive) {
        std::string pane = "topLeft", cell;
        X.ForEachAttr([&](std::string_view q, std::string_view v) {
          if (q == "pane") pane = v;
          else if (q == "activeCell") cell = v;
        });
        std::int32_t r = 0, c = 0;
        if (pane == activePane && ParseCellRef(Trim(cell), r, c)) {
          Sheet.ActiveRow = r;
          Sheet.ActiveCol = c;
          haveActive = true;
        }
      } else if (l == "dimension" || l == "cols" || l == "mergeCells" || l == "hyperlinks" ||
                 l == "conditionalFormatting" || l == "extLst") {
        X.Skip();
      }
    }
  }
};

}  // namespace

void LoadSheet(TWorkbook& book, TSheet& sheet) {
  if (sheet.Loaded) return;
  if (!book.Source) Fail("sheet \"" + StringToUtf8(sheet.Name) + "\" has no source");
  auto x = book.Source->OpenXml(sheet.PartName);
  sheet.Rows.clear();
  sheet.Formulas.clear();
  sheet.CellCount = 0;
  try {
    TSheetLoader{book, sheet, *x}.Run();
  } catch (...) {
    sheet.Rows.clear();
    sheet.Formulas.clear();
    sheet.CellCount = 0;
    throw;
  }
  sheet.Loaded = true;
}

std::shared_ptr<TWorkbook> ReadWorkbook(std::shared_ptr<const std::string> bytes) {
  const std::string& b = *bytes;
  if (b.empty()) Fail("the file is empty");
  if (b.size() >= 4 && std::memcmp(b.data(), "PK\3\4", 4) == 0) return ReadXlsx(std::move(bytes));
  static const unsigned char kCfb[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  if (b.size() >= 8 && std::memcmp(b.data(), kCfb, 8) == 0) {
    static const char16_t kEncrypted[] = u"EncryptedPackage";
    std::string_view needle(reinterpret_cast<const char*>(kEncrypted), sizeof kEncrypted - 2);
    if (b.find(needle) != std::string::npos) Fail("encrypted workbooks are not supported");
    return ReadXls(b);
  }
  if (b.size() >= 4 && std::memcmp(b.data(), "PK", 2) == 0) Fail("the zip is damaged or not a workbook");
  Fail("the file is not a workbook of a known format");
}

}  // namespace fw::xl
