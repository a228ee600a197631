// The string grid's store against plain vectors of the same strings: the
// peak of the bytes held on the heap while a window-less grid of 10^5 x 33
// short texts is filled, and while 10^6 rows of column 0 only are written.
// Each case prints "peak_mb" and, for the grid, "ratio" to its vector.
#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "BenchCommon.h"
#include "platform/core/SysUtils.h"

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

using namespace gridbench;

namespace {

constexpr bool kCounting =
#if defined(__SANITIZE_ADDRESS__)
    false;
#else
    true;
#endif

// Short texts of 4 to 6 characters.
String Text(int c, int r) { return IntToStr((r * 33 + c) % 1000000); }

std::map<std::string, double>& Peaks() {
  static std::map<std::string, double> peaks;
  return peaks;
}

// Runs Fill once per iteration, reporting the highest peak above the
// starting point, and its ratio to the Reference case's.
template <class F>
void Measure(benchmark::State& state, const std::string& key, const std::string& reference, F fill) {
  std::size_t peak = 0;
  for (auto _ : state) {
    const std::size_t base = liveBytes.load();
    peakBytes.store(base);
    fill();
    peak = std::max(peak, peakBytes.load() - base);
  }
  if (!kCounting) return;
  Peaks()[key] = static_cast<double>(peak);
  state.counters["peak_mb"] = static_cast<double>(peak) / (1024.0 * 1024.0);
  auto it = Peaks().find(reference);
  if (key != reference && it != Peaks().end() && it->second > 0) state.counters["ratio"] = peak / it->second;
}

void BM_StoreVectorOfTexts(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0)), cols = static_cast<int>(state.range(1));
  Measure(state, "vector/" + std::to_string(cols), "", [&] {
    std::vector<String> v;
    v.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) v.push_back(Text(c, r));
    benchmark::DoNotOptimize(v.data());
  });
}

// Without a window: the grid as a store (its counts set first).
void BM_StoreStringGrid(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0)), cols = static_cast<int>(state.range(1));
  Measure(state, "grid/" + std::to_string(cols), "vector/" + std::to_string(cols), [&] {
    auto* g = new TStringGrid(nullptr);
    g->SetColCount(33);
    g->SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) g->SetCells(c, r, Text(c, r));
    benchmark::DoNotOptimize(g);
    state.PauseTiming();
    delete g;
    state.ResumeTiming();
  });
}

}  // namespace

// {rows, columns written}
BENCHMARK(BM_StoreVectorOfTexts)->Args({100000, 33})->Args({1000000, 1})->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreStringGrid)->Args({100000, 33})->Args({1000000, 1})->Iterations(3)->Unit(benchmark::kMillisecond);
