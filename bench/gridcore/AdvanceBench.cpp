// The advance after an edit over a grid whose cells may all not be clicked
// but the last: AdvanceEdit walks every cell once, against a plain loop
// asking CanClickCell of the same cells, in turns (aim: at most 2x). The walk is a
// loop, so the stack it uses does not grow with the cells skipped: each
// case prints "stack" (bytes below the caller's frame at the deepest
// CanEditCell handler) beside "ratio", at 10^2 x 10^2 and 10^3 x 10^3.
// The refusal comes from OnCanEditCell; at 300 x 300 the same walk runs
// over read-only cell records too (the path through the records and the
// merged-area lookups).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "bench/gridcore/GridUnits.h"
#include "bench/support/CpuRatios.h"
#include "gridlib/core/VynGrid.h"

namespace {

// Every cell but the last is refused; the deepest frame the handler runs
// in is remembered.
class TLastOnly : public TObject {
 public:
  Integer LastCol = 0, LastRow = 0;
  std::uintptr_t Deepest = UINTPTR_MAX;
  void CanEdit(TObject*, Integer ARow, Integer ACol, bool& Allow) {
    volatile char here = 0;
    Deepest = std::min(Deepest, reinterpret_cast<std::uintptr_t>(&here));
    if (LastCol >= 0) Allow = ACol == LastCol && ARow == LastRow;
  }
};

struct TWalkGrid {
  TVynStringGrid* Grid = nullptr;
  TLastOnly* Rule = nullptr;
};

TWalkGrid& WalkGrid(int n, bool records) {
  static std::map<std::pair<int, bool>, TWalkGrid> grids;
  TWalkGrid& w = grids[{n, records}];
  if (!w.Grid) {
    StartGridUnits();
    w.Grid = new TVynStringGrid(nullptr);
    w.Grid->SetVisible(false);
    w.Grid->SetColCount(n);
    w.Grid->SetRowCount(n);
    w.Rule = new TLastOnly;
    w.Rule->LastCol = n - 1;
    w.Rule->LastRow = n - 1;
    w.Grid->OnCanEditCell = TCanEditCellEvent(w.Rule, &TLastOnly::CanEdit);
    if (records) {
      // Editing on, every cell but the last read-only through its record.
      w.Grid->SetOptions(w.Grid->Options() + goEditing);
      w.Rule->LastCol = w.Rule->LastRow = -1;
      for (Integer r = 0; r < n; ++r)
        for (Integer c = 0; c < n; ++c)
          if (c != n - 1 || r != n - 1) w.Grid->GetCellProperties(c, r)->SetReadOnly(true);
    }
  }
  return w;
}

std::uintptr_t Here() {
  volatile char here = 0;
  return reinterpret_cast<std::uintptr_t>(&here);
}

// AdvanceEdit from cell (1, 1) (the selection put back untimed), in turns
// with the plain loop over the cells the advance visits: from the one after
// the start to the last.
void BM_AdvanceEdit(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool records = state.range(1) != 0;
  TWalkGrid& w = WalkGrid(n, records);
  const std::uintptr_t caller = Here();
  w.Rule->Deepest = UINTPTR_MAX;
  bool reached = true;
  Integer allowed = 0;
  cpuratio::CompareAlternatelyFrom(
      state,
      [&] {
        w.Grid->SetSelection({1, 1, 1, 1});
      },
      [&] {
        w.Grid->AdvanceEdit(1, 1, true, false, true, false, false);
        reached = reached && w.Grid->Col() == n - 1 && w.Grid->Row() == n - 1;
      },
      [] {},
      [&] {
        for (Integer r = 1; r < n; ++r)
          for (Integer c = r == 1 ? 2 : 1; c < n; ++c) {
            bool allow = true;
            w.Grid->CanClickCell(c, r, allow);
            allowed += allow;
          }
      });
  benchmark::DoNotOptimize(allowed);
  if (!reached) state.SkipWithError("the walk did not reach the last cell");
  state.counters["stack"] = static_cast<double>(caller - std::min(caller, w.Rule->Deepest));
}

}  // namespace

BENCHMARK(BM_AdvanceEdit)
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({300, 1})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
