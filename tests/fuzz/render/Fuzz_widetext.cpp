// The "|\" wide-text encoding of cell texts: any text decodes without
// reading past its end, encoding then decoding gives every text back, and
// a well-formed encoded text survives decoding and encoding again.
#include <algorithm>

#include "gridlib/render/VynUtil.h"
#include "tests/fuzz/render/FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const String s = fuzz::Fields(data, size, 1)[0];
  const WideString decoded = DecodeUnicodeText(s);
  const String encoded = EncodeUnicodeText(s);
  fuzz::Check(encoded.size() == 2 + 2 * s.size());
  for (Char c : encoded) fuzz::Check(c < 256);
  fuzz::Check(DecodeUnicodeText(encoded) == s);
  const bool wellFormed = s.size() >= 2 && s[0] == u'|' && s[1] == u'\\' && s.size() % 2 == 0 &&
                          std::all_of(s.begin(), s.end(), [](Char c) { return c < 256; });
  if (wellFormed) fuzz::Check(EncodeUnicodeText(decoded) == s);
  if (s.size() < 2 || s[0] != u'|' || s[1] != u'\\') fuzz::Check(decoded == s);
  CellTextKind(s, true);
  return 0;
}
