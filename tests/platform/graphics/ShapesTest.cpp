// Pixel rules of the drawing primitives on small surfaces.
#include "GdiTestUtil.h"

namespace {

// COLORREF stores 0x00BBGGRR, so 0x0000FF is pure red and 0x808080 is mid grey.
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kRed = 0x0000FF;

// Legend maps each colour to the character Map prints: white '.', black '#', grey 'o', red 'r'.
std::map<COLORREF, char> Legend() { return {{0xFFFFFF, '.'}, {0, '#'}, {kGrey, 'o'}, {kRed, 'r'}}; }

// Filled pixels run from Left to Right-1 and from Top to Bottom-1, so {1,1,4,3} covers x 1..3 and
// y 1..2. An empty width or height paints nothing. {5,3,9,9} keeps only pixel (5,3) of the 6 by 4
// canvas.
TEST(FillRectTest, CoversLeftTopInclusiveRightBottomExclusive) {
  struct Case {
    RECT r;
    Rows want;
  };
  const Case cases[] = {
      {{1, 1, 4, 3}, {"......", ".###..", ".###..", "......"}},
      {{3, 1, 3, 4}, {"......", "......", "......", "......"}},  // empty: nothing
      {{0, 2, 6, 2}, {"......", "......", "......", "......"}},
      {{5, 3, 9, 9}, {"......", "......", "......", ".....#"}},  // clipped at the edge
  };
  for (const Case& c : cases) {
    Canvas cv(6, 4);
    // The return value is 1 even when the rectangle is empty or mostly off the canvas.
    EXPECT_EQ(FillRect(cv.dc, &c.r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    EXPECT_EQ(cv.Map(), c.want) << c.r.Left << "," << c.r.Top << "," << c.r.Right << "," << c.r.Bottom;
  }
}

// FrameRect paints only the outer one-pixel ring of the same half-open area that FillRect would
// fill: x 1..4 and y 1..3.
TEST(FillRectTest, FrameAndInvert) {
  Canvas cv(6, 5);
  RECT r{1, 1, 5, 4};
  FrameRect(cv.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(cv.Map(), (Rows{"......", ".####.", ".#..#.", ".####.", "......"}));
  RECT inv{0, 0, 3, 2};
  InvertRect(cv.dc, &inv);
  // InvertRect flips every pixel in x 0..2, y 0..1. White turns black, and the frame pixels (1,1)
  // and (2,1) turn white.
  EXPECT_EQ(cv.Map(), (Rows{"###...", "#..##.", ".#..#.", ".####.", "......"}));
  RECT none{2, 2, 2, 4};
  InvertRect(cv.dc, &none);
  EXPECT_EQ(cv.Map(), (Rows{"###...", "#..##.", ".#..#.", ".####.", "......"}));
}

// Following the Win32 convention, a brush handle equal to a system colour index plus one fills
// with that system colour.
TEST(FillRectTest, SystemColourIndexPlusOneAsBrush) {
  Canvas cv(2, 1);
  RECT r{0, 0, 2, 1};
  FillRect(cv.dc, &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNSHADOW + 1)));
  EXPECT_EQ(cv.At(1, 0), GetSysColor(COLOR_BTNSHADOW));
}

// A 1-pixel pen outlines x Left..Right-1 and y Top..Bottom-1, and the brush fills inside that
// outline. With a null pen the fill loses one more row and column, so {1,1,5,4} fills only x 1..3,
// y 1..2. Swapped corners are put back in order first.
TEST(RectangleTest, PensAndCorners) {
  struct Case {
    const char* name;
    int style, width;
    RECT r;
    Rows want;
  };
  const Case cases[] = {
      {"one pixel pen stays inside", PS_SOLID, 1, {1, 1, 5, 4}, {"......", ".####.", ".#oo#.", ".####.", "......", "......"}},
      {"reversed corners", PS_SOLID, 1, {5, 4, 1, 1}, {"......", ".####.", ".#oo#.", ".####.", "......", "......"}},
      {"null pen loses last row and column", PS_NULL, 1, {1, 1, 5, 4}, {"......", ".ooo..", ".ooo..", "......", "......", "......"}},
      {"single pixel", PS_SOLID, 1, {2, 2, 3, 3}, {"......", "......", "..#...", "......", "......", "......"}},
      {"zero width", PS_SOLID, 1, {2, 2, 2, 5}, {"......", "......", "......", "......", "......", "......"}},
  };
  for (const Case& c : cases) {
    Canvas cv(6, 6);
    Use pen(cv.dc, CreatePen(c.style, c.width, 0));
    Use brush(cv.dc, CreateSolidBrush(kGrey));
    Rectangle(cv.dc, c.r.Left, c.r.Top, c.r.Right, c.r.Bottom);
    EXPECT_EQ(cv.Map(Legend()), c.want) << c.name;
  }
}

// A 3-wide pen centred on the path (2,2)-(6,6) covers 1..7 on each axis, leaving only (4,4) grey.
// PS_INSIDEFRAME on the box 1..8 shrinks the path so the pen stays inside. Both cases give the
// same pixels.
TEST(RectangleTest, WidePenCentredUnlessInsideFrame) {
  const Rows want{".........", ".#######.", ".#######.", ".#######.", ".###o###.",
                  ".#######.", ".#######.", ".#######.", "........."};
  {
    Canvas cv(9, 9);
    Use pen(cv.dc, CreatePen(PS_SOLID, 3, 0));
    Use brush(cv.dc, CreateSolidBrush(kGrey));
    Rectangle(cv.dc, 2, 2, 7, 7);  // the pen straddles the path (2,2)-(6,6)
    EXPECT_EQ(cv.Map(Legend()), want);
  }
  {
    Canvas cv(9, 9);
    Use pen(cv.dc, CreatePen(PS_INSIDEFRAME, 3, 0));
    Use brush(cv.dc, CreateSolidBrush(kGrey));
    Rectangle(cv.dc, 1, 1, 8, 8);
    EXPECT_EQ(cv.Map(Legend()), want);
  }
}

// With the default pen and brush, the box 0..4 yields a black outline within x and y 0..3 and a
// white interior.
TEST(EllipseTest, SmallCirclesAndNullPen) {
  {
    Canvas cv(5, 5);
    Ellipse(cv.dc, 0, 0, 4, 4);
    EXPECT_EQ(cv.Map(), (Rows{".##..", "#..#.", "#..#.", ".##..", "....."}));
  }
  {
    Canvas cv(5, 5);
    Use brush(cv.dc, CreateSolidBrush(0));
    SelectObject(cv.dc, GetStockObject(NULL_PEN));
    // The corners (5,5,0,0) are reordered to 0..5. The pen-less fill then shrinks to the same 0..3
    // footprint and is solid black.
    Ellipse(cv.dc, 5, 5, 0, 0);  // reversed; without a pen one pixel smaller
    EXPECT_EQ(cv.Map(), (Rows{".##..", "####.", "####.", ".##..", "....."}));
  }
}

// On a 16 by 12 canvas, x mirrors to 15-x and y to 11-y. Row 0 stays blank, row 6 has the outline
// at x 1 and 14, and (7,6) lies in the grey fill.
TEST(EllipseTest, ShapesStaySymmetric) {
  // An ellipse and a round rectangle are mirror images of themselves.
  for (int kind = 0; kind < 2; ++kind) {
    Canvas cv(16, 12);
    Use brush(cv.dc, CreateSolidBrush(kGrey));
    if (kind == 0) Ellipse(cv.dc, 1, 1, 15, 11);
    else RoundRect(cv.dc, 1, 1, 15, 11, 6, 4);
    Rows m = cv.Map(Legend());
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(m[y][x], m[y][15 - x]) << kind << " at " << x << "," << y;
        EXPECT_EQ(m[y][x], m[11 - y][x]) << kind << " at " << x << "," << y;
      }
    EXPECT_EQ(m[0], std::string(16, '.'));
    EXPECT_EQ(m[6][1], '#');
    EXPECT_EQ(m[6][14], '#');
    EXPECT_EQ(m[6][7], 'o');
  }
}

// Each LineTo leaves its endpoint unpainted. The next segment starts there and paints it, so (5,1)
// is drawn but the final (5,4) is not.
TEST(LineTest, LastPixelIsLeftOut) {
  Canvas cv(7, 5);
  MoveToEx(cv.dc, 1, 1, nullptr);
  LineTo(cv.dc, 5, 1);
  LineTo(cv.dc, 5, 4);
  EXPECT_EQ(cv.Map(), (Rows{".......", ".#####.", ".....#.", ".....#.", "......."}));
  POINT pos;
  GetCurrentPositionEx(cv.dc, &pos);
  EXPECT_EQ(pos, (POINT{5, 4}));

  // Polyline follows the same rule: (0,0)-(3,3) paints the diagonal up to (2,2), then (3,3)-(3,0)
  // paints (3,3), (3,2) and (3,1) but not (3,0).
  Canvas d(5, 5);
  POINT pts[] = {{0, 0}, {3, 3}, {3, 0}};
  Polyline(d.dc, pts, 3);
  EXPECT_EQ(d.Map(), (Rows{"#....", ".#.#.", "..##.", "...#.", "....."}));

  Canvas w(8, 4);
  // A 2-wide horizontal pen on y=2 covers rows 1 and 2, over columns 1..5.
  Use pen(w.dc, CreatePen(PS_SOLID, 2, 0));
  MoveToEx(w.dc, 1, 2, nullptr);
  LineTo(w.dc, 6, 2);
  Rows m = w.Map();
  EXPECT_EQ(m[2].substr(1, 5), "#####");
  EXPECT_EQ(m[2][6], '.');  // width 2 also stops short
  EXPECT_EQ(m[1].substr(1, 5), "#####");
}

TEST(LineTest, DegenerateAndHugeCoordinates) {
  Canvas cv(4, 4);
  MoveToEx(cv.dc, 1, 1, nullptr);
  // No pixels change, and the current position stays at (1,1).
  LineTo(cv.dc, 1, 1);  // zero length draws nothing
  EXPECT_EQ(cv.Map(), (Rows{"....", "....", "....", "...."}));
  // Far outside coordinates are clamped and clipped, not walked pixel by pixel.
  MoveToEx(cv.dc, -2000000000, 2, nullptr);
  LineTo(cv.dc, 2000000000, 2);
  MoveToEx(cv.dc, -2000000000, -2000000000, nullptr);
  LineTo(cv.dc, 2000000000, 2000000000);
  Rows m = cv.Map();
  EXPECT_EQ(m[2], "####");
  EXPECT_EQ(m[0][0], '#');
  EXPECT_EQ(m[3][3], '#');
  // Even a rectangle this far out of range succeeds.
  EXPECT_TRUE(Rectangle(cv.dc, -2000000000, -2000000000, 2000000000, 2000000000));
}

// Without a pen, only pixels inside the triangle by the top-left rule are filled. Row y gets 4-y
// pixels, starting at x=0.
TEST(PolygonTest, TopLeftFillRule) {
  {
    Canvas cv(5, 5);
    SelectObject(cv.dc, GetStockObject(NULL_PEN));
    SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
    POINT tri[] = {{0, 0}, {4, 0}, {0, 4}};
    Polygon(cv.dc, tri, 3);
    EXPECT_EQ(cv.Map(), (Rows{"####.", "###..", "##...", "#....", "....."}));
  }
  {
    // With a pen the outline closes on the right and bottom edges.
    Canvas cv(6, 6);
    Use brush(cv.dc, CreateSolidBrush(kGrey));
    POINT sq[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
    Polygon(cv.dc, sq, 4);
    // The outline covers x and y 1..4 inclusive, and the grey fill is the 2 by 2 block inside it.
    EXPECT_EQ(cv.Map(Legend()), (Rows{"......", ".####.", ".#oo#.", ".#oo#.", ".####.", "......"}));
  }
}

// Both squares are listed in the same turning order. Under ALTERNATE the inner square 2..4 is
// crossed twice and stays empty. Under WINDING it is filled. Fill ends at column and row 5 by the
// top-left rule.
TEST(PolygonTest, AlternateAndWinding) {
  POINT pts[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {2, 2}, {4, 2}, {4, 4}, {2, 4}};
  int counts[] = {4, 4};
  struct Case {
    int mode;
    Rows want;
  };
  const Case cases[] = {
      {ALTERNATE, {"######.", "######.", "##..##.", "##..##.", "######.", "######.", "......."}},
      {WINDING, {"######.", "######.", "######.", "######.", "######.", "######.", "......."}},
  };
  for (const Case& c : cases) {
    Canvas cv(7, 7);
    SelectObject(cv.dc, GetStockObject(NULL_PEN));
    SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
    SetPolyFillMode(cv.dc, c.mode);
    PolyPolygon(cv.dc, pts, counts, 2);
    EXPECT_EQ(cv.Map(), c.want) << c.mode;
  }
}

// For 1-wide cosmetic pens, PS_DOT runs 3 on and 3 off, PS_DASH 18 on and 6 off, PS_DASHDOT 9 on,
// 6 off, 3 on, 6 off, and PS_DASHDOTDOT 9 on then 3 off and 3 on twice. OPAQUE paints the gaps in
// the background colour, while TRANSPARENT leaves them untouched.
TEST(PenStyleTest, DashPatternsAndBackgroundMode) {
  struct Case {
    int style, width, bkMode;
    std::string want;
  };
  const Case cases[] = {
      {PS_DOT, 1, OPAQUE, "###rrr###rrr###rrr###rr"},
      {PS_DOT, 1, TRANSPARENT, "###...###...###...###.."},
      {PS_DASH, 1, TRANSPARENT, "##################......"},
      {PS_DASHDOT, 1, TRANSPARENT, "#########......###......"},
      {PS_DASHDOTDOT, 1, OPAQUE, "#########rrr###rrr###rrr"},
      {PS_ALTERNATE, 1, TRANSPARENT, "#.#.#.#.#.#.#.#.#.#.#.#."},
      {PS_DOT, 2, TRANSPARENT, "########################"},  // wide pens draw solid
  };
  for (const Case& c : cases) {
    Canvas cv(24, 3);
    // PS_ALTERNATE goes through ExtCreatePen with PS_COSMETIC and a solid black LOGBRUSH. The
    // lambda returns a pointer to a static, so it stays valid for the call.
    HPEN pen = c.style == PS_ALTERNATE
                   ? ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, [] { static LOGBRUSH lb{BS_SOLID, 0, 0}; return &lb; }(), 0, nullptr)
                   : CreatePen(c.style, c.width, 0);
    Use p(cv.dc, pen);
    SetBkColor(cv.dc, kRed);
    SetBkMode(cv.dc, c.bkMode);
    MoveToEx(cv.dc, 0, 1, nullptr);
    // A 1-wide line to x=24 paints columns 0..23 with the endpoint left out. Only the first
    // want.size() columns of row 1 are compared.
    LineTo(cv.dc, c.width == 1 ? 24 : 25, 1);
    std::string row = cv.Map(Legend())[1];
    EXPECT_EQ(row.substr(0, c.want.size()), c.want) << c.style << " " << c.bkMode;
  }
}

// The dot pattern carries on around the corners instead of restarting on each side. The top edge's
// third run spills onto (7,1), and the bottom and left edges continue the count from there.
TEST(PenStyleTest, DottedRectangleRunsAroundTheFrame) {
  Canvas cv(8, 5);
  Use pen(cv.dc, CreatePen(PS_DOT, 1, 0));
  SelectObject(cv.dc, GetStockObject(NULL_BRUSH));
  SetBkMode(cv.dc, TRANSPARENT);
  Rectangle(cv.dc, 0, 0, 8, 5);
  // Clockwise from the top-left corner, three on and three off.
  EXPECT_EQ(cv.Map(), (Rows{"###...##", ".......#", "#.......", "#.......", "#...###."}));
}

// On the 8 by 8 fill, HS_HORIZONTAL draws a line on row 4 and HS_FDIAGONAL draws the main
// diagonal. The gaps take the background colour when OPAQUE and stay white when TRANSPARENT.
TEST(BrushTest, HatchGapsFollowBackgroundMode) {
  struct Case {
    int hatch, bkMode;
    Rows want;
  };
  const Case cases[] = {
      {HS_HORIZONTAL, OPAQUE, {"rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "########", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr"}},
      {HS_HORIZONTAL, TRANSPARENT, {"........", "........", "........", "........", "########", "........", "........", "........"}},
      {HS_FDIAGONAL, TRANSPARENT, {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.", ".......#"}},
  };
  for (const Case& c : cases) {
    Canvas cv(8, 8);
    SetBkColor(cv.dc, kRed);
    SetBkMode(cv.dc, c.bkMode);
    HBRUSH b = CreateHatchBrush(c.hatch, 0);
    RECT r{0, 0, 8, 8};
    FillRect(cv.dc, &r, b);
    DeleteObject(b);
    EXPECT_EQ(cv.Map(Legend()), c.want) << c.hatch << " " << c.bkMode;
  }
}

TEST(BrushTest, PatternBrushFromMonochromeBitmapUsesTextAndBackground) {
  // 8 x 2 pattern: first row 10101010, second row all zero.
  const BYTE bits[] = {0xAA, 0x00, 0x00, 0x00};
  HBITMAP pat = CreateBitmap(8, 2, 1, 1, bits);
  HBRUSH b = CreatePatternBrush(pat);
  DeleteObject(pat);  // the brush keeps its own copy
  Canvas cv(4, 2);
  SetTextColor(cv.dc, 0);
  SetBkColor(cv.dc, kRed);
  RECT r{0, 0, 4, 2};
  FillRect(cv.dc, &r, b);
  DeleteObject(b);
  // Set bits paint in the background colour ('r') and clear bits in the text colour ('#'). The
  // 4-wide canvas shows the first four pattern columns.
  EXPECT_EQ(cv.Map(Legend()), (Rows{"r#r#", "####"}));
}

// ROP2 modes 1..16 index want[rop-1], mixing pen P into destination D. For example, R2_XORPEN
// gives D^P = 0x0FF00F, R2_NOP leaves 0x0F0F0F and R2_COPYPEN gives 0x00FF00. The same table is
// checked for pen and fill, so both must mix the same way.
TEST(Rop2Test, EveryMixModeOnPenAndFill) {
  constexpr COLORREF D = 0x0F0F0F, P = 0x00FF00;
  const COLORREF want[16] = {0x000000, 0xF000F0, 0x0F000F, 0xFF00FF, 0x00F000, 0xF0F0F0, 0x0FF00F, 0xFFF0FF,
                             0x000F00, 0xF00FF0, 0x0F0F0F, 0xFF0FFF, 0x00FF00, 0xF0FFF0, 0x0FFF0F, 0xFFFFFF};
  for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
    Canvas cv(3, 3, D);
    SetROP2(cv.dc, rop);
    {
      Use pen(cv.dc, CreatePen(PS_SOLID, 1, P));
      MoveToEx(cv.dc, 0, 2, nullptr);
      LineTo(cv.dc, 3, 2);
    }
    {
      SelectObject(cv.dc, GetStockObject(NULL_PEN));
      Use brush(cv.dc, CreateSolidBrush(P));
      Rectangle(cv.dc, 0, 0, 3, 3);  // fills (0,0)-(1,1)
    }
    EXPECT_EQ(cv.At(1, 2), want[rop - 1]) << "pen, mode " << rop;
    EXPECT_EQ(cv.At(0, 0), want[rop - 1]) << "fill, mode " << rop;
    // (2,0) lies outside the pen-less fill and above the line, so it must keep D.
    EXPECT_EQ(cv.At(2, 0), D) << "untouched, mode " << rop;
  }
}

TEST(Rop2Test, XorTwiceRestores) {
  Canvas cv(16, 16);
  for (int i = 0; i < 16; ++i) SetPixelV(cv.dc, i, i, 0x123456 * (i + 1));
  std::vector<COLORREF> px;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) px.push_back(cv.At(x, y));
  SetROP2(cv.dc, R2_XORPEN);
  Use pen(cv.dc, CreatePen(PS_SOLID, 3, 0x00A5C3));
  Use brush(cv.dc, CreateSolidBrush(0x5A5A5A));
  POINT poly[] = {{1, 1}, {14, 3}, {8, 14}, {2, 12}};
  // Drawing the same shapes twice XORs each pixel an even number of times with the same values.
  // Because XOR is its own inverse and order-independent, overlaps between shapes, and between pen
  // and fill, cancel too.
  for (int round = 0; round < 2; ++round) {
    Ellipse(cv.dc, 2, 2, 14, 13);
    Polygon(cv.dc, poly, 4);
    Rectangle(cv.dc, 0, 5, 9, 11);
  }
  std::size_t k = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(cv.At(x, y), px[k++]) << x << "," << y;
}

// Reads and writes outside the surface or outside the clip return CLR_INVALID. Pixels inside the
// clip still read normally.
TEST(PixelTest, SetAndGetInsideAndOutside) {
  Canvas cv(4, 4);
  EXPECT_EQ(SetPixel(cv.dc, 1, 2, 0x123456), 0x123456u);
  EXPECT_EQ(GetPixel(cv.dc, 1, 2), 0x123456u);
  EXPECT_EQ(GetPixel(cv.dc, 4, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(cv.dc, -1, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(cv.dc, 0, 4, 0), CLR_INVALID);
  IntersectClipRect(cv.dc, 0, 0, 2, 2);
  EXPECT_EQ(GetPixel(cv.dc, 3, 3), CLR_INVALID);  // outside the clip
  EXPECT_EQ(SetPixel(cv.dc, 3, 3, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(cv.dc, 1, 1), 0xFFFFFFu);
  // Values beyond 24 bits are cut to them.
  EXPECT_EQ(SetPixel(cv.dc, 0, 0, 0x7F00FF00), 0x00FF00u);
}

// FLOODFILLBORDER spreads from the seed until it meets the given colour, so it fails when the seed
// is that colour. FLOODFILLSURFACE spreads over pixels matching the given colour, so from (0,0) it
// fills only the white outside the frame.
TEST(FloodFillTest, BorderSurfaceAndClip) {
  auto frame = [](Canvas& cv) {
    SelectObject(cv.dc, GetStockObject(NULL_BRUSH));
    Rectangle(cv.dc, 1, 1, 6, 6);
  };
  {
    Canvas cv(7, 7);
    frame(cv);
    Use brush(cv.dc, CreateSolidBrush(kRed));
    EXPECT_TRUE(ExtFloodFill(cv.dc, 3, 3, 0, FLOODFILLBORDER));
    EXPECT_EQ(cv.Map(Legend()), (Rows{".......", ".#####.", ".#rrr#.", ".#rrr#.", ".#rrr#.", ".#####.", "......."}));
    EXPECT_FALSE(ExtFloodFill(cv.dc, 1, 1, 0, FLOODFILLBORDER));  // starting on the border
  }
  {
    Canvas cv(7, 7);
    frame(cv);
    Use brush(cv.dc, CreateSolidBrush(kRed));
    EXPECT_TRUE(ExtFloodFill(cv.dc, 0, 0, 0xFFFFFF, FLOODFILLSURFACE));
    EXPECT_EQ(cv.Map(Legend()), (Rows{"rrrrrrr", "r#####r", "r#...#r", "r#...#r", "r#...#r", "r#####r", "rrrrrrr"}));
  }
  {
    Canvas cv(7, 7);
    frame(cv);
    Use brush(cv.dc, CreateSolidBrush(kRed));
    IntersectClipRect(cv.dc, 0, 0, 4, 7);
    // The fill stops at the clip edge x=4, leaving column 4 of the interior white.
    EXPECT_TRUE(ExtFloodFill(cv.dc, 2, 2, 0, FLOODFILLBORDER));
    EXPECT_FALSE(ExtFloodFill(cv.dc, 5, 3, 0, FLOODFILLBORDER));  // outside the clip
    SelectClipRgn(cv.dc, nullptr);
    EXPECT_EQ(cv.Map(Legend()), (Rows{".......", ".#####.", ".#rr.#.", ".#rr.#.", ".#rr.#.", ".#####.", "......."}));
  }
}

// DrawFocusRect XORs the border pixels where x+y is even, such as (0,0), (5,1) and (0,2). A second
// identical call XORs them back to white.
TEST(FocusRectTest, CheckerboardXorAndTwiceRestores) {
  Canvas cv(6, 5);
  RECT r{0, 0, 6, 5};
  DrawFocusRect(cv.dc, &r);
  EXPECT_EQ(cv.Map(), (Rows{"#.#.#.", ".....#", "#.....", ".....#", "#.#.#."}));
  DrawFocusRect(cv.dc, &r);
  EXPECT_EQ(cv.Map(), (Rows{"......", "......", "......", "......", "......"}));
}

}  // namespace
