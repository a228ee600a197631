/*
 * Tests for the flat GDI+ layer drawing onto canvas DCs from GdiTestUtil, with colours read back
 * through Canvas::At. Start-up and shutdown are tested on their own. Every other test gets a
 * started instance from the GdiPlus fixture and makes a GpGraphics on a DC through GraphicsOn. The
 * tests cover handle checks, solid, linear and path gradient fills, pens, paths, DC origin and
 * clipping, image loading from streams and a recording DC. Each test frees the objects it makes
 * before the fixture shuts GDI+ down.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "platform/graphics/GdiPlusFlat.h"
#include "platform/graphics/codecs/Codecs.h"
#include "tests/platform/graphics/GdiTestUtil.h"
#include "tests/support/StreamOf.h"

namespace {

// GDI+ started for one test.
class GdiPlus : public ::testing::Test {
 protected:
  // ASSERT in SetUp skips the test body when start-up fails.
  void SetUp() override {
    GdiplusStartupInput in;
    ASSERT_EQ(GdiplusStartup(&token_, &in, nullptr), GpStatus::Ok);
  }
  void TearDown() override { GdiplusShutdown(token_); }

  // Token from GdiplusStartup, handed back to GdiplusShutdown in TearDown.
  ULONG_PTR token_ = 0;
};

struct Rgb {
  int r, g, b;
};
// Splits a COLORREF into int channels so that differences can go negative.
Rgb Split(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

// Each channel within tolerance of the expected one.
::testing::AssertionResult Near(COLORREF got, Rgb want, int tolerance) {
  // Passes only if red, green and blue are each within tolerance. On failure it reports both
  // colours.
  Rgb g = Split(got);
  if (std::abs(g.r - want.r) <= tolerance && std::abs(g.g - want.g) <= tolerance && std::abs(g.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << g.r << "," << g.g << "," << g.b << ") want (" << want.r << ","
                                       << want.g << "," << want.b << ")";
}

// EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
// Antialiasing is on unless a test asks otherwise.
GpGraphics* GraphicsOn(HDC dc, SmoothingMode mode = SmoothingModeAntiAlias) {
  GpGraphics* g = nullptr;
  EXPECT_EQ(GdipCreateFromHDC(dc, &g), GpStatus::Ok);
  EXPECT_EQ(GdipSetSmoothingMode(g, mode), GpStatus::Ok);
  return g;
}

using testsupport::StreamOf;

// A 3 x 2 PNG: red green blue / white black half-transparent grey.
codecs::Bytes SmallPng() {
  codecs::Image im;
  im.Allocate(3, 2);
  // Channels are stored blue, green, red, alpha, as the first entry shows by reading back as red.
  // The last pixel is grey at alpha 128.
  const std::uint8_t px[6][4] = {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255},
                                 {255, 255, 255, 255}, {0, 0, 0, 255}, {128, 128, 128, 128}};
  for (int i = 0; i < 6; ++i) std::memcpy(im.Pixels.data() + 4 * i, px[i], 4);
  im.HasAlpha = true;
  return codecs::EncodePng(im);
}

TEST(GdiPlusStartup, StatusesBeforeDuringAndAfter) {
  // Nothing works before start-up.
  GpPen* pen = nullptr;
  GpSolidFill* fill = nullptr;
  GpPath* path = nullptr;
  Canvas c(4, 4);
  GpGraphics* g = nullptr;
  // Before any start-up, allocation gives null and creation calls report GdiplusNotInitialized,
  // even the delete of a null pen.
  EXPECT_EQ(GdipAlloc(16), nullptr);
  EXPECT_EQ(GdipCreatePen1(0xFF000000, 1, UnitWorld, &pen), GpStatus::GdiplusNotInitialized);
  EXPECT_EQ(GdipCreateSolidFill(0xFF000000, &fill), GpStatus::GdiplusNotInitialized);
  EXPECT_EQ(GdipCreatePath(FillModeAlternate, &path), GpStatus::GdiplusNotInitialized);
  EXPECT_EQ(GdipCreateFromHDC(c.dc, &g), GpStatus::GdiplusNotInitialized);
  EXPECT_EQ(GdipDeletePen(nullptr), GpStatus::GdiplusNotInitialized);

  ULONG_PTR token = 0;
  GdiplusStartupInput in;
  GdiplusStartupOutput out;
  // A null input, version 2, and a suppressed background thread without an output struct are each
  // refused.
  EXPECT_EQ(GdiplusStartup(&token, nullptr, &out), GpStatus::InvalidParameter);
  in.GdiplusVersion = 2;
  EXPECT_EQ(GdiplusStartup(&token, &in, &out), GpStatus::UnsupportedGdiplusVersion);
  in.GdiplusVersion = 1;
  in.SuppressBackgroundThread = TRUE;
  EXPECT_EQ(GdiplusStartup(&token, &in, nullptr), GpStatus::InvalidParameter);
  // GdipAlloc still failing shows that the refused start-ups left GDI+ stopped.
  EXPECT_EQ(GdipAlloc(16), nullptr) << "failed start-ups start nothing";

  // A suppressed background thread hands out the hook pair.
  ASSERT_EQ(GdiplusStartup(&token, &in, &out), GpStatus::Ok);
  ASSERT_NE(out.NotificationHook, nullptr);
  ASSERT_NE(out.NotificationUnhook, nullptr);
  ULONG_PTR hookToken = 0;
  // The hook must hand out a non-zero token, which goes back to the unhook.
  EXPECT_EQ(out.NotificationHook(&hookToken), GpStatus::Ok);
  EXPECT_NE(hookToken, 0u);
  out.NotificationUnhook(hookToken);
  void* block = GdipAlloc(16);
  EXPECT_NE(block, nullptr);
  GdipFree(block);

  // Start-ups nest.
  ULONG_PTR inner = 0;
  GdiplusStartupInput plain;
  GdiplusStartupOutput innerOut;
  // Set beforehand so that the check below shows start-up clearing the hook, not just leaving it
  // null.
  innerOut.NotificationHook = out.NotificationHook;
  ASSERT_EQ(GdiplusStartup(&inner, &plain, &innerOut), GpStatus::Ok);
  EXPECT_EQ(innerOut.NotificationHook, nullptr) << "no hook without a suppressed thread";
  EXPECT_NE(inner, token);
  ASSERT_EQ(GdipCreatePen1(0xFF000000, 1, UnitWorld, &pen), GpStatus::Ok);
  // Shutting down the inner start-up leaves GDI+ running until the outer token is shut down too.
  GdiplusShutdown(inner);
  EXPECT_EQ(GdipCreateSolidFill(0xFF000000, &fill), GpStatus::Ok);
  GdiplusShutdown(token);

  EXPECT_EQ(GdipAlloc(16), nullptr);
  EXPECT_EQ(GdipCreatePath(FillModeAlternate, &path), GpStatus::GdiplusNotInitialized);
  // Objects made before still go away.
  EXPECT_EQ(GdipDeletePen(pen), GpStatus::Ok);
  EXPECT_EQ(GdipDeleteBrush(fill), GpStatus::Ok);
}

TEST_F(GdiPlus, BadHandlesAreInvalidParameters) {
  Canvas c(8, 8);
  GpGraphics* g = GraphicsOn(c.dc);
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(0xFF000000, 1, UnitWorld, &pen), GpStatus::Ok);
  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), GpStatus::Ok);
  GpSolidFill* fill = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF000000, &fill), GpStatus::Ok);
  // Made and deleted at once, to serve as a stale handle.
  GpPath* gone = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &gone), GpStatus::Ok);
  ASSERT_EQ(GdipDeletePath(gone), GpStatus::Ok);
  INT count = 1;
  ARGB argb = 0;
  UINT size = 0;

  // Each call gets a null, deleted, wrongly typed or out-of-range argument and must return
  // InvalidParameter, never another status.
  struct Case {
    const char* what;
    std::function<GpStatus()> call;
  } cases[] = {
      {"graphics from no DC", [] { GpGraphics* x; return GdipCreateFromHDC(nullptr, &x); }},
      {"graphics to no out pointer", [&] { return GdipCreateFromHDC(c.dc, nullptr); }},
      {"null graphics", [&] { return GdipSetSmoothingMode(nullptr, SmoothingModeAntiAlias); }},
      {"bad smoothing mode", [&] { return GdipSetSmoothingMode(g, static_cast<SmoothingMode>(9)); }},
      {"null pen", [&] { return GdipDrawPath(g, nullptr, path); }},
      {"null path", [&] { return GdipDrawPath(g, pen, nullptr); }},
      {"deleted path", [&] { return GdipDrawPath(g, pen, gone); }},
      {"pen as brush", [&] { return GdipFillRectangle(g, reinterpret_cast<GpBrush*>(pen), 0, 0, 1, 1); }},
      {"path as pen", [&] { return GdipDrawEllipse(g, reinterpret_cast<GpPen*>(path), 0, 0, 1, 1); }},
      {"null brush", [&] { return GdipFillEllipse(g, nullptr, 0, 0, 1, 1); }},
      {"null image", [&] { return GdipDrawImageI(g, nullptr, 0, 0); }},
      {"not a number", [&] { return GdipFillRectangle(g, fill, 0, 0, std::numeric_limits<REAL>::infinity(), 1); }},
      {"path gradient from no path", [] { GpPathGradient* x; return GdipCreatePathGradientFromPath(nullptr, &x); }},
      {"surround colours of a solid brush",
       [&] { return GdipSetPathGradientSurroundColorsWithCount(reinterpret_cast<GpPathGradient*>(fill), &argb, &count); }},
      {"point count of nothing", [&] { return GdipGetPathGradientPointCount(nullptr, &count); }},
      {"polygon of two points", [&] { GpPointF p[2]; return GdipAddPathPolygon(path, p, 2); }},
      {"null stream", [] { GpImage* x; return GdipLoadImageFromStream(nullptr, &x); }},
      {"width of nothing", [&] { return GdipGetImageWidth(nullptr, &size); }},
      {"pixel of nothing", [&] { return GdipBitmapGetPixel(nullptr, 0, 0, &argb); }},
      {"clamped line gradient", [] {
         GpRectF r{0, 0, 1, 1};
         GpLineGradient* x;
         // Clamp is not an accepted wrap mode for a line gradient here.
         return GdipCreateLineBrushFromRect(&r, 0, 0, LinearGradientModeVertical, WrapModeClamp, &x);
       }},
      {"delete twice", [&] { return GdipDeletePath(gone); }},
      {"delete of a pen as a brush", [&] { return GdipDeleteBrush(reinterpret_cast<GpBrush*>(pen)); }},
      {"attributes of nothing",
       [] { return GdipSetImageAttributesColorKeys(nullptr, ColorAdjustTypeDefault, TRUE, 0, 0); }},
  };
  // The description goes into the message, so a failure names its case.
  for (const Case& k : cases) EXPECT_EQ(k.call(), GpStatus::InvalidParameter) << k.what;
  // The pen survived being passed as a brush.
  EXPECT_EQ(GdipDeletePen(pen), GpStatus::Ok);
  EXPECT_EQ(GdipDeleteBrush(fill), GpStatus::Ok);
  EXPECT_EQ(GdipDeletePath(path), GpStatus::Ok);
  EXPECT_EQ(GdipDeleteGraphics(g), GpStatus::Ok);
}

TEST_F(GdiPlus, SolidFillsWithAndWithoutAntialiasing) {
  Canvas c(16, 16);
  GpSolidFill* red = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFFFF0000, &red), GpStatus::Ok);
  GpGraphics* g = GraphicsOn(c.dc, SmoothingModeNone);
  // Without antialiasing the rectangle covers exactly pixels 4 to 11 in each direction.
  ASSERT_EQ(GdipFillRectangle(g, red, 4, 4, 8, 8), GpStatus::Ok);
  EXPECT_EQ(c.At(4, 4), RGB(255, 0, 0));
  EXPECT_EQ(c.At(11, 11), RGB(255, 0, 0));
  EXPECT_EQ(c.At(12, 11), 0xFFFFFFu);
  EXPECT_EQ(c.At(3, 4), 0xFFFFFFu);
  GdipDeleteGraphics(g);

  // Antialiased, the edges on whole coordinates cut through pixel centres.
  c.Fill(0xFFFFFF);
  g = GraphicsOn(c.dc, SmoothingModeAntiAlias);
  ASSERT_EQ(GdipFillRectangle(g, red, 4, 4, 8, 8), GpStatus::Ok);
  EXPECT_EQ(c.At(8, 8), RGB(255, 0, 0));
  // Pixels on whole coordinates have their centres on the edges, so they are half covered: red
  // mixed half with white gives 255, 128, 128.
  EXPECT_TRUE(Near(c.At(4, 8), {255, 128, 128}, 3));
  EXPECT_TRUE(Near(c.At(12, 8), {255, 128, 128}, 3));
  EXPECT_EQ(c.At(13, 8), 0xFFFFFFu);

  // Half-transparent colours blend with what is there.
  GpSolidFill* blue = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0x800000FF, &blue), GpStatus::Ok);
  ASSERT_EQ(GdipFillRectangle(g, blue, 0, 0, 16, 16), GpStatus::Ok);
  // Alpha 0x80 is 128 of 255. Over red, red keeps 255 * 127 / 255 = 127 and blue gets 128. Over
  // white, both red and green are 127.
  EXPECT_TRUE(Near(c.At(8, 8), {127, 0, 128}, 2));
  EXPECT_TRUE(Near(c.At(1, 1), {127, 127, 255}, 2));
  GdipDeleteBrush(blue);
  GdipDeleteBrush(red);
  GdipDeleteGraphics(g);
}

TEST_F(GdiPlus, OnePixelPensAreCrispOnWholeCoordinates) {
  Canvas c(16, 16);
  GpGraphics* g = GraphicsOn(c.dc);
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(0xFF0000FF, 1, UnitWorld, &pen), GpStatus::Ok);
  ASSERT_EQ(GdipDrawRectangle(g, pen, 2, 2, 10, 10), GpStatus::Ok);
  // The one-pixel pen's lines fall only on row 2 and column 12, with neighbouring rows untouched.
  EXPECT_EQ(c.At(6, 2), RGB(0, 0, 255));
  EXPECT_EQ(c.At(12, 6), RGB(0, 0, 255));
  EXPECT_EQ(c.At(6, 3), 0xFFFFFFu);
  EXPECT_EQ(c.At(6, 1), 0xFFFFFFu);
  EXPECT_EQ(c.At(6, 6), 0xFFFFFFu);
  GdipDeletePen(pen);
  GdipDeleteGraphics(g);
}

TEST_F(GdiPlus, LinearGradientsRunAsTheModeSays) {
  struct Probe {
    int x, y;
    Rgb want;
  };
  struct Case {
    LinearGradientMode mode;
    std::vector<Probe> probes;
  } cases[] = {
      {LinearGradientModeHorizontal, {{0, 16, {255, 0, 0}}, {31, 16, {0, 0, 255}}, {16, 0, {128, 0, 127}}}},
      {LinearGradientModeVertical, {{16, 0, {255, 0, 0}}, {16, 31, {0, 0, 255}}, {0, 16, {128, 0, 127}}}},
      {LinearGradientModeForwardDiagonal,
       {{0, 0, {255, 0, 0}}, {31, 31, {0, 0, 255}}, {31, 0, {128, 0, 127}}, {0, 31, {128, 0, 127}}}},
      {LinearGradientModeBackwardDiagonal,
       {{31, 0, {255, 0, 0}}, {0, 31, {0, 0, 255}}, {0, 0, {128, 0, 127}}, {31, 31, {128, 0, 127}}}},
  };
  for (const Case& k : cases) {
    Canvas c(32, 32);
    GpGraphics* g = GraphicsOn(c.dc);
    GpRectF r{0, 0, 32, 32};
    GpLineGradient* brush = nullptr;
    ASSERT_EQ(GdipCreateLineBrushFromRect(&r, 0xFFFF0000, 0xFF0000FF, k.mode, WrapModeTile, &brush), GpStatus::Ok);
    // The fill runs past every canvas edge, so no pixel is an antialiased edge. Only the gradient
    // sets the colour.
    ASSERT_EQ(GdipFillRectangle(g, brush, -1, -1, 34, 34), GpStatus::Ok);
    for (const Probe& p : k.probes)
      EXPECT_TRUE(Near(c.At(p.x, p.y), p.want, 12)) << "mode " << k.mode << " at " << p.x << "," << p.y;
    GdipDeleteBrush(brush);
    GdipDeleteGraphics(g);
  }
  // A rectangle with zero width has no gradient direction and is refused with OutOfMemory.
  GpRectF empty{0, 0, 0, 10};
  GpLineGradient* brush = nullptr;
  EXPECT_EQ(GdipCreateLineBrushFromRect(&empty, 0, 0, LinearGradientModeVertical, WrapModeTile, &brush),
            GpStatus::OutOfMemory);
}

TEST_F(GdiPlus, PathGradientBlendsFromCentreToOutline) {
  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), GpStatus::Ok);
  ASSERT_EQ(GdipAddPathEllipse(path, 0, 0, 32, 32), GpStatus::Ok);
  GpPathGradient* brush = nullptr;
  ASSERT_EQ(GdipCreatePathGradientFromPath(path, &brush), GpStatus::Ok);
  INT points = 0;
  ASSERT_EQ(GdipGetPathGradientPointCount(brush, &points), GpStatus::Ok);
  // A start point plus three control points for each of four curves gives 1 + 4 * 3 = 13.
  EXPECT_EQ(points, 13) << "an ellipse is four Bézier curves";
  ASSERT_EQ(GdipSetPathGradientCenterColor(brush, 0xFFFF0000), GpStatus::Ok);
  ARGB blue = 0xFF0000FF;
  // One more colour than there are points, or no colour at all, is refused. One colour is accepted
  // and the count stays 1.
  INT count = points + 1;
  EXPECT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, &blue, &count), GpStatus::InvalidParameter);
  count = 0;
  EXPECT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, &blue, &count), GpStatus::InvalidParameter);
  count = 1;
  ASSERT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, &blue, &count), GpStatus::Ok);
  EXPECT_EQ(count, 1);

  Canvas c(32, 32);
  GpGraphics* g = GraphicsOn(c.dc);
  // The fill rectangle is larger than the ellipse, yet corners outside the outline stay white.
  ASSERT_EQ(GdipFillRectangle(g, brush, 0, 0, 32, 32), GpStatus::Ok);
  EXPECT_TRUE(Near(c.At(16, 16), {255, 0, 0}, 20)) << "centre";
  EXPECT_TRUE(Near(c.At(16, 8), {128, 0, 127}, 20)) << "half way";
  EXPECT_TRUE(Near(c.At(16, 1), {0, 0, 255}, 30)) << "outline";
  EXPECT_EQ(c.At(1, 1), 0xFFFFFFu) << "nothing outside the outline";

  // A centre point of its own moves the centre colour.
  GpPointI centre{8, 16};
  // Moving the centre to (8, 16) puts full red there. A point 12 pixels to its right reads about
  // half way.
  ASSERT_EQ(GdipSetPathGradientCenterPointI(brush, &centre), GpStatus::Ok);
  c.Fill(0xFFFFFF);
  ASSERT_EQ(GdipFillEllipse(g, brush, 0, 0, 32, 32), GpStatus::Ok);
  EXPECT_TRUE(Near(c.At(8, 16), {255, 0, 0}, 20));
  EXPECT_TRUE(Near(c.At(20, 16), {128, 0, 127}, 25));
  GdipDeleteBrush(brush);
  GdipDeletePath(path);
  GdipDeleteGraphics(g);
}

TEST_F(GdiPlus, PathsJoinLinesAndArcsIntoFigures) {
  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeWinding, &path), GpStatus::Ok);
  ASSERT_EQ(GdipAddPathLine(path, 2, 2, 14, 2), GpStatus::Ok);
  // The arc runs from -90 degrees through 180, down the right half of an ellipse centred at (14,
  // 8) with radii 8 and 6. It starts at (14, 2), where the line ended.
  ASSERT_EQ(GdipAddPathArc(path, 6, 2, 16, 12, -90, 180), GpStatus::Ok);  // joined from (14, 2)
  ASSERT_EQ(GdipAddPathLine(path, 14, 14, 2, 14), GpStatus::Ok);
  ASSERT_EQ(GdipClosePathFigure(path), GpStatus::Ok);
  GpPathGradient* probe = nullptr;
  ASSERT_EQ(GdipCreatePathGradientFromPath(path, &probe), GpStatus::Ok);
  INT n = 0;
  GdipGetPathGradientPointCount(probe, &n);
  // Two line points, six more for the two quarter arcs, whose start is shared with the line's end,
  // and the closing line's end point.
  EXPECT_EQ(n, 2 + 6 + 1) << "line, two quarter arcs, closing line's end";
  GdipDeleteBrush(probe);

  Canvas c(24, 16);
  GpGraphics* g = GraphicsOn(c.dc, SmoothingModeNone);
  GpSolidFill* fill = nullptr;
  GdipCreateSolidFill(0xFF000000, &fill);
  ASSERT_EQ(GdipFillPath(g, fill, path), GpStatus::Ok);
  EXPECT_EQ(c.At(8, 8), 0u) << "inside the box";
  EXPECT_EQ(c.At(19, 8), 0u) << "inside the arc's bulge";
  EXPECT_EQ(c.At(22, 8), 0xFFFFFFu) << "beyond the arc";
  // At y = 3 the ellipse reaches only x = 14 + sqrt(64 * 11 / 36), about 18.4, so pixel 19 lies
  // outside.
  EXPECT_EQ(c.At(19, 3), 0xFFFFFFu) << "outside the arc's corner";
  EXPECT_EQ(c.At(1, 8), 0xFFFFFFu);
  GdipDeleteBrush(fill);
  GdipDeletePath(path);
  GdipDeleteGraphics(g);
}

TEST_F(GdiPlus, GraphicsTakeTheDcOriginAndClip) {
  Canvas c(32, 32);
  SetViewportOrgEx(c.dc, 10, 6, nullptr);
  GpGraphics* g = GraphicsOn(c.dc, SmoothingModeNone);
  // The viewport origin at creation time stays with the graphics, so resetting the DC afterwards
  // doesn't move the drawing.
  SetViewportOrgEx(c.dc, 0, 0, nullptr);  // made with the origin: keeps it
  GpSolidFill* fill = nullptr;
  GdipCreateSolidFill(0xFF00FF00, &fill);
  ASSERT_EQ(GdipFillRectangle(g, fill, 0, 0, 4, 4), GpStatus::Ok);
  // The 4 x 4 fill at (0, 0) lands at pixels 10 to 13 and 6 to 9.
  EXPECT_EQ(c.At(10, 6), RGB(0, 255, 0));
  EXPECT_EQ(c.At(13, 9), RGB(0, 255, 0));
  EXPECT_EQ(c.At(14, 9), 0xFFFFFFu);
  EXPECT_EQ(c.At(0, 0), 0xFFFFFFu);

  // The DC's clip at the time of drawing.
  c.Fill(0xFFFFFF);
  // The clip is read at draw time: only pixels 10 to 11 by 6 to 7 may change.
  IntersectClipRect(c.dc, 10, 6, 12, 8);
  ASSERT_EQ(GdipFillRectangle(g, fill, -5, -5, 30, 30), GpStatus::Ok);
  // The clip is removed before reading back, so the reads see the whole canvas.
  SelectClipRgn(c.dc, nullptr);
  EXPECT_EQ(c.At(10, 6), RGB(0, 255, 0));
  EXPECT_EQ(c.At(11, 7), RGB(0, 255, 0));
  EXPECT_EQ(c.At(12, 7), 0xFFFFFFu);
  EXPECT_EQ(c.At(9, 6), 0xFFFFFFu);
  EXPECT_EQ(c.At(20, 20), 0xFFFFFFu);
  GdipDeleteBrush(fill);
  GdipDeleteGraphics(g);
}

TEST_F(GdiPlus, ImagesLoadFromStreamsAndDrawAtTheirPixelSize) {
  IStream* s = StreamOf(SmallPng());
  GpImage* image = nullptr;
  ASSERT_EQ(GdipLoadImageFromStream(s, &image), GpStatus::Ok);
  // The stream is released right after loading, and the image still draws afterwards.
  s->Release();
  UINT w = 0, h = 0;
  ASSERT_EQ(GdipGetImageWidth(image, &w), GpStatus::Ok);
  ASSERT_EQ(GdipGetImageHeight(image, &h), GpStatus::Ok);
  EXPECT_EQ(w, 3u);
  EXPECT_EQ(h, 2u);
  GUID format;
  ASSERT_EQ(GdipGetImageRawFormat(image, &format), GpStatus::Ok);
  EXPECT_EQ(format, ImageFormatPNG);

  Canvas c(12, 12);
  GpGraphics* g = GraphicsOn(c.dc);
  ASSERT_EQ(GdipDrawImageI(g, image, 5, 4), GpStatus::Ok);
  EXPECT_EQ(c.At(5, 4), RGB(255, 0, 0));
  EXPECT_EQ(c.At(6, 4), RGB(0, 255, 0));
  EXPECT_EQ(c.At(7, 4), RGB(0, 0, 255));
  EXPECT_EQ(c.At(6, 5), RGB(0, 0, 0));
  // Grey at alpha 128 over white: 128 * 128 / 255 + 255 * 127 / 255 is about 64 + 127 = 191.
  EXPECT_TRUE(Near(c.At(7, 5), {191, 191, 191}, 2)) << "half-transparent grey over white";
  EXPECT_EQ(c.At(8, 4), 0xFFFFFFu);
  EXPECT_EQ(c.At(5, 6), 0xFFFFFFu);

  // A colour key drops the red pixel.
  c.Fill(0xFFFFFF);
  GpImageAttributes* attr = nullptr;
  ASSERT_EQ(GdipCreateImageAttributes(&attr), GpStatus::Ok);
  // The key range is red to red, so only exactly red pixels are dropped.
  ASSERT_EQ(GdipSetImageAttributesColorKeys(attr, ColorAdjustTypeDefault, TRUE, 0xFFFF0000, 0xFFFF0000), GpStatus::Ok);
  ASSERT_EQ(GdipDrawImageRectRect(g, image, 1, 1, 3, 2, 0, 0, 3, 2, UnitPixel, attr, nullptr, nullptr), GpStatus::Ok);
  EXPECT_EQ(c.At(1, 1), 0xFFFFFFu);
  EXPECT_EQ(c.At(2, 1), RGB(0, 255, 0));
  EXPECT_EQ(c.At(3, 1), RGB(0, 0, 255));
  // This pixel and the canvas are both white, so it looks the same whether or not it is dropped.
  EXPECT_EQ(c.At(1, 2), 0xFFFFFFu) << "white stays white";

  // Stretched into a rectangle: the picture fills it and no more.
  c.Fill(0x000000);
  // Scaling 3 x 2 to 6 x 4 blends neighbours, hence the wide tolerance. The first pixel past the
  // rectangle stays black.
  ASSERT_EQ(GdipDrawImageRect(g, image, 0, 0, 6, 4), GpStatus::Ok);
  EXPECT_TRUE(Near(c.At(0, 0), {255, 0, 0}, 80));
  EXPECT_TRUE(Near(c.At(5, 0), {0, 0, 255}, 80));
  EXPECT_TRUE(Near(c.At(0, 3), {255, 255, 255}, 80));
  EXPECT_EQ(c.At(6, 0), 0u);
  EXPECT_EQ(c.At(0, 4), 0u);
  // The callback returns TRUE, so drawing stops with Aborted.
  auto abort = [](void*) -> BOOL { return TRUE; };
  EXPECT_EQ(GdipDrawImageRectRect(g, image, 0, 0, 6, 4, 0, 0, 3, 2, UnitPixel, nullptr, abort, nullptr),
            GpStatus::Aborted);
  GdipDisposeImageAttributes(attr);
  GdipDisposeImage(image);
  GdipDeleteGraphics(g);
}

TEST_F(GdiPlus, BitmapsGivePixelsAndUnknownDataIsRefused) {
  IStream* s = StreamOf(SmallPng());
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromStreamICM(s, &bitmap), GpStatus::Ok);
  s->Release();
  ARGB argb = 0;
  ASSERT_EQ(GdipBitmapGetPixel(bitmap, 0, 0, &argb), GpStatus::Ok);
  EXPECT_EQ(argb, 0xFFFF0000u);
  ASSERT_EQ(GdipBitmapGetPixel(bitmap, 2, 1, &argb), GpStatus::Ok);
  // The bitmap reports the stored colour with alpha unchanged: 128 in every channel.
  EXPECT_EQ(argb, 0x80808080u);
  // x = 3 is one past the right edge of the 3-pixel-wide bitmap.
  EXPECT_EQ(GdipBitmapGetPixel(bitmap, 3, 0, &argb), GpStatus::InvalidParameter);
  EXPECT_EQ(GdipDisposeImage(bitmap), GpStatus::Ok);

  struct Case {
    const char* what;
    codecs::Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"a PNG signature only", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
  };
  for (const Case& k : cases) {
    IStream* bad = StreamOf(k.bytes);
    // The out value is preset non-null. The test checks only the returned status.
    GpImage* image = reinterpret_cast<GpImage*>(0x1);
    // A valid PNG signature with nothing after it is reported as unknown too, like text or no
    // bytes.
    EXPECT_EQ(GdipLoadImageFromStream(bad, &image), GpStatus::UnknownImageFormat) << k.what;
    bad->Release();
  }
}

TEST_F(GdiPlus, RecordingDcLogsTheCalls) {
  // The recording DC logs each GDI+ call with rounded arguments and paints no pixels.
  HDC dc = CreateRecordingDC(40, 40, false);
  GpGraphics* g = GraphicsOn(dc);
  GpSolidFill* fill = nullptr;
  GdipCreateSolidFill(0xFF102030, &fill);
  GpPen* pen = nullptr;
  GdipCreatePen1(0xFF000000, 2, UnitWorld, &pen);
  ASSERT_EQ(GdipFillRectangle(g, fill, 1.4f, 2, 10, 5.6f), GpStatus::Ok);
  ASSERT_EQ(GdipDrawEllipse(g, pen, 0, 0, 8, 8), GpStatus::Ok);
  auto calls = GetRecordedCalls(dc);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Call, "GdipFillRectangle");
  // The rectangle is logged as whole numbers, with 1.4 rounding to 1 and 5.6 to 6, followed by the
  // brush colour.
  EXPECT_EQ(calls[0].Args, (std::vector<Integer>{1, 2, 10, 6, static_cast<Integer>(0xFF102030)}));
  EXPECT_EQ(calls[1].Call, "GdipDrawEllipse");
  // GetPixel gives CLR_INVALID, since the recording DC has no readable pixels.
  EXPECT_EQ(GetPixel(dc, 4, 4), CLR_INVALID) << "not drawn";
  GdipDeleteBrush(fill);
  GdipDeletePen(pen);
  GdipDeleteGraphics(g);
  DeleteDC(dc);
}

}  // namespace
