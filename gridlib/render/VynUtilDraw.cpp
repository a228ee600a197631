// Gradient and selection-background drawing of VynUtil.
#include <cmath>

#include "gridlib/render/VynUtil.h"
#include "platform/graphics/Graphics.h"

namespace {

struct Rgb {
  Integer R, G, B;
};

Rgb Split(TColor C) {
  const COLORREF v = ColorToRGB(C);
  return {static_cast<Integer>(v & 0xFF), static_cast<Integer>((v >> 8) & 0xFF),
          static_cast<Integer>((v >> 16) & 0xFF)};
}

TColor Join(Integer R, Integer G, Integer B) { return static_cast<TColor>(R | (G << 8) | (B << 16)); }

void SetPenBrush(TCanvas* Canvas, TColor C) {
  Canvas->Pen()->SetColor(C);
  Canvas->Brush()->SetColor(C);
}

void Line(TCanvas* Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

}  // namespace

void DrawGradientSteps(TCanvas* Canvas, TColor FromColor, TColor ToColor, Integer Steps, const TRect& R,
                       bool Horizontal) {
  if (ToColor == clNone) {
    SetPenBrush(Canvas, static_cast<TColor>(ColorToRGB(FromColor)));
    Canvas->Rectangle(R);
    return;
  }
  if (Steps == 0) Steps = 1;
  const Rgb f = Split(FromColor);
  const Rgb t = Split(ToColor);
  const double size = static_cast<double>(Horizontal ? R.Width() : R.Height()) / Steps;
  for (Integer n = 0; n < Steps; ++n) {
    const TColor c = Join(f.R + static_cast<Integer>(std::lround(double(n) * (t.R - f.R) / Steps)),
                          f.G + static_cast<Integer>(std::lround(double(n) * (t.G - f.G) / Steps)),
                          f.B + static_cast<Integer>(std::lround(double(n) * (t.B - f.B) / Steps)));
    SetPenBrush(Canvas, c);
    // Signed offsets: a band of a cell scrolled to a negative left keeps
    // its place instead of wrapping round a 16-bit coordinate.
    const Integer start = static_cast<Integer>(std::lround(n * size));
    const Integer len = static_cast<Integer>(std::lround(size)) + 1;
    if (Horizontal)
      Canvas->Rectangle(R.Left + start, R.Top, R.Left + start + len, R.Bottom);
    else
      Canvas->Rectangle(R.Left, R.Top + start, R.Right, R.Top + start + len);
  }
}

void DrawSelectionGradient(TCanvas* Canvas, TColor Color, TColor ColorTo, TColor MirrorColor,
                           TColor MirrorColorTo, TColor UpperInner, TColor LowerInner, TColor Border,
                           TColor Corner, TColor OuterCorner, const TRect& Area, Integer Ends) {
  TRect r = Area;
  r.Bottom -= 2;
  r.Right -= 1;
  const Integer mid = r.Top + (r.Bottom - r.Top) / 2;
  const bool leftEnd = Ends == 0 || Ends == 1;
  const bool rightEnd = Ends == 0 || Ends == 2;

  Canvas->Pen()->SetColor(UpperInner);
  Line(Canvas, r.Left, r.Top + 1, r.Right, r.Top + 1);
  if (leftEnd) Line(Canvas, r.Left + 1, r.Top + 1, r.Left + 1, mid);
  if (rightEnd) Line(Canvas, r.Right - 2, r.Top + 1, r.Right - 2, mid);

  Canvas->Pen()->SetColor(LowerInner);
  Line(Canvas, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
  if (leftEnd) Line(Canvas, r.Left + 1, mid, r.Left + 1, r.Bottom - 1);
  if (rightEnd) Line(Canvas, r.Right - 2, mid, r.Right - 2, r.Bottom - 1);

  const Integer leftInset = leftEnd ? 2 : 0;
  const Integer rightInset = rightEnd ? 2 : 0;
  Canvas->Pen()->SetColor(Border);
  Line(Canvas, r.Left + leftInset, r.Top, r.Right - rightInset, r.Top);
  Line(Canvas, r.Left + leftInset, r.Bottom, r.Right - rightInset, r.Bottom);
  if (rightEnd) Line(Canvas, r.Right - 1, r.Top + 2, r.Right - 1, r.Bottom - 1);
  if (leftEnd) Line(Canvas, r.Left, r.Top + 2, r.Left, r.Bottom - 1);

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
  if (Fill && Color != clNone) {
    if (MirrorColor == clNone && ColorTo == clNone) {
      Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
      Canvas->Pen()->SetStyle(TPenStyle::psSolid);
      Canvas->Pen()->SetWidth(1);
      SetPenBrush(Canvas, Color);
      Canvas->Rectangle(R.Left, R.Top, R.Right, R.Bottom + 1);
    } else if (MirrorColor == clNone) {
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
      Line(Canvas, R.Left, R.Top, R.Left, R.Bottom);
      Line(Canvas, R.Right - 1, R.Top, R.Right - 1, R.Bottom);
    } else {
      Canvas->Brush()->SetColor(BorderColor);
      Canvas->FrameRect(R);
    }
  }
}
