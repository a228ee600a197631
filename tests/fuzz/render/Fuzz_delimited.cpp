// Delimited text, the cell file's line-break codes and OEM text: the
// quoting routines undo each other, quoted-field ends stay inside the
// text, and decoding any stored text reads nothing outside it.
#include "gridlib/render/VynUtil.h"
#include "platform/core/CodePages.h"
#include "tests/fuzz/render/FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<String> f = fuzz::Fields(data, size, 2);
  const String& s = f[0];
  // The second field's first character is the one searched and undoubled; an empty field gives a
  // double quote.
  const Char ch = f[1].empty() ? u'"' : f[1][0];

  fuzz::Check(UndoubleChar(u'"', DoubleQuotes(s)) == s);
  String quoted = s;
  LinesToQuotedCell(quoted);
  // VTToCRLF turns character 11 into CRLF, so the round trip is checked only when s holds none.
  // The substr drops the surrounding quote pair.
  if (s.find(Char(11)) == String::npos) {
    String inner = quoted.substr(1, quoted.size() - 2);
    VTToCRLF(inner);
    fuzz::Check(inner == s);
  }
  // SingleCharPos must store in pos the same value it returns, and that value must lie within 0 to
  // the text's size.
  Integer pos = -1;
  const Integer at = SingleCharPos(ch, s, pos);
  fuzz::Check(at == pos && at >= 0 && at <= static_cast<Integer>(s.size()));
  if (at > 0) fuzz::Check(s[at - 1] == ch);
  fuzz::Check(SingleCharCount(ch, s) <= CharCount(ch, s));
  UndoubleChar(ch, s);

  const String stored = EncodeLineBreaks(s);
  DecodeLineBreaks(s, true);
  const String back = DecodeLineBreaks(stored, true);
  // The line-break round trip is expected only when s holds both CR and LF and none of TAB,
  // character 1 or character 8.
  if (s.find(u'\r') != String::npos && s.find(u'\n') != String::npos && s.find_first_of(u"\t\x01\x08") == String::npos)
    fuzz::Check(back == s);
  String rest = back;
  const String first = CutFirstLine(rest, true);
  fuzz::Check(first.size() + rest.size() <= back.size());
  String t = s;
  CRToTilde(t);
  TildeToCRLF(t);
  CRLFToLF(t);
  BackslashNToCR(CRToBackslashN(s));
  CRToBR(StripCR(CRToLF(s)));

  String oem = s;
  StringToOem(oem);
  for (Char c : oem) fuzz::Check(c < 256);
  OemToString(oem);
  // The OEM round trip must restore s only when s can be encoded in code page 950.
  if (CanEncode(s, 950)) fuzz::Check(oem == s);
  return 0;
}
