// Printing a rich edit and previewing it. A Chinese document of numbered
// paragraphs, about 10 and 100 pages at the printer's default 300 pixels
// per inch, each case in turns with its reference (CompareAlternately,
// processor time of the thread):
// - Print of the document to a PDF file, against Pango and Cairo writing
//   the same paragraphs to a PDF in the same face and size on the same
//   pages;
// - the preview's page count and first page of the 100-page document,
//   against Print of it to the recording printer;
// - Page Down at page 90 against Page Down at page 10 (the preview shows
//   one page at a time).
// This program links no counting allocator: bench_qx_richtext_memory, built
// from this source, gives the peak heap growth of Print at 100 pages and at
// 10 and of each Page Down instead of times. bench/README.md gives the ratios.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/CountedRichEdit.h"
#include "bench/support/CpuRatios.h"
#include "bench/support/HeadlessForm.h"
#include "bench/support/HeapCount.h"
#include "bench/support/PangoCairoPages.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Printers.h"
#include "platform/ui/Forms.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/foundation/Qxdbspin.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/richtext/QxRichText.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrtfprintpreview.h"

namespace fs = std::filesystem;

namespace {

// Paragraphs a page holds in the edit's default font.
constexpr int kParagraphsPerPage = 74;

String Paragraph(int I) {
  return u"第" + IntToStr(I) + u"段：客戶資料的說明文字，列印預覽與頁首頁尾。";
}

using benchrich::TCountedRichEdit;

struct TPrintFixture {
  std::string Folder;
  TForm* Form = nullptr;
  TCountedRichEdit* Small = nullptr;    // about 10 pages
  TCountedRichEdit* Large = nullptr;    // about 100 pages
  std::vector<std::string> Paragraphs;  // the large text's, UTF-8
  std::vector<std::string> SmallParagraphs;  // the small text's

  TPrintFixture() {
    char tmpl[] = "/tmp/ferrowick-printbench-XXXXXX";
    Folder = mkdtemp(tmpl);
    InitializeQxIntl();
    InitializeQxEdits();
    InitializeQxRichText();
    Form = headlessform::MakeForm(600, 400);
    Small = Make(10 * kParagraphsPerPage);
    Large = Make(100 * kParagraphsPerPage);
    for (int i = 1; i <= 100 * kParagraphsPerPage; ++i) Paragraphs.push_back(StringToUtf8(Paragraph(i)));
    SmallParagraphs.assign(Paragraphs.begin(), Paragraphs.begin() + 10 * kParagraphsPerPage);
  }
  ~TPrintFixture() {
    SetPrinterOutput(String());
    fs::remove_all(Folder);
  }
  TCountedRichEdit* Make(int Count) {
    auto* e = new TCountedRichEdit(Form);
    static_cast<TControl*>(e)->SetParent(Form);
    e->SetBounds(0, 0, 500, 300);
    String text;
    for (int i = 1; i <= Count; ++i) text += (i > 1 ? u"\r\n" : u"") + Paragraph(i);
    e->Lines()->SetText(text);
    e->PrintHeader()->SetCenterText(u"客戶資料報表");
    e->PrintHeader()->SetLineSeparator(true);
    e->PrintFooter()->SetRightText(u"機密文件");
    e->PrintFooter()->SetLineSeparator(true);
    return e;
  }
  std::string Pdf() const { return Folder + "/print.pdf"; }
  std::string ReferencePdf() const { return Folder + "/reference.pdf"; }
};

TPrintFixture& Fixture() {
  static TPrintFixture f;
  return f;
}

void PrintTo(TqxDBRichEdit* Edit, const String& Output) {
  SetPrinterOutput(Output);
  Printer()->SetPrinterIndex(-1);
  Edit->Print(u"bench");
}

// Print to a PDF file of 10 and 100 pages, in turns with Pango and Cairo
// writing the same paragraphs in the same face and size on the same pages
// ("ratio"; bench/support/PangoCairoPages.h, set up from the page the edit
// prints on, the text and both files' page counts checked before the
// timing); in bench_qx_richtext_memory the peak heap growth of Print, and
// at 100 pages against at 10 ("heap vs 10").
void PrintPdf(benchmark::State& state) {
  TPrintFixture& f = Fixture();
  const int pages = static_cast<int>(state.range(0));
  TCountedRichEdit* e = pages == 100 ? f.Large : f.Small;
  const String output = Utf8ToString("pdf:" + f.Pdf());
  if constexpr (heapcount::kHeapProgram) {
    double heap = 0;
    for (auto _ : state) {
      heapcount::PeakGrowth growth;
      PrintTo(e, output);
      heap = growth.Bytes();
    }
    if (!heapcount::kCounting) return;
    state.counters["peak heap MB"] = heap / 1e6;
    static double heapAt10 = 0;
    if (pages == 10) heapAt10 = heap;
    if (pages == 100 && heapAt10 > 0) state.counters["heap vs 10"] = heap / heapAt10;
  } else {
    const std::vector<std::string>& paragraphs = pages == 100 ? f.Paragraphs : f.SmallParagraphs;
    String text;
    for (const std::string& p : paragraphs) text += (text.empty() ? u"" : u"\r\n") + Utf8ToString(p);
    PrintTo(e, output);
    const pangocairopages::TPageSetup setup = pangocairopages::PageSetupOf(e);
    int refPages = pangocairopages::WritePdf(f.ReferencePdf(), setup, paragraphs);
    if (e->Text() != text || refPages != e->TotalPages || pangocairopages::PdfPageCount(f.Pdf()) != e->TotalPages ||
        pangocairopages::PdfPageCount(f.ReferencePdf()) != refPages)
      return state.SkipWithError(("the reference does not print the edit's text on as many pages: " +
                                  std::to_string(e->TotalPages) + " against " + std::to_string(refPages))
                                     .c_str());
    cpuratio::CompareAlternately(
        state, [&] { PrintTo(e, output); },
        [&] { refPages = pangocairopages::WritePdf(f.ReferencePdf(), setup, paragraphs); });
    state.counters["pages"] = e->TotalPages;
    state.counters["ref_pages"] = refPages;
  }
}

// The preview as Preview makes it, without the modal loop: the count and
// the first page, the form freed, in turns with Print of the same document
// to the recording printer.
void PreviewFirstPage(benchmark::State& state) {
  TPrintFixture& f = Fixture();
  int pages = 0;
  cpuratio::CompareAlternately(
      state,
      [&] {
        SetPrinterOutput(u"recording");
        Printer()->SetPrinterIndex(-1);
        auto* form = Create<TqxRtfPreviewForm>(Application);
        form->Initialize(f.Large);
        pages = form->NumPages;
        form->Free();
      },
      [&] { PrintTo(f.Large, u"recording"); });
  state.counters["pages"] = pages;
}

// Page Down from page At - 1 to page At: at 90 in turns with at 10
// ("ratio": flat in the page); in bench_qx_richtext_memory the heap growth
// of each (PreviewPageDown/10, /90).
void PreviewPageDown(benchmark::State& state) {
  TPrintFixture& f = Fixture();
  SetPrinterOutput(u"recording");
  Printer()->SetPrinterIndex(-1);
  auto* form = Create<TqxRtfPreviewForm>(Application);
  form->Initialize(f.Large);
  const auto from = [form](int At) { return [form, At] { form->qxDBSpinEdit1->SetValue(At - 1); }; };
  const auto pageDown = [form] {
    Word key = VK_NEXT;
    form->FormKeyDown(form, key, {});
  };
  if constexpr (heapcount::kHeapProgram) {
    double heap = 0;
    for (auto _ : state) {
      from(static_cast<int>(state.range(0)))();
      heapcount::PeakGrowth growth;
      pageDown();
      heap = growth.Bytes();
    }
    if (heapcount::kCounting) state.counters["peak heap KB"] = heap / 1e3;
  } else {
    cpuratio::CompareAlternatelyFrom(state, from(90), pageDown, from(10), pageDown);
  }
  form->Free();
}

// Each case's times, or in bench_qx_richtext_memory its heap.
const bool kRegistered = [] {
  if (heapcount::kHeapProgram) {
    benchmark::RegisterBenchmark("PrintPdf", PrintPdf)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("PreviewPageDown", PreviewPageDown)
        ->Arg(10)
        ->Arg(90)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
  } else {
    benchmark::RegisterBenchmark("PrintPdf", PrintPdf)
        ->Arg(10)
        ->Arg(100)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("PreviewFirstPage", PreviewFirstPage)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("PreviewPageDown", PreviewPageDown)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
  }
  return true;
}();

}  // namespace
