// The hooks other units use to draw into a DC: its state, its pixels with
// the clip, and Cairo over them.
#include "GdiTestUtil.h"
#include "platform/graphics/gdi/GdiCairo.h"

namespace {

// The canvas is wrapped over deviceBounds and the whole of it is painted through Cairo, with
// antialiasing off so every pixel is fully painted or left alone. The Cairo context is destroyed
// before the canvas it draws on goes out of scope.
void PaintAll(HDC dc, const RECT& deviceBounds, double r, double g, double b) {
  gdi::DeviceCanvas canvas(dc, deviceBounds);
  ASSERT_TRUE(canvas.Ok());
  cairo_t* cr = gdi::CreateCairoContext(canvas);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_paint(cr);
  cairo_destroy(cr);
}

// The DC's area starts at surface x 2. The clip is given in device coordinates, 0..4 x 1..3 minus
// device (1, 1), so the paint lands at surface columns 2..5 on rows 1..2, except (3, 1).
TEST(DeviceHooksTest, CairoDrawsInDeviceSpaceWithinTheClip) {
  TSurface s = TSurface::Create(8, 4);
  HDC dc = CreateSurfaceDC(s, TRect{2, 0, 8, 4});
  IntersectClipRect(dc, 0, 1, 4, 3);
  ExcludeClipRect(dc, 1, 1, 2, 2);
  PaintAll(dc, RECT{0, 0, 6, 4}, 1, 0, 0);
  const char* want[4] = {"........", "..#.##..", "..####..", "........"};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(s.PixelRGB(x, y) & 0xFFFFFF, want[y][x] == '#' ? 0xFF0000u : 0u) << x << "," << y;
  // Device coordinates: a rectangle at device (0, 3) lands at surface (2, 3).
  SelectClipRgn(dc, nullptr);
  {
    // The block scope ends this canvas before the pixels are checked.
    gdi::DeviceCanvas canvas(dc, RECT{0, 0, 6, 4});
    cairo_t* cr = gdi::CreateCairoContext(canvas);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 0, 3, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
  }
  EXPECT_EQ(s.PixelRGB(2, 3) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(s.PixelRGB(3, 3) & 0xFFFFFF, 0u);
  DeleteDC(dc);
}

// A 3 x 2 section at 24 bits has 9 bytes per row, padded to 12. Bottom-up order puts the top row
// at byte 12. Painting 0..2 x 0..1 must turn only (0, 0) and (1, 0) green.
TEST(DeviceHooksTest, OtherDepthsAreWrittenBack) {
  // A bottom-up 24-bit section: worked on as a copy, written back after.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD c[1];
  } info{};
  info.h.biWidth = 3;
  info.h.biHeight = 2;
  info.h.biBitCount = 24;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bm = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bm);
  PaintAll(dc, RECT{0, 0, 2, 1}, 0, 1, 0);
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 2, 0), 0u);
  EXPECT_EQ(GetPixel(dc, 0, 1), 0u);
  const BYTE* top = static_cast<const BYTE*>(bits) + 12;  // the top row is last in memory
  // Pixels are stored blue, green, red, so byte 1 is the first pixel's green.
  EXPECT_EQ(top[1], 255);
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
}

TEST(DeviceHooksTest, StateForTextDrawing) {
  Canvas cv(4, 4);
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfEscapement = 900;
  HFONT f = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(cv.dc, f);
  SetTextColor(cv.dc, 0x123456);
  SetBkMode(cv.dc, TRANSPARENT);
  SetTextAlign(cv.dc, TA_UPDATECP | TA_BASELINE);
  MoveToEx(cv.dc, 3, 2, nullptr);
  gdi::DcDrawInfo info;
  // GetDcDrawInfo gathers the selected font and its LOGFONT, the text colour, background mode,
  // alignment and current position. It returns false for a null DC.
  ASSERT_TRUE(gdi::GetDcDrawInfo(cv.dc, info));
  EXPECT_EQ(info.font, f);
  EXPECT_EQ(info.logFont.lfEscapement, 900);
  EXPECT_EQ(info.textColor, 0x123456u);
  EXPECT_EQ(info.bkMode, TRANSPARENT);
  EXPECT_EQ(info.textAlign, TA_UPDATECP | TA_BASELINE);
  EXPECT_EQ(info.pos, (POINT{3, 2}));
  // SetDcCurrentPosition moves the position that GetCurrentPositionEx reads, as MoveToEx would.
  EXPECT_TRUE(gdi::SetDcCurrentPosition(cv.dc, POINT{9, 9}));
  POINT p;
  GetCurrentPositionEx(cv.dc, &p);
  EXPECT_EQ(p, (POINT{9, 9}));
  SetMapMode(cv.dc, MM_LOMETRIC);
  // DcLengthToDeviceY converts a logical length: 254 MM_LOMETRIC units are 96 pixels at 96 dpi.
  EXPECT_EQ(gdi::DcLengthToDeviceY(cv.dc, 254), 96);
  EXPECT_FALSE(gdi::GetDcDrawInfo(nullptr, info));
  SetMapMode(cv.dc, MM_TEXT);
  SelectObject(cv.dc, old);
  DeleteObject(f);

  HDC rec = CreateRecordingDC(10, 10, false);
  // On a recording DC the call is stored and prints as name(args,"text"). On any other DC
  // RecordDcCall returns false, and the caller must draw itself.
  EXPECT_TRUE(gdi::RecordDcCall(rec, "TextOutW", {1, 2}, u"abc"));
  EXPECT_EQ(GetRecordedCalls(rec).at(0).ToString(), "TextOutW(1,2,\"abc\")");
  DeleteDC(rec);
  EXPECT_FALSE(gdi::RecordDcCall(cv.dc, "TextOutW", {1, 2}, u"abc"));  // not recording: draw
}

}  // namespace
