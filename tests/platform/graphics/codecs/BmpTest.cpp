#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>
#include <string>

#include "CodecTestSupport.h"

// The largest block asked of operator new while a watch is on: whether a
// decoder took a canvas before refusing its data. (Every form of the
// operators is replaced, so that each block goes back the way it came.)
namespace {
std::atomic<bool> watching{false};
std::atomic<std::size_t> largestBlock{0};

void* Take(std::size_t n) {
  if (watching.load(std::memory_order_relaxed)) {
    std::size_t seen = largestBlock.load(std::memory_order_relaxed);
    while (n > seen && !largestBlock.compare_exchange_weak(seen, n)) {
    }
  }
  return std::malloc(n ? n : 1);
}
// Not inlined, so that the compiler does not pair operator new with free.
[[gnu::noinline]] void Give(void* p) noexcept { std::free(p); }

// The largest block taken while f runs; f's EInvalidGraphic is caught and
// told through raised.
template <class F>
std::size_t LargestBlockOf(F&& f, bool& raised) {
  largestBlock = 0;
  watching = true;
  raised = false;
  try {
    f();
  } catch (const EInvalidGraphic&) {
    raised = true;
  }
  watching = false;
  return largestBlock;
}
}  // namespace

void* operator new(std::size_t n) {
  if (void* p = Take(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }

namespace codecs::test {
namespace {

Image Indexed(int w, int h, std::vector<RgbQuad> pal, int (*index)(int x, int y)) {
  Image img;
  img.Allocate(w, h);
  img.Indices.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto i = static_cast<std::uint8_t>(index(x, y));
      img.Indices[static_cast<std::size_t>(y) * w + x] = i;
      std::uint8_t* p = img.Row(y) + 4 * x;
      p[0] = pal[i].B;
      p[1] = pal[i].G;
      p[2] = pal[i].R;
    }
  img.Palette = std::move(pal);
  return img;
}

std::vector<RgbQuad> Ramp(int n) {
  std::vector<RgbQuad> pal;
  for (int i = 0; i < n; ++i)
    pal.push_back(RgbQuad{static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i),
                          static_cast<std::uint8_t>((i * 37) & 0xFF), 0});
  return pal;
}

struct DepthCase {
  BitDepth depth;
  Image source;
  int tolerance;   // per channel, for the 16-bit forms
};

std::vector<DepthCase> DepthCases() {
  std::vector<DepthCase> cases;
  // Two non-standard colours: a monochrome bitmap keeps them.
  cases.push_back({BitDepth::Bpp1,
                   Indexed(13, 7, {RgbQuad{80, 0, 0, 0}, RgbQuad{0, 220, 255, 0}},
                           [](int x, int y) { return (x * 3 + y) % 5 == 0 ? 1 : 0; }),
                   0});
  // Entries 3 and 7 share a colour; both indices must survive.
  auto pal16 = Ramp(16);
  pal16[7] = pal16[3];
  cases.push_back({BitDepth::Bpp4,
                   Indexed(13, 7, pal16, [](int x, int y) { return (x + 2 * y) % 16; }), 0});
  // A table shorter than 256 entries stays that long.
  cases.push_back({BitDepth::Bpp8,
                   Indexed(13, 7, Ramp(200), [](int x, int y) { return (x * 17 + y * 29) % 200; }),
                   0});
  cases.push_back({BitDepth::Bpp15, Gradient(13, 7), 8});
  cases.push_back({BitDepth::Bpp16, Gradient(13, 7), 8});
  cases.push_back({BitDepth::Bpp24, Gradient(13, 7), 0});
  cases.push_back({BitDepth::Bpp32, Gradient(13, 7, true), 0});
  return cases;
}

TEST(Bmp, RoundTripKeepsDepthPaletteAndIndices) {
  for (const DepthCase& c : DepthCases()) {
    SCOPED_TRACE(static_cast<int>(c.depth));
    for (bool packed : {false, true}) {
      const Bytes data = packed ? EncodeDib(c.source, c.depth) : EncodeBmp(c.source, c.depth);
      const Image back = packed ? DecodeDib(data.data(), data.size()) : DecodeBmp(data.data(), data.size());
      ASSERT_EQ(back.Width, c.source.Width);
      ASSERT_EQ(back.Height, c.source.Height);
      EXPECT_EQ(back.Depth, c.depth);
      if (c.tolerance == 0) {
        EXPECT_EQ(back.Pixels, c.source.Pixels);
      } else {
        for (std::size_t i = 0; i < back.Pixels.size(); ++i)
          ASSERT_LE(std::abs(back.Pixels[i] - c.source.Pixels[i]), c.tolerance) << i;
        // Saving what was read gives the same bytes again.
        EXPECT_EQ(packed ? EncodeDib(back, c.depth) : EncodeBmp(back, c.depth), data);
      }
      if (!c.source.Palette.empty()) {
        EXPECT_EQ(back.Palette, c.source.Palette);
        EXPECT_EQ(back.Indices, c.source.Indices);
      }
      EXPECT_EQ(back.HasAlpha, c.source.HasAlpha);
    }
  }
}

TEST(Bmp, SavingBelowTheSourceDepthBuildsATable) {
  // Few colours: the image's own colours become the table, exactly.
  Image few = Indexed(9, 4, {RgbQuad{1, 2, 3, 0}, RgbQuad{200, 100, 50, 0}, RgbQuad{9, 9, 250, 0}},
                      [](int x, int y) { return (x + y) % 3; });
  few.Palette.clear();
  few.Indices.clear();
  for (BitDepth d : {BitDepth::Bpp4, BitDepth::Bpp8}) {
    const Bytes data = EncodeBmp(few, d);
    const Image back = DecodeBmp(data.data(), data.size());
    EXPECT_EQ(back.Pixels, few.Pixels);
    EXPECT_EQ(back.Palette.size(), 3u);
  }
  // Many colours at 1 bit: black and white, by brightness.
  Image grey;
  grey.Allocate(4, 1);
  const std::uint8_t levels[4] = {10, 90, 170, 250};
  for (int x = 0; x < 4; ++x) {
    std::uint8_t* p = grey.Row(0) + 4 * x;
    p[0] = p[1] = p[2] = levels[x];
  }
  const Bytes mono = EncodeBmp(grey, BitDepth::Bpp1);
  const Image m = DecodeBmp(mono.data(), mono.size());
  EXPECT_EQ(m.Depth, BitDepth::Bpp1);
  EXPECT_EQ(m.Indices, (Bytes{0, 0, 1, 1}));
  EXPECT_EQ(PixelAt(m, 0, 0), 0xFF000000u);
  EXPECT_EQ(PixelAt(m, 3, 0), 0xFFFFFFFFu);
}

TEST(Bmp, EditedPixelsOverrideStaleIndices) {
  auto pal = Ramp(16);
  Image img = Indexed(4, 2, pal, [](int x, int y) { return x + 4 * y; });
  // The caller paints pixel (1, 0) in entry 9's colour without touching Indices.
  std::uint8_t* p = img.Row(0) + 4;
  p[0] = pal[9].B;
  p[1] = pal[9].G;
  p[2] = pal[9].R;
  const Bytes data = EncodeBmp(img, BitDepth::Bpp4);
  const Image back = DecodeBmp(data.data(), data.size());
  EXPECT_EQ(back.Indices[1], 9);
  EXPECT_EQ(back.Indices[2], 2);
  EXPECT_EQ(back.Pixels, img.Pixels);
}

// 2 x 2, 24 bits: file rows blue,green then red,white.
Bytes TwoByTwo24(std::int32_t height) {
  ByteWriter w;
  InfoHeader(w, 2, height, 24);
  w.bytes({255, 0, 0, 0, 255, 0, 0, 0});       // blue, green + padding
  w.bytes({0, 0, 255, 255, 255, 255, 0, 0});   // red, white + padding
  return BmpFile(w.b, 40);
}

TEST(Bmp, RowOrderFollowsTheHeightSign) {
  const Bytes up = TwoByTwo24(2), down = TwoByTwo24(-2);
  const Image a = DecodeBmp(up.data(), up.size());
  EXPECT_EQ(PixelAt(a, 0, 0), 0xFFFF0000u);   // red on top: bottom-up
  EXPECT_EQ(PixelAt(a, 1, 1), 0xFF00FF00u);
  const Image b = DecodeBmp(down.data(), down.size());
  EXPECT_EQ(PixelAt(b, 0, 0), 0xFF0000FFu);   // blue on top: top-down
  EXPECT_EQ(PixelAt(b, 1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(b.Depth, BitDepth::Bpp24);
}

TEST(Bmp, ReadsCoreHeaderWithTripletTable) {
  ByteWriter w;
  w.u32(12).u16(3).u16(2).u16(1).u16(1);
  w.bytes({0, 0, 255, 0, 255, 0});   // red, green (3-byte entries)
  w.bytes({0xA0, 0, 0, 0});          // bottom row: 1 0 1
  w.bytes({0x40, 0, 0, 0});          // top row:    0 1 0
  const Bytes file = BmpFile(w.b, 12 + 6);
  const Image img = DecodeBmp(file.data(), file.size());
  EXPECT_EQ(img.Depth, BitDepth::Bpp1);
  EXPECT_EQ(img.Indices, (Bytes{0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(PixelAt(img, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(img, 1, 0), 0xFF00FF00u);
}

struct RleCase {
  const char* name;
  unsigned bits;
  int width, height;
  Bytes stream;
  Bytes expected;   // indices, top row first
};

TEST(Bmp, DecodesRunLengthStreams) {
  const RleCase cases[] = {
      {"rle8 runs, absolute with padding, delta",
       8, 6, 3,
       {3, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 1, 1, 2, 2, 0, 1},
       {0, 2, 2, 0, 0, 0,  0, 0, 0, 0, 0, 0,  1, 1, 1, 2, 3, 1}},
      {"rle4 alternating nibbles and odd absolute run",
       4, 5, 2,
       {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1},
       {3, 4, 5, 0, 0,  1, 2, 1, 2, 1}},
      {"runs longer than the row are clipped",
       8, 3, 1,
       {200, 7, 0, 1},
       {7, 7, 7}},
      {"end of bitmap leaves the rest at entry 0",
       8, 2, 2,
       {1, 5, 0, 1},
       {0, 0, 5, 0}},
  };
  for (const RleCase& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter w;
    InfoHeader(w, c.width, c.height, c.bits, c.bits == 8 ? 1 : 2, 16);
    for (int i = 0; i < 16; ++i) w.bytes({unsigned(i), unsigned(i * 10), unsigned(i * 15), 0});
    w.append(c.stream);
    const Bytes file = BmpFile(w.b, 40 + 64);
    const Image img = DecodeBmp(file.data(), file.size());
    EXPECT_EQ(img.Indices, c.expected);
    EXPECT_EQ(img.Depth, static_cast<BitDepth>(c.bits));
    EXPECT_EQ(PixelAt(img, 0, 0) & 0xFFFFFF, (c.expected[0] * 15u << 16) | (c.expected[0] * 10u << 8) | c.expected[0]);
  }
}

TEST(Bmp, DamagedRunLengthStreamsRaise) {
  const Bytes streams[] = {
      {3, 1, 0, 0},         // no end-of-bitmap code
      {0, 9, 1, 2},         // absolute run longer than the data
      {0, 2, 1},            // delta cut short
      {},                   // nothing at all
  };
  for (const Bytes& s : streams) {
    ByteWriter w;
    InfoHeader(w, 4, 4, 8, 1, 2);
    w.bytes({0, 0, 0, 0, 255, 255, 255, 0});
    w.append(s);
    const Bytes file = BmpFile(w.b, 48);
    EXPECT_THROW(DecodeBmp(file.data(), file.size()), EInvalidGraphic);
  }
}

// A run-length bitmap may leave pixels blank (end of line, delta, end of
// bitmap), but a canvas its data cannot account for is refused before any
// memory is taken: a million pixels always pass, beyond that 1024 pixels
// per byte of the stream.
TEST(Bmp, RunLengthCanvasMustBeAccountedForByItsData) {
  struct Case {
    const char* name;
    std::int32_t width, height;
    std::size_t endOfLines;   // blank rows coded before the end-of-bitmap code
    bool decodes;
  };
  const Case cases[] = {
      {"a blank million pixels", 1024, 1024, 0, true},
      {"one row more, with no data for it", 1024, 1025, 0, false},
      {"a blank 2048 x 2048 coded row by row", 2048, 2048, 2047, true},
      {"the same with too few rows coded", 2048, 2048, 1000, false},
      {"a wide canvas from a few bytes", 32768, 1270, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter w;
    InfoHeader(w, c.width, c.height, 8, 1, 2);
    w.bytes({0, 0, 0, 0, 255, 255, 255, 0});
    for (std::size_t i = 0; i < c.endOfLines; ++i) w.bytes({0, 0});
    w.bytes({0, 1});
    const Bytes file = BmpFile(w.b, 48);
    if (c.decodes) {
      const Image img = DecodeBmp(file.data(), file.size());
      EXPECT_EQ(img.Width, c.width);
      EXPECT_EQ(img.Height, c.height);
    } else {
      try {
        DecodeBmp(file.data(), file.size());
        ADD_FAILURE() << "decoded";
      } catch (const EInvalidGraphic& e) {
        EXPECT_NE(e.Message.find(u"too large for its data"), String::npos) << StringToUtf8(e.Message);
      }
    }
  }
}

// An uncompressed bitmap holds every row (the last one's padding may be
// missing): one whose data is a byte short of that is refused before the
// canvas is taken, whatever its depth, header and row order. The complete
// bitmap beside each shows that a decode which does take the canvas is seen.
TEST(Bmp, UncompressedRowsAreCheckedBeforeTheCanvasIsTaken) {
  constexpr std::int32_t kWidth = 1500, kHeight = 1000;
  constexpr std::size_t kCanvas = std::size_t{kWidth} * kHeight * 4;
  struct Case {
    const char* name;
    unsigned bits;
    unsigned compression;
    bool core;  // the 12-byte header, colours as triplets
  };
  const Case cases[] = {
      {"1 bit", 1, 0, false},
      {"4 bits", 4, 0, false},
      {"8 bits", 8, 0, false},
      {"16 bits", 16, 0, false},
      {"24 bits", 24, 0, false},
      {"32 bits", 32, 0, false},
      {"16 bits with masks", 16, 3, false},
      {"32 bits with masks", 32, 3, false},
      {"1 bit, core header", 1, 0, true},
      {"4 bits, core header", 4, 0, true},
      {"8 bits, core header", 8, 0, true},
      {"24 bits, core header", 24, 0, true},
  };
  for (const Case& c : cases) {
    for (const bool topDown : {false, true}) {
      if (c.core && topDown) continue;  // its height has no sign
      SCOPED_TRACE(std::string(c.name) + (topDown ? ", top-down" : ", bottom-up"));
      ByteWriter w;
      if (c.core) {
        w.u32(12).u16(kWidth).u16(kHeight).u16(1).u16(c.bits);
      } else {
        InfoHeader(w, kWidth, topDown ? -kHeight : kHeight, c.bits, c.compression);
      }
      if (c.compression == 3) w.u32(0xF800).u32(0x07E0).u32(0x001F);
      if (c.bits <= 8)
        for (unsigned i = 0; i < (1u << c.bits); ++i) c.core ? w.bytes({i, i, i}) : w.bytes({i, i, i, 0});
      const std::size_t header = w.b.size();
      const std::size_t stride = (std::size_t{kWidth} * c.bits + 31) / 32 * 4;
      const std::size_t lastRow = (std::size_t{kWidth} * c.bits + 7) / 8;
      w.b.resize(header + stride * (kHeight - 1) + lastRow, 0x5A);
      const Bytes& dib = w.b;
      const Bytes file = BmpFile(dib, static_cast<std::uint32_t>(header));
      struct Road {
        const char* name;
        const Bytes& data;
        Image (*decode)(const void*, std::size_t);
      };
      for (const Road& road : {Road{"packed", dib, &DecodeDib}, Road{"file", file, &DecodeBmp}}) {
        SCOPED_TRACE(road.name);
        bool raised = false;
        Image whole;
        EXPECT_GE(LargestBlockOf([&] { whole = road.decode(road.data.data(), road.data.size()); }, raised), kCanvas);
        ASSERT_FALSE(raised);
        EXPECT_EQ(whole.Width, kWidth);
        EXPECT_EQ(whole.Height, kHeight);
        EXPECT_LT(LargestBlockOf([&] { road.decode(road.data.data(), road.data.size() - 1); }, raised), kCanvas / 16);
        EXPECT_TRUE(raised);
      }
    }
  }
}

TEST(Bmp, ReadsBitFieldsAndAlpha) {
  {  // 16-bit 5-6-5 with the masks after a 40-byte header
    ByteWriter w;
    InfoHeader(w, 3, 1, 16, 3);
    w.u32(0xF800).u32(0x07E0).u32(0x001F);
    w.u16(0xF800).u16(0x07E0).u16(0x001F).u16(0);
    const Bytes file = BmpFile(w.b, 52);
    const Image img = DecodeBmp(file.data(), file.size());
    EXPECT_EQ(img.Depth, BitDepth::Bpp16);
    EXPECT_EQ(PixelAt(img, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(img, 1, 0), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(img, 2, 0), 0xFF0000FFu);
  }
  {  // V5 header, red in the low byte, alpha mask in the header
    ByteWriter w;
    InfoHeader(w, 1, 1, 32, 3, 0, 124);
    w.u32(0x000000FF).u32(0x0000FF00).u32(0x00FF0000).u32(0xFF000000);
    while (w.b.size() < 124) w.u8(0);
    w.bytes({10, 20, 30, 40});
    const Bytes file = BmpFile(w.b, 124);
    const Image img = DecodeBmp(file.data(), file.size());
    EXPECT_EQ(PixelAt(img, 0, 0), 0x280A141Eu);
    EXPECT_TRUE(img.HasAlpha);
  }
  {  // V4 header, plain 24 bits
    ByteWriter w;
    InfoHeader(w, 1, 1, 24, 0, 0, 108);
    while (w.b.size() < 108) w.u8(0);
    w.bytes({1, 2, 3, 0});
    const Bytes file = BmpFile(w.b, 108);
    EXPECT_EQ(PixelAt(DecodeBmp(file.data(), file.size()), 0, 0), 0xFF030201u);
  }
  {  // 32-bit BI_RGB whose fourth byte is 0 everywhere is opaque
    ByteWriter w;
    InfoHeader(w, 2, 1, 32);
    w.bytes({1, 2, 3, 0, 4, 5, 6, 0});
    const Bytes file = BmpFile(w.b, 40);
    const Image img = DecodeBmp(file.data(), file.size());
    EXPECT_EQ(PixelAt(img, 1, 0), 0xFF060504u);
    EXPECT_FALSE(img.HasAlpha);
  }
}

TEST(Bmp, WrongBitsOffsetFallsBackToTheComputedOne) {
  Bytes file = TwoByTwo24(2);
  for (std::uint32_t off : {0u, 5u, 100000u}) {
    for (int i = 0; i < 4; ++i) file[10 + i] = static_cast<std::uint8_t>(off >> (8 * i));
    EXPECT_EQ(PixelAt(DecodeBmp(file.data(), file.size()), 0, 0), 0xFFFF0000u) << off;
  }
}

TEST(Bmp, DamagedFilesRaise) {
  const Bytes good = TwoByTwo24(2);
  // Everything short of the last row's pixels is required.
  for (std::size_t n = 0; n < good.size() - 2; ++n)
    EXPECT_THROW(DecodeBmp(good.data(), n), EInvalidGraphic) << n;
  EXPECT_NO_THROW(DecodeBmp(good.data(), good.size() - 2));   // only padding missing

  struct Patch {
    const char* what;
    std::size_t offset;
    std::uint32_t value;
    int width;   // bytes written
  };
  const Patch patches[] = {
      {"header size", 14, 20, 4},         {"bit count", 28, 7, 2},
      {"JPEG compression", 30, 4, 4},     {"RLE on 24 bits", 30, 1, 4},
      {"zero width", 18, 0, 4},           {"negative width", 18, 0xFFFFFFFD, 4},
      {"zero height", 22, 0, 4},          {"most negative height", 22, 0x80000000, 4},
      {"signature", 0, 'X', 1},
  };
  for (const Patch& p : patches) {
    Bytes bad = good;
    for (int i = 0; i < p.width; ++i) bad[p.offset + i] = static_cast<std::uint8_t>(p.value >> (8 * i));
    EXPECT_THROW(DecodeBmp(bad.data(), bad.size()), EInvalidGraphic) << p.what;
  }
  // Size limits: 32768 a side, 256 MiB of pixels.
  struct Size {
    std::uint32_t w, h;
    bool tooLarge;
  };
  for (const Size& sz : {Size{40000, 2, true}, Size{2, 40000, true}, Size{10000, 10000, true},
                         Size{8192, 8192, false}}) {
    Bytes bad = good;
    for (int i = 0; i < 4; ++i) {
      bad[18 + i] = static_cast<std::uint8_t>(sz.w >> (8 * i));
      bad[22 + i] = static_cast<std::uint8_t>(sz.h >> (8 * i));
    }
    try {
      DecodeBmp(bad.data(), bad.size());
      ADD_FAILURE() << sz.w << " x " << sz.h;
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.ClassName(), u"EInvalidGraphic");
      // Within the limits the data is simply too short.
      EXPECT_EQ(e.Message.find(u"too large") != String::npos, sz.tooLarge) << sz.w << " x " << sz.h;
    }
  }
  EXPECT_THROW(DecodeBmp(nullptr, 0), EInvalidGraphic);
  EXPECT_THROW(DecodeDib(good.data(), good.size()), EInvalidGraphic);   // file header is not a DIB
}

TEST(Bmp, EncodingRefusesWhatItCannotWrite) {
  Image empty;
  EXPECT_THROW(EncodeBmp(empty, BitDepth::Bpp24), EInvalidGraphic);
  Image wrong = Gradient(4, 4);
  wrong.Pixels.resize(10);
  EXPECT_THROW(EncodeBmp(wrong, BitDepth::Bpp24), EInvalidGraphic);
  EXPECT_THROW(EncodeBmp(Gradient(2, 2), static_cast<BitDepth>(2)), EInvalidGraphic);
}

}  // namespace
}  // namespace codecs::test
