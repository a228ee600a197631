// The data grid on a 1024 x 768 window over a client data set of 33 short
// text fields, at 10^2, 10^4 and 10^6 records: Down, PgDn, Last, First and
// a thumb drag to the middle, each with its repaint, against the same
// operation at 10^2 records ("ratio"); and a full repaint in turns with
// the visible texts drawn straight through Cairo and Pango ("vs_raw").
#include <chrono>
#include <memory>

#include "BenchCommon.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/graphics/Gdi.h"

using namespace gridbench;

namespace {

constexpr int kWidth = 1024, kHeight = 768, kFields = 33;

struct DataGrid {
  TForm* Form;
  TClientDataSet* Set;
  TDBGrid* Grid;
};

DataGrid& GridOf(int records) {
  static std::map<int, DataGrid> grids;
  auto it = grids.find(records);
  if (it != grids.end()) return it->second;
  TForm* f = MakeForm(kWidth, kHeight);
  auto* cds = new TClientDataSet(f);
  for (int i = 0; i < kFields; ++i) cds->FieldDefs()->Add(u"F" + IntToStr(i), TFieldType::ftString, 8);
  cds->CreateDataSet();
  cds->SetLogChanges(false);
  std::vector<Variant> values(kFields);
  for (int r = 0; r < records; ++r) {
    for (int i = 0; i < kFields; ++i) values[static_cast<std::size_t>(i)] = Variant(IntToStr(100000 + (r * 7 + i) % 100000));
    cds->AppendRecord(values);
  }
  cds->First();
  auto* src = new TDataSource(f);
  src->SetDataSet(cds);
  auto* g = new TDBGrid(f);
  g->SetBounds(0, 0, kWidth, kHeight);
  g->SetReadOnly(true);  // Down at the end appends nothing
  g->SetParent(f);
  g->SetDataSource(src);
  g->SetFocus();
  Application->ProcessMessages();
  return grids[records] = {f, cds, g};
}

std::string Key(const char* what, int records) { return std::string(what) + "/" + std::to_string(records); }

// Collects what a paint pass draws.
class SceneCollector : public TObject {
 public:
  Scene* Into = nullptr;
  void DrawColumnCell(TObject*, const TRect& Rect, Integer, TColumn* Column, TGridDrawState) {
    Into->Cells.push_back({Rect, false, StringToUtf8(Column->Field()->DisplayText())});
  }
};

Scene SceneOf(TDBGrid* g) {
  Scene s;
  s.Width = g->ClientWidth();
  s.Height = g->ClientHeight();
  GetObjectW(g->Font()->Handle(), sizeof s.Font, &s.Font);
  for (int c = 0; c < g->ColCount(); ++c) {
    TRect r = g->CellRect(c, 0);
    if (r.Right > r.Left) s.Cells.push_back({r, true, c == 0 ? std::string() : StringToUtf8(g->Fields(c - 1)->DisplayLabel())});
  }
  for (int row = 1; row < g->RowCount(); ++row) {
    TRect r = g->CellRect(0, row);
    if (r.Bottom > r.Top) s.Cells.push_back({r, true, std::string()});
  }
  SceneCollector collect;
  collect.Into = &s;
  g->OnDrawColumnCell = TDrawColumnCellEvent(&collect, &SceneCollector::DrawColumnCell);
  g->Invalidate();
  g->Update();
  g->OnDrawColumnCell = TDrawColumnCellEvent();
  return s;
}

// The repaint in turns with the raw painter drawing the same scene
// ("vs_raw"); "ratio" is the repaint against the same at 10^2 records.
void BM_DBGridRepaint(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  DataGrid& d = GridOf(records);
  d.Set->First();
  d.Grid->Update();
  const Scene scene = SceneOf(d.Grid);
  RawPainter raw(scene);
  cpuratio::CompareAlternately(
      state,
      [&] {
        d.Grid->Invalidate();
        d.Grid->Update();
      },
      [&] { raw.Paint(); });
  state.counters["vs_raw"] = state.counters["ratio"];
  state.counters.erase("ratio");
  state.counters["cells"] = static_cast<double>(scene.Cells.size());
  Record(state, Key("repaint", records), state.counters["ours_ms"] * 1e-3 * static_cast<double>(state.iterations()),
         Key("repaint", 100));
}

// Times Step and the repaint after it (manual time); Ready, not timed,
// puts the set where the step can be taken, when it returns false.
template <class Ready, class Step>
void Timed(benchmark::State& state, const char* name, Ready ready, Step step) {
  const int records = static_cast<int>(state.range(0));
  DataGrid& d = GridOf(records);
  double spent = 0;
  for (auto _ : state) {
    if (!ready(d)) d.Grid->Update();
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpu();
    step(d);
    d.Grid->Update();
    spent += ThreadCpu() - c0;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  Record(state, Key(name, records), spent, Key(name, 100));
}

// Down runs from the first record to about the 90th, then starts again, at
// every size.
bool NearTheTop(DataGrid& d, int reach) {
  if (d.Set->RecNo() + reach <= 90) return true;
  d.Set->First();
  return false;
}

void BM_DBGridDown(benchmark::State& state) {
  Timed(state, "down", [](DataGrid& d) { return NearTheTop(d, 1); },
        [](DataGrid& d) { d.Grid->Perform(WM_KEYDOWN, VK_DOWN, 0); });
}

// From the first record PgDn only brings the next record into view; a page
// down from the second page shifts the whole window, as paging through a
// list does. Each round starts there (untimed).
void BM_DBGridPageDown(benchmark::State& state) {
  Timed(state, "pgdn",
        [](DataGrid& d) {
          d.Set->First();
          d.Grid->Perform(WM_KEYDOWN, VK_NEXT, 0);
          return false;
        },
        [](DataGrid& d) { d.Grid->Perform(WM_KEYDOWN, VK_NEXT, 0); });
}

void BM_DBGridLast(benchmark::State& state) {
  Timed(state, "last", [](DataGrid& d) { d.Set->First(); return false; }, [](DataGrid& d) { d.Set->Last(); });
}

void BM_DBGridFirst(benchmark::State& state) {
  Timed(state, "first", [](DataGrid& d) { d.Set->Last(); return false; }, [](DataGrid& d) { d.Set->First(); });
}

// The thumb dropped in the middle of the bar: the bar's position set, then
// the scroll code that reports the drop.
void BM_DBGridThumbToMiddle(benchmark::State& state) {
  Timed(state, "thumb", [](DataGrid& d) { d.Set->First(); return false; },
        [](DataGrid& d) {
          SCROLLINFO si{};
          si.cbSize = sizeof si;
          si.fMask = SIF_POS;
          si.nPos = d.Set->RecordCount() / 2;
          SetScrollInfo(d.Grid->Handle(), SB_VERT, &si, FALSE);
          d.Grid->Perform(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, si.nPos & 0xFFFF), 0);
        });
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {100, 10000, 1000000}) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}
void TimedSizes(benchmark::internal::Benchmark* b) {
  Sizes(b);
  b->UseManualTime();
}

}  // namespace

BENCHMARK(BM_DBGridRepaint)->Apply(Sizes)->UseManualTime()->Iterations(200);
BENCHMARK(BM_DBGridDown)->Apply(TimedSizes);
BENCHMARK(BM_DBGridPageDown)->Apply(TimedSizes);
BENCHMARK(BM_DBGridLast)->Apply(TimedSizes);
BENCHMARK(BM_DBGridFirst)->Apply(TimedSizes);
BENCHMARK(BM_DBGridThumbToMiddle)->Apply(TimedSizes);
