// The library bitmap's image effects. Each one works in place on the rows
// through the row table; see qxbitmap.h for what each promises.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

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

void TqxBitmap::Brightness(Integer Amount) {
  if (!PrepareEffect()) return;
  Table t;
  const Cardinal amount = Amount > 0 ? static_cast<Cardinal>(Amount) : 0u - static_cast<Cardinal>(Amount);
  for (Cardinal v = 0; v < 256; ++v) {
    const Int64 step = (Amount > 0 ? (255u - v) * amount : v * amount) >> 8;
    t[v] = Clamp255(Amount > 0 ? v + step : v - step);
  }
  ApplyTables(t.data(), t.data(), t.data());
}

void TqxBitmap::Contrast(Integer Amount) {
  if (!PrepareEffect()) return;
  Table t;
  for (Integer v = 0; v < 256; ++v) {
    const Int64 step = static_cast<Int64>(std::abs(128 - v)) * Amount / 256;
    t[static_cast<std::size_t>(v)] = Clamp255(v <= 126 ? v - step : v + step);
  }
  ApplyTables(t.data(), t.data(), t.data());
}

void TqxBitmap::ColorTint(Integer ra, Integer ga, Integer ba) {
  if (!PrepareEffect()) return;
  Table tb, tg, tr;
  for (Integer v = 0; v < 256; ++v) {
    const auto i = static_cast<std::size_t>(v);
    tb[i] = Clamp255(static_cast<Int64>(v) + ba);
    tg[i] = Clamp255(static_cast<Int64>(v) + ga);
    tr[i] = Clamp255(static_cast<Int64>(v) + ra);
  }
  ApplyTables(tb.data(), tg.data(), tr.data());
}

void TqxBitmap::Invert() {
  if (!PrepareEffect()) return;
  for (Integer y = 0; y < FHeight; ++y) {
    Byte* p = reinterpret_cast<Byte*>(Pixels[y]);
    for (Integer i = 0; i < 3 * FWidth; ++i) p[i] = static_cast<Byte>(255 - p[i]);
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
}  // namespace

void TqxBitmap::Grayscale() {
  if (!PrepareEffect()) return;
  const Table& third = Thirds();
  for (Integer y = 0; y < FHeight; ++y) {
    PqxLine row = Pixels[y];
    for (Integer x = 0; x < FWidth; ++x) {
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
  for (Integer y = 0; y < FHeight; ++y) {
    PqxLine row = Pixels[y];
    for (Integer x = 0; x < FWidth; ++x) {
      TqxColor& p = row[x];
      const Integer gray = third[p.b] + third[p.g] + third[p.r];
      const Integer base = gray - s[static_cast<std::size_t>(gray)];
      p.b = Clamp255(base + s[p.b]);
      p.g = Clamp255(base + s[p.g]);
      p.r = Clamp255(base + s[p.r]);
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
  std::unique_ptr<TqxBitmap, void (*)(TObject*)> stretched(nullptr, [](TObject* o) { o->Free(); });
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
    PqxLine row = Pixels[y];
    const PqxLine from = source->Pixels[y];
    for (Integer x = 0; x < FWidth; ++x) {
      const TqxColor s = from[x];
      if (keyed && SameColor(s, key)) continue;
      TqxColor& c = row[x];
      c.b = static_cast<Byte>(c.b + mix[s.b - c.b]);
      c.g = static_cast<Byte>(c.g + mix[s.g - c.g]);
      c.r = static_cast<Byte>(c.r + mix[s.r - c.r]);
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
  for (Integer y = 0; y < FHeight / 2; ++y) {
    Byte* top = reinterpret_cast<Byte*>(Pixels[y]);
    std::swap_ranges(top, top + FRowInc, reinterpret_cast<Byte*>(Pixels[FHeight - 1 - y]));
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
    const PqxLine up = Pixels[std::max(y - a, 0)];
    const PqxLine down = Pixels[std::min(y + a, bottom)];
    PqxLine row = Pixels[y];
    for (Integer x = 0; x < FWidth; ++x) {
      const Integer x0 = std::max(x - a, 0), x1 = std::min(x + a, right);
      Integer sb = 0, sg = 0, sr = 0;
      for (const TqxColor& n : {up[x0], up[x], up[x1], row[x0], row[x1], down[x0], down[x], down[x1]}) {
        sb += n.b;
        sg += n.g;
        sr += n.r;
      }
      TqxColor& p = row[x];
      p = TqxColor{sharp(p.b, sb), sharp(p.g, sg), sharp(p.r, sr)};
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
      const Int64 sx = (Round(static_cast<double>(tx) * c - tys) - 1) / 2 + cx;
      const Int64 sy = (Round(static_cast<double>(tx) * s + tyc) - 1) / 2 + cy;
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
