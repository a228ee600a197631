// The string grid's selection-driven row operations against themselves at
// a smaller size (the cost must not grow with the rows):
// - AddRow on 5 filled columns at 10^6 rows against 10^3, with and without
//   a visible floating footer (aim: at most 1.25x per call);
// - RemoveDuplicates (half the rows repeat a text) and RemoveSelectedRows
//   (every 10th row in the disjunct selection) at 10^5 rows against 10^3,
//   per removed row (aim: at most 1.5x).
// Each case prints "ratio" to its reference (processor time).
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "bench/gridcore/GridUnits.h"
#include "bench/support/CpuRatios.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/SysUtils.h"

using cpuratio::Record;
using cpuratio::ThreadCpu;

namespace {

TVynStringGrid* Filled(int cols, int rows) {
  StartGridUnits();
  auto* g = new TVynStringGrid(nullptr);
  g->SetVisible(false);
  g->SetColCount(cols);
  g->SetRowCount(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) g->LoadCell(c, r, IntToStr((r * 37 + c) % 100000));
  return g;
}

void BM_AddRow(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const bool footer = state.range(1) != 0;
  static std::map<std::pair<int, bool>, TVynStringGrid*> grids;
  TVynStringGrid*& g = grids[{rows, footer}];
  if (!g) {
    g = Filled(5, rows);
    g->FloatingFooter()->SetVisible(footer);
    // The row order is made by the first move: once, before timing.
    g->AddRow();
    g->RemoveRows(g->RowCount() - 2, 1);
  }
  double cpu = 0;
  for (auto _ : state) {
    const double t0 = ThreadCpu();
    g->AddRow();
    cpu += ThreadCpu() - t0;
    g->RemoveRows(g->RowCount() - (footer ? 2 : 1), 1);
  }
  const std::string tail = footer ? "/footer" : "";
  Record(state, "addrow/" + std::to_string(rows) + tail, cpu, rows == 1000 ? std::string() : "addrow/1000" + tail);
}

enum Removal { kDuplicates, kSelected };

void BM_Removal(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const auto what = static_cast<Removal>(state.range(1));
  double cpu = 0;
  double removed = 0;
  for (auto _ : state) {
    TVynStringGrid* g = Filled(3, rows);
    if (what == kDuplicates) {
      for (int r = 1; r < rows; ++r) g->LoadCell(1, r, IntToStr(r / 2));
    } else {
      g->MouseActions()->SetDisjunctRowSelect(true);
      for (int r = 1; r < rows; r += 10) g->SetRowSelect(r, true);
    }
    const int before = g->RowCount();
    const double t0 = ThreadCpu();
    if (what == kDuplicates) g->RemoveDuplicates(1, true);
    else g->RemoveSelectedRows();
    cpu += ThreadCpu() - t0;
    removed += before - g->RowCount();
    g->Free();
  }
  const std::string key = what == kDuplicates ? "duplicates/" : "selected/";
  const double perRow = cpu / (removed / static_cast<double>(state.iterations()));
  Record(state, key + std::to_string(rows), perRow, rows == 1000 ? std::string() : key + "1000");
}

}  // namespace

BENCHMARK(BM_AddRow)->Args({1000, 0})->Args({1000000, 0})->Args({1000, 1})->Args({1000000, 1});
BENCHMARK(BM_Removal)->Args({1000, kDuplicates})->Iterations(200);
BENCHMARK(BM_Removal)->Args({100000, kDuplicates})->Iterations(3);
BENCHMARK(BM_Removal)->Args({1000, kSelected})->Iterations(200);
BENCHMARK(BM_Removal)->Args({100000, kSelected})->Iterations(3);
