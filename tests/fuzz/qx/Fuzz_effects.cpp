// The library bitmap's effects in any order over pictures of any small size
// with any parameters (32-bit amounts at their limits, NaN and infinite
// angles and ratios): no effect writes outside its rows or into their
// padding, an effect that raises leaves the picture as it was, and only the
// errors each effect promises are raised.
#include <cstring>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/SysRoutines.h"
#include "source/windows/grid/qxbitmap.h"
#include "tests/fuzz/render/FuzzText.h"

using fuzz::Check;

namespace {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool More() const { return pos_ < size_; }
  std::uint8_t Byte8() { return pos_ < size_ ? data_[pos_++] : 0; }
  Integer Int32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte8()) << (8 * i);
    return static_cast<Integer>(v);
  }
  double Real() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(Byte8()) << (8 * i);
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

std::vector<Byte> Snapshot(TqxBitmap* b) {
  const auto* bits = static_cast<const Byte*>(b->Bits());
  return bits ? std::vector<Byte>(bits, bits + b->Size()) : std::vector<Byte>{};
}

void MarkPadding(TqxBitmap* b) {
  for (Integer y = 0; y < b->Height(); ++y)
    std::memset(reinterpret_cast<Byte*>(b->Pixels[y]) + 3 * b->Width(), 0xA5, static_cast<std::size_t>(b->Gap()));
}

bool PaddingKept(TqxBitmap* b) {
  for (Integer y = 0; y < b->Height(); ++y)
    for (Integer i = 0; i < b->Gap(); ++i)
      if (reinterpret_cast<Byte*>(b->Pixels[y])[3 * b->Width() + i] != 0xA5) return false;
  return true;
}

TqxBitmap* Picture(Input& in) {
  TqxBitmap* b = Create<TqxBitmap>();
  b->LoadBlank(in.Byte8() % 24, in.Byte8() % 24);
  for (Integer y = 0; y < b->Height(); ++y)
    for (Integer x = 0; x < b->Width(); ++x) {
      const Byte v = in.Byte8();
      b->Pixels[y][x] = TqxColor{v, static_cast<Byte>(v * 7), static_cast<Byte>(x * 13 + y)};
    }
  MarkPadding(b);
  return b;
}

// One effect with parameters from the input; false when it raised.
bool Apply(TqxBitmap* b, Input& in) {
  try {
    switch (in.Byte8() % 20) {
      case 0: b->Blur(in.Int32()); break;
      case 1: b->Contrast(in.Int32()); break;
      case 2: b->Emboss(); break;
      case 3: b->Flip(in.Byte8() & 1); break;
      // Each pass is a whole blur: amounts are kept small to keep runs short.
      case 4: b->GaussianBlur(static_cast<Integer>(in.Byte8() % 8) - 2); break;
      case 5: b->Grayscale(); break;
      case 6: b->Invert(); break;
      case 7: b->Brightness(in.Int32()); break;
      case 8: b->Mask(TqxColor{in.Byte8(), in.Byte8(), in.Byte8()}); break;
      case 9: b->ChangeColor(TqxColor{in.Byte8(), in.Byte8(), in.Byte8()}, TqxColor{in.Byte8(), 0, 0}); break;
      case 10: {
        const Integer r = in.Int32(), g = in.Int32(), bl = in.Int32();
        b->ColorTint(r, g, bl);
        break;
      }
      case 11: {
        const Integer r = in.Int32(), g = in.Int32(), bl = in.Int32();
        b->Colorize(r, g, bl);
        break;
      }
      case 12: {
        const Integer x = in.Int32(), y = in.Int32();
        b->Rotate(TPoint{x, y}, in.Real());
        break;
      }
      case 13: b->Saturation(in.Int32()); break;
      case 14: b->Sharpen(in.Int32()); break;
      case 15:
        RandSeed = in.Int32();
        b->Sponge(in.Int32());
        break;
      case 16: {
        const double x = in.Real(), y = in.Real(), ratio = in.Real();
        b->Wave(x, y, ratio, in.Byte8() & 1);
        break;
      }
      case 17: {
        TqxBitmap* other = Picture(in);
        const Integer alpha = in.Int32();
        const bool stretch = in.Byte8() & 1, transparent = in.Byte8() & 1;
        other->SetTransparent(transparent);
        try {
          b->AlphaBlend(other, alpha, stretch);
        } catch (...) {
          Check(other->Transparent() == transparent);
          other->Free();
          throw;
        }
        Check(other->Transparent() == transparent);
        other->Free();
        break;
      }
      case 18:
        b->Sleep();
        break;
      default: {
        // Mirroring twice gives the picture back.
        const std::vector<Byte> before = Snapshot(b);
        const bool across = in.Byte8() & 1;
        b->Flip(across);
        b->Flip(across);
        Check(Snapshot(b) == before);
      }
    }
  } catch (const EInvalidOp&) {
    return false;  // Rotate and Wave: an angle or shift that is not a finite number
  } catch (const EInvalidOperation&) {
    return false;  // AlphaBlend of another size without stretching
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  TqxBitmap* b = Picture(in);
  for (int step = 0; step < 8 && in.More(); ++step) {
    if (b->Sleeping()) {
      b->Wake();
      MarkPadding(b);
    }
    const std::vector<Byte> before = Snapshot(b);
    const bool done = Apply(b, in);
    if (b->Sleeping()) continue;
    Check(PaddingKept(b));
    if (!done) Check(Snapshot(b) == before);
  }
  b->Free();
  return 0;
}
