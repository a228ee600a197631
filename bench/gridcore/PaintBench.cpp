// The string grid's cell painting: one full paint of a 1024 x 768 grid of
// six-character texts (look glStandard, no graphics) at 10^6 rows with the
// view at the top, the middle and the end against the same screen at 10^2
// rows, and a mixed screen (look glXP, a check-box column, a node column
// with tree lines, Chinese markup, progress bars) against the plain one.
#include <benchmark/benchmark.h>

#include <map>
#include <tuple>

#include "bench/support/CpuRatios.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"

namespace {

constexpr int kCols = 16;

void Start() {
  static bool done = false;
  if (done) return;
  done = true;
  InitGridRenderUnits();
  InitializeVynGrid();
}

enum class Screen { Plain, Mixed };

// One grid per (rows, first row of the view, screen), made once.
TVynStringGrid* Grid(int rows, int top, Screen screen) {
  static std::map<std::tuple<int, int, Screen>, TVynStringGrid*> grids;
  auto it = grids.find({rows, top, screen});
  if (it != grids.end()) return it->second;
  Start();
  TForm* f = TForm::CreateNew<TForm>(Application);
  f->SetClientWidth(1024);
  f->SetClientHeight(768);
  f->Show();
  auto* g = new TVynStringGrid(f);
  g->SetParent(f);
  g->SetBorderStyle(TBorderStyle::bsNone);
  g->SetBounds(0, 0, 1024, 768);
  g->SetColCount(kCols);
  g->SetRowCount(rows);
  g->SetScrollBars(TScrollStyle::ssNone);
  g->SetLook(screen == Screen::Plain ? TGridLook::glStandard : TGridLook::glXP);
  const int first = std::max(1, top);
  for (int r = first; r < std::min(rows, first + 40); ++r)
    for (int c = 0; c < kCols; ++c) g->SetCells(c, r, u"cell" + IntToStr((r + c) % 90 + 10));
  if (screen == Screen::Mixed) {
    for (int r = first; r < std::min(rows, first + 40); ++r) {
      g->AddCheckBox(2, r, r % 2 == 0, false);
      g->SetCells(3, r, u"<b>客戶</b> 資料 " + IntToStr(r % 100));
      g->AddProgress(4, r, clNavy, clWhite);
      g->SetCells(4, r, IntToStr(r % 100));
    }
    for (int r = first; r + 5 < std::min(rows, first + 40); r += 6) g->AddNode(r, 5);
  }
  g->SetTopRow(first);
  Application->ProcessMessages();
  return grids[{rows, top, screen}] = g;
}

void Paint(TVynStringGrid* g) {
  g->Invalidate();
  g->Update();
}

void Compare(benchmark::State& state, TVynStringGrid* ours, TVynStringGrid* reference) {
  cpuratio::CompareAlternately(
      state, [&] { Paint(ours); }, [&] { Paint(reference); });
}

// 10^6 rows, the view at the top (0), the middle (1) or the end (2),
// against 10^2 rows.
void BM_PaintMillionRows(benchmark::State& state) {
  const int tops[] = {1, 500000, 999960};
  Compare(state, Grid(1000000, tops[state.range(0)], Screen::Plain), Grid(100, 1, Screen::Plain));
}

void BM_PaintMixedScreen(benchmark::State& state) {
  Compare(state, Grid(100, 1, Screen::Mixed), Grid(100, 1, Screen::Plain));
}

}  // namespace

BENCHMARK(BM_PaintMillionRows)->DenseRange(0, 2)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintMixedScreen)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
