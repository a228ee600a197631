// RTF written back: whatever the reader made of any bytes, the writer
// writes as ASCII that reads back as the same document, and writing that
// again gives the same bytes (editing a rich cell and storing it must
// neither lose nor change what it held). A range of the document replaced
// by a copy of itself (as undo and paste do) leaves it the same, its
// paragraph index included.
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

  const Integer n = second.Length();
  const Integer from = static_cast<Integer>(Size % static_cast<std::size_t>(n + 1));
  const Integer to = from + static_cast<Integer>((Size / 7) % static_cast<std::size_t>(n - from + 1));
  second.Insert(from, to, second.Copy(from, to));
  if (!SameDocument(first, second)) FuzzFail("a range replaced by its own copy changed the document");
  Integer at = 0;
  for (Integer p = 0; p < second.ParagraphCount(); ++p) {
    if (second.ParagraphStart(p) != at || second.ParagraphOf(at) != p) FuzzFail("the paragraph index went wrong");
    at += static_cast<Integer>(second.Paragraph(p).Text.size()) + 1;
  }
  if (second.Length() != at - 1) FuzzFail("the length went wrong");
}
