/*
 * Exercises the flat GDI+ text calls: creating font families, fonts and string formats, drawing
 * strings into a DC-backed canvas, and measuring them. Before each test the fixture starts GDI+
 * and builds a 12-pixel Tahoma font and an opaque black brush, and afterwards it deletes them in
 * reverse order. Each test wraps a canvas's DC in a graphics object through On, draws, and then
 * inspects the pixels, using Ink to find where the drawing landed. The last test swaps the canvas
 * for a recording DC to see what a draw call passes on.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/GdiPlusFlat.h"
#include "tests/platform/graphics/GdiTestUtil.h"

namespace {

class GdiPlusText : public ::testing::Test {
 protected:
  // ASSERT_EQ stops SetUp at the first failing step, so members after it keep their null defaults.
  void SetUp() override {
    GdiplusStartupInput in;
    // GDI+ must be started before any other Gdip call, and token_ is what GdiplusShutdown needs
    // later.
    ASSERT_EQ(GdiplusStartup(&token_, &in, nullptr), GpStatus::Ok);
    ASSERT_EQ(GdipCreateFontFamilyFromName(u"Tahoma", nullptr, &family_), GpStatus::Ok);
    ASSERT_EQ(GdipCreateFont(family_, 12, FontStyleRegular, UnitPixel, &font_), GpStatus::Ok);
    // The value is ARGB: alpha 0xFF with zero red, green and blue, so the brush is fully opaque
    // black.
    ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &black_), GpStatus::Ok);
  }
  // Objects are deleted in reverse order of creation, and shutdown comes last, so no GDI+ object
  // outlives the library.
  void TearDown() override {
    GdipDeleteBrush(black_);
    GdipDeleteFont(font_);
    GdipDeleteFontFamily(family_);
    GdiplusShutdown(token_);
  }

  // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
  // void. If creation fails, the returned pointer stays null. The default hint is anti-aliasing.
  GpGraphics* On(HDC dc, TextRenderingHint hint = TextRenderingHintAntiAlias) {
    GpGraphics* g = nullptr;
    EXPECT_EQ(GdipCreateFromHDC(dc, &g), GpStatus::Ok);
    EXPECT_EQ(GdipSetTextRenderingHint(g, hint), GpStatus::Ok);
    return g;
  }

  // The box of the pixels that are not white.
  static TRect Ink(const Canvas& c, int w, int h) {
    // The box starts inverted: Left and Top sit at the far edges and Right and Bottom at -1, so
    // the first ink pixel pulls every side in. If there is no ink, Left stays greater than Right.
    // Right and Bottom are exclusive, so ink at x = 5 gives Right = 6.
    TRect r{w, h, -1, -1};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (c.At(x, y) != 0xFFFFFF) {
          r.Left = std::min(r.Left, x);
          r.Top = std::min(r.Top, y);
          r.Right = std::max(r.Right, x + 1);
          r.Bottom = std::max(r.Bottom, y + 1);
        }
    return r;
  }

  ULONG_PTR token_ = 0;
  GpFontFamily* family_ = nullptr;
  GpFont* font_ = nullptr;
  GpSolidFill* black_ = nullptr;
};

TEST_F(GdiPlusText, FamiliesFontsAndFormatsAnswerTheirStatuses) {
  struct Family {
    const char16_t* name;
    GpStatus status;
  } families[] = {
      {u"Arial", GpStatus::Ok},                        // mapped
      {u"Tahoma", GpStatus::Ok},                       // mapped
      {u"DejaVu Sans", GpStatus::Ok},                  // installed
      {u"No Such Family", GpStatus::FontFamilyNotFound},
      {u"Arial,Tahoma", GpStatus::FontFamilyNotFound},  // one literal name, never a list
      {u"", GpStatus::FontFamilyNotFound},
  };
  for (const Family& f : families) {
    GpFontFamily* family = nullptr;
    // Each name must produce exactly its listed status. Only a successful call fills in family, so
    // only those families are deleted.
    EXPECT_EQ(GdipCreateFontFamilyFromName(f.name, nullptr, &family), f.status);
    if (family) {
      EXPECT_EQ(GdipDeleteFontFamily(family), GpStatus::Ok);
    }
  }
  GpFontFamily* family = nullptr;
  // A null name gives InvalidParameter, unlike the empty name above, which gives
  // FontFamilyNotFound.
  EXPECT_EQ(GdipCreateFontFamilyFromName(nullptr, nullptr, &family), GpStatus::InvalidParameter);
  // Passing the fixture's family where a font collection is expected must be refused rather than
  // used.
  EXPECT_EQ(GdipCreateFontFamilyFromName(u"Arial", reinterpret_cast<GpFontCollection*>(family_), &family),
            GpStatus::InvalidParameter);

  GpFont* font = nullptr;
  // The next three calls are rejected for different reasons: a null family, a zero size, and
  // UnitDisplay, which is not a valid font unit. Bold and italic combined are accepted.
  EXPECT_EQ(GdipCreateFont(nullptr, 10, 0, UnitPoint, &font), GpStatus::InvalidParameter);
  EXPECT_EQ(GdipCreateFont(family_, 0, 0, UnitPoint, &font), GpStatus::InvalidParameter);
  EXPECT_EQ(GdipCreateFont(family_, 10, 0, UnitDisplay, &font), GpStatus::InvalidParameter);
  EXPECT_EQ(GdipCreateFont(family_, 10, FontStyleBold | FontStyleItalic, UnitPoint, &font), GpStatus::Ok);
  EXPECT_EQ(GdipDeleteFont(font), GpStatus::Ok);

  GpStringFormat* format = nullptr;
  ASSERT_EQ(GdipCreateStringFormat(0, 0, &format), GpStatus::Ok);
  // StringAlignment runs Near 0, Center 1, Far 2, so 3 lies one past the end.
  EXPECT_EQ(GdipSetStringFormatAlign(format, static_cast<StringAlignment>(3)), GpStatus::InvalidParameter);
  EXPECT_EQ(GdipSetStringFormatAlign(nullptr, StringAlignmentCenter), GpStatus::InvalidParameter);
  // Hotkey prefixes run None 0, Show 1, Hide 2, so 3 is out of range.
  EXPECT_EQ(GdipSetStringFormatHotkeyPrefix(format, 3), GpStatus::InvalidParameter);
  EXPECT_EQ(GdipSetStringFormatTrimming(format, StringTrimmingEllipsisPath), GpStatus::Ok);
  EXPECT_EQ(GdipDeleteStringFormat(format), GpStatus::Ok);
}

TEST_F(GdiPlusText, TextStaysInItsRectangleUnlessToldOtherwise) {
  const char16_t* text = u"Quite a long line of text";
  // The layout box spans x 4 to 44 and y 4 to 20, which is much narrower than the string.
  GpRectF r{4, 4, 40, 16};
  GpStringFormat* format = nullptr;
  // NoWrap keeps the string on one line, so it runs past the 40-pixel width instead of folding.
  ASSERT_EQ(GdipCreateStringFormat(StringFormatFlagsNoWrap, 0, &format), GpStatus::Ok);
  {
    Canvas c(120, 30);
    GpGraphics* g = On(c.dc);
    ASSERT_EQ(GdipDrawString(g, text, -1, font_, &r, format, black_), GpStatus::Ok);
    TRect ink = Ink(c, 120, 30);
    EXPECT_GE(ink.Left, 4);
    EXPECT_LE(ink.Right, 44);
    // The ink must reach past x = 30, which shows the text was cut at the box edge and did not
    // simply end early.
    EXPECT_GT(ink.Right, 30) << "the text reaches the edge and is cut there";
    GdipDeleteGraphics(g);
  }
  GdipDeleteStringFormat(format);
  // Adding NoClip lets the same line draw past the right edge at 44, so the ink must go beyond 60.
  ASSERT_EQ(GdipCreateStringFormat(StringFormatFlagsNoWrap | StringFormatFlagsNoClip, 0, &format), GpStatus::Ok);
  {
    Canvas c(120, 30);
    GpGraphics* g = On(c.dc);
    ASSERT_EQ(GdipDrawString(g, text, -1, font_, &r, format, black_), GpStatus::Ok);
    EXPECT_GT(Ink(c, 120, 30).Right, 60);
    GdipDeleteGraphics(g);
  }
  GdipDeleteStringFormat(format);
}

TEST_F(GdiPlusText, ClearTypeDrawsGreyAndSingleBitDrawsTwoColours) {
  struct Case {
    TextRenderingHint hint;
    bool greys;
  } cases[] = {{TextRenderingHintClearTypeGridFit, true},
               {TextRenderingHintAntiAlias, true},
               {TextRenderingHintSingleBitPerPixelGridFit, false}};
  for (const Case& k : cases) {
    Canvas c(80, 24);
    GpGraphics* g = On(c.dc, k.hint);
    // A zero-sized layout rectangle leaves the string unbounded, as the measuring test also relies
    // on.
    GpRectF r{2, 2, 0, 0};
    ASSERT_EQ(GdipDrawString(g, u"Wave 0.5", -1, font_, &r, nullptr, black_), GpStatus::Ok);
    int coloured = 0, grey = 0, black = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 80; ++x) {
        COLORREF p = c.At(x, y);
        if (p == 0xFFFFFF) continue;
        // A pixel whose three channels differ has a colour fringe. If the channels are equal, the
        // pixel is either pure black or a grey.
        if (GetRValue(p) != GetGValue(p) || GetGValue(p) != GetBValue(p)) ++coloured;
        else if (p == 0) ++black;
        else ++grey;
      }
    EXPECT_EQ(coloured, 0) << "hint " << k.hint << ": no colour fringes";
    EXPECT_GT(black + grey, 0);
    // Anti-aliased and ClearType hints must leave some grey. A single bit per pixel must leave
    // black only.
    EXPECT_EQ(grey > 0, k.greys) << "hint " << k.hint;
    GdipDeleteGraphics(g);
  }
}

TEST_F(GdiPlusText, MeasuringWrapsFitsAndCountsLines) {
  Canvas c(10, 10);
  GpGraphics* g = On(c.dc);
  GpRectF none{0, 0, 0, 0}, box;
  INT fitted = 0, lines = 0;
  const char16_t* text = u"one two three four five six";
  // n is the string's length: 3 + 3 + 5 + 4 + 4 + 3 letters plus 5 spaces makes 27.
  const INT n = 27;
  ASSERT_EQ(GdipMeasureString(g, text, n, font_, &none, nullptr, &box, &fitted, &lines), GpStatus::Ok);
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(fitted, n);
  // One line's height is kept as the unit against which the wrapped measurements are compared.
  REAL oneLine = box.Height, wide = box.Width;
  EXPECT_GT(wide, 100);

  // A width of 60 forces wrapping, while a height of 0 leaves the box unbounded vertically, so
  // every character still fits.
  GpRectF narrow{0, 0, 60, 0};
  ASSERT_EQ(GdipMeasureString(g, text, n, font_, &narrow, nullptr, &box, &fitted, &lines), GpStatus::Ok);
  EXPECT_GT(lines, 2);
  EXPECT_EQ(fitted, n);
  EXPECT_LE(box.Width, 60);
  // The wrapped height must be the line count times one line's height, within one pixel per line.
  EXPECT_NEAR(box.Height, oneLine * lines, lines);

  // A box one and a half lines tall cuts the second line in half. That line still counts, and the
  // characters after it do not fit.
  GpRectF shallow{0, 0, 60, oneLine * 1.5f};
  ASSERT_EQ(GdipMeasureString(g, text, n, font_, &shallow, nullptr, &box, &fitted, &lines), GpStatus::Ok);
  EXPECT_EQ(lines, 2) << "a line partly inside counts";
  EXPECT_GT(fitted, 3);
  EXPECT_LT(fitted, n);

  // A hotkey prefix takes no room; without prefix handling it is a character.
  GpStringFormat* format = nullptr;
  GdipCreateStringFormat(0, 0, &format);
  REAL plain, shown, literal;
  GdipMeasureString(g, u"File", -1, font_, &none, format, &box, nullptr, nullptr);
  plain = box.Width;
  GdipSetStringFormatHotkeyPrefix(format, HotkeyPrefixShow);
  // With prefix handling on, the '&' is still counted in fitted (5 for "&File"), yet it adds no
  // width.
  GdipMeasureString(g, u"&File", -1, font_, &none, format, &box, &fitted, nullptr);
  shown = box.Width;
  EXPECT_EQ(fitted, 5);
  GdipSetStringFormatHotkeyPrefix(format, HotkeyPrefixNone);
  GdipMeasureString(g, u"&File", -1, font_, &none, format, &box, nullptr, nullptr);
  literal = box.Width;
  // The widths must be exactly equal, not just close.
  EXPECT_FLOAT_EQ(shown, plain);
  EXPECT_GT(literal, plain);
  GdipDeleteStringFormat(format);
  GdipDeleteGraphics(g);
}

TEST_F(GdiPlusText, AlignmentPlacesTheTextInTheBox) {
  GpStringFormat* format = nullptr;
  ASSERT_EQ(GdipCreateStringFormat(0, 0, &format), GpStatus::Ok);
  GpRectF r{0, 0, 100, 40};
  struct Case {
    StringAlignment align, line;
    int cx, cy;  // expected ink centre
  } cases[] = {
      {StringAlignmentCenter, StringAlignmentCenter, 50, 20},
      {StringAlignmentFar, StringAlignmentFar, 90, 32},
      {StringAlignmentNear, StringAlignmentNear, 10, 8},
  };
  for (const Case& k : cases) {
    // The same format is reused for every case, so each case sets both alignments and nothing
    // carries over from the previous one.
    GdipSetStringFormatAlign(format, k.align);
    GdipSetStringFormatLineAlign(format, k.line);
    Canvas c(100, 40);
    GpGraphics* g = On(c.dc);
    ASSERT_EQ(GdipDrawString(g, u"MM", -1, font_, &r, format, black_), GpStatus::Ok);
    TRect ink = Ink(c, 100, 40);
    // The centres use integer division. Each must fall within 6 pixels of the expected point in
    // the 100 by 40 box.
    EXPECT_NEAR((ink.Left + ink.Right) / 2, k.cx, 6) << k.align;
    EXPECT_NEAR((ink.Top + ink.Bottom) / 2, k.cy, 6) << k.line;
    GdipDeleteGraphics(g);
  }
  GdipDeleteStringFormat(format);
}

TEST_F(GdiPlusText, BadTextArgumentsAndRecording) {
  Canvas c(10, 10);
  GpGraphics* g = On(c.dc);
  GpRectF r{0, 0, 10, 10}, box;
  // The next three calls each leave out one required argument in turn: the font, the brush, and
  // the layout rectangle.
  EXPECT_EQ(GdipDrawString(g, u"x", 1, nullptr, &r, nullptr, black_), GpStatus::InvalidParameter);
  EXPECT_EQ(GdipDrawString(g, u"x", 1, font_, &r, nullptr, nullptr), GpStatus::InvalidParameter);
  EXPECT_EQ(GdipDrawString(g, u"x", 1, font_, nullptr, nullptr, black_), GpStatus::InvalidParameter);
  EXPECT_EQ(GdipMeasureString(g, u"x", 1, nullptr, &r, nullptr, &box, nullptr, nullptr), GpStatus::InvalidParameter);
  // -1 means a null-terminated string, as the other calls use it. -2 has no meaning and is
  // refused.
  EXPECT_EQ(GdipMeasureString(g, u"x", -2, font_, &r, nullptr, &box, nullptr, nullptr), GpStatus::InvalidParameter);
  GdipDeleteGraphics(g);

  HDC dc = CreateRecordingDC(40, 40, false);
  g = On(dc);
  // A length of 3 must limit the draw to the first three characters, even though the string is
  // longer.
  ASSERT_EQ(GdipDrawString(g, u"Hello", 3, font_, &r, nullptr, black_), GpStatus::Ok);
  auto calls = GetRecordedCalls(dc);
  // The single string draw must produce exactly one recorded call, which carries the shortened
  // text.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Call, "GdipDrawString");
  EXPECT_EQ(calls[0].Text, u"Hel");
  GdipDeleteGraphics(g);
  DeleteDC(dc);
}

}  // namespace
