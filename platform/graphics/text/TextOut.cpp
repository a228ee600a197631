// Text metrics, measuring and ExtTextOut/TextOut, and the drawing helpers
// DrawText shares.
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "platform/core/Utf16.h"
#include "platform/graphics/TextLineHeight.h"
#include "platform/graphics/text/TextDraw.h"

namespace gdi::text {

namespace {

// Computes v * num / den in 64 bits, rounded half away from zero and then clamped by ClampCoord. A
// zero den gives 0. For example, (5, 1, 2) gives (5 + 1) / 2 = 3, and (-5, 1, 2) gives -3.
Integer MulDiv(std::int64_t v, std::int64_t num, std::int64_t den) {
  if (den == 0) return 0;
  std::int64_t n = v * num;
  std::int64_t q = (std::llabs(n) + std::llabs(den) / 2) / std::llabs(den);
  return ClampCoord((n < 0) != (den < 0) ? -q : q);
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// MM_TEXT lengths pass through unchanged. Otherwise they are scaled by the extents with the signs
// kept. For example, 48 device pixels with window extent 1000 and viewport extent 96 gives 500.
Integer DevToLogX(const DcState& st, Integer v) {
  return st.mapMode == MM_TEXT ? v : MulDiv(v, st.winExt.cx, st.vpExt.cx);
}
Integer DevToLogY(const DcState& st, Integer v) {
  return st.mapMode == MM_TEXT ? v : MulDiv(v, st.winExt.cy, st.vpExt.cy);
}
Integer LogToDevX(const DcState& st, Integer v) {
  return st.mapMode == MM_TEXT ? v : MulDiv(v, st.vpExt.cx, st.winExt.cx);
}

// A vector page gets a context from BeginVectorContext. Otherwise a canvas covers the bounds, and
// cr_ stays null when the canvas is not Ok.
Painter::Painter(HDC dc, const TRect& deviceBounds) {
  cr_ = BeginVectorContext(dc, deviceBounds);
  if (cr_) return;
  canvas_.emplace(dc, deviceBounds);
  if (canvas_->Ok()) cr_ = CreateCairoContext(*canvas_);
}

// Without a canvas, the vector context goes back to EndVectorContext even when it is null. The
// canvas path flushes and destroys the context before it rewrites pixels directly.
Painter::~Painter() {
  if (!canvas_) {
    EndVectorContext(cr_);
    return;
  }
  if (!cr_) return;
  // The context holds the surface's only reference: flush before letting go.
  cairo_surface_flush(cairo_get_target(cr_));
  cairo_destroy(cr_);
  // Pixel words keep their unused top byte at zero, as the rest of the
  // layer writes them.
  const TRect& a = canvas_->Area();
  for (Integer y = a.Top; y < a.Bottom; ++y) {
    std::uint32_t* row = canvas_->Row(y);
    for (Integer x = a.Left; x < a.Right; ++x) row[x] &= 0xFFFFFFu;
  }
}

// Draws in a fixed order: background on cr, then glyphs, underline, strike-out and extra
// underlines on glyphs. The baseline is y + ascent. For example, with ascent 12 and
// underlineOffset 1, the underline starts 13 below y. Extra underlines are drawn even when
// drawText is false.
void PaintLine(cairo_t* cr, cairo_t* glyphs, const FontEntry& font, double x, double y, Integer width,
               const std::vector<Segment>& segments, const LineInk& ink,
               const std::vector<std::pair<Integer, Integer>>& underlines) {
  const double height = font.Height(), baseline = y + font.ascent;
  if (ink.opaque) {
    SetSource(cr, ink.bk);
    FillBox(cr, x, y, width, height);
  }
  SetSource(glyphs, ink.text);
  if (ink.drawText)
    for (const Segment& s : segments) ShowLayout(glyphs, s.layout, x + s.x, baseline);
  if (ink.drawText && font.underline)
    FillBox(glyphs, x, baseline + font.underlineOffset, width, font.underlineThickness);
  if (ink.drawText && font.strikeOut) FillBox(glyphs, x, baseline - font.strikeOffset, width, font.strikeThickness);
  for (const auto& u : underlines)
    FillBox(glyphs, x + u.first, baseline + font.underlineOffset, u.second, font.underlineThickness);
}

// Turns all four corners and keeps their extremes, rounding the minimum coordinates down and the
// maximum ones up. For example, at π/2 the rectangle 0,0,10,5 about (0,0) gives the bounds
// 0,-10,5,0.
TRect TurnedBounds(double ox, double oy, double angle, double left, double top, double right, double bottom) {
  const double c = std::cos(angle), s = std::sin(angle);
  double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
  const double xs[2] = {left, right}, ys[2] = {top, bottom};
  for (double px : xs)
    for (double py : ys) {
      // Counter-clockwise on a y-down screen.
      double dx = ox + px * c + py * s, dy = oy - px * s + py * c;
      minX = std::min(minX, dx);
      maxX = std::max(maxX, dx);
      minY = std::min(minY, dy);
      maxY = std::max(maxY, dy);
    }
  auto clamp = [](double v) { return ClampCoord(static_cast<std::int64_t>(std::floor(v))); };
  return TRect{clamp(minX), clamp(minY), clamp(std::ceil(maxX)), clamp(std::ceil(maxY))};
}

}  // namespace gdi::text

using namespace gdi;
using namespace gdi::text;

// Logical metrics are absolute values, since y-up mappings give negative lengths. Descent is
// height minus ascent so that the two still add up after rounding. For example, at scale 1/2, an
// ascent of 3, descent of 1 and height of 4 round to 2, 1 and 2, so the descent becomes 0.
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* tm) {
  auto d = GetDc(dc);
  if (!d || !tm) return FALSE;
  std::lock_guard<std::mutex> g(EngineLock());
  auto f = FontForDc(*d);
  if (!f) return FALSE;
  const DcState& st = d->st;
  auto ly = [&](Integer v) { return std::abs(DevToLogY(st, v)); };
  auto lx = [&](Integer v) { return std::abs(DevToLogX(st, v)); };
  *tm = TEXTMETRICW{};
  tm->tmHeight = ly(f->Height());
  tm->tmAscent = ly(f->ascent);
  tm->tmDescent = tm->tmHeight - tm->tmAscent;
  tm->tmInternalLeading = ly(f->internalLeading);
  tm->tmExternalLeading = ly(f->externalLeading);
  tm->tmAveCharWidth = lx(f->aveCharWidth);
  tm->tmMaxCharWidth = lx(f->maxCharWidth);
  tm->tmWeight = f->weight;
  tm->tmOverhang = 0;
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFFFC;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = f->italic ? 1 : 0;
  tm->tmUnderlined = f->underline ? 1 : 0;
  tm->tmStruckOut = f->strikeOut ? 1 : 0;
  tm->tmPitchAndFamily = f->pitchAndFamily;
  tm->tmCharSet = f->charSet;
  return TRUE;
}

// Sums the advances measured alone when SimpleAdvances accepts the text, and shapes it otherwise.
// With count 0 the width is 0, but the height is still the font's.
BOOL GetTextExtentPoint32W(HDC dc, const WCHAR* text, int count, SIZE* size) {
  auto d = GetDc(dc);
  if (!d || !size || count < 0 || (count > 0 && !text)) return FALSE;
  std::lock_guard<std::mutex> g(EngineLock());
  auto f = FontForDc(*d);
  if (!f) return FALSE;
  Integer width = 0;
  if (count > 0 && !SimpleAdvances(*f, text, static_cast<std::size_t>(count), width)) {
    thread_local Run run;
    MakeRun(*f, text, static_cast<std::size_t>(count), run);
    width = ShapeRun(*f, nullptr, run);
  }
  size->cx = std::abs(DevToLogX(d->st, width));
  size->cy = std::abs(DevToLogY(d->st, f->Height()));
  return TRUE;
}

// Empty text gives the font's own height. Other text counts the fallback faces its characters are
// drawn from. Bad arguments or no font give 0.
int GetTextLineHeightW(HDC dc, const WCHAR* text, int count) {
  auto d = GetDc(dc);
  if (!d || count < 0 || (count > 0 && !text)) return 0;
  std::lock_guard<std::mutex> g(EngineLock());
  auto f = FontForDc(*d);
  if (!f) return 0;
  Integer height = f->Height();
  if (count > 0) {
    thread_local Run run;
    MakeRun(*f, text, static_cast<std::size_t>(count), run);
    height = LineHeightWithFallbacks(*f, run);
  }
  return std::abs(DevToLogY(d->st, height));
}

int GetFontLineHeight(HDC dc) {
  // A capital, a descender and a Chinese character: the font's own ascent
  // and descent and those of the face Chinese text is drawn from.
  static constexpr WCHAR kLine[] = u"Ag臺";
  // Subtracting 1 drops the terminating zero, leaving 3 units.
  return GetTextLineHeightW(dc, kLine, static_cast<int>(std::size(kLine)) - 1);
}

// Uses the face of the selected font, or the system stock font's when none is selected. A null
// name returns the length plus the terminator. Otherwise at most count - 1 units are copied,
// followed by a zero. For example, "Arial" with count 3 yields "Ar" and returns 3.
int GetTextFaceW(HDC dc, int count, WCHAR* name) {
  auto d = GetDc(dc);
  if (!d) return 0;
  const LOGFONTW& lf = d->st.font ? d->st.font->lf : StockFontFor(SYSTEM_FONT)->lf;
  int len = 0;
  while (len < LF_FACESIZE && lf.lfFaceName[len]) ++len;
  if (!name) return len + 1;
  if (count <= 0) return 0;
  int n = std::min(len, count - 1);
  std::copy(lf.lfFaceName, lf.lfFaceName + n, name);
  name[n] = 0;
  return n + 1;
}

// Validates the arguments, then records the call when recording and works out the width from dx or
// from shaping. After that it places the text by alignment and escapement, moves the current
// position, bounds and clips, and paints.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, const WCHAR* text, UINT count, const INT* dx) {
  auto d = GetDc(dc);
  if (!d || (options & ETO_GLYPH_INDEX) || (count > 0 && !text)) return FALSE;
  if (count > static_cast<UINT>(kCoordLimit)) return FALSE;
  DcState& st = d->st;
  const UINT align = st.textAlign;
  const POINT ref = (align & TA_UPDATECP) ? st.pos : POINT{x, y};
  std::vector<Integer> args;
  if (d->recording) {
    args = {ref.X, ref.Y, static_cast<Integer>(options)};
    if (rect) args.insert(args.end(), {rect->Left, rect->Top, rect->Right, rect->Bottom});
  }
  // When the call is recorded and drawing is skipped, TA_UPDATECP still moves the current position
  // before the early return.
  const bool noDraw = d->recording && RecordCall(*d, "ExtTextOutW", std::move(args), String(text ? text : u"", count));

  std::lock_guard<std::mutex> g(EngineLock());
  auto f = FontForDc(*d);
  if (!f) return FALSE;
  // Lives until the function returns, covering drawing as well as shaping.
  RtlScope rtl((options & ETO_RTLREADING) != 0);
  thread_local Run run;
  MakeRun(*f, text, count, run);
  Integer width = 0;
  std::vector<Integer> devDx;
  if (dx) {
    devDx.resize(count);
    for (UINT i = 0; i < count; ++i) {
      // Mirrored mappings give negative device lengths, so advances are made positive.
      devDx[i] = std::abs(LogToDevX(st, dx[i]));
      width += devDx[i];
    }
  } else {
    width = ShapeRun(*f, nullptr, run);
  }

  // Placement in the text's own frame: reference point at the origin.
  // Glyphs are never mirrored, but a right-to-left layout or a mapping that
  // turns the x axis round (a window extent of the other sign than the
  // viewport's) runs logical x leftwards on the device: the text then
  // starts at its reference point and grows towards larger logical x, so
  // that text placed inside a mirrored rectangle stays inside it.
  const UINT hAlign = align & TA_CENTER;
  const bool mirroredMapping = st.mapMode != MM_TEXT && ((st.winExt.cx < 0) != (st.vpExt.cx < 0));
  // An RTL layout combined with a mirrored mapping cancel out.
  const bool turned = ((st.layout & LAYOUT_RTL) != 0) != mirroredMapping;
  UINT placed = hAlign;
  // When turned, left and right alignment swap. For example, TA_RIGHT is placed as TA_LEFT, so ax
  // is 0 and the text grows away from the reference point.
  if (turned && hAlign != TA_CENTER) placed = hAlign == TA_RIGHT ? TA_LEFT : TA_RIGHT;
  // For example, width 40 with TA_CENTER gives ax = -20. TA_BASELINE gives ay = -ascent, so the
  // baseline falls on the reference y.
  const Integer ax = placed == TA_RIGHT ? -width : placed == TA_CENTER ? -(width / 2) : 0;
  const UINT vAlign = align & TA_BASELINE;
  const Integer ay = vAlign == TA_BASELINE ? -f->ascent : vAlign == TA_BOTTOM ? -f->Height() : 0;
  const TPoint origin = MapEdge(*d, ref.X, ref.Y);
  const LONG esc = d->st.font ? d->st.font->lf.lfEscapement : 0;
  // Escapement is in tenths of a degree and is brought into 0 to 3599 first. For example, -900
  // becomes 2700, which is 270 degrees or 3π/2.
  const double angle = ((esc % 3600 + 3600) % 3600) / 10.0 * kPi / 180.0;

  if (align & TA_UPDATECP) {
    // The advance in device units; a mirrored mapping turns it back into
    // a logical advance of the text's width.
    const int s = (hAlign == TA_RIGHT ? -1 : hAlign == TA_CENTER ? 0 : 1) * (mirroredMapping ? -1 : 1);
    // For example, width 40 with TA_LEFT in MM_TEXT gives mx = 40 at angle 0. At 90 degrees it
    // gives my = -40, moving the position up. Centred text leaves the position unchanged.
    const Integer mx = static_cast<Integer>(std::lround(s * width * std::cos(angle)));
    const Integer my = static_cast<Integer>(std::lround(-s * width * std::sin(angle)));
    st.pos.X = ClampCoord(static_cast<std::int64_t>(st.pos.X) + DevToLogX(st, mx));
    st.pos.Y = ClampCoord(static_cast<std::int64_t>(st.pos.Y) + DevToLogY(st, my));
  }
  if (noDraw) return TRUE;

  TRect box{};
  bool haveBox = false;
  if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
    box = MapRect(*d, *rect);
    haveBox = true;
  }
  // Bounds reach one font height beyond the cell on every side, leaving room for ink outside it.
  const Integer margin = f->Height();
  TRect bounds = TurnedBounds(origin.X, origin.Y, angle, ax - margin, ay - margin, ax + width + margin,
                              ay + f->Height() + margin);
  // Clipping narrows the bounds to the box. Opaque filling then widens them to cover the whole
  // box.
  if (haveBox && (options & ETO_CLIPPED)) {
    bounds = TRect{std::max(bounds.Left, box.Left), std::max(bounds.Top, box.Top), std::min(bounds.Right, box.Right),
                   std::min(bounds.Bottom, box.Bottom)};
  }
  if (haveBox && (options & ETO_OPAQUE)) {
    bounds = TRect{std::min(bounds.Left, box.Left), std::min(bounds.Top, box.Top), std::max(bounds.Right, box.Right),
                   std::max(bounds.Bottom, box.Bottom)};
  }
  // An empty area still counts as success.
  if (bounds.Left >= bounds.Right || bounds.Top >= bounds.Bottom) return TRUE;
  Painter p(dc, bounds);
  cairo_t* cr = p.cr();
  if (!cr) return TRUE;
  const std::uint32_t bk = PenPixel(*d, st.bkColor);
  // Antialiasing is used only for turned text, and only when the font allows it.
  cairo_set_antialias(cr, f->antialias && angle != 0 ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  // Filled in device space, before the translation and rotation, so the box is not turned.
  if (haveBox && (options & ETO_OPAQUE)) {
    SetSource(cr, bk);
    FillBox(cr, box.Left, box.Top, box.Width(), box.Height());
  }
  if (haveBox && (options & ETO_CLIPPED)) {
    p.Each([&](cairo_t* c) {
      cairo_rectangle(c, box.Left, box.Top, box.Width(), box.Height());
      cairo_clip(c);
    });
  }
  // With no text, an opaque rectangle is still filled.
  if (count == 0) return TRUE;
  p.Each([&](cairo_t* c) {
    cairo_translate(c, origin.X, origin.Y);
    // Cairo's positive rotation turns clockwise on a y-down surface, while escapement turns
    // counter-clockwise, so the angle is negated.
    cairo_rotate(c, -angle);
  });
  cairo_t* glyphs = p.glyphs();
  LineInk ink;
  ink.text = PenPixel(*d, st.textColor);
  ink.bk = bk;
  ink.opaque = st.bkMode == OPAQUE;
  std::vector<Segment> segments;
  if (!dx) {
    // f->layout still holds the run shaped for the width; nothing in between reshapes it.
    segments.push_back(Segment{f->layout, 0});
    PaintLine(cr, glyphs, *f, ax, ay, width, segments, ink);
  } else {
    // Each character at its own advance, over the cell, underline and
    // strike-out of the whole text. The text is shaped once and each glyph
    // moved to where its character is asked to start. Text that cannot be
    // placed so (right to left) goes in pieces: with characters that shape
    // alone as they do together a piece runs on while the advances asked
    // for are the font's own and is shaped once; other text is shaped one
    // character at a time.
    PaintLine(cr, glyphs, *f, ax, ay, width, segments, ink);
    // PaintLine with no segments drew only the background, underline and strike-out, over the
    // whole dx width.
    SetSource(glyphs, ink.text);
    thread_local Run whole;
    MakeRun(*f, text, count, whole);
    ShapeRun(*f, nullptr, whole);
    // Moves the glyphs of the whole shaped text to the dx positions. A false result, for
    // right-to-left or broken text, leaves the glyphs as shaped and falls through to drawing in
    // pieces.
    if (PlaceGlyphs(f->layout, whole, devDx.data())) {
      ShowLayout(glyphs, f->layout, ax, ay + f->ascent);
      return TRUE;
    }
    thread_local std::vector<Integer> natural;
    natural.assign(count, 0);
    Integer naturalWidth = 0;
    // natural is meaningful only when alone is true, that is, when every character shapes alone.
    const bool alone = SimpleAdvances(*f, text, count, naturalWidth, natural.data());
    Integer at = 0;
    Run one;
    SetSource(glyphs, ink.text);
    for (UINT i = 0; i < count;) {
      // A surrogate pair always stays in one piece.
      UINT n = (IsHighSurrogate(text[i]) && i + 1 < count) ? 2 : 1;
      if (alone)
        while (i + n < count && devDx[i + n - 1] == natural[i + n - 1]) ++n;
      MakeRun(*f, text + i, n, one);
      ShapeRun(*f, nullptr, one);
      ShowLayout(glyphs, f->layout, ax + at, ay + f->ascent);
      // at moves by the requested advances, so the next piece starts where dx puts it.
      for (UINT k = 0; k < n; ++k) at += devDx[i + k];
      i += n;
    }
  }
  return TRUE;
}

// A negative count fails. Otherwise this is ExtTextOutW with no options, rectangle or dx.
BOOL TextOutW(HDC dc, int x, int y, const WCHAR* text, int count) {
  if (count < 0) return FALSE;
  return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

// An empty name enumerates every installed family, while a named face is enumerated only when
// ResolveFace knows it. The lock is taken for each step and released before proc runs. Because
// std::mutex is not recursive, this lets the callback call text functions that lock the engine.
int EnumFontFamiliesExW(HDC dc, const LOGFONTW* lf, FONTENUMPROCW proc, LPARAM lParam, DWORD) {
  if (!lf || !proc) return 0;
  String want;
  for (int i = 0; i < LF_FACESIZE && lf->lfFaceName[i]; ++i) want.push_back(lf->lfFaceName[i]);
  std::vector<String> faces;
  {
    std::lock_guard<std::mutex> g(EngineLock());
    if (want.empty()) {
      for (const std::string& s : InstalledFamilies()) faces.push_back(Utf8ToString(s));
    } else if (ResolveFace(want).known) {
      faces.push_back(want);
    }
  }
  int result = 1;
  for (const String& face : faces) {
    FaceInfo info;
    {
      std::lock_guard<std::mutex> g(EngineLock());
      info = ResolveFace(face);
    }
    std::vector<BYTE> sets;
    // Symbol faces get SYMBOL_CHARSET, CJK faces get both Big5 and ANSI, and all others get ANSI.
    // A lfCharSet other than DEFAULT_CHARSET filters these sets.
    if (info.symbol) {
      sets = {SYMBOL_CHARSET};
    } else if (info.cjk) {
      sets = {CHINESEBIG5_CHARSET, ANSI_CHARSET};
    } else {
      sets = {ANSI_CHARSET};
    }
    for (BYTE cs : sets) {
      if (lf->lfCharSet != DEFAULT_CHARSET && lf->lfCharSet != cs) continue;
      ENUMLOGFONTEXW elf;
      elf.elfLogFont.lfHeight = 16;
      elf.elfLogFont.lfWeight = FW_NORMAL;
      elf.elfLogFont.lfCharSet = cs;
      elf.elfLogFont.lfOutPrecision = 3;  // OUT_STROKE_PRECIS, as TrueType fonts enumerate
      elf.elfLogFont.lfClipPrecision = 2;
      elf.elfLogFont.lfQuality = 1;
      std::size_t n = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
      std::copy_n(face.begin(), n, elf.elfLogFont.lfFaceName);
      std::copy_n(face.begin(), std::min<std::size_t>(face.size(), 63), elf.elfFullName);
      const char16_t regular[] = u"Regular";
      std::copy_n(regular, 7, elf.elfStyle);
      TEXTMETRICW tm;
      {
        std::lock_guard<std::mutex> g(EngineLock());
        // Metrics are taken at 16 device pixels of cell height, since a positive height means cell
        // height.
        auto f = FontFor(elf.elfLogFont, elf.elfLogFont.lfHeight, true);
        tm.tmHeight = f->Height();
        tm.tmAscent = f->ascent;
        tm.tmDescent = f->descent;
        tm.tmInternalLeading = f->internalLeading;
        tm.tmExternalLeading = f->externalLeading;
        tm.tmAveCharWidth = f->aveCharWidth;
        tm.tmMaxCharWidth = f->maxCharWidth;
        tm.tmWeight = FW_NORMAL;
        tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
        tm.tmFirstChar = 0x20;
        tm.tmLastChar = 0xFFFC;
        tm.tmDefaultChar = 0x1F;
        tm.tmBreakChar = 0x20;
        tm.tmPitchAndFamily = f->pitchAndFamily;
        tm.tmCharSet = cs;
        // The family bits come from the font, and the pitch bits from whether the face is
        // monospaced.
        elf.elfLogFont.lfPitchAndFamily = static_cast<BYTE>((f->pitchAndFamily & 0xF0) | (info.mono ? FIXED_PITCH : VARIABLE_PITCH));
      }
      result = proc(&elf.elfLogFont, &tm, TRUETYPE_FONTTYPE, lParam);
      // A zero result from proc stops the enumeration and is returned. Otherwise the last result
      // is returned, or 1 when nothing was enumerated.
      if (result == 0) return 0;
    }
  }
  (void)dc;
  return result;
}

// No font files are ever added: AddFontResourceW reports 0 and RemoveFontResourceW reports FALSE.
int AddFontResourceW(const WCHAR*) { return 0; }
BOOL RemoveFontResourceW(const WCHAR*) { return FALSE; }
