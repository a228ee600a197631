// Internal to platform/graphics: shared helpers of the picture classes
// (conversions between GDI bitmaps and the codecs' neutral image, blank
// bitmaps, stream reading, and drawing of images with alpha or masks onto
// device contexts).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/codecs/Codecs.h"

namespace pictures {

// A screen DC for the duration of a scope.
class ScreenDC {
 public:
  ScreenDC() : dc_(GetDC(0)) {}
  ~ScreenDC() { ReleaseDC(0, dc_); }
  ScreenDC(const ScreenDC&) = delete;
  ScreenDC& operator=(const ScreenDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

// A memory DC with a bitmap selected for the duration of a scope.
class MemoryDC {
 public:
  explicit MemoryDC(HBITMAP bitmap);
  ~MemoryDC();
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

// Raises EOutOfResources for sizes beyond 32768 a side or 256 MiB.
void CheckBitmapSize(Integer width, Integer height);

// The pixels of a bitmap. Indexed DIB sections keep their colour table and
// exact indices; 32-bit DIB sections keep a fourth byte that is not zero
// everywhere as alpha; 1-bit device bitmaps give a black-and-white table.
codecs::Image BitmapToImage(HBITMAP bitmap);
// A bitmap of the format holding the image (pfDevice and a 1-bit device
// bitmap when ddb is set are device bitmaps, the rest DIB sections).
HBITMAP ImageToBitmap(const codecs::Image& image, TPixelFormat format, bool ddb);
// A white bitmap of the format.
HBITMAP NewBlankBitmap(Integer width, Integer height, TPixelFormat format, bool ddb);
// The format of an existing bitmap handle.
TPixelFormat FormatOfBitmap(HBITMAP bitmap, bool& ddb);
codecs::BitDepth DepthOfFormat(TPixelFormat format);
TPixelFormat FormatOfDepth(codecs::BitDepth depth);
bool IsBlackWhite(const std::vector<codecs::RgbQuad>& palette);

// The bytes from the stream's position to its end.
std::vector<std::uint8_t> ReadRest(TStream* stream);
void WriteBytes(TStream* stream, const std::vector<std::uint8_t>& bytes);

// Runs fn on a 32-bit copy (0x00RRGGBB words, rows top-down, width words a
// row) of the logical area (x, y, w, h) of dc and writes the result back
// (clipped as the DC clips).
bool ComposeOnDC(HDC dc, int x, int y, int w, int h,
                 const std::function<void(std::uint32_t* pixels, int width, int height)>& fn);

// Draws an image with straight alpha (or fully opaque) stretched into rect
// (nearest pixel), blending partly transparent pixels.
void DrawImageBlended(HDC dc, const TRect& rect, const codecs::Image& image);

// A packed DIB for an image (for CreateDIBSection / StretchDIBits).
struct PackedDib {
  std::vector<std::uint8_t> bytes;
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
  const std::uint8_t* Bits() const { return bytes.data() + bitsOffset; }
  std::size_t bitsOffset = 0;
};
PackedDib MakePackedDib(const codecs::Image& image, codecs::BitDepth depth);

// The picture classes that a file's leading bytes call for (nullptr when
// unknown; metafiles raise EInvalidGraphic).
TGraphicClass GraphicClassOfData(const void* data, std::size_t size);

}  // namespace pictures

// The decoded pixels of PNG and GIF pictures.
struct TRasterImage {
  codecs::Image img;
};

// Access to a bitmap's pixels for the other picture classes.
struct TBitmapImage {
  codecs::Image img;
  // Replaces the bitmap's pixels by the image at the format (DIB).
  static void Load(TBitmap* bitmap, codecs::Image image, TPixelFormat format);
  static codecs::Image Get(TBitmap* bitmap);
};
