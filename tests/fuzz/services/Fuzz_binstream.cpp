// Binary cell streams: any bytes load whole or raise a reading error
// (EReadError, the list index error of a short size list, the conversion
// error of a size that is no number); the grid's counts stay within what
// the stream could fill, and what loaded saves and loads back the same.
#include "gridlib/core/VynGrid.h"
#include "platform/core/Streams.h"
#include "tests/fuzz/services/FuzzFile.h"

namespace {
bool Documented(const Exception& e) {
  const String name = e.ClassName();
  return name == u"EReadError" || name == u"EStringListError" || name == u"EConvertError";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t flags = in.Byte();
  const TPoint at{in.Byte() % 8 - 2, in.Byte() % 8 - 2};
  const std::size_t used = size < 3 ? size : 3;
  TMemoryStream ms;
  if (size > used) ms.WriteBuffer(data + used, static_cast<Integer>(size - used));
  ms.SetPosition(0);

  TVynStringGrid grid(nullptr);
  fuzz::MakeBare(grid);
  grid.SetColCount(1 + (flags & 7));
  grid.SetRowCount(1 + ((flags >> 3) & 7));
  const Int64 before = Int64(grid.ColCount()) * grid.RowCount();
  try {
    if (flags & 64)
      grid.LoadAtPointFromBinStream(at, &ms);
    else
      grid.LoadFromBinStream(&ms);
  } catch (const Exception& e) {
    fuzz::Check(Documented(e));
  }
  const Int64 cells = Int64(grid.ColCount()) * grid.RowCount();
  fuzz::Check(cells <= before || cells <= Int64(size) / 8);

  TMemoryStream out;
  grid.SaveToBinStream(&out);
  out.SetPosition(0);
  TVynStringGrid back(nullptr);
  fuzz::MakeBare(back);
  back.LoadFromBinStream(&out);
  fuzz::Check(back.ColCount() == grid.ColCount() && back.RowCount() == grid.RowCount());
  for (Integer r = 0; r < grid.RowCount(); ++r)
    for (Integer c = 0; c < grid.ColCount(); ++c) fuzz::Check(back.Cells(c, r) == grid.Cells(c, r));
  return 0;
}
