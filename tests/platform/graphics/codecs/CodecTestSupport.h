// Builders and comparisons shared by the codec tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/graphics/codecs/Codecs.h"

namespace codecs::test {

using Bytes = codecs::Bytes;

// Little-endian byte builder for hand-made files.
struct ByteWriter {
  Bytes b;
  ByteWriter& u8(unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); return *this; }
  ByteWriter& u16(unsigned v) { u8(v & 0xFF); return u8((v >> 8) & 0xFF); }
  ByteWriter& u32(std::uint32_t v) { u16(v & 0xFFFF); return u16(v >> 16); }
  ByteWriter& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
  ByteWriter& bytes(std::initializer_list<unsigned> l) { for (unsigned v : l) u8(v); return *this; }
  ByteWriter& append(const Bytes& o) { b.insert(b.end(), o.begin(), o.end()); return *this; }
};

// A BITMAPINFOHEADER (40 bytes).
inline void InfoHeader(ByteWriter& w, std::int32_t width, std::int32_t height, unsigned bits,
                       unsigned compression = 0, std::uint32_t clrUsed = 0,
                       std::uint32_t headerSize = 40) {
  w.u32(headerSize).i32(width).i32(height).u16(1).u16(bits).u32(compression).u32(0).u32(0).u32(0)
      .u32(clrUsed).u32(0);
}

// Wraps a packed DIB into a BMP file with the given bits offset (0: computed
// as 14 + dibHeaderBytes).
inline Bytes BmpFile(const Bytes& dib, std::uint32_t dibHeaderBytes) {
  ByteWriter w;
  w.bytes({'B', 'M'}).u32(static_cast<std::uint32_t>(14 + dib.size())).u32(0).u32(14 + dibHeaderBytes);
  w.append(dib);
  return w.b;
}

// A colourful test picture: gradients plus a few hard edges.
inline Image Gradient(int w, int h, bool alpha = false) {
  Image img;
  img.Allocate(w, h);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* p = img.Row(y);
    for (int x = 0; x < w; ++x, p += 4) {
      p[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, h - 1));
      p[2] = static_cast<std::uint8_t>(((x / 8 + y / 8) & 1) ? 200 : 40);
      p[3] = alpha ? static_cast<std::uint8_t>((x * 7 + y * 13) % 256) : 255;
    }
  }
  img.HasAlpha = alpha;
  return img;
}

inline double Psnr(const Image& a, const Image& b) {
  EXPECT_EQ(a.Width, b.Width);
  EXPECT_EQ(a.Height, b.Height);
  if (a.Width != b.Width || a.Height != b.Height) return 0;
  double se = 0;
  const std::size_t n = static_cast<std::size_t>(a.Width) * a.Height;
  for (std::size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) {
      const double d = double(a.Pixels[i * 4 + c]) - double(b.Pixels[i * 4 + c]);
      se += d * d;
    }
  const double mse = se / (3.0 * n);
  return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

inline std::uint32_t PixelAt(const Image& img, int x, int y) {
  const std::uint8_t* p = img.Row(y) + 4 * x;
  return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
}

// Decoding must either succeed or raise EInvalidGraphic; anything else (other
// exception types, crashes caught by the sanitizers) fails the test.
template <class F>
bool DecodesOrRaises(F&& f) {
  try {
    f();
    return true;
  } catch (const EInvalidGraphic&) {
    return false;
  }
}

}  // namespace codecs::test
