// Icon and cursor files: a directory of entries, each a DIB (colour bitmap
// followed by the AND mask, header height doubled) or a PNG.
#include <algorithm>
#include <cstdlib>

#include "platform/graphics/codecs/CodecsInternal.h"

namespace codecs {
namespace {

using detail::Reader;

// Builds an all-black 1-bit image with a black/white table and every index 0. SetMaskBit turns
// single pixels white with index 1.
Image MonoMask(int w, int h) {
  Image m;
  m.Allocate(w, h, 0, 0, 0, 255);
  m.Depth = BitDepth::Bpp1;
  m.Palette = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  m.Indices.assign(static_cast<std::size_t>(w) * h, 0);
  return m;
}

// i is a row-major pixel number. The index and the colour are set together so that IndicesMatch
// stays true for the mask.
void SetMaskBit(Image& m, std::size_t i) {
  m.Indices[i] = 1;
  m.Pixels[i * 4] = m.Pixels[i * 4 + 1] = m.Pixels[i * 4 + 2] = 255;
}

// Marks as white each pixel whose alpha is 0; every other pixel stays black.
Image MaskFromAlpha(const Image& color) {
  Image m = MonoMask(color.Width, color.Height);
  const std::size_t n = static_cast<std::size_t>(color.Width) * color.Height;
  for (std::size_t i = 0; i < n; ++i)
    if (color.Pixels[i * 4 + 3] == 0) SetMaskBit(m, i);
  return m;
}

bool IsPng(const std::uint8_t* p, std::size_t n) {
  return DetectFormat(p, n) == ImageFormat::Png;
}

// A PNG entry derives its mask from its alpha. A DIB entry reads the AND mask that follows its
// colour bits, and the mask sets transparency unless the colour data carried its own alpha.
IconEntry DecodeEntry(const std::uint8_t* p, std::size_t n) {
  IconEntry e;
  if (IsPng(p, n)) {
    e.IsPng = true;
    e.Color = DecodePng(p, n);
    e.Mask = MaskFromAlpha(e.Color);
    return e;
  }
  Reader r(p, n, detail::kBadIcon);
  detail::DibResult d = detail::DecodeDibAt(r, 0, 0, true);
  e.Color = std::move(d.image);
  const int w = e.Color.Width, h = e.Color.Height;
  // Mask rows are padded to whole 32-bit words. For example, w = 20 gives 4 bytes per row and w =
  // 33 gives 8.
  const std::uint64_t stride = ((static_cast<std::uint64_t>(w) + 31) / 32) * 4;
  e.Mask = MonoMask(w, h);
  // The whole mask must fit after the colour bits; for example, a 32×32 entry needs 4 × 32 = 128
  // bytes.
  if (!r.Has(d.bitsEnd, stride * h)) {
    // An entry with its own alpha can do without the mask; others cannot.
    if (!d.alphaUsed) r.Fail();
    e.Mask = MaskFromAlpha(e.Color);
    return e;
  }
  bool anyMasked = false;
  for (int fy = 0; fy < h; ++fy) {
    const std::uint8_t* src = p + d.bitsEnd + stride * fy;
    // Mask rows are stored bottom-up unless the DIB is top-down.
    const int y = d.topDown ? fy : h - 1 - fy;
    for (int x = 0; x < w; ++x) {
      // The high bit of each byte is the leftmost pixel.
      if (src[x / 8] & (0x80 >> (x % 8))) {
        const std::size_t i = static_cast<std::size_t>(y) * w + x;
        SetMaskBit(e.Mask, i);
        // With alpha taken from the data, that alpha stands and only the mask image records the
        // bit.
        if (!d.alphaUsed) e.Color.Pixels[i * 4 + 3] = 0;
        anyMasked = true;
      }
    }
  }
  // Without its own alpha, the entry has alpha only if some mask bit was set.
  if (!d.alphaUsed) e.Color.HasAlpha = anyMasked;
  return e;
}

}  // namespace

// Parses a 6-byte header (0, type 1 for an icon or 2 for a cursor, count) and then 16-byte
// directory entries, each holding its data size at +8 and its offset at +12. Each entry is decoded
// from its own slice of the file.
IconFile DecodeIcon(const void* data, std::size_t size) {
  Reader r(data, size, detail::kBadIcon);
  const std::uint16_t type = r.U16(2);
  if (r.U16(0) != 0 || (type != 1 && type != 2)) r.Fail();
  const std::uint16_t count = r.U16(4);
  if (count == 0) r.Fail();
  // The whole directory must fit before any entry is read; count 3 needs bytes 6 to 53.
  r.Need(6, static_cast<std::size_t>(count) * 16);
  IconFile icon;
  icon.Cursor = type == 2;
  icon.Entries.reserve(count);
  for (int i = 0; i < count; ++i) {
    const std::size_t e = 6 + 16 * static_cast<std::size_t>(i);
    const std::uint32_t bytes = r.U32(e + 8), off = r.U32(e + 12);
    // An entry must start inside the file and claim at least one byte.
    if (off >= size || bytes == 0) r.Fail();
    // A length running past the end is cut to the file; the entry's own
    // decoder then decides whether what is left is enough.
    const std::size_t len = std::min<std::size_t>(bytes, size - off);
    IconEntry entry = DecodeEntry(r.Data() + off, len);
    if (icon.Cursor) {
      // Only cursors read the two words at +4 and +6 as the hot spot.
      entry.HotSpotX = r.U16(e + 4);
      entry.HotSpotY = r.U16(e + 6);
    }
    icon.Entries.push_back(std::move(entry));
  }
  return icon;
}

// Picks the entry whose width and height differ least in total from the request, then the larger
// area, then the greater Depth value; on a full tie the earlier entry wins. For a request of
// 32×32, entries of 16×16 and 48×48 both differ by 32, so 48×48 wins on area.
std::size_t PickIconEntry(const IconFile& icon, int width, int height) {
  std::size_t best = 0;
  auto better = [&](const IconEntry& a, const IconEntry& b) {
    const long da = std::labs(static_cast<long>(a.Color.Width) - width) +
                    std::labs(static_cast<long>(a.Color.Height) - height);
    const long db = std::labs(static_cast<long>(b.Color.Width) - width) +
                    std::labs(static_cast<long>(b.Color.Height) - height);
    if (da != db) return da < db;
    const long aa = static_cast<long>(a.Color.Width) * a.Color.Height;
    const long ab = static_cast<long>(b.Color.Width) * b.Color.Height;
    if (aa != ab) return aa > ab;
    return static_cast<int>(a.Color.Depth) > static_cast<int>(b.Color.Depth);
  };
  for (std::size_t i = 1; i < icon.Entries.size(); ++i)
    if (better(icon.Entries[i], icon.Entries[best])) best = i;
  return best;
}

// Each image becomes a 32-bit DIB followed by its AND mask. The blobs are built first so that the
// directory written afterwards knows every size and offset.
Bytes EncodeIcon(const std::vector<Image>& images) {
  if (images.empty() || images.size() > 0xFFFF) detail::Fail("An icon needs one to 65535 images");
  Bytes out;
  detail::PutU16(out, 0);
  detail::PutU16(out, 1);
  detail::PutU16(out, static_cast<std::uint32_t>(images.size()));
  std::vector<Bytes> blobs;
  for (const Image& img : images) {
    if (img.Width < 1 || img.Height < 1 || img.Width > 256 || img.Height > 256 ||
        img.Pixels.size() != static_cast<std::size_t>(img.Width) * img.Height * 4)
      detail::Fail("Icon images must be 1 to 256 pixels a side");
    const int w = img.Width, h = img.Height;
    const std::size_t maskStride = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
    const std::size_t colorSize = static_cast<std::size_t>(w) * h * 4;
    Bytes b;
    b.reserve(40 + colorSize + maskStride * h);
    // Writes a 40-byte header: width, doubled height for colour plus mask, 1 plane, 32 bits,
    // compression 0, the bits' size, and four zero fields.
    detail::PutU32(b, 40);
    detail::PutU32(b, static_cast<std::uint32_t>(w));
    detail::PutU32(b, static_cast<std::uint32_t>(2 * h));
    detail::PutU16(b, 1);
    detail::PutU16(b, 32);
    detail::PutU32(b, 0);
    detail::PutU32(b, static_cast<std::uint32_t>(colorSize + maskStride * h));
    for (int i = 0; i < 4; ++i) detail::PutU32(b, 0);
    // Colour rows go out bottom-up, to match the positive height.
    for (int fy = 0; fy < h; ++fy) {
      const std::uint8_t* src = img.Row(h - 1 - fy);
      for (int x = 0; x < w; ++x, src += 4) {
        // Fully transparent pixels are black so that the mask-and-invert way
        // of drawing leaves the background alone.
        const bool clear = src[3] == 0;
        b.push_back(clear ? 0 : src[0]);
        b.push_back(clear ? 0 : src[1]);
        b.push_back(clear ? 0 : src[2]);
        b.push_back(src[3]);
      }
    }
    // Each mask row is zero-filled to its padded stride, with a bit set where alpha is 0.
    for (int fy = 0; fy < h; ++fy) {
      const std::uint8_t* src = img.Row(h - 1 - fy);
      const std::size_t rowStart = b.size();
      b.resize(rowStart + maskStride, 0);
      for (int x = 0; x < w; ++x)
        if (src[4 * x + 3] == 0) b[rowStart + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    blobs.push_back(std::move(b));
  }
  // Data starts after the header and directory; with 2 images that is 6 + 32 = 38.
  std::size_t offset = 6 + 16 * images.size();
  std::size_t total = offset;
  for (const Bytes& b : blobs) total += b.size();
  // Sizes and offsets are stored in 32 bits.
  if (total > 0xFFFFFFFFu) detail::Fail("Icon is too large");
  for (std::size_t i = 0; i < images.size(); ++i) {
    const Image& img = images[i];
    // The one-byte size fields cannot hold 256, so 256 is written as 0.
    out.push_back(static_cast<std::uint8_t>(img.Width == 256 ? 0 : img.Width));
    out.push_back(static_cast<std::uint8_t>(img.Height == 256 ? 0 : img.Height));
    out.push_back(0);   // colour count: no table
    out.push_back(0);
    detail::PutU16(out, 1);
    detail::PutU16(out, 32);
    detail::PutU32(out, static_cast<std::uint32_t>(blobs[i].size()));
    detail::PutU32(out, static_cast<std::uint32_t>(offset));
    offset += blobs[i].size();
  }
  for (const Bytes& b : blobs) out.insert(out.end(), b.begin(), b.end());
  return out;
}

}  // namespace codecs
