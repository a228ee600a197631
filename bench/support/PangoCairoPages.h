// The reference of the printing benchmarks: Pango and Cairo writing
// paragraphs to a PDF file of A4 pages as the printer measures them (one
// layout per paragraph wrapped at the print area's width, the page less an
// inch each side, a header text, a separator and a footer text on each
// page). Returns the pages written. Header only; link cairo and pangocairo.
#pragma once

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

namespace pangocairopages {

inline int WritePdf(const std::string& File, const std::vector<std::string>& Paragraphs) {
  const double w = 595.44, h = 841.68;  // A4 in points, as the printer writes it
  cairo_surface_t* surface = cairo_pdf_surface_create(File.c_str(), w, h);
  cairo_t* cr = cairo_create(surface);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Sans 8");
  pango_layout_set_font_description(layout, font);
  pango_layout_set_width(layout, static_cast<int>((w - 144) * PANGO_SCALE));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  auto frame = [&] {
    pango_layout_set_text(layout, "客戶資料報表", -1);
    cairo_move_to(cr, 72, 36);
    pango_cairo_show_layout(cr, layout);
    cairo_move_to(cr, 72, 50);
    cairo_line_to(cr, w - 72, 50);
    cairo_stroke(cr);
    pango_layout_set_text(layout, "機密文件", -1);
    cairo_move_to(cr, 72, h - 50);
    pango_cairo_show_layout(cr, layout);
  };
  int pages = 1;
  frame();
  double y = 72;
  for (const std::string& p : Paragraphs) {
    pango_layout_set_text(layout, p.data(), static_cast<int>(p.size()));
    int lw = 0, lh = 0;
    pango_layout_get_size(layout, &lw, &lh);
    const double height = static_cast<double>(lh) / PANGO_SCALE;
    if (y + height > h - 72) {
      cairo_show_page(cr);
      ++pages;
      frame();
      y = 72;
    }
    cairo_move_to(cr, 72, y);
    pango_cairo_show_layout(cr, layout);
    y += height;
  }
  pango_font_description_free(font);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return pages;
}

}  // namespace pangocairopages
