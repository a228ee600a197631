// Metafiles: pictures kept as drawing calls rather than pixels, so that a
// page drawn into one can be played back at any size and stay sharp.
//
// CreateEnhMetaFileW(reference, nullptr, bounds, description) gives a DC
// that records every drawing call made on it with copies of the state it
// used (font, pen, brush, colours, modes, the pixels of blitted bitmaps),
// in the reference device's pixels (the screen for a nil reference);
// bounds are in 0.01 mm and become the picture's frame (nil: the frame is
// the box of everything drawn). It measures text and answers GetDeviceCaps
// as its reference does. A file name is refused (0): metafiles live in
// memory only, and metafile bytes are neither written nor read.
//
// CloseEnhMetaFile ends recording, deletes the DC and gives the picture.
// PlayEnhMetaFile(dc, picture, rect) plays it so that the frame fills rect:
// coordinates, pen widths and font heights scale by rect/frame and text is
// drawn as text through the target's own text calls. The target's state
// (objects, colours, modes, clip) is saved and restored around playback;
// drawing is clipped to rect. Calls the recorder cannot reproduce faithfully
// (theme parts, region fills) are played as their bounding boxes.
// CopyEnhMetaFileW(picture, nullptr) gives an independent copy;
// DeleteEnhMetaFile frees one; GetEnhMetaFileHeader(picture, size, header)
// fills ENHMETAHEADER (frame, bounds in reference pixels, device size in
// pixels and millimetres, record count) and answers its size (the size
// alone for a nil header, 0 for a bad handle).
//
// The old-style picture (HMETAFILE, the one METAFILEPICT carries) is the
// same kept calls without a frame: CreateMetaFileW(nullptr)/CloseMetaFile;
// PlayMetaFile draws them in the target DC's logical units through its
// current mapping, so a player sets MM_ANISOTROPIC and the extents from
// METAFILEPICT to fit a rectangle (DrawMetafilePict does exactly that).
//
// TMetafile is the framework's picture over an enhanced metafile: Width and
// Height in screen pixels, MMWidth and MMHeight in 0.01 mm (setting one
// sets the other through the screen's resolution), Enhanced (always true
// in use; false is accepted and changes nothing else), Clear, Handle
// (SetHandle takes ownership), drawn by TCanvas::Draw and StretchDraw.
// LoadFromStream and SaveToStream raise EInvalidGraphic: metafile
// bytes are not read or written here. TMetafileCanvas(Metafile, Reference)
// is a canvas recording into a new picture that replaces the metafile's
// when the canvas is freed; its size is the metafile's MMWidth x MMHeight
// when set, else the box of what was drawn.
#pragma once

#include "platform/graphics/Graphics.h"

using HENHMETAFILE = struct HENHMETAFILE__*;
using HMETAFILE = struct HMETAFILE__*;
using RECTL = RECT;
using SIZEL = SIZE;

constexpr DWORD EMR_HEADER = 1;
constexpr DWORD ENHMETA_SIGNATURE = 0x464D4520;  // " EMF"

struct ENHMETAHEADER {
  DWORD iType = EMR_HEADER;
  DWORD nSize = sizeof(ENHMETAHEADER);
  RECTL rclBounds{};  // reference pixels, inclusive
  RECTL rclFrame{};   // 0.01 mm, inclusive
  DWORD dSignature = ENHMETA_SIGNATURE;
  DWORD nVersion = 0x10000;
  DWORD nBytes = 0;
  DWORD nRecords = 0;
  WORD nHandles = 1;
  WORD sReserved = 0;
  DWORD nDescription = 0;
  DWORD offDescription = 0;
  DWORD nPalEntries = 0;
  SIZEL szlDevice{};       // reference pixels
  SIZEL szlMillimeters{};  // reference millimetres
  DWORD cbPixelFormat = 0;
  DWORD offPixelFormat = 0;
  DWORD bOpenGL = 0;
  SIZEL szlMicrometers{};
};

// An old-style picture in a global block (CF_METAFILEPICT, TYMED_MFPICT):
// the mapping mode and extents (0.01 mm under MM_ANISOTROPIC and
// MM_ISOTROPIC) that tell a player how large to draw hMF.
struct METAFILEPICT {
  LONG mm = 0;
  LONG xExt = 0;
  LONG yExt = 0;
  HMETAFILE hMF = nullptr;
};

HDC CreateEnhMetaFileW(HDC reference, const WCHAR* fileName, const RECT* bounds, const WCHAR* description);
inline HDC CreateEnhMetaFile(HDC reference, const WCHAR* fileName, const RECT* bounds, const WCHAR* description) {
  return CreateEnhMetaFileW(reference, fileName, bounds, description);
}
HENHMETAFILE CloseEnhMetaFile(HDC dc);
BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE picture, const RECT* rect);
HENHMETAFILE CopyEnhMetaFileW(HENHMETAFILE picture, const WCHAR* fileName);
inline HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE picture, const WCHAR* fileName) {
  return CopyEnhMetaFileW(picture, fileName);
}
BOOL DeleteEnhMetaFile(HENHMETAFILE picture);
UINT GetEnhMetaFileHeader(HENHMETAFILE picture, UINT size, ENHMETAHEADER* header);

HDC CreateMetaFileW(const WCHAR* fileName);
HMETAFILE CloseMetaFile(HDC dc);
BOOL PlayMetaFile(HDC dc, HMETAFILE picture);
HMETAFILE CopyMetaFileW(HMETAFILE picture, const WCHAR* fileName);
BOOL DeleteMetaFile(HMETAFILE picture);
// Our own addition: plays a METAFILEPICT so that its extents fill rect
// (saving and restoring the DC's mapping); an MM_TEXT or MM_ANISOTROPIC
// picture without extents is played 1:1 at rect's top-left.
BOOL DrawMetafilePict(HDC dc, const METAFILEPICT& pict, const RECT& rect);
// A global block holding a METAFILEPICT and the block's picture, freed
// together (the picture is deleted, then the block).
void FreeMetafilePict(HGLOBAL pict);

class TMetafileCanvas;

class TMetafile : public TGraphic {
  DECLARE_CLASS(TMetafile, TGraphic)
  friend class TMetafileCanvas;

 public:
  TMetafile();
  ~TMetafile() override;
  void Assign(TPersistent* Source) override;

  bool Empty() const override { return handle_ == nullptr; }
  Integer Width() const override;
  Integer Height() const override;
  void SetWidth(Integer Value) override;
  void SetHeight(Integer Value) override;
  Integer MMWidth() const { return mmWidth_; }
  Integer MMHeight() const { return mmHeight_; }
  void SetMMWidth(Integer Value);
  void SetMMHeight(Integer Value);
  bool Enhanced() const { return enhanced_; }
  void SetEnhanced(bool Value) { enhanced_ = Value; }
  void Clear();
  HENHMETAFILE Handle() const { return handle_; }
  void SetHandle(HENHMETAFILE Value);

  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;

 protected:
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;

 private:
  HENHMETAFILE handle_ = nullptr;
  Integer mmWidth_ = 0;
  Integer mmHeight_ = 0;
  bool enhanced_ = true;
};

class TMetafileCanvas : public TCanvas {
  DECLARE_CLASS(TMetafileCanvas, TCanvas)
 public:
  TMetafileCanvas(TMetafile* Metafile, HDC ReferenceDevice);
  ~TMetafileCanvas() override;

 private:
  TMetafile* metafile_;
};
