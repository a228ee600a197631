// Font families, fonts, string formats, and text drawn and measured in a
// layout rectangle through the text layer's fonts.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Utf16.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/gdiplus/GpObjects.h"
#include "platform/graphics/text/TextEngine.h"

namespace gdiplus {

namespace {

constexpr double kMaxEmPixels = 4096;  // as the text layer clamps

// UnitWorld or anything from UnitPixel through UnitMillimeter; any other value makes
// GdipCreateFont return InvalidParameter.
bool ValidUnitForFont(int unit) { return unit == UnitWorld || (unit >= UnitPixel && unit <= UnitMillimeter); }

// The text as Pango gets it, with the hotkey prefix applied: the UTF-8 bytes,
// the UTF-16 unit each byte came from, and the byte ranges to underline.
struct Prepared {
  // What Pango lays out; the byte offsets Pango reports for lines index into this string.
  std::string utf8;
  // Maps a Pango byte offset back to a UTF-16 index, which is how Lay turns the first hidden line
  // into a count of fitted units.
  std::vector<int> unitOf;  // per byte, plus one entry for the end
  // Half-open byte ranges [first, second), one per shown hotkey character.
  std::vector<std::pair<int, int>> underlines;
};

// Encodes the code point at s[i] as UTF-8, records the source index for every byte, and leaves i
// past what it used: one unit, or two for a pair. Example: a surrogate pair at i = 3 appends four
// bytes, all mapped to 3, and leaves i at 5.
void AppendUnit(Prepared& p, const WCHAR* s, int n, int& i) {
  char32_t c = CodePointAt(StringView(s, static_cast<std::size_t>(n)), static_cast<std::size_t>(i));
  int from = i;
  // A value above 0xFFFF means CodePointAt combined two units, so the second unit is skipped here
  // and the ++i at the end skips the first.
  if (c > 0xFFFF) {
    ++i;
  } else if (IsSurrogate(c)) {
    c = 0xFFFD;  // a lone surrogate
  }
  char buf[4];
  int len;
  // UTF-8 in one to four bytes by range: U+00E9 falls in the two-byte range and becomes 0xC3 0xA9.
  if (c < 0x80) {
    buf[0] = static_cast<char>(c);
    len = 1;
  } else if (c < 0x800) {
    buf[0] = static_cast<char>(0xC0 | (c >> 6));
    buf[1] = static_cast<char>(0x80 | (c & 0x3F));
    len = 2;
  } else if (c < 0x10000) {
    buf[0] = static_cast<char>(0xE0 | (c >> 12));
    buf[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    buf[2] = static_cast<char>(0x80 | (c & 0x3F));
    len = 3;
  } else {
    buf[0] = static_cast<char>(0xF0 | (c >> 18));
    buf[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    buf[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    buf[3] = static_cast<char>(0x80 | (c & 0x3F));
    len = 4;
  }
  p.utf8.append(buf, len);
  for (int k = 0; k < len; ++k) p.unitOf.push_back(from);
  ++i;
}

// With HotkeyPrefixNone every unit copies through. Otherwise "&&" yields one "&" and a lone "&" is
// dropped; with HotkeyPrefixShow the unit after it is underlined. Example: "&File" gives "File"
// with bytes [0, 1) underlined under Show, and plain "File" under Hide.
Prepared Prepare(const WCHAR* s, int n, int hotkeyPrefix) {
  Prepared p;
  for (int i = 0; i < n;) {
    if (hotkeyPrefix != HotkeyPrefixNone && s[i] == u'&') {
      if (i + 1 < n && s[i + 1] == u'&') {
        // The second "&" is then appended below as an ordinary unit, so it can't start another
        // prefix.
        ++i;  // "&&" shows one "&"
      } else {
        ++i;
        // Under Hide the following unit is not consumed here; continue lets the loop append it
        // plainly. A trailing "&" adds nothing.
        if (i < n && hotkeyPrefix == HotkeyPrefixShow) {
          int start = static_cast<int>(p.utf8.size());
          AppendUnit(p, s, n, i);
          p.underlines.emplace_back(start, static_cast<int>(p.utf8.size()));
        }
        continue;
      }
    }
    AppendUnit(p, s, n, i);
  }
  // The closing entry maps utf8.size() to n, so a line starting at the very end still gives a
  // valid unit count.
  p.unitOf.push_back(n);
  return p;
}

// A laid-out text: where its box goes in the layout rectangle.
struct Laid {
  PangoLayout* layout = nullptr;
  double x = 0, y = 0;            // where the layout is drawn
  double boxX = 0, boxY = 0, boxW = 0, boxH = 0;  // the measured box
  int lines = 0;                  // lines that show
  int fitted = 0;                 // UTF-16 units in them
  // Releases the layout that Lay stored.
  ~Laid() {
    if (layout) g_object_unref(layout);
  }
};

// Lays text out as GDI+ does with its default format: a sixth of the em as
// padding on either side, words wrapped at the rectangle's width.
void Lay(const FontObj& font, bool antialias, const Prepared& text, int units, const GpRectF& rect,
         const StringFormatObj* format, Laid& out) {
  using namespace gdi::text;
  LOGFONTW lf;
  // The family name is cut to LF_FACESIZE − 1 units so the terminator always fits.
  std::size_t nameLen = std::min<std::size_t>(font.name.size(), LF_FACESIZE - 1);
  std::memcpy(lf.lfFaceName, font.name.data(), nameLen * sizeof(WCHAR));
  lf.lfFaceName[nameLen] = 0;
  lf.lfWeight = (font.style & FontStyleBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (font.style & FontStyleItalic) ? 1 : 0;
  lf.lfUnderline = (font.style & FontStyleUnderline) ? 1 : 0;
  lf.lfStrikeOut = (font.style & FontStyleStrikeout) ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  // The em is clamped to 1..kMaxEmPixels: 0.5 becomes 1, 10000 becomes 4096.
  double em = std::clamp(font.pixels, 1.0, kMaxEmPixels);
  // A negative height asks for that em size rather than a cell height, as LOGFONT heights work.
  lf.lfHeight = -static_cast<LONG>(std::lround(em));
  std::shared_ptr<FontEntry> f = FontFor(lf, lf.lfHeight, antialias);
  PangoLayout* l = NewLayout(*f);
  out.layout = l;
  // Multi-paragraph by default, so newlines break lines; unwrapped boxed text switches this off
  // further down.
  pango_layout_set_single_paragraph_mode(l, FALSE);
  pango_layout_set_text(l, text.utf8.data(), static_cast<int>(text.utf8.size()));
  if (!text.underlines.empty()) {
    // The layout takes its own reference to the list, so unref'ing it afterwards keeps the
    // attributes in effect.
    PangoAttrList* attrs = pango_attr_list_new();
    for (auto [from, to] : text.underlines) {
      PangoAttribute* a = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
      a->start_index = static_cast<guint>(from);
      a->end_index = static_cast<guint>(to);
      pango_attr_list_insert(attrs, a);
    }
    pango_layout_set_attributes(l, attrs);
    pango_attr_list_unref(attrs);
  }

  StringFormatObj defaults;
  // A missing format behaves as a default-constructed one.
  const StringFormatObj& fmt = format ? *format : defaults;
  // Example: a 12-pixel em gives a pad of 2, so the measured box is 4 wider than the text.
  double pad = em / 6;
  // A width of zero or less means the text is placed around the point (rect.X, rect.Y) and never
  // wraps.
  bool boxed = rect.Width > 0;
  bool wrap = boxed && !(fmt.flags & StringFormatFlagsNoWrap);
  // Never negative, even when the rectangle is narrower than the two pads.
  double inner = std::max(0.0, rect.Width - 2 * pad);
  bool ellipsis = fmt.trimming == StringTrimmingEllipsisCharacter || fmt.trimming == StringTrimmingEllipsisWord ||
                  fmt.trimming == StringTrimmingEllipsisPath;
  // Pango places the lines itself when it has a width: wrapped text, or one
  // line cut with an ellipsis. Otherwise the line is placed below.
  bool pangoWidth = boxed && (wrap || ellipsis);
  if (pangoWidth) {
    pango_layout_set_width(l, static_cast<int>(inner * PANGO_SCALE));
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    switch (fmt.align) {
      case StringAlignmentCenter: pango_layout_set_alignment(l, PANGO_ALIGN_CENTER); break;
      case StringAlignmentFar: pango_layout_set_alignment(l, PANGO_ALIGN_RIGHT); break;
      default: pango_layout_set_alignment(l, PANGO_ALIGN_LEFT); break;
    }
    if (ellipsis) {
      pango_layout_set_ellipsize(l, fmt.trimming == StringTrimmingEllipsisPath ? PANGO_ELLIPSIZE_MIDDLE
                                                                                : PANGO_ELLIPSIZE_END);
      // With wrapping, the height limit lets Pango ellipsize the last line that fits rather than
      // only a single line.
      if (wrap && rect.Height > 0) pango_layout_set_height(l, static_cast<int>(rect.Height * PANGO_SCALE));
    }
  }
  // Unwrapped text in a box stays on one line even across newlines.
  if (boxed && !wrap) pango_layout_set_single_paragraph_mode(l, TRUE);

  PangoRectangle logical;
  // Logical extents give the advance box used for measuring and placing; ink extents are fetched
  // later only for drawing.
  pango_layout_get_pixel_extents(l, nullptr, &logical);
  double textW = logical.width, textH = logical.height;

  // Lines that show: all of them, or those starting inside the rectangle's
  // height (only whole ones with StringFormatFlagsLineLimit).
  int total = pango_layout_get_line_count(l);
  // Without a positive height every line shows.
  int shown = total;
  if (rect.Height > 0) {
    shown = 0;
    PangoLayoutIter* it = pango_layout_get_iter(l);
    do {
      int top, bottom;
      pango_layout_iter_get_line_yrange(it, &top, &bottom);
      double t = static_cast<double>(top) / PANGO_SCALE, b = static_cast<double>(bottom) / PANGO_SCALE;
      // Example with lines at 0–14, 14–28 and 28–42 and a height of 30: the third starts at 28 <
      // 30, so three show; with LineLimit its bottom 42 exceeds 30, so two show.
      bool fits = (fmt.flags & StringFormatFlagsLineLimit) ? b <= rect.Height + 0.001 : t < rect.Height;
      if (!fits) break;
      ++shown;
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    // The measured height is cut to the bottom of the last shown line, and is zero when none
    // shows.
    if (shown < total) {
      PangoLayoutLine* first = pango_layout_get_line_readonly(l, shown);
      textH = 0;
      if (shown > 0) {
        PangoLayoutIter* it2 = pango_layout_get_iter(l);
        for (int k = 1; k < shown; ++k) pango_layout_iter_next_line(it2);
        int top, bottom;
        pango_layout_iter_get_line_yrange(it2, &top, &bottom);
        textH = static_cast<double>(bottom) / PANGO_SCALE;
        pango_layout_iter_free(it2);
      }
      // The start of the first hidden line, mapped through unitOf, is the number of units that
      // fit; the clamp keeps the index inside unitOf.
      int byte = first ? first->start_index : static_cast<int>(text.utf8.size());
      out.fitted = text.unitOf[std::clamp<std::size_t>(static_cast<std::size_t>(byte), 0, text.unitOf.size() - 1)];
    }
  }
  // When every line shows, all n units count, including hotkey prefixes that were removed.
  if (shown == total) out.fitted = units;
  out.lines = shown;

  // Horizontal place: the layout box inside the rectangle, or around the
  // point when there is no box.
  double boxW = textW + 2 * pad;
  // Pango places lines within the inner width, so drawing starts one pad inside the rectangle and
  // the box is capped at the rectangle's width.
  if (pangoWidth) {
    out.x = rect.X + pad;
    boxW = std::min<double>(boxW, rect.Width);
    switch (fmt.align) {
      case StringAlignmentCenter: out.boxX = rect.X + (rect.Width - boxW) / 2; break;
      case StringAlignmentFar: out.boxX = rect.X + rect.Width - boxW; break;
      default: out.boxX = rect.X; break;
    }
  } else {
    // Around the point, or in the box without wrapping (where the line may
    // run past the box).
    double anchor = rect.X, span = boxed ? rect.Width : 0;
    switch (fmt.align) {
      case StringAlignmentCenter: out.boxX = anchor + (span - boxW) / 2; break;
      case StringAlignmentFar: out.boxX = anchor + span - boxW; break;
      default: out.boxX = anchor; break;
    }
    // Subtracting logical.x puts the logical box's left edge at boxX + pad. Example: a point at X
    // = 100, centred, textW 40 and pad 2 give boxW 44, boxX 78 and drawing from 80 − logical.x.
    out.x = out.boxX + pad - logical.x;
    if (boxed) {
      // The measured box stays inside the layout rectangle.
      out.boxX = std::max<double>(out.boxX, rect.X);
      boxW = std::min<double>(boxW, rect.X + rect.Width - out.boxX);
    }
  }
  // Without a height, Center centres the box on rect.Y and Far puts its bottom there.
  double room = rect.Height > 0 ? rect.Height : 0;
  switch (fmt.lineAlign) {
    case StringAlignmentCenter: out.boxY = rect.Y + (room - textH) / 2; break;
    case StringAlignmentFar: out.boxY = rect.Y + room - textH; break;
    default: out.boxY = rect.Y; break;
  }
  // No vertical padding: the layout is drawn from the top of the box.
  out.y = out.boxY;
  out.boxW = boxW;
  out.boxH = textH;
}

// Only the two single-bit hints turn antialiasing off.
bool Antialiased(TextRenderingHint hint) {
  return hint != TextRenderingHintSingleBitPerPixelGridFit && hint != TextRenderingHintSingleBitPerPixel;
}

// A negative length means the string ends at its first NUL; the callers shown accept only −1 as
// negative.
int Length(const WCHAR* s, INT length) {
  if (length >= 0) return length;
  int n = 0;
  while (s[n]) ++n;
  return n;
}

}  // namespace

}  // namespace gdiplus

using namespace gdiplus;

GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* collection, GpFontFamily** family) {
  std::lock_guard lock(ApiLock());
  // Only the default collection is accepted: collection must be null.
  GpStatus st = Check(name && family && !collection);
  if (st != GpStatus::Ok) return st;
  String n(name);
  // Empty names and families the text layer doesn't know give FontFamilyNotFound instead of
  // InvalidParameter.
  if (n.empty() || !IsFontFamilyKnown(n)) return GpStatus::FontFamilyNotFound;
  auto* f = new FontFamilyObj;
  f->name = n;
  Register(f, Kind::FontFamily);
  *family = f;
  return GpStatus::Ok;
}

GpStatus GdipDeleteFontFamily(GpFontFamily* family) { return DeleteHandle<FontFamilyObj>(family, Kind::FontFamily); }

GpStatus GdipCreateFont(const GpFontFamily* family, REAL emSize, INT style, INT unit, GpFont** font) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(family, Kind::FontFamily) && font && std::isfinite(emSize) && emSize > 0 &&
                      ValidUnitForFont(unit));
  if (st != GpStatus::Ok) return st;
  auto* f = new FontObj;
  f->name = static_cast<const FontFamilyObj*>(family)->name;
  // The em size is kept in pixels, using UnitPixels for the given unit.
  f->pixels = emSize * UnitPixels(unit);
  // Style bits other than these four are dropped.
  f->style = style & (FontStyleBold | FontStyleItalic | FontStyleUnderline | FontStyleStrikeout);
  Register(f, Kind::Font);
  *font = f;
  return GpStatus::Ok;
}

GpStatus GdipDeleteFont(GpFont* font) { return DeleteHandle<FontObj>(font, Kind::Font); }

GpStatus GdipCreateStringFormat(INT formatAttributes, LANGID language, GpStringFormat** format) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(format != nullptr);
  if (st != GpStatus::Ok) return st;
  auto* f = new StringFormatObj;
  // Flags are stored unchecked; alignment, trimming and the hotkey mode keep StringFormatObj's
  // defaults until set.
  f->flags = formatAttributes;
  f->language = language;
  Register(f, Kind::StringFormat);
  *format = f;
  return GpStatus::Ok;
}

GpStatus GdipDeleteStringFormat(GpStringFormat* format) {
  return DeleteHandle<StringFormatObj>(format, Kind::StringFormat);
}

GpStatus GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(format, Kind::StringFormat) && align >= StringAlignmentNear && align <= StringAlignmentFar);
  if (st == GpStatus::Ok) static_cast<StringFormatObj*>(format)->align = align;
  return st;
}

GpStatus GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(format, Kind::StringFormat) && align >= StringAlignmentNear && align <= StringAlignmentFar);
  if (st == GpStatus::Ok) static_cast<StringFormatObj*>(format)->lineAlign = align;
  return st;
}

GpStatus GdipSetStringFormatTrimming(GpStringFormat* format, StringTrimming trimming) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(format, Kind::StringFormat) && trimming >= StringTrimmingNone &&
                      trimming <= StringTrimmingEllipsisPath);
  if (st == GpStatus::Ok) static_cast<StringFormatObj*>(format)->trimming = trimming;
  return st;
}

GpStatus GdipSetStringFormatHotkeyPrefix(GpStringFormat* format, INT hotkeyPrefix) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(format, Kind::StringFormat) && hotkeyPrefix >= HotkeyPrefixNone &&
                      hotkeyPrefix <= HotkeyPrefixHide);
  if (st == GpStatus::Ok) static_cast<StringFormatObj*>(format)->hotkeyPrefix = hotkeyPrefix;
  return st;
}

GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                        const GpRectF* layoutRect, const GpStringFormat* format, const GpBrush* brush) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(graphics, Kind::Graphics) && string && IsKind(font, Kind::Font) && layoutRect &&
                      (!format || IsKind(format, Kind::StringFormat)) && IsBrush(brush) && length >= -1);
  if (st != GpStatus::Ok) return st;
  auto& g = *static_cast<GraphicsObj*>(graphics);
  const auto* fmt = static_cast<const StringFormatObj*>(format);
  int n = Length(string, length);
  const GpRectF& r = *layoutRect;
  // Record is consulted before the empty-string test, so zero-length strings reach it too; when it
  // returns true nothing is drawn here.
  if (Record(g, "GdipDrawString", {r.X, r.Y, r.Width, r.Height}, BrushColor(brush), String(string, n)))
    return GpStatus::Ok;
  if (n == 0) return GpStatus::Ok;
  Prepared text = Prepare(string, n, fmt ? fmt->hotkeyPrefix : HotkeyPrefixNone);
  // Taken after ApiLock and held through layout and drawing; the order is the same in
  // GdipMeasureString.
  std::lock_guard textLock(gdi::text::EngineLock());
  Laid laid;
  Lay(*static_cast<const FontObj*>(font), Antialiased(g.textHint), text, n, r, fmt, laid);
  PangoRectangle ink;
  pango_layout_get_pixel_extents(laid.layout, &ink, nullptr);
  // Clipping to the layout rectangle needs a positive width and height and no
  // StringFormatFlagsNoClip.
  bool clip = r.Width > 0 && r.Height > 0 && !(fmt && (fmt->flags & StringFormatFlagsNoClip));
  double x0 = laid.x + ink.x, y0 = laid.y + ink.y;
  // The canvas is given the ink rectangle at the drawing position.
  Canvas c(g, x0, y0, x0 + ink.width, y0 + ink.height, true);
  cairo_t* cr = c.Cr();
  // Without a cairo context nothing is drawn, yet the call still reports Ok.
  if (!cr) return GpStatus::Ok;
  if (clip) {
    cairo_new_path(cr);
    cairo_rectangle(cr, r.X, r.Y, r.Width, r.Height);
    cairo_clip(cr);
  }
  cairo_pattern_t* p = BrushPattern(brush);
  cairo_set_source(cr, p);
  // cairo_set_source takes its own reference to the pattern, so destroying ours here leaves it in
  // use.
  cairo_pattern_destroy(p);
  // pango_cairo_show_layout would also draw the partly visible line, so with LineLimit and hidden
  // lines each shown line is drawn on its own.
  if (fmt && (fmt->flags & StringFormatFlagsLineLimit) && laid.lines < pango_layout_get_line_count(laid.layout)) {
    // Only the lines that fit whole.
    PangoLayoutIter* it = pango_layout_get_iter(laid.layout);
    for (int k = 0; k < laid.lines; ++k, pango_layout_iter_next_line(it)) {
      PangoRectangle lr;
      pango_layout_iter_get_line_extents(it, nullptr, &lr);
      // pango_cairo_show_layout_line draws with its baseline at the current point, so each line is
      // moved to its own baseline.
      cairo_move_to(cr, laid.x + static_cast<double>(lr.x) / PANGO_SCALE,
                    laid.y + static_cast<double>(pango_layout_iter_get_baseline(it)) / PANGO_SCALE);
      pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(it));
    }
    pango_layout_iter_free(it);
  } else {
    // pango_cairo_show_layout puts the layout's top-left corner at the current point.
    cairo_move_to(cr, laid.x, laid.y);
    pango_cairo_show_layout(cr, laid.layout);
  }
  return GpStatus::Ok;
}

// Lays the text out exactly as GdipDrawString does, so measured and drawn text agree; it calls no
// Record and needs no brush.
GpStatus GdipMeasureString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                           const GpRectF* layoutRect, const GpStringFormat* format, GpRectF* boundingBox,
                           INT* codepointsFitted, INT* linesFilled) {
  std::lock_guard lock(ApiLock());
  GpStatus st = Check(IsKind(graphics, Kind::Graphics) && string && IsKind(font, Kind::Font) && layoutRect &&
                      (!format || IsKind(format, Kind::StringFormat)) && boundingBox && length >= -1);
  if (st != GpStatus::Ok) return st;
  auto& g = *static_cast<GraphicsObj*>(graphics);
  const auto* fmt = static_cast<const StringFormatObj*>(format);
  int n = Length(string, length);
  const GpRectF& r = *layoutRect;
  if (n == 0) {
    *boundingBox = GpRectF{r.X, r.Y, 0, 0};
    if (codepointsFitted) *codepointsFitted = 0;
    if (linesFilled) *linesFilled = 0;
    return GpStatus::Ok;
  }
  Prepared text = Prepare(string, n, fmt ? fmt->hotkeyPrefix : HotkeyPrefixNone);
  std::lock_guard textLock(gdi::text::EngineLock());
  Laid laid;
  Lay(*static_cast<const FontObj*>(font), Antialiased(g.textHint), text, n, r, fmt, laid);
  *boundingBox = GpRectF{static_cast<REAL>(laid.boxX), static_cast<REAL>(laid.boxY), static_cast<REAL>(laid.boxW),
                         static_cast<REAL>(laid.boxH)};
  // Both counts are optional outputs; only boundingBox is required.
  if (codepointsFitted) *codepointsFitted = laid.fitted;
  if (linesFilled) *linesFilled = laid.lines;
  return GpStatus::Ok;
}
