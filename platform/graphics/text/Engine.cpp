// The font side of the text unit: the project's fontconfig file feeding its
// own FcConfig behind one Pango font map, face-name resolution, and fonts
// realised from LOGFONTW with the metrics GDI reports.
#include <fontconfig/fontconfig.h>
#include <hb.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "platform/graphics/FontConfig.h"
#include "platform/graphics/gdi/GdiPrivate.h"
#include "platform/graphics/text/TextEngine.h"

namespace gdi::text {

namespace {

// Maps a GDI-style font request to a shared, cached FontEntry backed by Pango. FontForDc turns a
// DC's selected LOGFONTW and mapping mode into a device pixel height and an antialias choice.
// FontFor then checks a one-entry cache keyed by handle, then a map keyed by every font-shaping
// field, and only calls Realise on a miss. Realise resolves the face name through the project's
// FcConfig, loads a probe font to read the hhea, OS/2 and post tables, and scales those font units
// into TEXTMETRIC-like fields. The gdi::text functions touch the Engine without locking, while the
// exported wrappers below take EngineLock first.
constexpr const char* kMarkerFamily = "ferrowick-default";
// Used whenever the match gives no family, or a family containing a comma.
constexpr const char* kFallbackFamily = "DejaVu Sans";
// Reaching either cap clears the whole map rather than evicting a single entry.
constexpr std::size_t kMaxFaces = 1024;
constexpr std::size_t kMaxFonts = 256;

// Read with relaxed ordering in FontForDc. The key carries the flag, so toggling it picks other
// cached entries and never alters one already realised.
std::atomic<bool> g_antialias{true};

// Process-wide state, built lazily by Init. The two contexts share one font map, so both antialias
// modes resolve faces identically.
struct Engine {
  std::mutex lock;
  bool ready = false;
  std::string confPath;
  FcConfig* config = nullptr;
  PangoFontMap* fontMap = nullptr;
  PangoContext* contexts[2] = {nullptr, nullptr};  // antialiased, monochrome
  // Keyed by the exact requested String, so names differing only in case resolve and cache
  // separately.
  std::unordered_map<String, FaceInfo> faces;

  // Every field that changes a realised font. height is the signed, clamped device height:
  // negative means an em size, positive means a cell height.
  struct Key {
    String face;
    Integer height;
    Integer weight;
    bool italic, underline, strike, aa;
    BYTE charSet;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      std::size_t h = std::hash<String>()(k.face);
      auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
      mix(static_cast<std::size_t>(k.height));
      mix(static_cast<std::size_t>(k.weight));
      // Flags go in the low four bits with charSet above them; for example, italic with aa and
      // charSet 136 gives 1|8|2176 = 2185.
      mix((k.italic ? 1u : 0u) | (k.underline ? 2u : 0u) | (k.strike ? 4u : 0u) | (k.aa ? 8u : 0u) |
          (static_cast<std::size_t>(k.charSet) << 4));
      return h;
    }
  };
  std::unordered_map<Key, std::shared_ptr<FontEntry>, KeyHash> fonts;
  // The last font asked for by handle: the common case of many calls with
  // one selected font.
  std::uintptr_t lastHandle = 0;
  // Height and quality must also match, because one handle yields different fonts under another
  // mapping or surface.
  Integer lastHeight = 0;
  bool lastAa = true;
  std::shared_ptr<FontEntry> last;

  void Init();
  // Index 0 is antialiased, index 1 is monochrome.
  PangoContext* Context(bool aa) { return contexts[aa ? 0 : 1]; }
};

Engine& E() {
  static Engine* e = new Engine;  // lives for the process: Pango objects are never torn down
  return *e;
}

PangoContext* MakeContext(PangoFontMap* map, bool antialias) {
  PangoContext* ctx = pango_font_map_create_context(map);
  cairo_font_options_t* opts = cairo_font_options_create();
  cairo_font_options_set_antialias(opts, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  // The same hinting both ways, so that quality never changes a width.
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_subpixel_order(opts, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  pango_cairo_context_set_font_options(ctx, opts);
  cairo_font_options_destroy(opts);
  // 96 matches the font map's resolution, and rounded glyph positions keep every advance a whole
  // pixel.
  pango_cairo_context_set_resolution(ctx, 96.0);
  pango_context_set_round_glyph_positions(ctx, TRUE);
  // Traditional Chinese forms for Han (the users' locale), whatever the
  // process locale says.
  pango_context_set_language(ctx, pango_language_from_string("zh-tw"));
  pango_context_set_base_dir(ctx, PANGO_DIRECTION_LTR);
  return ctx;
}

void Engine::Init() {
  // ready is set before any work, so a second call returns at once. There is no lock here.
  if (ready) return;
  ready = true;
  // Also fills confPath, which GetFontsConfFileName and AliasFamilies read later.
  config = static_cast<FcConfig*>(NewProjectFontConfig(&confPath));
  // Made current before Pango starts, so that nobody loads the default
  // (system and user) configuration behind our back.
  FcConfigSetCurrent(config);
  // A FreeType-backed map is a PangoFcFontMap, which is what lets the next call install our
  // config.
  fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
  pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 96.0);
  contexts[0] = MakeContext(fontMap, true);
  contexts[1] = MakeContext(fontMap, false);
}

bool SameFamily(const FcChar8* a, const char* b) {
  return FcStrCmpIgnoreCase(a, reinterpret_cast<const FcChar8*>(b)) == 0;
}

// Returns a cached result when there is one. Otherwise it matches the literal name through the
// config's substitutions and records the resolved family, monospacing, whether the name is known,
// and symbol/serif/CJK hints.
FaceInfo ResolveLocked(Engine& e, const String& faceName) {
  auto it = e.faces.find(faceName);
  if (it != e.faces.end()) return it->second;
  FaceInfo info;
  std::string name = StringToUtf8(faceName);
  FcPattern* p = FcPatternCreate();
  // One literal family: never parsed as a list or a pattern.
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcConfigSubstitute(e.config, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result;
  FcPattern* m = FcFontMatch(e.config, p, &result);
  FcChar8* fam = nullptr;
  // A family containing a comma is treated as no usable match and falls to the fallback family.
  if (m && FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch && fam &&
      !std::strchr(reinterpret_cast<const char*>(fam), ',')) {
    info.family = reinterpret_cast<const char*>(fam);
    int spacing = 0;
    info.mono = FcPatternGetInteger(m, FC_SPACING, 0, &spacing) == FcResultMatch && spacing == FC_MONO;
    // Mapped or installed: the family found comes before the default
    // marker in the substituted list.
    int famAt = -1, markerAt = -1;
    FcChar8* s = nullptr;
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &s) == FcResultMatch; ++i) {
      if (famAt < 0 && FcStrCmpIgnoreCase(s, fam) == 0) famAt = i;
      if (markerAt < 0 && SameFamily(s, kMarkerFamily)) markerAt = i;
    }
    // Example: substituted families [Arial, Liberation Sans, ferrowick-default, DejaVu Sans]. A
    // match on Liberation Sans gives famAt 1 < markerAt 2, so it is known; a match on DejaVu Sans
    // gives 3 > 2, so it is not. Without the marker, any listed match counts.
    info.known = famAt >= 0 && (markerAt < 0 || famAt < markerAt);
  } else {
    info.family = kFallbackFamily;
  }
  if (m) FcPatternDestroy(m);
  FcPatternDestroy(p);
  // Tested on the requested name, not on the resolved family.
  info.symbol = SameFamily(reinterpret_cast<const FcChar8*>(name.c_str()), "Symbol");
  info.serif = info.family.find("Serif") != std::string::npos;
  info.cjk = info.family.find("CJK") != std::string::npos;
  // Clearing everything keeps the map bounded. Copies already returned are unaffected, because
  // FaceInfo is returned by value.
  if (e.faces.size() >= kMaxFaces) e.faces.clear();
  e.faces.emplace(faceName, info);
  return info;
}

// Big-endian reads from font tables.
Integer I16(const char* d, unsigned len, unsigned at) {
  // A read past the table end yields 0, so a short table leaves fields at zero and the fallbacks
  // in ReadTables take over.
  if (at + 2 > len) return 0;
  return static_cast<std::int16_t>((static_cast<unsigned char>(d[at]) << 8) | static_cast<unsigned char>(d[at + 1]));
}
Integer U16(const char* d, unsigned len, unsigned at) {
  if (at + 2 > len) return 0;
  return (static_cast<unsigned char>(d[at]) << 8) | static_cast<unsigned char>(d[at + 1]);
}

// All values are in font units. upem stays 2048 when no font or face is available.
struct TableMetrics {
  Integer upem = 2048;
  Integer winAscent = 0, winDescent = 0;
  Integer hheaAscent = 0, hheaDescent = 0, lineGap = 0;
  Integer avgWidth = 0, maxAdvance = 0;
  Integer underlinePos = 0, underlineThick = 0;
  Integer strikePos = 0, strikeSize = 0;
};

TableMetrics ReadTables(PangoFont* font) {
  TableMetrics t;
  hb_font_t* hb = font ? pango_font_get_hb_font(font) : nullptr;
  if (!hb) return t;
  hb_face_t* face = hb_font_get_face(hb);
  t.upem = static_cast<Integer>(hb_face_get_upem(face));
  if (t.upem <= 0) t.upem = 2048;
  // Each table blob is released straight after its fields are read. An absent or empty table
  // leaves its fields at their defaults.
  auto table = [&](const char* tag, auto&& read) {
    hb_blob_t* blob = hb_face_reference_table(face, hb_tag_from_string(tag, 4));
    unsigned len = 0;
    const char* d = hb_blob_get_data(blob, &len);
    if (d && len) read(d, len);
    hb_blob_destroy(blob);
  };
  // hhea offsets: ascender, descender (negative below the baseline), lineGap, advanceWidthMax.
  table("hhea", [&](const char* d, unsigned len) {
    t.hheaAscent = I16(d, len, 4);
    t.hheaDescent = I16(d, len, 6);
    t.lineGap = I16(d, len, 8);
    t.maxAdvance = U16(d, len, 10);
  });
  // OS/2 offsets: xAvgCharWidth, yStrikeoutSize, yStrikeoutPosition, usWinAscent, usWinDescent.
  table("OS/2", [&](const char* d, unsigned len) {
    t.avgWidth = I16(d, len, 2);
    t.strikeSize = I16(d, len, 26);
    t.strikePos = I16(d, len, 28);
    t.winAscent = U16(d, len, 74);
    t.winDescent = U16(d, len, 76);
  });
  // post offsets: underlinePosition (negative below the baseline) and underlineThickness.
  table("post", [&](const char* d, unsigned len) {
    t.underlinePos = I16(d, len, 8);
    t.underlineThick = I16(d, len, 10);
  });
  // Example: no usable OS/2 with hhea 1900/-500 gives win 1900/500.
  if (t.winAscent + t.winDescent <= 0) {
    t.winAscent = t.hheaAscent;
    t.winDescent = -t.hheaDescent;
  }
  if (t.winAscent + t.winDescent <= 0) {
    // Last resort: with upem 2048 this gives 1638/409.
    t.winAscent = t.upem * 4 / 5;
    t.winDescent = t.upem / 5;
  }
  return t;
}

Integer Round(double v) { return static_cast<Integer>(std::lround(v)); }

std::shared_ptr<FontEntry> Realise(Engine& e, const Engine::Key& k) {
  auto f = std::make_shared<FontEntry>();
  f->face = ResolveLocked(e, k.face);
  f->antialias = k.aa;
  f->context = e.Context(k.aa);
  f->weight = k.weight;
  f->italic = k.italic;
  f->underline = k.underline;
  f->strikeOut = k.strike;

  f->desc = pango_font_description_new();
  pango_font_description_set_family(f->desc, f->face.family.c_str());
  pango_font_description_set_weight(f->desc, static_cast<PangoWeight>(std::clamp(k.weight, 100, 1000)));
  pango_font_description_set_style(f->desc, k.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  // The probe size only serves to load a font for its tables; every metric below is scaled from
  // font units.
  pango_font_description_set_absolute_size(f->desc, 64.0 * PANGO_SCALE);
  PangoFont* probe = pango_context_load_font(f->context, f->desc);
  TableMetrics t = ReadTables(probe);
  if (probe) g_object_unref(probe);

  const double upem = t.upem, cell = t.winAscent + t.winDescent;
  Integer h = k.height;
  // Example for h=-16, upem 2048, win 1900/500: ascent round(14.84)=15, descent round(3.91)=4.
  if (h < 0) {
    f->em = -h;
    f->ascent = Round(f->em * t.winAscent / upem);
    f->descent = Round(f->em * t.winDescent / upem);
  } else {
    // A cell height: ascent + descent make it up exactly.
    f->em = h * upem / cell;
    f->ascent = Round(h * t.winAscent / cell);
    f->descent = h - f->ascent;
  }
  // Keeps the height positive even for degenerate tables.
  if (f->ascent + f->descent <= 0) f->ascent = 1;
  const double scale = f->em / upem;
  // The part of the cell above the em, for example 19-16 = 3.
  f->internalLeading = std::max(0, f->Height() - Round(f->em));
  // Subtracts whatever the win cell adds over the hhea cell. For example, lineGap 67 with both
  // cells 2400 keeps 67, which scaled by 16/2048 rounds to 1.
  Integer gap = t.lineGap - ((t.winAscent + t.winDescent) - (t.hheaAscent - t.hheaDescent));
  f->externalLeading = std::max(0, Round(gap * scale));
  f->maxCharWidth = std::max(1, Round(t.maxAdvance * scale));
  f->underlineThickness = std::max(1, Round(t.underlineThick * scale));
  // Negating turns the below-baseline position into a positive offset. The next check pulls the
  // line up so it ends inside the descent.
  f->underlineOffset = std::max(1, Round(-t.underlinePos * scale));
  if (f->underlineOffset + f->underlineThickness > f->descent)
    f->underlineOffset = std::max(0, f->descent - f->underlineThickness);
  f->strikeThickness = std::max(1, Round(t.strikeSize * scale));
  // Without a positive strikeout position, one third of the ascent is used.
  f->strikeOffset = t.strikePos > 0 ? std::max(1, Round(t.strikePos * scale)) : std::max(1, f->ascent / 3);

  // The real em in Pango units, at least 1. It must be set before NewLayout, which copies desc.
  pango_font_description_set_absolute_size(f->desc, std::max(1.0, std::round(f->em * PANGO_SCALE)));
  f->layout = NewLayout(*f);
  if (t.avgWidth > 0) {
    f->aveCharWidth = std::max(1, Round(t.avgWidth * scale));
  } else {
    Run r;
    const Char x[] = {u'x'};
    MakeRun(*f, x, 1, r);
    // Falls back to the shaped advance of a single 'x' when OS/2 gives no average width.
    f->aveCharWidth = std::max(1, ShapeRun(*f, nullptr, r));
  }

  const FaceInfo& fi = f->face;
  // In GDI, TMPF_FIXED_PITCH set means variable pitch, hence it is added only for non-mono faces.
  f->pitchAndFamily = static_cast<BYTE>(TMPF_VECTOR | TMPF_TRUETYPE | (fi.mono ? 0 : TMPF_FIXED_PITCH) |
                                        (fi.mono ? FF_MODERN : fi.serif ? FF_ROMAN : FF_SWISS));
  if (k.charSet != DEFAULT_CHARSET) {
    f->charSet = k.charSet;
  } else {
    // DEFAULT_CHARSET is replaced by a charset guessed from the resolved face.
    f->charSet = fi.symbol ? SYMBOL_CHARSET : fi.cjk ? CHINESEBIG5_CHARSET : ANSI_CHARSET;
  }
  return f;
}

String FaceOf(const LOGFONTW& lf) {
  String s;
  // Stops at the first NUL or at LF_FACESIZE, so an unterminated name is cut at that length.
  for (int i = 0; i < LF_FACESIZE && lf.lfFaceName[i]; ++i) s.push_back(lf.lfFaceName[i]);
  return s;
}

}  // namespace

// Shapes the run on the font's layout, then widens ascent and descent to cover each fallback face
// Pango chose for it. The result is never below the font's own height.
Integer LineHeightWithFallbacks(FontEntry& font, const Run& run) {
  Integer ascent = font.ascent, descent = font.descent;
  ShapeRun(font, nullptr, run);
  PangoLayoutLine* line = pango_layout_get_line_readonly(font.layout, 0);
  PangoFont* own = nullptr;
  for (GSList* it = line ? line->runs : nullptr; it; it = it->next) {
    PangoFont* face = static_cast<PangoGlyphItem*>(it->data)->item->analysis.font;
    // Only a face equal to the previous run's is skipped, so a face that reappears later is read
    // again, at no cost to the result.
    if (!face || face == own) continue;
    own = face;
    // A face's ascent and descent at the font's em, as the font's own are
    // taken from its tables.
    const TableMetrics t = ReadTables(face);
    ascent = std::max(ascent, Round(font.em * t.winAscent / t.upem));
    descent = std::max(descent, Round(font.em * t.winDescent / t.upem));
  }
  return ascent + descent;
}

// Contexts are not released here, because they belong to the Engine.
FontEntry::~FontEntry() {
  if (layout) g_object_unref(layout);
  if (spare) g_object_unref(spare);
  if (desc) pango_font_description_free(desc);
}

// Flips the base direction of both shared contexts, so it affects every layout made from them
// while in scope. The destructor sets LTR rather than any earlier value.
RtlScope::RtlScope(bool on) : on_(on) {
  if (!on_) return;
  Engine& e = E();
  e.Init();
  for (PangoContext* c : e.contexts) pango_context_set_base_dir(c, PANGO_DIRECTION_RTL);
}

RtlScope::~RtlScope() {
  if (!on_) return;
  for (PangoContext* c : E().contexts) pango_context_set_base_dir(c, PANGO_DIRECTION_LTR);
}

std::mutex& EngineLock() {
  Engine& e = E();
  return e.lock;
}

PangoLayout* NewLayout(const FontEntry& font) {
  PangoLayout* l = pango_layout_new(font.context);
  pango_layout_set_font_description(l, font.desc);
  // Auto direction is off, so the context's base direction (see RtlScope) alone decides.
  pango_layout_set_auto_dir(l, FALSE);
  pango_layout_set_single_paragraph_mode(l, TRUE);
  // Kerning and ligatures are switched off by the font configuration.
  return l;
}

// Gives the cached or newly realised font for a request. Handle 0 never uses or updates the
// one-entry fast path.
std::shared_ptr<FontEntry> FontFor(const LOGFONTW& lf, Integer deviceHeight, bool antialias, std::uintptr_t handle) {
  Engine& e = E();
  e.Init();
  if (handle && e.last && handle == e.lastHandle && deviceHeight == e.lastHeight && antialias == e.lastAa)
    return e.last;
  Engine::Key k;
  k.face = FaceOf(lf);
  Integer h = deviceHeight;
  // Height 0 means the default em size.
  if (h == 0) h = -kDefaultEmPixels;
  k.height = std::clamp(h, -kMaxFontPixels, kMaxFontPixels);
  // Realise narrows this further to 100..1000 for Pango, so for example weights 50 and 100 are
  // separate entries with the same rendering.
  k.weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<Integer>(lf.lfWeight, 1, 1000);
  k.italic = lf.lfItalic != 0;
  k.underline = lf.lfUnderline != 0;
  k.strike = lf.lfStrikeOut != 0;
  k.aa = antialias;
  k.charSet = lf.lfCharSet;
  std::shared_ptr<FontEntry> f;
  auto it = e.fonts.find(k);
  if (it != e.fonts.end()) {
    f = it->second;
  } else {
    f = Realise(e, k);
    // Entries still held elsewhere stay alive through their shared_ptrs.
    if (e.fonts.size() >= kMaxFonts) e.fonts.clear();
    e.fonts.emplace(k, f);
  }
  if (handle) {
    e.lastHandle = handle;
    e.lastHeight = deviceHeight;
    e.lastAa = antialias;
    e.last = f;
  }
  return f;
}

// Scales lfHeight by vpExt.cy/winExt.cy under non-text mapping modes, rounding half up. For
// example, -10 with 1/3 gives (10+1)/3 = 3, hence -3. A zero window extent gives 0, which is
// clamped up to 1.
std::shared_ptr<FontEntry> FontForDc(const DcObj& dc) {
  const DcObj* d = &dc;
  const DcState& st = d->st;
  const LOGFONTW& lf = st.font ? st.font->lf : StockFontFor(SYSTEM_FONT)->lf;
  Integer h = lf.lfHeight;
  if (st.mapMode != MM_TEXT && h != 0) {
    std::int64_t v = std::llabs(static_cast<std::int64_t>(h)) * std::llabs(static_cast<std::int64_t>(st.vpExt.cy));
    std::int64_t w = std::llabs(static_cast<std::int64_t>(st.winExt.cy));
    std::int64_t px = w ? (v + w / 2) / w : 0;
    px = std::clamp<std::int64_t>(px, 1, kMaxFontPixels);
    h = static_cast<Integer>(h < 0 ? -px : px);
  }
  TSurfaceData* s = d->Surface();
  // Monochrome whenever the global switch is off, the font asks for non-antialiased quality, or
  // the surface is 1 bit per pixel.
  bool aa = g_antialias.load(std::memory_order_relaxed) && lf.lfQuality != NONANTIALIASED_QUALITY &&
            !(s && s->bpp == 1);
  std::uintptr_t handle = st.font ? st.font->handle : 0;
  return FontFor(lf, h, aa, handle);
}

// Does no locking itself; the exported wrappers take EngineLock.
FaceInfo ResolveFace(const String& faceName) {
  Engine& e = E();
  e.Init();
  return ResolveLocked(e, faceName);
}

// Collects the first family name of every font in the config, deduplicated by a linear search and
// sorted bytewise.
std::vector<std::string> InstalledFamilies() {
  Engine& e = E();
  e.Init();
  std::vector<std::string> out;
  FcPattern* p = FcPatternCreate();
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(e.config, p, os);
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* fam = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &fam) != FcResultMatch || !fam) continue;
      std::string s = reinterpret_cast<const char*>(fam);
      if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(os);
  FcPatternDestroy(p);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace gdi::text

using namespace gdi::text;

// The lock covers both Init and the faces cache inside ResolveFace.
String ResolveFontFamily(const String& faceName) {
  std::lock_guard<std::mutex> g(EngineLock());
  return Utf8ToString(ResolveFace(faceName).family);
}

String GetFontResolvedFamily(HFONT font) {
  auto f = gdi::LookupAs<gdi::FontObj>(font, gdi::ObjKind::Font);
  if (!f) return String();
  // The lock is taken only after the handle lookup, inside ResolveFontFamily.
  return ResolveFontFamily(FaceOf(f->lf));
}

bool IsFontFamilyKnown(const String& faceName) {
  std::lock_guard<std::mutex> g(EngineLock());
  return ResolveFace(faceName).known;
}

void SetTextAntialiasing(bool on) { g_antialias.store(on); }
bool GetTextAntialiasing() { return g_antialias.load(); }

namespace {

// The first <family> of each <alias> in the configuration file: the names
// the file maps. Only the five predefined entities appear in such names.
std::vector<std::string> AliasFamilies(const std::string& confPath) {
  // A plain text scan, not an XML parse. An unreadable file gives an empty list.
  std::vector<std::string> out;
  std::ifstream in(confPath, std::ios::binary);
  if (!in) return out;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
  for (std::size_t at = text.find("<alias"); at != std::string::npos; at = text.find("<alias", at + 1)) {
    std::size_t open = text.find("<family>", at);
    std::size_t end = text.find("</alias>", at);
    // Skips an alias whose first <family> lies beyond its own </alias>.
    if (open == std::string::npos || (end != std::string::npos && open > end)) continue;
    open += 8;
    std::size_t close = text.find("</family>", open);
    // Without a closing tag nothing later can parse, so the scan stops.
    if (close == std::string::npos) break;
    std::string name = text.substr(open, close - open);
    for (const auto& [entity, ch] : kEntities)
      for (std::size_t p = name.find(entity); p != std::string::npos; p = name.find(entity, p + 1))
        name.replace(p, std::strlen(entity), ch);
    // The marker family is internal and never offered as a name.
    if (!name.empty() && name != kMarkerFamily) out.push_back(name);
  }
  return out;
}

}  // namespace

// Alias names and installed families, merged, sorted and deduplicated as Strings.
// InstalledFamilies runs under this lock because it does not lock itself.
std::vector<String> FontFamilyNames() {
  std::vector<String> out;
  {
    std::lock_guard<std::mutex> g(EngineLock());
    Engine& e = E();
    e.Init();
    for (const std::string& s : AliasFamilies(e.confPath)) out.push_back(Utf8ToString(s));
    for (const std::string& s : InstalledFamilies()) out.push_back(Utf8ToString(s));
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Init fills confPath, so it must run before the path is read.
String GetFontsConfFileName() {
  std::lock_guard<std::mutex> g(EngineLock());
  Engine& e = E();
  e.Init();
  return Utf8ToString(e.confPath);
}
