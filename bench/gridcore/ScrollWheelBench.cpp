// The string grid's wheel, proportional thumbs and zoom against themselves
// at a smaller size or against the platform grid:
// - one wheel notch (down, then up again) at 10^6 rows against 10^2 rows
//   (aim: at most 1.1x);
// - a proportional vertical thumb update with default heights at 10^6 rows
//   against 10^2 rows (aim: at most 1.2x), and with every row's own height
//   against one pass summing the heights (aim: at most 1.5x);
// - Zoom(1) on 10^5 x 20 cells against setting every width and height one
//   larger through the platform grid (aim: at most 1.5x).
// Each case prints "ratio" to its reference (processor time).
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "bench/gridcore/GridUnits.h"
#include "bench/support/CpuRatios.h"
#include "gridlib/core/VynGrid.h"
#include "platform/grids/Grids.h"

using cpuratio::Record;
using cpuratio::ThreadCpu;

namespace {

// Kept for the program's life, one per size.
TVynStringGrid* ScreenGrid(int cols, int rows) {
  static std::map<std::pair<int, int>, TVynStringGrid*> grids;
  TVynStringGrid*& g = grids[{cols, rows}];
  if (!g) g = NewScreenGrid(cols, rows);
  return g;
}

void Wheel(TVynStringGrid* g, int notches) {
  const TPoint p = g->ClientToScreen(TPoint{100, 100});
  SendMessageW(g->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<Word>(notches * WHEEL_DELTA)),
               MAKELPARAM(p.X, p.Y));
}

void BM_WheelNotch(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TVynStringGrid* g = ScreenGrid(5, rows);
  g->SetRow(rows / 2);
  double cpu = 0;
  for (auto _ : state) {
    const double t0 = ThreadCpu();
    Wheel(g, -1);
    Wheel(g, 1);
    cpu += ThreadCpu() - t0;
  }
  if (g->Row() != rows / 2) state.SkipWithError("the wheel did not come back");
  Record(state, "wheel/" + std::to_string(rows), cpu / 2, rows == 100 ? std::string() : "wheel/100");
}

void BM_ProportionalThumb(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const bool own = state.range(1) != 0;
  TVynStringGrid* g = ScreenGrid(4, rows);
  g->SetScrollProportional(true);
  if (own && g->RowHeights(rows - 1) == g->DefaultRowHeight()) {
    GridState(g)->FScrollLock = true;
    for (int r = 0; r < rows; ++r) g->SetRowHeights(r, 20 + r % 9);
    GridState(g)->FScrollLock = false;
  }
  g->SetTopRow(rows / 2);
  double cpu = 0;
  for (auto _ : state) {
    const double t0 = ThreadCpu();
    g->UpdateVertScrollProportional();
    cpu += ThreadCpu() - t0;
  }
  const std::string key = (own ? "thumb-own/" : "thumb/") + std::to_string(rows);
  Record(state, key, cpu, own ? "sum-heights/" + std::to_string(rows) : rows == 100 ? std::string() : "thumb/100");
}

// The reference of the thumb with own heights: one pass summing them.
void BM_SumHeights(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TVynStringGrid* g = ScreenGrid(4, rows);
  if (g->RowHeights(rows - 1) == g->DefaultRowHeight()) {
    GridState(g)->FScrollLock = true;
    for (int r = 0; r < rows; ++r) g->SetRowHeights(r, 20 + r % 9);
    GridState(g)->FScrollLock = false;
  }
  double cpu = 0;
  Int64 sum = 0;
  for (auto _ : state) {
    const double t0 = ThreadCpu();
    for (int r = 0; r < rows; ++r) sum += g->RowHeights(r);
    cpu += ThreadCpu() - t0;
  }
  benchmark::DoNotOptimize(sum);
  Record(state, "sum-heights/" + std::to_string(rows), cpu);
}

constexpr int kZoomRows = 100000, kZoomCols = 20;

// The reference: every width and height one larger, then back, through the
// platform grid of the same size on a shown form.
void BM_PlatformSizes(benchmark::State& state) {
  StartGridUnits();
  static TStringGrid* g = [] {
    TForm* f = TForm::CreateNew<TForm>(Application);
    f->SetClientWidth(1024);
    f->SetClientHeight(768);
    f->Show();
    auto* s = new TStringGrid(f);
    s->SetParent(f);
    s->SetBorderStyle(TBorderStyle::bsNone);
    s->SetBounds(0, 0, 1024, 768);
    s->SetColCount(kZoomCols);
    s->SetRowCount(kZoomRows);
    return s;
  }();
  double cpu = 0;
  for (auto _ : state) {
    for (int d : {1, -1}) {
      const double t0 = ThreadCpu();
      for (int c = 0; c < kZoomCols; ++c) g->SetColWidths(c, g->ColWidths(c) + d);
      for (int r = 0; r < kZoomRows; ++r) g->SetRowHeights(r, g->RowHeights(r) + d);
      cpu += ThreadCpu() - t0;
    }
  }
  Record(state, "platform-sizes", cpu);
}

void BM_Zoom(benchmark::State& state) {
  TVynStringGrid* g = ScreenGrid(kZoomCols, kZoomRows);
  double cpu = 0;
  for (auto _ : state) {
    const double t0 = ThreadCpu();
    g->Zoom(1);
    g->Zoom(-1);
    cpu += ThreadCpu() - t0;
  }
  Record(state, "zoom", cpu, "platform-sizes");
}

}  // namespace

BENCHMARK(BM_WheelNotch)->Arg(100)->Arg(1000000);
BENCHMARK(BM_ProportionalThumb)->Args({100, 0})->Args({1000000, 0});
BENCHMARK(BM_SumHeights)->Arg(1000000);
BENCHMARK(BM_ProportionalThumb)->Args({1000000, 1});
BENCHMARK(BM_PlatformSizes)->Iterations(3);
BENCHMARK(BM_Zoom)->Iterations(3);
