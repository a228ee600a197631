// The OLE picture loader shape: movable global memory wrapped in an
// IStream, and OleLoadPicture giving an IPicture that reports its size in
// HIMETRIC units (0.01 mm; pixels x 2540 / 96) and renders into a DC.
// Bitmaps, icons, JPEG, GIF and PNG load; metafiles and anything else are
// refused (CTL_E_INVALIDPICTURE).
#pragma once

#include <memory>

#include "platform/core/SysRoutines.h"
#include "platform/core/Variant.h"
#include "platform/graphics/Gdi.h"

using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0, S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005), E_INVALIDARG = static_cast<HRESULT>(0x80070057),
                  E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E), E_NOINTERFACE = static_cast<HRESULT>(0x80004002),
                  E_POINTER = static_cast<HRESULT>(0x80004003),
                  CTL_E_INVALIDPICTURE = static_cast<HRESULT>(0x800A01E1),
                  STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001);
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

struct GUID {
  DWORD Data1 = 0;
  Word Data2 = 0, Data3 = 0;
  Byte Data4[8] = {};
  friend bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.Data4[i] != b.Data4[i]) return false;
    return true;
  }
};
using IID = GUID;
// {7BF80980-BF32-101A-8BBB-00AA00300CAB}
inline constexpr IID IID_IPicture{0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

constexpr DWORD STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2;

// A byte stream (the shape of COM's IStream), shared ownership.
class IStream : public IUnknownLike {
 public:
  virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
  virtual HRESULT Write(const void* buffer, ULONG count, ULONG* written) = 0;
  virtual HRESULT Seek(Int64 move, DWORD origin, UInt64* newPosition) = 0;
  virtual HRESULT SetSize(UInt64 size) = 0;
  virtual HRESULT GetSize(UInt64* size) = 0;
};
using IStreamPtr = std::shared_ptr<IStream>;

// A stream over a global memory block (0: a new growable block). With
// deleteOnRelease the block is freed when the last reference goes.
HRESULT CreateStreamOnHGlobal(HGLOBAL global, BOOL deleteOnRelease, IStreamPtr& stream);

using OLE_XSIZE_HIMETRIC = LONG;
using OLE_YSIZE_HIMETRIC = LONG;
using OLE_XPOS_HIMETRIC = LONG;
using OLE_YPOS_HIMETRIC = LONG;
constexpr std::int16_t PICTYPE_UNINITIALIZED = -1, PICTYPE_NONE = 0, PICTYPE_BITMAP = 1, PICTYPE_METAFILE = 2,
                       PICTYPE_ICON = 3, PICTYPE_ENHMETAFILE = 4;

// A loaded picture.
class IPicture : public IUnknownLike {
 public:
  virtual HRESULT get_Type(std::int16_t* type) = 0;
  virtual HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) = 0;
  virtual HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) = 0;
  // Draws the source part (HIMETRIC, y counting up from the picture's
  // bottom: the whole picture upright is xSrc 0, ySrc = height, cxSrc =
  // width, cySrc = -height) into (x, y, cx, cy) of the DC, stretched.
  // Icons, GIF and PNG pictures keep their transparency. bounds is not used.
  virtual HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                         OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, const RECT* bounds) = 0;
};
using IPicturePtr = std::shared_ptr<IPicture>;

// Reads size bytes (0: the rest of the stream) and decodes them by their
// signature. E_POINTER without a stream, E_NOINTERFACE for another IID,
// CTL_E_INVALIDPICTURE for metafiles and data that does not decode.
HRESULT OleLoadPicture(const IStreamPtr& stream, LONG size, BOOL runMode, const IID& iid, IPicturePtr& picture);
