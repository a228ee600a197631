// Search, line-break and delimited-text codes, OEM text, the wide-text
// encoding, links, proper case and the clipboard document. Every rewrite is
// one pass over its input.
#include <algorithm>

#include "gridlib/render/TextScan.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/AsciiCase.h"
#include "platform/core/CodePages.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Utf16.h"

namespace {

// VT stands for a line break inside one quoted cell: LinesToQuotedCell writes it for each CR LF
// pair and VTToCRLF turns it back.
constexpr Char CR = 13, LF = 10, VT = 11;

// One character mapped to a replacement text (or dropped) in one pass; the
// text comes back as it is when it holds no character that maps.
template <class Map>
String MapChars(StringView S, Map map) {
  String out;
  // One eighth more than the input is reserved, so a few expansions, such as doubled quotes or CR
  // becoming "<br>", fit without the string growing again; more expansion still works, with
  // regrowth.
  out.reserve(S.size() + S.size() / 8);
  for (Char c : S) map(c, out);
  return out;
}

}  // namespace

// ---- Search and small functions ----

Integer PosVar(StringView Sub, StringView S, Integer& Position) {
  // Pos gives the 1-based position of Sub in S, or 0; the same value is both stored in Position
  // and returned.
  Position = Pos(Sub, S);
  return Position;
}

Integer UpperPos(StringView Sub, StringView S) {
  if (Sub.empty() || Sub.size() > S.size()) return 0;
  for (std::size_t i = 0; i + Sub.size() <= S.size(); ++i) {
    std::size_t k = 0;
    while (k < Sub.size() && fw::AsciiUpper(S[i + k]) == Sub[k]) ++k;
    if (k == Sub.size()) return static_cast<Integer>(i + 1);
  }
  return 0;
}

Integer FirstCharPos(Char Ch, StringView S) {
  const std::size_t p = S.find(Ch);
  return p == StringView::npos ? 0 : static_cast<Integer>(p + 1);
}

// Position is left as it was when Ch does not occur, unlike PosVar, which sets it to 0.
Integer CharPosVar(Char Ch, StringView S, Integer& Position) {
  const Integer p = FirstCharPos(Ch, S);
  if (p > 0) Position = p;
  return p;
}

Integer CharCount(Char Ch, StringView S) { return static_cast<Integer>(std::count(S.begin(), S.end(), Ch)); }

// S loses everything up to and including the first unit of the delimiter: S "a;b" with ";" returns
// "a" and leaves "b". Without the delimiter the result is empty and S is unchanged.
String CutAtDelimiter(String& S, StringView Delimiter) {
  const Integer p = Pos(Delimiter, S);
  if (p == 0) return String();
  String before = S.substr(0, static_cast<std::size_t>(p - 1));
  S.erase(0, static_cast<std::size_t>(p));
  return before;
}

String ConcatStrings(TStrings* List) {
  String out;
  // A null list gives an empty text.
  if (!List) return out;
  for (Integer i = 0; i < List->Count(); ++i) out += List->Strings(i);
  return out;
}

Integer MaxOf(Integer A, Integer B) { return A > B ? A : B; }
Integer MinOf(Integer A, Integer B) { return A < B ? A : B; }

// A limit of zero or below leaves that side open, and equal limits leave Value alone: (5, 10, 0)
// gives 10, (50, 10, 20) gives 20, (50, 0, 0) gives 50.
Integer ClampToLimits(Integer Value, Integer Lower, Integer Upper) {
  if (Lower == Upper) return Value;
  if (Lower > 0 && Value < Lower) Value = Lower;
  if (Upper > 0 && Value > Upper) Value = Upper;
  return Value;
}

bool CellInGridRect(const TGridRect& R, Integer Col, Integer Row) {
  return Col >= R.Left && Col <= R.Right && Row >= R.Top && Row <= R.Bottom;
}

void FillStringChar(String& S, Char Ch) { std::fill(S.begin(), S.end(), Ch); }

void StringToOem(String& S) {
  // Each OEM byte becomes one unit from 0 to 255, so S afterwards holds the byte string one byte
  // per unit; OemToString reads it back the same way.
  const std::string bytes = EncodeCodePage(S, CP_OEMCP);
  S.assign(bytes.size(), 0);
  std::transform(bytes.begin(), bytes.end(), S.begin(), [](char b) { return Char(static_cast<unsigned char>(b)); });
}

void OemToString(String& S) {
  std::string bytes(S.size(), '\0');
  // A unit above 255 cannot be one of those bytes and becomes "?" before decoding.
  std::transform(S.begin(), S.end(), bytes.begin(), [](Char c) { return c > 255 ? '?' : static_cast<char>(c); });
  S = DecodeCodePage(bytes, CP_OEMCP);
}

Integer WidePos(const WideString& Sub, const WideString& S) {
  // The result is 1-based, with 0 for no match or an empty text.
  if (Sub.empty() || S.empty() || Sub.size() > S.size()) return 0;
  const std::size_t p = S.find(Sub);
  return p == WideString::npos ? 0 : static_cast<Integer>(p + 1);
}

String ReplacedSelection(StringView S, Integer Start, Integer Length, StringView Insert) {
  // Start is 0-based; a negative Start or Length counts as 0 and both ends are clamped to S:
  // "abcdef" with Start 2, Length 10 and Insert "X" gives "abX".
  const std::size_t from = std::min(static_cast<std::size_t>(std::max(Start, 0)), S.size());
  const std::size_t to = std::min(from + static_cast<std::size_t>(std::max(Length, 0)), S.size());
  String out(S.substr(0, from));
  out += Insert;
  out += S.substr(to);
  return out;
}

// ---- Line breaks and delimited text ----

// A copy (the fastest way to the result's memory), rewritten in place.
// Text without a CR is kept as it is; in the rest, LF and NUL are coded too.
String EncodeLineBreaks(StringView S) {
  String out(S);
  // Both units searched for are CR, so this asks only whether a CR occurs; the mapping is CR to 9,
  // LF to 8 and NUL to 1.
  if (textscan::FindEither(S, 0, CR, CR) != StringView::npos)
    textscan::ReplaceUnits(out.data(), out.size(), {CR, LF, 0}, {9, 8, 1});
  return out;
}

String DecodeLineBreaks(StringView S, bool MultiLine) {
  String out(S);
  // Decoding runs only when unit 8, the code EncodeLineBreaks gives LF, occurs; it maps 9, 8 and 1
  // back to CR, LF and NUL.
  if (textscan::FindEither(S, 0, 8, 8) != StringView::npos)
    textscan::ReplaceUnits(out.data(), out.size(), {9, 8, 1}, {CR, LF, 0});
  if (MultiLine) return out;
  // In single-line mode only the text before the first CR is kept.
  return CutFirstLine(out, false);
}

String CutFirstLine(String& S, bool KeepRest) {
  // With "a\r\nb" and KeepRest the result is "a" and S keeps "b": the CR and one directly
  // following LF go. Without KeepRest S is emptied; without a CR the whole text is returned and S
  // emptied.
  const std::size_t p = S.find(CR);
  if (p == String::npos) {
    String all = std::move(S);
    S.clear();
    return all;
  }
  String line = S.substr(0, p);
  if (KeepRest) {
    const std::size_t rest = p + 1 < S.size() && S[p + 1] == LF ? p + 2 : p + 1;
    S.erase(0, rest);
  } else {
    S.clear();
  }
  return line;
}

// Each CR starts a line: "a\rb\r" counts 3. Single-line text always counts 1.
Integer LineCount(StringView S, bool MultiLine) { return MultiLine ? 1 + CharCount(CR, S) : 1; }

// Each quote is doubled, as delimited text writes a quote inside a quoted field.
String DoubleQuotes(StringView S) {
  return MapChars(S, [](Char c, String& out) {
    out += c;
    if (c == u'"') out += c;
  });
}

// A pair of Ch becomes one Ch and a lone Ch is dropped: with a quote, a""b"c gives a"bc.
String UndoubleChar(Char Ch, StringView S) {
  String out;
  out.reserve(S.size());
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] != Ch) {
      out += S[i];
    } else if (i + 1 < S.size() && S[i + 1] == Ch) {
      out += Ch;
      ++i;
    }
  }
  return out;
}

// Each CR LF pair becomes one VT and the whole is put between quotes; a lone CR or LF stays as it
// is.
void LinesToQuotedCell(String& S) {
  String out;
  out.reserve(S.size() + 2);
  out += u'"';
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] == CR && i + 1 < S.size() && S[i + 1] == LF) {
      out += VT;
      ++i;
    } else {
      out += S[i];
    }
  }
  out += u'"';
  S = std::move(out);
}

void VTToCRLF(String& S) {
  // Text without VT is returned without being rebuilt.
  if (S.find(VT) == String::npos) return;
  S = MapChars(S, [](Char c, String& out) {
    if (c == VT)
      out += u"\r\n";
    else
      out += c;
  });
}

void CRLFToLF(String& S) {
  String out;
  out.reserve(S.size());
  // Only the CR of a CR LF pair is dropped; a lone CR stays.
  for (std::size_t i = 0; i < S.size(); ++i)
    if (!(S[i] == CR && i + 1 < S.size() && S[i + 1] == LF)) out += S[i];
  S = std::move(out);
}

// CR becomes "~" and every LF is dropped, so "a\r\nb" gives "a~b", which TildeToCRLF turns back
// into "a\r\nb".
void CRToTilde(String& S) {
  S = MapChars(S, [](Char c, String& out) {
    if (c == CR)
      out += u'~';
    else if (c != LF)
      out += c;
  });
}

void TildeToCRLF(String& S) {
  // A text that is only "^" stands for empty.
  if (S == u"^") {
    S.clear();
    return;
  }
  S = MapChars(S, [](Char c, String& out) {
    if (c == u'~')
      out += u"\r\n";
    else
      out += c;
  });
}

String StripCR(StringView S) {
  return MapChars(S, [](Char c, String& out) {
    if (c != CR) out += c;
  });
}

String CRToLF(StringView S) {
  String out(S);
  // Only CR is replaced, so a CR LF pair becomes two LFs.
  std::replace(out.begin(), out.end(), CR, LF);
  return out;
}

String CRToBR(StringView S) {
  // LF is kept, so CR LF gives "<br>" followed by LF.
  return MapChars(S, [](Char c, String& out) {
    if (c == CR)
      out += u"<br>";
    else
      out += c;
  });
}

String BackslashNToCR(StringView S) {
  String out;
  out.reserve(S.size());
  for (std::size_t i = 0; i < S.size(); ++i) {
    // The two characters backslash and "n" become one CR; CRToBackslashN goes the other way and
    // drops LF.
    if (S[i] == u'\\' && i + 1 < S.size() && S[i + 1] == u'n') {
      out += CR;
      ++i;
    } else {
      out += S[i];
    }
  }
  return out;
}

String CRToBackslashN(StringView S) {
  return MapChars(S, [](Char c, String& out) {
    if (c == CR)
      out += u"\\n";
    else if (c != LF)
      out += c;
  });
}

// Finds the first run of Ch with odd length and gives the 1-based position of its last character;
// even runs count as escaped and are skipped. A run that reaches the end is taken whatever its
// length. With a quote, a""b"c gives 5 and a"" gives 3.
Integer SingleCharPos(Char Ch, StringView S, Integer& Position) {
  Position = 0;
  std::size_t run = 0;
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] == Ch) {
      ++run;
      if (i + 1 == S.size()) {
        Position = static_cast<Integer>(i + 1);
        break;
      }
    } else {
      if (run % 2 == 1) {
        Position = static_cast<Integer>(i);  // the run's last character
        break;
      }
      run = 0;
    }
  }
  return Position;
}

Integer SingleCharCount(Char Ch, StringView S) {
  Integer count = 0, p = 0;
  // Each found position is at least 1, so S shrinks at each round and the loop ends; the text
  // after the found character is searched next.
  while (SingleCharPos(Ch, S, p) > 0) {
    ++count;
    S.remove_prefix(static_cast<std::size_t>(p));
  }
  return count;
}

// ---- Cells, links and text ----

Integer CellTextKind(StringView S, bool MarkupEnabled) {
  // The rules read the text with one blank appended: a one-character text
  // is long enough, and position 3 or 4 of "|\" alone is that blank.
  if (S.empty()) return ctkPlain;
  auto at = [&](std::size_t i) { return i < S.size() ? S[i] : u' '; };
  if (S[0] == u'=') return ctkFormula;
  // EncodeUnicodeText writes each unit as high byte then low byte after "|\", so an encoded text
  // whose first unit is "=" (0x003D) holds 0 and then "=" in the third and fourth places and
  // counts as a formula.
  if (at(0) == u'|' && at(1) == u'\\') return at(2) == 0 && at(3) == u'=' ? ctkFormula : ctkWideText;
  if (at(0) == u'{' && at(1) == u'\\') return ctkRichText;
  if (!MarkupEnabled) return ctkPlain;
  // Only "<" before "/", "B", "I" or "C" marks markup, and only in upper case: "<b>" does not,
  // "</b>" does.
  for (std::size_t i = 0; i + 1 < S.size(); ++i) {
    if (S[i] != u'<') continue;
    const Char n = S[i + 1];
    if (n == u'/' || n == u'B' || n == u'I' || n == u'C') return ctkMarkup;
  }
  return ctkPlain;
}

bool ParseRowColRef(StringView S, TPoint& Cell) {
  const String t = UpperCase(S);
  // The reference is "R", the row, "C", the column, in either case: "r12c3" gives column 3 and row
  // 12, held in Cell as x and y. Texts under four characters are refused.
  if (t.size() < 4 || t[0] != u'R') return false;
  const StringView rest = StringView(t).substr(1);
  const std::size_t c = rest.find(u'C');
  if (c == StringView::npos) return false;
  Integer row = 0, col = 0;
  if (!TryStrToInt(rest.substr(0, c), row) || !TryStrToInt(rest.substr(c + 1), col)) return false;
  Cell = TPoint{col, row};
  return true;
}

// Any text holding "://" or "mailto:" anywhere counts, not only one that starts with it.
bool IsURL(StringView S) { return S.find(u"://") != StringView::npos || S.find(u"mailto:") != StringView::npos; }

void StripURLProtocol(String& S) {
  // "mailto:" is looked for only when "://" is absent; everything up to and including the marker
  // goes.
  std::size_t p = S.find(u"://");
  if (p != String::npos) {
    S.erase(0, p + 3);
    return;
  }
  p = S.find(u"mailto:");
  if (p != String::npos) S.erase(0, p + 7);
}

namespace {
bool IsAddressChar(Char C) {
  // The address ends at the first character not listed here, such as a blank, a comma or a quote.
  if ((C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9')) return true;
  return StringView(u"%()-./:@\\{}").find(C) != StringView::npos;
}
}  // namespace

bool AutoLinkURL(StringView S, StringView Prefix, String& Out) {
  // Out is the unchanged text when Prefix is not found.
  Out = String(S);
  const Integer p = UpperPos(Prefix, S);
  if (p == 0) return false;
  const std::size_t start = static_cast<std::size_t>(p - 1);
  std::size_t end = start;
  while (end < S.size() && IsAddressChar(S[end])) ++end;
  const StringView address = S.substr(start, end - start);
  String linked;
  linked.reserve(S.size() + 2 * address.size() + 16);
  linked.append(S.substr(0, start));
  linked.append(u"<a href=\"").append(address).append(u"\">").append(address).append(u"</a>");
  linked.append(S.substr(end));
  Out = std::move(linked);
  return true;
}

String ColorToHTMLHex(TColor Color) {
  // The low byte comes first: 0x0000FF gives "FF0000" and 0xFF0000 gives "0000FF".
  const auto byte = [&](int shift) { return IntToHex(static_cast<Integer>((Color >> shift) & 0xFF), 2); };
  return byte(0) + byte(8) + byte(16);
}

bool IsWordSeparator(Char C) { return C == u' ' || C == u'\'' || C == u',' || C == u'-' || C == u'.'; }

String ProperCase(StringView S) {
  String out(S);
  const std::size_t n = out.size();
  bool capitalise = true, mcSeen = false;
  for (std::size_t i = 0; i < n; ++i) {  // i is the 0-based index; the position is i + 1
    Char& c = out[i];
    // A separator itself is left as it is and makes the next letter a capital, and every other
    // letter is lowered: "o'neil-smith" gives "O'Neil-Smith".
    if (IsWordSeparator(c)) {
      capitalise = true;
    } else {
      if (capitalise) {
        CharUpperBuff(&c, 1);
        capitalise = false;
      } else {
        CharLowerBuff(&c, 1);
      }
    }
    // sofar is the text up to and including the character just handled, so the rules below decide
    // the case of the next letter: with "henry ii" the first "i" makes sofar end in " I" within
    // the last three places, and the result is "Henry II".
    const StringView sofar(out.data(), i + 1);
    // "Mc" at the start, or the first " Mc" of the text: the next letter
    // is a capital too.
    if (sofar == u"Mc") capitalise = true;
    // "mcdonald" gives "McDonald"; past the start, only the first " Mc" of the text is treated so.
    if (!mcSeen && i >= 2 && sofar.substr(i - 2) == u" Mc") {
      mcSeen = true;
      capitalise = true;
    }
    // Roman numerals I, II, III at the end of the text.
    if (i + 1 + 3 > n && ((i >= 1 && sofar.substr(i - 1) == u" I") || (i >= 2 && sofar.substr(i - 2) == u" II")))
      capitalise = true;
  }
  return out;
}

String EncodeUnicodeText(const WideString& S) {
  // Eight units at a time: their high bytes and low bytes, interleaved.
  using textscan::U8;
  String out;
  out.reserve(2 + 2 * S.size());
  out += u"|\\";
  textscan::TSink sink(out);
  Char* w = sink.Begin();
  for (std::size_t i = 0; i < S.size();) {
    w = sink.Room(w);
    const std::size_t rest = S.size() - i, take = std::min<std::size_t>(rest, 8);
    // LoadAt reads eight units from i; high holds their high bytes and low their low bytes, and
    // the two shuffles interleave them as high, low for each unit, so "A" (0x0041) becomes the
    // units 0 and 0x41.
    const U8 v = reinterpret_cast<U8>(textscan::LoadAt(S, i));
    const U8 high = v >> 8, low = v & 0xFF;
    textscan::Store(w, reinterpret_cast<textscan::V8>(__builtin_shufflevector(high, low, 0, 8, 1, 9, 2, 10, 3, 11)));
    textscan::Store(w + 8, reinterpret_cast<textscan::V8>(__builtin_shufflevector(high, low, 4, 12, 5, 13, 6, 14, 7, 15)));
    // w advances by 2 * take only: for a last block of 3 units, 6 of the 16 stored units lie
    // before w.
    w += 2 * take;
    i += take;
  }
  sink.Finish(w);
  return out;
}

WideString DecodeUnicodeText(StringView S) {
  // Text without the "|\" mark is returned as it is; otherwise each pair of units becomes one
  // unit, high byte first, and an odd last unit is dropped.
  if (S.size() < 2 || S[0] != u'|' || S[1] != u'\\') return WideString(S);
  WideString out;
  out.reserve((S.size() - 2) / 2);
  for (std::size_t i = 2; i + 1 < S.size(); i += 2) out += Char((S[i] * 256u + S[i + 1]) & 0xFFFF);
  return out;
}

namespace {

// The bytes StringToUtf8 writes for the text: a pair 4, a lone surrogate
// 3 (it becomes U+FFFD).
std::size_t Utf8Length(StringView S) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < S.size(); ++i) {
    const Char c = S[i];
    if (c < 0x80)
      n += 1;
    else if (c < 0x800)
      n += 2;
    else if (IsSurrogatePairAt(S, i)) {
      n += 4;
      ++i;
    } else n += 3;
  }
  return n;
}

std::size_t DigitCount(UInt64 v) {
  std::size_t d = 1;
  while (v >= 10) {
    v /= 10;
    ++d;
  }
  return d;
}

void AppendNumber(String& out, UInt64 v) {
  // "%.8d": at least eight digits.
  const std::size_t digits = std::max<std::size_t>(8, DigitCount(v));
  // Zeros are written first and the digits filled in from the right, so 1234 gives "00001234" and
  // 0 gives eight zeros.
  const std::size_t at = out.size();
  out.append(digits, u'0');
  for (std::size_t i = 0; i < digits && v > 0; ++i, v /= 10) out[at + digits - 1 - i] = Char(u'0' + v % 10);
}

}  // namespace

// Builds the Windows "HTML Format" clipboard document, whose offsets count UTF-8 bytes. Every
// fixed piece is ASCII, so its unit count is its byte count, and only the fragment needs
// Utf8Length.
void MakeClipboardHTML(String& Fragment) {
  static constexpr StringView kDocType = u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">";
  static constexpr StringView kHead =
      u"<html><head><META http-equiv=Content-Type content=\"text/html; charset=utf-8\"></head><body>"
      u"<!--StartFragment-->";
  static constexpr StringView kTail = u"<!--EndFragment--></body></html>";
  // "Version:1.0" CR LF and the four labelled lines without their numbers.
  static constexpr std::size_t kFixedHeader = 13 + (10 + 2) + (8 + 2) + (14 + 2) + (12 + 2);

  const std::size_t length = Utf8Length(Fragment);
  // The header's length depends on the widths of the numbers it holds;
  // widths only grow, so this settles within a few rounds.
  std::size_t header = kFixedHeader + 4 * 8;
  UInt64 startHTML = 0, endHTML = 0, startFragment = 0, endFragment = 0;
  for (;;) {
    startHTML = header;
    // StartFragment points just after "<!--StartFragment-->" and EndFragment just before
    // "<!--EndFragment-->".
    startFragment = startHTML + kDocType.size() + kHead.size();
    endFragment = startFragment + length;
    endHTML = endFragment + kTail.size();
    const std::size_t width = [](std::initializer_list<UInt64> vs) {
      std::size_t w = 0;
      for (UInt64 v : vs) w += std::max<std::size_t>(8, DigitCount(v));
      return w;
    }({startHTML, endHTML, startFragment, endFragment});
    if (kFixedHeader + width == header) break;
    header = kFixedHeader + width;
  }

  String doc;
  doc.reserve(header + kDocType.size() + kHead.size() + Fragment.size() + kTail.size());
  doc += u"Version:1.0\r\nStartHTML:";
  AppendNumber(doc, startHTML);
  doc += u"\r\nEndHTML:";
  AppendNumber(doc, endHTML);
  doc += u"\r\nStartFragment:";
  AppendNumber(doc, startFragment);
  doc += u"\r\nEndFragment:";
  AppendNumber(doc, endFragment);
  doc += u"\r\n";
  // The pieces are appended in the order the offsets were computed for.
  doc.append(kDocType).append(kHead).append(Fragment).append(kTail);
  Fragment = std::move(doc);
}
