// The PDF output. Each page is drawn into a picture at the printer's
// resolution, except the glyphs of the text calls, which the DC sends to a
// recording surface (the text layer). When the page ends the picture goes
// into the PDF as an image (cropped to what was drawn) and the text layer
// over it as vectors, so the text stays text. Cairo writes each page's
// objects as the page is shown; the stream goes to a temporary file.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstring>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/core/SysUtils.h"
#include "platform/graphics/gdi/PrinterDc.h"
#include "platform/graphics/printer/PrintOutput.h"

namespace gdi::print {

namespace {

// The part of the page that is not white, or an empty rectangle.
TRect DrawnBounds(const TSurface& page) {
  Integer top = -1, bottom = -1, left = page.Width(), right = 0;
  for (Integer y = 0; y < page.Height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(page.ScanLine(y));
    Integer x0 = 0;
    while (x0 < page.Width() && (row[x0] & 0xFFFFFFu) == 0xFFFFFFu) ++x0;
    if (x0 == page.Width()) continue;
    Integer x1 = page.Width();
    while ((row[x1 - 1] & 0xFFFFFFu) == 0xFFFFFFu) --x1;
    if (top < 0) top = y;
    bottom = y + 1;
    left = std::min(left, x0);
    right = std::max(right, x1);
  }
  return top < 0 ? TRect{} : TRect{left, top, right, bottom};
}

class TPdfOutput : public TOutput {
 public:
  TPdfOutput(const TTarget& target, const TPageSpec& spec)
      : spec_(spec),
        defaultPlace_(target.Path.empty()),
        name_(defaultPlace_ ? DocumentsFolder() + TitleFileName(target.Title) + u".pdf" : target.Path),
        file_(name_),
        page_(NewPage(spec)) {
    CheckWritten(file_, name_);
    pdf_ = cairo_pdf_surface_create_for_stream(&TPdfOutput::WriteToFile, this, spec.Width * 72.0 / spec.DpiX,
                                               spec.Height * 72.0 / spec.DpiY);
    const std::string title = StringToUtf8(target.Title);
    cairo_pdf_surface_set_metadata(pdf_, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(pdf_, CAIRO_PDF_METADATA_CREATOR, "Ferrowick");
    try {
      Check();
    } catch (...) {
      Discard();
      throw;
    }
  }

  ~TPdfOutput() override { Discard(); }

  void BeginPage(HDC dc) override {
    ClearPage(page_);
    const cairo_rectangle_t area{0, 0, static_cast<double>(spec_.Width), static_cast<double>(spec_.Height)};
    text_ = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &area);
    AttachPrinterDCSurface(dc, page_);
    SetPrinterDCTextLayer(dc, text_);
  }

  void EndPage(HDC dc) override {
    SetPrinterDCTextLayer(dc, nullptr);
    AttachPrinterDCSurface(dc, TSurface());
    cairo_t* cr = cairo_create(pdf_);
    cairo_scale(cr, 72.0 / spec_.DpiX, 72.0 / spec_.DpiY);
    const TRect drawn = DrawnBounds(page_);
    if (drawn.Width() > 0) {
      // A copy: Cairo may hold the image until it writes the page's objects.
      cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, drawn.Width(), drawn.Height());
      if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(image);
        unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (Integer y = drawn.Top; y < drawn.Bottom; ++y)
          std::memcpy(data + static_cast<std::ptrdiff_t>(y - drawn.Top) * stride,
                      page_.ScanLine(y) + static_cast<std::ptrdiff_t>(drawn.Left) * 4,
                      static_cast<std::size_t>(drawn.Width()) * 4);
        cairo_surface_mark_dirty(image);
        cairo_set_source_surface(cr, image, drawn.Left, drawn.Top);
        cairo_paint(cr);
      }
      cairo_surface_destroy(image);
    }
    cairo_set_source_surface(cr, text_, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(text_);
    text_ = nullptr;
    cairo_surface_show_page(pdf_);
    Check();
  }

  String Finish() override {
    {
#if defined(__SANITIZE_ADDRESS__)
      // Cairo 1.16 loses the arrays of the font subsets it writes into the
      // PDF here; the leak checker of sanitizer builds overlooks this call.
      __lsan::ScopedDisabler cairoLosesFontSubsets;
#endif
      cairo_surface_finish(pdf_);
    }
    Check();
    cairo_surface_destroy(pdf_);
    pdf_ = nullptr;
    String taken = name_, reason;
    if (!(defaultPlace_ ? file_.TryCommitNew(taken, reason) : file_.TryCommit(reason))) RaiseCannotWrite(name_, reason);
    return taken;
  }

  void Discard() noexcept override {
    if (text_) cairo_surface_destroy(text_);
    text_ = nullptr;
    if (pdf_) {
      discarded_ = true;  // what Cairo still writes goes nowhere
#if defined(__SANITIZE_ADDRESS__)
      __lsan::ScopedDisabler cairoLosesFontSubsets;
#endif
      cairo_surface_destroy(pdf_);
    }
    pdf_ = nullptr;
  }

 private:
  static cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<TPdfOutput*>(closure);
    if (self->discarded_) return CAIRO_STATUS_SUCCESS;
    return self->file_.Write(std::string_view(reinterpret_cast<const char*>(data), length)) ? CAIRO_STATUS_SUCCESS
                                                                                            : CAIRO_STATUS_WRITE_ERROR;
  }

  void Check() {
    const cairo_status_t st = cairo_surface_status(pdf_);
    if (st != CAIRO_STATUS_SUCCESS) CheckWritten(file_, name_, Utf8ToString(cairo_status_to_string(st)));
  }

  TPageSpec spec_;
  bool defaultPlace_;
  String name_;
  TAtomicFile file_;
  TSurface page_;
  cairo_surface_t* pdf_ = nullptr;
  cairo_surface_t* text_ = nullptr;
  bool discarded_ = false;
};

}  // namespace

std::unique_ptr<TOutput> NewPdfOutput(const TTarget& target, const TPageSpec& page) {
  return std::make_unique<TPdfOutput>(target, page);
}

}  // namespace gdi::print
