// The reference drawing of a grid's visible cells straight through Cairo
// and Pango, shared by the grid benchmarks: what a grid paints in one pass
// (each visible cell's rectangle, whether it is fixed, its text) as a
// Scene, and a painter that draws that scene on an image surface, each cell
// filled, its right and bottom line, its text 2 pixels in and clipped to it.
// A program that includes this links cairo and pangocairo.
#pragma once

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/core/SysUtils.h"
#include "platform/graphics/text/TextEngine.h"
#include "platform/grids/Grids.h"

namespace rawgrid {

struct SceneCell {
  TRect Rect;
  bool Fixed;
  std::string Text;  // UTF-8
};
struct Scene {
  int Width = 0, Height = 0;
  LOGFONTW Font{};
  std::vector<SceneCell> Cells;
};

// The visible cells of a string grid (fixed ones first in each direction)
// with their texts as Cells gives them.
inline Scene SceneOf(TStringGrid* g) {
  Scene s;
  s.Width = g->ClientWidth();
  s.Height = g->ClientHeight();
  GetObjectW(g->Font()->Handle(), sizeof s.Font, &s.Font);
  auto span = [](int fixed, int first, int visible) {
    std::vector<int> v;
    for (int i = 0; i < fixed; ++i) v.push_back(i);
    for (int i = first; i <= first + visible; ++i) v.push_back(i);
    return v;
  };
  for (int r : span(g->FixedRows(), g->TopRow(), g->VisibleRowCount()))
    for (int c : span(g->FixedCols(), g->LeftCol(), g->VisibleColCount())) {
      TRect rect = g->CellRect(c, r);
      if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) continue;
      s.Cells.push_back({rect, c < g->FixedCols() || r < g->FixedRows(), StringToUtf8(g->Cells(c, r))});
    }
  return s;
}

class RawPainter {
 public:
  explicit RawPainter(const Scene& s) : scene_(s) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, s.Width, s.Height);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    std::lock_guard<std::mutex> g(gdi::text::EngineLock());
    auto f = gdi::text::FontFor(s.Font, s.Font.lfHeight, true);
    layout_ = pango_layout_new(f->context);
    pango_layout_set_font_description(layout_, f->desc);
  }
  ~RawPainter() {
    g_object_unref(layout_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  RawPainter(const RawPainter&) = delete;
  RawPainter& operator=(const RawPainter&) = delete;

  void Paint() {
    cairo_t* cr = cr_;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const SceneCell& c : scene_.Cells) {
      const TRect& r = c.Rect;
      if (c.Fixed) cairo_set_source_rgb(cr, 240 / 255.0, 240 / 255.0, 240 / 255.0);
      else cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_rectangle(cr, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
      cairo_fill(cr);
      if (c.Fixed) cairo_set_source_rgb(cr, 0, 0, 0);
      else cairo_set_source_rgb(cr, 192 / 255.0, 192 / 255.0, 192 / 255.0);
      cairo_rectangle(cr, r.Right, r.Top, 1, r.Bottom + 1 - r.Top);
      cairo_rectangle(cr, r.Left, r.Bottom, r.Right - r.Left, 1);
      cairo_fill(cr);
      pango_layout_set_text(layout_, c.Text.data(), static_cast<int>(c.Text.size()));
      cairo_save(cr);
      cairo_rectangle(cr, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
      cairo_clip(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_move_to(cr, r.Left + 2, r.Top + 2);
      pango_cairo_show_layout(cr, layout_);
      cairo_restore(cr);
    }
    cairo_surface_flush(surface_);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface_)[4]);
  }

 private:
  const Scene& scene_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  PangoLayout* layout_ = nullptr;
};

}  // namespace rawgrid
