// The library bitmap's effects at 640 x 480, 1920 x 1080 and 3840 x 2160,
// each against a Cairo operation on an image surface of the same size
// holding the same picture, alternately in the same run:
//   - the point effects against painting a solid colour with alpha 0.5;
//   - AlphaBlend of a same-size bitmap against painting another surface
//     with alpha 0.5, and stretched from half the size against a bilinear
//     scaled paint of the half-size surface;
//   - the flips against a paint through a mirroring matrix, Rotate(30)
//     against one through a rotation matrix, Wave against one through a
//     shearing matrix (all with the nearest filter);
//   - Blur(1), Sharpen(1) and Emboss, and for the record Sponge(5) and
//     GaussianBlur(3), against a bilinear paint at 1 : 1 with a half-pixel
//     offset.
// Counters: "ratio" (processor time, ours / Cairo, medians), "ms_per_mp"
// (ours per megapixel), at the largest size "scale" (its time per megapixel
// over that at 640 x 480). "heap_images" (peak heap growth of the first call
// over the picture's bytes) comes from bench_qx_effects_memory, built from
// this source with the heap counted and nothing timed: this program links
// no counting allocator.
#include <cairo.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "bench/support/CpuRatios.h"
#include "bench/support/HeapCount.h"
#include "source/windows/grid/qxbitmap.h"

namespace {

struct Size {
  int W, H;
};
constexpr Size kSizes[] = {{640, 480}, {1920, 1080}, {3840, 2160}};

// The same picture in both: gradients in red and green, a pattern in blue.
Byte Red(int x, int w) { return static_cast<Byte>(x * 255 / w); }
Byte Green(int y, int h) { return static_cast<Byte>(y * 255 / h); }
Byte Blue(int x, int y) { return static_cast<Byte>((x ^ y) * 7); }

TqxBitmap* Picture(int w, int h) {
  auto* b = Create<TqxBitmap>();
  b->LoadBlank(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->Pixels[y][x] = TqxColor{Blue(x, y), Green(y, h), Red(x, w)};
  return b;
}

cairo_surface_t* Surface(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x)
      row[x] = (static_cast<std::uint32_t>(Red(x, w)) << 16) | (static_cast<std::uint32_t>(Green(y, h)) << 8) |
               Blue(x, y);
  }
  cairo_surface_mark_dirty(s);
  return s;
}

enum class Ref { SolidAlpha, SurfaceAlpha, HalfBilinear, MirrorAcross, MirrorOver, Rotate30, HalfPixelBilinear, Shear };

// The Cairo side: paints onto Dest from Source (same size) or Half.
void Reference(Ref ref, cairo_surface_t* dest, cairo_surface_t* source, cairo_surface_t* half, int w, int h) {
  cairo_t* cr = cairo_create(dest);
  switch (ref) {
    case Ref::SolidAlpha:
      cairo_set_source_rgb(cr, 0.9, 0.6, 0.3);
      cairo_paint_with_alpha(cr, 0.5);
      break;
    case Ref::SurfaceAlpha:
      cairo_set_source_surface(cr, source, 0, 0);
      cairo_paint_with_alpha(cr, 0.5);
      break;
    case Ref::HalfBilinear:
      cairo_scale(cr, 2.0, 2.0);
      cairo_set_source_surface(cr, half, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
      cairo_paint(cr);
      break;
    case Ref::MirrorAcross:
    case Ref::MirrorOver:
    case Ref::Rotate30:
    case Ref::Shear: {
      cairo_matrix_t m;
      if (ref == Ref::MirrorAcross) cairo_matrix_init(&m, -1, 0, 0, 1, w, 0);
      else if (ref == Ref::MirrorOver) cairo_matrix_init(&m, 1, 0, 0, -1, 0, h);
      else if (ref == Ref::Shear) cairo_matrix_init(&m, 1, 0.05, 0.1, 1, -h * 0.05, -w * 0.05);
      else {
        cairo_matrix_init_translate(&m, w / 2.0, h / 2.0);
        cairo_matrix_rotate(&m, M_PI / 6);
        cairo_matrix_translate(&m, -w / 2.0, -h / 2.0);
      }
      cairo_set_matrix(cr, &m);
      cairo_set_source_surface(cr, source, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      cairo_paint(cr);
      break;
    }
    case Ref::HalfPixelBilinear:
      cairo_set_source_surface(cr, source, 0.5, 0.5);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
      cairo_paint(cr);
      break;
  }
  cairo_destroy(cr);
  cairo_surface_flush(dest);
}

struct Effect {
  const char* Name;
  Ref Against;
  // Runs on Picture; Same is another picture of its size, Half one of half.
  std::function<void(TqxBitmap* Picture, TqxBitmap* Same, TqxBitmap* Half)> Run;
};

const Effect kEffects[] = {
    {"Brightness", Ref::SolidAlpha, [](TqxBitmap* b, TqxBitmap*, TqxBitmap*) { b->Brightness(40); }},
    {"Contrast", Ref::SolidAlpha, [](TqxBitmap* b, TqxBitmap*, TqxBitmap*) { b->Contrast(60); }},
    {"ColorTint", Ref::SolidAlpha, [](TqxBitmap* b, TqxBitmap*, TqxBitmap*) { b->ColorTint(20, -10, 5); }},
    {"Invert", Ref::SolidAlpha, [](TqxBitmap* b, TqxBitmap*, TqxBitmap*) { b->Invert(); }},
    {"Saturation", Ref::SolidAlpha, [](TqxBitmap* b, TqxBitmap*, TqxBitmap*) { b->Saturation(300); }},
    {"Grayscale", Ref::SolidAlpha, [](TqxBitmap* b, TqxBitmap*, TqxBitmap*) { b->Grayscale(); }},
    {"ChangeColor", Ref::SolidAlpha,
     [](TqxBitmap* b, TqxBitmap*, TqxBitmap*) { b->ChangeColor(TqxColor{0, 0, 0}, TqxColor{1, 2, 3}); }},
    {"AlphaBlend", Ref::SurfaceAlpha, [](TqxBitmap* b, TqxBitmap* same, TqxBitmap*) { b->AlphaBlend(same, 128, false); }},
    {"AlphaBlendStretched", Ref::HalfBilinear,
     [](TqxBitmap* b, TqxBitmap*, TqxBitmap* half) { b->AlphaBlend(half, 128, true); }},
    {"FlipAcross", Ref::MirrorAcross, [](TqxBitmap* b, TqxBitmap*, TqxBitmap*) { b->Flip(true); }},
    {"FlipOver", Ref::MirrorOver, [](TqxBitmap* b, TqxBitmap*, TqxBitmap*) { b->Flip(false); }},
    {"Rotate30", Ref::Rotate30, [](TqxBitmap* b, TqxBitmap*, TqxBitmap*) { b->Rotate(TPoint{-1, -1}, 30); }},
    {"Blur1", Ref::HalfPixelBilinear, [](TqxBitmap* b, TqxBitmap*, TqxBitmap*) { b->Blur(1); }},
    {"Sharpen1", Ref::HalfPixelBilinear, [](TqxBitmap* b, TqxBitmap*, TqxBitmap*) { b->Sharpen(1); }},
    {"Emboss", Ref::HalfPixelBilinear, [](TqxBitmap* b, TqxBitmap*, TqxBitmap*) { b->Emboss(); }},
    {"Wave", Ref::Shear, [](TqxBitmap* b, TqxBitmap*, TqxBitmap*) { b->Wave(40, 30, 12, false); }},
    {"WaveWrapped", Ref::Shear, [](TqxBitmap* b, TqxBitmap*, TqxBitmap*) { b->Wave(40, 30, 12, true); }},
    {"Sponge5", Ref::HalfPixelBilinear, [](TqxBitmap* b, TqxBitmap*, TqxBitmap*) { b->Sponge(5); }},
    {"GaussianBlur3", Ref::HalfPixelBilinear, [](TqxBitmap* b, TqxBitmap*, TqxBitmap*) { b->GaussianBlur(3); }},
};

// Ours per megapixel at the smallest size, by effect.
std::map<std::string, double>& SmallPerMp() {
  static std::map<std::string, double> m;
  return m;
}

void RunEffect(benchmark::State& state, const Effect& effect, Size size) {
  TqxBitmap* picture = Picture(size.W, size.H);
  TqxBitmap* same = Picture(size.W, size.H);
  TqxBitmap* half = Picture(size.W / 2, size.H / 2);
  cairo_surface_t* dest = Surface(size.W, size.H);
  cairo_surface_t* source = Surface(size.W, size.H);
  cairo_surface_t* halfSurface = Surface(size.W / 2, size.H / 2);

  if constexpr (heapcount::kHeapProgram) {
    for (auto _ : state) {
      const heapcount::PeakGrowth growth;
      effect.Run(picture, same, half);
      if (heapcount::kCounting) state.counters["heap_images"] = growth.Bytes() / picture->Size();
    }
  } else {
    cpuratio::CompareAlternately(
        state, [&] { effect.Run(picture, same, half); },
        [&] { Reference(effect.Against, dest, source, halfSurface, size.W, size.H); });
    const double mp = size.W * static_cast<double>(size.H) / 1e6;
    const double perMp = state.counters["ours_ms"].value / mp;
    state.counters["ms_per_mp"] = perMp;
    if (size.W == kSizes[0].W) SmallPerMp()[effect.Name] = perMp;
    else if (size.W == kSizes[2].W && SmallPerMp().count(effect.Name))
      state.counters["scale"] = perMp / SmallPerMp()[effect.Name];
  }

  cairo_surface_destroy(dest);
  cairo_surface_destroy(source);
  cairo_surface_destroy(halfSurface);
  picture->Free();
  same->Free();
  half->Free();
}

const bool kRegistered = [] {
  for (const Effect& effect : kEffects)
    for (const Size size : kSizes) {
      const std::string name =
          std::string("BM_") + effect.Name + "/" + std::to_string(size.W) + "x" + std::to_string(size.H);
      auto* b = benchmark::RegisterBenchmark(name.c_str(),
                                             [&effect, size](benchmark::State& s) { RunEffect(s, effect, size); });
      b->Unit(benchmark::kMillisecond);
      // The heap of one first call, or times over several.
      if (heapcount::kHeapProgram) b->Iterations(1);
      else b->UseManualTime()->MinTime(0.3);
    }
  return true;
}();

}  // namespace
