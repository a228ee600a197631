// Internal to gridlib/render: helpers the drawing routines of this library share.
#pragma once

#include <cmath>
#include <limits>

#include "platform/core/SysRoutines.h"
#include "platform/graphics/Graphics.h"

namespace render {

struct TRgb {
  Integer R = 0, G = 0, B = 0;
};

inline TRgb SplitColor(TColor C) {
  const COLORREF v = ColorToRGB(C);
  return {static_cast<Integer>(v & 0xFF), static_cast<Integer>((v >> 8) & 0xFF),
          static_cast<Integer>((v >> 16) & 0xFF)};
}

inline Integer ClampByte(Integer V) { return V < 0 ? 0 : V > 255 ? 255 : V; }

inline TColor JoinColor(Integer R, Integer G, Integer B) {
  return static_cast<TColor>(ClampByte(R) | (ClampByte(G) << 8) | (ClampByte(B) << 16));
}

// The platform's Round (halves to even) on a value that is finite; NaN and
// infinities count as 0, and results beyond the integer range saturate, so
// that painting never raises on them.
inline Integer RoundInt(double X) {
  if (!std::isfinite(X)) return 0;
  constexpr double lo = std::numeric_limits<Integer>::min(), hi = std::numeric_limits<Integer>::max();
  if (X <= lo) return std::numeric_limits<Integer>::min();
  if (X >= hi) return std::numeric_limits<Integer>::max();
  return static_cast<Integer>(Round(X));
}

inline void SetPenBrush(TCanvas* Canvas, TColor C) {
  Canvas->Pen()->SetColor(C);
  Canvas->Brush()->SetColor(C);
}

inline void DrawLine(TCanvas* Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

inline bool EmptyArea(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

// The canvas's DC with its font selected (and the text colour set).
inline HDC FontDC(TCanvas* Canvas) {
  Canvas->TextExtent(String());
  return Canvas->Handle();
}

}  // namespace render
