// The markup renderer's layout on fixed metrics: every character 6 pixels
// wide (CJK 12), a font as high as its size + 5 (8 points: 13), so that
// line breaks, placement, anchors, hits and objects are exact numbers.
#include <gtest/gtest.h>

#include <random>

#include "gridlib/render/MarkupLayout.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/ImgList.h"
#include "tests/gridlib/render/MarkupReference.h"

using namespace render;

namespace {

// Characters from U+2E80 up count as wide. That takes in the CJK ranges and also every UTF-16
// surrogate half.
bool Wide(Char c) { return c >= 0x2E80; }

// One DrawRun call as recorded: its text, rectangle and colours, and the font that was set at that
// moment.
struct DrawnRun {
  String Text;
  TRect R;
  TColor Color, Background;
  TMarkupFont Font;
};

// A device with fixed metrics that records what the layout asks it to draw instead of drawing it.
// It has no canvas and reports no themes.
class FixedDevice : public TMarkupDevice {
 public:
  Integer Dpi = 96;
  TMarkupFont Font;
  std::vector<DrawnRun> Runs;
  std::vector<TRect> Fills;
  std::vector<TRect> Focus;
  std::vector<std::vector<TPoint>> Zigzags;
  std::vector<TRect> Lines;

  Integer DpiX() override { return Dpi; }
  Integer DpiY() override { return Dpi; }
  void SetFont(const TMarkupFont& F) override { Font = F; }
  // Text is Font.Size + 5 high whatever it holds: 13 at 8 points.
  Integer TextHeight(StringView) override { return Font.Size + 5; }
  // Low surrogates add nothing, so a pair counts once, through its high half. For example, U+20000
  // is D840 DC00, which gives 12 pixels.
  static Integer Width(StringView T) {
    Integer w = 0;
    for (Char c : T)
      if (c < 0xDC00 || c > 0xDFFF) w += Wide(c) ? 12 : 6;
    return w;
  }
  TSize MeasureRun(StringView T, const TRect& R, UINT Flags) override {
    Integer w = Width(T);
    // An ellipsis keeps whole characters and "..." (18 pixels).
    if ((Flags & DT_END_ELLIPSIS) && w > R.Width()) w = std::max<Integer>(0, (R.Width() - 18) / 6) * 6 + 18;
    // Empty text is 0 high, so empty runs add no height.
    return {w, T.empty() ? 0 : Font.Size + 5};
  }
  void DrawRun(StringView T, const TRect& R, UINT, TColor Color, TColor Background) override {
    Runs.push_back({String(T), R, Color, Background, Font});
  }
  void FillRect(const TRect& R, TColor) override { Fills.push_back(R); }
  void Line(Integer X1, Integer Y1, Integer X2, Integer Y2, TColor, Integer) override {
    Lines.push_back({X1, Y1, X2, Y2});
  }
  void Polyline(const std::vector<TPoint>& P, TColor) override { Zigzags.push_back(P); }
  void FocusRect(const TRect& R) override { Focus.push_back(R); }
  Integer PenWidth() override { return 1; }
  TCanvas* Canvas() override { return nullptr; }
  bool ThemesActive() override { return false; }

  String DrawnText() const {
    String s;
    for (const auto& r : Runs) s += r.Text + u"|";
    return s;
  }
};

// One layout run. The entry's default font is Tahoma at 8 points, black on white, so a line is 13
// high. Go sets the text and the rectangle and stores LayoutMarkup's result.
struct Layout {
  FixedDevice Device;
  TMarkupEntry Entry;
  TDrawMarkupParams P;
  bool Result = false;
  Layout() {
    Entry.Font.Name = u"Tahoma";
    Entry.Font.Size = 8;
    Entry.Font.Color = clBlack;
    Entry.EntryBackground = clWhite;
  }
  Layout& Go(const String& Text, TRect R = {0, 0, 200, 100}) {
    P.Text = Text;
    P.R = R;
    Result = LayoutMarkup(Device, Entry, P);
    return *this;
  }
  // The drawn runs as "text@left,bottom".
  std::vector<String> Placed() const {
    std::vector<String> out;
    // The left edge shows where a run starts, and the bottom shows which line it sits on.
    for (const auto& r : Device.Runs) out.push_back(r.Text + u"@" + IntToStr(r.R.Left) + u"," + IntToStr(r.R.Bottom));
    return out;
  }
};

// 5000 strings are built from entity fragments with a fixed seed, so any failure repeats. Each
// must come out of the single pass exactly as it does from replacing until nothing changes.
TEST(MarkupPreprocessing, OnePassGivesTheResultOfRepeatedReplacement) {
  std::mt19937 rng(5);
  const std::vector<String> pieces = {u"&",     u"amp;",  u"&amp;", u"&AMP;", u"quot;", u"&quot", u";",  u"a",
                                      u"eu",    u"ro;",   u"&euro", u"<#",    u">",     u"\r\n",  u"<",  u"&sect;",
                                      u"perm",  u"il;",   u"&Copy;", u"#"};
  for (int i = 0; i < 5000; ++i) {
    String s;
    const int n = std::uniform_int_distribution<int>(0, 10)(rng);
    for (int k = 0; k < n; ++k) s += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(rng)];
    ASSERT_EQ(PreprocessMarkup(s), PreprocessMarkupByRepeatedReplacement(s)) << StringToUtf8(s);
  }
  // Each round of replacement peels off one "amp;": the text becomes &amp;amp;quot;, then
  // &amp;quot;, then &quot;, and finally the quote.
  EXPECT_EQ(PreprocessMarkup(u"&amp;amp;amp;quot;"), u"\"");
}

// With no text nothing is drawn, but the height is still one line: 8 + 5 = 13.
TEST(MarkupLayout, EmptyTextIsOneLineOfGhHigh) {
  Layout l;
  l.Go(u"");
  EXPECT_EQ(l.P.XSize, 0);
  EXPECT_EQ(l.P.YSize, 13);
  EXPECT_TRUE(l.Device.Runs.empty());
}

TEST(MarkupLayout, EntitiesAreDrawnAsTheirCharacters) {
  Layout l;
  l.P.WordWrap = true;
  l.Go(u"a &amp; b &lt;c&gt;&nbsp;d");
  EXPECT_EQ(l.P.StripVal, u"a & b <c> d");
  // Wrap mode splits runs after spaces. &nbsp; becomes a space that does not split, so "<c> d"
  // stays one run.
  EXPECT_EQ(l.Device.DrawnText(), u"a |& |b |<c> d|");
  // The 11 characters of the plain text at 6 pixels each.
  EXPECT_EQ(l.P.XSize, 6 * 11);
}

TEST(MarkupLayout, RunsSitSideBySideAtTheLineBottom) {
  Layout l;
  l.Go(u"ab<B>cd</B>ef", {10, 20, 200, 100});
  // The first run starts 1 pixel in from the left edge at 10, and each two-letter run is 12 wide,
  // giving 11, 23 and 35. Every bottom is 20 + 13.
  EXPECT_EQ(l.Placed(), (std::vector<String>{u"ab@11,33", u"cd@23,33", u"ef@35,33"}));
  EXPECT_TRUE(l.Device.Runs[1].Font.Style.Contains(TFontStyle::fsBold));
  EXPECT_FALSE(l.Device.Runs[2].Font.Style.Contains(TFontStyle::fsBold));
}

TEST(MarkupLayout, WordWrapBreaksAtSpacesAndNeverInsideAWordSplitByATag) {
  struct Case {
    const char16_t* text;
    Integer width;
    std::vector<String> lines;  // the drawn runs of each line, joined
  };
  // First case: starting 1 pixel in, "aaa bbb " ends at 49, within 50, and "ccc" would go past it.
  const Case cases[] = {
      {u"aaa bbb ccc", 50, {u"aaa bbb ", u"ccc"}},
      // "bb<B>cc" is one word: never broken at the tag, it runs over.
      {u"aaa bb<B>cc</B> dd", 40, {u"aaa bbcc ", u"dd"}},
      // A word at least as wide as the line is taken where it stands.
      {u"a bbbbbbbbbbbb c", 40, {u"a bbbbbbbbbbbb ", u"c"}},
      // Spaces at the end of a line take no width.
      {u"aaaa bbbb", 31, {u"aaaa ", u"bbbb"}},
  };
  // Runs are grouped into lines by their bottom; a new bottom starts a new line.
  for (const Case& c : cases) {
    Layout l;
    l.P.WordWrap = true;
    l.Go(c.text, {0, 0, c.width, 200});
    std::vector<String> lines;
    Integer bottom = -1;
    for (const auto& r : l.Device.Runs) {
      if (r.R.Bottom != bottom) lines.emplace_back();
      bottom = r.R.Bottom;
      lines.back() += r.Text;
    }
    EXPECT_EQ(lines, c.lines) << StringToUtf8(c.text);
  }
}

TEST(MarkupLayout, WordWrapOffCutsOverflowWithAnEllipsisAndDropsTheRest) {
  Layout first;
  // A first run too wide for its line is cut and the text goes on.
  first.Go(u"abcdefghijklmnop<BR>xy", {0, 0, 32, 100});
  // The whole run goes to the device in a rectangle that ends at the line's right edge, 32.
  EXPECT_EQ(first.Device.DrawnText(), u"abcdefghijklmnop|xy|");
  EXPECT_EQ(first.Device.Runs[0].R.Right, 32);

  Layout later;
  // A later run that overflows is taken and everything after it goes, even
  // after a line break.
  later.Go(u"ab <B>cdefghijkl</B> mn<BR>next", {0, 0, 32, 100});
  // "ab " fills 19 pixels and "cdefghijkl" needs 60 more. That run is still drawn, but " mn" and
  // the line after the break are not, and the plain text stops at the same point.
  EXPECT_EQ(later.Device.DrawnText(), u"ab |cdefghijkl|");
  EXPECT_EQ(later.P.StripVal, u"ab cdefghijkl");
}

TEST(MarkupLayout, ParagraphAlignmentPlacesTheWholeLineAndTheFollowingOnes) {
  Layout l;
  l.Go(u"ab<P ALIGN=\"RIGHT\">cd<BR>ef", {0, 0, 101, 100});
  // ALIGN places the whole line it appears on, so "abcd" (24 pixels) ends at 101 and starts at 101
  // - 24 = 77. "ef" on the next line stays right-aligned: 101 - 12 = 89, with its bottom at 26.
  EXPECT_EQ(l.Placed(), (std::vector<String>{u"ab@77,13", u"cd@89,13", u"ef@89,26"}));

  Layout c;
  c.Go(u"<P align=\"center\" indent=\"5x\">ab", {0, 0, 101, 100});
  // Free space 100 - 12 = 88: half of it, then the indent.
  EXPECT_EQ(c.Placed(), (std::vector<String>{u"ab@50,13"}));
}

TEST(MarkupLayout, HiddenTextTakesNoPlaceButIsPlainText) {
  Layout l;
  // Z hides its text. "d" lands on the second line because the hidden BR still breaks the line,
  // and the plain text keeps the hidden part with \r for that break.
  l.Go(u"a<Z>bb<BR>cc</Z>d");
  EXPECT_EQ(l.Device.DrawnText(), u"a|d|");
  EXPECT_EQ(l.P.StripVal, u"abb\rccd");
  EXPECT_EQ(l.Placed()[1], u"d@1,26");
}

TEST(MarkupLayout, ListItemsIndentAndASecondOneStartsANewLine) {
  Layout l;
  l.Go(u"<UL><LI>a<LI>b</UL>");
  // <UL> ends its (empty) line; each item has its bullet ("Symbol", odd
  // levels a filled bullet) and its text 12 pixels further.
  ASSERT_EQ(l.Device.Runs.size(), 4u);
  // The first run is the bullet character in the Symbol face.
  EXPECT_EQ(l.Device.Runs[0].Text, String(1, Char(0xB7)));
  EXPECT_EQ(l.Device.Runs[0].Font.Name, u"Symbol");
  // "a" sits on the second line, 1 + 12 = 13 in, and "b" sits on the third.
  EXPECT_EQ(l.Placed()[1], u"a@13,26");
  EXPECT_EQ(l.Placed()[3], u"b@13,39");
}

TEST(MarkupLayout, SubscriptAndSuperscriptRaiseTheLineByAQuarter) {
  Layout l;
  l.Go(u"a<SUB>b</SUB><SUP>c</SUP>");
  // Extras of 13 / 4 = 3 below and above: line 13 + 3 + 3 high; the base
  // text sits 3 above its bottom, the subscript at it, the superscript 3
  // higher again.
  EXPECT_EQ(l.P.YSize, 19);
  // "a" is at 1 with its bottom at 13 + 3 = 16, "b" is at 7 on the line's bottom 19, and "c" is at
  // 13 with its bottom at 19 - 6 = 13.
  EXPECT_EQ(l.Placed(), (std::vector<String>{u"a@1,16", u"b@7,19", u"c@13,13"}));
}

TEST(MarkupLayout, FontTagsChangeFaceSizeAndColourUntilTheirEnd) {
  Layout l;
  // The last tag opens a quote that it never closes.
  l.Go(u"<FONT face=\"Arial\" size=\"5\" color=\"clRed\" bgcolor=\"#00FF00\">a</FONT>b<FONT SIZE=\"22>c");
  ASSERT_EQ(l.Device.Runs.size(), 3u);
  // The face name is taken upper-cased. clRed arrives as 0x0000FF, with red in the low byte of a
  // TColor, and "#00FF00" arrives as 0x00FF00.
  EXPECT_EQ(l.Device.Runs[0].Font.Name, u"ARIAL");
  EXPECT_EQ(l.Device.Runs[0].Font.Size, 16);
  EXPECT_EQ(l.Device.Runs[0].Color, 0x0000FF);
  EXPECT_EQ(l.Device.Runs[0].Background, 0x00FF00);
  // After </FONT> the entry's face returns and the run has no background.
  EXPECT_EQ(l.Device.Runs[1].Font.Name, u"Tahoma");
  EXPECT_EQ(l.Device.Runs[1].Background, clNone);
  EXPECT_EQ(l.Device.Runs[2].Font.Size, 22);  // the closing quote may be missing

  Layout selected;
  // With Selected, neither the font-tag colour nor the link colour is used: both runs come out
  // black, which is the entry's colour here.
  selected.P.Selected = true;
  selected.Go(u"<FONT color=\"clRed\">a</FONT><A href=\"x\">b</A>");
  EXPECT_EQ(selected.Device.Runs[0].Color, clBlack);
  EXPECT_EQ(selected.Device.Runs[1].Color, clBlack);

  Layout huge;
  huge.Go(u"<FONT size=\"99999999999\">a");
  // An oversized size is capped at 1000.
  EXPECT_EQ(huge.Device.Runs[0].Font.Size, 1000);
}

TEST(MarkupLayout, AnchorsAreCountedColouredAndUnderlined) {
  Layout l;
  l.Go(u"<A href=\"one\" title=\"Tip\">a</A> <A HREF=\"two\">b</A>");
  // Both anchors are counted, and AnchorHint holds the title of the one anchor that has a title.
  EXPECT_EQ(l.P.HyperLinks, 2);
  EXPECT_EQ(l.P.AnchorHint, u"Tip");
  EXPECT_EQ(l.Device.Runs[0].Color, 0x00FF0000);
  EXPECT_TRUE(l.Device.Runs[0].Font.Style.Contains(TFontStyle::fsUnderline));
  // Runs[1] is the space between the anchors, drawn plain black and not underlined.
  EXPECT_EQ(l.Device.Runs[1].Color, clBlack);
  EXPECT_FALSE(l.Device.Runs[1].Font.Style.Contains(TFontStyle::fsUnderline));

  // With HoverStyle, only the hovered link, the second one here, is underlined and takes
  // HoverFontColor; the other link loses its underline.
  Layout hover;
  hover.P.HoverStyle = true;
  hover.P.HoverLink = 2;
  hover.P.HoverFontColor = clGreen;
  hover.Go(u"<A href=\"one\">a</A> <A href=\"two\">b</A>");
  EXPECT_FALSE(hover.Device.Runs[0].Font.Style.Contains(TFontStyle::fsUnderline));
  EXPECT_TRUE(hover.Device.Runs[2].Font.Style.Contains(TFontStyle::fsUnderline));
  EXPECT_EQ(hover.Device.Runs[2].Color, clGreen);
}

TEST(MarkupLayout, HitTestsFindTheAnchorUnderThePointAcrossLines) {
  // "xx " then the anchor "aaaa bbbb" wrapped onto the second line.
  const String text = u"xx <A href=\"go\">aaaa bbbb</A> yy";
  struct Case {
    TPoint point;
    bool hit;
    Integer link;
  };
  const Case cases[] = {{{25, 8}, true, 1},    // "aaaa" on line 1
                        {{10, 20}, true, 1},   // "bbbb" on line 2
                        {{5, 8}, false, -1},   // "xx"
                        {{40, 20}, false, 1},  // "yy": the anchor above is still reported
                        {{25, 40}, false, 1}}; // below the text
  for (const Case& c : cases) {
    Layout l;
    l.P.WordWrap = true;
    l.P.CheckHotSpot = true;
    l.P.XPos = c.point.X;
    l.P.YPos = c.point.Y;
    l.Go(text, {0, 0, 50, 100});
    EXPECT_EQ(l.Result, c.hit) << c.point.X << "," << c.point.Y;
    if (c.hit) {
      EXPECT_EQ(l.P.AnchorVal, u"go");
    }
    // MouseLink is -1 for the point before the anchor and 1 for every point at or after it,
    // whether or not it hits.
    EXPECT_EQ(l.P.MouseLink, c.link) << c.point.X << "," << c.point.Y;
    EXPECT_TRUE(l.Device.Runs.empty());  // hit-testing draws nothing
  }
}

TEST(MarkupLayout, TheFocusedAnchorGetsItsFocusRectangleOnEachLine) {
  Layout l;
  l.P.WordWrap = true;
  // FocusLink 0 selects the first anchor.
  l.P.FocusLink = 0;
  l.Go(u"<A href=\"f\">aaaa bbbb</A>", {0, 0, 40, 100});
  EXPECT_EQ(l.P.FocusAnchor, u"f");
  // The anchor wraps at width 40, so it gets one focus rectangle on each of its two lines: the
  // first starts at 0 and the second ends at 26.
  ASSERT_EQ(l.Device.Focus.size(), 2u);
  EXPECT_EQ(l.Device.Focus[0].Top, 0);
  EXPECT_EQ(l.Device.Focus[1].Bottom, 26);
}

TEST(MarkupLayout, ControlsMakeLinesAtLeast23HighAndAreFoundById) {
  Layout l;
  l.Go(u"a<CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"x\" WIDTH=\"40\">b");
  EXPECT_EQ(l.P.YSize, 23);
  EXPECT_EQ(l.Placed()[1], u"b@47,23");

  Layout button;
  button.Go(u"<CONTROL TYPE=\"BUTTON\" ID=\"b1\" VALUE=\"Go\" WIDTH=\"40\">");
  EXPECT_EQ(button.P.YSize, 25);

  Layout byId;
  byId.P.CheckHotSpot = true;
  byId.P.CID = u"c2";
  // The point lies off the text, so only the ID c2 can produce the hit.
  byId.P.XPos = byId.P.YPos = -50;
  byId.Go(u"<CONTROL TYPE=\"EDIT\" ID=\"c1\" VALUE=\"a\" WIDTH=\"30\"><CONTROL TYPE=\"combo\" ID=\"c2\" VALUE=\"b&amp;c\" "
          u"WIDTH=\"50\">");
  EXPECT_TRUE(byId.Result);
  EXPECT_EQ(byId.P.AnchorVal, u"ctrl");
  // The type is reported upper-cased, and the value with its entity decoded.
  EXPECT_EQ(byId.P.CT, u"COMBO");
  EXPECT_EQ(byId.P.CV, u"b&c");
  // c1 runs from 1 to 31, and c2 runs from 31 for its 50 pixels; its box is 25 high.
  EXPECT_EQ(byId.P.CtrlRect, Rect(31, 0, 81, 25));

  Layout byPoint;
  byPoint.P.CheckHotSpot = true;
  byPoint.P.XPos = 10;
  byPoint.P.YPos = 5;
  byPoint.Go(u"<CONTROL TYPE=\"CHECK\" ID=\"k\" VALUE=\"TRUE\" WIDTH=\"99\">");
  EXPECT_TRUE(byPoint.Result);
  EXPECT_EQ(byPoint.P.CID, u"k");
  // A check box is 16 wide whatever WIDTH says, and a hit by point fills CID with the control's
  // ID.
  EXPECT_EQ(byPoint.P.CtrlRect.Width(), 16);

  // A WIDTH that is not a number makes no control (it used to take the
  // previous control's box).
  Layout bad;
  bad.Go(u"<CONTROL TYPE=\"EDIT\" ID=\"a\" WIDTH=\"40\"><CONTROL TYPE=\"EDIT\" ID=\"b\" WIDTH=\"wide\">z");
  // Only the first control takes room, from 1 to 41, so "z" starts at 41.
  EXPECT_EQ(bad.Placed().back(), u"z@41,23");
}

TEST(MarkupLayout, PicturesFromTheImageListScaleWithTheResolution) {
  TCustomImageList images(16, 16);
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(16, 16);
  images.Add(bmp.get(), nullptr);
  struct Case {
    const char16_t* src;
    Integer dpi;
    Integer width;
  };
  const Case cases[] = {{u"idx:0", 96, 16}, {u"IDX:0", 192, 32}, {u"IDX:1", 96, 0},
                        {u"IDX:-1", 96, 0}, {u"IDX:x", 96, 0},   {u"IDX:", 96, 0}};
  for (const Case& c : cases) {
    Layout l;
    l.P.Images = &images;
    l.Device.Dpi = c.dpi;
    l.Go(String(u"<IMG src=\"") + c.src + u"\">a");
    // The expected width is the picture's width plus 6 for "a". An index outside the list, a
    // negative one, one that is not a number, or a missing one gives no picture.
    EXPECT_EQ(l.P.XSize, c.width + 6) << StringToUtf8(c.src) << " at " << c.dpi;
    // The line is as high as the picture, or 13 when that is taller.
    EXPECT_EQ(l.P.YSize, std::max(13, c.width)) << StringToUtf8(c.src);
  }
}

TEST(MarkupLayout, ChineseWrapsBetweenCharactersButNotBeforeClosingPunctuation) {
  // 10 characters of 12 pixels on lines of 61 pixels: at most 4 a line (the
  // first line starts 1 pixel in), and "，" or "。" never starts a line.
  Layout l;
  l.P.WordWrap = true;
  l.Go(u"你好世界，這是一個測試。再見", {0, 0, 61, 200});
  std::vector<String> lines;
  Integer bottom = -1;
  for (const auto& r : l.Device.Runs) {
    if (r.R.Bottom != bottom) lines.emplace_back();
    bottom = r.R.Bottom;
    lines.back() += r.Text;
  }
  ASSERT_GE(lines.size(), 3u);
  String joined;
  for (const String& line : lines) {
    // The bound allows one character over 60, which leaves room for punctuation kept at the end of
    // a line.
    EXPECT_LE(FixedDevice::Width(line), 60 + 12) << StringToUtf8(line);
    EXPECT_NE(line[0], u'，');
    EXPECT_NE(line[0], u'。');
    joined += line;
  }
  // The breaking loses nothing and reorders nothing.
  EXPECT_EQ(joined, u"你好世界，這是一個測試。再見");

  // Latin text keeps its old layout: no break inside a word.
  Layout latin;
  latin.P.WordWrap = true;
  latin.Go(u"abcdefghijkl", {0, 0, 31, 200});
  // One 72-pixel word in a 31-pixel line is drawn whole as a single run.
  EXPECT_EQ(latin.Device.DrawnText(), u"abcdefghijkl|");
}

TEST(MarkupLayout, SurrogatePairsStayWhole) {
  Layout l;
  l.P.WordWrap = true;
  // Each of these characters is a surrogate pair 12 pixels wide. No run may begin with a low half
  // or end with a high half.
  const String text = u"\U00020000\U00020001\U00020002\U00020003";
  l.Go(text, {0, 0, 20, 200});
  String joined;
  for (const auto& r : l.Device.Runs) {
    ASSERT_FALSE(r.Text.empty());
    EXPECT_FALSE(r.Text.front() >= 0xDC00 && r.Text.front() <= 0xDFFF);
    EXPECT_FALSE(r.Text.back() >= 0xD800 && r.Text.back() <= 0xDBFF);
    joined += r.Text;
  }
  EXPECT_EQ(joined, text);
}

TEST(MarkupLayout, DrawingStopsAtTheBottomUnlessMeasuring) {
  const String text = u"1<BR>2<BR>3<BR>4<BR>5";
  Layout drawn;
  drawn.Go(text, {0, 0, 100, 30});
  // Lines end at 13 and 26. The third would end at 39, past the bottom at 30, so drawing stops
  // after two lines.
  EXPECT_EQ(drawn.Device.DrawnText(), u"1|2|");
  Layout measured;
  measured.P.CheckHeight = true;
  measured.Go(text, {0, 0, 100, 30});
  // Measuring goes on past the bottom: 5 lines of 13 give 65. The plain text holds every line, and
  // nothing is drawn.
  EXPECT_EQ(measured.P.YSize, 65);
  EXPECT_EQ(measured.P.StripVal, u"1\r2\r3\r4\r5");
  EXPECT_TRUE(measured.Device.Runs.empty());
}

TEST(MarkupLayout, ErrorMarksZigzagUnderTheirRuns) {
  Layout l;
  l.Go(u"a<E>bcd</E>", {3, 0, 100, 50});
  ASSERT_EQ(l.Device.Zigzags.size(), 1u);
  const auto& z = l.Device.Zigzags[0];
  // The run "bcd" starts at 3 + 1 + 6 = 10.
  EXPECT_EQ(z.front().X, 10);  // the run's left (10) rounded to even
  // The zigzag spans at least the run's 18-pixel width, and each point steps 2 pixels up or down.
  EXPECT_GE(z.back().X, 10 + 18);
  for (std::size_t i = 1; i < z.size(); ++i) EXPECT_EQ(std::abs(z[i].Y - z[i - 1].Y), 2);
}

TEST(MarkupLayout, EveryLineConsumesMarkupInAnyRectangle) {
  const char16_t* texts[] = {u"<IMG src=\"IDX:0\" width=\"50\" height=\"50\">x y z", u"abc def <B>ghi</B>",
                             u"<IND x=\"100\">a b", u"<LI><LI><LI>"};
  // The rectangles are empty, inverted, 1 pixel wide and of negative width. Each text must still
  // give a positive height, which needs every line to take some markup so that the layout reaches
  // the end.
  for (const TRect& r : {Rect(0, 0, 0, 0), Rect(10, 10, 5, 5), Rect(0, 0, 1, 1000), Rect(0, 0, -50, 1000)})
    for (const char16_t* t : texts) {
      Layout l;
      l.P.WordWrap = true;
      l.P.CheckHeight = true;
      l.Go(t, r);
      EXPECT_GT(l.P.YSize, 0);
    }
}

}  // namespace
