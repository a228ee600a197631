/*
 * Parses and prints A1-style cell references and range addresses. Small readers take column
 * letters and row digits from a shared position, and ReadSide combines them into one corner.
 * ParseRangeAddress splits the text at the colon and orders two corners into a TCellRect, which
 * RangeAddress prints back with "$" marks.
 */
#include "platform/automation/workbook/CellRef.h"
#include "platform/core/AsciiCase.h"

#include <algorithm>

namespace fw::xl {
namespace {

// Letters of a column from position i; 0 when there are none or too many.
std::int32_t ReadColumn(auto text, std::size_t& i) {
  std::int64_t col = 0;
  std::size_t start = i;
  while (i < text.size()) {
    const auto ch = fw::AsciiUpper(text[i]);
    if (ch < 'A' || ch > 'Z') break;
    // Letters count in base 26 with no zero digit: "XFD" gives 24, then 24*26+6=630, then
    // 630*26+4=16384; "XFE" reaches 16385, past kMaxCol, and returns 0 at once.
    col = col * 26 + (ch - 'A' + 1);
    if (col > kMaxCol) return 0;
    ++i;
  }
  return i == start ? 0 : static_cast<std::int32_t>(col);
}

std::int32_t ReadRow(auto text, std::size_t& i) {
  std::int64_t row = 0;
  std::size_t start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    row = row * 10 + (text[i] - '0');
    if (row > kMaxRow) return 0;
    ++i;
  }
  // A leading zero is refused, so "A01" and "A0" fail.
  if (i == start || text[start] == '0') return 0;
  return static_cast<std::int32_t>(row);
}

// One side of a range address: a cell, a column or a row.
struct TSide {
  std::int32_t Row = 0, Col = 0;
};

std::optional<TSide> ReadSide(StringView text) {
  TSide s;
  std::size_t i = 0;
  if (i < text.size() && text[i] == u'$') ++i;
  // A digit first means a whole-row side such as "$10"; it must end there, and its Col stays 0.
  if (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
    s.Row = ReadRow(text, i);
    if (!s.Row || i != text.size()) return std::nullopt;
    return s;
  }
  s.Col = ReadColumn(text, i);
  if (!s.Col) return std::nullopt;
  if (i == text.size()) return s;
  if (text[i] == u'$') ++i;
  s.Row = ReadRow(text, i);
  if (!s.Row || i != text.size()) return std::nullopt;
  return s;
}

}  // namespace

bool ParseCellRef(std::string_view text, std::int32_t& row, std::int32_t& col) {
  std::size_t i = 0;
  col = ReadColumn(text, i);
  if (!col) return false;
  row = ReadRow(text, i);
  return row && i == text.size();
}

void AppendColumnLetters(std::string& out, std::int32_t col) {
  char buf[4];
  int n = 0;
  // Decrementing before each digit keeps zero out: 28 gives 27, letter "B", then 1 gives 0, letter
  // "A", written reversed as "AB"; col 0 writes nothing.
  while (col > 0) {
    --col;
    buf[n++] = static_cast<char>('A' + col % 26);
    col /= 26;
  }
  while (n) out += buf[--n];
}

std::string CellRefText(std::int32_t row, std::int32_t col) {
  std::string s;
  AppendColumnLetters(s, col);
  s += std::to_string(row);
  return s;
}

std::optional<TCellRect> ParseRangeAddress(StringView text) {
  auto colon = text.find(u':');
  StringView a = text.substr(0, colon);
  auto first = ReadSide(a);
  if (!first) return std::nullopt;
  TSide second = *first;
  if (colon != StringView::npos) {
    // ReadSide finds no letter or digit at a second ":", so "A1:B2:C3" is refused.
    auto s = ReadSide(text.substr(colon + 1));
    if (!s) return std::nullopt;
    second = *s;
  }
  // A side with no column means whole rows, and a side with no row means whole columns; both
  // corners must be the same kind, and a lone "A" or "1" needs a colon.
  bool wholeRows = !first->Col, wholeCols = !first->Row;
  if (wholeRows != !second.Col || wholeCols != !second.Row) return std::nullopt;
  if ((wholeRows || wholeCols) && colon == StringView::npos) return std::nullopt;
  TCellRect r;
  // "F20:B3" gives Top 3, Bottom 20, Left 2, Right 6; "A:C" gives rows 1..kMaxRow.
  r.Top = wholeCols ? 1 : std::min(first->Row, second.Row);
  r.Bottom = wholeCols ? kMaxRow : std::max(first->Row, second.Row);
  r.Left = wholeRows ? 1 : std::min(first->Col, second.Col);
  r.Right = wholeRows ? kMaxCol : std::max(first->Col, second.Col);
  return r;
}

String RangeAddress(const TCellRect& r) {
  std::string s;
  bool allCols = r.Left == 1 && r.Right == kMaxCol, allRows = r.Top == 1 && r.Bottom == kMaxRow;
  auto cell = [&s](std::int32_t row, std::int32_t col) {
    s += '$';
    AppendColumnLetters(s, col);
    s += '$';
    s += std::to_string(row);
  };
  // A range that spans both every row and every column, or neither, falls through to the cell
  // form.
  if (allCols && !allRows) {
    s = "$" + std::to_string(r.Top) + ":$" + std::to_string(r.Bottom);
  } else if (allRows && !allCols) {
    s = "$";
    AppendColumnLetters(s, r.Left);
    s += ":$";
    AppendColumnLetters(s, r.Right);
  } else {
    cell(r.Top, r.Left);
    if (r.Top != r.Bottom || r.Left != r.Right) {
      s += ':';
      cell(r.Bottom, r.Right);
    }
  }
  return String(s.begin(), s.end());
}

}  // namespace fw::xl
