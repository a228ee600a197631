// The peak heap of the string grid core, each against the heap plain C++
// or the platform grid needs for the same data (no timing here: every
// allocation of this program is counted):
//   Fill and read, 10^5 x 33 texts through LoadCell and Cells: the peak
//     above the start against the platform grid's for the same texts
//     (mem_ratio).
//   A sort of 10^5 rows (QSortIndexed by a name, then an integer): the peak
//     the sort adds against the key vectors the same sort by
//     std::stable_sort extracts (heap_ratio).
#include "bench/support/HeapCount.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "bench/gridcore/FillRead.h"
#include "bench/gridcore/GridUnits.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/SysUtils.h"

namespace {

using fillread::FillRead;
using fillread::kRows;

double& PlatformPeak() {
  static double peak = 0;
  return peak;
}

template <class G, class Write>
double FillReadPeak(Write write) {
  StartGridUnits();
  heapcount::PeakGrowth growth;
  G* g = FillRead<G>(write, [](G* grid, int c, int r) { return grid->Cells(c, r); });
  const double peak = growth.Bytes();
  g->Free();
  return peak;
}

void BM_FillReadPlatformGridHeap(benchmark::State& state) {
  for (auto _ : state)
    PlatformPeak() =
        FillReadPeak<TStringGrid>([](TStringGrid* g, int c, int r, const String& s) { g->SetCells(c, r, s); });
  state.counters["peak_MB"] = PlatformPeak() / 1e6;
}

void BM_FillReadVynGridHeap(benchmark::State& state) {
  double peak = 0;
  for (auto _ : state)
    peak = FillReadPeak<TVynStringGrid>([](TVynStringGrid* g, int c, int r, const String& s) { g->LoadCell(c, r, s); });
  state.counters["peak_MB"] = peak / 1e6;
  if (PlatformPeak() > 0) state.counters["mem_ratio"] = peak / PlatformPeak();
}

void BM_SortHeap(benchmark::State& state) {
  StartGridUnits();
  auto* g = new TVynStringGrid(nullptr);
  g->SetVisible(false);
  g->SetColCount(3);
  g->SetRowCount(kRows + 1);
  std::vector<String> names;
  std::vector<Integer> ints;
  unsigned seed = 12345;
  for (int r = 1; r <= kRows; ++r) {
    seed = seed * 1103515245u + 12345u;
    names.push_back(IntToStr(static_cast<Integer>((seed >> 8) % 6000)) + u"\u674e");
    ints.push_back(static_cast<Integer>((seed >> 4) % 100000));
    g->LoadCell(1, r, names.back());
    g->LoadCell(2, r, IntToStr(ints.back()));
  }
  g->InitSortXRef();
  double ours = 0, reference = 0;
  for (auto _ : state) {
    {
      heapcount::PeakGrowth growth;
      g->SortIndexes()->Clear();
      g->SortIndexes()->AddIndex(1, true);
      g->SortIndexes()->AddIndex(2, false);
      g->QSortIndexed();
      ours = growth.Bytes();
    }
    g->QUnSort();
    {
      heapcount::PeakGrowth growth;
      std::vector<String> n = names;
      std::vector<Integer> v = ints;
      std::vector<Integer> order(n.size());
      std::iota(order.begin(), order.end(), 0);
      std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) {
        if (n[a] != n[b]) return n[a] < n[b];
        return v[a] > v[b];
      });
      benchmark::DoNotOptimize(order.data());
      reference = growth.Bytes();
    }
  }
  g->Free();
  state.counters["heap_MB"] = ours / 1e6;
  state.counters["ref_heap_MB"] = reference / 1e6;
  if (reference > 0) state.counters["heap_ratio"] = ours / reference;
}

}  // namespace

BENCHMARK(BM_FillReadPlatformGridHeap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillReadVynGridHeap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortHeap)->Iterations(1)->Unit(benchmark::kMillisecond);
