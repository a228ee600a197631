// The library bitmap's image effects. Each one works in place on the rows
// through the row table; see qxbitmap.h for what each promises.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/Exceptions.h"
#include "platform/core/SysRoutines.h"
#include "source/windows/grid/qxbitmap.h"

namespace {

using Table = std::array<Byte, 256>;

Byte Clamp255(Int64 v) { return static_cast<Byte>(v < 0 ? 0 : v > 255 ? 255 : v); }

Integer ClampTo(Int64 v, Integer lo, Integer hi) {
  return static_cast<Integer>(v < lo ? lo : v > hi ? hi : v);
}

bool SameColor(const TqxColor& a, const TqxColor& b) { return a.b == b.b && a.g == b.g && a.r == b.r; }

// |Amount| limited to the larger side: every coordinate Amount away clamps
// to the same edge pixel for any larger amount, so nothing changes and no
// coordinate can overflow.
Integer Reach(Integer Amount, Integer W, Integer H) {
  const Int64 a = Amount < 0 ? -static_cast<Int64>(Amount) : Amount;
  return static_cast<Integer>(std::min<Int64>(a, std::max(W, H)));
}

// 0 <= result < Range for a range of up to 2^32 - 1, with the run-time's
// generator (whose ranges are read as unsigned 32-bit values).
Int64 RandomBelow(Cardinal Range) {
  return static_cast<Cardinal>(Random(static_cast<Integer>(Range)));
}

// Round with halves to even, as the platform's Round, for |v| below 2^51
// (Rotate's products stay below 2^35): adding and taking away 1.5 * 2^52
// leaves no fraction bits, and the default rounding mode rounds halves to
// even (strict floating point, which the build keeps, never folds the two
// steps away). Inline, where Round's checks and library call per pixel would
// double Rotate's time.
Int64 RoundEven(double v) {
  constexpr double kShift = 6755399441055744.0;
  return static_cast<Int64>((v + kShift) - kShift);
}

// c + floor(Alpha * (s - c) / 256) for the leading 16-byte blocks of a row,
// Alpha 0..256, where every result is between c and s; answers the bytes
// done (the rest go through the table). Sixteen bytes a step: the table's
// dependent loads are most of a blend's time.
Integer BlendBytes(Byte* Row, const Byte* From, Integer Count, Integer Alpha) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_set1_epi16(static_cast<short>(Alpha));
  auto half = [&](__m128i c, __m128i s) {
    const __m128i d = _mm_sub_epi16(s, c);
    const __m128i lo = _mm_mullo_epi16(d, alpha), hi = _mm_mulhi_epi16(d, alpha);
    const __m128i t = _mm_packs_epi32(_mm_srai_epi32(_mm_unpacklo_epi16(lo, hi), 8),
                                      _mm_srai_epi32(_mm_unpackhi_epi16(lo, hi), 8));
    return _mm_add_epi16(c, t);
  };
  Integer i = 0;
  for (; i + 16 <= Count; i += 16) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Row + i));
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From + i));
    const __m128i low = half(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(s, zero));
    const __m128i high = half(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(s, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Row + i), _mm_packus_epi16(low, high));
  }
  return i;
#else
  (void)Row, (void)From, (void)Count, (void)Alpha;
  return 0;
#endif
}

#if defined(__SSE2__)
// Maps the leading 16-byte blocks of Count bytes through F, which takes
// eight byte values widened to 16 bits and answers their results, clamped
// to 0..255 on the way back; answers the bytes done.
template <class F>
Integer MapBytes(Byte* Bytes, Integer Count, F f) {
  const __m128i zero = _mm_setzero_si128();
  Integer i = 0;
  for (; i + 16 <= Count; i += 16) {
    auto* block = reinterpret_cast<__m128i*>(Bytes + i);
    const __m128i v = _mm_loadu_si128(block);
    _mm_storeu_si128(block, _mm_packus_epi16(f(_mm_unpacklo_epi8(v, zero)), f(_mm_unpackhi_epi8(v, zero))));
  }
  return i;
}
#endif

// Floor of Value / 256 for either sign.
Int64 FloorDiv256(Int64 Value) { return Value >= 0 ? Value / 256 : -((-Value + 255) / 256); }

// A wave's row shift reduced to (-2W, 2W) without changing which column a
// shifted pixel reads for any column 0..W-1: Wrap maps d >= W to d mod W
// and d < 0 to W - 1 - ((-d) mod W); without Wrap d outside 0..W-1 reads
// nothing.
Int64 ReduceShift(Int64 s, Integer W, bool Wrap) {
  if (!Wrap) return std::clamp<Int64>(s, -W, W);
  if (s >= W) return W + s % W;
  if (s <= -W) return -(W + static_cast<Int64>((0ULL - static_cast<UInt64>(s)) % static_cast<UInt64>(W)));
  return s;
}

Integer WrapColumn(Int64 d, Integer W) {
  if (d >= 0) return static_cast<Integer>(d < W ? d : d % W);
  return W - 1 - static_cast<Integer>((-d) % W);
}

// The row a wave's column starts reading at. Without Wrap it is limited to
// -H..H (every start beyond reads nothing); with Wrap a negative start
// becomes H - 1 - ((-v) mod H) and one of H or more v mod (H - 1), or row 0
// for a one-row picture, where that rule would divide by zero.
Int64 StartRow(Int64 v, Integer H, bool Wrap) {
  if (!Wrap) return std::clamp<Int64>(v, -H, H);
  if (v < 0) return H - 1 - static_cast<Int64>((0ULL - static_cast<UInt64>(v)) % static_cast<UInt64>(H));
  if (v >= H) return H == 1 ? 0 : v % (H - 1);
  return v;
}

}  // namespace

bool TqxBitmap::PrepareEffect() {
  if (Sleeping()) Wake();
  return !Empty() && FWidth > 0 && FHeight > 0;
}

void TqxBitmap::CopyRows(const Byte* Image) {
  for (Integer y = 0; y < FHeight; ++y)
    std::memcpy(Pixels[y], Image + static_cast<std::ptrdiff_t>(y) * FRowInc, static_cast<std::size_t>(3 * FWidth));
}

void TqxBitmap::ApplyTables(const Byte* tb, const Byte* tg, const Byte* tr) {
  for (Integer y = 0; y < FHeight; ++y) {
    PqxLine row = Pixels[y];
    for (Integer x = 0; x < FWidth; ++x) {
      TqxColor& p = row[x];
      p.b = tb[p.b];
      p.g = tg[p.g];
      p.r = tr[p.r];
    }
  }
}

// ---- Table effects --------------------------------------------------------------------------------

void TqxBitmap::ApplyTable(const Byte* t, bool Wide, const std::function<Integer(Byte*, Integer)>& Blocks) {
  for (Integer y = 0; y < FHeight; ++y) {
    Byte* p = reinterpret_cast<Byte*>(Pixels[y]);
    // Amounts of the usual range go sixteen bytes a step by the same
    // arithmetic (every product fits 16 bits); the rest of a row, and other
    // amounts, through the table.
    const Integer done = Wide ? Blocks(p, 3 * FWidth) : 0;
    for (Integer i = done; i < 3 * FWidth; ++i) p[i] = t[p[i]];
  }
}

void TqxBitmap::Brightness(Integer Amount) {
  if (!PrepareEffect()) return;
  Table t;
  const Cardinal amount = Amount > 0 ? static_cast<Cardinal>(Amount) : 0u - static_cast<Cardinal>(Amount);
  for (Cardinal v = 0; v < 256; ++v) {
    const Int64 step = (Amount > 0 ? (255u - v) * amount : v * amount) >> 8;
    t[v] = Clamp255(Amount > 0 ? v + step : v - step);
  }
#if defined(__SSE2__)
  const __m128i a = _mm_set1_epi16(static_cast<short>(amount)), full = _mm_set1_epi16(255);
  ApplyTable(t.data(), amount <= 256, [&](Byte* p, Integer n) {
    return Amount > 0 ? MapBytes(p, n, [&](__m128i v) {
      return _mm_add_epi16(v, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(full, v), a), 8));
    })
                      : MapBytes(p, n, [&](__m128i v) { return _mm_sub_epi16(v, _mm_srli_epi16(_mm_mullo_epi16(v, a), 8)); });
  });
#else
  ApplyTable(t.data(), false, {});
#endif
}

void TqxBitmap::Contrast(Integer Amount) {
  if (!PrepareEffect()) return;
  Table t;
  for (Integer v = 0; v < 256; ++v) {
    const Int64 step = static_cast<Int64>(std::abs(128 - v)) * Amount / 256;
    t[static_cast<std::size_t>(v)] = Clamp255(v <= 126 ? v - step : v + step);
  }
#if defined(__SSE2__)
  // step = sign(Amount) * ((|128 - v| * |Amount|) shr 8), which is the
  // truncating division; values up to 126 move the other way.
  const Integer magnitude = Amount < 0 ? -static_cast<Int64>(Amount) > 256 ? 257 : -Amount : Amount;
  const __m128i a = _mm_set1_epi16(static_cast<short>(magnitude)), middle = _mm_set1_epi16(128),
                below = _mm_set1_epi16(127);
  const __m128i flip = Amount < 0 ? _mm_set1_epi16(-1) : _mm_setzero_si128();
  ApplyTable(t.data(), magnitude <= 256, [&](Byte* p, Integer n) {
    return MapBytes(p, n, [&](__m128i v) {
      const __m128i distance = _mm_max_epi16(_mm_sub_epi16(middle, v), _mm_sub_epi16(v, middle));
      const __m128i step = _mm_srli_epi16(_mm_mullo_epi16(distance, a), 8);
      const __m128i down = _mm_xor_si128(_mm_cmpgt_epi16(below, v), flip);
      return _mm_add_epi16(v, _mm_sub_epi16(_mm_xor_si128(step, down), down));  // +-step
    });
  });
#else
  ApplyTable(t.data(), false, {});
#endif
}

void TqxBitmap::ColorTint(Integer ra, Integer ga, Integer ba) {
  if (!PrepareEffect()) return;
#if defined(__SSE2__)
  // Saturating byte additions and subtractions, 48 bytes (16 pixels) a
  // step; an amount beyond 255 either way saturates just as 255 does.
  Byte up[48], down[48];
  const Integer amounts[3] = {ba, ga, ra};
  for (Integer i = 0; i < 48; ++i) {
    const Integer a = std::clamp(amounts[i % 3], -255, 255);
    up[i] = static_cast<Byte>(std::max(a, 0));
    down[i] = static_cast<Byte>(std::max(-a, 0));
  }
  __m128i add[3], sub[3];
  for (int k = 0; k < 3; ++k) {
    add[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + 16 * k));
    sub[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(down + 16 * k));
  }
  for (Integer y = 0; y < FHeight; ++y) {
    Byte* p = reinterpret_cast<Byte*>(Pixels[y]);
    Integer i = 0;
    for (; i + 48 <= 3 * FWidth; i += 48)
      for (int k = 0; k < 3; ++k) {
        auto* block = reinterpret_cast<__m128i*>(p + i + 16 * k);
        _mm_storeu_si128(block, _mm_subs_epu8(_mm_adds_epu8(_mm_loadu_si128(block), add[k]), sub[k]));
      }
    for (; i < 3 * FWidth; ++i) p[i] = static_cast<Byte>(std::clamp(p[i] + up[i % 3] - down[i % 3], 0, 255));
  }
#else
  Table tb, tg, tr;
  for (Integer v = 0; v < 256; ++v) {
    const auto i = static_cast<std::size_t>(v);
    tb[i] = Clamp255(static_cast<Int64>(v) + ba);
    tg[i] = Clamp255(static_cast<Int64>(v) + ga);
    tr[i] = Clamp255(static_cast<Int64>(v) + ra);
  }
  ApplyTables(tb.data(), tg.data(), tr.data());
#endif
}

void TqxBitmap::Invert() {
  if (!PrepareEffect()) return;
  for (Integer y = 0; y < FHeight; ++y) {
    Byte* p = reinterpret_cast<Byte*>(Pixels[y]);
    Integer i = 0;
#if defined(__SSE2__)
    const __m128i ones = _mm_set1_epi8(static_cast<char>(0xFF));
    for (; i + 16 <= 3 * FWidth; i += 16) {
      auto* block = reinterpret_cast<__m128i*>(p + i);
      _mm_storeu_si128(block, _mm_xor_si128(_mm_loadu_si128(block), ones));
    }
#endif
    for (; i < 3 * FWidth; ++i) p[i] = static_cast<Byte>(255 - p[i]);
  }
}

// ---- Gray-based effects -------------------------------------------------------------------------

namespace {
// v div 3 for every byte value, so gray(P) is three look-ups.
const Table& Thirds() {
  static const Table t = [] {
    Table r;
    for (std::size_t v = 0; v < 256; ++v) r[v] = static_cast<Byte>(v / 3);
    return r;
  }();
  return t;
}

#if defined(__SSE2__)
// Sixteen pixels (48 bytes, three blocks) at a time: each pixel's gray,
// b div 3 + g div 3 + r div 3, in all three of its bytes. v div 3 is
// (v * 21846) shr 16 for every byte value; the three thirds of a pixel are
// added by shifting the byte stream one and two places, and the sum at the
// pixel's first byte is copied to the other two the same way.
struct GrayBlocks {
  __m128i first[3];  // the bytes that start a pixel in each block
  GrayBlocks() {
    alignas(16) Byte mask[48];
    for (int i = 0; i < 48; ++i) mask[i] = i % 3 == 0 ? 0xFF : 0;
    for (int k = 0; k < 3; ++k) first[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(mask + 16 * k));
  }
  void operator()(const __m128i v[3], __m128i gray[3]) const {
    const __m128i zero = _mm_setzero_si128(), third = _mm_set1_epi16(21846);
    __m128i d[3], sum[3];
    for (int k = 0; k < 3; ++k)
      d[k] = _mm_packus_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(v[k], zero), third),
                              _mm_mulhi_epu16(_mm_unpackhi_epi8(v[k], zero), third));
    for (int k = 0; k < 3; ++k) {
      const __m128i next = k < 2 ? d[k + 1] : zero;
      const __m128i one = _mm_or_si128(_mm_srli_si128(d[k], 1), _mm_slli_si128(next, 15));
      const __m128i two = _mm_or_si128(_mm_srli_si128(d[k], 2), _mm_slli_si128(next, 14));
      sum[k] = _mm_and_si128(_mm_add_epi8(_mm_add_epi8(d[k], one), two), first[k]);
    }
    for (int k = 0; k < 3; ++k) {
      const __m128i before = k > 0 ? sum[k - 1] : zero;
      const __m128i one = _mm_or_si128(_mm_slli_si128(sum[k], 1), _mm_srli_si128(before, 15));
      const __m128i two = _mm_or_si128(_mm_slli_si128(sum[k], 2), _mm_srli_si128(before, 14));
      gray[k] = _mm_or_si128(_mm_or_si128(sum[k], one), two);
    }
  }
};

// Runs F over the leading 16-pixel runs of a row of Count bytes with the
// blocks and their grays; answers the bytes done.
template <class F>
Integer GrayRuns(Byte* Row, Integer Count, F f) {
  static const GrayBlocks grays;
  Integer i = 0;
  for (; i + 48 <= Count; i += 48) {
    auto* block = reinterpret_cast<__m128i*>(Row + i);
    __m128i v[3], gray[3];
    for (int k = 0; k < 3; ++k) v[k] = _mm_loadu_si128(block + k);
    grays(v, gray);
    for (int k = 0; k < 3; ++k) _mm_storeu_si128(block + k, f(v[k], gray[k]));
  }
  return i;
}
#endif
}  // namespace

void TqxBitmap::Grayscale() {
  if (!PrepareEffect()) return;
  const Table& third = Thirds();
  for (Integer y = 0; y < FHeight; ++y) {
    PqxLine row = Pixels[y];
    Integer x = 0;
#if defined(__SSE2__)
    x = GrayRuns(reinterpret_cast<Byte*>(row), 3 * FWidth, [](__m128i, __m128i gray) { return gray; }) / 3;
#endif
    for (; x < FWidth; ++x) {
      TqxColor& p = row[x];
      const Byte gray = static_cast<Byte>(third[p.b] + third[p.g] + third[p.r]);
      p = TqxColor{gray, gray, gray};
    }
  }
}

void TqxBitmap::Saturation(Integer Amount) {
  if (!PrepareEffect()) return;
  std::array<Integer, 256> s;
  for (Cardinal v = 0; v < 256; ++v) s[v] = static_cast<Integer>(((v * static_cast<Cardinal>(Amount)) >> 8) & 0xFFFFu);
  const Table& third = Thirds();
#if defined(__SSE2__)
  // S(v) = (v * Amount) shr 8 in 16-bit lanes from the high and low halves
  // of the product; for amounts 0..32896 every S fits a signed lane and the
  // saturating addition clamps only sums that end above 255 anyway.
  const bool wide = Amount >= 0 && Amount <= 32896;
  const __m128i amount = _mm_set1_epi16(static_cast<short>(wide ? Amount : 0)), zero = _mm_setzero_si128();
  auto s16 = [&](__m128i x) {
    return _mm_or_si128(_mm_slli_epi16(_mm_mulhi_epu16(x, amount), 8), _mm_srli_epi16(_mm_mullo_epi16(x, amount), 8));
  };
  auto half = [&](__m128i v, __m128i gray) { return _mm_adds_epi16(_mm_sub_epi16(gray, s16(gray)), s16(v)); };
  auto saturate = [&](__m128i v, __m128i gray) {
    return _mm_packus_epi16(half(_mm_unpacklo_epi8(v, zero), _mm_unpacklo_epi8(gray, zero)),
                            half(_mm_unpackhi_epi8(v, zero), _mm_unpackhi_epi8(gray, zero)));
  };
#endif
  for (Integer y = 0; y < FHeight; ++y) {
    PqxLine row = Pixels[y];
    Integer x = 0;
#if defined(__SSE2__)
    if (wide) x = GrayRuns(reinterpret_cast<Byte*>(row), 3 * FWidth, saturate) / 3;
#endif
    for (; x < FWidth; ++x) {
      // Read, computed and written whole: a byte store in between would make
      // the compiler load the tables again.
      const TqxColor p = row[x];
      const Integer gray = third[p.b] + third[p.g] + third[p.r];
      const Integer base = gray - s[static_cast<std::size_t>(gray)];
      auto clamp = [](Integer v) { return static_cast<Byte>(std::clamp(v, 0, 255)); };
      row[x] = TqxColor{clamp(base + s[p.b]), clamp(base + s[p.g]), clamp(base + s[p.r])};
    }
  }
}

// ---- Colour replacement -------------------------------------------------------------------------

void TqxBitmap::ChangeColor(TqxColor OldColor, TqxColor NewColor) {
  if (!PrepareEffect()) return;
  for (Integer y = 0; y < FHeight; ++y) {
    PqxLine row = Pixels[y];
    for (Integer x = 0; x < FWidth; ++x)
      if (SameColor(row[x], OldColor)) row[x] = NewColor;
  }
}

// ---- Alpha blending -----------------------------------------------------------------------------

void TqxBitmap::AlphaBlend(TqxBitmap* Bitmap, Integer Alpha, bool Stretch) {
  if (!Bitmap) throw EInvalidOperation(u"In Alpha Blend, Blend Bitmap must be assigned");
  if (!PrepareEffect()) return;
  if (Bitmap->Sleeping()) Bitmap->Wake();
  TqxBitmap* source = Bitmap;
  TFreePtr<TqxBitmap> stretched(nullptr);
  if (Bitmap->Width() != FWidth || Bitmap->Height() != FHeight) {
    if (!Stretch)
      throw EInvalidOperation(u"In Alpha Blend, Blend Bitmap must be same dimensions as Current Bitmap");
    stretched.reset(Create<TqxBitmap>());
    stretched->LoadBlank(FWidth, FHeight);
    // Drawn opaque, so the copy keeps every pixel; the copy then blends with
    // the flag the caller set.
    const bool transparent = Bitmap->Transparent();
    Bitmap->SetTransparent(false);
    try {
      stretched->Canvas()->StretchDraw(TRect{0, 0, FWidth, FHeight}, Bitmap);
    } catch (...) {
      Bitmap->SetTransparent(transparent);
      throw;
    }
    Bitmap->SetTransparent(transparent);
    stretched->SetTransparent(transparent);
    source = stretched.get();
  }
  // T(d) for d = -255..255, kept to its low byte: (c + T) mod 256 needs no
  // more.
  std::array<Byte, 511> t;
  for (Integer d = -255; d <= 255; ++d)
    t[static_cast<std::size_t>(d + 255)] = static_cast<Byte>(static_cast<UInt64>(FloorDiv256(static_cast<Int64>(Alpha) * d)));
  const Byte* mix = t.data() + 255;
  const bool keyed = source->Transparent();
  const TqxColor key = source->Pixels[0][0];
  for (Integer y = 0; y < FHeight; ++y) {
    Byte* row = reinterpret_cast<Byte*>(Pixels[y]);
    const Byte* from = reinterpret_cast<const Byte*>(source->Pixels[y]);
    if (!keyed) {
      const Integer done = Alpha >= 0 && Alpha <= 256 ? BlendBytes(row, from, 3 * FWidth, Alpha) : 0;
      for (Integer i = done; i < 3 * FWidth; ++i) row[i] = static_cast<Byte>(row[i] + mix[from[i] - row[i]]);
      continue;
    }
    for (Integer i = 0; i < 3 * FWidth; i += 3) {
      if (from[i] == key.b && from[i + 1] == key.g && from[i + 2] == key.r) continue;
      for (Integer ch = i; ch < i + 3; ++ch) row[ch] = static_cast<Byte>(row[ch] + mix[from[ch] - row[ch]]);
    }
  }
}

// ---- Mirroring -----------------------------------------------------------------------------------

void TqxBitmap::Flip(bool Horizontal) {
  if (!PrepareEffect()) return;
  if (Horizontal) {
    for (Integer y = 0; y < FHeight; ++y) std::reverse(Pixels[y], Pixels[y] + FWidth);
    return;
  }
  // Rows exchanged through a block on the stack, a few kilobytes at a time.
  Byte block[4096];
  for (Integer y = 0; y < FHeight / 2; ++y) {
    Byte* top = reinterpret_cast<Byte*>(Pixels[y]);
    Byte* bottom = reinterpret_cast<Byte*>(Pixels[FHeight - 1 - y]);
    for (Integer done = 0; done < FRowInc; done += static_cast<Integer>(sizeof block)) {
      const auto n = static_cast<std::size_t>(std::min<Integer>(sizeof block, FRowInc - done));
      std::memcpy(block, top + done, n);
      std::memcpy(top + done, bottom + done, n);
      std::memcpy(bottom + done, block, n);
    }
  }
}

// ---- Neighbourhood effects ----------------------------------------------------------------------

void TqxBitmap::Blur(Integer Amount) {
  if (!PrepareEffect()) return;
  const Integer a = Reach(Amount, FWidth, FHeight);
  if (a == 0) return;  // all four samples are the pixel itself
  const Integer right = FWidth - 1, bottom = FHeight - 1;
  for (Integer y = 0; y < FHeight; ++y) {
    const PqxLine up = Pixels[std::max(y - a, 0)];
    const PqxLine down = Pixels[std::min(y + a, bottom)];
    PqxLine row = Pixels[y];
    for (Integer x = 0; x < FWidth; ++x) {
      const Integer x0 = std::max(x - a, 0), x1 = std::min(x + a, right);
      const TqxColor p1 = down[x1], p2 = up[x1], p3 = down[x0], p4 = up[x0];
      row[x] = TqxColor{static_cast<Byte>((p1.b + p2.b + p3.b + p4.b) >> 2),
                        static_cast<Byte>((p1.g + p2.g + p3.g + p4.g) >> 2),
                        static_cast<Byte>((p1.r + p2.r + p3.r + p4.r) >> 2)};
    }
  }
}

void TqxBitmap::GaussianBlur(Integer Amount) {
  for (Integer a = Amount; a >= 1; --a) Blur(a);
}

void TqxBitmap::Sharpen(Integer Amount) {
  if (!PrepareEffect()) return;
  const Integer a = Reach(Amount, FWidth, FHeight);
  if (a == 0) return;  // 2c - 8c / 8 is c
  const Integer right = FWidth - 1, bottom = FHeight - 1;
  auto sharp = [](Integer c, Integer s) { return Clamp255((256 * c - 16 * s) / 128); };
  for (Integer y = 0; y < FHeight; ++y) {
    const Byte* up = reinterpret_cast<const Byte*>(Pixels[std::max(y - a, 0)]);
    const Byte* down = reinterpret_cast<const Byte*>(Pixels[std::min(y + a, bottom)]);
    Byte* row = reinterpret_cast<Byte*>(Pixels[y]);
    for (Integer x = 0; x < FWidth; ++x) {
      const Integer l = 3 * std::max(x - a, 0), m = 3 * x, r = 3 * std::min(x + a, right);
      Integer sum[3];
      for (int ch = 0; ch < 3; ++ch)
        sum[ch] = up[l + ch] + up[m + ch] + up[r + ch] + row[l + ch] + row[r + ch] + down[l + ch] + down[m + ch] +
                  down[r + ch];
      for (int ch = 0; ch < 3; ++ch) row[m + ch] = sharp(row[m + ch], sum[ch]);
    }
  }
}

void TqxBitmap::Sponge(Integer Amount) {
  if (Amount <= 0 || !PrepareEffect()) return;
  const Integer right = FWidth - 1, bottom = FHeight - 1;
  for (Integer y = 0; y < FHeight; ++y) {
    PqxLine row = Pixels[y];
    for (Integer x = 0; x < FWidth; ++x) {
      const Int64 b = Random(Amount);
      const Cardinal range = static_cast<Cardinal>(2 * b);
      const Integer sx = ClampTo(x + b - RandomBelow(range), 0, right);
      const Integer sy = ClampTo(y + b - RandomBelow(range), 0, bottom);
      row[x] = Pixels[sy][sx];
    }
  }
}

void TqxBitmap::Emboss() {
  if (!PrepareEffect() || FWidth < 2 || FHeight < 2) return;
  // The last two rows both look at pixel 1 of the bottom row as it was.
  const TqxColor kept = Pixels[FHeight - 1][1];
  auto relief = [](const TqxColor& c, const TqxColor& n) {
    return TqxColor{static_cast<Byte>((255 - n.b + c.b) >> 1), static_cast<Byte>((255 - n.g + c.g) >> 1),
                    static_cast<Byte>((255 - n.r + c.r) >> 1)};
  };
  const Integer right = FWidth - 1;
  for (Integer y = 0; y + 2 < FHeight; ++y) {
    PqxLine row = Pixels[y];
    const PqxLine next = Pixels[y + 1];
    for (Integer x = 0; x < FWidth; ++x) row[x] = relief(row[x], next[std::min(x + 1, right)]);
  }
  for (Integer y = FHeight - 2; y < FHeight; ++y) {
    PqxLine row = Pixels[y];
    for (Integer x = 0; x < FWidth; ++x) row[x] = relief(row[x], kept);
  }
}

// ---- Geometric effects ---------------------------------------------------------------------------

void TqxBitmap::Rotate(TPoint Center, Extended Angle) {
  if (!std::isfinite(Angle)) throw EInvalidOp(u"Invalid floating point operation");
  if (!PrepareEffect()) return;
  const Int64 cx = Center.X < 0 ? FWidth / 2 : Center.X;
  const Int64 cy = Center.Y < 0 ? FHeight / 2 : Center.Y;
  // The angle is turned into radians in extended precision; sine and cosine
  // are then held as doubles.
  const long double theta = -static_cast<long double>(Angle) * 3.1415926535897932385L / 180.0L;
  const double s = static_cast<double>(std::sin(theta));
  const double c = static_cast<double>(std::cos(theta));
  const TqxColor fill = Pixels[0][0];
  auto image = std::make_unique<Byte[]>(static_cast<std::size_t>(FSize));
  for (Integer y = 0; y < FHeight; ++y) {
    const Int64 ty = 2 * (y - cy) + 1;
    const double tyc = static_cast<double>(ty) * c, tys = static_cast<double>(ty) * s;
    auto* out = reinterpret_cast<PqxLine>(image.get() + static_cast<std::ptrdiff_t>(y) * FRowInc);
    for (Integer x = 0; x < FWidth; ++x) {
      const Int64 tx = 2 * (x - cx) + 1;
      const Int64 sx = (RoundEven(static_cast<double>(tx) * c - tys) - 1) / 2 + cx;
      const Int64 sy = (RoundEven(static_cast<double>(tx) * s + tyc) - 1) / 2 + cy;
      out[x] = sx >= 0 && sx < FWidth && sy >= 0 && sy < FHeight ? Pixels[sy][sx] : fill;
    }
  }
  CopyRows(image.get());
}

void TqxBitmap::Wave(Extended XDiv, Extended YDiv, Extended RatioVal, bool Wrap) {
  if (XDiv == 0 || YDiv == 0) return;
  if (!PrepareEffect()) return;
  // Every shift is computed before a pixel changes, so a value that cannot
  // be rounded raises with the picture untouched.
  std::vector<Int64> shift(static_cast<std::size_t>(FHeight)), start(static_cast<std::size_t>(FWidth));
  for (Integer j = 0; j < FHeight; ++j)
    shift[static_cast<std::size_t>(j)] = ReduceShift(Round(RatioVal * std::sin(j / YDiv)), FWidth, Wrap);
  for (Integer a = 0; a < FWidth; ++a)
    start[static_cast<std::size_t>(a)] = StartRow(Round(RatioVal * std::sin(a / XDiv)), FHeight, Wrap);
  auto image = std::make_unique<Byte[]>(static_cast<std::size_t>(FSize));
  static constexpr TqxColor kWhite{255, 255, 255};
  // Row by row: destination pixel (a, j) reads source row start[a] + j
  // (wrapping with Wrap), column shift[j] + a.
  for (Integer j = 0; j < FHeight; ++j) {
    const Int64 s = shift[static_cast<std::size_t>(j)];
    auto* out = reinterpret_cast<PqxLine>(image.get() + static_cast<std::ptrdiff_t>(j) * FRowInc);
    for (Integer a = 0; a < FWidth; ++a) {
      Int64 row = start[static_cast<std::size_t>(a)] + j;
      const Int64 d = s + a;
      if (Wrap) {
        if (row >= FHeight) row -= FHeight;
        out[a] = Pixels[row][WrapColumn(d, FWidth)];
      } else {
        out[a] = row >= 0 && row < FHeight && d >= 0 && d < FWidth ? Pixels[row][d] : kWhite;
      }
    }
  }
  CopyRows(image.get());
}
