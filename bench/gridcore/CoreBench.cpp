// The string grid core against the platform string grid it builds on:
// filling a hidden 10^5 x 33 grid through LoadCell and reading it through
// Cells (its heap peak: bench_gridcore_memory), UsedCells against a plain
// loop, destroying the
// grid (plain and with 10^4 cell records), and one paint of a 1024 x 768
// grid with a 20 x 20 merged area against the same screen unmerged, and the
// merged screen near row 1,000,000 against the same at the top (the two
// painted alternately, so that both meet the same load). Every case runs
// ours in turns with its reference (CompareAlternately) and prints "ratio"
// (processor time).
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "bench/gridcore/FillRead.h"
#include "bench/gridcore/GridUnits.h"
#include "bench/support/CpuRatios.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"

namespace {

using fillread::FillRead;
using fillread::kCols;
using fillread::kRows;
using fillread::Text;

// The first row of the view near the end of 10^6 rows.
constexpr int kEndTop = 999960;

// Frees a grid left by the previous round (before a side's timed call).
template <class G>
void FreeLeft(G*& g) {
  if (g) g->Free();
  g = nullptr;
}

// Ours through LoadCell and Cells, in turns with the platform grid writing
// and reading its store.
void BM_FillReadVynGrid(benchmark::State& state) {
  StartGridUnits();
  TVynStringGrid* ours = nullptr;
  TStringGrid* platform = nullptr;
  cpuratio::CompareAlternatelyFrom(
      state, [&] { FreeLeft(ours); },
      [&] {
        ours = FillRead<TVynStringGrid>([](TVynStringGrid* g, int c, int r, const String& s) { g->LoadCell(c, r, s); },
                                        [](TVynStringGrid* g, int c, int r) { return g->Cells(c, r); });
      },
      [&] { FreeLeft(platform); },
      [&] {
        platform = FillRead<TStringGrid>([](TStringGrid* g, int c, int r, const String& s) { g->SetCells(c, r, s); },
                                         [](TStringGrid* g, int c, int r) { return g->Cells(c, r); });
      });
  FreeLeft(ours);
  FreeLeft(platform);
}

TVynStringGrid* FilledGrid(int records) {
  auto* g = new TVynStringGrid(nullptr);
  g->SetVisible(false);
  g->SetColCount(kCols);
  g->SetRowCount(kRows);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) g->LoadCell(c, r, Text(c, r));
  for (int i = 0; i < records; ++i) g->GetCellProperties(i % kCols, (i * 7) % kRows);
  return g;
}

// UsedCells in turns with a plain loop over the raw store.
void BM_UsedCells(benchmark::State& state) {
  StartGridUnits();
  TVynStringGrid* g = FilledGrid(0);
  TStringGrid* plain = g;  // the raw store
  cpuratio::CompareAlternately(
      state, [&] { benchmark::DoNotOptimize(g->UsedCells()); },
      [&] {
        int n = 0;
        for (int c = 0; c < kCols; ++c)
          for (int r = 0; r < kRows; ++r) n += !plain->Cells(c, r).empty();
        benchmark::DoNotOptimize(n);
      });
  g->Free();
}

// Freeing ours (with range(0) cell records) in turns with freeing the
// platform grid of the same texts, each made untimed.
void BM_DestroyVynGrid(benchmark::State& state) {
  StartGridUnits();
  const int records = static_cast<int>(state.range(0));
  TVynStringGrid* ours = nullptr;
  TStringGrid* platform = nullptr;
  cpuratio::CompareAlternatelyFrom(
      state, [&] { ours = FilledGrid(records); }, [&] { FreeLeft(ours); },
      [&] {
        platform = new TStringGrid(nullptr);
        platform->SetColCount(kCols);
        platform->SetRowCount(kRows);
        for (int r = 0; r < kRows; ++r)
          for (int c = 0; c < kCols; ++c) platform->SetCells(c, r, Text(c, r));
      },
      [&] { FreeLeft(platform); });
}

// One paint of a 1024 x 768 grid of 10^6 rows, with or without a 20 x 20
// merged area in view, at the top or near the end. Each place has a grid of
// its own, so that the comparisons paint one and then the other without a
// scroll between.
struct PaintGrid {
  TVynStringGrid* Grid;
};

PaintGrid& Painted(bool merged, bool nearEnd) {
  static std::map<std::pair<bool, bool>, PaintGrid> grids;
  auto it = grids.find({merged, nearEnd});
  if (it != grids.end()) return it->second;
  TVynStringGrid* g = NewScreenGrid(20, 1000000);
  // The same screen at both places: every cell of 40 rows written, the
  // area two rows below the view's first row.
  const int base = nearEnd ? kEndTop : 1;
  for (int r = 0; r < 40; ++r)
    for (int c = 0; c < 20; ++c) g->SetCells(c, base + r, Text(c, r));
  if (merged) g->MergeCells(2, base + 2, 18, 20);
  g->SetTopRow(base);
  Application->ProcessMessages();
  return grids[{merged, nearEnd}] = {g};
}

void Paint(const PaintGrid& p) {
  p.Grid->Invalidate();
  p.Grid->Update();
}

// Ours against the reference painted alternately, medians of the
// processor time of each (ours_ms, ref_ms, ratio).
void ComparePaints(benchmark::State& state, const PaintGrid& ours, const PaintGrid& reference) {
  cpuratio::CompareAlternately(
      state, [&] { Paint(ours); }, [&] { Paint(reference); });
}

// The merged screen at the top against the same screen unmerged.
void BM_PaintMerged(benchmark::State& state) { ComparePaints(state, Painted(true, false), Painted(false, false)); }

// The merged screen near row 1,000,000 against the same at the top.
void BM_PaintNearEnd(benchmark::State& state) { ComparePaints(state, Painted(true, true), Painted(true, false)); }

}  // namespace

BENCHMARK(BM_FillReadVynGrid)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsedCells)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyVynGrid)->Arg(0)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintMerged)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintNearEnd)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
