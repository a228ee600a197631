// Images loaded from streams, and image attributes.
#include "platform/graphics/codecs/Codecs.h"
#include "platform/graphics/gdiplus/GpObjects.h"

const GUID ImageFormatUndefined{0xB96B3CA9, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const GUID ImageFormatMemoryBMP{0xB96B3CAA, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const GUID ImageFormatBMP{0xB96B3CAB, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const GUID ImageFormatEMF{0xB96B3CAC, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const GUID ImageFormatWMF{0xB96B3CAD, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const GUID ImageFormatJPEG{0xB96B3CAE, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const GUID ImageFormatPNG{0xB96B3CAF, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const GUID ImageFormatGIF{0xB96B3CB0, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const GUID ImageFormatTIFF{0xB96B3CB1, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const GUID ImageFormatEXIF{0xB96B3CB2, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const GUID ImageFormatIcon{0xB96B3CB5, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

namespace gdiplus {

namespace {

// Reads the stream from its position to its end. False on a read error.
bool ReadRest(IStream* stream, codecs::Bytes& bytes) {
  // Grows the buffer by one chunk before each read and trims it back to what the stream reported,
  // so bytes always holds exactly the data read so far. A read that returns zero bytes marks the
  // end of the stream.
  constexpr std::size_t kChunk = 65536;
  for (;;) {
    std::size_t at = bytes.size();
    // The size test runs before each grow, so the buffer can end up at most one chunk past
    // codecs::kMaxPixelBytes before reading gives up with false.
    if (at > codecs::kMaxPixelBytes) return false;  // far beyond any image we accept
    bytes.resize(at + kChunk);
    Cardinal got = 0;
    HRESULT hr = stream->Read(bytes.data() + at, kChunk, &got);
    // Trimmed before the failure test, so even on a read error the buffer keeps only bytes the
    // stream actually delivered.
    bytes.resize(at + got);
    if (FAILED(hr)) return false;
    if (got == 0) return true;
  }
}

// Reads the whole stream, picks the format GUID from the leading bytes, decodes, and converts the
// result to a premultiplied ARGB ImageObj. out stays null on every failure: read errors give
// Win32Error, undetected or undecodable data UnknownImageFormat, and an allocation failure in the
// decoder OutOfMemory.
GpStatus Load(IStream* stream, ImageObj*& out) {
  out = nullptr;
  codecs::Bytes bytes;
  if (!ReadRest(stream, bytes)) return GpStatus::Win32Error;
  GUID format;
  switch (codecs::DetectFormat(bytes.data(), bytes.size())) {
    case codecs::ImageFormat::Bmp: format = ImageFormatBMP; break;
    // Icons and cursors both report the icon format.
    case codecs::ImageFormat::Ico:
    case codecs::ImageFormat::Cur: format = ImageFormatIcon; break;
    case codecs::ImageFormat::Jpeg: format = ImageFormatJPEG; break;
    case codecs::ImageFormat::Png: format = ImageFormatPNG; break;
    case codecs::ImageFormat::Gif: format = ImageFormatGIF; break;
    // Formats the detector knows but that have no GUID here are refused before any decoding is
    // tried.
    default: return GpStatus::UnknownImageFormat;
  }
  codecs::LoadedPicture pic;
  try {
    pic = codecs::LoadPicture(bytes.data(), bytes.size());
  } catch (const EInvalidGraphic&) {
    return GpStatus::UnknownImageFormat;
  } catch (const std::bad_alloc&) {
    return GpStatus::OutOfMemory;
  }
  // Each decoded row is read as four bytes per pixel in B, G, R, A order.
  const codecs::Image& im = pic.Bitmap;
  auto* obj = new ImageObj;
  obj->width = im.Width;
  obj->height = im.Height;
  obj->format = format;
  // Widened before multiplying so large dimensions don't overflow int.
  obj->pixels.resize(static_cast<std::size_t>(im.Width) * im.Height);
  for (int y = 0; y < im.Height; ++y) {
    const std::uint8_t* row = im.Row(y);
    for (int x = 0; x < im.Width; ++x) {
      // Each colour channel is scaled by a/255 with rounding: r = 255 with a = 128 gives (32640 +
      // 127) / 255 = 128; a = 0 zeroes the colour and a = 255 keeps it.
      std::uint32_t b = row[4 * x], g = row[4 * x + 1], r = row[4 * x + 2], a = row[4 * x + 3];
      // Premultiplied, as Cairo draws it.
      obj->pixels[static_cast<std::size_t>(y) * im.Width + x] =
          (a << 24) | ((r * a + 127) / 255 << 16) | ((g * a + 127) / 255 << 8) | ((b * a + 127) / 255);
    }
  }
  // Registered only after the pixels are filled, so the handle becomes valid only once the image
  // is complete.
  Register(obj, Kind::Image);
  out = obj;
  return GpStatus::Ok;
}

// Shared by the four stream entry points. Holds the API lock for the whole load and writes *image
// only on success, leaving it untouched on any failure; the assignment needs ImageObj* to convert
// to T*.
template <typename T>
GpStatus LoadInto(IStream* stream, T** image) {
  std::lock_guard lock(ApiLock());
  // Check reports GdiplusNotInitialized before it looks at the arguments, so a null stream before
  // start-up gives that status rather than InvalidParameter.
  GpStatus st = Check(stream && image);
  if (st != GpStatus::Ok) return st;
  ImageObj* obj;
  st = Load(stream, obj);
  if (st == GpStatus::Ok) *image = obj;
  return st;
}

}  // namespace

}  // namespace gdiplus

using namespace gdiplus;

GpStatus GdipLoadImageFromStream(IStream* stream, GpImage** image) { return LoadInto(stream, image); }
// The ICM variants load exactly as the plain ones; no colour management is applied.
GpStatus GdipLoadImageFromStreamICM(IStream* stream, GpImage** image) { return LoadInto(stream, image); }
GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap) { return LoadInto(stream, bitmap); }
GpStatus GdipCreateBitmapFromStreamICM(IStream* stream, GpBitmap** bitmap) { return LoadInto(stream, bitmap); }

GpStatus GdipGetImageWidth(GpImage* image, UINT* width) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(image, Kind::Image) && width);
  // The width is stored as a signed value and only cast here; IsKind guards against handles that
  // are not live images.
  if (st == GpStatus::Ok) *width = static_cast<UINT>(static_cast<ImageObj*>(image)->width);
  return st;
}

GpStatus GdipGetImageHeight(GpImage* image, UINT* height) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(image, Kind::Image) && height);
  if (st == GpStatus::Ok) *height = static_cast<UINT>(static_cast<ImageObj*>(image)->height);
  return st;
}

GpStatus GdipGetImageRawFormat(GpImage* image, GUID* format) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(image, Kind::Image) && format);
  if (st == GpStatus::Ok) *format = static_cast<ImageObj*>(image)->format;
  return st;
}

// Converts the stored premultiplied pixel back to straight ARGB. Coordinates outside the image
// give InvalidParameter.
GpStatus GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(bitmap, Kind::Image) && color);
  if (st != GpStatus::Ok) return st;
  const auto& im = *static_cast<ImageObj*>(bitmap);
  if (x < 0 || y < 0 || x >= im.width || y >= im.height) return GpStatus::InvalidParameter;
  std::uint32_t p = im.pixels[static_cast<std::size_t>(y) * im.width + x];
  std::uint32_t a = p >> 24;
  // A fully transparent pixel has no recoverable colour, so it reads as 0; this also avoids
  // dividing by a zero alpha below.
  if (a == 0) {
    *color = 0;
    return GpStatus::Ok;
  }
  // Divides each channel by alpha with rounding: a stored 128 with a = 128 gives (32640 + 64) /
  // 128 = 255. The cap keeps the result within a byte if a channel exceeds alpha.
  auto un = [&](int shift) { return std::min<std::uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift; };
  *color = (a << 24) | un(16) | un(8) | un(0);
  return GpStatus::Ok;
}

GpStatus GdipDisposeImage(GpImage* image) { return DeleteHandle<ImageObj>(image, Kind::Image); }

GpStatus GdipCreateImageAttributes(GpImageAttributes** attributes) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(attributes != nullptr);
  if (st != GpStatus::Ok) return st;
  // The new object starts with whatever defaults ImageAttributesObj gives its fields.
  auto* a = new ImageAttributesObj;
  Register(a, Kind::ImageAttributes);
  *attributes = a;
  return GpStatus::Ok;
}

GpStatus GdipDisposeImageAttributes(GpImageAttributes* attributes) {
  return DeleteHandle<ImageAttributesObj>(attributes, Kind::ImageAttributes);
}

// Type values outside the enum give InvalidParameter; pen, brush and text types pass the check but
// return Ok without changing anything.
GpStatus GdipSetImageAttributesColorKeys(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable, ARGB low,
                                         ARGB high) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(attributes, Kind::ImageAttributes) && type >= ColorAdjustTypeDefault &&
                      type < ColorAdjustTypeCount);
  if (st != GpStatus::Ok) return st;
  // Images use the default and bitmap settings; brushes, pens and text take
  // no attributes here.
  if (type != ColorAdjustTypeDefault && type != ColorAdjustTypeBitmap) return GpStatus::Ok;
  auto* a = static_cast<ImageAttributesObj*>(attributes);
  // Any nonzero BOOL enables keying; disabling still stores the given range.
  a->keyed = enable != FALSE;
  a->low = low;
  a->high = high;
  return GpStatus::Ok;
}
