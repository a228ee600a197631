// Bitmaps: device bitmaps, DIB sections (their bits are the live pixels) and
// conversion between bitmaps and device-independent bits.
#include <algorithm>

#include "platform/graphics/gdi/Blit.h"

namespace gdi {

namespace {

// Colour tables offered when converting to 4 and 8 bits.
std::vector<DWORD> Vga16() {
  // Sixteen 0x00RRGGBB entries, returned as a new vector so callers may resize or extend it
  // without touching the static array.
  static const DWORD k[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                              0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  return std::vector<DWORD>(k, k + 16);
}
// Builds 256 entries in order: the 16 of Vga16, then a 6x6x6 cube whose channel levels are r*51,
// g*51 and b*51 (0, 51, ..., 255), reaching 232 entries, then greys until the size is 256.
std::vector<DWORD> Table256() {
  std::vector<DWORD> t = Vga16();
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) t.push_back(static_cast<DWORD>((r * 51) << 16 | (g * 51) << 8 | (b * 51)));
  while (t.size() < 256) {
    // The grey level is derived from the current size: entry 232 gets 0 and entry 255 gets 230,
    // and each grey repeats that byte in all three channels.
    DWORD v = static_cast<DWORD>((t.size() - 232) * 10);
    t.push_back(v << 16 | v << 8 | v);
  }
  return t;
}

}  // namespace

// A view of device-independent bits described by a BITMAPINFO.
struct DibView {
  TSurfaceData s;  // external storage
  // True when biHeight is positive, in which case MakeDibView points top at the last stored row
  // and makes the stride negative.
  bool bottomUp = true;
  bool ok = false;
};

// Checks the header and fills a DibView without copying pixels, returning with ok false on any
// rejected format. rowsOverride, when not negative, replaces the header's height, e.g.
// SetDIBitsToDevice passes its scan count. A null bits pointer is allowed and yields a view that
// describes only the format, as CreateDIBSection uses it.
DibView MakeDibView(const BITMAPINFO* bmi, const void* bits, UINT usage, Integer rowsOverride = -1) {
  DibView v;
  if (!bmi) return v;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  Integer bpp = h.biBitCount;
  // Only the six standard depths pass; 16 and 32 bit may also use BI_BITFIELDS, and any other
  // compression is refused.
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return v;
  if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32))) return v;
  // INT32_MIN is refused before std::abs is applied, because its absolute value does not fit; both
  // sides are capped at kMaxSide.
  if (h.biWidth < 0 || h.biWidth > kMaxSide || h.biHeight == INT32_MIN || std::abs(h.biHeight) > kMaxSide) return v;
  v.s.width = h.biWidth;
  v.s.height = rowsOverride >= 0 ? rowsOverride : std::abs(h.biHeight);
  v.s.bpp = bpp;
  v.bottomUp = h.biHeight > 0;
  std::int64_t rb = RowBytes(v.s.width, bpp);
  // The byte total is formed in 64 bits, since two capped sides multiplied by the row size can
  // exceed 32 bits.
  if (rb * v.s.height > kMaxBytes) return v;
  Byte* base = static_cast<Byte*>(const_cast<void*>(bits));
  v.s.dibBits = base;
  // For bottom-up bits with height 3 and 12-byte rows, top is base + 24 and stride is -12, so view
  // row 0 is the last stored row. A null base keeps top null, and zero height takes the top-down
  // branch.
  if (v.bottomUp && v.s.height > 0) {
    v.s.top = base ? base + rb * (v.s.height - 1) : nullptr;
    v.s.stride = -rb;
  } else {
    v.s.top = base;
    v.s.stride = rb;
  }
  // The colour table or masks start right after the header; biSize lets larger header versions be
  // skipped, and a biSize of 0 counts as the basic header size.
  const Byte* after = reinterpret_cast<const Byte*>(&bmi->bmiHeader) + (h.biSize ? h.biSize : sizeof(BITMAPINFOHEADER));
  if (bpp <= 8) {
    // Entry count is biClrUsed capped at 2^bpp, or 2^bpp when biClrUsed is 0; for 8 bpp with
    // biClrUsed 300 this gives 256.
    std::size_t n = h.biClrUsed ? std::min<std::size_t>(h.biClrUsed, std::size_t{1} << bpp) : (std::size_t{1} << bpp);
    if (usage == DIB_PAL_COLORS) {
      // Indices into the default palette.
      auto pal = DefaultPalette();
      const WORD* idx = reinterpret_cast<const WORD*>(after);
      for (std::size_t i = 0; i < n; ++i) {
        // Each WORD is an index into the default palette; the modulo keeps an out-of-range index
        // inside the palette.
        const PALETTEENTRY& e = pal->entries[idx[i] % pal->entries.size()];
        v.s.colors.push_back(static_cast<DWORD>(e.peRed) << 16 | static_cast<DWORD>(e.peGreen) << 8 | e.peBlue);
      }
    } else {
      const RGBQUAD* q = reinterpret_cast<const RGBQUAD*>(after);
      for (std::size_t i = 0; i < n; ++i)
        v.s.colors.push_back(static_cast<DWORD>(q[i].rgbRed) << 16 | static_cast<DWORD>(q[i].rgbGreen) << 8 | q[i].rgbBlue);
    }
  } else if (h.biCompression == BI_BITFIELDS) {
    const DWORD* m = reinterpret_cast<const DWORD*>(after);
    v.s.masks[0] = m[0];
    v.s.masks[1] = m[1];
    v.s.masks[2] = m[2];
    // Masks that match the plain 32-bit 8-8-8 layout leave bitfields false, so the surface is
    // handled as BI_RGB; any other mask set marks it as bitfields.
    v.s.bitfields = !(bpp == 32 && m[0] == 0xFF0000 && m[1] == 0xFF00 && m[2] == 0xFF);
  } else if (bpp == 16) {
    // 16-bit BI_RGB bits use the 5-5-5 layout, so its masks are filled in even though the header
    // carries none.
    v.s.masks[0] = 0x7C00;
    v.s.masks[1] = 0x03E0;
    v.s.masks[2] = 0x001F;
  }
  v.ok = true;
  return v;
}

namespace {

// Resolves a handle through the object table as ObjKind::Bitmap; every caller here treats a null
// result as a bad handle.
std::shared_ptr<BitmapObj> GetBitmap(HBITMAP h) { return LookupAs<BitmapObj>(h, ObjKind::Bitmap); }

// Wraps a surface in a registered BitmapObj. A null surface yields a null handle, so callers can
// pass NewSurface's result straight in. dib marks DIB sections, which the colour-table functions
// require.
HBITMAP NewBitmap(std::shared_ptr<TSurfaceData> s, bool dib, bool bottomUp) {
  if (!s) return nullptr;
  auto b = std::make_shared<BitmapObj>();
  b->surface = std::move(s);
  b->dib = dib;
  b->bottomUp = bottomUp;
  return ToHandle<HBITMAP>(Register(b));
}

}  // namespace

}  // namespace gdi

using namespace gdi;

// Device bitmaps are stored at 1 bpp when 1 bit is asked for and at 32 bpp otherwise. Initial bits
// are converted only from 1, 16, 24 or 32-bit input; for other depths the surface is left as
// NewSurface made it.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width < 0 || height < 0 || planes != 1) return nullptr;
  Integer bpp = bitsPerPixel == 1 ? 1 : 32;
  auto s = NewSurface(width, height, bpp);
  if (!s) return nullptr;
  if (bits && width > 0 && height > 0 &&
      (bitsPerPixel == 1 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32)) {
    // Device bitmap bits: rows top-down, each a multiple of 2 bytes.
    TSurfaceData in;
    in.width = width;
    in.height = height;
    in.bpp = static_cast<Integer>(bitsPerPixel);
    // Device rows pad to whole 16-bit words: width 10 at 24 bpp is 240 bits, (240 + 15) / 16 = 15
    // words, which is 30 bytes.
    in.stride = ((static_cast<std::int64_t>(width) * bitsPerPixel + 15) / 16) * 2;
    in.top = static_cast<Byte*>(const_cast<void*>(bits));
    // The two-entry table and the 5-5-5 masks describe 1-bit and 16-bit input for ReadRow.
    in.colors = {0x000000, 0xFFFFFF};
    in.masks[0] = 0x7C00;
    in.masks[1] = 0x03E0;
    in.masks[2] = 0x001F;
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
    for (Integer y = 0; y < height; ++y) {
      if (bpp == 1) {
        // Monochrome rows are copied byte for byte, (width + 7) / 8 bytes each, so the padding is
        // skipped; deeper input is converted through a 32-bit row buffer.
        std::memcpy(s->Row(y), in.Row(y), static_cast<std::size_t>((width + 7) / 8));
      } else {
        ReadRow(in, y, 0, width, row.data());
        WriteRow(*s, y, 0, width, row.data());
      }
    }
  }
  return NewBitmap(std::move(s), false, false);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  auto d = GetDc(dc);
  if (!d || width < 0 || height < 0) return nullptr;
  // A memory DC gives bitmaps of its selected bitmap's format (monochrome
  // for a new one), any other DC 32-bit ones.
  Integer bpp = 32;
  if (d->dcKind == DcKind::Memory && d->st.bitmap && d->st.bitmap->surface && d->st.bitmap->surface->bpp == 1) bpp = 1;
  return NewBitmap(NewSurface(width, height, bpp), false, false);
}

// The surface is allocated in the requested format and row order, and *bits receives its dibBits,
// so writes through that pointer change the bitmap's pixels. *bits is cleared first so that every
// failure leaves it null. The last parameter is ignored.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* bmi, UINT usage, void** bits, void* section, DWORD) {
  if (bits) *bits = nullptr;
  if (dc && !GetDc(dc)) return nullptr;
  if (section) return nullptr;  // file mappings are not offered
  // With null bits the view only reads the format, the colour table and the masks.
  DibView v = MakeDibView(bmi, nullptr, usage);
  if (!v.ok) return nullptr;
  auto s = NewSurface(v.s.width, v.s.height, v.s.bpp, v.bottomUp);
  if (!s) return nullptr;
  s->colors = v.s.colors;
  // Palettised sections always hold 2^bpp entries, with a short table padded with black, so
  // SetDIBColorTable can reach any index.
  if (s->bpp <= 8) s->colors.resize(std::size_t{1} << s->bpp, 0);
  std::copy(std::begin(v.s.masks), std::end(v.s.masks), s->masks);
  s->bitfields = v.s.bitfields;
  if (bits) *bits = s->dibBits;
  return NewBitmap(std::move(s), true, v.bottomUp);
}

// Always makes a 32-bit top-down device bitmap; pixels are loaded only when CBM_INIT is set,
// through SetDIBits, covering every row of the header's height.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* bmi,
                       UINT usage) {
  if (!header || (dc && !GetDc(dc))) return nullptr;
  HBITMAP h = NewBitmap(NewSurface(header->biWidth, std::abs(header->biHeight), 32), false, false);
  if (h && (init & CBM_INIT) && bits && bmi) SetDIBits(dc, h, 0, static_cast<UINT>(std::abs(header->biHeight)), bits, bmi, usage);
  return h;
}

// A biBitCount of 0 only describes the bitmap. Otherwise the header, colour table or masks are
// filled for the requested format, and when bits is given, rows are converted into it. Without
// bits the call returns after filling them.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* bmi, UINT usage) {
  auto bm = GetBitmap(bitmap);
  if (!GetDc(dc) || !bm || !bmi) return 0;
  const TSurfaceData& s = *bm->surface;
  BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (h.biBitCount == 0) {
    // Describe the bitmap.
    h.biWidth = s.width;
    h.biHeight = s.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(s.bpp);
    h.biCompression = s.bitfields ? BI_BITFIELDS : BI_RGB;
    h.biSizeImage = static_cast<DWORD>(RowBytes(s.width, s.bpp) * s.height);
    h.biClrUsed = 0;
    // Returns the height, or 1 for an empty bitmap, so a successful query is never 0.
    return s.height > 0 ? s.height : 1;
  }
  Integer bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return 0;
  // A biHeight of 0 counts as bottom-up and is then replaced by the bitmap height.
  bool bottomUp = h.biHeight >= 0;
  h.biWidth = s.width;
  if (h.biHeight == 0) h.biHeight = s.height;
  h.biSizeImage = static_cast<DWORD>(RowBytes(s.width, bpp) * s.height);
  // The colour table of the result.
  std::vector<DWORD> table;
  if (bpp <= 8) {
    // The bitmap's own table is reused only when the depths match; otherwise a fixed table for the
    // depth is used, padded or cut to 2^bpp entries.
    if (s.bpp == bpp && !s.colors.empty()) table = s.colors;
    else if (bpp == 1) table = {0x000000, 0xFFFFFF};
    else if (bpp == 4) table = Vga16();
    else table = Table256();
    table.resize(std::size_t{1} << bpp, 0);
    // With DIB_PAL_COLORS no colour table is written into bmiColors.
    if (usage == DIB_RGB_COLORS) {
      RGBQUAD* q = bmi->bmiColors;
      for (std::size_t i = 0; i < table.size(); ++i)
        q[i] = RGBQUAD{static_cast<BYTE>(table[i] & 0xFF), static_cast<BYTE>((table[i] >> 8) & 0xFF),
                       static_cast<BYTE>((table[i] >> 16) & 0xFF), 0};
    }
  } else if (h.biCompression == BI_BITFIELDS) {
    // The masks written are 5-6-5 for 16 bpp and 8-8-8 for 32 bpp.
    DWORD* m = reinterpret_cast<DWORD*>(bmi->bmiColors);
    if (bpp == 16) {
      m[0] = 0xF800;
      m[1] = 0x07E0;
      m[2] = 0x001F;
    } else {
      m[0] = 0xFF0000;
      m[1] = 0x00FF00;
      m[2] = 0x0000FF;
    }
  }
  if (!bits) return s.height > 0 ? s.height : 1;
  if (start >= static_cast<UINT>(s.height)) return 0;
  UINT n = std::min<UINT>(lines, static_cast<UINT>(s.height) - start);
  DibView out = MakeDibView(bmi, bits, usage, s.height);
  if (!out.ok) return 0;
  out.s.colors = table;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(s.width));
  for (UINT k = 0; k < n; ++k) {
    // DIB row index start + k counts from the bottom for bottom-up bits.
    Integer dibRow = static_cast<Integer>(start + k);
    Integer y = bottomUp ? s.height - 1 - dibRow : dibRow;
    // When depth and table match, indices are read directly and turned into their table colours;
    // otherwise ReadRow converts the bitmap's pixels.
    if (s.bpp == bpp && bpp <= 8 && s.colors == table) {
      for (Integer x = 0; x < s.width; ++x) {
        Integer idx = ReadIndex(s, x, y);
        row[static_cast<std::size_t>(x)] = table[static_cast<std::size_t>(idx)];
      }
    } else {
      ReadRow(s, y, 0, s.width, row.data());
    }
    WriteRow(out.s, y, 0, s.width, row.data());
  }
  return static_cast<int>(n);
}

// Rows are paired by DIB row number, counted from the bottom for bottom-up bits. With 10 bottom-up
// rows and an 8-row bitmap, DIB row 0 is stored row 9 and lands on bitmap row 7; DIB rows 8 and 9
// map to negative rows and are skipped. Returns the number of rows actually written.
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage) {
  auto bm = GetBitmap(bitmap);
  if ((dc && !GetDc(dc)) || !bm || !bits || !bmi) return 0;
  TSurfaceData& s = *bm->surface;
  Integer fullH = std::abs(bmi->bmiHeader.biHeight);
  DibView in = MakeDibView(bmi, bits, usage, fullH);
  if (!in.ok || start >= static_cast<UINT>(fullH)) return 0;
  UINT n = std::min<UINT>(lines, static_cast<UINT>(fullH) - start);
  // Only the narrower of the two widths is copied, so neither row is read or written past its end.
  Integer w = std::min(in.s.width, s.width);
  // The buffer keeps at least one element even when the width is 0.
  std::vector<std::uint32_t> row(static_cast<std::size_t>(std::max(w, 1)));
  UINT done = 0;
  for (UINT k = 0; k < n; ++k) {
    Integer dibRow = static_cast<Integer>(start + k);
    Integer sy = in.bottomUp ? fullH - 1 - dibRow : dibRow;   // row in the bits
    Integer ty = in.bottomUp ? s.height - 1 - dibRow : dibRow;  // row in the bitmap
    if (ty < 0 || ty >= s.height) continue;
    ReadRow(in.s, sy, 0, w, row.data());
    WriteRow(s, ty, 0, w, row.data());
    ++done;
  }
  return static_cast<int>(done);
}

namespace {

// Shared by SetDIBitsToDevice and StretchDIBits. The call is recorded first; when RecordCall
// reports no drawing, a DC without meta returns at once, and a DC with meta notes the source
// pixels instead of drawing. Otherwise the destination is mapped and BlitCore performs the raster
// operation.
int DibToDevice(HDC dc, int xDest, int yDest, int destW, int destH, int xSrc, int ySrc, int srcW, int srcH,
                const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop, bool stretch, UINT startScan,
                UINT scanLines, const char* name) {
  auto d = GetDc(dc);
  if (!d || !bits || !bmi) return 0;
  const bool noDraw =
      RecordCall(*d, name, {xDest, yDest, destW, destH, xSrc, ySrc, srcW, srcH, static_cast<Integer>(rop)});
  if (noDraw && !d->meta) return std::abs(srcH);
  Integer fullH = std::abs(bmi->bmiHeader.biHeight);
  bool bottomUp = bmi->bmiHeader.biHeight > 0;
  // Bits passed to SetDIBitsToDevice hold only scanLines rows, capped at the full height, so the
  // view is that tall; StretchDIBits bits hold every row.
  Integer rows = stretch ? fullH : static_cast<Integer>(std::min<UINT>(scanLines, static_cast<UINT>(fullH)));
  DibView v = MakeDibView(bmi, bits, usage, rows);
  if (!v.ok) return 0;
  // Source rectangle in top-down rows of the bits given. Bottom-up bits
  // count ySrc from the bottom-left corner.
  Integer top;
  if (bottomUp) {
    Integer firstRowFromBottom = stretch ? 0 : static_cast<Integer>(startScan);
    // Bottom-up example with 10 rows, startScan 0, ySrc 2 and srcH 3: top = 9 - 2 - 2 = 5, so the
    // rectangle covers rows 5 to 7, the third to fifth rows from the bottom.
    top = rows - 1 - (ySrc - firstRowFromBottom) - (std::abs(srcH) - 1);
    // For a negative height, ySrc marks the rectangle's bottom edge instead: with 10 rows and ySrc
    // 2 the top is 7, and mirrorY flips the copy.
    if (srcH < 0) top = rows - 1 - (ySrc - firstRowFromBottom);
  } else {
    top = ySrc - (stretch ? 0 : static_cast<Integer>(startScan));
    // Top-down example: ySrc 5 and srcH -3 give top 3, so rows 3 to 5 are used and mirrored.
    if (srcH < 0) top = top + srcH + 1;
  }
  // A negative width works the same way: xSrc 5 and srcW -3 give left 3 with mirrorX set.
  Integer left = srcW < 0 ? xSrc + srcW + 1 : xSrc;
  BlitSource src;
  src.surface = &v.s;
  src.rect = TRect{left, top, left + std::abs(srcW), top + std::abs(srcH)};
  src.mirrorX = srcW < 0;
  src.mirrorY = srcH < 0;
  src.dib = true;
  if (noDraw) {
    MetaNotePixels(*d, v.s, src.rect, src.mirrorX, src.mirrorY);
    return std::abs(srcH);
  }
  bool mx = false, my = false;
  TRect D;
  if (stretch) {
    // Both corners are mapped, and a mapping that reverses an axis sets the mirror flag for it, so
    // the destination rectangle is kept ordered.
    TPoint a = MapEdge(*d, xDest, yDest), b = MapEdge(*d, xDest + destW, yDest + destH);
    mx = b.X < a.X;
    my = b.Y < a.Y;
    D = TRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
  } else {
    // No scaling: the size is in pixels from the mapped point.
    TPoint a = MapPoint(*d, xDest, yDest);
    // Under a right-to-left layout the mapped point becomes the rightmost pixel, so the rectangle
    // is moved to extend leftward from it.
    if (d->st.layout & LAYOUT_RTL) a.X = a.X - destW + 1;
    D = TRect{a.X, a.Y, a.X + destW, a.Y + destH};
  }
  // Bits 16 to 23 of the raster operation hold its one-byte code, which is what BlitCore takes.
  Byte code = static_cast<Byte>((rop >> 16) & 0xFF);
  if (!BlitCore(*d, D, mx, my, &src, code)) return 0;
  return stretch ? std::abs(srcH) : static_cast<int>(rows);
}

}  // namespace

// Always SRCCOPY with no scaling, so the destination size equals the source size.
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage) {
  return DibToDevice(dc, xDest, yDest, static_cast<int>(width), static_cast<int>(height), xSrc, ySrc,
                     static_cast<int>(width), static_cast<int>(height), bits, bmi, usage, SRCCOPY, false, startScan,
                     lines, "SetDIBitsToDevice");
}

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop) {
  return DibToDevice(dc, xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, bits, bmi, usage, rop,
                     true, 0, 0, "StretchDIBits");
}

// Works only on a memory DC whose selected bitmap is a DIB section. Copies up to count entries
// from start, stopping at the end of the table, and returns how many were copied. Stored
// 0x00RRGGBB values are split into RGBQUAD blue, green and red.
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors) {
  auto d = GetDc(dc);
  if (!d || !colors || d->dcKind != DcKind::Memory || !d->st.bitmap || !d->st.bitmap->dib) return 0;
  const auto& t = d->st.bitmap->surface->colors;
  UINT n = 0;
  for (; n < count && start + n < t.size(); ++n) {
    DWORD c = t[start + n];
    colors[n] = RGBQUAD{static_cast<BYTE>(c & 0xFF), static_cast<BYTE>((c >> 8) & 0xFF), static_cast<BYTE>((c >> 16) & 0xFF), 0};
  }
  return n;
}

// Same rules as GetDIBColorTable; entries past the end of the table are not added, so the table
// size never changes.
UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors) {
  auto d = GetDc(dc);
  if (!d || !colors || d->dcKind != DcKind::Memory || !d->st.bitmap || !d->st.bitmap->dib) return 0;
  auto& t = d->st.bitmap->surface->colors;
  UINT n = 0;
  for (; n < count && start + n < t.size(); ++n)
    t[start + n] = static_cast<DWORD>(colors[n].rgbRed) << 16 | static_cast<DWORD>(colors[n].rgbGreen) << 8 | colors[n].rgbBlue;
  return n;
}

// Produces bytes in the device layout, with rows padded to 16-bit words as in CreateBitmap; with
// null bits it returns the total size needed. Each chunk covers one padded row, and only up to
// RowBytes of it is copied, so bytes past the surface's own row length are left unwritten.
LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits) {
  auto bm = GetBitmap(bitmap);
  if (!bm) return 0;
  const TSurfaceData& s = *bm->surface;
  std::int64_t wb = ((static_cast<std::int64_t>(s.width) * s.bpp + 15) / 16) * 2;
  std::int64_t total = wb * s.height;
  if (!bits) return static_cast<LONG>(total);
  LONG n = static_cast<LONG>(std::min<std::int64_t>(count, total));
  Byte* out = static_cast<Byte*>(bits);
  for (LONG k = 0; k < n;) {
    // The row index comes from the byte offset; a short final chunk still belongs to the last row
    // reached.
    Integer y = static_cast<Integer>(k / wb);
    LONG chunk = static_cast<LONG>(std::min<std::int64_t>(wb, n - k));
    std::memcpy(out + k, s.Row(y), static_cast<std::size_t>(std::min<std::int64_t>(chunk, RowBytes(s.width, s.bpp))));
    k += chunk;
  }
  return n;
}

// Reports a zero size for every valid bitmap.
BOOL GetBitmapDimensionEx(HBITMAP bitmap, SIZE* size) {
  if (!GetBitmap(bitmap) || !size) return FALSE;
  *size = TSize{0, 0};
  return TRUE;
}

// Returns an empty TSurface for an unknown handle; otherwise one built from the bitmap's surface
// pointer.
TSurface GetBitmapSurface(HBITMAP bitmap) {
  auto bm = GetBitmap(bitmap);
  return bm ? TSurface(bm->surface) : TSurface();
}
