// The heap the data-aware grid's SelectAll takes, as bench_qx_dbgrid's
// BM_SelectAll selects (10^4..10^6 records, in record order and in an index
// order, from nothing selected): the peak heap growth per stored bookmark
// ("bytes_per_bookmark"). No timing here: every allocation of this program
// is counted.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/support/HeapCount.h"
#include "bench/support/QxGridSets.h"

namespace {

using namespace qxgridsets;

void BM_SelectAll(benchmark::State& state) {
  TClientDataSet* cds = Use(QxBound(), static_cast<int>(state.range(0)));
  cds->SetIndexFieldNames(state.range(1) ? u"NAME" : u"");
  auto* g = static_cast<TqxDBGrid*>(QxBound().Grid);
  g->SetOptions(g->Options() + TqxDBGridOption::dgMultiSelect);
  double peak = 0;
  for (auto _ : state) {
    g->UnselectAll();
    const heapcount::PeakGrowth growth;
    g->SelectAll();
    peak = std::max(peak, growth.Bytes());
  }
  if (heapcount::kCounting) state.counters["bytes_per_bookmark"] = peak / g->SelectedList()->Count();
  g->UnselectAll();
  g->SetOptions(g->Options() - TqxDBGridOption::dgMultiSelect);
  cds->SetIndexFieldNames(u"");
}

}  // namespace

BENCHMARK(BM_SelectAll)->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);
