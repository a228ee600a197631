// Sorting the string grid, the plain class and a class derived from it (as
// every program derives its own grid), against two references over the
// same keys, parsed before the timing: one fixed row, then N rows of a row
// number, a Chinese name from a few thousand two- to four-character names
// (many ties), an integer and a date in the locale's short format.
// - "loop": the grid's own quicksort (pivot copied aside, the two scans,
//   swaps of whole rows, ties broken by the following sort columns) over
//   vectors of the parsed keys. It makes the same cell comparisons as the
//   grid ("ref_compares" against the derived grid's "compares"), so
//   "cmp_ratio" is the grid's time per comparison against the loop's.
// - "stable": std::stable_sort of row numbers by the same keys; "ratio" is
//   the grid's time against it.
// Cases, at 10^5 and 10^6 rows:
// - QSortIndexed by name ascending, then the integer descending;
// - QSort on the name column (Full: ties go on to the integer, the date);
// - ssAnsiAlphaCase for every column (a format handler): the references
//   call the same locale-aware comparison (10^5 rows only).
// The three sides run in turns, once untimed each and then once per
// iteration; medians of processor time (ours_ms, loop_ms, stable_ms). The
// grid's sort is undone (QUnSort) outside the timing. The heap the sort
// takes is counted by bench_gridcore_memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "bench/gridcore/GridUnits.h"
#include "bench/support/CpuRatios.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

using cpuratio::Median;
using cpuratio::Seconds;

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

// A program's own grid: its own colours, nothing the sort reads.
class TProgramGrid : public TVynStringGrid {
 public:
  using TVynStringGrid::TVynStringGrid;
  void GetCellColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont) override {
    TVynStringGrid::GetCellColor(ACol, ARow, AState, ABrush, AFont);
  }
};

struct TAnsiStyle : TObject {
  void Style(TObject*, Integer, TSortStyle& s, String&, String&) { s = TSortStyle::ssAnsiAlphaCase; }
};

// The rows' keys as the references take them: texts and parsed values.
struct TKeys {
  std::vector<String> Names, IntTexts, DateTexts;
  std::vector<Integer> Ints;
  std::vector<double> Dates;
};

struct TFree {
  void operator()(TObject* o) const { o->Free(); }
};

struct TTable {
  int Rows = 0;
  TKeys Keys;
  std::unique_ptr<TVynStringGrid, TFree> Plain;
  std::unique_ptr<TProgramGrid, TFree> Derived;
};

void Fill(TVynStringGrid* g, const TKeys& k) {
  g->SetVisible(false);
  g->SetColCount(4);
  g->SetRowCount(static_cast<Integer>(k.Names.size()) + 1);
  for (std::size_t i = 0; i < k.Names.size(); ++i) {
    const auto r = static_cast<Integer>(i + 1);
    g->LoadCell(0, r, IntToStr(r));
    g->LoadCell(1, r, k.Names[i]);
    g->LoadCell(2, r, k.IntTexts[i]);
    g->LoadCell(3, r, k.DateTexts[i]);
  }
  g->InitSortXRef();
}

// One table at a time (10^6 rows of two grids are large).
TTable& Table(int Rows) {
  static TTable& t = *new TTable;  // kept past the program's end, as the grid units are
  if (t.Rows == Rows) return t;
  StartGridUnits();
  // Month first: the grid detects the dates and compares them as dates.
  FormatSettings().DateSeparator = u'/';
  FormatSettings().TimeSeparator = u':';
  FormatSettings().ShortDateFormat = u"M/d/yyyy";
  t = TTable{};
  t.Rows = Rows;
  unsigned seed = 12345;
  for (int r = 1; r <= Rows; ++r) {
    seed = seed * 1103515245u + 12345u;
    const Integer value = static_cast<Integer>((seed >> 4) % 100000);
    const TDateTime date = EncodeDate(2000 + r % 25, 1 + r % 12, 1 + r % 28);
    t.Keys.Names.push_back(Name((seed >> 8) % 6000));
    t.Keys.Ints.push_back(value);
    t.Keys.IntTexts.push_back(IntToStr(value));
    t.Keys.Dates.push_back(date);
    t.Keys.DateTexts.push_back(DateToStr(date));
  }
  t.Plain.reset(new TVynStringGrid(nullptr));
  t.Derived.reset(new TProgramGrid(nullptr));
  Fill(t.Plain.get(), t.Keys);
  Fill(t.Derived.get(), t.Keys);
  return t;
}

enum class TKind { Indexed, Name, Ansi };

// The grid's quicksort over the keys by row position (row 0 the fixed
// row, unused), with the pivot's keys copied aside as the grid copies its
// pivot row.
class TLoop {
 public:
  TLoop(const TKeys& K, TKind Kind) : kind_(Kind) {
    const std::size_t n = K.Names.size();
    order_.resize(n + 1);
    std::iota(order_.begin(), order_.end(), 0);
    names_.push_back({});
    ints_.push_back(0);
    dates_.push_back(0);
    intTexts_.push_back({});
    dateTexts_.push_back({});
    names_.insert(names_.end(), K.Names.begin(), K.Names.end());
    ints_.insert(ints_.end(), K.Ints.begin(), K.Ints.end());
    dates_.insert(dates_.end(), K.Dates.begin(), K.Dates.end());
    if (Kind == TKind::Ansi) {
      intTexts_.insert(intTexts_.end(), K.IntTexts.begin(), K.IntTexts.end());
      dateTexts_.insert(dateTexts_.end(), K.DateTexts.begin(), K.DateTexts.end());
    }
  }
  void Run() {
    compares_ = 0;
    Sort(1, static_cast<Integer>(names_.size()) - 1);
  }
  long long Compares() const { return compares_; }
  const std::vector<Integer>& Order() const { return order_; }

 private:
  static Integer Sign(double a, double b) { return a > b ? 1 : (a < b ? -1 : 0); }
  static Integer Sign(int c) { return c > 0 ? 1 : (c < 0 ? -1 : 0); }
  // Row a (kPivot: the copy) against row b, column by column.
  static constexpr Integer kPivot = -1;
  Integer Cell(int col, Integer a, Integer b) {
    ++compares_;
    switch (kind_) {
      case TKind::Ansi: {
        const auto& texts = col == 1 ? names_ : (col == 2 ? intTexts_ : dateTexts_);
        const String& pa = col == 1 ? pivotName_ : (col == 2 ? pivotIntText_ : pivotDateText_);
        return Sign(AnsiCompareStr(a == kPivot ? pa : texts[a], b == kPivot ? pa : texts[b]));
      }
      default:
        if (col == 1) return Sign((a == kPivot ? pivotName_ : names_[a]).compare(b == kPivot ? pivotName_ : names_[b]));
        if (col == 2) return Sign(a == kPivot ? pivotInt_ : ints_[a], b == kPivot ? pivotInt_ : ints_[b]);
        return Sign(a == kPivot ? pivotDate_ : dates_[a], b == kPivot ? pivotDate_ : dates_[b]);
    }
  }
  // The grid's row comparison: +1 when row a sorts after row b.
  Integer Line(Integer a, Integer b) {
    if (kind_ == TKind::Indexed) {
      Integer r = Cell(1, a, b);
      if (r != 0) return r;
      return -Cell(2, a, b);
    }
    for (int col = 1;; ++col) {
      const Integer r = Cell(col, a, b);
      if (r != 0 || col == 3) return r;
    }
  }
  void CopyPivot(Integer row) {
    pivotName_ = names_[row];
    pivotInt_ = ints_[row];
    pivotDate_ = dates_[row];
    if (kind_ == TKind::Ansi) {
      pivotIntText_ = intTexts_[row];
      pivotDateText_ = dateTexts_[row];
    }
  }
  void Swap(Integer a, Integer b) {
    std::swap(order_[a], order_[b]);
    std::swap(names_[a], names_[b]);
    std::swap(ints_[a], ints_[b]);
    std::swap(dates_[a], dates_[b]);
    if (kind_ == TKind::Ansi) {
      std::swap(intTexts_[a], intTexts_[b]);
      std::swap(dateTexts_[a], dateTexts_[b]);
    }
  }
  void Sort(Integer left, Integer right) {
    while (left < right) {
      CopyPivot((left + right) / 2);
      Integer i = left, j = right;
      do {
        while (Line(kPivot, i) == 1 && i < right) ++i;
        while (Line(j, kPivot) == 1 && left < j) --j;
        if (j >= i) {
          if (i != j && (kind_ == TKind::Indexed || Line(i, j) != 0)) Swap(i, j);
          ++i;
          --j;
        }
      } while (j >= i);
      if (j - left < right - i) {
        if (left < j) Sort(left, j);
        left = i;
      } else {
        if (i < right) Sort(i, right);
        right = j;
      }
    }
  }

  TKind kind_;
  long long compares_ = 0;
  std::vector<Integer> order_;
  std::vector<String> names_, intTexts_, dateTexts_;
  std::vector<Integer> ints_;
  std::vector<double> dates_;
  String pivotName_, pivotIntText_, pivotDateText_;
  Integer pivotInt_ = 0;
  double pivotDate_ = 0;
};

// std::stable_sort of row numbers by the same keys.
void Stable(const TKeys& K, TKind Kind) {
  std::vector<Integer> order(K.Names.size());
  std::iota(order.begin(), order.end(), 0);
  if (Kind == TKind::Ansi) {
    std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) {
      Integer r = AnsiCompareStr(K.Names[a], K.Names[b]);
      if (r == 0) r = AnsiCompareStr(K.IntTexts[a], K.IntTexts[b]);
      if (r == 0) r = AnsiCompareStr(K.DateTexts[a], K.DateTexts[b]);
      return r < 0;
    });
  } else {
    const bool indexed = Kind == TKind::Indexed;
    std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) {
      const int c = K.Names[a].compare(K.Names[b]);
      if (c != 0) return c < 0;
      if (K.Ints[a] != K.Ints[b]) return indexed ? K.Ints[a] > K.Ints[b] : K.Ints[a] < K.Ints[b];
      return !indexed && K.Dates[a] < K.Dates[b];
    });
  }
  benchmark::DoNotOptimize(order.data());
}

void SortGrid(TVynStringGrid* g, TKind Kind) {
  if (Kind == TKind::Indexed) {
    g->SortIndexes()->Clear();
    g->SortIndexes()->AddIndex(1, true);
    g->SortIndexes()->AddIndex(2, false);
    g->QSortIndexed();
  } else {
    g->Sort(1, TSortDirection::sdAscending);
  }
}

void Case(benchmark::State& state, TKind Kind, bool Derived) {
  TTable& t = Table(static_cast<int>(state.range(0)));
  TVynStringGrid* g = Derived ? static_cast<TVynStringGrid*>(t.Derived.get()) : t.Plain.get();
  g->SortSettings()->SetFull(true);
  g->SortSettings()->SetAutoFormat(true);
  static TAnsiStyle ansi;
  g->OnGetFormat = {};
  if (Kind == TKind::Ansi) g->OnGetFormat = TGridFormatEvent(&ansi, &TAnsiStyle::Style);
  std::vector<double> o, l, s;
  long long loopCompares = 0;
  const auto ours = [&] {
    const double sec = Seconds([&] { SortGrid(g, Kind); });
    g->QUnSort();
    return sec;
  };
  const auto loop = [&] {
    TLoop run(t.Keys, Kind);  // its key vectors are made outside the timing
    const double sec = Seconds([&] { run.Run(); });
    loopCompares = run.Compares();
    benchmark::DoNotOptimize(run.Order().data());
    return sec;
  };
  const auto stable = [&] { return Seconds([&] { Stable(t.Keys, Kind); }); };
  ours();
  loop();
  stable();
  for (auto _ : state) {
    o.push_back(ours());
    l.push_back(loop());
    s.push_back(stable());
    state.SetIterationTime(o.back());
  }
  state.counters["ours_ms"] = Median(o) * 1e3;
  state.counters["loop_ms"] = Median(l) * 1e3;
  state.counters["stable_ms"] = Median(s) * 1e3;
  state.counters["cmp_ratio"] = Median(o) / Median(l);
  state.counters["ratio"] = Median(o) / Median(s);
  state.counters["ref_compares"] = static_cast<double>(loopCompares);
  if (Derived) {
    GridStateOf(*t.Derived).Compares = 0;
    SortGrid(g, Kind);
    state.counters["compares"] = GridStateOf(*t.Derived).Compares;
    g->QUnSort();
  }
  g->OnGetFormat = {};
}

void BM_SortIndexedPlain(benchmark::State& s) { Case(s, TKind::Indexed, false); }
void BM_SortIndexedDerived(benchmark::State& s) { Case(s, TKind::Indexed, true); }
void BM_SortNamePlain(benchmark::State& s) { Case(s, TKind::Name, false); }
void BM_SortNameDerived(benchmark::State& s) { Case(s, TKind::Name, true); }
void BM_SortAnsiDerived(benchmark::State& s) { Case(s, TKind::Ansi, true); }

}  // namespace

BENCHMARK(BM_SortIndexedPlain)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortIndexedDerived)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortNamePlain)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortNameDerived)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAnsiDerived)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortIndexedPlain)->Arg(1000000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortIndexedDerived)->Arg(1000000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortNamePlain)->Arg(1000000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortNameDerived)->Arg(1000000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
