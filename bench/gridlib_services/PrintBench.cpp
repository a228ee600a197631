// The string grid's page engine, processor time against references in the
// same run, in turns (CompareAlternately):
//   PrintCount / PrintFull: the counting pass alone (OnPrintStart refuses
//     the job) and a whole print of 10^4 rows x 8 columns to the printer's
//     recording output, against measuring and drawing each cell text once
//     with DrawTextW on the same printer DC (ratio; aim at most 3x).
//   FastPrintPreview: page 1 of a FastPrint preview at 10^5 rows against
//     the same at 10^3, with the widths from the grid's columns (ratio; aim
//     at most 1.2x).
//   PrintPdf: 10 and 100 pages to a PDF file; seconds per page, and the
//     process's peak resident memory during the print (the kernel's
//     high-water mark, reset after freed memory went back to the system),
//     with the ratio of the 100-page peak to the 10-page one (aim at most
//     1.2x).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <filesystem>

#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench/support/CpuRatios.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Printers.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kPrintCols = 8;

// Refuses every job after its counting pass.
class Refuser : public TObject {
 public:
  void Start(TObject*, Integer, Integer& From, Integer&) { From = 0; }
};

// One grid of the given rows for the whole run.
TVynStringGrid* PrintGrid(int rows) {
  static std::map<int, std::unique_ptr<TVynStringGrid>> grids;
  auto& g = grids[rows];
  if (!g) {
    g = std::make_unique<TVynStringGrid>(nullptr);
    g->SetFixedCols(0);
    g->SetFixedRows(0);
    g->SetColCount(kPrintCols);
    g->SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < kPrintCols; ++c)
        g->SetCells(c, r, Utf8ToString("客户" + std::to_string(r) + "-" + std::to_string(c)));
  }
  return g.get();
}

// The process's printer at 300 dpi on the given output.
void UsePrinter(const String& Output) {
  static bool once = [] {
    delete SetPrinter(new TPrinter());
    Printer()->SetResolution(300, 300);
    return true;
  }();
  (void)once;
  SetPrinterOutput(Output);
}

// The reference: each cell's text measured and drawn once with DrawTextW
// on the printer's DC, one document.
void PrintText(TVynStringGrid* g) {
  TPrinter* p = Printer();
  p->BeginDoc();
  HDC dc = p->Handle();
  SetMapMode(dc, MM_LOMETRIC);
  for (int r = 0; r < g->RowCount(); ++r)
    for (int c = 0; c < kPrintCols; ++c) {
      const String s = g->Cells(c, r);
      RECT rc{0, 0, 65535, 50};
      DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &rc, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
      RECT out{c * 200, -(r % 50) * 50, c * 200 + 200, -(r % 50) * 50 - 50};
      DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &out, 0x2820);
    }
  SetMapMode(dc, MM_TEXT);
  p->EndDoc();
}

void BM_PrintCount(benchmark::State& state) {
  UsePrinter(u"recording");
  TVynStringGrid* g = PrintGrid(static_cast<int>(state.range(0)));
  Refuser refuser;
  const auto refuse = TPrintStartEvent(&refuser, &Refuser::Start);
  cpuratio::CompareAlternately(
      state,
      [&] {
        g->OnPrintStart = refuse;
        g->Print();
        g->OnPrintStart = nullptr;
      },
      [&] { PrintText(g); });
  state.counters["pages"] = g->PrintNrOfPages();
}

void BM_PrintFull(benchmark::State& state) {
  UsePrinter(u"recording");
  TVynStringGrid* g = PrintGrid(static_cast<int>(state.range(0)));
  cpuratio::CompareAlternately(
      state, [&] { g->Print(); }, [&] { PrintText(g); });
  state.counters["pages"] = g->PrintNrOfPages();
}

// Page 1 of g's preview on Bmp.
void FastPreview(TVynStringGrid* g, TBitmap* Bmp) { g->PrintPreview(Bmp->Canvas(), TRect{0, 0, 794, 1123}); }

void BM_FastPrintPreview(benchmark::State& state) {
  TVynStringGrid* large = PrintGrid(100000);
  TVynStringGrid* small = PrintGrid(1000);
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(794, 1123);
  for (TVynStringGrid* g : {large, small}) {
    // Widths from the grid's columns: measuring them walks every row.
    g->PrintSettings()->SetNoAutoSize(true);
    g->SetFastPrint(true);
    g->SetPreviewPage(1);
  }
  cpuratio::CompareAlternately(
      state, [&] { FastPreview(large, bmp.get()); }, [&] { FastPreview(small, bmp.get()); });
  for (TVynStringGrid* g : {large, small}) {
    g->SetFastPrint(false);
    g->PrintSettings()->SetNoAutoSize(false);
  }
}

// A line of /proc/self/status in kB ("VmHWM", "VmRSS").
double StatusKb(const std::string& Key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(Key + ":", 0) == 0) return std::stod(line.substr(Key.size() + 1));
  return 0;
}

// Starts the resident high-water mark again from the current size.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_PrintPdf(benchmark::State& state) {
  static testsupport::TempFolder dir("ferrowick-bench-print");
  static std::map<int, double> peaks;
  UsePrinter(Utf8ToString("pdf:" + (std::filesystem::path(dir.Path()) / "bench.pdf").string()));
  // About 65 rows a page at 300 dpi.
  const int pages = static_cast<int>(state.range(0));
  // Both cases' grids exist before either is measured, so that the peaks
  // differ by the printing alone.
  PrintGrid(10 * 65);
  PrintGrid(100 * 65);
  TVynStringGrid* g = PrintGrid(pages * 65);
  double seconds = 0, peak = 0;
  for (auto _ : state) {
    malloc_trim(0);
    ResetPeak();
    seconds += cpuratio::Seconds([&] { g->Print(); });
    peak = std::max(peak, StatusKb("VmHWM"));
  }
  peaks[pages] = peak;
  state.counters["pages"] = g->PrintNrOfPages();
  state.counters["s_per_page"] = seconds / static_cast<double>(state.iterations()) / g->PrintNrOfPages();
  state.counters["peak_MB"] = peak / 1024.0;
  if (pages != 10 && peaks.count(10) && peaks[10] > 0) state.counters["mem_ratio"] = peak / peaks[10];
  UsePrinter(String());
}

}  // namespace

BENCHMARK(BM_PrintCount)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintFull)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastPrintPreview)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintPdf)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);
