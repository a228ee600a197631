// The grid's own cell formats on 10^5 x 10 customer-shaped text cells,
// each against a reference measured in the same run (processor time):
//   SaveToBinStream: plain C++ writing the same texts, each with a length
//     prefix, into one buffer; LoadFromBinStream: reading them back from
//     that buffer into a vector of strings. The load also reports its peak
//     heap above the start against the heap the grid's own cells take
//     (mem_ratio).
//   AssignCells (the cell text stream): sizing a grid as small as the
//     assigned one and copying the same cells into it through the platform
//     grid's own store writes.
#define HEAPCOUNT_COUNTERS_ONLY
#include "bench/support/HeapCount.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/CustomerCells.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/services/GridServicesInstall.h"
#include "platform/core/Streams.h"

namespace {

constexpr int kRows = 100000, kCols = 10;

// The grid itself (a derived class would read every cell through the
// display virtuals); the references reach its store through the platform
// grid's own reads and writes.
using TBenchGrid = TVynStringGrid;

// One stored text written as the platform grid stores it.
void StoreCell(TBenchGrid* G, int C, int R, const String& Text) { static_cast<TStringGrid*>(G)->SetCells(C, R, Text); }

std::unique_ptr<TBenchGrid> BareGrid(int cols = 1, int rows = 1) {
  auto g = std::make_unique<TBenchGrid>(nullptr);
  g->SetFixedCols(0);
  g->SetFixedRows(0);
  g->SetColCount(cols);
  g->SetRowCount(rows);
  return g;
}

// The source grid, and the heap its cells took when filled.
TBenchGrid* Source(double* CellBytes = nullptr) {
  static std::unique_ptr<TBenchGrid> g;
  static double bytes = 0;
  if (!g) {
    g = BareGrid(kCols, kRows);
    heapcount::PeakGrowth growth;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) g->SetCells(c, r, benchsupport::CustomerCell(r, c));
    bytes = growth.Bytes();
  }
  if (CellBytes) *CellBytes = bytes;
  return g.get();
}

// The reference format: a 4-byte length and the UTF-16 units of each text.
std::string PlainWrite(TBenchGrid* g) {
  std::string out;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const String& s = g->CellsRef(c, r);
      const std::uint32_t n = std::uint32_t(s.size());
      out.append(reinterpret_cast<const char*>(&n), 4);
      out.append(reinterpret_cast<const char*>(s.data()), s.size() * 2);
    }
  return out;
}

std::vector<String> PlainRead(const std::string& bytes) {
  std::vector<String> cells;
  cells.reserve(std::size_t(kRows) * kCols);
  for (std::size_t p = 0; p + 4 <= bytes.size();) {
    std::uint32_t n;
    std::memcpy(&n, bytes.data() + p, 4);
    p += 4;
    String s(n, u'\0');
    std::memcpy(s.data(), bytes.data() + p, std::size_t(n) * 2);
    p += std::size_t(n) * 2;
    cells.push_back(std::move(s));
  }
  return cells;
}

void BM_SaveToBinStream(benchmark::State& state) {
  TBenchGrid* g = Source();
  double ours = 0, ref = 0;
  // One untimed round of each side first: a side's first round faults its
  // fresh pages in, which this machine makes dear, and the other side would
  // then reuse them.
  benchmark::DoNotOptimize(PlainWrite(g));
  {
    TMemoryStream ms;
    g->SaveToBinStream(&ms);
  }
  for (auto _ : state) {
    ref += cpuratio::Seconds([&] { benchmark::DoNotOptimize(PlainWrite(g)); });
    ours += cpuratio::Seconds([&] {
      TMemoryStream ms;
      g->SaveToBinStream(&ms);
      benchmark::DoNotOptimize(ms.Size());
    });
  }
  state.counters["ratio"] = ours / ref;
}

void BM_LoadFromBinStream(benchmark::State& state) {
  double cellBytes = 0;
  TBenchGrid* g = Source(&cellBytes);
  TMemoryStream ms;
  g->SaveToBinStream(&ms);
  const std::string plain = PlainWrite(g);
  double ours = 0, ref = 0, peak = 0;
  bool same = true;
  for (auto _ : state) {
    ref += cpuratio::Seconds([&] { benchmark::DoNotOptimize(PlainRead(plain)); });
    auto back = BareGrid();
    heapcount::PeakGrowth growth;
    ours += cpuratio::Seconds([&] {
      ms.SetPosition(0);
      back->LoadFromBinStream(&ms);
    });
    peak = growth.Bytes();
    same = same && back->RowCount() == kRows && back->Cells(kCols - 1, kRows - 1) == g->Cells(kCols - 1, kRows - 1);
  }
  if (!same) state.SkipWithError("the loaded grid differs");
  state.counters["ratio"] = ours / ref;
  if (heapcount::kCounting) state.counters["mem_ratio"] = peak / cellBytes;
}

void BM_AssignCells(benchmark::State& state) {
  InstallGridServices();
  TBenchGrid* g = Source();
  double ours = 0, ref = 0;
  bool same = true;
  // An untimed round of each side first, as for the save.
  {
    auto copy = BareGrid(kCols, kRows);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) StoreCell(copy.get(), c, r, g->CellsRef(c, r));
    BareGrid()->AssignCells(g);
  }
  for (auto _ : state) {
    // Each side's grid goes before the other side runs, so both fill the
    // memory the last one freed (the side that had to take fresh pages
    // measured several times slower, whichever it was). The copy starts as
    // small as the assigned grid and is sized in the timed part, as
    // AssignCells sizes its grid.
    {
      auto copy = BareGrid();
      ref += cpuratio::Seconds([&] {
        copy->SetColCount(kCols);
        copy->SetRowCount(kRows);
        for (int r = 0; r < kRows; ++r)
          for (int c = 0; c < kCols; ++c) StoreCell(copy.get(), c, r, g->CellsRef(c, r));
      });
    }
    auto assigned = BareGrid();
    ours += cpuratio::Seconds([&] { assigned->AssignCells(g); });
    same = same && assigned->RowCount() == kRows && assigned->Cells(3, kRows - 1) == g->Cells(3, kRows - 1);
  }
  if (!same) state.SkipWithError("the copied grid differs");
  state.counters["ratio"] = ours / ref;
}

}  // namespace

BENCHMARK(BM_SaveToBinStream)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromBinStream)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssignCells)->Iterations(2)->Unit(benchmark::kMillisecond);
