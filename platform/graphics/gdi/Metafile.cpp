// Metafiles: a recording DC that keeps each call with its state, the kept
// pictures behind their handles, and playback scaled onto any DC.
#include "platform/graphics/Metafile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/graphics/gdi/MetaRecorder.h"

namespace gdi {

namespace {

std::uint32_t ReadPixel(const TSurfaceData& s, Integer x, Integer y) {
  std::uint32_t v = 0xFFFFFF;
  if (x >= 0 && y >= 0 && x < s.width && y < s.height) ReadRow(s, y, x, 1, &v);
  return v;
}

// The most pixels one blit keeps (64 MiB of them); a larger source is not
// kept and plays as nothing.
constexpr std::int64_t kMaxKeptPixels = 16 * 1024 * 1024;

}  // namespace

// Snapshots the state the call drew with, because the DC's selections may change before playback.
// It fills font, pen, brush, alignment, fill mode, the mapping and the text extent, and only then
// moves the record in, appending one MetaCall to dc.meta, which must already be set. The MetaNote*
// functions below then amend this last entry.
void MetaKeepCall(DcObj& dc, TGdiRecord&& record) {
  MetaCall c;
  const DcState& st = dc.st;
  // With no font selected, the stock system font's description is kept, so playback always has a
  // LOGFONTW to build from.
  c.font = st.font ? st.font->lf : StockFontFor(SYSTEM_FONT)->lf;
  if (st.pen) {
    c.penStyle = st.pen->style;
    c.penWidth = st.pen->width;
  }
  if (st.brush) {
    c.brushStyle = st.brush->style;
    // The DC_BRUSH stock object has no colour of its own; its colour is the DC's dcBrushColor at
    // the moment of the call.
    c.brushColor = st.brush->dcBrush ? st.dcBrushColor : st.brush->color;
    c.brushHatch = st.brush->hatch;
  }
  c.textAlign = st.textAlign;
  c.polyFill = st.polyFill;
  c.charExtra = st.charExtra;
  // The linear mapping is found by probing two points 65536 units apart rather than reading the
  // window and viewport fields. Example: viewport extent twice the window extent and device origin
  // (10, 20) give p0 = (10, 20) and p1 = (131082, 131092), so ax = 2, bx = 10, ay = 2, by = 20.
  constexpr Integer kUnit = 1 << 16;
  TPoint p0 = MapPoint(dc, 0, 0), p1 = MapPoint(dc, kUnit, kUnit);
  c.ax = (p1.X - p0.X) / static_cast<double>(kUnit);
  c.bx = p0.X;
  c.ay = (p1.Y - p0.Y) / static_cast<double>(kUnit);
  c.by = p0.Y;
  // Only text calls need an extent, and only for CallBox. It is measured on the recording DC in
  // logical units and scaled by |a|: a 100 x 16 extent with ax = ay = 2 becomes 200 x 32 reference
  // pixels.
  if (!record.Text.empty() && (record.Call == "ExtTextOutW" || record.Call == "DrawTextW")) {
    SIZE size{};
    GetTextExtentPoint32W(ToHandle<HDC>(dc.handle), record.Text.data(), static_cast<int>(record.Text.size()), &size);
    c.extent = SIZE{static_cast<Integer>(std::lround(size.cx * std::abs(c.ax))),
                    static_cast<Integer>(std::lround(size.cy * std::abs(c.ay)))};
  }
  // The record is moved only after its Call and Text have been read above.
  c.rec = std::move(record);
  dc.meta->calls.push_back(std::move(c));
}

// Overwrites the last kept call's brush with the brush the call was handed, since MetaKeepCall
// took the selected one. This does nothing on other DCs, before any call is kept, or for a null
// brush.
void MetaNoteBrush(DcObj& dc, const BrushObj* brush) {
  if (!dc.meta || dc.meta->calls.empty() || !brush) return;
  MetaCall& c = dc.meta->calls.back();
  c.brushStyle = brush->style;
  c.brushColor = brush->dcBrush ? dc.st.dcBrushColor : brush->color;
  c.brushHatch = brush->hatch;
}

// Copies a blit's source pixels into the last kept call, top-down and row-major, so playback no
// longer needs the source surface. An empty rect, or one above kMaxKeptPixels, leaves pixels
// empty, and Dispatch then plays the call as if it read no source.
void MetaNotePixels(DcObj& dc, const TSurfaceData& source, const TRect& rect, bool mirrorX, bool mirrorY) {
  if (!dc.meta || dc.meta->calls.empty()) return;
  const Integer w = rect.Width(), h = rect.Height();
  if (w <= 0 || h <= 0 || static_cast<std::int64_t>(w) * h > kMaxKeptPixels) return;
  MetaCall& c = dc.meta->calls.back();
  c.pw = w;
  c.ph = h;
  c.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (Integer y = 0; y < h; ++y) {
    // Mirroring reverses the read order so the copy already faces the destination's way: with Left
    // 10, Right 14 and mirrorX, x = 0 reads column 13 and x = 3 reads column 10.
    const Integer sy = mirrorY ? rect.Bottom - 1 - y : rect.Top + y;
    for (Integer x = 0; x < w; ++x) {
      const Integer sx = mirrorX ? rect.Right - 1 - x : rect.Left + x;
      c.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
          ReadPixel(source, sx, sy);
    }
  }
}

// Dispatch uses these counts to split the flat point list of a multi-part call back into parts;
// they are checked only at playback.
void MetaNoteCounts(DcObj& dc, std::vector<Integer> counts) {
  if (!dc.meta || dc.meta->calls.empty()) return;
  dc.meta->calls.back().counts = std::move(counts);
}

}  // namespace gdi

using namespace gdi;

namespace {

// ---- Kept pictures ----

struct Picture {
  // Shared between a picture and every copy CopyPicture makes of it.
  std::shared_ptr<const MetaRecorder> calls;
  RECT frame{};   // 0.01 mm
  RECT bounds{};  // reference pixels
  // Both picture kinds live in one table; this flag keeps a handle of one kind from being found,
  // played or deleted as the other.
  bool enhanced = true;
};

struct PictureTable {
  std::mutex m;
  std::map<std::uintptr_t, Picture> pictures;
  // Keep pre-increments, so the first handle is this value plus one.
  std::uintptr_t next = 0x4D460000;  // never reused
};

PictureTable& Table() {
  static PictureTable* t = new PictureTable;  // outlives every static that frees pictures
  return *t;
}

// Stores the picture under the next counter value, taken under the lock, so two threads never
// receive the same handle.
std::uintptr_t Keep(Picture p) {
  auto& t = Table();
  std::lock_guard lock(t.m);
  std::uintptr_t h = ++t.next;
  t.pictures.emplace(h, std::move(p));
  return h;
}

// Hands back a copy whose calls are shared, so the caller can play it after the lock is released
// even if the handle is deleted meanwhile.
bool Find(const void* handle, bool enhanced, Picture& out) {
  auto& t = Table();
  std::lock_guard lock(t.m);
  auto it = t.pictures.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == t.pictures.end() || it->second.enhanced != enhanced) return false;
  out = it->second;
  return true;
}

// Erasing drops only the table's reference; a Picture already copied out by Find keeps its calls
// alive.
bool Forget(const void* handle, bool enhanced) {
  auto& t = Table();
  std::lock_guard lock(t.m);
  auto it = t.pictures.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == t.pictures.end() || it->second.enhanced != enhanced) return false;
  t.pictures.erase(it);
  return true;
}

// ---- Shapes of the calls' arguments ----

enum class Shape { Point, Points, Rect, Extent, Text };

// Names every call that is bounded or played, with the layout of its leading arguments: Point is
// x, y; Points is a flat x, y list; Rect is left, top, right, bottom; Extent is x, y, width,
// height; Text is x, y, options and an optional rect. Calls not listed are kept but neither
// bounded nor played.
const std::map<std::string, Shape>& Shapes() {
  static const std::map<std::string, Shape> shapes = {
      {"MoveToEx", Shape::Point},        {"LineTo", Shape::Point},           {"SetPixel", Shape::Point},
      {"ExtFloodFill", Shape::Point},    {"Polyline", Shape::Points},        {"PolylineTo", Shape::Points},
      {"PolyPolyline", Shape::Points},   {"Polygon", Shape::Points},         {"PolyPolygon", Shape::Points},
      {"Rectangle", Shape::Rect},        {"Ellipse", Shape::Rect},           {"RoundRect", Shape::Rect},
      {"FillRect", Shape::Rect},         {"FrameRect", Shape::Rect},         {"InvertRect", Shape::Rect},
      {"DrawFocusRect", Shape::Rect},    {"FillRgn", Shape::Rect},           {"InvertRgn", Shape::Rect},
      {"FrameRgn", Shape::Rect},         {"DrawEdge", Shape::Rect},          {"DrawFrameControl", Shape::Rect},
      {"DrawTextW", Shape::Rect},        {"PatBlt", Shape::Extent},          {"BitBlt", Shape::Extent},
      {"StretchBlt", Shape::Extent},     {"StretchDIBits", Shape::Extent},   {"SetDIBitsToDevice", Shape::Extent},
      {"ExtTextOutW", Shape::Text},
  };
  return shapes;
}

// Applies the kept mapping to give a reference-device pixel, rounded to nearest.
TPoint Device(const MetaCall& c, Integer x, Integer y) {
  return TPoint{static_cast<Integer>(std::lround(c.ax * x + c.bx)), static_cast<Integer>(std::lround(c.ay * y + c.by))};
}

// The box a call covers in reference pixels; false for calls that draw
// nothing of their own (a move, a size calculation).
bool CallBox(const MetaCall& c, TRect& box) {
  auto it = Shapes().find(c.rec.Call);
  // MoveToEx has a shape so it can be played, but it draws nothing, so it adds no box.
  if (it == Shapes().end() || c.rec.Call == "MoveToEx") return false;
  const auto& a = c.rec.Args;
  std::vector<TPoint> pts;
  switch (it->second) {
    case Shape::Point:
      if (a.size() < 2) return false;
      pts.push_back(Device(c, a[0], a[1]));
      // A single point covers one pixel, so its box reaches (x + 1, y + 1) in logical units before
      // mapping.
      pts.push_back(Device(c, a[0] + 1, a[1] + 1));
      break;
    case Shape::Points:
      for (std::size_t i = 0; i + 1 < a.size(); i += 2) pts.push_back(Device(c, a[i], a[i + 1]));
      break;
    case Shape::Rect:
      if (a.size() < 4) return false;
      // DT_CALCRECT only measures; it is neither bounded here nor played by Dispatch.
      if (c.rec.Call == "DrawTextW" && a.size() > 4 && (a[4] & DT_CALCRECT)) return false;
      pts = {Device(c, a[0], a[1]), Device(c, a[2], a[3])};
      break;
    case Shape::Extent:
      if (a.size() < 4) return false;
      // The far corner is the origin plus the extent; negative extents still give an ordered box
      // once min and max are taken below.
      pts = {Device(c, a[0], a[1]), Device(c, a[0] + a[2], a[1] + a[3])};
      break;
    case Shape::Text: {
      if (a.size() < 3) return false;
      TPoint p = Device(c, a[0], a[1]);
      Integer left = p.X, top = p.Y;
      // TA_CENTER includes the TA_RIGHT bit, so it is tested first as a whole. Example: a text 200
      // wide at x = 50 with TA_CENTER starts at left = -50.
      if ((c.textAlign & TA_CENTER) == TA_CENTER) left -= c.extent.cx / 2;
      else if (c.textAlign & TA_RIGHT) left -= c.extent.cx;
      // Baseline alignment includes the TA_BOTTOM bit, so both lift the box by the full text
      // height.
      if ((c.textAlign & TA_BASELINE) == TA_BASELINE || (c.textAlign & TA_BOTTOM)) top -= c.extent.cy;
      pts = {TPoint{left, top}, TPoint{left + c.extent.cx, top + c.extent.cy}};
      // Seven arguments carry the call's clip or opaque rectangle, whose corners widen the box as
      // well.
      if (a.size() >= 7) {
        pts.push_back(Device(c, a[3], a[4]));
        pts.push_back(Device(c, a[5], a[6]));
      }
      break;
    }
  }
  if (pts.empty()) return false;
  // Starting from the first point and widening gives an ordered box whatever the sign of the
  // mapping.
  box = TRect{pts[0].X, pts[0].Y, pts[0].X, pts[0].Y};
  for (const TPoint& p : pts) {
    box.Left = std::min(box.Left, p.X);
    box.Top = std::min(box.Top, p.Y);
    box.Right = std::max(box.Right, p.X);
    box.Bottom = std::max(box.Bottom, p.Y);
  }
  return true;
}

// ---- Playback ----

// Reference pixels to the target's logical units: t = o + device * s.
struct Scale {
  // The defaults (1, 1, 0, 0) put reference pixels unchanged on the target, which is how
  // PlayMetaFile plays.
  double sx = 1, sy = 1, ox = 0, oy = 0;
};

class Player {
 public:
  Player(HDC dc, const Scale& s) : dc_(dc), s_(s) {}

  // Builds a fresh pen, brush and font from the snapshot, sets the recorded colours and modes,
  // draws, then reselects the previous objects before deleting the new ones. Colours, modes and
  // alignment stay as the last call left them; PlayInto and DrawMetafilePict contain this with
  // SaveDC and RestoreDC.
  void Play(const MetaCall& c) {
    auto it = Shapes().find(c.rec.Call);
    if (it == Shapes().end()) return;
    const HGDIOBJ pen = MakePen(c), brush = MakeBrush(c), font = MakeFont(c);
    const HGDIOBJ oldPen = SelectObject(dc_, pen), oldBrush = SelectObject(dc_, brush),
                  oldFont = SelectObject(dc_, font);
    SetTextColor(dc_, c.rec.TextColor);
    SetBkColor(dc_, c.rec.BkColor);
    // A zero mode was not recorded, so the GDI default is used instead.
    SetBkMode(dc_, c.rec.BkMode ? c.rec.BkMode : OPAQUE);
    SetROP2(dc_, c.rec.Rop2 ? c.rec.Rop2 : R2_COPYPEN);
    // TA_UPDATECP is cleared because the recorded position is absolute; with it set, text would
    // start from the target's current position.
    SetTextAlign(dc_, c.textAlign & ~TA_UPDATECP);
    SetPolyFillMode(dc_, c.polyFill);
    // Character extra is in logical units of the recording DC, so it is scaled by both the kept
    // mapping and the playback scale.
    SetTextCharacterExtra(dc_, static_cast<int>(std::lround(c.charExtra * std::abs(c.ax) * s_.sx)));
    Dispatch(c);
    SelectObject(dc_, oldPen);
    SelectObject(dc_, oldBrush);
    SelectObject(dc_, oldFont);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(font);
  }

 private:
  // Composes both mappings. Example: with ax = 2, bx = 10, sx = 0.5 and ox = 5, logical x 20
  // becomes reference pixel 50 and then target 30.
  TPoint P(const MetaCall& c, Integer x, Integer y) const {
    return TPoint{static_cast<Integer>(std::lround(s_.ox + (c.ax * x + c.bx) * s_.sx)),
                  static_cast<Integer>(std::lround(s_.oy + (c.ay * y + c.by) * s_.sy))};
  }
  // Corners are reordered after mapping, so a flipping mapping still gives left <= right.
  RECT R(const MetaCall& c, Integer l, Integer t, Integer r, Integer b) const {
    TPoint a = P(c, l, t), z = P(c, r, b);
    return RECT{std::min(a.X, z.X), std::min(a.Y, z.Y), std::max(a.X, z.X), std::max(a.Y, z.Y)};
  }
  Integer Len(double v) const { return static_cast<Integer>(std::lround(v)); }
  std::vector<POINT> Points(const MetaCall& c) const {
    std::vector<POINT> pts;
    const auto& a = c.rec.Args;
    for (std::size_t i = 0; i + 1 < a.size(); i += 2) pts.push_back(P(c, a[i], a[i + 1]));
    return pts;
  }

  // A positive width is scaled by |ax| times sx and never rounds below 1, while a width of zero
  // stays zero. Example: width 3, ax = 2, sx = 0.25 gives 1.5, which rounds to 2.
  HGDIOBJ MakePen(const MetaCall& c) const {
    const UINT style = c.penStyle & PS_STYLE_MASK;
    if (style == PS_NULL) return CreatePen(PS_NULL, 0, 0);
    Integer width = c.penWidth <= 0 ? 0 : std::max(1, Len(c.penWidth * std::abs(c.ax) * s_.sx));
    // A geometric pen keeps the cap and join bits of the full style word and is drawn with a solid
    // brush of the pen colour. PS_USERSTYLE is cleared because MetaCall keeps no dash array.
    if ((c.penStyle & PS_TYPE_MASK) == PS_GEOMETRIC) {
      LOGBRUSH lb{BS_SOLID, c.rec.PenColor, 0};
      return ExtCreatePen(c.penStyle & ~PS_USERSTYLE, static_cast<DWORD>(std::max(width, 1)), &lb, 0, nullptr);
    }
    return CreatePen(static_cast<int>(style), width, c.rec.PenColor);
  }
  HGDIOBJ MakeBrush(const MetaCall& c) const {
    if (c.brushStyle == BS_NULL) return GetStockObject(NULL_BRUSH);
    if (c.brushStyle == BS_HATCHED) return CreateHatchBrush(c.brushHatch, c.brushColor);
    return CreateSolidBrush(c.brushColor);  // pattern brushes play as their colour
  }
  // Height and width are scaled on their own axes. A nonzero height that rounds to zero becomes 1
  // or -1 with its sign kept, because a zero height would select a font of default size.
  HGDIOBJ MakeFont(const MetaCall& c) const {
    LOGFONTW lf = c.font;
    lf.lfHeight = Len(lf.lfHeight * std::abs(c.ay) * s_.sy);
    lf.lfWidth = Len(lf.lfWidth * std::abs(c.ax) * s_.sx);
    if (c.font.lfHeight != 0 && lf.lfHeight == 0) lf.lfHeight = c.font.lfHeight < 0 ? -1 : 1;
    return CreateFontIndirectW(&lf);
  }

  // Each branch checks its argument count before indexing; a call with too few arguments matches
  // no branch and draws nothing.
  void Dispatch(const MetaCall& c) {
    const auto& a = c.rec.Args;
    const std::string& n = c.rec.Call;
    auto need = [&](std::size_t k) { return a.size() >= k; };
    if (n == "MoveToEx" && need(2)) {
      TPoint p = P(c, a[0], a[1]);
      MoveToEx(dc_, p.X, p.Y, nullptr);
    } else if (n == "LineTo" && need(2)) {
      TPoint p = P(c, a[0], a[1]);
      LineTo(dc_, p.X, p.Y);
    } else if (n == "SetPixel" && need(3)) {
      RECT r = R(c, a[0], a[1], a[0] + 1, a[1] + 1);
      // SetPixel is played as a one-pixel rectangle so that it scales with the picture: at twice
      // the size it covers 2 x 2 target pixels.
      HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(a[2]));
      FillRect(dc_, &r, b);
      DeleteObject(b);
    } else if (n == "ExtFloodFill" && need(4)) {
      TPoint p = P(c, a[0], a[1]);
      ExtFloodFill(dc_, p.X, p.Y, static_cast<COLORREF>(a[2]), static_cast<UINT>(a[3]));
    } else if (n == "Polyline" || n == "PolylineTo" || n == "Polygon") {
      auto pts = Points(c);
      if (pts.size() < 2) return;
      if (n == "Polygon") Polygon(dc_, pts.data(), static_cast<int>(pts.size()));
      else if (n == "Polyline") Polyline(dc_, pts.data(), static_cast<int>(pts.size()));
      else PolylineTo(dc_, pts.data(), static_cast<DWORD>(pts.size()));
    } else if (n == "PolyPolyline" || n == "PolyPolygon") {
      auto pts = Points(c);
      std::size_t total = 0;
      // Negative counts count as zero. The call is skipped when no counts were noted or when their
      // sum differs from the number of points.
      for (Integer k : c.counts) total += static_cast<std::size_t>(std::max(k, 0));
      if (c.counts.empty() || total != pts.size()) return;
      if (n == "PolyPolyline") {
        std::vector<DWORD> counts(c.counts.begin(), c.counts.end());
        PolyPolyline(dc_, pts.data(), counts.data(), static_cast<DWORD>(counts.size()));
      } else {
        std::vector<int> counts(c.counts.begin(), c.counts.end());
        PolyPolygon(dc_, pts.data(), counts.data(), static_cast<int>(counts.size()));
      }
    } else if (need(4) && (n == "Rectangle" || n == "Ellipse" || n == "RoundRect")) {
      RECT r = R(c, a[0], a[1], a[2], a[3]);
      if (n == "Rectangle") Rectangle(dc_, r.Left, r.Top, r.Right, r.Bottom);
      else if (n == "Ellipse") Ellipse(dc_, r.Left, r.Top, r.Right, r.Bottom);
      else if (need(6))
        RoundRect(dc_, r.Left, r.Top, r.Right, r.Bottom, Len(a[4] * std::abs(c.ax) * s_.sx),
                  Len(a[5] * std::abs(c.ay) * s_.sy));
    } else if (need(4) && (n == "FillRect" || n == "FillRgn" || n == "FrameRect" || n == "FrameRgn")) {
      RECT r = R(c, a[0], a[1], a[2], a[3]);
      // Uses the kept brush, which MetaNoteBrush set to the brush the call was given. Regions play
      // as the rectangle in their first four arguments.
      HBRUSH b = static_cast<HBRUSH>(MakeBrush(c));
      if (n == "FillRect" || n == "FillRgn") FillRect(dc_, &r, b);
      else FrameRect(dc_, &r, b);
      DeleteObject(b);
    } else if (need(4) && (n == "InvertRect" || n == "InvertRgn")) {
      RECT r = R(c, a[0], a[1], a[2], a[3]);
      InvertRect(dc_, &r);
    } else if (need(4) && n == "DrawFocusRect") {
      RECT r = R(c, a[0], a[1], a[2], a[3]);
      DrawFocusRect(dc_, &r);
    } else if (need(6) && (n == "DrawEdge" || n == "DrawFrameControl")) {
      RECT r = R(c, a[0], a[1], a[2], a[3]);
      if (n == "DrawEdge") DrawEdge(dc_, &r, static_cast<UINT>(a[4]), static_cast<UINT>(a[5]));
      else DrawFrameControl(dc_, &r, static_cast<UINT>(a[4]), static_cast<UINT>(a[5]));
    } else if (need(5) && n == "DrawTextW") {
      if (a[4] & DT_CALCRECT) return;
      RECT r = R(c, a[0], a[1], a[2], a[3]);
      DrawTextW(dc_, c.rec.Text.data(), static_cast<int>(c.rec.Text.size()), &r, static_cast<UINT>(a[4]));
    } else if (need(3) && n == "ExtTextOutW") {
      TPoint p = P(c, a[0], a[1]);
      RECT r{};
      const bool withRect = need(7);
      if (withRect) r = R(c, a[3], a[4], a[5], a[6]);
      ExtTextOutW(dc_, p.X, p.Y, static_cast<UINT>(a[2]), withRect ? &r : nullptr, c.rec.Text.data(),
                  static_cast<UINT>(c.rec.Text.size()), nullptr);
    } else if (need(4) && Shapes().at(n) == Shape::Extent) {
      TPoint p = P(c, a[0], a[1]), q = P(c, a[0] + a[2], a[1] + a[3]);
      // PatBlt keeps its raster operation in the fifth argument and the other blits in the ninth;
      // when absent they default to PATCOPY and SRCCOPY.
      const DWORD rop = n == "PatBlt" ? (need(5) ? static_cast<DWORD>(a[4]) : PATCOPY)
                                      : (need(9) ? static_cast<DWORD>(a[8]) : SRCCOPY);
      if (c.pixels.empty()) {
        // A raster operation that reads no source is a pattern fill.
        const unsigned code = (rop >> 16) & 0xFF;
        // In a ROP3 code, bits with S = 1 sit two places above their S = 0 partners, and mask 0x33
        // selects the S = 0 bits; a zero XOR means the result ignores the source. Example: PATCOPY
        // 0xF0 gives 0x3C ^ 0xF0 = 0xCC, and 0xCC & 0x33 = 0, so it is filled; SRCCOPY 0xCC gives
        // 0x33, so nothing is drawn.
        if (n == "PatBlt" || !(((code >> 2) ^ code) & 0x33)) PatBlt(dc_, p.X, p.Y, q.X - p.X, q.Y - p.Y, rop);
        return;
      }
      BITMAPINFO bmi{};
      bmi.bmiHeader.biWidth = c.pw;
      // A negative height marks the DIB as top-down, which matches the kept row order.
      bmi.bmiHeader.biHeight = -c.ph;
      bmi.bmiHeader.biBitCount = 32;
      bmi.bmiHeader.biCompression = BI_RGB;
      StretchDIBits(dc_, p.X, p.Y, q.X - p.X, q.Y - p.Y, 0, 0, c.pw, c.ph, c.pixels.data(), &bmi, DIB_RGB_COLORS,
                    rop);
    }
  }

  HDC dc_;
  Scale s_;
};

// Plays the calls in the order they were kept, on top of whatever state the target DC already has.
void PlayCalls(HDC dc, const MetaRecorder& calls, const Scale& s) {
  Player player(dc, s);
  for (const MetaCall& c : calls.calls) player.Play(c);
}

// Frame (0.01 mm) in reference pixels.
struct PixelFrame {
  double left, top, right, bottom;
};
// There are 2540 hundredths of a millimetre per inch, so a frame from 0 to 2540 at 96 dpi spans 0
// to 96 pixels.
PixelFrame FrameInPixels(const RECT& frame, int dpiX, int dpiY) {
  return PixelFrame{frame.Left * dpiX / 2540.0, frame.Top * dpiY / 2540.0, frame.Right * dpiX / 2540.0,
                    frame.Bottom * dpiY / 2540.0};
}

// Plays calls so that the pixel frame fills rect, clipped to rect.
BOOL PlayInto(HDC dc, const MetaRecorder& calls, const PixelFrame& f, const RECT& rect) {
  // An unknown DC fails; an empty or inverted frame draws nothing but still reports success.
  if (!GetDc(dc)) return FALSE;
  const double fw = f.right - f.left, fh = f.bottom - f.top;
  if (fw <= 0 || fh <= 0) return TRUE;
  Scale s;
  // The frame is stretched onto the rect. Example: a frame 96 pixels wide into a rect from 100 to
  // 292 gives sx = 2 and ox = 100. A rect given right to left yields a negative sx and mirrors the
  // picture.
  s.sx = (rect.Right - rect.Left) / fw;
  s.sy = (rect.Bottom - rect.Top) / fh;
  s.ox = rect.Left - f.left * s.sx;
  s.oy = rect.Top - f.top * s.sy;
  const int saved = SaveDC(dc);
  // The clip takes ordered corners because the rect may be given inverted.
  IntersectClipRect(dc, std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
                    std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom));
  PlayCalls(dc, calls, s);
  RestoreDC(dc, saved);
  return TRUE;
}

// Reads resolution and size from the reference DC, or from the DC for window 0 when none is given,
// and creates a recording DC of the same pixel size and resolution. MapPoint on that DC therefore
// yields reference-device pixels, and setting meta makes it a metafile DC.
HDC CreateRecorder(HDC reference, bool enhanced, const RECT* bounds, const WCHAR* description) {
  HDC ref = reference ? reference : GetDC(0);
  if (!GetDc(ref)) return nullptr;
  auto rec = std::make_shared<MetaRecorder>();
  rec->enhanced = enhanced;
  rec->dpiX = GetDeviceCaps(ref, LOGPIXELSX);
  rec->dpiY = GetDeviceCaps(ref, LOGPIXELSY);
  rec->devicePixels = SIZE{GetDeviceCaps(ref, HORZRES), GetDeviceCaps(ref, VERTRES)};
  rec->deviceMillimeters = SIZE{GetDeviceCaps(ref, HORZSIZE), GetDeviceCaps(ref, VERTSIZE)};
  if (!reference) ReleaseDC(0, ref);
  // A non-positive resolution falls back to 96, so the divisions by dpi in CloseRecorder and
  // FrameInPixels always have a positive divisor.
  if (rec->dpiX <= 0) rec->dpiX = 96;
  if (rec->dpiY <= 0) rec->dpiY = 96;
  if (bounds) {
    rec->hasFrame = true;
    rec->frame = *bounds;
  }
  if (description) rec->description = description;
  HDC h = CreateRecordingDC(std::max(rec->devicePixels.cx, 0), std::max(rec->devicePixels.cy, 0), false);
  if (!h) return nullptr;
  SetDCResolution(h, rec->dpiX, rec->dpiY);
  auto d = GetDc(h);
  d->meta = std::move(rec);
  return h;
}

// Fails with 0 for a DC that is not recording this kind of picture. The recorder is taken out
// before DeleteDC so its calls survive the DC.
std::uintptr_t CloseRecorder(HDC dc, bool enhanced) {
  auto d = GetDc(dc);
  if (!d || !d->meta || d->meta->enhanced != enhanced) return 0;
  Picture p;
  std::shared_ptr<MetaRecorder> rec = std::move(d->meta);
  d.reset();
  DeleteDC(dc);
  bool any = false;
  for (const MetaCall& c : rec->calls) {
    TRect box;
    if (!CallBox(c, box)) continue;
    if (!any) {
      p.bounds = box;
      any = true;
    } else {
      // The bounds are the union of every call box; when no call has a box they stay all zero.
      p.bounds = TRect{std::min(p.bounds.Left, box.Left), std::min(p.bounds.Top, box.Top),
                       std::max(p.bounds.Right, box.Right), std::max(p.bounds.Bottom, box.Bottom)};
    }
  }
  if (rec->hasFrame) {
    p.frame = rec->frame;
  } else {
    // Without a given frame, the bounds are converted to 0.01 mm at the recording resolution: a
    // right edge of 96 pixels at 96 dpi becomes 2540.
    p.frame = RECT{static_cast<Integer>(std::lround(p.bounds.Left * 2540.0 / rec->dpiX)),
                   static_cast<Integer>(std::lround(p.bounds.Top * 2540.0 / rec->dpiY)),
                   static_cast<Integer>(std::lround(p.bounds.Right * 2540.0 / rec->dpiX)),
                   static_cast<Integer>(std::lround(p.bounds.Bottom * 2540.0 / rec->dpiY))};
  }
  p.enhanced = enhanced;
  p.calls = std::move(rec);
  return Keep(std::move(p));
}

// A copy gets a new handle that shares the same calls, so deleting either handle leaves the other
// playable.
std::uintptr_t CopyPicture(const void* handle, const WCHAR* fileName, bool enhanced) {
  if (fileName && *fileName) return 0;  // metafile bytes are never written
  Picture p;
  if (!Find(handle, enhanced, p)) return 0;
  return Keep(std::move(p));  // the calls are never changed once kept: sharing them is a copy
}

}  // namespace

HDC CreateEnhMetaFileW(HDC reference, const WCHAR* fileName, const RECT* bounds, const WCHAR* description) {
  // A named file is refused with null; only pictures held in memory are recorded.
  if (fileName && *fileName) return nullptr;
  return CreateRecorder(reference, true, bounds, description);
}

HENHMETAFILE CloseEnhMetaFile(HDC dc) { return reinterpret_cast<HENHMETAFILE>(CloseRecorder(dc, true)); }

// Plays the picture so its recorded frame fills rect. It fails for a null rect or a handle that is
// not an enhanced picture.
BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE picture, const RECT* rect) {
  Picture p;
  if (!rect || !Find(picture, true, p)) return FALSE;
  return PlayInto(dc, *p.calls, FrameInPixels(p.frame, p.calls->dpiX, p.calls->dpiY), *rect);
}

HENHMETAFILE CopyEnhMetaFileW(HENHMETAFILE picture, const WCHAR* fileName) {
  return reinterpret_cast<HENHMETAFILE>(CopyPicture(picture, fileName, true));
}

BOOL DeleteEnhMetaFile(HENHMETAFILE picture) { return Forget(picture, true) ? TRUE : FALSE; }

UINT GetEnhMetaFileHeader(HENHMETAFILE picture, UINT size, ENHMETAHEADER* header) {
  Picture p;
  if (!Find(picture, true, p)) return 0;
  // A null header queries the size needed; a buffer that is too small returns 0.
  if (!header) return sizeof(ENHMETAHEADER);
  if (size < sizeof(ENHMETAHEADER)) return 0;
  ENHMETAHEADER h;
  h.rclBounds = p.bounds;
  h.rclFrame = p.frame;
  h.nRecords = static_cast<DWORD>(p.calls->calls.size() + 2);  // with the header and end records
  // Only the header's size is reported, since no metafile bytes are ever produced.
  h.nBytes = static_cast<DWORD>(sizeof(ENHMETAHEADER));
  // The description count includes its terminating null, and is 0 when there is no description.
  h.nDescription = p.calls->description.empty() ? 0 : static_cast<DWORD>(p.calls->description.size() + 1);
  h.szlDevice = p.calls->devicePixels;
  h.szlMillimeters = p.calls->deviceMillimeters;
  h.szlMicrometers = SIZE{p.calls->deviceMillimeters.cx * 1000, p.calls->deviceMillimeters.cy * 1000};
  *header = h;
  return sizeof(ENHMETAHEADER);
}

HDC CreateMetaFileW(const WCHAR* fileName) {
  if (fileName && *fileName) return nullptr;
  return CreateRecorder(nullptr, false, nullptr, nullptr);
}

HMETAFILE CloseMetaFile(HDC dc) { return reinterpret_cast<HMETAFILE>(CloseRecorder(dc, false)); }

// Old-style pictures play at their reference-pixel size with no offset, no clip and no restore of
// the DC's state.
BOOL PlayMetaFile(HDC dc, HMETAFILE picture) {
  Picture p;
  if (!Find(picture, false, p) || !GetDc(dc)) return FALSE;
  PlayCalls(dc, *p.calls, Scale{});
  return TRUE;
}

HMETAFILE CopyMetaFileW(HMETAFILE picture, const WCHAR* fileName) {
  return reinterpret_cast<HMETAFILE>(CopyPicture(picture, fileName, false));
}

BOOL DeleteMetaFile(HMETAFILE picture) { return Forget(picture, false) ? TRUE : FALSE; }

BOOL DrawMetafilePict(HDC dc, const METAFILEPICT& pict, const RECT& rect) {
  Picture p;
  if (!Find(pict.hMF, false, p)) return FALSE;
  // Only the isotropic and anisotropic modes with positive extents are scaled, and their extents
  // are read as 0.01 mm. Example: xExt 2540 at 96 dpi into a rect 192 wide gives sx = 2.
  const bool scaled = (pict.mm == MM_ANISOTROPIC || pict.mm == MM_ISOTROPIC) && pict.xExt > 0 && pict.yExt > 0;
  if (!scaled) {
    // In any other mode the picture plays at its natural size, shifted to the rect's top-left,
    // inside SaveDC and RestoreDC but without a clip.
    const Scale s{1, 1, static_cast<double>(rect.Left), static_cast<double>(rect.Top)};
    const int saved = SaveDC(dc);
    PlayCalls(dc, *p.calls, s);
    RestoreDC(dc, saved);
    return TRUE;
  }
  const RECT frame{0, 0, pict.xExt, pict.yExt};
  return PlayInto(dc, *p.calls, FrameInPixels(frame, p.calls->dpiX, p.calls->dpiY), rect);
}

// Deletes the metafile named inside the METAFILEPICT before freeing the block; if the block cannot
// be locked, only the block itself is freed.
void FreeMetafilePict(HGLOBAL pict) {
  if (!pict) return;
  if (auto* m = static_cast<METAFILEPICT*>(GlobalLock(pict))) {
    DeleteMetaFile(m->hMF);
    GlobalUnlock(pict);
  }
  GlobalFree(pict);
}
