// The drawing routines: gradients and selection backgrounds by pixel,
// bars, pies and shapes by pixel and by the calls a recording DC logs,
// glyphs both ways, the error marker against an edit's positions, and the
// layered-window look-ups.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "gridlib/render/VynUtil.h"
#include "platform/core/DynLib.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/StdCtrls.h"
#include "tests/support_ui/UiFixture.h"

namespace {

// A white bitmap to draw on and probe.
struct Paper {
  std::unique_ptr<TBitmap> Bitmap{new TBitmap};
  explicit Paper(Integer W, Integer H) {
    Bitmap->SetSize(W, H);
    C()->Brush()->SetColor(clWhite);
    C()->FillRect(Rect(0, 0, W, H));
  }
  TCanvas* C() const { return Bitmap->Canvas(); }
  TColor At(Integer X, Integer Y) const { return C()->Pixels(X, Y); }
  Integer Count(TColor Color, const TRect& R) const {
    Integer n = 0;
    for (Integer y = R.Top; y < R.Bottom; ++y)
      for (Integer x = R.Left; x < R.Right; ++x) n += At(x, y) == Color;
    return n;
  }
};

// A recording canvas (drawing too) and its log.
struct Log {
  HDC Dc;
  TCanvas Canvas;
  explicit Log(Integer W = 200, Integer H = 100) : Dc(CreateRecordingDC(W, H, true)) { Canvas.SetHandle(Dc); }
  ~Log() {
    Canvas.SetHandle(nullptr);
    DeleteDC(Dc);
  }
  std::vector<TGdiRecord> Calls() { return GetRecordedCalls(Dc); }
  std::vector<std::string> Named(const std::string& Call) {
    std::vector<std::string> out;
    for (const auto& r : Calls())
      if (r.Call == Call) out.push_back(r.ToString());
    return out;
  }
};

TColor Grey(Integer V) { return static_cast<TColor>(V | (V << 8) | (V << 16)); }

// Band by band, as the algorithm is written: the reference the drawing
// (which skips covered bands) must equal.
void NaiveGradient(TCanvas* C, TColor From, TColor To, Integer Steps, const TRect& R, bool Horizontal) {
  const double size = static_cast<double>(Horizontal ? R.Width() : R.Height()) / Steps;
  auto part = [](TColor c, int shift) { return static_cast<Integer>((ColorToRGB(c) >> shift) & 0xFF); };
  for (Integer n = 0; n < Steps; ++n) {
    auto comp = [&](int shift) {
      return part(From, shift) + static_cast<Integer>(Round(double(n) * (part(To, shift) - part(From, shift)) / Steps));
    };
    const TColor c = static_cast<TColor>(comp(0) | (comp(8) << 8) | (comp(16) << 16));
    C->Pen()->SetColor(c);
    C->Brush()->SetColor(c);
    const Integer x = static_cast<Integer>(Round(n * size)), len = static_cast<Integer>(Round(size)) + 1;
    if (Horizontal) C->Rectangle(R.Left + x, R.Top, R.Left + x + len, R.Bottom);
    else C->Rectangle(R.Left, R.Top + x, R.Right, R.Top + x + len);
  }
}

TEST(DrawGradientSteps, BandsHaveTheirEdgesAndColoursEitherWay) {
  Paper p(120, 120);
  DrawGradientSteps(p.C(), clBlack, clWhite, 4, Rect(0, 0, 100, 10), true);
  // 25 pixels a band, each 26 long; colours round halves to even (127.5 is 128).
  struct Case {
    Integer x;
    TColor color;
  };
  for (const Case& c : {Case{0, Grey(0)}, Case{24, Grey(0)}, Case{25, Grey(64)}, Case{50, Grey(128)},
                        Case{75, Grey(191)}, Case{100, Grey(191)}})
    EXPECT_EQ(p.At(c.x, 5), c.color) << c.x;
  DrawGradientSteps(p.C(), clBlack, clWhite, 4, Rect(0, 20, 10, 120), false);
  EXPECT_EQ(p.At(5, 44), Grey(0));
  EXPECT_EQ(p.At(5, 45), Grey(64));
  EXPECT_EQ(p.At(5, 119), Grey(191));
}

TEST(DrawGradient, StopsOnePixelShortOfTheFarEdgeAndTakesSystemColours) {
  // The bands reach one pixel past their rectangle (DrawGradientSteps
  // paints x = 100 here): with the far edge moved in they stop before it.
  Paper p(130, 130);
  DrawGradient(p.C(), clBlack, clWhite, 4, Rect(0, 0, 100, 10), true);
  EXPECT_EQ(p.At(0, 5), Grey(0));
  EXPECT_NE(p.At(99, 5), Grey(255));
  EXPECT_EQ(p.At(100, 5), Grey(255));
  DrawGradient(p.C(), clBlack, clWhite, 4, Rect(0, 20, 10, 120), false);
  EXPECT_NE(p.At(5, 119), Grey(255));
  EXPECT_EQ(p.At(5, 120), Grey(255));
  // A system colour is its RGB value; 0 steps count as 1.
  DrawGradient(p.C(), clBtnFace, clBlack, 0, Rect(20, 20, 60, 60), true);
  EXPECT_EQ(p.At(30, 30), static_cast<TColor>(ColorToRGB(clBtnFace)));
}

TEST(DrawGradientSteps, ANegativeLeftKeepsItsBands) {
  Paper p(80, 10);
  DrawGradientSteps(p.C(), clBlack, clWhite, 4, Rect(-30, 0, 70, 10), true);
  EXPECT_EQ(p.At(0, 5), Grey(64));   // band 1 covers -5 .. 20
  EXPECT_EQ(p.At(21, 5), Grey(128));
  EXPECT_EQ(p.At(46, 5), Grey(191));
}

TEST(DrawGradientSteps, SkippingCoveredBandsChangesNoPixel) {
  struct Case {
    Integer steps;
    TRect r;
    bool horizontal;
  };
  for (const Case& c : {Case{128, Rect(3, 2, 23, 20), true}, Case{128, Rect(-7, 1, 40, 9), true},
                        Case{16, Rect(0, 0, 30, 13), false}, Case{7, Rect(0, -5, 30, 19), false},
                        Case{200, Rect(0, 0, 250, 5), true}}) {
    Paper a(60, 30), b(60, 30);
    DrawGradientSteps(a.C(), 0x123456, 0xFEDCBA, c.steps, c.r, c.horizontal);
    NaiveGradient(b.C(), 0x123456, 0xFEDCBA, c.steps, c.r, c.horizontal);
    for (Integer y = 0; y < 30; ++y)
      for (Integer x = 0; x < 60; ++x) ASSERT_EQ(a.At(x, y), b.At(x, y)) << c.steps << " at " << x << "," << y;
  }
}

TEST(DrawGradientSteps, OddInputsDrawOneBandOrNothing) {
  Log log;
  DrawGradientSteps(&log.Canvas, clRed, clBlue, 0, Rect(0, 0, 40, 10), true);
  // One band over the whole width and a pixel beyond, in the from colour
  // (filled: with a plain pen the rectangle covers what FillRect covers).
  ASSERT_EQ(log.Calls().size(), 1u);
  EXPECT_EQ(log.Calls()[0].Args, (std::vector<Integer>{0, 0, 41, 10}));
  EXPECT_EQ(log.Calls()[0].BrushColor, 0x0000FFu);
  EXPECT_EQ(log.Canvas.Pen()->Color(), clRed);  // the pen left as the band left it
  ClearRecordedCalls(log.Dc);
  // A wide pen draws real rectangles.
  log.Canvas.Pen()->SetWidth(2);
  DrawGradientSteps(&log.Canvas, clRed, clBlue, 0, Rect(0, 0, 40, 10), true);
  EXPECT_EQ(log.Named("Rectangle"), (std::vector<std::string>{"Rectangle(0,0,41,10)"}));
  log.Canvas.Pen()->SetWidth(1);
  ClearRecordedCalls(log.Dc);
  DrawGradientSteps(&log.Canvas, clRed, clNone, 5, Rect(0, 0, 40, 10), true);
  ASSERT_EQ(log.Named("Rectangle").size(), 1u);
  EXPECT_EQ(log.Calls().back().PenColor, 0x0000FFu);  // one rectangle, pen in the same colour
  ClearRecordedCalls(log.Dc);
  for (const TRect& r : {Rect(0, 0, 0, 10), Rect(0, 0, 10, 0), Rect(10, 10, 0, 0)})
    DrawGradientSteps(&log.Canvas, clRed, clBlue, 4, r, true);
  DrawGradientSteps(&log.Canvas, clRed, clBlue, -3, Rect(0, 0, 40, 10), true);
  EXPECT_TRUE(log.Calls().empty());
}

TEST(DrawDropTriangle, FillsTheTriangleBelowItsTopEdgeInPenAndBrush) {
  // Corners (x - 3, y), (x + 3, y), (x, y + 3): rows 7, 5, 3 and 1 pixels
  // wide under the top edge, nothing around it.
  struct Case {
    Integer x, y;
    TColor color;
  };
  for (const Case& c : {Case{10, 4, clRed}, Case{4, 0, clNavy}, Case{12, 12, clBtnShadow}}) {
    Paper p(24, 20);
    DrawDropTriangle(p.C(), c.x, c.y, c.color);
    const TColor drawn = ColorToRGB(c.color);
    for (Integer row = 0; row < 4; ++row) {
      const Integer half = 3 - row;
      EXPECT_EQ(p.Count(drawn, Rect(c.x - half, c.y + row, c.x + half + 1, c.y + row + 1)), 2 * half + 1)
          << c.x << "," << c.y << " row " << row;
      EXPECT_EQ(p.At(c.x - half - 1, c.y + row), clWhite) << c.x << "," << c.y << " row " << row;
      EXPECT_EQ(p.At(c.x + half + 1, c.y + row), clWhite) << c.x << "," << c.y << " row " << row;
    }
    EXPECT_EQ(p.Count(drawn, Rect(0, 0, 24, 20)), 16) << c.x << "," << c.y;
    EXPECT_EQ(p.C()->Pen()->Color(), c.color);  // left as the routine set them
    EXPECT_EQ(p.C()->Brush()->Color(), c.color);
  }
}

// A 6 x 4 bitmap: its top-left pixel in Key, a blue 2 x 2 square at (2, 1),
// and Other in the bottom-right pixel.
std::unique_ptr<TBitmap> KeyedBitmap(TColor Key, TColor Other) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(TPixelFormat::pf24bit);
  b->SetSize(6, 4);
  b->Canvas()->Brush()->SetColor(Key);
  b->Canvas()->FillRect(Rect(0, 0, 6, 4));
  b->Canvas()->Brush()->SetColor(clBlue);
  b->Canvas()->FillRect(Rect(2, 1, 4, 3));
  b->Canvas()->SetPixels(5, 3, Other);
  return b;
}

// What a keyed bitmap drawn at (X, Y) leaves: the key's pixels in the
// background, the others as they were, white around it.
void ExpectKeyedDrawing(const Paper& P, Integer X, Integer Y, TColor Background, TColor Other) {
  for (Integer y = 0; y < 10; ++y)
    for (Integer x = 0; x < 20; ++x) {
      const Integer bx = x - X, by = y - Y;
      TColor want = clWhite;
      if (bx >= 0 && bx < 6 && by >= 0 && by < 4) {
        want = Background;
        if (bx >= 2 && bx < 4 && by >= 1 && by < 3) want = clBlue;
        if (bx == 5 && by == 3) want = Other;
      }
      ASSERT_EQ(P.At(x, y), want) << x << "," << y;
    }
}

TEST(DrawBitmapTransparent, TheTopLeftColourShowsTheBackgroundAtTheBitmapsOwnSize) {
  struct Case {
    TColor key, other;
    TRect r;
  };
  // The rectangle gives the place only: smaller, larger or empty, the
  // bitmap comes out whole. Only the top-left pixel's colour is replaced,
  // whatever it is.
  const Case cases[] = {{clFuchsia, clRed, Rect(3, 2, 30, 30)},
                        {clFuchsia, clRed, Rect(10, 5, 12, 6)},
                        {clLime, clFuchsia, Rect(0, 0, 0, 0)}};
  for (const Case& c : cases) {
    Paper p(20, 10);
    const auto b = KeyedBitmap(c.key, c.other);
    DrawBitmapTransparent(p.C(), b.get(), clYellow, c.r);
    ExpectKeyedDrawing(p, c.r.Left, c.r.Top, clYellow, c.other);
  }
  // No bitmap, or an empty one, draws nothing.
  Paper p(20, 10);
  auto empty = std::make_unique<TBitmap>();
  DrawBitmapTransparent(p.C(), nullptr, clYellow, Rect(0, 0, 20, 10));
  DrawBitmapTransparent(p.C(), empty.get(), clYellow, Rect(0, 0, 20, 10));
  EXPECT_EQ(p.Count(clWhite, Rect(0, 0, 20, 10)), 200);
}

TEST(DrawBitmapResourceTransparent, DrawsTheNamedBitmapResourceOrRaises) {
  // The resource holds the bitmap's DIB: its BMP file less the file header.
  const auto b = KeyedBitmap(clFuchsia, clRed);
  TMemoryStream file;
  b->SaveToStream(&file);
  const auto* bytes = static_cast<const Byte*>(file.Memory());
  RegisterResource(RT_BITMAP, u"DRAWINGTESTKEYED", TBytes(bytes + 14, static_cast<std::size_t>(file.Size()) - 14));
  struct Case {
    const char16_t* name;
    Integer x, y;
  };
  for (const Case& c : {Case{u"DRAWINGTESTKEYED", 3, 2}, Case{u"drawingTestKeyed", 14, 6}}) {
    Paper p(20, 10);
    DrawBitmapResourceTransparent(p.C(), clYellow, Rect(c.x, c.y, c.x + 1, c.y + 1), c.name);
    ExpectKeyedDrawing(p, c.x, c.y, clYellow, clRed);
  }
  Paper p(20, 10);
  EXPECT_THROW(DrawBitmapResourceTransparent(p.C(), clYellow, Rect(0, 0, 20, 10), u"DRAWINGTESTMISSING"),
               EResNotFound);
  EXPECT_EQ(p.Count(clWhite, Rect(0, 0, 20, 10)), 200);
  UnregisterResource(RT_BITMAP, u"DRAWINGTESTKEYED");
}

TEST(DrawSelectionGradient, EndsDecideBordersAndCorners) {
  const TColor fill = 0x00AA00, border = 0x0000AA, corner = 0xAA0000, outer = 0x00AAAA, upper = 0x111111,
               lower = 0x222222;
  struct Case {
    Integer ends;
    TColor topLeft, leftBorder, rightBorder, upperRightInner;
  };
  // The working rectangle is (0, 0, 39, 18): middle 9; right end at x 38.
  const Case cases[] = {{0, outer, border, border, upper},
                        {1, outer, border, fill, fill},
                        {2, border, fill, border, upper},
                        {3, border, fill, fill, fill}};
  for (const Case& c : cases) {
    Paper p(40, 20);
    DrawSelectionGradient(p.C(), fill, clNone, clNone, clNone, upper, lower, border, corner, outer, Rect(0, 0, 40, 20),
                          c.ends);
    EXPECT_EQ(p.At(0, 0), c.topLeft) << c.ends;
    EXPECT_EQ(p.At(0, 10), c.leftBorder) << c.ends;
    EXPECT_EQ(p.At(38, 10), c.rightBorder) << c.ends;
    EXPECT_EQ(p.At(37, 5), c.upperRightInner) << c.ends;
    EXPECT_EQ(p.At(20, 1), upper) << c.ends;
    EXPECT_EQ(p.At(20, 17), lower) << c.ends;
    EXPECT_EQ(p.At(20, 10), fill) << c.ends;
  }
  Paper corners(40, 20);
  DrawSelectionGradient(corners.C(), fill, clNone, clNone, clNone, upper, lower, border, corner, outer,
                        Rect(0, 0, 40, 20), 0);
  for (TPoint q : {TPoint{1, 0}, TPoint{1, 1}, TPoint{0, 1}, TPoint{1, 18}, TPoint{1, 17}, TPoint{0, 17},
                   TPoint{37, 0}, TPoint{38, 1}})
    EXPECT_EQ(corners.At(q.X, q.Y), corner) << q.X << "," << q.Y;
  EXPECT_EQ(corners.At(0, 18), outer);
  EXPECT_EQ(corners.At(38, 18), outer);
}

TEST(DrawSelectionGradient, TheInsideIsSolidOneGradientOrTwoHalves) {
  Paper one(40, 40), two(40, 40);
  DrawSelectionGradient(one.C(), clBlack, clWhite, clNone, clNone, 0, 0, 0, 0, 0, Rect(0, 0, 40, 40), 3);
  DrawSelectionGradient(two.C(), clBlack, clWhite, clRed, clBlue, 0, 0, 0, 0, 0, Rect(0, 0, 40, 40), 3);
  // Inside (0, 2, 39, 36): one 16-step gradient from black, or two halves
  // from row 19 on, the lower one from red.
  EXPECT_EQ(one.At(10, 2), Grey(0));
  EXPECT_GT(GetRValue(static_cast<COLORREF>(one.At(10, 34))), 200);
  EXPECT_EQ(two.At(10, 18) & 0xFF, two.At(10, 18) >> 16 & 0xFF);  // still grey in the upper half
  EXPECT_EQ(two.At(10, 19), clRed);
}

TEST(DrawMirrorGradient, SolidSingleAndMirroredFillsWithBorders) {
  Paper solid(30, 30);
  DrawMirrorGradient(solid.C(), Rect(0, 0, 20, 10), clRed, clNone, clNone, clNone, true, clNone, false, true);
  EXPECT_EQ(solid.At(5, 10), clRed);  // one pixel taller
  EXPECT_EQ(solid.At(5, 11), clWhite);

  Paper single(30, 30);
  DrawMirrorGradient(single.C(), Rect(0, 0, 30, 20), clBlack, clWhite, clNone, clNone, false, clBlue, false, true);
  EXPECT_LT(single.At(5, 10) & 0xFF, single.At(25, 10) & 0xFF);  // left to right
  EXPECT_EQ(single.At(0, 10), clBlue);                             // the frame
  EXPECT_EQ(single.At(15, 19), clBlue);

  Paper mirrored(30, 30);
  DrawMirrorGradient(mirrored.C(), Rect(0, 0, 30, 20), clBlack, clGray, clRed, clMaroon, true, clGreen, true, true);
  // 128 bands over 10 rows: the band drawn last on each row shows.
  EXPECT_LT(mirrored.At(15, 0) & 0xFF, 0x10);  // the top half starts near black
  EXPECT_GT(mirrored.At(15, 10) & 0xFF, 0xF0); // the bottom half near red
  EXPECT_EQ(mirrored.At(15, 10) >> 8, 0);
  EXPECT_EQ(mirrored.At(0, 5), clGreen);   // side lines only
  EXPECT_EQ(mirrored.At(29, 5), clGreen);
  EXPECT_NE(mirrored.At(15, 19), clGreen);

  Paper none(30, 30);
  DrawMirrorGradient(none.C(), Rect(0, 0, 30, 20), clNone, clRed, clNone, clNone, true, clNone, false, true);
  DrawMirrorGradient(none.C(), Rect(0, 0, 30, 20), clRed, clNone, clNone, clNone, true, clNone, false, false);
  EXPECT_EQ(none.Count(clWhite, Rect(0, 0, 30, 30)), 900);
}

TEST(ColourSteps, BlendDarkenAndSystemColours) {
  struct Case {
    TColor from, to;
    Integer min, max, pos;
    TColor expected;
  };
  const Case cases[] = {
      // (to - from) / (max - min) first, then times the position: -2.55 * 50
      // is just above -127.5 in binary, so red keeps 128 and blue gets 127.
      {clRed, clBlue, 0, 100, 50, 0x7F0080},
      {clRed, clBlue, 0, 100, 0, clRed},
      {clRed, clBlue, 0, 100, 100, clBlue},
      {clRed, clBlue, 0, 100, 200, clBlue},   // clamped at 0 and 255, no spill
      {clRed, clBlue, 0, 100, -100, clRed},
      {clRed, clBlue, 7, 7, 3, clRed},        // an empty range answers the colour
      {clRed, clNone, 0, 100, 50, clRed},
      {clBtnFace, clWhite, 0, 2, 2, clWhite}, // system colours are resolved
  };
  for (const Case& c : cases)
    EXPECT_EQ(BlendColorStep(c.from, c.to, c.min, c.max, c.pos), c.expected) << c.min << ".." << c.max << " at " << c.pos;
  EXPECT_EQ(DarkerColor(clWhite), Grey(127));
  EXPECT_EQ(DarkerColor(clBtnFace), static_cast<TColor>((ColorToRGB(clBtnFace) >> 1) & 0x7F7F7F));
}

TEST(DrawProgressBar, LabelsSharesAndFrames) {
  struct Case {
    double position;
    const char16_t* format;
    Integer min, max;
    const char16_t* label;
    Integer filledTo;  // the last x of the bar colour, -1 for none
  };
  const Case cases[] = {
      {150, u"", 0, 100, u"150%", 99},  // full bar, the value shown
      {-20, u"", 0, 100, u"-20%", -1},
      {42.5, u"", 0, 100, u"42%", 41},  // the label and share round halves to even
      {7.6, u"%d items", 0, 10, u"8 items", 75},
      {7.6, u"%.1f", 0, 10, u"7.6", 75},
      {7.6, u"%u", 0, 10, u"8", 75},
      {5, u"%d of %d", 0, 10, u"%d of %d", 49},  // a format that cannot be used is shown
      {5, u"%d", 3, 3, u"5", -1},                // no range: nothing filled, still labelled
      {std::numeric_limits<double>::quiet_NaN(), u"", 0, 100, u"0%", -1},
  };
  for (const Case& c : cases) {
    Log log(120, 40);
    log.Canvas.Brush()->SetColor(clSilver);
    DrawProgressBar(&log.Canvas, Rect(0, 0, 100, 20), clRed, clWhite, clYellow, clBlack, c.position, 0, 0, c.min,
                    c.max, c.format, clBlue, false);
    std::vector<String> texts;
    for (const auto& r : log.Calls())
      if (r.Call == "ExtTextOutW") texts.push_back(r.Text);
    ASSERT_EQ(texts.size(), 2u) << StringToUtf8(c.label);
    EXPECT_EQ(texts[0], c.label);
    EXPECT_EQ(texts[1], c.label);
    HDC dc = log.Dc;
    if (c.filledTo >= 0) {
      EXPECT_EQ(GetPixel(dc, c.filledTo, 1), 0x0000FFu) << StringToUtf8(c.label);
    }
    if (c.filledTo < 99) {
      EXPECT_EQ(GetPixel(dc, c.filledTo + 1, 1), 0x00FFFFu) << StringToUtf8(c.label);
    }
    // The frames: border colour one pixel out, the entry brush colour two.
    EXPECT_EQ(log.Named("FrameRect"),
              (std::vector<std::string>{"FrameRect(-1,-1,101,21)", "FrameRect(-2,-2,102,22)"}));
  }
}

TEST(DrawProgressBar, TheLabelChangesColourWhereTheBarEndsAndSitsHigherWhenPrinting) {
  Log log(120, 40);
  DrawProgressBar(&log.Canvas, Rect(0, 0, 100, 20), clRed, clWhite, clYellow, clBlack, 50, 0, 0, 0, 100, u"", clNone,
                  false);
  std::vector<TGdiRecord> texts;
  for (const auto& r : log.Calls())
    if (r.Call == "ExtTextOutW") texts.push_back(r);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].TextColor, 0xFFFFFFu);
  EXPECT_EQ(texts[1].TextColor, 0u);
  EXPECT_EQ(texts[0].Args[0], texts[1].Args[0]);  // the same place, clipped to each part
  const Integer screenTop = texts[0].Args[1];

  Log printed(120, 40);
  DrawProgressBar(&printed.Canvas, Rect(0, 0, 100, 20), clRed, clWhite, clYellow, clBlack, 50, 0, 0, 0, 100, u"",
                  clNone, true);
  for (const auto& r : printed.Calls()) {
    if (r.Call == "ExtTextOutW") {
      EXPECT_GT(r.Args[1], screenTop);  // top + (h + text height) / 2
    }
  }
}

TEST(DrawGradientProgressBar, PartsAreLimitedToTheBar) {
  TProgressAppearance a;
  a.Level0Color = clGreen;
  a.Level1Color = clYellow;
  a.Level2Color = clFuchsia;
  a.Level3Color = clRed;
  a.BackgroundColor = clWhite;
  a.BorderColor = clBlack;
  a.ShowBorder = true;
  a.Stacked = true;
  // 50 wide: L = 48 from x = 1. Stacked at 100: 34 green, 10 yellow, the
  // rest red, exactly to x = 48.
  Paper full(60, 12);
  DrawGradientProgressBar(full.C(), Rect(0, 0, 50, 12), 100, a);
  EXPECT_EQ(full.At(1, 5), clGreen);
  EXPECT_EQ(full.At(34, 5), clGreen);
  EXPECT_EQ(full.At(35, 5), clYellow);
  EXPECT_EQ(full.At(45, 5), clRed);
  EXPECT_EQ(full.At(48, 5), clRed);
  EXPECT_EQ(full.At(49, 5), clBlack);
  // Over 100 (a cell's value past its range) fills no further.
  Paper over(60, 12);
  DrawGradientProgressBar(over.C(), Rect(0, 0, 50, 12), 180, a);
  EXPECT_EQ(over.At(48, 5), clRed);
  EXPECT_EQ(over.At(49, 5), clBlack);
  EXPECT_EQ(over.At(55, 5), clWhite);
  // 0: only the frame.
  Paper zero(60, 12);
  DrawGradientProgressBar(zero.C(), Rect(0, 0, 50, 12), 0, a);
  EXPECT_EQ(zero.Count(clWhite, Rect(1, 1, 49, 11)), 48 * 10);

  a.Stacked = false;
  a.CompletionSmooth = true;
  Paper smooth(60, 12);
  DrawGradientProgressBar(smooth.C(), Rect(0, 0, 50, 12), 50, a);
  EXPECT_EQ(smooth.At(24, 5), clGreen);  // level 0 below 70 %
  EXPECT_EQ(smooth.At(25, 5), clWhite);

  a.CompletionSmooth = false;
  Paper blocks(60, 12);
  DrawGradientProgressBar(blocks.C(), Rect(0, 0, 50, 12), 50, a);
  // n = 24: blocks at 2..8, 11..17 and a last one of 24 mod 9 - 1 = 5 at 20..24,
  // 2 pixels in from the sides.
  struct Probe {
    Integer x;
    TColor c;
  };
  for (const Probe& pr : {Probe{2, clGreen}, Probe{8, clGreen}, Probe{9, clWhite}, Probe{11, clGreen},
                          Probe{18, clWhite}, Probe{20, clGreen}, Probe{24, clGreen}, Probe{25, clWhite}})
    EXPECT_EQ(blocks.At(pr.x, 5), pr.c) << pr.x;
  EXPECT_EQ(blocks.At(5, 1), clWhite);

  a.Vertical = true;
  a.CompletionSmooth = true;
  Paper vertical(20, 60);
  DrawGradientProgressBar(vertical.C(), Rect(0, 0, 12, 50), 100, a);
  EXPECT_EQ(vertical.At(5, 48), clRed);
  EXPECT_EQ(vertical.At(5, 1), clRed);
}

TEST(DrawGradientProgressBar, TheLabelShowsTheValueCentredAlsoPastTheEnd) {
  auto font = std::make_unique<TFont>();
  font->SetName(u"DejaVu Sans");
  font->SetSize(9);
  font->SetColor(clMaroon);
  TProgressAppearance a;
  a.Level0Color = a.Level1Color = a.Level2Color = a.Level3Color = clGreen;
  a.BackgroundColor = clWhite;
  a.ShowPercentage = true;
  a.Font = font.get();
  struct Case {
    Integer percentage;
    bool vertical;
    const char16_t* label;
  };
  // An over-full bar stops at its end, and its label still tells how far
  // past it the value is.
  const Case cases[] = {{180, false, u"180%"}, {100, false, u"100%"}, {0, false, u"0%"},
                        {-5, false, u"-5%"},   {180, true, u"180%"}, {35, true, u"35%"}};
  for (const Case& c : cases) {
    a.Vertical = c.vertical;
    const TRect r = c.vertical ? Rect(10, 5, 30, 95) : Rect(10, 5, 110, 25);
    Log log(130, 100);
    DrawGradientProgressBar(&log.Canvas, r, c.percentage, a);
    std::vector<TGdiRecord> texts;
    for (const auto& call : log.Calls())
      if (call.Call == "ExtTextOutW") texts.push_back(call);
    ASSERT_EQ(texts.size(), 1u) << StringToUtf8(c.label);
    EXPECT_EQ(texts[0].Text, c.label);
    EXPECT_EQ(texts[0].TextColor, 0x000080u) << "the appearance font's colour";
    EXPECT_EQ(texts[0].BkMode, TRANSPARENT);
    EXPECT_EQ(log.Canvas.Font()->Orientation(), 0) << "the rotation is undone";
    const TSize e = log.Canvas.TextExtent(c.label);
    const TPoint at = c.vertical ? TPoint{r.Left + r.Width() / 2 - e.cy / 2, r.Top + r.Height() / 2 + e.cx / 2}
                                 : TPoint{r.Left + (r.Width() - e.cx) / 2, r.Top + (r.Height() - e.cy) / 2};
    EXPECT_EQ(texts[0].Args[0], at.X) << StringToUtf8(c.label);
    EXPECT_EQ(texts[0].Args[1], at.Y) << StringToUtf8(c.label);
  }
  a.ShowPercentage = false;
  Log quiet;
  DrawGradientProgressBar(&quiet.Canvas, Rect(10, 5, 110, 25), 50, a);
  EXPECT_TRUE(quiet.Named("ExtTextOutW").empty());
}

TEST(DrawBalanceBar, BarsFromTheMiddleClampedAndNoBarWithoutAMaximum) {
  struct Case {
    Integer position, maximum;
    TPoint inside, outside;
    TColor color;
  };
  const Case cases[] = {{30, 60, {60, 10}, {40, 10}, clGreen},
                        {-60, 60, {3, 10}, {53, 10}, clRed},
                        {-600, 60, {3, 10}, {53, 10}, clRed}};
  for (const Case& c : cases) {
    Paper p(110, 20);
    DrawBalanceBar(p.C(), Rect(0, 0, 104, 20), c.position, c.maximum, false, clRed, clGreen);
    EXPECT_EQ(p.At(c.inside.X, c.inside.Y), c.color) << c.position;
    EXPECT_EQ(p.At(c.outside.X, c.outside.Y), clWhite) << c.position;
  }
  Log log;
  DrawBalanceBar(&log.Canvas, Rect(0, 0, 104, 20), 5, 0, true, clRed, clGreen);
  EXPECT_TRUE(log.Named("Rectangle").empty());
  const auto texts = log.Named("DrawTextW");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(log.Calls().back().Text, u"5");
  ClearRecordedCalls(log.Dc);
  DrawBalanceBar(&log.Canvas, Rect(0, 0, 104, 20), 500, 60, true, clRed, clGreen);
  EXPECT_EQ(log.Calls().back().Text, u"60");
}

// Pixels of the pie's colour in each quarter (top-right, bottom-right,
// bottom-left, top-left) of a 41 x 41 pie at (0, 0).
std::array<Integer, 4> Quarters(const Paper& p, TColor c) {
  return {p.Count(c, Rect(21, 0, 41, 20)), p.Count(c, Rect(21, 21, 41, 41)), p.Count(c, Rect(0, 21, 20, 41)),
          p.Count(c, Rect(0, 0, 20, 20))};
}

TEST(DrawPie, TheSliceFromTheTopTurnsClockwise) {
  struct Case {
    Integer percent;
    std::array<bool, 4> filled;
  };
  const Case cases[] = {{0, {false, false, false, false}},  {-5, {false, false, false, false}},
                        {5, {true, false, false, false}},   {25, {true, false, false, false}},
                        {50, {true, true, false, false}},   {75, {true, true, true, false}},
                        {100, {true, true, true, true}},    {180, {true, true, true, true}}};
  for (const Case& c : cases) {
    Paper p(41, 41);
    DrawPie(p.C(), Rect(0, 0, 41, 41), clRed, c.percent, false);
    const auto q = Quarters(p, clRed);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(q[i] > 0, c.filled[i]) << c.percent << "% quarter " << i;
  }
  // A full pie fills everything inside its outline.
  Paper full(41, 41);
  DrawPie(full.C(), Rect(0, 0, 41, 41), clRed, 100, false);
  EXPECT_GT(full.Count(clRed, Rect(0, 0, 41, 41)), 1100);
  EXPECT_EQ(full.At(0, 0), clWhite);
  EXPECT_EQ(full.At(20, 0), 0x808080);  // the outline
}

TEST(DrawPie, ThePrintMappingGivesTheSameSlice) {
  // Logical units of a tenth of a device pixel's 2.5, y pointing up, the
  // pie's top at the top of the page.
  Paper p(41, 41);
  HDC dc = p.C()->Handle();
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 100, 100, nullptr);
  SetViewportExtEx(dc, 40, -40, nullptr);
  SetViewportOrgEx(dc, 0, 40, nullptr);
  DrawPie(p.C(), Rect(0, 100, 102, -2), clRed, 25, true);
  SetMapMode(dc, MM_TEXT);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  const auto q = Quarters(p, clRed);
  EXPECT_GT(q[0], 50);
  EXPECT_EQ(q[1] + q[2] + q[3], 0);
}

TEST(DrawCellShape, EachShapeItsCall) {
  struct Case {
    TCellShape shape;
    Integer x, y, w, h;
    const char* call;
  };
  using enum TCellShape;
  const Case cases[] = {
      {csRectangle, 10, 20, 30, 20, "Rectangle(11,21,39,39)"},
      {csSquare, 10, 20, 30, 20, "Rectangle(11,21,29,39)"},
      {csCircle, 10, 20, 30, 20, "Ellipse(10,20,30,40)"},
      {csEllips, 10, 20, 30, 20, "Ellipse(10,20,40,40)"},
      {csRoundRect, 10, 20, 30, 20, "RoundRect(10,20,40,40,10,10)"},
      {csRoundSquare, 10, 20, 30, 20, "RoundRect(10,20,30,40,10,10)"},
      {csLineVert, 10, 20, 30, 20, "Rectangle(25,20,26,40)"},
      {csLineHorz, 10, 20, 30, 20, "Rectangle(10,30,40,31)"},
      {csTriangleLeft, 10, 20, 30, 20, "Polygon(40,20,40,40,10,30)"},
      {csTriangleRight, 10, 20, 30, 20, "Polygon(10,20,10,40,40,30)"},
      {csTriangleUp, 10, 20, 30, 20, "Polygon(10,40,40,40,25,20)"},
      {csTriangleDown, 10, 20, 30, 20, "Polygon(10,20,40,20,25,40)"},
      {csDiamond, 10, 20, 31, 21, "Polygon(10,30,25,20,40,30,25,40)"},
      {csStar, 0, 0, 30, 30, "Polygon(15,0,18,11,29,10,20,17,24,27,15,20,6,27,10,17,1,10,12,11)"},
      {csHalfStar, 0, 0, 30, 30, "Polygon(15,0,15,20,6,27,10,17,1,10,12,11)"},
      {csArrowUp, 0, 0, 21, 20, "Polygon(0,10,10,0,20,10,15,10,15,20,5,20,5,10)"},
      {csArrowDown, 0, 0, 21, 20, "Polygon(0,10,10,20,20,10,15,10,15,0,5,0,5,10)"},
      {csArrowLeft, 0, 0, 20, 21, "Polygon(0,10,10,0,10,5,20,5,20,15,10,15,10,20)"},
      {csArrowRight, 0, 0, 20, 21, "Polygon(20,10,10,0,10,5,0,5,0,15,10,15,10,20)"},
  };
  for (const Case& c : cases) {
    Log log;
    DrawCellShape(&log.Canvas, c.x, c.y, c.w, c.h, c.shape, clYellow, clNavy);
    const auto calls = log.Calls();
    ASSERT_EQ(calls.size(), 1u) << c.call;
    EXPECT_EQ(calls[0].ToString(), c.call);
    EXPECT_EQ(calls[0].BrushColor, 0x00FFFFu);
    EXPECT_EQ(calls[0].PenColor, 0x800000u);
  }
  Log none;
  DrawCellShape(&none.Canvas, 0, 0, 30, 30, static_cast<TCellShape>(19), clYellow, clNavy);
  DrawCellShape(&none.Canvas, 0, 0, 0, 30, TCellShape::csCircle, clYellow, clNavy);
  EXPECT_TRUE(none.Calls().empty());
}

TEST(DrawGlyphs, ComboAndSpinButtonsThemedAndClassic) {
  struct Case {
    std::optional<TThemeScheme> scheme;
    bool themed;
    std::vector<std::string> combo, spin;
  };
  const Case cases[] = {
      {TThemeScheme::Off, true, {"DrawFrameControl(81,11,98,29,3,16389)"},
       {"DrawFrameControl(84,9,99,19,3,16384)", "DrawFrameControl(84,20,99,29,3,16385)"}},
      {TThemeScheme::NormalColor, false, {"DrawFrameControl(81,11,98,29,3,16389)"},
       {"DrawFrameControl(84,9,99,19,3,16384)", "DrawFrameControl(84,20,99,29,3,16385)"}},
      {TThemeScheme::NormalColor, true, {"DrawThemeBackground(1,1,81,11,98,29,\"combobox\")"},
       {"DrawThemeBackground(1,1,84,9,99,19,\"spin\")", "DrawThemeBackground(2,1,84,19,99,29,\"spin\")"}},
  };
  for (const Case& c : cases) {
    SetThemeScheme(c.scheme);
    Log log;
    DrawComboButton(&log.Canvas, 0, Rect(0, 10, 100, 30), c.themed);
    std::vector<std::string> got;
    for (const auto& r : log.Calls()) got.push_back(r.ToString());
    EXPECT_EQ(got, c.combo);
    ClearRecordedCalls(log.Dc);
    DrawSpinButtons(&log.Canvas, 0, Rect(0, 10, 100, 30), c.themed);
    got.clear();
    for (const auto& r : log.Calls()) got.push_back(r.ToString());
    EXPECT_EQ(got, c.spin);
  }
  SetThemeScheme(std::nullopt);
}

class DrawingOnForms : public UiFixture {};

TEST_F(DrawingOnForms, SetLayeredWindowAttributesIsFoundByName) {
  TForm* f = newForm();
  show(f);
  // The window layer's "USER32" exports the one and not the other, so the
  // update takes its missing path.
  EXPECT_TRUE(DynUpdateLayeredWindow(0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0));
  SetWindowLongW(f->Handle(), GWL_EXSTYLE, GetWindowLongW(f->Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
  EXPECT_TRUE(DynSetLayeredWindowAttributes(f->Handle(), 0, 128, LWA_ALPHA));
  BYTE alpha = 0;
  DWORD flags = 0;
  GetLayeredWindowAttributes(f->Handle(), nullptr, &alpha, &flags);
  EXPECT_EQ(alpha, 128);
  EXPECT_FALSE(DynSetLayeredWindowAttributes(0, 0, 128, LWA_ALPHA));  // the function's own failure
}

TEST_F(DrawingOnForms, TheErrorMarkFollowsTheEditsCharacterPositions) {
  TForm* f = newForm();
  show(f);
  const TRect r = Rect(10, 5, 200, 25);
  const String text = u"abcdefgh";
  // The positions an edit over the cell gives, asked the same way.
  auto* edit = new TEdit(f);
  edit->SetVisible(false);
  edit->SetParent(f);
  edit->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  edit->SetText(text);
  auto pos = [&](Integer i) {
    const auto p = static_cast<DWORD>(SendMessageW(edit->Handle(), EM_POSFROMCHAR, static_cast<WPARAM>(i), 0));
    return TPoint{static_cast<SHORT>(LOWORD(p)), static_cast<SHORT>(HIWORD(p))};
  };
  struct Case {
    Integer first, count;
    Integer startX, endX;  // -1: nothing drawn
  };
  const Case cases[] = {{2, 3, pos(2).X, pos(4).X},
                        {6, 10, pos(6).X, pos(7).X + 4},  // past the text: the last character + 4
                        {0, 0, -1, -1},
                        {8, 1, -1, -1},
                        {-1, 2, -1, -1}};
  for (const Case& c : cases) {
    Log log(300, 50);
    DrawErrorUnderline(f, &log.Canvas, text, r, 2, c.first, c.count);
    const auto calls = log.Calls();
    if (c.startX < 0) {
      EXPECT_TRUE(calls.empty()) << c.first;
      continue;
    }
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].Call, "MoveToEx");
    EXPECT_EQ(calls[0].Args[0], r.Left + c.startX);
    EXPECT_EQ(calls[0].Args[1], r.Top + pos(c.first).Y + 2 + 3);
    const auto& last = calls.back();
    EXPECT_GT(last.Args[0], r.Left + c.endX);
    EXPECT_LE(last.Args[0], r.Left + c.endX + 3);
    EXPECT_EQ(last.PenColor, 0x0000FFu);
    EXPECT_EQ(last.PenWidth, 2);
  }
  EXPECT_EQ(f->ComponentCount(), 1);  // the hidden edits went again
}

}  // namespace
