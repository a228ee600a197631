// Device contexts: handle checking, selection and deletion, saved states,
// mapping modes, layout, clipping and regions.
#include <set>
#include <vector>

#include "GdiTestUtil.h"
#include "platform/graphics/Graphics.h"

namespace {

// Each misuse returns the call's own failure value (false, nullptr, 0, CLR_INVALID or ERROR). The
// pen has already been deleted, so its handle is stale, and bogus was never issued.
TEST(HandleTest, MisuseGivesFailureResults) {
  Canvas cv(4, 4);
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  ASSERT_TRUE(DeleteObject(pen));
  HGDIOBJ bogus = reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(0x12345678));
  HBRUSH brush = CreateSolidBrush(0);
  RECT r{0, 0, 2, 2};

  EXPECT_FALSE(DeleteObject(pen));  // twice
  EXPECT_EQ(SelectObject(cv.dc, pen), nullptr);
  EXPECT_EQ(SelectObject(cv.dc, bogus), nullptr);
  EXPECT_EQ(GetObject(pen, sizeof(LOGPEN), nullptr), 0);
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_EQ(FillRect(cv.dc, &r, reinterpret_cast<HBRUSH>(pen)), 0);
  // A live handle of the wrong type is refused just as a stale one is; here the canvas bitmap is
  // passed as a brush.
  EXPECT_EQ(FillRect(cv.dc, &r, reinterpret_cast<HBRUSH>(cv.bmp)), 0);  // wrong type
  // DC and object handles cannot stand in for each other: DeleteDC refuses a brush and
  // DeleteObject refuses a DC.
  EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(brush)));
  EXPECT_FALSE(DeleteObject(cv.dc));
  EXPECT_FALSE(Rectangle(nullptr, 0, 0, 1, 1));
  EXPECT_FALSE(LineTo(reinterpret_cast<HDC>(bogus), 1, 1));
  EXPECT_EQ(GetPixel(reinterpret_cast<HDC>(brush), 0, 0), CLR_INVALID);
  EXPECT_EQ(SetBkColor(nullptr, 0), CLR_INVALID);
  // Out-of-range mode values are rejected with 0; here that is ROP2 17 and map mode 0.
  EXPECT_EQ(SetROP2(cv.dc, 17), 0);
  EXPECT_EQ(SetMapMode(cv.dc, 0), 0);
  EXPECT_EQ(CombineRgn(reinterpret_cast<HRGN>(brush), nullptr, nullptr, RGN_OR), ERROR);
  EXPECT_EQ(SelectClipRgn(cv.dc, reinterpret_cast<HRGN>(brush)), ERROR);
  // Hatch style 9 and pen style 42 are unknown, so no object is created.
  EXPECT_EQ(CreateHatchBrush(9, 0), nullptr);
  EXPECT_EQ(CreatePen(42, 1, 0), nullptr);
  // A deleted DC stays invalid. It cannot serve as the model for CreateCompatibleDC, and SaveDC on
  // it returns 0.
  HDC gone = CreateCompatibleDC(nullptr);
  DeleteDC(gone);
  EXPECT_EQ(CreateCompatibleDC(gone), nullptr);
  EXPECT_EQ(SaveDC(gone), 0);
  // The brush was only misused and never deleted, so a correct call with it still succeeds and
  // returns 1.
  EXPECT_EQ(FillRect(cv.dc, &r, brush), 1);
  DeleteObject(brush);
}

// Each of the 200 create/delete cycles must yield a handle not seen before, so a stale handle can
// never come to name a newer object.
TEST(HandleTest, HandlesAreNeverReused) {
  std::set<HGDIOBJ> seen;
  for (int i = 0; i < 200; ++i) {
    HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(i));
    EXPECT_TRUE(seen.insert(b).second);
    DeleteObject(b);
  }
}

// Deleting a selected pen succeeds but does not destroy it yet. It keeps drawing and stays current
// until it is deselected, and only then is its handle stale.
TEST(HandleTest, SelectedObjectGoesOnlyWhenDeselected) {
  Canvas cv(4, 1);
  HPEN pen = CreatePen(PS_SOLID, 1, 0x0000FF);
  HGDIOBJ old = SelectObject(cv.dc, pen);
  EXPECT_TRUE(DeleteObject(pen));
  MoveToEx(cv.dc, 0, 0, nullptr);
  LineTo(cv.dc, 4, 0);
  EXPECT_EQ(cv.At(3, 0), 0x0000FFu);  // still drawing with it
  EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_PEN), pen);
  SelectObject(cv.dc, old);
  EXPECT_EQ(GetObjectType(pen), 0u);  // now gone
  EXPECT_EQ(SelectObject(cv.dc, pen), nullptr);
}

TEST(HandleTest, StockObjectsAndGetObject) {
  // Deleting a stock object returns true, yet the object stays usable.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // refused quietly
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
  LOGBRUSH lb;
  // GetObject returns the number of bytes it wrote, which is the full struct size. A 4-byte buffer
  // is too small for LOGFONTW, so that call returns 0.
  ASSERT_EQ(GetObject(GetStockObject(LTGRAY_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, 0xC0C0C0u);
  ASSERT_EQ(GetObject(GetStockObject(NULL_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_NULL);
  LOGFONTW lf;
  ASSERT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_LT(lf.lfHeight, 0);
  EXPECT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), 4, &lf), 0);  // buffer too small
  // Index 99 is outside both the stock object table and the system colour brush table, so both
  // calls give nullptr.
  EXPECT_EQ(GetStockObject(99), nullptr);
  EXPECT_EQ(GetSysColorBrush(99), nullptr);

  // Each field of the created font comes back unchanged from GetObject, including escapement,
  // quality and a non-ASCII face name.
  LOGFONTW in{};
  in.lfHeight = -13;
  in.lfEscapement = 900;
  in.lfOrientation = 900;
  in.lfQuality = ANTIALIASED_QUALITY;
  std::u16string face = u"新細明體";
  // in{} zeroes lfFaceName, so copying the four characters without a terminator still leaves the
  // name terminated.
  std::copy(face.begin(), face.end(), in.lfFaceName);
  HFONT f = CreateFontIndirectW(&in);
  LOGFONTW out;
  ASSERT_EQ(GetObject(f, sizeof out, &out), static_cast<int>(sizeof out));
  EXPECT_EQ(out.lfEscapement, 900);
  EXPECT_EQ(out.lfQuality, ANTIALIASED_QUALITY);
  EXPECT_EQ(std::u16string(out.lfFaceName), face);
  Canvas cv(1, 1);
  HGDIOBJ old = SelectObject(cv.dc, f);
  EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_FONT), f);
  SelectObject(cv.dc, old);
  DeleteObject(f);

  LOGPEN lp;
  HPEN pen = CreatePen(PS_DASH, 1, 0x123456);
  ASSERT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, PS_DASH);
  EXPECT_EQ(lp.lopnColor, 0x123456u);
  DeleteObject(pen);
}

// SaveDC returns the new depth, starting at 1. RestoreDC(-1) pops only the latest state.
// RestoreDC(n) returns to state n and discards it and everything above it, so after restoring to 1
// nothing is left.
TEST(StateTest, SaveAndRestore) {
  Canvas cv(4, 4);
  HPEN red = CreatePen(PS_SOLID, 1, 0x0000FF);
  SetBkColor(cv.dc, 0x112233);
  EXPECT_EQ(SaveDC(cv.dc), 1);
  HGDIOBJ old = SelectObject(cv.dc, red);
  SetBkColor(cv.dc, 0x445566);
  SetMapMode(cv.dc, MM_LOMETRIC);
  // This narrows the clip under MM_LOMETRIC, where the y values are negative. Restoring state 1
  // must undo it, which the full 4x4 clip box below checks.
  IntersectClipRect(cv.dc, 0, 0, 1, -1);
  EXPECT_EQ(SaveDC(cv.dc), 2);
  SetTextColor(cv.dc, 0x778899);
  EXPECT_TRUE(RestoreDC(cv.dc, -1));
  // The text colour set after the second save goes back to its default of black. The background
  // set before that save stays.
  EXPECT_EQ(GetTextColor(cv.dc), 0u);
  EXPECT_EQ(GetBkColor(cv.dc), 0x445566u);
  EXPECT_TRUE(RestoreDC(cv.dc, 1));
  EXPECT_EQ(GetBkColor(cv.dc), 0x112233u);
  EXPECT_EQ(GetMapMode(cv.dc), MM_TEXT);
  EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_PEN), old);
  RECT box;
  EXPECT_EQ(GetClipBox(cv.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 4, 4}));
  EXPECT_FALSE(RestoreDC(cv.dc, 1));  // nothing saved any more
  // The pen selected in a saved state is kept alive by it.
  SaveDC(cv.dc);
  // State 1 holds the old pen. Red is selected, state 2 is saved holding red, and then red is
  // deselected and deleted, so only state 2 still refers to it.
  SelectObject(cv.dc, red);
  SaveDC(cv.dc);
  SelectObject(cv.dc, old);
  DeleteObject(red);
  // Popping state 2 selects red again, and it still draws. Popping state 1 next selects the old
  // pen, and with nothing holding red any more it is destroyed.
  RestoreDC(cv.dc, -1);
  MoveToEx(cv.dc, 0, 0, nullptr);
  LineTo(cv.dc, 2, 0);
  EXPECT_EQ(cv.At(1, 0), 0x0000FFu);
  RestoreDC(cv.dc, -1);
  EXPECT_EQ(GetObjectType(red), 0u);
}

// Each setter returns the previous value. On a fresh DC these are the defaults: OPAQUE, TA_LEFT |
// TA_TOP, R2_COPYPEN, BLACKONWHITE, ALTERNATE, black text and a white background.
TEST(StateTest, AttributesReturnPreviousValues) {
  Canvas cv(1, 1);
  EXPECT_EQ(SetBkMode(cv.dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(GetBkMode(cv.dc), TRANSPARENT);
  EXPECT_EQ(SetTextAlign(cv.dc, TA_CENTER | TA_BASELINE), TA_LEFT | TA_TOP);
  EXPECT_EQ(GetTextAlign(cv.dc), TA_CENTER | TA_BASELINE);
  EXPECT_EQ(SetROP2(cv.dc, R2_XORPEN), R2_COPYPEN);
  EXPECT_EQ(SetStretchBltMode(cv.dc, HALFTONE), BLACKONWHITE);
  EXPECT_EQ(SetPolyFillMode(cv.dc, WINDING), ALTERNATE);
  EXPECT_EQ(SetTextColor(cv.dc, 0xABCDEF), 0u);
  // Only the low 24 bits of the background colour are kept, so 0x1ABCDEF is stored as 0xABCDEF.
  EXPECT_EQ(SetBkColor(cv.dc, 0x1ABCDEF), 0xFFFFFFu);
  EXPECT_EQ(GetBkColor(cv.dc), 0xABCDEFu);
  EXPECT_EQ(SetLayout(cv.dc, LAYOUT_RTL), 0u);
  EXPECT_EQ(GetDeviceCaps(cv.dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(cv.dc, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(cv.dc, BITSPIXEL), 32);
  HDC screen = GetDC(0);
  ASSERT_NE(screen, nullptr);
  EXPECT_GT(GetDeviceCaps(screen, HORZRES), 0);
  EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
  EXPECT_EQ(ReleaseDC(0, screen), 1);
}

// A TDisplayDepthGuard sets the depth that display DCs report and restores the previous depth when
// it is destroyed, so guards nest: 16 falls back to 8, and 8 falls back to 32. A memory DC reports
// the depth of its selected bitmap, 24 here, whatever the display depth.
TEST(DcTest, DisplayDepthIsWhatDisplayDcsReportWhileMemoryDcsKeepTheirBitmaps) {
  HDC screen = GetDC(0);
  HDC memory = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 2;
  // The negative height makes a top-down section.
  info.bmiHeader.biHeight = -2;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  SelectObject(memory, section);
  EXPECT_EQ(DisplayBitsPerPixel(), 32);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  {
    TDisplayDepthGuard depth(8);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 8);
    EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 24);
    {
      TDisplayDepthGuard deeper(16);
      EXPECT_EQ(DisplayBitsPerPixel(), 16);
    }
    EXPECT_EQ(DisplayBitsPerPixel(), 8);
  }
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  DeleteDC(memory);
  DeleteObject(section);
  ReleaseDC(0, screen);
}

// Each case maps in to out with LPtoDP and back with DPtoLP. MM_TEXT: (12 - 10 + 2, 8 - 5 + 3)
// gives (4, 6). MM_LOMETRIC at 96 dpi: 254 units are 96 pixels, with y negated, so -508 gives 192.
// MM_HIENGLISH: 1000 gives 96. MM_TWIPS: 1440 gives 96. MM_ANISOTROPIC: 10 * 50 / 100 = 5 and 10 *
// 200 / 100 = 20. Mirror: 9 - 2 = 7. MM_ISOTROPIC uses the smaller scale, 1/2, on both axes.
TEST(MappingTest, ModesMapPoints) {
  struct Case {
    const char* name;
    int mode;
    SIZE winExt, vpExt;
    POINT winOrg, vpOrg;
    POINT in, out;
  };
  const Case cases[] = {
      {"text with origins", MM_TEXT, {0, 0}, {0, 0}, {10, 5}, {2, 3}, {12, 8}, {4, 6}},
      {"low metric flips y", MM_LOMETRIC, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {254, -508}, {96, 192}},
      {"high english", MM_HIENGLISH, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, -500}, {96, 48}},
      {"twips", MM_TWIPS, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1440, 0}, {96, 0}},
      {"anisotropic scale", MM_ANISOTROPIC, {100, 100}, {50, 200}, {0, 0}, {0, 0}, {10, 10}, {5, 20}},
      {"anisotropic mirror", MM_ANISOTROPIC, {1, 1}, {-1, 1}, {0, 0}, {9, 0}, {2, 3}, {7, 3}},
      {"isotropic keeps aspect", MM_ISOTROPIC, {100, 100}, {50, 200}, {0, 0}, {0, 0}, {10, 10}, {5, 5}},
  };
  for (const Case& c : cases) {
    Canvas cv(2, 2);
    SetMapMode(cv.dc, c.mode);
    // A zero extent in the table means the mode's own extents are kept.
    if (c.winExt.cx) SetWindowExtEx(cv.dc, c.winExt.cx, c.winExt.cy, nullptr);
    if (c.vpExt.cx) SetViewportExtEx(cv.dc, c.vpExt.cx, c.vpExt.cy, nullptr);
    SetWindowOrgEx(cv.dc, c.winOrg.X, c.winOrg.Y, nullptr);
    SetViewportOrgEx(cv.dc, c.vpOrg.X, c.vpOrg.Y, nullptr);
    POINT p = c.in;
    ASSERT_TRUE(LPtoDP(cv.dc, &p, 1));
    EXPECT_EQ(p, c.out) << c.name;
    ASSERT_TRUE(DPtoLP(cv.dc, &p, 1));
    EXPECT_EQ(p, c.in) << c.name;
  }
}

// Under MM_LOMETRIC, SetWindowExtEx returns true but the extent stays 254 x 254. Under
// MM_ANISOTROPIC, a zero extent is refused.
TEST(MappingTest, FixedModesIgnoreExtents) {
  Canvas cv(2, 2);
  SetMapMode(cv.dc, MM_LOMETRIC);
  EXPECT_TRUE(SetWindowExtEx(cv.dc, 5, 5, nullptr));
  SIZE e;
  GetWindowExtEx(cv.dc, &e);
  EXPECT_EQ(e, (SIZE{254, 254}));
  SetMapMode(cv.dc, MM_ANISOTROPIC);
  EXPECT_FALSE(SetWindowExtEx(cv.dc, 0, 5, nullptr));
}

TEST(MappingTest, DrawingFollowsTheMapping) {
  {
    // Low metric: y grows upwards; a 1 mm grid square is about 4 pixels.
    Canvas cv(8, 8);
    SetMapMode(cv.dc, MM_LOMETRIC);
    SetViewportOrgEx(cv.dc, 0, 8, nullptr);  // logical (0,0) at the bottom-left
    // 254 * 4 / 96 is 10 by integer division. At about 0.38 pixels per unit, 10 units cover the
    // bottom four rows and the left four columns.
    RECT r{0, 0, 254 * 4 / 96, 254 * 4 / 96};  // 10 x 10 units up and right
    FillRect(cv.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The mapping is reset before reading the map, so the result is checked in device pixels.
    SetMapMode(cv.dc, MM_TEXT);
    SetViewportOrgEx(cv.dc, 0, 0, nullptr);
    EXPECT_EQ(cv.Map(), (Rows{"........", "........", "........", "........",
                              "####....", "####....", "####....", "####...."}));
  }
  {
    Canvas cv(6, 2);
    // LAYOUT_RTL mirrors x across the 6 columns. The rectangle at x 0..2 lands in columns 4..5 and
    // the pixel at x 0 in column 5. The line from x 1 to x 3 covers columns 4 and 3, because its
    // end point is not drawn.
    SetLayout(cv.dc, LAYOUT_RTL);
    RECT r{0, 0, 2, 1};
    FillRect(cv.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetPixelV(cv.dc, 0, 1, 0);
    MoveToEx(cv.dc, 1, 1, nullptr);
    LineTo(cv.dc, 3, 1);
    SetLayout(cv.dc, 0);
    EXPECT_EQ(cv.Map(), (Rows{"....##", "...###"}));
  }
  {
    Canvas cv(6, 1);
    // With the window origin at 10, logical x 11..13 fills device columns 1..2. The clip box comes
    // back in logical units, 10..16.
    SetWindowOrgEx(cv.dc, 10, 0, nullptr);
    RECT r{11, 0, 13, 1};
    FillRect(cv.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT box;
    GetClipBox(cv.dc, &box);
    EXPECT_EQ(box, (RECT{10, 0, 16, 1}));
    SetWindowOrgEx(cv.dc, 0, 0, nullptr);
    EXPECT_EQ(cv.Map(), (Rows{".##..."}));
  }
}

TEST(ClipTest, RegionsClipEveryDrawing) {
  Canvas cv(6, 6);
  HRGN outer = CreateRectRgn(1, 1, 5, 5), hole = CreateRectRgn(2, 2, 4, 4);
  // XOR with the hole leaves a frame that takes more than one rectangle, hence COMPLEXREGION.
  EXPECT_EQ(CombineRgn(outer, outer, hole, RGN_XOR), COMPLEXREGION);
  EXPECT_EQ(SelectClipRgn(cv.dc, outer), COMPLEXREGION);
  // The DC keeps its own copy of the region, so deleting both handles leaves the clip unchanged.
  DeleteObject(outer);  // the DC keeps its own copy
  DeleteObject(hole);
  RECT all{0, 0, 6, 6};
  FillRect(cv.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SelectClipRgn(cv.dc, nullptr);
  EXPECT_EQ(cv.Map(), (Rows{"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"}));

  Canvas c2(6, 3);
  // Excluding a rectangle inside the intersected one punches a hole, while the clip box stays the
  // bounding rectangle 1..5.
  IntersectClipRect(c2.dc, 1, 0, 5, 3);
  ExcludeClipRect(c2.dc, 2, 1, 4, 2);
  RECT box;
  EXPECT_EQ(GetClipBox(c2.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{1, 0, 5, 3}));
  SelectObject(c2.dc, GetStockObject(BLACK_BRUSH));
  SelectObject(c2.dc, GetStockObject(NULL_PEN));
  // The ellipse is much larger than the canvas and drawn with a black brush and no pen, so it
  // paints exactly the clip.
  Ellipse(c2.dc, -20, -20, 30, 30);
  HRGN got = CreateRectRgn(0, 0, 0, 0);
  // While a clip is set, GetClipRgn returns 1 and copies the clip into got. Called with a null
  // region handle after the clip is cleared, it gives -1.
  EXPECT_EQ(GetClipRgn(c2.dc, got), 1);
  EXPECT_TRUE(PtInRegion(got, 1, 1));
  EXPECT_FALSE(PtInRegion(got, 2, 1));
  DeleteObject(got);
  SelectClipRgn(c2.dc, nullptr);
  EXPECT_EQ(c2.Map(), (Rows{".####.", ".#..#.", ".####."}));
  EXPECT_EQ(GetClipRgn(c2.dc, nullptr), -1);
}

// Under a mapping whose y axis points up, the clip box keeps the device
// box's top edge as Top: Bottom is below it, a smaller number (Win32's
// corners as mapped, which page layouts read the page's foot from).
TEST(ClipTest, ClipBoxUnderYUpMappingsKeepsTheTopEdgeAsTop) {
  // 96 x 48 pixels at 96 dpi is one inch by half an inch.
  Canvas cv(96, 48);  // one inch by half an inch at 96 dpi
  HDC rec = CreateRecordingDC(96, 48, false);
  for (HDC dc : {cv.dc, rec}) {
    RECT box{};
    SetMapMode(dc, MM_LOMETRIC);
    GetClipBox(dc, &box);
    // 96 pixels are 254 units and 48 pixels are 127 units. y points up, so Bottom is -127.
    EXPECT_EQ(box, (RECT{0, 0, 254, -127}));
    // At 254 dpi a unit of 0.1 mm is a pixel.
    SetDCResolution(dc, 254, 254);
    GetClipBox(dc, &box);
    EXPECT_EQ(box, (RECT{0, 0, 96, -48}));
    // A clip rectangle given in logical units comes back with its corners in the same order.
    IntersectClipRect(dc, 10, -20, 90, -40);
    GetClipBox(dc, &box);
    EXPECT_EQ(box, (RECT{10, -20, 90, -40}));
    SelectClipRgn(dc, nullptr);
    SetDCResolution(dc, 96, 96);
    // Any y-up viewport, origin moved.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 10, 10, nullptr);
    SetViewportExtEx(dc, 10, -10, nullptr);
    SetViewportOrgEx(dc, 0, 48, nullptr);
    GetClipBox(dc, &box);
    EXPECT_EQ(box, (RECT{0, 48, 96, 0}));
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
  }
  SetMapMode(rec, MM_LOMETRIC);
  MoveToEx(rec, 0, 0, nullptr);
  // A recorded call carries the clip box in effect when it was recorded, with the same corner
  // order.
  EXPECT_EQ(GetRecordedCalls(rec).back().ClipBox, (RECT{0, 0, 254, -127}));
  DeleteDC(rec);
  TCanvas canvas;
  // TCanvas::ClipRect on the attached DC reports the same logical box. SetHandle(nullptr) detaches
  // the canvas before cv goes away.
  canvas.SetHandle(cv.dc);
  SetMapMode(cv.dc, MM_LOMETRIC);
  EXPECT_EQ(canvas.ClipRect(), (TRect{0, 0, 254, -127}));
  canvas.SetHandle(nullptr);
}

// Clip regions are in device coordinates whatever the window origin. The region 0..2 limits the
// fill of logical 100..106, which covers device 0..5, to columns 0..1.
TEST(ClipTest, ClipRegionIsInDeviceUnits) {
  Canvas cv(6, 1);
  SetWindowOrgEx(cv.dc, 100, 0, nullptr);
  HRGN r = CreateRectRgn(0, 0, 2, 1);
  SelectClipRgn(cv.dc, r);
  DeleteObject(r);
  RECT all{100, 0, 106, 1};
  FillRect(cv.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetWindowOrgEx(cv.dc, 0, 0, nullptr);
  SelectClipRgn(cv.dc, nullptr);
  EXPECT_EQ(cv.Map(), (Rows{"##...."}));
}

// A surface DC draws only into its area of the surface, here 2..6 x 1..3. Device (0, 0) is surface
// (2, 1), and a far larger fill touches nothing outside the area.
TEST(SurfaceDcTest, DrawsInsideItsArea) {
  TSurface s = TSurface::Create(8, 4);
  HDC dc = CreateSurfaceDC(s, TRect{2, 1, 6, 3});
  RECT all{-10, -10, 100, 100};
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  FillRect(dc, &all, white);
  SetPixelV(dc, 0, 0, 0x0000FF);
  EXPECT_EQ(s.PixelRGB(2, 1), 0xFF0000u);  // stored as 0x00RRGGBB
  EXPECT_EQ(s.PixelRGB(5, 2), 0xFFFFFFu);
  EXPECT_EQ(s.PixelRGB(1, 1), 0u);
  EXPECT_EQ(s.PixelRGB(6, 2), 0u);
  EXPECT_EQ(s.PixelRGB(3, 3), 0u);
  RECT box;
  GetClipBox(dc, &box);
  // The clip box is in the DC's own coordinates, and its size is the size of the area.
  EXPECT_EQ(box, (RECT{0, 0, 4, 2}));
  // SetSurfaceDCArea moves the same DC to a new area, and later drawing lands there.
  EXPECT_TRUE(SetSurfaceDCArea(dc, TRect{0, 3, 2, 4}));
  FillRect(dc, &all, white);
  EXPECT_EQ(s.PixelRGB(1, 3), 0xFFFFFFu);
  EXPECT_TRUE(GetDCSurface(dc).SameAs(s));
  DeleteDC(dc);
}

// Each mode writes into d and returns the kind of region that GetRgnBox then reports. RGN_COPY
// ignores b. The XOR and DIFF outside point (3, 3) lies in both a and b.
TEST(RegionTest, CombineAndQuery) {
  HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6), d = CreateRectRgn(0, 0, 0, 0);
  struct Case {
    int mode, kind;
    RECT box;
    POINT in, out;
  };
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, {2, 2, 4, 4}, {3, 3}, {1, 1}},
      {RGN_OR, COMPLEXREGION, {0, 0, 6, 6}, {5, 5}, {5, 0}},
      {RGN_XOR, COMPLEXREGION, {0, 0, 6, 6}, {1, 1}, {3, 3}},
      {RGN_DIFF, COMPLEXREGION, {0, 0, 4, 4}, {1, 3}, {3, 3}},
      {RGN_COPY, SIMPLEREGION, {0, 0, 4, 4}, {0, 0}, {4, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.kind) << c.mode;
    RECT box;
    EXPECT_EQ(GetRgnBox(d, &box), c.kind);
    EXPECT_EQ(box, c.box) << c.mode;
    EXPECT_TRUE(PtInRegion(d, c.in.X, c.in.Y)) << c.mode;
    EXPECT_FALSE(PtInRegion(d, c.out.X, c.out.Y)) << c.mode;
  }
  // Same area built two ways compares equal.
  HRGN e = CreateRectRgn(0, 0, 4, 2), f = CreateRectRgn(0, 2, 4, 4);
  CombineRgn(e, e, f, RGN_OR);
  EXPECT_TRUE(EqualRgn(e, a));
  EXPECT_EQ(OffsetRgn(e, 10, 0), SIMPLEREGION);
  RECT box;
  GetRgnBox(e, &box);
  EXPECT_EQ(box, (RECT{10, 0, 14, 4}));
  RECT probe{3, 3, 5, 5}, away{7, 7, 9, 9};
  // RectInRegion is true on any overlap; probe shares only the pixel (3, 3) with a.
  EXPECT_TRUE(RectInRegion(a, &probe));
  EXPECT_FALSE(RectInRegion(a, &away));
  // A region minus itself is empty.
  EXPECT_EQ(CombineRgn(d, a, a, RGN_DIFF), NULLREGION);
  for (HRGN h : {a, b, d, e, f}) DeleteObject(h);
}

// l is the union of (0,0,4,4) and (2,2,6,6). In each case one operand alone decides the result,
// and the result must be exactly the right region with the right kind. Edges that only touch give
// NULLREGION, and two stacked halves merge into one rectangle.
TEST(RegionTest, CombiningWhereOneOperandDecidesGivesTheExactRegion) {
  // L: two overlapping squares, three bands.
  HRGN l = CreateRectRgn(0, 0, 4, 4), l2 = CreateRectRgn(2, 2, 6, 6);
  CombineRgn(l, l, l2, RGN_OR);
  HRGN none = CreateRectRgn(0, 0, 0, 0);
  std::vector<HRGN> made{l, l2, none};
  // Each region made here is kept in made so that all are deleted at the end; emplace_back returns
  // the new element.
  auto rect = [&](int x0, int y0, int x1, int y1) { return made.emplace_back(CreateRectRgn(x0, y0, x1, y1)); };
  struct Case {
    const char* what;
    HRGN a, b;
    int mode;
    HRGN want;  // nil: checked by points below
    int kind;
  };
  const Case cases[] = {
      {"and, covering rectangle", l, rect(-10, -10, 20, 20), RGN_AND, l, COMPLEXREGION},
      {"and, covered region", rect(-10, -10, 20, 20), l, RGN_AND, l, COMPLEXREGION},
      {"and, disjoint", l, rect(10, 10, 12, 12), RGN_AND, none, NULLREGION},
      {"and, edges touching", rect(0, 0, 4, 4), rect(4, 0, 8, 4), RGN_AND, none, NULLREGION},
      {"and, two rectangles", rect(0, 0, 4, 4), rect(2, 1, 6, 3), RGN_AND, rect(2, 1, 4, 3), SIMPLEREGION},
      {"and, a band of L", l, rect(0, 0, 6, 2), RGN_AND, rect(0, 0, 4, 2), SIMPLEREGION},
      {"or, rectangle over L", rect(0, 0, 10, 10), l, RGN_OR, rect(0, 0, 10, 10), SIMPLEREGION},
      {"or, L over a rectangle inside it", l, rect(0, 0, 1, 1), RGN_OR, l, COMPLEXREGION},
      {"or, empty", none, l, RGN_OR, l, COMPLEXREGION},
      {"or, stacked halves", rect(0, 0, 4, 2), rect(0, 2, 4, 4), RGN_OR, rect(0, 0, 4, 4), SIMPLEREGION},
      {"diff, covering rectangle", l, rect(-1, -1, 7, 7), RGN_DIFF, none, NULLREGION},
      {"diff, disjoint", l, rect(10, 10, 12, 12), RGN_DIFF, l, COMPLEXREGION},
      {"diff, rectangle from a covering one", rect(0, 0, 4, 4), rect(0, 0, 4, 4), RGN_DIFF, none, NULLREGION},
      {"diff, the lower square from L", l, l2, RGN_DIFF, nullptr, COMPLEXREGION},
      {"xor, empty", none, l, RGN_XOR, l, COMPLEXREGION},
      {"xor, with empty", l, none, RGN_XOR, l, COMPLEXREGION},
  };
  // d is reused as the destination for every case.
  HRGN d = CreateRectRgn(0, 0, 0, 0);
  for (const Case& c : cases) {
    EXPECT_EQ(CombineRgn(d, c.a, c.b, c.mode), c.kind) << c.what;
    if (c.want) {
      EXPECT_TRUE(EqualRgn(d, c.want)) << c.what;
    }
  }
  // The lower square taken from L leaves its top band and the upper
  // square's lower left corner.
  CombineRgn(d, l, l2, RGN_DIFF);
  EXPECT_TRUE(PtInRegion(d, 1, 3));
  EXPECT_FALSE(PtInRegion(d, 3, 3));
  EXPECT_TRUE(PtInRegion(d, 3, 1));
  DeleteObject(d);
  for (HRGN h : made) DeleteObject(h);
}

TEST(RegionTest, ShapedRegions) {
  // Right and bottom bounds are exclusive: the centre and (0, 5) are inside, while the corner (0,
  // 0) and (10, 5) are not.
  HRGN ell = CreateEllipticRgn(0, 0, 10, 10);
  EXPECT_TRUE(PtInRegion(ell, 5, 5));
  EXPECT_TRUE(PtInRegion(ell, 0, 5));
  EXPECT_FALSE(PtInRegion(ell, 0, 0));
  EXPECT_FALSE(PtInRegion(ell, 10, 5));
  RECT box;
  GetRgnBox(ell, &box);
  EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
  POINT tri[] = {{0, 0}, {4, 0}, {0, 4}};
  HRGN t = CreatePolygonRgn(tri, 3, ALTERNATE);
  // (4, 0) is a vertex on the right end, and (2, 2) lies on the edge x + y = 4, so both are
  // outside.
  EXPECT_TRUE(PtInRegion(t, 0, 0));
  EXPECT_TRUE(PtInRegion(t, 3, 0));
  EXPECT_FALSE(PtInRegion(t, 4, 0));
  EXPECT_FALSE(PtInRegion(t, 2, 2));
  // One outline that turns back over itself.
  POINT star[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 2}, {4, 2}, {4, 4}, {0, 4}};
  HRGN s = CreatePolygonRgn(star, 8, ALTERNATE);
  EXPECT_TRUE(PtInRegion(s, 5, 3));
  EXPECT_TRUE(PtInRegion(s, 1, 1));
  // A single point cannot make a polygon, so no region is created.
  EXPECT_EQ(CreatePolygonRgn(tri, 1, ALTERNATE), nullptr);
  // With 6 x 6 corner rounding, the corner pixel (0, 0) is cut away, while the middles of the top
  // and left edges stay.
  HRGN rr = CreateRoundRectRgn(0, 0, 20, 10, 6, 6);
  EXPECT_FALSE(PtInRegion(rr, 0, 0));
  EXPECT_TRUE(PtInRegion(rr, 10, 0));
  EXPECT_TRUE(PtInRegion(rr, 0, 5));
  for (HRGN h : {ell, t, s, rr}) DeleteObject(h);
}

TEST(RegionTest, FillFrameInvert) {
  Canvas cv(6, 4);
  HRGN r = CreateRectRgn(0, 0, 6, 4);
  // FrameRgn paints inside the region, 2 pixels wide on the left and right and 1 high on the top
  // and bottom.
  FrameRgn(cv.dc, r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 2, 1);
  EXPECT_EQ(cv.Map(), (Rows{"######", "##..##", "##..##", "######"}));
  // InvertRgn flips every pixel in the region, so the frame and the inside swap.
  InvertRgn(cv.dc, r);
  EXPECT_EQ(cv.Map(), (Rows{"......", "..##..", "..##..", "......"}));
  HRGN small = CreateRectRgn(0, 1, 1, 3);
  FillRgn(cv.dc, small, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(cv.Map(), (Rows{"......", "#.##..", "#.##..", "......"}));
  DeleteObject(r);
  DeleteObject(small);
}

}  // namespace
