/*
 * Checks the resources that the fixture registers, as the platform's loaders and Win32-style calls
 * return them. It covers the raw DIB bytes of a bitmap, cursor hot spots and masks, the errors and
 * null handles for missing names, the sizes and pixel formats of the program bitmaps, glyph and
 * spectrum pixels, standard icons and LoadImage, and the registry's name lookup. Every test is a
 * TEST_F, so SetUp registers the three resource sets before its body runs. Pixel checks go through
 * Read and CharOf from PictureTestUtil.h, which turn canvas colours back into the legend's
 * characters, with '?' for any colour outside it.
 */
#include <cstring>

#include "PictureTestUtil.h"
#include "Resources_dataaware.h"
#include "Resources_gridlib.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Icons.h"
#include "platform/graphics/pictures/PictureUtil.h"

namespace {

// The platform's own resources, and the glyph sets of the libraries to
// come that the build embeds in this test (resources/gridlib, dataaware).
class Resources : public ::testing::Test {
 protected:
  // Registers all three sets, because the tests load names from the platform set, the gridlib set
  // and the dataaware set through the one HInstance.
  void SetUp() override {
    RegisterGraphicsResources();
    RegisterResources_gridlib();
    RegisterResources_dataaware();
  }
};

TEST_F(Resources, DropDownGlyphHasExactlyItsBits) {
  // 10 x 8, one bit per pixel, black and white table: a black triangle 7, 5,
  // 3 and 1 pixels wide in rows 3 to 6, centred on column 5 (1-based).
  TResourceStream rs(HInstance, TResourceName(u"qxdropdown"), TResourceName(RT_BITMAP));
  // The stream's memory is the DIB exactly as stored: a 40-byte BITMAPINFOHEADER, then the colour
  // table, then the pixel rows, with no 14-byte file header in front.
  const auto* dib = static_cast<const Byte*>(rs.Memory());
  // Reads a little-endian 32-bit field at byte offset o; offset 4 is biWidth and offset 8 is
  // biHeight in the info header.
  auto le = [&](int o) { return dib[o] | (dib[o + 1] << 8) | (dib[o + 2] << 16) | (dib[o + 3] << 24); };
  EXPECT_EQ(le(4), 10);
  EXPECT_EQ(le(8), 8);
  // Byte 14 is the low byte of biBitCount, so 1 means one bit per pixel and a two-entry colour
  // table.
  EXPECT_EQ(dib[14], 1) << "bits per pixel";
  // Two 4-byte RGBQUAD entries in blue, green, red, reserved order; index 0 is black and index 1
  // is white, which is why a set bit reads as '.' below.
  const Byte table[8] = {0, 0, 0, 0, 255, 255, 255, 0};
  EXPECT_EQ(std::memcmp(dib + 40, table, 8), 0) << "black, then white";
  const std::vector<std::string> expected = {"..........", "..........", ".kkkkkkk..", "..kkkkk...",
                                             "...kkk....", "....k.....", "..........", ".........."};
  for (int row = 0; row < 8; ++row) {
    // Pixels start at 48, which is 40 header bytes plus 2 table entries of 4. Ten 1-bit pixels
    // fill 10 bits, rounded up to a 4-byte row. Because the rows are stored bottom-up, display row
    // 0 is the last stored row, at 48 + 7 * 4 = 76.
    const Byte* bits = dib + 48 + (7 - row) * 4;  // bottom-up rows of 4 bytes
    std::string s;
    // Bits are read most significant first: x = 9 is bit 6 of byte 1, since 9 / 8 = 1 and 7 - 9 %
    // 8 = 6.
    for (int x = 0; x < 10; ++x) s += ((bits[x / 8] >> (7 - x % 8)) & 1) ? '.' : 'k';
    EXPECT_EQ(s, expected[static_cast<std::size_t>(row)]) << "row " << row;
  }
  // LoadBitmap gives a monochrome device bitmap with the same pixels.
  HBITMAP h = LoadBitmap(HInstance, u"QXDROPDOWN");
  ASSERT_NE(h, nullptr);
  BITMAP bm{};
  // Only the bitmap's bits per pixel are checked here; its pixels are compared through TBitmap
  // below.
  GetObject(h, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  TBitmap b;
  // Wraps the device bitmap so that Read can compare it through the canvas against the same map
  // the DIB bytes gave.
  b.SetHandle(h);
  EXPECT_TRUE(b.Monochrome());
  EXPECT_EQ(Read(b), expected);
}

TEST_F(Resources, CursorHotSpots) {
  struct Row {
    HINSTANCE instance;
    LPCWSTR name;
    DWORD x, y;
  };
  // Six system cursors from the null instance, then the program's own cursors, one by name and the
  // rest by number, each with the hot spot it must report.
  const Row rows[] = {{0, IDC_ARROW, 0, 0},          {0, IDC_HELP, 0, 0},
                      {0, IDC_APPSTARTING, 0, 0},    {0, IDC_CROSS, 15, 15},
                      {0, IDC_SIZEWE, 15, 15},       {0, IDC_UPARROW, 15, 1},
                      {HInstance, u"ZUV_POINTER", 1, 30}, {HInstance, MAKEINTRESOURCE(8010), 27, 15},
                      {HInstance, MAKEINTRESOURCE(8011), 15, 27}, {HInstance, MAKEINTRESOURCE(8012), 15, 15},
                      {HInstance, MAKEINTRESOURCE(8014), 15, 15}, {HInstance, MAKEINTRESOURCE(8000), 15, 15}};
  for (const Row& r : rows) {
    HCURSOR c = LoadCursor(r.instance, r.name);
    // Printing the name as an integer shows the number for MAKEINTRESOURCE ids and an address for
    // names given as strings.
    ASSERT_NE(c, 0u) << reinterpret_cast<std::uintptr_t>(r.name);
    ICONINFO ii;
    ASSERT_TRUE(GetIconInfo(c, &ii));
    // fIcon false means the handle is a cursor and its xHotspot and yHotspot are the ones stored
    // in the resource.
    EXPECT_FALSE(ii.fIcon);
    EXPECT_EQ(ii.xHotspot, r.x) << reinterpret_cast<std::uintptr_t>(r.name);
    EXPECT_EQ(ii.yHotspot, r.y) << reinterpret_cast<std::uintptr_t>(r.name);
    // Black-and-white cursors: one 32 x 64 mask (AND above XOR), no colours.
    BITMAP bm{};
    GetObject(ii.hbmMask, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 32);
    EXPECT_EQ(bm.bmHeight, 64);
    EXPECT_EQ(ii.hbmColor, nullptr);
    // The hot spot is on the cursor's ink.
    TBitmap mask;
    mask.SetHandle(ii.hbmMask);
    // y is below 32, so this reads the AND half of the mask; a black AND pixel there is a pixel
    // that the cursor paints.
    EXPECT_EQ(CharOf(mask.Canvas()->Pixels(static_cast<Integer>(r.x), static_cast<Integer>(r.y))), 'k');
  }
  // A standard cursor is loaded once and then shared, so two loads give the same handle.
  EXPECT_EQ(LoadCursor(0, IDC_ARROW), LoadCursor(0, IDC_ARROW)) << "standard cursors are shared";
  EXPECT_TRUE(DestroyCursor(LoadCursor(0, IDC_ARROW)));
  Integer w = 0, h = 0;
  // GetIconSize still succeeds on the shared handle after DestroyCursor has reported success.
  EXPECT_TRUE(GetIconSize(LoadCursor(0, IDC_ARROW), w, h)) << "and survive DestroyCursor";
  ICONINFOEXW ex;
  // GetIconInfoExW reports where the cursor came from: a module name and numeric id for a system
  // cursor, and a resource name for a named program cursor.
  ASSERT_TRUE(GetIconInfoExW(LoadCursor(0, IDC_WAIT), &ex));
  EXPECT_EQ(ex.wResID, 32514);
  EXPECT_EQ(String(ex.szModName), u"USER32");
  // GetIconInfoExW hands back a mask bitmap each time, so it is deleted after each call.
  DeleteObject(ex.hbmMask);
  ASSERT_TRUE(GetIconInfoExW(LoadCursor(HInstance, u"zuv_pointer"), &ex));
  // The name was looked up in lower case; UpperCase makes the comparison independent of the case
  // the lookup returns.
  EXPECT_EQ(UpperCase(String(ex.szResName)), u"ZUV_POINTER");
  DeleteObject(ex.hbmMask);
}

// The object loaders raise EResNotFound, while the Win32-style calls return a zero or null handle;
// both kinds are checked here.
TEST_F(Resources, MissingResources) {
  TBitmap b;
  try {
    b.LoadFromResourceName(HInstance, u"NOSUCHBITMAP");
    FAIL();
  } catch (const EResNotFound& e) {
    // The message names the resource exactly as it was asked for.
    EXPECT_EQ(e.Message, u"Resource NOSUCHBITMAP not found");
  }
  EXPECT_THROW(b.LoadFromResourceID(HInstance, 4242), EResNotFound);
  TIcon i;
  EXPECT_THROW(i.LoadFromResourceName(HInstance, u"NOSUCHICON"), EResNotFound);
  EXPECT_EQ(LoadCursor(HInstance, u"NOSUCHCURSOR"), 0u);
  // LoadIcon with the null instance accepts only the standard IDI_ ids, so a plain number 1 gives
  // no icon.
  EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(1)), 0u);
  EXPECT_EQ(LoadBitmap(HInstance, u"NOSUCHBITMAP"), nullptr);
  // LR_LOADFROMFILE treats the name as a file path, and a path that does not exist gives a null
  // handle.
  EXPECT_EQ(LoadImage(HInstance, u"/no/such/file.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), 0u);
}

TEST_F(Resources, ProgramBitmapsHaveTheirSizes) {
  struct Row {
    const char16_t* name;
    Integer w, h;
    TPixelFormat format;
  };
  // Each program bitmap with the size and pixel format its stored data gives; the names are
  // matched whatever their case, as qxSpinUp and QyrSpinUp show.
  std::vector<Row> rows = {{u"QYRLEAFOPEN", 12, 12, TPixelFormat::pf24bit}, {u"QYRLEAFCLOSE", 12, 12, TPixelFormat::pf24bit},
                           {u"XPNODEO", 9, 9, TPixelFormat::pf24bit},       {u"XPNODEC", 9, 9, TPixelFormat::pf24bit},
                           {u"QYRFILT", 16, 16, TPixelFormat::pf24bit},     {u"QYRARDOWN", 16, 16, TPixelFormat::pf24bit},
                           {u"QYRARDOWND", 16, 16, TPixelFormat::pf24bit},  {u"QYRARUP", 16, 16, TPixelFormat::pf24bit},
                           {u"QYRARUPD", 16, 16, TPixelFormat::pf24bit},    {u"QYRCLOSE", 14, 14, TPixelFormat::pf8bit},
                           {u"QYRCLOSEH", 14, 14, TPixelFormat::pf8bit},    {u"QYRCLOSED", 14, 14, TPixelFormat::pf8bit},
                           {u"QYRHI", 16, 16, TPixelFormat::pf8bit},        {u"QYRHID", 16, 16, TPixelFormat::pf8bit},
                           {u"ZUV_SPECTRUM", 128, 128, TPixelFormat::pf24bit}, {u"INTLI1", 27, 27, TPixelFormat::pf24bit},
                           {u"INTLI2", 27, 27, TPixelFormat::pf24bit},      {u"INTLI3", 27, 27, TPixelFormat::pf24bit},
                           {u"QXDBGARROW", 10, 10, TPixelFormat::pf24bit},  {u"QXDBEDIT", 10, 10, TPixelFormat::pf24bit},
                           {u"QXDBINSERT", 10, 10, TPixelFormat::pf24bit},  {u"QXDBMULTISELECT", 10, 10, TPixelFormat::pf24bit},
                           {u"QXDBMULTIARROW", 10, 10, TPixelFormat::pf24bit}, {u"QXRIGHT", 8, 12, TPixelFormat::pf24bit},
                           {u"QXLEFT", 8, 12, TPixelFormat::pf24bit},       {u"qxSpinUp", 9, 6, TPixelFormat::pf24bit},
                           {u"qxSpinDown", 9, 6, TPixelFormat::pf24bit},    {u"QyrSpinUp", 7, 5, TPixelFormat::pf24bit},
                           {u"QyrSpinDown", 7, 5, TPixelFormat::pf24bit}};
  // Each navigator bitmap holds two 16 x 16 glyphs side by side, so every one is 32 x 16.
  for (const char16_t* dbn : {u"DBN_FIRST", u"DBN_PRIOR", u"DBN_NEXT", u"DBN_LAST", u"DBN_INSERT", u"DBN_DELETE",
                              u"DBN_EDIT", u"DBN_POST", u"DBN_CANCEL", u"DBN_REFRESH"})
    rows.push_back({dbn, 32, 16, TPixelFormat::pf24bit});
  for (int n = 1; n <= 8; ++n) {
    for (const char* kind : {"QYRCHK0", "QYRRAD0"}) {
      TBitmap b;
      // Builds the names QYRCHK01 to QYRCHK08 and QYRRAD01 to QYRRAD08; for example n = 5 gives
      // QYRCHK05.
      b.LoadFromResourceName(HInstance, Utf8ToString(kind + std::to_string(n)));
      EXPECT_EQ(b.Width(), 16);
      EXPECT_EQ(b.Height(), 16);
      // TransparentColor comes from the bitmap's corner pixel, which these glyphs paint fuchsia.
      EXPECT_EQ(ColorToRGB(b.TransparentColor()), ColorToRGB(clFuchsia)) << "the corner is transparent";
    }
  }
  for (const Row& r : rows) {
    TBitmap b;
    b.LoadFromResourceName(HInstance, r.name);
    EXPECT_EQ(b.Width(), r.w) << StringToUtf8(r.name);
    EXPECT_EQ(b.Height(), r.h) << StringToUtf8(r.name);
    EXPECT_EQ(b.PixelFormat(), r.format) << StringToUtf8(r.name);
  }
}

TEST_F(Resources, NavigatorGlyphsAndSpectrum) {
  // Two glyphs side by side: the normal one and a different disabled one,
  // on the transparent olive.
  TBitmap b;
  // Loaded by a lower-case name; the rows above load the same bitmap as DBN_NEXT.
  b.LoadFromResourceName(HInstance, u"dbn_next");
  EXPECT_EQ(ColorToRGB(b.TransparentColor()), ColorToRGB(clOlive));
  int normalInk = 0, disabledInk = 0, grey = 0;
  for (Integer y = 0; y < 16; ++y)
    for (Integer x = 0; x < 16; ++x) {
      // Column x of the left glyph is paired with column x + 16 of the right glyph, which is the
      // disabled one.
      const TColor n = b.Canvas()->Pixels(x, y), d = b.Canvas()->Pixels(x + 16, y);
      normalInk += ColorToRGB(n) != ColorToRGB(clOlive);
      disabledInk += ColorToRGB(d) != ColorToRGB(clOlive);
      grey += ColorToRGB(d) == ColorToRGB(clGray);
    }
  EXPECT_GT(normalInk, 20);
  EXPECT_GT(disabledInk, normalInk) << "the disabled glyph has its highlight";
  // The disabled glyph draws each of the normal glyph's ink pixels in grey. Its extra ink, the
  // highlight, is in other colours, so the grey count must equal the normal ink count exactly.
  EXPECT_EQ(grey, normalInk);

  TBitmap s;
  s.LoadFromResourceName(HInstance, u"ZUV_SPECTRUM");
  // Down column 0 the spectrum runs from white at the top through pure red at mid height to black
  // at the bottom.
  EXPECT_EQ(ColorToRGB(s.Canvas()->Pixels(0, 0)), ColorToRGB(clWhite));
  EXPECT_EQ(ColorToRGB(s.Canvas()->Pixels(0, 63)), ColorToRGB(clRed));
  EXPECT_EQ(ColorToRGB(s.Canvas()->Pixels(0, 127)), ColorToRGB(clBlack));
  // At x = 64 of 128, half way across, the hue is the one opposite red.
  EXPECT_EQ(ColorToRGB(s.Canvas()->Pixels(64, 63)), RGB(0, 255, 255)) << "cyan half way";
}

TEST_F(Resources, StandardIconsAndLoadImage) {
  for (LPCWSTR id : {IDI_APPLICATION, IDI_HAND, IDI_ERROR, IDI_QUESTION, IDI_EXCLAMATION, IDI_WARNING, IDI_ASTERISK,
                     IDI_INFORMATION}) {
    // LoadIcon always gives the system's large size, which is 32 here. LoadImage with 16 x 16 and
    // LR_SHARED picks the small image of the same icon.
    HICON icon = LoadIcon(0, id);
    ASSERT_NE(icon, 0u);
    Integer w = 0, h = 0;
    GetIconSize(icon, w, h);
    EXPECT_EQ(w, 32);
    HICON small = static_cast<HICON>(LoadImage(0, id, IMAGE_ICON, 16, 16, LR_SHARED));
    GetIconSize(small, w, h);
    EXPECT_EQ(w, 16);
  }
  // IDI_ERROR and IDI_HAND name the same icon, so the shared handles are equal.
  EXPECT_EQ(LoadIcon(0, IDI_ERROR), LoadIcon(0, IDI_HAND));
  // OBM_COMBO.
  HBITMAP combo = LoadBitmap(0, MAKEINTRESOURCE(OBM_COMBO));
  ASSERT_NE(combo, nullptr);
  DeleteObject(combo);
  // LoadImage of a bitmap resource as a DIB section, stretched.
  HBITMAP h = reinterpret_cast<HBITMAP>(LoadImage(HInstance, u"QYRCHK05", IMAGE_BITMAP, 32, 32, LR_CREATEDIBSECTION));
  ASSERT_NE(h, nullptr);
  DIBSECTION ds{};
  // GetObject fills, and reports, a whole DIBSECTION only for a DIB section; for a plain device
  // bitmap it would return the smaller size of a BITMAP.
  EXPECT_EQ(GetObject(h, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmWidth, 32);
  DeleteObject(h);
  // A cursor resource as a TIcon, by number.
  TIcon c;
  // 8003 is a cursor resource, and TIcon loads it as a cursor, which IsCursor reports.
  c.LoadFromResourceID(HInstance, 8003);
  EXPECT_TRUE(c.IsCursor());
  EXPECT_EQ(c.Width(), 32);
}

TEST_F(Resources, RegistryLookUpIgnoresCase) {
  const void* data = nullptr;
  std::size_t size = 0;
  // Each lookup names a resource type and a name or number, and gives back the raw bytes and their
  // size through the two out parameters.
  EXPECT_TRUE(FindResourceData(TResourceName(RT_BITMAP), TResourceName(u"qyrchk01"), data, size));
  EXPECT_TRUE(FindResourceData(TResourceName(RT_GROUP_CURSOR), TResourceName(8008), data, size));
  EXPECT_TRUE(FindResourceData(TResourceName(RT_GROUP_ICON), TResourceName(u"shell_folder"), data, size));
  // The check-box set runs only from 01 to 08, so 09 is absent.
  EXPECT_FALSE(FindResourceData(TResourceName(RT_BITMAP), TResourceName(u"QYRCHK09"), data, size));
}

}  // namespace
