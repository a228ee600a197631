// The PDF output. Each page is a vector page (gdi/VectorPage.h): the
// printer DC draws every call onto it as vectors, text as text, pictures as
// images at their own resolution (one image for each distinct picture of
// the document), and only calls that cannot be vectors as pictures of
// their own areas. When the page ends Cairo writes it into the PDF at the
// printer's resolution; the stream goes to a temporary file.
#include <cairo-pdf.h>
#include <cairo.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FERROWICK_PDF_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(FERROWICK_PDF_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#define FERROWICK_PDF_LEAK_CHECKED 1
#endif

#include "platform/core/SysUtils.h"
#include "platform/graphics/gdi/PrinterDc.h"
#include "platform/graphics/gdi/VectorPage.h"
#include "platform/graphics/printer/PrintOutput.h"

namespace gdi::print {

namespace {

// Cairo 1.16 loses the arrays of the font subsets it writes into the PDF
// when the document is finished; the leak checker of sanitizer builds (GCC
// and Clang alike) overlooks the calls that finish it.
struct TCairoLosesFontSubsets {
#if defined(FERROWICK_PDF_LEAK_CHECKED)
  __lsan::ScopedDisabler disabler;
#endif
};

std::shared_ptr<VectorPage> NewVectorPage(const TPageSpec& spec) {
  if (!VectorPage::Fits(spec.Width, spec.Height)) RaisePageTooLarge(spec);
  return std::make_shared<VectorPage>(spec.Width, spec.Height);
}

class TPdfOutput : public TOutput {
 public:
  TPdfOutput(const TTarget& target, const TPageSpec& spec)
      : spec_(spec),
        defaultPlace_(target.Path.empty()),
        name_(defaultPlace_ ? DocumentsFolder() + TitleFileName(target.Title) + u".pdf" : target.Path),
        file_(name_),
        page_(NewVectorPage(spec)) {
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
    page_->Begin();
    AttachPrinterDCVectors(dc, page_);
  }

  void EndPage(HDC dc) override {
    AttachPrinterDCVectors(dc, nullptr);
    cairo_surface_t* drawn = page_->Take();
    cairo_t* cr = cairo_create(pdf_);
    cairo_scale(cr, 72.0 / spec_.DpiX, 72.0 / spec_.DpiY);
    cairo_set_source_surface(cr, drawn, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(drawn);
    cairo_surface_show_page(pdf_);
    Check();
  }

  String Finish() override {
    {
      [[maybe_unused]] TCairoLosesFontSubsets writing;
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
    if (cairo_surface_t* drawn = page_->Take()) cairo_surface_destroy(drawn);
    if (pdf_) {
      discarded_ = true;  // what Cairo still writes goes nowhere
      [[maybe_unused]] TCairoLosesFontSubsets writing;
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
  std::shared_ptr<VectorPage> page_;
  cairo_surface_t* pdf_ = nullptr;
  bool discarded_ = false;
};

}  // namespace

std::unique_ptr<TOutput> NewPdfOutput(const TTarget& target, const TPageSpec& page) {
  return std::make_unique<TPdfOutput>(target, page);
}

}  // namespace gdi::print
