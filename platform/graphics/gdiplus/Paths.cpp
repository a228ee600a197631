// Paths: figures of lines and Bézier curves as GDI+ keeps them.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics/gdiplus/GpObjects.h"

namespace gdiplus {

namespace {

constexpr double kPi = 3.14159265358979323846;

// False if any value is NaN or infinite; each path entry point runs its coordinates through this
// before changing the path.
bool Finite(std::initializer_list<REAL> values) {
  for (REAL v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

// Starts a new figure at (x, y) when the last one was closed or the path is empty; otherwise joins
// it with a line. A point equal to the last is skipped, so chained calls don't add zero-length
// segments.
void PathData::ContinueAt(REAL x, REAL y) {
  if (startFigure || points.empty()) {
    points.push_back({x, y});
    types.push_back(kPointStart);
    startFigure = false;
    return;
  }
  const GpPointF& last = points.back();
  // Exact float equality: points that are merely close still add a segment.
  if (last.X == x && last.Y == y) return;
  points.push_back({x, y});
  types.push_back(kPointLine);
}

// The start joins the current figure through ContinueAt, but the end point is always added, even
// when it equals the start.
void PathData::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) {
  ContinueAt(x1, y1);
  points.push_back({x2, y2});
  types.push_back(kPointLine);
}

// Bézier segments of the ellipse (cx, cy, rx, ry) from parameter t0 to t1,
// at most a quarter turn each; the first point is already in the path.
void PathData::ArcBeziers(double cx, double cy, double rx, double ry, double t0, double t1) {
  // One segment per started quarter turn: a half turn gives ceil(2 − 1e-9) = 2, a 100° sweep gives
  // 2. The small epsilon keeps an exact quarter turn, slightly off after floating-point maths,
  // from getting an extra segment.
  int n = std::max(1, static_cast<int>(std::ceil(std::fabs(t1 - t0) / (kPi / 2) - 1e-9)));
  double step = (t1 - t0) / n;
  // Control-point distance for an arc of angle step: for a quarter turn 4/3·tan(π/8) ≈ 0.5523,
  // applied per axis through rx and ry.
  double k = 4.0 / 3.0 * std::tan(step / 4);
  for (int i = 0; i < n; ++i) {
    double a = t0 + i * step, b = a + step;
    double ax = cx + rx * std::cos(a), ay = cy + ry * std::sin(a);
    double bx = cx + rx * std::cos(b), by = cy + ry * std::sin(b);
    // The first control point leaves a along the tangent, the second comes back into b along its
    // tangent, then the end point b is added.
    points.push_back({static_cast<REAL>(ax - k * rx * std::sin(a)), static_cast<REAL>(ay + k * ry * std::cos(a))});
    points.push_back({static_cast<REAL>(bx + k * rx * std::sin(b)), static_cast<REAL>(by - k * ry * std::cos(b))});
    points.push_back({static_cast<REAL>(bx), static_cast<REAL>(by)});
    for (int j = 0; j < 3; ++j) types.push_back(kPointBezier);
  }
}

// start and sweep are in degrees; the arc's first point joins or starts the current figure through
// ContinueAt, then its curves follow.
void PathData::AddArc(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
  double rx = w / 2.0, ry = h / 2.0, cx = x + rx, cy = y + ry;
  // Sweeps beyond a whole turn draw exactly one whole turn.
  sweep = std::clamp(sweep, -360.0f, 360.0f);
  // The angles are geometric; the curve works on the ellipse's parameter.
  auto param = [&](double degrees) {
    double a = degrees * kPi / 180;
    // Maps a geometric angle to the ellipse parameter: with rx = 2, ry = 1 and 45°, atan2(1.414,
    // 0.707) ≈ 63.4°, whose point (0.894, 0.894) from the centre lies on the 45° line. For a
    // circle the parameter equals the angle.
    return std::atan2(rx * std::sin(a), ry * std::cos(a));
  };
  double t0 = param(start), t1;
  // A whole turn can't come from param, since start + 360 maps back to t0, so t1 is set a full
  // turn away directly.
  if (std::fabs(sweep) >= 360) {
    t1 = t0 + (sweep > 0 ? 2 * kPi : -2 * kPi);
  } else {
    t1 = param(start + sweep);
    // Onto the side the sweep goes, less than a whole turn away.
    while (sweep > 0 && t1 < t0) t1 += 2 * kPi;
    while (sweep < 0 && t1 > t0) t1 -= 2 * kPi;
  }
  ContinueAt(static_cast<REAL>(cx + rx * std::cos(t0)), static_cast<REAL>(cy + ry * std::sin(t0)));
  // A zero sweep leaves only the start point in the path.
  if (sweep == 0) return;
  ArcBeziers(cx, cy, rx, ry, t0, t1);
}

// Always a separate, closed figure starting at the rightmost point, drawn as four quarter-turn
// segments in increasing parameter.
void PathData::AddEllipse(REAL x, REAL y, REAL w, REAL h) {
  double rx = w / 2.0, ry = h / 2.0, cx = x + rx, cy = y + ry;
  // Forces ContinueAt to open a new figure instead of joining the previous one with a line.
  startFigure = true;
  ContinueAt(static_cast<REAL>(cx + rx), static_cast<REAL>(cy));
  ArcBeziers(cx, cy, rx, ry, 0, 2 * kPi);
  CloseFigure();
}

void PathData::AddRectangle(REAL x, REAL y, REAL w, REAL h) {
  startFigure = true;
  ContinueAt(x, y);
  // Three more corners; the edge back to (x, y) comes from the close flag, not from a fifth point.
  for (GpPointF p : {GpPointF{x + w, y}, GpPointF{x + w, y + h}, GpPointF{x, y + h}}) {
    points.push_back(p);
    types.push_back(kPointLine);
  }
  CloseFigure();
}

// Reads count points from pts; the only shown caller, GdipAddPathPolygon, ensures count is at
// least 3. Repeated consecutive points are kept.
void PathData::AddPolygon(const GpPointF* pts, int count) {
  startFigure = true;
  ContinueAt(pts[0].X, pts[0].Y);
  for (int i = 1; i < count; ++i) {
    points.push_back(pts[i]);
    types.push_back(kPointLine);
  }
  CloseFigure();
}

void PathData::CloseFigure() {
  // The close flag goes on the last point; nothing is marked on an empty path or right after a
  // close, so repeated closes change nothing.
  if (!points.empty() && !startFigure) types.back() |= kPointClose;
  startFigure = true;
}

// Replaces cr's current path with this one and sets its fill rule from fillMode.
void PathData::Emit(cairo_t* cr) const {
  cairo_new_path(cr);
  cairo_set_fill_rule(cr, fillMode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The low three bits hold the point type; higher bits carry flags such as kPointClose.
    std::uint8_t t = types[i] & 0x07;
    if (t == kPointStart) {
      cairo_move_to(cr, points[i].X, points[i].Y);
    } else if (t == kPointBezier && i + 2 < points.size()) {
      cairo_curve_to(cr, points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, points[i + 2].X,
                     points[i + 2].Y);
      // Leaves i on the segment's end point, so the close test below reads that point's flags.
      i += 2;
    } else {
      cairo_line_to(cr, points[i].X, points[i].Y);
    }
    if (types[i] & kPointClose) cairo_close_path(cr);
  }
}

// Returns false and leaves the outputs unset for an empty path.
bool PathData::Bounds(double& x0, double& y0, double& x1, double& y1) const {
  if (points.empty()) return false;
  x0 = x1 = points[0].X;
  y0 = y1 = points[0].Y;
  for (const GpPointF& p : points) {  // control points bound the curves
    x0 = std::min<double>(x0, p.X);
    y0 = std::min<double>(y0, p.Y);
    x1 = std::max<double>(x1, p.X);
    y1 = std::max<double>(y1, p.Y);
  }
  return true;
}

// Returns one vertex list per figure, with each Bézier segment replaced by 16 points. Each vertex
// also carries a position along the points array, so consumers can relate flattened output back to
// path points.
std::vector<std::vector<PathData::Vertex>> PathData::Flatten() const {
  constexpr int kSteps = 16;  // per Bézier segment
  std::vector<std::vector<Vertex>> figures;
  for (std::size_t i = 0; i < points.size(); ++i) {
    std::uint8_t t = types[i] & 0x07;
    // A path whose first point is not a start point still gets a figure to hold it.
    if (t == kPointStart || figures.empty()) figures.emplace_back();
    auto& f = figures.back();
    // A curve needs the previous vertex as its start; without one its first control point is kept
    // as a plain vertex.
    if (t == kPointBezier && i + 2 < points.size() && !f.empty()) {
      const Vertex p0 = f.back();
      const GpPointF &p1 = points[i], &p2 = points[i + 1], &p3 = points[i + 2];
      for (int s = 1; s <= kSteps; ++s) {
        double u = static_cast<double>(s) / kSteps, v = 1 - u;
        double x = v * v * v * p0.x + 3 * v * v * u * p1.X + 3 * v * u * u * p2.X + u * u * u * p3.X;
        double y = v * v * v * p0.y + 3 * v * v * u * p1.Y + 3 * v * u * u * p2.Y + u * u * u * p3.Y;
        // The position runs from i − 1 (the segment's start) to i + 2 (its end): with i = 1, u =
        // 0.5 gives 2.5.
        f.push_back({x, y, static_cast<double>(i - 1) + 3 * u});
      }
      i += 2;
    } else {
      f.push_back({points[i].X, points[i].Y, static_cast<double>(i)});
    }
  }
  return figures;
}

}  // namespace gdiplus

using namespace gdiplus;

GpStatus GdipCreatePath(GpFillMode fillMode, GpPath** path) {
  std::lock_guard lock(ApiLock());
  // Only the alternate and winding fill modes are accepted.
  GpStatus st = Check(path && (fillMode == FillModeAlternate || fillMode == FillModeWinding));
  if (st != GpStatus::Ok) return st;
  auto* p = new PathObj;
  p->data.fillMode = fillMode;
  Register(p, Kind::Path);
  *path = p;
  return GpStatus::Ok;
}

GpStatus GdipDeletePath(GpPath* path) { return DeleteHandle<PathObj>(path, Kind::Path); }

GpStatus GdipClosePathFigure(GpPath* path) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(path, Kind::Path));
  if (st == GpStatus::Ok) static_cast<PathObj*>(path)->data.CloseFigure();
  return st;
}

GpStatus GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(path, Kind::Path) && Finite({x1, y1, x2, y2}));
  if (st == GpStatus::Ok) static_cast<PathObj*>(path)->data.AddLine(x1, y1, x2, y2);
  return st;
}

GpStatus GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(path, Kind::Path) && Finite({x, y, width, height, startAngle, sweepAngle}) &&
                      width > 0 && height > 0);
  if (st == GpStatus::Ok) static_cast<PathObj*>(path)->data.AddArc(x, y, width, height, startAngle, sweepAngle);
  return st;
}

GpStatus GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(path, Kind::Path) && Finite({x, y, width, height}));
  if (st == GpStatus::Ok) static_cast<PathObj*>(path)->data.AddEllipse(x, y, width, height);
  return st;
}

GpStatus GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count) {
  std::lock_guard lock(ApiLock());
  bool ok = IsKind(path, Kind::Path) && points && count >= 3;
  // Stops at the first non-finite point, leaving ok false.
  for (INT i = 0; ok && i < count; ++i) ok = Finite({points[i].X, points[i].Y});
  GpStatus st = Check(ok);
  if (st == GpStatus::Ok) static_cast<PathObj*>(path)->data.AddPolygon(points, count);
  return st;
}
