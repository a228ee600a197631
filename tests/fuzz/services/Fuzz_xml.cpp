// XML documents: any bytes load through the XML DOM server, with and
// without LevelToRow, under the options the walk reads, or raise the
// parse error; the grid's counts stay within what the document could
// describe (a cell per byte at most).
#include "gridlib/core/VynGrid.h"
#include "tests/fuzz/services/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t flags = in.Byte();
  const String file = in.File();

  TVynStringGrid grid(nullptr);
  fuzz::MakeBare(grid);
  grid.SetSaveFixedCells(!(flags & 1));
  grid.SetQuoteEmptyCells(flags & 2);
  if (flags & 4) {
    grid.SetRowCount(2);
    grid.SetFixedRows(1);
  }
  if (flags & 8) {
    grid.SetColCount(2);
    grid.SetFixedCols(1);
  }
  try {
    grid.LoadFromXML(file, flags & 16);
  } catch (Exception& e) {
    fuzz::Check(e.Message.starts_with(u"XMLDOM Parsing error "));
    return 0;
  }
  const Integer bound = Integer(size) + 3;
  fuzz::Check(grid.ColCount() >= grid.FixedCols() + 1 && grid.ColCount() <= bound);
  fuzz::Check(grid.RowCount() >= grid.FixedRows() + 1 && grid.RowCount() <= bound);
  return 0;
}
