// Fixed-width files: any bytes and any positions (at least two) load; the
// columns are the positions less one, the caller's positions come back
// sorted, and MaxRows bounds the rows read (0 reads one line).
#include <algorithm>
#include <vector>

#include "gridlib/core/VynGrid.h"
#include "tests/fuzz/services/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const Integer count = in.Byte() % 8;
  TIntList positions(0, 0);
  for (Integer i = 0; i < count; ++i) {
    // Small positions mostly, now and then a far or negative one.
    const std::uint8_t b = in.Byte();
    positions.Add(b & 0x80 ? Integer(std::int8_t(b)) * 1000003 : Integer(b));
  }
  const std::uint8_t flags = in.Byte();
  const Integer maxRows = Integer(flags >> 2) - 1;  // -1 .. 62
  const String file = in.File();

  TVynStringGrid grid(nullptr);
  fuzz::MakeBare(grid);
  try {
    grid.LoadFromFixed(file, &positions, flags & 1, maxRows);
  } catch (EVynGridError& e) {
    fuzz::Check(count < 2 && e.Message == u"A fixed-width load needs at least two field positions");
    return 0;
  }
  fuzz::Check(count >= 2);
  fuzz::Check(grid.ColCount() == count - 1);
  for (Integer i = 1; i < positions.Count(); ++i) fuzz::Check(positions[i - 1] <= positions[i]);
  if (maxRows >= 1) fuzz::Check(grid.RowCount() <= std::max(1, maxRows));
  if (maxRows == 0) fuzz::Check(grid.RowCount() == 1);
  return 0;
}
