// Text against Pango and Cairo called directly with the same fonts: a warm
// TextWidth (GetTextExtentPoint32W) of Latin and CJK text against
// pango_layout_get_pixel_size on a reused layout, and a 40 x 12 grid paint
// with a one-line DrawText per cell against Cairo fills and a Pango layout.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <string>

#include "bench/support/GridPaint.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/text/TextEngine.h"

namespace {

// The font both paths share: only the height and the face name are set, and the same -11 is passed
// to FontFor in the Pango cases.
LOGFONTW Tahoma() {
  LOGFONTW lf;
  lf.lfHeight = -11;
  const char16_t name[] = u"Tahoma";
  std::copy(name, name + 6, lf.lfFaceName);
  return lf;
}

// Text of n characters: Latin words, or Chinese with a little Latin.
String Sample(int n, bool cjk) {
  const String latin = u"The quick brown fox jumps over the lazy dog. ";
  const String chinese = u"客戶資料庫的訂單與發票記錄，共計 12 筆。";
  const String& src = cjk ? chinese : latin;
  String s;
  while (static_cast<int>(s.size()) < n) s += src;
  s.resize(static_cast<std::size_t>(n));
  return s;
}

// A memory DC with a 32-bit bitmap and the Tahoma font selected; the destructor deselects both
// before deleting them.
struct MemDc {
  HDC dc;
  HBITMAP bm;
  HGDIOBJ oldBm, oldFont;
  HFONT font;
  MemDc(int w, int h) {
    dc = CreateCompatibleDC(nullptr);
    bm = CreateBitmap(w, h, 1, 32, nullptr);
    oldBm = SelectObject(dc, bm);
    LOGFONTW lf = Tahoma();
    font = CreateFontIndirectW(&lf);
    oldFont = SelectObject(dc, font);
  }
  ~MemDc() {
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBm);
    DeleteObject(font);
    DeleteObject(bm);
    DeleteDC(dc);
  }
};

void BM_TextWidth(benchmark::State& state) {
  // 16x16 is enough because only extents are measured and nothing is drawn.
  MemDc m(16, 16);
  const String s = Sample(static_cast<int>(state.range(0)), state.range(1) != 0);
  SIZE size{};
  for (auto _ : state) {
    // Measures the whole string in the selected font every iteration; size receives width and
    // height in pixels.
    GetTextExtentPoint32W(m.dc, s.c_str(), static_cast<int>(s.size()), &size);
    benchmark::DoNotOptimize(size);
  }
}

// The same font map, font and context, straight through Pango.
void BM_TextWidthPango(benchmark::State& state) {
  const String s = Sample(static_cast<int>(state.range(0)), state.range(1) != 0);
  // Pango takes UTF-8, so the text is converted once outside the loop.
  const std::string utf8 = StringToUtf8(s);
  PangoLayout* layout;
  {
    // The engine lock is held only while FontFor runs and the layout is built from the returned
    // context and description; the timed loop runs without it.
    std::lock_guard<std::mutex> g(gdi::text::EngineLock());
    auto f = gdi::text::FontFor(Tahoma(), -11, true);
    layout = pango_layout_new(f->context);
    pango_layout_set_font_description(layout, f->desc);
  }
  int w = 0, h = 0;
  for (auto _ : state) {
    // Setting the text anew each iteration makes the work include laying out the string, not only
    // reading a stored size.
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    pango_layout_get_pixel_size(layout, &w, &h);
    benchmark::DoNotOptimize(w);
  }
  g_object_unref(layout);
}

using gridpaint::kCols;
using gridpaint::kRows;
using gridpaint::kSizes;
using gridpaint::Size;

// Cell text cycles by column between a CJK label, a Latin label and a currency sign, then the
// cell's linear index; e.g. r = 2, c = 5 gives "$ " plus 2 * kCols + 5.
String CellText(int r, int c) {
  return (c % 3 == 0 ? u"客戶 " : c % 3 == 1 ? u"Order " : u"$ ") + Utf8ToString(std::to_string(r * kCols + c));
}

void BM_GridGdi(benchmark::State& state) {
  Size sz = kSizes[state.range(0)];
  MemDc m(sz.w, sz.h);
  const gridpaint::TGdiGridTools tools(m.dc);
  // Transparent mode makes DrawTextW put only glyphs over the painted cell, as the Cairo case
  // draws no text background.
  SetBkMode(m.dc, TRANSPARENT);
  // Texts are built once outside timing and indexed r * kCols + c.
  std::vector<String> texts;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) texts.push_back(CellText(r, c));
  for (auto _ : state) {
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        const RECT cell = gridpaint::Cell(sz, r, c);
        gridpaint::PaintCell(m.dc, cell, tools.Face);
        // The text rectangle is inset 2 pixels on the left and right of the cell.
        RECT text{cell.Left + 2, cell.Top, cell.Right - 2, cell.Bottom};
        const String& s = texts[static_cast<std::size_t>(r * kCols + c)];
        DrawTextW(m.dc, s.c_str(), static_cast<int>(s.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (c % 3 == 2 ? DT_RIGHT : DT_LEFT));
      }
    benchmark::DoNotOptimize(GetPixel(m.dc, 1, 1));
  }
}

void BM_GridCairo(benchmark::State& state) {
  Size sz = kSizes[state.range(0)];
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sz.w, sz.h);
  cairo_t* cr = cairo_create(s);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  PangoLayout* layout;
  int ascent;
  {
    std::lock_guard<std::mutex> g(gdi::text::EngineLock());
    auto f = gdi::text::FontFor(Tahoma(), -11, true);
    layout = pango_layout_new(f->context);
    pango_layout_set_font_description(layout, f->desc);
    ascent = f->ascent;
  }
  std::vector<std::string> texts;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) texts.push_back(StringToUtf8(CellText(r, c)));
  for (auto _ : state) {
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        const RECT cell = gridpaint::Cell(sz, r, c);
        gridpaint::PaintCell(cr, cell);
        const int l = cell.Left, t = cell.Top, rr = cell.Right, b = cell.Bottom;
        const std::string& s = texts[static_cast<std::size_t>(r * kCols + c)];
        pango_layout_set_text(layout, s.data(), static_cast<int>(s.size()));
        int w, h;
        pango_layout_get_pixel_size(layout, &w, &h);
        // Save, clip and restore confine each cell's text to the same 2-pixel inset rectangle that
        // DrawTextW gets.
        cairo_save(cr);
        cairo_rectangle(cr, l + 2, t, rr - l - 4, b - t);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        // Right-aligned text starts at the right edge minus 2 minus its width; e.g. right 200 and
        // width 30 give x = 168.
        int x = c % 3 == 2 ? rr - 2 - w : l + 2;
        // Centred vertically, plus the ascent because the line is drawn from its baseline; e.g.
        // top 0, height 20, h 14, ascent 11 gives y = 14.
        cairo_move_to(cr, x, t + (b - t - h) / 2 + ascent);
        pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout, 0));
        cairo_restore(cr);
      }
    cairo_surface_flush(s);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(s)[4]);
  }
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

// Width cases: 20, 50 and 200 characters, each Latin (0) and CJK (1), passed as (n, cjk).
void WidthArgs(benchmark::internal::Benchmark* b) {
  for (int n : {20, 50, 200})
    for (int cjk : {0, 1}) b->Args({n, cjk});
}

}  // namespace

BENCHMARK(BM_TextWidth)->Apply(WidthArgs);
BENCHMARK(BM_TextWidthPango)->Apply(WidthArgs);
BENCHMARK(BM_GridGdi)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridCairo)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
