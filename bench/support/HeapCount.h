// Counts the bytes a benchmark program holds on the heap: every allocation
// goes through the C allocation functions defined here, which keep the live
// total, its peak and the number of allocations. Include this header in exactly one source file of a
// program. The address sanitizer has its own allocator, so its builds count
// nothing (kCounting is false there).
#pragma once

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace heapcount {
inline std::atomic<std::size_t> liveBytes{0}, peakBytes{0}, allocations{0};
inline constexpr bool kCounting =
#if defined(__SANITIZE_ADDRESS__)
    false;
#else
    true;
#endif

// Heap growth above the live total at construction, in bytes (the peak is
// reset to that total).
class PeakGrowth {
 public:
  PeakGrowth() : start_(liveBytes.load()) { peakBytes.store(start_); }
  double Bytes() const { return static_cast<double>(peakBytes.load() - start_); }

 private:
  std::size_t start_;
};
}  // namespace heapcount

// A second source file of the same program defines
// HEAPCOUNT_COUNTERS_ONLY before including it: the counters, not the
// allocation functions again.
#if !defined(__SANITIZE_ADDRESS__) && !defined(HEAPCOUNT_COUNTERS_ONLY)
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace heapcount {
inline void* Counted(void* p) {
  if (p) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t live = liveBytes.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    std::size_t peak = peakBytes.load(std::memory_order_relaxed);
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
  }
  return p;
}
inline void Uncount(void* p) {
  if (p) liveBytes.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
}
}  // namespace heapcount

extern "C" {
void* malloc(std::size_t n) { return heapcount::Counted(__libc_malloc(n)); }
void* calloc(std::size_t n, std::size_t m) { return heapcount::Counted(__libc_calloc(n, m)); }
void* realloc(void* p, std::size_t n) {
  heapcount::Uncount(p);
  void* q = __libc_realloc(p, n);
  if (!q && n) heapcount::Counted(p);  // the old block stays
  return heapcount::Counted(q);
}
void free(void* p) {
  heapcount::Uncount(p);
  __libc_free(p);
}
void* memalign(std::size_t a, std::size_t n) { return heapcount::Counted(__libc_memalign(a, n)); }
void* aligned_alloc(std::size_t a, std::size_t n) { return heapcount::Counted(__libc_memalign(a, n)); }
int posix_memalign(void** out, std::size_t a, std::size_t n) {
  void* p = heapcount::Counted(__libc_memalign(a, n));
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
#endif
