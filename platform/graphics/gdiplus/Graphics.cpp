// Graphics objects over device contexts: shapes, paths and images.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics/gdi/GdiCairo.h"
#include "platform/graphics/gdi/GdiDevice.h"
#include "platform/graphics/gdiplus/GpObjects.h"

namespace gdiplus {

namespace {

constexpr double kCoordLimit = 134217728.0;  // 2^27, as GDI clamps coordinates

double ClampCoord(double v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }

// False when any value is NaN or infinite; the public calls then fail through Check.
bool Finite(std::initializer_list<REAL> values) {
  for (REAL v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Only AntiAlias, HighQuality and AntiAlias8x8 turn on grey antialiasing; every other mode,
// Default included, draws aliased.
void ApplySmoothing(cairo_t* cr, SmoothingMode mode) {
  bool smooth = mode == SmoothingModeAntiAlias || mode == SmoothingModeHighQuality || mode == SmoothingModeAntiAlias8x8;
  cairo_set_antialias(cr, smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
}

// Strokes what Emit put in the current path with a pen. A pen thinner than
// a pixel draws one pixel wide, as GDI+ does.
void StrokeWith(cairo_t* cr, const PenObj& pen) {
  // The stroke consumes the current path. Joins are bevelled where a miter would exceed 10 line
  // widths, and butt caps stop each line at its end points.
  SetSource(cr, pen.color);
  cairo_set_line_width(cr, std::max<double>(pen.width, 1.0));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr, 10);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_stroke(cr);
}

// Cairo keeps its own reference to the source, so the pattern is released at once; a brush with no
// pattern fills nothing.
void FillWith(cairo_t* cr, const GpBrush* brush) {
  cairo_pattern_t* p = BrushPattern(brush);
  if (!p) return;
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
  cairo_fill(cr);
}

// A recording DC logs the call and draws nothing, yet the call answers Ok, as it does for a path
// with no bounds. The box grows by 6 widths because a miter, limited to 10 widths, reaches at most
// 5 widths past its vertex: a 2-pixel pen widens it by 12.
GpStatus StrokePath(GraphicsObj& g, const PenObj& pen, const PathData& path, const char* call,
                    std::initializer_list<double> args) {
  if (Record(g, call, args, pen.color)) return GpStatus::Ok;
  double x0, y0, x1, y1;
  if (!path.Bounds(x0, y0, x1, y1)) return GpStatus::Ok;
  double grow = std::max<double>(pen.width, 1.0) * 6;  // miters included
  Canvas c(g, x0 - grow, y0 - grow, x1 + grow, y1 + grow);
  if (!c.Cr()) return GpStatus::Ok;
  path.Emit(c.Cr());
  StrokeWith(c.Cr(), pen);
  return GpStatus::Ok;
}

// A fill reaches no further than its outline, so the bounds widen by one pixel only.
GpStatus FillPathData(GraphicsObj& g, const GpBrush* brush, const PathData& path, const char* call,
                      std::initializer_list<double> args) {
  if (Record(g, call, args, BrushColor(brush))) return GpStatus::Ok;
  double x0, y0, x1, y1;
  if (!path.Bounds(x0, y0, x1, y1)) return GpStatus::Ok;
  Canvas c(g, x0 - 1, y0 - 1, x1 + 1, y1 + 1);
  if (!c.Cr()) return GpStatus::Ok;
  path.Emit(c.Cr());
  FillWith(c.Cr(), brush);
  return GpStatus::Ok;
}

// The pixels of an image with the colour key applied (alpha 0 inside the
// key's range), premultiplied.
std::vector<std::uint32_t> KeyedPixels(const ImageObj& image, const ImageAttributesObj* attributes) {
  // The copy leaves the image's own pixels alone. Alpha-0 pixels are skipped, which also avoids
  // dividing by zero; otherwise each colour byte is unpremultiplied (at alpha 128, a stored 64
  // reads as 127) and compared with the key's bytes, and a pixel with all three inside becomes
  // fully transparent.
  std::vector<std::uint32_t> px = image.pixels;
  if (!attributes || !attributes->keyed) return px;
  ARGB lo = attributes->low, hi = attributes->high;
  for (std::uint32_t& p : px) {
    std::uint32_t a = p >> 24;
    if (!a) continue;
    bool inside = true;
    for (int shift = 0; shift < 24 && inside; shift += 8) {
      std::uint32_t v = ((p >> shift) & 0xFF) * 255 / a;  // unpremultiplied
      inside = v >= ((lo >> shift) & 0xFF) && v <= ((hi >> shift) & 0xFF);
    }
    if (inside) p = 0;
  }
  return px;
}

// Logging comes first, so a recorded call is logged even when it would draw nothing. A negative
// destination width or height mirrors the image through the scale; min and max put the canvas box
// in order.
GpStatus DrawImageArea(GraphicsObj& g, const ImageObj& image, double dx, double dy, double dw, double dh, double sx,
                       double sy, double sw, double sh, const ImageAttributesObj* attributes, const char* call) {
  if (Record(g, call, {dx, dy, dw, dh, sx, sy, sw, sh}, 0)) return GpStatus::Ok;
  if (dw == 0 || dh == 0 || sw <= 0 || sh <= 0 || image.width <= 0 || image.height <= 0) return GpStatus::Ok;
  Canvas c(g, std::min(dx, dx + dw), std::min(dy, dy + dh), std::max(dx, dx + dw), std::max(dy, dy + dh), true);
  cairo_t* cr = c.Cr();
  if (!cr) return GpStatus::Ok;
  std::vector<std::uint32_t> px = KeyedPixels(image, attributes);
  // The surface wraps px's memory without copying it, with rows of width × 4 bytes.
  cairo_surface_t* src = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(px.data()),
                                                             CAIRO_FORMAT_ARGB32, image.width, image.height,
                                                             image.width * 4);
  // The clip keeps drawing inside the destination; translate and scale then map source point s to
  // dx + (s − sx) × dw / sw, so with sx = 10, sw = 20 and dw = 40, source column 15 lands at dx +
  // 10.
  cairo_new_path(cr);
  cairo_rectangle(cr, dx, dy, dw, dh);
  cairo_clip(cr);
  cairo_translate(cr, dx, dy);
  cairo_scale(cr, dw / sw, dh / sh);
  cairo_set_source_surface(cr, src, -sx, -sy);
  cairo_pattern_t* pat = cairo_get_source(cr);
  // At 1:1 size with whole-pixel offsets each source pixel lands on one device pixel, so
  // nearest-neighbour copies exactly; anything else is filtered.
  bool exact = dw == sw && dh == sh && dx == std::floor(dx) && dy == std::floor(dy) && sx == std::floor(sx) &&
               sy == std::floor(sy);
  cairo_pattern_set_filter(pat, exact ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  // Padding repeats the edge pixels beyond the image, so filtering near the source rectangle's
  // edges samples no transparent border.
  cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_surface_destroy(src);
  return GpStatus::Ok;
}

}  // namespace

// Holds the device canvas for the Canvas's lifetime; ~Canvas destroys cr_ in its body, before
// impl_ and the canvas it draws on go.
struct Canvas::Impl {
  std::unique_ptr<gdi::DeviceCanvas> canvas;
};

Canvas::Canvas(const GraphicsObj& g, double x0, double y0, double x1, double y1, bool pixelCorners)
    : impl_(std::make_unique<Impl>()) {
  // The world box moves by the origin into device pixels, is clamped, widened by two pixels on
  // each side and rounded outward: with origin.X = 100, x0 = 3.4 and x1 = 10.6, the box runs from
  // floor(101.4) = 101 to ceil(112.6) = 113.
  TRect bounds{static_cast<Integer>(std::floor(ClampCoord(x0 + g.origin.X) - 2)),
               static_cast<Integer>(std::floor(ClampCoord(y0 + g.origin.Y) - 2)),
               static_cast<Integer>(std::ceil(ClampCoord(x1 + g.origin.X) + 2)),
               static_cast<Integer>(std::ceil(ClampCoord(y1 + g.origin.Y) + 2))};
  impl_->canvas = std::make_unique<gdi::DeviceCanvas>(g.dc, bounds);
  cr_ = gdi::CreateCairoContext(*impl_->canvas);
  // With no context, Cr() stays null and every drawing helper here returns Ok without drawing.
  if (!cr_) return;
  // GDI+ puts pixel centres on whole coordinates, Cairo puts corners there.
  double shift = pixelCorners ? 0.0 : 0.5;
  // World (0, 0) then falls at the origin plus 0.5, the centre of that pixel; image drawing asks
  // for corners and gets no half-pixel shift.
  cairo_translate(cr_, g.origin.X + shift, g.origin.Y + shift);
  ApplySmoothing(cr_, g.smoothing);
}

Canvas::~Canvas() {
  if (cr_) cairo_destroy(cr_);
}

bool Record(const GraphicsObj& g, const char* call, std::initializer_list<double> args, ARGB color,
            const String& text) {
  std::vector<Integer> values;
  // Each coordinate is clamped and rounded to the nearest integer, so 12.5 logs as 13; the colour
  // follows as the last value.
  for (double v : args) values.push_back(static_cast<Integer>(std::lround(ClampCoord(v))));
  values.push_back(static_cast<Integer>(color));
  return gdi::RecordDcCall(g.dc, call, std::move(values), text);
}

}  // namespace gdiplus

using namespace gdiplus;

GpStatus GdipCreateFromHDC(HDC dc, GpGraphics** graphics) {
  std::lock_guard lock(ApiLock());
  // Only display and memory DCs are accepted. The origin is taken at this moment, so later mapping
  // changes on the DC are not seen by this graphics.
  DWORD type = GetObjectType(dc);
  GpStatus st = Check(graphics && (type == OBJ_DC || type == OBJ_MEMDC));
  if (st != GpStatus::Ok) return st;
  auto* g = new GraphicsObj;
  g->dc = dc;
  POINT o{0, 0};
  LPtoDP(dc, &o, 1);
  g->origin = o;
  Register(g, Kind::Graphics);
  *graphics = g;
  return GpStatus::Ok;
}

GpStatus GdipDeleteGraphics(GpGraphics* graphics) { return DeleteHandle<GraphicsObj>(graphics, Kind::Graphics); }

GpStatus GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(graphics, Kind::Graphics) && mode >= SmoothingModeDefault &&
                      mode <= SmoothingModeAntiAlias8x8);
  if (st == GpStatus::Ok) static_cast<GraphicsObj*>(graphics)->smoothing = mode;
  return st;
}

GpStatus GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint hint) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(graphics, Kind::Graphics) && hint >= TextRenderingHintSystemDefault &&
                      hint <= TextRenderingHintClearTypeGridFit);
  if (st == GpStatus::Ok) static_cast<GraphicsObj*>(graphics)->textHint = hint;
  return st;
}

// A path logs only its point count.
GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(graphics, Kind::Graphics) && IsKind(pen, Kind::Pen) && IsKind(path, Kind::Path));
  if (st != GpStatus::Ok) return st;
  const PathData& p = static_cast<PathObj*>(path)->data;
  return StrokePath(*static_cast<GraphicsObj*>(graphics), *static_cast<PenObj*>(pen), p, "GdipDrawPath",
                    {static_cast<double>(p.points.size())});
}

GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(graphics, Kind::Graphics) && IsBrush(brush) && IsKind(path, Kind::Path));
  if (st != GpStatus::Ok) return st;
  const PathData& p = static_cast<PathObj*>(path)->data;
  return FillPathData(*static_cast<GraphicsObj*>(graphics), brush, p, "GdipFillPath",
                      {static_cast<double>(p.points.size())});
}

// A non-positive width or height leaves the path empty: the call is still logged on a recording DC
// but draws nothing.
GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(graphics, Kind::Graphics) && IsBrush(brush) && Finite({x, y, width, height}));
  if (st != GpStatus::Ok) return st;
  PathData p;
  if (width > 0 && height > 0) p.AddRectangle(x, y, width, height);
  return FillPathData(*static_cast<GraphicsObj*>(graphics), brush, p, "GdipFillRectangle", {x, y, width, height});
}

GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(graphics, Kind::Graphics) && IsKind(pen, Kind::Pen) && Finite({x, y, width, height}));
  if (st != GpStatus::Ok) return st;
  PathData p;
  // Unlike the fill, a zero width or height is still added to the path; only a negative size
  // leaves it empty.
  if (width >= 0 && height >= 0) p.AddRectangle(x, y, width, height);
  return StrokePath(*static_cast<GraphicsObj*>(graphics), *static_cast<PenObj*>(pen), p, "GdipDrawRectangle",
                    {x, y, width, height});
}

GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(graphics, Kind::Graphics) && IsBrush(brush) && Finite({x, y, width, height}));
  if (st != GpStatus::Ok) return st;
  PathData p;
  if (width > 0 && height > 0) p.AddEllipse(x, y, width, height);
  return FillPathData(*static_cast<GraphicsObj*>(graphics), brush, p, "GdipFillEllipse", {x, y, width, height});
}

GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(graphics, Kind::Graphics) && IsKind(pen, Kind::Pen) && Finite({x, y, width, height}));
  if (st != GpStatus::Ok) return st;
  PathData p;
  if (width > 0 && height > 0) p.AddEllipse(x, y, width, height);
  return StrokePath(*static_cast<GraphicsObj*>(graphics), *static_cast<PenObj*>(pen), p, "GdipDrawEllipse",
                    {x, y, width, height});
}

GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(graphics, Kind::Graphics) && IsKind(image, Kind::Image));
  if (st != GpStatus::Ok) return st;
  const auto& im = *static_cast<ImageObj*>(image);
  // The image is drawn at its own size from its whole area at whole-number offsets, so
  // DrawImageArea copies its pixels exactly.
  return DrawImageArea(*static_cast<GraphicsObj*>(graphics), im, x, y, im.width, im.height, 0, 0, im.width,
                       im.height, nullptr, "GdipDrawImageI");
}

GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(graphics, Kind::Graphics) && IsKind(image, Kind::Image) && Finite({x, y, width, height}));
  if (st != GpStatus::Ok) return st;
  const auto& im = *static_cast<ImageObj*>(image);
  return DrawImageArea(*static_cast<GraphicsObj*>(graphics), im, x, y, width, height, 0, 0, im.width, im.height,
                       nullptr, "GdipDrawImageRect");
}

GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstX, REAL dstY, REAL dstWidth,
                               REAL dstHeight, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight, GpUnit srcUnit,
                               const GpImageAttributes* attributes, DrawImageAbort callback, void* callbackData) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(graphics, Kind::Graphics) && IsKind(image, Kind::Image) &&
                      (!attributes || IsKind(attributes, Kind::ImageAttributes)) &&
                      Finite({dstX, dstY, dstWidth, dstHeight, srcX, srcY, srcWidth, srcHeight}));
  if (st != GpStatus::Ok) return st;
  // Images here are 96 pixels per inch: the source rectangle is in pixels
  // for every unit but the physical ones.
  double scale = 1.0;
  switch (srcUnit) {
    case UnitPixel: case UnitWorld: case UnitDisplay: break;
    case UnitPoint: scale = 96.0 / 72.0; break;
    case UnitInch: scale = 96.0; break;
    case UnitDocument: scale = 96.0 / 300.0; break;
    case UnitMillimeter: scale = 96.0 / 25.4; break;
    default: return GpStatus::InvalidParameter;
  }
  // The abort callback is asked once, before anything is drawn or logged; true returns Aborted.
  if (callback && callback(callbackData)) return GpStatus::Aborted;
  return DrawImageArea(*static_cast<GraphicsObj*>(graphics), *static_cast<ImageObj*>(image), dstX, dstY, dstWidth,
                       dstHeight, srcX * scale, srcY * scale, srcWidth * scale, srcHeight * scale,
                       static_cast<const ImageAttributesObj*>(attributes), "GdipDrawImageRectRect");
}
