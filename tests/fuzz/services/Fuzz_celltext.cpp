// Cell text files and streams: any bytes load or raise the documented
// error (the file's "File contains no data or corrupt file", the stream's
// conversion error); the counts stay within the documented maximum, and
// what loaded copies through the stream to another grid unchanged (but for
// a text holding a line break beside a TAB or a character 1, which the
// format cannot tell from an encoded CR or NUL).
#include "gridlib/core/VynGrid.h"
#include "platform/core/Streams.h"
#include "tests/fuzz/services/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t flags = in.Byte();
  TVynStringGrid grid(nullptr);
  fuzz::MakeBare(grid);
  grid.SetMultilineCells(flags & 2);
  try {
    if (flags & 1) {
      grid.LoadFromFile(in.File());
    } else {
      const std::size_t used = size ? 1 : 0;
      TMemoryStream ms;
      if (size > used) ms.WriteBuffer(data + used, static_cast<Integer>(size - used));
      ms.SetPosition(0);
      grid.LoadFromStream(&ms);
    }
  } catch (const Exception& e) {
    fuzz::Check(e.ClassName() == (flags & 1 ? u"EVynGridError" : u"EConvertError"));
    if (flags & 1) fuzz::Check(e.Message.starts_with(u"File contains no data or corrupt file "));
  }
  fuzz::Check(grid.ColCount() <= TVynStringGrid::MaxCellTextCols && grid.RowCount() <= TVynStringGrid::MaxCellTextRows);

  // A header may ask for a vast empty grid; walking it would only take time.
  if (Int64(grid.ColCount()) * grid.RowCount() > 100000) return 0;
  for (Integer r = 0; r < grid.RowCount(); ++r)
    for (Integer c = 0; c < grid.ColCount(); ++c) {
      const String cell = grid.Cells(c, r);
      if (cell.find_first_of(u"\r\n") != String::npos && cell.find_first_of(u"\t\x01") != String::npos) return 0;
    }
  TVynStringGrid back(nullptr);
  fuzz::MakeBare(back);
  back.SetMultilineCells(grid.MultilineCells());
  TMemoryStream ms;
  grid.SaveToStream(&ms);
  ms.SetPosition(0);
  back.LoadFromStream(&ms);
  fuzz::Check(back.ColCount() == grid.ColCount() && back.RowCount() == grid.RowCount());
  for (Integer r = 0; r < grid.RowCount(); ++r)
    for (Integer c = 0; c < grid.ColCount(); ++c) fuzz::Check(back.Cells(c, r) == grid.Cells(c, r));
  return 0;
}
