// The library bitmap's image effects, pixel by pixel: the point and gray
// tables with their clamps and wrapping, alpha blending (keys, floors,
// stretching, the errors), flips, the blurs and sharpening that read pixels
// already changed, the seeded sponge, emboss, rotation and the wave, and
// what every effect does on tiny, padded, empty and sleeping bitmaps.
// Expected pictures of the geometric and random effects were worked out
// independently of this code from the effects' arithmetic.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/SysRoutines.h"
#include "source/windows/grid/qxbitmap.h"

// Pixels compare and print by channel (found by argument lookup, so beside
// the pixel type rather than in this file's unnamed namespace).
static bool operator==(const TqxColor& a, const TqxColor& b) { return a.b == b.b && a.g == b.g && a.r == b.r; }
static std::ostream& operator<<(std::ostream& os, const TqxColor& c) {
  return os << "(b " << int(c.b) << ", g " << int(c.g) << ", r " << int(c.r) << ")";
}

namespace {

struct FreeObject {
  void operator()(TObject* o) const {
    if (o) o->Free();
  }
};
using Bitmap = std::unique_ptr<TqxBitmap, FreeObject>;

Bitmap Blank(Integer w, Integer h) {
  Bitmap b(Create<TqxBitmap>());
  b->LoadBlank(w, h);
  return b;
}

// A W x H picture whose pixel (x, y) is r = 10x + y, g = 100 + y, b = 200 - x.
Bitmap Pattern(Integer w, Integer h) {
  auto b = Blank(w, h);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x)
      b->Pixels[y][x] = TqxColor{static_cast<Byte>(200 - x), static_cast<Byte>(100 + y), static_cast<Byte>(10 * x + y)};
  return b;
}

using Picture = std::vector<std::vector<COLORREF>>;

Picture Pixels(TqxBitmap* b) {
  Picture p(static_cast<std::size_t>(b->Height()));
  for (Integer y = 0; y < b->Height(); ++y)
    for (Integer x = 0; x < b->Width(); ++x)
      p[static_cast<std::size_t>(y)].push_back(static_cast<COLORREF>(qxColorToColor(b->Pixels[y][x])));
  return p;
}

// One row of single-channel gray values.
Bitmap GrayRow(std::initializer_list<Byte> values) {
  auto b = Blank(static_cast<Integer>(values.size()), 1);
  Integer x = 0;
  for (Byte v : values) b->Pixels[0][x++] = TqxColor{v, v, v};
  return b;
}

std::vector<Byte> Blues(TqxBitmap* b) {
  std::vector<Byte> v;
  for (Integer x = 0; x < b->Width(); ++x) v.push_back(b->Pixels[0][x].b);
  return v;
}

constexpr Integer kMin = std::numeric_limits<Integer>::min();
constexpr Integer kMax = std::numeric_limits<Integer>::max();

}  // namespace

TEST(QxBitmapEffects, PointAndGrayEffectsMapEachPixelByTheirArithmetic) {
  struct Case {
    const char* Name;
    std::function<void(TqxBitmap*)> Effect;
    TqxColor In, Out;
  } cases[] = {
      {"Brightness(0) keeps", [](TqxBitmap* b) { b->Brightness(0); }, {7, 128, 255}, {7, 128, 255}},
      {"Brightness(-256) is black", [](TqxBitmap* b) { b->Brightness(-256); }, {7, 128, 255}, {0, 0, 0}},
      {"Brightness(255) nearly white", [](TqxBitmap* b) { b->Brightness(255); }, {0, 55, 254}, {254, 254, 254}},
      {"Brightness(-100)", [](TqxBitmap* b) { b->Brightness(-100); }, {200, 55, 0}, {122, 34, 0}},
      {"Brightness(1000) saturates", [](TqxBitmap* b) { b->Brightness(1000); }, {0, 1, 200}, {255, 255, 255}},
      {"Brightness at the 32-bit limits", [](TqxBitmap* b) { b->Brightness(kMin); }, {0, 1, 255}, {0, 0, 0}},
      {"Brightness at the upper limit", [](TqxBitmap* b) { b->Brightness(kMax); }, {0, 1, 254}, {255, 255, 255}},
      {"Contrast(256) around 128", [](TqxBitmap* b) { b->Contrast(256); }, {126, 127, 128}, {124, 128, 128}},
      {"Contrast(256) to the ends", [](TqxBitmap* b) { b->Contrast(256); }, {0, 255, 130}, {0, 255, 132}},
      {"Contrast(-256) to the middle", [](TqxBitmap* b) { b->Contrast(-256); }, {0, 255, 128}, {128, 128, 128}},
      // 28 * -100 div 256 truncates to -10, where a floor would give -11.
      {"Contrast(-100) truncates", [](TqxBitmap* b) { b->Contrast(-100); }, {100, 156, 228}, {110, 146, 189}},
      {"Contrast at the limit", [](TqxBitmap* b) { b->Contrast(kMax); }, {1, 127, 200}, {0, 255, 255}},
      {"Invert", [](TqxBitmap* b) { b->Invert(); }, {0, 200, 255}, {255, 55, 0}},
      {"ColorTint per channel", [](TqxBitmap* b) { b->ColorTint(10, -20, 300); }, {250, 10, 5}, {255, 0, 15}},
      {"ColorTint at the limits", [](TqxBitmap* b) { b->ColorTint(kMin, kMax, kMin); }, {250, 10, 5}, {0, 255, 0}},
      {"Grayscale of (2, 2, 2) is black", [](TqxBitmap* b) { b->Grayscale(); }, {2, 2, 2}, {0, 0, 0}},
      {"Grayscale of white", [](TqxBitmap* b) { b->Grayscale(); }, {255, 255, 255}, {255, 255, 255}},
      {"Grayscale divides first", [](TqxBitmap* b) { b->Grayscale(); }, {10, 20, 30}, {19, 19, 19}},
      {"Saturation(256) keeps", [](TqxBitmap* b) { b->Saturation(256); }, {10, 20, 30}, {10, 20, 30}},
      {"Saturation(0) is gray", [](TqxBitmap* b) { b->Saturation(0); }, {10, 20, 30}, {19, 19, 19}},
      {"Saturation(512) strengthens", [](TqxBitmap* b) { b->Saturation(512); }, {10, 20, 30}, {1, 21, 41}},
      // v * -256 wraps to 2^32 - 256v; its low 16 bits after the shift are
      // 65536 - v, so the colour turns around its gray.
      {"Saturation(-256) wraps", [](TqxBitmap* b) { b->Saturation(-256); }, {10, 20, 30}, {28, 18, 8}},
      {"ChangeColor exact match", [](TqxBitmap* b) { b->ChangeColor({1, 2, 3}, {9, 8, 7}); }, {1, 2, 3}, {9, 8, 7}},
      {"ChangeColor other colour", [](TqxBitmap* b) { b->ChangeColor({1, 2, 3}, {9, 8, 7}); }, {1, 2, 4}, {1, 2, 4}},
  };
  for (const Case& c : cases) {
    auto b = Blank(2, 1);
    b->Pixels[0][0] = b->Pixels[0][1] = c.In;
    c.Effect(b.get());
    EXPECT_EQ(b->Pixels[0][0], c.Out) << c.Name;
    EXPECT_EQ(b->Pixels[0][1], c.Out) << c.Name;
  }
}

TEST(QxBitmapEffects, AlphaBlendFloorsTheMixAndSkipsTheKeyOfATransparentBitmap) {
  struct Case {
    Integer Alpha;
    Byte Under, Over, Out;
  } cases[] = {
      {128, 0, 255, 127},    // floor(128 * 255 / 256)
      {128, 255, 0, 127},    // floor(-127.5) is -128
      {0, 40, 200, 40},      // keeps the picture
      {256, 40, 200, 200},   // takes the other
      {512, 0, 200, 144},    // 400 mod 256
      {-256, 200, 100, 44},  // 200 + 100, low byte
  };
  for (const Case& c : cases) {
    auto under = Blank(2, 2), over = Blank(2, 2);
    under->Fill(static_cast<TColor>(c.Under * 0x010101));
    over->Fill(static_cast<TColor>(c.Over * 0x010101));
    over->Pixels[0][0] = TqxColor{1, 2, 3};  // not a key: the blend bitmap is opaque
    under->AlphaBlend(over.get(), c.Alpha, false);
    EXPECT_EQ(under->Pixels[1][1], (TqxColor{c.Out, c.Out, c.Out})) << c.Alpha << " " << int(c.Under);
  }
  // A transparent blend bitmap: its top-left colour leaves the picture.
  auto under = Pattern(3, 2), over = Blank(3, 2);
  over->Fill(clBlack);
  over->Pixels[1][2] = TqxColor{0, 0, 200};
  over->SetTransparent(true);
  const Picture before = Pixels(under.get());
  under->AlphaBlend(over.get(), 256, false);
  Picture expected = before;
  expected[1][2] = static_cast<COLORREF>(qxColorToColor(TqxColor{0, 0, 200}));
  EXPECT_EQ(Pixels(under.get()), expected);
}

TEST(QxBitmapEffects, WideRowsBlendAndInvertByteForByteAsNarrowOnes) {
  // Rows of 3 x 37 bytes: whole 16-byte blocks and a tail, every byte
  // value against many others, at the usual alphas and beyond them.
  for (Integer alpha : {0, 1, 127, 128, 255, 256, 300, -40}) {
    auto under = Blank(37, 3), over = Blank(37, 3);
    for (Integer y = 0; y < 3; ++y)
      for (Integer x = 0; x < 37; ++x) {
        auto* c = reinterpret_cast<Byte*>(&under->Pixels[y][x]);
        auto* s = reinterpret_cast<Byte*>(&over->Pixels[y][x]);
        for (Integer ch = 0; ch < 3; ++ch) {
          c[ch] = static_cast<Byte>((x * 3 + ch) * 7 + y * 91);
          s[ch] = static_cast<Byte>(255 - (x * 3 + ch) * 11 + y * 45);
        }
      }
    const Picture before = Pixels(under.get());
    auto inverted = Blank(37, 3);
    inverted->AlphaBlend(under.get(), 256, false);
    inverted->Invert();
    under->AlphaBlend(over.get(), alpha, false);
    for (Integer y = 0; y < 3; ++y)
      for (Integer i = 0; i < 3 * 37; ++i) {
        const Integer c = static_cast<Byte>(before[y][i / 3] >> (16 - 8 * (i % 3)));  // b, g, r
        const Integer s = reinterpret_cast<Byte*>(over->Pixels[y])[i];
        const Integer mixed = c + static_cast<Integer>(std::floor(alpha * (s - c) / 256.0));
        ASSERT_EQ(reinterpret_cast<Byte*>(under->Pixels[y])[i], static_cast<Byte>(mixed & 0xFF))
            << "alpha " << alpha << " row " << y << " byte " << i;
        ASSERT_EQ(reinterpret_cast<Byte*>(inverted->Pixels[y])[i], 255 - c) << "row " << y << " byte " << i;
      }
  }
}

TEST(QxBitmapEffects, WideRowsTakeEveryByteValueAsASinglePixelDoes) {
  // One row of 100 pixels holds every byte value; each pixel must become
  // what a lone pixel of the same colour becomes.
  struct Case {
    const char* Name;
    std::function<void(TqxBitmap*, Integer)> Effect;
  } cases[] = {
      {"Brightness", [](TqxBitmap* b, Integer a) { b->Brightness(a); }},
      {"Contrast", [](TqxBitmap* b, Integer a) { b->Contrast(a); }},
      {"Invert", [](TqxBitmap* b, Integer) { b->Invert(); }},
      {"ColorTint", [](TqxBitmap* b, Integer a) { b->ColorTint(a / 2, -(a / 2), a); }},
      {"Grayscale", [](TqxBitmap* b, Integer) { b->Grayscale(); }},
      {"Saturation", [](TqxBitmap* b, Integer a) { b->Saturation(a); }},
      {"Saturation, strong", [](TqxBitmap* b, Integer a) { b->Saturation(static_cast<Integer>(static_cast<Cardinal>(a) * 33u)); }},
  };
  for (const Case& c : cases)
    for (Integer amount : {kMin, -1000, -257, -256, -255, -128, -1, 0, 1, 127, 128, 255, 256, 257, 1000}) {
      auto wide = Blank(100, 1);
      auto* bytes = reinterpret_cast<Byte*>(wide->Pixels[0]);
      for (Integer i = 0; i < 300; ++i) bytes[i] = static_cast<Byte>(i * 101);
      c.Effect(wide.get(), amount);
      for (Integer x = 0; x < 100; ++x) {
        auto lone = Blank(1, 1);
        auto* alone = reinterpret_cast<Byte*>(lone->Pixels[0]);
        for (Integer ch = 0; ch < 3; ++ch) alone[ch] = static_cast<Byte>((3 * x + ch) * 101);
        c.Effect(lone.get(), amount);
        for (Integer ch = 0; ch < 3; ++ch)
          ASSERT_EQ(bytes[3 * x + ch], alone[ch]) << c.Name << "(" << amount << ") of pixel " << x << " channel " << ch;
      }
    }
}

TEST(QxBitmapEffects, AlphaBlendRefusesANilOrMismatchedBitmapAndStretchesOnRequest) {
  auto picture = Pattern(4, 3);
  const Picture before = Pixels(picture.get());
  EXPECT_THROW(picture->AlphaBlend(nullptr, 128, false), EInvalidOperation);
  auto small = Blank(2, 1);
  small->Fill(clRed);
  try {
    picture->AlphaBlend(small.get(), 128, false);
    ADD_FAILURE() << "a size mismatch blended";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message, u"In Alpha Blend, Blend Bitmap must be same dimensions as Current Bitmap");
  }
  EXPECT_EQ(Pixels(picture.get()), before);

  // Stretched, the red picture covers every pixel.
  picture->AlphaBlend(small.get(), 256, true);
  EXPECT_EQ(Pixels(picture.get()), Picture(3, std::vector<COLORREF>(4, 0x0000FF)));
  EXPECT_FALSE(small->Transparent());

  // A transparent one keeps its flag; its stretched copy is all key colour.
  picture = Pattern(4, 3);
  small->SetTransparent(true);
  picture->AlphaBlend(small.get(), 256, true);
  EXPECT_TRUE(small->Transparent());
  EXPECT_EQ(Pixels(picture.get()), before);
}

TEST(QxBitmapEffects, FlipsMirrorAndTwoFlipsRestore) {
  for (const TSize size : {TSize{3, 3}, TSize{4, 2}, TSize{1, 5}, TSize{5, 1}}) {
    auto b = Pattern(size.cx, size.cy);
    const Picture before = Pixels(b.get());
    b->Flip(true);
    for (Integer y = 0; y < size.cy; ++y)
      for (Integer x = 0; x < size.cx; ++x)
        EXPECT_EQ(qxColorToColor(b->Pixels[y][x]), static_cast<TColor>(before[y][size.cx - 1 - x]));
    b->Flip(true);
    EXPECT_EQ(Pixels(b.get()), before);
    b->Flip(false);
    for (Integer y = 0; y < size.cy; ++y)
      EXPECT_EQ(Pixels(b.get())[y], before[size.cy - 1 - y]) << size.cx << "x" << size.cy;
    b->Flip(false);
    EXPECT_EQ(Pixels(b.get()), before);
  }
}

TEST(QxBitmapEffects, BlurAndSharpenReadThePixelsAlreadyChanged) {
  // Blur(1) of 0, 40, 80: pixel 1 averages 20 (already blurred) and 80.
  auto b = GrayRow({0, 40, 80});
  b->Blur(1);
  EXPECT_EQ(Blues(b.get()), (std::vector<Byte>{20, 50, 65}));
  // A negative amount samples the same four pixels; 0 keeps the picture.
  b = GrayRow({0, 40, 80});
  b->Blur(-1);
  EXPECT_EQ(Blues(b.get()), (std::vector<Byte>{20, 50, 65}));
  b = GrayRow({0, 40, 80});
  b->Blur(0);
  EXPECT_EQ(Blues(b.get()), (std::vector<Byte>{0, 40, 80}));
  // A huge amount samples the edges.
  b = GrayRow({0, 40, 80});
  b->Blur(kMax);
  EXPECT_EQ(Blues(b.get()), (std::vector<Byte>{40, 60, 60}));

  // Sharpen(1): 2c - S / 8 truncated, clamped; pixel 2 reads the new 141
  // (with the old 100 it would be 86).
  b = GrayRow({0, 100, 90});
  b->Sharpen(1);
  EXPECT_EQ(Blues(b.get()), (std::vector<Byte>{0, 141, 70}));
  b = GrayRow({0, 100, 90});
  b->Sharpen(kMin);
  EXPECT_EQ(Blues(b.get()), (std::vector<Byte>{0, 141, 123}));

  // GaussianBlur(3) is Blur(3), Blur(2), Blur(1); 0 or less does nothing.
  auto gauss = Pattern(9, 7), steps = Pattern(9, 7);
  gauss->GaussianBlur(3);
  for (Integer a : {3, 2, 1}) steps->Blur(a);
  EXPECT_EQ(Pixels(gauss.get()), Pixels(steps.get()));
  auto untouched = Pattern(9, 7);
  const Picture before = Pixels(untouched.get());
  untouched->GaussianBlur(0);
  untouched->GaussianBlur(-4);
  EXPECT_EQ(Pixels(untouched.get()), before);
}

TEST(QxBitmapEffects, SpongeScattersByTheSeededGenerator) {
  auto b = Pattern(4, 3);
  RandSeed = 20261213;
  b->Sponge(3);
  const Picture expected = {{0xC86400, 0xC7640A, 0xC5641E, 0xC5651F},
                            {0xC7650B, 0xC7660C, 0xC56620, 0xC5651F},
                            {0xC7660C, 0xC7660C, 0xC66616, 0xC56620}};
  EXPECT_EQ(Pixels(b.get()), expected);
  EXPECT_EQ(RandSeed, -1627227127);  // three draws per pixel

  // Nothing scattered and nothing drawn for 0 or less.
  for (Integer amount : {0, -5, kMin}) {
    auto still = Pattern(4, 3);
    RandSeed = 7;
    still->Sponge(amount);
    EXPECT_EQ(Pixels(still.get()), Pixels(Pattern(4, 3).get())) << amount;
    EXPECT_EQ(RandSeed, 7) << amount;
  }
  // The widest amount draws from ranges up to 2^32 - 2 and stays inside.
  RandSeed = 99;
  b = Pattern(3, 3);
  b->Sponge(kMax);
}

TEST(QxBitmapEffects, EmbossComparesWithTheNextRowAndTheSavedBottomPixel) {
  auto b = Pattern(4, 3);
  b->Emboss();
  const Picture expected = {{0x807F7A, 0x807F7A, 0x807F7A, 0x7F7F7F},
                            {0x807F7A, 0x7F7F7F, 0x7F7F84, 0x7E7F89},
                            {0x807F7A, 0x7F7F7F, 0x7F7F84, 0x7E7F89}};
  EXPECT_EQ(Pixels(b.get()), expected);
  for (const TSize size : {TSize{1, 1}, TSize{1, 4}, TSize{4, 1}}) {
    auto small = Pattern(size.cx, size.cy);
    small->Emboss();
    EXPECT_EQ(Pixels(small.get()), Pixels(Pattern(size.cx, size.cy).get())) << size.cx << "x" << size.cy;
  }
}

TEST(QxBitmapEffects, RotateTurnsClockwiseAboutTheCentre) {
  auto b = Pattern(5, 4);
  b->Rotate(TPoint{-1, -1}, 0);
  EXPECT_EQ(Pixels(b.get()), Pixels(Pattern(5, 4).get()));

  b = Pattern(4, 4);
  b->Rotate(TPoint{-1, -1}, 90);
  const Picture quarter = {{0xC86703, 0xC86602, 0xC86501, 0xC86400},
                           {0xC7670D, 0xC7660C, 0xC7650B, 0xC7640A},
                           {0xC66717, 0xC66616, 0xC66515, 0xC66414},
                           {0xC56721, 0xC56620, 0xC5651F, 0xC5641E}};
  EXPECT_EQ(Pixels(b.get()), quarter);

  // 30 degrees about (1, 2): uncovered pixels take the top-left colour.
  b = Pattern(5, 4);
  b->Rotate(TPoint{1, 2}, 30);
  const Picture thirty = {{0xC86501, 0xC86400, 0xC7640A, 0xC86400, 0xC86400},
                          {0xC86602, 0xC7650B, 0xC7650B, 0xC66414, 0xC5641E},
                          {0xC7660C, 0xC7660C, 0xC66515, 0xC5651F, 0xC46428},
                          {0xC7670D, 0xC7660C, 0xC66616, 0xC56620, 0xC46529}};
  EXPECT_EQ(Pixels(b.get()), thirty);

  // A far centre leaves only the fill; a non-finite angle raises first.
  b = Pattern(5, 4);
  b->Rotate(TPoint{kMax, kMax}, 45);
  EXPECT_EQ(Pixels(b.get()), Picture(4, std::vector<COLORREF>(5, 0xC86400)));
  for (double angle : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    b = Pattern(5, 4);
    EXPECT_THROW(b->Rotate(TPoint{-1, -1}, angle), EInvalidOp);
    EXPECT_EQ(Pixels(b.get()), Pixels(Pattern(5, 4).get()));
  }
}

TEST(QxBitmapEffects, WaveShiftsRowsAndColumnsWithAndWithoutWrap) {
  auto b = Pattern(5, 4);
  b->Wave(1.5, 2, 2, false);
  const Picture plain = {{0xC86400, 0xC7650B, 0xC66616, 0xC56620, 0xC46529},
                         {0xC7650B, 0xC66616, 0xC56721, 0xC4672B, 0xFFFFFF},
                         {0xC66616, 0xC56721, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
                         {0xC66717, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}};
  EXPECT_EQ(Pixels(b.get()), plain);

  b = Pattern(5, 4);
  b->Wave(1.5, 2, -3, true);
  const Picture wrapped = {{0xC86400, 0xC7650B, 0xC66414, 0xC5641E, 0xC4662A},
                           {0xC5651F, 0xC86602, 0xC7650B, 0xC66515, 0xC56721},
                           {0xC7660C, 0xC66717, 0xC56620, 0xC86602, 0xC7640A},
                           {0xC7670D, 0xC66414, 0xC56721, 0xC86703, 0xC7650B}};
  EXPECT_EQ(Pixels(b.get()), wrapped);

  // A one-row picture wraps onto its row 0 whatever the column start.
  b = Pattern(3, 1);
  b->Wave(1, 1, 4, true);
  EXPECT_EQ(Pixels(b.get()), Pixels(Pattern(3, 1).get()));

  // Huge shifts wrap without overflowing and read inside the picture.
  b = Pattern(5, 4);
  b->Wave(0.001, 0.001, 1e18, true);
  b = Pattern(5, 4);
  b->Wave(0.001, 0.001, 1e18, false);

  // YDiv or XDiv 0: nothing. A ratio that cannot be rounded raises first.
  b = Pattern(5, 4);
  b->Wave(1, 0, 3, false);
  b->Wave(0, 1, 3, true);
  EXPECT_EQ(Pixels(b.get()), Pixels(Pattern(5, 4).get()));
  for (double ratio : {std::nan(""), HUGE_VAL, 1e300}) {
    EXPECT_THROW(b->Wave(1, 1, ratio, false), EInvalidOp) << ratio;
    EXPECT_EQ(Pixels(b.get()), Pixels(Pattern(5, 4).get())) << ratio;
  }
}

namespace {

struct Effect {
  const char* Name;
  std::function<void(TqxBitmap*, TSize)> Run;
};

std::vector<Effect> EveryEffect() {
  return {
      {"Blur", [](TqxBitmap* b, TSize) { b->Blur(2); }},
      {"Contrast", [](TqxBitmap* b, TSize) { b->Contrast(90); }},
      {"Emboss", [](TqxBitmap* b, TSize) { b->Emboss(); }},
      {"Flip across", [](TqxBitmap* b, TSize) { b->Flip(true); }},
      {"Flip over", [](TqxBitmap* b, TSize) { b->Flip(false); }},
      {"GaussianBlur", [](TqxBitmap* b, TSize) { b->GaussianBlur(3); }},
      {"Grayscale", [](TqxBitmap* b, TSize) { b->Grayscale(); }},
      {"Invert", [](TqxBitmap* b, TSize) { b->Invert(); }},
      {"Brightness", [](TqxBitmap* b, TSize) { b->Brightness(60); }},
      {"Mask", [](TqxBitmap* b, TSize) { b->Mask(TqxColor{200, 100, 0}); }},
      {"ChangeColor", [](TqxBitmap* b, TSize) { b->ChangeColor(TqxColor{200, 100, 0}, TqxColor{1, 2, 3}); }},
      {"ColorTint", [](TqxBitmap* b, TSize) { b->ColorTint(30, -30, 60); }},
      {"Colorize", [](TqxBitmap* b, TSize) { b->Colorize(300, 100, 200); }},
      {"Rotate", [](TqxBitmap* b, TSize) { b->Rotate(TPoint{-1, -1}, 30); }},
      {"Saturation", [](TqxBitmap* b, TSize) { b->Saturation(400); }},
      {"Sharpen", [](TqxBitmap* b, TSize) { b->Sharpen(1); }},
      {"Sponge", [](TqxBitmap* b, TSize) { b->Sponge(4); }},
      {"Wave", [](TqxBitmap* b, TSize) { b->Wave(2, 3, 2, false); }},
      {"Wave wrapped", [](TqxBitmap* b, TSize) { b->Wave(2, 3, -7, true); }},
      {"AlphaBlend", [](TqxBitmap* b, TSize size) {
         auto other = Pattern(size.cx, size.cy);
         other->Invert();
         b->AlphaBlend(other.get(), 100, false);
       }},
      {"AlphaBlend stretched", [](TqxBitmap* b, TSize) {
         auto other = Pattern(3, 2);
         b->AlphaBlend(other.get(), 100, true);
       }},
  };
}

class Counter : public TObject {
 public:
  int Changes = 0;
  void Changed(TObject*) { ++Changes; }
};

}  // namespace

TEST(QxBitmapEffects, EveryEffectStaysInsideTinyAndPaddedPicturesWithoutNotifying) {
  const TSize sizes[] = {{1, 1}, {1, 5}, {5, 1}, {2, 2}, {5, 3}, {7, 2}, {6, 4}};
  for (const Effect& effect : EveryEffect()) {
    for (const TSize size : sizes) {
      auto b = Pattern(size.cx, size.cy);
      // Padding bytes marked: an effect writing past a row's pixels shows.
      for (Integer y = 0; y < size.cy; ++y)
        std::memset(reinterpret_cast<Byte*>(b->Pixels[y]) + 3 * size.cx, 0xA5, static_cast<std::size_t>(b->Gap()));
      Counter counter;
      b->OnChange = TNotifyEvent(&counter, &Counter::Changed);
      RandSeed = 5;
      effect.Run(b.get(), size);
      EXPECT_EQ(counter.Changes, 0) << effect.Name;
      for (Integer y = 0; y < size.cy; ++y)
        for (Integer i = 0; i < b->Gap(); ++i)
          EXPECT_EQ(reinterpret_cast<Byte*>(b->Pixels[y])[3 * size.cx + i], 0xA5)
              << effect.Name << " " << size.cx << "x" << size.cy;
    }
    // An empty bitmap stays empty.
    Bitmap empty(Create<TqxBitmap>());
    effect.Run(empty.get(), TSize{});
    EXPECT_TRUE(empty->Empty()) << effect.Name;
  }
}

TEST(QxBitmapEffects, ASleepingBitmapIsWokenAndChangedLikeAnAwakeOne) {
  for (const Effect& effect : EveryEffect()) {
    auto awake = Pattern(6, 4), asleep = Pattern(6, 4);
    asleep->Sleep();
    ASSERT_TRUE(asleep->Sleeping());
    RandSeed = 11;
    effect.Run(awake.get(), TSize{6, 4});
    RandSeed = 11;
    effect.Run(asleep.get(), TSize{6, 4});
    EXPECT_FALSE(asleep->Sleeping()) << effect.Name;
    EXPECT_EQ(Pixels(asleep.get()), Pixels(awake.get())) << effect.Name;
  }
  // A sleeping blend bitmap is woken too.
  auto picture = Blank(2, 2), other = Blank(2, 2);
  other->Fill(clBlack);
  other->Sleep();
  picture->AlphaBlend(other.get(), 256, false);
  EXPECT_EQ(picture->Pixels[1][1], (TqxColor{0, 0, 0}));
}
