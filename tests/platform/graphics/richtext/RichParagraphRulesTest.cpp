// Paragraph formats in the layout: space before and after, the six line
// rules, and bullets and numbers in the room before the text (the hanging
// indent when there is one), counted along a list and drawn on the first
// line's baseline.
#include <gtest/gtest.h>

#include "platform/graphics/GdiText.h"
#include "platform/graphics/RichText.h"

using namespace gdi::rich;

namespace {

TCharFormat Tahoma() {
  TCharFormat f;
  f.Face = u"Tahoma";
  f.Size = 195;
  return f;
}

TDocument Plain(StringView Text) {
  TDocument d(Tahoma());
  d.SetPlainText(Text);
  return d;
}

// Every paragraph of D given Fields of F.
void SetAll(TDocument& D, const TParaFormat& F, TParaFields Fields) { D.ApplyParaFormat(0, D.Length(), F, Fields); }

TEST(RichParagraphRules, LineRulesSetEachLinesRoomAndPutTheExtraAboveTheText) {
  const TDocument single = Plain(u"one\r\ntwo");
  const Integer h = TLayout::Make(single, 0, 0).Lines[0].Height;
  ASSERT_GT(h, 100);
  struct Case {
    TLineRule rule;
    Integer spacing;
    Integer height;
  };
  const Case cases[] = {
      {TLineRule::Single, 0, h},          {TLineRule::OneAndHalf, 0, h * 3 / 2},
      {TLineRule::Double, 0, h * 2},      {TLineRule::AtLeast, h + 100, h + 100},
      {TLineRule::AtLeast, h - 100, h},   {TLineRule::Exactly, h + 40, h + 40},
      {TLineRule::Exactly, h - 60, h - 60},  // lower than the text: it rises above the line
      {TLineRule::Multiple, 30, h * 3 / 2},  {TLineRule::Multiple, 60, h * 3},
  };
  for (const Case& c : cases) {
    TDocument d = Plain(u"one\r\ntwo");
    TParaFormat f;
    f.LineRule = c.rule;
    f.LineSpacing = c.spacing;
    SetAll(d, f, TParaFields{TParaField::LineSpacing});
    const TLayout l = TLayout::Make(d, 0, 0);
    ASSERT_EQ(l.Lines.size(), 2u);
    for (const TLine& line : l.Lines) {
      EXPECT_EQ(line.Height, c.height) << static_cast<int>(c.rule) << " " << c.spacing;
      EXPECT_EQ(line.TextHeight, h);
      EXPECT_EQ(line.TextTop, c.height - h) << "the extra room is above the text";
      EXPECT_EQ(line.Ascent - line.TextTop, TLayout::Make(single, 0, 0).Lines[0].Ascent);
    }
    EXPECT_EQ(l.Lines[1].Top, c.height);
    EXPECT_EQ(l.CaretPoint(l.Lines[1].Start).Y, c.height + c.height - h) << "the caret stands at the text";
  }
}

TEST(RichParagraphRules, SpaceBeforeAndAfterSeparateParagraphsNotTheirLines) {
  TDocument d = Plain(u"first paragraph wraps onto lines\r\nsecond");
  const TLayout plain = TLayout::Make(d, 1500, 1500);
  TParaFormat f;
  f.SpaceBefore = 120;
  f.SpaceAfter = 240;
  SetAll(d, f, TParaFields{TParaField::SpaceBefore, TParaField::SpaceAfter});
  const TLayout l = TLayout::Make(d, 1500, 1500);
  ASSERT_EQ(l.Lines.size(), plain.Lines.size());
  ASSERT_GE(l.Lines.size(), 3u);
  const std::size_t last = l.Lines.size() - 1;  // the second paragraph's line
  for (std::size_t i = 0; i < l.Lines.size(); ++i) {
    const bool first = i == 0 || i == last, end = i == last - 1 || i == last;
    EXPECT_EQ(l.Lines[i].TextTop, first ? 120 : 0) << i;
    EXPECT_EQ(l.Lines[i].Height, plain.Lines[i].Height + (first ? 120 : 0) + (end ? 240 : 0)) << i;
  }
  EXPECT_EQ(l.Lines[last].Top, l.Lines[last - 1].Top + l.Lines[last - 1].Height);
  EXPECT_EQ(l.Height(), plain.Height() + 2 * (120 + 240));
  // A layout that starts inside a paragraph has no space before there.
  const TLayout inside = TLayout::Make(d, 1500, 1500, l.Lines[1].Start);
  EXPECT_EQ(inside.Lines[0].TextTop, 0);
}

// The markers of a document's lines, and where each first line's text
// starts (twips from the layout's left).
struct TMarked {
  String Marker;
  Integer MarkerX, TextX;
  friend bool operator==(const TMarked&, const TMarked&) = default;
};
std::vector<TMarked> Markers(const TLayout& L) {
  std::vector<TMarked> out;
  for (const TLine& line : L.Lines) out.push_back({line.Marker.Text, line.Marker.X, line.Left});
  return out;
}

TEST(RichParagraphRules, NumbersCountAlongAListAndStandInTheHangingIndent) {
  TDocument d = Plain(u"one\r\ntwo\r\nthree\r\nplain\r\nfour\r\nfive");
  TParaFormat f;
  f.LeftIndent = 720;
  f.FirstIndent = -360;
  f.Numbering = TNumbering::Arabic;
  f.NumberingStyle = kNumberPeriod;
  f.NumberingStart = 1;
  SetAll(d, f, kAllParaFields);
  // The fourth paragraph is not numbered: the list starts again after it.
  TParaFormat none;
  d.ApplyParaFormat(d.ParagraphStart(3), d.ParagraphStart(3), none, TParaFields{TParaField::Numbering});
  // The second one is centred: another format, the same list.
  TParaFormat centred;
  centred.Align = TParaAlign::Center;
  d.ApplyParaFormat(d.ParagraphStart(1), d.ParagraphStart(1), centred, TParaFields{TParaField::Align});
  const TLayout l = TLayout::Make(d, 0, 0);
  ASSERT_EQ(l.Lines.size(), 6u);
  const std::vector<String> expected{u"1.", u"2.", u"3.", u"", u"1.", u"2."};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(l.Lines[i].Marker.Text, expected[i]) << i;
    if (i != 3 && i != 1) {
      EXPECT_EQ(l.Lines[i].Marker.X, 360) << "at the first line's indent";
      EXPECT_EQ(l.Lines[i].Left, 720) << "the text at the indent";
    }
  }
  // Laid out from the fifth paragraph on, the count is the same.
  const TLayout tail = TLayout::Make(d, 0, 0, d.ParagraphStart(5));
  EXPECT_EQ(tail.Lines[0].Marker.Text, u"2.");
  // Laid out from inside a paragraph, its first line there has no marker.
  EXPECT_EQ(TLayout::Make(d, 0, 0, d.ParagraphStart(2) + 1).Lines[0].Marker.Text, u"");
}

TEST(RichParagraphRules, AMarkerWithoutHangingRoomPushesTheTextToTheNextTabStop) {
  struct Case {
    Integer left, first, tab;
    TNumbering kind;
    Word style;
    TMarked marked;
  };
  const Case cases[] = {
      {720, -360, 0, TNumbering::Bullet, kNumberPeriod, {u"\u2022", 360, 720}},
      {0, 0, 0, TNumbering::Bullet, kNumberPeriod, {u"\u2022", 0, 720}},            // no hanging room
      {1440, 0, 0, TNumbering::UpperRoman, kNumberParens, {u"(I)", 1440, 2160}},  // nor here
      {720, -700, 0, TNumbering::LowerLetter, kNumberParen, {u"a)", 20, 720}},
      {720, -360, 600, TNumbering::Arabic, kNumberPlain, {u"1", 360, 1440}},  // the gap asked for passes the indent
  };
  for (const Case& c : cases) {
    TDocument d = Plain(u"text");
    TParaFormat f;
    f.LeftIndent = c.left;
    f.FirstIndent = c.first;
    f.Numbering = c.kind;
    f.NumberingStyle = c.style;
    f.NumberingTab = c.tab;
    SetAll(d, f, kAllParaFields);
    EXPECT_EQ(Markers(TLayout::Make(d, 0, 0)), std::vector<TMarked>{c.marked}) << StringToUtf8(c.marked.Marker);
  }
}

TEST(RichParagraphRules, MarkersAreDrawnOnTheFirstLinesBaselineLeftOfTheText) {
  TDocument d = Plain(u"alpha beta gamma delta epsilon\r\nsecond");
  TParaFormat f;
  f.LeftIndent = 720;
  f.FirstIndent = -360;
  f.Numbering = TNumbering::Bullet;
  SetAll(d, f, kAllParaFields);
  const TLayout l = TLayout::Make(d, 2500, 2500);
  ASSERT_GE(l.Lines.size(), 3u);
  HDC dc = CreateRecordingDC(400, 200, false);
  DrawLines(dc, d, l, 0, l.Lines.size(), {0, 0});
  std::vector<TGdiRecord> texts;
  for (const TGdiRecord& r : GetRecordedCalls(dc))
    if (r.Call == "ExtTextOutW") texts.push_back(r);
  DeleteDC(dc);
  // A bullet, then the text of the first paragraph's lines, a bullet,
  // the second paragraph.
  std::vector<String> drawn;
  for (const TGdiRecord& r : texts) drawn.push_back(r.Text);
  ASSERT_EQ(drawn.front(), u"\u2022");
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), String(u"\u2022")), 2);
  EXPECT_EQ(texts[0].Args.at(0), 360 * 96 / kTwipsPerInch) << "at the first line's indent";
  EXPECT_EQ(texts[0].Args.at(1), texts[1].Args.at(1)) << "on the text's baseline";
  EXPECT_EQ(texts[1].Args.at(0), 720 * 96 / kTwipsPerInch);
}

}  // namespace
