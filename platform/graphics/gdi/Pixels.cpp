// Pixel buffers of every depth and their conversion to and from 32-bit words.
#include <algorithm>

#include "platform/graphics/gdi/GdiPrivate.h"

namespace gdi {

// Rounds the bits in a row up to a multiple of 32 and returns the byte count. For width 10 at 24
// bpp: 240 bits rounds to 256, which is 32 bytes. The multiply is done in 64 bits.
std::int64_t RowBytes(Integer width, Integer bpp) {
  return ((static_cast<std::int64_t>(width) * bpp + 31) / 32) * 4;
}

// Negative or oversized sides, and totals above kMaxBytes, are refused before any allocation.
// Pixels start zeroed, and a zero-sized surface gets a null base. For bottom-up surfaces, top
// points at the last stored row with a negative stride, so row 0 lies at the end of the buffer.
// dibBits always keeps the start of the buffer.
std::shared_ptr<TSurfaceData> NewSurface(Integer width, Integer height, Integer bpp, bool bottomUp) {
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  std::int64_t rb = RowBytes(width, bpp);
  std::int64_t total = rb * height;
  if (total > kMaxBytes) return nullptr;
  auto s = std::make_shared<TSurfaceData>();
  s->width = width;
  s->height = height;
  s->bpp = bpp;
  s->own.assign(static_cast<std::size_t>(total), 0);
  Byte* base = s->own.empty() ? nullptr : s->own.data();
  s->dibBits = base;
  if (bottomUp && height > 0) {
    s->top = base + rb * (height - 1);
    s->stride = -rb;
  } else {
    s->top = base;
    s->stride = rb;
  }
  // 1 bpp gets a black and white table, and 16 bpp gets 5-5-5 masks. Other palette depths start
  // with no colours.
  if (bpp == 1) s->colors = {0x000000, 0xFFFFFF};
  if (bpp == 16) {
    s->masks[0] = 0x7C00;
    s->masks[1] = 0x03E0;
    s->masks[2] = 0x001F;
  }
  return s;
}

namespace {

// Counts the zero bits below the lowest set bit of the mask. Bits below counts the set bits.
int Shift(DWORD mask) {
  if (!mask) return 0;
  int s = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}
int Bits(DWORD mask) {
  int n = 0;
  while (mask) {
    n += mask & 1;
    mask >>= 1;
  }
  return n;
}
// Component of a masked value scaled to 8 bits.
std::uint32_t Expand(DWORD v, DWORD mask) {
  // Take a 5-bit mask at full scale 31: 31 << 3 = 248, then 248 | (248 >> 5) = 255. A value of 16
  // gives 128 | 4 = 132.
  if (!mask) return 0;
  int sh = Shift(mask), bits = Bits(mask);
  std::uint32_t c = (v & mask) >> sh;
  if (bits >= 8) return c >> (bits - 8);
  std::uint32_t out = c << (8 - bits);
  // Replicate the top bits so that full scale gives 255.
  out |= out >> bits;
  if (bits < 4) out |= out >> (2 * bits);
  return out & 0xFF;
}
// Keeps the top bits of the 8-bit component. For a 5-bit mask, 255 packs as 31 and 132 as 16, so
// Expand then Pack returns the same field value.
DWORD Pack(std::uint32_t c8, DWORD mask) {
  if (!mask) return 0;
  int sh = Shift(mask), bits = Bits(mask);
  DWORD c = bits >= 8 ? (c8 << (bits - 8)) : (c8 >> (8 - bits));
  return (c << sh) & mask;
}

}  // namespace

// Finds the entry with the least squared RGB distance. On equal distance the earlier entry wins,
// and an exact match stops the search. An empty table returns 0 with index 0.
std::uint32_t NearestColor(const std::vector<DWORD>& table, std::uint32_t rgb, Integer* index) {
  int best = 0;
  std::int64_t bestD = -1;
  int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  for (std::size_t i = 0; i < table.size(); ++i) {
    DWORD t = table[i];
    int dr = r - static_cast<int>((t >> 16) & 0xFF), dg = g - static_cast<int>((t >> 8) & 0xFF),
        db = b - static_cast<int>(t & 0xFF);
    std::int64_t d = static_cast<std::int64_t>(dr) * dr + static_cast<std::int64_t>(dg) * dg +
                     static_cast<std::int64_t>(db) * db;
    if (bestD < 0 || d < bestD) {
      bestD = d;
      best = static_cast<int>(i);
      if (d == 0) break;
    }
  }
  if (index) *index = best;
  return table.empty() ? 0 : table[static_cast<std::size_t>(best)] & 0xFFFFFF;
}

// At 1 bpp the leftmost pixel is the high bit of each byte. At 4 bpp even x is the high nibble.
// Other depths give 0.
Integer ReadIndex(const TSurfaceData& s, Integer x, Integer y) {
  const Byte* row = s.Row(y);
  switch (s.bpp) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? (row[x >> 1] & 0xF) : (row[x >> 1] >> 4);
    case 8: return row[x];
    default: return 0;
  }
}

// Writes n pixels starting at x as 0x00RRGGBB. 24 bpp bytes are stored blue, green, red; 16 bpp
// words are little-endian and use masks. An index past the colour table reads as black.
void ReadRow(const TSurfaceData& s, Integer y, Integer x, Integer n, std::uint32_t* out) {
  const Byte* row = s.Row(y);
  auto color = [&](Integer idx) -> std::uint32_t {
    return static_cast<std::size_t>(idx) < s.colors.size() ? (s.colors[static_cast<std::size_t>(idx)] & 0xFFFFFF) : 0;
  };
  switch (s.bpp) {
    case 32:
      if (s.bitfields) {
        const DWORD* p = reinterpret_cast<const DWORD*>(row) + x;
        for (Integer i = 0; i < n; ++i)
          out[i] = (Expand(p[i], s.masks[0]) << 16) | (Expand(p[i], s.masks[1]) << 8) | Expand(p[i], s.masks[2]);
      } else {
        const std::uint32_t* p = reinterpret_cast<const std::uint32_t*>(row) + x;
        for (Integer i = 0; i < n; ++i) out[i] = p[i] & 0xFFFFFF;
      }
      break;
    case 24: {
      const Byte* p = row + 3 * x;
      for (Integer i = 0; i < n; ++i, p += 3) out[i] = p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
      break;
    }
    case 16: {
      for (Integer i = 0; i < n; ++i) {
        DWORD v = row[2 * (x + i)] | (row[2 * (x + i) + 1] << 8);
        out[i] = (Expand(v, s.masks[0]) << 16) | (Expand(v, s.masks[1]) << 8) | Expand(v, s.masks[2]);
      }
      break;
    }
    default:
      for (Integer i = 0; i < n; ++i) out[i] = color(ReadIndex(s, x + i, y));
      break;
  }
}

// Converts 0x00RRGGBB back into the surface's format, mirroring ReadRow. 32 bpp without bitfields
// clears the top byte.
void WriteRow(TSurfaceData& s, Integer y, Integer x, Integer n, const std::uint32_t* in) {
  Byte* row = s.Row(y);
  switch (s.bpp) {
    case 32:
      if (s.bitfields) {
        DWORD* p = reinterpret_cast<DWORD*>(row) + x;
        for (Integer i = 0; i < n; ++i)
          p[i] = Pack((in[i] >> 16) & 0xFF, s.masks[0]) | Pack((in[i] >> 8) & 0xFF, s.masks[1]) |
                 Pack(in[i] & 0xFF, s.masks[2]);
      } else {
        std::uint32_t* p = reinterpret_cast<std::uint32_t*>(row) + x;
        for (Integer i = 0; i < n; ++i) p[i] = in[i] & 0xFFFFFF;
      }
      break;
    case 24: {
      Byte* p = row + 3 * x;
      for (Integer i = 0; i < n; ++i, p += 3) {
        p[0] = in[i] & 0xFF;
        p[1] = (in[i] >> 8) & 0xFF;
        p[2] = (in[i] >> 16) & 0xFF;
      }
      break;
    }
    case 16: {
      for (Integer i = 0; i < n; ++i) {
        DWORD v = Pack((in[i] >> 16) & 0xFF, s.masks[0]) | Pack((in[i] >> 8) & 0xFF, s.masks[1]) |
                  Pack(in[i] & 0xFF, s.masks[2]);
        row[2 * (x + i)] = v & 0xFF;
        row[2 * (x + i) + 1] = (v >> 8) & 0xFF;
      }
      break;
    }
    default: {
      // Remembers the last input colour and its index, so a run of one colour searches the table
      // once. Other bits of the byte or nibble are kept.
      std::uint32_t lastIn = 0xFFFFFFFF;
      Integer lastIdx = 0;
      for (Integer i = 0; i < n; ++i) {
        Integer idx = lastIdx;
        if (in[i] != lastIn) {
          NearestColor(s.colors, in[i], &idx);
          lastIn = in[i];
          lastIdx = idx;
        }
        Integer xx = x + i;
        if (s.bpp == 1) {
          Byte bit = static_cast<Byte>(0x80 >> (xx & 7));
          if (idx & 1) row[xx >> 3] |= bit;
          else row[xx >> 3] &= static_cast<Byte>(~bit);
        } else if (s.bpp == 4) {
          Byte& b = row[xx >> 1];
          b = (xx & 1) ? static_cast<Byte>((b & 0xF0) | (idx & 0xF)) : static_cast<Byte>((b & 0x0F) | ((idx & 0xF) << 4));
        } else {
          row[xx] = static_cast<Byte>(idx);
        }
      }
      break;
    }
  }
}

// area is clipped to the surface, and an empty result becomes all zero. Unforced plain 32 bpp
// surfaces are used directly. Every other case copies the clipped rows into copy_ as 0x00RRGGBB,
// row after row, area_.Width() pixels each.
PixelLock::PixelLock(TSurfaceData* s, const TRect& area, bool write, bool forceCopy) : s_(s), write_(write) {
  if (!s) return;
  TRect a{std::max(area.Left, 0), std::max(area.Top, 0), std::min(area.Right, s->width), std::min(area.Bottom, s->height)};
  if (a.Left >= a.Right || a.Top >= a.Bottom) a = TRect{0, 0, 0, 0};
  area_ = a;
  direct_ = s->bpp == 32 && !s->bitfields && !forceCopy;
  if (!direct_ && area_.Width() > 0) {
    copy_.resize(static_cast<std::size_t>(area_.Width()) * area_.Height());
    for (Integer y = area_.Top; y < area_.Bottom; ++y)
      ReadRow(*s, y, area_.Left, area_.Width(), copy_.data() + static_cast<std::size_t>(y - area_.Top) * area_.Width());
  }
}

// Writes copy_ back only for write locks that made a copy. A read lock, or a direct lock, leaves
// the surface as it is.
PixelLock::~PixelLock() {
  if (!s_ || direct_ || !write_ || area_.Width() <= 0) return;
  for (Integer y = area_.Top; y < area_.Bottom; ++y)
    WriteRow(*s_, y, area_.Left, area_.Width(), copy_.data() + static_cast<std::size_t>(y - area_.Top) * area_.Width());
}

}  // namespace gdi

// ---- TSurface ----
TSurface TSurface::Create(Integer width, Integer height) {
  // Always 32 bpp. Sizes that NewSurface refuses give a TSurface holding null, whose accessors
  // below then return 0 or nullptr.
  return TSurface(gdi::NewSurface(width, height, 32));
}
Integer TSurface::Width() const { return d_ ? d_->width : 0; }
Integer TSurface::Height() const { return d_ ? d_->height : 0; }
Integer TSurface::BitsPerPixel() const { return d_ ? d_->bpp : 0; }
Integer TSurface::Stride() const { return d_ ? static_cast<Integer>(d_->stride) : 0; }
Byte* TSurface::ScanLine(Integer y) const {
  if (!d_ || y < 0 || y >= d_->height) return nullptr;
  return d_->Row(y);
}
DWORD TSurface::PixelRGB(Integer x, Integer y) const {
  // Out of range gives 0xFFFFFFFF. ReadRow only ever yields 24-bit values, so no real pixel can
  // equal it.
  if (!d_ || x < 0 || y < 0 || x >= d_->width || y >= d_->height) return 0xFFFFFFFF;
  std::uint32_t v = 0;
  gdi::ReadRow(*d_, y, x, 1, &v);
  return v;
}
// Coordinates out of range are ignored. The colour is masked to 24 bits before WriteRow converts
// it.
void TSurface::SetPixelRGB(Integer x, Integer y, DWORD rgb) {
  if (!d_ || x < 0 || y < 0 || x >= d_->width || y >= d_->height) return;
  std::uint32_t v = rgb & 0xFFFFFF;
  gdi::WriteRow(*d_, y, x, 1, &v);
}
