// The data-aware grid on a 1024 x 768 window (about 40 rows by 10 columns)
// over a client data set of ten customer-like fields with Chinese texts:
//   - paint of one screen at the top, the middle and the end, and the moves
//     of Down, PgDn, Last and First (made on the data set) with their
//     repaint, at 10^2, 10^4 and 10^6 records: "ratio" against the
//     platform's data grid doing the same over a set of the same contents,
//     the two in turns, "vs_100" against the same case at 10^2;
//   - SelectAll in record order and in an index order at 10^4..10^6
//     against a First/Next walk collecting bookmarks sorted with
//     CompareBookmarks, in turns ("ratio"), and its time ("ours_ms"); the
//     peak heap bytes per stored bookmark in bench_qx_dbgrid_memory (this
//     program links no counting allocator);
//   - paint with 10^5 records selected against none selected;
//   - SelectRange and UnselectRange over 10^5 records against SelectAll;
//   - reading 10^5 selected records back through GotoBookmark against the
//     same walk over a plain vector of bookmarks;
//   - LayoutModified of a grid of 200 columns against SetColumnAttributes.
// Ratios are of processor time (bench/support/CpuRatios.h).
#include <algorithm>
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

// The time per iteration of ours (ours_ms) kept under Key, and "vs_100"
// against the same case at 10^2 when it ran.
void AgainstHundred(benchmark::State& state, const std::string& what, int records) {
  cpuratio::PerIteration()[Key(what, records)] = state.counters["ours_ms"];
  CompareTo(state, Key(what, records), Key(what, 100), "vs_100");
}

// The set a grid is bound to.
TClientDataSet* SetOfGrid(Bound& b) { return static_cast<TClientDataSet*>(b.Source->DataSet()); }

// Ten paints of the same screen per turn (one takes a few milliseconds),
// so that a turn outweighs the window change made untimed before it.
constexpr int kPaints = 10;

void BM_Paint(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const Where where = static_cast<Where>(state.range(1));
  UseBoth(records);
  for (Bound* b : {&QxBound(), &PlatformBound()}) {
    Place(SetOfGrid(*b), where);
    TakeTurn(*b);
  }
  const auto paints = [](Bound& b) {
    return [&b] {
      for (int i = 0; i < kPaints; ++i) {
        b.Grid->Invalidate();
        b.Grid->Update();
      }
    };
  };
  cpuratio::CompareAlternatelyFrom(
      state, [] { TakeTurn(QxBound()); }, paints(QxBound()), [] { TakeTurn(PlatformBound()); },
      paints(PlatformBound()));
  AgainstHundred(state, std::string("paint-") + kWhere[where], records);
}

// ---- Moves ------------------------------------------------------------------------------

// Twenty steps per turn, each from where Ready put the set: one step with
// its repaint takes one to a few milliseconds.
constexpr int kSteps = 20;

// Times Step and the repaint after it, kSteps times per turn, on ours and
// on the platform's grid in turns; Ready (untimed) puts the set where the
// step can be taken, and answers false when it moved it.
template <class Ready, class Step>
void Timed(benchmark::State& state, const char* name, Ready ready, Step step) {
  const int records = static_cast<int>(state.range(0));
  UseBoth(records);
  const auto steps = [&](Bound& b) {
    TakeTurn(b);
    TClientDataSet* cds = SetOfGrid(b);
    cpuratio::Spent spent;
    for (int i = 0; i < kSteps; ++i) {
      if (!ready(cds, b.Grid)) b.Grid->Update();
      spent += cpuratio::Measure([&] {
        step(cds, b.Grid);
        b.Grid->Update();
      });
    }
    return spent;
  };
  for (Bound* b : {&QxBound(), &PlatformBound()}) SetOfGrid(*b)->First();
  cpuratio::CompareSpentAlternately(
      state, [&] { return steps(QxBound()); }, [&] { return steps(PlatformBound()); });
  AgainstHundred(state, name, records);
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
void BM_Move(benchmark::State& state) {
  switch (state.range(1)) {
    case 0:
      Timed(
          state, "down", [](TClientDataSet* c, TCustomGrid*) { return NearTheTop(c); },
          [](TClientDataSet* c, TCustomGrid*) { c->Next(); });
      break;
    case 1:
      // A page down from the second page shifts the whole window.
      Timed(
          state, "pgdn",
          [](TClientDataSet* c, TCustomGrid* g) {
            c->First();
            c->MoveBy(g->VisibleRowCount());
            return false;
          },
          [](TClientDataSet* c, TCustomGrid* g) { c->MoveBy(g->VisibleRowCount()); });
      break;
    case 2:
      Timed(
          state, "last",
          [](TClientDataSet* c, TCustomGrid*) {
            c->First();
            return false;
          },
          [](TClientDataSet* c, TCustomGrid*) { c->Last(); });
      break;
    default:
      Timed(
          state, "first",
          [](TClientDataSet* c, TCustomGrid*) {
            c->Last();
            return false;
          },
          [](TClientDataSet* c, TCustomGrid*) { c->First(); });
  }
}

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
  std::sort(out.begin(), out.end(),
            [&](const TBookmark& a, const TBookmark& b) { return cds->CompareBookmarks(a, b) < 0; });
}

// SelectAll in turns with the walk and sort over the same set in the same
// order, the selection cleared and the walk's vector let go untimed.
void BM_SelectAll(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const int order = static_cast<int>(state.range(1));
  TClientDataSet* cds = Use(QxBound(), records);
  Order(cds, order);
  TqxDBGrid* g = Qx();
  g->SetOptions(g->Options() + TqxDBGridOption::dgMultiSelect);
  std::vector<TBookmark> all;
  cpuratio::CompareAlternatelyFrom(
      state, [&] { g->UnselectAll(); }, [&] { g->SelectAll(); }, [&] { all = {}; }, [&] { WalkAndSort(cds, all); });
  if (g->SelectedList()->Count() != records || all.size() != static_cast<std::size_t>(records))
    state.SkipWithError("a side did not take every record");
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
  using TqxDBGrid::SetColumnAttributes;
  using TqxDBGrid::TqxDBGrid;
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
  b->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20);
}
void MoveCases(benchmark::internal::Benchmark* b) {
  for (int m = 0; m < 4; ++m)
    for (int n : {100, 10000, 1000000}) b->Args({n, m});
  b->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(15);
}
void SelectCases(benchmark::internal::Benchmark* b) {
  for (int order : {0, 1})
    for (int n : {10000, 100000, 1000000}) b->Args({n, order});
  b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
}

}  // namespace

BENCHMARK(BM_Paint)->Apply(Screens);
BENCHMARK(BM_Move)->Apply(MoveCases);
BENCHMARK(BM_SelectAll)->Apply(SelectCases);
BENCHMARK(BM_PaintSelected)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Range)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadBack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Layout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
