// Internal to platform/graphics: the device-context layer's pixel buffers,
// regions, the object table and the DC state shared by the drawing units.
#pragma once

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/Gdi.h"

// ---- Pixel buffers ----
struct TSurfaceData {
  Integer width = 0;
  Integer height = 0;
  Integer bpp = 32;
  std::ptrdiff_t stride = 0;       // bytes from row y to row y + 1
  Byte* top = nullptr;             // row 0
  std::vector<Byte> own;           // storage when not external
  std::vector<DWORD> colors;       // colour table (0x00RRGGBB) for 1, 4 and 8 bits
  DWORD masks[3] = {0, 0, 0};      // red, green, blue masks for 16 and 32 bits
  bool bitfields = false;          // masks are in use
  Byte* dibBits = nullptr;         // first row in memory (DIB sections)

  std::uint32_t* Row32(Integer y) const { return reinterpret_cast<std::uint32_t*>(top + stride * y); }
  Byte* Row(Integer y) const { return top + stride * y; }
};

namespace gdi {

constexpr Integer kMaxSide = 32768;
constexpr std::int64_t kMaxBytes = 256ll * 1024 * 1024;
constexpr Integer kCoordLimit = 1 << 27;

inline Integer ClampCoord(std::int64_t v) {
  return static_cast<Integer>(v < -kCoordLimit ? -kCoordLimit : (v > kCoordLimit ? kCoordLimit : v));
}

// COLORREF (0x00BBGGRR) <-> pixel word (0x00RRGGBB); the same swap both ways.
inline std::uint32_t SwapRB(std::uint32_t c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Sets n pixels to v, sixteen bytes at a time.
inline void FillPixels(std::uint32_t* p, std::ptrdiff_t n, std::uint32_t v) {
  using V = std::uint32_t __attribute__((vector_size(16)));
  const V vv = {v, v, v, v};
  std::ptrdiff_t i = 0;
  for (; i + 16 <= n; i += 16) {
    std::memcpy(p + i, &vv, 16);
    std::memcpy(p + i + 4, &vv, 16);
    std::memcpy(p + i + 8, &vv, 16);
    std::memcpy(p + i + 12, &vv, 16);
  }
  for (; i + 4 <= n; i += 4) std::memcpy(p + i, &vv, 16);
  for (; i < n; ++i) p[i] = v;
}

// Allocates a surface; nullptr when the size is refused. Zero sizes give an
// empty surface. Pixels start at zero.
std::shared_ptr<TSurfaceData> NewSurface(Integer width, Integer height, Integer bpp,
                                         bool bottomUp = false);
std::int64_t RowBytes(Integer width, Integer bpp);  // DWORD-aligned

// Reads n pixels of row y from x as 0x00RRGGBB words (palette resolved).
void ReadRow(const TSurfaceData& s, Integer y, Integer x, Integer n, std::uint32_t* out);
// Writes n pixels (nearest palette entry for indexed formats).
void WriteRow(TSurfaceData& s, Integer y, Integer x, Integer n, const std::uint32_t* in);
// Raw palette index of a pixel of a 1, 4 or 8-bit surface.
Integer ReadIndex(const TSurfaceData& s, Integer x, Integer y);
std::uint32_t NearestColor(const std::vector<DWORD>& table, std::uint32_t rgb, Integer* index = nullptr);

// A 32-bit view of an area of a surface: direct for 32-bit surfaces, a
// converted copy written back on destruction otherwise.
class PixelLock {
 public:
  PixelLock() = default;
  // forceCopy: work on a top-down copy even for 32-bit pixels.
  PixelLock(TSurfaceData* s, const TRect& area, bool write = true, bool forceCopy = false);
  ~PixelLock();
  PixelLock(const PixelLock&) = delete;
  PixelLock& operator=(const PixelLock&) = delete;
  bool Ok() const { return s_ != nullptr; }
  // Row pointer for surface row y, indexable by surface x within the area.
  std::uint32_t* Row(Integer y) const {
    return direct_ ? s_->Row32(y) : copy_.data() + static_cast<std::size_t>(y - area_.Top) * area_.Width() - area_.Left;
  }
  const TRect& Area() const { return area_; }
  bool Direct() const { return direct_; }

 private:
  TSurfaceData* s_ = nullptr;
  TRect area_{};
  bool direct_ = true;
  bool write_ = true;
  mutable std::vector<std::uint32_t> copy_;
};

// ---- Regions: y-x banded rectangles ----
class Region {
 public:
  Region() = default;
  explicit Region(const TRect& r);
  // From per-row spans [x0, x1) given in ascending y (several per row allowed,
  // sorted by x and disjoint).
  struct Span {
    Integer y, x0, x1;
  };
  static Region FromSpans(const std::vector<Span>& spans);

  bool Empty() const { return rects_.empty(); }
  const TRect& Bounds() const { return bounds_; }
  const std::vector<TRect>& Rects() const { return rects_; }
  int Kind() const { return rects_.empty() ? NULLREGION : (rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION); }
  bool Contains(Integer x, Integer y) const;
  bool Intersects(const TRect& r) const;
  void Offset(Integer dx, Integer dy);
  Region Intersect(const TRect& r) const;
  static Region Combine(const Region& a, const Region& b, int mode);
  bool operator==(const Region& o) const { return rects_ == o.rects_; }
  // Calls f(x0, x1) for the parts of [x0, x1) on row y inside the region.
  template <class F>
  void ForSpan(Integer y, Integer x0, Integer x1, F&& f) const {
    if (rects_.empty() || y < bounds_.Top || y >= bounds_.Bottom || x1 <= bounds_.Left || x0 >= bounds_.Right) return;
    std::size_t i = FirstBand(y);
    for (; i < rects_.size() && rects_[i].Top <= y; ++i) {
      const TRect& r = rects_[i];
      if (r.Bottom <= y) continue;
      Integer a = x0 > r.Left ? x0 : r.Left, b = x1 < r.Right ? x1 : r.Right;
      if (a < b) f(a, b);
    }
  }

 private:
  std::size_t FirstBand(Integer y) const;
  void Finish();
  std::vector<TRect> rects_;
  TRect bounds_{};
};

// ---- Objects ----
enum class ObjKind { Pen, ExtPen, Brush, Font, Bitmap, Region, Palette, Dc };

struct GdiObject {
  virtual ~GdiObject() = default;
  ObjKind kind;
  std::uintptr_t handle = 0;
  bool stock = false;
  int selected = 0;            // number of DC slots holding it
  bool pendingDelete = false;  // deleted while selected
  explicit GdiObject(ObjKind k) : kind(k) {}
};

struct PenObj : GdiObject {
  PenObj() : GdiObject(ObjKind::Pen) {}
  UINT style = PS_SOLID;  // full style word (type, cap, join, style)
  Integer width = 1;
  COLORREF color = 0;
  bool dcPen = false;     // the DC_PEN stock object
  std::vector<DWORD> user;
  UINT Style() const { return style & PS_STYLE_MASK; }
};

struct BrushObj : GdiObject {
  BrushObj() : GdiObject(ObjKind::Brush) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  Integer hatch = 0;
  bool dcBrush = false;   // the DC_BRUSH stock object
  // Pattern brushes: pixels (0x00RRGGBB) or, for monochrome patterns, bits.
  Integer pw = 0, ph = 0;
  bool monoPattern = false;
  std::vector<std::uint32_t> pattern;
};

struct FontObj : GdiObject {
  FontObj() : GdiObject(ObjKind::Font) {}
  LOGFONTW lf;
};

struct BitmapObj : GdiObject {
  BitmapObj() : GdiObject(ObjKind::Bitmap) {}
  std::shared_ptr<TSurfaceData> surface;
  bool dib = false;
  bool bottomUp = false;
  std::uintptr_t dc = 0;  // the one DC it is selected into
};

struct RegionObj : GdiObject {
  RegionObj() : GdiObject(ObjKind::Region) {}
  Region rgn;
};

struct PaletteObj : GdiObject {
  PaletteObj() : GdiObject(ObjKind::Palette) {}
  std::vector<PALETTEENTRY> entries;
};

struct MetaRecorder;  // gdi/MetaRecorder.h
class VectorPage;     // gdi/VectorPage.h

// Printer DCs draw on the page their printer attaches (none between
// documents: an information context: it measures text but draws nothing).
enum class DcKind { Memory, Screen, Surface, Window, Printer };

struct DcState {
  std::shared_ptr<PenObj> pen;
  std::shared_ptr<BrushObj> brush;
  std::shared_ptr<FontObj> font;
  std::shared_ptr<PaletteObj> palette;
  std::shared_ptr<BitmapObj> bitmap;  // memory DCs
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  UINT textAlign = 0;
  int charExtra = 0;
  int rop2 = R2_COPYPEN;
  int polyFill = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  POINT brushOrg{};
  DWORD layout = 0;
  int mapMode = MM_TEXT;
  POINT winOrg{}, vpOrg{};
  SIZE winExt{1, 1}, vpExt{1, 1};
  POINT pos{};
  std::optional<Region> clip;  // device coordinates
  COLORREF dcBrushColor = 0xFFFFFF;
  COLORREF dcPenColor = 0;
};

struct DcObj : GdiObject {
  DcObj() : GdiObject(ObjKind::Dc) {}
  DcKind dcKind = DcKind::Memory;
  DcState st;
  // LOGPIXELSX/Y: settable on memory and recording DCs (SetDCResolution).
  int dpiX = 96, dpiY = 96;
  std::vector<DcState> saved;
  // Surface and printer DCs: the surface and the area drawn on (surface
  // coordinates; a printer's page starts at (0, 0)).
  std::shared_ptr<TSurfaceData> surface;
  TRect area{};
  // Printer DCs writing PDF: the page as vectors (gdi/VectorPage.h); the
  // surface is then its pixels, which only calls that cannot be vectors
  // draw on. Null otherwise.
  std::shared_ptr<VectorPage> vectors;
  // Recording.
  bool recording = false;
  bool recordDraw = false;
  std::vector<TGdiRecord> records;
  // Metafile DCs: the calls kept with their state (recording is set and
  // recordDraw is not; records stay empty).
  std::shared_ptr<MetaRecorder> meta;
  // Cached effective clip in surface coordinates.
  mutable bool clipDirty = true;
  mutable Region effClip;

  TSurfaceData* Surface() const;
  // Device (0, 0) in surface coordinates, and the device area size.
  TPoint Origin() const;
  Integer DeviceWidth() const;
  Integer DeviceHeight() const;
  const Region& EffectiveClip() const;  // surface coordinates
  bool Mono() const {
    auto* s = Surface();
    return s && s->bpp == 1;
  }
};

// The handle table. Lookups return nullptr for unknown, deleted or
// wrong-type handles.
std::uintptr_t Register(std::shared_ptr<GdiObject> obj);
std::shared_ptr<GdiObject> Lookup(const void* handle);
template <class T>
std::shared_ptr<T> LookupAs(const void* handle, ObjKind kind) {
  auto o = Lookup(handle);
  if (!o || o->kind != kind) return nullptr;
  return std::static_pointer_cast<T>(o);
}
inline std::shared_ptr<DcObj> GetDc(HDC dc) { return LookupAs<DcObj>(dc, ObjKind::Dc); }
void Unregister(std::uintptr_t handle);
void Deselect(const std::shared_ptr<GdiObject>& obj);  // one DC slot let go
void ReleaseState(DcState& st);                        // lets go of every slot of a state
void Select(DcState& st, const std::shared_ptr<GdiObject>& obj);
template <class H>
H ToHandle(std::uintptr_t v) { return reinterpret_cast<H>(v); }
std::shared_ptr<BrushObj> StockBrushFor(int stockIndex);
std::shared_ptr<PenObj> StockPenFor(int stockIndex);
std::shared_ptr<FontObj> StockFontFor(int stockIndex);
std::shared_ptr<BitmapObj> DefaultBitmap();  // the 1 x 1 monochrome bitmap of new memory DCs
std::shared_ptr<PaletteObj> DefaultPalette();
void InitDefaultState(DcState& st);

// ---- Coordinates ----
// Logical point to device point (pixel); edges map rectangle sides so that
// a right-to-left layout mirrors whole pixels.
TPoint MapPoint(const DcObj& dc, Integer x, Integer y);
TPoint MapEdge(const DcObj& dc, Integer x, Integer y);
TRect MapRect(const DcObj& dc, const TRect& r, bool* mirrorX = nullptr, bool* mirrorY = nullptr);
TPoint UnmapPoint(const DcObj& dc, Integer x, Integer y);
Integer MapWidth(const DcObj& dc, Integer w);  // a pen width in device units (at least 1)
void MarkClipDirty(const DcObj& dc);
// The DC's LOGPIXELSX/Y, which a fixed mapping mode in force follows.
void SetDcDpi(DcObj& dc, int dpiX, int dpiY);

// ---- Painting ----
// Colour of the brush at a device pixel; false where nothing is painted
// (hollow brush, or a hatch gap in TRANSPARENT mode).
struct BrushInk {
  const BrushObj* brush = nullptr;
  std::uint32_t solid = 0;     // pixel word
  std::uint32_t fg = 0, bg = 0;  // hatch colour / monochrome pattern colours
  bool opaque = true;
  bool hollow = false;
  TPoint org{};                // brush origin in surface coordinates
  bool mono = false;           // destination is monochrome
  bool Sample(Integer sx, Integer sy, std::uint32_t& out) const;
  bool IsSolid() const { return !hollow && (!brush || brush->style == BS_SOLID); }
};
BrushInk MakeBrushInk(const DcObj& dc, const BrushObj* brush);
std::uint32_t PenPixel(const DcObj& dc, COLORREF c);  // colour as drawn on this DC (mono mapping)
std::uint32_t Rop2(int rop2, std::uint32_t dst, std::uint32_t pen);
void Rop3Row(Byte rop, std::uint32_t* d, const std::uint32_t* s, const std::uint32_t* p, Integer n);

// Fills device rectangle r (already ordered) with the brush through ROP2
// or a plain PATCOPY (FillRect ignores the mix mode, as GDI's does).
void FillDeviceRect(DcObj& dc, const TRect& r, const BrushObj* brush, bool useRop2);
void PatBltDevice(DcObj& dc, const TRect& r, Byte rop, const BrushObj* brush);
void FillRegionDevice(DcObj& dc, const Region& rgn, const BrushObj* brush, bool useRop2);

// Recording: logs the call when the DC records; returns true when the call
// should not draw (a recording DC without its own surface).
bool RecordCall(DcObj& dc, const char* call, std::vector<Integer> args, const String& text = String());
// What a metafile DC keeps beside the last call it recorded: the brush a
// call was given (rather than the selected one), the pixels a blit read
// (surface coordinates), the point counts of a multi-part call. Nothing
// for other DCs.
void MetaNoteBrush(DcObj& dc, const BrushObj* brush);
void MetaNotePixels(DcObj& dc, const TSurfaceData& source, const TRect& rect, bool mirrorX, bool mirrorY);
void MetaNoteCounts(DcObj& dc, std::vector<Integer> counts);

}  // namespace gdi
