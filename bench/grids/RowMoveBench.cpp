// Moving rows of the string grid's store: MoveRow, DeleteRow (with the row
// put back) and the block move of 100 rows, at the first row, the middle
// and the end of 10^6 rows against the same at 10^3 (five filled columns,
// some rows of their own height). The time per call should not grow with
// the row count.
#include "BenchCommon.h"
#include "platform/core/SysUtils.h"

using namespace gridbench;

namespace {

TStringGrid* Filled(int rows) {
  static std::map<int, TStringGrid*> grids;
  TStringGrid*& g = grids[rows];
  if (g) return g;
  g = new TStringGrid(nullptr);
  g->SetColCount(5);
  g->SetRowCount(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 5; ++c) g->SetCells(c, r, IntToStr(r * 5 + c));
  for (int r = 0; r < rows; r += 97) g->SetRowHeights(r, 30);
  // The row order exists after the first move.
  g->MoveRow(0, 1);
  g->MoveRow(1, 0);
  return g;
}

enum What { kMoveRow, kDeleteRow, kBlock };

void BM_RowMove(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const auto what = static_cast<What>(state.range(1));
  const int where = static_cast<int>(state.range(2));  // 0 first, 1 middle, 2 end
  TStringGrid* g = Filled(rows);
  const int at = where == 0 ? 1 : where == 1 ? rows / 2 : rows - 101;
  double cpu = 0;
  for (auto _ : state) {
    const double t0 = ThreadCpu();
    switch (what) {
      case kMoveRow:
        g->MoveRow(at, at + 50);
        g->MoveRow(at + 50, at);
        break;
      case kDeleteRow:
        g->DeleteRow(at);
        g->SetRowCount(rows);
        g->MoveRow(rows - 1, at);
        break;
      case kBlock:
        g->MoveRows(at, 100, 0);
        g->MoveRows(0, 100, at);
        break;
    }
    cpu += ThreadCpu() - t0;
  }
  const char* names[] = {"moverow", "deleterow", "block"};
  const char* places[] = {"first", "middle", "end"};
  const std::string tail = std::string(names[what]) + "/" + places[where];
  Record(state, "rows/" + std::to_string(rows) + "/" + tail, cpu, rows == 1000 ? std::string() : "rows/1000/" + tail);
}

}  // namespace

BENCHMARK(BM_RowMove)
    ->ArgsProduct({{1000}, {kMoveRow, kDeleteRow, kBlock}, {0, 1, 2}})
    ->MinTime(0.2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowMove)
    ->ArgsProduct({{1000000}, {kMoveRow, kDeleteRow, kBlock}, {0, 1, 2}})
    ->MinTime(0.2)
    ->Unit(benchmark::kMicrosecond);
