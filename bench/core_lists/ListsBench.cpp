// TStringList against the standard containers on the same data: 10^5 and
// 10^6 short lines (sorted inserts and look-ups by scan at smaller sizes,
// since both sides are quadratic or linear per call there).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"

// Live heap bytes (small blocks and mapped large ones), for the memory
// comparison; the benchmarks run on one thread.
static long long LiveBytes() {
  // uordblks counts bytes in use in the heap arenas; hblkhd counts bytes in blocks mapped with
  // mmap.
  struct mallinfo2 mi = mallinfo2();
  return static_cast<long long>(mi.uordblks + mi.hblkhd);
}

namespace {
// Short lines: a word and a number, 6 to 12 characters, shuffled.
std::vector<String> MakeLines(std::size_t n) {
  static const char16_t* words[] = {u"ab", u"Cust", u"id", u"客戶", u"Name", u"x", u"Tel", u"zz"};
  std::vector<String> v;
  v.reserve(n);
  unsigned seed = 7;
  for (std::size_t i = 0; i < n; ++i) {
    // A fixed-seed linear congruential step, so every run and both sides get the same lines. The
    // number is below 4n (under 400,000 for n = 100,000), so duplicates can occur.
    seed = seed * 1103515245u + 12345u;
    String s = words[(seed >> 16) % 8];
    s += Utf8ToString(std::to_string((seed >> 8) % (n * 4)));
    v.push_back(s);
  }
  return v;
}

const std::vector<String>& Lines(std::size_t n) {
  // One vector per size, kept for the process. References returned earlier stay valid when later
  // sizes are added, because unordered_map does not move its elements.
  static std::unordered_map<std::size_t, std::vector<String>> cache;
  auto& v = cache[n];
  if (v.empty()) v = MakeLines(n);
  return v;
}

// Ordinal: character codes, case-sensitive. Collated: the default list
// (locale collation ignoring case).
void Configure(TStringList& l, bool collated) {
  // Collated lists use the locale and ignore case; ordinal lists compare case-sensitively.
  // dupAccept keeps the repeated lines, so sorted lists hold as many lines as the vectors.
  l.SetUseLocale(collated);
  l.SetCaseSensitive(!collated);
  l.SetDuplicates(TDuplicates::dupAccept);
}

// glibc's adaptive mmap and trim thresholds make repeated growth of
// multi-megabyte arrays fault pages in on some sizes and not on others;
// fixed thresholds keep both sides on the same footing.
const bool kStableMalloc = [] {
  // Runs during static initialisation, before any benchmark. Blocks under 256 MB come from the
  // heap rather than mmap, and memory is trimmed back only past 512 MB.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  return true;
}();

// ---- Add ----
void BM_Add_TStringList(benchmark::State& st) {
  const auto& lines = Lines(st.range(0));
  for (auto _ : st) {
    TStringList l;
    for (const String& s : lines) l.Add(s);
    benchmark::DoNotOptimize(l.Count());
  }
}
void BM_Add_Vector(benchmark::State& st) {
  const auto& lines = Lines(st.range(0));
  for (auto _ : st) {
    std::vector<String> v;
    for (const String& s : lines) v.push_back(s);
    benchmark::DoNotOptimize(v.size());
  }
}

// ---- memory ----
void BM_Memory_TStringList(benchmark::State& st) {
  const auto& lines = Lines(st.range(0));
  long long bytes = 0;
  for (auto _ : st) {
    // Measures the change in live heap across filling the list, so the copied strings are counted
    // too. The counter keeps the last iteration's value.
    long long before = LiveBytes();
    auto* l = new TStringList;
    for (const String& s : lines) l->Add(s);
    bytes = LiveBytes() - before;
    delete l;
  }
  st.counters["bytes_per_line"] = double(bytes) / double(lines.size());
}
void BM_Memory_Vector(benchmark::State& st) {
  const auto& lines = Lines(st.range(0));
  long long bytes = 0;
  for (auto _ : st) {
    long long before = LiveBytes();
    auto* v = new std::vector<String>;
    for (const String& s : lines) v->push_back(s);
    bytes = LiveBytes() - before;
    delete v;
  }
  st.counters["bytes_per_line"] = double(bytes) / double(lines.size());
}

// ---- sorted insert (ordinal) ----
void BM_SortedInsert_TStringList(benchmark::State& st) {
  const auto& lines = Lines(st.range(0));
  for (auto _ : st) {
    TStringList l;
    Configure(l, false);
    // Sorting is switched on before any Add, so each Add inserts in order. The vector side does
    // the same with lower_bound plus insert, whose moves grow quadratically; this is why these
    // sizes are ten times smaller.
    l.SetSorted(true);
    for (const String& s : lines) l.Add(s);
    benchmark::DoNotOptimize(l.Count());
  }
}
void BM_SortedInsert_Vector(benchmark::State& st) {
  const auto& lines = Lines(st.range(0));
  for (auto _ : st) {
    std::vector<String> v;
    for (const String& s : lines) v.insert(std::lower_bound(v.begin(), v.end(), s), s);
    benchmark::DoNotOptimize(v.size());
  }
}

// ---- sort ----
void BM_Sort_TStringList(benchmark::State& st) {
  const auto& lines = Lines(st.range(0));
  bool collated = st.range(1) != 0;
  for (auto _ : st) {
    // Building the list is excluded from the timing, so only Sort is measured.
    st.PauseTiming();
    TStringList l;
    Configure(l, collated);
    for (const String& s : lines) l.Add(s);
    st.ResumeTiming();
    l.Sort();
    benchmark::DoNotOptimize(l.Count());
  }
}
void BM_Sort_Vector(benchmark::State& st) {
  const auto& lines = Lines(st.range(0));
  bool collated = st.range(1) != 0;
  for (auto _ : st) {
    st.PauseTiming();
    std::vector<String> v(lines);
    st.ResumeTiming();
    // The collated case sorts with AnsiCompareText, the same comparison used in BM_Find_Vector and
    // BM_IndexOfScan_Vector.
    if (collated)
      std::sort(v.begin(), v.end(), [](const String& a, const String& b) { return AnsiCompareText(a, b) < 0; });
    else
      std::sort(v.begin(), v.end());
    benchmark::DoNotOptimize(v.size());
  }
}

// ---- IndexOf ----
// First look-up after a change: a scan (an absent line and a late one).
void BM_IndexOfScan_TStringList(benchmark::State& st) {
  const auto& lines = Lines(st.range(0));
  bool collated = st.range(1) != 0;
  TStringList l;
  Configure(l, collated);
  for (const String& s : lines) l.Add(s);
  // The third-from-last line in insertion order, so a forward scan passes almost every line;
  // "absent" makes the scan pass all of them.
  String late = lines[lines.size() - 3];
  for (auto _ : st) {
    l.Exchange(0, 0);  // a change: look-ups start over with scans
    benchmark::DoNotOptimize(l.IndexOf(u"absent"));
    l.Exchange(0, 0);
    benchmark::DoNotOptimize(l.IndexOf(late));
  }
}
void BM_IndexOfScan_Vector(benchmark::State& st) {
  const auto& lines = Lines(st.range(0));
  bool collated = st.range(1) != 0;
  std::vector<String> v(lines);
  String late = lines[lines.size() - 3];
  String absent = u"absent";
  for (auto _ : st) {
    if (collated) {
      for (const String* key : {&absent, &late})
        benchmark::DoNotOptimize(std::find_if(v.begin(), v.end(), [&](const String& s) { return AnsiCompareText(s, *key) == 0; }));
    } else {
      benchmark::DoNotOptimize(std::find(v.begin(), v.end(), absent));
      benchmark::DoNotOptimize(std::find(v.begin(), v.end(), late));
    }
  }
}
// Repeated look-ups of a list that does not change.
void BM_IndexOfRepeat_TStringList(benchmark::State& st) {
  const auto& lines = Lines(st.range(0));
  bool collated = st.range(1) != 0;
  TStringList l;
  Configure(l, collated);
  for (const String& s : lines) l.Add(s);
  for (int k = 0; k < 40; ++k) l.IndexOf(u"warm-up");  // enough scans to index the list
  std::size_t i = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(l.IndexOf(lines[i]));
    // 7919 shares no factor with 1,000, 100,000 or 1,000,000, so the index visits every line in a
    // scattered order before any repeat.
    i = (i + 7919) % lines.size();
  }
}
void BM_IndexOfRepeat_UnorderedMap(benchmark::State& st) {
  const auto& lines = Lines(st.range(0));
  std::unordered_map<String, Integer> m;
  // emplace ignores later duplicates, so each line maps to its first index.
  for (std::size_t k = 0; k < lines.size(); ++k) m.emplace(lines[k], static_cast<Integer>(k));
  std::size_t i = 0;
  for (auto _ : st) {
    auto it = m.find(lines[i]);
    benchmark::DoNotOptimize(it == m.end() ? -1 : it->second);
    i = (i + 7919) % lines.size();
  }
}

// ---- sorted Find (binary search) ----
void BM_Find_TStringList(benchmark::State& st) {
  const auto& lines = Lines(st.range(0));
  bool collated = st.range(1) != 0;
  TStringList l;
  Configure(l, collated);
  for (const String& s : lines) l.Add(s);
  // Sorting comes before SetSorted, so Find's binary search runs over lines ordered by the
  // comparison that Configure chose.
  l.Sort();
  l.SetSorted(true);
  std::size_t i = 0;
  for (auto _ : st) {
    Integer at;
    benchmark::DoNotOptimize(l.Find(lines[i], at));
    i = (i + 7919) % lines.size();
  }
}
void BM_Find_Vector(benchmark::State& st) {
  const auto& lines = Lines(st.range(0));
  bool collated = st.range(1) != 0;
  std::vector<String> v(lines);
  auto less = [](const String& a, const String& b) { return AnsiCompareText(a, b) < 0; };
  // Sorted with the same ordering that binary_search uses below; it needs this to give correct
  // answers.
  if (collated) std::sort(v.begin(), v.end(), less);
  else std::sort(v.begin(), v.end());
  std::size_t i = 0;
  for (auto _ : st) {
    if (collated) benchmark::DoNotOptimize(std::binary_search(v.begin(), v.end(), lines[i], less));
    else benchmark::DoNotOptimize(std::binary_search(v.begin(), v.end(), lines[i]));
    i = (i + 7919) % lines.size();
  }
}

// ---- Values (name=value look-ups) ----
std::vector<String> NameValueLines(std::size_t n) {
  std::vector<String> v;
  // Lines read Key0=v0, Key1=v1 and so on.
  for (std::size_t i = 0; i < n; ++i) v.push_back(u"Key" + Utf8ToString(std::to_string(i)) + u"=v" + Utf8ToString(std::to_string(i)));
  return v;
}
void BM_Values_TStringList(benchmark::State& st) {
  auto lines = NameValueLines(st.range(0));
  bool collated = st.range(1) != 0;
  TStringList l;
  // Only the locale is set; case sensitivity stays at the list's default. The look-ups below ask
  // for "KEY…" while the names are "Key…".
  l.SetUseLocale(collated);
  for (const String& s : lines) l.Add(s);
  for (int k = 0; k < 40; ++k) l.Values(u"warm-up");  // enough scans to index the names
  std::size_t i = 0, n = lines.size();
  for (auto _ : st) {
    benchmark::DoNotOptimize(l.Values(u"KEY" + Utf8ToString(std::to_string(i))));
    i = (i + 7919) % n;
  }
}
void BM_Values_UnorderedMap(benchmark::State& st) {
  std::size_t n = st.range(0);
  std::unordered_map<String, String> m;
  // Stored keys are already upper case, so the folded key built for each look-up matches them.
  for (std::size_t i = 0; i < n; ++i) m.emplace(u"KEY" + Utf8ToString(std::to_string(i)), u"v" + Utf8ToString(std::to_string(i)));
  std::size_t i = 0;
  for (auto _ : st) {
    // Keys folded per look-up, as a case-blind name look-up must.
    String key = UpperCase(u"KEY" + Utf8ToString(std::to_string(i)));
    auto it = m.find(key);
    benchmark::DoNotOptimize(it == m.end() ? String() : it->second);
    i = (i + 7919) % n;
  }
}
}  // namespace

// Registers both benchmarks with the same argument chain, so each pair runs on identical sizes.
#define BOTH(a, b, ...) BENCHMARK(a)->__VA_ARGS__; BENCHMARK(b)->__VA_ARGS__
BOTH(BM_Add_TStringList, BM_Add_Vector, Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond));
BOTH(BM_Memory_TStringList, BM_Memory_Vector, Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1));
BOTH(BM_SortedInsert_TStringList, BM_SortedInsert_Vector, Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond));
BOTH(BM_Sort_TStringList, BM_Sort_Vector, Args({100000, 0})->Args({1000000, 0})->Args({100000, 1})->Args({1000000, 1})->Unit(benchmark::kMillisecond));
// The collated scan runs only at 100,000 lines.
BOTH(BM_IndexOfScan_TStringList, BM_IndexOfScan_Vector, Args({100000, 0})->Args({1000000, 0})->Args({100000, 1})->Unit(benchmark::kMicrosecond));
BOTH(BM_IndexOfRepeat_TStringList, BM_IndexOfRepeat_UnorderedMap, Args({100000, 0})->Args({1000000, 0})->Args({100000, 1}));
BOTH(BM_Find_TStringList, BM_Find_Vector, Args({100000, 0})->Args({1000000, 0})->Args({100000, 1})->Args({1000000, 1}));
// The collated name look-up runs only at 1,000 lines.
BOTH(BM_Values_TStringList, BM_Values_UnorderedMap, Args({100000, 0})->Args({1000000, 0})->Args({1000, 1}));
