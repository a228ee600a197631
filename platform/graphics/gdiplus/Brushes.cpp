// Pens and brushes: solid colours, linear gradients and path gradients (a
// mesh of triangles from the centre to each edge of the outline).
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics/gdiplus/GpObjects.h"

namespace gdiplus {

// Multiplies a size in the given unit into pixels at 96 per inch: 10 millimetres become 10 × 96 /
// 25.4 ≈ 37.8 pixels, and 3 points become 4.
double UnitPixels(int unit) {
  switch (unit) {
    case UnitPoint: return 96.0 / 72.0;
    case UnitInch: return 96.0;
    case UnitDocument: return 96.0 / 300.0;
    case UnitMillimeter: return 96.0 / 25.4;
    default: return 1.0;
  }
}

namespace {

// Reads the byte at shift as a fraction of 255: shifts 16, 8, 0 and 24 give red, green, blue and
// alpha of an ARGB value, so 0x80FF0000 at shift 24 gives 128 / 255 ≈ 0.5.
double Channel(ARGB c, int shift) { return ((c >> shift) & 0xFF) / 255.0; }

// Mixes each of the four bytes on its own, alpha included, in straight values, rounding to the
// nearest byte: 0xFF000000 and 0xFFFFFFFF at t = 0.5 give 127.5 per colour channel, so 0xFF808080.
ARGB Lerp(ARGB a, ARGB b, double t) {
  ARGB out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    double v = ((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t;
    out |= static_cast<ARGB>(std::lround(std::clamp(v, 0.0, 255.0))) << shift;
  }
  return out;
}

void CornerColor(cairo_pattern_t* p, int corner, ARGB c) {
  cairo_mesh_pattern_set_corner_color_rgba(p, corner, Channel(c, 16), Channel(c, 8), Channel(c, 0), Channel(c, 24));
}

// The area centroid of the outline (the mean of its points when it has no
// area).
GpPointF Centroid(const PathData& path) {
  // Shoelace sums run over every figure at once, each closed by the wrap to its first vertex; area
  // holds twice the signed area, so cx / (3 × area) is the centroid. For the unit square (0,0),
  // (1,0), (1,1), (0,1) the crosses are 0, 1, 1, 0, so area is 2, cx is 3 and the centre is 0.5.
  // Figures wound the other way subtract.
  double area = 0, cx = 0, cy = 0, sx = 0, sy = 0;
  std::size_t n = 0;
  for (const auto& f : path.Flatten()) {
    for (std::size_t i = 0; i < f.size(); ++i) {
      const auto& a = f[i];
      const auto& b = f[(i + 1) % f.size()];
      double cross = a.x * b.y - b.x * a.y;
      area += cross;
      cx += (a.x + b.x) * cross;
      cy += (a.y + b.y) * cross;
      sx += a.x;
      sy += a.y;
      ++n;
    }
  }
  // Collinear or coincident points, such as a two-point line, give a near-zero area and fall
  // through to the mean of the vertices.
  if (std::fabs(area) > 1e-9) return {static_cast<REAL>(cx / (3 * area)), static_cast<REAL>(cy / (3 * area))};
  if (!n) return {};
  return {static_cast<REAL>(sx / n), static_cast<REAL>(sy / n)};
}

// Along the unit square, horizontal runs left to right, vertical top to bottom, forward diagonal
// top-left to bottom-right and backward diagonal top-right to bottom-left, with color1 at 0 and
// color2 at 1.
cairo_pattern_t* LinePattern(const LineGradientObj& b) {
  cairo_pattern_t* p;
  switch (b.mode) {
    case LinearGradientModeVertical: p = cairo_pattern_create_linear(0, 0, 0, 1); break;
    case LinearGradientModeForwardDiagonal: p = cairo_pattern_create_linear(0, 0, 1, 1); break;
    case LinearGradientModeBackwardDiagonal: p = cairo_pattern_create_linear(1, 0, 0, 1); break;
    default: p = cairo_pattern_create_linear(0, 0, 1, 0); break;
  }
  AddStop(p, 0, b.color1);
  AddStop(p, 1, b.color2);
  // Pattern space is the rectangle as a unit square, so that diagonal
  // gradients run corner to corner whatever the rectangle's shape.
  cairo_matrix_t m;
  // Maps user space to pattern space as x' = (x − X) / Width, and likewise for y: with X = 10 and
  // Width = 50, x = 35 lands at 0.5, halfway between the colours.
  cairo_matrix_init(&m, 1.0 / b.rect.Width, 0, 0, 1.0 / b.rect.Height, -b.rect.X / b.rect.Width,
                    -b.rect.Y / b.rect.Height);
  cairo_pattern_set_matrix(p, &m);
  // FlipX concerns the horizontal part of the direction, so it reflects every mode but vertical;
  // FlipY reflects every mode but horizontal; FlipXY reflects all. Otherwise tiles repeat. Clamp
  // never arrives here because creation refuses it.
  bool flipAlong = b.wrap == WrapModeTileFlipXY ||
                   (b.wrap == WrapModeTileFlipX && b.mode != LinearGradientModeVertical) ||
                   (b.wrap == WrapModeTileFlipY && b.mode != LinearGradientModeHorizontal);
  cairo_pattern_set_extend(p, flipAlong ? CAIRO_EXTEND_REFLECT : CAIRO_EXTEND_REPEAT);
  return p;
}

// Each nonzero edge q0–q1 of each figure becomes one patch bounded by centre, q0, q1 and the
// centre again, so corners 0 and 3 coincide and the patch is a triangle shaded from the centre
// colour to the edge's surround colours.
cairo_pattern_t* MeshPattern(const PathGradientObj& b) {
  cairo_pattern_t* p = cairo_pattern_create_mesh();
  const std::size_t n = b.surround.size();
  // The integer part of a vertex's fractional index picks a surround colour, and the fraction
  // blends toward the next, clamped at the last: with four colours, 2.25 gives Lerp(s[2], s[3],
  // 0.25) and 3.5 gives s[3].
  auto colourAt = [&](double index) {
    if (!n) return b.center;
    double i0 = std::floor(index);
    std::size_t a = std::min(static_cast<std::size_t>(std::max(0.0, i0)), n - 1);
    std::size_t c = std::min(a + 1, n - 1);
    return Lerp(b.surround[a], b.surround[c], index - i0);
  };
  for (const auto& f : b.path.Flatten()) {
    if (f.size() < 2) continue;
    for (std::size_t i = 0; i < f.size(); ++i) {
      const auto& q0 = f[i];
      const auto& q1 = f[(i + 1) % f.size()];
      // A zero-length edge would make a patch without area, so it is skipped.
      if (q0.x == q1.x && q0.y == q1.y) continue;
      cairo_mesh_pattern_begin_patch(p);
      cairo_mesh_pattern_move_to(p, b.centerPoint.X, b.centerPoint.Y);
      cairo_mesh_pattern_line_to(p, q0.x, q0.y);
      cairo_mesh_pattern_line_to(p, q1.x, q1.y);
      cairo_mesh_pattern_line_to(p, b.centerPoint.X, b.centerPoint.Y);
      CornerColor(p, 0, b.center);
      CornerColor(p, 1, colourAt(q0.index));
      CornerColor(p, 2, colourAt(q1.index));
      CornerColor(p, 3, b.center);
      cairo_mesh_pattern_end_patch(p);
    }
  }
  return p;
}

}  // namespace

void SetSource(cairo_t* cr, ARGB c) {
  cairo_set_source_rgba(cr, Channel(c, 16), Channel(c, 8), Channel(c, 0), Channel(c, 24));
}

void AddStop(cairo_pattern_t* p, double offset, ARGB c) {
  cairo_pattern_add_color_stop_rgba(p, offset, Channel(c, 16), Channel(c, 8), Channel(c, 0), Channel(c, 24));
}

// The pattern is new and the caller destroys it; a handle of no brush kind gives null.
cairo_pattern_t* BrushPattern(const GpBrush* brush) {
  if (IsKind(brush, Kind::SolidFill)) {
    ARGB c = static_cast<const SolidFillObj*>(brush)->color;
    return cairo_pattern_create_rgba(Channel(c, 16), Channel(c, 8), Channel(c, 0), Channel(c, 24));
  }
  if (IsKind(brush, Kind::LineGradient)) return LinePattern(*static_cast<const LineGradientObj*>(brush));
  if (IsKind(brush, Kind::PathGradient)) return MeshPattern(*static_cast<const PathGradientObj*>(brush));
  return nullptr;
}

ARGB BrushColor(const GpBrush* brush) {
  return IsKind(brush, Kind::SolidFill) ? static_cast<const SolidFillObj*>(brush)->color : 0;
}

}  // namespace gdiplus

using namespace gdiplus;

// The width becomes pixels once, here, and the unit is not kept: 3 in UnitPoint is stored as 4. A
// width of 0 passes the check.
GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(pen && std::isfinite(width) && width >= 0 && unit >= UnitWorld && unit <= UnitMillimeter);
  if (st != GpStatus::Ok) return st;
  auto* p = new PenObj;
  p->color = color;
  p->width = static_cast<REAL>(width * UnitPixels(unit));
  Register(p, Kind::Pen);
  *pen = p;
  return GpStatus::Ok;
}

GpStatus GdipDeletePen(GpPen* pen) { return DeleteHandle<PenObj>(pen, Kind::Pen); }

GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(brush != nullptr);
  if (st != GpStatus::Ok) return st;
  auto* b = new SolidFillObj;
  b->color = color;
  Register(b, Kind::SolidFill);
  *brush = b;
  return GpStatus::Ok;
}

// Position and mode are checked first through Check; only then does a zero, negative, NaN or
// infinite width or height give OutOfMemory. WrapModeClamp and beyond are refused.
GpStatus GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                     GpWrapMode wrapMode, GpLineGradient** brush) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(rect && brush && mode >= LinearGradientModeHorizontal &&
                      mode <= LinearGradientModeBackwardDiagonal && wrapMode >= WrapModeTile &&
                      wrapMode < WrapModeClamp && std::isfinite(rect->X) && std::isfinite(rect->Y));
  if (st != GpStatus::Ok) return st;
  // GDI+ answers an empty rectangle with OutOfMemory.
  if (!(rect->Width > 0 && rect->Height > 0) || !std::isfinite(rect->Width) || !std::isfinite(rect->Height))
    return GpStatus::OutOfMemory;
  auto* b = new LineGradientObj;
  b->rect = *rect;
  b->color1 = color1;
  b->color2 = color2;
  b->mode = mode;
  b->wrap = wrapMode;
  Register(b, Kind::LineGradient);
  *brush = b;
  return GpStatus::Ok;
}

// The brush copies the path's data, so later changes to the path leave it alone. Fewer than two
// points give OutOfMemory; each point starts with an opaque white surround colour.
GpStatus GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** brush) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(path, Kind::Path) && brush);
  if (st != GpStatus::Ok) return st;
  const PathData& data = static_cast<const PathObj*>(path)->data;
  if (data.points.size() < 2) return GpStatus::OutOfMemory;
  auto* b = new PathGradientObj;
  b->path = data;
  b->surround.assign(data.points.size(), 0xFFFFFFFF);
  b->centerPoint = Centroid(data);
  Register(b, Kind::PathGradient);
  *brush = b;
  return GpStatus::Ok;
}

GpStatus GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB color) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(brush, Kind::PathGradient));
  if (st == GpStatus::Ok) static_cast<PathGradientObj*>(brush)->center = color;
  return st;
}

// count must be from 1 to the point count; when it is smaller, the last colour given fills the
// remaining points, so four points and {A, B} become A, B, B, B. count is only read.
GpStatus GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* colors, INT* count) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(brush, Kind::PathGradient) && colors && count);
  if (st != GpStatus::Ok) return st;
  auto* b = static_cast<PathGradientObj*>(brush);
  INT n = *count;
  if (n <= 0 || static_cast<std::size_t>(n) > b->surround.size()) return GpStatus::InvalidParameter;
  for (std::size_t i = 0; i < b->surround.size(); ++i)
    b->surround[i] = colors[std::min<std::size_t>(i, static_cast<std::size_t>(n - 1))];
  return GpStatus::Ok;
}

GpStatus GdipSetPathGradientCenterPointI(GpPathGradient* brush, const GpPointI* point) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(brush, Kind::PathGradient) && point);
  if (st == GpStatus::Ok)
    static_cast<PathGradientObj*>(brush)->centerPoint = {static_cast<REAL>(point->X), static_cast<REAL>(point->Y)};
  return st;
}

GpStatus GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(brush, Kind::PathGradient) && count);
  if (st == GpStatus::Ok) *count = static_cast<INT>(static_cast<PathGradientObj*>(brush)->surround.size());
  return st;
}

// Tries each brush kind in turn and stops at the first match; a handle of no brush kind, dead or
// null, gives Check's bad-object status.
GpStatus GdipDeleteBrush(GpBrush* brush) {
  std::lock_guard lock(ApiLock());
  const bool deleted = DeleteIfKind<SolidFillObj>(brush, Kind::SolidFill) ||
                       DeleteIfKind<LineGradientObj>(brush, Kind::LineGradient) ||
                       DeleteIfKind<PathGradientObj>(brush, Kind::PathGradient);
  return deleted ? GpStatus::Ok : Check(false);
}
