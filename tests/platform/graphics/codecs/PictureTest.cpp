/*
 * Tests for format detection and picture loading across the encoders in CodecTestSupport.
 * DetectFormat is checked against short signature prefixes, and LoadPicture against encoded
 * samples for their format, pixel size and himetric size. Metafile and unrecognised data must fail
 * with EInvalidGraphic and a fixed message. The pixel-to-himetric conversions are checked both
 * ways, and so is the blob header check. The last test changes single bytes in each sample and
 * lets only clean decodes or EInvalidGraphic through.
 */
#include <string>

#include "CodecTestSupport.h"

namespace codecs::test {
namespace {

// The smallest usual GIF: one transparent pixel.
const Bytes kTinyGif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                        0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                        0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                        0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

// One encoded picture with the format and pixel size that loading it must report.
struct Sample {
  const char* name;
  ImageFormat format;
  Bytes data;
  int width, height;
};

// The icon holds a 16 x 16 and a 48 x 48 entry, and the expected size is 48 x 48, so loading must
// pick the larger entry.
std::vector<Sample> Samples() {
  return {
      {"bmp", ImageFormat::Bmp, EncodeBmp(Gradient(10, 6), BitDepth::Bpp8), 10, 6},
      {"ico", ImageFormat::Ico, EncodeIcon({Gradient(16, 16, true), Gradient(48, 48)}), 48, 48},
      {"jpeg", ImageFormat::Jpeg, EncodeJpeg(Gradient(10, 6)), 10, 6},
      {"png", ImageFormat::Png, EncodePng(Gradient(10, 6, true)), 10, 6},
      {"gif", ImageFormat::Gif, kTinyGif, 1, 1},
  };
}

TEST(Picture, DetectsFormatsBySignature) {
  // EMF data is 44 zero bytes except a first byte of 1 and the characters " EMF" at offsets 40 to
  // 43.
  Bytes emf(44, 0);
  emf[0] = 1;
  emf[40] = ' ';
  emf[41] = 'E';
  emf[42] = 'M';
  emf[43] = 'F';
  struct Case {
    Bytes data;
    ImageFormat want;
  };
  const Case cases[] = {
      {{'B', 'M'}, ImageFormat::Bmp},
      {{0, 0, 1, 0}, ImageFormat::Ico},
      {{0, 0, 2, 0}, ImageFormat::Cur},
      {{0xFF, 0xD8, 0xFF, 0xE0}, ImageFormat::Jpeg},
      {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, ImageFormat::Png},
      {{'G', 'I', 'F', '8', '7', 'a'}, ImageFormat::Gif},
      {{'G', 'I', 'F', '8', '9', 'a'}, ImageFormat::Gif},
      {{'G', 'I', 'F', '8', '8', 'a'}, ImageFormat::Unknown},
      {{0xD7, 0xCD, 0xC6, 0x9A, 0, 0}, ImageFormat::Wmf},
      {{1, 0, 9, 0, 0, 3}, ImageFormat::Wmf},
      {emf, ImageFormat::Emf},
      {{0x89, 'P', 'N', 'G'}, ImageFormat::Unknown},   // too short to tell
      {{'B'}, ImageFormat::Unknown},
      {{}, ImageFormat::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectFormat(c.data.data(), c.data.size()), c.want);
  // A null pointer with a non-zero size must give Unknown too.
  EXPECT_EQ(DetectFormat(nullptr, 10), ImageFormat::Unknown);
}

TEST(Picture, LoadsEveryFormatWithItsHimetricSize) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.name);
    // The himetric sizes must follow from the pixel sizes through PixelsToHimetric with its
    // default resolution.
    const LoadedPicture pic = LoadPicture(s.data.data(), s.data.size());
    EXPECT_EQ(pic.Format, s.format);
    EXPECT_EQ(pic.Bitmap.Width, s.width);
    EXPECT_EQ(pic.Bitmap.Height, s.height);
    EXPECT_EQ(pic.HimetricWidth, PixelsToHimetric(s.width));
    EXPECT_EQ(pic.HimetricHeight, PixelsToHimetric(s.height));
  }
}

TEST(Picture, RefusesMetafilesAndUnknownData) {
  struct Case {
    Bytes data;
    const char16_t* message;
  };
  const Case cases[] = {
      {{0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0}, u"Metafile pictures are not supported"},
      {{1, 0, 9, 0, 0, 3, 0, 0}, u"Metafile pictures are not supported"},
      {{'h', 'e', 'l', 'l', 'o'}, u"Unknown picture format"},
      {{}, u"Unknown picture format"},
  };
  // Metafile signatures are detected but refused with their own message. ADD_FAILURE marks any
  // load that returns instead of throwing.
  for (const Case& c : cases) {
    try {
      LoadPicture(c.data.data(), c.data.size());
      ADD_FAILURE();
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message, c.message);
      EXPECT_EQ(e.ClassName(), u"EInvalidGraphic");
    }
  }
}

TEST(Picture, HimetricConversions) {
  struct Case {
    int pixels, ppi, himetric;
  };
  // One inch is 2540 himetric. At 96 ppi one pixel is 26.46, which rounds to 26, and 26 maps back
  // to 0.98, which rounds to 1. The -100 case shows that negatives round by magnitude to -2646.
  for (const Case& c : {Case{1, 96, 26}, Case{96, 96, 2540}, Case{100, 96, 2646}, Case{0, 96, 0},
                        Case{120, 120, 2540}, Case{-100, 96, -2646}}) {
    EXPECT_EQ(PixelsToHimetric(c.pixels, c.ppi), c.himetric) << c.pixels;
    EXPECT_EQ(HimetricToPixels(c.himetric, c.ppi), c.pixels) << c.himetric;
  }
}

TEST(Picture, BlobGraphicHeader) {
  // An 8-byte header followed by data. Changing byte 4, byte 3 or byte 0 must each make the header
  // unrecognised.
  const Bytes withHeader = {1, 0, 0, 1, 3, 0, 0, 0, 'B', 'M', 0};
  EXPECT_EQ(BlobGraphicHeaderSize(withHeader.data(), withHeader.size()), 8u);
  Bytes wrongLength = withHeader;
  wrongLength[4] = 4;
  Bytes wrongType = withHeader;
  wrongType[3] = 2;
  Bytes wrongCount = withHeader;
  wrongCount[0] = 2;
  for (const Bytes* b : {&wrongLength, &wrongType, &wrongCount})
    EXPECT_EQ(BlobGraphicHeaderSize(b->data(), b->size()), 0u);
  // Seven bytes cannot hold the whole 8-byte header, so this gives 0.
  EXPECT_EQ(BlobGraphicHeaderSize(withHeader.data(), 7), 0u);
  EXPECT_EQ(BlobGraphicHeaderSize(nullptr, 0), 0u);
}

// Every single-byte change near the start of each sample either decodes to a
// consistent image or raises EInvalidGraphic (run under the sanitizers this
// also proves there is no stray read or write).
TEST(Picture, ByteMutationsNeverEscapeAsOtherFaults) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.name);
    // Only the first 200 bytes are mutated, which keeps the run short. Each byte is tried as 0,
    // 0xFF, with its top bit flipped, and plus one. 0xFF plus one wraps to 0 in the cast.
    const std::size_t span = std::min<std::size_t>(s.data.size(), 200);
    for (std::size_t i = 0; i < span; ++i)
      for (int v : {0x00, 0xFF, s.data[i] ^ 0x80, s.data[i] + 1}) {
        Bytes m = s.data;
        m[i] = static_cast<std::uint8_t>(v);
        LoadedPicture pic;
        // When DecodesOrRaises returns true, the decoded buffer must hold exactly 4 bytes per
        // pixel. A 10 x 6 result, for example, needs 240 bytes.
        if (DecodesOrRaises([&] { pic = LoadPicture(m.data(), m.size()); })) {
          ASSERT_EQ(pic.Bitmap.Pixels.size(),
                    static_cast<std::size_t>(pic.Bitmap.Width) * pic.Bitmap.Height * 4)
              << i << "=" << v;
        }
      }
  }
}

}  // namespace
}  // namespace codecs::test
