// The GDI+ flat API (the exports of gdiplus.dll) that the program's GDI+
// wrapper classes call, drawn with antialiasing on device contexts.
//
// Every call answers a status. Before GdiplusStartup (and after the last
// GdiplusShutdown) calls answer GdiplusNotInitialized; a null, deleted or
// wrong kind of object answers InvalidParameter, never a crash. Deleting a
// live object always works, started or not.
//
// A graphics object draws in its DC's device pixels, offset by the DC's
// origin (logical (0, 0)) when it was made, inside the DC's clip at the time
// of each call; GDI+ coordinates put pixel centres on whole numbers.
#pragma once

#include <cstdint>

#include "platform/core/OleStream.h"
#include "platform/graphics/Gdi.h"

using REAL = float;
using INT = int;
using UINT32 = std::uint32_t;
using ARGB = std::uint32_t;  // alpha in bits 24-31, red 16-23, green 8-15, blue 0-7
using LANGID = Word;

enum class GpStatus : int {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20
};

// ---- Enumerations (GDI+ values) ----
enum GpFillMode : int { FillModeAlternate = 0, FillModeWinding = 1 };
enum GpUnit : int {
  UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5,
  UnitMillimeter = 6
};
enum SmoothingMode : int {
  SmoothingModeInvalid = -1, SmoothingModeDefault = 0, SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2, SmoothingModeNone = 3, SmoothingModeAntiAlias = 4,
  SmoothingModeAntiAlias8x4 = 4, SmoothingModeAntiAlias8x8 = 5
};
enum TextRenderingHint : int {
  TextRenderingHintSystemDefault = 0, TextRenderingHintSingleBitPerPixelGridFit = 1,
  TextRenderingHintSingleBitPerPixel = 2, TextRenderingHintAntiAliasGridFit = 3,
  TextRenderingHintAntiAlias = 4, TextRenderingHintClearTypeGridFit = 5
};
enum GpWrapMode : int {
  WrapModeTile = 0, WrapModeTileFlipX = 1, WrapModeTileFlipY = 2, WrapModeTileFlipXY = 3, WrapModeClamp = 4
};
enum LinearGradientMode : int {
  LinearGradientModeHorizontal = 0, LinearGradientModeVertical = 1, LinearGradientModeForwardDiagonal = 2,
  LinearGradientModeBackwardDiagonal = 3
};
enum StringAlignment : int { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
enum StringTrimming : int {
  StringTrimmingNone = 0, StringTrimmingCharacter = 1, StringTrimmingWord = 2,
  StringTrimmingEllipsisCharacter = 3, StringTrimmingEllipsisWord = 4, StringTrimmingEllipsisPath = 5
};
enum HotkeyPrefix : int { HotkeyPrefixNone = 0, HotkeyPrefixShow = 1, HotkeyPrefixHide = 2 };
enum StringFormatFlags : int {
  StringFormatFlagsDirectionRightToLeft = 0x0001, StringFormatFlagsDirectionVertical = 0x0002,
  StringFormatFlagsNoFitBlackBox = 0x0004, StringFormatFlagsDisplayFormatControl = 0x0020,
  StringFormatFlagsNoFontFallback = 0x0400, StringFormatFlagsMeasureTrailingSpaces = 0x0800,
  StringFormatFlagsNoWrap = 0x1000, StringFormatFlagsLineLimit = 0x2000, StringFormatFlagsNoClip = 0x4000
};
enum FontStyle : int {
  FontStyleRegular = 0, FontStyleBold = 1, FontStyleItalic = 2, FontStyleBoldItalic = 3,
  FontStyleUnderline = 4, FontStyleStrikeout = 8
};
enum ColorAdjustType : int {
  ColorAdjustTypeDefault = 0, ColorAdjustTypeBitmap = 1, ColorAdjustTypeBrush = 2, ColorAdjustTypePen = 3,
  ColorAdjustTypeText = 4, ColorAdjustTypeCount = 5, ColorAdjustTypeAny = 6
};
enum DebugEventLevel : int { DebugEventLevelFatal = 0, DebugEventLevelWarning = 1 };

// ---- Values ----
struct GpPointF {
  REAL X = 0, Y = 0;
};
struct GpPoint {
  INT X = 0, Y = 0;
};
using GpPointI = GpPoint;
struct GpRectF {
  REAL X = 0, Y = 0, Width = 0, Height = 0;
};
struct GpRect {
  INT X = 0, Y = 0, Width = 0, Height = 0;
};

// ---- Objects ----
// Opaque: made and freed only by the calls below. The kinds derive as in
// GDI+, so every brush passes as a GpBrush* and a bitmap as a GpImage*.
#define FERROWICK_GP_OBJECT(name, ...)          \
  struct name __VA_ARGS__ {                     \
   protected:                                   \
    name() = default;                           \
    ~name() = default;                          \
    name(const name&) = delete;                 \
    name& operator=(const name&) = delete;      \
  }
FERROWICK_GP_OBJECT(GpGraphics);
FERROWICK_GP_OBJECT(GpBrush);
FERROWICK_GP_OBJECT(GpSolidFill, : GpBrush);
FERROWICK_GP_OBJECT(GpLineGradient, : GpBrush);
FERROWICK_GP_OBJECT(GpPathGradient, : GpBrush);
FERROWICK_GP_OBJECT(GpPen);
FERROWICK_GP_OBJECT(GpPath);
FERROWICK_GP_OBJECT(GpFontFamily);
FERROWICK_GP_OBJECT(GpFontCollection);  // none exists: always pass null
FERROWICK_GP_OBJECT(GpFont);
FERROWICK_GP_OBJECT(GpStringFormat);
FERROWICK_GP_OBJECT(GpImage);
FERROWICK_GP_OBJECT(GpBitmap, : GpImage);
FERROWICK_GP_OBJECT(GpImageAttributes);
#undef FERROWICK_GP_OBJECT

// ---- Start-up ----
using DebugEventProc = void (*)(DebugEventLevel level, char* message);
using NotificationHookProc = GpStatus (*)(ULONG_PTR* token);
using NotificationUnhookProc = void (*)(ULONG_PTR token);

struct GdiplusStartupInput {
  UINT32 GdiplusVersion = 1;
  DebugEventProc DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
  NotificationHookProc NotificationHook = nullptr;    // set when the background thread is suppressed
  NotificationUnhookProc NotificationUnhook = nullptr;
};

// Version 1 only (else UnsupportedGdiplusVersion). Start-ups nest: GDI+
// stays up until every token has been shut down.
GpStatus GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);
// Memory from GDI+'s allocator; null before start-up.
void* GdipAlloc(std::size_t size);
void GdipFree(void* ptr);

// ---- Graphics ----
GpStatus GdipCreateFromHDC(HDC dc, GpGraphics** graphics);
GpStatus GdipDeleteGraphics(GpGraphics* graphics);
GpStatus GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode);
GpStatus GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint hint);
GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);
GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);
GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
// Text in a layout rectangle (width and height 0: no box, no wrapping),
// clipped to it unless the format says StringFormatFlagsNoClip. length -1:
// up to the terminating zero. A null format is the default one.
GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                        const GpRectF* layoutRect, const GpStringFormat* format, const GpBrush* brush);
GpStatus GdipMeasureString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                           const GpRectF* layoutRect, const GpStringFormat* format, GpRectF* boundingBox,
                           INT* codepointsFitted, INT* linesFilled);
// Images are drawn at their pixel size; the rectangle forms stretch.
GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y);
GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height);
using DrawImageAbort = BOOL (*)(void* data);
// Source rectangle in srcUnit (UnitPixel); the attributes' colour key makes
// a colour range transparent. The abort callback is asked once before
// drawing (Aborted when it answers TRUE).
GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstX, REAL dstY, REAL dstWidth,
                               REAL dstHeight, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight,
                               GpUnit srcUnit, const GpImageAttributes* attributes, DrawImageAbort callback,
                               void* callbackData);

// ---- Pens ----
GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen);
GpStatus GdipDeletePen(GpPen* pen);

// ---- Brushes ----
GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
// From the first colour on one side of rect to the second on the other.
GpStatus GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                     GpWrapMode wrapMode, GpLineGradient** brush);
// Over the path's outline: the centre colour at the centre point (the
// centroid until set) blending into each outline point's surround colour;
// nothing outside the outline. Both colours start white.
GpStatus GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** brush);
GpStatus GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB color);
// count in: colours given (at most the point count); out: colours taken.
// The last colour serves the remaining points.
GpStatus GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* colors, INT* count);
GpStatus GdipSetPathGradientCenterPointI(GpPathGradient* brush, const GpPointI* point);
GpStatus GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count);
GpStatus GdipDeleteBrush(GpBrush* brush);

// ---- Paths ----
GpStatus GdipCreatePath(GpFillMode fillMode, GpPath** path);
GpStatus GdipDeletePath(GpPath* path);
GpStatus GdipClosePathFigure(GpPath* path);
// Lines and arcs continue the open figure (joined by a line to its end).
GpStatus GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2);
// Angles in degrees, clockwise from the x axis.
GpStatus GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
// Ellipses and polygons are closed figures of their own.
GpStatus GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count);

// ---- Fonts and string formats ----
// A family by name: one the font configuration maps or an installed one,
// else FontFamilyNotFound. collection must be null.
GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* collection, GpFontFamily** family);
GpStatus GdipDeleteFontFamily(GpFontFamily* family);
// style: FontStyle bits; unit: UnitPixel, UnitPoint, UnitInch, UnitDocument,
// UnitMillimeter or UnitWorld (as pixels).
GpStatus GdipCreateFont(const GpFontFamily* family, REAL emSize, INT style, INT unit, GpFont** font);
GpStatus GdipDeleteFont(GpFont* font);
GpStatus GdipCreateStringFormat(INT formatAttributes, LANGID language, GpStringFormat** format);
GpStatus GdipDeleteStringFormat(GpStringFormat* format);
GpStatus GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align);
GpStatus GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align);
GpStatus GdipSetStringFormatTrimming(GpStringFormat* format, StringTrimming trimming);
GpStatus GdipSetStringFormatHotkeyPrefix(GpStringFormat* format, INT hotkeyPrefix);

// ---- Images ----
// Read from the stream's current position: BMP, ICO, JPEG, PNG or GIF;
// anything else is UnknownImageFormat. The ICM forms load the same.
GpStatus GdipLoadImageFromStream(IStream* stream, GpImage** image);
GpStatus GdipLoadImageFromStreamICM(IStream* stream, GpImage** image);
GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap);
GpStatus GdipCreateBitmapFromStreamICM(IStream* stream, GpBitmap** bitmap);
GpStatus GdipGetImageWidth(GpImage* image, UINT* width);
GpStatus GdipGetImageHeight(GpImage* image, UINT* height);
// One of the ImageFormat identifiers below.
GpStatus GdipGetImageRawFormat(GpImage* image, GUID* format);
GpStatus GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color);
GpStatus GdipDisposeImage(GpImage* image);

extern const GUID ImageFormatUndefined;
extern const GUID ImageFormatMemoryBMP;
extern const GUID ImageFormatBMP;
extern const GUID ImageFormatEMF;
extern const GUID ImageFormatWMF;
extern const GUID ImageFormatJPEG;
extern const GUID ImageFormatPNG;
extern const GUID ImageFormatGIF;
extern const GUID ImageFormatTIFF;
extern const GUID ImageFormatEXIF;
extern const GUID ImageFormatIcon;

// ---- Image attributes ----
GpStatus GdipCreateImageAttributes(GpImageAttributes** attributes);
GpStatus GdipDisposeImageAttributes(GpImageAttributes* attributes);
// Colours whose every channel lies between low and high (alpha ignored)
// become transparent; enable FALSE clears the key.
GpStatus GdipSetImageAttributesColorKeys(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable,
                                         ARGB low, ARGB high);
