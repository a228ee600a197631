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
// nothing.
//
// Effects (after Wake) change the pixels in place, row by row from the top
// and left to right, so later pixels see the changed values of earlier
// ones; the neighbourhood effects (Blur, Sharpen, Sponge, Emboss) read
// those changed values on purpose. They send no change notification (the
// caller repaints), do nothing on an empty bitmap and wake a sleeping one
// first. Amounts are not validated: values outside the usual ranges follow
// the same arithmetic, which never overflows (products that could pass 32
// bits are computed wider; "shr" steps wrap as 32-bit unsigned values).
#pragma once

#include <functional>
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

  // ---- Effects, in their slot order ----
  // Every channel := the mean (div 4) of the four pixels Amount away along
  // both diagonals, coordinates clamped into the picture. Amount 0 keeps it.
  virtual void Blur(Integer Amount);
  // Values below 127 move down, the others up, by |128 - v| * Amount div
  // 256: Contrast(256) turns 127 into 128 and 126 into 124; negative
  // amounts pull toward 128.
  virtual void Contrast(Integer Amount);
  // A mid-gray relief: ((255 - n) + c) shr 1 with n the pixel one row down
  // and one column right (the last two rows take pixel 1 of the bottom row
  // as it was before). A picture narrower or lower than two pixels is left
  // unchanged.
  virtual void Emboss();
  // True mirrors left to right, False turns the picture upside down.
  virtual void Flip(bool Horizontal);
  // Blur(Amount), Blur(Amount - 1), ..., Blur(1); nothing for 0 or less.
  virtual void GaussianBlur(Integer Amount);
  // Every channel := b div 3 + g div 3 + r div 3 ((2, 2, 2) becomes black).
  virtual void Grayscale();
  virtual void Invert();
  // Above 0 toward white by ((255 - v) * Amount) shr 8, else toward black
  // by (v * |Amount|) shr 8: 0 keeps the picture, -256 makes it black.
  virtual void Brightness(Integer Amount);
  // Pixels equal to MaskColor become black, all others white.
  virtual void Mask(TqxColor MaskColor);
  // Pixels equal to OldColor become NewColor.
  virtual void ChangeColor(TqxColor OldColor, TqxColor NewColor);
  // Adds each amount to its channel, clamped to 0..255.
  virtual void ColorTint(Integer ra, Integer ga, Integer ba);
  // Shifts every channel by trunc(component / 2) - 128 (clamped to 0..255):
  // 256 leaves a channel alone, 0 darkens it by 128, 510 brightens it by
  // 127. Pixels of a set TransparentColor are left alone.
  virtual void Colorize(Integer ra, Integer ga, Integer ba);
  // Turns the picture clockwise on screen by Angle degrees about Center (a
  // negative coordinate means the middle), nearest pixel; uncovered pixels
  // take the top-left pixel's colour. A NaN or infinite angle raises
  // EInvalidOp before any pixel changes. Uses one temporary image.
  virtual void Rotate(TPoint Center, Extended Angle);
  // 256 keeps the colours, 0 turns them gray, more strengthens them.
  virtual void Saturation(Integer Amount);
  // 2c - (sum of the eight pixels Amount away) / 8, clamped.
  virtual void Sharpen(Integer Amount);
  // Every pixel takes a random pixel at most Amount away, drawn with the
  // run-time's Random (three draws per pixel), so a seeded RandSeed gives
  // fixed results. Amount 0 or less changes nothing and draws nothing.
  virtual void Sponge(Integer Amount);
  // A sine distortion: rows shift sideways by Round(RatioVal * Sin(j /
  // YDiv)) and columns start at Round(RatioVal * Sin(a / XDiv)). Without
  // Wrap the uncovered pixels turn white; with Wrap the picture wraps round
  // (a one-row picture always reads its row 0). Nothing when XDiv or YDiv
  // is 0; a shift that cannot be rounded to a 64-bit integer (a NaN or
  // infinite ratio) raises EInvalidOp before any pixel changes. Uses one
  // temporary image.
  virtual void Wave(Extended XDiv, Extended YDiv, Extended RatioVal, bool Wrap);

  // ---- Other operations ----
  // The monochrome mask of the transparent colour (key pixels black), made
  // on first use and kept until the image is freed.
  TBitmap* GetMaskBitmap();
  // A copy of the row table.
  std::vector<PqxLine> CopyPixels() const;
  void Fill(TColor Color);
  // Mixes Bitmap in: each channel c += floor(Alpha * (s - c) / 256), kept to
  // its low 8 bits (Alpha 0 keeps this picture, 256 takes Bitmap's; 128 of
  // black over white gives 127). A Transparent Bitmap leaves this picture
  // alone wherever it has its top-left pixel's colour. A Bitmap of another
  // size raises EInvalidOperation ("In Alpha Blend, Blend Bitmap must be
  // same dimensions as Current Bitmap") unless Stretch, which blends a
  // stretched copy of it (one temporary bitmap; Bitmap's own Transparent
  // flag is switched off for the stretch and put back). A nil Bitmap raises
  // EInvalidOperation. The bitmap is unchanged when it raises.
  void AlphaBlend(TqxBitmap* Bitmap, Integer Alpha, bool Stretch);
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
  // Wakes a sleeping picture; false when there is nothing to work on.
  bool PrepareEffect();
  // One point-effect table per channel applied to every pixel.
  void ApplyTables(const Byte* tb, const Byte* tg, const Byte* tr);
  // One table for every byte; with Wide, Blocks maps the leading bytes of
  // each row first and answers how many it did.
  void ApplyTable(const Byte* t, bool Wide, const std::function<Integer(Byte*, Integer)>& Blocks);
  // The pixels of Image, rows in this bitmap's layout; padding untouched.
  void CopyRows(const Byte* Image);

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
