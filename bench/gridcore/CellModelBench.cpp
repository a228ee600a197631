// The string grid's cell model against what its work amounts to:
// - a row in and out (InsertRows, RemoveRows) at the first normal row, the
//   middle and the end of 10^6 rows against the same at 10^3 (with
//   ShowModified and DisjunctRowSelect reported too), and at row 1 of
//   10^6 x 33 against std::vector insert and erase at the front;
// - 1,000 rows hidden at row 10 of 10^6 x 33 and shown again against copying
//   their texts and objects into 1,000 string lists and back;
// - a filter level (every 10th row of 10^5 x 33) against the same moves on
//   vectors of texts;
// - a node of 10,000 rows near the top of 10^6 x 10 contracted and expanded
//   against HideRows and UnHideRows of its rows;
// - the row mapping with 10^4 hidden rows among 10^6 against std::upper_bound;
// - Group at 10^4 and 10^5 rows (per row).
// Each case prints "ratio" to its reference (processor time); a case with a
// reference of other code runs the two in turns (CompareAlternately), one
// against the same work at another size takes that size's case's time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "bench/gridcore/GridUnits.h"
#include "bench/support/CpuRatios.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/SysUtils.h"

using cpuratio::Record;
using cpuratio::ThreadCpu;

namespace {

String Text(int c, int r) { return IntToStr((r * 37 + c) % 100000); }

// A windowless grid of cols x rows, every cell written (rows past Filled
// empty).
TVynStringGrid* MakeGrid(int cols, int rows, int filled = -1) {
  StartGridUnits();
  auto* g = new TVynStringGrid(nullptr);
  g->SetVisible(false);
  g->SetColCount(cols);
  g->SetRowCount(rows);
  if (filled < 0) filled = rows;
  for (int r = 0; r < filled; ++r)
    for (int c = 0; c < cols; ++c) g->LoadCell(c, r, Text(c, r));
  return g;
}

// ---- A row in and out ------------------------------------------------------------------------

enum Where { kFirst, kMiddle, kEnd };
enum Mode { kPlain, kModified, kDisjunct };

TVynStringGrid* InsertGrid(int rows, Mode mode) {
  static std::map<std::pair<int, int>, TVynStringGrid*> grids;
  TVynStringGrid*& g = grids[{rows, mode}];
  if (g) return g;
  g = MakeGrid(5, rows);
  if (mode == kModified) g->ShowModified()->SetEnabled(true);
  if (mode == kDisjunct) g->MouseActions()->SetDisjunctRowSelect(true);
  // The row order is made by the first move: once, before timing.
  g->InsertRows(1, 1, true);
  g->RemoveRows(1, 1);
  return g;
}

void BM_RowInOut(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const auto where = static_cast<Where>(state.range(1));
  const auto mode = static_cast<Mode>(state.range(2));
  TVynStringGrid* g = InsertGrid(rows, mode);
  const int at = where == kFirst ? 1 : where == kMiddle ? rows / 2 : rows - 1;
  double cpu = 0;
  for (auto _ : state) {
    const double t0 = ThreadCpu();
    g->InsertRows(at, 1, true);
    g->RemoveRows(at, 1);
    cpu += ThreadCpu() - t0;
  }
  const std::string tail = std::string(where == kFirst ? "first" : where == kMiddle ? "middle" : "end") +
                           (mode == kModified ? "/modified" : mode == kDisjunct ? "/disjunct" : "");
  Record(state, "inout/" + std::to_string(rows) + "/" + tail, cpu,
         rows == 1000 ? std::string() : "inout/1000/" + tail);
}

// A row in and out at row 1 of 10^6 x 33, in turns with std::vector insert
// and erase at the front of 10^6 integers; kMoves of each per timed round.
constexpr int kMoves = 100;

void BM_RowInOutWide(benchmark::State& state) {
  static TVynStringGrid* g = nullptr;
  if (!g) {
    g = MakeGrid(33, 1000000, 2000);
    g->InsertRows(1, 1, true);
    g->RemoveRows(1, 1);
  }
  std::vector<std::int32_t> v(1000000, 7);
  cpuratio::CompareAlternately(
      state,
      [&] {
        for (int i = 0; i < kMoves; ++i) {
          g->InsertRows(1, 1, true);
          g->RemoveRows(1, 1);
        }
      },
      [&] {
        for (int i = 0; i < kMoves; ++i) {
          v.insert(v.begin(), 1);
          v.erase(v.begin());
          benchmark::DoNotOptimize(v.data());
        }
      });
}

// ---- Hiding 1,000 rows -------------------------------------------------------------------------

TVynStringGrid* WideGrid() {
  static TVynStringGrid* g = nullptr;
  if (!g) {
    g = MakeGrid(33, 1000000, 2000);
    for (int r = 10; r < 1010; r += 3) g->GetCellProperties(2, r);  // some records go along
  }
  return g;
}

// Copying the rows' texts and objects into string lists and back.
void HideCopy(TVynStringGrid* g) {
  std::vector<TStringList*> lists;
  lists.reserve(1000);
  for (int r = 10; r < 1010; ++r) {
    auto* l = new TStringList;
    for (int c = 0; c < 33; ++c) l->AddObject(g->GetAllCell(c, r), g->GetAllObject(c, r));
    lists.push_back(l);
  }
  TStringGrid* store = g;
  for (int r = 10; r < 1010; ++r) {
    TStringList* l = lists[static_cast<std::size_t>(r - 10)];
    for (int c = 0; c < 33; ++c) {
      store->SetCells(c, r, l->Strings(c));
      store->SetObjects(c, r, l->Objects(c));
    }
    l->Free();
  }
}

// HideRows and UnHideRows of the rows From..To.
void HideAndShow(TVynStringGrid* g, int From, int To) {
  g->HideRows(From, To);
  g->UnHideRows(From, To);
}

void BM_HideRows(benchmark::State& state) {
  TVynStringGrid* g = WideGrid();
  cpuratio::CompareAlternately(
      state, [&] { HideAndShow(g, 10, 1009); }, [&] { HideCopy(g); });
}

// ---- One filter level ----------------------------------------------------------------------------

constexpr int kFilterRows = 100000;

// The reference: the same rows moved aside and back on vectors of texts.
struct FilterVectors {
  std::vector<std::vector<String>> columns = std::vector<std::vector<String>>(33, std::vector<String>(kFilterRows));
  FilterVectors() {
    for (int c = 0; c < 33; ++c)
      for (int r = 0; r < kFilterRows; ++r)
        columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = Text(c, r);
  }
  void OutAndBack() {
    // Out: the listed rows copied aside, the rest compacted in one pass.
    std::vector<std::vector<String>> aside(33);
    for (auto& col : columns) {
      auto& out = aside[static_cast<std::size_t>(&col - columns.data())];
      std::size_t w = 0;
      for (std::size_t r = 0; r < col.size(); ++r) {
        if (r % 10 == 0) out.push_back(col[r]);
        else col[w++] = std::move(col[r]);
      }
      col.resize(w);
    }
    // Back: merged from the bottom.
    for (std::size_t c = 0; c < 33; ++c) {
      auto& col = columns[c];
      const std::size_t shown = col.size();
      col.resize(kFilterRows);
      std::size_t src = shown, k = aside[c].size();
      for (std::size_t dst = kFilterRows; dst-- > 0;) {
        if (dst % 10 == 0) col[dst] = std::move(aside[c][--k]);
        else col[dst] = std::move(col[--src]);
      }
    }
    benchmark::DoNotOptimize(columns.data());
  }
};

void BM_FilterLevel(benchmark::State& state) {
  static TVynStringGrid* g = MakeGrid(33, kFilterRows);
  FilterVectors vectors;
  auto* list = new TIntList(0, 0);
  for (int r = 0; r < kFilterRows; r += 10) list->Add(r);
  cpuratio::CompareAlternately(
      state,
      [&] {
        g->HideRowList(list);
        g->UnHideRowList();
        g->SetFilterLevel(g->FilterLevel() - 1);
      },
      [&] { vectors.OutAndBack(); });
  list->Free();
}

// ---- A node of 10,000 rows -------------------------------------------------------------------------

TVynStringGrid* NodeGrid() {
  static TVynStringGrid* g = nullptr;
  if (!g) {
    g = MakeGrid(10, 1000000);
    g->AddNode(5, 10000);
    g->ContractNode(5);
    g->ExpandNode(5);
  }
  return g;
}

// Contract and expand, in turns with HideRows and UnHideRows of the node's
// rows below it.
void BM_NodeContractExpand(benchmark::State& state) {
  TVynStringGrid* g = NodeGrid();
  cpuratio::CompareAlternately(
      state,
      [&] {
        g->ContractNode(5);
        g->ExpandNode(5);
      },
      [&] { HideAndShow(g, 6, 5 + 9999); });
}

// ---- The row mapping ---------------------------------------------------------------------------------

constexpr int kMapRows = 1000000, kMapHidden = 10000, kLookups = 100000;

std::vector<Integer> HiddenRows() {
  std::vector<Integer> rows;
  for (int i = 0; i < kMapHidden; ++i) rows.push_back(50 + i * 97);
  return rows;
}

// kLookups rows spread over the shown rows, each mapped both ways by Map.
template <class F>
void Lookups(F Map) {
  long sum = 0;
  for (int i = 0; i < kLookups; ++i) sum += Map((i * 7919) % (kMapRows - kMapHidden));
  benchmark::DoNotOptimize(sum);
}

// The grid's mapping in turns with std::upper_bound and std::lower_bound
// over the hidden rows.
void BM_Mapping(benchmark::State& state) {
  static TVynStringGrid* g = nullptr;
  if (!g) {
    g = MakeGrid(2, kMapRows, 0);
    for (Integer r : HiddenRows()) g->HideRow(r);
  }
  const std::vector<Integer> hidden = HiddenRows();
  std::vector<Integer> shifted(hidden.size());
  for (std::size_t i = 0; i < hidden.size(); ++i) shifted[i] = hidden[i] - static_cast<Integer>(i);
  cpuratio::CompareAlternately(
      state, [&] { Lookups([](Integer d) -> long { return g->DisplayToRealRow(d) + g->RealToDisplayRow(d); }); },
      [&] {
        Lookups([&](Integer d) -> long {
          return d + (std::upper_bound(shifted.begin(), shifted.end(), d) - shifted.begin()) + d -
                 (std::lower_bound(hidden.begin(), hidden.end(), d) - hidden.begin());
        });
      });
}

// ---- Group -------------------------------------------------------------------------------------

void BM_Group(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TVynStringGrid* g = MakeGrid(10, rows + 1);
    for (int r = 1; r <= rows; ++r) g->LoadCell(1, r, IntToStr(100000 + (r - 1) / 100));
    g->SortSettings()->SetAutoSortForGrouping(false);
    g->Grouping()->SetSummary(true);
    state.ResumeTiming();
    const double t0 = ThreadCpu();
    g->Group(1);
    cpu += ThreadCpu() - t0;
    state.PauseTiming();
    g->Free();
    state.ResumeTiming();
  }
  // Per row, so that the two sizes compare.
  Record(state, "group/" + std::to_string(rows), cpu / rows, rows == 10000 ? std::string() : "group/10000");
}

}  // namespace

BENCHMARK(BM_RowInOut)
    ->ArgsProduct({{1000}, {kFirst, kMiddle, kEnd}, {kPlain, kModified, kDisjunct}})
    ->MinTime(0.2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowInOut)
    ->ArgsProduct({{1000000}, {kFirst, kMiddle, kEnd}, {kPlain, kModified, kDisjunct}})
    ->MinTime(0.2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowInOutWide)->Iterations(50)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HideRows)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterLevel)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodeContractExpand)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mapping)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Group)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
