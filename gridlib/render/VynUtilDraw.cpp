// Gradients, selection backgrounds, colour steps, bitmaps, in-cell control
// glyphs, the error marker and the layered-window look-ups of VynUtil.
#include <memory>

#include "gridlib/render/DrawCommon.h"
#include "gridlib/render/VynUtil.h"
#include "gridlib/render/VynXPVS.h"
#include "platform/core/DynLib.h"
#include "platform/ui/StdCtrls.h"

using namespace render;

// ---- Gradients and selection backgrounds ----

void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, Integer Steps, const TRect& R, bool Horizontal) {
  TRect r = R;
  // One pixel is taken off the far end along the gradient before banding.
  if (Horizontal) --r.Right;
  else --r.Bottom;
  DrawGradientSteps(Canvas, FromColor, ToColor, Steps, r, Horizontal);
}

void DrawGradientSteps(TCanvas* Canvas, TColor FromColor, TColor ToColor, Integer Steps, const TRect& R,
                       bool Horizontal) {
  if (!Canvas || EmptyArea(R)) return;
  if (ToColor == clNone) {
    // With no target colour the area is filled solidly in FromColor, resolved to RGB.
    SetPenBrush(Canvas, static_cast<TColor>(ColorToRGB(FromColor)));
    Canvas->Rectangle(R);
    return;
  }
  // A negative step count draws nothing, and 0 is treated as one band.
  if (Steps < 0) return;
  if (Steps == 0) Steps = 1;
  const TRgb f = SplitColor(FromColor), t = SplitColor(ToColor);
  const double size = static_cast<double>(Horizontal ? R.Width() : R.Height()) / Steps;
  // Bands are one pixel longer than their rounded size, so neighbours overlap rather than leave
  // gaps. For example, width 100 and 16 steps give size 6.25 and length 7, and band 3 starts at
  // 19.
  const Integer length = RoundInt(size) + 1;
  // With a plain pen of one pixel a rectangle in the pen's colour covers
  // exactly what FillRect covers: the bands are filled with the brush alone
  // and the pen takes the last colour at the end, as drawing band by band
  // leaves it.
  TPen* pen = Canvas->Pen();
  const bool plainPen = pen->Style() == TPenStyle::psSolid && pen->Width() <= 1 && pen->Mode() == TPenMode::pmCopy;
  TColor last = clNone;
  for (Integer n = 0; n < Steps; ++n) {
    const Integer start = RoundInt(n * size);
    // Bands are equally long: one that the next starts at the same place
    // is covered by it.
    if (n + 1 < Steps && RoundInt((n + 1) * size) == start) continue;
    // Band n lies n/Steps of the way between the colours, so the last band stops short of ToColor.
    // For example, red 0 to 255 in 16 steps ends at round(15 * 255 / 16) = 239.
    const TColor c = JoinColor(f.R + RoundInt(static_cast<double>(n) * (t.R - f.R) / Steps),
                               f.G + RoundInt(static_cast<double>(n) * (t.G - f.G) / Steps),
                               f.B + RoundInt(static_cast<double>(n) * (t.B - f.B) / Steps));
    const TRect band = Horizontal ? Rect(R.Left + start, R.Top, R.Left + start + length, R.Bottom)
                                  : Rect(R.Left, R.Top + start, R.Right, R.Top + start + length);
    if (plainPen) {
      Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
      Canvas->Brush()->SetColor(c);
      Canvas->FillRect(band);
      last = c;
    } else {
      SetPenBrush(Canvas, c);
      Canvas->Rectangle(band);
    }
  }
  // Only the FillRect path records a band colour here; the other path already leaves the pen in
  // the last band's colour.
  if (last != clNone) pen->SetColor(last);
}

void DrawSelectionGradient(TCanvas* Canvas, TColor Color, TColor ColorTo, TColor MirrorColor,
                           TColor MirrorColorTo, TColor UpperInner, TColor LowerInner, TColor Border,
                           TColor Corner, TColor OuterCorner, const TRect& Area, Integer Ends) {
  if (!Canvas || EmptyArea(Area)) return;
  TRect r = Area;
  // The bottom two rows and the right column are kept out of the drawing.
  r.Bottom -= 2;
  r.Right -= 1;
  const Integer mid = r.Top + (r.Bottom - r.Top) / 2;
  // Ends 0 rounds both ends, 1 only the left and 2 only the right. Any other value leaves both
  // ends open.
  const bool leftEnd = Ends == 0 || Ends == 1;
  const bool rightEnd = Ends == 0 || Ends == 2;

  Canvas->Pen()->SetColor(UpperInner);
  DrawLine(Canvas, r.Left, r.Top + 1, r.Right, r.Top + 1);
  if (leftEnd) DrawLine(Canvas, r.Left + 1, r.Top + 1, r.Left + 1, mid);
  if (rightEnd) DrawLine(Canvas, r.Right - 2, r.Top + 1, r.Right - 2, mid);

  Canvas->Pen()->SetColor(LowerInner);
  DrawLine(Canvas, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
  if (leftEnd) DrawLine(Canvas, r.Left + 1, mid, r.Left + 1, r.Bottom - 1);
  if (rightEnd) DrawLine(Canvas, r.Right - 2, mid, r.Right - 2, r.Bottom - 1);

  // At a rounded end the border lines and the fill start two pixels in, leaving the corners to the
  // corner pixels.
  const Integer leftInset = leftEnd ? 2 : 0;
  const Integer rightInset = rightEnd ? 2 : 0;
  Canvas->Pen()->SetColor(Border);
  DrawLine(Canvas, r.Left + leftInset, r.Top, r.Right - rightInset, r.Top);
  DrawLine(Canvas, r.Left + leftInset, r.Bottom, r.Right - rightInset, r.Bottom);
  if (rightEnd) DrawLine(Canvas, r.Right - 1, r.Top + 2, r.Right - 1, r.Bottom - 1);
  if (leftEnd) DrawLine(Canvas, r.Left, r.Top + 2, r.Left, r.Bottom - 1);

  // The inner column gets Corner in the top two rows and bottom two rows. The outer column gets
  // Corner next to the edge, and OuterCorner on the extreme corner pixels.
  auto corners = [&](Integer inner, Integer outer) {
    Canvas->SetPixels(inner, r.Top, Corner);
    Canvas->SetPixels(inner, r.Top + 1, Corner);
    Canvas->SetPixels(outer, r.Top + 1, Corner);
    Canvas->SetPixels(inner, r.Bottom, Corner);
    Canvas->SetPixels(inner, r.Bottom - 1, Corner);
    Canvas->SetPixels(outer, r.Bottom - 1, Corner);
    Canvas->SetPixels(outer, r.Top, OuterCorner);
    Canvas->SetPixels(outer, r.Bottom, OuterCorner);
  };
  if (leftEnd) corners(r.Left + 1, r.Left);
  if (rightEnd) corners(r.Right - 2, r.Right - 1);

  const TRect inside = Rect(r.Left + leftInset, r.Top + 2, r.Right - rightInset, r.Bottom - 2);
  // ColorTo clNone gives a flat fill. MirrorColor clNone gives one 16-step vertical gradient.
  // Otherwise the top and bottom halves each get their own gradient.
  if (ColorTo == clNone) {
    Canvas->Brush()->SetColor(Color);
    Canvas->FillRect(inside);
  } else if (MirrorColor == clNone) {
    DrawGradientSteps(Canvas, Color, ColorTo, 16, inside, false);
  } else {
    const Integer half = inside.Top + (inside.Bottom - inside.Top) / 2;
    DrawGradientSteps(Canvas, Color, ColorTo, 16, Rect(inside.Left, inside.Top, inside.Right, half), false);
    DrawGradientSteps(Canvas, MirrorColor, MirrorColorTo, 16, Rect(inside.Left, half, inside.Right, inside.Bottom),
                      false);
  }
}

void DrawMirrorGradient(TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor MirrorColor,
                        TColor MirrorColorTo, bool Vertical, TColor BorderColor, bool SideLinesOnly, bool Fill) {
  if (!Canvas || EmptyArea(R)) return;
  // Without Fill, or with Color clNone, only the border is drawn.
  if (Fill && Color != clNone) {
    if (MirrorColor == clNone && ColorTo == clNone) {
      Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
      Canvas->Pen()->SetStyle(TPenStyle::psSolid);
      Canvas->Pen()->SetWidth(1);
      SetPenBrush(Canvas, Color);
      // The rectangle reaches one row below R.Bottom.
      Canvas->Rectangle(R.Left, R.Top, R.Right, R.Bottom + 1);
    } else if (MirrorColor == clNone) {
      // Vertical means the colours change from top to bottom, hence Horizontal = !Vertical.
      DrawGradientSteps(Canvas, Color, ColorTo, 128, R, !Vertical);
    } else if (Vertical) {
      const Integer half = R.Top + (R.Bottom - R.Top) / 2;
      DrawGradientSteps(Canvas, Color, ColorTo, 128, Rect(R.Left, R.Top, R.Right, half), false);
      DrawGradientSteps(Canvas, MirrorColor, MirrorColorTo, 128, Rect(R.Left, half, R.Right, R.Bottom), false);
    } else {
      const Integer half = R.Left + (R.Right - R.Left) / 2;
      DrawGradientSteps(Canvas, Color, ColorTo, 128, Rect(R.Left, R.Top, half, R.Bottom), true);
      DrawGradientSteps(Canvas, MirrorColor, MirrorColorTo, 128, Rect(half, R.Top, R.Right, R.Bottom), true);
    }
  }
  if (BorderColor != clNone) {
    if (SideLinesOnly) {
      Canvas->Pen()->SetColor(BorderColor);
      DrawLine(Canvas, R.Left, R.Top, R.Left, R.Bottom);
      // The right side line lies inside R, at Right - 1.
      DrawLine(Canvas, R.Right - 1, R.Top, R.Right - 1, R.Bottom);
    } else {
      Canvas->Brush()->SetColor(BorderColor);
      Canvas->FrameRect(R);
    }
  }
}

TColor BlendColorStep(TColor Color, TColor ColorTo, Integer Minimum, Integer Maximum, Integer Position) {
  // With no target colour, or equal bounds, Color is returned unchanged.
  if (ColorTo == clNone || Maximum == Minimum) return Color;
  const TRgb f = SplitColor(Color), t = SplitColor(ColorTo);
  const double span = static_cast<double>(Maximum) - Minimum;
  // Each channel moves Position steps of (to - from) / span. For example, span 10, red 0 to 200
  // and Position 5 give 100.
  auto step = [&](Integer from, Integer to) { return from + RoundInt((to - from) / span * Position); };
  return JoinColor(step(f.R, t.R), step(f.G, t.G), step(f.B, t.B));
}

TColor DarkerColor(TColor Color) {
  const TRgb c = SplitColor(Color);
  // Each channel is halved with integer division, so 255 becomes 127.
  return JoinColor(c.R / 2, c.G / 2, c.B / 2);
}

void FillRectColor(TCanvas* Canvas, const TRect& R, TColor Color) {
  Canvas->Brush()->SetColor(Color);
  Canvas->FillRect(R);
}

void DrawDropTriangle(TCanvas* Canvas, Integer X, Integer Y, TColor Color) {
  SetPenBrush(Canvas, Color);
  // The triangle is 7 pixels wide and points down, with its tip 3 pixels below Y.
  Canvas->Polygon({{X - 3, Y}, {X + 3, Y}, {X, Y + 3}});
}

// ---- Bitmaps ----

void DrawBitmapTransparent(TCanvas* Canvas, TBitmap* Bitmap, TColor Background, const TRect& R) {
  if (!Canvas || !Bitmap || Bitmap->Empty()) return;
  const Integer w = Bitmap->Width(), h = Bitmap->Height();
  auto work = std::make_unique<TBitmap>();
  work->SetSize(w, h);
  work->Canvas()->Brush()->SetColor(Background);
  const TRect all = Rect(0, 0, w, h);
  // The bitmap's top-left pixel colour is the one replaced by Background through the brush. The
  // result is drawn unscaled at R's top-left corner.
  work->Canvas()->BrushCopy(all, Bitmap, all, Bitmap->Canvas()->Pixels(0, 0));
  Canvas->Draw(R.Left, R.Top, work.get());
}

void DrawBitmapResourceTransparent(TCanvas* Canvas, TColor Background, const TRect& R, const String& Name) {
  auto bitmap = std::make_unique<TBitmap>();
  // The bitmap is loaded by name from the module's resources, and the unique_ptr frees it after
  // drawing.
  bitmap->LoadFromResourceName(HInstance, Name);
  DrawBitmapTransparent(Canvas, bitmap.get(), Background, R);
}

// ---- Glyphs of in-cell controls ----

namespace {

// Draws the parts through the second theme loader; false when the theme
// library or the class is not there (the caller then draws classically).
struct TThemePart {
  int Part;
  TRect R;
};
bool DrawThemedParts(HWND Wnd, HDC DC, const char16_t* Class, std::initializer_list<TThemePart> Parts) {
  // All three theme functions must be loaded; otherwise the caller falls back.
  if (!VynXPVS::OpenThemeData || !VynXPVS::DrawThemeBackground || !VynXPVS::CloseThemeData) return false;
  HTHEME theme = VynXPVS::OpenThemeData(Wnd, Class);
  if (!theme) return false;
  // Every part is drawn in state 1, and the theme handle is closed again once all parts are drawn.
  for (const TThemePart& p : Parts) VynXPVS::DrawThemeBackground(theme, DC, p.Part, 1, &p.R, nullptr);
  VynXPVS::CloseThemeData(theme);
  return true;
}

}  // namespace

void DrawComboButton(TCanvas* Canvas, HWND Wnd, const TRect& R, bool Themed, bool) {
  // The button is 17 pixels wide at the right edge, one pixel in from the top and bottom, then
  // moved 2 pixels left.
  TRect r = Rect(R.Right - 17, R.Top + 1, R.Right, R.Bottom - 1);
  OffsetRect(&r, -2, 0);
  HDC dc = Canvas->Handle();
  if (Themed && DrawThemedParts(Wnd, dc, u"combobox", {{CP_DROPDOWNBUTTON, r}})) return;
  DrawFrameControl(dc, &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_FLAT);
}

void DrawSpinButtons(TCanvas* Canvas, HWND Wnd, const TRect& R, bool Themed, bool) {
  // The spin area is 15 pixels wide, moved up and left by one pixel, and split at mid into up and
  // down halves.
  TRect r = Rect(R.Right - 15, R.Top, R.Right, R.Bottom);
  OffsetRect(&r, -1, -1);
  const Integer mid = r.Top + (r.Bottom - r.Top) / 2;
  HDC dc = Canvas->Handle();
  if (Themed && DrawThemedParts(Wnd, dc, u"spin",
                                {{SPNP_UP, Rect(r.Left, r.Top, r.Right, mid)},
                                 {SPNP_DOWN, Rect(r.Left, mid, r.Right, r.Bottom)}}))
    return;
  TRect up = Rect(r.Left, r.Top, r.Right, mid);
  // In the classic look the down button starts one pixel below mid.
  TRect down = Rect(r.Left, mid + 1, r.Right, r.Bottom);
  DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP | DFCS_FLAT);
  DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_FLAT);
}

// ---- The error marker ----

void DrawErrorUnderline(TWinControl* Owner, TCanvas* Canvas, const String& Text, const TRect& R, Integer Offset,
                        Integer First, Integer Count) {
  const Integer length = static_cast<Integer>(Text.size());
  // Nothing is drawn unless First lies inside the text and Count is positive.
  if (!Owner || !Canvas || Count <= 0 || First < 0 || First >= length) return;
  TPoint start, stop;
  {
    // The edit goes with this block, whatever its questions raise.
    std::unique_ptr<TEdit> edit(new TEdit(Owner));
    edit->SetVisible(false);
    // The hidden edit gets the owner as parent, the cell's bounds and the canvas font, so its
    // character positions match the drawn text.
    edit->SetParent(Owner);
    edit->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    edit->Font()->Assign(Canvas->Font());
    edit->SetText(Text);
    auto posOf = [&](Integer index) {
      const LRESULT p = SendMessageW(edit->Handle(), EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
      // EM_POSFROMCHAR packs x into the low word and y into the high word as signed 16-bit values,
      // hence the SHORT casts.
      return TPoint{static_cast<SHORT>(LOWORD(static_cast<DWORD>(p))), static_cast<SHORT>(HIWORD(static_cast<DWORD>(p)))};
    };
    start = posOf(First);
    const Integer last = First + Count - 1;
    // When the range runs past the text, the last character's position is used, pushed 4 pixels
    // right.
    if (last < length) {
      stop = posOf(last);
    } else {
      stop = posOf(length - 1);
      stop.X += 4;
    }
  }
  // The wave is drawn with a red pen 2 pixels wide.
  Canvas->Pen()->SetColor(static_cast<TColor>(0x0000FF));
  Canvas->Pen()->SetWidth(2);
  const Integer endX = R.Left + stop.X;
  const Integer high = R.Top + stop.Y + Offset;
  Integer x = R.Left + start.X;
  Canvas->MoveTo(x, R.Top + start.Y + Offset + 3);
  bool up = true;
  // The line zigzags every 3 pixels between high and high + 3 and may end up to 3 pixels past
  // endX. For example, a start at 10 and an end at 20 give x = 13, 16, 19 and 22.
  while (x <= endX) {
    x += 3;
    Canvas->LineTo(x, up ? high : high + 3);
    up = !up;
  }
}

// ---- Layered windows ----

namespace {
template <class F>
F User32Function(const char16_t* Name) {
  // GetModuleHandle does not load the library. The result is null when USER32 is not loaded or the
  // export is missing.
  HMODULE user32 = GetModuleHandle(u"USER32.DLL");
  return user32 ? reinterpret_cast<F>(GetProcAddress(user32, Name)) : nullptr;
}
}  // namespace

bool DynUpdateLayeredWindow(HWND Wnd, HDC DstDC, POINT* DstPos, SIZE* Size, HDC SrcDC, POINT* SrcPos,
                            COLORREF Key, BLENDFUNCTION* Blend, DWORD Flags) {
  using F = BOOL (*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);
  F f = User32Function<F>(u"UpdateLayeredWindow");
  // A missing function counts as success; only a call that fails returns false.
  return !f || f(Wnd, DstDC, DstPos, Size, SrcDC, SrcPos, Key, Blend, Flags) != 0;
}

bool DynSetLayeredWindowAttributes(HWND Wnd, COLORREF Key, Byte Alpha, DWORD Flags) {
  using F = BOOL (*)(HWND, COLORREF, BYTE, DWORD);
  F f = User32Function<F>(u"SetLayeredWindowAttributes");
  // Missing or failing follows the same rule as DynUpdateLayeredWindow.
  return !f || f(Wnd, Key, Alpha, Flags) != 0;
}
