#include "gridlib/services/ClipboardBlock.h"

#include "gridlib/core/VynGrid.h"
#include "platform/core/Filer.h"
#include "platform/core/SysUtils.h"

namespace {

// The shortest record a cell can take: signature, a one-letter class name,
// the empty component name and the two end marks.
constexpr Int64 kShortestCellRecord = 4 + 2 + 1 + 1 + 1;

}  // namespace

TCellBlockHeader ReadCellBlockHeader(TStream* Stream) {
  TCellBlockHeader header;
  Int64 end = 0;
  {
    TReader reader(Stream);
    reader.ReadSignature();
    reader.ReadStr();  // the class name
    reader.ReadStr();  // the component name
    while (!reader.EndOfList()) {
      const String name = reader.ReadStr();
      switch (reader.NextValue()) {
        case TValueType::vaInt8:
        case TValueType::vaInt16:
        case TValueType::vaInt32:
        case TValueType::vaInt64: {
          const Int64 v = reader.ReadInt64();
          const auto clipped = static_cast<Integer>(v);
          if (SameText(name, u"ColCount")) header.Cols = v == clipped ? clipped : -1;
          else if (SameText(name, u"RowCount")) header.Rows = v == clipped ? clipped : -1;
          else if (SameText(name, u"ID")) header.ID = clipped;
          break;
        }
        case TValueType::vaFalse:
        case TValueType::vaTrue: reader.ReadBoolean(); break;
        default:
          reader.ReadString();  // the width and height lists; anything else raises
          break;
      }
    }
    reader.ReadListEnd();  // properties
    reader.ReadListEnd();  // children
    end = reader.BytesLeft();
  }
  const Int64 cells = Int64(header.Cols) * header.Rows;
  if (header.Cols < 1 || header.Rows < 1 || cells > end / kShortestCellRecord)
    throw EVynGridError(u"Invalid cell block");
  return header;
}
