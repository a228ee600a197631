// Delimited files: any bytes load (or raise "File is empty") under any
// options; the rows are the lines read plus the fixed footers, the grid's
// Delimiter is untouched, and with a known separator what loaded writes
// and reads back to the same cells (JavaCSV's bare separators and the OEM
// code page's lossy bytes aside, and a lone surrogate, which UTF-8 writes
// as U+FFFD).
#include "gridlib/core/VynGrid.h"
#include "tests/fuzz/services/FuzzFile.h"

namespace {
bool HasLoneSurrogate(const String& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const Char ch = s[i];
    if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
      ++i;
    else if (ch >= 0xD800 && ch <= 0xDFFF)
      return true;
  }
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t flags = in.Byte();
  static constexpr Char kDelimiters[] = {0, u',', u';', u'\t', u'|', u'"', u'~', 11};
  const Char delimiter = kDelimiters[in.Byte() % 8];
  const Integer maxRows = in.Byte() % 8;
  const String file = in.File();

  TVynStringGrid grid(nullptr);
  fuzz::MakeBare(grid);
  grid.SetDelimiter(delimiter);
  grid.SetJavaCSV(flags & 1);
  grid.SetOemConvert(flags & 2);
  grid.SetLoadFirstRow(!(flags & 4));
  grid.SetAlwaysQuotes(flags & 8);
  grid.SetQuoteEmptyCells(flags & 16);
  grid.SetFixedFooters((flags & 32) ? 1 : 0);
  try {
    grid.LoadFromCSV(file, maxRows);
  } catch (Exception& e) {
    fuzz::Check(e.Message == u"File is empty");
    return 0;
  }
  fuzz::Check(grid.Delimiter() == delimiter);
  fuzz::Check(grid.RowCount() >= 1 && grid.RowCount() <= Integer(size) + 2);
  if (maxRows > 0) fuzz::Check(grid.RowCount() <= maxRows + grid.FixedFooters() || grid.RowCount() == 1);

  // Only a real separator makes a file of fields.
  if (!delimiter || delimiter == u'"' || delimiter == 11 || grid.OemConvert()) return 0;
  if (grid.JavaCSV() && delimiter == u'~') return 0;
  const Integer cols = grid.ColCount(), rows = grid.RowCount();
  const bool unicode = flags & 64;
  for (Integer r = 0; r < rows; ++r)
    for (Integer c = 0; c < cols; ++c) {
      const String cell = grid.Cells(c, r);
      if (grid.JavaCSV() && cell.find(delimiter) != String::npos) return 0;
      if (!unicode && HasLoneSurrogate(cell)) return 0;
    }
  grid.SetFixedFooters(0);
  grid.SetLoadFirstRow(true);
  grid.SaveToCSV(file, unicode);
  TVynStringGrid back(nullptr);
  fuzz::MakeBare(back);
  back.SetDelimiter(delimiter);
  back.SetJavaCSV(grid.JavaCSV());
  back.LoadFromCSV(file);
  fuzz::Check(back.RowCount() == rows);
  for (Integer r = 0; r < rows; ++r)
    for (Integer c = 0; c < cols; ++c) fuzz::Check(back.Cells(c, r) == grid.Cells(c, r));
  return 0;
}
