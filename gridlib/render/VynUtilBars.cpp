// Progress and balance bars, pies and cell shapes of VynUtil.
#include <algorithm>
#include <cmath>

#include "gridlib/render/DrawCommon.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/SysUtils.h"

using namespace render;

namespace {
constexpr double kPi = 3.14159265358979323846;
// The outline colour of the pie. FillSlice's flood fills stop at this exact colour and never seed
// on it, so DrawPie must draw the ellipse and both radii in it.
constexpr TColor kPieOutline = 0x808080;
}  // namespace

// ---- The classic progress bar ----

void DrawProgressBar(TCanvas* Canvas, const TRect& R, TColor BarColor, TColor BarTextColor, TColor RestColor,
                     TColor RestTextColor, double Position, Integer MarginX, Integer MarginY, Integer Minimum,
                     Integer Maximum, const String& FormatText, TColor BorderColor, bool Printing) {
  // A print canvas's y axis points up: there a rectangle's top lies above
  // its bottom, and shrinking or growing it moves them the other way.
  const Integer up = Printing ? -1 : 1;
  // With up = -1 a print rectangle counts as filled when its bottom lies below its top in value.
  // For example, Top 100 and Bottom 40 give (40 - 100) * -1 = 60 > 0, so the rectangle is not
  // empty.
  auto empty = [up](const TRect& r) { return r.Right <= r.Left || (r.Bottom - r.Top) * up <= 0; };
  if (!Canvas || empty(R)) return;
  // A NaN or infinite Position is drawn as 0, so RoundInt and Format only ever get a finite
  // number.
  if (!std::isfinite(Position)) Position = 0;
  // The brush colour found on entry is kept for the outermost frame drawn at the end.
  const TColor outer = Canvas->Brush()->Color();
  SetPenBrush(Canvas, BarColor);
  Canvas->Font()->SetColor(BarTextColor);

  String label;
  Integer share;
  // With no format text, Position is read directly as a percentage. For example, 42.6 gives share
  // 43 and the label "43%".
  if (FormatText.empty()) {
    share = RoundInt(Position);
    label = IntToStr(share) + u"%";
  } else {
    // A 'd' or 'u' anywhere in the format picks the rounded integer argument; otherwise the format
    // gets Position as a double.
    const bool integral = FormatText.find(u'd') != String::npos || FormatText.find(u'u') != String::npos;
    try {
      label = integral ? Format(FormatText, {static_cast<Int64>(RoundInt(Position))}) : Format(FormatText, {Position});
    } catch (const Exception&) {
      // A format the formatter refuses is shown as it stands, not raised
      // again on every repaint.
      label = FormatText;
    }
    // Here Position is scaled from Minimum..Maximum to 0..100. For example, Minimum 0, Maximum 200
    // and Position 50 give 25. Equal bounds give 0 rather than dividing by zero.
    share = Maximum == Minimum ? 0 : RoundInt((Position - Minimum) * 100.0 / (static_cast<double>(Maximum) - Minimum));
  }
  // Clamping keeps the bar inside r even when Position lies outside the range.
  share = std::clamp(share, 0, 100);

  TRect r = R;
  // MarginY is multiplied by up so the rectangle shrinks in both coordinate systems.
  InflateRect(&r, -MarginX, -MarginY * up);
  if (!empty(r)) {
    const Integer w = r.Width(), h = r.Height();
    // For example, a width of 200 at share 43 gives a bar 86 pixels long.
    const TRect bar = Rect(r.Left, r.Top, r.Left + RoundInt(static_cast<double>(w) * share / 100), r.Bottom);
    // The label is drawn twice from the same origin: once clipped to the bar in the bar colours,
    // then clipped to the rest in the rest colours. Its colour therefore switches exactly where
    // the bar ends.
    const TSize extent = Canvas->TextExtent(label);
    const Integer x = r.Left + (w - extent.cx) / 2;
    // On print h is negative. For example, h = -60 and a text height of 20 give y = Top - 20,
    // which centres the 20 units of text in the 60.
    const Integer y = Printing ? r.Top + (h + extent.cy) / 2 : r.Top + (h - extent.cy) / 2;
    Canvas->TextRect(bar, x, y, label);
    SetPenBrush(Canvas, RestColor);
    Canvas->Font()->SetColor(RestTextColor);
    Canvas->TextRect(Rect(bar.Right, r.Top, r.Right, r.Bottom), x, y, label);
  }
  // The rectangle grows by one on each side for the border. On print, up makes the vertical growth
  // go outward as well.
  InflateRect(&r, 1, up);
  // With clNone no border is drawn, but its ring is still left out of the bar.
  if (BorderColor != clNone) {
    Canvas->Brush()->SetColor(BorderColor);
    Canvas->FrameRect(r);
  }
  // The next ring out is framed in the colour the brush had on entry.
  InflateRect(&r, 1, up);
  Canvas->Brush()->SetColor(outer);
  Canvas->FrameRect(r);
}

// ---- The XP-style progress bar ----

namespace {

// One fill level: the two ends of its gradient, or only Color when gradients are off.
struct TLevel {
  TColor Color, ColorTo;
};

// Draws filled parts of a bar: along its length from its start (left, or
// bottom for a vertical bar), between its sides.
class TBarParts {
 public:
  // The appearance is held by reference, so A must outlive this object.
  TBarParts(TCanvas* Canvas, const TRect& R, const TProgressAppearance& A) : c_(Canvas), r_(R), a_(A) {}

  // Offset and length along the bar (offset from the part area's start),
  // inset across it.
  void Part(Integer Offset, Integer Length, Integer Inset, const TLevel& L, Integer AlongStart = 1) const {
    // A part of zero or negative length draws nothing.
    if (Length <= 0) return;
    TRect p;
    if (a_.Vertical) {
      // In a vertical bar, offsets run upward from the bottom. AlongStart skips the border pixel,
      // or two pixels for the blocks.
      const Integer bottom = r_.Bottom - AlongStart - Offset;
      p = Rect(r_.Left + Inset, bottom - Length, r_.Right - Inset, bottom);
    } else {
      const Integer left = r_.Left + AlongStart + Offset;
      p = Rect(left, r_.Top + Inset, left + Length, r_.Bottom - Inset);
    }
    // Insets wider than the bar leave an empty rectangle, and nothing is drawn.
    if (EmptyArea(p)) return;
    if (!a_.ShowGradient) {
      SetPenBrush(c_, L.Color);
      c_->Rectangle(p);
      return;
    }
    // Halved across the bar: colour-to to colour, then back.
    if (a_.Vertical) {
      const Integer mid = p.Left + p.Width() / 2;
      // Passing true steps the colours from left to right. The two halves meet in Color at the
      // middle, with ColorTo at both sides.
      DrawGradientSteps(c_, L.ColorTo, L.Color, a_.Steps, Rect(p.Left, p.Top, mid, p.Bottom), true);
      DrawGradientSteps(c_, L.Color, L.ColorTo, a_.Steps, Rect(mid, p.Top, p.Right, p.Bottom), true);
    } else {
      const Integer mid = p.Top + p.Height() / 2;
      DrawGradientSteps(c_, L.ColorTo, L.Color, a_.Steps, Rect(p.Left, p.Top, p.Right, mid), false);
      DrawGradientSteps(c_, L.Color, L.ColorTo, a_.Steps, Rect(p.Left, mid, p.Right, p.Bottom), false);
    }
  }

 private:
  TCanvas* c_;
  TRect r_;
  // A reference to the caller's appearance; it is never copied.
  const TProgressAppearance& a_;
};

}  // namespace

// A is taken by value, so the reference that TBarParts keeps stays valid for the whole call.
void DrawGradientProgressBar(TCanvas* Canvas, const TRect& R, Integer Percentage, TProgressAppearance A) {
  if (!Canvas || EmptyArea(R)) return;
  Canvas->Brush()->SetColor(A.BackgroundColor);
  // Without a border, the pen matches the background and the outline blends in.
  Canvas->Pen()->SetColor(A.ShowBorder ? A.BorderColor : A.BackgroundColor);
  Canvas->Rectangle(R);
  // The pen colour is saved after setting it because DrawGradientSteps and SetPenBrush change it.
  // It is restored for the final outline.
  const TColor pen = Canvas->Pen()->Color();
  // Two is taken off the length for the one-pixel border at each end.
  const Integer length = (A.Vertical ? R.Height() : R.Width()) - 2;
  // Stacked mode uses entries 0, 1 and 3; single-colour mode chooses among all four.
  const TLevel levels[4] = {{A.Level0Color, A.Level0ColorTo}, {A.Level1Color, A.Level1ColorTo},
                            {A.Level2Color, A.Level2ColorTo}, {A.Level3Color, A.Level3ColorTo}};
  const TBarParts parts(Canvas, R, A);
  const Integer p = Percentage;
  if (p > 0 && length > 0) {
    // Percentages above 100 fill the bar and no more.
    Integer used = 0;
    // Each part is clamped to the length still unused, so the parts never overrun the bar. For
    // example, length 100, used 90 and want 20 give 10.
    auto take = [&](Integer want) {
      const Integer n = std::clamp(want, 0, length - used);
      used += n;
      return n;
    };
    if (A.Stacked) {
      // With length 200, p 70, Level1Perc 50 and Level2Perc 80, first = 100 and second = round(200
      // * 20 / 100) = 40. The third part is skipped because 70 < 80.
      const Integer first = take(RoundInt(std::min(p, A.Level1Perc) / 100.0 * length));
      parts.Part(0, first, 1, levels[0]);
      if (p >= A.Level1Perc) {
        const Integer second = take(RoundInt(length * (std::min(p, A.Level2Perc) - A.Level1Perc) / 100.0));
        parts.Part(first, second, 1, levels[1]);
        if (p >= A.Level2Perc) {
          // At 100 or more the last part takes all that remains, so rounding leaves no gap at the
          // end.
          const Integer third = take(p >= 100 ? length - used : RoundInt(length * (p - A.Level2Perc) / 100.0));
          parts.Part(first + second, third, 1, levels[3]);
        }
      }
    } else {
      // A percentage above 99 uses level 3; otherwise the level thresholds decide.
      const TLevel& level = p < A.Level1Perc ? levels[0] : p < A.Level2Perc ? levels[1] : p > 99 ? levels[3] : levels[2];
      if (A.CompletionSmooth) {
        parts.Part(0, take(RoundInt(p / 100.0 * length)), 1, level);
      } else {
        // Blocks 7 pixels long, 2 pixels apart and 2 pixels in from the
        // bar's edges.
        const Integer n = take(RoundInt(static_cast<double>(p) * length / 100));
        // Blocks repeat every 9 pixels. For example, n = 40 gives blocks at 0, 9, 18 and 27, and
        // the remainder of 4 (> 2) adds a 3-pixel block at 36.
        if (n > 9) {
          Integer at = 0;
          for (Integer k = 0; k < n / 9; ++k, at += 9) parts.Part(at, 7, 2, level, 2);
          if (n % 9 > 2) parts.Part(at, n % 9 - 1, 2, level, 2);
        } else if (n >= 2) {
          // A short fill is one block of n - 1 pixels. Below 2 pixels nothing is drawn.
          parts.Part(0, n - 1, 2, level, 2);
        }
      }
    }
  }
  if (A.ShowPercentage) {
    if (A.Font) Canvas->Font()->Assign(A.Font);
    Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    // The label shows the raw percentage, even above 100.
    const String label = IntToStr(p) + u"%";
    const TSize e = Canvas->TextExtent(label);
    const Integer w = R.Width(), h = R.Height();
    if (A.Vertical) {
      const Integer saved = Canvas->Font()->Orientation();
      // An orientation of 900 tenths of a degree turns the text 90° so it reads upward. The
      // extents are therefore swapped, and the text starts half its width below the centre.
      Canvas->Font()->SetOrientation(900);
      Canvas->TextOut(R.Left + w / 2 - e.cy / 2, R.Top + h / 2 + e.cx / 2, label);
      Canvas->Font()->SetOrientation(saved);
    } else {
      Canvas->TextOut(R.Left + (w - e.cx) / 2, R.Top + (h - e.cy) / 2, label);
    }
  }
  Canvas->Pen()->SetColor(pen);
  // The closing outline uses a clear brush, so it redraws only the border in the saved pen colour
  // over the bar.
  Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  Canvas->Rectangle(R);
}

// ---- The balance bar ----

void DrawBalanceBar(TCanvas* Canvas, const TRect& R, Integer Position, Integer Maximum, bool ShowValue,
                    TColor NegativeColor, TColor PositiveColor) {
  if (!Canvas || EmptyArea(R)) return;
  TRect r = R;
  // Two pixels are kept free on every side.
  InflateRect(&r, -2, -2);
  if (EmptyArea(r)) return;
  // Zero sits in the middle: negative values grow leftward and positive values rightward.
  const Integer half = r.Width() / 2;
  Integer value = Position;
  // With Maximum <= 0 no bar is drawn and Position is shown unclamped.
  if (Maximum > 0) {
    value = std::clamp(Position, -Maximum, Maximum);
    // For example, half 50, Maximum 10 and value -4 give x = -20, so the bar runs from Left + 30
    // to Left + 50.
    const Integer x = RoundInt(static_cast<double>(half) * value / Maximum);
    if (value < 0) {
      SetPenBrush(Canvas, NegativeColor);
      Canvas->Rectangle(r.Left + half + x, r.Top, r.Left + half, r.Bottom);
    } else {
      SetPenBrush(Canvas, PositiveColor);
      Canvas->Rectangle(r.Left + half, r.Top, r.Left + half + x, r.Bottom);
    }
  }
  if (ShowValue) {
    const String text = IntToStr(value);
    HDC dc = FontDC(Canvas);
    // The value is drawn at the top centre of the inset rectangle without painting its background.
    // The previous background mode is then restored.
    const int mode = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CENTER | DT_TOP | DT_NOPREFIX);
    SetBkMode(dc, mode);
  }
}

// ---- The pie ----

namespace {

// Gives the distance from point p to segment ab. The projection t is clamped to the segment, and a
// zero-length segment measures to a. For example, a(0,0), b(10,0) and p(15,3) give t 1.5, clamped
// to 1, and a distance of hypot(5,3).
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Fills the part of the outlined pie that lies between the upward radius
// and the hand (Turn radians clockwise from it): every pixel well inside
// that slice and still unfilled seeds a flood fill bounded by the grey
// outline, so each part of the slice the radii cut off is filled too, and
// no seed lies where the rasterised lines could put it on the wrong side.
void FillSlice(TCanvas* Canvas, const TRect& R, TPoint Centre, TPoint Up, TPoint Hand, double Turn, TColor Color) {
  HDC dc = Canvas->Handle();
  // Two logical points are mapped to get device pixels per logical unit, with sign. A flipped y
  // axis gives a negative sy.
  POINT map[2] = {{0, 0}, {10000, 10000}};
  LPtoDP(dc, map, 2);
  const double sx = (map[1].X - map[0].X) / 10000.0, sy = (map[1].Y - map[0].Y) / 10000.0;
  // A zero scale would make the conversion back to logical units divide by zero.
  if (sx == 0 || sy == 0) return;
  // All the pie's points are turned into device pixels so the scan works pixel by pixel.
  POINT dev[5] = {{R.Left, R.Top}, {R.Right, R.Bottom}, Centre, Up, Hand};
  LPtoDP(dc, dev, 5);
  const double ecx = (dev[0].X + dev[1].X) / 2.0, ecy = (dev[0].Y + dev[1].Y) / 2.0;
  const double rxd = std::abs(dev[1].X - dev[0].X) / 2.0, ryd = std::abs(dev[1].Y - dev[0].Y) / 2.0;
  // Seeds stay 1.5 device pixels away from the outline and from both radii.
  const double margin = 1.5;
  const double lcx = (R.Left + R.Right) / 2.0, lcy = (R.Top + R.Bottom) / 2.0;
  const double lrx = R.Width() / 2.0, lry = R.Height() / 2.0;
  const COLORREF fill = ColorToRGB(Color);
  // Pixels already filled, or on the outline, are skipped, so each enclosed region is flooded only
  // once.
  auto seed = [&](Integer px, Integer py) {
    POINT l{px, py};
    DPtoLP(dc, &l, 1);
    const COLORREF now = GetPixel(dc, l.X, l.Y);
    if (now == fill || now == kPieOutline) return;
    Canvas->FloodFill(l.X, l.Y, kPieOutline, TFillStyle::fsBorder);
  };
  // GetPixel returns CLR_INVALID where the surface holds no readable pixels.
  if (GetPixel(dc, Centre.X, Centre.Y) == CLR_INVALID) {
    // A surface without pixels (a recording): one fill in the slice.
    const double mid = Turn / 2;
    // The single seed lies at 60% of the radius along the slice's middle direction. For example,
    // Turn π puts it at 0.6 * lrx right of the centre.
    Canvas->FloodFill(Centre.X + RoundInt(std::sin(mid) * lrx * 0.6), Centre.Y - RoundInt(std::cos(mid) * lry * 0.6),
                      kPieOutline, TFillStyle::fsBorder);
    return;
  }
  // If the ellipse is too small to leave any inside once the margin is taken off, nothing is
  // filled.
  if (rxd <= margin || ryd <= margin) return;
  const Integer x0 = static_cast<Integer>(std::floor(ecx - rxd)), x1 = static_cast<Integer>(std::ceil(ecx + rxd));
  const Integer y0 = static_cast<Integer>(std::floor(ecy - ryd)), y1 = static_cast<Integer>(std::ceil(ecy + ryd));
  for (Integer py = y0; py <= y1; ++py)
    for (Integer px = x0; px <= x1; ++px) {
      const double cx = px + 0.5, cy = py + 0.5;
      const double nx = (cx - ecx) / (rxd - margin), ny = (cy - ecy) / (ryd - margin);
      if (nx * nx + ny * ny >= 1) continue;
      if (SegmentDistance(cx, cy, dev[2].X + 0.5, dev[2].Y + 0.5, dev[3].X + 0.5, dev[3].Y + 0.5) < margin ||
          SegmentDistance(cx, cy, dev[2].X + 0.5, dev[2].Y + 0.5, dev[4].X + 0.5, dev[4].Y + 0.5) < margin)
        continue;
      // The angle clockwise from up, in the pie's own (logical) terms.
      const double u = ((cx - map[0].X) / sx - lcx) / lrx, v = -((cy - map[0].Y) / sy - lcy) / lry;
      double angle = std::atan2(u, v);
      // The angle is kept in [0, 2π) so it can be compared with Turn.
      if (angle < 0) angle += 2 * kPi;
      if (angle <= Turn) seed(px, py);
    }
}

}  // namespace

void DrawPie(TCanvas* Canvas, const TRect& R, TColor Color, Integer Percentage, bool Printing) {
  // A negative height is allowed only when printing, where the y axis points up.
  if (!Canvas || R.Width() <= 0 || R.Height() == 0 || (!Printing && R.Height() < 0)) return;
  Canvas->Pen()->SetColor(kPieOutline);
  Canvas->Pen()->SetWidth(1);
  Canvas->Ellipse(R);
  const TPoint centre{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
  // The turn is clamped to 0..100 percent. For example, 25 gives π/2.
  const double turn = std::clamp(Percentage, 0, 100) / 100.0 * 2 * kPi;
  const TPoint up{centre.X, R.Top};
  // The hand reaches half of the width and height plus one from the centre, along the turn.
  const TPoint hand{centre.X + RoundInt(std::sin(turn) * (R.Width() + 1) * 0.5),
                    centre.Y - RoundInt(std::cos(turn) * (R.Height() + 1) * 0.5)};
  DrawLine(Canvas, centre.X, centre.Y, up.X, up.Y);
  DrawLine(Canvas, centre.X, centre.Y, hand.X, hand.Y);
  Canvas->Brush()->SetColor(Color);
  // At 0 or less only the outline and radii are drawn. At 100 or more the whole circle qualifies.
  if (Percentage > 0) FillSlice(Canvas, R, centre, up, hand, Percentage >= 100 ? 2 * kPi : turn, Color);
}

// ---- Shapes ----

void DrawCellShape(TCanvas* Canvas, Integer X, Integer Y, Integer W, Integer H, TCellShape Shape,
                   TColor BrushColor, TColor PenColor) {
  if (!Canvas) return;
  Canvas->Brush()->SetColor(BrushColor);
  Canvas->Pen()->SetColor(PenColor);
  // The brush and pen colours are set even when the size draws nothing.
  if (W <= 0 || H <= 0) return;
  using enum TCellShape;
  // These shapes use the smaller side, kept at the top-left corner X, Y.
  if (Shape == csCircle || Shape == csSquare || Shape == csRoundSquare) W = H = std::min(W, H);
  const Integer cx = X + W / 2, cy = Y + H / 2;
  // The star's points: outer ones at even k, inner ones (a third out) at odd.
  auto star = [&](std::initializer_list<Integer> ks) {
    std::vector<TPoint> pts;
    for (Integer k : ks) {
      // The ten points lie 36° apart, clockwise from straight up.
      const double a = k * 36 * kPi / 180;
      // The inner radius is a third of the integer half size. For example, W = 30 gives outer 15
      // and inner 5.
      const double rx = (k % 2 ? (W / 2) / 3.0 : W / 2), ry = (k % 2 ? (H / 2) / 3.0 : H / 2);
      pts.push_back({cx + RoundInt(std::sin(a) * rx), cy - RoundInt(std::cos(a) * ry)});
    }
    Canvas->Polygon(pts);
  };
  // Even sizes keep the arrows symmetric. For example, W = 15 gives ew 14 and qw 3, so the head
  // spans X to X + 14 with its tip at X + 7.
  const Integer ew = W - W % 2, eh = H - H % 2;  // rounded down to even
  const Integer qw = ew / 4, qh = eh / 4;
  switch (Shape) {
    case csRectangle:
    // The rectangle is inset by one pixel on each side.
    case csSquare: Canvas->Rectangle(X + 1, Y + 1, X + W - 1, Y + H - 1); break;
    case csCircle:
    case csEllips: Canvas->Ellipse(X, Y, X + W, Y + H); break;
    case csRoundRect:
    case csRoundSquare: Canvas->RoundRect(X, Y, X + W, Y + H, 10, 10); break;
    // The lines are one-pixel rectangles through the centre.
    case csLineVert: Canvas->Rectangle(cx, Y, cx + 1, Y + H); break;
    case csLineHorz: Canvas->Rectangle(X, cy, X + W, cy + 1); break;
    case csTriangleLeft: Canvas->Polygon({{X + W, Y}, {X + W, Y + H}, {X, cy}}); break;
    case csTriangleRight: Canvas->Polygon({{X, Y}, {X, Y + H}, {X + W, cy}}); break;
    case csTriangleUp: Canvas->Polygon({{X, Y + H}, {X + W, Y + H}, {cx, Y}}); break;
    case csTriangleDown: Canvas->Polygon({{X, Y}, {X + W, Y}, {cx, Y + H}}); break;
    // Using 2 * (W / 2) keeps odd sizes symmetric about cx. For example, W = 15 puts the right
    // point at X + 14, with cx at X + 7.
    case csDiamond: Canvas->Polygon({{X, cy}, {cx, Y}, {X + 2 * (W / 2), cy}, {cx, Y + 2 * (H / 2)}}); break;
    case csStar: star({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}); break;
    // The top point, then k 5 to 9 (180° to 324°), form the left half. The closing edge runs down
    // through cx.
    case csHalfStar: star({0, 5, 6, 7, 8, 9}); break;
    case csArrowUp:
      Canvas->Polygon({{X, cy}, {X + ew / 2, Y}, {X + ew, cy}, {X + 3 * qw, cy}, {X + 3 * qw, Y + H}, {X + qw, Y + H},
                       {X + qw, cy}});
      break;
    case csArrowDown:
      Canvas->Polygon({{X, cy}, {X + ew / 2, Y + H}, {X + ew, cy}, {X + 3 * qw, cy}, {X + 3 * qw, Y}, {X + qw, Y},
                       {X + qw, cy}});
      break;
    case csArrowLeft:
      Canvas->Polygon({{X, Y + eh / 2}, {cx, Y}, {cx, Y + qh}, {X + W, Y + qh}, {X + W, Y + 3 * qh}, {cx, Y + 3 * qh},
                       {cx, Y + eh}});
      break;
    case csArrowRight:
      Canvas->Polygon({{X + W, Y + eh / 2}, {cx, Y}, {cx, Y + qh}, {X, Y + qh}, {X, Y + 3 * qh}, {cx, Y + 3 * qh},
                       {cx, Y + eh}});
      break;
    // Shapes not listed draw nothing.
    default: break;
  }
}
