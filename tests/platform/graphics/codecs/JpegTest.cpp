/*
 * Checks the JPEG codec against its own encoder and against CMYK files written directly with
 * libjpeg. Quality, progressive and greyscale round trips are scored by PSNR, and decode-time
 * scaling is compared with box-averaged source pixels. Damaged or truncated input must raise
 * EJPEG, which these tests treat as a kind of EInvalidGraphic. The library's interface version is
 * checked last, through the probe that turns away callers built for another version.
 */
#include <cstdio>
#include <cstdlib>

#include "CodecTestSupport.h"
#include "platform/graphics/codecs/CodecsInternal.h"

#include <jpeglib.h>

namespace codecs::test {
namespace {

// A 16 x 8 CMYK JPEG written by libjpeg: left half `left`, right half `right`
// (C, M, Y, K as stored), with or without Adobe's marker.
Bytes CmykJpeg(const std::uint8_t left[4], const std::uint8_t right[4], bool adobeMarker) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  // jpeg_mem_dest lets libjpeg allocate and grow buf with malloc, so the bytes are copied out and
  // buf is released with free before the compressor is destroyed.
  jpeg_mem_dest(&c, &buf, &size);
  c.image_width = 16;
  c.image_height = 8;
  c.input_components = 4;
  c.in_color_space = JCS_CMYK;
  // jpeg_set_defaults picks the stored colour space from in_color_space, so that must be set
  // first; it also turns the Adobe marker on for CMYK, which is why write_Adobe_marker is set
  // after it.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  c.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
  jpeg_start_compress(&c, TRUE);
  std::uint8_t row[16 * 4];
  // Every scanline is this same row, so the two halves meet at x = 8 on all eight lines.
  for (int x = 0; x < 16; ++x)
    for (int k = 0; k < 4; ++k) row[x * 4 + k] = x < 8 ? left[k] : right[k];
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = row;
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  Bytes out(buf, buf + size);
  std::free(buf);
  jpeg_destroy_compress(&c);
  return out;
}

// Smooth, photograph-like content (JPEG's home ground).
Image Smooth(int w, int h) {
  Image img;
  img.Allocate(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.Row(y) + 4 * x;
      // Blue varies as a sine-cosine product between 28 and 228, green rises across the image and
      // red falls down it, with no hard edges.
      p[0] = static_cast<std::uint8_t>(128 + 100 * std::sin(x * 0.11) * std::cos(y * 0.07));
      p[1] = static_cast<std::uint8_t>(x * 255 / w);
      p[2] = static_cast<std::uint8_t>(200 - y * 150 / h);
    }
  return img;
}

// Compares all four bytes, alpha included, each within tol.
void ExpectNear(std::uint32_t got, std::uint32_t want, int tol) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
    EXPECT_NEAR(g, w, tol) << std::hex << got << " vs " << want;
  }
}

TEST(Jpeg, OwnEncodingsDecodeCloseToTheSource) {
  const Image src = Smooth(64, 48);
  // By their use in these tests, the option fields read as quality, greyscale and progressive.
  const Bytes q90 = EncodeJpeg(src, {90, false, false});
  const Bytes q25 = EncodeJpeg(src, {25, false, false});
  const Bytes prog = EncodeJpeg(src, {90, false, true});
  EXPECT_LT(q25.size(), q90.size());
  JpegInfo info;
  const Image a = DecodeJpeg(q90.data(), q90.size(), {}, &info);
  EXPECT_EQ(a.Depth, BitDepth::Bpp24);
  EXPECT_FALSE(a.HasAlpha);
  EXPECT_FALSE(info.Progressive);
  EXPECT_EQ(info.Components, 3);
  EXPECT_GT(Psnr(src, a), 40.0);
  const Image b = DecodeJpeg(q25.data(), q25.size());
  EXPECT_GT(Psnr(src, b), 30.0);
  // Lower quality must both shrink the file and lower the PSNR.
  EXPECT_LT(Psnr(src, b), Psnr(src, a));
  const Image p = DecodeJpeg(prog.data(), prog.size(), {}, &info);
  EXPECT_TRUE(info.Progressive);
  EXPECT_TRUE(ReadJpegInfo(prog.data(), prog.size()).Progressive);
  EXPECT_GT(Psnr(src, p), 40.0);
  // JPEG carries no alpha, so every fourth byte of the decoded pixels must be 255.
  for (std::size_t i = 3; i < a.Pixels.size(); i += 4) ASSERT_EQ(a.Pixels[i], 255);
}

TEST(Jpeg, GreyscaleSavingAndLoading) {
  const Image src = Gradient(32, 16);
  const Bytes grey = EncodeJpeg(src, {90, true, false});
  const JpegInfo info = ReadJpegInfo(grey.data(), grey.size());
  EXPECT_TRUE(info.Grayscale);
  EXPECT_EQ(info.Components, 1);
  const Bytes colour = EncodeJpeg(src);
  // Both a greyscale file and a colour one, read with Grayscale set, must come back as 8-bit
  // indexed grey whose index equals each channel.
  for (const Bytes* data : {&grey, &colour}) {
    JpegLoadOptions opt;
    opt.Grayscale = true;
    const Image img = DecodeJpeg(data->data(), data->size(), opt);
    EXPECT_EQ(img.Depth, BitDepth::Bpp8);
    ASSERT_EQ(img.Palette.size(), 256u);
    ASSERT_TRUE(img.HasIndices());
    for (std::size_t i = 0; i < img.Indices.size(); ++i) {
      const std::uint8_t* p = img.Pixels.data() + 4 * i;
      ASSERT_TRUE(p[0] == p[1] && p[1] == p[2] && p[0] == img.Indices[i]) << i;
    }
    // Luminance of the source's first pixel (blue 0, green 0, red 40): about 12.
    EXPECT_NEAR(img.Pixels[0], 12, 6);
  }
}

TEST(Jpeg, CmykWithAndWithoutAdobeInversion) {
  // Red on the left, mid grey on the right, in each file's own convention.
  const std::uint8_t adobeRed[4] = {255, 0, 0, 255}, adobeGrey[4] = {255, 255, 255, 128};
  const std::uint8_t plainRed[4] = {0, 255, 255, 0}, plainGrey[4] = {0, 0, 0, 127};
  for (bool adobe : {true, false}) {
    SCOPED_TRACE(adobe);
    const Bytes data = adobe ? CmykJpeg(adobeRed, adobeGrey, true) : CmykJpeg(plainRed, plainGrey, false);
    JpegInfo info;
    const Image img = DecodeJpeg(data.data(), data.size(), {}, &info);
    EXPECT_TRUE(info.Cmyk);
    EXPECT_EQ(info.Components, 4);
    ASSERT_EQ(img.Width, 16);
    // The samples at x = 3 and x = 12 lie well inside each half, away from the colour change at x
    // = 8.
    ExpectNear(PixelAt(img, 3, 4), 0xFFFF0000u, 4);
    ExpectNear(PixelAt(img, 12, 4), 0xFF808080u, 4);
  }
}

TEST(Jpeg, DecodeTimeScaling) {
  const Image src = Smooth(64, 48);
  const Bytes data = EncodeJpeg(src, {95, false, false});
  struct Case {
    JpegScale scale;
    int w, h;
  };
  for (const Case& c : {Case{JpegScale::Full, 64, 48}, Case{JpegScale::Half, 32, 24},
                        Case{JpegScale::Quarter, 16, 12}, Case{JpegScale::Eighth, 8, 6}}) {
    JpegLoadOptions opt;
    opt.Scale = c.scale;
    const Image img = DecodeJpeg(data.data(), data.size(), opt);
    ASSERT_EQ(img.Width, c.w);
    ASSERT_EQ(img.Height, c.h);
    // Compare with the source averaged over the same blocks.
    const int f = 64 / c.w;
    Image box;
    box.Allocate(c.w, c.h);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        for (int k = 0; k < 3; ++k) {
          int sum = 0;
          for (int dy = 0; dy < f; ++dy)
            for (int dx = 0; dx < f; ++dx) sum += src.Row(y * f + dy)[(x * f + dx) * 4 + k];
          box.Row(y)[x * 4 + k] = static_cast<std::uint8_t>(sum / (f * f));
        }
    EXPECT_GT(Psnr(box, img), 40.0) << static_cast<int>(c.scale);
  }
}

TEST(Jpeg, DamagedDataRaisesEJPEG) {
  const Bytes good = EncodeJpeg(Gradient(24, 16));
  const Bytes prog = EncodeJpeg(Gradient(24, 16), {80, false, true});
  // Every prefix short of the full file must raise EJPEG, for baseline and progressive data alike.
  for (const Bytes* data : {&good, &prog})
    for (std::size_t n = 0; n < data->size(); ++n)
      EXPECT_THROW(DecodeJpeg(data->data(), n), EJPEG) << n;
  const char notJpeg[] = "hello, world";
  EXPECT_THROW(DecodeJpeg(notJpeg, sizeof notJpeg), EJPEG);
  EXPECT_THROW(ReadJpegInfo(nullptr, 0), EJPEG);

  // The frame header's height and width.
  std::size_t sof = 0;
  // The search starts past the 2-byte start-of-image marker and stops at the first baseline frame
  // marker 0xFFC0; the height is the big-endian word 5 bytes on, after the 2-byte marker, the
  // 2-byte length and the 1-byte precision.
  for (std::size_t i = 2; i + 1 < good.size(); ++i)
    if (good[i] == 0xFF && good[i + 1] == 0xC0) {
      sof = i;
      break;
    }
  ASSERT_GT(sof, 0u);
  Bytes zero = good;
  zero[sof + 5] = zero[sof + 6] = 0;   // height 0
  EXPECT_THROW(DecodeJpeg(zero.data(), zero.size()), EJPEG);
  Bytes huge = good;
  // 0x9C40 is 40000.
  huge[sof + 5] = 0x9C;                // height 40000
  huge[sof + 6] = 0x40;
  // The size refusal is caught through the base class EInvalidGraphic.
  try {
    DecodeJpeg(huge.data(), huge.size());
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(e.Message.find(u"too large"), String::npos);
  }

  // Cutting the file in half must raise EJPEG itself, with the library's numbered message.
  try {
    DecodeJpeg(good.data(), good.size() / 2);
    FAIL();
  } catch (const EJPEG& e) {
    EXPECT_EQ(e.ClassName(), u"EJPEG");
    EXPECT_TRUE(e.InheritsFrom(EInvalidGraphic::StaticClass()));
    EXPECT_EQ(e.Message.rfind(u"JPEG error #", 0), 0u);
  }
}

TEST(Jpeg, LibraryVersionIs62) {
  EXPECT_EQ(JpegLibraryVersion(), 62);
  EXPECT_NO_THROW(CheckJpegLibrary());
  EXPECT_EQ(detail::ProbeJpegLibrary(62), "");
  // A caller built for another interface version is turned away, not crashed.
  EXPECT_EQ(detail::ProbeJpegLibrary(61).rfind("JPEG error #", 0), 0u);
  EXPECT_EQ(detail::ProbeJpegLibrary(80).rfind("JPEG error #", 0), 0u);
}

}  // namespace
}  // namespace codecs::test
