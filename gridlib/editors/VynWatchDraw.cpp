// The clock unit's drawing routines: anti-aliased text, pictures through
// GDI+, rounded and plain rectangle paths and the face's hit test.
#include <cstring>
#include <memory>

#include "gridlib/editors/VynTimePickerDropDown.h"
#include "platform/core/OleStream.h"
#include "platform/core/Streams.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"

void DrawAntialiasedText(TCanvas* Canvas, TGPGraphics* Graphics, TAlignment Alignment, const TRect& R,
                         const String& Text, TFont* Font, bool Enabled, bool Draw, Integer AntiAlias, TRect& Bounds) {
  // Bounds is cleared first so that every early return reports an empty rectangle.
  Bounds = TRect{};
  if ((!Graphics && !Canvas) || Text.empty() || !Font) return;
  // An AntiAlias of 1 or 2 selects GDI+ rendering with a set text hint. Any other value uses GDI
  // DrawTextW when a Canvas exists. With only Graphics supplied, GDI+ is used with whatever hint
  // that Graphics already has.
  const bool hinted = AntiAlias == 1 || AntiAlias == 2;
  if (hinted || !Canvas) {
    // own holds a temporary GDI+ context on the canvas handle only when no Graphics was passed,
    // and it is destroyed when the branch returns.
    std::unique_ptr<TGPGraphics> own;
    TGPGraphics* g = Graphics;
    if (!g) {
      own.reset(new TGPGraphics(Canvas->Handle()));
      g = own.get();
    }
    std::unique_ptr<TGPFontFamily> family(new TGPFontFamily(WideString(Font->Name())));
    const Status st = family->GetLastStatus();
    // A font name GDI+ cannot resolve falls back to Arial, so text is still measured and drawn.
    if (st == Status::FontFamilyNotFound || st == Status::FontStyleNotFound)
      family.reset(new TGPFontFamily(WideString(u"Arial")));
    Integer style = FontStyleRegular;
    if (Font->Style().Contains(TFontStyle::fsBold)) style |= FontStyleBold;
    if (Font->Style().Contains(TFontStyle::fsItalic)) style |= FontStyleItalic;
    if (Font->Style().Contains(TFontStyle::fsUnderline)) style |= FontStyleUnderline;
    // Font->Size() is taken as points because of UnitPoint.
    TGPFont font(family.get(), static_cast<Single>(Font->Size()), style, UnitPoint);
    // Disabled text uses the fixed grey 0x808080 instead of the font colour.
    TGPSolidBrush brush(ColorToARGB(Enabled ? Font->Color() : TColor(0x808080)));
    TGPStringFormat format;
    switch (Alignment) {
      case TAlignment::taLeftJustify: format.SetAlignment(StringAlignmentNear); break;
      case TAlignment::taRightJustify: format.SetAlignment(StringAlignmentFar); break;
      case TAlignment::taCenter: format.SetAlignment(StringAlignmentCenter); break;
    }
    format.SetLineAlignment(StringAlignmentNear);
    format.SetHotkeyPrefix(HotkeyPrefixShow);
    format.SetTrimming(StringTrimmingNone);
    if (AntiAlias == 1) g->SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
    else if (AntiAlias == 2) g->SetTextRenderingHint(TextRenderingHintAntiAlias);
    const TGPRectF layout = MakeGPRectF(static_cast<Single>(R.Left), static_cast<Single>(R.Top),
                                        static_cast<Single>(R.Right - R.Left), static_cast<Single>(R.Bottom - R.Top));
    const WideString w(Text);
    TGPRectF box;
    // The measured box is truncated to integers. For example, X 10.7 and Width 20.6 give Left 10
    // and Right 31, because 31.3 is truncated.
    g->MeasureString(w, static_cast<Integer>(w.size()), &font, layout, &format, box);
    Bounds = TRect{static_cast<Integer>(box.X), static_cast<Integer>(box.Y), static_cast<Integer>(box.X + box.Width),
                   static_cast<Integer>(box.Y + box.Height)};
    if (Draw) g->DrawString(w, static_cast<Integer>(w.size()), &font, layout, &format, &brush);
    return;
  }
  // The GDI branch changes the caller's canvas font and brush style, and these changes remain
  // after the call.
  Canvas->Font()->Assign(Font);
  if (!Enabled) Canvas->Font()->SetColor(0x808080);
  Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  RECT calc = R;
  // Bounds is measured with word wrapping inside R's width. The drawing below uses a single
  // vertically centred line, so Bounds can differ from the painted text.
  DrawTextW(Canvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), &calc, DT_CALCRECT | DT_WORDBREAK);
  Bounds = calc;
  if (!Draw) return;
  UINT flags = DT_SINGLELINE | DT_VCENTER;
  if (Alignment == TAlignment::taCenter) flags |= DT_CENTER;
  else if (Alignment == TAlignment::taRightJustify) flags |= DT_RIGHT;
  RECT r = R;
  DrawTextW(Canvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), &r, flags);
}

// The graphic is serialized into memory, copied into a movable HGLOBAL and wrapped in an IStream
// so that GDI+ can decode it whatever its TGraphic type.
void DrawGraphicTransparent(TGPGraphics* Graphics, TCanvas* Canvas, const TRect& R, TGraphic* Graphic, bool Stretch,
                            bool Transparent) {
  if (!Graphic || Graphic->Empty() || (!Graphics && !Canvas)) return;
  TMemoryStream ms;
  Graphic->SaveToStream(&ms);
  const std::size_t size = static_cast<std::size_t>(ms.Size());
  if (!size) return;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) throw Exception(u"Could not allocate memory for image");
  std::memcpy(GlobalLock(block), ms.Memory(), size);
  GlobalUnlock(block);
  IStream* stream = nullptr;
  // Passing true makes the stream own and free the block. The block is freed here only when no
  // stream was created.
  if (FAILED(CreateStreamOnHGlobal(block, true, &stream)) || !stream) {
    GlobalFree(block);
    return;
  }
  {
    // This inner scope destroys the image and any temporary Graphics before the stream is released
    // below.
    std::unique_ptr<TGPGraphics> own;
    TGPGraphics* g = Graphics;
    if (!g) {
      own.reset(new TGPGraphics(Canvas->Handle()));
      g = own.get();
    }
    TGPImage image(stream);
    if (image.LoadStatus() == Status::Ok) {
      // With Stretch, the target size is R's size. Otherwise it is the image's own pixel size.
      const Single w = static_cast<Single>(Stretch ? R.Right - R.Left : static_cast<Integer>(image.GetWidth()));
      const Single h = static_cast<Single>(Stretch ? R.Bottom - R.Top : static_cast<Integer>(image.GetHeight()));
      if (Transparent) {
        TGPImageAttributes attributes;
        // PNG images keep their own alpha channel. Other formats have their top-left pixel colour
        // keyed out.
        if (image.GetFormat() != TGPImageFormat::ifPNG) {
          // The top-left pixel's colour is keyed out.
          ARGB key = 0;
          if (auto* bmp = DynCast<TBitmap>(Graphic)) {
            const COLORREF c = bmp->Canvas()->Pixels(0, 0);
            key = ComposeOpaqueARGB(GetRValue(c), GetGValue(c), GetBValue(c));
          } else {
            // Non-bitmap graphics are copied into a temporary TBitmap only to read that corner
            // pixel.
            TBitmap copy;
            copy.Assign(Graphic);
            const COLORREF c = copy.Canvas()->Pixels(0, 0);
            key = ComposeOpaqueARGB(GetRValue(c), GetGValue(c), GetBValue(c));
          }
          attributes.SetColorKey(key, key);
        }
        g->DrawImage(&image, MakeGPRectF(static_cast<Single>(R.Left), static_cast<Single>(R.Top), w, h), 0, 0,
                     static_cast<Single>(image.GetWidth()), static_cast<Single>(image.GetHeight()), UnitPixel,
                     &attributes);
      } else {
        // This branch uses only R's top-left corner. The w and h computed above, and Stretch, do
        // not affect it.
        g->DrawImage(&image, R.Left, R.Top);
      }
    }
  }
  stream->Release();
}

// The caller owns the returned path and must delete it.
TGPGraphicsPath* CreateRoundRectPath(const TRect& R, Integer Radius) {
  auto* path = new TGPGraphicsPath;
  const Single l = static_cast<Single>(R.Left), t = static_cast<Single>(R.Top);
  const Single w = static_cast<Single>(R.Right - R.Left), h = static_cast<Single>(R.Bottom - R.Top);
  const Single d = static_cast<Single>(std::max<Integer>(0, 2 * Radius));
  // A radius of zero or less, or a diameter larger than the width or height, gives square corners.
  // For example, R (0,0,100,40) with radius 25 gives d=50 > 40, so the rectangle stays square.
  if (d <= 0 || d > w || d > h) {
    // Only three sides are added here; CloseFigure supplies the fourth, from bottom-left back to
    // top-left.
    path->AddLine(l, t, l + w, t);
    path->AddLine(l + w, t, l + w, t + h);
    path->AddLine(l + w, t + h, l, t + h);
  } else {
    // The corner arcs run clockwise from top-left, each sweeping 90 degrees, and GDI+ joins
    // consecutive arcs with straight edges.
    path->AddArc(l, t, d, d, 180, 90);
    path->AddArc(l + w - d, t, d, d, 270, 90);
    path->AddArc(l + w - d, t + h - d, d, d, 0, 90);
    path->AddArc(l, t + h - d, d, d, 90, 90);
  }
  path->CloseFigure();
  return path;
}

// A radius of 0 makes d zero, so the square-corner branch is always taken.
TGPGraphicsPath* CreateRectPath(const TRect& R) { return CreateRoundRectPath(R, 0); }

void DrawRoundRectOutline(TGPGraphics* Graphics, const TRect& R, Integer Radius, ARGB Color, Single Width) {
  if (!Graphics) return;
  // The unique_ptr frees the path after drawing.
  std::unique_ptr<TGPGraphicsPath> path(CreateRoundRectPath(R, Radius));
  TGPPen pen(Color, Width);
  Graphics->DrawPath(&pen, path.get());
}

void FillRoundRectShape(TGPGraphics* Graphics, const TRect& R, Integer Radius, ARGB Color) {
  if (!Graphics) return;
  std::unique_ptr<TGPGraphicsPath> path(CreateRoundRectPath(R, Radius));
  TGPSolidBrush brush(Color);
  Graphics->FillPath(&brush, path.get());
}

// The elliptic GDI region is built from R, tested and deleted again on each call. If the region
// cannot be created, the point is reported as outside.
bool PointInFaceEllipse(TPoint P, const TRect& R) {
  HRGN rgn = CreateEllipticRgn(R.Left, R.Top, R.Right, R.Bottom);
  if (!rgn) return false;
  const bool in = PtInRegion(rgn, P.X, P.Y) != FALSE;
  DeleteObject(rgn);
  return in;
}
