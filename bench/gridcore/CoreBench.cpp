// The string grid core against the platform string grid it builds on:
// filling a hidden 10^5 x 33 grid through LoadCell and reading it through
// Cells (its heap peak: bench_gridcore_memory), UsedCells against a plain
// loop, destroying the
// grid (plain and with 10^4 cell records), and one paint of a 1024 x 768
// grid with a 20 x 20 merged area against the same screen unmerged, and the
// merged screen near row 1,000,000 against the same at the top (the two
// painted alternately, so that both meet the same load). Each case prints
// "ratio" to its reference (processor time).
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "bench/gridcore/GridUnits.h"
#include "bench/support/CpuRatios.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"

using cpuratio::Record;
using cpuratio::ThreadCpu;

namespace {

constexpr int kRows = 100000, kCols = 33;
// The first row of the view near the end of 10^6 rows.
constexpr int kEndTop = 999960;

String Text(int c, int r) { return IntToStr((r * kCols + c) % 1000000); }

// Fill and read: the platform grid writes and reads its store.
template <class G, class Write, class Read>
void FillRead(benchmark::State& state, const std::string& key, const std::string& reference, Write write,
              Read read) {
  StartGridUnits();
  double cpu = 0;
  for (auto _ : state) {
    const double t0 = ThreadCpu();
    auto* g = new G(nullptr);
    g->SetVisible(false);
    g->SetColCount(kCols);
    g->SetRowCount(kRows);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) write(g, c, r, Text(c, r));
    std::size_t total = 0;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) total += read(g, c, r).size();
    benchmark::DoNotOptimize(total);
    cpu += ThreadCpu() - t0;
    g->Free();
  }
  Record(state, key, cpu, reference);
}

void BM_FillReadPlatformGrid(benchmark::State& state) {
  FillRead<TStringGrid>(
      state, "fill/platform", "", [](TStringGrid* g, int c, int r, const String& s) { g->SetCells(c, r, s); },
      [](TStringGrid* g, int c, int r) { return g->Cells(c, r); });
}

void BM_FillReadVynGrid(benchmark::State& state) {
  FillRead<TVynStringGrid>(
      state, "fill/vyn", "fill/platform",
      [](TVynStringGrid* g, int c, int r, const String& s) { g->LoadCell(c, r, s); },
      [](TVynStringGrid* g, int c, int r) { return g->Cells(c, r); });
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

void BM_UsedCellsPlainLoop(benchmark::State& state) {
  StartGridUnits();
  TVynStringGrid* g = FilledGrid(0);
  TStringGrid* plain = g;  // the raw store
  double cpu = 0;
  for (auto _ : state) {
    const double t0 = ThreadCpu();
    int n = 0;
    for (int c = 0; c < kCols; ++c)
      for (int r = 0; r < kRows; ++r) n += !plain->Cells(c, r).empty();
    benchmark::DoNotOptimize(n);
    cpu += ThreadCpu() - t0;
  }
  Record(state, "used/loop", cpu);
  g->Free();
}

void BM_UsedCells(benchmark::State& state) {
  StartGridUnits();
  TVynStringGrid* g = FilledGrid(0);
  double cpu = 0;
  for (auto _ : state) {
    const double t0 = ThreadCpu();
    benchmark::DoNotOptimize(g->UsedCells());
    cpu += ThreadCpu() - t0;
  }
  Record(state, "used/grid", cpu, "used/loop");
  g->Free();
}

void BM_DestroyPlatformGrid(benchmark::State& state) {
  StartGridUnits();
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto* g = new TStringGrid(nullptr);
    g->SetColCount(kCols);
    g->SetRowCount(kRows);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) g->SetCells(c, r, Text(c, r));
    state.ResumeTiming();
    const double t0 = ThreadCpu();
    g->Free();
    cpu += ThreadCpu() - t0;
  }
  Record(state, "destroy/platform", cpu);
}

void BM_DestroyVynGrid(benchmark::State& state) {
  StartGridUnits();
  const int records = static_cast<int>(state.range(0));
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TVynStringGrid* g = FilledGrid(records);
    state.ResumeTiming();
    const double t0 = ThreadCpu();
    g->Free();
    cpu += ThreadCpu() - t0;
  }
  Record(state, "destroy/vyn/" + std::to_string(records), cpu, "destroy/platform");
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

BENCHMARK(BM_FillReadPlatformGrid)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillReadVynGrid)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsedCellsPlainLoop)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsedCells)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyPlatformGrid)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyVynGrid)->Arg(0)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintMerged)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintNearEnd)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
