// The grid rendering library's text routines and integer list against plain
// references measured in the same run. Every benchmark times ours and the
// reference alternately and reports their medians (ours_ms, ref_ms) and
// ratio = ours / reference, in processor time. The cases with memory
// figures are built again into bench_gridlib_render_memory, which counts
// the heap and gives no times (bench/support/HeapTwin.h); this program links
// no counting allocator. Results are recorded in bench/README.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/HeapCount.h"
#include "bench/support/HeapTwin.h"
#include "gridlib/render/QyrHTMLE.h"
#include "gridlib/render/VynObj.h"
#include "gridlib/render/VynUtil.h"
#include "platform/core/SysUtils.h"

using heapcount::allocations;
using heapcount::liveBytes;
using heapcount::peakBytes;

namespace {

using cpuratio::CompareAlternately;
using cpuratio::Median;
using cpuratio::Seconds;
using heaptwin::AlternatelyOrCounted;

unsigned Next(unsigned& seed) {
  seed = seed * 1103515245u + 12345u;
  return seed >> 8;
}

// ---- Data ----

// Cell values: words, numbers and dates in equal parts.
std::vector<String> CellValues(std::size_t n) {
  static const char16_t* words[] = {u"Name", u"客戶", u"abc", u"Tel", u"xyz", u"Addr", u"台北市", u"ab"};
  std::vector<String> v;
  v.reserve(n);
  unsigned seed = 3;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned r = Next(seed);
    switch (i % 3) {
      case 0: v.push_back(String(words[r % 8]) + IntToStr(r % 1000)); break;
      case 1: v.push_back(r % 2 ? IntToStr(r % 100000) : IntToStr(r % 9000) + u"." + IntToStr(r % 100)); break;
      default: v.push_back(IntToStr(1990 + r % 30) + u"/" + IntToStr(1 + r % 12) + u"/" + IntToStr(1 + r % 28));
    }
  }
  return v;
}

const std::vector<String>& Values(std::size_t n) {
  static std::vector<String> v1e5 = CellValues(100000), v1e6 = CellValues(1000000);
  return n == 100000 ? v1e5 : v1e6;
}

Char AsciiUpper(Char c) { return c >= u'a' && c <= u'z' ? Char(c - 32) : c; }

// The reference filter: a hand-written case-insensitive substring test.
bool ContainsFolded(StringView hay, StringView upperNeedle) {
  if (upperNeedle.size() > hay.size()) return false;
  for (std::size_t i = 0; i + upperNeedle.size() <= hay.size(); ++i) {
    std::size_t k = 0;
    while (k < upperNeedle.size() && AsciiUpper(hay[i + k]) == upperNeedle[k]) ++k;
    if (k == upperNeedle.size()) return true;
  }
  return false;
}

// ---- MatchCondition ----

struct FilterCase {
  const char16_t* condition;
  const char16_t* needle;  // the reference's substring
};
const FilterCase kFilters[] = {
    {u"name123", u"NAME123"},
    {u"*x*", u"X"},
    {u">1000", u"1000"},
    {u"(>100&<5000)|*ab*", u"AB"},
};

void BM_MatchCondition(benchmark::State& state) {
  const FilterCase& f = kFilters[state.range(0)];
  const auto& values = Values(static_cast<std::size_t>(state.range(1)));
  long long hits = 0;
  CompareAlternately(
      state, [&] { for (const String& v : values) hits += MatchCondition(f.condition, v, false); },
      [&] { for (const String& v : values) hits += ContainsFolded(v, f.needle); });
  benchmark::DoNotOptimize(hits);
  state.SetLabel(StringToUtf8(f.condition));
}

// "*a" eight times, then "*b", against a value of only "a"s: no match, and
// time that grows with the size, not exponentially.
void BM_PathologicalWildcard(benchmark::State& state) {
  String pattern;
  for (int i = 0; i < 8; ++i) pattern += u"*a";
  pattern += u"*b";
  const String value(static_cast<std::size_t>(state.range(0)), u'a');
  std::vector<double> t;
  for (auto _ : state) {
    t.push_back(Seconds([&] { benchmark::DoNotOptimize(MatchCondition(pattern, value, true)); }));
    state.SetIterationTime(t.back());
  }
  state.counters["ours_us"] = Median(t) * 1e6;
}

// ---- Classifiers ----

std::vector<String> ShortTexts() {
  static const char16_t* samples[] = {u"123", u"-1,234.5", u"(12.50)", u"1e-5", u"客戶名稱", u"abc", u"<B>x</B>",
                                      u"=A1+2", u"NT$ 99", u"２０１２", u"2012/3/4", u"1.2.3"};
  std::vector<String> v;
  v.reserve(1000000);
  for (std::size_t i = 0; i < 1000000; ++i) v.push_back(samples[i % 12]);
  return v;
}

// The reference reads every character once.
long long ReadEveryCharacter(const std::vector<String>& texts) {
  long long sum = 0;
  for (const String& s : texts)
    for (Char c : s) sum += c;
  return sum;
}

template <class F>
void Classify(benchmark::State& state, F classify, bool countAllocations) {
  static const std::vector<String> texts = ShortTexts();
  long long sum = 0;
  std::size_t made = 0;
  AlternatelyOrCounted(
      state,
      [&] {
        const std::size_t before = allocations;
        for (const String& s : texts) sum += classify(s);
        made = allocations - before;
      },
      [&] { sum += ReadEveryCharacter(texts); });
  benchmark::DoNotOptimize(sum);
  if (heapcount::kCounting && countAllocations) state.counters["allocations"] = static_cast<double>(made);
}
void BM_CellTextKind(benchmark::State& state) {
  Classify(state, [](const String& s) { return CellTextKind(s, true); }, true);
}
void BM_NumberTextKind(benchmark::State& state) {
  Classify(state, [](const String& s) { return NumberTextKind(s); }, true);
}
void BM_NormalizeNumberText(benchmark::State& state) {
  Classify(state, [](const String& s) { return NormalizeNumberText(s).size(); }, false);
}
BENCHMARK(BM_CellTextKind)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NumberTextKind)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- Text transforms ----

// A cell of about 50 characters with one of each thing the transforms look
// for: a line break, a tag pair, a hash tag, an ampersand, an accented
// letter and a quote.
const String kCell = u"客戶名稱：Ferrowick Trading <B>台北市</B> & Café \"7\"\r\n<#12> 信義路五段7號";

String Encoded(const String& s) { return EncodeLineBreaks(s); }

struct Transform {
  const char* name;
  String (*run)(const String&);
  String (*prepare)(const String&);  // the transform's usual input from a plain cell
};
String Same(const String& s) { return s; }
const Transform kTransforms[] = {
    {"EncodeLineBreaks", [](const String& s) { return EncodeLineBreaks(s); }, Same},
    {"DecodeLineBreaks", [](const String& s) { return DecodeLineBreaks(s, true); }, Encoded},
    {"EncodeMarkupEntities", [](const String& s) { return EncodeMarkupEntities(s); }, Same},
    {"DecodeMarkupEntities", [](const String& s) { return DecodeMarkupEntities(s); },
     [](const String& s) { return EncodeMarkupEntities(s); }},
    {"StripMarkupTags", [](const String& s) { return StripMarkupTags(s); }, Same},
    {"UnwrapHashTags", [](const String& s) { return UnwrapHashTags(s); }, Same},
    {"EncodeUnicodeText", [](const String& s) { return EncodeUnicodeText(s); }, Same},
};

// range(0): the transform; range(1): 0 for 10^5 cells, 1 for one 10 MB text.
void BM_Transform(benchmark::State& state) {
  const Transform& t = kTransforms[state.range(0)];
  std::vector<String> inputs;
  if (state.range(1) == 0) {
    inputs.assign(100000, t.prepare(kCell));
  } else {
    String big;
    while (big.size() * sizeof(Char) < 10u << 20) big += kCell;
    inputs.push_back(t.prepare(big));
  }
  std::size_t chars = 0, largest = 0;
  for (const String& s : inputs) {
    chars += s.size();
    largest = std::max(largest, s.size() * sizeof(Char));
  }
  std::size_t peak = 0, out = 0;
  AlternatelyOrCounted(
      state,
      [&] {
        const std::size_t base = liveBytes;
        peakBytes = base;
        for (const String& s : inputs) out += t.run(s).size();
        peak = peakBytes - base;
      },
      [&] {
        for (const String& s : inputs) out += String(s).size();
      });
  benchmark::DoNotOptimize(out);
  if (!heapcount::kHeapProgram)
    state.counters["ns_per_char"] = state.counters["ours_ms"] * 1e6 / static_cast<double>(chars);
  // Results are dropped one by one, so the peak is that of one input.
  if (heapcount::kCounting)
    state.counters["peak_over_input"] = static_cast<double>(peak) / static_cast<double>(largest);
  state.SetLabel(std::string(t.name) + (state.range(1) == 0 ? " 1e5 cells" : " 10 MB"));
}
BENCHMARK(BM_Transform)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// ---- The clipboard document ----

// range(0): megabytes of fragment (UTF-16); range(1): 0 ASCII, 1 Chinese.
void BM_MakeClipboardHTML(benchmark::State& state) {
  const String unit = state.range(1) == 0 ? String(u"<td>Name 123</td>") : String(u"<td>客戶名稱台北市</td>");
  String fragment;
  while (fragment.size() * sizeof(Char) < static_cast<std::size_t>(state.range(0)) << 20) fragment += unit;
  std::size_t out = 0;
  CompareAlternately(
      state,
      [&] {
        String doc = fragment;
        MakeClipboardHTML(doc);
        out += doc.size();
      },
      [&] { out += StringToUtf8(fragment).size(); });
  benchmark::DoNotOptimize(out);
  state.SetLabel(state.range(1) == 0 ? "ASCII" : "Chinese");
}

// ---- TIntList ----

// 10^6 Add calls, 10^6 item writes with no handler, then a sort.
void BM_IntList(benchmark::State& state) {
  constexpr Integer n = 1000000;
  std::vector<Integer> values(n);
  unsigned seed = 9;
  for (Integer& v : values) v = static_cast<Integer>(Next(seed));
  std::size_t ourBytes = 0, refBytes = 0;
  long long sum = 0;
  AlternatelyOrCounted(
      state,
      [&] {
        const std::size_t before = liveBytes;
        auto* list = new TIntList(0, 0);
        for (Integer v : values) list->Add(v);
        for (Integer i = 0; i < n; ++i) list->SetItems(i, values[n - 1 - i]);
        ourBytes = liveBytes - before;
        list->Sort([](Integer a, Integer b) { return a < b ? -1 : a > b ? 1 : 0; });
        sum += list->Items(n / 2);
        list->Free();
      },
      [&] {
        const std::size_t before = liveBytes;
        auto* v = new std::vector<std::int32_t>;
        for (Integer x : values) v->push_back(x);
        for (Integer i = 0; i < n; ++i) (*v)[i] = values[n - 1 - i];
        refBytes = liveBytes - before;
        std::sort(v->begin(), v->end());
        sum += (*v)[n / 2];
        delete v;
      });
  benchmark::DoNotOptimize(sum);
  if (heapcount::kCounting)
    state.counters["memory_ratio"] = static_cast<double>(ourBytes) / static_cast<double>(refBytes);
}
BENCHMARK(BM_IntList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The cases without a memory figure: not in bench_gridlib_render_memory.
const bool kTimedOnly = heaptwin::TimedOnly([] {
  benchmark::RegisterBenchmark("BM_MatchCondition", BM_MatchCondition)
      ->ArgsProduct({{0, 1, 2, 3}, {100000, 1000000}})
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
  benchmark::RegisterBenchmark("BM_PathologicalWildcard", BM_PathologicalWildcard)
      ->Arg(1000)
      ->Arg(10000)
      ->Arg(100000)
      ->UseManualTime()
      ->Iterations(5);
  benchmark::RegisterBenchmark("BM_NormalizeNumberText", BM_NormalizeNumberText)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
  benchmark::RegisterBenchmark("BM_MakeClipboardHTML", BM_MakeClipboardHTML)
      ->ArgsProduct({{1, 20}, {0, 1}})
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
});

}  // namespace
