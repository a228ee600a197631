// Printing a rich edit and previewing it. A Chinese document of numbered
// paragraphs, about 10 and 100 pages at the printer's default 300 pixels
// per inch:
// - Print of the 100-page document to a PDF file, against Pango and Cairo
//   writing the same paragraphs to a PDF of the same page and print area
//   ("ratio", each side once after the other; bench/print_pdf measures the
//   two in turns, in a program without heap counting); the peak heap growth
//   of Print at 100 pages and at 10;
// - the preview's page count and first page of the 100-page document,
//   against Print of it to the recording printer;
// - Page Down at page 90 against Page Down at page 10 (the preview shows
//   one page at a time), with the heap growth of each.
// Processor time of the thread; bench/README.md gives the ratios.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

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

struct TPrintFixture {
  std::string Folder;
  TForm* Form = nullptr;
  TqxDBRichEdit* Small = nullptr;  // about 10 pages
  TqxDBRichEdit* Large = nullptr;  // about 100 pages
  std::vector<std::string> Paragraphs;  // the large text's, UTF-8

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
  }
  ~TPrintFixture() {
    SetPrinterOutput(String());
    fs::remove_all(Folder);
  }
  TqxDBRichEdit* Make(int Count) {
    auto* e = new TqxDBRichEdit(Form);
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

// The same paragraphs through Pango and Cairo: one layout per paragraph
// wrapped at the print area's width (the page less an inch each side),
// pages of the same size, the header and footer texts on each.
void PangoCairoPdf(benchmark::State& state) {
  TPrintFixture& f = Fixture();
  double seconds = 0;
  int pages = 0;
  for (auto _ : state) seconds += cpuratio::Seconds([&] { pages = pangocairopages::WritePdf(f.Pdf(), f.Paragraphs); });
  state.counters["pages"] = pages;
  cpuratio::Record(state, "pango cairo pdf", seconds);
}

void PrintPdf(benchmark::State& state) {
  TPrintFixture& f = Fixture();
  TqxDBRichEdit* e = state.range(0) == 100 ? f.Large : f.Small;
  const String output = Utf8ToString("pdf:" + f.Pdf());
  double seconds = 0, heap = 0;
  for (auto _ : state) {
    heapcount::PeakGrowth growth;
    seconds += cpuratio::Seconds([&] { PrintTo(e, output); });
    heap = growth.Bytes();
  }
  state.counters["pages"] = e->TotalPages;
  state.counters["peak heap MB"] = heap / 1e6;
  const std::string key = "print pdf " + std::to_string(state.range(0));
  cpuratio::Record(state, key, seconds, state.range(0) == 100 ? "pango cairo pdf" : std::string());
  static double heapAt10 = 0;
  if (state.range(0) == 10) heapAt10 = heap;
  if (state.range(0) == 100 && heapAt10 > 0) state.counters["heap vs 10"] = heap / heapAt10;
}

void PrintRecording(benchmark::State& state) {
  TPrintFixture& f = Fixture();
  double seconds = 0;
  for (auto _ : state) seconds += cpuratio::Seconds([&] { PrintTo(f.Large, u"recording"); });
  cpuratio::Record(state, "print recording", seconds);
}

// The preview as Preview makes it, without the modal loop: the count and
// the first page.
void PreviewFirstPage(benchmark::State& state) {
  TPrintFixture& f = Fixture();
  SetPrinterOutput(u"recording");
  Printer()->SetPrinterIndex(-1);
  double seconds = 0;
  for (auto _ : state) {
    TqxRtfPreviewForm* form = nullptr;
    seconds += cpuratio::Seconds([&] {
      form = Create<TqxRtfPreviewForm>(Application);
      form->Initialize(f.Large);
    });
    state.counters["pages"] = form->NumPages;
    form->Free();
  }
  cpuratio::Record(state, "preview first page", seconds, "print recording");
}

// Page Down from page At - 1 to page At, repeated.
void PreviewPageDown(benchmark::State& state) {
  TPrintFixture& f = Fixture();
  SetPrinterOutput(u"recording");
  Printer()->SetPrinterIndex(-1);
  auto* form = Create<TqxRtfPreviewForm>(Application);
  form->Initialize(f.Large);
  const int at = static_cast<int>(state.range(0));
  double seconds = 0, heap = 0;
  for (auto _ : state) {
    form->qxDBSpinEdit1->SetValue(at - 1);
    heapcount::PeakGrowth growth;
    seconds += cpuratio::Seconds([&] {
      Word key = VK_NEXT;
      form->FormKeyDown(form, key, {});
    });
    heap = growth.Bytes();
  }
  state.counters["peak heap KB"] = heap / 1e3;
  form->Free();
  cpuratio::Record(state, "page down " + std::to_string(at), seconds, at == 90 ? "page down 10" : std::string());
}

BENCHMARK(PangoCairoPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(PrintPdf)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(PrintRecording)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(PreviewFirstPage)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(PreviewPageDown)->Arg(10)->Arg(90)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
