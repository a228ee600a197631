/*
 * Tests for the PNG and GIF decoders, using files written by libpng and giflib inside the tests.
 * WritePng and WriteGif turn plain descriptions (PngContents, GifContents) into file bytes through
 * write callbacks that append to a Bytes buffer. DecodePng and DecodeGif then read those files
 * back. Pixels are checked as 0xAARRGGBB through PixelAt, and frame placement through GifInfo.
 * Damaged inputs are built by truncating good files, or by patching header bytes and recomputing
 * the PNG checksum, and each must raise EInvalidGraphic.
 */
#include <string>

#include "CodecTestSupport.h"

#include <gif_lib.h>
#include <png.h>

namespace codecs::test {
namespace {

// ---- PNG files written by libpng in the test --------------------------------

void PngWrite(png_structp png, png_bytep data, png_size_t n) {
  // libpng hands back the Bytes buffer registered by png_set_write_fn, and each write appends to
  // it.
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
// Nothing is buffered, so flushing has nothing to do.
void PngFlush(png_structp) {}

// What a PNG file to write holds: its header fields, its rows and its
// palette and transparency chunks.
struct PngContents {
  int width, height, colorType, bitDepth;
  bool interlaced;
  // Each row's bytes in file order, e.g. ten 1-bit pixels pack into 2 bytes per row.
  Bytes rows;                       // packed as the file stores them
  std::vector<png_color> palette;
  // One alpha byte per palette entry, from the first. Entries past its end keep full alpha.
  Bytes trns;
};

// No error callbacks are registered, so libpng's own error handling applies when a description is
// invalid.
Bytes WritePng(const PngContents& s) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  png_set_IHDR(png, info, s.width, s.height, s.bitDepth, s.colorType,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
  if (!s.trns.empty())
    png_set_tRNS(png, info, const_cast<png_bytep>(s.trns.data()), static_cast<int>(s.trns.size()), nullptr);
  png_write_info(png, info);
  // Every row is taken to have the same length, so rows.size() must be a whole multiple of height.
  const std::size_t stride = s.rows.size() / s.height;
  std::vector<png_bytep> rows;
  for (int y = 0; y < s.height; ++y) rows.push_back(const_cast<png_bytep>(s.rows.data() + y * stride));
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

struct PngCase {
  const char* name;
  PngContents contents;
  // Compared in full against every pixel of the decoded image, so it needs width * height entries.
  std::vector<std::uint32_t> expected;   // 0xAARRGGBB, top row first
  bool hasAlpha;
};

std::vector<PngCase> PngCases() {
  std::vector<PngCase> cases;
  cases.push_back({"16-bit RGBA",
                   {2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, false,
                    {0xFF, 0xFF, 0x80, 0x80, 0, 0, 0x40, 0x40,   0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0xFF, 0xFF},
                    {}, {}},
                   {0x40FF8000u, 0xFF010203u}, true});
  cases.push_back({"1-bit grey",
                   {10, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0xA0, 0xC0}, {}, {}},
                   {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000,
                    0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF},
                   false});
  cases.push_back({"16-bit grey", {1, 1, PNG_COLOR_TYPE_GRAY, 16, false, {200, 200}, {}, {}},
                   {0xFFC8C8C8u}, false});
  cases.push_back({"grey with alpha", {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {100, 50}, {}, {}},
                   {0x32646464u}, true});
  cases.push_back({"4-bit palette with a transparent entry",
                   {3, 1, PNG_COLOR_TYPE_PALETTE, 4, false, {0x01, 0x20},
                    {png_color{255, 0, 0}, png_color{0, 255, 0}, png_color{0, 0, 255}}, {255, 0}},
                   {0xFFFF0000u, 0x0000FF00u, 0xFF0000FFu}, true});
  // Interlaced 9 x 9: every Adam7 pass has pixels.
  PngCase inter{"interlaced RGB", {9, 9, PNG_COLOR_TYPE_RGB, 8, true, {}, {}, {}}, {}, false};
  // Channel values stay in a byte: x * 28 is at most 224, and x ^ y for x and y below 9 is at most
  // 15, so b is at most 240.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      const std::uint8_t r = static_cast<std::uint8_t>(x * 28), g = static_cast<std::uint8_t>(y * 28),
                         b = static_cast<std::uint8_t>((x ^ y) * 16);
      inter.contents.rows.insert(inter.contents.rows.end(), {r, g, b});
      // r, g and b promote to int before shifting, so the shifts don't overflow.
      inter.expected.push_back(0xFF000000u | (r << 16) | (g << 8) | b);
    }
  cases.push_back(inter);
  return cases;
}

TEST(Png, DecodesEveryColourTypeAndDepth) {
  for (const PngCase& c : PngCases()) {
    SCOPED_TRACE(c.name);
    const Bytes file = WritePng(c.contents);
    const Image img = DecodePng(file.data(), file.size());
    // ASSERT stops the case before the pixel loop, which would otherwise index expected out of
    // range on a wrong size.
    ASSERT_EQ(img.Width, c.contents.width);
    ASSERT_EQ(img.Height, c.contents.height);
    EXPECT_EQ(img.HasAlpha, c.hasAlpha);
    for (int y = 0; y < img.Height; ++y)
      for (int x = 0; x < img.Width; ++x)
        EXPECT_EQ(PixelAt(img, x, y), c.expected[y * img.Width + x]) << x << "," << y;
  }
}

TEST(Png, RoundTripsKeepPixelsAndAlpha) {
  const Image rgba = Gradient(31, 17, true), rgb = Gradient(31, 17);
  for (const Image* src : {&rgba, &rgb}) {
    const Bytes data = EncodePng(*src);
    // Byte 25 is the colour type in the header chunk: 8 signature bytes, 8 bytes of chunk length
    // and type, then width, height and bit depth.
    EXPECT_EQ(data[25], src->HasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
    const Image back = DecodePng(data.data(), data.size());
    EXPECT_EQ(back.Pixels, src->Pixels);
    EXPECT_EQ(back.HasAlpha, src->HasAlpha);
    EXPECT_EQ(back.Depth, src->HasAlpha ? BitDepth::Bpp32 : BitDepth::Bpp24);
  }
}

// Crc of a chunk's type and data, for patching headers in place.
std::uint32_t Crc(const std::uint8_t* p, std::size_t n) {
  // Standard CRC-32 in its reflected form. 0u - (c & 1) is all ones when the low bit is set, so
  // the polynomial is applied only then.
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

// Writes width and height big-endian at offsets 16 and 20. Without the checksum recomputed below,
// the decoder would refuse the file for its checksum rather than for the size.
Bytes WithSize(Bytes png, std::uint32_t w, std::uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
    png[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
  }
  // The checksum covers the 4-byte chunk type plus 13 bytes of header data, starting at offset 12,
  // and is stored right after them at offset 29.
  const std::uint32_t crc = Crc(png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  return png;
}

TEST(Png, DamagedFilesRaise) {
  const Bytes good = EncodePng(Gradient(20, 10, true));
  // Every strict prefix of a valid file, including the empty one, must fail.
  for (std::size_t n = 0; n < good.size(); ++n)
    EXPECT_THROW(DecodePng(good.data(), n), EInvalidGraphic) << n;
  Bytes badCrc = good;
  // Offset 20 is the high byte of the height.
  badCrc[20] ^= 1;   // height changed without its checksum
  EXPECT_THROW(DecodePng(badCrc.data(), badCrc.size()), EInvalidGraphic);
  // Sizes past the limits, or more pixels than the compressed data can hold.
  for (auto [w, h] : {std::pair{40000u, 1u}, std::pair{20u, 0u}, std::pair{30000u, 30000u},
                      std::pair{4000u, 4000u}}) {
    // Each size pair patches a copy of the good file.
    const Bytes bad = WithSize(good, w, h);
    EXPECT_THROW(DecodePng(bad.data(), bad.size()), EInvalidGraphic) << w << " x " << h;
  }
  try {
    DecodePng(good.data(), good.size() - 5);
    FAIL();
  } catch (const EInvalidGraphic& e) {
    // rfind with start position 0 matches only at the beginning, so this checks that the message
    // starts with the text.
    EXPECT_EQ(e.Message.rfind(u"PNG image is not valid", 0), 0u);
  }
}

// ---- GIF files written by giflib in the test ---------------------------------

int GifWriteFn(GifFileType* gif, const GifByteType* data, int n) {
  // giflib passes the buffer given to EGifOpen through UserData. Returning n reports every byte as
  // written.
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + n);
  return n;
}

// What a GIF file to write holds: the screen, one image and its pixels.
struct GifContents {
  int screenW, screenH, left, top, w, h;
  bool interlaced;
  // A negative value writes no graphics control extension, so the image has no transparency.
  int transparent;
  Bytes indices;   // w * h, top row first
};

// The four colours used as the global colour table of every written GIF.
const GifColorType kGifColours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

Bytes WriteGif(const GifContents& s) {
  Bytes out;
  int err = 0;
  GifFileType* gif = EGifOpen(&out, GifWriteFn, &err);
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = GifMakeMapObject(4, kGifColours);
  EGifPutScreenDesc(gif, s.screenW, s.screenH, 2, 0, map);
  if (s.transparent >= 0) {
    // The delay of 7 and background disposal are what the first GIF test reads back through
    // GifInfo.
    GraphicsControlBlock gcb{DISPOSE_BACKGROUND, false, 7, s.transparent};
    GifByteType ext[4];
    const size_t n = EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
  }
  EGifPutImageDesc(gif, s.left, s.top, s.w, s.h, s.interlaced, nullptr);
  std::vector<int> order;
  // Interlaced images are written in pass order: rows from 0 step 8, from 4 step 8, from 2 step 4,
  // then from 1 step 2. For 10 rows that gives 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
  if (s.interlaced) {
    for (int start : {0, 4, 2, 1})
      for (int y = start; y < s.h; y += start == 0 || start == 4 ? 8 : start == 2 ? 4 : 2) order.push_back(y);
  } else {
    for (int y = 0; y < s.h; ++y) order.push_back(y);
  }
  for (int y : order) {
    Bytes row(s.indices.begin() + y * s.w, s.indices.begin() + (y + 1) * s.w);
    EGifPutLine(gif, row.data(), s.w);
  }
  EGifCloseFile(gif, &err);
  GifFreeMapObject(map);
  return out;
}

TEST(Gif, FirstImageWithTransparencyOnItsScreen) {
  // A 4 x 3 frame at (1, 1) on a 6 x 5 screen, with index 2 transparent.
  GifContents s{6, 5, 1, 1, 4, 3, false, 2, {0, 1, 2, 3,  3, 2, 1, 0,  1, 1, 1, 1}};
  const Bytes file = WriteGif(s);
  GifInfo info;
  const Image img = DecodeGif(file.data(), file.size(), &info);
  ASSERT_EQ(img.Width, 6);
  ASSERT_EQ(img.Height, 5);
  EXPECT_EQ(info.FrameLeft, 1);
  EXPECT_EQ(info.FrameTop, 1);
  EXPECT_EQ(info.FrameWidth, 4);
  EXPECT_EQ(info.FrameHeight, 3);
  EXPECT_EQ(info.Delay, 7);
  EXPECT_EQ(info.Disposal, DISPOSE_BACKGROUND);
  EXPECT_EQ(img.TransparentIndex, 2);
  EXPECT_EQ(img.Depth, BitDepth::Bpp8);
  EXPECT_TRUE(img.HasAlpha);
  // Screen pixels the frame does not cover come out fully transparent.
  EXPECT_EQ(PixelAt(img, 0, 0) >> 24, 0u);                // outside the frame
  EXPECT_EQ(PixelAt(img, 5, 4) >> 24, 0u);
  EXPECT_EQ(PixelAt(img, 1, 1), 0xFFFF0000u);             // index 0
  EXPECT_EQ(PixelAt(img, 2, 1), 0xFF00FF00u);             // index 1
  // The transparent index keeps its palette colour and gets only alpha 0.
  EXPECT_EQ(PixelAt(img, 3, 1), 0x000000FFu);             // index 2: transparent blue
  EXPECT_EQ(PixelAt(img, 4, 1), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(img, 4, 3), 0xFF00FF00u);
  // Indices covers the whole screen, row by row at screen width. Screen pixel (3, 1) is frame
  // pixel (2, 0), whose index is 2.
  EXPECT_EQ(img.Indices[1 * 6 + 3], 2);

  // As a palette PNG the same picture survives unchanged.
  const Bytes png = EncodePng(img);
  // A palette image is written as a palette PNG, colour type 3.
  EXPECT_EQ(png[25], PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(DecodePng(png.data(), png.size()).Pixels, img.Pixels);
}

TEST(Gif, InterlacedRowsLandInPlace) {
  GifContents s{3, 10, 0, 0, 3, 10, true, -1, {}};
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 3; ++x) s.indices.push_back(static_cast<std::uint8_t>((y + x) % 4));
  const Bytes file = WriteGif(s);
  GifInfo info;
  const Image img = DecodeGif(file.data(), file.size(), &info);
  EXPECT_TRUE(info.Interlaced);
  EXPECT_FALSE(img.HasAlpha);
  // Equal indices show that rows written in pass order were put back at their own positions.
  EXPECT_EQ(img.Indices, s.indices);
}

TEST(Gif, DamagedFilesRaise) {
  GifContents s{8, 8, 0, 0, 8, 8, false, 1, {}};
  for (int i = 0; i < 64; ++i) s.indices.push_back(static_cast<std::uint8_t>((i * 7) % 4));
  const Bytes good = WriteGif(s);
  // The good file must decode. Any truncation that keeps fewer than its last 3 bytes must fail.
  ASSERT_NO_THROW(DecodeGif(good.data(), good.size()));
  // The trailer and the image's closing block are not needed for its pixels.
  for (std::size_t n = 0; n + 3 < good.size(); ++n)
    EXPECT_THROW(DecodeGif(good.data(), n), EInvalidGraphic) << n;
  // A file without any image.
  const Bytes header(good.begin(), good.begin() + 13 + 12);
  Bytes noImage = header;
  noImage.push_back(0x3B);
  EXPECT_THROW(DecodeGif(noImage.data(), noImage.size()), EInvalidGraphic);
  // A frame whose size is 0.
  Bytes zero = good;
  // The search starts after the header and colour table. Offsets 5 and 6 past the image separator
  // hold the frame width, so the frame becomes 0 wide.
  for (std::size_t i = 13 + 12; i < zero.size(); ++i)
    if (zero[i] == 0x2C) {
      zero[i + 5] = zero[i + 6] = 0;
      break;
    }
  EXPECT_THROW(DecodeGif(zero.data(), zero.size()), EInvalidGraphic);
}

}  // namespace
}  // namespace codecs::test
