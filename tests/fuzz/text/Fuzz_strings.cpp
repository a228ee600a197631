// Text files as a string list loads them: the first byte picks the encoding
// the caller gives (none: detected from a byte-order mark or the bytes),
// the rest is the file. Loading never fails; what was loaded, saved without
// an encoding, loads back to the same lines, and so does its delimited form
// (commas and quotes), with and without StrictDelimiter.
#include <iterator>

#include "../FuzzTarget.h"
#include "platform/core/Encoding.h"
#include "platform/core/StringList.h"
#include "platform/core/Streams.h"

namespace {

TEncoding* PickEncoding(std::uint8_t pick) {
  using TMake = TEncoding* (*)();
  static const TMake encodings[] = {
      [] { return static_cast<TEncoding*>(nullptr); },
      [] { return TEncoding::UTF8(); },
      [] { return TEncoding::Unicode(); },
      [] { return TEncoding::BigEndianUnicode(); },
      [] { return TEncoding::Default(); },
      [] { return TEncoding::GetEncoding(936); },
      [] { return TEncoding::GetEncoding(1252); },
      [] { return TEncoding::GetEncoding(932); },
  };
  return encodings[pick % std::size(encodings)]();
}

void LoadBytes(TStringList& list, std::string_view bytes, TEncoding* encoding) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  s.SetPosition(0);
  list.LoadFromStream(&s, encoding);
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  const std::uint8_t pick = in.Byte();
  TStringList list;
  LoadBytes(list, in.Rest(), PickEncoding(pick));

  // Saved without an encoding: in the encoding it was read in (with a mark
  // only if the file had one), or as UTF-8 with a mark when that encoding
  // cannot hold the text. So it reads back in the list's encoding, or with
  // detection after that fallback.
  TMemoryStream saved;
  list.SaveToStream(&saved);
  const std::string_view bytes(static_cast<const char*>(saved.Memory()), static_cast<std::size_t>(saved.Size()));
  TEncoding* read = list.Encoding();
  TStringList back;
  LoadBytes(back, bytes, read->CanHold(list.Text()) ? read : nullptr);
  if (back.Text() != list.Text()) FuzzFail("lines saved without an encoding load back different");

  for (bool strict : {false, true}) {
    list.SetStrictDelimiter(strict);
    TStringList delimited;
    delimited.SetStrictDelimiter(strict);
    delimited.SetDelimitedText(list.DelimitedText());
    if (delimited.Text() != list.Text()) FuzzFail("the delimited form does not read back to the same lines");
  }
}
