// The exchange formats the grid's files, clipboard and delimited text share,
// and the small text routines around them.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "gridlib/render/VynUtil.h"
#include "platform/core/Locale.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"

namespace {

// Random texts over a small alphabet that holds the characters a format
// treats specially.
class TextGenerator {
 public:
  // The fixed default seed makes every run draw the same texts, so a failing case repeats exactly.
  explicit TextGenerator(StringView Alphabet, unsigned Seed = 7) : alphabet_(Alphabet), rng_(Seed) {}
  String Next(std::size_t MaxLength = 24) {
    // The length is drawn from 0 to MaxLength inclusive, so empty texts are covered too. The
    // spaces only reserve room; the loop below overwrites each of them.
    String s(std::uniform_int_distribution<std::size_t>(0, MaxLength)(rng_), u' ');
    // Each character is drawn with equal chance from the whole alphabet.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet_.size() - 1);
    for (Char& c : s) c = alphabet_[pick(rng_)];
    return s;
  }

 private:
  String alphabet_;
  std::mt19937 rng_;
};

// These are the raw codes the expectations below are built from, so the tests do not depend on how
// the library names them.
const Char CR = 13, LF = 10, TAB = 9;

TEST(LineBreakCodes, RoundTripTextsThatHoldNoCodeCharacters) {
  // The NUL is appended separately because building a String from a char16_t literal stops at the
  // first NUL. The CJK character checks a unit above 255.
  TextGenerator gen(String(u"ab \r\n\t\u4E2D") + Char(0));
  for (int i = 0; i < 2000; ++i) {
    const String s = gen.Next();
    const String stored = EncodeLineBreaks(s);
    const String back = DecodeLineBreaks(stored, true);
    if (s.find(CR) == String::npos) {
      // Texts without CR are stored as they are; their tabs survive.
      EXPECT_EQ(stored, s);
      EXPECT_EQ(back, s);
    } else {
      // Once a text holds a CR, its stored form must hold no CR, LF or NUL, so it fits on one line
      // of a file.
      ASSERT_EQ(stored.find(CR), String::npos);
      ASSERT_EQ(stored.find(LF), String::npos);
      ASSERT_EQ(stored.find(Char(0)), String::npos);
      String expected = s;
      if (s.find(LF) != String::npos) {
        // Multi-line texts come back with their tabs as CR (the file's format).
        for (Char& c : expected) c = c == TAB ? CR : c;
      } else {
        // Without a line feed the stored text holds no 8 and is read as it
        // is: its CRs come back as tabs, its NULs as character 1.
        for (Char& c : expected) c = c == CR ? TAB : c == 0 ? Char(1) : c;
      }
      EXPECT_EQ(back, expected);
    }
    // The first line alone when one line is asked for.
    String copy = back;
    // Decoding with false must give what CutFirstLine with false leaves of the full decoding: the
    // first line alone.
    EXPECT_EQ(DecodeLineBreaks(stored, false), CutFirstLine(copy, false));
  }
  // Worked example: CR LF is stored as a tab followed by character 8, so "a\r\nb" becomes a, 9, 8,
  // b.
  EXPECT_EQ(EncodeLineBreaks(u"a\r\nb"), String(u"a\x09\x08" u"b"));
  EXPECT_EQ(DecodeLineBreaks(u"a\tb", true), u"a\tb");
  // With true, each CR separates a line: "a\rb\rc" counts 3. With false the count is 1.
  EXPECT_EQ(LineCount(u"a\rb\rc", true), 3);
  EXPECT_EQ(LineCount(u"a\rb\rc", false), 1);
}

TEST(LineBreakCodes, CutFirstLineKeepsOrEmptiesTheRest) {
  struct Case {
    const char16_t* text;
    bool keep;
    const char16_t* line;
    const char16_t* rest;
  };
  // One CR LF pair ends a line, and so does a lone CR. In "a\r\r\nb" only the first CR goes,
  // leaving "\r\nb". A keep of false empties the rest.
  const Case cases[] = {
      {u"a\r\nb\r\nc", true, u"a", u"b\r\nc"}, {u"a\r\nb", false, u"a", u""}, {u"a\r\r\nb", true, u"a", u"\r\nb"},
      {u"a\rb", true, u"a", u"b"},             {u"abc", true, u"abc", u""},  {u"", true, u"", u""},
      {u"\r\n", true, u"", u""},
  };
  for (const Case& c : cases) {
    String s = c.text;
    EXPECT_EQ(CutFirstLine(s, c.keep), c.line);
    EXPECT_EQ(s, c.rest);
  }
}

TEST(WideText, EveryUnitRoundTripsThroughCharactersBelow256) {
  // Every UTF-16 unit is included, NUL and lone surrogates too.
  WideString all(65536, 0);
  for (int i = 0; i < 65536; ++i) all[i] = Char(i);
  const String encoded = EncodeUnicodeText(all);
  // The size is the two-character marker plus two characters per unit: 2 + 131072.
  ASSERT_EQ(encoded.size(), 2u + 2u * 65536u);
  EXPECT_EQ(encoded.substr(0, 2), u"|\\");
  for (Char c : encoded) ASSERT_LT(c, 256);
  EXPECT_EQ(DecodeUnicodeText(encoded), all);

  // One byte per character, high byte first: U+4E2D becomes 0x4E then 0x2D.
  EXPECT_EQ(EncodeUnicodeText(u"\u4E2D"), String(u"|\\\x4E\x2D"));
  EXPECT_EQ(DecodeUnicodeText(u"|\\"), u"");
  // A trailing odd character is dropped, and text without the marker comes back unchanged.
  EXPECT_EQ(DecodeUnicodeText(String(u"|\\\x4E\x2D\x41")), u"\u4E2D");  // an odd last character goes
  EXPECT_EQ(DecodeUnicodeText(u"plain"), u"plain");
  // The kind is judged through the wide encoding: an encoded formula is still a formula.
  EXPECT_EQ(CellTextKind(EncodeUnicodeText(u"=A1+1"), false), ctkFormula);
  EXPECT_EQ(CellTextKind(EncodeUnicodeText(u"\u4E2D"), false), ctkWideText);
}

TEST(OemText, Big5RoundTripKeepsANulInside) {
  const String cell = String(u"\u4E2D\u6587") + Char(0) + u"abc";
  String s = cell;
  StringToOem(s);
  // 8 = two bytes for each of the two Chinese characters, plus the NUL and "abc" at one byte each.
  ASSERT_EQ(s.size(), 2u + 2u + 1u + 3u);  // two bytes per Chinese character
  for (Char c : s) EXPECT_LT(c, 256);
  // The NUL keeps its place right after the four Chinese bytes.
  EXPECT_EQ(s[4], 0);
  OemToString(s);
  EXPECT_EQ(s, cell);

  String lacking = u"a\u00E9";  // Big5 has no é
  StringToOem(lacking);
  // A character with no mapping becomes '?' in either direction.
  EXPECT_EQ(lacking, u"a?");
  String wide = u"a\u4E2D";  // above 255: not an OEM byte
  OemToString(wide);
  EXPECT_EQ(wide, u"a?");
}

TEST(DelimitedText, QuotingRoutinesUndoEachOther) {
  TextGenerator gen(u"a\"\r\n,~x");
  for (int i = 0; i < 2000; ++i) {
    const String s = gen.Next();
    // Doubling the quotes and then undoubling them must restore any text.
    EXPECT_EQ(UndoubleChar(u'"', DoubleQuotes(s)), s);

    String quoted = s;
    LinesToQuotedCell(quoted);
    // Even an empty text is wrapped in two quotes.
    ASSERT_GE(quoted.size(), 2u);
    EXPECT_EQ(quoted.front(), u'"');
    EXPECT_EQ(quoted.back(), u'"');
    String inner = quoted.substr(1, quoted.size() - 2);
    // Inside the quoted cell no CR LF pair remains; VTToCRLF must turn the stored form back into
    // the original text.
    EXPECT_EQ(inner.find(u"\r\n"), String::npos);
    VTToCRLF(inner);
    EXPECT_EQ(inner, s);

    // Tildes stand for line breaks: each CR comes back as CR LF, LFs go.
    if (s.find(u'~') == String::npos) {
      String t = s;
      CRToTilde(t);
      TildeToCRLF(t);
      String expected;
      for (Char c : s) {
        if (c == CR) expected += u"\r\n";
        else if (c != LF) expected += c;
      }
      EXPECT_EQ(t, expected) << StringToUtf8(s);
    }
  }
  String caret = u"^";
  TildeToCRLF(caret);
  EXPECT_EQ(caret, u"");
  String tilde = u"a~b";
  TildeToCRLF(tilde);
  EXPECT_EQ(tilde, u"a\r\nb");
  // Trace: the lone quotes after "a" and the one after the doubled pair are dropped, and the pair
  // becomes one quote, giving ab"c.
  EXPECT_EQ(UndoubleChar(u'"', u"a\"b\"\"\"c"), u"ab\"c");
  EXPECT_EQ(UndoubleChar(u'"', u"abc"), u"abc");
}

// Positions are 1-based and 0 means none; the result is also written to the out parameter.
TEST(DelimitedText, SingleCharPosFindsTheEndOfAQuotedField) {
  struct Case {
    const char16_t* text;
    Integer pos;
  };
  const Case cases[] = {
      {u"abc\",x", 4},     {u"ab\"\"c\",x", 6}, {u"\"\"\"x", 3}, {u"\"\"\"\"x", 0}, {u"ab\"\"", 4},
      {u"ab\"", 3},        {u"\"", 1},          {u"", 0},         {u"abc", 0},      {u"\"\"x\"\"\"y", 6},
  };
  for (const Case& c : cases) {
    Integer out = -1;
    EXPECT_EQ(SingleCharPos(u'"', c.text, out), c.pos) << StringToUtf8(c.text);
    EXPECT_EQ(out, c.pos);
  }
  // Singles at positions 2 and 7 count; the pair at 4-5 does not.
  EXPECT_EQ(SingleCharCount(u'"', u"a\"b\"\"c\"d"), 2);
  EXPECT_EQ(SingleCharCount(u'"', u"\"\"\"\""), 1);  // the last character counts whatever its run
  EXPECT_EQ(SingleCharCount(u'"', u"abc"), 0);
}

TEST(DelimitedText, SmallRewrites) {
  // Every CR becomes "<br>", and LFs stay.
  EXPECT_EQ(CRToBR(u"a\r\nb\rc"), u"a<br>\nb<br>c");
  // Each CR becomes LF, so a CR LF pair turns into two LFs.
  EXPECT_EQ(CRToLF(u"a\r\nb"), u"a\n\nb");
  EXPECT_EQ(StripCR(u"a\r\nb\r"), u"a\nb");
  // "\\n" becomes CR even after another backslash, and a trailing backslash is kept.
  EXPECT_EQ(BackslashNToCR(u"a\\nb\\\\nc\\"), u"a\rb\\\rc\\");
  EXPECT_EQ(CRToBackslashN(u"a\r\nb"), u"a\\nb");
  String s = u"a\r\nb\rc\n";
  CRLFToLF(s);
  // Only CR LF pairs shrink to LF; a lone CR or LF stays.
  EXPECT_EQ(s, u"a\nb\rc\n");
}

// The UTF-8 bytes at the four offsets are where the header says.
TEST(ClipboardHTML, OffsetsPointIntoTheUtf8Document) {
  // Characters outside the BMP and lone surrogates make UTF-8 byte counts differ from UTF-16 unit
  // counts. The empty fragment checks the edges.
  const String fragments[] = {
      u"<table></table>",
      u"<table><tr><td>\u5BA2\u6236</td></tr></table>",
      u"<td>\U0001F600 \U00020000</td>",
      String(u"<td>") + Char(0xD800) + u"x" + Char(0xDC00) + u"</td>",
      u"",
  };
  for (const String& f : fragments) {
    String doc = f;
    MakeClipboardHTML(doc);
    const std::string bytes = StringToUtf8(doc);
    auto number = [&](const char* label) {
      const std::size_t at = bytes.find(label);
      EXPECT_NE(at, std::string::npos);
      // The header numbers are eight digits wide here, so the eight characters after each label
      // are parsed.
      return std::stoul(bytes.substr(at + std::strlen(label), 8));
    };
    const std::size_t startHTML = number("StartHTML:"), endHTML = number("EndHTML:");
    const std::size_t startFragment = number("StartFragment:"), endFragment = number("EndFragment:");
    EXPECT_EQ(bytes.compare(startHTML, 9, "<!DOCTYPE"), 0);
    // EndHTML is the document's full length in bytes.
    EXPECT_EQ(endHTML, bytes.size());
    EXPECT_EQ(bytes.substr(startFragment, endFragment - startFragment), StringToUtf8(f));
    // The start marker is 20 bytes long and ends exactly at StartFragment.
    EXPECT_EQ(bytes.substr(startFragment - 20, 20), "<!--StartFragment-->");
    EXPECT_EQ(bytes.compare(endFragment, 18, "<!--EndFragment-->"), 0);
  }
  String doc = u"<table></table>";
  MakeClipboardHTML(doc);
  // Worked sum: lines of 13, 20, 18, 24 and 22 characters make the 97-character header. The
  // 15-byte fragment spans 269 to 284.
  EXPECT_EQ(doc.substr(0, 97), u"Version:1.0\r\nStartHTML:00000097\r\nEndHTML:00000316\r\n"
                               u"StartFragment:00000269\r\nEndFragment:00000284\r\n");
}

// Offsets beyond eight digits are written in full, and the header's real
// length is counted: 33,333,334 Chinese characters are 100,000,002 bytes.
TEST(ClipboardHTML, LongOffsetsGrowTheHeader) {
  String doc(33333334, u'\u4E2D');
  MakeClipboardHTML(doc);
  const std::size_t header = doc.find(u"<!DOCTYPE");
  // 99 = 97 plus one extra digit in each of the two nine-digit numbers.
  ASSERT_EQ(header, 99u);  // two of the numbers have nine digits
  EXPECT_EQ(doc.substr(0, header), u"Version:1.0\r\nStartHTML:00000099\r\nEndHTML:100000305\r\n"
                                   u"StartFragment:00000271\r\nEndFragment:100000273\r\n");
  EXPECT_EQ(doc.substr(271 - 20, 20), u"<!--StartFragment-->");  // all ASCII up to here: characters are bytes
  // 32 = EndHTML 100000305 minus EndFragment 100000273: the end marker and the closing tags.
  EXPECT_EQ(doc.size() - 271 - 33333334, 32u);
}

TEST(CellText, KindsOfCellTexts) {
  struct Case {
    const char16_t* text;
    bool markup;
    Integer kind;
  };
  // Markup is recognised only when the flag is set and the tag is uppercase, or when the text
  // holds "</". A lone "<" or "{" is plain.
  const Case cases[] = {
      {u"", true, ctkPlain},         {u"x", true, ctkPlain},         {u"=", true, ctkFormula},
      {u"=A1", false, ctkFormula},   {u"|\\", true, ctkWideText},    {u"{\\rtf1}", true, ctkRichText},
      {u"a<B>b", true, ctkMarkup},   {u"a<B>b", false, ctkPlain},    {u"a<b>b", true, ctkPlain},
      {u"x</", true, ctkMarkup},     {u"<I>", true, ctkMarkup},      {u"<CONTROL>", true, ctkMarkup},
      {u"<", true, ctkPlain},        {u"{", true, ctkPlain},
  };
  for (const Case& c : cases) EXPECT_EQ(CellTextKind(c.text, c.markup), c.kind) << StringToUtf8(c.text);
}

TEST(CellText, RowColumnReferences) {
  struct Case {
    const char16_t* text;
    bool ok;
    Integer col = 0, row = 0;
  };
  // R comes before C, letters match in either case, and a negative row parses.
  const Case cases[] = {{u"R1C2", true, 2, 1},    {u"r10c3", true, 3, 10}, {u"R1C", false},  {u"RC12", false},
                        {u"R1X2", false},         {u"C1R2", false},        {u"R1C2C3", false}, {u"R-1C2", true, 2, -1}};
  for (const Case& c : cases) {
    TPoint p{99, 99};
    EXPECT_EQ(ParseRowColRef(c.text, p), c.ok) << StringToUtf8(c.text);
    // A failed parse leaves the point at its old value of 99, 99.
    EXPECT_EQ(p, (c.ok ? TPoint{c.col, c.row} : TPoint{99, 99})) << StringToUtf8(c.text);
  }
}

TEST(Links, AutoLinkWrapsTheAddressAtThePrefix) {
  struct Case {
    const char16_t* text;
    const char16_t* prefix;
    bool linked;
    const char16_t* out;
  };
  const Case cases[] = {
      {u"see www.abc.com/x now", u"WWW.", true, u"see <a href=\"www.abc.com/x\">www.abc.com/x</a> now"},
      {u"at Http://a.b/c", u"HTTP://", true, u"at <a href=\"Http://a.b/c\">Http://a.b/c</a>"},
      {u"http://a.b/c?q=1", u"HTTP://", true, u"<a href=\"http://a.b/c\">http://a.b/c</a>?q=1"},
      {u"mail x@y.z", u"X@", true, u"mail <a href=\"x@y.z\">x@y.z</a>"},
      {u"none here", u"WWW.", false, u"none here"},
      {u"www.x", u"", false, u"www.x"},
  };
  for (const Case& c : cases) {
    String out = u"junk";
    EXPECT_EQ(AutoLinkURL(c.text, c.prefix, out), c.linked) << StringToUtf8(c.text);
    // The output is overwritten even when nothing is linked; it then holds the input.
    EXPECT_EQ(out, c.out);
  }
  EXPECT_TRUE(IsURL(u"ftp://x"));
  EXPECT_TRUE(IsURL(u"mailto:a@b"));
  // "mailto:" is matched only in lowercase.
  EXPECT_FALSE(IsURL(u"MAILTO:a@b"));
  String url = u"http://x/y://z";
  StripURLProtocol(url);
  // Only the protocol through the first "://" is removed.
  EXPECT_EQ(url, u"x/y://z");
  url = u"mailto:a@b";
  StripURLProtocol(url);
  EXPECT_EQ(url, u"a@b");
}

TEST(Words, ProperCase) {
  struct Case {
    const char16_t* text;
    const char16_t* proper;
  };
  const Case cases[] = {
      {u"mcdonald", u"McDonald"},          {u"old mcdonald", u"Old McDonald"},
      {u"henry iii", u"Henry III"},        {u"henry ii", u"Henry II"},
      {u"JOHN O'BRIEN-SMITH", u"John O'Brien-Smith"},
      {u"a mcb mcc", u"A McB Mcc"},        // only the first " Mc" counts
      {u"iii henry", u"Iii Henry"},        {u"\u00E9tienne", u"\u00C9tienne"},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(ProperCase(c.text), c.proper) << StringToUtf8(c.text);
}

TEST(SmallFunctions, SearchCutAndClamp) {
  // Only the searched text is uppercased, so a lowercase needle finds nothing. Positions are
  // 1-based.
  EXPECT_EQ(UpperPos(u"BC", u"abcd"), 2);
  EXPECT_EQ(UpperPos(u"bc", u"abcd"), 0);  // the search text is taken as given
  EXPECT_EQ(UpperPos(u"", u"abcd"), 0);
  EXPECT_EQ(WidePos(u"cd", u"abcd"), 3);
  EXPECT_EQ(WidePos(u"", u"abcd"), 0);
  EXPECT_EQ(WidePos(u"abcde", u"abcd"), 0);
  Integer p = 7;
  EXPECT_EQ(CharPosVar(u'z', u"abc", p), 0);
  // When nothing is found p keeps its old value, yet an empty needle sets it to 0.
  EXPECT_EQ(p, 7);
  EXPECT_EQ(CharPosVar(u'b', u"abc", p), 2);
  EXPECT_EQ(p, 2);
  EXPECT_EQ(PosVar(u"", u"abc", p), 0);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(CharCount(u'a', u"banana"), 3);

  String s = u"key=value=x";
  EXPECT_EQ(CutAtDelimiter(s, u"="), u"key");
  EXPECT_EQ(s, u"value=x");
  s = u"a::b";
  EXPECT_EQ(CutAtDelimiter(s, u"::"), u"a");
  EXPECT_EQ(s, u":b");  // through the delimiter's first character
  s = u"plain";
  // Without a delimiter the result is empty and s is left unchanged.
  EXPECT_EQ(CutAtDelimiter(s, u"="), u"");
  EXPECT_EQ(s, u"plain");

  struct Clamp {
    Integer value, lower, upper, result;
  };
  const Clamp clamps[] = {{5, 3, 3, 5},  {1, 3, 9, 3},  {12, 3, 9, 9}, {5, 0, 4, 4},
                          {-5, 0, 4, -5}, {5, 8, 4, 4}, {5, -1, -2, 5}};
  for (const Clamp& c : clamps) EXPECT_EQ(ClampToLimits(c.value, c.lower, c.upper), c.result);
  EXPECT_TRUE(CellInGridRect(TGridRect{1, 2, 3, 4}, 3, 2));
  EXPECT_FALSE(CellInGridRect(TGridRect{1, 2, 3, 4}, 4, 2));
  // The low byte comes out first: 0x123456 gives "563412".
  EXPECT_EQ(ColorToHTMLHex(0x0000FF), u"FF0000");
  EXPECT_EQ(ColorToHTMLHex(0x123456), u"563412");
  String filled = u"abc";
  FillStringChar(filled, u'*');
  EXPECT_EQ(filled, u"***");
  TStringList list;
  list.SetText(u"a\r\nb\r\nc");
  // The lines are joined with no separator, and a null list gives an empty string.
  EXPECT_EQ(ConcatStrings(&list), u"abc");
  EXPECT_EQ(ConcatStrings(nullptr), u"");
}

}  // namespace
