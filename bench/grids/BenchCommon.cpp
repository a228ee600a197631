/*
 * Draws a benchmark scene straight into an RGB24 Cairo image surface through Pango, as a reference
 * for the grid painters. The constructor builds the surface, the context and one Pango layout in
 * the text engine's font; Paint then reuses that layout for every cell's text. Each cell is
 * filled, given a right and bottom rule, and has its text clipped to the cell.
 */
#include "BenchCommon.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <mutex>

#include "platform/graphics/text/TextEngine.h"

namespace gridbench {

struct RawPainter::Impl {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  PangoLayout* layout = nullptr;
};

RawPainter::RawPainter(const Scene& s) : scene_(s), impl_(new Impl) {
  impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, s.Width, s.Height);
  impl_->cr = cairo_create(impl_->surface);
  cairo_set_antialias(impl_->cr, CAIRO_ANTIALIAS_NONE);
  // The guard stays held to the constructor's end, so FontFor and the layout's creation both run
  // under the engine's lock.
  std::lock_guard<std::mutex> g(gdi::text::EngineLock());
  auto f = gdi::text::FontFor(s.Font, s.Font.lfHeight, true);
  impl_->layout = pango_layout_new(f->context);
  pango_layout_set_font_description(impl_->layout, f->desc);
}

// Objects are released in reverse order of creation.
RawPainter::~RawPainter() {
  g_object_unref(impl_->layout);
  cairo_destroy(impl_->cr);
  cairo_surface_destroy(impl_->surface);
  delete impl_;
}

void RawPainter::Paint() {
  cairo_t* cr = impl_->cr;
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  for (const SceneCell& c : scene_.Cells) {
    const TRect& r = c.Rect;
    if (c.Fixed)
      cairo_set_source_rgb(cr, 240 / 255.0, 240 / 255.0, 240 / 255.0);
    else
      cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    cairo_fill(cr);
    if (c.Fixed)
      cairo_set_source_rgb(cr, 0, 0, 0);
    else
      cairo_set_source_rgb(cr, 192 / 255.0, 192 / 255.0, 192 / 255.0);
    // With Top 0 and Bottom 20, this rule covers rows 0 to 20, so it meets the bottom rule at the
    // corner pixel.
    cairo_rectangle(cr, r.Right, r.Top, 1, r.Bottom + 1 - r.Top);
    cairo_rectangle(cr, r.Left, r.Bottom, r.Right - r.Left, 1);
    cairo_fill(cr);
    pango_layout_set_text(impl_->layout, c.Text.data(), static_cast<int>(c.Text.size()));
    // Save and restore keep the clip to this cell's text alone.
    cairo_save(cr);
    cairo_rectangle(cr, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, r.Left + 2, r.Top + 2);
    pango_cairo_show_layout(cr, impl_->layout);
    cairo_restore(cr);
  }
  // The surface is flushed before its bytes are read; reading one byte keeps the drawing from
  // being optimised away.
  cairo_surface_flush(impl_->surface);
  benchmark::DoNotOptimize(cairo_image_surface_get_data(impl_->surface)[4]);
}

}  // namespace gridbench
