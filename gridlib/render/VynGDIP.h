// Thin classes over the GDI+ flat API: graphics surfaces, pens, brushes,
// paths, fonts, string formats, images and image attributes.
//
// - No wrapper raises. A constructor keeps the status of its creating call
//   (Ok too); every other operation returns its call's status and keeps it
//   when it is not Ok. GetLastStatus returns the kept status and resets it
//   to Ok. A constructor that fails leaves a null native handle; later calls
//   answer what GDI+ answers for a null object.
// - An absent object argument (nullptr) passes a null handle.
// - Wrappers are made with new: their memory comes from GdipAlloc, and the
//   first allocation before GDI+ runs starts it (StartGdiplus). An
//   allocation that still fails raises EOutOfMemory.
// - Destructors delete the native object with its matching call (a null
//   one included); freeing a wrapper after GDI+ stopped is harmless.
// - StartGdiplus/StopGdiplus are the unit's start and stop, on the main
//   thread: version 1, no debug callback, background thread suppressed,
//   the notification hook called with a token of its own after a successful
//   start, and at the stop the unhook with that token, then GdiplusShutdown
//   with the start-up token. Both are idempotent; a failed start leaves GDI+
//   stopped.
#pragma once

#include "platform/core/Object.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/GdiPlusFlat.h"

using Status = GpStatus;
using FillMode = GpFillMode;
using Unit_ = GpUnit;

enum DashStyle : int {
  DashStyleSolid = 0, DashStyleDash = 1, DashStyleDot = 2, DashStyleDashDot = 3, DashStyleDashDotDot = 4,
  DashStyleCustom = 5
};
enum CombineMode : int {
  CombineModeReplace = 0, CombineModeIntersect = 1, CombineModeUnion = 2, CombineModeXor = 3,
  CombineModeExclude = 4, CombineModeComplement = 5
};
enum FlushIntention : int { FlushIntentionFlush = 0, FlushIntentionSync = 1 };
enum RotateFlipType : int {
  RotateNoneFlipNone = 0, Rotate90FlipNone = 1, Rotate180FlipNone = 2, Rotate270FlipNone = 3,
  RotateNoneFlipX = 4, Rotate90FlipX = 5, Rotate180FlipX = 6, Rotate270FlipX = 7,
  RotateNoneFlipY = Rotate180FlipX, Rotate90FlipY = Rotate270FlipX, Rotate180FlipY = RotateNoneFlipX,
  Rotate270FlipY = Rotate90FlipX, RotateNoneFlipXY = Rotate180FlipNone, Rotate90FlipXY = Rotate270FlipNone,
  Rotate180FlipXY = RotateNoneFlipNone, Rotate270FlipXY = Rotate90FlipNone
};
enum class TGPImageFormat { ifUndefined, ifMemoryBMP, ifBMP, ifEMF, ifWMF, ifJPEG, ifPNG, ifGIF, ifTIFF, ifEXIF, ifIcon };

struct TGPPointF {
  Single X = 0, Y = 0;
};
struct TGPPoint {
  Integer X = 0, Y = 0;
};
struct TGPRectF {
  Single X = 0, Y = 0, Width = 0, Height = 0;
};
struct TGPRect {
  Integer X = 0, Y = 0, Width = 0, Height = 0;
};

// Opaque, alpha 255: the colour's red byte to bits 16..23, green kept,
// blue to bits 0..7; system colours resolved.
ARGB ColorToARGB(TColor Color);
TGPPointF MakeGPPointF(Single X, Single Y);
TGPRectF MakeGPRectF(Single X, Single Y, Single Width, Single Height);
ARGB ComposeARGB(Byte A, Byte R, Byte G, Byte B);
ARGB ComposeOpaqueARGB(Byte R, Byte G, Byte B);
Byte ARGBRed(ARGB Color);
Byte ARGBGreen(ARGB Color);
Byte ARGBBlue(ARGB Color);

void StartGdiplus();
void StopGdiplus();

class TGdiplusBase : public TObject {
  DECLARE_CLASS(TGdiplusBase, TObject)
 public:
  static void* operator new(std::size_t Size);
  static void operator delete(void* P);
};

class TGPImage;
class TGPImageAttributes;
class TGPGraphicsPath;
class TGPFontCollection;

class TGPPen : public TGdiplusBase {
  DECLARE_CLASS(TGPPen, TGdiplusBase)
 public:
  TGPPen(ARGB Color, Single Width = 1.0f);  // in world units
  TGPPen(GpPen* NativePen, Status Result);   // adopts
  ~TGPPen() override;
  Status GetLastStatus();

 protected:
  friend class TGPGraphics;
  GpPen* nativePen = nullptr;
  Status lastResult = Status::Ok;
};

class TGPBrush : public TGdiplusBase {
  DECLARE_CLASS(TGPBrush, TGdiplusBase)
 public:
  TGPBrush();  // no brush: NotImplemented
  TGPBrush(GpBrush* NativeBrush, Status Result);  // adopts
  ~TGPBrush() override;
  Status GetLastStatus();

 protected:
  friend class TGPGraphics;
  GpBrush* nativeBrush = nullptr;
  Status lastResult = Status::Ok;
};

class TGPSolidBrush : public TGPBrush {
  DECLARE_CLASS(TGPSolidBrush, TGPBrush)
 public:
  explicit TGPSolidBrush(ARGB Color);
};

class TGPLinearGradientBrush : public TGPBrush {
  DECLARE_CLASS(TGPLinearGradientBrush, TGPBrush)
 public:
  // From Color1 to Color2 across Rect, tiled beyond it.
  TGPLinearGradientBrush(const TGPRectF& Rect, ARGB Color1, ARGB Color2, LinearGradientMode Mode);
};

class TGPPathGradientBrush : public TGPBrush {
  DECLARE_CLASS(TGPPathGradientBrush, TGPBrush)
 public:
  explicit TGPPathGradientBrush(TGPGraphicsPath* Path);
  Status SetCenterColor(ARGB Color);
  // No colours: InvalidParameter; Count must be at most the path's point
  // count (which must be positive), else InvalidParameter. On Ok, Count is
  // the number of colours taken.
  Status SetSurroundColors(const ARGB* Colors, Integer& Count);
  Status SetCenterPoint(const TGPPoint& Point);
  Integer GetPointCount();
};

class TGPStringFormat : public TGdiplusBase {
  DECLARE_CLASS(TGPStringFormat, TGdiplusBase)
 public:
  explicit TGPStringFormat(Integer FormatFlags = 0, LANGID Language = 0);
  TGPStringFormat(GpStringFormat* NativeFormat, Status Result);  // adopts
  ~TGPStringFormat() override;
  Status SetAlignment(StringAlignment Align);
  Status SetLineAlignment(StringAlignment Align);
  Status SetTrimming(StringTrimming Trimming);
  Status SetHotkeyPrefix(HotkeyPrefix Prefix);
  Status GetLastStatus();

 protected:
  friend class TGPGraphics;
  GpStringFormat* nativeFormat = nullptr;
  Status lastError = Status::Ok;
};

class TGPGraphicsPath : public TGdiplusBase {
  DECLARE_CLASS(TGPGraphicsPath, TGdiplusBase)
 public:
  explicit TGPGraphicsPath(FillMode Mode = FillModeAlternate);
  TGPGraphicsPath(GpPath* NativePath, Status Result);  // adopts
  ~TGPGraphicsPath() override;
  Status CloseFigure();
  Status AddLine(Single X1, Single Y1, Single X2, Single Y2);
  // Angles in degrees, clockwise from the x axis.
  Status AddArc(Single X, Single Y, Single Width, Single Height, Single StartAngle, Single SweepAngle);
  Status AddEllipse(Single X, Single Y, Single Width, Single Height);
  Status AddPolygon(const TGPPointF* Points, Integer Count);
  Status GetLastStatus();

 protected:
  friend class TGPGraphics;
  friend class TGPPathGradientBrush;
  GpPath* nativePath = nullptr;
  Status lastResult = Status::Ok;
};

// A font collection has no native object here: it passes as null.
class TGPFontCollection : public TGdiplusBase {
  DECLARE_CLASS(TGPFontCollection, TGdiplusBase)
 public:
  TGPFontCollection() = default;
  Status GetLastStatus();

 protected:
  friend class TGPFontFamily;
  GpFontCollection* nativeFontCollection = nullptr;
  Status lastResult = Status::Ok;
};

class TGPFontFamily : public TGdiplusBase {
  DECLARE_CLASS(TGPFontFamily, TGdiplusBase)
 public:
  // An unknown name keeps FontFamilyNotFound.
  explicit TGPFontFamily(const WideString& Name, TGPFontCollection* Collection = nullptr);
  TGPFontFamily(GpFontFamily* NativeFamily, Status Result);  // adopts
  ~TGPFontFamily() override;
  Status GetLastStatus();

 protected:
  friend class TGPFont;
  GpFontFamily* nativeFamily = nullptr;
  Status lastResult = Status::Ok;
};

class TGPFont : public TGdiplusBase {
  DECLARE_CLASS(TGPFont, TGdiplusBase)
 public:
  // Style: FontStyle bits (bold 1, italic 2, underline 4, strikeout 8).
  TGPFont(TGPFontFamily* Family, Single EmSize, Integer Style = FontStyleRegular, Unit_ Unit = UnitPoint);
  TGPFont(GpFont* NativeFont, Status Result);  // adopts
  ~TGPFont() override;
  Status GetLastStatus();

 protected:
  friend class TGPGraphics;
  GpFont* nativeFont = nullptr;
  Status lastResult = Status::Ok;
};

class TGPImage : public TGdiplusBase {
  DECLARE_CLASS(TGPImage, TGdiplusBase)
 public:
  // From the stream's position; UseEmbeddedColorManagement picks the ICM
  // load. LoadStatus() is the status of that load.
  explicit TGPImage(IStream* Stream, bool UseEmbeddedColorManagement = false);
  TGPImage(GpImage* NativeImage, Status Result);  // adopts
  ~TGPImage() override;
  // The raw format among the ten known ones, else ifUndefined; keeps no
  // status.
  TGPImageFormat GetFormat();
  UINT GetWidth();
  UINT GetHeight();
  Status LoadStatus() const { return loadStatus; }
  Status GetLastStatus();

 protected:
  friend class TGPGraphics;
  TGPImage() = default;
  GpImage* nativeImage = nullptr;
  Status lastResult = Status::Ok;
  Status loadStatus = Status::Ok;
};

class TGPBitmap : public TGPImage {
  DECLARE_CLASS(TGPBitmap, TGPImage)
 public:
  explicit TGPBitmap(IStream* Stream, bool UseEmbeddedColorManagement = false);
  TGPBitmap(GpBitmap* NativeBitmap, Status Result);  // adopts
  Status GetPixel(Integer X, Integer Y, ARGB& Color);
};

class TGPImageAttributes : public TGdiplusBase {
  DECLARE_CLASS(TGPImageAttributes, TGdiplusBase)
 public:
  TGPImageAttributes();
  ~TGPImageAttributes() override;
  // Colours between Low and High (every channel) become transparent.
  Status SetColorKey(ARGB Low, ARGB High, ColorAdjustType Type = ColorAdjustTypeDefault);
  Status ClearColorKey(ColorAdjustType Type = ColorAdjustTypeDefault);
  Status GetLastStatus();

 protected:
  friend class TGPGraphics;
  GpImageAttributes* nativeImageAttr = nullptr;
  Status lastResult = Status::Ok;
};

class TGPGraphics : public TGdiplusBase {
  DECLARE_CLASS(TGPGraphics, TGdiplusBase)
 public:
  explicit TGPGraphics(HDC DC);
  ~TGPGraphics() override;
  Status SetTextRenderingHint(TextRenderingHint Hint);
  Status SetSmoothingMode(SmoothingMode Mode);
  Status DrawPath(TGPPen* Pen, TGPGraphicsPath* Path);
  Status FillPath(TGPBrush* Brush, TGPGraphicsPath* Path);
  Status FillRectangle(TGPBrush* Brush, Single X, Single Y, Single Width, Single Height);
  Status DrawRectangle(TGPPen* Pen, Single X, Single Y, Single Width, Single Height);
  Status FillEllipse(TGPBrush* Brush, Single X, Single Y, Single Width, Single Height);
  Status DrawEllipse(TGPPen* Pen, Single X, Single Y, Single Width, Single Height);
  // Length -1: up to a NUL.
  Status DrawString(const WideString& Text, Integer Length, TGPFont* Font, const TGPRectF& LayoutRect,
                    TGPStringFormat* Format, TGPBrush* Brush);
  Status MeasureString(const WideString& Text, Integer Length, TGPFont* Font, const TGPRectF& LayoutRect,
                       TGPStringFormat* Format, TGPRectF& BoundingBox, Integer* CodepointsFitted = nullptr,
                       Integer* LinesFilled = nullptr);
  // At its own size.
  Status DrawImage(TGPImage* Image, Integer X, Integer Y);
  // Stretched into the rectangle.
  Status DrawImageRect(TGPImage* Image, Integer X, Integer Y, Integer Width, Integer Height);
  // The source rectangle (in SrcUnit) into Dest, with the attributes.
  Status DrawImage(TGPImage* Image, const TGPRectF& Dest, Single SrcX, Single SrcY, Single SrcWidth,
                   Single SrcHeight, Unit_ SrcUnit, TGPImageAttributes* ImageAttributes = nullptr,
                   DrawImageAbort Callback = nullptr, void* CallbackData = nullptr);
  Status GetLastStatus();

 protected:
  GpGraphics* nativeGraphics = nullptr;
  Status lastResult = Status::Ok;
};
