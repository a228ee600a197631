// The OLE picture loader: OleLoadPicture reads a picture from a stream (for
// instance CreateStreamOnHGlobal over movable global memory, platform/core/
// OleStream.h) and gives an IPicture that reports its size in HIMETRIC units
// (0.01 mm; pixels x 2540 / 96) and renders into a DC. Bitmaps, icons, JPEG,
// GIF and PNG load; metafiles and anything else are refused
// (CTL_E_INVALIDPICTURE).
#pragma once

#include "platform/core/OleStream.h"
#include "platform/graphics/Gdi.h"

constexpr HRESULT CTL_E_INVALIDPICTURE = static_cast<HRESULT>(0x800A01E1);

// {7BF80980-BF32-101A-8BBB-00AA00300CAB}
extern const IID IID_IPicture;

using OLE_XSIZE_HIMETRIC = LONG;
using OLE_YSIZE_HIMETRIC = LONG;
using OLE_XPOS_HIMETRIC = LONG;
using OLE_YPOS_HIMETRIC = LONG;
constexpr std::int16_t PICTYPE_UNINITIALIZED = -1, PICTYPE_NONE = 0, PICTYPE_BITMAP = 1, PICTYPE_METAFILE = 2,
                       PICTYPE_ICON = 3, PICTYPE_ENHMETAFILE = 4;

// A loaded picture (reference counted; Release frees it).
class IPicture : public IUnknown {
 public:
  virtual HRESULT get_Type(std::int16_t* type) = 0;
  virtual HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) = 0;
  virtual HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) = 0;
  // Draws the source part (HIMETRIC, y counting up from the picture's
  // bottom: the whole picture upright is xSrc 0, ySrc = height, cxSrc =
  // width, cySrc = -height) into (x, y, cx, cy) of the DC, stretched; a
  // negative cx or cy mirrors. Icons, GIF and PNG pictures keep their
  // transparency. bounds is not used.
  virtual HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                         OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, const RECT* bounds) = 0;
};

// Reads size bytes (0: the rest of the stream) and decodes them by their
// signature; *picture receives an IPicture with one reference. E_POINTER
// without a stream or result pointer, E_NOINTERFACE for another IID than
// IID_IPicture or IID_IUnknown, CTL_E_INVALIDPICTURE for metafiles and data
// that does not decode.
HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL runMode, const IID& iid, void** picture);
