// RTF written back: whatever the reader made of any bytes, the writer
// writes as ASCII that reads back as the same document, and writing that
// again gives the same bytes (editing a rich cell and storing it must
// neither lose nor change what it held).
#include "../FuzzTarget.h"
#include "platform/graphics/RichText.h"

using namespace gdi::rich;

FERROWICK_FUZZ_TARGET() {
  const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
  TDocument first;
  ReadRtf(first, bytes);
  const std::string written = WriteRtf(first);
  // Pictures and objects go back as read, binary data included; all else
  // is ASCII.
  bool binaryAnchors = false;
  for (Integer p = 0; p < first.ParagraphCount(); ++p)
    for (const TAnchor& a : first.Paragraph(p).Anchors)
      for (char c : a.Bytes) binaryAnchors = binaryAnchors || static_cast<unsigned char>(c) > 0x7F;
  if (!binaryAnchors)
    for (char c : written)
      if (static_cast<unsigned char>(c) > 0x7F) FuzzFail("the writer wrote a byte beyond ASCII");
  TDocument second;
  ReadRtf(second, std::string_view(written));
  if (!SameDocument(first, second)) FuzzFail("the written document reads back different");
  if (WriteRtf(second) != written) FuzzFail("writing the document read back gives other bytes");
}
