/*
 * Checks the icon and cursor codec. Hand-built files and files from the encoder are decoded and
 * compared index by index and pixel by pixel, the choice of entry by size is checked, and
 * truncated or patched files must raise EInvalidGraphic. FourBitIcon lays out a one-entry file: a
 * 6-byte header and one 16-byte directory entry, followed by a bitmap whose header height counts
 * the colour rows and the AND-mask rows together.
 */
#include "CodecTestSupport.h"

namespace codecs::test {
namespace {

// One 4 x 2 entry at 4 bits with an AND mask.
Bytes FourBitIcon(bool withMask = true) {
  ByteWriter dib;
  // The header's height of 4 covers the two colour rows plus the two mask rows; the directory
  // entry below gives the real height of 2.
  InfoHeader(dib, 4, 4, 4);
  for (int i = 0; i < 16; ++i) {
    if (i == 1) dib.bytes({0, 0, 255, 0});            // red
    else if (i == 2) dib.bytes({250, 250, 250, 0});   // near white
    else dib.bytes({0, 0, 0, 0});
  }
  // Each 4-bit row holds two bytes of pixels, high nibble leftmost, padded to a four-byte
  // boundary.
  dib.bytes({0x12, 0x01, 0, 0});   // bottom row: 1 2 0 1
  dib.bytes({0x22, 0x10, 0, 0});   // top row:    2 2 1 0
  if (withMask) {
    // Mask rows hold 1 bit per pixel, high bit leftmost, also padded to four bytes; a set bit
    // marks a transparent pixel.
    dib.bytes({0x20, 0, 0, 0});    // bottom row mask: 0 0 1 0
    dib.bytes({0x80, 0, 0, 0});    // top row mask:    1 0 0 0
  }
  ByteWriter w;
  // Reserved 0, type 1 and one entry; the entry gives width 4, height 2, 16 colours, 1 plane, 4
  // bits, the bitmap's length and offset 22, just past this 6 + 16 byte start.
  w.u16(0).u16(1).u16(1);
  w.bytes({4, 2, 16, 0}).u16(1).u16(4).u32(static_cast<std::uint32_t>(dib.b.size())).u32(22);
  w.append(dib.b);
  return w.b;
}

TEST(Icon, ReadsColourBitmapAndMask) {
  const Bytes file = FourBitIcon();
  const IconFile icon = DecodeIcon(file.data(), file.size());
  EXPECT_FALSE(icon.Cursor);
  ASSERT_EQ(icon.Entries.size(), 1u);
  const IconEntry& e = icon.Entries[0];
  EXPECT_FALSE(e.IsPng);
  EXPECT_EQ(e.Color.Width, 4);
  EXPECT_EQ(e.Color.Height, 2);
  EXPECT_EQ(e.Color.Depth, BitDepth::Bpp4);
  // Indices run top row first, so the file's second, top row comes first here.
  EXPECT_EQ(e.Color.Indices, (Bytes{2, 2, 1, 0, 1, 2, 0, 1}));
  EXPECT_EQ(e.Mask.Indices, (Bytes{1, 0, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(e.Mask.Depth, BitDepth::Bpp1);
  // Masked pixels are transparent but keep their stored colour.
  EXPECT_EQ(PixelAt(e.Color, 0, 0), 0x00FAFAFAu);
  EXPECT_EQ(PixelAt(e.Color, 2, 0), 0xFFFF0000u);
  // (2, 1) is index 0, black, under a set mask bit, so all four bytes are 0.
  EXPECT_EQ(PixelAt(e.Color, 2, 1), 0x00000000u);
  EXPECT_TRUE(e.Color.HasAlpha);
  EXPECT_EQ(PixelAt(e.Mask, 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(e.Mask, 1, 0), 0xFF000000u);
}

TEST(Icon, WrittenIconsReadBack) {
  Image small = Gradient(16, 16, true), mid = Gradient(32, 32), large = Gradient(256, 256, true);
  const Bytes file = EncodeIcon({small, mid, large});
  // Directory entries start at 6 and take 16 bytes each, so 6 + 32 is the width byte of the third,
  // 256-wide entry.
  EXPECT_EQ(file[6 + 32], 0);   // 256 is written as 0 in the directory
  const IconFile icon = DecodeIcon(file.data(), file.size());
  ASSERT_EQ(icon.Entries.size(), 3u);
  const Image* sources[] = {&small, &mid, &large};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Image& src = *sources[i];
    const IconEntry& e = icon.Entries[i];
    ASSERT_EQ(e.Color.Width, src.Width);
    ASSERT_EQ(e.Color.Height, src.Height);
    EXPECT_EQ(e.Color.HasAlpha, src.HasAlpha);
    for (int y = 0; y < src.Height; ++y)
      for (int x = 0; x < src.Width; ++x) {
        const std::uint32_t want = PixelAt(src, x, y);
        // Fully transparent pixels are stored black.
        ASSERT_EQ(PixelAt(e.Color, x, y), (want >> 24) ? want : 0u) << x << "," << y;
        // The mask index is 1 exactly where the source's alpha is 0; Gradient's alpha (x*7 + y*13)
        // % 256 is 0 at (0, 0), for one.
        ASSERT_EQ(e.Mask.Indices[static_cast<std::size_t>(y) * src.Width + x], (want >> 24) ? 0 : 1);
      }
  }
  EXPECT_THROW(EncodeIcon({Gradient(257, 4)}), EInvalidGraphic);
  EXPECT_THROW(EncodeIcon({}), EInvalidGraphic);
}

TEST(Icon, CursorWithPngEntryAndHotSpots) {
  Image png = Gradient(8, 8, true);
  const Bytes pngBytes = EncodePng(png);
  const Bytes icoBytes = EncodeIcon({Gradient(4, 4)});
  // Skipping the encoded icon's 22 bytes of header and single directory entry leaves its bitmap
  // alone.
  const Bytes dib(icoBytes.begin() + 22, icoBytes.end());
  ByteWriter w;
  // Type 2 marks a cursor; its directory's planes and bit-count words carry the hot spots, here
  // (5, 7) and (1, 2).
  w.u16(0).u16(2).u16(2);
  // The PNG data starts right after the 6-byte header and the two 16-byte entries.
  const std::uint32_t first = 6 + 32;
  w.bytes({8, 8, 0, 0}).u16(5).u16(7).u32(static_cast<std::uint32_t>(pngBytes.size())).u32(first);
  w.bytes({4, 4, 0, 0}).u16(1).u16(2).u32(static_cast<std::uint32_t>(dib.size()))
      .u32(first + static_cast<std::uint32_t>(pngBytes.size()));
  w.append(pngBytes).append(dib);
  const IconFile cur = DecodeIcon(w.b.data(), w.b.size());
  EXPECT_TRUE(cur.Cursor);
  ASSERT_EQ(cur.Entries.size(), 2u);
  const IconEntry& e = cur.Entries[0];
  EXPECT_TRUE(e.IsPng);
  EXPECT_EQ(e.HotSpotX, 5);
  EXPECT_EQ(e.HotSpotY, 7);
  EXPECT_EQ(e.Color.Pixels, png.Pixels);
  EXPECT_EQ(e.Mask.Indices[0], 1);   // alpha 0 at (0, 0)
  EXPECT_EQ(e.Mask.Indices[1], 0);
  EXPECT_EQ(cur.Entries[1].HotSpotX, 1);
  EXPECT_EQ(cur.Entries[1].HotSpotY, 2);
  EXPECT_EQ(DetectFormat(w.b.data(), w.b.size()), ImageFormat::Cur);
}

TEST(Icon, PicksTheNearestEntry) {
  IconFile icon;
  auto add = [&](int side, BitDepth d) {
    IconEntry e;
    e.Color.Width = e.Color.Height = side;
    e.Color.Depth = d;
    icon.Entries.push_back(e);
  };
  add(16, BitDepth::Bpp32);
  add(32, BitDepth::Bpp4);
  add(32, BitDepth::Bpp32);
  add(48, BitDepth::Bpp8);
  struct Want {
    int side;
    std::size_t entry;
  };
  // Side 32 matches two entries and the 32-bit one, index 2, is expected; 20 is nearer 16 than 32;
  // 40 lies 8 from both 32 and 48, and entry 3 is expected; sides outside the range go to the
  // nearest end.
  for (const Want& w : {Want{32, 2}, Want{20, 0}, Want{40, 3}, Want{256, 3}, Want{1, 0}})
    EXPECT_EQ(PickIconEntry(icon, w.side, w.side), w.entry) << w.side;
}

TEST(Icon, DamagedFilesRaise) {
  const Bytes good = EncodeIcon({Gradient(4, 4, true)});
  // Header, directory, bitmap header and colour bits are all required.
  const std::size_t colourEnd = 22 + 40 + 4 * 4 * 4;
  for (std::size_t n = 0; n < colourEnd; ++n)
    EXPECT_THROW(DecodeIcon(good.data(), n), EInvalidGraphic) << n;

  struct Patch {
    const char* what;
    std::size_t offset;
    std::uint32_t value;
    int width;
  };
  // The offsets follow the layout: count at 4, the entry's length at 14 and offset at 18, its
  // bitmap header at 22, with the bit count 14 bytes into it; 40 entries would need a 646-byte
  // directory.
  const Patch patches[] = {
      {"reserved word", 0, 1, 2},          {"type 3", 2, 3, 2},
      {"no entries", 4, 0, 2},             {"more entries than directory", 4, 40, 2},
      {"offset past the end", 18, 5000, 4}, {"zero length", 14, 0, 4},
      {"bitmap header size", 22, 7, 4},    {"bit count", 22 + 14, 3, 2},
  };
  for (const Patch& p : patches) {
    Bytes bad = good;
    for (int i = 0; i < p.width; ++i) bad[p.offset + i] = static_cast<std::uint8_t>(p.value >> (8 * i));
    EXPECT_THROW(DecodeIcon(bad.data(), bad.size()), EInvalidGraphic) << p.what;
  }
  // Without alpha of its own an entry needs its AND mask.
  const Bytes noMask = FourBitIcon(false);
  EXPECT_THROW(DecodeIcon(noMask.data(), noMask.size()), EInvalidGraphic);
  // The same decode runs again to check the exact message.
  try {
    DecodeIcon(noMask.data(), noMask.size());
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message, u"Icon image is not valid");
  }
}

}  // namespace
}  // namespace codecs::test
