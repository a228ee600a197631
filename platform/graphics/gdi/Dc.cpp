// Device contexts: creation, attributes, saved states, coordinate mapping
// and clipping.
#include <algorithm>
#include <cmath>

#include "platform/graphics/DisplayResolution.h"
#include "platform/graphics/gdi/GdiDevice.h"
#include "platform/graphics/gdi/GdiPrivate.h"

namespace gdi {

namespace {
// Fixed display size reported for Screen DCs by DeviceWidth/DeviceHeight, and by GetDeviceCaps for
// every non-printer DC. kDpi is the resolution used to turn those pixels into millimetres.
constexpr Integer kScreenWidth = 1920;
constexpr Integer kScreenHeight = 1080;
constexpr Integer kDpi = 96;
}  // namespace

// A memory DC draws into the surface of whichever bitmap is selected, and yields null while none
// is. Every other kind draws into its own surface.
TSurfaceData* DcObj::Surface() const {
  if (dcKind == DcKind::Memory) return st.bitmap ? st.bitmap->surface.get() : nullptr;
  return surface.get();
}

namespace {
// The DC's device area is its area field rather than its surface's size.
bool HasArea(DcKind kind) { return kind == DcKind::Surface || kind == DcKind::Window || kind == DcKind::Printer; }
}  // namespace

// Offset of the device area inside the surface for the kinds that carry an area; the other kinds
// start at the surface corner.
TPoint DcObj::Origin() const {
  if (HasArea(dcKind)) return TPoint{area.Left, area.Top};
  return TPoint{0, 0};
}

// Area kinds use their area's width, a Screen DC the fixed screen width, and the rest their
// surface's width (0 with no surface). The width may extend past the surface; EffectiveClip trims
// it.
Integer DcObj::DeviceWidth() const {
  if (HasArea(dcKind)) return area.Width();
  if (dcKind == DcKind::Screen) return kScreenWidth;
  auto* s = Surface();
  return s ? s->width : 0;
}

Integer DcObj::DeviceHeight() const {
  if (HasArea(dcKind)) return area.Height();
  if (dcKind == DcKind::Screen) return kScreenHeight;
  auto* s = Surface();
  return s ? s->height : 0;
}

// Cached clip in surface coordinates, rebuilt only after MarkClipDirty. The device area is clamped
// to the surface, then intersected with the selected clip after shifting it by the origin. For
// example, area {-10,5,100,50} on an 80x40 surface gives vis {0,5,80,40}. Without a surface the
// clip is empty.
const Region& DcObj::EffectiveClip() const {
  if (!clipDirty) return effClip;
  clipDirty = false;
  TSurfaceData* s = Surface();
  if (!s) {
    effClip = Region();
    return effClip;
  }
  TPoint o = Origin();
  TRect vis{o.X, o.Y, o.X + DeviceWidth(), o.Y + DeviceHeight()};
  vis.Left = std::max(vis.Left, 0);
  vis.Top = std::max(vis.Top, 0);
  vis.Right = std::min(vis.Right, s->width);
  vis.Bottom = std::min(vis.Bottom, s->height);
  if (st.clip) {
    Region c = *st.clip;
    c.Offset(o.X, o.Y);
    effClip = c.Intersect(vis);
  } else {
    effClip = Region(vis);
  }
  return effClip;
}

// Every change to the clip, the area or the whole state must call this, or EffectiveClip keeps
// returning the old cached region.
void MarkClipDirty(const DcObj& dc) { dc.clipDirty = true; }

namespace {

// Rounded a * b / c with 64-bit intermediates.
std::int64_t MulDivRound(std::int64_t a, std::int64_t b, std::int64_t c) {
  // A zero divisor yields 0 instead of dividing. Halves round away from zero: 5*1/2 gives 3 and
  // -5*1/2 gives -3.
  if (c == 0) return 0;
  std::int64_t n = a * b;
  if ((n < 0) != (c < 0)) return -((std::llabs(n) + std::llabs(c) / 2) / std::llabs(c));
  return (std::llabs(n) + std::llabs(c) / 2) / std::llabs(c);
}

// Logical to device x before any right-to-left mirroring. MM_TEXT only shifts origins and ignores
// the extents. Other modes scale by vpExt/winExt: in MM_LOMETRIC at 96 dpi (winExt 254, vpExt 96),
// x = 254 maps to 96.
std::int64_t MapX(const DcState& st, std::int64_t x) {
  if (st.mapMode == MM_TEXT) return x - st.winOrg.X + st.vpOrg.X;
  return MulDivRound(x - st.winOrg.X, st.vpExt.cx, st.winExt.cx) + st.vpOrg.X;
}
std::int64_t MapY(const DcState& st, std::int64_t y) {
  if (st.mapMode == MM_TEXT) return y - st.winOrg.Y + st.vpOrg.Y;
  return MulDivRound(y - st.winOrg.Y, st.vpExt.cy, st.winExt.cy) + st.vpOrg.Y;
}

}  // namespace

// Maps a pixel. Under LAYOUT_RTL a pixel mirrors to width-1-dx, so logical column 0 lands on the
// last device column. The result is clamped to the coordinate range.
TPoint MapPoint(const DcObj& dc, Integer x, Integer y) {
  std::int64_t dx = MapX(dc.st, x), dy = MapY(dc.st, y);
  if (dc.st.layout & LAYOUT_RTL) dx = dc.DeviceWidth() - 1 - dx;
  return TPoint{ClampCoord(dx), ClampCoord(dy)};
}

// Maps an edge rather than a pixel. Mirroring uses width-dx, so the span [0,10) in a 100-wide DC
// becomes [90,100) and keeps its width.
TPoint MapEdge(const DcObj& dc, Integer x, Integer y) {
  std::int64_t dx = MapX(dc.st, x), dy = MapY(dc.st, y);
  if (dc.st.layout & LAYOUT_RTL) dx = dc.DeviceWidth() - dx;
  return TPoint{ClampCoord(dx), ClampCoord(dy)};
}

// Both corners are mapped as edges and the result is ordered. The optional flags report an axis
// that the mapping turned around, as a y-up mapping mode does.
TRect MapRect(const DcObj& dc, const TRect& r, bool* mirrorX, bool* mirrorY) {
  TPoint a = MapEdge(dc, r.Left, r.Top), b = MapEdge(dc, r.Right, r.Bottom);
  if (mirrorX) *mirrorX = b.X < a.X;
  if (mirrorY) *mirrorY = b.Y < a.Y;
  return TRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// Inverse of MapPoint: the RTL mirror is undone first, then the transform is run with the two
// extents swapped. Because of rounding, a round trip in a scaled mode can land one unit off.
TPoint UnmapPoint(const DcObj& dc, Integer x, Integer y) {
  const DcState& st = dc.st;
  std::int64_t dx = x;
  if (st.layout & LAYOUT_RTL) dx = dc.DeviceWidth() - 1 - dx;
  std::int64_t lx, ly;
  if (st.mapMode == MM_TEXT) {
    lx = dx - st.vpOrg.X + st.winOrg.X;
    ly = static_cast<std::int64_t>(y) - st.vpOrg.Y + st.winOrg.Y;
  } else {
    lx = MulDivRound(dx - st.vpOrg.X, st.winExt.cx, st.vpExt.cx) + st.winOrg.X;
    ly = MulDivRound(static_cast<std::int64_t>(y) - st.vpOrg.Y, st.winExt.cy, st.vpExt.cy) + st.winOrg.Y;
  }
  return TPoint{ClampCoord(lx), ClampCoord(ly)};
}

// Converts a logical width to device pixels on the x scale, taking its magnitude, with at least 1
// and at most kCoordLimit. In MM_TEXT the width is unchanged except that 0 or less becomes 1. For
// example, MM_LOMETRIC at 96 dpi turns 10 into 10*96/254 = 3.78, which rounds to 4.
Integer MapWidth(const DcObj& dc, Integer w) {
  if (dc.st.mapMode == MM_TEXT) return std::max(w, 1);
  std::int64_t d = std::llabs(MulDivRound(w, dc.st.vpExt.cx, dc.st.winExt.cx));
  return static_cast<Integer>(std::clamp<std::int64_t>(d, 1, kCoordLimit));
}

}  // namespace gdi

using namespace gdi;

namespace {

using WindowDcProvider = HDC (*)(HWND);
// Function-local static holding the hook for window DCs. It stays null until SetWindowDcProvider
// is called, and until then GetDC on a window fails.
WindowDcProvider& Provider() {
  static WindowDcProvider p = nullptr;
  return p;
}

// Memory DCs start with the default bitmap selected, so they have a surface before any
// SelectObject.
HDC NewDc(DcKind kind) {
  auto d = std::make_shared<DcObj>();
  d->dcKind = kind;
  InitDefaultState(d->st);
  if (kind == DcKind::Memory) Select(d->st, DefaultBitmap());
  return ToHandle<HDC>(Register(d));
}

// Fixed extents of the metric and imperial modes at 96 pixels per inch:
// logical units per inch.
int UnitsPerInch(int mode) {
  // A nonzero result marks a fixed mode for SetMapMode and SetDcDpi. MM_TEXT, the two scalable
  // modes and unknown values give 0.
  switch (mode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    default: return 0;
  }
}

// Isotropic mode keeps one unit the same size on both axes by shrinking the
// viewport extent of the larger scale.
void FixIsotropic(DcState& st) {
  // A zero window extent would divide by zero below, so it returns early. The scales are compared
  // by cross-multiplying to avoid division. For example, vpExt {200,100} with winExt {10,10} gives
  // 2000 > 1000, so vpExt.cx becomes (100*10+5)/10 = 100. Signs are kept, and equal scales are
  // left untouched.
  if (st.mapMode != MM_ISOTROPIC || st.winExt.cx == 0 || st.winExt.cy == 0) return;
  std::int64_t vx = std::llabs(st.vpExt.cx), vy = std::llabs(st.vpExt.cy);
  std::int64_t wx = std::llabs(st.winExt.cx), wy = std::llabs(st.winExt.cy);
  // Compare vx / wx with vy / wy.
  if (vx * wy < vy * wx) {
    std::int64_t ny = (vx * wy + wx / 2) / wx;
    st.vpExt.cy = static_cast<Integer>(st.vpExt.cy < 0 ? -ny : ny);
  } else if (vx * wy > vy * wx) {
    std::int64_t nx = (vy * wx + wy / 2) / wy;
    st.vpExt.cx = static_cast<Integer>(st.vpExt.cx < 0 ? -nx : nx);
  }
}

// Counts one more selection for each object a state copy holds. ReleaseState is its counterpart,
// so every copied state must be balanced by one release.
void AddRef(DcState& st) {
  for (GdiObject* o : std::initializer_list<GdiObject*>{st.pen.get(), st.brush.get(), st.font.get(), st.palette.get(), st.bitmap.get()})
    if (o) ++o->selected;
}

}  // namespace

namespace gdi {
void SetWindowDcProvider(HDC (*provider)(HWND)) { Provider() = provider; }

// In a fixed mode the viewport extent follows the new resolution, so that an inch stays dpi pixels
// with y pointing up. Scalable modes keep their extents.
void SetDcDpi(DcObj& d, int dpiX, int dpiY) {
  d.dpiX = dpiX;
  d.dpiY = dpiY;
  if (UnitsPerInch(d.st.mapMode)) d.st.vpExt = TSize{dpiX, -dpiY};
}
}  // namespace gdi

HDC CreateCompatibleDC(HDC dc) {
  // The source DC is only checked for validity, and null is accepted. The new DC is always a
  // memory DC, whatever the source's kind or depth.
  if (dc && !GetDc(dc)) return nullptr;
  return NewDc(DcKind::Memory);
}

// Releases the selections of the live state and of every saved state before unregistering the
// handle. An unknown handle gives FALSE.
BOOL DeleteDC(HDC dc) {
  auto d = GetDc(dc);
  if (!d) return FALSE;
  ReleaseState(d->st);
  for (auto& s : d->saved) ReleaseState(s);
  d->saved.clear();
  Unregister(d->handle);
  return TRUE;
}

// A null window means the screen. Window DCs come only from the provider hook.
HDC GetDC(HWND wnd) {
  if (!wnd) return NewDc(DcKind::Screen);
  return Provider() ? Provider()(wnd) : nullptr;
}

// The window is ignored; releasing is the same as deleting the DC.
int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc) ? 1 : 0; }

// The area is given in surface coordinates and is not trimmed here; EffectiveClip clamps it to the
// surface.
HDC CreateSurfaceDC(const TSurface& surface, const TRect& area) {
  if (surface.IsNull()) return nullptr;
  HDC h = NewDc(DcKind::Surface);
  auto d = GetDc(h);
  d->surface = surface.Data();
  d->area = area;
  return h;
}

// Only surface DCs accept a new area. The selected clip is dropped because it was relative to the
// old area.
BOOL SetSurfaceDCArea(HDC dc, const TRect& area) {
  auto d = GetDc(dc);
  if (!d || d->dcKind != DcKind::Surface) return FALSE;
  d->area = area;
  d->st.clip.reset();
  MarkClipDirty(*d);
  return TRUE;
}

TSurface GetDCSurface(HDC dc) {
  auto d = GetDc(dc);
  if (!d) return TSurface();
  // A memory DC with no bitmap selected yields a null surface.
  if (d->dcKind == DcKind::Memory) return d->st.bitmap ? TSurface(d->st.bitmap->surface) : TSurface();
  return TSurface(d->surface);
}

HBITMAP GetCurrentBitmap(HDC dc) { return static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP)); }

// The copy gets its own selection counts, so the live state and the saved one each hold
// references. The returned depth, starting at 1, is the level that RestoreDC accepts.
int SaveDC(HDC dc) {
  auto d = GetDc(dc);
  if (!d) return 0;
  d->saved.push_back(d->st);
  AddRef(d->saved.back());
  return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
  auto d = GetDc(dc);
  if (!d) return FALSE;
  int n = static_cast<int>(d->saved.size());
  // A negative value counts back from the top: with 3 saved states, -1 gives level 3 and -3 gives
  // level 1. Zero or anything past the stack fails.
  int level = saved < 0 ? n + 1 + saved : saved;
  if (level < 1 || level > n) return FALSE;
  // A memory DC keeps its bitmap only if no other DC took it meanwhile.
  DcState target = d->saved[static_cast<std::size_t>(level - 1)];
  // Fails before changing anything when the saved bitmap is now selected into a different DC.
  if (target.bitmap && !target.bitmap->stock && target.bitmap->dc != 0 && target.bitmap->dc != d->handle)
    return FALSE;
  // The target is referenced before the current state and the dropped levels are released, so
  // objects it shares with them never reach zero selections in between.
  AddRef(target);
  ReleaseState(d->st);
  // Restoring a level discards it and every level above it.
  for (int i = level - 1; i < n; ++i) ReleaseState(d->saved[static_cast<std::size_t>(i)]);
  d->saved.resize(static_cast<std::size_t>(level - 1));
  d->st = std::move(target);
  if (d->st.bitmap && !d->st.bitmap->stock) d->st.bitmap->dc = d->handle;
  MarkClipDirty(*d);
  return TRUE;
}

// Resolutions of zero or less are rejected.
BOOL SetDCResolution(HDC dc, int dpiX, int dpiY) {
  auto d = GetDc(dc);
  if (!d || dpiX <= 0 || dpiY <= 0) return FALSE;
  // Window and screen DCs keep the display's resolution, printer DCs their
  // printer's.
  if ((d->dcKind != DcKind::Memory && !d->recording) || d->dcKind == DcKind::Printer) return FALSE;
  SetDcDpi(*d, dpiX, dpiY);
  return TRUE;
}

namespace {
// Depth reported as BITSPIXEL by non-printer DCs other than memory DCs that have a surface.
// TDisplayDepthGuard overrides it for a scope.
int displayBitsPerPixel = 32;
TDisplayResolutionSource displayResolution = nullptr;
}  // namespace

void SetDisplayResolutionSource(TDisplayResolutionSource Source) { displayResolution = Source; }
int DisplayResolution() {
  // Uses the hook when one is set, otherwise 96. A hook result of zero or less also falls back to
  // 96.
  const int dpi = displayResolution ? displayResolution() : 96;
  return dpi > 0 ? dpi : 96;
}

int DisplayBitsPerPixel() { return displayBitsPerPixel; }
// Keeps the previous depth and puts it back on destruction, so nested guards unwind in reverse
// order.
TDisplayDepthGuard::TDisplayDepthGuard(int bitsPerPixel) : saved_(displayBitsPerPixel) {
  displayBitsPerPixel = bitsPerPixel;
}
TDisplayDepthGuard::~TDisplayDepthGuard() { displayBitsPerPixel = saved_; }

namespace {

// A raster printer: the device area is the printable area, which lies at
// the area's corner on the paper with the same margin on the far sides.
int PrinterCaps(const DcObj& d, int index) {
  const Integer w = d.DeviceWidth(), h = d.DeviceHeight();
  const Integer offX = d.area.Left, offY = d.area.Top;
  // Pixels to millimetres, rounded: px*25.4/dpi written as px*254/(dpi*10) plus half the divisor.
  // For example, 4800 px at 600 dpi gives 1222200/6000 = 203.
  auto mm = [](Integer px, int dpi) {
    return static_cast<int>((static_cast<std::int64_t>(px) * 254 + dpi * 5) / (dpi * 10));
  };
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASPRINTER;
    case HORZSIZE: return mm(w, d.dpiX);
    case VERTSIZE: return mm(h, d.dpiY);
    case HORZRES: return w;
    // The margin at the area's corner is assumed on the far side too, so the paper is the
    // printable width plus twice the offset.
    case PHYSICALWIDTH: return w + 2 * offX;
    case VERTRES: return h;
    case PHYSICALHEIGHT: return h + 2 * offY;
    case PHYSICALOFFSETX: return offX;
    case PHYSICALOFFSETY: return offY;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    // A pixel's relative width, height and diagonal.
    case ASPECTX: return d.dpiY;
    case ASPECTY: return d.dpiX;
    case ASPECTXY: return static_cast<int>(std::lround(std::hypot(d.dpiX, d.dpiY)));
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX: return d.dpiX;
    case LOGPIXELSY: return d.dpiY;
    case COLORRES: return 24;
    default: return 0;
  }
}

}  // namespace

int GetDeviceCaps(HDC dc, int index) {
  auto d = GetDc(dc);
  if (!d) return 0;
  // Printer DCs answer from their own area and resolution.
  if (d->dcKind == DcKind::Printer) return PrinterCaps(*d, index);
  TSurfaceData* s = d->Surface();
  // Display DCs of every kind report the screen.
  Integer w = kScreenWidth, h = kScreenHeight;
  // A memory DC with a surface reports that surface's depth; every other DC reports the display
  // depth.
  int bpp = (d->dcKind == DcKind::Memory && s) ? s->bpp : displayBitsPerPixel;
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // 1920 px at 96 dpi gives (487680+480)/960 = 508 mm. The height gives 286 mm in the same way.
    case HORZSIZE: return static_cast<int>((w * 254 + kDpi * 5) / (kDpi * 10));
    case VERTSIZE: return static_cast<int>((h * 254 + kDpi * 5) / (kDpi * 10));
    case HORZRES: return w;
    case VERTRES: return h;
    case BITSPIXEL: return bpp;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    // Memory and recording DCs their own resolution, the others the display's.
    case LOGPIXELSX: return d->dcKind == DcKind::Memory || d->recording ? d->dpiX : DisplayResolution();
    case LOGPIXELSY: return d->dcKind == DcKind::Memory || d->recording ? d->dpiY : DisplayResolution();
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    default: return 0;
  }
}

// Generates a getter that reads a field of the current state, or returns the given error value for
// an unknown handle.
#define DC_ATTR(Type, Name, field, bad)   \
  Type Get##Name(HDC dc) {                \
    auto d = GetDc(dc);                   \
    return d ? d->st.field : (bad);       \
  }
DC_ATTR(int, BkMode, bkMode, 0)
DC_ATTR(COLORREF, BkColor, bkColor, CLR_INVALID)
DC_ATTR(COLORREF, TextColor, textColor, CLR_INVALID)
DC_ATTR(UINT, TextAlign, textAlign, GDI_ERROR)
DC_ATTR(int, TextCharacterExtra, charExtra, static_cast<int>(0x80000000))
DC_ATTR(int, ROP2, rop2, 0)
DC_ATTR(int, PolyFillMode, polyFill, 0)
DC_ATTR(int, StretchBltMode, stretchMode, 0)
DC_ATTR(int, MapMode, mapMode, 0)
DC_ATTR(DWORD, Layout, layout, GDI_ERROR)
#undef DC_ATTR

int SetBkMode(HDC dc, int mode) {
  auto d = GetDc(dc);
  if (!d || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  // The swap stores the new mode and leaves the old one in mode for the return. An invalid mode
  // returns 0 and changes nothing.
  std::swap(d->st.bkMode, mode);
  return mode;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  auto d = GetDc(dc);
  if (!d) return CLR_INVALID;
  COLORREF old = d->st.bkColor;
  // The top byte of the COLORREF is dropped, so only the RGB part is stored. The old value is
  // returned.
  d->st.bkColor = color & 0xFFFFFF;
  return old;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  auto d = GetDc(dc);
  if (!d) return CLR_INVALID;
  COLORREF old = d->st.textColor;
  d->st.textColor = color & 0xFFFFFF;
  return old;
}

UINT SetTextAlign(HDC dc, UINT align) {
  auto d = GetDc(dc);
  if (!d) return GDI_ERROR;
  // Any alignment value is accepted as given.
  std::swap(d->st.textAlign, align);
  return align;
}

int SetTextCharacterExtra(HDC dc, int extra) {
  auto d = GetDc(dc);
  if (!d) return static_cast<int>(0x80000000);
  std::swap(d->st.charExtra, extra);
  return extra;
}

int SetROP2(HDC dc, int rop2) {
  auto d = GetDc(dc);
  // Modes outside R2_BLACK..R2_WHITE are rejected with 0, and the state is left unchanged.
  if (!d || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  std::swap(d->st.rop2, rop2);
  return rop2;
}

int SetPolyFillMode(HDC dc, int mode) {
  auto d = GetDc(dc);
  if (!d || (mode != ALTERNATE && mode != WINDING)) return 0;
  std::swap(d->st.polyFill, mode);
  return mode;
}

int SetStretchBltMode(HDC dc, int mode) {
  auto d = GetDc(dc);
  if (!d || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  std::swap(d->st.stretchMode, mode);
  return mode;
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* old) {
  auto d = GetDc(dc);
  if (!d) return FALSE;
  if (old) *old = d->st.brushOrg;
  // The origin is stored as given, without mapping or clamping.
  d->st.brushOrg = TPoint{x, y};
  return TRUE;
}

BOOL GetBrushOrgEx(HDC dc, POINT* org) {
  auto d = GetDc(dc);
  if (!d || !org) return FALSE;
  *org = d->st.brushOrg;
  return TRUE;
}

DWORD SetLayout(HDC dc, DWORD layout) {
  auto d = GetDc(dc);
  if (!d) return GDI_ERROR;
  // Any layout value is accepted. The RTL bit changes how MapPoint, MapEdge and UnmapPoint mirror
  // x.
  std::swap(d->st.layout, layout);
  return layout;
}

int SetMapMode(HDC dc, int mode) {
  auto d = GetDc(dc);
  if (!d || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  DcState& st = d->st;
  int old = st.mapMode;
  st.mapMode = mode;
  // Entering a fixed mode resets both extents. For example, MM_LOMETRIC at 96 dpi sets winExt
  // {254,254} and vpExt {96,-96}, so logical (254,254) maps to device (96,-96). Origins are kept.
  if (int upi = UnitsPerInch(mode)) {
    // The fixed modes measure the device: an inch is LOGPIXELSX/Y pixels.
    st.winExt = TSize{upi, upi};
    st.vpExt = TSize{d->dpiX, -d->dpiY};
  } else if (mode == MM_TEXT) {
    st.winExt = TSize{1, 1};
    st.vpExt = TSize{1, 1};
  } else if (old != MM_ISOTROPIC && old != MM_ANISOTROPIC) {
    // Switching from a fixed mode keeps its scale as the starting extents.
    if (mode == MM_ISOTROPIC) FixIsotropic(st);
  }
  return old;
}

// Coordinates are clamped to the coordinate range, and offsets are summed in 64 bits before
// clamping. The clip is not marked dirty: it is stored in device units, which origins do not move.
#define ORG_FUNCS(Which, field)                                     \
  BOOL Set##Which##OrgEx(HDC dc, int x, int y, POINT* old) {        \
    auto d = GetDc(dc);                                             \
    if (!d) return FALSE;                                           \
    if (old) *old = d->st.field;                                    \
    d->st.field = TPoint{ClampCoord(x), ClampCoord(y)};             \
    return TRUE;                                                    \
  }                                                                 \
  BOOL Get##Which##OrgEx(HDC dc, POINT* org) {                      \
    auto d = GetDc(dc);                                             \
    if (!d || !org) return FALSE;                                   \
    *org = d->st.field;                                             \
    return TRUE;                                                    \
  }                                                                 \
  BOOL Offset##Which##OrgEx(HDC dc, int dx, int dy, POINT* old) {   \
    auto d = GetDc(dc);                                             \
    if (!d) return FALSE;                                           \
    if (old) *old = d->st.field;                                    \
    d->st.field = TPoint{ClampCoord(static_cast<std::int64_t>(d->st.field.X) + dx), \
                         ClampCoord(static_cast<std::int64_t>(d->st.field.Y) + dy)}; \
    return TRUE;                                                    \
  }
ORG_FUNCS(Window, winOrg)
ORG_FUNCS(Viewport, vpOrg)
#undef ORG_FUNCS

BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* old) {
  auto d = GetDc(dc);
  if (!d) return FALSE;
  // The old extent is reported even when the call is ignored. In MM_TEXT and the fixed modes the
  // call succeeds without changing anything.
  if (old) *old = d->st.winExt;
  // Only the two scalable modes take new extents.
  if (d->st.mapMode != MM_ISOTROPIC && d->st.mapMode != MM_ANISOTROPIC) return TRUE;
  // A zero extent would divide by zero in the mapping, so it is refused.
  if (x == 0 || y == 0) return FALSE;
  d->st.winExt = TSize{x, y};
  // In isotropic mode the viewport extent is then shrunk to keep equal scales, even though it was
  // the window extent that changed.
  FixIsotropic(d->st);
  return TRUE;
}

BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* old) {
  auto d = GetDc(dc);
  if (!d) return FALSE;
  if (old) *old = d->st.vpExt;
  if (d->st.mapMode != MM_ISOTROPIC && d->st.mapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  d->st.vpExt = TSize{x, y};
  FixIsotropic(d->st);
  return TRUE;
}

BOOL GetWindowExtEx(HDC dc, SIZE* ext) {
  auto d = GetDc(dc);
  if (!d || !ext) return FALSE;
  *ext = d->st.winExt;
  return TRUE;
}

BOOL GetViewportExtEx(HDC dc, SIZE* ext) {
  auto d = GetDc(dc);
  if (!d || !ext) return FALSE;
  *ext = d->st.vpExt;
  return TRUE;
}

BOOL ScaleWindowExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, SIZE* old) {
  auto d = GetDc(dc);
  if (!d || xDenom == 0 || yDenom == 0) return FALSE;
  SIZE e = d->st.winExt;
  // Integer division truncates, and the result goes through SetWindowExtEx under the same mode
  // rules. For example, an extent of 3 scaled by 1/4 becomes 0, and the call fails.
  return SetWindowExtEx(dc, static_cast<int>(static_cast<std::int64_t>(e.cx) * xNum / xDenom),
                        static_cast<int>(static_cast<std::int64_t>(e.cy) * yNum / yDenom), old);
}

BOOL ScaleViewportExtEx(HDC dc, int xNum, int xDenom, int yNum, int yDenom, SIZE* old) {
  auto d = GetDc(dc);
  if (!d || xDenom == 0 || yDenom == 0) return FALSE;
  SIZE e = d->st.vpExt;
  return SetViewportExtEx(dc, static_cast<int>(static_cast<std::int64_t>(e.cx) * xNum / xDenom),
                          static_cast<int>(static_cast<std::int64_t>(e.cy) * yNum / yDenom), old);
}

// A count of zero or less succeeds without reading points, so null is allowed then. Points are
// mapped as pixels, with MapPoint.
BOOL LPtoDP(HDC dc, POINT* points, int count) {
  auto d = GetDc(dc);
  if (!d || (count > 0 && !points)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = MapPoint(*d, points[i].X, points[i].Y);
  return TRUE;
}

BOOL DPtoLP(HDC dc, POINT* points, int count) {
  auto d = GetDc(dc);
  if (!d || (count > 0 && !points)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = UnmapPoint(*d, points[i].X, points[i].Y);
  return TRUE;
}

// ---- Clipping ----
namespace {

// Marks the clip dirty and reports the kind of the selected clip, or of the whole device area when
// none is selected. The temporary region lives as long as the reference bound to it.
int ClipResult(DcObj& d) {
  MarkClipDirty(d);
  const Region& r = d.st.clip ? *d.st.clip : Region(TRect{0, 0, d.DeviceWidth(), d.DeviceHeight()});
  return r.Kind();
}

// The device area at 0,0: the coordinate space in which the selected clip is kept.
Region DeviceBounds(const DcObj& d) { return Region(TRect{0, 0, d.DeviceWidth(), d.DeviceHeight()}); }

}  // namespace

int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode) {
  auto d = GetDc(dc);
  if (!d || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  // A null region is allowed only with RGN_COPY, which removes the clip.
  if (!rgn) {
    if (mode != RGN_COPY) return ERROR;
    d->st.clip.reset();
    return ClipResult(*d);
  }
  auto r = LookupAs<RegionObj>(rgn, ObjKind::Region);
  if (!r) return ERROR;
  if (mode == RGN_COPY) {
    d->st.clip = r->rgn;
  } else {
    Region cur = d->st.clip ? *d->st.clip : DeviceBounds(*d);
    d->st.clip = Region::Combine(cur, r->rgn, mode);
  }
  return ClipResult(*d);
}

int SelectClipRgn(HDC dc, HRGN rgn) { return ExtSelectClipRgn(dc, rgn, RGN_COPY); }

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  auto d = GetDc(dc);
  if (!d) return ERROR;
  // The logical rectangle is mapped to an ordered device rectangle before the intersection.
  TRect r = MapRect(*d, TRect{left, top, right, bottom});
  Region cur = d->st.clip ? *d->st.clip : DeviceBounds(*d);
  d->st.clip = cur.Intersect(r);
  return ClipResult(*d);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  auto d = GetDc(dc);
  if (!d) return ERROR;
  TRect r = MapRect(*d, TRect{left, top, right, bottom});
  Region cur = d->st.clip ? *d->st.clip : DeviceBounds(*d);
  d->st.clip = Region::Combine(cur, Region(r), RGN_DIFF);
  return ClipResult(*d);
}

int OffsetClipRgn(HDC dc, int dx, int dy) {
  auto d = GetDc(dc);
  if (!d) return ERROR;
  if (d->st.clip) {
    // The logical offset becomes a device delta through the difference of two mapped edges, so
    // scaling and mirroring apply. In MM_LOMETRIC at 96 dpi, dx 254 moves the clip 96 px. Under
    // RTL a positive dx moves the clip left.
    TPoint a = MapEdge(*d, 0, 0), b = MapEdge(*d, dx, dy);
    d->st.clip->Offset(b.X - a.X, b.Y - a.Y);
  }
  return ClipResult(*d);
}

int GetClipBox(HDC dc, RECT* rect) {
  auto d = GetDc(dc);
  if (!d || !rect) return ERROR;
  Region r = DeviceBounds(*d);
  // The box is the device area cut by the clip. An empty result writes a zero rectangle.
  if (d->st.clip) r = Region::Combine(r, *d->st.clip, RGN_AND);
  if (r.Empty()) {
    *rect = TRect{0, 0, 0, 0};
    return NULLREGION;
  }
  TRect b = r.Bounds();
  // Device to logical: both corners mapped back. Top and Bottom stay the
  // mapped top and bottom edges, as Win32 gives them: under a mapping whose
  // y axis points up (MM_LOMETRIC) Top is 0 and Bottom negative for a
  // whole page. Left and Right are ordered.
  TPoint a = UnmapPoint(*d, b.Left, b.Top), c = UnmapPoint(*d, b.Right, b.Bottom);
  // Under RTL the pixel columns are unmapped one left of each edge, which lands on the mirrored
  // edges. For example, a width of 100 and a box [10,30) give the logical range [70,90).
  if (d->st.layout & LAYOUT_RTL) {
    a = UnmapPoint(*d, b.Right - 1, b.Top);
    c = UnmapPoint(*d, b.Left - 1, b.Bottom);
  }
  *rect = TRect{std::min(a.X, c.X), a.Y, std::max(a.X, c.X), c.Y};
  return r.Kind();
}

int GetClipRgn(HDC dc, HRGN rgn) {
  auto d = GetDc(dc);
  // Returns -1 for a bad handle and 0 when no clip is selected, leaving the region untouched.
  // Otherwise it copies the clip, in device units, and returns 1.
  auto r = LookupAs<RegionObj>(rgn, ObjKind::Region);
  if (!d || !r) return -1;
  if (!d->st.clip) return 0;
  r->rgn = *d->st.clip;
  return 1;
}

BOOL PtVisible(HDC dc, int x, int y) {
  auto d = GetDc(dc);
  if (!d) return FALSE;
  // EffectiveClip is in surface coordinates, so the device point is shifted by the origin before
  // the test.
  TPoint p = MapPoint(*d, x, y);
  TPoint o = d->Origin();
  return d->EffectiveClip().Contains(p.X + o.X, p.Y + o.Y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC dc, const RECT* rect) {
  auto d = GetDc(dc);
  if (!d || !rect) return FALSE;
  // Mapped and ordered, then moved into surface coordinates like PtVisible.
  TRect r = MapRect(*d, *rect);
  TPoint o = d->Origin();
  r.Left += o.X;
  r.Right += o.X;
  r.Top += o.Y;
  r.Bottom += o.Y;
  return d->EffectiveClip().Intersects(r) ? TRUE : FALSE;
}

// ---- Rectangle helpers ----
BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
  if (!r) return FALSE;
  *r = TRect{left, top, right, bottom};
  return TRUE;
}
BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }
BOOL CopyRect(RECT* dst, const RECT* src) {
  if (!dst || !src) return FALSE;
  *dst = *src;
  return TRUE;
}
// A null pointer counts as empty, as does an inverted or zero-width rectangle.
BOOL IsRectEmpty(const RECT* r) { return !r || r->Right <= r->Left || r->Bottom <= r->Top; }
BOOL InflateRect(RECT* r, int dx, int dy) {
  if (!r) return FALSE;
  r->Left -= dx;
  r->Right += dx;
  r->Top -= dy;
  r->Bottom += dy;
  return TRUE;
}
BOOL OffsetRect(RECT* r, int dx, int dy) {
  if (!r) return FALSE;
  r->Left += dx;
  r->Right += dx;
  r->Top += dy;
  r->Bottom += dy;
  return TRUE;
}
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  TRect r{std::max(a->Left, b->Left), std::max(a->Top, b->Top), std::min(a->Right, b->Right), std::min(a->Bottom, b->Bottom)};
  // Rectangles that do not overlap zero the result and give FALSE.
  if (IsRectEmpty(&r)) {
    *dst = TRect{};
    return FALSE;
  }
  *dst = r;
  return TRUE;
}
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // Empty inputs are ignored, so the union of an empty rectangle and b is b itself.
  if (IsRectEmpty(a)) {
    *dst = IsRectEmpty(b) ? TRect{} : *b;
  } else if (IsRectEmpty(b)) {
    *dst = *a;
  } else {
    *dst = TRect{std::min(a->Left, b->Left), std::min(a->Top, b->Top), std::max(a->Right, b->Right), std::max(a->Bottom, b->Bottom)};
  }
  return IsRectEmpty(dst) ? FALSE : TRUE;
}
BOOL SubtractRect(RECT* dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  TRect r = *a;
  TRect i;
  // a shrinks only when b spans a full side. For example, a {0,0,10,10} minus b {5,-1,20,11}
  // leaves {0,0,5,10}. A b inside a leaves a unchanged, and a b covering all of a leaves it empty,
  // which gives FALSE.
  if (IntersectRect(&i, a, b)) {
    if (i.Top == r.Top && i.Bottom == r.Bottom) {
      if (i.Left == r.Left) r.Left = i.Right;
      else if (i.Right == r.Right) r.Right = i.Left;
    } else if (i.Left == r.Left && i.Right == r.Right) {
      if (i.Top == r.Top) r.Top = i.Bottom;
      else if (i.Bottom == r.Bottom) r.Bottom = i.Top;
    }
  }
  if (IsRectEmpty(&r)) {
    *dst = TRect{};
    return FALSE;
  }
  *dst = r;
  return TRUE;
}
BOOL EqualRect(const RECT* a, const RECT* b) { return a && b && *a == *b ? TRUE : FALSE; }
BOOL PtInRect(const RECT* r, POINT p) {
  // Half-open: the right and bottom edges are outside.
  return r && p.X >= r->Left && p.X < r->Right && p.Y >= r->Top && p.Y < r->Bottom ? TRUE : FALSE;
}
// Returns TRUE without doing anything.
BOOL GdiFlush() { return TRUE; }
