/*
 * Wraps the GDI+ flat API in small classes whose memory comes from GDI+ itself and whose native
 * handles they own and delete. A single process-wide session records whether GDI+ has started, its
 * start-up token, and the notification hook token and unhook routine. The first wrapper allocation
 * that fails starts GDI+ and tries once more. Each wrapper records the last failing status of its
 * calls through Keep, and GetLastStatus reads and clears it through Take. TGPGraphics unwraps its
 * pen, brush, path, font, format, image and attribute arguments through NativeOf, so an absent
 * argument reaches GDI+ as a null handle.
 */
#include "gridlib/render/VynGDIP.h"

#include "platform/core/Exceptions.h"

namespace {

// The unit's GDI+ session.
struct TGdiplusSession {
  // True only between a successful GdiplusStartup and the next StopGdiplus; StartGdiplus and
  // StopGdiplus both check it first.
  bool Started = false;
  // Token from GdiplusStartup, later passed to GdiplusShutdown.
  ULONG_PTR Token = 0;
  // Filled by the notification hook and handed back to the unhook routine at stop.
  ULONG_PTR HookToken = 0;
  // Stays null when GDI+ supplies no unhook routine; StopGdiplus then skips the unhook.
  NotificationUnhookProc Unhook = nullptr;
};
// A function-local static, so the session is built on the first call, whichever function makes it.
TGdiplusSession& Session() {
  static TGdiplusSession s;
  return s;
}

// The status pattern: a failing status is kept, every status returned.
Status Keep(Status& Last, Status S) {
  // An Ok result never overwrites an earlier failure. After AddLine fails with InvalidParameter,
  // later Ok calls leave InvalidParameter in place until it is taken.
  if (S != Status::Ok) Last = S;
  return S;
}
// Returns the kept status and resets it to Ok. Two calls in a row after a failure return the
// failure and then Ok.
Status Take(Status& Last) {
  const Status s = Last;
  Last = Status::Ok;
  return s;
}

// The native object of an optional wrapper argument: null when absent.
template <class W, class N>
N* NativeOf(W* Wrapper, N* W::*Field) {
  // Reads the wrapper's handle field through the member pointer; a null wrapper yields a null
  // handle instead of a dereference.
  return Wrapper ? Wrapper->*Field : nullptr;
}

}  // namespace

// ---- Values ----

ARGB ColorToARGB(TColor Color) {
  const COLORREF rgb = ColorToRGB(Color);  // 0x00BBGGRR
  // For an RGB of 0x00332211, red 0x11, green 0x22 and blue 0x33 give 0xFF112233.
  return ComposeOpaqueARGB(static_cast<Byte>(rgb), static_cast<Byte>(rgb >> 8), static_cast<Byte>(rgb >> 16));
}
TGPPointF MakeGPPointF(Single X, Single Y) { return {X, Y}; }
TGPRectF MakeGPRectF(Single X, Single Y, Single Width, Single Height) { return {X, Y, Width, Height}; }
ARGB ComposeARGB(Byte A, Byte R, Byte G, Byte B) {
  // Alpha goes to the top byte and blue to the bottom: ComposeARGB(0x80, 1, 2, 3) is 0x80010203.
  return (ARGB(A) << 24) | (ARGB(R) << 16) | (ARGB(G) << 8) | ARGB(B);
}
ARGB ComposeOpaqueARGB(Byte R, Byte G, Byte B) { return ComposeARGB(255, R, G, B); }
// The cast keeps only the low byte after the shift, so the alpha above red is dropped.
Byte ARGBRed(ARGB Color) { return static_cast<Byte>(Color >> 16); }
Byte ARGBGreen(ARGB Color) { return static_cast<Byte>(Color >> 8); }
Byte ARGBBlue(ARGB Color) { return static_cast<Byte>(Color); }

// ---- Start and stop ----

void StartGdiplus() {
  TGdiplusSession& s = Session();
  // A second call while started does nothing, so the allocator can call this safely after any
  // failure.
  if (s.Started) return;
  GdiplusStartupInput input;
  input.GdiplusVersion = 1;
  input.DebugEventCallback = nullptr;
  // With the background thread suppressed, GDI+ hands back hook and unhook routines in the output,
  // used just below.
  input.SuppressBackgroundThread = TRUE;
  input.SuppressExternalCodecs = FALSE;
  GdiplusStartupOutput output;
  ULONG_PTR token = 0;
  // On failure nothing is recorded and Started stays false, so a later call or allocation failure
  // tries again.
  if (GdiplusStartup(&token, &input, &output) != Status::Ok) return;
  s.Started = true;
  s.Token = token;
  s.Unhook = output.NotificationUnhook;
  // Without the background thread, GDI+'s background work is hooked into
  // this (the main) thread, under a token of its own.
  if (output.NotificationHook) output.NotificationHook(&s.HookToken);
}

void StopGdiplus() {
  TGdiplusSession& s = Session();
  if (!s.Started) return;
  // The hook is released with its own token before the shutdown, which uses the start-up token.
  if (s.Unhook) s.Unhook(s.HookToken);
  GdiplusShutdown(s.Token);
  // Resetting every field lets a later StartGdiplus begin a fresh session.
  s = TGdiplusSession{};
}

// ---- Allocation ----

IMPLEMENT_CLASS(TGdiplusBase, TObject)

void* TGdiplusBase::operator new(std::size_t Size) {
  // Every wrapper's memory comes from GDI+, so it must be released with GdipFree by the matching
  // operator delete.
  void* p = GdipAlloc(Size);
  if (!p) {
    // A null result is taken to mean GDI+ is not running yet; it is started and the allocation is
    // tried once more.
    StartGdiplus();
    p = GdipAlloc(Size);
  }
  // Still null after the retry, whether the start failed or memory really ran out.
  if (!p) throw EOutOfMemory(u"Out of memory");
  return p;
}

void TGdiplusBase::operator delete(void* P) { GdipFree(P); }

// ---- Pens and brushes ----

IMPLEMENT_CLASS(TGPPen, TGdiplusBase)
TGPPen::TGPPen(ARGB Color, Single Width) { lastResult = GdipCreatePen1(Color, Width, UnitWorld, &nativePen); }
// Takes ownership of the handle; the destructor deletes it. Result becomes the kept status.
TGPPen::TGPPen(GpPen* NativePen, Status Result) : nativePen(NativePen), lastResult(Result) {}
TGPPen::~TGPPen() { GdipDeletePen(nativePen); }
Status TGPPen::GetLastStatus() { return Take(lastResult); }

IMPLEMENT_CLASS(TGPBrush, TGdiplusBase)
TGPBrush::TGPBrush() : lastResult(Status::NotImplemented) {}
// Adopts the brush; any brush subclass reaches GDI+ through this single base handle.
TGPBrush::TGPBrush(GpBrush* NativeBrush, Status Result) : nativeBrush(NativeBrush), lastResult(Result) {}
TGPBrush::~TGPBrush() { GdipDeleteBrush(nativeBrush); }
Status TGPBrush::GetLastStatus() { return Take(lastResult); }

IMPLEMENT_CLASS(TGPSolidBrush, TGPBrush)
TGPSolidBrush::TGPSolidBrush(ARGB Color) {
  GpSolidFill* brush = nullptr;
  lastResult = GdipCreateSolidFill(Color, &brush);
  // Stored in the base handle, so the TGPBrush destructor frees it and TGPGraphics can pass it to
  // fill calls.
  nativeBrush = brush;
}

IMPLEMENT_CLASS(TGPLinearGradientBrush, TGPBrush)
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& Rect, ARGB Color1, ARGB Color2,
                                               LinearGradientMode Mode) {
  const GpRectF r{Rect.X, Rect.Y, Rect.Width, Rect.Height};
  GpLineGradient* brush = nullptr;
  // WrapModeTile repeats the gradient outside Rect.
  lastResult = GdipCreateLineBrushFromRect(&r, Color1, Color2, Mode, WrapModeTile, &brush);
  nativeBrush = brush;
}

IMPLEMENT_CLASS(TGPPathGradientBrush, TGPBrush)
TGPPathGradientBrush::TGPPathGradientBrush(TGPGraphicsPath* Path) {
  GpPathGradient* brush = nullptr;
  // A null Path gives GDI+ a null path handle, and the failing status becomes lastResult.
  lastResult = GdipCreatePathGradientFromPath(NativeOf(Path, &TGPGraphicsPath::nativePath), &brush);
  nativeBrush = brush;
}

namespace {
// A path-gradient brush's native object (brushes of this class only ever
// hold one).
GpPathGradient* PathGradient(GpBrush* Brush) { return static_cast<GpPathGradient*>(Brush); }
}  // namespace

Status TGPPathGradientBrush::SetCenterColor(ARGB Color) {
  // PathGradient casts the base handle back, which holds only because this class's constructor
  // stores a path gradient.
  return Keep(lastResult, GdipSetPathGradientCenterColor(PathGradient(nativeBrush), Color));
}

Status TGPPathGradientBrush::SetSurroundColors(const ARGB* Colors, Integer& Count) {
  if (!Colors) return Keep(lastResult, Status::InvalidParameter);
  const Integer points = GetPointCount();
  // The point count is fetched first. With 4 points, a Count of 6 fails here and GDI+ is not
  // called. A failed count query returns 0 and fails here too.
  if (points <= 0 || Count > points) return Keep(lastResult, Status::InvalidParameter);
  INT taken = Count;
  const Status s = GdipSetPathGradientSurroundColorsWithCount(PathGradient(nativeBrush), Colors, &taken);
  // GDI+ writes back how many colours it took; Count changes only when the call succeeds.
  if (s == Status::Ok) Count = taken;
  return Keep(lastResult, s);
}

Status TGPPathGradientBrush::SetCenterPoint(const TGPPoint& Point) {
  // Copied field by field into the flat API's integer point.
  const GpPointI p{Point.X, Point.Y};
  return Keep(lastResult, GdipSetPathGradientCenterPointI(PathGradient(nativeBrush), &p));
}

Integer TGPPathGradientBrush::GetPointCount() {
  INT count = 0;
  // A failing query still returns 0 while its status is kept.
  Keep(lastResult, GdipGetPathGradientPointCount(PathGradient(nativeBrush), &count));
  return count;
}

// ---- String formats ----

IMPLEMENT_CLASS(TGPStringFormat, TGdiplusBase)
TGPStringFormat::TGPStringFormat(Integer FormatFlags, LANGID Language) {
  // This class keeps its status in lastError rather than lastResult, with the same Keep and Take
  // rules.
  lastError = GdipCreateStringFormat(FormatFlags, Language, &nativeFormat);
}
TGPStringFormat::TGPStringFormat(GpStringFormat* NativeFormat, Status Result)
    : nativeFormat(NativeFormat), lastError(Result) {}
TGPStringFormat::~TGPStringFormat() { GdipDeleteStringFormat(nativeFormat); }
Status TGPStringFormat::SetAlignment(StringAlignment Align) {
  return Keep(lastError, GdipSetStringFormatAlign(nativeFormat, Align));
}
Status TGPStringFormat::SetLineAlignment(StringAlignment Align) {
  return Keep(lastError, GdipSetStringFormatLineAlign(nativeFormat, Align));
}
Status TGPStringFormat::SetTrimming(StringTrimming Trimming) {
  return Keep(lastError, GdipSetStringFormatTrimming(nativeFormat, Trimming));
}
Status TGPStringFormat::SetHotkeyPrefix(HotkeyPrefix Prefix) {
  return Keep(lastError, GdipSetStringFormatHotkeyPrefix(nativeFormat, Prefix));
}
// Reads and clears lastError.
Status TGPStringFormat::GetLastStatus() { return Take(lastError); }

// ---- Paths ----

IMPLEMENT_CLASS(TGPGraphicsPath, TGdiplusBase)
TGPGraphicsPath::TGPGraphicsPath(FillMode Mode) { lastResult = GdipCreatePath(Mode, &nativePath); }
// Adopts the path handle, which the destructor later deletes.
TGPGraphicsPath::TGPGraphicsPath(GpPath* NativePath, Status Result) : nativePath(NativePath), lastResult(Result) {}
TGPGraphicsPath::~TGPGraphicsPath() { GdipDeletePath(nativePath); }
Status TGPGraphicsPath::CloseFigure() { return Keep(lastResult, GdipClosePathFigure(nativePath)); }
Status TGPGraphicsPath::AddLine(Single X1, Single Y1, Single X2, Single Y2) {
  return Keep(lastResult, GdipAddPathLine(nativePath, X1, Y1, X2, Y2));
}
Status TGPGraphicsPath::AddArc(Single X, Single Y, Single Width, Single Height, Single StartAngle,
                               Single SweepAngle) {
  return Keep(lastResult, GdipAddPathArc(nativePath, X, Y, Width, Height, StartAngle, SweepAngle));
}
Status TGPGraphicsPath::AddEllipse(Single X, Single Y, Single Width, Single Height) {
  return Keep(lastResult, GdipAddPathEllipse(nativePath, X, Y, Width, Height));
}
Status TGPGraphicsPath::AddPolygon(const TGPPointF* Points, Integer Count) {
  // The cast below reinterprets the whole points array, so the two point types must have the same
  // layout. Only their sizes are checked here.
  static_assert(sizeof(TGPPointF) == sizeof(GpPointF));
  return Keep(lastResult, GdipAddPathPolygon(nativePath, reinterpret_cast<const GpPointF*>(Points), Count));
}
// Reads and clears the path's kept status.
Status TGPGraphicsPath::GetLastStatus() { return Take(lastResult); }

// ---- Fonts ----

IMPLEMENT_CLASS(TGPFontCollection, TGdiplusBase)
Status TGPFontCollection::GetLastStatus() { return Take(lastResult); }

IMPLEMENT_CLASS(TGPFontFamily, TGdiplusBase)
TGPFontFamily::TGPFontFamily(const WideString& Name, TGPFontCollection* Collection) {
  // A null Collection, and any TGPFontCollection, whose handle stays null, passes a null
  // collection to GDI+.
  lastResult = GdipCreateFontFamilyFromName(Name.c_str(), NativeOf(Collection, &TGPFontCollection::nativeFontCollection),
                                            &nativeFamily);
}
TGPFontFamily::TGPFontFamily(GpFontFamily* NativeFamily, Status Result)
    : nativeFamily(NativeFamily), lastResult(Result) {}
TGPFontFamily::~TGPFontFamily() { GdipDeleteFontFamily(nativeFamily); }
Status TGPFontFamily::GetLastStatus() { return Take(lastResult); }

IMPLEMENT_CLASS(TGPFont, TGdiplusBase)
TGPFont::TGPFont(TGPFontFamily* Family, Single EmSize, Integer Style, Unit_ Unit) {
  // A null Family passes a null family handle, and GDI+'s failure becomes the kept status.
  lastResult = GdipCreateFont(NativeOf(Family, &TGPFontFamily::nativeFamily), EmSize, Style, Unit, &nativeFont);
}
TGPFont::TGPFont(GpFont* NativeFont, Status Result) : nativeFont(NativeFont), lastResult(Result) {}
TGPFont::~TGPFont() { GdipDeleteFont(nativeFont); }
Status TGPFont::GetLastStatus() { return Take(lastResult); }

// ---- Images ----

IMPLEMENT_CLASS(TGPImage, TGdiplusBase)
TGPImage::TGPImage(IStream* Stream, bool UseEmbeddedColorManagement) {
  // Stream data is read from its current position. ICM applies the colour profile embedded in the
  // image.
  loadStatus = UseEmbeddedColorManagement ? GdipLoadImageFromStreamICM(Stream, &nativeImage)
                                          : GdipLoadImageFromStream(Stream, &nativeImage);
  // loadStatus keeps the load result after GetLastStatus resets lastResult.
  lastResult = loadStatus;
}
// The adopting constructor leaves loadStatus at its default Ok.
TGPImage::TGPImage(GpImage* NativeImage, Status Result) : nativeImage(NativeImage), lastResult(Result) {}
TGPImage::~TGPImage() { GdipDisposeImage(nativeImage); }

// Each entry pairs a GDI+ raw-format GUID with its enum value; the first match in the table wins.
TGPImageFormat TGPImage::GetFormat() {
  struct Known {
    const GUID* Id;
    TGPImageFormat Format;
  };
  static const Known kKnown[] = {
      {&ImageFormatMemoryBMP, TGPImageFormat::ifMemoryBMP}, {&ImageFormatBMP, TGPImageFormat::ifBMP},
      {&ImageFormatEMF, TGPImageFormat::ifEMF},             {&ImageFormatWMF, TGPImageFormat::ifWMF},
      {&ImageFormatJPEG, TGPImageFormat::ifJPEG},           {&ImageFormatPNG, TGPImageFormat::ifPNG},
      {&ImageFormatGIF, TGPImageFormat::ifGIF},             {&ImageFormatTIFF, TGPImageFormat::ifTIFF},
      {&ImageFormatEXIF, TGPImageFormat::ifEXIF},           {&ImageFormatIcon, TGPImageFormat::ifIcon},
  };
  GUID raw;
  // A failed query returns ifUndefined without touching lastResult.
  if (GdipGetImageRawFormat(nativeImage, &raw) != Status::Ok) return TGPImageFormat::ifUndefined;
  for (const Known& k : kKnown)
    if (*k.Id == raw) return k.Format;
  return TGPImageFormat::ifUndefined;
}

UINT TGPImage::GetWidth() {
  UINT w = 0;
  // On failure the width stays 0 and the status is kept.
  Keep(lastResult, GdipGetImageWidth(nativeImage, &w));
  return w;
}
UINT TGPImage::GetHeight() {
  UINT h = 0;
  // On failure the height stays 0 and the status is kept.
  Keep(lastResult, GdipGetImageHeight(nativeImage, &h));
  return h;
}
Status TGPImage::GetLastStatus() { return Take(lastResult); }

IMPLEMENT_CLASS(TGPBitmap, TGPImage)
TGPBitmap::TGPBitmap(IStream* Stream, bool UseEmbeddedColorManagement) {
  GpBitmap* bitmap = nullptr;
  // The image base is built through its protected default constructor. Its handle is filled here
  // with a bitmap, so the image destructor disposes it.
  loadStatus = UseEmbeddedColorManagement ? GdipCreateBitmapFromStreamICM(Stream, &bitmap)
                                          : GdipCreateBitmapFromStream(Stream, &bitmap);
  nativeImage = bitmap;
  lastResult = loadStatus;
}
// Adopts the bitmap through the image base; loadStatus stays Ok.
TGPBitmap::TGPBitmap(GpBitmap* NativeBitmap, Status Result) : TGPImage(NativeBitmap, Result) {}
Status TGPBitmap::GetPixel(Integer X, Integer Y, ARGB& Color) {
  // The cast holds because both TGPBitmap constructors store a bitmap handle.
  return Keep(lastResult, GdipBitmapGetPixel(static_cast<GpBitmap*>(nativeImage), X, Y, &Color));
}

IMPLEMENT_CLASS(TGPImageAttributes, TGdiplusBase)
TGPImageAttributes::TGPImageAttributes() { lastResult = GdipCreateImageAttributes(&nativeImageAttr); }
TGPImageAttributes::~TGPImageAttributes() { GdipDisposeImageAttributes(nativeImageAttr); }
Status TGPImageAttributes::SetColorKey(ARGB Low, ARGB High, ColorAdjustType Type) {
  // TRUE turns the key on for Type. Low and High bound each channel.
  return Keep(lastResult, GdipSetImageAttributesColorKeys(nativeImageAttr, Type, TRUE, Low, High));
}
Status TGPImageAttributes::ClearColorKey(ColorAdjustType Type) {
  // FALSE turns the key off; GDI+ does not use the two colour arguments here.
  return Keep(lastResult, GdipSetImageAttributesColorKeys(nativeImageAttr, Type, FALSE, 0, 0));
}
Status TGPImageAttributes::GetLastStatus() { return Take(lastResult); }

// ---- Graphics ----

IMPLEMENT_CLASS(TGPGraphics, TGdiplusBase)
TGPGraphics::TGPGraphics(HDC DC) { lastResult = GdipCreateFromHDC(DC, &nativeGraphics); }
// Deleting the graphics releases the GDI+ surface made from the DC, not the DC itself.
TGPGraphics::~TGPGraphics() { GdipDeleteGraphics(nativeGraphics); }

Status TGPGraphics::SetTextRenderingHint(TextRenderingHint Hint) {
  return Keep(lastResult, GdipSetTextRenderingHint(nativeGraphics, Hint));
}
Status TGPGraphics::SetSmoothingMode(SmoothingMode Mode) {
  return Keep(lastResult, GdipSetSmoothingMode(nativeGraphics, Mode));
}
Status TGPGraphics::DrawPath(TGPPen* Pen, TGPGraphicsPath* Path) {
  // A null pen or path reaches GDI+ as a null handle; its error status is kept.
  return Keep(lastResult, GdipDrawPath(nativeGraphics, NativeOf(Pen, &TGPPen::nativePen),
                                       NativeOf(Path, &TGPGraphicsPath::nativePath)));
}
Status TGPGraphics::FillPath(TGPBrush* Brush, TGPGraphicsPath* Path) {
  return Keep(lastResult, GdipFillPath(nativeGraphics, NativeOf(Brush, &TGPBrush::nativeBrush),
                                       NativeOf(Path, &TGPGraphicsPath::nativePath)));
}
Status TGPGraphics::FillRectangle(TGPBrush* Brush, Single X, Single Y, Single Width, Single Height) {
  return Keep(lastResult,
              GdipFillRectangle(nativeGraphics, NativeOf(Brush, &TGPBrush::nativeBrush), X, Y, Width, Height));
}
Status TGPGraphics::DrawRectangle(TGPPen* Pen, Single X, Single Y, Single Width, Single Height) {
  return Keep(lastResult, GdipDrawRectangle(nativeGraphics, NativeOf(Pen, &TGPPen::nativePen), X, Y, Width, Height));
}
Status TGPGraphics::FillEllipse(TGPBrush* Brush, Single X, Single Y, Single Width, Single Height) {
  return Keep(lastResult,
              GdipFillEllipse(nativeGraphics, NativeOf(Brush, &TGPBrush::nativeBrush), X, Y, Width, Height));
}
Status TGPGraphics::DrawEllipse(TGPPen* Pen, Single X, Single Y, Single Width, Single Height) {
  return Keep(lastResult, GdipDrawEllipse(nativeGraphics, NativeOf(Pen, &TGPPen::nativePen), X, Y, Width, Height));
}

Status TGPGraphics::DrawString(const WideString& Text, Integer Length, TGPFont* Font, const TGPRectF& LayoutRect,
                               TGPStringFormat* Format, TGPBrush* Brush) {
  // Copied into the flat API's rect type.
  const GpRectF r{LayoutRect.X, LayoutRect.Y, LayoutRect.Width, LayoutRect.Height};
  return Keep(lastResult, GdipDrawString(nativeGraphics, Text.c_str(), Length, NativeOf(Font, &TGPFont::nativeFont),
                                         &r, NativeOf(Format, &TGPStringFormat::nativeFormat),
                                         NativeOf(Brush, &TGPBrush::nativeBrush)));
}

Status TGPGraphics::MeasureString(const WideString& Text, Integer Length, TGPFont* Font, const TGPRectF& LayoutRect,
                                  TGPStringFormat* Format, TGPRectF& BoundingBox, Integer* CodepointsFitted,
                                  Integer* LinesFilled) {
  const GpRectF r{LayoutRect.X, LayoutRect.Y, LayoutRect.Width, LayoutRect.Height};
  GpRectF box;
  // CodepointsFitted and LinesFilled pass through as given, so null leaves them unfilled.
  const Status s = GdipMeasureString(nativeGraphics, Text.c_str(), Length, NativeOf(Font, &TGPFont::nativeFont), &r,
                                     NativeOf(Format, &TGPStringFormat::nativeFormat), &box, CodepointsFitted,
                                     LinesFilled);
  // The measured box is copied back before the status is kept.
  BoundingBox = TGPRectF{box.X, box.Y, box.Width, box.Height};
  return Keep(lastResult, s);
}

Status TGPGraphics::DrawImage(TGPImage* Image, Integer X, Integer Y) {
  return Keep(lastResult, GdipDrawImageI(nativeGraphics, NativeOf(Image, &TGPImage::nativeImage), X, Y));
}

Status TGPGraphics::DrawImageRect(TGPImage* Image, Integer X, Integer Y, Integer Width, Integer Height) {
  // The integer arguments become Single for the float call; DrawImage(X, Y) uses the integer call
  // and keeps the image's size.
  return Keep(lastResult, GdipDrawImageRect(nativeGraphics, NativeOf(Image, &TGPImage::nativeImage), Single(X),
                                            Single(Y), Single(Width), Single(Height)));
}

Status TGPGraphics::DrawImage(TGPImage* Image, const TGPRectF& Dest, Single SrcX, Single SrcY, Single SrcWidth,
                              Single SrcHeight, Unit_ SrcUnit, TGPImageAttributes* ImageAttributes,
                              DrawImageAbort Callback, void* CallbackData) {
  // Null attributes and callback give a plain draw that nothing can abort.
  return Keep(lastResult,
              GdipDrawImageRectRect(nativeGraphics, NativeOf(Image, &TGPImage::nativeImage), Dest.X, Dest.Y,
                                    Dest.Width, Dest.Height, SrcX, SrcY, SrcWidth, SrcHeight, SrcUnit,
                                    NativeOf(ImageAttributes, &TGPImageAttributes::nativeImageAttr), Callback,
                                    CallbackData));
}

// Reads and clears the graphics' kept status.
Status TGPGraphics::GetLastStatus() { return Take(lastResult); }
