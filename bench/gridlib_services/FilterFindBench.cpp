// Filtering and finding on large grids, each against plain C++ doing the
// same comparisons, ours and the reference in turns (CompareAlternately:
// ours_ms, ref_ms and their ratio, processor time):
//   ApplyFilter: one wildcard condition over 10^6 rows, against
//     MatchCondition called on the same texts in a loop that sets a flag per
//     row. Beside it, against the same reference: the MatchFilter calls
//     alone (ApplyFilterMatch), HideRowList alone hiding the same rows as a
//     level (ApplyFilterHide), ApplyFilter and the first displayed-to-real
//     row mapping after it, which builds the index of the hidden rows
//     (ApplyFilterMapped), and RemoveAllFilters putting every row back
//     (ApplyFilterRemove).
//   FindFirst: a two-letter word only the last row holds, over 10^6 x 5
//     cells, so that every text must be searched; against
//     std::u16string::find over the same texts in the grid's scan order
//     (column by column), match case. FindFirstNoCase: the default find,
//     which upper-cases every text; FindFirstRows: along the rows
//     (fnDirectionLeftRight), against find over the texts in row order;
//     FindFirstLayout: the match-case find against the same find over
//     copies made row by row, as the grid's own texts were, read in the
//     grid's column order.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/render/VynUtil.h"
#include "gridlib/services/GridServicesInstall.h"
#include "platform/core/SysUtils.h"

namespace {

constexpr int kFilterRows = 1000000, kFindRows = 1000000, kFindCols = 5;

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

// ---- Filtering ----

const String kCondition = u"*5?3*";

struct TFilterCase {
  std::unique_ptr<TVynStringGrid> Grid = MakeGrid(1, kFilterRows);
  std::vector<String> Texts;
  std::vector<char> Flags = std::vector<char>(kFilterRows);
  Integer Kept = 0;
  TIntList Failing{0, 0};
  TFilterCase() {
    for (int r = 0; r < kFilterRows; ++r) Texts.push_back(Text(r, 0));
    TFilterData* f = Grid->Filter()->Add();
    f->SetColumn(0);
    f->SetCondition(kCondition);
    for (int r = 0; r < kFilterRows; ++r)
      if (!Grid->MatchFilter(r)) Failing.Add(r);
    Kept = kFilterRows - Failing.Count();
  }
  // The reference: the condition on every text, a flag per row.
  void Reference() {
    for (std::size_t r = 0; r < Texts.size(); ++r) Flags[r] = MatchCondition(kCondition, Texts[r], true) ? 1 : 0;
    benchmark::DoNotOptimize(Flags.data());
  }
};

TFilterCase& Filtering() {
  static TFilterCase c;
  return c;
}

void Check(benchmark::State& state, bool Ok, const char* What) {
  if (!Ok) state.SkipWithError(What);
}

// Ours and the reference in turns as CompareAlternately takes them, with
// the grid's rows put back after each of ours outside its timing.
template <class Ours>
void FilterRounds(benchmark::State& state, Ours ours) {
  TFilterCase& f = Filtering();
  TVynStringGrid* g = f.Grid.get();
  bool ok = true;
  const auto restore = [&] {
    ok = ok && g->RowCount() == f.Kept;
    g->RemoveAllFilters();
  };
  std::vector<double> o, r;
  ours();
  restore();
  f.Reference();
  for (auto _ : state) {
    o.push_back(cpuratio::Seconds(ours));
    restore();
    r.push_back(cpuratio::Seconds([&] { f.Reference(); }));
    state.SetIterationTime(o.back());
  }
  state.counters["ours_ms"] = cpuratio::Median(o) * 1e3;
  state.counters["ref_ms"] = cpuratio::Median(r) * 1e3;
  state.counters["ratio"] = cpuratio::Median(o) / cpuratio::Median(r);
  Check(state, ok && g->RowCount() == kFilterRows && g->Cells(0, kFilterRows - 1) == f.Texts.back(),
        "the filter kept other rows");
}

void BM_ApplyFilter(benchmark::State& state) {
  FilterRounds(state, [] { Filtering().Grid->ApplyFilter(); });
}

void BM_ApplyFilterMatch(benchmark::State& state) {
  TFilterCase& f = Filtering();
  Integer passed = 0;
  cpuratio::CompareAlternately(
      state,
      [&] {
        passed = 0;
        for (int r = 0; r < kFilterRows; ++r) passed += f.Grid->MatchFilter(r) ? 1 : 0;
      },
      [&] { f.Reference(); });
  Check(state, passed == f.Kept, "MatchFilter passed other rows");
}

void BM_ApplyFilterHide(benchmark::State& state) {
  FilterRounds(state, [] { Filtering().Grid->HideRowList(&Filtering().Failing); });
}

void BM_ApplyFilterMapped(benchmark::State& state) {
  FilterRounds(state, [] {
    TVynStringGrid* g = Filtering().Grid.get();
    g->ApplyFilter();
    benchmark::DoNotOptimize(g->RealRowIndex(g->RowCount() - 1));
  });
}

// The filter applied outside the timing, RemoveAllFilters inside.
void BM_ApplyFilterRemove(benchmark::State& state) {
  TFilterCase& f = Filtering();
  TVynStringGrid* g = f.Grid.get();
  std::vector<double> o, r;
  bool ok = true;
  for (auto _ : state) {
    g->ApplyFilter();
    o.push_back(cpuratio::Seconds([&] { g->RemoveAllFilters(); }));
    ok = ok && g->RowCount() == kFilterRows && g->Cells(0, kFilterRows - 1) == f.Texts.back();
    r.push_back(cpuratio::Seconds([&] { f.Reference(); }));
    state.SetIterationTime(o.back());
  }
  state.counters["ours_ms"] = cpuratio::Median(o) * 1e3;
  state.counters["ref_ms"] = cpuratio::Median(r) * 1e3;
  state.counters["ratio"] = cpuratio::Median(o) / cpuratio::Median(r);
  Check(state, ok, "rows did not come back");
}

// ---- Finding ----

// Two letters no other cell holds, at the end of the last row's last cell:
// the reference's find must read every text for them.
const String kTarget = u"zq";

struct TFindCase {
  std::unique_ptr<TVynStringGrid> Grid = MakeGrid(kFindCols, kFindRows);
  std::vector<String> ByColumns, ByRows, MadeByRows;
  TFindCase() {
    Grid->SetCells(kFindCols - 1, kFindRows - 1, Text(kFindRows - 1, kFindCols - 1) + u" " + kTarget);
    for (int c = 0; c < kFindCols; ++c)
      for (int r = 0; r < kFindRows; ++r) ByColumns.push_back(Grid->Cells(c, r));
    for (int r = 0; r < kFindRows; ++r)
      for (int c = 0; c < kFindCols; ++c) ByRows.push_back(Grid->Cells(c, r));
    MadeByRows = ByRows;
  }
};

TFindCase& Finding() {
  static TFindCase c;
  return c;
}

// The index of the first text holding the target.
std::size_t FindIn(const std::vector<String>& Texts) {
  for (std::size_t i = 0; i < Texts.size(); ++i)
    if (Texts[i].find(kTarget) != String::npos) return i;
  return Texts.size();
}

template <class Ref>
void FindCase(benchmark::State& state, TFindParams Params, Ref ref) {
  TFindCase& f = Finding();
  TPoint found{};
  std::size_t at = 0;
  cpuratio::CompareAlternately(
      state, [&] { found = f.Grid->FindFirst(kTarget, Params); }, [&] { at = ref(f); });
  Check(state, found.X == kFindCols - 1 && found.Y == kFindRows - 1 && at + 1 == f.ByColumns.size(),
        "not found in the last cell");
}

void BM_FindFirst(benchmark::State& state) {
  FindCase(state, {TFindParameters::fnMatchCase}, [](TFindCase& f) { return FindIn(f.ByColumns); });
}

void BM_FindFirstNoCase(benchmark::State& state) {
  FindCase(state, {}, [](TFindCase& f) { return FindIn(f.ByColumns); });
}

void BM_FindFirstRows(benchmark::State& state) {
  FindCase(state, {TFindParameters::fnMatchCase, TFindParameters::fnDirectionLeftRight},
           [](TFindCase& f) { return FindIn(f.ByRows); });
}

void BM_FindFirstLayout(benchmark::State& state) {
  FindCase(state, {TFindParameters::fnMatchCase}, [](TFindCase& f) {
    for (int c = 0; c < kFindCols; ++c)
      for (int r = 0; r < kFindRows; ++r)
        if (f.MadeByRows[std::size_t(r) * kFindCols + c].find(kTarget) != String::npos)
          return std::size_t(c) * kFindRows + std::size_t(r);
    return f.MadeByRows.size();
  });
}

}  // namespace

BENCHMARK(BM_ApplyFilter)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyFilterMatch)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyFilterHide)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyFilterMapped)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyFilterRemove)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFirst)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFirstNoCase)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFirstRows)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFirstLayout)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
