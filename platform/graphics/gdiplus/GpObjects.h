// Internal to platform/graphics: the GDI+ stand-in's objects behind the
// opaque handles, the table that checks handles, and helpers shared by the
// units.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/graphics/GdiPlusFlat.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace gdiplus {

enum class Kind { Graphics, SolidFill, LineGradient, PathGradient, Pen, Path, FontFamily, Font, StringFormat,
                  Image, ImageAttributes };

// Every call runs with this lock held.
std::recursive_mutex& ApiLock();
bool Started();

// The handle table: live objects and their kinds.
void Register(const void* object, Kind kind);
void Unregister(const void* object);
bool IsKind(const void* object, Kind kind);
bool IsBrush(const void* object);

// The status of a call whose objects are valid or not: GdiplusNotInitialized
// before start-up, InvalidParameter for a bad object, Ok otherwise.
GpStatus Check(bool valid);

// Pixels per unit (pens' widths, fonts' sizes) at 96 pixels per inch;
// world and pixel units, and any unknown one, are pixels.
double UnitPixels(int unit);

// ---- Paths ----
constexpr std::uint8_t kPointStart = 0, kPointLine = 1, kPointBezier = 3, kPointClose = 0x80;

struct PathData {
  std::vector<GpPointF> points;
  std::vector<std::uint8_t> types;
  bool startFigure = true;  // the next addition starts a new figure
  GpFillMode fillMode = FillModeAlternate;

  void AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
  // Elliptic arc of the box, angles in degrees (clockwise, geometric).
  void AddArc(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep);
  void AddEllipse(REAL x, REAL y, REAL w, REAL h);
  void AddRectangle(REAL x, REAL y, REAL w, REAL h);
  void AddPolygon(const GpPointF* pts, int count);
  void CloseFigure();
  // The path as Cairo's current path (fill rule set as well).
  void Emit(cairo_t* cr) const;
  bool Bounds(double& x0, double& y0, double& x1, double& y1) const;
  // Each figure as a polygon, with the fractional index of the path point
  // each vertex comes from (for colours along the outline).
  struct Vertex {
    double x, y, index;
  };
  std::vector<std::vector<Vertex>> Flatten() const;

 private:
  // (x, y) into the open figure: a start point for a new figure, else a line
  // from the last point unless it is already there.
  void ContinueAt(REAL x, REAL y);
  void ArcBeziers(double cx, double cy, double rx, double ry, double t0, double t1);
};

// ---- Objects ----
struct GraphicsObj : GpGraphics {
  HDC dc = nullptr;
  TPoint origin;  // device position of logical (0, 0) when made
  SmoothingMode smoothing = SmoothingModeDefault;
  TextRenderingHint textHint = TextRenderingHintSystemDefault;
};

struct SolidFillObj : GpSolidFill {
  ARGB color = 0;
};

struct LineGradientObj : GpLineGradient {
  GpRectF rect;
  ARGB color1 = 0, color2 = 0;
  LinearGradientMode mode = LinearGradientModeHorizontal;
  GpWrapMode wrap = WrapModeTile;
};

struct PathGradientObj : GpPathGradient {
  PathData path;
  ARGB center = 0xFFFFFFFF;
  std::vector<ARGB> surround;  // one per path point
  GpPointF centerPoint;
};

struct PenObj : GpPen {
  ARGB color = 0;
  REAL width = 1;  // pixels
};

struct PathObj : GpPath {
  PathData data;
};

struct FontFamilyObj : GpFontFamily {
  String name;  // as asked
};

struct FontObj : GpFont {
  String name;
  double pixels = 0;  // em size in pixels
  int style = FontStyleRegular;
};

struct StringFormatObj : GpStringFormat {
  int flags = 0;
  LANGID language = 0;
  StringAlignment align = StringAlignmentNear;
  StringAlignment lineAlign = StringAlignmentNear;
  StringTrimming trimming = StringTrimmingCharacter;
  int hotkeyPrefix = HotkeyPrefixNone;
};

// Every image is a bitmap (only raster formats load).
struct ImageObj : GpBitmap {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // premultiplied ARGB, top-down rows
  GUID format;
};

struct ImageAttributesObj : GpImageAttributes {
  bool keyed = false;
  ARGB low = 0, high = 0;
};

// A new Cairo source for a live brush, in world coordinates.
cairo_pattern_t* BrushPattern(const GpBrush* brush);
// The colour of a solid brush, 0 for others (for the recording log).
ARGB BrushColor(const GpBrush* brush);

void SetSource(cairo_t* cr, ARGB color);
void AddStop(cairo_pattern_t* p, double offset, ARGB color);

// A Cairo context over the part of the graphics' DC that the world box
// (x0, y0)-(x1, y1) touches, in world coordinates: pixel centres on whole
// numbers, or pixel corners for images. Cr() is null when nothing shows.
class Canvas {
 public:
  Canvas(const GraphicsObj& g, double x0, double y0, double x1, double y1, bool pixelCorners = false);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  cairo_t* Cr() const { return cr_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  cairo_t* cr_ = nullptr;
};

// Frees the object behind a handle of the kind, as its object type, and
// drops it from the handle table: false, and nothing touched, for a handle
// of another kind, a dead one or null. The caller holds the lock.
template <class Obj, class Handle>
bool DeleteIfKind(Handle* handle, Kind kind) {
  if (!IsKind(handle, kind)) return false;
  Unregister(handle);
  delete static_cast<Obj*>(handle);
  return true;
}

// A whole delete call for one kind: Ok when the handle was freed, else the
// status of a bad object (GdiplusNotInitialized before start-up).
template <class Obj, class Handle>
GpStatus DeleteHandle(Handle* handle, Kind kind) {
  std::lock_guard lock(ApiLock());
  return DeleteIfKind<Obj>(handle, kind) ? GpStatus::Ok : Check(false);
}

// Logs a call on a recording DC (coordinates rounded, then the colour);
// true when the call must not draw.
bool Record(const GraphicsObj& g, const char* call, std::initializer_list<double> args, ARGB color,
            const String& text = String());

}  // namespace gdiplus
