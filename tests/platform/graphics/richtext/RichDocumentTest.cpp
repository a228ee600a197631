// The document model: the paragraph-start index through many edits,
// paragraph formats over ranges, protection, markers, words, objects, and
// fragments copied and inserted.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/graphics/RichText.h"

using namespace gdi::rich;

namespace {

// Returns a new document read from RTF, so that tests can build their input from a short literal.
TDocument Read(std::string_view Rtf) {
  TDocument d;
  ReadRtf(d, Rtf);
  return d;
}

// The starts as a plain walk over the paragraphs computes them.
void ExpectIndexAgrees(const TDocument& D, const std::string& When) {
  // Each paragraph takes its text length plus one position for its break. For "first\r\nsecond",
  // paragraph 1 starts at 5 + 1 = 6 and the length is 6 + 6 + 1 - 1 = 12.
  Integer at = 0;
  for (Integer i = 0; i < D.ParagraphCount(); ++i) {
    ASSERT_EQ(D.ParagraphStart(i), at) << When << ", paragraph " << i;
    const Integer len = static_cast<Integer>(D.Paragraph(i).Text.size());
    // Checks the start, the middle and the break position of each paragraph; the break position at
    // + len still belongs to paragraph i.
    for (Integer pos : {at, at + len / 2, at + len})
      ASSERT_EQ(D.ParagraphOf(pos), i) << When << ", position " << pos;
    at += len + 1;
  }
  // The last paragraph has no break, so the one extra position counted for it is taken off.
  ASSERT_EQ(D.Length(), at - 1) << When;
}

TEST(RichDocument, TheParagraphIndexFollowsEveryKindOfEdit) {
  TDocument d;
  d.SetPlainText(u"first\r\nsecond\r\n\r\nfourth");
  ExpectIndexAgrees(d, "loaded");
  // A fixed seed makes the 400 edits the same on every run, so a failure names a step that can be
  // repeated.
  std::mt19937 rng(7);
  // Covers single characters, an empty insertion, CRLF breaks, lone CR and LF, and text outside
  // ASCII.
  const String texts[] = {u"x", u"typed", u"", u"a\r\nb", u"\r\n", u"one\rtwo\nthree\r\n", u"中文"};
  for (int step = 0; step < 400; ++step) {
    const Integer n = d.Length();
    // from is chosen from 0 to n inclusive, so edits also happen at the very end; to stays at most
    // 11 past from and is cut off at n.
    const Integer from = static_cast<Integer>(rng() % static_cast<unsigned>(n + 1));
    const Integer to = std::min(n, from + static_cast<Integer>(rng() % 12));
    const String& text = texts[rng() % std::size(texts)];
    // Every fifth step replaces a range, and the other steps insert at the caret.
    d.Replace(from, step % 5 == 0 ? to : from, text);
    ExpectIndexAgrees(d, "step " + std::to_string(step));
  }
  // Positions outside the document are clamped.
  EXPECT_EQ(d.ParagraphOf(-5), 0);
  EXPECT_EQ(d.ParagraphOf(d.Length() + 100), d.ParagraphCount() - 1);
  d.SetPlainText(u"");
  ExpectIndexAgrees(d, "emptied");
  EXPECT_EQ(d.Length(), 0);
}

TEST(RichDocument, TheIndexOfARichTextReadAndEditedAgrees) {
  // The document has a picture object inside a paragraph, an empty paragraph, a \line that stays
  // inside its paragraph, and a \pard that resets the format before the last paragraph.
  TDocument d = Read(R"({\rtf1 a{\pict\pngblip 00}b\par\par c\line d\par\pard\qc e})");
  ExpectIndexAgrees(d, "read");
  d.InsertObject(1, 1, MakePictureAnchor(TPictureKind::Png, "\x89PNG", 1, 1, 15, 15));
  ExpectIndexAgrees(d, "object inserted");
  // Replaces positions 3 to 5 with a copy of the first six positions, so the copy brings its own
  // paragraph breaks and its object.
  d.Insert(3, 5, d.Copy(0, 6));
  ExpectIndexAgrees(d, "fragment inserted");
}

TEST(RichDocument, ParagraphFormatsOfARangeTellWhichFieldsAgree) {
  // Paragraph a is at 0, its break at 1, b at 2, its break at 3, and c at 4. a and b share
  // alignment and space before but differ in left indent; c is left aligned after \pard.
  TDocument d = Read(R"({\rtf1\qc\li720\sb100 a\par\qc\li360\sb100 b\par\pard c})");
  TParaFields same;
  // The returned format holds the first paragraph's values, and same is filled with the fields on
  // which every paragraph in the range agrees.
  const TParaFormat f = d.RangeParaFormat(0, 3, same);  // a and b
  EXPECT_EQ(f.Align, TParaAlign::Center);
  EXPECT_EQ(f.LeftIndent, 720) << "the first paragraph's";
  EXPECT_TRUE(same.Contains(TParaField::Align));
  EXPECT_TRUE(same.Contains(TParaField::SpaceBefore));
  EXPECT_FALSE(same.Contains(TParaField::LeftIndent));
  d.RangeParaFormat(2, 5, same);  // b and c
  EXPECT_FALSE(same.Contains(TParaField::Align));
  d.RangeParaFormat(4, 4, same);  // a caret in c
  // A caret touches only one paragraph, so every field agrees.
  EXPECT_EQ(same, kAllParaFields);

  TParaFormat change;
  change.Align = TParaAlign::Right;
  change.Tabs = {1440, 720, 720, -1};
  // The range starts at a's break (position 1) and reaches b, so both paragraphs change, and only
  // the two listed fields are written.
  d.ApplyParaFormat(1, 3, change, {TParaField::Align, TParaField::Tabs});  // from a's end into b
  EXPECT_EQ(d.ParagraphFormat(0).Align, TParaAlign::Right);
  EXPECT_EQ(d.ParagraphFormat(1).Align, TParaAlign::Right);
  EXPECT_EQ(d.ParagraphFormat(2).Align, TParaAlign::Left) << "c is not touched";
  EXPECT_EQ(d.ParagraphFormat(0).Tabs, (std::vector<Integer>{720, 1440})) << "tabs sorted, repeats and negatives gone";
  EXPECT_EQ(d.ParagraphFormat(0).LeftIndent, 720) << "other fields stay";
  EXPECT_EQ(d.ParagraphFormat(1).LeftIndent, 360);

  // The function runs once on each paragraph's format: 720 + 100 = 820, 360 + 100 = 460, and c
  // goes from 0 to 100.
  d.ChangeParaFormat(0, d.Length(), [](const TParaFormat& F) {
    TParaFormat g = F;
    g.LeftIndent += 100;
    return g;
  });
  EXPECT_EQ(d.ParagraphFormat(0).LeftIndent, 820);
  EXPECT_EQ(d.ParagraphFormat(1).LeftIndent, 460);
  EXPECT_EQ(d.ParagraphFormat(2).LeftIndent, 100);
}

TEST(RichDocument, ParagraphFormatsAreClampedIntoOneFormEach) {
  struct Case {
    const char* name;
    TParaFormat in;
    TLineRule rule;
    Integer spacing;
  };
  // Builds a format that differs from the default only in its line rule and spacing.
  auto rule = [](TLineRule R, Integer V) {
    TParaFormat f;
    f.LineRule = R;
    f.LineSpacing = V;
    return f;
  };
  // Multiple counts in twentieths of a line, so 20, 30 and 40 become the named rules. Rules that
  // take no value drop it, and a rule value outside the enumeration falls back to single.
  const Case cases[] = {
      {"twenty twentieths are single", rule(TLineRule::Multiple, 20), TLineRule::Single, 0},
      {"thirty are one and a half", rule(TLineRule::Multiple, 30), TLineRule::OneAndHalf, 0},
      {"forty are double", rule(TLineRule::Multiple, 40), TLineRule::Double, 0},
      {"other multiples stay", rule(TLineRule::Multiple, 25), TLineRule::Multiple, 25},
      {"at least nothing is single", rule(TLineRule::AtLeast, 0), TLineRule::Single, 0},
      {"exactly too much is clamped", rule(TLineRule::Exactly, 999999), TLineRule::Exactly, kMaxSpacing},
      {"double takes no value", rule(TLineRule::Double, 77), TLineRule::Double, 0},
      {"an unknown rule is single", rule(static_cast<TLineRule>(9), 5), TLineRule::Single, 0},
  };
  for (const Case& c : cases) {
    const TParaFormat f = ClampedParaFormat(c.in);
    EXPECT_EQ(f.LineRule, c.rule) << c.name;
    EXPECT_EQ(f.LineSpacing, c.spacing) << c.name;
  }
  TParaFormat many;
  // Forty tabs in descending order, 4000 down to 100; clamping sorts them ascending and keeps the
  // first kMaxTabs, from 100 to 3200.
  for (Integer i = 40; i > 0; --i) many.Tabs.push_back(i * 100);
  many.SpaceBefore = -5;
  many.LeftIndent = kMaxIndent * 2;
  many.NumberingStyle = 0x8000 | kNumberParens;  // with the control's "new number" flag
  const TParaFormat f = ClampedParaFormat(many);
  ASSERT_EQ(f.Tabs.size(), static_cast<std::size_t>(kMaxTabs)) << "more than 32 are cut";
  EXPECT_EQ(f.Tabs.front(), 100);
  EXPECT_EQ(f.Tabs.back(), 3200);
  EXPECT_EQ(f.SpaceBefore, 0);
  EXPECT_EQ(f.LeftIndent, kMaxIndent);
  // The 0x8000 flag is stripped and only the style itself is kept.
  EXPECT_EQ(f.NumberingStyle, kNumberParens);
}

TEST(RichDocument, MarkersNumberInTheirKindAndStyle) {
  struct Case {
    TNumbering kind;
    Integer start;
    Word style;
    Integer ordinal;
    String marker;
  };
  // The number shown is the start plus the ordinal. For example, Arabic from 9 with ordinal 1
  // gives 10, and lower letters with ordinal 26 give the 27th, aa. Roman numerals have no zero, so
  // 0 is written as a digit. CharSequence uses start + ordinal as a character, and a lone
  // surrogate becomes U+FFFD.
  const Case cases[] = {
      {TNumbering::None, 1, kNumberPeriod, 0, u""},
      {TNumbering::Bullet, 1, kNumberParen, 3, u"\u2022"},
      {TNumbering::Arabic, 1, kNumberPeriod, 0, u"1."},
      {TNumbering::Arabic, 9, kNumberParen, 1, u"10)"},
      {TNumbering::Arabic, 1, kNumberParens, 2, u"(3)"},
      {TNumbering::Arabic, 1, kNumberPlain, 4, u"5"},
      {TNumbering::Arabic, 1, kNumberNone, 4, u""},
      {TNumbering::LowerLetter, 1, kNumberPeriod, 0, u"a."},
      {TNumbering::LowerLetter, 1, kNumberPeriod, 26, u"aa."},
      {TNumbering::UpperLetter, 3, kNumberParen, 0, u"C)"},
      {TNumbering::LowerRoman, 1, kNumberPeriod, 3, u"iv."},
      {TNumbering::UpperRoman, 1990, kNumberPlain, 0, u"MCMXC"},
      {TNumbering::UpperRoman, 0, kNumberPlain, 0, u"0"},
      {TNumbering::CharSequence, 0x41, kNumberPeriod, 2, u"C."},
      {TNumbering::CharSequence, 0xD800, kNumberPlain, 0, u"\uFFFD"},
  };
  for (const Case& c : cases) {
    TParaFormat f;
    f.Numbering = c.kind;
    f.NumberingStart = c.start;
    f.NumberingStyle = c.style;
    EXPECT_EQ(MarkerText(f, c.ordinal), c.marker) << static_cast<int>(c.kind) << " from " << c.start;
  }
  // A run of paragraphs numbered alike counts on; another kind starts again.
  const TDocument d = Read(
      R"({\rtf1{\*\pn\pnlvlbody\pndec{\pntxta .}}a\par b\par c\par\pard{\*\pn\pnlvlbody\pnlcltr{\pntxta )}}d\par e\par\pard f})");
  const String expected[] = {u"1.", u"2.", u"3.", u"a)", u"b)", u""};
  // a to c are decimal with a period and count 1 to 3. d starts lower letters with a parenthesis,
  // so the count starts again at a. f comes after \pard and has no marker.
  for (Integer i = 0; i < 6; ++i) EXPECT_EQ(d.Marker(i), expected[i]) << i;
}

TEST(RichDocument, ProtectionCoversItsCharactersAndTheirBreaks) {
  // "ab" protected, "cd" not; "ef" in a protected paragraph with its break.
  const TDocument d = Read(R"({\rtf1 {\protect ab}cd\par\protect ef\par\protect0 g})");
  struct Case {
    Integer from, to;
    bool hit;
  };
  // A caret uses the format that typing there would get, that of the character before it, or of
  // the first character at position 0. The range -5 to 100 is clamped to the document.
  const Case cases[] = {
      {0, 1, true},  {1, 3, true},  {2, 4, false}, {4, 5, false},  // cd's break takes the end mark in force: not protected
      {5, 6, true},  {7, 8, true},  {8, 9, false}, {3, 7, true},
      {0, 0, true},  // typing at the start takes a's format
      {2, 2, true},  // after b: b's format
      {3, 3, false}, {9, 9, false}, {-5, 100, true},
  };
  for (const Case& c : cases) EXPECT_EQ(d.IsProtected(c.from, c.to), c.hit) << c.from << ".." << c.to;
}

TEST(RichDocument, CharactersAndWords) {
  TDocument d;
  // Positions are o0 n1 e2, a blank at 3, t4 w5 o6, the break at 7, blanks at 8 and 9, then three
  // at 10 to 14, so the length is 15.
  d.SetPlainText(u"one two\r\n  three");
  EXPECT_EQ(d.CharAt(0), u'o');
  EXPECT_EQ(d.CharAt(7), u'\r') << "a break reads as CR";
  // Positions at or past the end, and negative ones, read as 0 instead of a character.
  EXPECT_EQ(d.CharAt(d.Length()), 0);
  EXPECT_EQ(d.CharAt(-1), 0);
  struct Case {
    Integer pos, from, to;
  };
  // A position in a run of blanks gives an empty range at itself, and a position past the end is
  // clamped to the last word.
  const Case cases[] = {
      {0, 0, 3}, {2, 0, 3}, {3, 0, 3},  // at a word's end: that word
      {4, 4, 7}, {7, 4, 7}, {8, 8, 8},  // blanks before three
      {10, 10, 15}, {15, 10, 15}, {99, 10, 15},
  };
  for (const Case& c : cases) {
    const auto [a, b] = d.WordRange(c.pos);
    EXPECT_EQ(a, c.from) << c.pos;
    EXPECT_EQ(b, c.to) << c.pos;
  }
}

TEST(RichDocument, AnObjectIsInsertedAsOneCharacterInTheTypingFormat) {
  TDocument d = Read(R"({\rtf1 a{\b bc}d})");
  // Replaces c, positions 2 to 3, with an object anchor carrying the picture bytes and two sizes;
  // the 60 and 45 are what Extent reports.
  d.InsertObject(2, 3, MakePictureAnchor(TPictureKind::Png, std::string("\x89PNG\r\n", 6), 4, 3, 60, 45));
  EXPECT_EQ(d.Paragraph(0).Text, String(u"ab") + kAnchorChar + u"d");
  ASSERT_EQ(d.Paragraph(0).Anchors.size(), 1u);
  const TAnchor& a = d.Paragraph(0).Anchors[0];
  EXPECT_EQ(a.Pos, 2);
  EXPECT_EQ(a.Info.Picture, TPictureKind::Png);
  EXPECT_EQ(a.PictureData(), std::string("\x89PNG\r\n", 6));
  EXPECT_EQ(a.Extent().cx, 60);
  // The anchor takes the format of b before it, so it is bold like the text it replaced.
  EXPECT_TRUE(d.FormatOfChar(2).Bold) << "the format typing after b would get";
  // Written and read back, the object is the same.
  TDocument back;
  ReadRtf(back, std::string_view(WriteRtf(d)));
  EXPECT_TRUE(SameDocument(d, back));
}

TEST(RichDocument, AFragmentCopiedAndInsertedKeepsFormatsParagraphsAndObjects) {
  // The text is bold, red and a picture in a centred paragraph, then "right" in a right-aligned,
  // indented paragraph, then "tail".
  const TDocument src =
      Read(R"({\rtf1{\colortbl;\red255\green0\blue0;}\qc {\b bold}{\cf1 red}{\pict\pngblip 00}\par\pard\qr\li720 right\par\pard tail})");
  // From "ld" of bold to "ri" of the second paragraph.
  const TDocument frag = src.Copy(2, 11);
  ASSERT_EQ(frag.ParagraphCount(), 2);
  EXPECT_EQ(frag.PlainText(), u"ldred\r\nri");
  EXPECT_EQ(frag.Paragraph(0).Anchors.size(), 1u);

  struct Case {
    const char* name;
    Integer from, to;
    String text;
  };
  // The target is "xxyy", left aligned with 99 twips of space before. Its first paragraph ends
  // where the fragment's first paragraph ends, and its second paragraph gets the fragment's tail.
  const Case cases[] = {
      {"into the middle of a paragraph", 2, 2, u"xxldred\r\nriyy"},
      {"over a selection", 1, 3, u"xldred\r\nriy"},
      {"at the end", 4, 4, u"xxyyldred\r\nri"},
  };
  for (const Case& c : cases) {
    TDocument d = Read(R"({\rtf1\ql\sb99 xxyy})");
    d.Insert(c.from, c.to, frag);
    EXPECT_EQ(d.PlainText(), c.text) << c.name;
    ASSERT_EQ(d.ParagraphCount(), 2) << c.name;
    EXPECT_EQ(d.ParagraphFormat(0).Align, TParaAlign::Center) << c.name << ": the paragraph the fragment ends is its own";
    EXPECT_EQ(d.ParagraphFormat(1).Align, TParaAlign::Left) << c.name << ": the last takes the one it joins";
    EXPECT_EQ(d.ParagraphFormat(1).SpaceBefore, 99) << c.name;
    // Plain text offsets match document positions here, because no break comes before "ld"; at + 2
    // is the r of red.
    const Integer at = static_cast<Integer>(d.PlainText().find(u"ld"));
    EXPECT_TRUE(d.FormatOfChar(at).Bold) << c.name;
    EXPECT_FALSE(d.FormatOfChar(at + 2).AutoColor) << c.name;
    EXPECT_EQ(d.FormatOfChar(at + 2).Color, RGB(255, 0, 0)) << c.name;
    ASSERT_EQ(d.Paragraph(0).Anchors.size(), 1u) << c.name;
    EXPECT_EQ(d.Paragraph(0).Text[static_cast<std::size_t>(d.Paragraph(0).Anchors[0].Pos)], kAnchorChar) << c.name;
  }
  // A fragment of one paragraph is text with its formats: the paragraph
  // keeps its own format.
  TDocument d = Read(R"({\rtf1\qr ab})");
  // Copy(0, 4) is "bold" with no break, so it is inserted as formatted characters and paragraph 0
  // stays right aligned.
  d.Insert(1, 1, src.Copy(0, 4));
  EXPECT_EQ(d.PlainText(), u"aboldb");
  EXPECT_EQ(d.ParagraphFormat(0).Align, TParaAlign::Right);
  EXPECT_TRUE(d.FormatOfChar(1).Bold);
  EXPECT_FALSE(d.FormatOfChar(5).Bold);
}

TEST(RichDocument, APageBreakStaysWithTheParagraphItStarts) {
  // Positions are one at 0 to 2, the break at 3, and two at 4 to 6; \page gives the second
  // paragraph its page break.
  TDocument d = Read(R"({\rtf1 one\page two})");
  ASSERT_EQ(d.ParagraphCount(), 2);
  EXPECT_TRUE(d.ParagraphFormat(1).PageBreakBefore);
  // Position 6 is between w and o, so the split leaves "tw" in the paragraph that has the page
  // break and moves "o" into a new one.
  d.Replace(6, 6, u"\r\n");  // Enter inside "two"
  ASSERT_EQ(d.ParagraphCount(), 3);
  EXPECT_TRUE(d.ParagraphFormat(1).PageBreakBefore);
  EXPECT_FALSE(d.ParagraphFormat(2).PageBreakBefore) << "the new paragraph does not start another page";
  // Position 4 is the start of "tw"; the split leaves an empty paragraph before "tw", and that
  // empty paragraph keeps the page break.
  d.Replace(4, 4, u"\r\n");  // Enter at the start of "tw"
  ASSERT_EQ(d.PlainText(), u"one\r\n\r\ntw\r\no");
  EXPECT_TRUE(d.ParagraphFormat(1).PageBreakBefore) << "the empty paragraph left there starts the page";
  EXPECT_FALSE(d.ParagraphFormat(2).PageBreakBefore) << "and \"tw\" follows it on that page";
}

}  // namespace
