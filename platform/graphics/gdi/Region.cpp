// Regions as y-x banded rectangle lists, their set operations and the
// region calls.
#include <algorithm>

#include "platform/graphics/gdi/GdiPrivate.h"

namespace gdi {

namespace {

using Intervals = std::vector<std::pair<Integer, Integer>>;

// Maps the region modes onto membership of one point: a is the first operand's flag and b the
// second's. Any other mode keeps the first operand's membership.
bool Apply(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
  }
}

// Combines two sorted, disjoint interval lists.
Intervals CombineIntervals(const Intervals& a, const Intervals& b, int mode) {
  // Every endpoint from both lists, sorted with duplicates removed, cuts the axis into pieces
  // [xs[k], xs[k+1]). Inside each piece, membership in each list is constant. Example: a={[0,4)}
  // and b={[2,6)} give pieces [0,2), [2,4) and [4,6). RGN_AND keeps only [2,4), and RGN_XOR keeps
  // [0,2) and [4,6).
  std::vector<Integer> xs;
  xs.reserve(2 * (a.size() + b.size()));
  for (auto& i : a) { xs.push_back(i.first); xs.push_back(i.second); }
  for (auto& i : b) { xs.push_back(i.first); xs.push_back(i.second); }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  Intervals out;
  std::size_t ia = 0, ib = 0;
  for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
    // Pieces arrive in increasing order, so each cursor only moves forward. It skips intervals
    // that end at or before x0, and the interval it stops at covers the piece when it starts at or
    // before x0.
    Integer x0 = xs[k], x1 = xs[k + 1];
    while (ia < a.size() && a[ia].second <= x0) ++ia;
    while (ib < b.size() && b[ib].second <= x0) ++ib;
    bool inA = ia < a.size() && a[ia].first <= x0;
    bool inB = ib < b.size() && b[ib].first <= x0;
    if (Apply(mode, inA, inB)) {
      // Pieces that touch are joined so the output stays disjoint and maximal. For example, RGN_OR
      // of [0,2) and [2,5) yields the single interval [0,5).
      if (!out.empty() && out.back().second == x0) out.back().second = x1;
      else out.push_back({x0, x1});
    }
  }
  return out;
}

// Bands of a region: (top, bottom, intervals).
struct Band {
  Integer top, bottom;
  Intervals xs;
};

// Groups consecutive rectangles that share a Top into one band, taking the band's bottom from its
// first rectangle. This expects rects_ in banded order, where all rectangles of one band share Top
// and Bottom.
std::vector<Band> ToBands(const std::vector<TRect>& rects) {
  std::vector<Band> bands;
  for (const TRect& r : rects) {
    if (bands.empty() || bands.back().top != r.Top) bands.push_back({r.Top, r.Bottom, {}});
    bands.back().xs.push_back({r.Left, r.Right});
  }
  return bands;
}

// lastBandStart indexes the first rectangle of the band most recently pushed into out. A new band
// that starts exactly at that band's bottom with identical intervals only stretches the old
// rectangles downward. For example, [0,1) {[2,5)} followed by [1,2) {[2,5)} becomes the single
// rectangle (2,0,5,2).
void AppendBand(std::vector<TRect>& out, Integer top, Integer bottom, const Intervals& xs,
                std::size_t& lastBandStart) {
  if (xs.empty() || top >= bottom) return;
  // Merge with the previous band when it touches and has the same intervals.
  if (lastBandStart < out.size() && out[lastBandStart].Bottom == top && out.size() - lastBandStart == xs.size()) {
    bool same = true;
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const TRect& r = out[lastBandStart + i];
      if (r.Left != xs[i].first || r.Right != xs[i].second) { same = false; break; }
    }
    if (same) {
      for (std::size_t i = lastBandStart; i < out.size(); ++i) out[i].Bottom = bottom;
      return;
    }
  }
  lastBandStart = out.size();
  for (auto& i : xs) out.push_back(TRect{i.first, top, i.second, bottom});
}

}  // namespace

// A rectangle with zero or negative width or height yields an empty region.
Region::Region(const TRect& r) {
  if (r.Left < r.Right && r.Top < r.Bottom) rects_.push_back(r);
  Finish();
}

// Recomputes bounds_ from rects_, so it must run after every change to rects_. An empty region
// gets the all-zero box.
void Region::Finish() {
  if (rects_.empty()) {
    bounds_ = TRect{0, 0, 0, 0};
    return;
  }
  bounds_ = rects_[0];
  for (const TRect& r : rects_) {
    bounds_.Left = std::min(bounds_.Left, r.Left);
    bounds_.Top = std::min(bounds_.Top, r.Top);
    bounds_.Right = std::max(bounds_.Right, r.Right);
    bounds_.Bottom = std::max(bounds_.Bottom, r.Bottom);
  }
}

// Spans must be grouped by y and sorted by x0 within a row. Spans in a row that touch or overlap
// are joined, each row becomes a one-pixel band, and AppendBand stacks identical rows. For
// example, rows 3 and 4 both holding [1,4) become the rectangle (1,3,4,5).
Region Region::FromSpans(const std::vector<Span>& spans) {
  Region out;
  std::size_t last = static_cast<std::size_t>(-1);
  std::size_t i = 0;
  while (i < spans.size()) {
    Integer y = spans[i].y;
    Intervals xs;
    for (; i < spans.size() && spans[i].y == y; ++i) {
      // Empty or reversed spans are skipped. A row left with no intervals is dropped by
      // AppendBand.
      if (spans[i].x0 >= spans[i].x1) continue;
      if (!xs.empty() && xs.back().second >= spans[i].x0) xs.back().second = std::max(xs.back().second, spans[i].x1);
      else xs.push_back({spans[i].x0, spans[i].x1});
    }
    AppendBand(out.rects_, y, y + 1, xs, last);
  }
  out.Finish();
  return out;
}

// Binary search that relies on Bottom being non-decreasing in rects_ order. It returns
// rects_.size() when no rectangle reaches below y.
std::size_t Region::FirstBand(Integer y) const {
  // First rectangle whose bottom is below y.
  std::size_t lo = 0, hi = rects_.size();
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (rects_[mid].Bottom <= y) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

bool Region::Contains(Integer x, Integer y) const {
  bool in = false;
  // Tests the one-pixel span [x, x+1) on row y; any callback from ForSpan marks the point as
  // inside.
  ForSpan(y, x, x + 1, [&](Integer, Integer) { in = true; });
  return in;
}

bool Region::Intersects(const TRect& r) const {
  for (const TRect& q : rects_) {
    // Comparisons are strict because edges are half-open, so a rectangle that only touches the
    // region's edge does not count.
    if (q.Left < r.Right && r.Left < q.Right && q.Top < r.Bottom && r.Top < q.Bottom) return true;
  }
  return false;
}

void Region::Offset(Integer dx, Integer dy) {
  for (TRect& r : rects_) {
    // The sum is formed in 64 bits so adding the offset cannot wrap before ClampCoord sees it.
    r.Left = ClampCoord(static_cast<std::int64_t>(r.Left) + dx);
    r.Right = ClampCoord(static_cast<std::int64_t>(r.Right) + dx);
    r.Top = ClampCoord(static_cast<std::int64_t>(r.Top) + dy);
    r.Bottom = ClampCoord(static_cast<std::int64_t>(r.Bottom) + dy);
  }
  Finish();
}

Region Region::Intersect(const TRect& r) const {
  // For a single rectangle, the clipped box is built directly. If the two rectangles do not
  // overlap, the box is inverted, and the constructor turns it into an empty region.
  if (rects_.size() == 1) {
    const TRect& q = rects_[0];
    return Region(TRect{std::max(q.Left, r.Left), std::max(q.Top, r.Top), std::min(q.Right, r.Right),
                        std::min(q.Bottom, r.Bottom)});
  }
  return Combine(*this, Region(r), RGN_AND);
}

namespace {

bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}
// Unlike Overlap, the test is inclusive, so a rectangle covers itself.
bool Covers(const TRect& outer, const TRect& inner) {
  return outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right &&
         outer.Bottom >= inner.Bottom;
}

// The answer when one operand decides it or both are single rectangles:
// no banding. Every region is kept banded and merged, so an operand that is
// the whole answer is already in the answer's form.
std::optional<Region> CombineAtOnce(const Region& a, const Region& b, int mode) {
  // An operand that is SIMPLEREGION is one rectangle, so its Bounds are the whole shape. For any
  // other operand, Bounds only encloses it.
  const bool aRect = a.Kind() == SIMPLEREGION, bRect = b.Kind() == SIMPLEREGION;
  const TRect &ab = a.Bounds(), &bb = b.Bounds();
  switch (mode) {
    case RGN_AND:
      if (a.Empty() || b.Empty() || !Overlap(ab, bb)) return Region();
      // When b is a rectangle containing all of a's box, nothing of a is cut away.
      if (bRect && Covers(bb, ab)) return a;
      if (aRect && Covers(ab, bb)) return b;
      if (aRect && bRect)
        return Region(TRect{std::max(ab.Left, bb.Left), std::max(ab.Top, bb.Top), std::min(ab.Right, bb.Right),
                            std::min(ab.Bottom, bb.Bottom)});
      return std::nullopt;
    case RGN_OR:
      // An empty b adds nothing, and a rectangle a that covers b's box already holds all of b.
      if (b.Empty() || (aRect && Covers(ab, bb))) return a;
      if (a.Empty() || (bRect && Covers(bb, ab))) return b;
      return std::nullopt;
    case RGN_DIFF:
      // Nothing is removed when either side is empty or the boxes are apart. If b is a rectangle
      // covering a's box, everything is removed.
      if (a.Empty() || b.Empty() || !Overlap(ab, bb)) return a;
      if (bRect && Covers(bb, ab)) return Region();
      return std::nullopt;
    case RGN_XOR:
      if (b.Empty()) return a;
      if (a.Empty()) return b;
      return std::nullopt;
    default: return std::nullopt;
  }
}

}  // namespace

// Sweeps the union of both operands' band edges. In each slab [y0, y1), each operand offers one
// band's intervals or none, CombineIntervals mixes them, and AppendBand joins equal slabs.
// Example: with (0,0,4,4) OR (2,2,6,6), ys={0,2,4,6} and the slabs yield [0,4), [0,6) and [2,6).
Region Region::Combine(const Region& a, const Region& b, int mode) {
  if (mode == RGN_COPY) return a;
  if (std::optional<Region> quick = CombineAtOnce(a, b, mode)) return std::move(*quick);
  std::vector<Band> ba = ToBands(a.rects_), bb = ToBands(b.rects_);
  std::vector<Integer> ys;
  for (auto& x : ba) { ys.push_back(x.top); ys.push_back(x.bottom); }
  for (auto& x : bb) { ys.push_back(x.top); ys.push_back(x.bottom); }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  Region out;
  std::size_t last = static_cast<std::size_t>(-1);
  std::size_t ia = 0, ib = 0;
  static const Intervals kNone;
  for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
    Integer y0 = ys[k], y1 = ys[k + 1];
    while (ia < ba.size() && ba[ia].bottom <= y0) ++ia;
    while (ib < bb.size() && bb[ib].bottom <= y0) ++ib;
    const Intervals& xa = (ia < ba.size() && ba[ia].top <= y0) ? ba[ia].xs : kNone;
    const Intervals& xb = (ib < bb.size() && bb[ib].top <= y0) ? bb[ib].xs : kNone;
    AppendBand(out.rects_, y0, y1, CombineIntervals(xa, xb, mode), last);
  }
  out.Finish();
  return out;
}

}  // namespace gdi

using namespace gdi;

namespace {

// Callers treat a null result as a bad handle.
std::shared_ptr<RegionObj> GetRgn(HRGN h) { return LookupAs<RegionObj>(h, ObjKind::Region); }

HRGN NewRegion(Region r) {
  auto o = std::make_shared<RegionObj>();
  o->rgn = std::move(r);
  return ToHandle<HRGN>(Register(o));
}

// Swaps the coordinates so left ≤ right and top ≤ bottom. For example, (10,5,2,8) becomes
// (2,5,10,8).
TRect Ordered(int l, int t, int r, int b) {
  return TRect{ClampCoord(std::min(l, r)), ClampCoord(std::min(t, b)), ClampCoord(std::max(l, r)),
               ClampCoord(std::max(t, b))};
}

}  // namespace

// A degenerate rectangle still gets a handle, to an empty region.
HRGN CreateRectRgn(int left, int top, int right, int bottom) { return NewRegion(Region(Ordered(left, top, right, bottom))); }

HRGN CreateRectRgnIndirect(const RECT* r) {
  if (!r) return nullptr;
  return CreateRectRgn(r->Left, r->Top, r->Right, r->Bottom);
}

namespace gdi {
// Rows of an ellipse/round-rectangle shape inside box [L, R) x [T, B):
// pixels whose centres lie inside the shape. ew/eh are the corner ellipse
// sizes (the full box for an ellipse).
std::vector<Region::Span> RoundShapeSpans(const TRect& box, Integer ew, Integer eh, Integer yLo, Integer yHi);
std::vector<Region::Span> PolygonSpans(const std::vector<std::vector<TPoint>>& polys, int fillMode, Integer yLo,
                                      Integer yHi);
}  // namespace gdi

namespace {
// Shaped regions are built row by row; rows beyond this stay out.
constexpr Integer kShapeRows = 1 << 16;
}  // namespace

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  TRect b = Ordered(left, top, right, bottom);
  // Only rows from -kShapeRows up to kShapeRows, exclusive at the top, are generated.
  return NewRegion(Region::FromSpans(RoundShapeSpans(b, b.Width(), b.Height(), -kShapeRows, kShapeRows)));
}

HRGN CreateEllipticRgnIndirect(const RECT* r) {
  if (!r) return nullptr;
  return CreateEllipticRgn(r->Left, r->Top, r->Right, r->Bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
  TRect b = Ordered(left, top, right, bottom);
  // Negative corner sizes are taken by magnitude.
  return NewRegion(Region::FromSpans(RoundShapeSpans(b, std::abs(width), std::abs(height), -kShapeRows, kShapeRows)));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  // At least two points and one of the two fill modes are required. Otherwise no object is
  // registered and null is returned.
  if (!points || count < 2 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
  std::vector<std::vector<TPoint>> polys(1);
  for (int i = 0; i < count; ++i) polys[0].push_back(TPoint{ClampCoord(points[i].X), ClampCoord(points[i].Y)});
  return NewRegion(Region::FromSpans(PolygonSpans(polys, fillMode, -kShapeRows, kShapeRows)));
}

HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode) {
  if (!points || !counts || polygons < 1 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
  std::vector<std::vector<TPoint>> polys;
  // k walks the flat points array, with counts[p] consecutive points for each polygon. A single
  // polygon with fewer than two points rejects the whole call.
  int k = 0;
  for (int p = 0; p < polygons; ++p) {
    if (counts[p] < 2) return nullptr;
    polys.emplace_back();
    for (int i = 0; i < counts[p]; ++i, ++k) polys.back().push_back(TPoint{ClampCoord(points[k].X), ClampCoord(points[k].Y)});
  }
  return NewRegion(Region::FromSpans(PolygonSpans(polys, fillMode, -kShapeRows, kShapeRows)));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  auto d = GetRgn(dest), a = GetRgn(src1);
  // The range test assumes the modes from RGN_AND to RGN_COPY are numbered consecutively. src2 is
  // looked up only for modes that use it.
  if (!d || !a || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  if (mode == RGN_COPY) {
    d->rgn = a->rgn;
  } else {
    auto b = GetRgn(src2);
    if (!b) return ERROR;
    // Combine returns a finished Region before the assignment runs, so dest may be the same handle
    // as either source.
    d->rgn = Region::Combine(a->rgn, b->rgn, mode);
  }
  return d->rgn.Kind();
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
  auto r = GetRgn(rgn);
  if (!r) return ERROR;
  r->rgn.Offset(dx, dy);
  return r->rgn.Kind();
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  auto r = GetRgn(rgn);
  if (!r) return FALSE;
  // Replaces the contents; the handle itself stays the same.
  r->rgn = Region(Ordered(left, top, right, bottom));
  return TRUE;
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  auto r = GetRgn(rgn);
  // A bad handle reads as FALSE, the same answer as a point outside the region.
  return r && r->rgn.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
  auto r = GetRgn(rgn);
  if (!r || !rect) return FALSE;
  // The rectangle is ordered first, so a reversed RECT is tested as the same area.
  return r->rgn.Intersects(Ordered(rect->Left, rect->Top, rect->Right, rect->Bottom)) ? TRUE : FALSE;
}

int GetRgnBox(HRGN rgn, RECT* rect) {
  auto r = GetRgn(rgn);
  if (!r || !rect) return ERROR;
  *rect = r->rgn.Bounds();
  // An empty region reports the all-zero box set by Finish.
  return r->rgn.Kind();
}

BOOL EqualRgn(HRGN a, HRGN b) {
  auto ra = GetRgn(a), rb = GetRgn(b);
  // A bad handle returns ERROR rather than FALSE.
  if (!ra || !rb) return ERROR;
  return ra->rgn == rb->rgn ? TRUE : FALSE;
}
