// TCanvas: lazily realised font, pen and brush over a device context.
#include "platform/core/Exceptions.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/Graphics.h"

IMPLEMENT_CLASS(TCanvas, TPersistent)

namespace {

// These sets name which parts of the DC state a drawing call needs. RequiredState realises
// whatever is missing from state_.
constexpr TCanvasState kFontPenBrush{TCanvasStateItem::csFontValid, TCanvasStateItem::csPenValid,
                                     TCanvasStateItem::csBrushValid};
constexpr TCanvasState kHandle{TCanvasStateItem::csHandleValid};
constexpr TCanvasState kHandlePenBrush{TCanvasStateItem::csHandleValid, TCanvasStateItem::csPenValid,
                                       TCanvasStateItem::csBrushValid};
constexpr TCanvasState kHandleBrush{TCanvasStateItem::csHandleValid, TCanvasStateItem::csBrushValid};
constexpr TCanvasState kHandleFont{TCanvasStateItem::csHandleValid, TCanvasStateItem::csFontValid};
constexpr TCanvasState kHandleFontBrush{TCanvasStateItem::csHandleValid, TCanvasStateItem::csFontValid,
                                        TCanvasStateItem::csBrushValid};

// Stock objects are selected in place of the canvas's own pen, brush and font, so those objects
// are never left selected when they change or the DC changes hands.
HGDIOBJ StockPen() { return GetStockObject(BLACK_PEN); }
HGDIOBJ StockBrush() { return GetStockObject(HOLLOW_BRUSH); }
HGDIOBJ StockFont() { return GetStockObject(SYSTEM_FONT); }

}  // namespace

TCanvas::TCanvas() {
  font_ = new TFont;
  // Each tool's OnChange only invalidates its part of the state. The new object is selected lazily
  // by the next call that needs it.
  font_->OnChange = TNotifyEvent(this, &TCanvas::FontChanged);
  pen_ = new TPen;
  pen_->OnChange = TNotifyEvent(this, &TCanvas::PenChanged);
  brush_ = new TBrush;
  brush_->OnChange = TNotifyEvent(this, &TCanvas::BrushChanged);
}

TCanvas::~TCanvas() {
  // Subclasses free their own DCs; an attached one gets its stock objects
  // back so that nothing of ours stays selected.
  DeselectHandles();
  delete font_;
  delete pen_;
  delete brush_;
}

HDC TCanvas::Handle() {
  // Whoever draws on the raw DC expects the canvas's font, pen and brush in
  // it, as the canvas's own calls would have them.
  RequiredState(csAllValid);
  return handle_;
}

void TCanvas::SetHandle(HDC Value) {
  if (handle_ == Value) return;
  // The old DC gets its stock objects back before it is forgotten. A new DC starts with only
  // csHandleValid, so font, pen and brush are selected into it on first use.
  DeselectHandles();
  handle_ = Value;
  state_ = Value ? kHandle : TCanvasState{};
}

void TCanvas::DeselectHandles() {
  // Nothing is done if no font, pen or brush of ours is selected.
  if (!handle_ || (state_ * kFontPenBrush).Empty()) return;
  SelectObject(handle_, StockPen());
  SelectObject(handle_, StockBrush());
  SelectObject(handle_, StockFont());
  state_ -= kFontPenBrush;
}

void TCanvas::Refresh() { DeselectHandles(); }

void TCanvas::RequiredState(TCanvasState ReqState) {
  // Only missing items are built. Example: with state {handle, font}, asking for kHandleFontBrush
  // leaves just the brush to create.
  TCanvasState needed = ReqState - state_;
  if (needed.Empty()) return;
  if (needed.Contains(TCanvasStateItem::csHandleValid)) {
    // CreateHandle is the subclass hook that makes the DC. It must come first, because the font,
    // pen and brush are selected into it.
    CreateHandle();
    if (!handle_) throw EInvalidOperation(u"Canvas does not allow drawing");
    state_ += TCanvasStateItem::csHandleValid;
  }
  if (needed.Contains(TCanvasStateItem::csFontValid)) CreateFont();
  if (needed.Contains(TCanvasStateItem::csPenValid)) CreatePen();
  if (needed.Contains(TCanvasStateItem::csBrushValid)) CreateBrush();
}

void TCanvas::CreateFont() {
  SelectObject(handle_, font_->Handle());
  SetTextColor(handle_, ColorToRGB(font_->Color()));
  state_ += TCanvasStateItem::csFontValid;
}

void TCanvas::CreatePen() {
  SelectObject(handle_, pen_->Handle());
  SetROP2(handle_, PenModeToRop2(pen_->Mode()));
  state_ += TCanvasStateItem::csPenValid;
}

void TCanvas::CreateBrush() {
  SelectObject(handle_, brush_->Handle());
  COLORREF c = ColorToRGB(brush_->Color());
  if (brush_->Style() == TBrushStyle::bsSolid) {
    SetBkColor(handle_, c);
    SetBkMode(handle_, OPAQUE);
  } else {
    // For hatched or clear brushes the background colour is the complement of the brush colour,
    // drawn transparently. Example: brush 0x0000FF gives 0xFFFF00.
    SetBkColor(handle_, ~c & 0xFFFFFF);
    SetBkMode(handle_, TRANSPARENT);
  }
  state_ += TCanvasStateItem::csBrushValid;
}

void TCanvas::FontChanged(TObject*) {
  if (!state_.Contains(TCanvasStateItem::csFontValid)) return;
  // The stock font replaces ours at once, so the font object is no longer selected when TFont
  // swaps its handle.
  state_ -= TCanvasStateItem::csFontValid;
  SelectObject(handle_, StockFont());
}

void TCanvas::PenChanged(TObject*) {
  if (!state_.Contains(TCanvasStateItem::csPenValid)) return;
  state_ -= TCanvasStateItem::csPenValid;
  SelectObject(handle_, StockPen());
}

void TCanvas::BrushChanged(TObject*) {
  if (!state_.Contains(TCanvasStateItem::csBrushValid)) return;
  state_ -= TCanvasStateItem::csBrushValid;
  SelectObject(handle_, StockBrush());
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Lock() {
  lock_.lock();
  // lockCount_ is changed only while the mutex is held. Unlock decrements it before releasing.
  ++lockCount_;
}

void TCanvas::Unlock() {
  --lockCount_;
  lock_.unlock();
}

bool TCanvas::TryLock() {
  if (!lock_.try_lock()) return false;
  ++lockCount_;
  return true;
}

TPoint TCanvas::PenPos() {
  RequiredState(kHandle);
  POINT p{};
  GetCurrentPositionEx(handle_, &p);
  return p;
}

TRect TCanvas::ClipRect() {
  RequiredState(kHandle);
  RECT r{};
  GetClipBox(handle_, &r);
  return r;
}

TCanvasOrientation TCanvas::CanvasOrientation() {
  RequiredState(kHandle);
  return (GetLayout(handle_) & LAYOUT_RTL) ? TCanvasOrientation::coRightToLeft : TCanvasOrientation::coLeftToRight;
}

TColor TCanvas::Pixels(Integer X, Integer Y) {
  RequiredState(kHandle);
  return static_cast<TColor>(GetPixel(handle_, X, Y));
}

void TCanvas::SetPixels(Integer X, Integer Y, TColor Value) {
  // Every drawing call brackets its work with Changing and Changed. On a bitmap canvas, Changed
  // reaches TBitmap::Changed and drops the mask.
  Changing();
  RequiredState({TCanvasStateItem::csHandleValid, TCanvasStateItem::csPenValid});
  SetPixel(handle_, X, Y, ColorToRGB(Value));
  Changed();
}

void TCanvas::MoveTo(Integer X, Integer Y) {
  RequiredState(kHandle);
  MoveToEx(handle_, X, Y, nullptr);
}

void TCanvas::LineTo(Integer X, Integer Y) {
  Changing();
  RequiredState(kHandlePenBrush);
  ::LineTo(handle_, X, Y);
  Changed();
}

void TCanvas::Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2) {
  Changing();
  RequiredState(kHandlePenBrush);
  ::Rectangle(handle_, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2) {
  Changing();
  RequiredState(kHandlePenBrush);
  ::Ellipse(handle_, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3) {
  Changing();
  RequiredState(kHandlePenBrush);
  ::RoundRect(handle_, X1, Y1, X2, Y2, X3, Y3);
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  Changing();
  RequiredState(kHandlePenBrush);
  ::Polygon(handle_, Points.data(), static_cast<int>(Points.size()));
  Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  Changing();
  RequiredState(kHandlePenBrush);
  ::Polyline(handle_, Points.data(), static_cast<int>(Points.size()));
  Changed();
}

void TCanvas::FillRect(const TRect& Rect) {
  Changing();
  RequiredState(kHandleBrush);
  ::FillRect(handle_, &Rect, brush_->Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& Rect) {
  Changing();
  RequiredState(kHandleBrush);
  ::FrameRect(handle_, &Rect, brush_->Handle());
  Changed();
}

void TCanvas::FloodFill(Integer X, Integer Y, TColor Color, TFillStyle FillStyle) {
  Changing();
  RequiredState(kHandleBrush);
  ExtFloodFill(handle_, X, Y, ColorToRGB(Color),
               FillStyle == TFillStyle::fsSurface ? FLOODFILLSURFACE : FLOODFILLBORDER);
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& Rect) {
  Changing();
  RequiredState(kHandleBrush);
  ::DrawFocusRect(handle_, &Rect);
  Changed();
}

void TCanvas::TextOut(Integer X, Integer Y, const String& Text) {
  Changing();
  RequiredState(kHandleFontBrush);
  // In a right-to-left DC the start X is shifted by the text width plus one.
  if (CanvasOrientation() == TCanvasOrientation::coRightToLeft) X += TextWidth(Text) + 1;
  ExtTextOutW(handle_, X, Y, static_cast<UINT>(textFlags_), nullptr, Text.data(), static_cast<UINT>(Text.size()),
              nullptr);
  // The pen position is left at the end of the text, so successive TextOut calls can continue from
  // it.
  MoveTo(X + TextWidth(Text), Y);
  Changed();
}

void TCanvas::TextRect(const TRect& Rect, Integer X, Integer Y, const String& Text) {
  Changing();
  RequiredState(kHandleFontBrush);
  // Output is always clipped to Rect, and the rectangle is filled unless the brush is bsClear.
  UINT options = ETO_CLIPPED | static_cast<UINT>(textFlags_);
  if (brush_->Style() != TBrushStyle::bsClear) options |= ETO_OPAQUE;
  // The right-to-left shift applies only when ETO_RTLREADING is in textFlags_.
  if ((textFlags_ & ETO_RTLREADING) && CanvasOrientation() == TCanvasOrientation::coRightToLeft)
    X += TextWidth(Text) + 1;
  ExtTextOutW(handle_, X, Y, options, &Rect, Text.data(), static_cast<UINT>(Text.size()), nullptr);
  Changed();
}

TSize TCanvas::TextExtent(const String& Text) {
  RequiredState(kHandleFont);
  SIZE s{};
  GetTextExtentPoint32W(handle_, Text.data(), static_cast<int>(Text.size()), &s);
  return s;
}

void TCanvas::Draw(Integer X, Integer Y, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  // Draw is StretchDraw at the graphic's own size, so its output is never scaled.
  StretchDraw(Rect(X, Y, X + Graphic->Width(), Y + Graphic->Height()), Graphic);
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  Changing();
  RequiredState(kHandle);
  // Monochrome pictures show the font colour for 0 bits and the brush
  // colour for 1 bits.
  SetBkColor(handle_, ColorToRGB(brush_->Color()));
  SetTextColor(handle_, ColorToRGB(font_->Color()));
  Graphic->Draw(this, Rect);
  Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  if (!Canvas) return;
  Changing();
  RequiredState(kHandleFontBrush);
  // The source canvas must also have a DC, created if needed.
  Canvas->RequiredState(kHandleBrush);
  StretchBlt(handle_, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Canvas->handle_, Source.Left, Source.Top,
             Source.Width(), Source.Height(), static_cast<DWORD>(copyMode_));
  Changed();
}

void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
  if (!Bitmap || Bitmap->Empty()) return;
  Integer w = Source.Width(), h = Source.Height();
  if (w <= 0 || h <= 0) return;
  Changing();
  RequiredState(kHandleBrush);
  // Fetching the bitmap canvas's DC builds the bitmap's GDI handle if it is still only in memory.
  HDC src = Bitmap->Canvas()->Handle();
  HDC screen = GetDC(0);
  // The source part in colour, then a mask of its pixels of Color, through
  // which the brush is painted (DSPDxax: brush where the mask is set).
  HDC work = CreateCompatibleDC(screen);
  // The work bitmap matches the screen, so the colour copy and the brush fill happen in screen
  // format before the result is stretched onto this canvas.
  HBITMAP workBm = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ oldWork = SelectObject(work, workBm);
  BitBlt(work, 0, 0, w, h, src, Source.Left, Source.Top, SRCCOPY);
  HDC maskDc = CreateCompatibleDC(screen);
  HBITMAP maskBm = CreateBitmap(w, h, 1, 1, nullptr);
  HGDIOBJ oldMask = SelectObject(maskDc, maskBm);
  // With the background set to Color, the copy into the 1-bit mask makes exactly the pixels of
  // Color white.
  SetBkColor(work, ColorToRGB(Color));
  BitBlt(maskDc, 0, 0, w, h, work, 0, 0, SRCCOPY);
  HGDIOBJ oldBrush = SelectObject(work, brush_->Handle());
  SetTextColor(work, 0);
  SetBkColor(work, 0xFFFFFF);
  BitBlt(work, 0, 0, w, h, maskDc, 0, 0, 0x00E20746);
  StretchBlt(handle_, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), work, 0, 0, w, h, SRCCOPY);
  // Every object is deselected before it is deleted, and each DC is deleted after its bitmap is
  // restored.
  SelectObject(work, oldBrush);
  SelectObject(maskDc, oldMask);
  DeleteObject(maskBm);
  DeleteDC(maskDc);
  SelectObject(work, oldWork);
  DeleteObject(workBm);
  DeleteDC(work);
  ReleaseDC(0, screen);
  Changed();
}
