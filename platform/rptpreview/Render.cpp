/*
 * Draws the hand-over's customers into a PDF in one of five built-in layouts. TPainter owns a
 * private fontconfig configuration and a Pango font map and context at 72 dpi, so that Pango sizes
 * equal PDF points. After Open it also owns a Cairo PDF surface that streams into a TAtomicFile.
 * The layout functions draw each page with Text, Lines, Rule and Frame and call NextPage between
 * pages. RenderPdf chooses the page size and layout by Kind, then calls Finish, which turns write
 * or Cairo failures into Exception.
 */
#include "platform/rptpreview/Render.h"

#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cmath>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/FontConfig.h"

namespace rpt {
namespace {

// Points per millimetre: 72 points per inch over 25.4 mm, so 10 * kMm is about 28.35 points.
constexpr double kMm = 72.0 / 25.4;
constexpr const char* kFace = "新細明體";

struct TPageSize {
  double Width, Height;  // points
};

// Fonts and the page being drawn.
class TPainter {
 public:
  // Order matters: the configuration is attached to the font map before the context is made from
  // it, so every layout resolves fonts against the project configuration.
  TPainter() {
    config_ = static_cast<FcConfig*>(NewProjectFontConfig());
    map_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map_), config_);
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map_), 72.0);
    context_ = pango_font_map_create_context(map_);
    pango_context_set_language(context_, pango_language_from_string("zh-tw"));
    pango_context_set_base_dir(context_, PANGO_DIRECTION_LTR);
  }
  ~TPainter() {
    // cr_ and surface_ are still set only when Finish did not run, for example after a layout
    // threw.
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    g_object_unref(context_);
    // The font map drops its fonts, then the configuration goes. Pango
    // 1.50 keeps the reference it took on the configuration when the map
    // is finalized, so the map is made to give it back first: otherwise
    // every preview would lose a whole configuration.
    pango_fc_font_map_shutdown(PANGO_FC_FONT_MAP(map_));
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map_), nullptr);
    g_object_unref(map_);
    FcConfigDestroy(config_);
  }
  TPainter(const TPainter&) = delete;
  TPainter& operator=(const TPainter&) = delete;

  // This must run once before any drawing. out must outlive Finish, because WriteOut writes into
  // it until the surface is finished.
  void Open(TAtomicFile& out, TPageSize size, const char* title) {
    out_ = &out;
    surface_ = cairo_pdf_surface_create_for_stream(&WriteOut, &out, size.Width, size.Height);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Ferrowick");
    cr_ = cairo_create(surface_);
    // Ties the Pango context to the new Cairo context's transform and font options; layouts made
    // afterwards use them.
    pango_cairo_update_context(cr_, context_);
    size_ = size;
  }
  void NextPage() { cairo_show_page(cr_); }
  // Finishing the surface flushes the last page and the font subsets through WriteOut, so write
  // failures appear only here. The file's own failure is checked first, so a failed write reports
  // the system's reason rather than Cairo's generic write-error status.
  void Finish() {
    cairo_destroy(cr_);
    cr_ = nullptr;
    {
#if defined(__SANITIZE_ADDRESS__)
      // Cairo 1.16 loses the arrays of the font subsets it writes into the
      // PDF here; the leak checker of sanitizer builds overlooks this call.
      __lsan::ScopedDisabler cairoLosesFontSubsets;
#endif
      cairo_surface_finish(surface_);
    }
    cairo_status_t st = cairo_surface_status(surface_);
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    if (!out_->Ok()) throw Exception(u"the PDF cannot be written: " + out_->Reason());
    if (st != CAIRO_STATUS_SUCCESS) throw Exception(u"the PDF cannot be written: " + Utf8ToString(cairo_status_to_string(st)));
  }
  TPageSize Size() const { return size_; }

  // Text in a box: wrapped, then ended with an ellipsis where it does not
  // fit, and clipped to the box so that it never reaches a neighbour.
  // Returns the height used.
  double Text(double x, double y, double w, double h, const String& text, double size, bool bold = false,
              PangoAlignment align = PANGO_ALIGN_LEFT) {
    // Empty text or a box without width or height draws nothing and reports no height used.
    if (text.empty() || w <= 0 || h <= 0) return 0;
    PangoLayout* layout = pango_layout_new(context_);
    PangoFontDescription* font = pango_font_description_from_string(kFace);
    pango_font_description_set_size(font, static_cast<gint>(size * PANGO_SCALE));
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    std::string utf8 = StringToUtf8(text);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    pango_layout_set_width(layout, static_cast<int>(w * PANGO_SCALE));
    pango_layout_set_height(layout, static_cast<int>(h * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    // With a height set, Pango wraps word by word (or by character for long words) and ellipsizes
    // the last line that fits in h.
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_alignment(layout, align);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    // The logical height can exceed h when not even one line fits; capping it keeps the caller's
    // stacking inside the box.
    double used = std::min(h, logical.height / double(PANGO_SCALE));
    cairo_save(cr_);
    cairo_rectangle(cr_, x, y, w, h);
    // The clip is restored with the saved state, so it limits only this one layout.
    cairo_clip(cr_);
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
    g_object_unref(layout);
    return used;
  }
  // Lines stacked from the top of a box, empty ones left out; each line may
  // wrap to `lines` lines. Returns the height used.
  double Lines(double x, double y, double w, double h, std::initializer_list<std::pair<String, double>> items,
               int lines = 2, bool boldLast = false) {
    double used = 0;
    std::size_t i = 0, n = items.size();
    for (const auto& [text, size] : items) {
      ++i;
      if (text.empty()) continue;
      double room = std::min(h - used, size * 1.45 * lines);
      if (room < size) break;
      // i counts empty items too, so boldLast bolds the last item by position; when that item is
      // empty, nothing is bold. Each item adds a gap of a quarter of its size.
      used += Text(x, y + used, w, room, text, size, boldLast && i == n) + size * 0.25;
    }
    return used;
  }
  // save and restore keep the width and dash from reaching later drawing.
  void Rule(double x1, double y1, double x2, double y2, double width = 0.5, bool dashed = false) {
    cairo_save(cr_);
    cairo_set_line_width(cr_, width);
    if (dashed) {
      double d[] = {2, 2};
      cairo_set_dash(cr_, d, 2, 0);
    }
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    cairo_stroke(cr_);
    cairo_restore(cr_);
  }
  void Frame(double x, double y, double w, double h, bool dashed) {
    cairo_save(cr_);
    cairo_set_line_width(cr_, 0.5);
    if (dashed) {
      double d[] = {2, 2};
      cairo_set_dash(cr_, d, 2, 0);
    }
    cairo_rectangle(cr_, x, y, w, h);
    cairo_stroke(cr_);
    cairo_restore(cr_);
  }

 private:
  // Cairo's write function: the bytes go into the atomic file, whose first
  // failure Finish reports.
  static cairo_status_t WriteOut(void* out, const unsigned char* data, unsigned int length) {
    return static_cast<TAtomicFile*>(out)->Write(std::string_view(reinterpret_cast<const char*>(data), length))
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
  }
  FcConfig* config_ = nullptr;
  PangoFontMap* map_ = nullptr;
  PangoContext* context_ = nullptr;
  TAtomicFile* out_ = nullptr;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  TPageSize size_{};
};

// Page sizes in points; DL and C5 are laid out wider than tall.
constexpr TPageSize kA4{210 * kMm, 297 * kMm};
constexpr TPageSize kDL{220 * kMm, 110 * kMm};
constexpr TPageSize kC5{229 * kMm, 162 * kMm};

// The suffix is added only to a non-empty name, so an empty contact stays empty and Lines leaves
// it out.
String Addressee(const String& name) { return name.empty() ? name : name + u"　收"; }

// 大宗郵件: an A4 list, one customer per row.
void List(TPainter& p, const THandOver& h) {
  const double margin = 15 * kMm, top = margin, rowH = 36;
  // The widths sum to 510 points, about the A4 width of 595.3 less two 42.5-point margins.
  const double cols[] = {48, 230, 150, 82};  // zip, address, name, contact
  const double headerH = 58;
  // Rows per page: (841.9 - 2 * 42.5 - 58) / 36 is about 19.4, truncated to 19.
  const int perPage = static_cast<int>((kA4.Height - 2 * margin - headerH) / rowH);
  // Pages are the ceiling of customers over rows per page, at least 1, so an empty list still
  // prints the header; for example, 40 customers give 3 pages of 19, 19 and 2 rows.
  int pages = std::max(1, static_cast<int>((h.Customers.size() + perPage - 1) / perPage));
  for (int page = 0; page < pages; ++page) {
    if (page) p.NextPage();
    double width = kA4.Width - 2 * margin;
    p.Text(margin, top, width * 0.7, 20, h.Company.Title, 14, true);
    p.Text(margin + width * 0.7, top, width * 0.3, 20, u"大宗郵件　第 " + IntToStr(page + 1) + u" 頁", 10, false,
           PANGO_ALIGN_RIGHT);
    double y = top + 30;
    double x = margin;
    const char16_t* heads[] = {u"郵遞區號", u"地址", u"客戶名稱", u"聯絡人"};
    for (int c = 0; c < 4; ++c) {
      p.Text(x + 2, y, cols[c] - 4, 14, heads[c], 9, true);
      x += cols[c];
    }
    y += 18;
    p.Rule(margin, y, margin + width, y);
    y += 4;
    // Rows page * perPage up to the next page's first row, stopped at the last customer.
    for (int i = page * perPage; i < std::min<int>((page + 1) * perPage, static_cast<int>(h.Customers.size())); ++i) {
      const TCustomer& cu = h.Customers[static_cast<std::size_t>(i)];
      const String* cells[] = {&cu.Zip, &cu.Address, &cu.Name, &cu.Contact};
      x = margin;
      for (int c = 0; c < 4; ++c) {
        p.Text(x + 2, y + 2, cols[c] - 4, rowH - 5, *cells[c], 10);
        x += cols[c];
      }
      y += rowH;
      // A thin dashed separator sits 2 points above the next row's top.
      p.Rule(margin, y - 2, margin + width, y - 2, 0.25, true);
    }
  }
}

// 郵遞標籤: A4 sheets of 3 x 8 labels.
void Labels(TPainter& p, const THandOver& h) {
  // Each label is about 198.4 by 105.2 points, with a 5 mm (14.2 points) inner pad.
  const double w = kA4.Width / 3, lh = kA4.Height / 8, pad = 5 * kMm;
  std::size_t n = h.Customers.size();
  // The ceiling of n / 24, at least 1, so no customers still gives one blank sheet.
  std::size_t pages = std::max<std::size_t>(1, (n + 23) / 24);
  for (std::size_t page = 0; page < pages; ++page) {
    if (page) p.NextPage();
    for (std::size_t k = 0; k < 24 && page * 24 + k < n; ++k) {
      const TCustomer& c = h.Customers[page * 24 + k];
      // Labels fill row by row; label k sits in column k % 3 and row k / 3, so k = 7 is column 1,
      // row 2.
      double x = (k % 3) * w + pad, y = (k / 3) * lh + pad;
      p.Lines(x, y, w - 2 * pad, lh - 2 * pad,
              {{c.Zip, 10}, {c.Address, 9}, {c.Name, 11}, {Addressee(c.Contact), 10}}, 2);
    }
  }
}

void Stamp(TPainter& p, TPageSize s) {
  // A 20 by 24 mm dashed box placed 10 mm in from the top and right edges.
  double w = 20 * kMm, h = 24 * kMm, x = s.Width - w - 10 * kMm, y = 10 * kMm;
  p.Frame(x, y, w, h, true);
  p.Text(x, y + h / 2 - 6, w, 12, u"郵票", 8, false, PANGO_ALIGN_CENTER);
}

// One envelope: the sender at the top left, the addressee in the middle.
void Envelope(TPainter& p, TPageSize s, std::initializer_list<std::pair<String, double>> sender,
              const String& zip, const String& address, const String& name, const String& contact) {
  p.Lines(10 * kMm, 10 * kMm, s.Width * 0.45, s.Height * 0.3, sender, 2);
  Stamp(p, s);
  // The addressee box starts at 30% of the width and 42% of the height and ends 8 mm above the
  // bottom edge.
  double x = s.Width * 0.3, y = s.Height * 0.42, w = s.Width * 0.62, h = s.Height - y - 8 * kMm;
  // Only C5 (162 mm) is taller than 130 mm, so it gets 16-point address lines against 14 on DL;
  // the name and contact are 2 points larger.
  double big = s.Height > 130 * kMm ? 16 : 14;
  p.Lines(x, y, w, h, {{zip, big}, {address, big}, {name, big + 2}, {contact, big + 2}}, 2);
}

void Envelopes(TPainter& p, const THandOver& h, TPageSize s) {
  // With no customers the loop runs once and breaks before drawing, so the PDF gets one blank
  // page.
  std::size_t n = std::max<std::size_t>(1, h.Customers.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (i) p.NextPage();
    if (i >= h.Customers.size()) break;
    const TCustomer& c = h.Customers[i];
    const TCompany& co = h.Company;
    String tel = co.Tel.empty() ? String() : u"電話：" + co.Tel;
    // The return envelope swaps the roles: the customer's zip and address are joined on one line,
    // and the company's title carries the addressee suffix.
    if (h.Kind == TLayoutKind::ReturnEnvelope) {
      // Addressed to the company, with the customer as the sender.
      Envelope(p, s, {{c.Name, 9}, {c.Zip.empty() ? c.Address : c.Zip + u" " + c.Address, 8}, {c.Contact, 8}},
               String(), co.Address, Addressee(co.Title), String());
    } else {
      // The company is the sender; Lines omits an empty address or telephone line, because tel
      // stays empty without a number.
      Envelope(p, s, {{co.Title, 9}, {co.Address, 8}, {tel, 8}}, c.Zip, c.Address, c.Name,
               Addressee(c.Contact.empty() ? String() : c.Contact));
    }
  }
}

}  // namespace

void RenderPdf(const THandOver& h, TAtomicFile& out) {
  // Each caption becomes the PDF's title metadata.
  static const char* kCaptions[] = {"大宗郵件", "郵遞標籤", "郵寄信封一", "郵寄信封二", "回郵信封"};
  // A painter is made per call, so its fonts are freed on return. If a layout throws, Finish is
  // skipped and the destructor frees the surface.
  TPainter p;
  switch (h.Kind) {
    case TLayoutKind::List: p.Open(out, kA4, kCaptions[0]); List(p, h); break;
    case TLayoutKind::Labels: p.Open(out, kA4, kCaptions[1]); Labels(p, h); break;
    case TLayoutKind::EnvelopeDL: p.Open(out, kDL, kCaptions[2]); Envelopes(p, h, kDL); break;
    case TLayoutKind::EnvelopeC5: p.Open(out, kC5, kCaptions[3]); Envelopes(p, h, kC5); break;
    case TLayoutKind::ReturnEnvelope: p.Open(out, kDL, kCaptions[4]); Envelopes(p, h, kDL); break;
  }
  p.Finish();
}

}  // namespace rpt
