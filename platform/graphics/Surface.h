// A pixel buffer shared by bitmaps, device contexts and windows. Pixels of a
// 32-bit surface are 0x00RRGGBB words (bytes B, G, R, unused in memory);
// row 0 is the top row and Stride() is the byte distance from one row to the
// next (negative for bottom-up bitmaps). Copies share the same pixels.
#pragma once

#include <memory>

#include "platform/core/System.h"

struct TSurfaceData;

class TSurface {
 public:
  TSurface() = default;
  // A new 32-bit surface filled with black; sizes of 0 give an empty surface,
  // sizes beyond 32768 a side or 256 MiB give a null one.
  static TSurface Create(Integer width, Integer height);

  bool IsNull() const { return !d_; }
  bool Empty() const { return Width() == 0 || Height() == 0; }
  Integer Width() const;
  Integer Height() const;
  Integer BitsPerPixel() const;  // 1, 4, 8, 16, 24 or 32
  Integer Stride() const;
  Byte* ScanLine(Integer y) const;  // nullptr out of range

  // Pixel as 0x00RRGGBB (palette entries resolved), or 0xFFFFFFFF outside.
  DWORD PixelRGB(Integer x, Integer y) const;
  void SetPixelRGB(Integer x, Integer y, DWORD rgb);

  bool SaveToPng(const String& fileName) const;

  // Shared identity: the same buffer.
  bool SameAs(const TSurface& o) const { return d_ == o.d_; }

  explicit TSurface(std::shared_ptr<TSurfaceData> d) : d_(std::move(d)) {}
  const std::shared_ptr<TSurfaceData>& Data() const { return d_; }

 private:
  std::shared_ptr<TSurfaceData> d_;
};
