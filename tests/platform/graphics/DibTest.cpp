// Bitmaps and device-independent bits: DIB sections keep live pixels in
// their own format, conversions both ways, and the transfers from bits.
#include <cstring>

#include "GdiTestUtil.h"

namespace {

// A bitmap header followed by room for a 256-entry colour table, so one value serves as a
// BITMAPINFO for every depth up to 8-bit indexed.
struct Info {
  BITMAPINFOHEADER h;
  RGBQUAD colors[256];
};

// Info{} zeroes every other header field and the whole colour table, so callers set only what a
// case needs; a positive height means bottom-up rows, a negative one top-down.
Info MakeInfo(int w, int h, int bpp) {
  Info i{};
  i.h.biWidth = w;
  i.h.biHeight = h;
  i.h.biBitCount = static_cast<WORD>(bpp);
  return i;
}

// The cast works because the header is the first member and the colour table follows it directly,
// as BITMAPINFO lays them out.
BITMAPINFO* AsBmi(Info& i) { return reinterpret_cast<BITMAPINFO*>(&i); }

TEST(DibSectionTest, BitsAreTheLivePixels) {
  struct Case {
    int bpp;
    bool bottomUp;
  };
  const Case cases[] = {{32, true}, {32, false}, {24, true}, {24, false}, {16, true}};
  for (const Case& c : cases) {
    // Three pixels wide and two rows high; only the sign of the height changes between the row
    // orders.
    Info info = MakeInfo(3, c.bottomUp ? 2 : -2, c.bpp);
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateDIBSection(dc, AsBmi(info), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bm, nullptr);
    ASSERT_NE(bits, nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    SetPixelV(dc, 1, 0, RGB(0xF8, 0x80, 0x08));  // exact in 16-bit 5-5-5 too
    // Rows are padded to whole 32-bit words: at 24 bits (72 + 31) / 32 = 3 words, so 12 bytes for
    // 9 bytes of pixels; at 16 bits 2 words, so 8 bytes.
    int stride = ((3 * c.bpp + 31) / 32) * 4;
    // Row 0 of the picture is the last row in memory for bottom-up bits.
    BYTE* row = static_cast<BYTE*>(bits) + (c.bottomUp ? stride : 0);
    if (c.bpp == 16) {
      // The pixel at x = 1 fills bytes 2 and 3, low byte first.
      WORD v = static_cast<WORD>(row[2] | (row[3] << 8));
      // Each channel keeps its top five bits: 0xF8 >> 3 = 0x1F red in bits 10..14, 0x80 >> 3 =
      // 0x10 green, 0x08 >> 3 = 0x01 blue, giving 0x7E01.
      EXPECT_EQ(v, (0x1F << 10) | (0x10 << 5) | 0x01) << c.bpp;
    } else {
      int bytes = c.bpp / 8;
      // Stored bytes run blue, green, red, so RGB(F8, 80, 08) reads back as 08, 80, F8.
      EXPECT_EQ(row[bytes * 1 + 0], 0x08) << c.bpp << c.bottomUp;
      EXPECT_EQ(row[bytes * 1 + 1], 0x80) << c.bpp << c.bottomUp;
      EXPECT_EQ(row[bytes * 1 + 2], 0xF8) << c.bpp << c.bottomUp;
      // Writing the bits shows through the DC.
      row[0] = 0x11;
      row[1] = 0x22;
      row[2] = 0x33;
      // Bytes 11, 22, 33 are blue, green, red of pixel 0, hence RGB(0x33, 0x22, 0x11).
      EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x33, 0x22, 0x11)) << c.bpp << c.bottomUp;
    }
    DIBSECTION ds;
    ASSERT_EQ(GetObject(bm, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, stride);
    // The stored header keeps the height's sign, so the row order can be read back.
    EXPECT_EQ(ds.dsBmih.biHeight, c.bottomUp ? 2 : -2);
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
  }
}

// 8 x 2 top-down, one byte per pixel, three table entries.
TEST(DibSectionTest, IndexedSectionsStoreNearestEntries) {
  Info info = MakeInfo(8, -2, 8);
  info.h.biClrUsed = 3;
  info.colors[0] = RGBQUAD{0, 0, 0, 0};
  // RGBQUAD fields run blue, green, red, reserved.
  info.colors[1] = RGBQUAD{0, 0, 255, 0};    // red
  info.colors[2] = RGBQUAD{255, 255, 255, 0};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bm = CreateDIBSection(dc, AsBmi(info), DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bm);
  RECT r{0, 0, 4, 2};
  HBRUSH b = CreateSolidBrush(RGB(240, 10, 10));
  // RGB(240, 10, 10) is nearest to entry 1, so the filled pixels store index 1, not a new colour.
  FillRect(dc, &r, b);
  DeleteObject(b);
  const BYTE* p = static_cast<const BYTE*>(bits);
  // The fill covers columns 0..3, so p[0] and p[3] hold index 1 and p[4], outside it, holds index
  // 0.
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[3], 1);
  EXPECT_EQ(p[4], 0);
  // Reading back gives the table colour, not the brush colour that was painted.
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(255, 0, 0));
  RGBQUAD table[4];
  // Four entries are asked for although biClrUsed is 3, and the test expects all four back.
  EXPECT_EQ(GetDIBColorTable(dc, 0, 4, table), 4u);
  EXPECT_EQ(table[2].rgbRed, 255);
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);

  // One bit per pixel with its own colours.
  Info mono = MakeInfo(10, -1, 1);
  mono.colors[0] = RGBQUAD{255, 0, 0, 0};  // blue
  mono.colors[1] = RGBQUAD{0, 255, 0, 0};  // green
  dc = CreateCompatibleDC(nullptr);
  bm = CreateDIBSection(dc, AsBmi(mono), DIB_RGB_COLORS, &bits, nullptr, 0);
  old = SelectObject(dc, bm);
  // With one bit per pixel the top bit is the leftmost pixel: 0x80 sets pixel 0 to entry 1 (green)
  // and leaves pixel 1 at entry 0 (blue).
  static_cast<BYTE*>(bits)[0] = 0x80;
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 255));
  // Pixel 9 is bit 1 of the second byte counted from the top, mask 0x40; RGB(0, 250, 0) is nearest
  // to entry 1.
  SetPixelV(dc, 9, 0, RGB(0, 250, 0));
  EXPECT_EQ(static_cast<BYTE*>(bits)[1], 0x40);
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
}

TEST(DibSectionTest, SizeLimits) {
  HDC dc = CreateCompatibleDC(nullptr);
  struct Case {
    int w, h;
    bool ok;
  };
  // Each side may be at most 32768 in either sign, and 16384 x 8192 at four bytes per pixel (512
  // MiB) fails even though both sides are within that limit.
  const Case cases[] = {{0, 0, true}, {32768, 1, true}, {32769, 1, false}, {1, -32769, false}, {16384, 8192, false}};
  for (const Case& c : cases) {
    Info info = MakeInfo(c.w, c.h, 32);
    void* bits = nullptr;
    HBITMAP bm = CreateDIBSection(dc, AsBmi(info), DIB_RGB_COLORS, &bits, nullptr, 0);
    EXPECT_EQ(bm != nullptr, c.ok) << c.w << "x" << c.h;
    DeleteObject(bm);
  }
  EXPECT_EQ(CreateCompatibleBitmap(dc, 40000, 1), nullptr);
  // 20000 x 20000 at four bytes is 1.6 GB.
  EXPECT_EQ(CreateBitmap(20000, 20000, 1, 32, nullptr), nullptr);
  HBITMAP empty = CreateBitmap(0, 0, 1, 32, nullptr);
  ASSERT_NE(empty, nullptr);
  BITMAP bm;
  GetObject(empty, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 0);
  HGDIOBJ old = SelectObject(dc, empty);
  RECT r{0, 0, 5, 5};
  // Filling a 0 x 0 bitmap still reports success, and reading any pixel gives CLR_INVALID.
  EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  SelectObject(dc, old);
  DeleteObject(empty);
  DeleteDC(dc);
}

TEST(DibBitsTest, GetAndSetDIBitsRoundTrip) {
  Canvas cv(3, 2);
  SetPixelV(cv.dc, 0, 0, RGB(1, 2, 3));
  SetPixelV(cv.dc, 2, 1, RGB(4, 5, 6));
  Info info = MakeInfo(0, 0, 0);
  info.h.biBitCount = 0;
  // With no buffer and a zero bit count, GetDIBits fills in the header with the bitmap's own
  // format instead of copying pixels.
  EXPECT_NE(GetDIBits(cv.dc, cv.bmp, 0, 2, nullptr, AsBmi(info), DIB_RGB_COLORS), 0);
  EXPECT_EQ(info.h.biWidth, 3);
  EXPECT_EQ(info.h.biBitCount, 32);

  // 24 bits, bottom-up: rows padded to 12 bytes, the picture's last row first.
  Info q = MakeInfo(3, 2, 24);
  // Two rows of 12 bytes, prefilled with 0xEE so bytes left unwritten would show.
  std::vector<BYTE> bits(24, 0xEE);
  // The return value is the number of scan lines copied.
  EXPECT_EQ(GetDIBits(cv.dc, cv.bmp, 0, 2, bits.data(), AsBmi(q), DIB_RGB_COLORS), 2);
  // Pixel (2, 1) starts at byte 2 * 3 = 6, stored blue first.
  EXPECT_EQ(bits[6], 6);  // (2,1) is in the first row in memory
  EXPECT_EQ(bits[7], 5);
  EXPECT_EQ(bits[8], 4);
  EXPECT_EQ(bits[12], 3);  // (0,0) starts the second
  EXPECT_EQ(bits[13], 2);
  EXPECT_EQ(bits[14], 1);

  // Back into another bitmap.
  Canvas other(3, 2);
  EXPECT_EQ(SetDIBits(other.dc, other.bmp, 0, 2, bits.data(), AsBmi(q), DIB_RGB_COLORS), 2);
  EXPECT_EQ(other.At(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(other.At(2, 1), RGB(4, 5, 6));

  // To one bit per pixel: black and white table, nearest colour.
  Info m = MakeInfo(3, -2, 1);
  // Three one-bit pixels fit in one byte, padded to four, so the second row starts at mb[4].
  std::vector<BYTE> mb(8, 0);
  EXPECT_EQ(GetDIBits(cv.dc, cv.bmp, 0, 2, mb.data(), AsBmi(m), DIB_RGB_COLORS), 2);
  // The call writes the black-and-white table into m.colors as well.
  EXPECT_EQ(m.colors[1].rgbRed, 255);
  // (0,0) = RGB(1, 2, 3) is nearest black (0), the white pixels are 1, so the top three bits 011
  // give 0x60; row 1 is white, white, RGB(4, 5, 6), so 110 gives 0xC0.
  EXPECT_EQ(mb[0], 0x60);  // 0 1 1
  EXPECT_EQ(mb[4], 0xC0);  // 1 1 0
}

TEST(DibBitsTest, TransfersFromBitsUseTheirColourTable) {
  // 4 x 2 one-bit bits, bottom-up: memory row 0 is the bottom row.
  Info info = MakeInfo(4, 2, 1);
  info.colors[0] = RGBQUAD{0, 0, 255, 0};  // red
  info.colors[1] = RGBQUAD{255, 0, 0, 0};  // blue
  // One byte of pixels per row, padded to four; only the top nibble is used, first the bottom row.
  const BYTE bits[8] = {0x90, 0, 0, 0, 0x60, 0, 0, 0};  // bottom 1001, top 0110
  Canvas cv(4, 2);
  SetTextColor(cv.dc, RGB(0, 255, 0));  // not used for bits with a colour table
  // Returns the two scan lines drawn.
  EXPECT_EQ(SetDIBitsToDevice(cv.dc, 0, 0, 4, 2, 0, 0, 0, 2, bits, AsBmi(info), DIB_RGB_COLORS), 2);
  const std::map<COLORREF, char> legend{{RGB(255, 0, 0), 'r'}, {RGB(0, 0, 255), 'b'}, {0xFFFFFF, '.'}};
  // Bit 0 maps to red and bit 1 to blue, so the top row 0110 reads r b b r.
  EXPECT_EQ(cv.Map(legend), (Rows{"rbbr", "brrb"}));

  Canvas big(8, 4);
  // Each source pixel becomes a 2 x 2 block.
  EXPECT_EQ(StretchDIBits(big.dc, 0, 0, 8, 4, 0, 0, 4, 2, bits, AsBmi(info), DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(big.Map(legend), (Rows{"rrbbbbrr", "rrbbbbrr", "bbrrrrbb", "bbrrrrbb"}));

  // Source rectangle from the bottom-left corner of bottom-up bits.
  Canvas part(2, 1);
  // For bottom-up bits ySrc counts from the bottom, so y = 1 with height 1 picks the top row 0110,
  // columns 1..2, both blue.
  EXPECT_EQ(StretchDIBits(part.dc, 0, 0, 2, 1, 1, 1, 2, 1, bits, AsBmi(info), DIB_RGB_COLORS, SRCCOPY), 1);
  EXPECT_EQ(part.Map(legend), (Rows{"bb"}));
}

TEST(BitmapTest, SelectedIntoOneDcAtATime) {
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HBITMAP bm = CreateBitmap(2, 2, 1, 32, nullptr);
  HGDIOBJ oldA = SelectObject(a, bm);
  // The first select returns the DC's previous bitmap.
  EXPECT_NE(oldA, nullptr);
  // A bitmap still selected into a is refused by b with null.
  EXPECT_EQ(SelectObject(b, bm), nullptr);
  SelectObject(a, oldA);
  EXPECT_NE(SelectObject(b, bm), nullptr);
  DeleteDC(b);  // lets go of the bitmap
  // Deleting b released the bitmap, so a can take it again.
  EXPECT_NE(SelectObject(a, bm), nullptr);
  DeleteDC(a);
  EXPECT_TRUE(DeleteObject(bm));
}

}  // namespace
