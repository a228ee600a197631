/*
 * Bridges GDI bitmaps and codecs::Image, whose rows hold 4 bytes per pixel in blue, green, red,
 * alpha order plus an optional palette and index array. BitmapToImage reads any bitmap into that
 * form. ImageToBitmap and NewBlankBitmap create device-dependent bitmaps or DIB sections of a
 * chosen pixel format. ComposeOnDC and DrawImageBlended copy a DC region into a temporary 32-bit
 * DIB, blend an image into it and copy it back. Further helpers read and write stream bytes, map
 * between pixel formats and codec depths, and pick a graphic class from detected data.
 */
#include "platform/graphics/pictures/PictureUtil.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/graphics/GifImage.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/PngImage.h"

namespace pictures {

namespace {

// DIB rows are padded to whole 4-byte units. A width of 3 at 24 bpp gives (72 + 31) / 32 * 4 = 12
// bytes, and a width of 10 at 1 bpp gives 4 bytes.
std::size_t RowBytes(int width, int bpp) {
  return static_cast<std::size_t>((static_cast<std::int64_t>(width) * bpp + 31) / 32) * 4;
}

// Bpp15 is stored in 16 bits per pixel. Every other depth's enum value is its bit count.
int BppOf(codecs::BitDepth d) {
  switch (d) {
    case codecs::BitDepth::Bpp15: return 16;
    default: return static_cast<int>(d);
  }
}

struct BitmapInfo256 {
  // The header is followed by room for the largest 256-entry colour table, which also holds the
  // three bitfield masks.
  BITMAPINFOHEADER h;
  RGBQUAD colors[256];
};

// The DC layer's standard colour table of a depth (the table GetDIBits gives
// for a true-colour bitmap), so that blank indexed bitmaps match it.
const std::vector<RGBQUAD>& StandardTable(int bpp) {
  static std::once_flag once;
  static std::vector<RGBQUAD> t4, t8;
  // The tables are built once, under call_once, by reading a 1x1 screen-compatible bitmap at 4 and
  // 8 bpp, and are then shared by all callers.
  std::call_once(once, [] {
    ScreenDC screen;
    HBITMAP probe = CreateCompatibleBitmap(screen.Get(), 1, 1);
    for (int depth : {4, 8}) {
      BitmapInfo256 bi{};
      bi.h.biWidth = 1;
      bi.h.biHeight = 1;
      bi.h.biBitCount = static_cast<WORD>(depth);
      std::uint32_t bits[1] = {0};
      GetDIBits(screen.Get(), probe, 0, 1, bits, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
      auto& t = depth == 4 ? t4 : t8;
      // Keeps 16 entries for 4 bpp and 256 for 8 bpp.
      t.assign(bi.colors, bi.colors + (1 << depth));
    }
    DeleteObject(probe);
  });
  return bpp == 4 ? t4 : t8;
}

void FillWhite(HBITMAP bitmap, int width, int height) {
  MemoryDC dc(bitmap);
  PatBlt(dc.Get(), 0, 0, width, height, WHITENESS);
}

}  // namespace

MemoryDC::MemoryDC(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr)) {
  // The previously selected object is remembered so the destructor can restore it before deleting
  // the DC.
  if (bitmap) old_ = SelectObject(dc_, bitmap);
}

MemoryDC::~MemoryDC() {
  if (old_) SelectObject(dc_, old_);
  DeleteDC(dc_);
}

void CheckBitmapSize(Integer width, Integer height) {
  // Negative sides count as zero in the area check, which assumes 4 bytes per pixel. Either limit
  // being exceeded throws EOutOfResources.
  if (width > codecs::kMaxSide || height > codecs::kMaxSide ||
      static_cast<std::uint64_t>(std::max(width, 0)) * static_cast<std::uint64_t>(std::max(height, 0)) * 4 >
          codecs::kMaxPixelBytes)
    throw EOutOfResources(u"Out of system resources");
}

bool IsBlackWhite(const std::vector<codecs::RgbQuad>& palette) {
  // True only for exactly two entries, black then white.
  if (palette.size() != 2) return false;
  auto black = codecs::RgbQuad{0, 0, 0, 0}, white = codecs::RgbQuad{255, 255, 255, 0};
  return palette[0] == black && palette[1] == white;
}

codecs::BitDepth DepthOfFormat(TPixelFormat format) {
  switch (format) {
    case TPixelFormat::pf1bit: return codecs::BitDepth::Bpp1;
    case TPixelFormat::pf4bit: return codecs::BitDepth::Bpp4;
    case TPixelFormat::pf8bit: return codecs::BitDepth::Bpp8;
    case TPixelFormat::pf15bit: return codecs::BitDepth::Bpp15;
    case TPixelFormat::pf16bit: return codecs::BitDepth::Bpp16;
    case TPixelFormat::pf24bit: return codecs::BitDepth::Bpp24;
    // pfDevice, pf32bit and any other format map to Bpp32.
    default: return codecs::BitDepth::Bpp32;
  }
}

TPixelFormat FormatOfDepth(codecs::BitDepth depth) {
  switch (depth) {
    case codecs::BitDepth::Bpp1: return TPixelFormat::pf1bit;
    case codecs::BitDepth::Bpp4: return TPixelFormat::pf4bit;
    case codecs::BitDepth::Bpp8: return TPixelFormat::pf8bit;
    case codecs::BitDepth::Bpp15: return TPixelFormat::pf15bit;
    case codecs::BitDepth::Bpp16: return TPixelFormat::pf16bit;
    case codecs::BitDepth::Bpp24: return TPixelFormat::pf24bit;
    default: return TPixelFormat::pf32bit;
  }
}

TPixelFormat FormatOfBitmap(HBITMAP bitmap, bool& ddb) {
  BITMAP bm{};
  // ddb stays true unless the handle is a DIB section. A device bitmap reports pf1bit when it is
  // monochrome and pfDevice otherwise.
  ddb = true;
  if (!bitmap || !GetObject(bitmap, sizeof(bm), &bm)) return TPixelFormat::pfDevice;
  DIBSECTION ds{};
  if (GetObject(bitmap, sizeof(ds), &ds) != static_cast<int>(sizeof(ds)))
    return bm.bmBitsPixel == 1 ? TPixelFormat::pf1bit : TPixelFormat::pfDevice;
  ddb = false;
  switch (bm.bmBitsPixel) {
    case 1: return TPixelFormat::pf1bit;
    case 4: return TPixelFormat::pf4bit;
    case 8: return TPixelFormat::pf8bit;
    // A green mask of 0x07E0 means 5-6-5, which is pf16bit. Any other 16-bit mask is taken as
    // pf15bit.
    case 16: return ds.dsBitfields[1] == 0x07E0 ? TPixelFormat::pf16bit : TPixelFormat::pf15bit;
    case 24: return TPixelFormat::pf24bit;
    default: return TPixelFormat::pf32bit;
  }
}

codecs::Image BitmapToImage(HBITMAP bitmap) {
  codecs::Image img;
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof(bm), &bm)) return img;
  const int w = bm.bmWidth, h = bm.bmHeight, bpp = bm.bmBitsPixel;
  if (w <= 0 || h <= 0) return img;
  DIBSECTION ds{};
  // A bitmap counts as a DIB only when it is a DIB section with directly readable bits.
  const bool dib = GetObject(bitmap, sizeof(ds), &ds) == static_cast<int>(sizeof(ds)) && ds.dsBm.bmBits;
  img.Allocate(w, h);
  ScreenDC screen;
  if (dib && bpp <= 8) {
    BitmapInfo256 bi{};
    bi.h.biWidth = w;
    bi.h.biHeight = h;
    bi.h.biBitCount = static_cast<WORD>(bpp);
    // With a null bits pointer, GetDIBits fills only the header and colour table.
    GetDIBits(screen.Get(), bitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
    const int n = 1 << bpp;
    img.Palette.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
      img.Palette[static_cast<std::size_t>(i)] =
          codecs::RgbQuad{bi.colors[i].rgbBlue, bi.colors[i].rgbGreen, bi.colors[i].rgbRed, 0};
    img.Indices.resize(static_cast<std::size_t>(w) * h);
    const std::size_t stride = RowBytes(w, bpp);
    // A positive height means the rows are stored bottom up, so output row y reads stored row h -
    // 1 - y.
    const bool bottomUp = ds.dsBmih.biHeight > 0;
    const auto* base = static_cast<const std::uint8_t*>(ds.dsBm.bmBits);
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* row = base + static_cast<std::size_t>(bottomUp ? h - 1 - y : y) * stride;
      std::uint8_t* out = img.Row(y);
      for (int x = 0; x < w; ++x) {
        int idx;
        if (bpp == 8) idx = row[x];
        else if (bpp == 4) idx = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
        else idx = (row[x >> 3] >> (7 - (x & 7))) & 1;
        img.Indices[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(idx);
        const auto& c = img.Palette[static_cast<std::size_t>(idx)];
        out[4 * x] = c.B;
        out[4 * x + 1] = c.G;
        out[4 * x + 2] = c.R;
        // Indexed pixels are always opaque.
        out[4 * x + 3] = 255;
      }
    }
    img.Depth = static_cast<codecs::BitDepth>(bpp);
    return img;
  }
  if (dib && bpp == 32 && ds.dsBmih.biCompression == BI_RGB) {
    const std::size_t stride = RowBytes(w, 32);
    const bool bottomUp = ds.dsBmih.biHeight > 0;
    const auto* base = static_cast<const std::uint8_t*>(ds.dsBm.bmBits);
    bool anyAlpha = false;
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* row = base + static_cast<std::size_t>(bottomUp ? h - 1 - y : y) * stride;
      std::memcpy(img.Row(y), row, static_cast<std::size_t>(w) * 4);
      // The scan stops once any nonzero alpha is found. If every alpha byte is zero, the bitmap is
      // treated as having no alpha and is made opaque.
      for (int x = 0; x < w && !anyAlpha; ++x) anyAlpha = row[4 * x + 3] != 0;
    }
    if (anyAlpha) {
      img.HasAlpha = true;
    } else {
      for (std::size_t i = 3; i < img.Pixels.size(); i += 4) img.Pixels[i] = 255;
    }
    img.Depth = codecs::BitDepth::Bpp32;
    return img;
  }
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = w;
  // Every other bitmap is converted by GDI into top-down 32-bit rows, which the negative height
  // requests.
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  GetDIBits(screen.Get(), bitmap, 0, static_cast<UINT>(h), img.Pixels.data(), &bi, DIB_RGB_COLORS);
  for (std::size_t i = 3; i < img.Pixels.size(); i += 4) img.Pixels[i] = 255;
  if (!dib) {
    img.Depth = bpp == 1 ? codecs::BitDepth::Bpp1 : codecs::BitDepth::Bpp32;
    if (bpp == 1) {
      img.Palette = {codecs::RgbQuad{0, 0, 0, 0}, codecs::RgbQuad{255, 255, 255, 0}};
      img.Indices.resize(static_cast<std::size_t>(w) * h);
      // For a monochrome device bitmap, indices come from the blue byte: nonzero means white,
      // index 1.
      for (std::size_t i = 0; i < img.Indices.size(); ++i) img.Indices[i] = img.Pixels[4 * i] ? 1 : 0;
    }
  } else if (bpp == 24) {
    img.Depth = codecs::BitDepth::Bpp24;
  } else if (bpp == 16) {
    img.Depth = ds.dsBitfields[1] == 0x07E0 ? codecs::BitDepth::Bpp16 : codecs::BitDepth::Bpp15;
  } else {
    img.Depth = codecs::BitDepth::Bpp32;
  }
  return img;
}

PackedDib MakePackedDib(const codecs::Image& image, codecs::BitDepth depth) {
  PackedDib d;
  d.bytes = codecs::EncodeDib(image, depth);
  // The pixel rows sit at the end of the encoded bytes, so their offset is the total size minus
  // the stride times the height.
  d.bitsOffset = d.bytes.size() - RowBytes(image.Width, BppOf(depth)) * static_cast<std::size_t>(image.Height);
  return d;
}

HBITMAP ImageToBitmap(const codecs::Image& image, TPixelFormat format, bool ddb) {
  if (image.Empty()) return nullptr;
  ScreenDC screen;
  const int w = image.Width, h = image.Height;
  // Device bitmaps, and monochrome bitmaps when ddb is set, are created first and then filled
  // through SetDIBits. Every other format becomes a DIB section of that depth.
  if (format == TPixelFormat::pfDevice || (ddb && format == TPixelFormat::pf1bit)) {
    const bool mono = format == TPixelFormat::pf1bit;
    HBITMAP hb = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(screen.Get(), w, h);
    if (!hb) return nullptr;
    PackedDib dib = MakePackedDib(image, mono ? codecs::BitDepth::Bpp1 : codecs::BitDepth::Bpp32);
    SetDIBits(screen.Get(), hb, 0, static_cast<UINT>(h), dib.Bits(), dib.Info(), DIB_RGB_COLORS);
    return hb;
  }
  const codecs::BitDepth depth = DepthOfFormat(format);
  PackedDib dib = MakePackedDib(image, depth);
  void* bits = nullptr;
  HBITMAP hb = CreateDIBSection(nullptr, dib.Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!hb || !bits) {
    if (hb) DeleteObject(hb);
    return nullptr;
  }
  // The caller owns the returned handle, which is null for an empty image or a failed creation.
  std::memcpy(bits, dib.Bits(), RowBytes(w, BppOf(depth)) * static_cast<std::size_t>(h));
  return hb;
}

HBITMAP NewBlankBitmap(Integer width, Integer height, TPixelFormat format, bool ddb) {
  // A zero or negative side returns null.
  if (width <= 0 || height <= 0) return nullptr;
  HBITMAP hb = nullptr;
  if (format == TPixelFormat::pfDevice) {
    ScreenDC screen;
    hb = CreateCompatibleBitmap(screen.Get(), width, height);
  } else if (ddb && format == TPixelFormat::pf1bit) {
    hb = CreateBitmap(width, height, 1, 1, nullptr);
  } else {
    BitmapInfo256 bi{};
    bi.h.biWidth = width;
    bi.h.biHeight = height;
    bi.h.biBitCount = static_cast<WORD>(BppOf(DepthOfFormat(format)));
    bi.h.biCompression = BI_RGB;
    // 1-bit bitmaps get a black and white table. 4-bit and 8-bit bitmaps get the screen's standard
    // table. pf16bit gets 5-6-5 masks through BI_BITFIELDS, while pf15bit stays BI_RGB, which GDI
    // reads as 5-5-5.
    if (format == TPixelFormat::pf1bit) {
      bi.colors[0] = RGBQUAD{0, 0, 0, 0};
      bi.colors[1] = RGBQUAD{255, 255, 255, 0};
    } else if (format == TPixelFormat::pf4bit || format == TPixelFormat::pf8bit) {
      const auto& t = StandardTable(format == TPixelFormat::pf4bit ? 4 : 8);
      std::copy(t.begin(), t.end(), bi.colors);
    } else if (format == TPixelFormat::pf16bit) {
      bi.h.biCompression = BI_BITFIELDS;
      DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
      std::memcpy(bi.colors, masks, sizeof(masks));
    }
    void* bits = nullptr;
    hb = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bits, nullptr, 0);
  }
  // Every new bitmap starts white, whatever its format.
  if (hb) FillWhite(hb, width, height);
  return hb;
}

std::vector<std::uint8_t> ReadRest(TStream* stream) {
  std::vector<std::uint8_t> bytes;
  if (!stream) return bytes;
  // Reads from the current position to the end and advances the stream. A null stream or nothing
  // left gives an empty vector.
  const Int64 pos = stream->Position();
  const Int64 n = stream->Size() - pos;
  if (n <= 0) return bytes;
  // A remainder larger than 1 GiB throws instead of allocating.
  if (n > (Int64(1) << 30)) throw EInvalidGraphic(u"Picture data too large");
  bytes.resize(static_cast<std::size_t>(n));
  stream->ReadBuffer(bytes.data(), static_cast<Integer>(n));
  return bytes;
}

void WriteBytes(TStream* stream, const std::vector<std::uint8_t>& bytes) {
  // Empty data writes nothing.
  if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
}

bool ComposeOnDC(HDC dc, int x, int y, int w, int h,
                 const std::function<void(std::uint32_t* pixels, int width, int height)>& fn) {
  if (w <= 0 || h <= 0) return false;
  // Areas above 2^26 pixels, or about 67 million, are refused, as are non-positive sizes.
  if (static_cast<std::int64_t>(w) * h > (std::int64_t(1) << 26)) return false;
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP work = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!work || !bits) {
    if (work) DeleteObject(work);
    return false;
  }
  // fn receives top-down rows with one 32-bit value per pixel in 0x00RRGGBB layout, and it runs
  // only if the first copy succeeded.
  bool ok;
  {
    // This scope deselects the work bitmap, through MemoryDC's destructor, before the bitmap is
    // deleted.
    MemoryDC mem(work);
    ok = BitBlt(mem.Get(), 0, 0, w, h, dc, x, y, SRCCOPY) != FALSE;
    if (ok) {
      fn(static_cast<std::uint32_t*>(bits), w, h);
      ok = BitBlt(dc, x, y, w, h, mem.Get(), 0, 0, SRCCOPY) != FALSE;
    }
  }
  DeleteObject(work);
  return ok;
}

void DrawImageBlended(HDC dc, const TRect& rect, const codecs::Image& image) {
  if (image.Empty()) return;
  const bool flipX = rect.Right < rect.Left, flipY = rect.Bottom < rect.Top;
  const int left = std::min(rect.Left, rect.Right), top = std::min(rect.Top, rect.Bottom);
  const int w = std::abs(rect.Width()), h = std::abs(rect.Height());
  const int iw = image.Width, ih = image.Height;
  ComposeOnDC(dc, left, top, w, h, [&](std::uint32_t* px, int pw, int ph) {
    for (int j = 0; j < ph; ++j) {
      // Scaling takes the nearest lower sample: with ih = 100 and ph = 50, row j = 10 reads source
      // row 20.
      int sy = static_cast<int>(static_cast<std::int64_t>(j) * ih / ph);
      if (flipY) sy = ih - 1 - sy;
      const std::uint8_t* src = image.Row(sy);
      std::uint32_t* row = px + static_cast<std::size_t>(j) * pw;
      for (int i = 0; i < pw; ++i) {
        int sx = static_cast<int>(static_cast<std::int64_t>(i) * iw / pw);
        if (flipX) sx = iw - 1 - sx;
        const std::uint8_t* s = src + 4 * sx;
        const unsigned a = image.HasAlpha ? s[3] : 255u;
        // Fully transparent pixels leave the destination untouched, and fully opaque ones replace
        // it.
        if (a == 0) continue;
        const std::uint32_t c = (std::uint32_t{s[2]} << 16) | (std::uint32_t{s[1]} << 8) | s[0];
        if (a == 255) {
          row[i] = c;
          continue;
        }
        const std::uint32_t d = row[i];
        // The blend rounds to nearest: with a = 128, source 255 and destination 0, the result is
        // (32640 + 127) / 255 = 128.
        auto mix = [a](std::uint32_t sc, std::uint32_t dc2) { return (sc * a + dc2 * (255 - a) + 127) / 255; };
        row[i] = (mix((c >> 16) & 0xFF, (d >> 16) & 0xFF) << 16) | (mix((c >> 8) & 0xFF, (d >> 8) & 0xFF) << 8) |
                 mix(c & 0xFF, d & 0xFF);
      }
    }
  });
}

TGraphicClass GraphicClassOfData(const void* data, std::size_t size) {
  switch (codecs::DetectFormat(data, size)) {
    case codecs::ImageFormat::Bmp: return TBitmap::StaticClass();
    case codecs::ImageFormat::Ico:
    case codecs::ImageFormat::Cur: return TIcon::StaticClass();
    case codecs::ImageFormat::Jpeg: return TJPEGImage::StaticClass();
    case codecs::ImageFormat::Png: return TPngImage::StaticClass();
    case codecs::ImageFormat::Gif: return TGIFImage::StaticClass();
    case codecs::ImageFormat::Wmf:
    // Metafile data throws here instead of returning null, so callers report it as unsupported
    // rather than unknown. Unrecognised data returns null.
    case codecs::ImageFormat::Emf: throw EInvalidGraphic(u"Metafiles are not supported");
    default: return nullptr;
  }
}

}  // namespace pictures
