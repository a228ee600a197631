/*
 * Turns the cells libfreexl hands over into a checked TWorkbook, and moves that workbook between
 * processes as bytes. TXlsBuilder must be called in this order: the constructor, then for each
 * announced sheet BeginSheet followed by that sheet's Cell calls in row-major order, then Finish.
 * Its rows_, cols_ and next_ always describe the sheet begun last. SerializeXls writes a status
 * byte and then the workbook in the machine's own byte order. DeserializeXls reads the same layout
 * back and rechecks every count, position, kind and style before it rebuilds the rows.
 */
#include "platform/automation/workbook/XlsCells.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/automation/WorkbookLimits.h"
#include "platform/core/DateUtils.h"

namespace fw::xl {
namespace {

// Every failure in this file leaves as a TWorkbookError that carries the reason text.
[[noreturn]] void Fail(std::string reason) { throw TWorkbookError{std::move(reason)}; }

// ---- Dates as libfreexl writes them --------------------------------------------------

// Reads an unsigned number of 1 to 4 digits at s, then the separator sep
// (none at the end: sep 0).
bool Field(std::string_view& s, char sep, int& v) {
  // The loop stops after five digits, so a longer run such as "202456" is caught by n > 4 instead
  // of being read further. With sep 0 the field must end the text: "31" passes and "31x" fails. On
  // success s is left just past the separator.
  std::size_t n = 0;
  v = 0;
  while (n < s.size() && n < 5 && s[n] >= '0' && s[n] <= '9') v = v * 10 + (s[n++] - '0');
  if (n == 0 || n > 4) return false;
  s.remove_prefix(n);
  if (sep == 0) return s.empty();
  if (s.empty() || s.front() != sep) return false;
  s.remove_prefix(1);
  return true;
}

// "hh:mm:ss" as a fraction of a day.
bool TimeOfDay(std::string_view s, double& v) {
  int h, mi, sec;
  // Each part must have 1 to 4 digits and lie in range, so "24:00:00" and "12:60:00" both fail.
  if (!Field(s, ':', h) || !Field(s, ':', mi) || !Field(s, 0, sec) || h > 23 || mi > 59 || sec > 59) return false;
  // For "12:30:00" this gives (43200 + 1800 + 0) / 86400 = 0.5208333.
  v = (h * 3600 + mi * 60 + sec) / 86400.0;
  return true;
}

// "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" or "hh:mm:ss" as a serial of the
// workbook's date system.
double DateText(const char* text, bool date1904) {
  // A null text reads as empty. Empty text has no '-', so it is parsed as a time and fails.
  const std::string_view all = text ? text : "";
  std::string_view s = all;
  double v = 0;
  // Any '-' means a date. The date ends at the first blank, and whatever follows that blank must
  // be a time of day. Without a blank the whole text is the date and v stays 0.
  if (all.find('-') != std::string_view::npos) {
    int y, mo, d;
    TDateTime day;
    const std::size_t blank = s.find(' ');
    std::string_view date = s.substr(0, blank);
    if (!Field(date, '-', y) || !Field(date, '-', mo) || !Field(date, 0, d) ||
        !TryEncodeDate(static_cast<Word>(y), static_cast<Word>(mo), static_cast<Word>(d), day) ||
        (blank != std::string_view::npos && !TimeOfDay(s.substr(blank + 1), v)))
      Fail("libfreexl gave the date \"" + std::string(all) + "\"");
    // For "2024-01-31 12:30:00", v is already 0.5208333 from the time, and the encoded day is
    // added to it. A time-only text keeps just the fraction.
    v += day;
  } else if (!TimeOfDay(s, v)) {
    Fail("libfreexl gave the time \"" + std::string(all) + "\"");
  }
  // The day-and-fraction value becomes a serial of whichever date system date1904 selects.
  return DateTimeToSerial(v, date1904);
}

// ---- Bytes ------------------------------------------------------------------------------

constexpr std::uint8_t kWorkbook = 0, kFailure = 1;

template <class T>
void Put(std::string& out, T v) {
  // Appends the raw bytes of v in the machine's byte order, with no padding between fields. The
  // reader must use the same widths.
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
void PutText(std::string& out, std::string_view s) {
  // A text is its byte length as a 32-bit count, followed by the bytes themselves.
  Put<std::uint32_t>(out, static_cast<std::uint32_t>(s.size()));
  out += s;
}

[[noreturn]] void Damaged() { Fail("libfreexl's reader sent a damaged workbook"); }

// Reads values off the front of In. Any read past the end raises the damaged-workbook error
// instead of reading beyond the input. memcpy lets unaligned positions read correctly.
struct TReader {
  std::string_view In;
  template <class T>
  T Get() {
    if (In.size() < sizeof(T)) Damaged();
    T v;
    std::memcpy(&v, In.data(), sizeof v);
    In.remove_prefix(sizeof v);
    return v;
  }
  std::string_view Text() {
    const auto n = Get<std::uint32_t>();
    if (In.size() < n) Damaged();
    // The returned view points into the input buffer, so it is valid only while that string lives;
    // each caller here copies it at once.
    const std::string_view s = In.substr(0, n);
    In.remove_prefix(n);
    return s;
  }
  void Check(bool ok) const {
    if (!ok) Damaged();
  }
};

}  // namespace

// ---- The builder ---------------------------------------------------------------------

TXlsBuilder::TXlsBuilder(bool date1904, std::uint64_t sheetCount) : book_(std::make_shared<TWorkbook>()) {
  const TWorkbookLimits& limits = WorkbookLimits();
  // Zero sheets, and counts over the sheet limit, are refused before any sheet can begin.
  if (sheetCount == 0) Fail("the workbook has no sheets");
  if (sheetCount > static_cast<std::uint64_t>(limits.Sheets))
    Fail("the limit of " + std::to_string(limits.Sheets) + " sheets is exceeded");
  // FromFile and ReadOnlyBiff are also set by DeserializeXls, so the workbook looks the same on
  // both sides of the transfer.
  book_->FromFile = true;
  book_->ReadOnlyBiff = true;
  book_->Date1904 = date1904;
  sheets_ = sheetCount;
}

void TXlsBuilder::BeginSheet(const char* name, std::uint64_t rows, std::uint64_t cols) {
  // Too many BeginSheet calls fail here; too few fail in Finish.
  if (book_->Sheets.size() >= sheets_) Fail("libfreexl gave more sheets than it counted");
  // Dimensions are counts, so rows equal to kMaxRow is allowed. The last cell then sits at row
  // kMaxRow - 1, which is stored as kMaxRow.
  if (rows > static_cast<std::uint64_t>(kMaxRow) || cols > static_cast<std::uint64_t>(kMaxCol))
    Fail("a sheet is larger than a spreadsheet allows");
  auto sheet = std::make_shared<TSheet>();
  sheet->Name = Utf8ToString(name ? name : "");
  sheet->Dirty = false;
  book_->Sheets.push_back(std::move(sheet));
  rows_ = rows;
  cols_ = cols;
  // next_ restarts at 0 so the order check begins afresh for the new sheet.
  next_ = 0;
}

void TXlsBuilder::Cell(std::uint64_t row, std::uint64_t col, const TXlsValue& value) {
  if (book_->Sheets.empty()) Fail("libfreexl gave a cell before its sheet");
  if (row >= rows_ || col >= cols_) Fail("libfreexl gave a cell outside its sheet");
  // Position in row-major order. With 4 columns, cell (1, 2) is at 6 and sets next_ to 7. A later
  // (1, 1) at 5 is refused, and so is a repeat of (1, 2), so each position takes at most one cell.
  const std::uint64_t at = row * cols_ + col;
  if (at < next_) Fail("libfreexl gave the cells out of order");
  next_ = at + 1;
  TSheet& sheet = *book_->Sheets.back();
  const std::int64_t limit = WorkbookLimits().CellsPerSheet;
  // Checked before the cell is added, so CellCount never exceeds the limit.
  if (sheet.CellCount >= limit) Fail("the limit of " + std::to_string(limit) + " cells per sheet is exceeded");
  TCell cell;
  // Columns and rows are stored counting from 1, while libfreexl counts from 0.
  cell.Col = static_cast<std::uint32_t>(col + 1);
  switch (value.Kind) {
    case TXlsValueKind::Int:
      cell.Kind = TCellKind::Number;
      cell.Num = static_cast<double>(value.Int);
      break;
    case TXlsValueKind::Double:
      // A saved workbook could not hold it, nor read it back.
      if (!std::isfinite(value.Double)) Fail("a number cell holds no number");
      cell.Kind = TCellKind::Number;
      cell.Num = value.Double;
      break;
    case TXlsValueKind::Text:
      cell.Kind = TCellKind::Text;
      cell.Str = book_->AddString(Utf8ToString(value.Text ? value.Text : ""));
      break;
    case TXlsValueKind::Date:
    case TXlsValueKind::DateTime:
    case TXlsValueKind::Time:
      cell.Kind = TCellKind::Date;
      cell.Num = DateText(value.Text, book_->Date1904);
      // Only Date gets kDateStyle; DateTime and Time both get kDateTimeStyle. These two are the
      // only styles DeserializeXls accepts on a date cell.
      cell.Style = value.Kind == TXlsValueKind::Date ? kDateStyle : kDateTimeStyle;
      break;
  }
  // Positions only grow, so each row's cells arrive in rising column order, and push_back keeps
  // them sorted and unique.
  sheet.Rows[static_cast<std::int32_t>(row + 1)].Cells.push_back(cell);
  ++sheet.CellCount;
}

std::shared_ptr<TWorkbook> TXlsBuilder::Finish() {
  if (book_->Sheets.size() != sheets_) Fail("libfreexl gave fewer sheets than it counted");
  // Moving book_ out leaves the builder without a workbook, so Finish must be its last call.
  return std::move(book_);
}

// ---- To the parent and back -----------------------------------------------------------

std::string SerializeXls(const TWorkbook& b) {
  // Layout: status byte, date-system byte (0 or 1), string count and strings, sheet count, then
  // for each sheet its name, its cell count and one record per cell. Each record holds the row,
  // column, kind byte and style, followed by a string index for text or a double otherwise.
  std::string out;
  Put<std::uint8_t>(out, kWorkbook);
  Put<std::uint8_t>(out, b.Date1904 ? 1 : 0);
  Put<std::uint32_t>(out, static_cast<std::uint32_t>(b.Strings.size()));
  for (const String& s : b.Strings) PutText(out, StringToUtf8(s));
  Put<std::uint32_t>(out, static_cast<std::uint32_t>(b.Sheets.size()));
  for (const auto& sh : b.Sheets) {
    PutText(out, StringToUtf8(sh->Name));
    // This count must equal the number of records the loops below emit. DeserializeXls reads
    // exactly that many and then requires the input to be used up.
    Put<std::uint64_t>(out, static_cast<std::uint64_t>(sh->CellCount));
    for (const auto& [row, data] : sh->Rows)
      for (const TCell& c : data.Cells) {
        Put<std::int32_t>(out, row);
        Put<std::uint32_t>(out, c.Col);
        Put<std::uint8_t>(out, static_cast<std::uint8_t>(c.Kind));
        Put<std::uint32_t>(out, c.Style);
        // The builder makes only Number, Text and Date cells, which are exactly the kinds
        // DeserializeXls accepts.
        if (c.Kind == TCellKind::Text) Put<std::uint32_t>(out, c.Str);
        else Put<double>(out, c.Num);
      }
  }
  return out;
}

std::string SerializeXlsFailure(const std::string& reason) {
  std::string out;
  // Sent by the child in place of a workbook; DeserializeXls raises its text as the error.
  Put<std::uint8_t>(out, kFailure);
  PutText(out, reason);
  return out;
}

std::shared_ptr<TWorkbook> DeserializeXls(const std::string& in) {
  TReader r{in};
  const TWorkbookLimits& limits = WorkbookLimits();
  const auto status = r.Get<std::uint8_t>();
  // A failure message ends the read at once with the child's reason, and nothing after it is
  // looked at.
  if (status == kFailure) Fail(std::string(r.Text()));
  r.Check(status == kWorkbook);
  auto book = std::make_shared<TWorkbook>();
  book->FromFile = true;
  book->ReadOnlyBiff = true;
  const auto date1904 = r.Get<std::uint8_t>();
  r.Check(date1904 <= 1);
  book->Date1904 = date1904 == 1;
  const auto strings = r.Get<std::uint32_t>();
  // No limit is checked on the string count. Each string takes at least four bytes of input,
  // though, so a false count runs out of input and fails as damaged.
  for (std::uint32_t i = 0; i < strings; ++i) book->Strings.push_back(Utf8ToString(r.Text()));
  const auto sheets = r.Get<std::uint32_t>();
  r.Check(sheets >= 1 && sheets <= static_cast<std::uint64_t>(limits.Sheets));
  for (std::uint32_t i = 0; i < sheets; ++i) {
    auto sheet = std::make_shared<TSheet>();
    sheet->Name = Utf8ToString(r.Text());
    sheet->Dirty = false;
    const auto cells = r.Get<std::uint64_t>();
    r.Check(cells <= static_cast<std::uint64_t>(limits.CellsPerSheet));
    // Starting both at 0 lets the first cell pass the order check, since every row and column is
    // at least 1.
    std::int32_t lastRow = 0;
    std::uint32_t lastCol = 0;
    std::vector<TCell>* row = nullptr;
    for (std::uint64_t k = 0; k < cells; ++k) {
      const auto at = r.Get<std::int32_t>();
      TCell c;
      c.Col = r.Get<std::uint32_t>();
      const auto kind = r.Get<std::uint8_t>();
      c.Style = r.Get<std::uint32_t>();
      // In the order the builder makes them: by row, then by column.
      r.Check(at >= 1 && at <= kMaxRow && c.Col >= 1 && c.Col <= static_cast<std::uint32_t>(kMaxCol) &&
              (at > lastRow || c.Col > lastCol));
      // Together with the check above, rows never go back and columns rise strictly within a row.
      // (2,5) then (3,1) passes; (2,5) then (2,5) fails; (3,1) then (2,9) fails here.
      r.Check(at >= lastRow);
      if (kind == static_cast<std::uint8_t>(TCellKind::Text)) {
        c.Kind = TCellKind::Text;
        c.Str = r.Get<std::uint32_t>();
        // A text cell carries no style and must name a string already read into the pool.
        r.Check(c.Style == 0 && c.Str < book->Strings.size());
      } else if (kind == static_cast<std::uint8_t>(TCellKind::Number)) {
        c.Kind = TCellKind::Number;
        c.Num = r.Get<double>();
        r.Check(c.Style == 0 && std::isfinite(c.Num));
      } else {
        r.Check(kind == static_cast<std::uint8_t>(TCellKind::Date));
        c.Kind = TCellKind::Date;
        c.Num = r.Get<double>();
        r.Check((c.Style == kDateStyle || c.Style == kDateTimeStyle) && std::isfinite(c.Num));
      }
      // The row's cell vector is looked up only when the row changes. The first cell always looks
      // it up because row starts null.
      if (at != lastRow || !row) row = &sheet->Rows[at].Cells;
      row->push_back(c);
      lastRow = at;
      lastCol = c.Col;
    }
    sheet->CellCount = static_cast<std::int64_t>(cells);
    book->Sheets.push_back(std::move(sheet));
  }
  // Leftover bytes mean the message is damaged even when every count was met.
  r.Check(r.In.empty());
  return book;
}

}  // namespace fw::xl
