// The string grid's wheel, proportional thumbs and zoom against themselves
// at a smaller size or against the platform grid:
// - one wheel notch (down, then up again) at 10^6 rows against 10^2 rows
//   (aim: at most 1.1x);
// - a proportional vertical thumb update with default heights at 10^6 rows
//   against 10^2 rows (aim: at most 1.2x), and with every row's own height
//   against one pass summing the heights (aim: at most 1.5x);
// - Zoom(1) on 10^5 x 20 cells against setting every width and height one
//   larger through the platform grid (aim: at most 1.5x).
// Each case prints "ratio" to its reference (processor time); those against
// other code run in turns with it (CompareAlternately).
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "bench/gridcore/GridUnits.h"
#include "bench/support/CpuRatios.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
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

// The grid of 4 x Rows on the screen, with every row's own height when Own.
TVynStringGrid* ThumbGrid(int Rows, bool Own) {
  TVynStringGrid* g = ScreenGrid(4, Rows);
  g->SetScrollProportional(true);
  if (Own && g->RowHeights(Rows - 1) == g->DefaultRowHeight()) {
    GridStateOf(*g).FScrollLock = true;
    for (int r = 0; r < Rows; ++r) g->SetRowHeights(r, 20 + r % 9);
    GridStateOf(*g).FScrollLock = false;
  }
  g->SetTopRow(Rows / 2);
  return g;
}

// Default heights: the update at 10^6 rows against the same at 10^2.
void BM_ProportionalThumb(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TVynStringGrid* g = ThumbGrid(rows, false);
  double cpu = 0;
  for (auto _ : state) {
    const double t0 = ThreadCpu();
    g->UpdateVertScrollProportional();
    cpu += ThreadCpu() - t0;
  }
  Record(state, "thumb/" + std::to_string(rows), cpu, rows == 100 ? std::string() : "thumb/100");
}

// Every row's own height: the update in turns with one pass summing the
// heights.
void BM_ProportionalThumbOwnHeights(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TVynStringGrid* g = ThumbGrid(rows, true);
  Int64 sum = 0;
  cpuratio::CompareAlternately(
      state, [&] { g->UpdateVertScrollProportional(); },
      [&] {
        for (int r = 0; r < rows; ++r) sum += g->RowHeights(r);
      });
  benchmark::DoNotOptimize(sum);
}

constexpr int kZoomRows = 100000, kZoomCols = 20;

// Zoom(1) and back, in turns with the reference: every width and height one
// larger, then back, through the platform grid of the same size on a shown
// form.
void BM_Zoom(benchmark::State& state) {
  StartGridUnits();
  static TStringGrid* platform = [] {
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
  TVynStringGrid* g = ScreenGrid(kZoomCols, kZoomRows);
  cpuratio::CompareAlternately(
      state,
      [&] {
        g->Zoom(1);
        g->Zoom(-1);
      },
      [&] {
        for (int d : {1, -1}) {
          for (int c = 0; c < kZoomCols; ++c) platform->SetColWidths(c, platform->ColWidths(c) + d);
          for (int r = 0; r < kZoomRows; ++r) platform->SetRowHeights(r, platform->RowHeights(r) + d);
        }
      });
}

}  // namespace

BENCHMARK(BM_WheelNotch)->Arg(100)->Arg(1000000);
BENCHMARK(BM_ProportionalThumb)->Arg(100)->Arg(1000000);
BENCHMARK(BM_ProportionalThumbOwnHeights)->Arg(1000000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zoom)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
