// Property lookup by name through a deep hierarchy, and bulk work on a large
// two-dimensional variant array, each in turns with a plain reference
// (processor time, CompareAlternately: "ratio").
#include <benchmark/benchmark.h>

#include <unordered_map>

#include "bench/support/CpuRatios.h"
#include "platform/core/TypInfo.h"

namespace {
constexpr int kDepth = 8;
constexpr int kPropsPerClass = 50;

String PropName(int level, int i) {
  // Names of varied length, as real property names are.
  static const char16_t* stems[] = {u"Caption", u"Tag", u"OnClick", u"BorderStyle", u"DataField",
                                    u"Font", u"ParentShowHint", u"TitleFont"};
  String s = stems[(level + i) % 8];
  s += u"L";
  s += Char(u'0' + level);
  s += u"P";
  s += Char(u'0' + i / 10);
  s += Char(u'0' + i % 10);
  return s;
}

template <class T, int Level>
void PublishLevel(TClassInfo& ci) {
  TClassBuilder<T> b(ci);
  for (int i = 0; i < kPropsPerClass; ++i) b.Property(PropName(Level, i).c_str(), &T::F);
}

class TL0 : public TObject {
  DECLARE_CLASS(TL0, TObject)
 public:
  Integer F = 0;
};
#define BENCH_LEVEL(N, P)             \
  class TL##N : public TL##P {        \
    DECLARE_CLASS(TL##N, TL##P)       \
  };
BENCH_LEVEL(1, 0)
BENCH_LEVEL(2, 1)
BENCH_LEVEL(3, 2)
BENCH_LEVEL(4, 3)
BENCH_LEVEL(5, 4)
BENCH_LEVEL(6, 5)
BENCH_LEVEL(7, 6)
}  // namespace

IMPLEMENT_CLASS_WITH(TL0, TObject, (PublishLevel<TL0, 0>))
IMPLEMENT_CLASS_WITH(TL1, TL0, (PublishLevel<TL1, 1>))
IMPLEMENT_CLASS_WITH(TL2, TL1, (PublishLevel<TL2, 2>))
IMPLEMENT_CLASS_WITH(TL3, TL2, (PublishLevel<TL3, 3>))
IMPLEMENT_CLASS_WITH(TL4, TL3, (PublishLevel<TL4, 4>))
IMPLEMENT_CLASS_WITH(TL5, TL4, (PublishLevel<TL5, 5>))
IMPLEMENT_CLASS_WITH(TL6, TL5, (PublishLevel<TL6, 6>))
IMPLEMENT_CLASS_WITH(TL7, TL6, (PublishLevel<TL7, 7>))

namespace {
// Queries in mixed case spread over every level.
std::vector<String> Queries() {
  std::vector<String> q;
  for (int level = 0; level < kDepth; ++level)
    for (int i = 0; i < kPropsPerClass; i += 7) {
      String s = PropName(level, i);
      for (std::size_t k = 0; k < s.size(); k += 2)
        if (s[k] >= u'A' && s[k] <= u'Z') s[k] = Char(s[k] + 32);
      q.push_back(s);
    }
  return q;
}

String FoldUpper(StringView s) {
  String r(s);
  for (Char& c : r)
    if (c >= u'a' && c <= u'z') c = Char(c - 32);
  return r;
}

// Queries per timed round of a side: one pass takes microseconds.
constexpr int kPasses = 1000;

// The reference: an unordered map keyed by upper-cased names, the query
// folded per look-up.
void BM_PropLookup_Rtti(benchmark::State& state) {
  TClass c = TL7::StaticClass();
  auto q = Queries();
  (void)GetPropInfo(c, q[0]);  // publish outside the timing
  std::unordered_map<String, PPropInfo> map;
  for (PPropInfo p : GetPropList(c)) map.emplace(FoldUpper(p->Name), p);
  cpuratio::CompareAlternately(
      state,
      [&] {
        for (int k = 0; k < kPasses; ++k)
          for (const String& name : q) benchmark::DoNotOptimize(GetPropInfo(c, name));
      },
      [&] {
        for (int k = 0; k < kPasses; ++k)
          for (const String& name : q) {
            auto it = map.find(FoldUpper(name));
            benchmark::DoNotOptimize(it == map.end() ? nullptr : it->second);
          }
      });
  state.SetItemsProcessed(state.iterations() * kPasses * static_cast<Int64>(q.size()));
}
BENCHMARK(BM_PropLookup_Rtti)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

constexpr int kRows = 10000, kCols = 33;

Variant CellValue(int i, int j) { return (j % 3 == 0) ? Variant(u"row") : Variant(i * kCols + j); }

// The reference: a flat vector of variants with the same layout, no bounds
// checks.
void BM_VarArray_FillRead(benchmark::State& state) {
  cpuratio::CompareAlternately(
      state,
      [] {
        Variant a = VarArrayCreate({1, kRows, 1, kCols}, varVariant);
        for (int i = 1; i <= kRows; ++i)
          for (int j = 1; j <= kCols; ++j) a.PutElement(i, j, CellValue(i, j));
        Int64 sum = 0;
        for (int i = 1; i <= kRows; ++i)
          for (int j = 1; j <= kCols; ++j) sum += VarType(a.GetElement(i, j));
        benchmark::DoNotOptimize(sum);
      },
      [] {
        std::vector<Variant> a(static_cast<std::size_t>(kRows) * kCols);
        for (int i = 1; i <= kRows; ++i)
          for (int j = 1; j <= kCols; ++j) a[std::size_t(j - 1) * kRows + std::size_t(i - 1)] = CellValue(i, j);
        Int64 sum = 0;
        for (int i = 1; i <= kRows; ++i)
          for (int j = 1; j <= kCols; ++j) {
            Variant v = a[std::size_t(j - 1) * kRows + std::size_t(i - 1)];
            sum += VarType(v);
          }
        benchmark::DoNotOptimize(sum);
      });
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_VarArray_FillRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
}  // namespace
