// The grid's text paste: 10^5 lines of 10 customer-shaped cells on the
// clipboard, pasted with PasteFromClipboard into a grid of one row that
// grows line by line, against plain C++ splitting the same text into a
// vector of strings. Processor time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/CustomerCells.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/services/GridServicesInstall.h"
#include "platform/ui/Clipbrd.h"

namespace {

constexpr int kPasteCols = 10;

String PasteText(int rows) {
  String text;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kPasteCols; ++c) {
      text += benchsupport::CustomerCell(r, c);
      text += c + 1 < kPasteCols ? u"\t" : u"\r\n";
    }
  }
  return text;
}

void BM_PasteFromClipboard(benchmark::State& state) {
  static const bool started = (InitializeVynGrid(), InstallGridServices(), true);
  (void)started;
  const int rows = int(state.range(0));
  const String text = PasteText(rows);
  double oursCpu = 0, refCpu = 0;
  for (auto _ : state) {
    Clipboard()->SetAsText(text);
    auto g = std::make_unique<TVynStringGrid>(nullptr);
    g->SetFixedCols(0);
    g->SetFixedRows(0);
    g->SetColCount(kPasteCols);
    g->SetRowCount(1);
    g->SetOptions(g->Options() + goEditing);
    double t0 = cpuratio::ThreadCpu();
    {
      std::vector<String> cells;
      std::size_t start = 0;
      for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == u'\t' || text[i] == u'\r') {
          cells.emplace_back(text, start, i - start);
          if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
          start = i + 1;
        }
      benchmark::DoNotOptimize(cells.data());
    }
    double t1 = cpuratio::ThreadCpu();
    g->PasteFromClipboard();
    double t2 = cpuratio::ThreadCpu();
    if (g->RowCount() < rows || g->Cells(3, rows - 1) != benchsupport::CustomerCell(rows - 1, 3))
      state.SkipWithError("the grid differs");
    refCpu += t1 - t0;
    oursCpu += t2 - t1;
  }
  state.counters["ratio"] = oursCpu / refCpu;
}

}  // namespace

BENCHMARK(BM_PasteFromClipboard)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);
