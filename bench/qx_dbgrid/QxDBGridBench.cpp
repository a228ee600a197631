// The data-aware grid on a 1024 x 768 window (about 40 rows by 10 columns)
// over a client data set of ten customer-like fields with Chinese texts:
//   - paint of one screen at the top, the middle and the end, and the moves
//     of Down, PgDn, Last and First (made on the data set) with their
//     repaint, at 10^2, 10^4 and 10^6
//     records: "ratio" against the same case at 10^2, "vs_platform" against
//     the platform's data grid doing the same on the same set;
//   - SelectAll in record order and in an index order at 10^4..10^6
//     against a First/Next walk collecting bookmarks sorted with
//     CompareBookmarks ("ratio") and its time ("ms"); the peak heap bytes
//     per stored bookmark in bench_qx_dbgrid_memory (this program links no
//     counting allocator);
//   - paint with 10^5 records selected against none selected;
//   - SelectRange and UnselectRange over 10^5 records against SelectAll;
//   - reading 10^5 selected records back through GotoBookmark against the
//     same walk over a plain vector of bookmarks;
//   - LayoutModified of a grid of 200 columns against SetColumnAttributes.
// Ratios are of processor time (bench/support/CpuRatios.h).
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/QxGridSets.h"

using cpuratio::CompareTo;
using cpuratio::Record;
using cpuratio::ThreadCpu;

namespace {

using namespace qxgridsets;

TqxDBGrid* Qx() { return static_cast<TqxDBGrid*>(QxBound().Grid); }

std::string Key(const std::string& what, int records) { return what + "/" + std::to_string(records); }

// ---- Paint ------------------------------------------------------------------------------

enum Where { kTop, kMiddle, kEnd };
const char* const kWhere[] = {"top", "middle", "end"};

void Place(TClientDataSet* cds, Where w) {
  if (w == kTop) cds->First();
  else if (w == kEnd) cds->Last();
  else cds->SetRecNo(cds->RecordCount() / 2);
}

void Paint(benchmark::State& state, Bound& b, const char* prefix) {
  const int records = static_cast<int>(state.range(0));
  const Where where = static_cast<Where>(state.range(1));
  TClientDataSet* cds = Use(b, records);
  Place(cds, where);
  b.Grid->Update();
  const double c0 = ThreadCpu();
  for (auto _ : state) {
    b.Grid->Invalidate();
    b.Grid->Update();
  }
  const std::string key = Key(std::string(prefix) + "paint-" + kWhere[where], records);
  Record(state, key, ThreadCpu() - c0, Key(std::string(prefix) + "paint-" + kWhere[where], 100));
  if (std::string(prefix) == "qx-") CompareTo(state, key, Key(std::string("db-paint-") + kWhere[where], records), "vs_platform");
}

void BM_PlatformPaint(benchmark::State& state) { Paint(state, PlatformBound(), "db-"); }
void BM_QxPaint(benchmark::State& state) { Paint(state, QxBound(), "qx-"); }

// ---- Moves ------------------------------------------------------------------------------

// Times Step and the repaint after it; Ready (untimed) puts the set where
// the step can be taken, and answers false when it moved it.
template <class Ready, class Step>
void Timed(benchmark::State& state, Bound& b, const char* prefix, const char* name, Ready ready, Step step) {
  const int records = static_cast<int>(state.range(0));
  TClientDataSet* cds = Use(b, records);
  cds->First();
  b.Grid->Update();
  double spent = 0;
  for (auto _ : state) {
    if (!ready(cds, b.Grid)) b.Grid->Update();
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpu();
    step(cds, b.Grid);
    b.Grid->Update();
    spent += ThreadCpu() - c0;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  const std::string key = Key(std::string(prefix) + name, records);
  Record(state, key, spent, Key(std::string(prefix) + name, 100));
  if (std::string(prefix) == "qx-") CompareTo(state, key, Key(std::string("db-") + name, records), "vs_platform");
}

// Down runs from the first record to about the 90th, then starts again.
bool NearTheTop(TClientDataSet* cds) {
  if (cds->RecNo() + 1 <= 90) return true;
  cds->First();
  return false;
}

// The moves are made on the data set, as the keys Down and PgDn make them,
// so that both grids answer the same data-set events (the data-aware
// grid's keys come with its input work).
template <class B>
void Moves(benchmark::State& state, B& b, const char* prefix, int which) {
  switch (which) {
    case 0:
      Timed(state, b, prefix, "down", [](TClientDataSet* c, TCustomGrid*) { return NearTheTop(c); },
            [](TClientDataSet* c, TCustomGrid*) { c->Next(); });
      break;
    case 1:
      // A page down from the second page shifts the whole window.
      Timed(state, b, prefix, "pgdn",
            [](TClientDataSet* c, TCustomGrid* g) {
              c->First();
              c->MoveBy(g->VisibleRowCount());
              return false;
            },
            [](TClientDataSet* c, TCustomGrid* g) { c->MoveBy(g->VisibleRowCount()); });
      break;
    case 2:
      Timed(state, b, prefix, "last", [](TClientDataSet* c, TCustomGrid*) { c->First(); return false; },
            [](TClientDataSet* c, TCustomGrid*) { c->Last(); });
      break;
    default:
      Timed(state, b, prefix, "first", [](TClientDataSet* c, TCustomGrid*) { c->Last(); return false; },
            [](TClientDataSet* c, TCustomGrid*) { c->First(); });
  }
}

void BM_PlatformMove(benchmark::State& state) { Moves(state, PlatformBound(), "db-", static_cast<int>(state.range(1))); }
void BM_QxMove(benchmark::State& state) { Moves(state, QxBound(), "qx-", static_cast<int>(state.range(1))); }

// ---- SelectAll ------------------------------------------------------------------------------

// Record order (0) or the order of an index on NAME (1).
void Order(TClientDataSet* cds, int order) { cds->SetIndexFieldNames(order ? u"NAME" : u""); }

// The reference: every bookmark collected by a walk, then sorted.
void WalkAndSort(TClientDataSet* cds, std::vector<TBookmark>& out) {
  out.clear();
  out.reserve(static_cast<std::size_t>(cds->RecordCount()));
  cds->DisableControls();
  for (cds->First(); !cds->Eof(); cds->Next()) out.push_back(cds->GetBookmark());
  cds->EnableControls();
  std::sort(out.begin(), out.end(), [&](const TBookmark& a, const TBookmark& b) { return cds->CompareBookmarks(a, b) < 0; });
}

void BM_WalkAndSort(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const int order = static_cast<int>(state.range(1));
  TClientDataSet* cds = Use(QxBound(), records);
  Order(cds, order);
  std::vector<TBookmark> all;
  double spent = 0;
  for (auto _ : state) {
    spent += cpuratio::Seconds([&] { WalkAndSort(cds, all); });
    state.PauseTiming();
    all = {};
    state.ResumeTiming();
  }
  Record(state, Key("walk-" + std::to_string(order), records), spent);
  Order(cds, 0);
}

void BM_SelectAll(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const int order = static_cast<int>(state.range(1));
  TClientDataSet* cds = Use(QxBound(), records);
  Order(cds, order);
  TqxDBGrid* g = Qx();
  g->SetOptions(g->Options() + TqxDBGridOption::dgMultiSelect);
  double spent = 0;
  for (auto _ : state) {
    state.PauseTiming();
    g->UnselectAll();
    state.ResumeTiming();
    spent += cpuratio::Seconds([&] { g->SelectAll(); });
  }
  const std::string key = Key("select-" + std::to_string(order), records);
  Record(state, key, spent, Key("walk-" + std::to_string(order), records));
  state.counters["ms"] = spent / static_cast<double>(state.iterations()) * 1e3;
  g->UnselectAll();
  g->SetOptions(g->Options() - TqxDBGridOption::dgMultiSelect);
  Order(cds, 0);
}

// ---- Paint with a selection, ranges, reading back ------------------------------------------

constexpr int kSelected = 100000;

void BM_PaintSelected(benchmark::State& state) {
  const bool selected = state.range(0) != 0;
  TClientDataSet* cds = Use(QxBound(), kSelected);
  TqxDBGrid* g = Qx();
  g->SetOptions(g->Options() + TqxDBGridOption::dgMultiSelect);
  cds->SetRecNo(kSelected / 2);
  if (selected) g->SelectAll();
  g->Update();
  const double c0 = ThreadCpu();
  for (auto _ : state) {
    g->Invalidate();
    g->Update();
  }
  Record(state, selected ? "paint-selected" : "paint-none", ThreadCpu() - c0, selected ? "paint-none" : "");
  g->UnselectAll();
  g->SetOptions(g->Options() - TqxDBGridOption::dgMultiSelect);
}

void BM_Range(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));  // 0 SelectAll, 1 SelectRange, 2 UnselectRange
  TClientDataSet* cds = Use(QxBound(), kSelected);
  TqxDBGrid* g = Qx();
  g->SetOptions(g->Options() + TqxDBGridOption::dgMultiSelect);
  cds->Last();
  const TBookmark last = cds->GetBookmark();
  cds->First();
  const TBookmark first = cds->GetBookmark();
  double spent = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cds->First();
    if (which == 2) g->SelectAll();
    else g->UnselectAll();
    state.ResumeTiming();
    spent += cpuratio::Seconds([&] {
      if (which == 0) g->SelectAll();
      else if (which == 1) g->SelectRange(first, last);
      else g->UnselectRange(first, last);
    });
  }
  const char* const names[] = {"range-selectall", "range-select", "range-unselect"};
  Record(state, names[which], spent, which ? "range-selectall" : "");
  state.counters["selected"] = g->SelectedList()->Count();
  g->UnselectAll();
  g->SetOptions(g->Options() - TqxDBGridOption::dgMultiSelect);
}

void BM_ReadBack(benchmark::State& state) {
  const bool fromList = state.range(0) != 0;
  TClientDataSet* cds = Use(QxBound(), kSelected);
  TqxDBGrid* g = Qx();
  g->SetOptions(g->Options() + TqxDBGridOption::dgMultiSelect);
  g->SelectAll();
  std::vector<TBookmark> plain;
  for (Integer i = 0; i < g->SelectedList()->Count(); ++i) plain.push_back(g->SelectedList()->Items(i));
  TField* name = cds->FieldByName(u"NAME");
  std::size_t chars = 0;
  double spent = 0;
  cds->DisableControls();
  for (auto _ : state) {
    spent += cpuratio::Seconds([&] {
      if (fromList) {
        TqxBookmarkList* list = g->SelectedList();
        for (Integer i = 0; i < list->Count(); ++i) {
          cds->GotoBookmark(list->Items(i));
          chars += name->AsString().size();
        }
      } else {
        for (const TBookmark& b : plain) {
          cds->GotoBookmark(b);
          chars += name->AsString().size();
        }
      }
    });
  }
  cds->EnableControls();
  benchmark::DoNotOptimize(chars);
  Record(state, fromList ? "read-list" : "read-vector", spent, fromList ? "read-vector" : "");
  g->UnselectAll();
  g->SetOptions(g->Options() - TqxDBGridOption::dgMultiSelect);
}

// ---- LayoutModified ---------------------------------------------------------------------------

class TLayoutGrid : public TqxDBGrid {
 public:
  using TqxDBGrid::TqxDBGrid;
  using TqxDBGrid::SetColumnAttributes;
};

void BM_Layout(benchmark::State& state) {
  const bool whole = state.range(0) != 0;
  static TLayoutGrid* grid = [] {
    TForm* f = headlessform::MakeForm(kWidth, kHeight);
    auto* cds = new TClientDataSet(f);
    for (int i = 0; i < 200; ++i) cds->FieldDefs()->Add(u"F" + IntToStr(i), TFieldType::ftWideString, 12);
    cds->CreateDataSet();
    std::vector<Variant> values(200);
    for (int r = 0; r < 50; ++r) {
      for (int i = 0; i < 200; ++i) values[static_cast<std::size_t>(i)] = Variant(u"值" + IntToStr(r * 200 + i));
      cds->AppendRecord(values);
    }
    cds->First();
    auto* src = new TDataSource(f);
    src->SetDataSet(cds);
    auto* g = new TLayoutGrid(f);
    g->SetBounds(0, 0, kWidth, kHeight);
    g->SetParent(f);
    g->SetDataSource(src);
    Application->ProcessMessages();
    return g;
  }();
  const double c0 = ThreadCpu();
  for (auto _ : state) {
    if (whole) grid->LayoutModified();
    else grid->SetColumnAttributes();
  }
  Record(state, whole ? "layout-modified" : "layout-columns", ThreadCpu() - c0, whole ? "layout-columns" : "");
}

// ---- Registration ---------------------------------------------------------------------------

void Screens(benchmark::internal::Benchmark* b) {
  for (int w : {kTop, kMiddle, kEnd})
    for (int n : {100, 10000, 1000000}) b->Args({n, w});
  b->Unit(benchmark::kMicrosecond);
}
void MoveCases(benchmark::internal::Benchmark* b) {
  for (int m = 0; m < 4; ++m)
    for (int n : {100, 10000, 1000000}) b->Args({n, m});
  b->Unit(benchmark::kMicrosecond)->UseManualTime();
}
void SelectCases(benchmark::internal::Benchmark* b) {
  for (int order : {0, 1})
    for (int n : {10000, 100000, 1000000}) b->Args({n, order});
  b->Unit(benchmark::kMillisecond)->Iterations(3);
}

}  // namespace

BENCHMARK(BM_PlatformPaint)->Apply(Screens);
BENCHMARK(BM_QxPaint)->Apply(Screens);
BENCHMARK(BM_PlatformMove)->Apply(MoveCases);
BENCHMARK(BM_QxMove)->Apply(MoveCases);
BENCHMARK(BM_WalkAndSort)->Apply(SelectCases);
BENCHMARK(BM_SelectAll)->Apply(SelectCases);
BENCHMARK(BM_PaintSelected)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Range)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadBack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Layout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
