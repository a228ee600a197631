/*
 * Holds the error-code table, the date-serial conversions and a sheet's cell lookups. Rows are
 * found in the ordered row map, and cells are found by binary search over columns sorted in each
 * row. PutRow keeps that order and keeps CellCount equal to the number of cells stored.
 */
#include "platform/automation/workbook/Model.h"

#include <algorithm>
#include <cstring>

namespace fw::xl {

const TErrorCode kErrorCodes[7] = {{2000, "#NULL!"}, {2007, "#DIV/0!"}, {2015, "#VALUE!"}, {2023, "#REF!"},
                                   {2029, "#NAME?"}, {2036, "#NUM!"},   {2042, "#N/A"}};

const char* ErrorText(std::int32_t code) {
  // Searches the seven entries in turn; ErrorFromText needs an exact match, letter case included.
  for (const TErrorCode& e : kErrorCodes)
    if (e.Code == code) return e.Text;
  return nullptr;
}

std::int32_t ErrorFromText(std::string_view text) {
  for (const TErrorCode& e : kErrorCodes)
    if (text == e.Text) return e.Code;
  return 0;
}

// The 1900 system counts a 29 February 1900 that never was: its serials
// from 1 to 60 are one day behind the calendar. Serials below 1 are times
// of day and stay as they are; serial 60 (the day that never was) reads
// as 1 March 1900.
double SerialToDateTime(double serial, bool date1904) {
  if (date1904) return serial + 1462;
  // Serial 59.5 gives 60.5; serial 60.25 gives min(61.25, 61.25), the same value as serial 61.25.
  if (serial >= 1 && serial < 61) return std::min(serial + 1, 61.0 + (serial - static_cast<std::int64_t>(serial)));
  return serial;
}

double DateTimeToSerial(double dateTime, bool date1904) {
  if (date1904) return dateTime - 1462;
  // Moves 2..61 back one day, so no value reaches serial 60.
  if (dateTime >= 2 && dateTime < 61) return dateTime - 1;
  return dateTime;
}

const TCell* TSheet::Find(std::int32_t row, std::int32_t col) const {
  auto r = Rows.find(row);
  if (r == Rows.end()) return nullptr;
  const auto& cells = r->second.Cells;
  auto it = std::lower_bound(cells.begin(), cells.end(), static_cast<std::uint32_t>(col),
                             [](const TCell& c, std::uint32_t k) { return c.Col < k; });
  return it != cells.end() && it->Col == static_cast<std::uint32_t>(col) ? &*it : nullptr;
}

void TSheet::PutRow(std::int32_t row, std::int32_t left, std::int32_t right, std::vector<TCell>& cells) {
  auto r = Rows.find(row);
  if (r == Rows.end()) {
    if (cells.empty()) return;
    CellCount += static_cast<std::int64_t>(cells.size());
    // A new row takes the vector by move; an empty vector creates no row.
    Rows[row].Cells = std::move(cells);
    return;
  }
  auto& old = r->second.Cells;
  auto lo = std::lower_bound(old.begin(), old.end(), static_cast<std::uint32_t>(left),
                             [](const TCell& c, std::uint32_t k) { return c.Col < k; });
  // [lo, hi) are the stored cells in columns left..right; the given cells must be sorted and lie
  // in that span, or the row's order breaks.
  auto hi = std::upper_bound(lo, old.end(), static_cast<std::uint32_t>(right),
                             [](std::uint32_t k, const TCell& c) { return k < c.Col; });
  CellCount += static_cast<std::int64_t>(cells.size()) - (hi - lo);
  // With columns {1,3,5}, left 2, right 4 and cells {2,4}, the counts differ, so 3 is erased and
  // {2,4} inserted, giving {1,2,4,5} and CellCount one higher.
  if (static_cast<std::size_t>(hi - lo) == cells.size()) {
    std::move(cells.begin(), cells.end(), lo);
  } else {
    std::size_t at = lo - old.begin();
    old.erase(lo, hi);
    old.insert(old.begin() + static_cast<std::ptrdiff_t>(at), cells.begin(), cells.end());
  }
  // A row with neither cells nor attributes is dropped.
  if (old.empty() && r->second.Attrs.empty()) Rows.erase(r);
}

TCellRect TSheet::UsedRange() const {
  TCellRect u;
  bool any = false;
  for (const auto& [row, data] : Rows) {
    const TCell* first = nullptr;
    const TCell* last = nullptr;
    for (const TCell& c : data.Cells) {
      // A Blank cell is stored only for its style, and a style alone does not widen the range.
      if (c.Kind == TCellKind::Blank) continue;
      if (!first) first = &c;
      last = &c;
    }
    if (!first) continue;
    std::int32_t l = static_cast<std::int32_t>(first->Col), rr = static_cast<std::int32_t>(last->Col);
    if (!any) {
      u = TCellRect{row, l, row, rr};
      any = true;
    } else {
      u.Top = std::min(u.Top, row);
      u.Bottom = std::max(u.Bottom, row);
      u.Left = std::min(u.Left, l);
      u.Right = std::max(u.Right, rr);
    }
  }
  // With no value anywhere, u keeps its default of A1.
  return u;
}

}  // namespace fw::xl
