// Face mapping, the project's own font configuration, metrics and
// measuring.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/graphics/text/TextEngine.h"
#include "TextTestUtil.h"
#include "tests/support/TempFolder.h"

namespace {

// A user configuration that would remap every face if it were read: set up
// before any test runs, so every test of this program proves it is ignored.
struct HostileUserConfig {
  // The folder's name prefix is what OwnConfigurationInUse looks for in the configuration path, to
  // tell this file apart from the one the engine reads.
  testsupport::TempFolder dir{"ferrowick-fonts"};
  // Runs during static initialisation, before main and so before any test or the first font
  // lookup, which is why this is a global object and not a SetUp step.
  HostileUserConfig() {
    // If honoured, the match prepends Liberation Mono as a strong family to every pattern, so
    // every face in ResolveAsMapped would resolve to it and most expectations there would fail.
    const std::string conf =
        dir.Write("fontconfig/fonts.conf",
                  "<?xml version=\"1.0\"?><fontconfig><dir>/usr/share/fonts</dir>"
                  "<match target=\"pattern\"><edit name=\"family\" mode=\"prepend_first\" binding=\"strong\">"
                  "<string>Liberation Mono</string></edit></match></fontconfig>");
    // Both places fontconfig looks for a user file point at the written one: XDG_CONFIG_HOME for
    // the fontconfig/fonts.conf lookup and FONTCONFIG_FILE by name; the final 1 overwrites any
    // value already set.
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
  }
} g_hostile;

// Each face is checked three ways that must agree: the name lookup, whether it counts as known,
// and the family a created HFONT reports. Unknown, empty or pattern-like names still resolve to
// DejaVu Sans but report not known.
TEST(FontFaces, ResolveAsMapped) {
  struct Case {
    const char* face;
    const char* family;
    bool known;
  } cases[] = {
      {"Tahoma", "DejaVu Sans", true},
      {"tahoma", "DejaVu Sans", true},
      {"MS Sans Serif", "DejaVu Sans", true},
      {"Microsoft Sans Serif", "DejaVu Sans", true},
      {"MS Shell Dlg", "DejaVu Sans", true},
      {"MS Shell Dlg 2", "DejaVu Sans", true},
      {"Segoe UI", "DejaVu Sans", true},
      {"System", "DejaVu Sans", true},
      {"Wingdings", "DejaVu Sans", true},
      {"Symbol", "DejaVu Sans", true},
      {"Arial", "Liberation Sans", true},
      {"ARIAL", "Liberation Sans", true},
      {"Times New Roman", "Liberation Serif", true},
      {"Courier New", "Liberation Mono", true},
      {"新細明體", "Noto Serif CJK TC", true},
      {"PMingLiU", "Noto Serif CJK TC", true},
      {"細明體", "Noto Serif CJK TC", true},
      {"MingLiU", "Noto Serif CJK TC", true},
      {"Liberation Serif", "Liberation Serif", true},  // installed
      {"No Such Face", "DejaVu Sans", false},
      {"", "DejaVu Sans", false},
      // One literal family: no list, no pattern.
      {"Arial,Courier New", "DejaVu Sans", false},
      {"Courier New:bold", "DejaVu Sans", false},
      {"Times New Roman-12", "DejaVu Sans", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    // Matching ignores case, as the "tahoma" and "ARIAL" rows show.
    EXPECT_EQ(StringToUtf8(ResolveFontFamily(U(c.face))), c.family);
    EXPECT_EQ(IsFontFamilyKnown(U(c.face)), c.known);
    LOGFONTW lf = Lf(c.face, -12);
    HFONT f = CreateFontIndirectW(&lf);
    // The HFONT is deleted every pass so no font object outlives its case.
    EXPECT_EQ(StringToUtf8(GetFontResolvedFamily(f)), c.family);
    DeleteObject(f);
  }
  // A null handle and an object that is not a font both give an empty family, not the fallback.
  EXPECT_EQ(GetFontResolvedFamily(nullptr), String());
  EXPECT_EQ(GetFontResolvedFamily(reinterpret_cast<HFONT>(GetStockObject(WHITE_BRUSH))), String());
}

// The configuration in use is named fonts.conf but its path lacks the temporary folder's prefix,
// so it is not the file g_hostile wrote.
TEST(FontFaces, OwnConfigurationInUse) {
  String conf = GetFontsConfFileName();
  ASSERT_FALSE(conf.empty());
  EXPECT_EQ(std::filesystem::path(StringToUtf8(conf)).filename(), "fonts.conf");
  EXPECT_EQ(StringToUtf8(conf).find("ferrowick-fonts-"), std::string::npos);  // not the user's file
}

// The faces include a CJK face and an unknown one; whatever the face, the Chinese text, which
// includes a character outside the BMP, must have no missing glyphs.
TEST(FontFaces, HanFallsBackToNotoSerifWithoutMissingGlyphs) {
  const String chinese = U("中文字型測試，繁體資料庫。𠀋");
  for (const char* face : {"Tahoma", "Arial", "Times New Roman", "Courier New", "新細明體", "No Such Face"}) {
    SCOPED_TRACE(face);
    LOGFONTW lf = Lf(face, -13);
    EXPECT_EQ(gdi::text::UnknownGlyphs(lf, -13, chinese), 0);
    // Every run that shapes this Han character must come from the CJK serif family, not from the
    // Latin family of the requested face.
    for (const std::string& family : gdi::text::RunFamilies(lf, -13, U("體")))
      EXPECT_EQ(family, "Noto Serif CJK TC");
  }
  // The count itself works: a private-use character has no glyph.
  EXPECT_EQ(gdi::text::UnknownGlyphs(Lf("Tahoma", -13), -13, U("a\U0010FFFD")), 1);
  // Plain Latin in Arial stays one run in a single family.
  EXPECT_EQ(gdi::text::RunFamilies(Lf("Arial", -13), -13, U("abc")), std::vector<std::string>{"Liberation Sans"});
}

// Tahoma measures the Unicode forms of four symbols; under Symbol the 8-bit codes, the U+F0xx
// codes and the Unicode forms must each give that same total width.
TEST(FontFaces, SymbolEncoding) {
  TextCanvas c;
  c.Use("Tahoma", -13);
  const String greek = u"\u03B1\u03B2\u2022\u2264";
  const SIZE plain = c.Extent(greek);
  c.Use("Symbol", -13);
  EXPECT_EQ(c.Extent(u"ab\u00B7\u00A3").cx, plain.cx);          // 8-bit codes
  EXPECT_EQ(c.Extent(u"\uF061\uF062\uF0B7\uF0A3").cx, plain.cx);  // U+F0xx codes
  EXPECT_EQ(c.Extent(u"\u03B1\u03B2\u2022\u2264").cx, plain.cx);  // Unicode stays
  // These codes must all find glyphs in the Symbol face.
  EXPECT_EQ(gdi::text::UnknownGlyphs(Lf("Symbol", -13), -13, u"\u00B7\u00A5\u00D6\uF0E5"), 0);
  EXPECT_EQ(c.Metrics().tmCharSet, SYMBOL_CHARSET);
}

// A positive height asks for the cell height and a negative one for the em height: for -13,
// tmHeight - tmInternalLeading must be 13.
TEST_F(TextTest, MetricsAddUp) {
  struct Case {
    const char* face;
    LONG height;
  } cases[] = {{"Tahoma", -11}, {"Tahoma", 13},   {"Arial", -16}, {"Times New Roman", 20},
               {"新細明體", -12}, {"Courier New", -13}, {"Symbol", -11}, {"System", 16}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.face) + " " + std::to_string(k.height));
    TextCanvas c;
    c.Use(k.face, k.height);
    TEXTMETRICW tm = c.Metrics();
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    if (k.height > 0) {
      EXPECT_EQ(tm.tmHeight, k.height);  // a cell height
    } else {
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -k.height);  // a character (em) height
    }
    EXPECT_GE(tm.tmInternalLeading, 0);
    EXPECT_GE(tm.tmExternalLeading, 0);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    // TextHeight("gh") is tmHeight; so is any text's.
    EXPECT_EQ(c.Extent(u"gh").cy, tm.tmHeight);
    EXPECT_EQ(c.Extent(U("中")).cy, tm.tmHeight);
    // Empty text still has the full line height but no width.
    EXPECT_EQ(c.Extent(u"").cy, tm.tmHeight);
    EXPECT_EQ(c.Extent(u"").cx, 0);
  }
}

TEST_F(TextTest, MetricsFollowTheFontDescription) {
  TextCanvas c;
  c.Use("Courier New", -13);
  TEXTMETRICW mono = c.Metrics();
  EXPECT_EQ(mono.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);  // the bit means a variable pitch
  EXPECT_EQ(mono.tmPitchAndFamily & 0xF0, FF_MODERN);
  // Narrow and wide letters take the same room in the monospaced face.
  EXPECT_EQ(c.Extent(u"iiii").cx, c.Extent(u"WWWW").cx);
  c.Use("Tahoma", -13, FW_BOLD);
  TEXTMETRICW bold = c.Metrics();
  EXPECT_EQ(bold.tmWeight, FW_BOLD);
  EXPECT_NE(bold.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
  EXPECT_NE(bold.tmPitchAndFamily & TMPF_TRUETYPE, 0);
  // DEFAULT_CHARSET reports the face's own set; an explicit Big5 request on Tahoma is reported as
  // asked.
  struct Charset {
    const char* face;
    BYTE requested, reported;
  } sets[] = {{"Tahoma", DEFAULT_CHARSET, ANSI_CHARSET},
              {"新細明體", DEFAULT_CHARSET, CHINESEBIG5_CHARSET},
              {"Symbol", DEFAULT_CHARSET, SYMBOL_CHARSET},
              {"Tahoma", CHINESEBIG5_CHARSET, CHINESEBIG5_CHARSET}};
  for (const Charset& s : sets) {
    LOGFONTW lf = Lf(s.face, -12);
    lf.lfCharSet = s.requested;
    c.Use(lf);
    EXPECT_EQ(c.Metrics().tmCharSet, s.reported) << s.face;
  }
  LOGFONTW flags = Lf("Arial", -12);
  // Italic, underline and strike-out requests all come back as 1 in the metrics.
  flags.lfItalic = flags.lfUnderline = flags.lfStrikeOut = 1;
  c.Use(flags);
  TEXTMETRICW tm = c.Metrics();
  EXPECT_EQ(tm.tmItalic, 1);
  EXPECT_EQ(tm.tmUnderlined, 1);
  EXPECT_EQ(tm.tmStruckOut, 1);
}

TEST_F(TextTest, WidthsAddUpWithoutKerning) {
  TextCanvas c;
  for (const char* face : {"Tahoma", "Arial", "Times New Roman", "新細明體"}) {
    SCOPED_TRACE(face);
    c.Use(face, -15);
    // "AV" and "To" are kerning pairs and "fi" a ligature in these families.
    for (const char* pair : {"AV", "To", "fi", "中文", "a中"}) {
      String s = U(pair);
      // Every pair here is two BMP characters, so splitting after one UTF-16 unit splits it into
      // its two characters.
      String a = s.substr(0, 1), b = s.substr(1);
      EXPECT_EQ(c.Extent(s).cx, c.Extent(a).cx + c.Extent(b).cx) << pair;
    }
    // Whole-pixel advances: a long text is exactly its characters' sum.
    EXPECT_EQ(c.Extent(u"aaaaaaaaaa").cx, 10 * c.Extent(u"a").cx);
  }
}

// Widths taken from characters measured alone must be what Pango gives the
// whole text, or measured text would not match drawn text.
TEST(FontMeasure, CharacterWidthsMatchShapedText) {
  struct Text {
    const char* text;
    bool mixed;  // Latin and CJK fonts meet at spaces: measured by Pango
  } texts[] = {{"The quick brown fox, 0123456789!", false},
               {"AVAWAY To. fi fl ffi", false},
               {"Ünïcödé Łódź ŒŸ", true},  // not all in the CJK font
               {"中文字型測試，繁體（資料庫）「引號」。", false},
               {"數字123", false},
               {"混合 Mixed 文字 123 $ ％", true},
               {"αβγ Жизнь €100 → ≤ ≠", false},
               {"ｶﾀｶﾅ ひらがな カタカナ 한글", true},
               {"  spaces   and\ttabs\r\n", false},
               {"中文 字型　測試 ", false},
               {" 字", false},
               {"ab  ", false},
               {"Order#12 $5", false}};
  struct Font {
    const char* face;
    LONG height;
    LONG weight;
  } fonts[] = {{"Tahoma", -11, FW_NORMAL}, {"Tahoma", -13, FW_BOLD}, {"Arial", -16, FW_NORMAL},
               {"Times New Roman", 19, FW_NORMAL}, {"Courier New", -12, FW_NORMAL}, {"新細明體", -15, FW_NORMAL},
               {"Symbol", -12, FW_NORMAL}};
  // The engine's internal functions are called directly below, so its mutex is held for the whole
  // test.
  std::lock_guard<std::mutex> g(gdi::text::EngineLock());
  for (const Font& font : fonts) {
    // Both antialiasing modes are measured, since widths must not depend on them.
    for (bool aa : {true, false}) {
      auto f = gdi::text::FontFor(Lf(font.face, font.height, font.weight), font.height, aa);
      for (const Text& t : texts) {
        SCOPED_TRACE(std::string(font.face) + " " + t.text);
        const String s = U(t.text);
        gdi::text::Run run;
        // The reference: the whole text shaped as one run, giving a total width and per-unit
        // advances.
        gdi::text::MakeRun(*f, s.data(), s.size(), run);
        const Integer shaped = gdi::text::ShapeRun(*f, nullptr, run);
        std::vector<Integer> shapedAdvances;
        gdi::text::RunAdvances(f->layout, run, shapedAdvances);
        // Starts at -1 so a fast path that reports success without setting the width cannot match
        // the shaped total.
        Integer width = -1;
        std::vector<Integer> advances(s.size());
        // True means the text was measured from per-character widths; only then are width and
        // advances compared with the shaped ones.
        const bool fast = gdi::text::SimpleAdvances(*f, s.data(), s.size(), width, advances.data());
        // A CJK font draws digits and punctuation by the language around
        // them: text with those is left to Pango.
        if (!t.mixed && std::string(font.face) != "新細明體") {
          EXPECT_TRUE(fast);
        }
        if (fast) {
          EXPECT_EQ(width, shaped);
          EXPECT_EQ(advances, shapedAdvances);
        }
      }
    }
  }
  // Text that shapes in context is left to Pango.
  auto f = gdi::text::FontFor(Lf("Tahoma", -12), -12, true);
  Integer width = 0;
  // A combining accent, joining Arabic letters, a variation selector, an emoji outside the BMP and
  // a Devanagari conjunct all change shape with their neighbours, so none may take the fast path.
  for (const char* t : {"e\u0301", "\u0627\u0644\u0639", "a\uFE0F", "\U0001F600", "\u0915\u094D\u0937"}) {
    const String s = U(t);
    EXPECT_FALSE(gdi::text::SimpleAdvances(*f, s.data(), s.size(), width)) << t;
  }
}

// Antialiasing is a global setting toggled around two measurements of the same text.
TEST(FontMeasure, AntialiasingNeverChangesWidths) {
  TextCanvas c;
  c.Use("Tahoma", -11);
  const String s = U("Measure 中文 text 123");
  SetTextAntialiasing(true);
  SIZE aa = c.Extent(s);
  SetTextAntialiasing(false);
  SIZE mono = c.Extent(s);
  // Restored so later tests start with antialiasing on.
  SetTextAntialiasing(true);
  EXPECT_EQ(aa.cx, mono.cx);
  EXPECT_EQ(aa.cy, mono.cy);
}

// Heights from both ends of the LONG range, including INT_MIN whose negation does not fit, must
// give a positive height no larger than 2 * kMaxFontPixels and still draw.
TEST_F(TextTest, SizesAreClampedAndDefaulted) {
  TextCanvas c;
  for (LONG h : {INT_MIN, INT_MIN + 1, -1000000000, 1000000000, INT_MAX}) {
    SCOPED_TRACE(h);
    c.Use("Tahoma", h);
    TEXTMETRICW tm = c.Metrics();
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_LE(tm.tmHeight, 2 * gdi::text::kMaxFontPixels);
    c.Out(0, 0, u"x");
  }
  // Height 0 gives the default em size.
  c.Use("Tahoma", 0);
  TEXTMETRICW def = c.Metrics();
  EXPECT_EQ(def.tmHeight - def.tmInternalLeading, gdi::text::kDefaultEmPixels);
  // A one-pixel font still measures and draws.
  c.Use("Tahoma", -1);
  EXPECT_GE(c.Metrics().tmHeight, 1);
  c.Out(0, 0, u"tiny");
}

TEST_F(TextTest, MappedUnitsUnderLometric) {
  TextCanvas c;
  c.Use("Tahoma", -13);
  TEXTMETRICW px = c.Metrics();
  SIZE pxSize = c.Extent(u"Measure");
  SetMapMode(c.dc, MM_LOMETRIC);
  // 0.1 mm units: 13 pixels at 96 dpi are 34.4 units.
  c.Use("Tahoma", -34);
  TEXTMETRICW lo = c.Metrics();
  SIZE loSize = c.Extent(u"Measure");
  // At 96 dpi a pixel is 254/96 units, so a 16-pixel cell is expected near 42.3 units; three units
  // of rounding are allowed.
  EXPECT_NEAR(lo.tmHeight, px.tmHeight * 254.0 / 96, 3.0);
  EXPECT_NEAR(loSize.cx, pxSize.cx * 254.0 / 96, 3.0);
  EXPECT_GT(loSize.cy, 0);  // extents are sizes, never negative
  // Even with the y axis pointing up, the extent's height is positive and equals tmHeight.
  EXPECT_EQ(loSize.cy, lo.tmHeight);
}

// The count includes the terminator: "Arial" gives 6, and a null buffer returns that size. A
// 3-unit buffer gets "Ar" plus the terminator and returns 3.
TEST(FontFaces, TextFace) {
  TextCanvas c;
  c.Use("Arial", -12);
  WCHAR name[LF_FACESIZE];
  EXPECT_EQ(GetTextFaceW(c.dc, 0, nullptr), 6);
  EXPECT_EQ(GetTextFaceW(c.dc, LF_FACESIZE, name), 6);
  EXPECT_EQ(String(name), u"Arial");
  EXPECT_EQ(GetTextFaceW(c.dc, 3, name), 3);
  EXPECT_EQ(String(name), u"Ar");
  EXPECT_EQ(GetTextFaceW(nullptr, LF_FACESIZE, name), 0);
}

// The vector arrives through LPARAM; each call checks that the face is TrueType and that its
// metrics agree with its LOGFONT's character set, then returns 1 to go on.
int CollectFaces(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD type, LPARAM param) {
  auto* out = reinterpret_cast<std::vector<std::pair<std::string, int>>*>(param);
  EXPECT_EQ(type, TRUETYPE_FONTTYPE);
  EXPECT_EQ(tm->tmCharSet, lf->lfCharSet);
  out->emplace_back(StringToUtf8(lf->lfFaceName), lf->lfCharSet);
  return 1;
}

// Returning 0 stops enumeration after the first face.
int StopAtFirst(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM param) {
  ++*reinterpret_cast<int*>(param);
  return 0;
}

TEST(FontFaces, Enumeration) {
  HDC screen = GetDC(0);
  using Found = std::vector<std::pair<std::string, int>>;
  auto run = [&](const char* face, BYTE charset) {
    Found found;
    LOGFONTW lf = Lf(face, 0);
    lf.lfCharSet = charset;
    EnumFontFamiliesExW(screen, &lf, CollectFaces, reinterpret_cast<LPARAM>(&found), 0);
    return found;
  };
  // With DEFAULT_CHARSET a face is listed once per character set it offers.
  EXPECT_EQ(run("Tahoma", DEFAULT_CHARSET), (Found{{"Tahoma", ANSI_CHARSET}}));
  // The character set a rich edit asks for first: Big5 for the Chinese faces.
  EXPECT_EQ(run("新細明體", DEFAULT_CHARSET), (Found{{"新細明體", CHINESEBIG5_CHARSET}, {"新細明體", ANSI_CHARSET}}));
  // Naming a character set keeps only that entry.
  EXPECT_EQ(run("新細明體", ANSI_CHARSET), (Found{{"新細明體", ANSI_CHARSET}}));
  EXPECT_EQ(run("Symbol", DEFAULT_CHARSET), (Found{{"Symbol", SYMBOL_CHARSET}}));
  EXPECT_TRUE(run("No Such Face", DEFAULT_CHARSET).empty());
  // An empty face enumerates every family; the five families the mapping resolves to must all be
  // among them.
  Found all = run("", DEFAULT_CHARSET);
  for (const char* family : {"DejaVu Sans", "Liberation Sans", "Liberation Serif", "Liberation Mono", "Noto Serif CJK TC"})
    EXPECT_NE(std::find_if(all.begin(), all.end(), [&](auto& f) { return f.first == family; }), all.end()) << family;
  int calls = 0;
  LOGFONTW lf = Lf("", 0);
  // Enumeration returns the callback's last value, here 0, and calls it exactly once.
  EXPECT_EQ(EnumFontFamiliesExW(screen, &lf, StopAtFirst, reinterpret_cast<LPARAM>(&calls), 0), 0);
  EXPECT_EQ(calls, 1);
  // Adding a font file reports zero fonts added.
  EXPECT_EQ(AddFontResourceW(u"/tmp/some.ttf"), 0);
  ReleaseDC(0, screen);
}

}  // namespace
