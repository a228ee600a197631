// Internal to platform/automation: cell references and range addresses in a
// spreadsheet's A1 forms. Columns run A..XFD (1..16384), rows 1..1048576.
#pragma once

#include <optional>
#include <string_view>

#include "platform/automation/workbook/Model.h"

namespace fw::xl {

// "B3" (no "$") for cell references inside files; false for anything else.
bool ParseCellRef(std::string_view text, std::int32_t& row, std::int32_t& col);
// Appends the column letters (1 gives "A").
void AppendColumnLetters(std::string& out, std::int32_t col);
std::string CellRefText(std::int32_t row, std::int32_t col);

// Range(text): "B3", "$B$3", "B3:F20", "$1:$10", "A:C", in either letter
// case, corners in any order. Nothing when the text is no such address.
std::optional<TCellRect> ParseRangeAddress(StringView text);
// Address: "$B$3:$F$20", "$B$3" for one cell, "$1:$10" for rows spanning
// every column, "$A:$C" for columns spanning every row (a range that spans
// both keeps the cell form, "$A$1:$XFD$1048576").
String RangeAddress(const TCellRect& r);

}  // namespace fw::xl
