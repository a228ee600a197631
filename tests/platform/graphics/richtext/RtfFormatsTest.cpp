// RTF in, a document, RTF out: paragraph formats (spacing, line rules,
// tabs, page breaks), bullets and numbers from \pn groups and list tables,
// protection, highlight, pitch and symbol fonts; every case written back
// reads as the same document.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/graphics/RichText.h"

using namespace gdi::rich;

namespace {

// Each call reads into a fresh document, so no case sees fonts, colours or paragraphs left by
// another.
TDocument Read(std::string_view Rtf) {
  TDocument d;
  ReadRtf(d, Rtf);
  return d;
}

// What is written reads back as the same document, and writing that
// gives the same bytes.
void ExpectRoundTrip(const TDocument& D, const std::string& Name) {
  // Comparing documents rather than RTF text lets the writer spell formats differently from the
  // input; the second check makes its output settle after one pass.
  const std::string written = WriteRtf(D);
  const TDocument back = Read(written);
  EXPECT_TRUE(SameDocument(D, back)) << Name << "\n" << written;
  EXPECT_EQ(WriteRtf(back), written) << Name;
}

// check sees paragraph 0 only, and written is searched for anywhere in the output, so it proves
// the words appear, not where.
struct TParaCase {
  const char* name;
  std::string rtf;
  std::function<void(const TParaFormat&)> check;  // of the first paragraph
  std::string written;                            // found in the output ("": not checked)
};

TEST(RtfFormats, ParagraphFormatsAreReadAndWrittenBack) {
  using R = TLineRule;
  // With \slmult1, \sl counts 240ths of a line: 360 is one and a half lines, 480 double, 240
  // single, and other values keep a multiple. With \slmult0 a positive \sl is a minimum, and a
  // negative \sl, with or without \slmult0, is an exact height. Tabs sort ascending with repeats,
  // zero and negative stops dropped, and \pard must clear every field, the page break and \pn
  // group included.
  const TParaCase cases[] = {
      {"space before and after", R"({\rtf1\sb120\sa240 a})",
       [](const TParaFormat& f) {
         EXPECT_EQ(f.SpaceBefore, 120);
         EXPECT_EQ(f.SpaceAfter, 240);
       },
       R"(\sb120\sa240)"},
      {"one and a half lines", R"({\rtf1\sl360\slmult1 a})",
       [](const TParaFormat& f) { EXPECT_EQ(f.LineRule, R::OneAndHalf); }, R"(\sl360\slmult1)"},
      {"double", R"({\rtf1\sl480\slmult1 a})", [](const TParaFormat& f) { EXPECT_EQ(f.LineRule, R::Double); },
       R"(\sl480\slmult1)"},
      {"single as a multiple", R"({\rtf1\sl240\slmult1 a})",
       [](const TParaFormat& f) { EXPECT_EQ(f.LineRule, R::Single); }, ""},
      {"a multiple in twentieths", R"({\rtf1\sl300\slmult1 a})",
       [](const TParaFormat& f) {
         EXPECT_EQ(f.LineRule, R::Multiple);
         // 300 / 240 = 1.25 lines, kept in twentieths as 1.25 x 20 = 25.
         EXPECT_EQ(f.LineSpacing, 25);
       },
       R"(\sl300\slmult1)"},
      {"at least", R"({\rtf1\sl300\slmult0 a})",
       [](const TParaFormat& f) {
         EXPECT_EQ(f.LineRule, R::AtLeast);
         EXPECT_EQ(f.LineSpacing, 300);
       },
       R"(\sl300\slmult0)"},
      {"exactly, \\slmult missing", R"({\rtf1\sl-300 a})",
       [](const TParaFormat& f) {
         EXPECT_EQ(f.LineRule, R::Exactly);
         // Only the magnitude of \sl-300 is stored; the Exactly rule carries the sign.
         EXPECT_EQ(f.LineSpacing, 300);
       },
       R"(\sl-300\slmult0)"},
      {"huge spacing clamped", R"({\rtf1\sb99999999\sl-99999999 a})",
       [](const TParaFormat& f) {
         // A positive \sb and the magnitude of a negative \sl both stop at kMaxSpacing.
         EXPECT_EQ(f.SpaceBefore, kMaxSpacing);
         EXPECT_EQ(f.LineSpacing, kMaxSpacing);
       },
       ""},
      {"tabs sorted and repeats dropped", R"({\rtf1\tx1440\tqr\tx720\tx720\tx-5\tx0 a})",
       [](const TParaFormat& f) { EXPECT_EQ(f.Tabs, (std::vector<Integer>{720, 1440})); }, R"(\tx720\tx1440)"},
      {"\\pard resets them all", R"({\rtf1\sb1\sa2\sl-3\tx4\pagebb{\*\pn\pnlvlblt}\pard a})",
       [](const TParaFormat& f) { EXPECT_EQ(f, TParaFormat()); }, ""},
      {"a page break before the first paragraph", R"({\rtf1\pagebb a})",
       [](const TParaFormat& f) { EXPECT_TRUE(f.PageBreakBefore); }, R"(\pagebb)"},
  };
  for (const TParaCase& c : cases) {
    const TDocument d = Read(c.rtf);
    c.check(d.ParagraphFormat(0));
    if (!c.written.empty()) {
      EXPECT_NE(WriteRtf(d).find(c.written), std::string::npos) << c.name << "\n" << WriteRtf(d);
    }
    ExpectRoundTrip(d, c.name);
  }
}

// Stops at 100, 200 ... 4000; with the positions rising, the 32 kept are 100 through 32 x 100 =
// 3200, and the cut list survives the round trip.
TEST(RtfFormats, MoreThanThirtyTwoTabsAreCut) {
  std::string rtf = "{\\rtf1";
  for (int i = 1; i <= 40; ++i) rtf += "\\tx" + std::to_string(i * 100);
  rtf += " a}";
  const TDocument d = Read(rtf);
  ASSERT_EQ(d.ParagraphFormat(0).Tabs.size(), 32u);
  EXPECT_EQ(d.ParagraphFormat(0).Tabs.back(), 3200);
  ExpectRoundTrip(d, "40 tabs");
}

// \page closes its paragraph and marks the next with PageBreakBefore; the trailing \page opens
// none, so three paragraphs remain. The writer restores the break as \page after one rather than
// as \pagebb on two.
TEST(RtfFormats, PageEndsAParagraphAndStartsThePage) {
  const TDocument d = Read(R"({\rtf1 one\page two\par three\page})");
  ASSERT_EQ(d.PlainText(), u"one\r\ntwo\r\nthree") << "a final \\page starts nothing";
  EXPECT_FALSE(d.ParagraphFormat(0).PageBreakBefore);
  EXPECT_TRUE(d.ParagraphFormat(1).PageBreakBefore);
  EXPECT_FALSE(d.ParagraphFormat(2).PageBreakBefore);
  const std::string w = WriteRtf(d);
  EXPECT_NE(w.find("one\\page"), std::string::npos) << w;
  EXPECT_EQ(w.find("\\pagebb"), std::string::npos) << w;
  ExpectRoundTrip(d, "page");
}

TEST(RtfFormats, BulletsAndNumbersComeFromPnGroups) {
  // pn is the optional {\pntext} fallback followed by the {\*\pn} group; style is the punctuation
  // taken from \pntxtb and \pntxta, and marker the text shown for paragraph 0.
  struct Case {
    const char* name;
    std::string pn;  // the paragraph's \pn group and fallback
    TNumbering kind;
    Integer start;
    Word style;
    String marker;
  };
  // Style: \pntxta . is kNumberPeriod, \pntxta ) kNumberParen, \pntxtb ( with \pntxta )
  // kNumberParens, neither kNumberPlain. Markers count from \pnstart: lower roman from 4 is (iv),
  // upper roman from 2 is II, and a character sequence from 65 shows character 65.
  const Case cases[] = {
      {"a bullet of the control", R"({\pntext\f1\'B7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'B7}})",
       TNumbering::Bullet, 1, kNumberPeriod, u"\u2022"},
      {"numbers with a period", R"({\pntext 3.\tab}{\*\pn\pnlvlbody\pnf0\pnindent0\pnstart3\pndec{\pntxta.}})",
       TNumbering::Arabic, 3, kNumberPeriod, u"3."},
      {"lower letters in a parenthesis", R"({\*\pn\pnlvlbody\pnlcltr{\pntxta )}})", TNumbering::LowerLetter, 1,
       kNumberParen, u"a)"},
      {"upper letters", R"({\*\pn\pnlvlbody\pnucltr{\pntxta .}})", TNumbering::UpperLetter, 1, kNumberPeriod, u"A."},
      {"lower roman in parentheses", R"({\*\pn\pnlvlbody\pnlcrm\pnstart4{\pntxtb (}{\pntxta )}})",
       TNumbering::LowerRoman, 4, kNumberParens, u"(iv)"},
      {"upper roman plain", R"({\*\pn\pnlvlbody\pnucrm\pnstart2})", TNumbering::UpperRoman, 2, kNumberPlain, u"II"},
      {"a body level without a kind is arabic", R"({\*\pn\pnlvlbody{\pntxta .}})", TNumbering::Arabic, 1,
       kNumberPeriod, u"1."},
      {"an outline level", R"({\*\pn\pnlvl3\pndec{\pntxta )}})", TNumbering::Arabic, 1, kNumberParen, u"1)"},
      {"a continuation shows no number", R"({\*\pn\pnlvlcont})", TNumbering::Arabic, 1, kNumberNone, u""},
      {"a sequence of characters", R"({\*\pn\pnlvlbody\pnchrseq\pnstart65{\pntxta .}})", TNumbering::CharSequence,
       65, kNumberPeriod, u"A."},
      {"a \\pn group outside a paragraph's group is read too", R"({\pn\pnlvlbody\pndec{\pntxta .}})",
       TNumbering::Arabic, 1, kNumberPeriod, u"1."},
  };
  for (const Case& c : cases) {
    // f1 gets a symbol character set for the bullet fallback's \f1, and every case ends in a
    // paragraph with a hanging indent.
    const TDocument d = Read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\\pard" + c.pn + "\\fi-360\\li360 item}");
    ASSERT_EQ(d.PlainText(), u"item") << c.name << ": the fallback text is not text";
    const TParaFormat& f = d.ParagraphFormat(0);
    EXPECT_EQ(f.Numbering, c.kind) << c.name;
    EXPECT_EQ(f.NumberingStart, c.start) << c.name;
    EXPECT_EQ(f.NumberingStyle, c.style) << c.name;
    EXPECT_EQ(d.Marker(0), c.marker) << c.name;
    const std::string w = WriteRtf(d);
    EXPECT_NE(w.find("{\\*\\pn"), std::string::npos) << c.name << "\n" << w;
    // The fallback other readers show: the marker and a tab.
    if (c.kind == TNumbering::Bullet) {
      EXPECT_NE(w.find("{\\pntext\\u8226?\\tab}"), std::string::npos) << c.name << "\n" << w;
    } else if (!c.marker.empty()) {
      // These markers are ASCII, so narrowing each UTF-16 unit to char rebuilds them exactly.
      EXPECT_NE(w.find("{\\pntext " + std::string(c.marker.begin(), c.marker.end()) + "\\tab}"), std::string::npos)
          << c.name << "\n" << w;
    }
    ExpectRoundTrip(d, c.name);
  }
}

// Only paragraph a has a \pn group; \par keeps the paragraph format, so b and c stay numbered and
// their written fallbacks count 7, 8, 9.
TEST(RtfFormats, NumbersCountOnThroughTheFallbackOfEachParagraph) {
  const TDocument d =
      Read(R"({\rtf1\pard{\*\pn\pnlvlbody\pndec\pnstart7{\pntxta .}}a\par b\par c\par\pard d})");
  const std::string w = WriteRtf(d);
  for (const char* marker : {"{\\pntext 7.\\tab}", "{\\pntext 8.\\tab}", "{\\pntext 9.\\tab}"})
    EXPECT_NE(w.find(marker), std::string::npos) << marker << "\n" << w;
  ExpectRoundTrip(d, "a run of numbers");
}

// The override table maps \ls1 to list 7 and \ls2 to list 8, and a paragraph takes its list's
// first level: a bullet for \ls1, letters from \levelstartat5 for \ls2. \ls9 has no override, a
// \pn group outranks \ls, and \pard clears a \ls given before it.
TEST(RtfFormats, AListParagraphWithoutPnTakesItsListsFirstLevel) {
  const std::string tables =
      R"({\*\listtable{\list\listtemplateid1{\listlevel\levelnfc23\levelstartat1{\leveltext\'01\u8226 ?;}{\levelnumbers;}\fi-360\li720}{\listlevel\levelnfc0{\leveltext\'02\'01.;}}\listid7})"
      R"({\list{\listlevel\levelnfc4\levelstartat5{\leveltext\'02\'00);}{\levelnumbers\'01;}}{\listlevel\levelnfc23}{\listname Letters;}\listid8}})"
      R"({\*\listoverridetable{\listoverride\listid7\listoverridecount0\ls1}{\listoverride\listid8\listoverridecount0\ls2}})";
  struct Case {
    const char* name;
    std::string para;
    TNumbering kind;
    Integer start;
  };
  const Case cases[] = {
      {"a bullet list", R"({\listtext\'B7\tab}\ls1\ilvl0 item)", TNumbering::Bullet, 1},
      {"a letter list starting at 5", R"({\listtext e)\tab}\ls2 item)", TNumbering::LowerLetter, 5},
      {"an unknown list", R"(\ls9 item)", TNumbering::None, 1},
      {"a \\pn group wins", R"({\*\pn\pnlvlbody\pnucrm{\pntxta .}}\ls1 item)", TNumbering::UpperRoman, 1},
      {"\\pard ends the list", R"(\ls1\pard item)", TNumbering::None, 1},
  };
  for (const Case& c : cases) {
    const TDocument d = Read("{\\rtf1" + tables + "\\pard" + c.para + "}");
    ASSERT_EQ(d.PlainText(), u"item") << c.name;
    EXPECT_EQ(d.ParagraphFormat(0).Numbering, c.kind) << c.name;
    EXPECT_EQ(d.ParagraphFormat(0).NumberingStart, c.start) << c.name;
    ExpectRoundTrip(d, c.name);
  }
}

// \protect0 and the close of {\protect Q} each end protection. \highlight1 and \cb2 index the
// colour table after its empty first entry, so 1 is yellow and 2 green; \fprq2 reads as variable
// pitch, \fprq1 as fixed.
TEST(RtfFormats, ProtectionHighlightPitchAndSymbolFonts) {
  const TDocument d = Read(
      R"({\rtf1{\fonttbl{\f0\fprq2 Arial;}{\f1\fcharset2 Symbol;}{\f2\fprq1 Courier New;}})"
      R"({\colortbl;\red255\green255\blue0;\red0\green128\blue0;})"
      R"(\f0\protect P\protect0 F{\protect Q}R\highlight1 H\highlight0\cb2 C\cb0\f2 M\f1\'b7\'61\'d2\'80\f0 E})");
  const String text = d.PlainText();
  // \'80 is not in the symbol font's table and becomes U+F000 + 0x80 = U+F080.
  ASSERT_EQ(text, String(u"PFQRHCM\u2022\u03B1\u00AE\uF080E")) << "\\'b7 in a symbol font is a bullet; a byte the table lacks stays private";
  // Each letter occurs once in the text, so find names one character.
  auto at = [&](Char c) { return d.FormatOfChar(static_cast<Integer>(text.find(c))); };
  EXPECT_TRUE(at(u'P').Protected);
  EXPECT_FALSE(at(u'F').Protected);
  EXPECT_TRUE(at(u'Q').Protected);
  EXPECT_FALSE(at(u'R').Protected);
  EXPECT_EQ(at(u'H').BackColor, RGB(255, 255, 0));
  EXPECT_FALSE(at(u'C').AutoBackColor);
  EXPECT_EQ(at(u'C').BackColor, RGB(0, 128, 0)) << "\\cb is read as the background too";
  EXPECT_EQ(at(u'P').Pitch, VARIABLE_PITCH);
  EXPECT_EQ(at(u'M').Pitch, FIXED_PITCH);
  EXPECT_EQ(at(u'M').Face, u"Courier New");

  const std::string w = WriteRtf(d);
  EXPECT_NE(w.find("\\protect"), std::string::npos) << w;
  EXPECT_NE(w.find("\\highlight1"), std::string::npos) << w;
  EXPECT_NE(w.find("\\highlight2"), std::string::npos) << "the background is written as a highlight\n" << w;
  // With no \cb written, the green background must come back from \highlight2 for the round trip
  // to hold.
  EXPECT_EQ(w.find("\\cb"), std::string::npos) << w;
  EXPECT_NE(w.find("\\fprq1"), std::string::npos) << w;
  EXPECT_NE(w.find("\\u8226?"), std::string::npos) << w;
  ExpectRoundTrip(d, "character formats");

  // \plain ends protection; a run protected by the document's default is
  // written with \protect0 where it stops.
  EXPECT_FALSE(Read(R"({\rtf1\protect a\plain b})").FormatOfChar(1).Protected);
  // With protection as the default, a is protected without any word, so the writer must emit
  // \protect0 before b; the reread needs the same default, as unmarked text means whatever that
  // default is.
  TCharFormat locked;
  locked.Protected = true;
  TDocument lockedDoc(locked);
  ReadRtf(lockedDoc, std::string_view(R"({\rtf1 a\protect0 b})"));
  EXPECT_TRUE(lockedDoc.FormatOfChar(0).Protected);
  EXPECT_FALSE(lockedDoc.FormatOfChar(1).Protected);
  const std::string lw = WriteRtf(lockedDoc);
  TDocument lockedBack(locked);
  ReadRtf(lockedBack, std::string_view(lw));
  EXPECT_TRUE(SameDocument(lockedDoc, lockedBack)) << lw;
}

}  // namespace

namespace {

// Each group opens kMaxRtfDepth + 20 levels deep, past the nesting limit, where its words set no
// numbering and its own text, z or q, is not taken; the plain x there still counts, and the
// closing braces bring the reader back out for y.
TEST(RtfFormats, NumberingAndListTablesBeyondTheNestingLimitTakeNoText) {
  const std::string deep(static_cast<std::size_t>(kMaxRtfDepth) + 20, '{');
  const std::string up(static_cast<std::size_t>(kMaxRtfDepth) + 20, '}');
  for (const char* group : {R"({\*\pn\pnlvlblt{\pntxtb z}})", R"({\*\listtable{\list\listid1}})",
                            R"({\*\listoverridetable{\listoverride\ls1}})", R"({\pntxta q})"}) {
    const TDocument d = Read("{\\rtf1 " + deep + group + "x" + up + "y}");
    EXPECT_EQ(d.PlainText(), u"xy") << group;
    EXPECT_EQ(d.ParagraphFormat(0).Numbering, TNumbering::None) << group;
  }
}

}  // namespace
