// Runs of text through Pango: UTF-16 to the UTF-8 Pango shapes, whole-pixel
// widths and per-character advances, and drawing a shaped line with Cairo.
#include <pango/pangocairo.h>

#include "platform/core/Utf16.h"
#include "platform/graphics/text/TextEngine.h"

namespace gdi::text {

namespace {

// Encodes one code point as 1 to 4 UTF-8 bytes, the length chosen by range. For example, U+00E9
// gives 0xC3 (0xC0 | 0xE9 >> 6) and then 0xA9 (0x80 | 0x29).
void Put(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

// Rebuilds run.utf8 from scratch and records the UTF-16 length in run.units. Each unit becomes
// exactly one character, except a surrogate pair, which becomes one 4-byte character. UnitsOfBytes
// relies on this to map byte offsets back to units. The reserve is only a size guess.
void MakeRun(const FontEntry& font, const Char* text, std::size_t count, Run& run) {
  run.utf8.clear();
  run.units = count;
  run.utf8.reserve(count + count / 2 + 4);
  for (std::size_t i = 0; i < count; ++i) {
    // A value above 0xFFFF means a whole pair was read, so the extra ++i skips its second unit. A
    // surrogate value on its own becomes U+FFFD, so it still counts as one character. The Symbol
    // mapping applies only to the remaining BMP characters.
    char32_t c = CodePointAt(StringView(text, count), i);
    if (c > 0xFFFF) {
      ++i;
    } else if (IsSurrogate(c)) {
      c = 0xFFFD;
    } else if (font.face.symbol) {
      c = SymbolToUnicode(static_cast<Char>(c));
    }
    // Control characters are neither shown nor given room (a line break
    // inside a single line, a tab that is not expanded).
    if (c < 0x20 || c == 0x7F) c = 0x200B;
    // U+200B is 3 bytes long but stands for a single unit, which UnitsOfBytes accounts for through
    // its lead byte.
    Put(run.utf8, c);
  }
}

// The text stays in the layout after this call, and later callers read its glyphs: PlaceGlyphs,
// RunAdvances and MeasureAlone. Shaping into font.layout replaces whatever was shaped there
// before. The width comes from the first line's logical extents, rounded from Pango units to
// pixels.
Integer ShapeRun(FontEntry& font, PangoLayout* layout, const Run& run) {
  PangoLayout* l = layout ? layout : font.layout;
  pango_layout_set_text(l, run.utf8.data(), static_cast<int>(run.utf8.size()));
  PangoLayoutLine* line = pango_layout_get_line_readonly(l, 0);
  if (!line) return 0;
  PangoRectangle logical;
  pango_layout_line_get_extents(line, nullptr, &logical);
  return PANGO_PIXELS(logical.width);
}

namespace {

// UTF-8 byte offset of a run -> its UTF-16 unit.
const std::vector<Integer>& UnitsOfBytes(const Run& run) {
  // Reused per thread. The returned reference is valid only until the next call on the same
  // thread. There are size() + 1 entries, all preset to run.units, so the end offset maps one past
  // the last unit.
  thread_local std::vector<Integer> unitOf;
  unitOf.assign(run.utf8.size() + 1, static_cast<Integer>(run.units));
  Integer unit = 0;
  for (std::size_t b = 0; b < run.utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(run.utf8[b]);
    // Put wrote every byte here, so b always points at a lead byte.
    const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    for (std::size_t k = 0; k < len && b + k < run.utf8.size(); ++k) unitOf[b + k] = unit;
    b += len;
    // Only a surrogate pair produces 4 bytes, so it advances two units. For example, "a😀b" maps
    // byte 0 to unit 0, bytes 1 to 4 to unit 1, byte 5 to unit 3, and the end to 4.
    unit += len == 4 ? 2 : 1;
  }
  return unitOf;
}

}  // namespace

// The layout must have been shaped from run (ShapeRun) and must hold exactly one line. start is
// the prefix sum of the requested pixel advances. For example, advances {7, 9} give start {0, 7,
// 16}, so the glyph of unit 1 wants 7 * PANGO_SCALE.
bool PlaceGlyphs(PangoLayout* layout, const Run& run, const Integer* advances) {
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  if (!line || pango_layout_get_line_count(layout) != 1) return false;
  const std::vector<Integer>& unitOf = UnitsOfBytes(run);
  thread_local std::vector<std::int64_t> start;
  start.assign(run.units + 1, 0);
  for (std::size_t i = 0; i < run.units; ++i) start[i + 1] = start[i] + advances[i];
  // Every glyph in visual order with where it must go: its character's
  // asked position, plus its place inside its cluster as shaped.
  struct Placed {
    PangoGlyphInfo* glyph;
    std::int64_t want;
  };
  thread_local std::vector<Placed> placed;
  placed.clear();
  std::int64_t natural = 0, clusterStart = 0;
  Integer clusterUnit = -1;
  for (GSList* r = line->runs; r; r = r->next) {
    auto* gi = static_cast<PangoGlyphItem*>(r->data);
    PangoGlyphString* gs = gi->glyphs;
    for (int g = 0; g < gs->num_glyphs; ++g) {
      const std::size_t byte = static_cast<std::size_t>(gi->item->offset + gs->log_clusters[g]);
      // Offsets past the text map to run.units, and start has an entry for that index.
      const Integer u = byte < run.utf8.size() ? unitOf[byte] : static_cast<Integer>(run.units);
      // A new cluster begins whenever the unit changes. natural - clusterStart then keeps each
      // glyph's shaped offset inside its cluster.
      if (u != clusterUnit) clusterUnit = u, clusterStart = natural;
      const std::int64_t want = start[static_cast<std::size_t>(u)] * PANGO_SCALE + natural - clusterStart;
      // Right-to-left pieces run backwards: the caller places them itself.
      if (!placed.empty() && want < placed.back().want) return false;
      placed.push_back(Placed{&gs->glyphs[g], want});
      natural += gs->glyphs[g].geometry.width;
    }
  }
  if (placed.empty()) return false;
  // Pango lays glyphs end to end. Rewriting each width as the gap to the next glyph's want puts
  // every later glyph at the requested distance from the first.
  placed.front().glyph->geometry.x_offset += static_cast<int>(placed.front().want);
  const std::int64_t end = start[run.units] * PANGO_SCALE;
  for (std::size_t k = 0; k < placed.size(); ++k) {
    // The last glyph reaches the end of all the requested advances. If its want already lies at or
    // past that end, std::max makes its width 0.
    const std::int64_t next = k + 1 < placed.size() ? placed[k + 1].want : std::max(end, placed[k].want);
    placed[k].glyph->geometry.width = static_cast<int>(next - placed[k].want);
  }
  return true;
}

// Sums glyph widths per unit in Pango units and rounds each unit separately. For example, two
// glyphs of 5530 units give 5 and 5 pixels, while their 11060-unit total would round to 11. Units
// inside a cluster and second halves of pairs stay 0. With no line, every advance stays 0.
void RunAdvances(PangoLayout* layout, const Run& run, std::vector<Integer>& advances) {
  advances.assign(run.units, 0);
  const std::vector<Integer>& unitOf = UnitsOfBytes(run);
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  for (GSList* r = line ? line->runs : nullptr; r; r = r->next) {
    auto* gi = static_cast<PangoGlyphItem*>(r->data);
    PangoGlyphString* gs = gi->glyphs;
    for (int g = 0; g < gs->num_glyphs; ++g) {
      const std::size_t byte = static_cast<std::size_t>(gi->item->offset + gs->log_clusters[g]);
      if (byte >= run.utf8.size()) continue;
      const std::size_t u = static_cast<std::size_t>(unitOf[byte]);
      if (u < advances.size()) advances[u] += gs->glyphs[g].geometry.width;
    }
  }
  for (auto& a : advances) a = PANGO_PIXELS(a);
}

namespace {

// Allow-list of code points treated as shaping the same alone as in context. Everything else
// returns false: 0x7F to 0x9F, combining marks, format characters, other scripts and surrogate
// units. The only controls accepted are those below 0x7F, because MakeRun gives them no room.
bool ShapesAlone(char32_t c) {
  if (c < 0x7F) return true;  // controls take no room
  if (c < 0xA0) return false;
  if (c < 0x250) return true;                                  // Latin-1, Latin Extended-A and -B
  if (c >= 0x370 && c <= 0x3FF) return true;                   // Greek
  if (c >= 0x400 && c <= 0x52F) return !(c >= 0x483 && c <= 0x489);  // Cyrillic without combining marks
  if (c >= 0x2000 && c <= 0x206F)                              // general punctuation without format characters
    return !(c >= 0x200B && c <= 0x200F) && !(c >= 0x2028 && c <= 0x202F) && c < 0x205F;
  if (c >= 0x20A0 && c <= 0x20CF) return true;                 // currency
  if (c >= 0x2100 && c <= 0x23FF) return true;                 // letterlike, arrows, mathematical, technical
  if (c >= 0x2500 && c <= 0x25FF) return true;                 // box drawing, blocks, shapes
  if (c >= 0x2E80 && c <= 0x2FDF) return true;                 // CJK radicals
  if (c >= 0x3000 && c <= 0x303F) return !(c >= 0x302A && c <= 0x302F);
  if (c >= 0x3041 && c <= 0x30FF) return c != 0x3099 && c != 0x309A;  // kana without combining marks
  if (c >= 0x3100 && c <= 0x9FFF) return true;                 // bopomofo .. CJK unified ideographs
  if (c >= 0xAC00 && c <= 0xD7A3) return true;                 // Hangul syllables
  if (c >= 0xF900 && c <= 0xFAFF) return true;                 // compatibility ideographs
  if (c >= 0xFF01 && c <= 0xFFEF) return true;                 // full- and halfwidth forms
  return false;
}

}  // namespace

namespace {

// The spaces SimpleAdvances measures in a neighbour's font; controls are handled separately.
bool IsSpaceSeparator(Char c) {
  return c == 0x20 || c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Results are cached in 256-entry pages indexed by c >> 8, so advancePages must already hold 256
// pages (SimpleAdvances ensures this). An advance >= 0 marks a cache hit. Otherwise c is shaped
// alone in font.layout. The Pango font of the first item is recorded as an index into aloneFonts,
// and c becomes the witness of any font seen for the first time.
const FontEntry::Alone& MeasureAlone(FontEntry& font, Char c) {
  auto& page = font.advancePages[c >> 8];
  if (!page) page.reset(new FontEntry::Alone[256]);
  FontEntry::Alone& a = page[c & 0xFF];
  if (a.advance >= 0) return a;
  thread_local Run one;
  const Char text[1] = {c};
  one.utf8.clear();
  one.units = 1;
  Put(one.utf8, c);
  a.advance = ShapeRun(font, nullptr, one);
  // This reads the single character just shaped. It must happen before the pair below is shaped
  // into the same layout.
  PangoLayoutLine* line = pango_layout_get_line_readonly(font.layout, 0);
  const void* drawn = nullptr;
  if (line && line->runs) drawn = static_cast<PangoGlyphItem*>(line->runs->data)->item->analysis.font;
  (void)text;
  for (std::size_t i = 0; i < font.aloneFonts.size(); ++i)
    if (font.aloneFonts[i].font == drawn) a.font = static_cast<Integer>(i);
  if (a.font < 0) {
    font.aloneFonts.push_back(FontEntry::AloneFont{drawn, c, {}});
    a.font = static_cast<Integer>(font.aloneFonts.size() - 1);
  }
  // Digits and punctuation take the language of the text around them, and
  // some fonts draw them differently by language (CJK fonts do): measured
  // after a Latin letter as well, to see.
  const GUnicodeScript script = g_unichar_get_script(c);
  // Shapes "x" followed by c, and marks c contextual when that width minus x's own width differs
  // from c's advance alone. For example, 15 - 7 = 8 against 7 alone is contextual. 'x' is Latin,
  // so measuring it does not recurse further.
  if (c != u'x' && (script == G_UNICODE_SCRIPT_COMMON || script == G_UNICODE_SCRIPT_INHERITED)) {
    thread_local Run pair;
    pair.utf8.clear();
    pair.utf8.push_back('x');
    pair.units = 2;
    Put(pair.utf8, c);
    const Integer both = ShapeRun(font, nullptr, pair);
    const Integer x = MeasureAlone(font, u'x').advance;
    // The page is indexed again rather than reusing the reference a.
    page[c & 0xFF].contextual = both - x != page[c & 0xFF].advance;
  }
  return page[c & 0xFF];
}

// A space's advance in the font of one of the characters measured alone:
// measured after that character.
Integer SpaceIn(FontEntry& font, Integer fontIndex, Char space) {
  // Returns the cached advance when this space was already measured in this font. Otherwise it
  // shapes the witness followed by the space, so Pango draws the space in the witness's font. The
  // advance is the difference, never below 0. For example, "A " at 11 and "A" at 8 give 3.
  auto& f = font.aloneFonts[static_cast<std::size_t>(fontIndex)];
  for (const auto& s : f.spaces)
    if (s.first == space) return s.second;
  thread_local Run two;
  two.utf8.clear();
  two.units = 2;
  Put(two.utf8, f.witness);
  Put(two.utf8, space);
  const Integer both = ShapeRun(font, nullptr, two);
  const Integer advance = std::max(0, both - MeasureAlone(font, f.witness).advance);
  // Indexed again, so a reference held from before MeasureAlone is not relied on.
  font.aloneFonts[static_cast<std::size_t>(fontIndex)].spaces.emplace_back(space, advance);
  return advance;
}

}  // namespace

// Works in three passes over the text. The first requires every character to be in ShapesAlone and
// at least one visible non-space. The second measures each visible character alone and notes its
// font. The third gives each stretch of spaces and controls the font of its neighbours. Every
// failure returns before width or advances are written.
bool SimpleAdvances(FontEntry& font, const Char* text, std::size_t count, Integer& width, Integer* advances) {
  // One page for each value of the high byte of a UTF-16 unit.
  if (font.advancePages.empty()) font.advancePages.resize(256);
  bool any = false;
  for (std::size_t i = 0; i < count; ++i) {
    Char c = text[i];
    if (font.face.symbol) c = SymbolToUnicode(c);
    if (!ShapesAlone(c)) return false;
    any = any || (c >= 0x20 && c != 0x7F && !IsSpaceSeparator(c));
  }
  // Empty text, or text of only spaces and controls, is left to full shaping.
  if (!any) return false;
  // A space takes the font of the characters around it; where those
  // differ, Pango's choice depends on its runs: left to Pango.
  thread_local std::vector<Integer> fonts, adv;
  fonts.assign(count, -1);
  adv.assign(count, 0);
  Integer sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    Char c = text[i];
    if (font.face.symbol) c = SymbolToUnicode(c);
    if (c < 0x20 || c == 0x7F || IsSpaceSeparator(c)) continue;
    const FontEntry::Alone& alone = MeasureAlone(font, c);
    // Its glyph changes with surrounding text, so summing advances measured alone would be wrong.
    if (alone.contextual) return false;
    fonts[i] = alone.font;
    adv[i] = alone.advance;
    sum += alone.advance;
  }
  for (std::size_t i = 0; i < count;) {
    Char c = text[i];
    if (font.face.symbol) c = SymbolToUnicode(c);
    if (!IsSpaceSeparator(c) && !(c < 0x20 || c == 0x7F)) {
      ++i;
      continue;
    }
    // A run of spaces (and invisible controls): the fonts on both sides.
    std::size_t e = i;
    while (e < count) {
      Char s = text[e];
      if (font.face.symbol) s = SymbolToUnicode(s);
      if (!IsSpaceSeparator(s) && !(s < 0x20 || s == 0x7F)) break;
      ++e;
    }
    // before is the font of the nearest earlier measured character, and after is that of the
    // character ending the stretch. The first pass guaranteed one visible character, so at least
    // one of them is set. For example, in "A 臺", where the ideograph comes from another font, the
    // two differ and the call returns false.
    Integer before = -1, after = e < count ? fonts[e] : -1;
    for (std::size_t k = i; k-- > 0;)
      if (fonts[k] >= 0) {
        before = fonts[k];
        break;
      }
    if (before >= 0 && after >= 0 && before != after) return false;
    const Integer in = before >= 0 ? before : after;
    for (std::size_t k = i; k < e; ++k) {
      Char s = text[k];
      if (font.face.symbol) s = SymbolToUnicode(s);
      // Controls in the stretch get 0. Only space separators are measured, via SpaceIn.
      adv[k] = IsSpaceSeparator(s) ? SpaceIn(font, in, s) : 0;
      sum += adv[k];
    }
    i = e;
  }
  // When given, advances must have room for count entries.
  if (advances) std::copy(adv.begin(), adv.end(), advances);
  width = sum;
  return true;
}

// Shapes "..." once into font.layout, which overwrites the text there, and caches the result. -1
// means not yet measured.
Integer EllipsisWidth(FontEntry& font) {
  if (font.ellipsisWidth < 0) {
    Run r;
    const Char dots[] = {u'.', u'.', u'.'};
    MakeRun(font, dots, 3, r);
    font.ellipsisWidth = ShapeRun(font, nullptr, r);
  }
  return font.ellipsisWidth;
}

// Takes the engine lock itself, then shapes the text in the font's own layout and asks Pango how
// many glyphs had no match.
Integer UnknownGlyphs(const LOGFONTW& lf, Integer deviceHeight, const String& text) {
  std::lock_guard<std::mutex> g(EngineLock());
  auto f = FontFor(lf, deviceHeight, true);
  Run r;
  MakeRun(*f, text.data(), text.size(), r);
  ShapeRun(*f, nullptr, r);
  return pango_layout_get_unknown_glyphs_count(f->layout);
}

// Gives one family per shaped item, in the line's run order, so a family can repeat.
std::vector<std::string> RunFamilies(const LOGFONTW& lf, Integer deviceHeight, const String& text) {
  std::lock_guard<std::mutex> g(EngineLock());
  auto f = FontFor(lf, deviceHeight, true);
  Run r;
  MakeRun(*f, text.data(), text.size(), r);
  ShapeRun(*f, nullptr, r);
  std::vector<std::string> out;
  PangoLayoutLine* line = pango_layout_get_line_readonly(f->layout, 0);
  for (GSList* it = line ? line->runs : nullptr; it; it = it->next) {
    auto* gi = static_cast<PangoGlyphItem*>(it->data);
    // pango_font_describe returns a new description. The family is copied into the std::string
    // before the description is freed.
    PangoFontDescription* d = pango_font_describe(gi->item->analysis.font);
    out.push_back(pango_font_description_get_family(d));
    pango_font_description_free(d);
  }
  return out;
}

// Reads a 0x00RRGGBB word. For example, 0x00FF8000 gives red 1.0, green 128 / 255 and blue 0.
void SetSource(cairo_t* cr, std::uint32_t pixel) {
  cairo_set_source_rgb(cr, ((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0, (pixel & 0xFF) / 255.0);
}

void ShowLayout(cairo_t* cr, PangoLayout* layout, double x, double baseline) {
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  if (!line) return;
  cairo_move_to(cr, x, baseline);
  pango_cairo_show_layout_line(cr, line);
}

// Zero or negative sizes draw nothing.
void FillBox(cairo_t* cr, double x, double y, double w, double h) {
  if (w <= 0 || h <= 0) return;
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

}  // namespace gdi::text
