// The string grid on a 1024 x 768 window at its default sizes (16 x 31
// cells of short text in view): a full paint at the top, middle and end of
// 10^2 and 10^6 rows, in turns with the same cells drawn straight through
// Cairo and Pango; and Down and PgDn with their repaint, 10^6 rows against 10^2.
// Every cell of the 17 columns is written, at both sizes.
#include <chrono>
#include <memory>

#include "BenchCommon.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"

using namespace gridbench;

namespace {

constexpr int kWidth = 1024, kHeight = 768, kCols = 17;

// Six characters whatever the row, so that both sizes draw the same amount.
String CellText(int c, int r) {
  String s = IntToStr(100000 + (r * 7 + c) % 100000);
  s[0] = static_cast<Char>(u'A' + c % 26);
  return s;
}

struct GridOf {
  TForm* Form;
  TStringGrid* Grid;
};

GridOf& Grid(int rows) {
  static std::map<int, GridOf> grids;
  auto it = grids.find(rows);
  if (it != grids.end()) return it->second;
  TForm* f = MakeForm(kWidth, kHeight);
  auto* g = new TStringGrid(f);
  g->SetBorderStyle(TBorderStyle::bsNone);
  g->SetBounds(0, 0, kWidth, kHeight);
  g->SetColCount(kCols);
  g->SetRowCount(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kCols; ++c) g->SetCells(c, r, CellText(c, r));
  g->SetParent(f);
  g->SetFocus();
  Application->ProcessMessages();
  return grids[rows] = {f, g};
}

// 0: the top, 1: the middle, 2: the end.
void Place(TStringGrid* g, int where) {
  const int rows = g->RowCount();
  g->SetTopRow(where == 0 ? 1 : where == 1 ? rows / 2 : rows);
  g->Update();
}

std::string Key(const char* what, int rows, int where) {
  return std::string(what) + "/" + std::to_string(rows) + "/" + std::to_string(where);
}

// The paint in turns with the raw painter drawing the same scene
// ("vs_raw"); "ratio" is the paint against the same place at 10^2 rows.
void BM_StringGridPaint(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0)), where = static_cast<int>(state.range(1));
  GridOf& g = Grid(rows);
  Place(g.Grid, where);
  const Scene scene = SceneOf(g.Grid);
  RawPainter raw(scene);
  cpuratio::CompareAlternately(
      state,
      [&] {
        g.Grid->Invalidate();
        g.Grid->Update();
      },
      [&] { raw.Paint(); });
  state.counters["vs_raw"] = state.counters["ratio"];
  state.counters.erase("ratio");
  state.counters["cells"] = static_cast<double>(scene.Cells.size());
  Record(state, Key("paint", rows, where), state.counters["ours_ms"] * 1e-3 * static_cast<double>(state.iterations()),
         Key("paint", 100, where));
}

// Down (or PgDn) and the repaint it causes, from row 1 to about row 90 and
// back to the top between rounds (not timed: manual time), at both sizes.
// No step reaches the last page of 10^2 rows, where the view could not
// follow a whole page.
void Steps(benchmark::State& state, Word key, const char* name) {
  const int rows = static_cast<int>(state.range(0));
  GridOf& g = Grid(rows);
  TStringGrid* grid = g.Grid;
  auto restart = [&] {
    grid->SetRow(1);
    grid->SetTopRow(1);
    grid->Update();
  };
  restart();
  double spent = 0;
  for (auto _ : state) {
    if (grid->Row() + (key == VK_NEXT ? 2 * grid->VisibleRowCount() : 1) > 90) restart();
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpu();
    grid->Perform(WM_KEYDOWN, key, 0);
    grid->Update();
    spent += ThreadCpu() - c0;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  Record(state, Key(name, rows, 0), spent, Key(name, 100, 0));
}

void BM_StringGridDown(benchmark::State& state) { Steps(state, VK_DOWN, "down"); }
void BM_StringGridPageDown(benchmark::State& state) { Steps(state, VK_NEXT, "pgdn"); }

void Positions(benchmark::internal::Benchmark* b) {
  for (int rows : {100, 1000000})
    for (int where : {0, 1, 2}) b->Args({rows, where});
}

}  // namespace

BENCHMARK(BM_StringGridPaint)->Apply(Positions)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StringGridDown)->Arg(100)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StringGridPageDown)->Arg(100)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMicrosecond);
