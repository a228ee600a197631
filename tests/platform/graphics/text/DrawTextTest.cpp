// DrawText/DrawTextEx: line breaking, measuring, alignment, ellipsis,
// prefixes, tabs, clipping and mapped units.
#include "TextTestUtil.h"

namespace {

class DrawTextTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    c_.Use("Tahoma", -13);
    lineH_ = c_.Metrics().tmHeight;
  }
  int W(const String& s) { return c_.Extent(s).cx; }
  int W(const char* s) { return W(U(s)); }
  int Widest(const std::vector<String>& lines) {
    int w = 0;
    for (const String& l : lines) w = std::max(w, W(l));
    return w;
  }
  // The pixels of lines written with TextOut at the given places.
  std::vector<COLORREF> Lines(const std::vector<std::pair<POINT, String>>& lines) {
    TextCanvas t(c_.Width(), c_.Height());
    t.Use("Tahoma", -13);
    for (const auto& l : lines) t.Out(l.first.X, l.first.Y, l.second);
    return t.Pixels();
  }

  TextCanvas c_{240, 120};
  int lineH_ = 0;
};

std::vector<String> Split(const char* lines) {
  std::vector<String> out;
  String s = U(lines), cur;
  for (Char ch : s) {
    if (ch == u'|') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(ch);
    }
  }
  out.push_back(cur);
  return out;
}

TEST_F(DrawTextTest, CalcRectBreaksLines) {
  struct Case {
    const char* text;
    UINT format;
    const char* limitText;  // the rectangle is as wide as this text
    int limitExtra;
    const char* lines;      // expected lines, separated by '|'
  } cases[] = {
      {"Hello", DT_SINGLELINE, "Hello world", 0, "Hello"},
      {"Hello world", DT_SINGLELINE, "Hello", 0, "Hello world"},  // no breaking, no cutting
      {"a\r\nbb\nccc\rdddd", 0, "a", 0, "a|bb|ccc|dddd"},
      {"one\r\n", 0, "one", 0, "one"},  // a final line break starts no line
      {"one\r\n\r\ntwo", 0, "one", 0, "one||two"},
      {"one\r\ntwo", DT_SINGLELINE, "one", 0, "onetwo"},  // breaks take no room on one line
      {"aaa bbb ccc", DT_WORDBREAK, "aaa bbb", 0, "aaa bbb|ccc"},
      {"aaa aaa aaa", DT_WORDBREAK, "aaa aaa", -1, "aaa|aaa|aaa"},
      {"aaa   bbb", DT_WORDBREAK, "aaa", 0, "aaa|bbb"},  // spaces hang at the break
      {"  aaa", DT_WORDBREAK, "  aaa", 0, "  aaa"},     // leading spaces stay
      {"abcdefgh", DT_WORDBREAK, "abc", 0, "abc|def|gh"},
      {"a abcdefgh", DT_WORDBREAK, "abc", 0, "a|abc|def|gh"},
      {"aaa aaa\r\naaa aaa", DT_WORDBREAK, "aaa aaa", -1, "aaa|aaa|aaa|aaa"},
      {"中文字型測試", DT_WORDBREAK, "中文字", 0, "中文字|型測試"},
      {"中文字，型", DT_WORDBREAK, "中文字", 0, "中文|字，型"},   // no comma starts a line
      {"「中文」字型", DT_WORDBREAK, "「中文", 0, "「中|文」字|型"},  // nor ends with an opening mark
      {"ABC中文", DT_WORDBREAK, "ABC中", 0, "ABC中|文"},
      {"x", DT_WORDBREAK, "", 0, "x"},  // at least one character a line
      {"&File", DT_SINGLELINE, "File", 0, "File"},
      {"a&&b", DT_SINGLELINE, "a&b", 0, "a&b"},
      {"x&", DT_SINGLELINE, "x", 0, "x"},
      {"&File", DT_SINGLELINE | DT_NOPREFIX, "File", 0, "&File"},
      {"tab\tx", DT_SINGLELINE, "tab", 0, "tabx"},  // an unexpanded tab takes no room
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    const int limit = W(k.limitText) + k.limitExtra;
    RECT r{10, 20, 10 + limit, 25};
    const int h = DrawTextW(c_.dc, U(k.text).c_str(), -1, &r, k.format | DT_CALCRECT);
    std::vector<String> lines = Split(k.lines);
    EXPECT_EQ(h, lineH_ * static_cast<int>(lines.size()));
    EXPECT_EQ(r.Left, 10);
    EXPECT_EQ(r.Top, 20);
    EXPECT_EQ(r.Right, 10 + Widest(lines));
    EXPECT_EQ(r.Bottom, 20 + h);
    EXPECT_EQ(c_.Colours(), std::set<COLORREF>{0xFFFFFF});  // measuring draws nothing
  }
}

TEST_F(DrawTextTest, DrawsTheLinesItMeasures) {
  const std::vector<String> lines = Split("The lines of|this text is|中文字型 ok");
  const String text = lines[0] + u" " + lines[1] + u" " + lines[2];
  const int limit = Widest(lines);
  // The next word never fits on a line.
  ASSERT_GT(W(lines[0] + u" t"), limit);
  ASSERT_GT(W(lines[1] + U(" 中")), limit);
  const RECT cell{20, 5, 20 + limit, 115};
  for (UINT align : {DT_LEFT, DT_CENTER, DT_RIGHT}) {
    SCOPED_TRACE(align);
    c_.Clear();
    RECT r = cell;
    EXPECT_EQ(DrawTextW(c_.dc, text.c_str(), -1, &r, DT_WORDBREAK | align), 3 * lineH_);
    std::vector<std::pair<POINT, String>> expect;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int w = W(lines[i]);
      const int x = align == DT_LEFT    ? cell.Left
                    : align == DT_RIGHT ? cell.Right - w
                                        : cell.Left + (cell.Right - cell.Left - w) / 2;
      expect.push_back({POINT{x, cell.Top + static_cast<int>(i) * lineH_}, lines[i]});
    }
    EXPECT_EQ(c_.Pixels(), Lines(expect));
  }
}

TEST_F(DrawTextTest, SingleLineVerticalPlacement) {
  const RECT cell{10, 10, 110, 50};
  const int h = cell.Bottom - cell.Top, w = W("Cell");
  struct Case {
    UINT format;
    int x, y;
    int result;
  } cases[] = {
      {DT_SINGLELINE, 10, 10, lineH_},
      {DT_SINGLELINE | DT_VCENTER | DT_CENTER, 10 + (100 - w) / 2, 10 + (h - lineH_) / 2, (h - lineH_) / 2 + lineH_},
      {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 110 - w, 50 - lineH_, h},
      // Vertical placement is for single lines only.
      {DT_VCENTER, 10, 10, lineH_},
      {DT_BOTTOM | DT_WORDBREAK, 10, 10, lineH_},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.format);
    c_.Clear();
    EXPECT_EQ(c_.Draw(u"Cell", cell, k.format), k.result);
    EXPECT_EQ(c_.Pixels(), Lines({{POINT{k.x, k.y}, u"Cell"}}));
  }
}

TEST_F(DrawTextTest, EndEllipsis) {
  const String text = U("This text is far too long for the cell");
  const int limit = W("This text is f");
  const int dots = W("...");
  String kept;
  for (std::size_t n = 0; n <= text.size(); ++n)
    if (W(text.substr(0, n)) + dots <= limit) kept = text.substr(0, n);
  const RECT cell{10, 10, 10 + limit, 40};
  RECT r = cell;
  DrawTextW(c_.dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_EQ(r.Right - r.Left, W(kept) + dots);
  EXPECT_LE(r.Right, cell.Right);
  c_.Draw(text, cell, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_EQ(c_.Pixels(), Lines({{POINT{10, 10}, kept + u"..."}}));
  // Text that fits keeps every character.
  c_.Clear();
  c_.Draw(u"Short", cell, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_EQ(c_.Pixels(), Lines({{POINT{10, 10}, u"Short"}}));
  // Each line of several is cut on its own.
  c_.Clear();
  c_.Draw(text + u"\r\nShort", RECT{10, 10, 10 + limit, 60}, DT_END_ELLIPSIS);
  EXPECT_EQ(c_.Pixels(), Lines({{POINT{10, 10}, kept + u"..."}, {POINT{10, 10 + lineH_}, u"Short"}}));
}

TEST_F(DrawTextTest, EditControlHidesPartlyVisibleLines) {
  const String text = u"aaa bbb ccc ddd";
  const int limit = W("aaa");
  const RECT cell{10, 10, 10 + limit, 10 + lineH_ * 5 / 2};
  // Without DT_EDITCONTROL the third line shows its top half.
  EXPECT_EQ(c_.Draw(text, cell, DT_WORDBREAK), 4 * lineH_);
  RECT ink = c_.Ink();
  EXPECT_GT(ink.Bottom, 10 + 2 * lineH_);
  EXPECT_LE(ink.Bottom, cell.Bottom);
  c_.Clear();
  EXPECT_EQ(c_.Draw(text, cell, DT_WORDBREAK | DT_EDITCONTROL), 2 * lineH_);
  EXPECT_EQ(c_.Pixels(), Lines({{POINT{10, 10}, u"aaa"}, {POINT{10, 10 + lineH_}, u"bbb"}}));
  // The first line shows even when it does not fit.
  c_.Clear();
  EXPECT_EQ(c_.Draw(text, RECT{10, 10, 10 + limit, 14}, DT_WORDBREAK | DT_EDITCONTROL), lineH_);
  // With an end ellipsis the last visible line says that more follows.
  c_.Clear();
  const RECT wide{10, 10, 10 + W("aaa bbb"), 10 + lineH_ * 3 / 2};
  String kept;
  for (std::size_t n = 0; n <= 7; ++n)
    if (W(U("aaa bbb").substr(0, n)) + W("...") <= W("aaa bbb")) kept = U("aaa bbb").substr(0, n);
  c_.Draw(text, wide, DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS);
  EXPECT_EQ(c_.Pixels(), Lines({{POINT{10, 10}, kept + u"..."}}));
  // Measuring counts every line.
  RECT r = cell;
  EXPECT_EQ(DrawTextW(c_.dc, text.c_str(), -1, &r, DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT), 4 * lineH_);
  // The characters processed stop after the last line shown.
  DRAWTEXTPARAMS p;
  r = cell;
  DrawTextExW(c_.dc, text.c_str(), -1, &r, DT_WORDBREAK | DT_EDITCONTROL, &p);
  EXPECT_EQ(p.uiLengthDrawn, 8u);
  r = cell;
  DrawTextExW(c_.dc, text.c_str(), -1, &r, DT_WORDBREAK, &p);
  EXPECT_EQ(p.uiLengthDrawn, 15u);
}

TEST_F(DrawTextTest, Prefixes) {
  const RECT cell{10, 10, 200, 40};
  c_.Draw(u"&File", cell, DT_SINGLELINE);
  const std::vector<COLORREF> underlined = c_.Pixels();
  const std::vector<COLORREF> plain = Lines({{POINT{10, 10}, u"File"}});
  // Only pixels under the "F", below its baseline, differ.
  const int fw = W("F"), baseline = 10 + c_.Metrics().tmAscent;
  int changed = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] == underlined[i]) continue;
    ++changed;
    const int x = static_cast<int>(i) % c_.Width(), y = static_cast<int>(i) / c_.Width();
    EXPECT_GE(x, 10);
    EXPECT_LT(x, 10 + fw);
    EXPECT_GE(y, baseline);
    EXPECT_EQ(underlined[i], 0u);
  }
  EXPECT_GE(changed, fw - 1);
  // Hidden prefixes are processed without the line; prefix-only draws the
  // line alone.
  c_.Clear();
  c_.Draw(u"&File", cell, DT_SINGLELINE | DT_HIDEPREFIX);
  EXPECT_EQ(c_.Pixels(), plain);
  c_.Clear();
  c_.Draw(u"&File", cell, DT_SINGLELINE | DT_PREFIXONLY);
  RECT ink = c_.Ink();
  EXPECT_EQ(ink.Left, 10);
  EXPECT_EQ(ink.Right, 10 + fw);
  EXPECT_GE(ink.Top, baseline);
}

TEST_F(DrawTextTest, Tabs) {
  const int ave = c_.Metrics().tmAveCharWidth;
  RECT r{0, 0, 300, 20};
  RECT m = c_.Calc(u"a\tb", r, DT_SINGLELINE | DT_EXPANDTABS);
  EXPECT_EQ(m.Right, 8 * ave + W("b"));
  m = c_.Calc(u"a\tb\tc", r, DT_EXPANDTABS);
  EXPECT_EQ(m.Right, 16 * ave + W("c"));
  DRAWTEXTPARAMS p;
  p.iTabLength = 4;
  DrawTextExW(c_.dc, u"a\tb", -1, &r, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT, &p);
  EXPECT_EQ(r.Right, 4 * ave + W("b"));
  // Drawn at the stops.
  c_.Draw(u"a\tb", RECT{10, 10, 230, 30}, DT_SINGLELINE | DT_EXPANDTABS);
  EXPECT_EQ(c_.Pixels(), Lines({{POINT{10, 10}, u"a"}, {POINT{10 + 8 * ave, 10}, u"b"}}));
}

TEST_F(DrawTextTest, MarginsOfDrawTextEx) {
  DRAWTEXTPARAMS p;
  p.iLeftMargin = 7;
  p.iRightMargin = 5;
  RECT r{10, 10, 200, 30};
  DrawTextExW(c_.dc, u"Margin", -1, &r, DT_SINGLELINE | DT_CALCRECT, &p);
  EXPECT_EQ(r.Right, 10 + 7 + W("Margin") + 5);
  r = RECT{10, 10, 200, 30};
  DrawTextExW(c_.dc, u"Margin", -1, &r, DT_SINGLELINE | DT_RIGHT, &p);
  EXPECT_EQ(c_.Pixels(), Lines({{POINT{200 - 5 - W("Margin"), 10}, u"Margin"}}));
}

TEST_F(DrawTextTest, BackgroundAndClipping) {
  const COLORREF bk = RGB(255, 200, 0);
  SetBkMode(c_.dc, OPAQUE);
  SetBkColor(c_.dc, bk);
  const RECT cell{10, 10, 200, 60};
  c_.Draw(u"Cell", cell, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  // Only the text cell is filled, not the rectangle.
  const int w = W("Cell");
  EXPECT_EQ(c_.Ink(), (RECT{10 + (190 - w) / 2, 10 + (50 - lineH_) / 2, 10 + (190 - w) / 2 + w, 10 + (50 - lineH_) / 2 + lineH_}));
  EXPECT_EQ(GetPixel(c_.dc, 12, 12), 0xFFFFFFu);
  SetBkMode(c_.dc, TRANSPARENT);
  // Clipped to the rectangle unless DT_NOCLIP.
  const String longText = u"A text much wider than its cell";
  c_.Clear();
  c_.Draw(longText, RECT{10, 10, 40, 30}, DT_SINGLELINE);
  EXPECT_LE(c_.Ink().Right, 40);
  c_.Clear();
  c_.Draw(longText, RECT{10, 10, 40, 30}, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_EQ(c_.Pixels(), Lines({{POINT{10, 10}, longText}}));
}

TEST_F(DrawTextTest, ExternalLeading) {
  TextCanvas big(100, 100);
  big.Use("Arial", -100);
  const TEXTMETRICW tm = big.Metrics();
  ASSERT_GT(tm.tmExternalLeading, 0);
  RECT r{0, 0, 100, 10};
  EXPECT_EQ(DrawTextW(big.dc, u"a\nb", -1, &r, DT_CALCRECT), 2 * tm.tmHeight);
  r = RECT{0, 0, 100, 10};
  EXPECT_EQ(DrawTextW(big.dc, u"a\nb", -1, &r, DT_CALCRECT | DT_EXTERNALLEADING),
            2 * (tm.tmHeight + tm.tmExternalLeading));
}

TEST_F(DrawTextTest, LometricHeightsAreNegative) {
  SetMapMode(c_.dc, MM_LOMETRIC);
  c_.Use("Tahoma", -34);
  const TEXTMETRICW tm = c_.Metrics();
  RECT r{0, 0, 2000, 50};
  const int h = DrawTextW(c_.dc, u"Printed\nlines", -1, &r, DT_CALCRECT | DT_NOPREFIX);
  EXPECT_LT(h, 0);
  EXPECT_NEAR(-h, 2 * tm.tmHeight, 2);
  EXPECT_EQ(r.Bottom, h);
  EXPECT_NEAR(r.Right, c_.Extent(u"Printed").cx, 2);
  // Drawn below the top (y-up): the return is negative too.
  RECT cell{100, -100, 1500, -400};
  EXPECT_LT(DrawTextW(c_.dc, u"Printed", -1, &cell, DT_SINGLELINE), 0);
  SetMapMode(c_.dc, MM_TEXT);
  EXPECT_GE(c_.Ink().Top, 100 * 96 / 254 - 1);
}

TEST_F(DrawTextTest, ReadingOrderAndMirroredLayouts) {
  // In right-to-left reading the closing mark goes to the left.
  RECT r{10, 10, 200, 30};
  c_.Draw(u"abc!", r, DT_SINGLELINE | DT_RTLREADING);
  EXPECT_EQ(c_.Pixels(), Lines({{POINT{10, 10}, u"!abc"}}));
  EXPECT_EQ(c_.Calc(u"abc!", r, DT_SINGLELINE | DT_RTLREADING).Right, 10 + W("abc!"));
  // A mirrored DC puts left-aligned text at the right; glyphs never mirror.
  c_.Clear();
  SetLayout(c_.dc, LAYOUT_RTL);
  c_.Draw(u"Mirror", RECT{10, 10, 110, 30}, DT_SINGLELINE);
  SetLayout(c_.dc, 0);
  const int w = W("Mirror");
  EXPECT_EQ(c_.Pixels(), Lines({{POINT{c_.Width() - 10 - w, 10}, u"Mirror"}}));
}

TEST_F(DrawTextTest, EmptyTextAndUnwrittenStrings) {
  RECT r{10, 10, 100, 50};
  EXPECT_EQ(DrawTextW(c_.dc, u"", -1, &r, DT_CALCRECT), 0);
  EXPECT_EQ(r, (RECT{10, 10, 10, 10}));
  r = RECT{10, 10, 100, 50};
  EXPECT_EQ(DrawTextW(c_.dc, nullptr, 0, &r, 0), 0);
  EXPECT_EQ(DrawTextW(c_.dc, u"abc", 0, &r, 0), 0);
  // The caller's string is never written to.
  Char buffer[] = u"A text too long for a small rectangle";
  const String before = buffer;
  r = RECT{0, 0, 30, 20};
  DrawTextW(c_.dc, buffer, -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
  EXPECT_EQ(String(buffer), before);
  // A count shorter than the string stops there.
  r = RECT{0, 0, 200, 20};
  DrawTextW(c_.dc, u"abcdef", 3, &r, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(r.Right, W("abc"));
}

}  // namespace
