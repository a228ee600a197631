// The vector forms of the rasteriser's calls on a vector page: the same
// pixels' geometry as rectangles, paths and strokes, with the paints and
// mix modes a page can show without reading what lies under them.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics/gdi/Blit.h"
#include "platform/graphics/gdi/GdiCairo.h"
#include "platform/graphics/gdi/Pens.h"
#include "platform/graphics/gdi/VectorPage.h"

namespace gdi {

namespace {

constexpr double kPi = 3.14159265358979323846;

void SetColor(cairo_t* cr, std::uint32_t px) {
  cairo_set_source_rgb(cr, ((px >> 16) & 0xFF) / 255.0, ((px >> 8) & 0xFF) / 255.0, (px & 0xFF) / 255.0);
}

// What mix mode rop2 makes of colour c whatever the page holds: false when
// the result depends on the page; draws is false when nothing changes.
bool MixedColor(int rop2, std::uint32_t c, std::uint32_t& out, bool& draws) {
  draws = true;
  switch (rop2) {
    case R2_COPYPEN: out = c & 0xFFFFFFu; return true;
    case R2_NOTCOPYPEN: out = ~c & 0xFFFFFFu; return true;
    case R2_BLACK: out = 0; return true;
    case R2_WHITE: out = 0xFFFFFFu; return true;
    case R2_NOP: draws = false; return true;
    default: return false;
  }
}

// A brush's paint under a mix mode: a colour, or a tile of its pattern from
// the brush origin (transparent where a hatch's gaps show the page).
class Paint {
 public:
  ~Paint() {
    if (pattern_) cairo_pattern_destroy(pattern_);
  }
  // False when the paint depends on the page.
  bool Make(const DcObj& dc, const BrushObj* brush, int rop2) {
    const BrushInk ink = MakeBrushInk(dc, brush);
    draws_ = false;
    if (ink.hollow) return true;
    if (ink.IsSolid()) return MixedColor(rop2, ink.solid, color_, draws_);
    if (rop2 == R2_NOP) return true;
    if (rop2 != R2_COPYPEN) return false;
    const BrushObj* b = ink.brush;
    const Integer tw = b->style == BS_HATCHED ? 8 : b->pw, th = b->style == BS_HATCHED ? 8 : b->ph;
    if (tw <= 0 || th <= 0 || static_cast<std::int64_t>(tw) * th > 1 << 16) return false;
    if (b->style == BS_HATCHED && (b->hatch < 0 || b->hatch > 5)) return false;
    // The tile as vectors: each row's runs of one colour as rectangles;
    // the gaps a transparent hatch leaves show the page.
    const cairo_rectangle_t extents{0, 0, static_cast<double>(tw), static_cast<double>(th)};
    cairo_surface_t* tile = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    cairo_t* cr = cairo_create(tile);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (Integer y = 0; y < th; ++y) {
      Integer x = 0;
      while (x < tw) {
        std::uint32_t c = 0;
        const bool shown = ink.Sample(ink.org.X + x, ink.org.Y + y, c);
        Integer end = x + 1;
        std::uint32_t next = 0;
        while (end < tw && ink.Sample(ink.org.X + end, ink.org.Y + y, next) == shown && (!shown || next == c)) ++end;
        if (shown) {
          SetColor(cr, c);
          cairo_rectangle(cr, x, y, end - x, 1);
          cairo_fill(cr);
        }
        x = end;
      }
    }
    cairo_destroy(cr);
    pattern_ = cairo_pattern_create_for_surface(tile);
    cairo_surface_destroy(tile);
    cairo_pattern_set_extend(pattern_, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern_, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, -ink.org.X, -ink.org.Y);
    cairo_pattern_set_matrix(pattern_, &m);
    draws_ = true;
    return true;
  }
  bool Draws() const { return draws_; }
  void Apply(cairo_t* cr) const {
    if (pattern_) cairo_set_source(cr, pattern_);
    else SetColor(cr, color_);
  }

 private:
  bool draws_ = false;
  std::uint32_t color_ = 0;
  cairo_pattern_t* pattern_ = nullptr;
};

// A pen's two inks under its mix mode: the dashes and, with opaque gaps,
// the gaps between them.
struct PenInks {
  std::uint32_t on = 0, gap = 0;
  bool drawsOn = false, drawsGap = false;
  bool Make(const PenInfo& pen) {
    if (pen.null) return true;
    if (!MixedColor(pen.rop2, pen.color, on, drawsOn) || !MixedColor(pen.rop2, pen.gap, gap, drawsGap)) return false;
    drawsGap = drawsGap && pen.opaqueGaps && !pen.dashes.empty();
    return true;
  }
};

// Runs of a one-pixel pen's steps, gathered by ink: axis-aligned runs as
// the rectangles of their pixels, others as strokes through the pixel
// centres (each step from half a step before its pixel to half a step
// after), so that the last point stays out as on the pixels.
class OnePixelLines {
 public:
  explicit OnePixelLines(TPoint origin) : o_(origin) {}

  // The segment from a to b (device pixels) with the end point only when
  // asked; dashes walks on as the rasteriser's pattern does.
  void Segment(TPoint a, TPoint b, bool includeLast, Dasher& dashes, bool solid) {
    const std::int64_t dx = static_cast<std::int64_t>(b.X) - a.X, dy = static_cast<std::int64_t>(b.Y) - a.Y;
    const std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    const std::int64_t steps = n + (includeLast ? 1 : 0);
    if (steps <= 0) return;
    if (solid) {
      Run(a, dx, dy, n, 0, steps, true);
      return;
    }
    std::int64_t start = 0;
    bool state = dashes.Next();
    for (std::int64_t k = 1; k < steps; ++k) {
      const bool next = dashes.Next();
      if (next == state) continue;
      Run(a, dx, dy, n, start, k, state);
      start = k;
      state = next;
    }
    Run(a, dx, dy, n, start, steps, state);
  }

  void Draw(cairo_t* cr, const PenInks& inks) const {
    auto draw = [&](const std::vector<TRect>& rects, const std::vector<double>& strokes, std::uint32_t color) {
      if (rects.empty() && strokes.empty()) return;
      SetColor(cr, color);
      if (!rects.empty()) {
        for (const TRect& r : rects) cairo_rectangle(cr, r.Left, r.Top, r.Width(), r.Height());
        cairo_fill(cr);
      }
      if (!strokes.empty()) {
        for (std::size_t i = 0; i + 3 < strokes.size(); i += 4) {
          cairo_move_to(cr, strokes[i], strokes[i + 1]);
          cairo_line_to(cr, strokes[i + 2], strokes[i + 3]);
        }
        cairo_set_line_width(cr, 1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_stroke(cr);
      }
    };
    if (inks.drawsGap) draw(rects_[0], strokes_[0], inks.gap);
    if (inks.drawsOn) draw(rects_[1], strokes_[1], inks.on);
  }

 private:
  // Steps [k0, k1) of the segment from a by (dx, dy) in n steps.
  void Run(TPoint a, std::int64_t dx, std::int64_t dy, std::int64_t n, std::int64_t k0, std::int64_t k1, bool on) {
    if (k0 >= k1) return;
    const Integer x = a.X + o_.X, y = a.Y + o_.Y;
    if (dy == 0 || dx == 0) {
      // Along x (also a single point) or along y: the pixels themselves.
      const bool alongX = dy == 0;
      const int s = (alongX ? dx : dy) < 0 ? -1 : 1;
      const Integer m = alongX ? x : y;
      const Integer lo = s > 0 ? m + static_cast<Integer>(k0) : m - static_cast<Integer>(k1) + 1;
      const Integer hi = s > 0 ? m + static_cast<Integer>(k1) : m - static_cast<Integer>(k0) + 1;
      rects_[on].push_back(alongX ? TRect{lo, y, hi, y + 1} : TRect{x, lo, x + 1, hi});
      return;
    }
    const double sx = static_cast<double>(dx) / n, sy = static_cast<double>(dy) / n;
    const double t0 = k0 - 0.5, t1 = k1 - 0.5;
    auto& s = strokes_[on];
    s.insert(s.end(), {x + 0.5 + t0 * sx, y + 0.5 + t0 * sy, x + 0.5 + t1 * sx, y + 0.5 + t1 * sy});
  }

  TPoint o_;
  std::vector<TRect> rects_[2];     // [gap, on]
  std::vector<double> strokes_[2];  // x0, y0, x1, y1 each
};

// A path through the pixel centres of points (device pixels).
void CentrePath(cairo_t* cr, const std::vector<TPoint>& pts, TPoint o, bool closed) {
  if (pts.empty()) return;
  cairo_move_to(cr, pts[0].X + o.X + 0.5, pts[0].Y + o.Y + 0.5);
  for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].X + o.X + 0.5, pts[i].Y + o.Y + 0.5);
  if (pts.size() == 1) cairo_line_to(cr, pts[0].X + o.X + 0.5, pts[0].Y + o.Y + 0.5);
  if (closed && pts.size() > 2) cairo_close_path(cr);
}

// A wide pen's stroke: its footprint is a disc, or a square for the flat
// and square caps of geometric pens.
void StrokeWide(cairo_t* cr, const PenInfo& pen, std::uint32_t color) {
  SetColor(cr, color);
  cairo_set_line_width(cr, pen.width);
  cairo_set_line_cap(
      cr, pen.width <= 2 ? CAIRO_LINE_CAP_BUTT : (pen.square ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_ROUND));
  cairo_set_line_join(cr, pen.square ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// A rectangle with corners of an rx x ry ellipse quarter (continuous units).
void RoundedPath(cairo_t* cr, double l, double t, double r, double b, double rx, double ry) {
  rx = std::min(rx, (r - l) / 2);
  ry = std::min(ry, (b - t) / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, l, t, r - l, b - t);
    return;
  }
  auto corner = [&](double cx, double cy, double a0, double a1) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, a0, a1);
    cairo_restore(cr);
  };
  cairo_new_sub_path(cr);
  corner(r - rx, t + ry, -kPi / 2, 0);
  corner(r - rx, b - ry, 0, kPi / 2);
  corner(l + rx, b - ry, kPi / 2, kPi);
  corner(l + rx, t + ry, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// How far from the page a path's points may lie: Cairo's fixed-point
// geometry (and a viewer's) grows slow and then wrong far beyond that, and
// the raster form of a call draws only what its clip lets through.
constexpr Integer kFar = 1 << 18;

bool Near(const TPoint& p) { return p.X > -kFar && p.X < kFar && p.Y > -kFar && p.Y < kFar; }
bool Near(const TRect& r) { return Near(TPoint{r.Left, r.Top}) && Near(TPoint{r.Right, r.Bottom}); }
bool Near(const std::vector<std::vector<TPoint>>& paths) {
  for (const auto& path : paths)
    for (const TPoint& p : path)
      if (!Near(p)) return false;
  return true;
}

// Rectangles are cut to the reach of the page, which draws the same.
void FillRects(cairo_t* cr, const std::vector<TRect>& rects, TPoint o) {
  bool any = false;
  for (TRect r : rects) {
    r = TRect{std::max(r.Left, -kFar), std::max(r.Top, -kFar), std::min(r.Right, kFar), std::min(r.Bottom, kFar)};
    if (r.Left >= r.Right || r.Top >= r.Bottom) continue;
    cairo_rectangle(cr, r.Left + o.X, r.Top + o.Y, r.Width(), r.Height());
    any = true;
  }
  if (any) cairo_fill(cr);
  else cairo_new_path(cr);
}

bool UsesSource(Byte rop) { return ((rop >> 2) & 0x33) != (rop & 0x33); }
bool UsesPattern(Byte rop) { return ((rop >> 4) & 0x0F) != (rop & 0x0F); }
bool UsesDestination(Byte rop) { return ((rop >> 1) & 0x55) != (rop & 0x55); }

// The source of a blit as the colours it puts down (top-down, unmirrored),
// with a solid pattern through rop; false when it cannot be read so.
bool SourcePixels(const DcObj& dst, const BlitSource& src, Byte rop, std::vector<std::uint32_t>& out) {
  const TSurfaceData& ss = *src.surface;
  const TRect& s = src.rect;
  if (s.Left < 0 || s.Top < 0 || s.Right > ss.width || s.Bottom > ss.height) return false;
  const Integer w = s.Width(), h = s.Height();
  if (w <= 0 || h <= 0 || static_cast<std::int64_t>(w) * h > 16 * 1024 * 1024) return false;
  out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const bool monoSrc = ss.bpp == 1 && !src.dib;  // bits take the text and background colours
  const std::uint32_t fg = PenPixel(dst, dst.st.textColor), bg = PenPixel(dst, dst.st.bkColor);
  std::uint32_t solid = 0;
  if (UsesPattern(rop)) {
    const BrushInk ink = MakeBrushInk(dst, dst.st.brush.get());
    if (!ink.hollow && !ink.IsSolid()) return false;
    solid = ink.hollow ? 0 : ink.solid;  // a hollow brush is an all-zero pattern
  }
  std::vector<std::uint32_t> pattern(static_cast<std::size_t>(w), solid), zero(static_cast<std::size_t>(w), 0);
  for (Integer y = 0; y < h; ++y) {
    std::uint32_t* row = out.data() + static_cast<std::size_t>(y) * w;
    if (monoSrc) {
      for (Integer x = 0; x < w; ++x) row[x] = ReadIndex(ss, s.Left + x, s.Top + y) ? bg : fg;
    } else {
      ReadRow(ss, s.Top + y, s.Left, w, row);
    }
    if (rop != 0xCC) {
      std::vector<std::uint32_t> source(row, row + w);
      std::copy(zero.begin(), zero.end(), row);
      Rop3Row(rop, row, source.data(), pattern.data(), w);
    }
  }
  return true;
}

}  // namespace

bool VectorFillRects(DcObj& dc, const std::vector<TRect>& rects, const BrushObj* brush, int rop2) {
  if (!dc.vectors) return false;
  Paint paint;
  if (!paint.Make(dc, brush, rop2)) return false;
  if (!paint.Draws()) return true;
  cairo_t* cr = dc.vectors->Use(dc);
  if (!cr) return true;
  paint.Apply(cr);
  FillRects(cr, rects, dc.Origin());
  return true;
}

bool VectorPatBlt(DcObj& dc, const TRect& r, Byte rop, const BrushObj* brush) {
  if (!dc.vectors) return false;
  if (rop == 0xAA) return true;  // the page as it is
  if (UsesDestination(rop) || UsesSource(rop)) return false;
  BrushObj ink;
  switch (rop) {
    case 0x00: ink.color = 0; return VectorFillRects(dc, {r}, &ink, R2_COPYPEN);
    case 0xFF: ink.color = 0xFFFFFF; return VectorFillRects(dc, {r}, &ink, R2_COPYPEN);
    case 0xF0: return VectorFillRects(dc, {r}, brush, R2_COPYPEN);
    case 0x0F: return VectorFillRects(dc, {r}, brush, R2_NOTCOPYPEN);
    default: return false;
  }
}

bool VectorPolylines(DcObj& dc, const std::vector<std::vector<TPoint>>& lines, bool closed) {
  if (!dc.vectors || !Near(lines)) return false;
  const PenInfo pen = MakePen(dc);
  PenInks inks;
  if (!inks.Make(pen)) return false;
  if (pen.null || (!inks.drawsOn && !inks.drawsGap)) return true;
  cairo_t* cr = dc.vectors->Use(dc);
  if (!cr) return true;
  const TPoint o = dc.Origin();
  if (pen.width == 1) {
    OnePixelLines px(o);
    for (const auto& l : lines) {
      Dasher dash(pen.dashes);
      for (std::size_t i = 0; i + 1 < l.size(); ++i) px.Segment(l[i], l[i + 1], false, dash, pen.dashes.empty());
      if (closed && l.size() > 1) px.Segment(l.back(), l.front(), false, dash, pen.dashes.empty());
    }
    px.Draw(cr, inks);
    return true;
  }
  if (!inks.drawsOn) return true;
  // Wide pens draw their end points from three pixels on, as on the pixels.
  const bool includeLast = pen.width > 2;
  for (const auto& l : lines) {
    if (l.size() == 1 && !includeLast) continue;
    CentrePath(cr, l, o, closed);
  }
  StrokeWide(cr, pen, inks.on);
  return true;
}

bool VectorPolygons(DcObj& dc, const std::vector<std::vector<TPoint>>& polys) {
  if (!dc.vectors || !Near(polys)) return false;
  const PenInfo pen = MakePen(dc);
  PenInks inks;
  Paint paint;
  if (!inks.Make(pen) || !paint.Make(dc, dc.st.brush.get(), dc.st.rop2)) return false;
  cairo_t* cr = dc.vectors->Use(dc);
  if (!cr) return true;
  const TPoint o = dc.Origin();
  if (paint.Draws()) {
    // A pixel is inside when its corner point is: the polygon itself covers
    // exactly those pixels' squares along straight edges.
    for (const auto& p : polys) {
      if (p.empty()) continue;
      cairo_move_to(cr, p[0].X + o.X, p[0].Y + o.Y);
      for (std::size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].X + o.X, p[i].Y + o.Y);
      cairo_close_path(cr);
    }
    cairo_set_fill_rule(cr, dc.st.polyFill == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    paint.Apply(cr);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  }
  if (pen.null) return true;
  if (pen.width == 1) {
    OnePixelLines px(o);
    for (const auto& l : polys) {
      Dasher dash(pen.dashes);
      if (l.size() == 1) px.Segment(l[0], l[0], true, dash, true);
      else
        for (std::size_t i = 0; i < l.size(); ++i)
          px.Segment(l[i], l[(i + 1) % l.size()], false, dash, pen.dashes.empty());
    }
    px.Draw(cr, inks);
    return true;
  }
  if (!inks.drawsOn) return true;
  for (const auto& l : polys) CentrePath(cr, l, o, true);
  StrokeWide(cr, pen, inks.on);
  return true;
}

bool VectorRectangle(DcObj& dc, const TRect& r) {
  if (!dc.vectors || !Near(r)) return false;
  const PenInfo pen = MakePen(dc);
  const BrushObj* brush = dc.st.brush.get();
  if (pen.null) return VectorFillRects(dc, {TRect{r.Left, r.Top, r.Right - 1, r.Bottom - 1}}, brush, dc.st.rop2);
  PenInks inks;
  Paint paint;
  if (!inks.Make(pen) || !paint.Make(dc, brush, dc.st.rop2)) return false;
  cairo_t* cr = dc.vectors->Use(dc);
  if (!cr) return true;
  const TPoint o = dc.Origin();
  const Integer w = pen.width;
  TRect outer = r;
  if (!(pen.insideFrame && w > 1)) {
    const Integer a = w / 2;
    outer = TRect{r.Left - a, r.Top - a, r.Right - 1 + (w - a), r.Bottom - 1 + (w - a)};
  }
  const TRect inner{outer.Left + w, outer.Top + w, outer.Right - w, outer.Bottom - w};
  const bool hollowInside = inner.Width() <= 0 || inner.Height() <= 0;
  if (paint.Draws() && !hollowInside) {
    paint.Apply(cr);
    FillRects(cr, {inner}, o);
  }
  if (pen.dashes.empty()) {
    if (!inks.drawsOn) return true;
    SetColor(cr, inks.on);
    if (hollowInside) FillRects(cr, {outer}, o);
    else
      FillRects(cr,
                {TRect{outer.Left, outer.Top, outer.Right, inner.Top},
                 TRect{outer.Left, inner.Bottom, outer.Right, outer.Bottom},
                 TRect{outer.Left, inner.Top, inner.Left, inner.Bottom},
                 TRect{inner.Right, inner.Top, outer.Right, inner.Bottom}},
                o);
    return true;
  }
  // A styled one-pixel frame runs clockwise from the top-left corner.
  OnePixelLines px(o);
  Dasher dash(pen.dashes);
  const Integer L = outer.Left, T = outer.Top, R = outer.Right - 1, B = outer.Bottom - 1;
  if (L == R || T == B) {
    px.Segment(TPoint{L, T}, TPoint{R, B}, true, dash, false);
  } else {
    px.Segment(TPoint{L, T}, TPoint{R, T}, false, dash, false);
    px.Segment(TPoint{R, T}, TPoint{R, B}, false, dash, false);
    px.Segment(TPoint{R, B}, TPoint{L, B}, false, dash, false);
    px.Segment(TPoint{L, B}, TPoint{L, T}, false, dash, false);
  }
  px.Draw(cr, inks);
  return true;
}

bool VectorRoundShape(DcObj& dc, const TRect& box, Integer ew, Integer eh, bool ellipse) {
  if (!dc.vectors || !Near(box)) return false;
  const PenInfo pen = MakePen(dc);
  PenInks inks;
  Paint paint;
  if (!inks.Make(pen) || !paint.Make(dc, dc.st.brush.get(), dc.st.rop2)) return false;
  if (box.Width() <= 0 || box.Height() <= 0) return true;
  cairo_t* cr = dc.vectors->Use(dc);
  if (!cr) return true;
  const TPoint o = dc.Origin();
  if (pen.null) {
    // Without a pen the fill stops one pixel short on the right and bottom.
    const TRect fb{box.Left + o.X, box.Top + o.Y, box.Right - 1 + o.X, box.Bottom - 1 + o.Y};
    if (!paint.Draws() || fb.Width() <= 0 || fb.Height() <= 0) return true;
    const double rx = (ellipse ? fb.Width() : ew) / 2.0, ry = (ellipse ? fb.Height() : eh) / 2.0;
    RoundedPath(cr, fb.Left, fb.Top, fb.Right, fb.Bottom, rx, ry);
    paint.Apply(cr);
    cairo_fill(cr);
    return true;
  }
  const Integer w = pen.width;
  TRect path = box;
  if (w > 1 && pen.insideFrame) {
    const Integer a = w / 2;
    path = TRect{box.Left + a, box.Top + a, box.Right - (w - 1 - a), box.Bottom - (w - 1 - a)};
    if (path.Width() <= 0 || path.Height() <= 0) path = box;
    if (!ellipse) {
      ew = std::max<Integer>(ew - (w - 1), 0);
      eh = std::max<Integer>(eh - (w - 1), 0);
    }
  }
  if (ellipse) {
    ew = path.Width();
    eh = path.Height();
  }
  // The outline runs through the centres of the shape's outermost pixels.
  const double l = path.Left + o.X + 0.5, t = path.Top + o.Y + 0.5, r = path.Right + o.X - 0.5,
               b = path.Bottom + o.Y - 0.5;
  const double rx = std::max(std::min<double>(ew, path.Width()) / 2.0 - 0.5, 0.0),
               ry = std::max(std::min<double>(eh, path.Height()) / 2.0 - 0.5, 0.0);
  if (paint.Draws()) {
    RoundedPath(cr, l, t, r, b, rx, ry);
    paint.Apply(cr);
    cairo_fill(cr);
  }
  if (!inks.drawsOn) return true;
  RoundedPath(cr, l, t, r, b, rx, ry);
  SetColor(cr, inks.on);
  cairo_set_line_width(cr, w);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (!pen.dashes.empty()) {
    std::vector<double> dashes(pen.dashes.begin(), pen.dashes.end());
    cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
  }
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  return true;
}

bool VectorBlit(DcObj& dc, const TRect& dstRect, bool dstMirrorX, bool dstMirrorY, const BlitSource* src, Byte rop) {
  if (!dc.vectors) return false;
  if (rop == 0xAA) return true;
  if (UsesDestination(rop)) return false;
  if (!UsesSource(rop)) {
    // A hollow brush is an all-zero pattern here.
    const BrushObj* brush = dc.st.brush.get();
    if (UsesPattern(rop) && (!brush || brush->style == BS_NULL)) return false;
    return VectorPatBlt(dc, dstRect, rop, brush);
  }
  if (!src || !src->surface || !Near(dstRect)) return false;
  std::vector<std::uint32_t> pixels;
  if (!SourcePixels(dc, *src, rop, pixels)) return false;
  const Integer sw = src->rect.Width(), sh = src->rect.Height();
  cairo_t* cr = dc.vectors->Use(dc);
  if (!cr) return true;
  cairo_surface_t* image = dc.vectors->Picture(pixels.data(), sw, sh);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return false;
  const TPoint o = dc.Origin();
  cairo_save(cr);
  cairo_translate(cr, dstRect.Left + o.X, dstRect.Top + o.Y);
  cairo_scale(cr, static_cast<double>(dstRect.Width()) / sw, static_cast<double>(dstRect.Height()) / sh);
  if (dstMirrorX != src->mirrorX) {
    cairo_translate(cr, sw, 0);
    cairo_scale(cr, -1, 1);
  }
  if (dstMirrorY != src->mirrorY) {
    cairo_translate(cr, 0, sh);
    cairo_scale(cr, 1, -1);
  }
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, sw, sh);
  cairo_fill(cr);
  cairo_restore(cr);
  return true;
}

cairo_t* BeginVectorContext(HDC dc, const TRect& deviceBounds) {
  auto d = GetDc(dc);
  if (!d || !d->vectors) return nullptr;
  cairo_t* cr = d->vectors->Use(*d);
  if (!cr) return nullptr;
  cairo_save(cr);
  const TPoint o = d->Origin();
  cairo_translate(cr, o.X, o.Y);
  cairo_rectangle(cr, deviceBounds.Left, deviceBounds.Top, deviceBounds.Width(), deviceBounds.Height());
  cairo_clip(cr);
  return cr;
}

void EndVectorContext(cairo_t* cr) {
  if (cr) cairo_restore(cr);
}

}  // namespace gdi
