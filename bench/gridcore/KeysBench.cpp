// Keys through the grid's key-down handler (Down, PgDn, End, Ctrl+Home as
// WM_KEYDOWN messages, the modifiers in the key-state table): with the
// view near row 1,000,000 against the same near the top of a 10^2-row grid
// ("ratio", aim at most 1.1x), and against the platform TStringGrid's same
// keys on the same 10^6 rows ("vs_platform", aim at most 1.5x). Each
// iteration starts from the same cell and view, set outside the timing;
// the two sides of a case run alternately and their medians are compared.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "bench/gridcore/GridUnits.h"
#include "bench/support/CpuRatios.h"
#include "platform/ui/Windows.h"

using cpuratio::Median;
using cpuratio::ThreadCpu;

namespace {

constexpr int kCols = 10;

void SetCtrl(bool Down) {
  BYTE state[256] = {};
  if (Down) state[VK_CONTROL] = 0x80;
  SetKeyboardState(state);
}

// The four keys, timed; the start cell and view set before.
template <class G>
double FourKeys(G* Grid, Integer StartRow, Integer StartTop) {
  Grid->SetSelection({2, StartRow, 2, StartRow});
  Grid->SetTopRow(StartTop);
  const HWND h = Grid->Handle();
  const double t0 = ThreadCpu();
  SendMessage(h, WM_KEYDOWN, VK_DOWN, 0);
  SendMessage(h, WM_KEYDOWN, VK_NEXT, 0);
  SendMessage(h, WM_KEYDOWN, VK_END, 0);
  SetCtrl(true);
  SendMessage(h, WM_KEYDOWN, VK_HOME, 0);
  const double t = ThreadCpu() - t0;
  SetCtrl(false);
  return t;
}

TVynStringGrid* VynGrid(int Rows) {
  static std::map<int, TVynStringGrid*> grids;
  TVynStringGrid*& g = grids[Rows];
  if (!g) {
    g = NewScreenGrid(kCols, Rows);
    g->SetFocus();
  }
  return g;
}

TStringGrid* PlatformGrid(int Rows) {
  static TStringGrid* g = nullptr;
  if (!g) {
    StartGridUnits();
    TForm* f = TForm::CreateNew<TForm>(Application);
    f->SetClientWidth(1024);
    f->SetClientHeight(768);
    f->Show();
    g = new TStringGrid(f);
    g->SetParent(f);
    g->SetBorderStyle(TBorderStyle::bsNone);
    g->SetBounds(0, 0, 1024, 768);
    g->SetColCount(kCols);
    g->SetRowCount(Rows);
    g->SetFocus();
  }
  return g;
}

// Ours and the reference alternately, once each per iteration, so that
// the machine's load falls on both alike; their medians and the ratio.
template <class Ours, class Ref>
void Alternately(benchmark::State& state, Ours ours, Ref ref, const char* Name) {
  std::vector<double> o, r;
  ours();
  ref();
  for (auto _ : state) {
    o.push_back(ours());
    r.push_back(ref());
    state.SetIterationTime(o.back());
  }
  state.counters["ours_us"] = Median(o) * 1e6;
  state.counters["ref_us"] = Median(r) * 1e6;
  state.counters[Name] = Median(o) / Median(r);
}

void BM_KeysMillionAgainstHundredRows(benchmark::State& state) {
  TVynStringGrid* large = VynGrid(1000000);
  TVynStringGrid* small = VynGrid(100);
  Alternately(
      state, [&] { return FourKeys(large, 999900, 999880); }, [&] { return FourKeys(small, 20, 10); }, "ratio");
  if (large->Row() != 1) state.SkipWithError("Ctrl+Home did not reach the first row");
}

void BM_KeysMillionAgainstPlatformGrid(benchmark::State& state) {
  TVynStringGrid* ours = VynGrid(1000000);
  TStringGrid* platform = PlatformGrid(1000000);
  Alternately(
      state, [&] { return FourKeys(ours, 999900, 999880); }, [&] { return FourKeys(platform, 999900, 999880); },
      "vs_platform");
}

}  // namespace

BENCHMARK(BM_KeysMillionAgainstHundredRows)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeysMillionAgainstPlatformGrid)->UseManualTime()->Unit(benchmark::kMicrosecond);
