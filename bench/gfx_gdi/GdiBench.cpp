// The GDI layer against raw Cairo doing the same work on the same kind of
// 32-bit image surfaces: a grid paint, plain copies, a generic raster
// operation and nearest-neighbour stretching.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include "bench/support/GridPaint.h"
#include "platform/graphics/Gdi.h"

namespace {

using gridpaint::kCols;
using gridpaint::kRows;
using gridpaint::kSizes;
using gridpaint::Size;

// A memory DC with a w x h 32-bit bitmap.
struct MemDc {
  HDC dc;
  HBITMAP bm;
  // The bitmap first selected in dc; the destructor puts it back so bm is no longer selected when
  // it is deleted.
  HGDIOBJ old;
  MemDc(int w, int h) {
    // The bitmap is made compatible with the screen DC, which is released right away; the memory
    // DC keeps working on its own.
    HDC screen = GetDC(0);
    dc = CreateCompatibleDC(screen);
    bm = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    old = SelectObject(dc, bm);
    // A sparse lattice of pixels, every 5th column of every 7th row, so copies move varied
    // content; e.g. pixel (300, 14) gets RGB(44, 14, 58).
    for (int y = 0; y < h; y += 7)
      for (int x = 0; x < w; x += 5) SetPixelV(dc, x, y, RGB(x & 255, y & 255, (x + y) & 255));
  }
  ~MemDc() {
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
  }
};

// Cairo counterpart of MemDc: an RGB24 surface painted one solid colour; the caller owns it and
// must destroy it.
cairo_surface_t* Image(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.3, 0.6, 0.9);
  cairo_paint(cr);
  cairo_destroy(cr);
  return s;
}

void BM_GridGdi(benchmark::State& state) {
  // range(0) indexes kSizes, which is why only 0 and 1 are registered below.
  Size sz = kSizes[state.range(0)];
  MemDc m(sz.w, sz.h);
  // The grid tools are built once outside timing, so only cell painting is measured.
  const gridpaint::TGdiGridTools tools(m.dc);
  for (auto _ : state) {
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) gridpaint::PaintCell(m.dc, gridpaint::Cell(sz, r, c), tools.Face);
    // Reading a pixel back each frame keeps the paint from counting as unused work.
    benchmark::DoNotOptimize(GetPixel(m.dc, 1, 1));
  }
}

void BM_GridCairo(benchmark::State& state) {
  Size sz = kSizes[state.range(0)];
  cairo_surface_t* s = Image(sz.w, sz.h);
  cairo_t* cr = cairo_create(s);
  // Antialiasing is off so Cairo's fills cover whole pixels like the GDI grid.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (auto _ : state) {
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) gridpaint::PaintCell(cr, gridpaint::Cell(sz, r, c));
    // The flush makes pending drawing land in the surface memory before it is read.
    cairo_surface_flush(s);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(s)[4]);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}

void BM_BitBltCopy(benchmark::State& state) {
  Size sz = kSizes[state.range(0)];
  // Two same-sized DCs, so the copy is a full-surface 1:1 SRCCOPY.
  MemDc a(sz.w, sz.h), b(sz.w, sz.h);
  for (auto _ : state) {
    BitBlt(b.dc, 0, 0, sz.w, sz.h, a.dc, 0, 0, SRCCOPY);
    benchmark::DoNotOptimize(GetPixel(b.dc, 1, 1));
  }
}

void BM_BitBltRop3(benchmark::State& state) {
  Size sz = kSizes[state.range(0)];
  MemDc a(sz.w, sz.h), b(sz.w, sz.h);
  HBRUSH br = CreateSolidBrush(RGB(10, 200, 30));
  // The solid brush is the destination's current brush during the loop; the old one is put back
  // before the brush is deleted.
  HGDIOBJ old = SelectObject(b.dc, br);
  for (auto _ : state) {
    BitBlt(b.dc, 0, 0, sz.w, sz.h, a.dc, 0, 0, 0x00E20746);  // a code without its own loop
    benchmark::DoNotOptimize(GetPixel(b.dc, 1, 1));
  }
  SelectObject(b.dc, old);
  DeleteObject(br);
}

void BM_CairoPaint(benchmark::State& state) {
  Size sz = kSizes[state.range(0)];
  cairo_surface_t* a = Image(sz.w, sz.h);
  cairo_surface_t* b = Image(sz.w, sz.h);
  cairo_t* cr = cairo_create(b);
  // CAIRO_OPERATOR_SOURCE replaces destination pixels outright, the Cairo counterpart of SRCCOPY.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  for (auto _ : state) {
    cairo_set_source_surface(cr, a, 0, 0);
    cairo_paint(cr);
    cairo_surface_flush(b);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(b)[4]);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(a);
  cairo_surface_destroy(b);
}

// Stretching a half-size source up to the full size.
void BM_StretchBlt(benchmark::State& state) {
  Size sz = kSizes[state.range(0)];
  // The source is half size in each dimension, so each source pixel covers a 2x2 block; e.g.
  // 1024x768 gives a 512x384 source.
  MemDc a(sz.w / 2, sz.h / 2), b(sz.w, sz.h);
  // COLORONCOLOR picks pixels without blending, matching the nearest filter used in the Cairo
  // case.
  SetStretchBltMode(b.dc, COLORONCOLOR);
  for (auto _ : state) {
    StretchBlt(b.dc, 0, 0, sz.w, sz.h, a.dc, 0, 0, sz.w / 2, sz.h / 2, SRCCOPY);
    benchmark::DoNotOptimize(GetPixel(b.dc, 1, 1));
  }
}

void BM_CairoStretchNearest(benchmark::State& state) {
  Size sz = kSizes[state.range(0)];
  cairo_surface_t* a = Image(sz.w / 2, sz.h / 2);
  cairo_surface_t* b = Image(sz.w, sz.h);
  cairo_t* cr = cairo_create(b);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // Scaling the context by 2 maps the half-size source over the full destination.
  cairo_scale(cr, 2.0, 2.0);
  for (auto _ : state) {
    cairo_set_source_surface(cr, a, 0, 0);
    // The filter is set after every cairo_set_source_surface, since that call makes a new pattern
    // with the default filter.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_surface_flush(b);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(b)[4]);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(a);
  cairo_surface_destroy(b);
}

}  // namespace

// Argument 0: 1024 x 768, 1: 1920 x 1080.
BENCHMARK(BM_GridGdi)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridCairo)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltCopy)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoPaint)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltRop3)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchBlt)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoStretchNearest)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
