// Sorting the string grid against std::stable_sort of row numbers by the
// same keys, extracted into vectors before timing: one fixed row, then N
// rows of a row number, a Chinese name from a few thousand two- to
// four-character names (many ties), an integer and a date in the locale's
// short format.
// - QSortIndexed by name ascending, then integer descending (Full,
//   automatic style) against the keys (name by code units, integer);
// - QSort on the name column (Full: ties go on to the integer) likewise;
// - ssAnsiAlphaCase on the names against stable_sort calling the same
//   locale-aware comparison.
// Each prints "ratio" (processor time) and "heap_ratio": the peak heap the
// sort adds against the reference's key vectors, and the sort's own
// "compares" (cell comparisons) and "swaps".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "bench/gridcore/GridUnits.h"
#include "bench/support/CpuRatios.h"
#define HEAPCOUNT_COUNTERS_ONLY
#include "bench/support/HeapCount.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"

using cpuratio::Record;
using cpuratio::ThreadCpu;

namespace {

const char16_t kFamily[] = u"王李張劉陳楊黃趙吳周徐孫馬朱胡郭何林羅高";
const char16_t kGiven[] = u"志明俊傑美玲淑芬家豪怡君雅婷宗翰建宏冠宇承恩詩涵子晴";

String Name(unsigned Seed) {
  // 20 family characters x (24 + 24^2 + 24^3 / 8) given names: a few
  // thousand distinct names drawn with many repeats.
  String s(1, kFamily[Seed % 20]);
  Seed /= 20;
  const unsigned len = 1 + Seed % 3;
  Seed /= 3;
  for (unsigned i = 0; i < len; ++i) {
    s += kGiven[Seed % 6];
    Seed /= 6;
  }
  return s;
}

struct TAnsiStyle : TObject {
  void Style(TObject*, Integer, TSortStyle& s, String&, String&) { s = TSortStyle::ssAnsiAlphaCase; }
};

struct Data {
  std::vector<String> Names;
  std::vector<Integer> Ints;
  TVynStringGrid* Grid = nullptr;
};

Data& Table(int rows) {
  static std::map<int, Data> tables;
  Data& d = tables[rows];
  if (d.Grid) return d;
  StartGridUnits();
  d.Grid = new TVynGridStateProbe(nullptr);
  TVynStringGrid* g = d.Grid;
  g->SetVisible(false);
  g->SetColCount(4);
  g->SetRowCount(rows + 1);
  unsigned seed = 12345;
  for (int r = 1; r <= rows; ++r) {
    seed = seed * 1103515245u + 12345u;
    const String name = Name((seed >> 8) % 6000);
    const Integer value = static_cast<Integer>((seed >> 4) % 100000);
    g->LoadCell(0, r, IntToStr(r));
    g->LoadCell(1, r, name);
    g->LoadCell(2, r, IntToStr(value));
    g->LoadCell(3, r, DateToStr(EncodeDate(2000 + r % 25, 1 + r % 12, 1 + r % 28)));
    d.Names.push_back(name);
    d.Ints.push_back(value);
  }
  g->InitSortXRef();
  return d;
}

void Reference(benchmark::State& state, const char* Key, bool Descending) {
  Data& d = Table(static_cast<int>(state.range(0)));
  double cpu = 0, heap = 0;
  for (auto _ : state) {
    heapcount::PeakGrowth peak;
    const double t0 = ThreadCpu();
    // The key vectors are the reference's memory: they are made here too.
    std::vector<String> names = d.Names;
    std::vector<Integer> ints = d.Ints;
    std::vector<Integer> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) {
      if (names[a] != names[b]) return names[a] < names[b];
      return Descending ? ints[a] > ints[b] : ints[a] < ints[b];
    });
    cpu += ThreadCpu() - t0;
    heap = peak.Bytes();
    benchmark::DoNotOptimize(order.data());
  }
  Record(state, Key, cpu);
  cpuratio::PerIteration()[std::string(Key) + "/heap"] = heap;
  state.counters["heap_MB"] = heap / 1e6;
}

void Ours(benchmark::State& state, const char* Key, const char* Ref, bool Indexed, bool Ansi) {
  Data& d = Table(static_cast<int>(state.range(0)));
  TVynStringGrid* g = d.Grid;
  g->SortSettings()->SetFull(true);
  g->SortSettings()->SetAutoFormat(!Ansi);
  g->OnGetFormat = {};
  static TAnsiStyle ansi;
  if (Ansi) g->OnGetFormat = TGridFormatEvent(&ansi, &TAnsiStyle::Style);
  double cpu = 0, heap = 0;
  for (auto _ : state) {
    GridState(g)->Compares = 0;
    GridState(g)->Swaps = 0;
    heapcount::PeakGrowth peak;
    const double t0 = ThreadCpu();
    if (Indexed) {
      g->SortIndexes()->Clear();
      g->SortIndexes()->AddIndex(1, true);
      g->SortIndexes()->AddIndex(2, false);
      g->QSortIndexed();
    } else {
      g->Sort(1, TSortDirection::sdAscending);
    }
    cpu += ThreadCpu() - t0;
    heap = peak.Bytes();
    state.counters["compares"] = GridState(g)->Compares;
    state.counters["swaps"] = GridState(g)->Swaps;
    g->QUnSort();
  }
  g->OnGetFormat = {};
  Record(state, Key, cpu, Ref);
  const auto ref = cpuratio::PerIteration().find(std::string(Ref) + "/heap");
  state.counters["heap_MB"] = heap / 1e6;
  if (ref != cpuratio::PerIteration().end() && ref->second > 0) state.counters["heap_ratio"] = heap / ref->second;
}

void BM_SortReferenceIndexed(benchmark::State& s) { Reference(s, "ref-indexed", true); }
void BM_SortQSortIndexed(benchmark::State& s) { Ours(s, "qsortindexed", "ref-indexed", true, false); }
void BM_SortReferenceName(benchmark::State& s) { Reference(s, "ref-name", false); }
void BM_SortQSortName(benchmark::State& s) { Ours(s, "qsort-name", "ref-name", false, false); }

void BM_SortReferenceAnsi(benchmark::State& state) {
  Data& d = Table(static_cast<int>(state.range(0)));
  double cpu = 0;
  for (auto _ : state) {
    const double t0 = ThreadCpu();
    std::vector<String> names = d.Names;
    std::vector<Integer> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](Integer a, Integer b) { return AnsiCompareStr(names[a], names[b]) < 0; });
    cpu += ThreadCpu() - t0;
    benchmark::DoNotOptimize(order.data());
  }
  Record(state, "ref-ansi", cpu);
}
void BM_SortQSortAnsi(benchmark::State& s) { Ours(s, "qsort-ansi", "ref-ansi", false, true); }

}  // namespace

BENCHMARK(BM_SortReferenceIndexed)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortQSortIndexed)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortReferenceName)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortQSortName)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortReferenceAnsi)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortQSortAnsi)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
