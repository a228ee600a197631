// Internal to platform/graphics: the text unit's font configuration behind
// one Pango font map, realised fonts with their GDI metrics, and shaping of
// one run of text into whole-pixel advances.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/graphics/GdiText.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _cairo cairo_t;

namespace gdi {
struct DcObj;
}

namespace gdi::text {

// Device sizes beyond this many pixels are clamped (names and sizes may come
// from markup, cell properties or INI files).
constexpr Integer kMaxFontPixels = 4096;
// lfHeight 0 asks for the default size: this em height in pixels.
constexpr Integer kDefaultEmPixels = 12;

struct FaceInfo {
  std::string family;  // resolved family (UTF-8)
  bool known = false;  // mapped by the configuration or installed
  bool symbol = false; // the Symbol encoding applies
  bool mono = false;
  bool serif = false;
  bool cjk = false;
};

// A LOGFONTW realised at one device height: the Pango description, the
// metrics GDI reports (device pixels) and a layout kept for measuring.
struct FontEntry {
  ~FontEntry();
  FaceInfo face;
  PangoFontDescription* desc = nullptr;
  PangoContext* context = nullptr;  // not owned
  PangoLayout* layout = nullptr;    // owned; reused for one run at a time
  PangoLayout* spare = nullptr;     // owned; a second one, made when needed
  bool antialias = true;
  double em = 0;                    // em height in pixels
  Integer ascent = 0, descent = 0;
  Integer internalLeading = 0, externalLeading = 0;
  Integer aveCharWidth = 0, maxCharWidth = 0;
  Integer weight = FW_NORMAL;
  bool italic = false, underline = false, strikeOut = false;
  BYTE charSet = ANSI_CHARSET;
  BYTE pitchAndFamily = 0;
  // Lines relative to the baseline (underline below, strike-out above).
  Integer underlineOffset = 1, underlineThickness = 1;
  Integer strikeOffset = 3, strikeThickness = 1;
  Integer ellipsisWidth = -1;       // width of "...", measured on first use
  // Characters measured alone, by 256-character page; see SimpleAdvances.
  struct Alone {
    Integer advance = -1;  // -1: not measured yet
    Integer font = -1;     // index into aloneFonts
    bool contextual = false;  // a character of no script whose glyph follows the language around it
  };
  std::vector<std::unique_ptr<Alone[]>> advancePages;
  struct AloneFont {
    const void* font;       // the Pango font that drew the character
    Char witness;           // a character drawn with it
    std::vector<std::pair<Char, Integer>> spaces;  // space advances in it
  };
  std::vector<AloneFont> aloneFonts;
  Integer Height() const { return ascent + descent; }
};

// Everything below runs with the engine lock held.
std::mutex& EngineLock();

// The font selected in a DC realised for that DC (mapping, quality and the
// antialiasing setting).
std::shared_ptr<FontEntry> FontForDc(const DcObj& dc);
// A font from a description at a device height in pixels (negative: em
// height, positive: cell height, 0: default).
std::shared_ptr<FontEntry> FontFor(const LOGFONTW& lf, Integer deviceHeight, bool antialias,
                                   std::uintptr_t handle = 0);
FaceInfo ResolveFace(const String& faceName);
std::vector<std::string> InstalledFamilies();

// One run of text as Pango draws it: characters below U+0020 are invisible
// and take no room; the Symbol encoding is applied for Symbol fonts.
// Every UTF-16 unit becomes one character (a surrogate pair one of four
// bytes), so UTF-8 offsets map back to units.
struct Run {
  std::string utf8;
  std::size_t units = 0;
};
void MakeRun(const FontEntry& font, const Char* text, std::size_t count, Run& run);
// Shapes a run in a layout (the font's own when layout is null) and returns
// the width in pixels.
Integer ShapeRun(FontEntry& font, PangoLayout* layout, const Run& run);
// The height of the run's line counting every face it is drawn from: the
// largest ascent plus the largest descent of the font and of the fallback
// faces the run's characters come from, each at the font's em.
Integer LineHeightWithFallbacks(FontEntry& font, const Run& run);
// Widths without shaping, for text whose characters shape alone as they do
// together (Latin, Greek, Cyrillic, CJK, common punctuation and symbols;
// no combining marks, no complex scripts): GDI adds whole-pixel advances
// without kerning, and so does our Pango set-up. A space takes the font of
// the character before it (of the first other character at the start), as
// Pango never picks a font for a space. False (nothing written) when some
// character needs shaping in context, or there is nothing but spaces.
bool SimpleAdvances(FontEntry& font, const Char* text, std::size_t count, Integer& width,
                    Integer* advances = nullptr);
// Moves the glyphs of a layout shaped from run so that each character
// starts where the advances (one per UTF-16 unit, in pixels) put it, the
// first at 0; glyphs inside a cluster keep their shaped places. False
// (glyphs left as shaped) for text that runs right to left or breaks.
bool PlaceGlyphs(PangoLayout* layout, const Run& run, const Integer* advances);
// Each UTF-16 unit's whole-pixel advance in a layout shaped from run (0
// inside clusters and for the second half of a pair).
void RunAdvances(PangoLayout* layout, const Run& run, std::vector<Integer>& advances);
// Right-to-left reading for the layouts of both contexts while it lives
// (layouts are laid out lazily, so it must cover the drawing too).
class RtlScope {
 public:
  explicit RtlScope(bool on);
  ~RtlScope();
  RtlScope(const RtlScope&) = delete;
  RtlScope& operator=(const RtlScope&) = delete;

 private:
  bool on_;
};
PangoLayout* NewLayout(const FontEntry& font);
Integer EllipsisWidth(FontEntry& font);
// Glyphs Pango could not find for a text in a font (for tests).
Integer UnknownGlyphs(const LOGFONTW& lf, Integer deviceHeight, const String& text);
// The family of each shaped item of a text (for tests).
std::vector<std::string> RunFamilies(const LOGFONTW& lf, Integer deviceHeight, const String& text);

// Drawing on a device canvas through Cairo.
void SetSource(cairo_t* cr, std::uint32_t pixel);
// Draws the first line of a shaped layout with its baseline at (x, y).
void ShowLayout(cairo_t* cr, PangoLayout* layout, double x, double baseline);
// Fills a rectangle in the current user space.
void FillBox(cairo_t* cr, double x, double y, double w, double h);

// Symbol encoding: the Unicode character for a Symbol-font code
// (0x20-0xFF or U+F020-U+F0FF); other characters come back unchanged.
Char SymbolToUnicode(Char c);

}  // namespace gdi::text
