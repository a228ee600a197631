// The reference of the rich edit's printing benchmarks: Pango and Cairo
// writing the edit's paragraphs to a PDF file as its Print lays them out.
// PageSetupOf reads, from the edit and the current printer, the paper, the
// print area, the face and size the text is set in, and the header's and
// footer's texts, fonts and places. WritePdf then sets each paragraph as
// one layout wrapped at the print area's width, in that face and size
// through the program's own font configuration (so the same faces,
// fallbacks for Chinese included), stacks its lines at the pitch the edit
// uses (the face's ascent plus its descent), and starts a new page when the
// next line would pass the area's bottom; each page gets the header's and
// footer's texts and separators. It returns the pages written, and
// PdfPageCount counts the pages of a PDF file Cairo wrote, so that a
// benchmark can check that both sides fill as many pages before it times
// them. Header only; link cairo, pangocairo, pangoft2 and fontconfig.
#pragma once

#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/SysUtils.h"
#include "platform/graphics/FontConfig.h"
#include "platform/graphics/GdiText.h"
#include "platform/graphics/Printers.h"
#include "source/windows/richtext/qxriched.h"

namespace pangocairopages {

// A font: its resolved family and its size in points.
struct TFace {
  std::string Family;
  double Points = 0;
};

// A header or footer: its three texts (left, centred, right) in its font,
// with or without a separator.
struct TBand {
  TFace Face;
  std::string Left, Center, Right;
  bool Separator = false;
};

// Everything in points from the paper's top-left corner.
struct TPageSetup {
  double Width = 0, Height = 0;
  double Left = 0, Top = 0, Right = 0, Bottom = 0;  // the print area
  TFace Text;
  TBand Header, Footer;
  double HeaderTop = 0;     // the header's text starts here
  double FooterBottom = 0;  // the footer's text ends here
};

inline TFace FaceOf(const String& Name, double Points) { return {StringToUtf8(ResolveFontFamily(Name)), Points}; }

inline TBand BandOf(TqxRTFHeaderFooter* Band) {
  return {FaceOf(Band->Font()->Name(), Band->Font()->Size()), StringToUtf8(Band->LeftText()),
          StringToUtf8(Band->CenterText()), StringToUtf8(Band->RightText()), Band->LineSeparator()};
}

// The page Edit prints on the current printer, its text in the format of
// the first character (the benchmarks' documents are in one format).
inline TPageSetup PageSetupOf(TqxCustomRichEdit* Edit) {
  HDC dc = Printer()->Handle();
  const double dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  const double offX = GetDeviceCaps(dc, PHYSICALOFFSETX) * 72.0 / dpiX;
  const double offY = GetDeviceCaps(dc, PHYSICALOFFSETY) * 72.0 / dpiY;
  TPageSetup s;
  s.Width = GetDeviceCaps(dc, PHYSICALWIDTH) * 72.0 / dpiX;
  s.Height = GetDeviceCaps(dc, PHYSICALHEIGHT) * 72.0 / dpiY;
  const TRect page = Edit->PageRect();
  if (page.Width() > 0 && page.Height() > 0) {
    s.Left = offX + page.Left * 72.0 / dpiX;
    s.Top = offY + page.Top * 72.0 / dpiY;
    s.Right = offX + page.Right * 72.0 / dpiX;
    s.Bottom = offY + page.Bottom * 72.0 / dpiY;
  } else {
    const TRect twips = Edit->GetPrinterRect();
    s.Left = offX + twips.Left / 20.0;
    s.Top = offY + twips.Top / 20.0;
    s.Right = offX + twips.Right / 20.0;
    s.Bottom = offY + twips.Bottom / 20.0;
  }
  Edit->SetSelStart(0);
  Edit->SetSelLength(0);
  s.Text = FaceOf(Edit->SelAttributes()->Name(), Edit->SelAttributes()->Size());
  s.Header = BandOf(Edit->PrintHeader());
  s.Footer = BandOf(Edit->PrintFooter());
  s.HeaderTop = 72.0 * Edit->PrintHeader()->VertMargin();
  s.FooterBottom = s.Height - 72.0 * Edit->PrintFooter()->VertMargin();
  return s;
}

// The fonts of the program's own configuration, made once.
inline PangoFontMap* ProgramFonts() {
  static PangoFontMap* map = [] {
    PangoFontMap* m = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m), static_cast<FcConfig*>(NewProjectFontConfig()));
    return m;
  }();
  return map;
}

inline PangoFontDescription* Description(const TFace& Face) {
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, Face.Family.c_str());
  pango_font_description_set_absolute_size(d, Face.Points * PANGO_SCALE);
  return d;
}

inline int WritePdf(const std::string& File, const TPageSetup& S, const std::vector<std::string>& Paragraphs) {
  cairo_surface_t* surface = cairo_pdf_surface_create(File.c_str(), S.Width, S.Height);
  cairo_t* cr = cairo_create(surface);
  PangoContext* context = pango_font_map_create_context(ProgramFonts());
  pango_cairo_update_context(cr, context);
  PangoFontDescription* text = Description(S.Text);
  PangoFontDescription* header = Description(S.Header.Face);
  PangoFontDescription* footer = Description(S.Footer.Face);
  PangoLayout* layout = pango_layout_new(context);
  PangoLayout* band = pango_layout_new(context);
  // The pitch of the lines: the face's own ascent and descent.
  PangoFont* font = pango_context_load_font(context, text);
  PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
  const double ascent = static_cast<double>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
  const double pitch = ascent + static_cast<double>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
  pango_font_metrics_unref(metrics);
  g_object_unref(font);
  pango_layout_set_font_description(layout, text);
  pango_layout_set_width(layout, static_cast<int>(std::lround((S.Right - S.Left) * PANGO_SCALE)));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  cairo_set_line_width(cr, 0.3);
  // The band's texts with their tops at Top, or their bottoms at Bottom;
  // the separator 1.4 points below the header's text or above the
  // footer's.
  const auto drawBand = [&](const TBand& B, PangoFontDescription* Font, bool Header) {
    pango_layout_set_font_description(band, Font);
    double top = 0, height = 0;
    const double width = S.Right - S.Left;
    for (int i = 0; i < 3; ++i) {
      const std::string& t = i == 0 ? B.Left : i == 1 ? B.Center : B.Right;
      if (t.empty()) continue;
      pango_layout_set_text(band, t.data(), static_cast<int>(t.size()));
      int w = 0, h = 0;
      pango_layout_get_size(band, &w, &h);
      height = static_cast<double>(h) / PANGO_SCALE;
      const double tw = static_cast<double>(w) / PANGO_SCALE;
      top = Header ? S.HeaderTop : S.FooterBottom - height;
      cairo_move_to(cr, S.Left + (i == 0 ? 0 : i == 1 ? (width - tw) / 2 : width - tw), top);
      pango_cairo_show_layout(cr, band);
    }
    if (!B.Separator || height == 0) return;
    const double y = Header ? top + height + 1.4 : top - 1.4;
    cairo_move_to(cr, S.Left, y);
    cairo_line_to(cr, S.Right, y);
    cairo_stroke(cr);
  };
  const auto frame = [&] {
    drawBand(S.Header, header, true);
    drawBand(S.Footer, footer, false);
  };
  int pages = 1;
  frame();
  double y = S.Top;
  for (const std::string& p : Paragraphs) {
    pango_layout_set_text(layout, p.data(), static_cast<int>(p.size()));
    PangoLayoutIter* line = pango_layout_get_iter(layout);
    do {
      if (y + pitch > S.Bottom && y > S.Top) {
        cairo_show_page(cr);
        ++pages;
        frame();
        y = S.Top;
      }
      cairo_move_to(cr, S.Left, y + ascent);
      pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(line));
      y += pitch;
    } while (pango_layout_iter_next_line(line));
    pango_layout_iter_free(line);
  }
  pango_font_description_free(text);
  pango_font_description_free(header);
  pango_font_description_free(footer);
  g_object_unref(band);
  g_object_unref(layout);
  g_object_unref(context);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return pages;
}

// The page objects of a PDF file Cairo wrote ("/Type /Page", not "/Pages").
inline int PdfPageCount(const std::string& File) {
  std::ifstream in(File, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string key = "/Type /Page";
  int pages = 0;
  for (std::size_t at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at + key.size()))
    if (at + key.size() >= pdf.size() || pdf[at + key.size()] != 's') ++pages;
  return pages;
}

}  // namespace pangocairopages
