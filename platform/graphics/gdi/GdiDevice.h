// Hooks for the units that draw into device contexts from outside this
// folder (text, pictures, the window layer): the DC state they need, the
// mapping, and a locked view of the pixels with the DC's clip.
#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/Gdi.h"

struct TSurfaceData;

namespace gdi {

class PixelLock;
class RasterPatch;

struct DcDrawInfo {
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  UINT textAlign = 0;
  int charExtra = 0;
  int rop2 = R2_COPYPEN;
  DWORD layout = 0;
  int mapMode = MM_TEXT;
  HFONT font = nullptr;  // the selected font
  LOGFONTW logFont;      // its description
  POINT pos{};           // current position (logical)
  COLORREF brushColor = 0;
  UINT brushStyle = BS_SOLID;
  COLORREF penColor = 0;
  UINT penStyle = PS_SOLID;
  Integer penWidth = 1;  // logical
};
bool GetDcDrawInfo(HDC dc, DcDrawInfo& info);
bool SetDcCurrentPosition(HDC dc, POINT pos);
// A logical length along y in device pixels (sign dropped), e.g. a font
// height.
Integer DcLengthToDeviceY(HDC dc, Integer length);

// Pixels of a DC's surface that may be drawn within device bounds: 32-bit
// 0x00RRGGBB words, top-down, in surface coordinates; written back to the
// surface when the canvas goes (for surfaces of other depths). On a
// printer's vector page the area holds the page so far, and goes back onto
// the page as a picture when the canvas goes.
class DeviceCanvas {
 public:
  DeviceCanvas(HDC dc, const TRect& deviceBounds);
  ~DeviceCanvas();
  DeviceCanvas(const DeviceCanvas&) = delete;
  DeviceCanvas& operator=(const DeviceCanvas&) = delete;
  bool Ok() const { return ok_; }
  const TRect& Area() const { return area_; }          // surface coordinates
  TPoint Origin() const { return origin_; }             // device (0, 0) in surface coordinates
  const std::vector<TRect>& ClipRects() const { return clip_; }  // surface coordinates, inside Area
  std::uint32_t* Row(Integer surfaceY) const;
  Byte* Data() const;         // the pixel at Area().TopLeft()
  Integer Stride() const;     // bytes between rows (positive)

 private:
  std::unique_ptr<RasterPatch> patch_;  // a printer's vector page: the area as a picture
  std::unique_ptr<PixelLock> lock_;
  TRect area_{};
  TPoint origin_{};
  std::vector<TRect> clip_;
  bool ok_ = false;
};

// Logs the call on a recording DC; true when the call must not draw.
bool RecordDcCall(HDC dc, const char* call, std::vector<Integer> args, const String& text = String());

// The window layer hands out DCs for windows through this.
void SetWindowDcProvider(HDC (*provider)(HWND));

}  // namespace gdi
