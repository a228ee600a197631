// The style and selection presets and the unit's drawing and text
// routines, the shared gradient included.
#include <gmock/gmock.h>

#include "EditorsFixture.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/Locale.h"
#include "platform/core/Utf16.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/ImgList.h"

namespace {

// Fixture for the style presets and the drawing and text routines; sheet gives a white bitmap, so
// every pixel left untouched reads as white.
class StylesDrawingTest : public EditorsFixture {
 protected:
  // A white bitmap to draw on.
  std::unique_ptr<TBitmap> sheet(Integer W, Integer H) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(W, H);
    b->Canvas()->Brush()->SetColor(clWhite);
    b->Canvas()->FillRect(TRect{0, 0, W, H});
    return b;
  }
};

// A border colour set before each style. Rows that expect it show styles that leave the window
// border alone.
constexpr TColor kKept = 0x123456;

TEST_F(StylesDrawingTest, EachStyleSetsTheWindowHeaderFooterAndButtonColours) {
  struct Case {
    TZUVStyle Style;
    TColor Color, ColorTo, Border;  // the window
    TColor HeaderColor, HeaderColorTo, FooterColorTo;
    TColor Font, HeaderBorder, FooterBorder;
    TColor ButtonColor, ButtonColorTo, ButtonHot;  // the buttons
  };
  // clNone marks a colour the style sets to none, such as a missing gradient end or border.
  constexpr TColor N = clNone;
  const Case cases[] = {
      {TZUVStyle::tsOffice2003Blue, 0xFFFFFF, N, kKept, 0xFCE1CB, 0xE0A57D, 0xE0A57D, 0, 0, 0x962D00, 0xFCE1CB,
       0xE0A57D, 0xEBFDFF},
      {TZUVStyle::tsOffice2003Silver, 0xFFFFFF, N, kKept, 0xECE2E1, 0xB39698, 0xB39698, 0, 0x947C7C, 0x947C7C, 0xECE2E1,
       0xB39698, 0xEBFDFF},
      {TZUVStyle::tsOffice2003Olive, 0xFFFFFF, N, N, 0xCFF0EA, 0x8CC0B1, 0x8CC0B1, 0, 0x588060, 0x588060, 0xCFF0EA,
       0x8CC0B1, 0xEBFDFF},
      {TZUVStyle::tsOffice2003Classic, 0xF2F2F2, 0xF2F2F2, N, 0x808080, 0x808080, 0x808080, 0xFFFFFF, 0x808080,
       0x808080, 0xFFFFFF, 0xC9D1D5, 0xD2BDB6},
      {TZUVStyle::tsOffice2007Luna, 0xF3E5DA, 0xF0DED0, N, 0xFFEFE3, 0xFFD2AF, 0xFFD2AF, 0x723708, 0xFFD2AF, 0xFFD2AF,
       0xFFEFE3, 0xFFDDC4, 0xEBFDFF},
      {TZUVStyle::tsOffice2007Obsidian, 0xFFFFFF, N, N, 0xF2F1F0, 0xC9C2BD, 0xC9C2BD, 0x433C37, 0x5C534C, 0x5C534C,
       0xF2F1F0, 0xC9C2BD, 0xEBFDFF},
      {TZUVStyle::tsWindowsXP, 0xFFFFFF, N, kKept, 0xFFFFFF, clBtnFace, clBtnFace, 0, 0x808080, 0x808080, 0xFFFFFF,
       clBtnFace, 0xEFD3C6},
      {TZUVStyle::tsWhidbey, 0xF5F9FA, 0xF5F9FA, N, 0xEBEEEF, 0x7E9898, 0x7E9898, 0xFFFFFF, 0x962D00, 0x962D00,
       0xFFFFFF, 0xDFEDF0, 0xEBFDFF},
      {TZUVStyle::tsOffice2007Silver, 0xF8F4F1, 0xF0E8E3, N, 0xF8F7F6, 0xE8E0DB, 0xE8E0DB, 0x8B4215, 0x74706F, 0x74706F,
       0xF9F8F8, 0xE4E2DF, 0xEBFDFF},
      // Vista: the footer's gradient runs the other way.
      {TZUVStyle::tsWindowsVista, 0xFFFFFF, 0xFFFFFF, 0x979797, 0xFFFDF9, 0xFFFAF0, 0xFFFDF9, 0, 0xFCF2DA, 0xFCF2DA,
       0xFFFDF9, 0xFFFAF0, 0xFEF9F0},
      {TZUVStyle::tsWindows7, 0xFFFFFF, 0xFFFFFF, 0x979797, 0xFDFBFA, 0xFDF3EB, 0xFDF3EB, 0, 0xFBD6B8, 0xFBD6B8,
       0xFDFBFA, 0xFDF3EB, 0xFDFBFA},
      {TZUVStyle::tsTerminal, 0xFFFFFF, 0xFFFFFF, 0x808080, clBtnFace, clBtnFace, clBtnFace, 0, N, N, clBtnFace,
       clBtnFace, 0xC0C0C0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Style));
    TProbeDropDown p(nullptr);
    // The border is set first so that styles which do not set it can be seen to keep it.
    p.SetDropDownBorderColor(kKept);
    p.SetComponentStyle(c.Style);
    EXPECT_EQ(p.GetComponentStyle(), c.Style);
    EXPECT_EQ(p.DropDownColor(), c.Color);
    EXPECT_EQ(p.DropDownColorTo(), c.ColorTo);
    EXPECT_EQ(p.DropDownBorderColor(), c.Border);
    EXPECT_EQ(p.DropDownHeader()->Color(), c.HeaderColor);
    EXPECT_EQ(p.DropDownHeader()->ColorTo(), c.HeaderColorTo);
    EXPECT_EQ(p.DropDownFooter()->ColorTo(), c.FooterColorTo);
    EXPECT_EQ(p.DropDownHeader()->Font()->Color(), c.Font);
    EXPECT_EQ(p.DropDownFooter()->Font()->Color(), c.Font);
    EXPECT_EQ(p.DropDownHeader()->BorderColor(), c.HeaderBorder);
    EXPECT_EQ(p.DropDownFooter()->BorderColor(), c.FooterBorder);
    EXPECT_EQ(p.ButtonAppearance()->Color(), c.ButtonColor);
    EXPECT_EQ(p.ButtonAppearance()->ColorTo(), c.ButtonColorTo);
    EXPECT_EQ(p.ButtonAppearance()->ColorHot(), c.ButtonHot);
    // Never touched by a style.
    EXPECT_EQ(p.ButtonAppearance()->BorderColorDisabled(), 0x808080);
    EXPECT_EQ(p.ButtonAppearance()->Gradient(), TGradientDirection::gdVertical);
    EXPECT_EQ(p.SelectionColor(), 0xD7FFFD);
  }
}

TEST_F(StylesDrawingTest, TheCustomStyleChangesNoColour) {
  TProbeDropDown p(nullptr);
  p.SetComponentStyle(TZUVStyle::tsWindows7);
  Integer changes = 0;
  // The probe counts OnChange of the button look from here on, after the Windows 7 colours are in
  // place.
  auto ch = OnEvent(p.ButtonAppearance()->OnChange, [&](TObject*) { ++changes; });
  p.SetComponentStyle(TZUVStyle::tsCustom);
  EXPECT_EQ(p.GetComponentStyle(), TZUVStyle::tsCustom);
  EXPECT_EQ(p.DropDownColor(), 0xFFFFFF);
  EXPECT_EQ(p.DropDownBorderColor(), 0x979797);
  EXPECT_EQ(p.DropDownHeader()->Color(), 0xFDFBFA);
  EXPECT_EQ(p.ButtonAppearance()->ColorHot(), 0xFDFBFA);
  // Custom sets no colour, so the button look sends no change.
  EXPECT_EQ(changes, 0);
}

TEST_F(StylesDrawingTest, EachChangedButtonColourFiresOneChangeAndAnUnchangedOneNone) {
  TProbeDropDown p(nullptr);
  Integer changes = 0;
  auto ch = OnEvent(p.ButtonAppearance()->OnChange, [&](TObject*) { ++changes; });
  // From the defaults: every value but the border (none) and the disabled
  // colour (0xF2F2F2 both) changes.
  p.SetComponentStyle(TZUVStyle::tsOffice2003Blue);
  // Each changed button colour notifies once: twelve changes from the defaults to this style.
  EXPECT_EQ(changes, 12);
  changes = 0;
  p.SetComponentStyle(TZUVStyle::tsOffice2003Blue);
  EXPECT_EQ(changes, 0);
  p.SetComponentStyle(TZUVStyle::tsOffice2003Silver);
  // Silver differs from Blue in the button's Color and ColorTo only; its hot colour is the same.
  EXPECT_EQ(changes, 2) << "only Color and ColorTo differ";
}

TEST_F(StylesDrawingTest, TheStyleReachesTheEditThroughItsStyleInterface) {
  TProbeDropDown p(nullptr);
  // The edit is reached only through its style interface, cast from TObject.
  IZUVStyle* styled = dynamic_cast<IZUVStyle*>(static_cast<TObject*>(&p));
  ASSERT_NE(styled, nullptr);
  styled->SetComponentStyle(TZUVStyle::tsTerminal);
  EXPECT_EQ(p.GetComponentStyle(), TZUVStyle::tsTerminal);
  EXPECT_EQ(p.DropDownBorderColor(), 0x808080);
}

TEST_F(StylesDrawingTest, SelectionPresetsAndTheSelectionBackgroundPerStyle) {
  struct Case {
    TSelectionColorStyle Style;
    TColor Color, ColorTo, Border, UpperInner;
  };
  const Case cases[] = {
      {TSelectionColorStyle::scOffice2007, 0xD7FFFD, 0x58D4FC, 0x8DD7D3, 0xF4FEFF},
      {TSelectionColorStyle::scWindowsVista, 0xFDF8F1, 0xFCEFD5, 0xFDDE99, 0xFDFBF6},
      {TSelectionColorStyle::scWindows7, 0xFCEBDC, 0xFCDBC1, 0xCEA27D, 0xFDF4EB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Style));
    TProbeDropDown p(nullptr);
    p.SetSelectionColorStyle(c.Style);
    EXPECT_EQ(p.SelectionColor(), c.Color);
    EXPECT_EQ(p.SelectionColorTo(), c.ColorTo);
    // 0 and 3 are passed as the last argument of the selection background; the left end is checked
    // in both cases.
    for (Integer sides : {0, 3}) {
      SCOPED_TRACE(sides);
      auto b = sheet(40, 20);
      TCanvas* cv = b->Canvas();
      // 0x00FF00 is passed as the background, so a pixel in that colour shows where the routine
      // left the background showing.
      p.DrawSelectionBackground(cv, TRect{0, 0, 40, 20}, 0x00FF00, sides);
      EXPECT_EQ(cv->Pixels(20, 0), c.Border) << "the top border";
      EXPECT_EQ(cv->Pixels(20, 1), c.UpperInner) << "the upper inner line";
      // The left end: rounded with both ends, open with neither.
      EXPECT_EQ(cv->Pixels(0, 0) == 0x00FF00, sides == 0) << "the outer corner";
      EXPECT_EQ(cv->Pixels(0, 9) == c.Border, sides == 0) << "the left border";
    }
  }
  // Custom keeps its colours and fills the rectangle with the first.
  TProbeDropDown p(nullptr);
  p.SetSelectionColor(0x0000FF);
  p.SetSelectionColorTo(0x00FF00);
  p.SetSelectionColorStyle(TSelectionColorStyle::scCustom);
  EXPECT_EQ(p.SelectionColor(), 0x0000FF);
  auto b = sheet(20, 10);
  // Custom fills exactly the given rectangle with the first colour; one pixel outside it stays
  // white.
  p.DrawSelectionBackground(b->Canvas(), TRect{2, 2, 18, 8}, clNone, 0);
  EXPECT_EQ(b->Canvas()->Pixels(2, 2), 0x0000FF);
  EXPECT_EQ(b->Canvas()->Pixels(10, 5), 0x0000FF);
  EXPECT_EQ(b->Canvas()->Pixels(1, 1), 0xFFFFFF);
}

TEST_F(StylesDrawingTest, TheGradientFollowsTheBandRule) {
  // 4 steps over 10 pixels: the right edge is first taken in by one, so
  // bands of 2.25 start at round(i * 2.25) = 0, 2, 4 (halves to even), 7
  // and are round(2.25) + 1 = 3 long; each later band covers the one
  // before. Band i's red is 0 + round(i * 200 / 4).
  auto b = sheet(12, 4);
  TCanvas* c = b->Canvas();
  // The last argument picks the direction: true lays bands left to right, false top to bottom.
  DrawGradient(c, 0x000000, 0x0000C8, 4, TRect{0, 0, 10, 3}, true);
  const Integer expected[] = {0, 0, 50, 50, 100, 100, 100, 150, 150, 150};
  for (Integer x = 0; x < 10; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(c->Pixels(x, 0), expected[x]);
    EXPECT_EQ(c->Pixels(x, 2), expected[x]) << "across the full height";
    // Row 3 is outside the 3-pixel-high rectangle and stays white, as does column 10 below.
    EXPECT_EQ(c->Pixels(x, 3), 0xFFFFFF);
  }
  EXPECT_EQ(c->Pixels(10, 0), 0xFFFFFF);
  // Vertical: the bottom edge is taken in; the full width is covered.
  auto v = sheet(4, 12);
  DrawGradient(v->Canvas(), 0x000000, 0x0000C8, 4, TRect{0, 0, 3, 10}, false);
  // The same bands run down the rows, checked in the last column, so the full width is covered.
  for (Integer y = 0; y < 10; ++y) EXPECT_EQ(v->Canvas()->Pixels(2, y), expected[y]) << y;
  // A step count of 0 is one band of the first colour, system colours are resolved,
  // no second colour is one rectangle, negative steps draw nothing.
  auto z = sheet(12, 4);
  DrawGradient(z->Canvas(), clBtnFace, 0x0000C8, 0, TRect{0, 0, 10, 3}, true);
  // The system colour is resolved to its RGB value before it is drawn.
  EXPECT_EQ(z->Canvas()->Pixels(9, 1), ColorToRGB(clBtnFace));
  auto n = sheet(12, 4);
  DrawGradient(n->Canvas(), 0x0000FF, clNone, 4, TRect{0, 0, 10, 3}, true);
  EXPECT_EQ(n->Canvas()->Pixels(5, 1), 0x0000FF);
  auto neg = sheet(12, 4);
  DrawGradient(neg->Canvas(), 0x0000FF, 0x00FF00, -1, TRect{0, 0, 10, 3}, true);
  // A negative step count leaves the sheet white.
  EXPECT_EQ(neg->Canvas()->Pixels(5, 1), 0xFFFFFF);
}

TEST_F(StylesDrawingTest, BlendColorAndShadeColorTables) {
  struct Blend {
    TColor A, B;
    Integer Percent;
    TColor Expected;
  };
  const Blend blends[] = {
      {0xFF0000, 0x0000FF, 50, 0x800080},  // 127.5 rounds to even
      {0x0000FF, 0xFFFFFF, 20, 0xCCCCFF},
      {0x123456, 0x654321, 100, 0x123456},
      {0x123456, 0x654321, 150, 0x123456},
      {0x123456, 0x654321, 0, 0x654321},
      {0x123456, 0x654321, -5, 0x654321},
      {clBtnFace, clBlack, 100, clBtnFace},
      {clWhite, clBtnFace, 50, BlendColor(0xFFFFFF, static_cast<TColor>(ColorToRGB(clBtnFace)), 50)},
  };
  for (const Blend& b : blends) EXPECT_EQ(BlendColor(b.A, b.B, b.Percent), b.Expected) << b.Percent;
  struct Shade {
    TColor C;
    Integer R, G, B;
    TColor Expected;
  };
  const Shade shades[] = {
      {0xF5F0E1, -10, -10, 0, 0xF5D8CA},  // 202.5 and 216: the checked colour of the defaults
      {0x808080, 50, 50, 50, 0x808080},   // positive percentages leave a channel
      {0x000000, 30, -5, 0, 0x00001E},    // a channel of 0 becomes max(0, percent)
      {0x646464, -100, -50, -25, 0x4B3200},
  };
  for (const Shade& s : shades) EXPECT_EQ(ShadeColor(s.C, s.R, s.G, s.B), s.Expected);
}

TEST_F(StylesDrawingTest, ImageAndCaptionStandWhereTheRoutineSays) {
  auto images = std::make_unique<TCustomImageList>(16, 16);
  auto bmp = sheet(16, 16);
  bmp->Canvas()->Brush()->SetColor(clRed);
  bmp->Canvas()->FillRect(TRect{0, 0, 16, 16});
  images->Add(bmp.get(), nullptr);
  for (bool withImage : {true, false}) {
    SCOPED_TRACE(withImage);
    // The recording DC logs the GDI calls made on it, so the text call's arguments can be checked;
    // they are cleared after the white fill so only the routine's calls remain.
    HDC dc = CreateRecordingDC(200, 60, true);
    TCanvas c;
    c.SetHandle(dc);
    c.Brush()->SetColor(clWhite);
    c.FillRect(TRect{0, 0, 200, 60});
    c.Brush()->SetStyle(TBrushStyle::bsClear);
    ClearRecordedCalls(dc);
    DrawImageCaption(&c, TRect{10, 10, 110, 40}, u"Caption", withImage ? images.get() : nullptr, 0);
    const auto calls = GetRecordedCalls(dc);
    auto text = std::find_if(calls.begin(), calls.end(), [](const TGdiRecord& r) { return r.Call == "DrawTextW"; });
    ASSERT_NE(text, calls.end());
    // With an image the text is left-aligned after it; without one it is centred in the whole
    // rectangle.
    const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (withImage ? 0 : DT_CENTER);
    EXPECT_EQ(text->Args,
              (std::vector<Integer>{withImage ? 10 + 16 + 8 : 10, 10, 110, 40, static_cast<Integer>(flags)}));
    // The image at left + 4, centred: (14, 17).
    EXPECT_EQ(GetPixel(dc, 14, 17) == 0x0000FF, withImage);
    EXPECT_EQ(GetPixel(dc, 29, 32) == 0x0000FF, withImage);
    EXPECT_EQ(GetPixel(dc, 13, 17), 0xFFFFFFu);
    // The canvas lets go of the handle before the DC is deleted.
    c.SetHandle(nullptr);
    DeleteDC(dc);
  }
}

TEST_F(StylesDrawingTest, TextSizesAndCutTextForLatinAndChineseWithoutSplittingAPair) {
  auto b = sheet(10, 10);
  TCanvas* c = b->Canvas();
  EXPECT_EQ(GetTextSize(c, u""), (TSize{0, 0}));
  const TSize latin = GetTextSize(c, u"Hello world");
  EXPECT_GT(latin.cx, 20);
  EXPECT_GT(latin.cy, 8);
  const TSize chinese = GetTextSize(c, u"中文字串");
  EXPECT_GT(chinese.cx, 0);
  struct Case {
    String Text;
    Integer Width;
    bool Ellipsis;
  };
  // The last case is four characters outside the basic plane, each a surrogate pair, so a cut
  // could fall inside one.
  const Case cases[] = {{u"Hello world", latin.cx, true},  // fits: unchanged
                        {u"Hello world", latin.cx / 2, true},
                        {u"Hello world", latin.cx / 2, false},
                        {u"中文字串測試一二三", chinese.cx, true},
                        {u"\U00020000\U00020001\U00020002\U00020003", 30, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(Text(k.Text));
    const String t = TruncateText(c, k.Text, k.Width, k.Ellipsis);
    // A text that already fits must come back unchanged; only texts that are too wide are checked
    // as cut below.
    if (GetTextSize(c, k.Text).cx <= k.Width) {
      EXPECT_EQ(t, k.Text);
      continue;
    }
    // A cut text, ellipsis included, is narrower than the width.
    EXPECT_LT(GetTextSize(c, t).cx, k.Width);
    String body = t;
    if (k.Ellipsis) {
      ASSERT_GE(body.size(), 3u);
      EXPECT_EQ(Text(body.substr(body.size() - 3)), "...");
      body.resize(body.size() - 3);
    }
    EXPECT_EQ(k.Text.compare(0, body.size(), body), 0) << "a prefix";
    // The kept part never ends on a high surrogate, so no pair is split.
    EXPECT_TRUE(body.empty() || !IsHighSurrogate(body.back())) << "a pair kept whole";
  }
  // Nothing fits at all: the text itself.
  EXPECT_EQ(TruncateText(c, u"Wide", 1, true), u"Wide");
}

TEST_F(StylesDrawingTest, NumberClassesAndHexValuesInBothLocales) {
  struct Case {
    const char* Text;
    Integer Dot, Comma;  // decimal "." (thousand ",") and decimal "," (thousand ".")
  };
  const Case cases[] = {
      {"123", 0, 0},   {"-12", 0, 0},  {"1,234", 1, 1}, {"1,234.5", 1, 1},   {"1.234,5", 1, 1},
      {"12.5", 1, 1},  {",123", 2, 1}, {"1,23", 1, 1},  {"1,234,567", 1, 2}, {"12.5.6", 2, 2},
      {"1,2,3", 2, 2}, {"--1", 2, 2},  {"FF", 5, 5},    {"-1a", 5, 5},       {"1G", 2, 2},
      {"", 2, 2},      {"1e5", 5, 5},  {"abc", 5, 5},   {"１２", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    // The guard's scope covers one case, and the separators are swapped only after the first
    // check.
    TLocaleGuard guard;
    // The expected codes compare against ClassifyNumber's results as they are, first with "." as
    // decimal separator, then with ",".
    EXPECT_EQ(ClassifyNumber(Str(c.Text)), c.Dot);
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
    EXPECT_EQ(ClassifyNumber(Str(c.Text)), c.Comma);
  }
  struct Hex {
    const char* Text;
    Int64 Value;
  };
  const Hex hexes[] = {{"", 0},
                       {"FF", 255},
                       {"ff", 255},
                       {"1A2b", 0x1A2B},
                       {"G1", 1},
                       {"-10", 16},
                       {"7FFFFFFFFFFFFFFF", 0x7FFFFFFFFFFFFFFF},
                       {"8000000000000000", 0x7FFFFFFFFFFFFFFF},
                       {"FFFFFFFFFFFFFFFFFFFFFFFF", 0x7FFFFFFFFFFFFFFF}};
  for (const Hex& h : hexes) EXPECT_EQ(HexToInt(Str(h.Text)), h.Value) << h.Text;
  EXPECT_EQ(HexDigitValue(u'a'), 10);
  EXPECT_EQ(HexDigitValue(u'x'), 0);
  EXPECT_TRUE(IsRangeSeparator(u';'));
  EXPECT_FALSE(IsRangeSeparator(u'.'));
  // false upper-cases the text; true returns it as given.
  EXPECT_EQ(Text(MatchCaseText(u"ab", false)), "AB");
  EXPECT_EQ(Text(MatchCaseText(u"ab", true)), "ab");
  TLocaleGuard guard;
  FormatSettings().ThousandSeparator = u'.';
  // Only the thousand separator set here is removed; the decimal comma stays.
  EXPECT_EQ(Text(StripThousandSeparators(u"1.234.567,5")), "1234567,5");
}

}  // namespace
