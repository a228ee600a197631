// The peak heap of the string grid's files on customer-shaped cells
// (bench/support), each against the heap plain C++ needs for the same data
// (no timing here: every allocation of this program is counted):
//   SaveToCSV / LoadFromCSV, 10^5 x 33: the peak above the start against
//     the heap a vector of the cells' strings takes (mem_ratio).
//   LoadFromBinStream, 10^5 x 10: the peak above the start against the
//     heap the grid's own cells took when filled (mem_ratio).
//   SaveToHTML, 10^5 x 10: the peak above the start (peak_MB) against the
//     file's size, which a plain writer holding the whole text would need
//     (ref_peak_MB).
#include "bench/support/HeapCount.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/CustomerCells.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "tests/support/TempFolder.h"

namespace {

testsupport::TempFolder& Folder() {
  static testsupport::TempFolder dir("ferrowick-bench-services-memory");
  return dir;
}

std::unique_ptr<TVynStringGrid> BareGrid(int cols = 1, int rows = 1) {
  auto g = std::make_unique<TVynStringGrid>(nullptr);
  g->SetFixedCols(0);
  g->SetFixedRows(0);
  g->SetColCount(cols);
  g->SetRowCount(rows);
  return g;
}

// A grid of customer cells, and the heap its cells took.
std::unique_ptr<TVynStringGrid> Filled(int cols, int rows, double* CellBytes = nullptr) {
  auto g = BareGrid(cols, rows);
  heapcount::PeakGrowth growth;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) g->SetCells(c, r, benchsupport::CustomerCell(r, c));
  if (CellBytes) *CellBytes = growth.Bytes();
  return g;
}

// The heap a reserved vector of the cells' strings takes.
double VectorBytes(int cols, int rows) {
  const std::size_t before = heapcount::liveBytes;
  auto v = std::make_unique<std::vector<String>>();
  v->reserve(std::size_t(rows) * std::size_t(cols));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) v->push_back(benchsupport::CustomerCell(r, c));
  return double(heapcount::liveBytes - before);
}

template <class F>
double PeakBytes(F&& f) {
  const heapcount::PeakGrowth growth;
  f();
  return growth.Bytes();
}

bool Counting(benchmark::State& state) {
  if (heapcount::kCounting) return true;
  state.SkipWithError("the allocator counts nothing in this build");
  return false;
}

constexpr int kCsvCols = 33, kCsvRows = 100000, kCols = 10, kRows = 100000;

void BM_SaveToCSVHeap(benchmark::State& state) {
  if (!Counting(state)) return;
  auto g = Filled(kCsvCols, kCsvRows);
  const String file = Utf8ToString(Folder().File("save.csv"));
  double peak = 0;
  for (auto _ : state) peak = PeakBytes([&] { g->SaveToCSV(file); });
  state.counters["mem_ratio"] = peak / VectorBytes(kCsvCols, kCsvRows);
}

void BM_LoadFromCSVHeap(benchmark::State& state) {
  if (!Counting(state)) return;
  const String file = Utf8ToString(Folder().File("load.csv"));
  Filled(kCsvCols, kCsvRows)->SaveToCSV(file);
  double peak = 0;
  for (auto _ : state) {
    std::unique_ptr<TVynStringGrid> g;
    peak = PeakBytes([&] {
      g = BareGrid();
      g->LoadFromCSV(file);
    });
    if (g->RowCount() != kCsvRows) state.SkipWithError("the grid differs");
  }
  state.counters["mem_ratio"] = peak / VectorBytes(kCsvCols, kCsvRows);
}

void BM_LoadFromBinStreamHeap(benchmark::State& state) {
  if (!Counting(state)) return;
  double cellBytes = 0;
  auto g = Filled(kCols, kRows, &cellBytes);
  TMemoryStream ms;
  g->SaveToBinStream(&ms);
  double peak = 0;
  for (auto _ : state) {
    auto back = BareGrid();
    peak = PeakBytes([&] {
      ms.SetPosition(0);
      back->LoadFromBinStream(&ms);
    });
    if (back->Cells(kCols - 1, kRows - 1) != g->Cells(kCols - 1, kRows - 1)) state.SkipWithError("the grid differs");
  }
  state.counters["mem_ratio"] = peak / cellBytes;
}

void BM_SaveToHTMLHeap(benchmark::State& state) {
  if (!Counting(state)) return;
  auto g = Filled(kCols, kRows);
  const std::string file = Folder().File("grid.html");
  double peak = 0;
  for (auto _ : state) peak = PeakBytes([&] { g->SaveToHTML(Utf8ToString(file)); });
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["ref_peak_MB"] = double(std::filesystem::file_size(file)) / 1e6;
}

}  // namespace

BENCHMARK(BM_SaveToCSVHeap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromCSVHeap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromBinStreamHeap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToHTMLHeap)->Iterations(1)->Unit(benchmark::kMillisecond);
