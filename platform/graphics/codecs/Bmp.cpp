// BMP files and packed DIBs.
#include <algorithm>
#include <bit>

#include "platform/graphics/codecs/CodecsInternal.h"

namespace codecs {
namespace detail {
namespace {

// Values of the compression field at offset 16 of an info header. Codes 4 and 5 have no constant
// here, so they reach the default refusal in DecodeDibAt.
constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3,
                        kBiAlphaBitfields = 6;

// One colour channel described by a bit mask, scaled to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  // Position of the mask's lowest set bit; the field is shifted down by this much before scaling.
  int shift = 0;
  // Largest field value after the shift. For mask 0x7C00 the shift is 10 and max is 31.
  std::uint32_t max = 0;
  // A zero mask leaves shift and max at 0; Get returns early for it, so max is never used as a
  // divisor.
  explicit Channel(std::uint32_t m = 0) : mask(m) {
    if (m) {
      shift = std::countr_zero(m);
      max = m >> shift;
    }
  }
  // Scales the masked field to 0..255, rounding to nearest; a channel without a mask yields
  // `none`, which is 0 for colours and 255 for alpha at the call sites. Example: mask 0x03E0 with
  // field 16 gives (16*255+15)/31 = 132. The 64-bit product keeps x*255 from wrapping for a wide
  // mask.
  std::uint8_t Get(std::uint32_t v, std::uint8_t none) const {
    if (!mask) return none;
    std::uint64_t x = (v & mask) >> shift;
    return static_cast<std::uint8_t>((x * 255 + max / 2) / max);
  }
};

// Encoders address rows as Width*4 bytes, so the buffer must hold exactly Width*Height*4 bytes
// before anything is written.
void CheckPixelsMatch(const Image& image) {
  if (image.Empty()) Fail("Cannot save an empty image");
  if (image.Pixels.size() != static_cast<std::size_t>(image.Width) * image.Height * 4)
    Fail("Image pixel data does not match its size");
}

// Decodes BI_RLE8 / BI_RLE4 into indices, in file row order (row 0 first).
// Pixels the stream skips stay 0. The stream must end with the end-of-bitmap
// code.
void DecodeRle(const Reader& r, std::size_t pos, int width, int height, bool four,
               Bytes& rows) {
  // Zero-filling first is what leaves skipped pixels at index 0.
  rows.assign(static_cast<std::size_t>(width) * height, 0);
  std::int64_t x = 0, y = 0;
  // Writes only inside the canvas but always advances x. A run that crosses the right edge loses
  // its tail, and nothing wraps to the next row.
  auto put = [&](std::uint8_t v) {
    if (x < width && y < height) rows[static_cast<std::size_t>(y) * width + x] = v;
    ++x;
  };
  for (;;) {
    if (!r.Has(pos, 2)) r.Fail();   // truncated: no end-of-bitmap code
    const std::uint8_t count = r.Data()[pos], val = r.Data()[pos + 1];
    pos += 2;
    // An encoded run is count copies of val. For RLE4, val holds two indices used alternately,
    // high nibble first: count 5 with val 0x12 gives 1,2,1,2,1.
    if (count > 0) {
      if (x >= width) continue;     // beyond the row: nothing to draw
      for (int i = 0; i < count; ++i)
        put(four ? static_cast<std::uint8_t>((i & 1) ? (val & 0x0F) : (val >> 4)) : val);
      continue;
    }
    // A count of 0 introduces an escape chosen by val.
    switch (val) {
      case 0:   // end of line
        x = 0;
        ++y;
        break;
      case 1:   // end of bitmap
        return;
      case 2: {  // delta
        // Moves right by the first byte and down by the second; both bytes must be present.
        if (!r.Has(pos, 2)) r.Fail();
        x += r.Data()[pos];
        y += r.Data()[pos + 1];
        pos += 2;
        break;
      }
      default: {  // absolute run of `val` pixels, padded to a 16-bit boundary
        // Example: RLE4 with val 3 needs 2 bytes, which are already even. RLE8 with val 3 needs 3
        // bytes, padded to 4.
        std::size_t bytes = four ? (val + 1u) / 2u : val;
        std::size_t padded = (bytes + 1) & ~std::size_t{1};
        if (!r.Has(pos, padded)) r.Fail();
        const std::uint8_t* p = r.Data() + pos;
        // Stops drawing at the right edge, but pos still advances by the whole padded block, so
        // the next code is read from the right place.
        for (int i = 0; i < val && x < width; ++i)
          put(four ? static_cast<std::uint8_t>((i & 1) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4))
                   : p[i]);
        pos += padded;
        break;
      }
    }
  }
}

// Chooses the colour table for writing at 1, 4 or 8 bits. It keeps the image's own table when that
// fits in 2^bits entries, else uses the image's distinct colours when few enough, else a fixed
// table.
std::vector<RgbQuad> DefaultPalette(int bits, const Image& image) {
  const std::size_t limit = std::size_t{1} << bits;
  if (!image.Palette.empty() && image.Palette.size() <= limit) return image.Palette;
  // The image's own colours when there are few enough, in order of appearance.
  std::vector<std::uint32_t> seen;
  std::vector<RgbQuad> own;
  const std::size_t n = static_cast<std::size_t>(image.Width) * image.Height;
  const std::uint8_t* px = image.Pixels.data();
  // seen stays sorted for binary search while own keeps first-appearance order. Alpha is not part
  // of the key. The loop stops once own holds one colour more than fits, since the fixed table is
  // then used anyway.
  for (std::size_t i = 0; i < n && own.size() <= limit; ++i, px += 4) {
    std::uint32_t k = (static_cast<std::uint32_t>(px[2]) << 16) | (px[1] << 8) | px[0];
    auto it = std::lower_bound(seen.begin(), seen.end(), k);
    if (it != seen.end() && *it == k) continue;
    seen.insert(it, k);
    own.push_back(RgbQuad{px[0], px[1], px[2], 0});
  }
  if (own.size() <= limit) {
    if (bits == 1 && own.size() == 2 && own[0].R + own[0].G + own[0].B > own[1].R + own[1].G + own[1].B)
      std::swap(own[0], own[1]);   // dark first, as in a monochrome bitmap
    return own;
  }
  std::vector<RgbQuad> pal;
  if (bits == 1) {
    pal = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  } else if (bits == 4) {
    static const std::uint32_t vga[16] = {0x000000, 0x800000, 0x008000, 0x808000,
                                          0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                          0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                          0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    // The low byte goes to B and the high byte to R.
    for (std::uint32_t c : vga)   // written as 0xRRGGBB
      pal.push_back(RgbQuad{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                            static_cast<std::uint8_t>(c >> 16), 0});
  } else {
    // Six levels per channel, at steps of 51 from 0 to 255, give 216 entries with red varying
    // slowest. Together with the 40 greys the table has exactly 256 entries.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          pal.push_back(RgbQuad{static_cast<std::uint8_t>(b * 51), static_cast<std::uint8_t>(g * 51),
                                static_cast<std::uint8_t>(r * 51), 0});
    for (int i = 0; i < 40; ++i) {   // greys between the cube's
      // i = 0 gives 6 and i = 39 gives 6 + 249 = 255.
      auto v = static_cast<std::uint8_t>(6 + i * 249 / 39);
      pal.push_back(RgbQuad{v, v, v, 0});
    }
  }
  return pal;
}

}  // namespace

// Decodes the DIB whose header starts at `start`. A bitsOffset of 0 means the bits follow the
// header, masks and table. heightIsDoubled halves the stored height (64 becomes 32), so only the
// first rows in file order are read. Returns the image, the row direction, the end of the bits and
// whether alpha carried data.
DibResult DecodeDibAt(const Reader& r, std::size_t start, std::size_t bitsOffset,
                      bool heightIsDoubled) {
  // The first DWORD is the header size and selects the layout; Need makes the whole header
  // readable before its fields are read.
  const std::uint32_t hs = r.U32(start);
  r.Need(start, hs);
  std::int64_t width = 0, height = 0;
  std::uint32_t bitCount = 0, comp = kBiRgb, clrUsed = 0;
  std::uint32_t masks[4] = {0, 0, 0, 0};
  bool headerMasks = false, core = false;
  // The 12-byte core header has unsigned 16-bit sizes, the bit count at +10, and no compression or
  // table-size fields.
  if (hs == 12) {
    core = true;
    width = r.U16(start + 4);
    height = r.U16(start + 6);
    bitCount = r.U16(start + 10);
  } else if (hs == 40 || hs == 52 || hs == 56 || hs == 64 || hs == 108 || hs == 124) {
    // Headers of the info family store signed 32-bit sizes.
    width = r.I32(start + 4);
    height = r.I32(start + 8);
    bitCount = r.U16(start + 14);
    comp = r.U32(start + 16);
    clrUsed = r.U32(start + 32);
    if (hs == 64 && comp > kBiRle4) r.Fail();   // OS/2 Huffman and RLE24
    // The 52- and 56-byte headers and V4/V5 carry RGB masks right after the first 40 bytes, with
    // an alpha mask from 56 bytes on. The 64-byte OS/2 header holds other fields there.
    if (hs >= 52 && hs != 64) {
      headerMasks = true;
      masks[0] = r.U32(start + 40);
      masks[1] = r.U32(start + 44);
      masks[2] = r.U32(start + 48);
      if (hs >= 56) masks[3] = r.U32(start + 52);
    }
  } else {
    r.Fail();
  }
  // A negative height marks top-down rows; -10 becomes 10 rows with topDown set.
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (heightIsDoubled) height /= 2;
  // Checked after halving, so a stored height of 1 with heightIsDoubled fails.
  if (width <= 0 || height <= 0) r.Fail();
  CheckImageSize(width, height);

  const bool bitfields = comp == kBiBitfields || comp == kBiAlphaBitfields;
  switch (comp) {
    case kBiRgb:
      if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
          bitCount != 32)
        r.Fail();
      break;
    case kBiRle8: if (bitCount != 8) r.Fail(); break;
    case kBiRle4: if (bitCount != 4) r.Fail(); break;
    case kBiBitfields:
    case kBiAlphaBitfields:
      if (bitCount != 16 && bitCount != 32) r.Fail();
      break;
    default: r.Fail();
  }
  // Core headers have no compression field, so comp is still kBiRgb here; only the core bit counts
  // pass.
  if (core && bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) r.Fail();

  std::size_t pos = start + hs;
  // After a 40- or 64-byte header the masks follow it, three for BI_BITFIELDS and four for
  // BI_ALPHABITFIELDS. The colour table then starts after them.
  if (bitfields && !headerMasks) {
    const int n = comp == kBiAlphaBitfields ? 4 : 3;
    for (int i = 0; i < n; ++i) masks[i] = r.U32(pos + 4 * i);
    pos += 4 * n;
  }
  // BI_RGB uses fixed layouts and overwrites any header masks. 16 bits is 5-5-5; 32 bits has B, G,
  // R in the low bytes and alpha in the top byte.
  if (!bitfields) {
    if (bitCount == 16) {
      masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F; masks[3] = 0;
    } else if (bitCount == 32) {
      masks[0] = 0x00FF0000; masks[1] = 0x0000FF00; masks[2] = 0x000000FF; masks[3] = 0xFF000000;
    }
  }

  std::vector<RgbQuad> table;
  const std::size_t entry = core ? 3 : 4;
  if (bitCount <= 8) {
    // A clrUsed of 0 or more than 2^bitCount means a full table: 8 bits with clrUsed 0 reads 256
    // entries, with 16 reads 16. Core entries are 3 bytes; other entries are 4, and the fourth
    // byte is ignored.
    const std::uint32_t full = 1u << bitCount;
    const std::uint32_t count = (clrUsed == 0 || clrUsed > full) ? full : clrUsed;
    r.Need(pos, count * entry);
    table.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t* p = r.Data() + pos + i * entry;
      table[i] = RgbQuad{p[0], p[1], p[2], 0};
    }
    pos += count * entry;
  } else if (clrUsed) {
    if (clrUsed > 256) r.Fail();
    pos += clrUsed * 4;   // an optional table for palette displays
  }
  const std::size_t bits = bitsOffset ? bitsOffset : pos;
  if (bits > r.Size()) r.Fail();
  // A run draws at most 255 pixels per two bytes; end-of-line, delta and
  // end-of-bitmap codes leave the rest blank. Allowing 1024 pixels per byte
  // keeps sparse drawings and refuses a canvas the data cannot account for.
  const bool rle = comp == kBiRle8 || comp == kBiRle4;
  if (rle) CheckExpansion(width, height, r.Size() - bits, 1024);
  // Uncompressed rows are all there (the last one's padding aside) before
  // the canvas is taken: a short block must not cost a full-size canvas.
  const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
  const std::uint64_t lastRow = (static_cast<std::uint64_t>(width) * bitCount + 7) / 8;
  if (!rle && !r.Has(bits, stride * (height - 1) + lastRow)) r.Fail();

  const int w = static_cast<int>(width), h = static_cast<int>(height);
  DibResult res;
  res.topDown = topDown;
  Image& img = res.image;
  img.Allocate(w, h);
  // Bottom-up files store the bottom row first, so file row 0 maps to image row h-1.
  auto rowOf = [&](int fileRow) { return topDown ? fileRow : h - 1 - fileRow; };

  if (rle) {
    Bytes idx;
    // Rows come back in file order and are copied into image order; the indices become colours
    // further down.
    DecodeRle(r, bits, w, h, comp == kBiRle4, idx);
    img.Indices.resize(idx.size());
    for (int fy = 0; fy < h; ++fy)
      std::memcpy(img.Indices.data() + static_cast<std::size_t>(rowOf(fy)) * w,
                  idx.data() + static_cast<std::size_t>(fy) * w, w);
    // The RLE decoder does not report where its stream ended, so bitsEnd is the end of the data.
    res.bitsEnd = r.Size();
  } else {
    // Counts the padded last row even when the data stops before its padding.
    res.bitsEnd = bits + stride * h;
    if (bitCount <= 8) img.Indices.resize(static_cast<std::size_t>(w) * h);
    // Masks are zero for 24 bits and for tables; the channels matter only for 16 and 32 bits.
    const Channel cr(masks[0]), cg(masks[1]), cb(masks[2]), ca(masks[3]);
    for (int fy = 0; fy < h; ++fy) {
      const std::uint8_t* src = r.Data() + bits + stride * fy;
      const int y = rowOf(fy);
      std::uint8_t* dst = img.Row(y);
      switch (bitCount) {
        case 1:
        case 4:
        case 8: {
          std::uint8_t* ix = img.Indices.data() + static_cast<std::size_t>(y) * w;
          // The leftmost pixel sits in the high bits. At 4 bits x=0 uses shift 4 and x=1 shift 0;
          // at 1 bit x=0 uses shift 7.
          const int per = 8 / bitCount;
          const int m = (1 << bitCount) - 1;
          for (int x = 0; x < w; ++x) {
            const int shift = (per - 1 - x % per) * bitCount;
            ix[x] = static_cast<std::uint8_t>((src[x / per] >> shift) & m);
          }
          break;
        }
        case 16:
          for (int x = 0; x < w; ++x, dst += 4) {
            // Pixels are little-endian 16-bit values; without an alpha mask alpha comes out 255.
            const std::uint32_t v = src[2 * x] | (src[2 * x + 1] << 8);
            dst[0] = cb.Get(v, 0);
            dst[1] = cg.Get(v, 0);
            dst[2] = cr.Get(v, 0);
            dst[3] = ca.Get(v, 255);
          }
          break;
        case 24:
          // Alpha stays 255 from Allocate.
          for (int x = 0; x < w; ++x, dst += 4, src += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
          }
          break;
        case 32:
          // This layout already matches the B, G, R, A byte order of Pixels, so rows are copied
          // whole. Without an alpha mask the fourth byte is then overwritten with 255.
          if (masks[0] == 0x00FF0000 && masks[1] == 0x0000FF00 && masks[2] == 0x000000FF &&
              (masks[3] == 0xFF000000 || masks[3] == 0)) {
            std::memcpy(dst, src, static_cast<std::size_t>(w) * 4);
            if (masks[3] == 0)
              for (int x = 0; x < w; ++x) dst[4 * x + 3] = 255;
          } else {
            for (int x = 0; x < w; ++x, dst += 4, src += 4) {
              const std::uint32_t v = src[0] | (src[1] << 8) | (src[2] << 16) |
                                      (static_cast<std::uint32_t>(src[3]) << 24);
              dst[0] = cb.Get(v, 0);
              dst[1] = cg.Get(v, 0);
              dst[2] = cr.Get(v, 0);
              dst[3] = ca.Get(v, 255);
            }
          }
          break;
      }
    }
  }

  if (bitCount <= 8) {
    // Colours from the table; indices beyond it show black.
    const std::size_t n = static_cast<std::size_t>(w) * h;
    std::uint8_t* px = img.Pixels.data();
    for (std::size_t i = 0; i < n; ++i, px += 4) {
      const std::uint8_t ix = img.Indices[i];
      if (ix < table.size()) {
        px[0] = table[ix].B;
        px[1] = table[ix].G;
        px[2] = table[ix].R;
      }
    }
    // Palette holds only the entries read, which may be fewer than 2^bitCount. Depth takes
    // bitCount directly, since 1, 4 and 8 are enum values.
    img.Palette = std::move(table);
    img.Depth = static_cast<BitDepth>(bitCount);
  } else if (bitCount == 16) {
    // Only the exact 5-6-5 masks give Bpp16; 5-5-5 and every other 16-bit layout report Bpp15.
    img.Depth = (masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F) ? BitDepth::Bpp16
                                                                                 : BitDepth::Bpp15;
  } else {
    img.Depth = bitCount == 24 ? BitDepth::Bpp24 : BitDepth::Bpp32;
  }

  if (masks[3] && bitCount >= 16) {
    // Alpha that is 0 everywhere is an unused byte, not a transparent image.
    const std::size_t n = static_cast<std::size_t>(w) * h;
    bool anyNonZero = false, anyTranslucent = false;
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t a = img.Pixels[i * 4 + 3];
      anyNonZero |= a != 0;
      anyTranslucent |= a != 255;
    }
    // With some nonzero alpha the values stand. HasAlpha is set only if a pixel is below 255, but
    // alphaUsed is set even when every pixel is 255.
    if (!anyNonZero) {
      for (std::size_t i = 0; i < n; ++i) img.Pixels[i * 4 + 3] = 255;
    } else {
      img.HasAlpha = anyTranslucent;
      res.alphaUsed = true;
    }
  }
  return res;
}

// Appends a DIB with a 40-byte header to out: header, 5-6-5 masks when needed, colour table, then
// padded bottom-up rows. At 1, 4 and 8 bits the table comes from DefaultPalette and the indices
// from IndicesFor.
void AppendDib(Bytes& out, const Image& image, BitDepth depth) {
  CheckPixelsMatch(image);
  // Bpp15 and Bpp16 both store 16 bits a pixel; `fields` tells them apart.
  const int bits = depth == BitDepth::Bpp15 ? 16 : static_cast<int>(depth);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    Fail("Unsupported bitmap depth");
  const int w = image.Width, h = image.Height;
  std::vector<RgbQuad> pal;
  Bytes idx;
  if (bits <= 8) {
    pal = DefaultPalette(bits, image);
    idx = IndicesFor(image, pal);
  }
  const bool fields = depth == BitDepth::Bpp16;
  const std::uint64_t stride = ((static_cast<std::uint64_t>(w) * bits + 31) / 32) * 4;
  const std::uint64_t imageSize = stride * h;
  // imageSize goes into the header's 32-bit size field, so larger images are refused.
  if (imageSize > 0xFFFFFFF0ull) Fail("Image is too large");
  // The reservation covers 40 header bytes, 12 mask bytes and 4 bytes per table entry.
  out.reserve(out.size() + 40 + 12 + pal.size() * 4 + imageSize);
  PutU32(out, 40);
  PutU32(out, static_cast<std::uint32_t>(w));
  PutU32(out, static_cast<std::uint32_t>(h));
  PutU16(out, 1);
  PutU16(out, static_cast<std::uint32_t>(bits));
  PutU32(out, fields ? kBiBitfields : kBiRgb);
  PutU32(out, static_cast<std::uint32_t>(imageSize));
  PutU32(out, 0);
  PutU32(out, 0);
  // Written only when the table is shorter than 2^bits: 8 bits with 200 colours writes 200, while
  // a full 256 writes 0.
  PutU32(out, bits <= 8 && pal.size() < (1u << bits) ? static_cast<std::uint32_t>(pal.size()) : 0);
  PutU32(out, 0);
  if (fields) {
    PutU32(out, 0xF800);
    PutU32(out, 0x07E0);
    PutU32(out, 0x001F);
  }
  for (const RgbQuad& q : pal) {
    out.push_back(q.B);
    out.push_back(q.G);
    out.push_back(q.R);
    out.push_back(0);
  }
  const std::size_t base = out.size();
  // Zero-filling gives zero padding and a clean base for OR-ing indices in.
  out.resize(base + imageSize, 0);
  for (int fy = 0; fy < h; ++fy) {
    // A positive height in the header means bottom-up, so file row 0 is the image's last row.
    const int y = h - 1 - fy;
    std::uint8_t* dst = out.data() + base + stride * fy;
    const std::uint8_t* src = image.Row(y);
    switch (bits) {
      case 1:
      case 4:
      case 8: {
        const std::uint8_t* ix = idx.data() + static_cast<std::size_t>(y) * w;
        const int per = 8 / bits;
        for (int x = 0; x < w; ++x)
          dst[x / per] |= static_cast<std::uint8_t>(ix[x] << ((per - 1 - x % per) * bits));
        break;
      }
      case 16:
        for (int x = 0; x < w; ++x, src += 4) {
          // Example: B 0, G 128, R 255 in 5-6-5 gives (31<<11)|(32<<5)|0 = 0xFC00, written low
          // byte first as 0x00, 0xFC.
          const std::uint32_t v =
              fields ? ((src[2] >> 3) << 11) | ((src[1] >> 2) << 5) | (src[0] >> 3)
                     : ((src[2] >> 3) << 10) | ((src[1] >> 3) << 5) | (src[0] >> 3);
          dst[2 * x] = static_cast<std::uint8_t>(v);
          dst[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
        }
        break;
      case 24:
        for (int x = 0; x < w; ++x, src += 4, dst += 3) {
          dst[0] = src[0];
          dst[1] = src[1];
          dst[2] = src[2];
        }
        break;
      case 32:
        // 32 bits keeps the alpha byte from Pixels.
        std::memcpy(dst, src, static_cast<std::size_t>(w) * 4);
        break;
    }
  }
}

}  // namespace detail

// Needs 'BM' and the 14-byte file header plus the header-size field, then decodes the DIB at
// offset 14.
Image DecodeBmp(const void* data, std::size_t size) {
  detail::Reader r(data, size, detail::kBadBitmap);
  if (r.U8(0) != 'B' || r.U8(1) != 'M') r.Fail();
  r.Need(0, 14 + 4);
  // The bits offset field of the file header.
  const std::uint32_t off = r.U32(10);
  const std::uint32_t hs = r.U32(14);
  // The stored bits offset is trusted when it points past the header and into
  // the file; writers that leave it 0 or wrong get the computed one.
  const std::size_t bits = (off >= 14 + static_cast<std::uint64_t>(hs) && off < size) ? off : 0;
  return detail::DecodeDibAt(r, 14, bits, false).image;
}

// A packed DIB starts with its header at offset 0, and the position of the bits is computed.
Image DecodeDib(const void* data, std::size_t size) {
  detail::Reader r(data, size, detail::kBadBitmap);
  return detail::DecodeDibAt(r, 0, 0, false).image;
}

Bytes EncodeDib(const Image& image, BitDepth depth) {
  Bytes out;
  detail::AppendDib(out, image, depth);
  return out;
}

// Wraps the DIB in a 14-byte file header. The image size is read back from DIB bytes 20-23, so the
// bits start at 14 + dib size - imageSize. For 24-bit 2x2: stride 8, imageSize 16, dib 56 bytes,
// file size 70, offset 54.
Bytes EncodeBmp(const Image& image, BitDepth depth) {
  Bytes dib;
  detail::AppendDib(dib, image, depth);
  const std::uint32_t imageSize = dib[20] | (dib[21] << 8) | (dib[22] << 16) |
                                  (static_cast<std::uint32_t>(dib[23]) << 24);
  Bytes out;
  out.reserve(14 + dib.size());
  out.push_back('B');
  out.push_back('M');
  detail::PutU32(out, static_cast<std::uint32_t>(14 + dib.size()));
  // Both reserved fields are 0.
  detail::PutU32(out, 0);
  detail::PutU32(out, static_cast<std::uint32_t>(14 + dib.size() - imageSize));
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

}  // namespace codecs
