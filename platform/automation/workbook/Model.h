// Internal to platform/automation: the workbook as the spreadsheet server
// holds it. Cells are stored sparse (a row map, cells sorted by column in
// each row), so a sheet with values at A1 and XFD1048576 costs two cells.
// Texts live in one pool per workbook; the first OrigSharedStrings entries
// are the file's shared strings, in their order, so a save keeps their
// indices. A sheet read from a file is parsed on first use.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/System.h"

namespace fw::xl {

// A reason a workbook cannot be read or written; the server adds the file.
struct TWorkbookError {
  std::string Reason;
};

constexpr std::int32_t kMaxRow = 1048576;
constexpr std::int32_t kMaxCol = 16384;

enum class TCellKind : std::uint8_t { Blank, Number, Date, Text, Boolean, Error };

// A style index that the writer maps to a date format of the workbook.
constexpr std::uint32_t kDateStyle = 0xFFFFFFF0u;
constexpr std::uint32_t kDateTimeStyle = 0xFFFFFFF1u;

// Sixteen bytes: a big worksheet holds millions.
struct TCell {
  std::uint32_t Col : 24 = 0;  // 1-based
  TCellKind Kind : 8 = TCellKind::Blank;
  std::uint32_t Style = 0;
  union {
    double Num;          // Number; Date as a serial of the workbook's date system
    std::uint32_t Str;   // Text: pool index
    std::int32_t Err;    // Error: the spreadsheet's code (2000 ... 2042)
    bool Bool;
  };
  TCell() : Num(0) {}
};
static_assert(sizeof(TCell) == 16);

struct TRowData {
  std::vector<TCell> Cells;  // sorted by Col, unique
  std::string Attrs;         // the row element's other attributes, as read (raw XML)
};

struct TCellRect {
  std::int32_t Top = 1, Left = 1, Bottom = 1, Right = 1;
  std::int64_t Rows() const { return std::int64_t(Bottom) - Top + 1; }
  std::int64_t Cols() const { return std::int64_t(Right) - Left + 1; }
  std::int64_t Cells() const { return Rows() * Cols(); }
};

enum class TSheetKind : std::uint8_t { Worksheet, Chart, Other };

struct TSheet {
  String Name;
  TSheetKind Kind = TSheetKind::Worksheet;
  std::int32_t ActiveRow = 1, ActiveCol = 1;
  std::map<std::int32_t, TRowData> Rows;
  // Formulas kept for the writer, raw XML of the <f> element, by (row << 32 | col).
  std::unordered_map<std::uint64_t, std::string> Formulas;
  std::int64_t CellCount = 0;

  // Where it came from (OOXML): the part and the relationship id of its
  // <sheet> element in the workbook part; empty for a sheet made here.
  std::string PartName;
  std::string RelId;
  bool Loaded = true;  // false until a file's sheet is parsed
  bool Dirty = true;   // to be rewritten on save
  bool Renamed = false;

  const TCell* Find(std::int32_t row, std::int32_t col) const;
  // Replaces the cells of columns [left, right] in a row with those given
  // (sorted by column, values only; Blank cells are not stored unless styled).
  void PutRow(std::int32_t row, std::int32_t left, std::int32_t right, std::vector<TCell>& cells);
  // The smallest rectangle holding every cell with a value; A1 without any.
  TCellRect UsedRange() const;
};

struct TWorkbook {
  String FileName;        // full path; empty until saved
  bool FromFile = false;
  bool ReadOnlyBiff = false;
  bool Saved = true;
  bool SavedSinceShown = false;
  bool Date1904 = false;
  bool Open = true;
  std::int32_t ActiveSheet = 0;  // index into Sheets
  std::vector<std::shared_ptr<TSheet>> Sheets;
  std::vector<String> Strings;
  std::size_t OrigSharedStrings = 0;
  std::vector<bool> XfIsDate;  // per cell style of the file
  bool WorkbookPartDirty = false;  // sheets added, renamed or the active one changed

  // The OOXML source (null for new and BIFF workbooks), which also loads
  // a sheet not parsed yet.
  std::shared_ptr<struct TXlsxPackage> Source;

  bool IsDateStyle(std::uint32_t style) const {
    return style == kDateStyle || style == kDateTimeStyle || (style < XfIsDate.size() && XfIsDate[style]);
  }
  std::uint32_t AddString(String s) {
    Strings.push_back(std::move(s));
    return static_cast<std::uint32_t>(Strings.size() - 1);
  }
};

// Spreadsheet error codes and their texts.
struct TErrorCode {
  std::int32_t Code;
  const char* Text;
};
extern const TErrorCode kErrorCodes[7];
const char* ErrorText(std::int32_t code);     // nullptr when unknown
std::int32_t ErrorFromText(std::string_view text);  // 0 when unknown

// Serial numbers of the workbook's date system and TDateTime.
double DateTimeToSerial(double dateTime, bool date1904);
double SerialToDateTime(double serial, bool date1904);

}  // namespace fw::xl
