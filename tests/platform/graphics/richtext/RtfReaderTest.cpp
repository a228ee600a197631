// The tolerant RTF reader: text of every kind of input, the formats and
// tables it builds, pictures kept byte for byte, and input that is broken,
// deep or out of range read without failing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/CodePages.h"
#include "platform/graphics/RichText.h"
#include "tests/platform/graphics/richtext/ChineseFormats.h"

using namespace gdi::rich;

namespace {

// Each call reads bytes into a fresh document, so characters above 0x7F go through the current
// font's code page.
TDocument Read(std::string_view Rtf) {
  TDocument d;
  ReadRtf(d, Rtf);
  return d;
}

// RTF written with its characters beyond ASCII as \uN? words.
std::string Escaped(const std::string& Utf8) {
  std::string out;
  for (Char c : Utf8ToString(Utf8)) {
    // ASCII, backslashes and braces included, passes unchanged so the control words stay intact.
    if (c < 0x80) out += static_cast<char>(c);
    else out += "\\u" + std::to_string(static_cast<int>(c)) + "?";
  }
  return out;
}

TEST(RtfReader, ReadsTheTextOfEachInput) {
  struct Case {
    const char* name;
    std::string rtf;
    String text;
  };
  const Case cases[] = {
      {"words", R"({\rtf1\ansi Hello world\par})", u"Hello world"},
      {"escapes", R"({\rtf1 a\\b\{c\}d\~e\-f\_g})", u"a\\b{c}d\u00A0ef\u2011g"},
      {"symbols", R"({\rtf1 \lquote x\rquote \ldblquote y\rdblquote \emdash\endash\bullet})",
       u"\u2018x\u2019\u201Cy\u201D\u2014\u2013\u2022"},
      {"\\u with its fallback", R"({\rtf1 \u20013?\u25991?})", u"中文"},
      {"\\uc2 skips two units, hex bytes included", R"({\rtf1\uc2 \u20013\'a4\'a4x})", u"中x"},
      {"\\uc0 skips nothing", R"({\rtf1\uc0\u20013 x})", u"中x"},
      {"\\uc holds in its group only", R"({\rtf1 {\uc2\u20013??}\u25991?})", u"中文"},
      {"a fallback after a line break of the input is still skipped", "{\\rtf1 \\u20013\r\n?x}", u"中x"},
      {"a group ends the fallback", R"({\rtf1 \u20013{\b ?}x})", u"中?x"},
      {"a fallback cut short by the end", R"({\rtf1\uc3 \u20013?)", u"中"},
      {"negative \\u", R"({\rtf1 \u-3913?})", u"\uF0B7"},
      {"Big5 pairs are one character each",
       R"({\rtf1\ansi\ansicpg950{\fonttbl{\f0\fnil\fcharset136 PMingLiU;}}\f0 \'a4\'a4\'a4\'e5})", u"中文"},
      {"GBK", R"({\rtf1{\fonttbl{\f0\fcharset134 SimSun;}}\f0 \'d6\'d0\'ce\'c4})", u"中文"},
      {"Shift-JIS", R"({\rtf1{\fonttbl{\f0\fcharset128 MS Gothic;}}\f0 \'93\'fa\'96\'7b})", u"日本"},
      {"Korean", R"({\rtf1{\fonttbl{\f0\fcharset129 Gulim;}}\f0 \'c7\'d1})", u"한"},
      {"Western", R"({\rtf1{\fonttbl{\f0\fcharset0 Arial;}}\f0 caf\'e9 \'93q\'94})", u"café “q”"},
      {"\\cpg overrides the character set", R"({\rtf1{\fonttbl{\f0\fcharset0\cpg950 X;}}\f0 \'a4\'a4})", u"中"},
      {"a font's bytes end where another font starts",
       R"({\rtf1{\fonttbl{\f0\fcharset136 A;}{\f1\fcharset0 B;}}\f0\'a4\'a4\f1\'e9})", u"中é"},
      {"skipped destinations",
       R"({\rtf1{\*\generator Riched20;}{\info{\title T}}{\stylesheet{\s0 Normal;}}{\header H}a{\*\unknown hidden}b})",
       u"ab"},
      {"a field shows its result", R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", u"link"},
      {"tables flattened",
       R"({\rtf1\trowd\cellx1000\cellx2000\intbl a\cell b\cell\row\trowd\cellx1000\cellx2000\intbl c\cell d\cell\row})",
       u"a\tb\r\nc\td"},
      {"line and tab", R"({\rtf1 a\line b\tab c})", u"a\r\nb\tc"},
      {"a final \\par ends the text", R"({\rtf1 a\par b\par})", u"a\r\nb"},
      {"an empty paragraph before the final \\par stays", R"({\rtf1 a\par\par})", u"a\r\n"},
      {"line breaks in the input are not text", "{\\rtf1 a\r\nb\n}", u"ab"},
      {"a missing closing brace ends the text", R"({\rtf1 {\b abc)", u"abc"},
      {"reading stops at the outermost close", R"({\rtf1 a}b)", u"a"},
      {"stray closing braces", R"({\rtf1 a}}})", u"a"},
      {"\\bin data skipped", R"({\rtf1 a\bin3 xyzb})", u"ab"},
      {"\\bin past the end", R"({\rtf1 a\bin99999 xy})", u"a"},
      {"\\bin inside a skipped group", R"({\rtf1 a{\*\blob\bin2 }}}b})", u"ab"},
      {"pictures and objects take no text", R"({\rtf1 a{\pict\pngblip 0102}b{\object\objemb{\*\objdata 01}}c})",
       u"abc"},
      {"unknown words ignored", R"({\rtf1\foo\bar12 a\baz-3 b})", u"ab"},
      {"control characters dropped",
       std::string("{\\rtf1 a\x01\x02"
                   "b}"),
       u"ab"},
      {"empty", "", u""},
      {"not even RTF", "plain words", u"plain words"},
  };
  // Cells join by tab and rows by CR LF with no break after the last; a \bin past the end stops
  // the reading, and input without a header is its own text.
  for (const Case& c : cases) EXPECT_EQ(Read(c.rtf).PlainText(), c.text) << c.name;
}

// The plain-text mode gives the text a document read from the same input
// holds, whatever the input: pictures and objects (kept or dropped) at a
// paragraph's end, tables, numbering, colour and list tables where they
// stand, code pages, surrogates, broken and deep input.
TEST(RtfReader, ThePlainTextModeReadsWhatADocumentWouldHold) {
  const std::string pict = R"({\pict\pngblip 0102})";
  // The cases put pictures and objects after \par or \cell and leave some open, place \pn,
  // \colortbl and \listtable words outside their usual groups, split surrogate pairs, and bury a
  // picture 300 groups deep.
  const std::vector<std::string> inputs = {
      R"({\rtf1\ansi Hello world\par})",
      R"({\rtf1 a\\b\{c\}d\~e\-f\_g \lquote x\rquote \emdash\bullet})",
      R"({\rtf1 \u20013?\u25991?\uc2 \u20013\'a4\'a4x{\uc0\u20013 y}})",
      R"({\rtf1\ansi\ansicpg950{\fonttbl{\f0\fnil\fcharset136 PMingLiU;}{\f1\fcharset2 Symbol;}}\f0 \'a4\'a4\'a4\'e5\f1 \'b7\'61})",
      R"({\rtf1{\fonttbl{\f0\fcharset134 SimSun;}{\f1\fcharset0 A;}}\dbch\af0\f1 \'d6\'d0\loch x})",
      R"({\rtf1{\*\generator W;}{\info{\title T}}{\stylesheet{\s0 Normal;}}{\header H}a{\*\unknown hidden}b})",
      R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})",
      R"({\rtf1\trowd\cellx1000\intbl a\cell b\cell\row\trowd\intbl c\cell )" + pict + R"(\cell\row})",
      R"({\rtf1 a\line b\tab c\par\par})",
      R"({\rtf1 a\par )" + pict + "}",
      R"({\rtf1 a\par {\object\objemb{\*\objdata 01}}})",
      R"({\rtf1 a\par {\object\objemb{\result b}}})",
      R"({\rtf1 a\par {\object\objemb})",
      R"({\rtf1 a\par {\pict\pngblip 01)",
      R"({\rtf1 a\cell )" + pict + "}",
      R"({\rtf1 {\pntext 1.\tab}{\*\pn\pnlvlbody\pndec{\pntxta .}}one\par{\pn two}three})",
      R"({\rtf1 {a\pn b}c{\pntxtb d}e})",
      R"({\rtf1{\colortbl;\red1\green2\blue3;}x{y\colortbl;\red1; z}w})",
      R"(\colortbl;{\rtf1 x})",
      R"({\rtf1{\*\listtable{\list\listid1{\listlevel\levelnfc0{\leveltext\'02\'00.;}}}})"
      R"({\*\listoverridetable{\listoverride\listid1\ls1}}\ls1 item\par a{b\listtable c}d})",
      R"({\rtf1 \u-10176?\u-8803? \u-10176?x\u-8803?\line\u-10176?\par\u-8803?})",
      R"({\rtf1 a\bin3 xyzb\bin99999 xy})",
      R"({\rtf1 {\b abc)",
      R"({\rtf1 a}}}b)",
      "{\\rtf1 " + std::string(300, '{') + "deep\\par " + pict + std::string(300, '}') + "after}",
      "{\\rtf1 a\x01\x02"
      "b\r\nc}",
      "",
      "not RTF at all",
  };
  for (const std::string& in : inputs) {
    const String text = Utf8ToString(in);
    TDocument d;
    // Both modes read the same UTF-16 text; comparing as UTF-8 makes failures print readably.
    ReadRtf(d, StringView(text));
    EXPECT_EQ(StringToUtf8(RtfPlainText(text)), StringToUtf8(d.PlainText())) << in;
  }
  // The document LibreOffice saved.
  std::ifstream file(std::filesystem::path(FERROWICK_RICHTEXT_DATA) / "chinese-formats-libreoffice.rtf",
                     std::ios::binary);
  // The whole file, opened in binary so its bytes arrive as saved, is copied into a string and
  // read as UTF-16 text by both modes.
  std::stringstream rtf;
  rtf << file.rdbuf();
  const String text = Utf8ToString(rtf.str());
  TDocument d;
  ReadRtf(d, StringView(text));
  EXPECT_EQ(RtfPlainText(text), d.PlainText());
}

// Groups whose own text the plain text leaves out (colour and list tables,
// numbering) may still hold words that change how the text after them
// reads: a font table, a code page, a default font. Both modes read them
// alike, and so do a picture or object between the halves of a surrogate
// pair, which leaves both halves unpaired.
TEST(RtfReader, WordsInsideGroupsWithoutTextReadAlikeInBothModes) {
  struct Case {
    const char* name;
    std::string rtf;
    String text;
  };
  // Each case hides a word with a lasting effect inside a group whose text is dropped, and the
  // text after it must decode by the changed state: \ansicpg1252 inside a colour table turns \'e9
  // back into é under \ansicpg950.
  const Case cases[] = {
      {"a second header with its font table inside a colour table left open",
       R"({\rtf1\ansicpg950{\fonttbl{\f1\fcharset0 A;}}{\colortbl;\red255{\rtf1{\fonttbl{\f1 B;}}}\blue0;}\f1 \'a4\'a4})",
       u"中"},
      {"a font table inside a colour table",
       R"({\rtf1{\fonttbl{\f0\fcharset0 A;}}{\colortbl;{\fonttbl{\f0\fcharset136 B;}}}\f0 \'a4\'a4})", u"中"},
      {"a code page inside a colour table", R"({\rtf1\ansicpg950{\colortbl;\ansicpg1252;}\'e9})", u"é"},
      {"a default font inside a list table",
       R"({\rtf1\ansicpg1252{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset136 B;}}{\*\listtable\deff1}\'a4\'a4})", u"中"},
      {"a code page inside a list override table", R"({\rtf1\ansicpg950{\*\listoverridetable\ansicpg1252}\'e9})", u"é"},
      {"a font table inside a numbering group",
       R"({\rtf1{\fonttbl{\f0\fcharset0 A;}}{{\*\pn{\fonttbl{\f0\fcharset136 B;}}}\f0\'a4\'a4}})", u"中"},
      {"a picture between the halves of a surrogate pair", R"({\rtf1 \u-10176?{\pict\pngblip 01}\u-8803?})",
       u"\uFFFD\uFFFD"},
      {"an object between the halves of a surrogate pair",
       R"({\rtf1 \u-10176?{\object\objemb{\*\objdata 01}}\u-8803?})", u"\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    const String text = Utf8ToString(c.rtf);
    TDocument d;
    ReadRtf(d, StringView(text));
    EXPECT_EQ(StringToUtf8(d.PlainText()), StringToUtf8(c.text)) << c.name;
    EXPECT_EQ(StringToUtf8(RtfPlainText(text)), StringToUtf8(c.text)) << c.name;
  }
}

TEST(RtfReader, ByteAndTextInputDifferAboveAscii) {
  // Bytes above 0x7F are text in the font's code page; characters above
  // 0x7F in a text are taken as they are.
  TDocument bytes;
  // Raw \xa4\xa4 decodes through the charset 136 font as one character; in the text form 中 is
  // taken as given while the \'a4\'e5 escapes still decode.
  ReadRtf(bytes, std::string_view("{\\rtf1{\\fonttbl{\\f0\\fcharset136 M;}}\\f0 \xa4\xa4}"));
  EXPECT_EQ(bytes.PlainText(), u"中");
  TDocument text;
  ReadRtf(text, StringView(u"{\\rtf1{\\fonttbl{\\f0\\fcharset136 M;}}\\f0 中\\'a4\\'e5}"));
  EXPECT_EQ(text.PlainText(), u"中文");
}

TEST(RtfReader, BytesNoCodePageDecodesBecomeReplacementCharacters) {
  // A Big5 lead byte with no trail byte.
  const String t = Read(R"({\rtf1{\fonttbl{\f0\fcharset136 M;}}\f0 \'a4 x})").PlainText();
  EXPECT_EQ(t.find(u'\uFFFD'), 0u) << "got " << t.size() << " units";
  EXPECT_EQ(t.back(), u'x');
}

TEST(RtfReader, CharacterFormatsFollowTheWordsAndTheTables) {
  const TDocument d =
      Read(R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman\fcharset136 PMingLiU;}})"
           R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
           R"(\f0\fs24 N\b B\b0\i I\i0\ul U\ulnone\strike S\strike0\cf1 R\cf0\cb2 H\cb0\highlight1 L\highlight0)"
           R"(\super P\nosupersub\sub D\nosupersub\up6 X\dn4 Y\up0\f1\fs40 Z\cf2\plain Q{\b G}g})");
  ASSERT_EQ(d.PlainText(), u"NBIUSRHLPDXYZQGg");
  auto at = [&](Char c) { return d.FormatOfChar(static_cast<Integer>(d.PlainText().find(c))); };
  const TCharFormat n = at(u'N');
  EXPECT_EQ(n.Face, u"Arial");
  EXPECT_EQ(n.Size, 240);
  EXPECT_FALSE(n.Bold || n.Italic || n.Underline || n.StrikeOut);
  EXPECT_TRUE(n.AutoColor && n.AutoBackColor);
  EXPECT_TRUE(at(u'B').Bold);
  EXPECT_FALSE(at(u'I').Bold);
  EXPECT_TRUE(at(u'I').Italic);
  EXPECT_TRUE(at(u'U').Underline);
  EXPECT_TRUE(at(u'S').StrikeOut);
  EXPECT_FALSE(at(u'R').AutoColor);
  EXPECT_EQ(at(u'R').Color, RGB(255, 0, 0));
  EXPECT_TRUE(at(u'H').AutoColor) << "\\cf0: the automatic colour of the table's empty entry";
  EXPECT_FALSE(at(u'H').AutoBackColor);
  EXPECT_EQ(at(u'H').BackColor, RGB(0, 0, 255));
  EXPECT_EQ(at(u'L').BackColor, RGB(255, 0, 0));
  EXPECT_EQ(at(u'P').Script, TScript::Super);
  EXPECT_EQ(at(u'D').Script, TScript::Sub);
  EXPECT_EQ(at(u'X').Offset, 60);
  EXPECT_EQ(at(u'Y').Offset, -40);
  EXPECT_EQ(at(u'Z').Face, u"PMingLiU");
  EXPECT_EQ(at(u'Z').CharSet, 136);
  EXPECT_EQ(at(u'Z').Size, 400);
  const TCharFormat q = at(u'Q');
  EXPECT_EQ(q.Face, u"Arial") << "\\plain: the default font";
  // \plain takes the document's default size, not the \fs24 set before.
  EXPECT_EQ(q.Size, d.DefaultFormat().Size);
  EXPECT_TRUE(q.AutoColor);
  EXPECT_TRUE(at(u'G').Bold);
  EXPECT_FALSE(at(u'g').Bold) << "a group's state ends with it";
}

// Properties given for one kind of characters: \ab, \ai, \af, \afs and
// their kin after \loch, \hich or \dbch apply to the characters of that
// kind, as word processors write the formats of Chinese text (LibreOffice's
// bold Chinese is "{\dbch\ab\dbch ...}"). Characters of a double-byte
// script always take the double-byte properties; the others take those of
// the kind named last. Without a kind named (or after \rtlch, whose
// properties are the right-to-left text's), an associated word does nothing.
TEST(RtfReader, AssociatedPropertiesApplyToTheirKindOfCharacters) {
  // face nullptr is replaced by Latin, the \deff0 font, and size 0 by the document's default, when
  // the format is compared.
  struct Expect {
    Char c;
    bool bold, italic;
    const char16_t* face;  // nullptr: the default font's
    Integer size;          // 0: the default size
  };
  struct Case {
    const char* name;
    std::string body;  // after the tables
    std::vector<Expect> expect;
  };
  const std::string tables =
      R"({\rtf1\ansi\deff0{\fonttbl{\f0\fcharset0 Latin;}{\f1\fcharset0 Other;}{\f2\fcharset134 SimSun;}})"
      R"({\colortbl;\red255\green0\blue0;})";
  // In \loch\af1\hich\af1\dbch\af2\loch\f1, the \af2 after \dbch sets the double-byte font, so 中
  // takes f2 while a takes the \loch font. A Latin letter after 中 in a \dbch run takes its bold,
  // \ab0 and \ai0 after \dbch clear the \b and \i set before them, and a bare \afs gives 240 twips
  // even after \fs40.
  const Case cases[] = {
      {"bold double-byte text",
       R"({\dbch\ab\dbch 中文}{\loch x})",
       {{u'中', true, false, nullptr, 0}, {u'x', false, false, nullptr, 0}}},
      {"italic double-byte text",
       R"({\dbch\ai\dbch 中}x)",
       {{u'中', false, true, nullptr, 0}, {u'x', false, false, nullptr, 0}}},
      {"a Latin letter in a double-byte run goes with it",
       R"({\dbch\ab\dbch 中a})",
       {{u'中', true, false, nullptr, 0}, {u'a', true, false, nullptr, 0}}},
      {"the double-byte half of a run named low-ANSI",
       R"({\dbch\ab\af2\afs40\loch\af1 a中})",
       {{u'a', false, false, u"Other", 0}, {u'中', true, false, u"SimSun", 400}}},
      {"the font named after each kind",
       R"(\loch\af1\hich\af1\dbch\af2\loch\f1 a中)",
       {{u'a', false, false, u"Other", 0}, {u'中', false, false, u"SimSun", 0}}},
      {"a plain word after \\dbch is the double-byte text's",
       R"(\loch\af1\hich\af1\dbch\f2 中\loch\f1 a中)",
       {{u'a', false, false, u"Other", 0}, {u'中', false, false, u"SimSun", 0}}},
      {"high-ANSI text",
       R"(\loch\af0\hich\af1\hich\ab \u233?\loch x)",
       {{u'\u00E9', true, false, u"Other", 0}, {u'x', false, false, u"Latin", 0}}},
      {"\\ab0 and \\ai0 take them off",
       R"(\b\i\dbch\ab0\ai0 中a)",
       {{u'中', false, false, nullptr, 0}, {u'a', false, false, nullptr, 0}}},
      {"the plain format holds where no kind has its own", R"(\b\dbch\ai 中)", {{u'中', true, true, nullptr, 0}}},
      {"\\afs without a number is 12 points", R"(\fs40\dbch\afs 中)", {{u'中', false, false, nullptr, 240}}},
      {"double-byte bytes decode in the double-byte font",
       R"(\f0\dbch\af2 \'d6\'d0)",
       {{u'中', false, false, u"SimSun", 0}}},
      {"an associated word without a kind does nothing",
       R"(\ab\ai\af2\afs40 中a)",
       {{u'中', false, false, nullptr, 0}, {u'a', false, false, nullptr, 0}}},
      {"right-to-left properties stay with right-to-left text",
       R"(\rtlch\ab\af2\afs40 \ltrch 中a)",
       {{u'中', false, false, nullptr, 0}, {u'a', false, false, nullptr, 0}}},
      {"double-byte properties survive \\ltrch",
       R"(\dbch\ab \rtlch\af1 \ltrch 中a)",
       {{u'中', true, false, nullptr, 0}, {u'a', false, false, nullptr, 0}}},
      {"\\plain forgets them", R"(\dbch\ab\ai\plain 中)", {{u'中', false, false, nullptr, 0}}},
      {"they end with their group",
       R"({\dbch\ab 中}文)",
       {{u'中', true, false, nullptr, 0}, {u'文', false, false, nullptr, 0}}},
      {"a character of the supplementary planes",
       R"({\dbch\ab \u-10176?\u-8803?})",
       {{Char(0xD840), true, false, nullptr, 0}, {Char(0xDD9D), true, false, nullptr, 0}}},
  };
  // In {\dbch\ab\af2\afs40\loch\af1 a中}, the \loch named last gives a its own font and plain
  // weight, while 中 keeps the double-byte bold, f2 and 40 half-points, 400 twips. \rtlch
  // properties stay with right-to-left text, so neither 中 nor a takes them, and \plain or the
  // group's close forgets every kind's properties.
  for (const Case& c : cases) {
    const TDocument d = Read(tables + Escaped(c.body) + "}");
    const String text = d.PlainText();
    for (const Expect& e : c.expect) {
      // find takes the first occurrence, so in 中a中 only the first 中 is checked.
      const auto at = text.find(e.c);
      ASSERT_NE(at, String::npos) << c.name << ": " << static_cast<int>(e.c) << " not read";
      const TCharFormat f = d.FormatOfChar(static_cast<Integer>(at));
      const std::string what = std::string(c.name) + ", character " + std::to_string(e.c);
      EXPECT_EQ(f.Bold, e.bold) << what;
      EXPECT_EQ(f.Italic, e.italic) << what;
      EXPECT_EQ(f.Face, e.face ? e.face : u"Latin") << what;
      EXPECT_EQ(f.Size, e.size ? e.size : d.DefaultFormat().Size) << what;
    }
  }
}

// The other properties words have for one kind of characters.
TEST(RtfReader, EveryAssociatedPropertyReachesTheDoubleByteText) {
  const TDocument d = Read(
      Escaped(R"({\rtf1{\colortbl;\red255\green0\blue0;}\dbch\aul\astrike\acf1\aup6 中\aulnone\astrike0\adn4 文})"));
  ASSERT_EQ(d.PlainText(), u"中文");
  const TCharFormat a = d.FormatOfChar(0), b = d.FormatOfChar(1);
  EXPECT_TRUE(a.Underline && a.StrikeOut);
  EXPECT_FALSE(a.AutoColor);
  EXPECT_EQ(a.Color, RGB(255, 0, 0));
  EXPECT_EQ(a.Offset, 60);
  EXPECT_FALSE(b.Underline || b.StrikeOut);
  EXPECT_EQ(b.Offset, -40);
  // Dotted, double and word underlines each set the one Underline flag.
  for (const char* underline : {"\\auld", "\\auldb", "\\aulw"})
    EXPECT_TRUE(Read(std::string("{\\rtf1\\dbch") + underline + " \\u20013?}").FormatOfChar(0).Underline) << underline;
}

// Broken input around the associated words loads what can be read.
TEST(RtfReader, AssociatedWordsInBrokenInputLoadWhatCanBeRead) {
  // bold and size are those of character 0, the only one checked.
  struct Case {
    const char* name;
    std::string rtf;
    String text;
    bool bold;  // of the first character
    Integer size;
  };
  // The size of a default-constructed TCharFormat, expected where no size word reaches the
  // character.
  const Integer plain = TCharFormat().Size;
  // Bold from \dbch\ab survives an unclosed group, a \bin past the end, 100000 unclosed groups and
  // a font number the table lacks; \afs999999 stops at kMaxFontTwips, and a kind named inside the
  // font table does not reach the body.
  const Case cases[] = {
      {"an unclosed group", R"({\rtf1 {\dbch\ab \u20013?)", u"中", true, plain},
      {"\bin longer than the input", R"({\rtf1 \dbch\ab \u20013?\bin99999 xx)", u"中", true, plain},
      {"nesting 10^5 deep",
       "{\\rtf1 " +
           [] {
             // Each of the 100000 levels opens a group and sets \dbch\ab again, and none closes.
             std::string deep;
             for (int i = 0; i < 100000; ++i) deep += "{\\dbch\\ab ";
             return deep;
           }() +
           "\\u20013?",
       u"中", true, plain},
      {"a font the table does not hold", R"({\rtf1{\fonttbl{\f0 A;}}\dbch\af99\ab \u20013?})", u"中", true, plain},
      {"sizes clamped", R"({\rtf1 \dbch\afs999999 \u20013?\afs-5 \u25991?})", u"中文", false, kMaxFontTwips},
      {"a kind named inside the font table", R"({\rtf1{\fonttbl{\f0\dbch\ab A;}}\u20013?})", u"中", false, plain},
  };
  for (const Case& c : cases) {
    const TDocument d = Read(c.rtf);
    ASSERT_EQ(d.PlainText(), c.text) << c.name;
    EXPECT_EQ(d.FormatOfChar(0).Bold, c.bold) << c.name;
    EXPECT_EQ(d.FormatOfChar(0).Size, c.size) << c.name;
  }
  // A negative associated size stops at the lower bound, kMinFontTwips.
  EXPECT_EQ(Read(R"({\rtf1 \dbch\afs-5 \u20013?})").FormatOfChar(0).Size, kMinFontTwips);
}

// A document LibreOffice saved: data/chinese-formats.html converted with
//   soffice --headless --infilter="HTML (StarWriter)" --convert-to "rtf:Rich Text Format"
// (LibreOffice writes the formats of Chinese text as associated properties:
// "{\dbch\ab\dbch ...}" for bold, "\dbch\afs40" for a size). It loads as
// LibreOffice shows it, and our writer's RTF of it loads the same.
TEST(RtfReader, ChineseFormatsLibreOfficeWroteLoadAndSurviveOurWriter) {
  std::ifstream in(std::filesystem::path(FERROWICK_RICHTEXT_DATA) / "chinese-formats-libreoffice.rtf",
                   std::ios::binary);
  std::stringstream rtf;
  rtf << in.rdbuf();
  // A missing or non-RTF data file fails here instead of reaching the format checks with empty
  // input.
  ASSERT_TRUE(rtf.str().starts_with("{\\rtf1"));
  const TDocument d = Read(rtf.str());
  richtest::ExpectChineseFormats(d, "LibreOffice's RTF");
  // The shared checks run on the saved document and again after our writer and reader, then
  // SameDocument compares the two whole.
  const TDocument back = Read(WriteRtf(d));
  richtest::ExpectChineseFormats(back, "our writer's RTF of it");
  EXPECT_TRUE(SameDocument(d, back));
}

TEST(RtfReader, AFontDefinedAgainNamesTheTextAfterIt) {
  // The same group state and font number, but the table has changed: the
  // text after it must not take the format made before.
  const TDocument d = Read(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0 A{\fonttbl{\f0\fcharset136 PMingLiU;}}\f0 B\plain\f0 C})");
  ASSERT_EQ(d.PlainText(), u"ABC");
  EXPECT_EQ(d.FormatOfChar(0).Face, u"Arial");
  EXPECT_EQ(d.FormatOfChar(1).Face, u"PMingLiU");
  EXPECT_EQ(d.FormatOfChar(1).CharSet, 136);
  // \plain resets the character format, but \f0 again names the redefined font, so C takes it too.
  EXPECT_EQ(d.FormatOfChar(2).Face, u"PMingLiU");
}

TEST(RtfReader, CharacterSetsMapToCodePages) {
  // Charsets 136, 134, 128, 129 and 0 map to code pages 950, 936, 932, 949 and 1252; the sixth
  // font counts in Fonts() but is checked by decoding instead.
  const TDocument d =
      Read(R"({\rtf1{\fonttbl{\f0\fcharset136 A;}{\f1\fcharset134 B;}{\f2\fcharset128 C;}{\f3\fcharset129 D;})"
           R"({\f4\fcharset0 E;}{\f5\fcharset1 F;}}})");
  const Cardinal expected[] = {950, 936, 932, 949, 1252};
  ASSERT_EQ(d.Fonts().size(), 6u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(d.Fonts()[i].CodePage, expected[i]) << i;
  // Character set 1 decodes as the platform's ANSI setting does.
  const TDocument e = Read(R"({\rtf1{\fonttbl{\f0\fcharset1 F;}}\f0 \'e9})");
  EXPECT_EQ(e.PlainText(), DecodeCodePage("\xe9", GetACP()));
}

TEST(RtfReader, ParagraphsKeepTheirAlignment) {
  // \pard returns b to left alignment; each other paragraph takes the alignment word written
  // before its text.
  const TDocument d = Read(R"({\rtf1\qc a\par\pard b\par\qr c\par\qj d\par\ql e})");
  ASSERT_EQ(d.ParagraphCount(), 5);
  const TParaAlign expected[] = {TParaAlign::Center, TParaAlign::Left, TParaAlign::Right, TParaAlign::Justify,
                                 TParaAlign::Left};
  for (Integer i = 0; i < 5; ++i) EXPECT_EQ(d.ParagraphFormat(i).Align, expected[i]) << i;
}

TEST(RtfReader, NumbersOutOfRangeAreClampedAndIndexesTakeTheDefaults) {
  const TDocument d = Read(
      R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red999\green-5\blue7;}\fs999999999 a\fs1 b\f99 c\cf9 d\up99999999999 e\cf1 f})");
  ASSERT_EQ(d.PlainText(), u"abcdef");
  EXPECT_EQ(d.FormatOfChar(0).Size, kMaxFontTwips);
  EXPECT_EQ(d.FormatOfChar(1).Size, kMinFontTwips);
  EXPECT_EQ(d.FormatOfChar(2).Face, d.DefaultFormat().Face) << "no \\deff: the document's own face";
  EXPECT_TRUE(d.FormatOfChar(3).AutoColor);
  EXPECT_EQ(d.FormatOfChar(4).Offset, kMaxOffset);
  EXPECT_EQ(d.FormatOfChar(5).Color, RGB(255, 0, 7));
}

TEST(RtfReader, PicturesAndObjectsAreAnchorsHoldingTheirBytes) {
  const std::string pict = R"({\pict\pngblip\picw10 89504e47\bin2 {}})";
  const std::string object = R"({\object\objemb{\*\objclass Paint}{\*\objdata 0102}})";
  // The \shppict picture is kept and the \nonshppict metafile dropped, so paragraph 0 is a,
  // anchor, b, anchor, c with anchors at 1 and 3; the \bin2 bytes {} are picture data and close
  // nothing.
  const TDocument d = Read("{\\rtf1 a{\\*\\shppict" + pict + "}{\\nonshppict{\\pict\\wmetafile8 0102}}b" + object +
                           "c\\par " + pict + "}");
  EXPECT_EQ(d.PlainText(), u"abc\r\n");
  ASSERT_EQ(d.ParagraphCount(), 2);
  const TParagraph& p = d.Paragraph(0);
  EXPECT_EQ(p.Text, String(u"a") + kAnchorChar + u"b" + kAnchorChar + u"c");
  ASSERT_EQ(p.Anchors.size(), 2u);
  EXPECT_EQ(p.Anchors[0].Pos, 1);
  EXPECT_EQ(p.Anchors[0].Bytes, pict);
  EXPECT_EQ(p.Anchors[1].Pos, 3);
  EXPECT_EQ(p.Anchors[1].Bytes, object);
  ASSERT_EQ(d.Paragraph(1).Anchors.size(), 1u) << "a paragraph of a picture alone stays";
  // 7 = the five positions of paragraph 0, one for the paragraph break and one for the lone
  // anchor, though PlainText shows no anchor.
  EXPECT_EQ(d.Length(), 7) << "an anchor is one position";
}

TEST(RtfReader, DeepNestingIsReadFlatAndEndsWell) {
  // 100000 groups left open still give x; 1000 closed ones restore the state before them, so b is
  // not bold.
  const std::string deep(100000, '{');
  EXPECT_EQ(Read("{\\rtf1 " + deep + "\\b x").PlainText(), u"x");
  const std::string closed = "{\\rtf1 " + std::string(1000, '{') + "\\b a" + std::string(1000, '}') + "b}";
  const TDocument d = Read(closed);
  EXPECT_EQ(d.PlainText(), u"ab");
  EXPECT_FALSE(d.FormatOfChar(1).Bold);
}

TEST(RtfReader, RecognisesRichTextByItsStart) {
  struct Case {
    std::string_view in;
    bool rtf;
  };
  // {\rtf must start the input after optional spaces, CR, LF or tabs; {\rt is too short, and text
  // before the brace or a space after it fails.
  const Case cases[] = {{"{\\rtf1 x}", true}, {" \r\n\t{\\rtf", true}, {"{\\rt", false}, {"x{\\rtf1", false},
                        {"", false},          {"{ \\rtf1", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsRtf(c.in), c.rtf) << c.in;
    // The UTF-16 overload must agree with the byte one on each input.
    EXPECT_EQ(IsRtf(StringView(Utf8ToString(std::string(c.in)))), c.rtf) << c.in;
  }
}

TEST(RtfReader, ReadingAgainReplacesTextAndTablesButKeepsTheDefaultFormat) {
  // The second read clears the first read's text, font table and colour table, but the default
  // given to the constructor still formats the new text.
  TCharFormat def;
  def.Face = u"Tahoma";
  def.Size = 300;
  TDocument d(def);
  ReadRtf(d, std::string_view(R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red1\green2\blue3;}\f0 one})"));
  ReadRtf(d, std::string_view(R"({\rtf1 two})"));
  EXPECT_EQ(d.PlainText(), u"two");
  EXPECT_TRUE(d.Fonts().empty());
  EXPECT_TRUE(d.Colors().empty());
  EXPECT_EQ(d.FormatOfChar(0), def);
}

}  // namespace
