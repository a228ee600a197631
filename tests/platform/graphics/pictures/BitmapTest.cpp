/*
 * Tests TBitmap's pixel-format conversion, BMP stream saving and loading, packed DIB clipboard
 * blocks and length-prefixed binary data, plus sizing, transparency and masks, handle ownership,
 * copying and change notification. Pictures are painted and read back as rows of colour letters
 * through Paint and Read. Each check compares whole rows, so it fails on any pixel that changed.
 * Some tests build BMP bytes with codecs::EncodeBmp from a hand-filled codecs::Image, to load
 * colour tables that Paint cannot produce.
 */
#include <cstring>

#include "PictureTestUtil.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/core/SysRoutines.h"
#include "platform/graphics/codecs/Codecs.h"

namespace {

// A picture whose colours every format holds exactly (black, white and the
// 16 standard colours are in every table; 15/16-bit formats hold multiples
// of 8 exactly).
const std::vector<std::string> kSample = {"kk..rrgg", "kk..rrgg", "bbyymmcc", "GGssoonn", "k.k.k.k."};

// Full-intensity colours only: 15 and 16-bit formats widen their 5 and 6-bit
// values, so only 0 and 255 come back unchanged.
const std::vector<std::string> kPure = {"kk..rrgg", "kk..rrgg", "bbyymmcc", "rgbkyymm", "k.k.k.k."};
// Only black and white, the colours a one-bit bitmap can hold without change.
const std::vector<std::string> kMono = {"kk....kk", "kk....kk", "kkkkkkkk", "kk....kk", "k.k.k.k."};

TEST(Bitmap, BmpRoundTripAtEveryPixelFormat) {
  struct Row {
    TPixelFormat format;
    const std::vector<std::string>& picture;
    // bits is the biBitCount expected in the saved file: a 15-bit format is stored at 16 bits per
    // pixel, and pfDevice is saved at 32.
    Word bits;
  };
  const Row rows[] = {{TPixelFormat::pf1bit, kMono, 1},     {TPixelFormat::pf4bit, kSample, 4},
                      {TPixelFormat::pf8bit, kSample, 8},   {TPixelFormat::pf15bit, kPure, 16},
                      {TPixelFormat::pf16bit, kPure, 16},   {TPixelFormat::pf24bit, kSample, 24},
                      {TPixelFormat::pf32bit, kSample, 32}, {TPixelFormat::pfDevice, kSample, 32}};
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.format));
    TBitmap b;
    Paint(b, r.picture);
    b.SetPixelFormat(r.format);
    EXPECT_EQ(b.PixelFormat(), r.format);
    // Converting the format in place must leave every pixel as painted.
    EXPECT_EQ(Read(b), r.picture) << "converted in place";
    TMemoryStream ms;
    b.SaveToStream(&ms);
    // A BMP needs at least a 14-byte file header plus a 40-byte info header, which is 54 bytes.
    ASSERT_GT(ms.Size(), 54);
    const auto* bytes = static_cast<const Byte*>(ms.Memory());
    // biBitCount is a little-endian word at file offset 28: 14 bytes of file header plus 14 into
    // the info header.
    EXPECT_EQ(bytes[28] | (bytes[29] << 8), r.bits) << "biBitCount";
    ms.SetPosition(0);
    TBitmap c;
    c.LoadFromStream(&ms);
    EXPECT_EQ(Read(c), r.picture);
    // The file holds no device format, so a pfDevice bitmap comes back as pf32bit.
    EXPECT_EQ(c.PixelFormat(), r.format == TPixelFormat::pfDevice ? TPixelFormat::pf32bit : r.format);
  }
}

TEST(Bitmap, ConvertingToFewerColoursMapsToTheNearest) {
  // Black and white only: dark colours go black, light ones white.
  TBitmap b;
  Paint(b, {"kn.y"});
  // Black and navy are dark and become black; white and yellow are light and become white, which
  // gives "kk..".
  b.SetPixelFormat(TPixelFormat::pf1bit);
  EXPECT_EQ(Read(b), (std::vector<std::string>{"kk.."}));
}

TEST(Bitmap, SixteenBitFormatsKeepTheirLayout) {
  for (TPixelFormat f : {TPixelFormat::pf15bit, TPixelFormat::pf16bit}) {
    TBitmap b;
    Paint(b, {"rg", "bk"});
    b.SetPixelFormat(f);
    TMemoryStream ms;
    b.SaveToStream(&ms);
    const auto* bytes = static_cast<const Byte*>(ms.Memory());
    // biCompression sits at offset 30. Only its low word is read, which is enough to tell the
    // values apart.
    const DWORD compression = bytes[30] | (bytes[31] << 8);
    // 5-5-5 pixels are the default layout for 16 bits per pixel, so pf15bit saves as BI_RGB.
    // pf16bit's 5-6-5 layout needs explicit masks, so it saves as BI_BITFIELDS.
    EXPECT_EQ(compression, f == TPixelFormat::pf16bit ? BI_BITFIELDS : BI_RGB);
  }
}

TEST(Bitmap, MonochromeLoadKeepsItsTable) {
  // A 1-bit BMP whose table is black and white loads monochrome; another
  // 1-bit table loads as a 1-bit DIB that is not monochrome.
  codecs::Image img;
  img.Allocate(4, 2, 0, 0, 0);
  img.Palette = {codecs::RgbQuad{0, 0, 0, 0}, codecs::RgbQuad{255, 255, 255, 0}};
  // The indices run row by row across a width of 4: 0,1,1,0 then 1,0,0,1, which reads back as
  // "k..k" and ".kk.".
  img.Indices = {0, 1, 1, 0, 1, 0, 0, 1};
  img.Depth = codecs::BitDepth::Bpp1;
  for (std::size_t i = 0; i < 8; ++i)
    for (int k = 0; k < 3; ++k) img.Pixels[4 * i + k] = img.Indices[i] ? 255 : 0;
  auto bytes = codecs::EncodeBmp(img, codecs::BitDepth::Bpp1);
  TBytesStream bs(TBytes(bytes.data(), bytes.size()));
  TBitmap b;
  b.LoadFromStream(&bs);
  EXPECT_TRUE(b.Monochrome());
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf1bit);
  EXPECT_EQ(Read(b), (std::vector<std::string>{"k..k", ".kk."}));

  // The table stores blue, green, red, so {0, 0, 255} is red and {255, 0, 0} is blue.
  img.Palette = {codecs::RgbQuad{0, 0, 255, 0}, codecs::RgbQuad{255, 0, 0, 0}};  // red, blue
  for (std::size_t i = 0; i < 8; ++i) {
    // The pixel bytes follow the same blue-first order as the table, so index 0 gets red in byte 2
    // and index 1 gets blue in byte 0.
    img.Pixels[4 * i] = img.Indices[i] ? 255 : 0;
    img.Pixels[4 * i + 1] = 0;
    img.Pixels[4 * i + 2] = img.Indices[i] ? 0 : 255;
  }
  bytes = codecs::EncodeBmp(img, codecs::BitDepth::Bpp1);
  TBytesStream bs2(TBytes(bytes.data(), bytes.size()));
  b.LoadFromStream(&bs2);
  EXPECT_FALSE(b.Monochrome());
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf1bit);
  EXPECT_EQ(Read(b), (std::vector<std::string>{"rbbr", "brrb"}));
}

TEST(Bitmap, ResizingAnIndexedBitmapKeepsItsTable) {
  // Colours the standard 256-colour table does not hold.
  codecs::Image img;
  img.Allocate(2, 1);
  // The table's order is blue, green, red, as the later expectation RGB(10, 20, 30) for {30, 20,
  // 10} shows.
  img.Palette = {codecs::RgbQuad{30, 20, 10, 0}, codecs::RgbQuad{255, 255, 255, 0}, codecs::RgbQuad{50, 100, 200, 0}};
  img.Indices = {0, 2};
  img.Depth = codecs::BitDepth::Bpp8;
  const std::uint8_t px[8] = {30, 20, 10, 255, 50, 100, 200, 255};
  std::memcpy(img.Pixels.data(), px, 8);
  auto bytes = codecs::EncodeBmp(img, codecs::BitDepth::Bpp8);
  TBytesStream bs(TBytes(bytes.data(), bytes.size()));
  TBitmap b;
  b.LoadFromStream(&bs);
  // Growing the bitmap to 3 by 2 must keep the 8-bit format and its own table. The new pixel at
  // (2, 1) comes out white.
  b.SetSize(3, 2);
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_EQ(ColorToRGB(b.Canvas()->Pixels(0, 0)), RGB(10, 20, 30));
  EXPECT_EQ(ColorToRGB(b.Canvas()->Pixels(1, 0)), RGB(200, 100, 50));
  EXPECT_EQ(ColorToRGB(b.Canvas()->Pixels(2, 1)), RGB(255, 255, 255));
}

TEST(Bitmap, LoadingStopsAtTheFileLength) {
  TBitmap a;
  Paint(a, {"rg", "bk"});
  TMemoryStream ms;
  a.SaveToStream(&ms);
  const Int64 bmpSize = ms.Size();
  const char tail[] = "after";
  // Five extra bytes are appended after the BMP, so the loader must stop at the file's own length
  // and not read to the end of the stream.
  ms.WriteBuffer(tail, 5);
  ms.SetPosition(0);
  TBitmap b;
  b.LoadFromStream(&ms);
  // The stream position must sit exactly where the BMP ended, which proves the trailing bytes were
  // left unread.
  EXPECT_EQ(ms.Position(), bmpSize);
  EXPECT_EQ(Read(b), (std::vector<std::string>{"rg", "bk"}));
}

TEST(Bitmap, SizesEmptyCapAndGrowth) {
  TBitmap b;
  EXPECT_TRUE(b.Empty());
  // A zero height counts as empty and allocates no handle, even though the width is not zero.
  b.SetSize(10, 0);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Handle(), nullptr);
  // Both oversized requests must raise EOutOfResources, one through its width alone and the other
  // through its area.
  EXPECT_THROW(b.SetSize(40000, 10), EOutOfResources);
  EXPECT_THROW(b.SetSize(20000, 20000), EOutOfResources);
  Paint(b, {"rg", "bk"});
  b.SetSize(3, 3);  // the old pixels stay at the top-left, new ones are white
  EXPECT_EQ(Read(b), (std::vector<std::string>{"rg.", "bk.", "..."}));
  // Narrowing keeps the leftmost column of each row.
  b.SetWidth(1);
  EXPECT_EQ(Read(b), (std::vector<std::string>{"r", "b", "."}));
  TBitmap w;
  // A freshly sized bitmap with no painting reads back all white.
  w.SetSize(2, 1);
  EXPECT_EQ(Read(w), (std::vector<std::string>{".."}));
}

TEST(Bitmap, TransparentColourAutoAndFixed) {
  TBitmap b;
  EXPECT_EQ(b.TransparentColor(), clDefault);
  Paint(b, {"rrr", "grr", "bgg"});
  EXPECT_EQ(b.TransparentMode(), TTransparentMode::tmAuto);
  // In auto mode the colour is read from the bottom-left pixel, which is row 2, column 0 ('b').
  EXPECT_EQ(ColorToRGB(b.TransparentColor()), ColorToRGB(clBlue)) << "the bottom-left pixel";
  // Repainting that pixel changes the auto colour straight away, so the colour is read each time
  // and not stored.
  b.Canvas()->SetPixels(0, 2, clLime);
  EXPECT_EQ(ColorToRGB(b.TransparentColor()), ColorToRGB(clLime));
  // Setting an explicit colour switches the mode to fixed.
  b.SetTransparentColor(clRed);
  EXPECT_EQ(b.TransparentMode(), TTransparentMode::tmFixed);
  EXPECT_EQ(b.TransparentColor(), clRed);
  b.SetTransparentMode(TTransparentMode::tmAuto);
  EXPECT_EQ(ColorToRGB(b.TransparentColor()), ColorToRGB(clLime));
  // Switching to fixed keeps the colour auto mode was showing at that moment.
  b.SetTransparentMode(TTransparentMode::tmFixed);
  EXPECT_EQ(ColorToRGB(b.TransparentColor()), ColorToRGB(clLime)) << "fixed at the current colour";
  // Setting clDefault puts the bitmap back into auto mode.
  b.SetTransparentColor(clDefault);
  EXPECT_EQ(b.TransparentMode(), TTransparentMode::tmAuto);
  TBitmap mono;
  Paint(mono, {"k.", "kk"});
  mono.SetMonochrome(true);
  EXPECT_EQ(mono.TransparentColor(), clWhite) << "monochrome: always white";
}

TEST(Bitmap, TransparentDrawingAndMasks) {
  TBitmap glyph;
  Paint(glyph, {"mrm", "rrr", "mrm"});
  glyph.SetTransparent(true);  // tmAuto: the bottom-left magenta
  TBitmap dst;
  Blank(dst, 5, 3, clLime);
  // The magenta corners are transparent, so the lime destination shows through them, while the red
  // cross is copied at x offset 1.
  dst.Canvas()->Draw(1, 0, &glyph);
  EXPECT_EQ(Read(dst), (std::vector<std::string>{"ggrgg", "grrrg", "ggrgg"}));
  // The mask: white where transparent.
  HBITMAP mask = glyph.MaskHandle();
  ASSERT_NE(mask, nullptr);
  BITMAP bm{};
  GetObject(mask, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  TBitmap m;
  // ReleaseMaskHandle hands the mask over to the caller, and SetHandle makes m its owner.
  m.SetHandle(glyph.ReleaseMaskHandle());
  EXPECT_EQ(Read(m), (std::vector<std::string>{".k.", "kkk", ".k."}));
  // Mask() turns the bitmap itself into that mask.
  TBitmap n;
  Paint(n, {"rg", "gr"});
  // The red pixels become the white, transparent part of the mask, and every other colour becomes
  // black.
  n.Mask(clRed);
  EXPECT_TRUE(n.Monochrome());
  EXPECT_EQ(Read(n), (std::vector<std::string>{".k", "k."}));
  // Stretched, with a fixed colour.
  glyph.SetTransparentColor(clRed);
  TBitmap big;
  Blank(big, 6, 6, clBlue);
  big.Canvas()->StretchDraw(Rect(0, 0, 6, 6), &glyph);
  EXPECT_EQ(Read(big), (std::vector<std::string>{"mmbbmm", "mmbbmm", "bbbbbb", "bbbbbb", "mmbbmm", "mmbbmm"}));
}

TEST(Bitmap, HandlesDormantAndFormats) {
  TBitmap b;
  Paint(b, {"rgb", "kym"});
  // A painted bitmap holds a device-dependent handle, which is reported as pfDevice.
  EXPECT_EQ(b.HandleType(), TBitmapHandleType::bmDDB);
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pfDevice);
  // Dormant frees the GDI handle but keeps the pixels, which are still readable afterwards.
  b.Dormant();
  EXPECT_FALSE(b.HandleAllocated());
  EXPECT_EQ(Read(b), (std::vector<std::string>{"rgb", "kym"}));
  // ReleaseHandle passes ownership of a handle to the caller, while the bitmap keeps its own copy
  // of the pixels.
  HBITMAP h = b.ReleaseHandle();
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(b.HandleAllocated());
  EXPECT_EQ(Read(b), (std::vector<std::string>{"rgb", "kym"})) << "keeps a copy";
  TBitmap c;
  c.SetHandle(h);  // takes it over
  EXPECT_EQ(Read(c), (std::vector<std::string>{"rgb", "kym"}));
  c.SetHandleType(TBitmapHandleType::bmDIB);
  EXPECT_EQ(c.PixelFormat(), TPixelFormat::pf32bit);
  DIBSECTION ds{};
  // GetObject fills a whole DIBSECTION only for a DIB section, so this check confirms the handle
  // type really changed.
  EXPECT_EQ(GetObject(c.Handle(), sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
  // Making the bitmap monochrome forces a device-dependent 1-bit handle, and turning it off gives
  // pfDevice again.
  c.SetMonochrome(true);
  EXPECT_EQ(c.HandleType(), TBitmapHandleType::bmDDB);
  EXPECT_EQ(c.PixelFormat(), TPixelFormat::pf1bit);
  c.SetMonochrome(false);
  EXPECT_EQ(c.PixelFormat(), TPixelFormat::pfDevice);
}

TEST(Bitmap, AssignCopiesPixelsAndSettings) {
  TBitmap a;
  Paint(a, {"rg", "bk"});
  a.SetPixelFormat(TPixelFormat::pf8bit);
  a.SetTransparentColor(clBlue);
  a.SetTransparent(true);
  TBitmap b;
  b.Assign(&a);
  EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_EQ(b.TransparentColor(), clBlue);
  EXPECT_TRUE(b.Transparent());
  // Drawing on the source after Assign must not affect b.
  a.Canvas()->SetPixels(0, 0, clYellow);
  EXPECT_EQ(Read(b), (std::vector<std::string>{"rg", "bk"})) << "a copy, not shared";
  // Assigning null empties the target.
  b.Assign(nullptr);
  EXPECT_TRUE(b.Empty());
}

TEST(Bitmap, ChangesAreReported) {
  struct Counter : TObject {
    int n = 0;
    void Hit(TObject*) { ++n; }
  } k;
  TBitmap b;
  b.OnChange = TNotifyEvent(&k, &Counter::Hit);
  b.SetSize(4, 4);
  EXPECT_EQ(k.n, 1);
  EXPECT_TRUE(b.Modified());
  // The modified flag is cleared, so the check below shows that drawing on the canvas sets it
  // again and also raises another change event.
  b.SetModified(false);
  b.Canvas()->FillRect(Rect(0, 0, 2, 2));
  EXPECT_EQ(k.n, 2);
  EXPECT_TRUE(b.Modified());
}

TEST(Bitmap, BinaryDataIsALengthThenTheBmp) {
  // Exposed makes the protected ReadData and WriteData callable from the test.
  struct Exposed : TBitmap {
    using TBitmap::ReadData;
    using TBitmap::WriteData;
  };
  Exposed a;
  Paint(a, {"rg", "bk"});
  a.SetPixelFormat(TPixelFormat::pf24bit);
  TMemoryStream ms;
  a.WriteData(&ms);
  const auto* p = static_cast<const Byte*>(ms.Memory());
  // The first four bytes are a little-endian length of the BMP that follows, so the stream holds 4
  // plus that many bytes.
  const Int64 len = p[0] | (p[1] << 8) | (p[2] << 16) | (Int64(p[3]) << 24);
  EXPECT_EQ(len + 4, ms.Size());
  // Right after the length comes the BMP's "BM" signature.
  EXPECT_EQ(p[4], 'B');
  EXPECT_EQ(p[5], 'M');
  ms.SetPosition(0);
  Exposed b;
  b.ReadData(&ms);
  EXPECT_EQ(Read(b), (std::vector<std::string>{"rg", "bk"}));
  // A length beyond the data is refused.
  TMemoryStream bad;
  // Here the length prefix promises more bytes than the stream holds, so reading must raise
  // EInvalidGraphic rather than read past the end.
  const Byte big[8] = {0xFF, 0xFF, 0, 0, 'B', 'M', 0, 0};
  bad.WriteBuffer(big, 8);
  bad.SetPosition(0);
  EXPECT_THROW(b.ReadData(&bad), EInvalidGraphic);
}

TEST(Bitmap, DamagedFilesRaise) {
  // The data starts with a correct "BM" signature but is followed by bytes that do not form a
  // valid header, so loading must raise.
  const Byte junk[] = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  TBytesStream bs(TBytes(junk, sizeof junk));
  TBitmap b;
  EXPECT_THROW(b.LoadFromStream(&bs), EInvalidGraphic);
}

TEST(Bitmap, TheClipboardsDeviceIndependentBlockCarriesThePixelsAndDamagedBlocksRaise) {
  // 8 is the value of the standard CF_DIB clipboard format.
  constexpr Word kDib = 8;
  const TPixelFormat formats[] = {TPixelFormat::pf4bit, TPixelFormat::pf8bit, TPixelFormat::pf24bit,
                                  TPixelFormat::pf32bit};
  for (TPixelFormat format : formats) {
    SCOPED_TRACE(static_cast<int>(format));
    TBitmap b;
    Paint(b, kSample);
    b.SetPixelFormat(format);
    Word f = 0;
    NativeUInt block = 0;
    HPALETTE palette = nullptr;
    // All three arguments are outputs: the format, a global memory block, and a palette.
    b.SaveToClipboardFormat(f, block, palette);
    EXPECT_EQ(f, kDib);
    ASSERT_NE(block, 0u);
    const auto* head = static_cast<const Byte*>(GlobalLock(block));
    // The first byte is the low byte of biSize. A 40-byte info header starting right away shows
    // there is no file header in front.
    EXPECT_EQ(head[0], 40) << "a packed bitmap starts with its info header, no file header";
    GlobalUnlock(block);
    TBitmap back;
    back.LoadFromClipboardFormat(f, block, nullptr);
    EXPECT_EQ(Read(back), kSample);
    EXPECT_EQ(back.PixelFormat(), format);
    // The block belongs to the test once it has been saved, so the test frees it.
    GlobalFree(block);
  }
  // Nothing to save: no block. Another format, an unknown block or bytes
  // that are no bitmap raise, leaving the bitmap as it was.
  TBitmap empty;
  Word f = 0;
  // block starts at 1 so the check below can see it reset to 0.
  NativeUInt block = 1;
  HPALETTE palette = nullptr;
  empty.SaveToClipboardFormat(f, block, palette);
  EXPECT_EQ(block, 0u);
  TBitmap kept;
  Paint(kept, kSample);
  // Format 1 is the standard text format, not a bitmap format.
  EXPECT_THROW(kept.LoadFromClipboardFormat(1, block, nullptr), EInvalidGraphic);
  EXPECT_THROW(kept.LoadFromClipboardFormat(kDib, 0, nullptr), EInvalidGraphic);
  const Byte junk[] = {40, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 1, 0, 99, 0};
  NativeUInt bad = GlobalAlloc(GMEM_MOVEABLE, sizeof junk);
  std::memcpy(GlobalLock(bad), junk, sizeof junk);
  GlobalUnlock(bad);
  EXPECT_THROW(kept.LoadFromClipboardFormat(kDib, bad, nullptr), EInvalidGraphic);
  GlobalFree(bad);
  // After all three failed loads, kept must still hold its original picture.
  EXPECT_EQ(Read(kept), kSample);
}

}  // namespace
