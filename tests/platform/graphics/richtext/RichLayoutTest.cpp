// Laying out rich text in twips (breaks by width with the text layer's
// rule, alignment, line heights) and drawing it through the text output.
#include <gtest/gtest.h>

#include "platform/graphics/GdiText.h"
#include "platform/graphics/RichText.h"
#include "tests/platform/graphics/text/TextTestUtil.h"

using namespace gdi::rich;

namespace {

// 13 pixels at 96 dpi.
TCharFormat Tahoma() {
  TCharFormat f;
  f.Face = u"Tahoma";
  // 195 twips at 96 dpi is 195 * 96 / 1440 = 13 pixels, the same size the DrawText comparison
  // below asks of the device font with -13.
  f.Size = 195;
  return f;
}

TDocument Plain(StringView Text) {
  TDocument d(Tahoma());
  d.SetPlainText(Text);
  return d;
}

// Lays the text out with no wrap width and no alignment width, so the layout's width is the text's
// natural width on one line; the tests use it as a wrap width that this text just fits.
Integer WidthOf(StringView Text) { return TLayout::Make(Plain(Text), 0, 0).Width(); }

// Line starts and ends are document positions, but a paragraph's text is indexed from its own
// start, so each line's range is shifted by its paragraph's start before the text is cut out; a
// line with Start equal to End gives an empty string.
std::vector<String> LineTexts(const TDocument& D, const TLayout& L) {
  std::vector<String> out;
  for (const TLine& l : L.Lines) {
    const Integer start = D.ParagraphStart(l.Para);
    out.push_back(D.Paragraph(l.Para).Text.substr(static_cast<std::size_t>(l.Start - start),
                                                  static_cast<std::size_t>(l.End - l.Start)));
  }
  return out;
}

TEST(RichLayout, ChineseWrapsWhereTheBreakRuleAllows) {
  const String text = u"這是一個測試，看看文字（中文）怎麼換行。「引號」也要對。";
  const TDocument d = Plain(text);
  // The width of one ideograph; a wrap width of w * chars leaves room for that many of them, as
  // long as these full-width characters share one advance.
  const Integer w = WidthOf(u"中");
  ASSERT_GT(w, 0);
  for (int chars = 2; chars <= 9; ++chars) {
    // The expected lines come from GreedyWrap for the same count, so the layout has to break
    // exactly where the text layer's rule breaks.
    const std::vector<String> expected = GreedyWrap(text, chars);
    const TLayout l = TLayout::Make(d, w * chars, 0);
    EXPECT_EQ(LineTexts(d, l), expected) << chars << " characters a line";
  }
}

TEST(RichLayout, WordsBreakAfterBlanksAndLongWordsBetweenCharacters) {
  struct Case {
    const char16_t* text;
    const char16_t* fits;  // the wrapping width is this text's
    std::vector<String> lines;
  };
  const Case cases[] = {
      {u"alpha beta gamma", u"alpha beta", {u"alpha beta ", u"gamma"}},
      {u"alpha beta gamma", u"alpha beta gam", {u"alpha beta ", u"gamma"}},
      {u"alpha   beta", u"alpha", {u"alpha   ", u"beta"}},
      {u"abcdefghij", u"abcd", {u"abcd", u"efgh", u"ij"}},
      {u"x", u"", {u"x"}},  // nothing fits: one character a line
  };
  for (const Case& c : cases) {
    const TDocument d = Plain(c.text);
    // An empty fits text measures 0, and a wrap width of 0 means no wrapping at all, so the width
    // is raised to 1 twip; no character fits in that, and the last case then expects one character
    // a line.
    const Integer wrap = std::max<Integer>(1, WidthOf(c.fits));
    const TLayout l = TLayout::Make(d, wrap, 0);
    EXPECT_EQ(LineTexts(d, l), c.lines) << String(c.text).size() << " " << wrap;
    // When nothing fits, a one-character line can be wider than the wrap, as in the x case, so
    // only lines of two or more characters are held to the width.
    for (const TLine& line : l.Lines)
      if (line.End - line.Start > 1) {
        EXPECT_LE(line.Width, wrap) << "a line of several characters fits";
      }
  }
  // A line break inside a paragraph ends its line.
  TDocument br(Tahoma());
  // The \line control word stays in the paragraph's text as kLineBreakChar at the end of the first
  // line, even though the wrap width would hold the whole paragraph.
  ReadRtf(br, std::string_view(R"({\rtf1 ab\line cd ef})"));
  EXPECT_EQ(LineTexts(br, TLayout::Make(br, WidthOf(u"abcdefgh"), 0)),
            (std::vector<String>{String(u"ab") + kLineBreakChar, u"cd ef"}));
  // Trailing blanks hang: the first line is as wide as its ink.
  const TLayout l = TLayout::Make(Plain(u"alpha beta gamma"), WidthOf(u"alpha beta"), 0);
  EXPECT_EQ(l.Lines[0].Width, WidthOf(u"alpha beta"));
}

TEST(RichLayout, WithoutWrappingLinesEndOnlyAtBreaksAndTheWidestCounts) {
  TDocument d = Plain(u"short\r\na much longer line\r\n\r\nend");
  // A wrap width of 0 lays out without wrapping, so the four paragraphs, the third of them empty,
  // give exactly four lines.
  const TLayout l = TLayout::Make(d, 0, 0);
  ASSERT_EQ(l.Lines.size(), 4u);
  EXPECT_EQ(l.Width(), WidthOf(u"a much longer line"));
  EXPECT_EQ(l.Lines[2].Start, l.Lines[2].End) << "the empty paragraph is a line";
  EXPECT_GT(l.Lines[2].Height, 0);
  // Lines stack without gaps: each Top is the sum of the heights above it, and the layout's height
  // is the sum of all of them.
  Integer top = 0;
  for (const TLine& line : l.Lines) {
    EXPECT_EQ(line.Top, top);
    top += line.Height;
  }
  EXPECT_EQ(l.Height(), top);
}

TEST(RichLayout, LinesAreAsHighAsTheirTallestFont) {
  TDocument small;
  ReadRtf(small, std::string_view(R"({\rtf1\fs20 small})"));
  TDocument mixed;
  // In RTF \fs counts half points, so \fs20 is 10 points and \fs60 is 30; the first line mixes
  // both sizes, and \par starts a second line back at \fs20.
  ReadRtf(mixed, std::string_view(R"({\rtf1\fs20 small\fs60 BIG\fs20\par small})"));
  TDocument big;
  ReadRtf(big, std::string_view(R"({\rtf1\fs60 BIG})"));
  const TLayout s = TLayout::Make(small, 0, 0), m = TLayout::Make(mixed, 0, 0), b = TLayout::Make(big, 0, 0);
  ASSERT_EQ(m.Lines.size(), 2u);
  EXPECT_EQ(m.Lines[0].Height, b.Lines[0].Height);
  EXPECT_EQ(m.Lines[1].Height, s.Lines[0].Height);
  // Three times the font size gives more than twice the line height, so equal heights above mean
  // the tallest font set the first line.
  EXPECT_GT(b.Lines[0].Height, 2 * s.Lines[0].Height);
  // Raised text makes its line taller.
  TDocument raised;
  ReadRtf(raised, std::string_view(R"({\rtf1\fs20 a\up20 b})"));
  EXPECT_GT(TLayout::Make(raised, 0, 0).Lines[0].Height, s.Lines[0].Height);
}

TEST(RichLayout, ParagraphsAlignWithinTheWidth) {
  TDocument d;
  // \qc, \qr and \qj set centred, right and justified alignment for the paragraphs that follow;
  // the first three paragraphs are each a single x, so their lines share the width w.
  ReadRtf(d, std::string_view(R"({\rtf1 x\par\qc x\par\qr x\par\qj one two three four five six})"));
  const Integer wrap = 1500;
  const TLayout l = TLayout::Make(d, wrap, 0);
  const Integer w = l.Lines[0].Width;
  EXPECT_EQ(l.Lines[0].Left, 0);
  // A centred line gets half the room left over: with w at 200, (1500 - 200) / 2 = 650.
  EXPECT_EQ(l.Lines[1].Left, (wrap - w) / 2);
  EXPECT_EQ(l.Lines[2].Left, wrap - w);
  // A justified line that wrapped ends at the width; its last line does not.
  ASSERT_GE(l.Lines.size(), 5u);
  const TLine& j = l.Lines[3];
  EXPECT_EQ(j.Pieces.back().X + j.Pieces.back().Width, wrap);
  EXPECT_LT(l.Lines.back().Pieces.back().X + l.Lines.back().Pieces.back().Width, wrap);
  // Without wrapping the alignment width places the lines.
  const TLayout n = TLayout::Make(d, 0, 5000);
  EXPECT_EQ(n.Lines[2].Left, 5000 - w);
}

class RichDrawTest : public TextTest {};

TEST_F(RichDrawTest, OneRunDrawsWhereDrawTextDrawsTheSameText) {
  // Characters are placed where the layout measured them, so pixels agree
  // exactly where the device font's advances are whole pixels (Chinese),
  // and the ink of other text starts at the same place and ends within a
  // pixel or two.
  struct Case {
    const char16_t* text;
    bool exact;
  };
  for (const Case& c : {Case{u"繁體中文的句子", true}, Case{u"Rich text 中文 wraps", false}}) {
    const TDocument d = Plain(c.text);
    const TLayout l = TLayout::Make(d, 0, 0);
    TextCanvas rich(260, 30), plain(260, 30);
    DrawLines(rich.dc, d, l, 0, l.Lines.size(), {0, 0});
    // A negative height asks GDI for a character height of 13 pixels, the size Tahoma() gives the
    // document, so both sides draw in the same font.
    plain.Use("Tahoma", -13);
    plain.Draw(c.text, RECT{0, 0, 260, 30}, DT_NOPREFIX | DT_SINGLELINE);
    const RECT a = rich.Ink(), b = plain.Ink();
    // An empty ink rect would let the edge checks pass with nothing drawn, so the rich side has to
    // have drawn something.
    ASSERT_NE(a, RECT{});
    if (c.exact) {
      EXPECT_EQ(rich.Pixels(), plain.Pixels());
    }
    EXPECT_EQ(a.Left, b.Left);
    EXPECT_EQ(a.Top, b.Top);
    EXPECT_EQ(a.Bottom, b.Bottom);
    EXPECT_NEAR(a.Right, b.Right, 2);
  }
}

TEST_F(RichDrawTest, RunsAreRecordedAsTextCallsInTheirColours) {
  TDocument d(Tahoma());
  ReadRtf(d, std::string_view(R"({\rtf1{\colortbl;\red255\green0\blue0;}one \cf1 two\cf0\b  three})"));
  const TLayout l = TLayout::Make(d, 0, 0);
  HDC dc = CreateRecordingDC(300, 40, false);
  DrawLines(dc, d, l, 0, l.Lines.size(), {0, 0});
  std::vector<TGdiRecord> texts;
  // Calls without text are dropped, which leaves only the text runs.
  for (const TGdiRecord& r : GetRecordedCalls(dc))
    if (!r.Text.empty()) texts.push_back(r);
  DeleteDC(dc);
  // One call per run: the plain text, the red \cf1 run and the bold run after \cf0. The first
  // blank after \b only ends the control word, so the third run starts with the second blank.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].Text, u"one ");
  EXPECT_EQ(texts[1].Text, u"two");
  EXPECT_EQ(texts[1].TextColor, RGB(255, 0, 0));
  EXPECT_EQ(texts[2].Text, u" three");
  EXPECT_EQ(texts[2].TextColor, GetSysColor(COLOR_WINDOWTEXT));
  // The first recorded argument grows from run to run, which shows the runs are drawn in reading
  // order along the line.
  EXPECT_LT(texts[0].Args.at(0), texts[1].Args.at(0));
  EXPECT_LT(texts[1].Args.at(0), texts[2].Args.at(0));
  for (const TGdiRecord& r : texts) EXPECT_EQ(r.BkMode, TRANSPARENT) << "nothing filled behind the text";
}

TEST_F(RichDrawTest, TheBackgroundIsLeftExceptBehindBackgroundColours) {
  TDocument d(Tahoma());
  ReadRtf(d, std::string_view(R"({\rtf1{\colortbl;\red0\green0\blue255;}plain \cb1 marked})"));
  const TLayout l = TLayout::Make(d, 0, 0);
  TextCanvas c(200, 30);
  const COLORREF red = RGB(255, 0, 0);
  // The canvas is cleared to red, so any pixel the drawing fills shows up as another colour.
  c.Clear(red);
  DrawLines(c.dc, d, l, 0, l.Lines.size(), {0, 0});
  const std::set<COLORREF> colours = c.Colours();
  // Only three colours may remain: the untouched red, the black text and the blue \cb1 background
  // behind the marked run.
  EXPECT_EQ(colours, (std::set<COLORREF>{red, RGB(0, 0, 0), RGB(0, 0, 255)}));
  // Left of the marked run: no blue at all.
  const Integer markedAt = l.Lines[0].Pieces[1].X * 96 / kTwipsPerInch;
  for (int x = 0; x < markedAt - 1; ++x)
    for (int y = 0; y < 30; ++y) ASSERT_NE(GetPixel(c.dc, x, y), RGB(0, 0, 255)) << x << "," << y;
}

TEST_F(RichDrawTest, FormatRangeDrawsOnlyWholeLinesAndTellsWhereItStopped) {
  const TDocument d = Plain(u"one\r\ntwo\r\nthree\r\nfour");
  const TLayout l = TLayout::Make(d, 0, 0);
  ASSERT_EQ(l.Lines.size(), 4u);
  const Integer lineH = l.Lines[0].Height;
  // Room for two lines and a half.
  const TRect room{0, 0, 2000, lineH * 2 + lineH / 2};
  TextCanvas c(200, 100);
  // With two and a half lines of room, measuring alone (false) stops before the third line and
  // returns its first position, and the canvas stays blank.
  EXPECT_EQ(FormatRange(c.dc, d, l, room, false), l.Lines[2].Start);
  EXPECT_EQ(c.Ink(), RECT{}) << "measuring draws nothing";
  EXPECT_EQ(FormatRange(c.dc, d, l, room, true), l.Lines[2].Start);
  const RECT ink = c.Ink();
  EXPECT_GT(ink.Bottom, 0);
  // This is the height of two lines in pixels, rounded up: (lineH * 2 * 96 + 1439) / 1440. Ink may
  // reach the second line's last pixel but not the third line.
  EXPECT_LE(ink.Bottom, (lineH * 2 * 96 + kTwipsPerInch - 1) / kTwipsPerInch) << "no part of the third line";
  EXPECT_EQ(FormatRange(c.dc, d, l, TRect{0, 0, 2000, lineH * 10}, false), d.Length()) << "all of it fits";
  EXPECT_EQ(FormatRange(c.dc, d, l, TRect{0, 0, 2000, lineH / 2}, false), l.Lines[1].Start)
      << "not one line fits: the first is taken all the same";
}

}  // namespace
