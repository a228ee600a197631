/*
 * Holds the shared codec plumbing. It has the failure helpers that raise EInvalidGraphic, a
 * colour-to-palette-index mapper with a lazily filled 15-bit cache, and the size and expansion
 * checks that decoders run before allocating. It also holds Image::Allocate, detection of the
 * format from leading signature bytes, and pixel/himetric conversion. LoadPicture ties these
 * together: it detects the format, dispatches to the matching decoder and records the result's
 * size in himetric units.
 */
#include <algorithm>
#include <charconv>

#include "platform/graphics/codecs/CodecsInternal.h"

IMPLEMENT_CLASS(EInvalidGraphic, Exception)
IMPLEMENT_CLASS(EJPEG, EInvalidGraphic)

namespace codecs {
namespace detail {

void Fail(const char* message) { throw EInvalidGraphic(message); }
void Fail(const std::string& message) { throw EInvalidGraphic(message.c_str()); }

// 24 chars hold any int64, whose longest form (the minimum) is 20 chars.
std::string IntText(std::int64_t v) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

namespace {
// Packs the colour as 0xRRGGBB; for example, r=1, g=2, b=3 gives 0x010203.
std::uint32_t Key(std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}
}  // namespace

// Keys only the first 256 entries, which any uint8 index can reach, into a sorted list with no
// repeated colours for binary search.
PaletteMapper::PaletteMapper(const std::vector<RgbQuad>& palette) : pal_(palette) {
  std::vector<std::pair<std::uint32_t, std::uint8_t>> keys;
  keys.reserve(pal_.size());
  for (std::size_t i = 0; i < pal_.size() && i < 256; ++i)
    keys.emplace_back(Key(pal_[i].B, pal_[i].G, pal_[i].R), static_cast<std::uint8_t>(i));
  // Stable, so the first of duplicate entries wins.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& k : keys) {
    // After the sort, equal keys are adjacent; keeping the first leaves the lowest palette index.
    if (!exactKeys_.empty() && exactKeys_.back() == k.first) continue;
    exactKeys_.push_back(k.first);
    exactIndex_.push_back(k.second);
  }
}

// Linear scan over at most 256 entries. The strict < keeps the lowest index on ties. A green error
// weighs twice a red one: 10 off in green scores 400, 10 off in red scores 200.
std::uint8_t PaletteMapper::Nearest(std::uint8_t b, std::uint8_t g, std::uint8_t r) const {
  std::uint8_t best = 0;
  int bestDist = 1 << 30;
  for (std::size_t i = 0; i < pal_.size() && i < 256; ++i) {
    int db = pal_[i].B - b, dg = pal_[i].G - g, dr = pal_[i].R - r;
    // Weighted by the eye's sensitivity so that greys stay grey.
    int d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
    if (d < bestDist) {
      bestDist = d;
      best = static_cast<std::uint8_t>(i);
    }
  }
  return best;
}

// Exact colours are found by binary search. Any other colour is reduced to 5 bits per channel, and
// the nearest entry for that cell is computed once and cached.
std::uint8_t PaletteMapper::Map(std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  std::uint32_t k = Key(b, g, r);
  auto it = std::lower_bound(exactKeys_.begin(), exactKeys_.end(), k);
  if (it != exactKeys_.end() && *it == k) return exactIndex_[it - exactKeys_.begin()];
  if (pal_.empty()) return 0;
  if (approx_.empty()) approx_.assign(32768, -1);
  // For example, r=200, g=100, b=50 gives cell (25<<10)|(12<<5)|6 = 25990, and its centre is (204,
  // 100, 52).
  std::size_t a = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
  if (approx_[a] < 0) {
    // The centre of the 5-bit cell stands for every colour in it.
    approx_[a] = Nearest(static_cast<std::uint8_t>((b & 0xF8) | 4),
                         static_cast<std::uint8_t>((g & 0xF8) | 4),
                         static_cast<std::uint8_t>((r & 0xF8) | 4));
  }
  return static_cast<std::uint8_t>(approx_[a]);
}

// Stored indices are reused only when the image's own palette equals the target palette entry for
// entry.
Bytes IndicesFor(const Image& image, const std::vector<RgbQuad>& palette) {
  const std::size_t n = static_cast<std::size_t>(image.Width) * image.Height;
  Bytes out(n);
  const bool stored = image.HasIndices() && image.Palette.size() == palette.size() &&
                      std::equal(palette.begin(), palette.end(), image.Palette.begin());
  PaletteMapper mapper(palette);
  const std::uint8_t* px = image.Pixels.data();
  for (std::size_t i = 0; i < n; ++i, px += 4) {
    if (stored) {
      std::uint8_t idx = image.Indices[i];
      if (idx < palette.size()) {
        const RgbQuad& q = palette[idx];
        if (q.B == px[0] && q.G == px[1] && q.R == px[2]) {
          out[i] = idx;
          continue;
        }
      }
    }
    out[i] = mapper.Map(px[0], px[1], px[2]);
  }
  return out;
}

// Rejects an image without indices, or with a palette too large for 8-bit indices.
bool IndicesMatch(const Image& image) {
  if (!image.HasIndices() || image.Palette.size() > 256) return false;
  const std::size_t n = static_cast<std::size_t>(image.Width) * image.Height;
  const std::uint8_t* px = image.Pixels.data();
  for (std::size_t i = 0; i < n; ++i, px += 4) {
    std::uint8_t idx = image.Indices[i];
    if (idx >= image.Palette.size()) return false;
    const RgbQuad& q = image.Palette[idx];
    if (q.B != px[0] || q.G != px[1] || q.R != px[2]) return false;
  }
  return true;
}

// With pixelsPerByte 4096, a 4096×4096 canvas (16,777,216 pixels) needs at least 4096 data bytes.
// The division rounds down.
void CheckExpansion(std::int64_t width, std::int64_t height, std::size_t dataBytes,
                    std::uint64_t pixelsPerByte) {
  const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  if (pixels > kFreePixels && pixels / pixelsPerByte > dataBytes)
    Fail("Image is too large for its data (" + IntText(width) + " x " + IntText(height) + " from " +
         IntText(static_cast<std::int64_t>(dataBytes)) + " bytes)");
}

}  // namespace detail

// Rejects non-positive sides, sides above kMaxSide, and a 4-bytes-per-pixel size above
// kMaxPixelBytes; the product is computed in 64 bits.
void CheckImageSize(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) detail::Fail("Image has no pixels");
  if (width > kMaxSide || height > kMaxSide ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4 > kMaxPixelBytes)
    detail::Fail("Image is too large (" + detail::IntText(width) + " x " + detail::IntText(height) +
                 ")");
}

// Checks the size before touching any member, so a failure leaves the image unchanged. It drops
// the palette and indices and resets TransparentIndex, but leaves Depth and HasAlpha to the
// caller.
void Image::Allocate(int width, int height, std::uint8_t b, std::uint8_t g, std::uint8_t r,
                     std::uint8_t a) {
  CheckImageSize(width, height);
  const std::size_t n = static_cast<std::size_t>(width) * height;
  Bytes px(n * 4);
  const std::uint8_t quad[4] = {b, g, r, a};
  // A new vector is already zero-filled, so an all-zero fill needs no copying.
  if (b == 0 && g == 0 && r == 0 && a == 0) {
    // already zero
  } else {
    for (std::size_t i = 0; i < n; ++i) std::memcpy(px.data() + i * 4, quad, 4);
  }
  Pixels = std::move(px);
  Width = width;
  Height = height;
  Palette.clear();
  Indices.clear();
  TransparentIndex = -1;
}

// Signatures are tried in order and the first match wins; data too short for a signature never
// matches it.
ImageFormat DetectFormat(const void* data, std::size_t size) {
  if (!data) return ImageFormat::Unknown;
  const auto* p = static_cast<const std::uint8_t*>(data);
  auto starts = [&](std::initializer_list<std::uint8_t> sig) {
    if (size < sig.size()) return false;
    return std::equal(sig.begin(), sig.end(), p);
  };
  if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return ImageFormat::Png;
  if (starts({0xFF, 0xD8, 0xFF})) return ImageFormat::Jpeg;
  if (starts({'G', 'I', 'F', '8', '7', 'a'}) || starts({'G', 'I', 'F', '8', '9', 'a'}))
    return ImageFormat::Gif;
  if (starts({'B', 'M'})) return ImageFormat::Bmp;
  if (starts({0, 0, 1, 0})) return ImageFormat::Ico;
  if (starts({0, 0, 2, 0})) return ImageFormat::Cur;
  // Placeable metafile key, or a plain metafile header (memory/disk type,
  // 9-word header, version 1 or 3).
  if (starts({0xD7, 0xCD, 0xC6, 0x9A})) return ImageFormat::Wmf;
  // Requires memory or disk type 1 or 2, a header of 9 words, and version 1 or 3 in the high byte.
  if (size >= 6 && (p[0] == 1 || p[0] == 2) && p[1] == 0 && p[2] == 9 && p[3] == 0 &&
      p[4] == 0 && (p[5] == 1 || p[5] == 3))
    return ImageFormat::Wmf;
  // Requires record type 1 and the " EMF" signature at offset 40.
  if (size >= 44 && starts({1, 0, 0, 0}) && p[40] == ' ' && p[41] == 'E' && p[42] == 'M' &&
      p[43] == 'F')
    return ImageFormat::Emf;
  return ImageFormat::Unknown;
}

namespace {
// Computes a*b/c in 64 bits, rounding halves away from zero, and returns -1 when c is 0. For
// example, 1 px at 96 gives 2588/96 = 26, and -1 px gives -26.
int MulDiv(int a, int b, int c) {
  std::int64_t n = static_cast<std::int64_t>(a) * b;
  if (c == 0) return -1;
  bool neg = (n < 0) != (c < 0);
  std::int64_t an = n < 0 ? -n : n, ac = c < 0 ? -static_cast<std::int64_t>(c) : c;
  std::int64_t q = (an + ac / 2) / ac;
  return static_cast<int>(neg ? -q : q);
}
}  // namespace

// One inch is 2540 himetric units; for example, 96 px at 96 per inch gives 2540.
int PixelsToHimetric(int pixels, int pixelsPerInch) { return MulDiv(pixels, 2540, pixelsPerInch); }
int HimetricToPixels(int himetric, int pixelsPerInch) { return MulDiv(himetric, pixelsPerInch, 2540); }

// Recognises an 8-byte prefix (1, 0x0100, and the length of the rest) and returns 8 when it fits.
// For example, a 108-byte blob needs 100 at offset 4; anything else returns 0.
std::size_t BlobGraphicHeaderSize(const void* data, std::size_t size) {
  if (!data || size < 8) return 0;
  detail::Reader r(data, size, "");
  if (r.U16(0) == 1 && r.U16(2) == 0x0100 && r.U32(4) == size - 8) return 8;
  return 0;
}

LoadedPicture LoadPicture(const void* data, std::size_t size) {
  LoadedPicture pic;
  pic.Format = DetectFormat(data, size);
  switch (pic.Format) {
    case ImageFormat::Bmp: pic.Bitmap = DecodeBmp(data, size); break;
    case ImageFormat::Ico:
    case ImageFormat::Cur: {
      IconFile icon = DecodeIcon(data, size);
      // An icon or cursor yields the colour image of its entry closest to 32×32.
      pic.Bitmap = std::move(icon.Entries[PickIconEntry(icon, 32, 32)].Color);
      break;
    }
    case ImageFormat::Jpeg: pic.Bitmap = DecodeJpeg(data, size); break;
    case ImageFormat::Png: pic.Bitmap = DecodePng(data, size); break;
    case ImageFormat::Gif: pic.Bitmap = DecodeGif(data, size); break;
    case ImageFormat::Wmf:
    case ImageFormat::Emf: detail::Fail("Metafile pictures are not supported");
    case ImageFormat::Unknown: detail::Fail("Unknown picture format");
  }
  pic.HimetricWidth = PixelsToHimetric(pic.Bitmap.Width);
  pic.HimetricHeight = PixelsToHimetric(pic.Bitmap.Height);
  return pic;
}

}  // namespace codecs
