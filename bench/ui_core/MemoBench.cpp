// The export's hidden memo: Lines.Add of many 300-character lines, then
// SelectAll and CopyToClipboard, against a TStringList's Add and Text with
// the same clipboard set. Besides the time, each run reports the peak of
// the bytes it held on the heap as a multiple of the text's size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>

#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

// ---- Heap accounting ------------------------------------------------------
// Every allocation of the program goes through these (the address
// sanitizer has its own allocator, so its builds count nothing).
namespace {
std::atomic<std::size_t> liveBytes{0}, peakBytes{0};
}

#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {
void* Counted(void* p) {
  if (p) {
    std::size_t live = liveBytes.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    std::size_t peak = peakBytes.load(std::memory_order_relaxed);
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
  }
  return p;
}
void Uncount(void* p) {
  if (p) liveBytes.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* malloc(std::size_t n) { return Counted(__libc_malloc(n)); }
void* calloc(std::size_t n, std::size_t m) { return Counted(__libc_calloc(n, m)); }
void* realloc(void* p, std::size_t n) {
  Uncount(p);
  void* q = __libc_realloc(p, n);
  if (!q && n) Counted(p);  // the old block stays
  return Counted(q);
}
void free(void* p) {
  Uncount(p);
  __libc_free(p);
}
void* memalign(std::size_t a, std::size_t n) { return Counted(__libc_memalign(a, n)); }
void* aligned_alloc(std::size_t a, std::size_t n) { return Counted(__libc_memalign(a, n)); }
int posix_memalign(void** out, std::size_t a, std::size_t n) {
  void* p = Counted(__libc_memalign(a, n));
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
#endif

namespace {

constexpr bool kCounting =
#if defined(__SANITIZE_ADDRESS__)
    false;
#else
    true;
#endif

// 300 UTF-16 units: tab-separated fields, some of them Chinese.
String Line(int i) {
  String s = u"客戶" + IntToStr(i) + u"\t台北市中正區重慶南路一段\t";
  while (s.size() < 300) s += u"ABCDEFGHIJ 0123456789 ";
  s.resize(300);
  return s;
}

void Report(benchmark::State& state, std::size_t baseline, int lines) {
  double text = static_cast<double>(lines) * 302 * sizeof(Char);  // each line and its CR LF
  if (kCounting)
    state.counters["peak/text"] = static_cast<double>(peakBytes.load() - baseline) / text;
  state.SetItemsProcessed(state.iterations() * lines);
}

std::size_t StartCounting() {
  std::size_t b = liveBytes.load();
  peakBytes.store(b);
  return b;
}

void HiddenMemoCopy(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  std::vector<String> lines;
  for (int i = 0; i < n; ++i) lines.push_back(Line(i));
  TForm* f = TForm::CreateNew<TForm>(Application);
  auto* memo = Create<TMemo>(f);
  memo->SetVisible(false);
  memo->SetParent(f);
  std::size_t peak = 0, baseline = 0;
  for (auto _ : state) {
    state.PauseTiming();
    memo->Clear();
    Clipboard()->Clear();
    baseline = StartCounting();
    state.ResumeTiming();
    TStrings* l = memo->Lines();
    for (const String& s : lines) l->Add(s);
    memo->SelectAll();
    memo->CopyToClipboard();
    peak = std::max(peak, peakBytes.load() - baseline);
  }
  peakBytes.store(baseline + peak);
  Report(state, baseline, n);
  f->Free();
  Clipboard()->Clear();
}
BENCHMARK(HiddenMemoCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void StringListCopy(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  std::vector<String> lines;
  for (int i = 0; i < n; ++i) lines.push_back(Line(i));
  std::size_t peak = 0, baseline = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto* list = new TStringList;
    Clipboard()->Clear();
    baseline = StartCounting();
    state.ResumeTiming();
    for (const String& s : lines) list->Add(s);
    Clipboard()->SetAsText(list->Text());
    peak = std::max(peak, peakBytes.load() - baseline);
    state.PauseTiming();
    delete list;
    state.ResumeTiming();
  }
  peakBytes.store(baseline + peak);
  Report(state, baseline, n);
  Clipboard()->Clear();
}
BENCHMARK(StringListCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
