// Hooks for drawing into DCs from other units, the recording DC and PNG
// output.
#include <cstdio>
#include <png.h>

#include "platform/graphics/gdi/GdiCairo.h"
#include "platform/graphics/gdi/GdiPrivate.h"
#include "platform/graphics/gdi/MetaRecorder.h"
#include "platform/graphics/gdi/VectorPage.h"

namespace gdi {

// Takes a snapshot of the current state for drawing done elsewhere. The DC brush and DC pen take
// the colours stored in the DC. The brush and pen fields are left untouched when nothing is
// selected.
bool GetDcDrawInfo(HDC dc, DcDrawInfo& info) {
  auto d = GetDc(dc);
  if (!d) return false;
  const DcState& st = d->st;
  info.textColor = st.textColor;
  info.bkColor = st.bkColor;
  info.bkMode = st.bkMode;
  info.textAlign = st.textAlign;
  info.charExtra = st.charExtra;
  info.rop2 = st.rop2;
  info.layout = st.layout;
  info.mapMode = st.mapMode;
  info.font = st.font ? ToHandle<HFONT>(st.font->handle) : nullptr;
  info.logFont = st.font ? st.font->lf : LOGFONTW{};
  info.pos = st.pos;
  if (st.brush) {
    info.brushColor = st.brush->dcBrush ? st.dcBrushColor : st.brush->color;
    info.brushStyle = st.brush->style;
  }
  if (st.pen) {
    info.penColor = st.pen->dcPen ? st.dcPenColor : st.pen->color;
    info.penStyle = st.pen->Style();
    info.penWidth = st.pen->width;
  }
  return true;
}

bool SetDcCurrentPosition(HDC dc, POINT pos) {
  auto d = GetDc(dc);
  if (!d) return false;
  // Stored as given, without mapping.
  d->st.pos = pos;
  return true;
}

Integer DcLengthToDeviceY(HDC dc, Integer length) {
  auto d = GetDc(dc);
  if (!d) return 0;
  // A vertical logical length in device pixels, from the difference of two mapped edges. The
  // magnitude is taken so that y-up modes also give a positive value: MM_LOMETRIC at 96 dpi turns
  // 254 into 96.
  TPoint a = MapEdge(*d, 0, 0), b = MapEdge(*d, 0, length);
  return std::abs(b.Y - a.Y);
}

// The bounds are in device coordinates. They are shifted into surface coordinates and cut to the
// clip's bounding box. An empty result or a missing surface leaves Ok() false.
DeviceCanvas::DeviceCanvas(HDC dc, const TRect& deviceBounds) {
  auto d = GetDc(dc);
  if (!d) return;
  TSurfaceData* s = d->Surface();
  if (!s) return;
  origin_ = d->Origin();
  TRect b{deviceBounds.Left + origin_.X, deviceBounds.Top + origin_.Y, deviceBounds.Right + origin_.X,
          deviceBounds.Bottom + origin_.Y};
  const Region& clip = d->EffectiveClip();
  const TRect& cb = clip.Bounds();
  b = TRect{std::max(b.Left, cb.Left), std::max(b.Top, cb.Top), std::min(b.Right, cb.Right), std::min(b.Bottom, cb.Bottom)};
  if (b.Left >= b.Right || b.Top >= b.Bottom) return;
  // The raster patch is created before the pixels are locked, to match the destructor's order.
  if (d->vectors) patch_ = std::make_unique<RasterPatch>(*d, b);
  // Cairo needs top-down rows: bottom-up pixels are worked on as a copy.
  lock_ = std::make_unique<PixelLock>(s, b, true, s->stride < 0);
  area_ = lock_->Area();
  if (area_.Width() <= 0) return;
  Region inside = clip.Intersect(area_);
  // Only the clip's own rectangles inside the locked area are kept; Ok() also needs at least one.
  for (const TRect& r : inside.Rects()) clip_.push_back(r);
  ok_ = !clip_.empty();
}

DeviceCanvas::~DeviceCanvas() {
  lock_.reset();  // the pixels written back before the patch takes them
  patch_.reset();
}

// Takes a surface row, not a row relative to the area.
std::uint32_t* DeviceCanvas::Row(Integer surfaceY) const { return lock_->Row(surfaceY); }

// Address of the area's top-left pixel.
Byte* DeviceCanvas::Data() const { return reinterpret_cast<Byte*>(lock_->Row(area_.Top) + area_.Left); }

Integer DeviceCanvas::Stride() const {
  // A single row has no neighbour to measure from, so the stride is the packed width of 4 bytes
  // per pixel.
  if (area_.Height() < 2) return area_.Width() * 4;
  return static_cast<Integer>(reinterpret_cast<Byte*>(lock_->Row(area_.Top + 1)) - reinterpret_cast<Byte*>(lock_->Row(area_.Top)));
}

cairo_t* CreateCairoContext(const DeviceCanvas& canvas) {
  if (!canvas.Ok()) return nullptr;
  const TRect& a = canvas.Area();
  // The cairo surface wraps the area's pixels in place; RGB24 ignores the top byte of each pixel.
  cairo_surface_t* s = cairo_image_surface_create_for_data(canvas.Data(), CAIRO_FORMAT_RGB24, a.Width(), a.Height(), canvas.Stride());
  cairo_t* cr = cairo_create(s);
  cairo_surface_destroy(s);  // the context keeps it
  // User space = device space of the DC.
  TPoint o = canvas.Origin();
  // For example, origin (100,50) with area corner (120,60) gives a translation of (-20,-10), so
  // device point (20,10) lands on the first buffer pixel.
  cairo_translate(cr, o.X - a.Left, o.Y - a.Top);
  cairo_new_path(cr);
  for (const TRect& r : canvas.ClipRects())
    cairo_rectangle(cr, r.Left - o.X, r.Top - o.Y, r.Width(), r.Height());
  cairo_clip(cr);
  return cr;
}

// An unknown handle returns true. Otherwise the result is the one from RecordCall.
bool RecordDcCall(HDC dc, const char* call, std::vector<Integer> args, const String& text) {
  auto d = GetDc(dc);
  if (!d) return true;
  return RecordCall(*d, call, std::move(args), text);
}

// Returns false when not recording, or when recording with drawing; it returns true for a metafile
// DC and for a record-only DC. Besides the call, each record holds the pen, brush, colours, ROP2
// and the logical clip box.
bool RecordCall(DcObj& dc, const char* call, std::vector<Integer> args, const String& text) {
  if (!dc.recording) return false;
  TGdiRecord r;
  r.Call = call;
  r.Args = std::move(args);
  r.Text = text;
  const DcState& st = dc.st;
  if (st.pen) {
    r.PenColor = st.pen->dcPen ? st.dcPenColor : st.pen->color;
    r.PenStyle = st.pen->Style();
    r.PenWidth = st.pen->width;
  }
  if (st.brush) {
    r.BrushColor = st.brush->dcBrush ? st.dcBrushColor : st.brush->color;
    r.BrushStyle = st.brush->style;
  }
  r.TextColor = st.textColor;
  r.BkColor = st.bkColor;
  r.BkMode = st.bkMode;
  r.Rop2 = st.rop2;
  r.Clipped = st.clip.has_value();
  GetClipBox(ToHandle<HDC>(dc.handle), &r.ClipBox);
  if (dc.meta) {
    // Metafile DCs hand the record to MetaKeepCall instead of the record list.
    MetaKeepCall(dc, std::move(r));
    return true;
  }
  dc.records.push_back(std::move(r));
  return !dc.recordDraw;
}

}  // namespace gdi

using namespace gdi;

// Formats the call as Call(arg,arg,"text"), with the text in UTF-8. For example, Call "LineTo"
// with Args {3,4} gives LineTo(3,4).
std::string TGdiRecord::ToString() const {
  std::string s = Call + "(";
  for (std::size_t i = 0; i < Args.size(); ++i) {
    if (i) s += ",";
    s += std::to_string(Args[i]);
  }
  if (!Text.empty()) {
    if (!Args.empty()) s += ",";
    s += "\"" + StringToUtf8(Text) + "\"";
  }
  return s + ")";
}

HDC CreateRecordingDC(Integer width, Integer height, bool draw) {
  // Negative sizes give null.
  if (width < 0 || height < 0) return nullptr;
  HDC h;
  if (draw) {
    h = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(width, height, 1, 32, nullptr);
    if (!bm) {
      DeleteDC(h);
      return nullptr;
    }
    // White paper to draw on; the bitmap goes with the DC.
    SelectObject(h, bm);
    DeleteObject(bm);
    auto d = GetDc(h);
    TSurfaceData* s = d->Surface();
    // The bitmap is 32 bpp, so each row is filled directly with white.
    for (Integer y = 0; y < s->height; ++y) std::fill(s->Row32(y), s->Row32(y) + s->width, 0xFFFFFFu);
  } else {
    // Not drawing: a 0x0 surface behind an area of the requested size, so the device size is
    // reported while the effective clip stays empty.
    h = CreateSurfaceDC(TSurface::Create(0, 0), TRect{0, 0, width, height});
  }
  auto d = GetDc(h);
  d->recording = true;
  d->recordDraw = draw;
  return h;
}

std::vector<TGdiRecord> GetRecordedCalls(HDC dc) {
  auto d = GetDc(dc);
  // Returns a copy of the list, or an empty list for an unknown handle.
  return d ? d->records : std::vector<TGdiRecord>{};
}

void ClearRecordedCalls(HDC dc) {
  if (auto d = GetDc(dc)) d->records.clear();
}

namespace {

bool WritePng(const TSurfaceData* s, const String& fileName) {
  // An empty surface fails before any file is created.
  if (!s || s->width == 0 || s->height == 0) return false;
  FILE* f = std::fopen(StringToUtf8(fileName).c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  std::vector<std::uint32_t> px(static_cast<std::size_t>(s->width));
  std::vector<png_byte> row(static_cast<std::size_t>(s->width) * 3);
  // libpng reports errors by jumping back to this setjmp, which leaves ok false. A partly written
  // file is not removed.
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s->width), static_cast<png_uint_32>(s->height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (Integer y = 0; y < s->height; ++y) {
      // Pixels arrive as 0x00RRGGBB and are split into RGB bytes.
      ReadRow(*s, y, 0, s->width, px.data());
      for (Integer x = 0; x < s->width; ++x) {
        std::uint32_t v = px[static_cast<std::size_t>(x)];
        row[static_cast<std::size_t>(3 * x)] = static_cast<png_byte>((v >> 16) & 0xFF);
        row[static_cast<std::size_t>(3 * x + 1)] = static_cast<png_byte>((v >> 8) & 0xFF);
        row[static_cast<std::size_t>(3 * x + 2)] = static_cast<png_byte>(v & 0xFF);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // The file is always closed, and a failing close also makes the result false.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

bool TSurface::SaveToPng(const String& fileName) const { return WritePng(d_.get(), fileName); }

bool SaveBitmapToPng(HBITMAP bitmap, const String& fileName) { return GetBitmapSurface(bitmap).SaveToPng(fileName); }
