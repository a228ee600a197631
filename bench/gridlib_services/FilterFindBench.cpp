// Filtering and finding on large grids, each against plain C++ doing the
// same comparisons in the same run (processor time):
//   ApplyFilter: one wildcard condition over 10^6 rows, against
//     MatchCondition called on the same texts in a loop; "match_ratio" for
//     the MatchFilter calls alone, without hiding the rows that fail;
//     "mapped_ratio" for ApplyFilter and the first displayed-to-real row
//     mapping after it (which builds the index of the hidden rows);
//     "remove_ratio" for RemoveAllFilters putting every row back;
//     "hide_ratio" for HideRowList alone hiding the same rows as a level.
//   FindFirst: a text only the last row holds, over 10^6 x 5 cells, against
//     std::u16string::find over the same texts in the grid's scan order;
//     "ratio" with match case (the reference's own comparison), "nocase"
//     for the default find that upper-cases every cell, "rows" for the
//     row-by-row scan (fnDirectionLeftRight) against the same reference;
//     "layout_ratio" against the same find over copies made row by row, as
//     the grid's own texts were, and read in the same column order (the
//     plain reference's texts lie one after another in its scan order,
//     which the grid's cannot).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/render/VynUtil.h"
#include "gridlib/services/GridServicesInstall.h"
#include "platform/core/SysUtils.h"

namespace {

String Text(int r, int c) { return u"customer " + IntToStr(r * 7 + c) + u" 台北"; }

std::unique_ptr<TVynStringGrid> MakeGrid(int cols, int rows) {
  InstallGridServices();
  auto g = std::make_unique<TVynStringGrid>(nullptr);
  g->SetFixedCols(0);
  g->SetFixedRows(0);
  g->SetColCount(cols);
  g->SetRowCount(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) g->SetCells(c, r, Text(r, c));
  return g;
}

void BM_ApplyFilter(benchmark::State& state) {
  const int rows = int(state.range(0));
  auto g = MakeGrid(1, rows);
  std::vector<String> texts;
  for (int r = 0; r < rows; ++r) texts.push_back(Text(r, 0));
  const String condition = u"*5?3*";
  TFilterData* f = g->Filter()->Add();
  f->SetColumn(0);
  f->SetCondition(condition);
  double ours = 0, ref = 0, match = 0, mapped = 0, removed = 0, hidden = 0;
  TIntList failing(0, 0);
  for (int r = 0; r < rows; ++r)
    if (!g->MatchFilter(r)) failing.Add(r);
  for (auto _ : state) {
    int kept = 0, passed = 0;
    match += cpuratio::Seconds([&] {
      for (int r = 0; r < rows; ++r) passed += g->MatchFilter(r) ? 1 : 0;
    });
    hidden += cpuratio::Seconds([&] { g->HideRowList(&failing); });
    if (g->RowCount() != rows - failing.Count()) state.SkipWithError("HideRowList hid other rows");
    g->RemoveAllFilters();
    ref += cpuratio::Seconds([&] {
      for (const String& t : texts) kept += MatchCondition(condition, t, true) ? 1 : 0;
    });
    const double apply = cpuratio::Seconds([&] { g->ApplyFilter(); });
    ours += apply;
    Integer last = 0;
    mapped += apply + cpuratio::Seconds([&] { last = g->RealRowIndex(g->RowCount() - 1); });
    if (g->RowCount() != kept || passed != kept || last >= rows) state.SkipWithError("the filter kept other rows");
    removed += cpuratio::Seconds([&] { g->RemoveAllFilters(); });
    if (g->RowCount() != rows || g->Cells(0, rows - 1) != texts.back()) state.SkipWithError("rows did not come back");
  }
  state.counters["ratio"] = ours / ref;
  state.counters["match_ratio"] = match / ref;
  state.counters["mapped_ratio"] = mapped / ref;
  state.counters["remove_ratio"] = removed / ref;
  state.counters["hide_ratio"] = hidden / ref;
}

void BM_FindFirst(benchmark::State& state) {
  const int rows = int(state.range(0));
  constexpr int kCols = 5;
  auto g = MakeGrid(kCols, rows);
  const String target = u"the one in the last row";
  g->SetCells(kCols - 1, rows - 1, target);
  std::vector<String> texts, madeByRows;
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < rows; ++r) texts.push_back(g->Cells(c, r));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kCols; ++c) madeByRows.push_back(g->Cells(c, r));
  double ours = 0, ref = 0, nocase = 0, byRows = 0, layoutRef = 0;
  for (auto _ : state) {
    std::size_t at = 0;
    ref += cpuratio::Seconds([&] {
      for (at = 0; at < texts.size(); ++at)
        if (texts[at].find(target) != String::npos) break;
    });
    std::size_t layoutAt = 0;
    layoutRef += cpuratio::Seconds([&] {
      for (int c = 0; c < kCols && layoutAt == 0; ++c)
        for (int r = 0; r < rows; ++r)
          if (madeByRows[std::size_t(r) * kCols + c].find(target) != String::npos) {
            layoutAt = std::size_t(r) * kCols + c;
            break;
          }
    });
    TPoint found{};
    ours += cpuratio::Seconds([&] { found = g->FindFirst(target, {TFindParameters::fnMatchCase}); });
    nocase += cpuratio::Seconds([&] { g->FindFirst(target, {}); });
    byRows += cpuratio::Seconds(
        [&] { g->FindFirst(target, {TFindParameters::fnMatchCase, TFindParameters::fnDirectionLeftRight}); });
    if (found.X != kCols - 1 || found.Y != rows - 1 || at != texts.size() - 1 || layoutAt != madeByRows.size() - 1)
      state.SkipWithError("not found in the last cell");
  }
  state.counters["ratio"] = ours / ref;
  state.counters["nocase"] = nocase / ref;
  state.counters["rows"] = byRows / ref;
  state.counters["layout_ratio"] = ours / layoutRef;
}

}  // namespace

BENCHMARK(BM_ApplyFilter)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFirst)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
