/*
 * Copies bytes into a movable global block for the clipboard, and reads a copied cell block's
 * header, rejecting any counts the bytes after the header could not hold.
 */
#include "gridlib/services/ClipboardBlock.h"

#include <cstring>

#include "gridlib/services/GridCellRecords.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"

namespace {

// The shortest record a cell can take: signature, a one-letter class name,
// the empty component name and the two end marks.
constexpr Int64 kShortestCellRecord = 4 + 2 + 1 + 1 + 1;

}  // namespace

TCellBlockHeader ReadCellBlockHeader(TStream* Stream) {
  TGridPropIO record(nullptr);
  Int64 rest = 0;
  {
    TReader reader(Stream);
    reader.ReadRootComponent(&record);
    // Read while the reader is still alive: these are the bytes left after the header record.
    rest = reader.BytesLeft();
  }
  // The product is taken in Int64 so large counts cannot overflow Integer.
  const Int64 cells = Int64(record.ColCount) * record.RowCount;
  // Dividing rest instead of multiplying cells avoids overflow; for example, 3 by 2 cells need 6
  // records of at least 9 bytes, and with 50 bytes left, 6 > 5 throws.
  if (record.ColCount <= 0 || record.RowCount <= 0 || cells > rest / kShortestCellRecord)
    throw EReadError(u"Invalid cell stream header");
  return TCellBlockHeader{record.ColCount, record.RowCount, record.ID};
}

HGLOBAL NewClipboardBlock(std::string_view Bytes, bool NulEnded) {
  const std::size_t size = Bytes.size() + (NulEnded ? 1 : 0);
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (!block) throw EOutOfMemory(u"Out of memory");
  if (size) {
    auto* p = static_cast<char*>(GlobalLock(block));
    std::memcpy(p, Bytes.data(), Bytes.size());
    if (NulEnded) p[Bytes.size()] = 0;
    GlobalUnlock(block);
  }
  return block;
}
