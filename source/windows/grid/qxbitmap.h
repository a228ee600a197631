// The data-aware library's 24-bit bitmap: its picture is a top-down 24-bit
// DIB section with a row table, so image operations work on the bytes.
//
// Layout: row y starts at Pixels[y] (row 0 is the top); pixel (x, y) is the
// three bytes b, g, r at Pixels[y] + 3x. A row takes FRowInc = 3W + FGap
// bytes, FGap = W mod 4 padding bytes; FSize = FRowInc * H.
//
// States: empty (no section), loaded (section, memory DC, canvas, row
// table) or sleeping (only a plain copy of the bytes, see Sleep/Wake).
// Every load and LoadBlank notifies (the graphic's OnChange, then each
// registered TqxChangeLink in registration order) unless IgnoreChange is
// set; pixel operations (Mask, Colorize, writes through Pixels) do not.
//
// Sizes: 0 in either direction gives an empty bitmap; a size over the
// platform's bitmap cap raises EOutOfResources and leaves the bitmap empty.
// Loading from BMP or JPEG data reads the data completely first: malformed
// data raises the platform's EInvalidGraphic and the bitmap stays as it
// was. LoadFromMemory refuses (EInvalidGraphic, bitmap left empty) a buffer
// shorter than the rows the dimensions need.
//
// Drawing: one to one (BitBlt), stretched (StretchBlt with COLORONCOLOR, or
// the bilinear SmoothStretchDraw), tiled, or with a transparent colour (the
// TransparentColor, or the top-left pixel while that is clNone), which
// shows the destination through a monochrome mask. Palettes are used only
// on displays of 8 bits per pixel or fewer (a screen DC's BITSPIXEL x
// PLANES); at the default depth of 32 the palette calls never run.
//
// No clipboard formats: LoadFromClipboardFormat and SaveToClipboardFormat do
// nothing. The image effects other than Mask and Colorize, and AlphaBlend,
// take their places after Wake in a later unit.
#pragma once

#include <vector>

#include "platform/core/Lists.h"
#include "platform/core/Variant.h"
#include "platform/graphics/Graphics.h"

class TJPEGImage;
class TqxChangeLink;

// One pixel, in memory order blue, green, red; no padding.
struct TqxColor {
  Byte b = 0;
  Byte g = 0;
  Byte r = 0;
};
static_assert(sizeof(TqxColor) == 3, "a pixel is three bytes");
using PqxLine = TqxColor*;   // a row (TqxLine)
using PqxPLines = PqxLine*;  // the row table (TqxPLines)

// A framework colour (system colours resolved) as a pixel, and back
// (r + g * 256 + b * 65536).
TqxColor qxColor(TColor Color);
TColor qxColorToColor(TqxColor Color);

class TqxBitmap : public TGraphic {
  DECLARE_CLASS(TqxBitmap, TGraphic)
 public:
  TqxBitmap();
  ~TqxBitmap() override;

  // Another TqxBitmap, a framework bitmap or any graphic; nil or an empty
  // framework bitmap empties this one.
  void Assign(TPersistent* Source) override;

  bool Empty() const override { return FHandle == nullptr; }
  Integer Width() const override { return FWidth; }
  Integer Height() const override { return FHeight; }
  // A new size clears the picture to white; the same size changes nothing.
  void SetWidth(Integer Value) override { SetSizeInternal(Value, FHeight); }
  void SetHeight(Integer Value) override { SetSizeInternal(FWidth, Value); }
  // BMP data (any format the framework bitmap reads); saved as 24 bits (or
  // the PixelFormat of the last loaded framework bitmap).
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  virtual void LoadFromClipboardFormat(Word AFormat, THandle AData, HPALETTE APalette);
  virtual void SaveToClipboardFormat(Word& AFormat, THandle& AData, HPALETTE& APalette);

  // ---- Introduced operations, in their slot order ----
  virtual void RestorePalette(TCanvas* ACanvas, HPALETTE OldPalette);
  virtual void SelectDrawPalette(TCanvas* ACanvas, HPALETTE& OldPalette);
  virtual void FreeImage();
  virtual void InitImage();
  virtual void NotifyChangeLinks(TObject* Sender);
  virtual void CreateImagePalette();
  virtual void RegisterChanges(TqxChangeLink* Value);
  virtual void UnRegisterChanges(TqxChangeLink* Value);
  virtual void Clear();
  virtual void FreeMemoryImage();
  // A white picture of that size (empty when either is 0).
  virtual void LoadBlank(Integer AWidth, Integer AHeight);
  virtual void LoadFromBitmap(TBitmap* Bitmap);
  virtual void LoadFromJPEG(TJPEGImage* JPEG);
  virtual void LoadFromGraphic(TGraphic* Graphic);
  // ABits: rows in this class's layout (FRowInc bytes each, top row first).
  virtual void LoadFromMemory(const void* ABits, Integer ASize, TSize Dimensions);
  virtual void SaveToBitmap(TBitmap* Bitmap);
  virtual void SetSizeInternal(Integer AWidth, Integer AHeight);
  // The picture stretched to the new size (smoothly with SmoothStretching).
  virtual void Resize(Integer AWidth, Integer AHeight);
  // Keeps the bytes in plain memory and frees the section and DC; Wake
  // loads them back.
  virtual void Sleep();
  // Bilinear resampling in 15-bit fixed point into Rect.
  virtual void SmoothStretchDraw(TCanvas* ACanvas, const TRect& Rect);
  virtual void StretchDraw(TCanvas* ACanvas, const TRect& Rect);
  // Tiles from the canvas's (0, 0) across ARect.
  virtual void TileDraw(TCanvas* ACanvas, const TRect& ARect);
  virtual void TransparentDraw(TCanvas* ACanvas, const TRect& Rect);
  virtual void Wake();
  // Effects: pixels equal to MaskColor become black, all others white.
  virtual void Mask(TqxColor MaskColor);
  // Shifts every channel by trunc(component / 2) - 128 (clamped to 0..255):
  // 256 leaves a channel alone, 0 darkens it by 128, 510 brightens it by
  // 127. Pixels of a set TransparentColor are left alone.
  virtual void Colorize(Integer ra, Integer ga, Integer ba);

  // ---- Other operations ----
  // The monochrome mask of the transparent colour (key pixels black), made
  // on first use and kept until the image is freed.
  TBitmap* GetMaskBitmap();
  // A copy of the row table.
  std::vector<PqxLine> CopyPixels() const;
  void Fill(TColor Color);
  bool Sleeping() const { return FMemorySize > 0 && !FMemoryImage.empty(); }

  // ---- Properties ----
  void* Bits() const { return FBits; }
  TCanvas* Canvas() const { return FCanvas; }
  HBITMAP Handle() const { return FHandle; }
  bool IgnoreChange() const { return FIgnoreChange; }
  void SetIgnoreChange(bool Value) { FIgnoreChange = Value; }
  TBitmap* MaskBitmap() { return GetMaskBitmap(); }
  bool RespectPalette() const { return FRespectPalette; }
  void SetRespectPalette(bool Value) { FRespectPalette = Value; }
  bool UseHalftonePalette() const { return FUseHalftonePalette; }
  void SetUseHalftonePalette(bool Value) { FUseHalftonePalette = Value; }
  bool SmoothStretching() const { return FSmoothStretching; }
  void SetSmoothStretching(bool Value) { FSmoothStretching = Value; }
  Integer Size() const { return FSize; }
  TColor TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(TColor Value) { FTransparentColor = Value; }
  Integer RowInc() const { return FRowInc; }
  Integer Gap() const { return FGap; }
  TPixelFormat PixelFormat() const { return FPixelFormat; }

  // The row table (H entries) and the extension values: Patch[0] the last
  // loaded framework bitmap had a colour table (now in Colors), Patch[1] it
  // had more colour bits than the display.
  PqxPLines Pixels = nullptr;
  Variant Patch;
  RGBQUAD Colors[256] = {};
  bool Assigning = false;
  bool SkipPalette = false;

 protected:
  void AssignTo(TPersistent* Dest) override;
  // Nothing while IgnoreChange; otherwise OnChange and the change links.
  void Changed(TObject* Sender) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;

 private:
  void FillHeader(Integer AWidth, Integer AHeight);
  // Creates the section for the header's size; raises EOutOfResources (the
  // bitmap left empty) when it cannot be made.
  void CreateSection();
  bool PaletteDisplay() const;
  bool PatchFlag(Integer Index) const;
  void CopyFrom(TqxBitmap& Source);

  bool FSmoothStretching = false;
  TColor FTransparentColor = clNone;
  Integer FWidth = 0;
  Integer FHeight = 0;
  Integer FGap = 0;
  TBitmap* FMaskBitmap = nullptr;
  Integer FRowInc = 0;
  Integer FSize = 0;
  void* FBits = nullptr;
  HBITMAP FHandle = nullptr;
  HDC FDC = nullptr;
  TCanvas* FCanvas = nullptr;
  std::vector<Byte> FMemoryImage;
  Integer FMemorySize = 0;
  TSize FMemoryDim{};
  TPixelFormat FPixelFormat = TPixelFormat::pf24bit;
  HPALETTE FPalette = nullptr;
  bool FRespectPalette = false;
  bool FUseHalftonePalette = false;
  bool FIgnoreChange = false;
  TList* FChangeLinks = nullptr;
  BITMAPINFO bmInfo{};
  std::vector<PqxLine> FRows;
};
