// Block transfers: raster operations, stretching, mirroring, overlapping
// copies and the monochrome conversions.
#include "GdiTestUtil.h"

namespace {

// COLORREF holds 0x00BBGGRR, so R is 0x0000FF and B is 0xFF0000.
constexpr COLORREF W = 0xFFFFFF, K = 0x000000, R = 0x0000FF, G = 0x00FF00, B = 0xFF0000;

// Reads the 2 by 2 canvas row by row: '1' for white, '0' for black, '?' otherwise. Pixel i is at x
// = i % 2, y = i / 2.
std::string Bits(const Canvas& cv) {
  std::string s;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) s += cv.At(x, y) == W ? '1' : (cv.At(x, y) == K ? '0' : '?');
  return s;
}

// Spells row y from x 0 to w - 1 through the legend, with '?' for any colour the legend lacks.
std::string Row(const Canvas& cv, int y, int w, const std::map<COLORREF, char>& legend) {
  std::string s;
  for (int x = 0; x < w; ++x) {
    auto it = legend.find(cv.At(x, y));
    s += it == legend.end() ? '?' : it->second;
  }
  return s;
}

const std::map<COLORREF, char> kLegend{{W, '.'}, {K, '#'}, {R, 'r'}, {G, 'g'}, {B, 'b'}, {0x808080, 'o'}};

// Each ternary operation on every combination of destination, source and
// pattern bits: pixel i of the 2 x 2 fixture has D = i & 1 and S = i >> 1,
// and the pattern is solid black, then solid white.
TEST(Rop3Test, TruthTables) {
  // pat0 is the expected result under the black brush, pat1 under the white brush.
  struct Case {
    const char* name;
    DWORD rop;
    const char* pat0;
    const char* pat1;
  };
  // For example, SRCPAINT is D OR S, so pixels 0 to 3, with D 0,1,0,1 and S 0,0,1,1, give 0111.
  // DSPDxax gives D AND NOT S under a black pattern (0100) and D OR S under a white one (0111).
  const Case cases[] = {
      {"SRCCOPY", SRCCOPY, "0011", "0011"},       {"SRCPAINT", SRCPAINT, "0111", "0111"},
      {"SRCAND", SRCAND, "0001", "0001"},         {"SRCINVERT", SRCINVERT, "0110", "0110"},
      {"SRCERASE", SRCERASE, "0010", "0010"},     {"NOTSRCCOPY", NOTSRCCOPY, "1100", "1100"},
      {"DSna", 0x00220326, "0100", "0100"},       {"DSPDxax", 0x00E20746, "0100", "0111"},
      {"PATCOPY", PATCOPY, "0000", "1111"},       {"PATPAINT", PATPAINT, "1101", "1111"},
      {"PATINVERT", PATINVERT, "0101", "1010"},   {"DSTINVERT", DSTINVERT, "1010", "1010"},
      {"BLACKNESS", BLACKNESS, "0000", "0000"},   {"WHITENESS", WHITENESS, "1111", "1111"},
      {"MERGECOPY", MERGECOPY, "0000", "0011"},   {"MERGEPAINT", MERGEPAINT, "1101", "1101"},
  };
  Canvas src(2, 2);
  SetPixelV(src.dc, 0, 0, K);
  SetPixelV(src.dc, 1, 0, K);
  for (const Case& c : cases) {
    for (int p = 0; p < 2; ++p) {
      // Each case gets a fresh destination, black down the left column, so D is 0 for pixels 0 and
      // 2.
      Canvas dst(2, 2);
      SetPixelV(dst.dc, 0, 0, K);
      SetPixelV(dst.dc, 0, 1, K);
      // The selected brush is the pattern the operation reads.
      SelectObject(dst.dc, GetStockObject(p ? WHITE_BRUSH : BLACK_BRUSH));
      EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, c.rop));
      EXPECT_EQ(Bits(dst), p ? c.pat1 : c.pat0) << c.name << " pattern " << p;
    }
  }
}

// XOR with the brush over white gives white XOR 0x00A0B0. A second pass over the same area turns
// every pixel back, including the red one.
TEST(Rop3Test, PatBltUsesNoSourceAndInvertsTwiceBack) {
  Canvas cv(4, 4);
  SetPixelV(cv.dc, 1, 1, R);
  Use brush(cv.dc, CreateSolidBrush(0x00A0B0));
  EXPECT_TRUE(PatBlt(cv.dc, 0, 0, 4, 4, PATINVERT));
  EXPECT_EQ(cv.At(0, 0), 0xFFFFFFu ^ 0x00A0B0u);
  EXPECT_TRUE(PatBlt(cv.dc, 4, 4, -4, -4, PATINVERT));  // negative extents cover the same pixels
  EXPECT_EQ(cv.At(0, 0), W);
  EXPECT_EQ(cv.At(1, 1), R);
  // Operations that read a source fail without one: PatBlt with SRCCOPY, and BitBlt with a null
  // source. BLACKNESS reads no source and succeeds.
  EXPECT_FALSE(PatBlt(cv.dc, 0, 0, 4, 4, SRCCOPY));
  EXPECT_FALSE(BitBlt(cv.dc, 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(cv.dc, 0, 0, 2, 2, nullptr, 0, 0, BLACKNESS));
  EXPECT_EQ(cv.At(1, 1), K);
}

TEST(BlitTest, OverlappingCopyActsAsMove) {
  const COLORREF px[6] = {0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006};
  auto setup = [&](Canvas& cv) {
    for (int x = 0; x < 6; ++x) SetPixelV(cv.dc, x, 0, px[x]);
  };
  auto row = [](Canvas& cv) {
    std::vector<COLORREF> r;
    for (int x = 0; x < 6; ++x) r.push_back(cv.At(x, 0));
    return r;
  };
  {
    Canvas cv(6, 1);
    setup(cv);
    // A shift right by one must read the original row. A copy done pixel by pixel from the left
    // would smear 1 across x 1 to 4 instead of giving 1, 2, 3, 4.
    BitBlt(cv.dc, 1, 0, 4, 1, cv.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(row(cv), (std::vector<COLORREF>{1, 1, 2, 3, 4, 6}));
  }
  {
    Canvas cv(6, 1);
    setup(cv);
    BitBlt(cv.dc, 0, 0, 4, 1, cv.dc, 1, 0, SRCCOPY);
    EXPECT_EQ(row(cv), (std::vector<COLORREF>{2, 3, 4, 5, 5, 6}));
  }
  {
    // With a clip made of several pieces the copy still reads the original.
    Canvas cv(6, 1);
    setup(cv);
    // x 3 is clipped out and keeps 4, while x 4 and x 5 still get the original 4 and 5 from x 3
    // and x 4.
    ExcludeClipRect(cv.dc, 3, 0, 4, 1);
    BitBlt(cv.dc, 1, 0, 5, 1, cv.dc, 0, 0, SRCCOPY);
    SelectClipRgn(cv.dc, nullptr);
    EXPECT_EQ(row(cv), (std::vector<COLORREF>{1, 1, 2, 4, 4, 5}));
  }
  {
    // Vertical overlap, downwards and with a non-copy operation.
    Canvas cv(1, 4);
    for (int y = 0; y < 4; ++y) SetPixelV(cv.dc, 0, y, static_cast<COLORREF>(y + 1));
    // Each pixel from y 1 down is ORed with the original value above it; for example, y 2 gets 3 |
    // 2.
    BitBlt(cv.dc, 0, 1, 1, 3, cv.dc, 0, 0, SRCPAINT);
    EXPECT_EQ(cv.At(0, 0), 1u);
    EXPECT_EQ(cv.At(0, 1), 2u | 1u);
    EXPECT_EQ(cv.At(0, 2), 3u | 2u);
    EXPECT_EQ(cv.At(0, 3), 4u | 3u);
  }
}

// A source origin of (-1, -1) puts the red 2 by 2 source at (1, 1) to (2, 2); destination pixels
// with no source pixel stay white.
TEST(BlitTest, PixelsOutsideTheSourceStayUnchanged) {
  Canvas src(2, 2, R);
  Canvas dst(4, 4);
  EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 4, 4, src.dc, -1, -1, SRCCOPY));
  EXPECT_EQ(dst.Map(kLegend), (Rows{"....", ".rr.", ".rr.", "...."}));
  // Also for a generic operation.
  Canvas dst2(4, 1, G);
  // Only source column 1 exists under destination x 0. That pixel becomes R XOR G, which the
  // legend lacks, and the rest stay green.
  EXPECT_TRUE(BitBlt(dst2.dc, 0, 0, 4, 1, src.dc, 1, 0, SRCINVERT));
  EXPECT_EQ(Row(dst2, 0, 4, kLegend), std::string("") + "?" + "ggg");
  EXPECT_EQ(dst2.At(0, 0), (R ^ G));
}

// Four source pixels shrink into two. For the white, black pair, BLACKONWHITE keeps black, the
// next two modes give white and HALFTONE gives grey; the white, white pair gives white in every
// mode.
TEST(StretchTest, ShrinkingByMode) {
  // Source: white, black, white, white; two destination pixels.
  struct Case {
    int mode;
    COLORREF first, second;
  };
  const Case cases[] = {
      {BLACKONWHITE, K, W},
      {WHITEONBLACK, W, W},
      {COLORONCOLOR, W, W},
      {HALFTONE, 0x808080, W},
  };
  Canvas src(4, 1);
  SetPixelV(src.dc, 1, 0, K);
  for (const Case& c : cases) {
    Canvas dst(2, 1, R);
    SetStretchBltMode(dst.dc, c.mode);
    EXPECT_TRUE(StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 1, SRCCOPY));
    EXPECT_EQ(dst.At(0, 0), c.first) << c.mode;
    EXPECT_EQ(dst.At(1, 0), c.second) << c.mode;
  }
}

// Negative widths mirror. A destination from x 6 with width -6 covers 0 to 5 in reverse, and a
// source from 3 with width -3 reads b, g, r; with both negative the row reads straight. Two source
// pixels over six give three each.
TEST(StretchTest, GrowingAndMirroring) {
  Canvas src(3, 1);
  SetPixelV(src.dc, 0, 0, R);
  SetPixelV(src.dc, 1, 0, G);
  SetPixelV(src.dc, 2, 0, B);
  struct Case {
    const char* name;
    int x, w, xs, ws;
    std::string want;
  };
  const Case cases[] = {
      {"double", 0, 6, 0, 3, "rrggbb"},
      {"negative destination width", 6, -6, 0, 3, "bbggrr"},
      {"negative source width", 0, 3, 3, -3, "bgr..."},
      {"both negative", 3, -3, 3, -3, "rgb..."},
      {"nine", 0, 6, 0, 2, "rrrggg"},
  };
  for (const Case& c : cases) {
    Canvas dst(6, 1);
    EXPECT_TRUE(StretchBlt(dst.dc, c.x, 0, c.w, 1, src.dc, c.xs, 0, c.ws, 1, SRCCOPY));
    EXPECT_EQ(Row(dst, 0, 6, kLegend), c.want) << c.name;
  }
}

TEST(StretchTest, NegativeMappedExtentMirrorsBitBlt) {
  Canvas src(4, 1);
  SetPixelV(src.dc, 0, 0, R);
  SetPixelV(src.dc, 3, 0, B);
  Canvas dst(4, 1);
  // With a viewport extent of -1 and an origin of 4, logical x maps to device x 4 - x, so the
  // copied row lands reversed.
  SetMapMode(dst.dc, MM_ANISOTROPIC);
  SetWindowExtEx(dst.dc, 1, 1, nullptr);
  SetViewportExtEx(dst.dc, -1, 1, nullptr);
  SetViewportOrgEx(dst.dc, 4, 0, nullptr);
  EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY));
  SetMapMode(dst.dc, MM_TEXT);
  SetViewportOrgEx(dst.dc, 0, 0, nullptr);
  EXPECT_EQ(Row(dst, 0, 4, kLegend), "b..r");
}

// In a 6-wide right-to-left destination, logical x 0 to 2 lands on device x 3 to 5. The bitmap's
// pixels are reversed unless LAYOUT_BITMAPORIENTATIONPRESERVED is set.
TEST(StretchTest, RightToLeftLayoutMirrorsBitmapsUnlessPreserved) {
  Canvas src(3, 1);
  SetPixelV(src.dc, 0, 0, R);
  SetPixelV(src.dc, 2, 0, B);
  struct Case {
    DWORD layout;
    std::string want;
  };
  const Case cases[] = {
      {LAYOUT_RTL, "...b.r"},
      {LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED, "...r.b"},
  };
  for (const Case& c : cases) {
    Canvas dst(6, 1);
    SetLayout(dst.dc, c.layout);
    BitBlt(dst.dc, 0, 0, 3, 1, src.dc, 0, 0, SRCCOPY);
    SetLayout(dst.dc, 0);
    EXPECT_EQ(Row(dst, 0, 6, kLegend), c.want) << c.layout;
  }
}

// 1 bits take the destination's background colour and 0 bits its text colour, so 1010 becomes
// blue, red, blue, red.
TEST(MonoTest, MonochromeToColourUsesTextAndBackground) {
  const BYTE bits[] = {0xA0, 0x00};  // 1 0 1 0
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
  HDC mdc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mdc, mono);
  Canvas dst(4, 1);
  SetTextColor(dst.dc, R);
  SetBkColor(dst.dc, B);
  EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 4, 1, mdc, 0, 0, SRCCOPY));
  EXPECT_EQ(Row(dst, 0, 4, kLegend), "brbr");
  SelectObject(mdc, old);
  DeleteObject(mono);
  DeleteDC(mdc);
}

// Pixels equal to the source's background colour, red here, become white, and all others become
// black.
TEST(MonoTest, ColourToMonochromeMatchesSourceBackground) {
  Canvas src(4, 1);
  SetPixelV(src.dc, 0, 0, R);
  SetPixelV(src.dc, 2, 0, R);
  SetPixelV(src.dc, 3, 0, G);
  SetBkColor(src.dc, R);
  HDC mdc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateCompatibleBitmap(mdc, 4, 1);  // a new memory DC gives monochrome
  BITMAP bm;
  ASSERT_EQ(GetObject(mono, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 1);
  HGDIOBJ old = SelectObject(mdc, mono);
  EXPECT_TRUE(BitBlt(mdc, 0, 0, 4, 1, src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(mdc, 0, 0), W);
  EXPECT_EQ(GetPixel(mdc, 1, 0), K);
  EXPECT_EQ(GetPixel(mdc, 2, 0), W);
  EXPECT_EQ(GetPixel(mdc, 3, 0), K);
  // Drawing on a monochrome bitmap maps colours to black or white.
  RECT r{1, 0, 2, 1};
  HBRUSH light = CreateSolidBrush(0xE0E0E0);
  FillRect(mdc, &r, light);
  DeleteObject(light);
  EXPECT_EQ(GetPixel(mdc, 1, 0), W);
  SelectObject(mdc, old);
  DeleteObject(mono);
  DeleteDC(mdc);
}

TEST(MonoTest, TransparentBlitThroughMask) {
  // Image, mask (black where transparent) and the three-step transfer:
  // image XOR, mask AND NOT, image XOR leaves the destination under the key.
  Canvas img(3, 1);
  SetPixelV(img.dc, 0, 0, R);
  SetPixelV(img.dc, 1, 0, K);  // key pixel: image black
  SetPixelV(img.dc, 2, 0, G);
  HDC mdc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateCompatibleBitmap(mdc, 3, 1);
  HGDIOBJ old = SelectObject(mdc, mono);
  // Black as the image's background colour makes its black key pixel the one set in the mask.
  SetBkColor(img.dc, K);
  BitBlt(mdc, 0, 0, 3, 1, img.dc, 0, 0, SRCCOPY);  // key -> 1
  // Turn the mask around: 0 where transparent.
  PatBlt(mdc, 0, 0, 3, 1, DSTINVERT);
  Canvas dst(3, 1, B);
  // A white background and black text turn mask bit 1 into white and bit 0 into black, as
  // MonochromeToColourUsesTextAndBackground shows.
  SetBkColor(dst.dc, W);
  SetTextColor(dst.dc, K);
  // For example, pixel 0 goes to B XOR R; AND NOT white makes it 0, and XOR R leaves R. The key
  // pixel goes to B XOR K = B; AND NOT black keeps B, and XOR K leaves B.
  BitBlt(dst.dc, 0, 0, 3, 1, img.dc, 0, 0, SRCINVERT);
  BitBlt(dst.dc, 0, 0, 3, 1, mdc, 0, 0, 0x00220326);
  BitBlt(dst.dc, 0, 0, 3, 1, img.dc, 0, 0, SRCINVERT);
  EXPECT_EQ(Row(dst, 0, 3, kLegend), "rbg");
  SelectObject(mdc, old);
  DeleteObject(mono);
  DeleteDC(mdc);
}

}  // namespace
