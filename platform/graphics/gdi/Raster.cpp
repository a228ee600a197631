// The software rasteriser: pens, brushes and mix modes, lines, rectangles,
// ellipses, round rectangles, polygons, pixels, flood fill and region fills,
// with GDI's pixel rules (right and bottom edges exclusive, the last pixel
// of a line left out, no antialiasing).
#include <algorithm>
#include <cmath>

#include "platform/graphics/gdi/GdiPrivate.h"
#include "platform/graphics/gdi/Pens.h"
#include "platform/graphics/gdi/VectorPage.h"

namespace gdi {

// ---- Mix modes and inks ----
std::uint32_t Rop2(int rop2, std::uint32_t d, std::uint32_t p) {
  // Each case is the two-operand mix named by its constant, worked bitwise on d (the destination
  // pixel) and p (the pen or brush pixel). Every result is masked to 24 bits, so a pixel stored
  // from it has a zero top byte. For example R2_XORPEN with d = 0x00FF00 and p = 0x0000FF gives
  // 0x00FFFF, and drawing the same p again gives back 0x00FF00.
  switch (rop2) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(d | p) & 0xFFFFFF;
    case R2_MASKNOTPEN: return d & ~p & 0xFFFFFF;
    case R2_NOTCOPYPEN: return ~p & 0xFFFFFF;
    case R2_MASKPENNOT: return p & ~d & 0xFFFFFF;
    case R2_NOT: return ~d & 0xFFFFFF;
    case R2_XORPEN: return (d ^ p) & 0xFFFFFF;
    case R2_NOTMASKPEN: return ~(d & p) & 0xFFFFFF;
    case R2_MASKPEN: return d & p & 0xFFFFFF;
    case R2_NOTXORPEN: return ~(d ^ p) & 0xFFFFFF;
    case R2_NOP: return d & 0xFFFFFF;
    case R2_MERGENOTPEN: return (d | ~p) & 0xFFFFFF;
    case R2_COPYPEN: return p & 0xFFFFFF;
    case R2_MERGEPENNOT: return (p | ~d) & 0xFFFFFF;
    case R2_MERGEPEN: return (d | p) & 0xFFFFFF;
    case R2_WHITE: return 0xFFFFFF;
    // An unknown mode leaves the destination as it was, the same as R2_NOP.
    default: return d & 0xFFFFFF;
  }
}

std::uint32_t PenPixel(const DcObj& dc, COLORREF c) {
  // The COLORREF's top byte is dropped before SwapRB turns it into a surface pixel. On a surface
  // of 8 bits or fewer that has a palette, the pixel becomes NearestColor's pick from that
  // palette. Otherwise the converted value is returned as it is.
  std::uint32_t px = SwapRB(c & 0xFFFFFF);
  const TSurfaceData* s = dc.Surface();
  if (s && s->bpp <= 8 && !s->colors.empty()) return NearestColor(s->colors, px);
  return px;
}

namespace {
// These are the run lengths of the fixed pen styles, read in turn by Dasher. MakePen gives them
// only to one-pixel pens.
const int kDot[] = {3, 3};
const int kDash[] = {18, 6};
const int kDashDot[] = {9, 6, 3, 6};
const int kDashDotDot[] = {9, 3, 3, 3, 3, 3};
const int kAlternate[] = {1, 1};
}  // namespace

// With no pen selected, or with PS_NULL, the default PenInfo comes back. Callers treat it as "draw
// no outline", because p.null is cleared only past this check.
PenInfo MakePen(const DcObj& dc) {
  PenInfo p;
  const PenObj* pen = dc.st.pen.get();
  if (!pen || pen->Style() == PS_NULL) return p;
  p.null = false;
  p.rop2 = dc.st.rop2;
  // A DC pen takes the DC's current pen colour, not the colour stored in the pen object.
  p.color = PenPixel(dc, pen->dcPen ? dc.st.dcPenColor : pen->color);
  // The gap colour is the background colour. It is drawn only when the background mode is OPAQUE,
  // which opaqueGaps records.
  p.gap = PenPixel(dc, dc.st.bkColor);
  p.opaqueGaps = dc.st.bkMode == OPAQUE;
  // Widths 0 and 1 both give one device pixel. A wider pen is converted by MapWidth, and an ExtPen
  // that is cosmetic is forced back to one pixel.
  p.width = pen->width <= 1 ? 1 : MapWidth(dc, pen->width);
  if (pen->kind == ObjKind::ExtPen && (pen->style & PS_TYPE_MASK) == PS_COSMETIC) p.width = 1;
  p.insideFrame = pen->Style() == PS_INSIDEFRAME;
  // Only an ExtPen whose end cap is not round gets a square footprint; every other pen is stamped
  // round.
  p.square = pen->kind == ObjKind::ExtPen && (pen->style & PS_ENDCAP_MASK) != PS_ENDCAP_ROUND;
  auto set = [&](const int* d, std::size_t n) { p.dashes.assign(d, d + n); };
  // Dash patterns apply only at one pixel. A wider styled pen draws solid, because its dashes stay
  // empty.
  if (p.width == 1) {
    switch (pen->Style()) {
      case PS_DOT: set(kDot, 2); break;
      case PS_DASH: set(kDash, 2); break;
      case PS_DASHDOT: set(kDashDot, 4); break;
      case PS_DASHDOTDOT: set(kDashDotDot, 6); break;
      case PS_ALTERNATE: set(kAlternate, 2); break;
      case PS_USERSTYLE:
        // Each user entry is raised to at least 1. An odd list is doubled: {4, 2, 1} becomes {4,
        // 2, 1, 4, 2, 1}, so the second pass takes the runs in the opposite on/off sense and the
        // cycle still has an even length.
        for (DWORD v : pen->user) p.dashes.push_back(static_cast<int>(std::max<DWORD>(v, 1)));
        if (p.dashes.size() % 2) {  // an odd list repeats once with on and off swapped
          std::size_t n = p.dashes.size();
          for (std::size_t i = 0; i < n; ++i) p.dashes.push_back(p.dashes[i]);
        }
        break;
      default: break;
    }
  }
  return p;
}

namespace {

// 8 x 8 hatch patterns, one byte per row, bit 7 = leftmost pixel.
const Byte kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal (\)
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal (/)
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

// This remainder is never negative when m > 0. For example Mod(-3, 8) is 5 where -3 % 8 is -3, so
// pattern lookups left of or above the brush origin stay in range.
Integer Mod(Integer a, Integer m) {
  Integer r = a % m;
  return r < 0 ? r + m : r;
}

}  // namespace

// The brush origin is shifted by the DC origin, so org is in surface coordinates, the same ones
// Sample is called with.
BrushInk MakeBrushInk(const DcObj& dc, const BrushObj* brush) {
  BrushInk ink;
  ink.brush = brush;
  TPoint o = dc.Origin();
  ink.org = TPoint{dc.st.brushOrg.X + o.X, dc.st.brushOrg.Y + o.Y};
  ink.opaque = dc.st.bkMode == OPAQUE;
  // A missing brush or a BS_NULL brush paints nothing; Sample then always reports no pixel.
  if (!brush || brush->style == BS_NULL) {
    ink.hollow = true;
    return ink;
  }
  COLORREF c = brush->dcBrush ? dc.st.dcBrushColor : brush->color;
  ink.solid = PenPixel(dc, c);
  // A hatch draws its lines in the brush colour and its gaps in the background colour. The gaps
  // are used only when the mode is opaque.
  if (brush->style == BS_HATCHED) {
    ink.fg = ink.solid;
    ink.bg = PenPixel(dc, dc.st.bkColor);
  } else if (brush->style == BS_PATTERN && brush->monoPattern) {
    // Monochrome patterns: 0 bits take the text colour, 1 bits the background.
    ink.fg = PenPixel(dc, dc.st.textColor);
    ink.bg = PenPixel(dc, dc.st.bkColor);
  }
  // The colour fields of a solid brush and of a colour pattern are left unset here. Sample never
  // reads them in those cases.
  ink.mono = dc.Mono();
  return ink;
}

// Sample takes surface coordinates. It returns false when this pixel gets no paint: for a hollow
// ink, or for a hatch gap while the mode is transparent.
bool BrushInk::Sample(Integer sx, Integer sy, std::uint32_t& out) const {
  if (hollow) return false;
  if (!brush || brush->style == BS_SOLID) {
    out = solid;
    return true;
  }
  if (brush->style == BS_HATCHED) {
    // The hatch is read at row py, bit 7 - px. For the horizontal hatch, row 4 is 0xFF, so every
    // pixel with (sy - org.Y) mod 8 == 4 gets fg and all other rows are gaps.
    Integer px = Mod(sx - org.X, 8), py = Mod(sy - org.Y, 8);
    if ((kHatch[brush->hatch][py] >> (7 - px)) & 1) {
      out = fg;
      return true;
    }
    if (!opaque) return false;
    out = bg;
    return true;
  }
  // A pattern brush holds pw x ph pixels in rows. It always paints, whatever the background mode.
  // For a monochrome pattern a nonzero entry gives bg and a zero entry gives fg.
  Integer px = Mod(sx - org.X, brush->pw), py = Mod(sy - org.Y, brush->ph);
  std::uint32_t v = brush->pattern[static_cast<std::size_t>(py) * brush->pw + px];
  out = brush->monoPattern ? (v ? bg : fg) : v;
  return true;
}

namespace {

// The pixels one operation may touch, locked as 32-bit words.
class Target {
 public:
  // The device bounds are moved to surface coordinates and cut to the clip's bounding box. If
  // nothing is left, no lock is taken and Ok stays false. On a vector page a RasterPatch is opened
  // first. Because patch_ is declared before lock_, the lock is destroyed first and the patch
  // after it.
  Target(DcObj& dc, const TRect& deviceBounds) : s_(dc.Surface()), clip_(dc.EffectiveClip()) {
    o_ = dc.Origin();
    if (!s_) return;
    TRect b{deviceBounds.Left + o_.X, deviceBounds.Top + o_.Y, deviceBounds.Right + o_.X, deviceBounds.Bottom + o_.Y};
    const TRect& cb = clip_.Bounds();
    b = TRect{std::max(b.Left, cb.Left), std::max(b.Top, cb.Top), std::min(b.Right, cb.Right), std::min(b.Bottom, cb.Bottom)};
    if (b.Left >= b.Right || b.Top >= b.Bottom) return;
    if (dc.vectors) patch_.emplace(dc, b);
    lock_.emplace(s_, b);
    // The lock can trim the area further, for example at the surface edge, so success is judged by
    // the area the lock actually holds.
    ok_ = lock_->Area().Width() > 0;
    // With a single clip rectangle, the locked area (already inside its bounds) needs no further
    // clip tests.
    simple_ = clip_.Rects().size() == 1;
  }
  bool Ok() const { return ok_; }
  // Area and Row need Ok() to be true; lock_ is empty otherwise.
  const TRect& Area() const { return lock_->Area(); }
  // The locked area in device coordinates (empty when nothing can be drawn).
  TRect DeviceArea() const {
    // An empty rectangle here makes every loop that is bounded by it run zero times.
    if (!ok_) return TRect{0, 0, 0, 0};
    const TRect& a = lock_->Area();
    return TRect{a.Left - o_.X, a.Top - o_.Y, a.Right - o_.X, a.Bottom - o_.Y};
  }
  TPoint Origin() const { return o_; }
  // Row takes a surface row, not a device row.
  std::uint32_t* Row(Integer sy) const { return lock_->Row(sy); }
  // Device span [x0, x1) of row y, clipped; f(surfaceX0, surfaceX1, surfaceY).
  template <class F>
  void Span(Integer y, Integer x0, Integer x1, F&& f) const {
    // Span takes device coordinates and hands surface coordinates to f, so f can index Row(sy)
    // directly.
    if (!ok_) return;
    Integer sy = y + o_.Y;
    const TRect& a = lock_->Area();
    if (sy < a.Top || sy >= a.Bottom) return;
    Integer s0 = std::max(x0 + o_.X, a.Left), s1 = std::min(x1 + o_.X, a.Right);
    if (s0 >= s1) return;
    if (simple_) {
      f(s0, s1, sy);  // the locked area lies inside the one clip rectangle
      return;
    }
    // When the clip has several rectangles, ForSpan splits the run into the parts that lie inside
    // it and calls f once per part.
    clip_.ForSpan(sy, s0, s1, [&](Integer a0, Integer a1) { f(a0, a1, sy); });
  }
  bool Simple() const { return simple_; }
  // On a vector page only this part (surface pixels) goes back as a picture.
  void KeepOnly(const TRect& surfaceArea) {
    if (patch_) patch_->KeepOnly(surfaceArea);
  }
  // Visible takes a device point and is the per-pixel form of Span's test.
  bool Visible(Integer x, Integer y) const {
    if (!ok_) return false;
    Integer sx = x + o_.X, sy = y + o_.Y;
    const TRect& a = lock_->Area();
    if (sx < a.Left || sx >= a.Right || sy < a.Top || sy >= a.Bottom) return false;
    return simple_ || clip_.Contains(sx, sy);
  }

 private:
  TSurfaceData* s_;
  const Region& clip_;
  TPoint o_{};
  std::optional<RasterPatch> patch_;  // let go after the lock
  std::optional<PixelLock> lock_;
  bool ok_ = false;
  bool simple_ = false;
};

// Paints spans with a brush through the DC's mix mode (or plain copy).
void PaintSpan(const Target& t, const BrushInk& ink, int rop2, Integer y, Integer x0, Integer x1) {
  if (ink.hollow) return;
  t.Span(y, x0, x1, [&](Integer a, Integer b, Integer sy) {
    std::uint32_t* row = t.Row(sy);
    if (ink.IsSolid() && rop2 == R2_COPYPEN) {
      FillPixels(row + a, b - a, ink.solid);
      return;
    }
    for (Integer x = a; x < b; ++x) {
      std::uint32_t c;
      if (ink.Sample(x, sy, c)) row[x] = Rop2(rop2, row[x], c);
    }
  });
}

// A gap pixel is drawn only for an opaque background; an "on" pixel is always drawn. (x, y) is in
// device coordinates.
void PlotPen(const Target& t, const PenInfo& pen, Integer x, Integer y, bool on) {
  if (!on && !pen.opaqueGaps) return;
  if (!t.Visible(x, y)) return;
  Integer sx = x + t.Origin().X, sy = y + t.Origin().Y;
  std::uint32_t* row = t.Row(sy);
  row[sx] = Rop2(pen.rop2, row[sx], on ? pen.color : pen.gap);
}

// Pixels of the line from (x0, y0) to (x1, y1), the end point included only
// when asked; only the steps whose major coordinate lies within box are
// visited (the minor one is left to the caller). skipped(k) is told how many
// steps were passed over before the first visited one, for dash patterns.
template <class F, class G>
void WalkLine(Integer x0, Integer y0, Integer x1, Integer y1, bool includeLast, const TRect& box, F&& f, G&& skipped) {
  // This is a Bresenham walk over n = max(|dx|, |dy|) steps, or n - 1 when the end point is left
  // out. A zero-length line with includeLast false visits nothing.
  std::int64_t dx = static_cast<std::int64_t>(x1) - x0, dy = static_cast<std::int64_t>(y1) - y0;
  std::int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  std::int64_t n = std::max(adx, ady);
  if (n == 0) {
    if (includeLast) f(x0, y0);
    return;
  }
  if (!includeLast) --n;
  bool xMajor = adx >= ady;
  std::int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  std::int64_t m0 = xMajor ? x0 : y0;
  int ms = xMajor ? sx : sy;
  std::int64_t lo = xMajor ? box.Left : box.Top, hi = (xMajor ? box.Right : box.Bottom) - 1;
  // Step range whose major coordinate m0 + k * ms lies in [lo, hi].
  std::int64_t k0, k1;
  // This converts the box limits on the major axis into a range of step numbers. For x0 = 0, x1 =
  // 10, includeLast false (n = 9) and a box from Left 4 to Right 8, k0 = 4 and k1 = 7.
  if (ms > 0) {
    k0 = lo - m0;
    k1 = hi - m0;
  } else {
    k0 = m0 - hi;
    k1 = m0 - lo;
  }
  k0 = std::max<std::int64_t>(k0, 0);
  k1 = std::min<std::int64_t>(k1, n);
  // The box misses the line, so all n + 1 steps count as skipped and a dash pattern still advances
  // by the whole line.
  if (k0 > k1) {
    skipped(n + 1);
    return;
  }
  // The counts passed to skipped plus the steps visited always add up to n + 1. In the example
  // above that is 4 + 4 + 2 = 10, which keeps dashes lined up across clipped segments.
  skipped(k0);
  // Error term after k0 steps: err stays in (0, 2 * major].
  std::int64_t t = major + 2 * k0 * minor;
  std::int64_t steps = (t - 1) / (2 * major);
  std::int64_t err = t - 2 * major * steps;
  std::int64_t mn = (xMajor ? y0 : x0) + (xMajor ? sy : sx) * steps;
  int mns = xMajor ? sy : sx;
  for (std::int64_t k = k0; k <= k1; ++k) {
    std::int64_t mj = m0 + k * ms;
    if (xMajor) f(static_cast<Integer>(mj), static_cast<Integer>(mn));
    else f(static_cast<Integer>(mn), static_cast<Integer>(mj));
    err += 2 * minor;
    if (err > 2 * major) {
      mn += mns;
      err -= 2 * major;
    }
  }
  skipped(n - k1);
}
// This is the same walk for callers that have no dash pattern to keep in step.
template <class F>
void WalkLine(Integer x0, Integer y0, Integer x1, Integer y1, bool includeLast, const TRect& box, F&& f) {
  WalkLine(x0, y0, x1, y1, includeLast, box, std::forward<F>(f), [](std::int64_t) {});
}

// Coverage of one operation: 1 fill, 2 pen gap, 3 pen.
class Mask {
 public:
  // Mark and MarkSpan keep the larger value. So pen (3) beats gap (2), which beats fill (1),
  // whatever order shapes are marked in, and overlapping stamps still touch a pixel once.
  explicit Mask(const TRect& box) : box_(box) {
    if (box_.Width() > 0 && box_.Height() > 0) m_.assign(static_cast<std::size_t>(box_.Width()) * box_.Height(), 0);
  }
  void Mark(Integer x, Integer y, Byte v) {
    if (x < box_.Left || x >= box_.Right || y < box_.Top || y >= box_.Bottom) return;
    Byte& b = m_[static_cast<std::size_t>(y - box_.Top) * box_.Width() + (x - box_.Left)];
    if (v > b) b = v;
  }
  void MarkSpan(Integer y, Integer x0, Integer x1, Byte v) {
    if (y < box_.Top || y >= box_.Bottom) return;
    x0 = std::max(x0, box_.Left);
    x1 = std::min(x1, box_.Right);
    Byte* row = &m_[static_cast<std::size_t>(y - box_.Top) * box_.Width()];
    for (Integer x = x0; x < x1; ++x) row[x - box_.Left] = std::max(row[x - box_.Left], v);
  }
  // At does no range check. Callers pass only points inside Box().
  Byte At(Integer x, Integer y) const { return m_[static_cast<std::size_t>(y - box_.Top) * box_.Width() + (x - box_.Left)]; }
  const TRect& Box() const { return box_; }

 private:
  TRect box_;
  std::vector<Byte> m_;
};

// The device box an operation needs, limited to what the clip lets through.
TRect ClipBox(const DcObj& dc, TRect want) {
  TPoint o = dc.Origin();
  TRect cb = dc.EffectiveClip().Bounds();
  cb.Left -= o.X;
  cb.Right -= o.X;
  cb.Top -= o.Y;
  cb.Bottom -= o.Y;
  return TRect{std::max(want.Left, cb.Left), std::max(want.Top, cb.Top), std::min(want.Right, cb.Right),
               std::min(want.Bottom, cb.Bottom)};
}

// Mask coordinates are device ones, so each surface x is moved back by the origin before the
// lookup. Pen and gap marks use the pen's mix mode; fill marks use rop2. A 0 mark and a
// transparent gap leave the pixel alone.
void Compose(const Target& t, const Mask& m, const PenInfo& pen, const BrushInk& ink, int rop2) {
  const TRect& b = m.Box();
  for (Integer y = b.Top; y < b.Bottom; ++y) {
    t.Span(y, b.Left, b.Right, [&](Integer a, Integer e, Integer sy) {
      std::uint32_t* row = t.Row(sy);
      for (Integer sx = a; sx < e; ++sx) {
        Byte v = m.At(sx - t.Origin().X, y);
        if (v == 3) {
          row[sx] = Rop2(pen.rop2, row[sx], pen.color);
        } else if (v == 2) {
          if (pen.opaqueGaps) row[sx] = Rop2(pen.rop2, row[sx], pen.gap);
        } else if (v == 1) {
          std::uint32_t c;
          if (ink.Sample(sx, sy, c)) row[sx] = Rop2(rop2, row[sx], c);
        }
      }
    });
  }
}

// Footprint offsets of a wide pen.
std::vector<TPoint> Footprint(Integer w, bool square) {
  std::vector<TPoint> f;
  Integer a = w / 2;
  // The offsets run from -a to w - 1 - a around a centre c. A round pen keeps those within radius
  // w / 2 (plus a little slack). For w = 3, c = 0 and r2 = 2.26, so all 9 pixels stay. For w = 4,
  // c = -0.5 and r2 = 4.01, so the four corners (4.5 each) drop out, leaving 12 pixels.
  double c = (w - 1 - 2.0 * a) / 2.0, r2 = (w / 2.0) * (w / 2.0) + 0.01;
  for (Integer j = -a; j <= w - 1 - a; ++j)
    for (Integer i = -a; i <= w - 1 - a; ++i)
      if (square || (i - c) * (i - c) + (j - c) * (j - c) <= r2) f.push_back(TPoint{i, j});
  return f;
}

// Every footprint pixel is marked as pen, centred on (x, y).
void Stamp(Mask& m, const std::vector<TPoint>& fp, Integer x, Integer y) {
  for (const TPoint& p : fp) m.Mark(x + p.X, y + p.Y, 3);
}

}  // namespace

// Rows of a shape with rounded corners inside box: pixels whose centres lie
// inside. ew x eh is the corner ellipse (the whole box for an ellipse).
std::vector<Region::Span> RoundShapeSpans(const TRect& box, Integer ew, Integer eh, Integer yLo, Integer yHi) {
  // Only rows in [yLo, yHi) inside the box are produced. The corner ellipse is clamped to the box,
  // and rows between the two corner bands span the whole width.
  std::vector<Region::Span> out;
  Integer w = box.Width(), h = box.Height();
  if (w <= 0 || h <= 0) return out;
  ew = std::min(ew, w);
  eh = std::min(eh, h);
  double rx = ew / 2.0, ry = eh / 2.0;
  for (Integer y = std::max(box.Top, yLo); y < std::min(box.Bottom, yHi); ++y) {
    double py = y + 0.5;
    double left = box.Left, right = box.Right;  // continuous extent of the row
    double cyTop = box.Top + ry, cyBot = box.Bottom - ry;
    double dy = 0;
    if (py < cyTop) dy = cyTop - py;
    else if (py > cyBot) dy = py - cyBot;
    // In a corner band, the row's extent is narrowed to the ellipse. For box {0,0,10,10} with ew =
    // eh = 10, row 0 has py = 0.5 and dy = 4.5, so half is about 2.18 and the row runs from 2.82
    // to 7.18, which gives pixels 3 to 6.
    if (dy > 0 && ry > 0 && rx > 0) {
      double t = 1.0 - (dy / ry) * (dy / ry);
      if (t < 0) continue;
      double half = rx * std::sqrt(t);
      left = box.Left + rx - half;
      right = box.Right - rx + half;
    }
    // Pixel x is inside when its centre x + 0.5 lies in [left, right].
    Integer x0 = static_cast<Integer>(std::ceil(left - 0.5 - 1e-9));
    Integer x1 = static_cast<Integer>(std::floor(right - 0.5 + 1e-9)) + 1;
    x0 = std::max(x0, box.Left);
    x1 = std::min(x1, box.Right);
    if (x0 < x1) out.push_back(Region::Span{y, x0, x1});
  }
  return out;
}

// Polygon interior by the top-left rule: pixel (x, y) is filled when the
// point (x, y) lies inside, left and top edges counting as inside.
std::vector<Region::Span> PolygonSpans(const std::vector<std::vector<TPoint>>& polys, int fillMode, Integer yLo,
                                      Integer yHi) {
  // Horizontal edges are dropped. Every other edge is stored top to bottom, with dir +1 if it runs
  // down and -1 if it runs up, and covers rows [y0, y1). Because of that half-open range, a vertex
  // that two edges share is crossed only once.
  struct Edge {
    std::int64_t x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  std::int64_t ymin = INT64_MAX, ymax = INT64_MIN;
  for (const auto& poly : polys) {
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const TPoint& a = poly[i];
      const TPoint& b = poly[(i + 1) % poly.size()];
      if (a.Y == b.Y) continue;
      if (a.Y < b.Y) edges.push_back(Edge{a.X, a.Y, b.X, b.Y, 1});
      else edges.push_back(Edge{b.X, b.Y, a.X, a.Y, -1});
      ymin = std::min<std::int64_t>(ymin, std::min(a.Y, b.Y));
      ymax = std::max<std::int64_t>(ymax, std::max(a.Y, b.Y));
    }
  }
  std::vector<Region::Span> out;
  if (edges.empty()) return out;
  struct Cross {
    std::int64_t x;  // ceil of the crossing
    int dir;
  };
  std::vector<Cross> xs;
  ymin = std::max<std::int64_t>(ymin, yLo);
  ymax = std::min<std::int64_t>(ymax, yHi);
  // Only rows in [yLo, yHi) that some edge covers are scanned.
  for (std::int64_t y = ymin; y < ymax; ++y) {
    xs.clear();
    for (const Edge& e : edges) {
      if (y < e.y0 || y >= e.y1) continue;
      // x = x0 + (y - y0) * (x1 - x0) / (y1 - y0), rounded up.
      std::int64_t num = (y - e.y0) * (e.x1 - e.x0), den = e.y1 - e.y0;
      // C++ division truncates toward zero. That already equals the ceiling when num is negative
      // (num = -3, den = 4 gives q = 0), and r > 0 fixes the positive case (num = 3, den = 4 gives
      // q = 1).
      std::int64_t q = num / den, r = num % den;
      if (r > 0) ++q;
      xs.push_back(Cross{e.x0 + q, e.dir});
    }
    std::sort(xs.begin(), xs.end(), [](const Cross& a, const Cross& b) { return a.x < b.x; });
    std::vector<std::pair<std::int64_t, std::int64_t>> runs;
    // Under WINDING, a run opens when the count leaves zero and closes when it comes back.
    // Crossings at 2(+1), 5(+1), 8(-1), 12(-1) give [2, 12), while ALTERNATE pairs them into [2,
    // 5) and [8, 12).
    if (fillMode == WINDING) {
      int wind = 0;
      for (std::size_t i = 0; i < xs.size(); ++i) {
        int before = wind;
        wind += xs[i].dir;
        if (before == 0 && wind != 0) runs.push_back({xs[i].x, xs[i].x});
        else if (before != 0 && wind == 0) runs.back().second = xs[i].x;
      }
    } else {
      for (std::size_t i = 0; i + 1 < xs.size(); i += 2) runs.push_back({xs[i].x, xs[i + 1].x});
    }
    // Merge touching runs so that the spans stay sorted and disjoint.
    std::int64_t lastEnd = INT64_MIN;
    // Empty runs are dropped. A run that starts where the previous one ended, as where two
    // polygons share an edge, is joined to it.
    for (auto& r : runs) {
      if (r.first >= r.second) continue;
      if (!out.empty() && out.back().y == y && r.first <= lastEnd) {
        out.back().x1 = static_cast<Integer>(std::max<std::int64_t>(out.back().x1, r.second));
      } else {
        out.push_back(Region::Span{static_cast<Integer>(y), static_cast<Integer>(r.first), static_cast<Integer>(r.second)});
      }
      lastEnd = out.back().x1;
    }
  }
  return out;
}

// A vector page gets the fill first; only if VectorFillRects returns false is it rasterised.
// Without useRop2 the fill is a plain copy that ignores the DC's mix mode.
void FillDeviceRect(DcObj& dc, const TRect& r, const BrushObj* brush, bool useRop2) {
  if (r.Left >= r.Right || r.Top >= r.Bottom) return;
  if (dc.vectors && VectorFillRects(dc, {r}, brush, useRop2 ? dc.st.rop2 : R2_COPYPEN)) return;
  Target t(dc, r);
  if (!t.Ok()) return;
  BrushInk ink = MakeBrushInk(dc, brush);
  int rop2 = useRop2 ? dc.st.rop2 : R2_COPYPEN;
  TRect a = t.DeviceArea();
  for (Integer y = std::max(r.Top, a.Top); y < std::min(r.Bottom, a.Bottom); ++y) PaintSpan(t, ink, rop2, y, r.Left, r.Right);
}

// This works like FillDeviceRect, over each rectangle of a region that is already in device units.
// The lock covers the region's bounds once for all of them.
void FillRegionDevice(DcObj& dc, const Region& rgn, const BrushObj* brush, bool useRop2) {
  if (rgn.Empty()) return;
  if (dc.vectors && VectorFillRects(dc, rgn.Rects(), brush, useRop2 ? dc.st.rop2 : R2_COPYPEN)) return;
  Target t(dc, rgn.Bounds());
  if (!t.Ok()) return;
  BrushInk ink = MakeBrushInk(dc, brush);
  int rop2 = useRop2 ? dc.st.rop2 : R2_COPYPEN;
  TRect a = t.DeviceArea();
  for (const TRect& r : rgn.Rects())
    for (Integer y = std::max(r.Top, a.Top); y < std::min(r.Bottom, a.Bottom); ++y) PaintSpan(t, ink, rop2, y, r.Left, r.Right);
}

// rop is a three-operand raster code. Its high nibble is the result where the pattern bit is 1 and
// its low nibble where it is 0, so the nibbles differ only when the pattern matters. 0x55 (invert)
// has equal nibbles and needs no brush; 0xF0 (pattern copy) does not.
void PatBltDevice(DcObj& dc, const TRect& r, Byte rop, const BrushObj* brush) {
  if (r.Left >= r.Right || r.Top >= r.Bottom) return;
  if (dc.vectors && VectorPatBlt(dc, r, rop, brush)) return;
  bool usesP = ((rop >> 4) & 0x0F) != (rop & 0x0F);
  BrushInk ink = MakeBrushInk(dc, brush);
  if (usesP && ink.hollow) return;  // a hollow brush paints nothing
  Target t(dc, r);
  if (!t.Ok()) return;
  // Transparent hatch gaps keep the destination.
  bool gaps = usesP && !ink.opaque && ink.brush && ink.brush->style == BS_HATCHED;
  std::vector<std::uint32_t> pat, src, keep;
  TRect area = t.DeviceArea();
  for (Integer y = std::max(r.Top, area.Top); y < std::min(r.Bottom, area.Bottom); ++y) {
    t.Span(y, r.Left, r.Right, [&](Integer a, Integer b, Integer sy) {
      std::uint32_t* row = t.Row(sy);
      Integer n = b - a;
      // There is no source, so src is all zeros. A pixel where Sample reports nothing gets pattern
      // 0 until the gap step restores it.
      pat.assign(static_cast<std::size_t>(n), ink.solid);
      src.assign(static_cast<std::size_t>(n), 0);
      if (usesP && !ink.IsSolid())
        for (Integer i = 0; i < n; ++i) {
          std::uint32_t c = 0;
          pat[static_cast<std::size_t>(i)] = ink.Sample(a + i, sy, c) ? c : 0;
        }
      if (gaps) keep.assign(row + a, row + b);
      Rop3Row(rop, row + a, src.data(), pat.data(), n);
      if (gaps)
        for (Integer i = 0; i < n; ++i) {
          std::uint32_t c;
          if (!ink.Sample(a + i, sy, c)) row[a + i] = keep[static_cast<std::size_t>(i)];
        }
    });
  }
}

}  // namespace gdi

using namespace gdi;

namespace {

// Clamped logical coordinates.
Integer C(int v) { return ClampCoord(v); }

// For example, a handle value of 6 selects GetSysColorBrush(5). Any other value must name a real
// brush, or the result is null.
std::shared_ptr<BrushObj> BrushArg(HBRUSH h) {
  // FillRect and friends accept a system colour index + 1 in place of a brush.
  std::uintptr_t v = reinterpret_cast<std::uintptr_t>(h);
  if (v >= 1 && v <= static_cast<std::uintptr_t>(SysColorCount)) {
    HBRUSH sys = GetSysColorBrush(static_cast<int>(v - 1));
    return LookupAs<BrushObj>(sys, ObjKind::Brush);
  }
  return LookupAs<BrushObj>(h, ObjKind::Brush);
}

// Pixels of the last point are never drawn, as for all thin lines.
void StrokeLine(const Target& t, const PenInfo& pen, Dasher& dash, TPoint a, TPoint b) {
  if (pen.null) return;
  // Solid horizontal and vertical one-pixel lines go as spans.
  if (pen.dashes.empty() && (a.Y == b.Y || a.X == b.X) && !(a.X == b.X && a.Y == b.Y)) {
    if (a.Y == b.Y) {
      // The run always starts at a and leaves out b. For a = (5, 2) and b = (1, 2), x0 = 2 and x1
      // = 6, so pixels 2 to 5 are drawn.
      Integer x0 = a.X < b.X ? a.X : b.X + 1, x1 = a.X < b.X ? b.X : a.X + 1;
      t.Span(a.Y, x0, x1, [&](Integer s0, Integer s1, Integer sy) {
        std::uint32_t* row = t.Row(sy);
        if (pen.rop2 == R2_COPYPEN) FillPixels(row + s0, s1 - s0, pen.color);
        else
          for (Integer x = s0; x < s1; ++x) row[x] = Rop2(pen.rop2, row[x], pen.color);
      });
    } else {
      Integer y0 = a.Y < b.Y ? a.Y : b.Y + 1, y1 = a.Y < b.Y ? b.Y : a.Y + 1;
      TRect area = t.DeviceArea();
      y0 = std::max(y0, area.Top);
      y1 = std::min(y1, area.Bottom);
      // With one clip rectangle only the column needs testing against the locked area; otherwise
      // each pixel goes through PlotPen's clip test.
      if (t.Simple()) {
        if (a.X < area.Left || a.X >= area.Right) return;
        Integer sx = a.X + t.Origin().X;
        for (Integer y = y0; y < y1; ++y) {
          std::uint32_t* px = t.Row(y + t.Origin().Y) + sx;
          *px = pen.rop2 == R2_COPYPEN ? pen.color : Rop2(pen.rop2, *px, pen.color);
        }
        return;
      }
      for (Integer y = y0; y < y1; ++y) PlotPen(t, pen, a.X, y, true);
    }
    return;
  }
  // The walk is limited to the locked area. The skipped counter advances the dash pattern over the
  // hidden steps so the visible dashes stay in place.
  WalkLine(
      a.X, a.Y, b.X, b.Y, false, t.DeviceArea(), [&](Integer x, Integer y) { PlotPen(t, pen, x, y, dash.Next()); },
      [&](std::int64_t k) { dash.Skip(k); });
}

// Bounds of points grown by a pen width.
TRect PointsBox(const std::vector<TPoint>& pts, Integer grow) {
  // The box is half-open and grown by grow on every side. An empty list would leave it inverted,
  // so callers return before that happens.
  TRect b{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const TPoint& p : pts) {
    b.Left = std::min(b.Left, p.X);
    b.Top = std::min(b.Top, p.Y);
    b.Right = std::max(b.Right, p.X + 1);
    b.Bottom = std::max(b.Bottom, p.Y + 1);
  }
  b.Left -= grow;
  b.Top -= grow;
  b.Right += grow;
  b.Bottom += grow;
  return b;
}

// Polylines in device points; closed ones come back to their start.
void DrawPolylines(DcObj& d, const std::vector<std::vector<TPoint>>& lines, bool closed) {
  // A vector page takes the lines first; rasterising happens only if VectorPolylines returns
  // false.
  if (d.vectors && VectorPolylines(d, lines, closed)) return;
  PenInfo pen = MakePen(d);
  if (pen.null) return;
  std::vector<TPoint> all;
  for (auto& l : lines) all.insert(all.end(), l.begin(), l.end());
  if (all.empty()) return;
  TRect box = PointsBox(all, pen.width);
  if (pen.width == 1) {
    Target t(d, box);
    if (!t.Ok()) return;
    for (auto& l : lines) {
      // Each polyline gets its own Dasher, so its pattern runs on across segments and starts again
      // for the next polyline.
      Dasher dash(pen.dashes);
      for (std::size_t i = 0; i + 1 < l.size(); ++i) StrokeLine(t, pen, dash, l[i], l[i + 1]);
      if (closed && l.size() > 1) StrokeLine(t, pen, dash, l.back(), l.front());
    }
    return;
  }
  // A wide pen is stamped into a mask, so overlapping stamps and joints mix each pixel only once.
  TRect mb = ClipBox(d, box);
  if (mb.Left >= mb.Right || mb.Top >= mb.Bottom) return;
  Mask m(mb);
  auto fp = Footprint(pen.width, pen.square);
  // Width 2 leaves segment end points out, as a thin line does. Wider pens include them, so their
  // joints and ends are filled.
  bool includeLast = pen.width > 2;
  // Centre points up to one pen width outside the mask are still visited, because their footprints
  // can reach into it.
  TRect grown{mb.Left - pen.width, mb.Top - pen.width, mb.Right + pen.width, mb.Bottom + pen.width};
  for (auto& l : lines) {
    auto seg = [&](TPoint a, TPoint b, bool last) {
      WalkLine(a.X, a.Y, b.X, b.Y, last, grown, [&](Integer x, Integer y) { Stamp(m, fp, x, y); });
    };
    // A single-point polyline makes a dot only for pens wider than two pixels.
    if (l.size() == 1 && includeLast) Stamp(m, fp, l[0].X, l[0].Y);
    for (std::size_t i = 0; i + 1 < l.size(); ++i) seg(l[i], l[i + 1], includeLast);
    if (closed && l.size() > 1) seg(l.back(), l.front(), includeLast);
  }
  Target t(d, mb);
  if (!t.Ok()) return;
  Compose(t, m, pen, BrushInk{}, R2_COPYPEN);
}

// Polygon fill and outline in device points.
void DrawPolygons(DcObj& d, const std::vector<std::vector<TPoint>>& polys) {
  if (d.vectors && VectorPolygons(d, polys)) return;
  PenInfo pen = MakePen(d);
  BrushInk ink = MakeBrushInk(d, d.st.brush.get());
  std::vector<TPoint> all;
  for (auto& p : polys) all.insert(all.end(), p.begin(), p.end());
  if (all.empty()) return;
  // A null pen adds no margin, so the box is just the points.
  TRect mb = ClipBox(d, PointsBox(all, pen.null ? 0 : pen.width));
  if (mb.Left >= mb.Right || mb.Top >= mb.Bottom) return;
  Mask m(mb);
  if (!ink.hollow)
    for (const auto& s : PolygonSpans(polys, d.st.polyFill, mb.Top, mb.Bottom)) m.MarkSpan(s.y, s.x0, s.x1, 1);
  TRect grown{mb.Left - pen.width, mb.Top - pen.width, mb.Right + pen.width, mb.Bottom + pen.width};
  if (!pen.null) {
    if (pen.width == 1) {
      for (auto& l : polys) {
        Dasher dash(pen.dashes);
        // The index wraps to 0, so the closing edge is walked too. One Dasher per polygon keeps
        // the pattern running around its corners.
        for (std::size_t i = 0; i < l.size(); ++i) {
          TPoint a = l[i], b = l[(i + 1) % l.size()];
          WalkLine(
              a.X, a.Y, b.X, b.Y, false, grown, [&](Integer x, Integer y) { m.Mark(x, y, dash.Next() ? 3 : 2); },
              [&](std::int64_t k) { dash.Skip(k); });
          // A one-point polygon draws nothing in the walk, because the end is excluded; this marks
          // the single point instead.
          if (l.size() == 1) m.Mark(a.X, a.Y, 3);
        }
      }
    } else {
      auto fp = Footprint(pen.width, pen.square);
      for (auto& l : polys)
        for (std::size_t i = 0; i < l.size(); ++i) {
          TPoint a = l[i], b = l[(i + 1) % l.size()];
          // Wide outlines include each end point, so the stamps close the corners.
          WalkLine(a.X, a.Y, b.X, b.Y, true, grown, [&](Integer x, Integer y) { Stamp(m, fp, x, y); });
        }
    }
  }
  Target t(d, mb);
  if (!t.Ok()) return;
  Compose(t, m, pen, ink, d.st.rop2);
}


// Ellipse and round rectangle: box in device units, corner size ew x eh.
void DrawRoundShape(DcObj& d, TRect box, Integer ew, Integer eh, bool ellipse) {
  if (d.vectors && VectorRoundShape(d, box, ew, eh, ellipse)) return;
  PenInfo pen = MakePen(d);
  BrushInk ink = MakeBrushInk(d, d.st.brush.get());
  if (box.Width() <= 0 || box.Height() <= 0) return;
  if (pen.null) {
    // Without a pen the fill stops one pixel short on the right and bottom.
    TRect fb{box.Left, box.Top, box.Right - 1, box.Bottom - 1};
    // An ellipse's corner size follows the shrunken box, so the curve fits the pixels that are
    // filled.
    if (ellipse) {
      ew = fb.Width();
      eh = fb.Height();
    }
    if (ink.hollow || fb.Width() <= 0 || fb.Height() <= 0) return;
    TRect mb = ClipBox(d, fb);
    if (mb.Left >= mb.Right || mb.Top >= mb.Bottom) return;
    Mask m(mb);
    for (const auto& s : RoundShapeSpans(fb, ew, eh, mb.Top, mb.Bottom)) m.MarkSpan(s.y, s.x0, s.x1, 1);
    Target t(d, mb);
    if (t.Ok()) Compose(t, m, pen, ink, d.st.rop2);
    return;
  }
  Integer w = pen.width;
  TRect path = box;
  // An inside-frame pen moves the path in by a = w / 2 at the top-left and w - 1 - a at the
  // bottom-right, so its stamps stay within box. w = 4 gives 2 and 1. A path that shrinks to
  // nothing falls back to box, and a round rectangle's corners shrink by w - 1.
  if (w > 1 && pen.insideFrame) {
    Integer a = w / 2;
    path = TRect{box.Left + a, box.Top + a, box.Right - (w - 1 - a), box.Bottom - (w - 1 - a)};
    if (path.Width() <= 0 || path.Height() <= 0) path = box;
    if (!ellipse) {
      ew = std::max(ew - (w - 1), 0);
      eh = std::max(eh - (w - 1), 0);
    }
  }
  if (ellipse) {
    ew = path.Width();
    eh = path.Height();
  }
  // Mask pixels are reachable up to one pen width outside the path.
  TRect outer{path.Left - w, path.Top - w, path.Right + w, path.Bottom + w};
  TRect mb = ClipBox(d, outer);
  if (mb.Left >= mb.Right || mb.Top >= mb.Bottom) return;
  Mask m(mb);
  // Rows that can matter: the mask's, grown by the pen and one row for the
  // outline test.
  Integer yLo = std::max(path.Top, mb.Top - w - 1), yHi = std::min(path.Bottom, mb.Bottom + w + 1);
  if (yLo >= yHi) return;
  auto spans = RoundShapeSpans(path, ew, eh, yLo, yHi);
  // Each row's [x0, x1) extent is stored. Rows without a span keep {0, 0}, which contains no x, so
  // they count as outside.
  std::vector<std::pair<Integer, Integer>> rows(static_cast<std::size_t>(yHi - yLo), {0, 0});
  for (const auto& s : spans) rows[static_cast<std::size_t>(s.y - yLo)] = {s.x0, s.x1};
  // Rows above or below the path are outside. Rows inside the path but outside the computed range
  // count as inside, so the range limit does not create false edges.
  auto inRow = [&](Integer y, Integer x) {
    if (y < path.Top || y >= path.Bottom) return false;
    if (y < yLo || y >= yHi) return true;  // beyond what is drawn: treat as inside
    auto& r = rows[static_cast<std::size_t>(y - yLo)];
    return x >= r.first && x < r.second;
  };
  auto fp = Footprint(w, pen.square);
  for (const auto& s : spans) {
    // Only columns whose stamp can reach the mask are walked.
    Integer xa = std::max(s.x0, mb.Left - w), xb = std::min(s.x1, mb.Right + w);
    for (Integer x = xa; x < xb; ++x) {
      // A pixel is on the outline when it ends its row or when the pixel above or below is not in
      // the shape. A wide pen stamps its footprint there, and the mask's maximum lets the stamp
      // win over fill marked nearby.
      bool edge = x == s.x0 || x == s.x1 - 1 || !inRow(s.y - 1, x) || !inRow(s.y + 1, x);
      if (edge) {
        if (w == 1) m.Mark(x, s.y, 3);
        else Stamp(m, fp, x, s.y);
      } else if (!ink.hollow) {
        m.Mark(x, s.y, 1);
      }
    }
  }
  Target t(d, mb);
  if (t.Ok()) Compose(t, m, pen, ink, d.st.rop2);
}

}  // namespace

// The position is stored clamped, in logical units, and mapped only when something is drawn.
BOOL MoveToEx(HDC dc, int x, int y, POINT* old) {
  auto d = GetDc(dc);
  if (!d) return FALSE;
  if (old) *old = d->st.pos;
  d->st.pos = TPoint{C(x), C(y)};
  // MoveToEx draws nothing, so the result of RecordCall is not needed here.
  RecordCall(*d, "MoveToEx", {x, y});
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* pos) {
  auto d = GetDc(dc);
  if (!d || !pos) return FALSE;
  *pos = d->st.pos;
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  auto d = GetDc(dc);
  if (!d) return FALSE;
  TPoint from = d->st.pos;
  // The position moves before the recording check, so a recording DC still tracks it.
  d->st.pos = TPoint{C(x), C(y)};
  if (RecordCall(*d, "LineTo", {x, y})) return TRUE;
  TPoint a = MapPoint(*d, from.X, from.Y), b = MapPoint(*d, C(x), C(y));
  if (d->vectors && VectorPolylines(*d, {{a, b}}, false)) return TRUE;
  PenInfo pen = MakePen(*d);
  if (pen.null) return TRUE;
  if (pen.width == 1) {
    // One segment cannot cross itself: straight onto the pixels.
    Target t(*d, TRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X) + 1, std::max(a.Y, b.Y) + 1});
    if (!t.Ok()) return TRUE;
    Dasher dash(pen.dashes);
    StrokeLine(t, pen, dash, a, b);
    return TRUE;
  }
  // Wider pens go through the mask path.
  DrawPolylines(*d, {{a, b}}, false);
  return TRUE;
}

namespace {
std::vector<TPoint> MapPoints(const DcObj& d, const POINT* pts, std::size_t n) {
  std::vector<TPoint> out;
  out.reserve(n);
  // Each point is clamped before it is mapped to device units.
  for (std::size_t i = 0; i < n; ++i) out.push_back(MapPoint(d, C(pts[i].X), C(pts[i].Y)));
  return out;
}
// The raw coordinates are flattened for the record, so {(1,2),(3,4)} gives {1, 2, 3, 4}.
std::vector<Integer> PointArgs(const POINT* pts, std::size_t n) {
  std::vector<Integer> a;
  for (std::size_t i = 0; i < n; ++i) {
    a.push_back(pts[i].X);
    a.push_back(pts[i].Y);
  }
  return a;
}
}  // namespace

BOOL Polyline(HDC dc, const POINT* points, int count) {
  auto d = GetDc(dc);
  // Fewer than two points fails, and nothing is recorded or drawn.
  if (!d || !points || count < 2) return FALSE;
  if (RecordCall(*d, "Polyline", PointArgs(points, static_cast<std::size_t>(count)))) return TRUE;
  DrawPolylines(*d, {MapPoints(*d, points, static_cast<std::size_t>(count))}, false);
  return TRUE;
}

BOOL PolylineTo(HDC dc, const POINT* points, DWORD count) {
  auto d = GetDc(dc);
  if (!d || !points || count < 1) return FALSE;
  // The line starts at the current position. That position then moves to the last point given,
  // before the recording check.
  std::vector<TPoint> pts{MapPoint(*d, d->st.pos.X, d->st.pos.Y)};
  auto more = MapPoints(*d, points, count);
  pts.insert(pts.end(), more.begin(), more.end());
  d->st.pos = TPoint{C(points[count - 1].X), C(points[count - 1].Y)};
  if (RecordCall(*d, "PolylineTo", PointArgs(points, count))) return TRUE;
  DrawPolylines(*d, {pts}, false);
  return TRUE;
}

BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines) {
  auto d = GetDc(dc);
  if (!d || !points || !counts || polylines == 0) return FALSE;
  std::vector<std::vector<TPoint>> lines;
  std::size_t k = 0;
  // Any polyline with fewer than two points fails the whole call before anything is recorded or
  // drawn. k ends up as the total number of points.
  for (DWORD i = 0; i < polylines; ++i) {
    if (counts[i] < 2) return FALSE;
    lines.push_back(MapPoints(*d, points + k, counts[i]));
    k += counts[i];
  }
  // The per-polyline counts are noted after the flattened points, so the record can be split up
  // again.
  if (RecordCall(*d, "PolyPolyline", PointArgs(points, k))) {
    MetaNoteCounts(*d, std::vector<Integer>(counts, counts + polylines));
    return TRUE;
  }
  DrawPolylines(*d, lines, false);
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  auto d = GetDc(dc);
  // A two-point polygon is accepted. It outlines as a line out and back.
  if (!d || !points || count < 2) return FALSE;
  if (RecordCall(*d, "Polygon", PointArgs(points, static_cast<std::size_t>(count)))) return TRUE;
  DrawPolygons(*d, {MapPoints(*d, points, static_cast<std::size_t>(count))});
  return TRUE;
}

BOOL PolyPolygon(HDC dc, const POINT* points, const int* counts, int polygons) {
  auto d = GetDc(dc);
  if (!d || !points || !counts || polygons < 1) return FALSE;
  std::vector<std::vector<TPoint>> polys;
  std::size_t k = 0;
  for (int i = 0; i < polygons; ++i) {
    if (counts[i] < 2) return FALSE;
    polys.push_back(MapPoints(*d, points + k, static_cast<std::size_t>(counts[i])));
    k += static_cast<std::size_t>(counts[i]);
  }
  // As in PolyPolyline, the counts are noted after the flattened points.
  if (RecordCall(*d, "PolyPolygon", PointArgs(points, k))) {
    MetaNoteCounts(*d, std::vector<Integer>(counts, counts + polygons));
    return TRUE;
  }
  DrawPolygons(*d, polys);
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  auto d = GetDc(dc);
  if (!d) return FALSE;
  if (RecordCall(*d, "Rectangle", {left, top, right, bottom})) return TRUE;
  TRect r = MapRect(*d, TRect{C(left), C(top), C(right), C(bottom)});
  // A rectangle that maps to zero or negative size draws nothing but still reports success.
  if (r.Width() <= 0 || r.Height() <= 0) return TRUE;
  if (d->vectors && VectorRectangle(*d, r)) return TRUE;
  PenInfo pen = MakePen(*d);
  const BrushObj* brush = d->st.brush.get();
  if (pen.null) {
    // Without a pen the fill stops one pixel short on the right and bottom, and it uses the DC's
    // mix mode.
    FillDeviceRect(*d, TRect{r.Left, r.Top, r.Right - 1, r.Bottom - 1}, brush, true);
    return TRUE;
  }
  Integer w = pen.width;
  TRect outer = r;
  // Unless an inside-frame pen is wider than one pixel, the frame is centred on the edge lines
  // r.Left and r.Right - 1. For w = 3 and r = {0,0,10,10}, outer is {-1,-1,11,11} and inner is
  // {2,2,8,8}; for w = 1, outer is r.
  if (!(pen.insideFrame && w > 1)) {
    Integer a = w / 2;
    outer = TRect{r.Left - a, r.Top - a, r.Right - 1 + (w - a), r.Bottom - 1 + (w - a)};
  }
  TRect inner{outer.Left + w, outer.Top + w, outer.Right - w, outer.Bottom - w};
  Target t(*d, outer);
  BrushInk ink = MakeBrushInk(*d, brush);
  if (!t.Ok()) return TRUE;
  TRect area = t.DeviceArea();
  // The brush fills only the inside of the frame, so frame pixels are mixed once, by the pen.
  if (inner.Width() > 0 && inner.Height() > 0)
    for (Integer y = std::max(inner.Top, area.Top); y < std::min(inner.Bottom, area.Bottom); ++y)
      PaintSpan(t, ink, d->st.rop2, y, inner.Left, inner.Right);
  // A solid frame is four bands that do not overlap: full-width top and bottom bands, and the
  // sides between them. A rectangle with no inside is one band.
  if (pen.dashes.empty()) {
    auto band = [&](Integer y0, Integer y1, Integer x0, Integer x1) {
      for (Integer y = std::max(y0, area.Top); y < std::min(y1, area.Bottom); ++y)
        t.Span(y, x0, x1, [&](Integer a, Integer b, Integer sy) {
          std::uint32_t* row = t.Row(sy);
          for (Integer x = a; x < b; ++x) row[x] = Rop2(pen.rop2, row[x], pen.color);
        });
    };
    if (inner.Width() <= 0 || inner.Height() <= 0) {
      band(outer.Top, outer.Bottom, outer.Left, outer.Right);
    } else {
      band(outer.Top, inner.Top, outer.Left, outer.Right);
      band(inner.Bottom, outer.Bottom, outer.Left, outer.Right);
      band(inner.Top, inner.Bottom, outer.Left, inner.Left);
      band(inner.Top, inner.Bottom, inner.Right, outer.Right);
    }
    return TRUE;
  }
  // A styled one-pixel frame runs clockwise from the top-left corner.
  Dasher dash(pen.dashes);
  // MakePen gives dashes only to one-pixel pens, so here outer equals r and L..R and T..B are the
  // frame's own pixel rows and columns.
  Integer L = outer.Left, T = outer.Top, R = outer.Right - 1, B = outer.Bottom - 1;
  // Each side visits only its visible pixels; the pattern skips the rest.
  auto side = [&](Integer x0, Integer y0, Integer x1, Integer y1, bool last) {
    WalkLine(
        x0, y0, x1, y1, last, area, [&](Integer x, Integer y) { PlotPen(t, pen, x, y, dash.Next()); },
        [&](std::int64_t k) { dash.Skip(k); });
  };
  // A frame one pixel thick is a single line with its end included.
  if (L == R || T == B) {
    side(L, T, R, B, true);
    return TRUE;
  }
  // Each side leaves out its end point, which is where the next side starts. So every corner is
  // drawn exactly once and the dash pattern runs on around it.
  side(L, T, R, T, false);
  side(R, T, R, B, false);
  side(R, B, L, B, false);
  side(L, B, L, T, false);
  return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  auto d = GetDc(dc);
  if (!d) return FALSE;
  if (RecordCall(*d, "Ellipse", {left, top, right, bottom})) return TRUE;
  TRect r = MapRect(*d, TRect{C(left), C(top), C(right), C(bottom)});
  // An ellipse is a round shape whose corner ellipse is the whole box.
  DrawRoundShape(*d, r, r.Width(), r.Height(), true);
  return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
  auto d = GetDc(dc);
  if (!d) return FALSE;
  if (RecordCall(*d, "RoundRect", {left, top, right, bottom, width, height})) return TRUE;
  TRect r = MapRect(*d, TRect{C(left), C(top), C(right), C(bottom)});
  // The corner size is mapped as a rectangle from the origin, so it scales with the mapping mode
  // like the box.
  TRect e = MapRect(*d, TRect{0, 0, C(width), C(height)});
  DrawRoundShape(*d, r, e.Width(), e.Height(), false);
  return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  auto d = GetDc(dc);
  // The brush may be a system colour index + 1. It is looked up before the DC check, and any null
  // makes the call fail with 0.
  auto b = BrushArg(brush);
  if (!d || !rect || !b) return 0;
  if (RecordCall(*d, "FillRect", {rect->Left, rect->Top, rect->Right, rect->Bottom})) {
    MetaNoteBrush(*d, b.get());
    return 1;
  }
  // FillRect copies the brush and ignores the DC's mix mode.
  FillDeviceRect(*d, MapRect(*d, *rect), b.get(), false);
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  auto d = GetDc(dc);
  auto b = BrushArg(brush);
  if (!d || !rect || !b) return 0;
  if (RecordCall(*d, "FrameRect", {rect->Left, rect->Top, rect->Right, rect->Bottom})) {
    MetaNoteBrush(*d, b.get());
    return 1;
  }
  TRect r = MapRect(*d, *rect);
  if (r.Width() <= 0 || r.Height() <= 0) return 1;
  // One-pixel sides in device units; sides never overlap.
  FillDeviceRect(*d, TRect{r.Left, r.Top, r.Right, r.Top + 1}, b.get(), false);
  if (r.Height() > 1) FillDeviceRect(*d, TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, b.get(), false);
  if (r.Height() > 2) {
    FillDeviceRect(*d, TRect{r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, b.get(), false);
    if (r.Width() > 1) FillDeviceRect(*d, TRect{r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}, b.get(), false);
  }
  return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
  auto d = GetDc(dc);
  if (!d || !rect) return FALSE;
  if (RecordCall(*d, "InvertRect", {rect->Left, rect->Top, rect->Right, rect->Bottom})) return TRUE;
  // 0x55 inverts the destination and uses no pattern, so no brush is needed.
  PatBltDevice(*d, MapRect(*d, *rect), 0x55, nullptr);
  return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  auto d = GetDc(dc);
  if (!d || !rect) return FALSE;
  if (RecordCall(*d, "DrawFocusRect", {rect->Left, rect->Top, rect->Right, rect->Bottom})) return TRUE;
  TRect r = MapRect(*d, *rect);
  if (r.Width() <= 0 || r.Height() <= 0) return TRUE;
  // An XOR of every other pixel of the one-pixel frame (a checkerboard
  // pattern aligned to the device), so drawing it twice restores the pixels.
  Target t(*d, r);
  if (!t.Ok()) return TRUE;
  std::uint32_t white = d->Mono() ? 0xFFFFFF : 0xFFFFFF;
  auto flip = [&](Integer x, Integer y) {
    // Only pixels with an even x + y in device coordinates are flipped.
    if (((x + y) & 1) != 0) return;
    if (!t.Visible(x, y)) return;
    Integer sx = x + t.Origin().X, sy = y + t.Origin().Y;
    t.Row(sy)[sx] ^= white;
  };
  TRect area = t.DeviceArea();
  // The top and bottom rows are flipped across the whole width. The side loop skips those rows,
  // and the != tests stop a single row or column from being flipped twice.
  for (Integer x = std::max(r.Left, area.Left); x < std::min(r.Right, area.Right); ++x) {
    flip(x, r.Top);
    if (r.Bottom - 1 != r.Top) flip(x, r.Bottom - 1);
  }
  for (Integer y = std::max(r.Top + 1, area.Top); y < std::min(r.Bottom - 1, area.Bottom); ++y) {
    flip(r.Left, y);
    if (r.Right - 1 != r.Left) flip(r.Right - 1, y);
  }
  return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  auto d = GetDc(dc);
  if (!d) return CLR_INVALID;
  // A recording DC echoes the requested colour, masked to 24 bits.
  if (RecordCall(*d, "SetPixel", {x, y, static_cast<Integer>(color)})) return color & 0xFFFFFF;
  TPoint p = MapPoint(*d, C(x), C(y));
  if (d->vectors) {
    // A pixel of its own colour, whatever the mix mode: a one-pixel square.
    const TPoint o = d->Origin();
    // Outside the clip nothing is drawn and CLR_INVALID comes back.
    if (!d->EffectiveClip().Contains(p.X + o.X, p.Y + o.Y)) return CLR_INVALID;
    // This brush lives only for this call, which is as long as VectorFillRects is given it.
    BrushObj ink;
    ink.color = color & 0xFFFFFF;
    VectorFillRects(*d, {TRect{p.X, p.Y, p.X + 1, p.Y + 1}}, &ink, R2_COPYPEN);
    // The return value is the colour the surface would store, after any palette match, converted
    // back to a COLORREF.
    return SwapRB(PenPixel(*d, color));
  }
  Target t(*d, TRect{p.X, p.Y, p.X + 1, p.Y + 1});
  if (!t.Visible(p.X, p.Y)) return CLR_INVALID;
  // SetPixel writes the colour directly, whatever the DC's mix mode.
  std::uint32_t px = PenPixel(*d, color);
  t.Row(p.Y + t.Origin().Y)[p.X + t.Origin().X] = px;
  return SwapRB(px);
}

// Success is any result other than CLR_INVALID.
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }

// GetPixel is not recorded. Points outside the clip or with no surface give CLR_INVALID.
COLORREF GetPixel(HDC dc, int x, int y) {
  auto d = GetDc(dc);
  if (!d) return CLR_INVALID;
  TPoint p = MapPoint(*d, C(x), C(y));
  TSurfaceData* s = d->Surface();
  TPoint o = d->Origin();
  Integer sx = p.X + o.X, sy = p.Y + o.Y;
  if (!s || !d->EffectiveClip().Contains(sx, sy)) return CLR_INVALID;
  // On a vector page, this one pixel is rendered into the surface first so the read sees what was
  // drawn.
  if (d->vectors) d->vectors->Render(TRect{sx, sy, sx + 1, sy + 1});
  std::uint32_t v = 0;
  ReadRow(*s, sy, sx, 1, &v);
  return SwapRB(v);
}

BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type) {
  auto d = GetDc(dc);
  // Any fill type other than the two known ones fails.
  if (!d || (type != FLOODFILLBORDER && type != FLOODFILLSURFACE)) return FALSE;
  if (RecordCall(*d, "ExtFloodFill", {x, y, static_cast<Integer>(color), static_cast<Integer>(type)})) return TRUE;
  TPoint p = MapPoint(*d, C(x), C(y));
  const Region& clip = d->EffectiveClip();
  TPoint o = d->Origin();
  TRect cb = clip.Bounds();
  // The lock spans the whole clip, because the fill can spread anywhere inside it.
  Target t(*d, TRect{cb.Left - o.X, cb.Top - o.Y, cb.Right - o.X, cb.Bottom - o.Y});
  Integer sx = p.X + o.X, sy = p.Y + o.Y;
  if (!t.Ok() || !clip.Contains(sx, sy)) return FALSE;
  // On a palette surface the key colour is matched to its palette entry, so the comparison is made
  // in surface pixels.
  std::uint32_t key = PenPixel(*d, color);
  auto fillable = [&](Integer px, Integer py) {
    std::uint32_t v = t.Row(py)[px] & 0xFFFFFF;
    // FLOODFILLBORDER fills every pixel that is not the key colour; FLOODFILLSURFACE fills only
    // pixels that are the key colour. Both read the top-byte-free pixel.
    return type == FLOODFILLBORDER ? v != key : v == key;
  };
  // A seed outside the region to fill returns FALSE without painting.
  if (!fillable(sx, sy)) return FALSE;
  BrushInk ink = MakeBrushInk(*d, d->st.brush.get());
  const TRect& a = t.Area();
  std::vector<Byte> done(static_cast<std::size_t>(a.Width()) * a.Height(), 0);
  // done has one byte per locked pixel, in surface coordinates, to mark pixels already taken.
  auto seen = [&](Integer px, Integer py) -> Byte& {
    return done[static_cast<std::size_t>(py - a.Top) * a.Width() + (px - a.Left)];
  };
  auto ok = [&](Integer px, Integer py) {
    return px >= a.Left && px < a.Right && py >= a.Top && py < a.Bottom && !seen(px, py) && clip.Contains(px, py) &&
           fillable(px, py);
  };
  std::vector<TPoint> stack{TPoint{sx, sy}};
  TRect filled{sx, sy, sx + 1, sy + 1};
  // Each popped seed grows left and right into a run. The run is marked seen, and one new seed is
  // pushed for each stretch of fillable pixels directly above or below it. The run is painted only
  // after that.
  while (!stack.empty()) {
    TPoint q = stack.back();
    stack.pop_back();
    if (!ok(q.X, q.Y)) continue;
    Integer l = q.X, r = q.X;
    while (ok(l - 1, q.Y)) --l;
    while (ok(r + 1, q.Y)) ++r;
    // Painted pixels are always marked seen before their colour changes, so the fill never
    // re-tests a pixel it has painted.
    for (Integer px = l; px <= r; ++px) seen(px, q.Y) = 1;
    filled = TRect{std::min(filled.Left, l), std::min(filled.Top, q.Y), std::max(filled.Right, r + 1),
                   std::max(filled.Bottom, q.Y + 1)};
    for (Integer ny : {q.Y - 1, q.Y + 1}) {
      if (ny < a.Top || ny >= a.Bottom) continue;
      bool run = false;
      for (Integer px = l; px <= r; ++px) {
        bool can = ok(px, ny);
        if (can && !run) stack.push_back(TPoint{px, ny});
        run = can;
      }
    }
    std::uint32_t* row = t.Row(q.Y);
    for (Integer px = l; px <= r; ++px) {
      std::uint32_t c;
      if (ink.Sample(px, q.Y, c)) row[px] = Rop2(d->st.rop2, row[px], c);
    }
  }
  // On a vector page only the bounding box of the filled runs goes back as a picture.
  t.KeepOnly(filled);
  return TRUE;
}

// FloodFill is the border form of ExtFloodFill.
BOOL FloodFill(HDC dc, int x, int y, COLORREF color) { return ExtFloodFill(dc, x, y, color, FLOODFILLBORDER); }

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  auto d = GetDc(dc);
  if (!d) return FALSE;
  if (RecordCall(*d, "PatBlt", {x, y, width, height, static_cast<Integer>(rop)})) return TRUE;
  // The raster code is taken from bits 16 to 23 of rop.
  Byte code = static_cast<Byte>((rop >> 16) & 0xFF);
  // The source must not take part.
  if (((code >> 2) & 0x33) != (code & 0x33)) return FALSE;
  TRect r = MapRect(*d, TRect{C(x), C(y), C(static_cast<std::int64_t>(x) + width), C(static_cast<std::int64_t>(y) + height)});
  PatBltDevice(*d, r, code, d->st.brush.get());
  return TRUE;
}

namespace {
// Logical region to device units.
Region MapRegion(const DcObj& d, const Region& rgn) {
  // In MM_TEXT without right-to-left layout, logical to device is a pure shift of viewport origin
  // minus window origin. Any other mapping maps each rectangle and joins them again.
  if (d.st.mapMode == MM_TEXT && !(d.st.layout & LAYOUT_RTL)) {
    Region r = rgn;
    r.Offset(d.st.vpOrg.X - d.st.winOrg.X, d.st.vpOrg.Y - d.st.winOrg.Y);
    return r;
  }
  Region out;
  for (const TRect& q : rgn.Rects()) out = Region::Combine(out, Region(MapRect(d, q)), RGN_OR);
  return out;
}
}  // namespace

BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush) {
  auto d = GetDc(dc);
  auto r = LookupAs<RegionObj>(rgn, ObjKind::Region);
  auto b = BrushArg(brush);
  if (!d || !r || !b) return FALSE;
  TRect bb = r->rgn.Bounds();
  // Only the region's bounding box goes into the record; the brush is noted beside it.
  if (RecordCall(*d, "FillRgn", {bb.Left, bb.Top, bb.Right, bb.Bottom})) {
    MetaNoteBrush(*d, b.get());
    return TRUE;
  }
  // Unlike FillRect, FillRgn uses the DC's mix mode.
  FillRegionDevice(*d, MapRegion(*d, r->rgn), b.get(), true);
  return TRUE;
}

BOOL PaintRgn(HDC dc, HRGN rgn) {
  auto d = GetDc(dc);
  if (!d) return FALSE;
  // PaintRgn is FillRgn with the DC's selected brush, passed by its handle.
  return FillRgn(dc, rgn, ToHandle<HBRUSH>(d->st.brush->handle));
}

BOOL InvertRgn(HDC dc, HRGN rgn) {
  auto d = GetDc(dc);
  auto r = LookupAs<RegionObj>(rgn, ObjKind::Region);
  if (!d || !r) return FALSE;
  TRect bb = r->rgn.Bounds();
  if (RecordCall(*d, "InvertRgn", {bb.Left, bb.Top, bb.Right, bb.Bottom})) return TRUE;
  Region mapped = MapRegion(*d, r->rgn);
  // Each mapped rectangle is inverted on its own.
  for (const TRect& q : mapped.Rects()) PatBltDevice(*d, q, 0x55, nullptr);
  return TRUE;
}

BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int width, int height) {
  auto d = GetDc(dc);
  auto r = LookupAs<RegionObj>(rgn, ObjKind::Region);
  auto b = BrushArg(brush);
  if (!d || !r || !b || width < 0 || height < 0) return FALSE;
  TRect bb = r->rgn.Bounds();
  if (RecordCall(*d, "FrameRgn", {bb.Left, bb.Top, bb.Right, bb.Bottom, width, height})) {
    MetaNoteBrush(*d, b.get());
    return TRUE;
  }
  // The frame is the region less the region shrunk by width x height.
  const Region& src = r->rgn;
  // The inner part is the region intersected with its copies moved by ±width across and ±height
  // down. A rectangle {0,0,10,10} with width 2 and height 1 gives inner {2,1,8,9}, and the frame
  // is what lies between them. Width and height of 0 leave no frame.
  Region inner = src;
  for (auto [dx, dy] : {std::pair{width, 0}, std::pair{-width, 0}, std::pair{0, height}, std::pair{0, -height}}) {
    Region s = src;
    s.Offset(dx, dy);
    inner = Region::Combine(inner, s, RGN_AND);
  }
  // The frame is formed in logical units and only then mapped, and it is filled through the DC's
  // mix mode.
  FillRegionDevice(*d, MapRegion(*d, Region::Combine(src, inner, RGN_DIFF)), b.get(), true);
  return TRUE;
}
