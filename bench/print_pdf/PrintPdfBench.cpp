// Printing to PDF files, processor time of the thread against Cairo and
// Pango writing the same pages, both sides in turns (CompareAlternately),
// with the files' sizes:
//   RichTextPdf: Print of a Chinese rich text document of about 100 pages
//     (numbered paragraphs, a header, a footer and separators) at the
//     printer's 300 pixels per inch, against Pango and Cairo writing the
//     same paragraphs in the same face and size on the same pages
//     (bench/support/PangoCairoPages.h; the text and the page counts of
//     both files checked before the timing); aim at most 2.5x, file at
//     most 2x.
//   GridPdf: the string grid's full print of 10^4 rows x 8 columns of short
//     Chinese texts (counting and drawing, 154 pages), against Cairo and
//     Pango drawing the texts, lines and fills the print draws (read from
//     the recording output beforehand) to a PDF (aim at most 3x).
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <pango/pangocairo.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/CountedRichEdit.h"
#include "bench/support/CpuRatios.h"
#include "bench/support/HeadlessForm.h"
#include "bench/support/PangoCairoPages.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Printers.h"
#include "platform/ui/Forms.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/richtext/QxRichText.h"
#include "source/windows/richtext/qxriched.h"

namespace fs = std::filesystem;

namespace {

constexpr int kParagraphsPerPage = 74;
constexpr int kGridRows = 10000, kGridCols = 8;

String Paragraph(int I) { return u"第" + IntToStr(I) + u"段：客戶資料的說明文字，列印預覽與頁首頁尾。"; }

struct TFolder {
  std::string Path;
  TFolder() {
    char tmpl[] = "/tmp/ferrowick-printpdf-XXXXXX";
    Path = mkdtemp(tmpl);
  }
  ~TFolder() { fs::remove_all(Path); }
  std::string File(const std::string& Name) const { return Path + "/" + Name; }
};

TFolder& Folder() {
  static TFolder f;
  return f;
}

double FileKb(const std::string& File) {
  std::error_code ec;
  const auto n = fs::file_size(File, ec);
  return ec ? 0 : static_cast<double>(n) / 1024.0;
}

void RichTextPdf(benchmark::State& state) {
  InitializeQxIntl();
  InitializeQxEdits();
  InitializeQxRichText();
  TForm* form = headlessform::MakeForm(600, 400);
  auto* e = new benchrich::TCountedRichEdit(form);
  static_cast<TControl*>(e)->SetParent(form);
  e->SetBounds(0, 0, 500, 300);
  String text;
  std::vector<std::string> paragraphs;
  for (int i = 1; i <= 100 * kParagraphsPerPage; ++i) {
    text += (i > 1 ? u"\r\n" : u"") + Paragraph(i);
    paragraphs.push_back(StringToUtf8(Paragraph(i)));
  }
  e->Lines()->SetText(text);
  e->PrintHeader()->SetCenterText(u"客戶資料報表");
  e->PrintHeader()->SetLineSeparator(true);
  e->PrintFooter()->SetRightText(u"機密文件");
  e->PrintFooter()->SetLineSeparator(true);
  const std::string ours = Folder().File("rich.pdf"), ref = Folder().File("rich-reference.pdf");
  SetPrinterOutput(Utf8ToString("pdf:" + ours));
  Printer()->SetPrinterIndex(-1);
  // Before the timing: the edit holds the paragraphs, and the reference,
  // set up from the page the edit prints on, fills as many pages.
  e->Print(u"bench");
  const pangocairopages::TPageSetup setup = pangocairopages::PageSetupOf(e);
  int refPages = pangocairopages::WritePdf(ref, setup, paragraphs);
  if (e->Text() != text || refPages != e->TotalPages || pangocairopages::PdfPageCount(ours) != e->TotalPages ||
      pangocairopages::PdfPageCount(ref) != refPages) {
    state.SkipWithError(("the reference does not print the edit's text on as many pages: " +
                         std::to_string(e->TotalPages) + " against " + std::to_string(refPages))
                            .c_str());
    SetPrinterOutput(String());
    form->Free();
    return;
  }
  cpuratio::CompareAlternately(
      state, [&] { e->Print(u"bench"); }, [&] { refPages = pangocairopages::WritePdf(ref, setup, paragraphs); });
  state.counters["pages"] = e->TotalPages;
  state.counters["ref_pages"] = refPages;
  state.counters["ours_kB"] = FileKb(ours);
  state.counters["ref_kB"] = FileKb(ref);
  state.counters["size_ratio"] = FileKb(ours) / FileKb(ref);
  SetPrinterOutput(String());
  form->Free();
}

// What a recorded page draws, in points on an A4 page.
struct TDrawn {
  enum Kind { Text, Line, Fill } What;
  double X0, Y0, X1, Y1;
  std::string Utf8;
  COLORREF Colour;
};

// The grid's pages as texts, lines and fills (the recording's 0.1 mm, y
// up, in points).
std::vector<std::vector<TDrawn>> DrawnPages(const std::vector<std::vector<TGdiRecord>>& pages) {
  const double k = 72.0 / 254.0;
  std::vector<std::vector<TDrawn>> out;
  for (const auto& page : pages) {
    auto& drawn = out.emplace_back();
    double px = 0, py = 0;
    for (const TGdiRecord& r : page) {
      const auto& a = r.Args;
      if (r.Call == "MoveToEx" && a.size() >= 2) {
        px = a[0] * k;
        py = -a[1] * k;
      } else if (r.Call == "LineTo" && a.size() >= 2) {
        drawn.push_back({TDrawn::Line, px, py, a[0] * k, -a[1] * k, {}, r.PenColor});
        px = a[0] * k;
        py = -a[1] * k;
      } else if ((r.Call == "Rectangle" || r.Call == "FillRect") && a.size() >= 4 && r.BrushStyle != BS_NULL) {
        drawn.push_back({TDrawn::Fill, a[0] * k, -a[1] * k, a[2] * k, -a[3] * k, {}, r.BrushColor});
      } else if (!r.Text.empty() && a.size() >= 2 && !(r.Call == "DrawTextW" && a.size() > 4 && (a[4] & DT_CALCRECT))) {
        drawn.push_back({TDrawn::Text, a[0] * k, -a[1] * k, 0, 0, StringToUtf8(r.Text), r.TextColor});
      }
    }
  }
  return out;
}

void SetColour(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

// Cairo and Pango drawing the pages: a layout per text, a stroke per line,
// a fill per rectangle.
void DrawnPdf(const std::string& File, const std::vector<std::vector<TDrawn>>& pages) {
  cairo_surface_t* surface = cairo_pdf_surface_create(File.c_str(), 595.2, 841.92);
  cairo_t* cr = cairo_create(surface);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Sans 8");
  pango_layout_set_font_description(layout, font);
  cairo_set_line_width(cr, 0.24);
  for (const auto& page : pages) {
    for (const TDrawn& d : page) {
      SetColour(cr, d.Colour);
      switch (d.What) {
        case TDrawn::Text:
          pango_layout_set_text(layout, d.Utf8.data(), static_cast<int>(d.Utf8.size()));
          cairo_move_to(cr, d.X0, d.Y0);
          pango_cairo_show_layout(cr, layout);
          break;
        case TDrawn::Line:
          cairo_move_to(cr, d.X0, d.Y0);
          cairo_line_to(cr, d.X1, d.Y1);
          cairo_stroke(cr);
          break;
        case TDrawn::Fill:
          cairo_rectangle(cr, d.X0, d.Y0, d.X1 - d.X0, d.Y1 - d.Y0);
          cairo_fill(cr);
          break;
      }
    }
    cairo_show_page(cr);
  }
  pango_font_description_free(font);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

void GridPdf(benchmark::State& state) {
  static bool once = [] {
    delete SetPrinter(new TPrinter());
    Printer()->SetResolution(300, 300);
    return true;
  }();
  (void)once;
  auto g = std::make_unique<TVynStringGrid>(nullptr);
  g->SetFixedCols(0);
  g->SetFixedRows(0);
  g->SetColCount(kGridCols);
  g->SetRowCount(kGridRows);
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridCols; ++c)
      g->SetCells(c, r, Utf8ToString("客户" + std::to_string(r) + "-" + std::to_string(c)));
  SetPrinterOutput(u"recording");
  g->Print();
  const auto pages = DrawnPages(Printer()->RecordedPages());
  const std::string ours = Folder().File("grid.pdf"), ref = Folder().File("grid-reference.pdf");
  SetPrinterOutput(Utf8ToString("pdf:" + ours));
  cpuratio::CompareAlternately(
      state, [&] { g->Print(); }, [&] { DrawnPdf(ref, pages); });
  state.counters["pages"] = g->PrintNrOfPages();
  state.counters["ours_kB"] = FileKb(ours);
  state.counters["ref_kB"] = FileKb(ref);
  SetPrinterOutput(String());
}

}  // namespace

BENCHMARK(RichTextPdf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(GridPdf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
