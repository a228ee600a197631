// The counting allocator of the heap-counting benchmark programs (linked by
// ferrowick_bench(... HEAP) only): every allocation goes through the C
// allocation functions defined here, which keep HeapCount.h's counters.
#include "bench/support/HeapCount.h"

#include <malloc.h>

#include <cerrno>

#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
// glibc's own allocator entry points; the replacements below call these rather than themselves.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {
void* Counted(void* p) {
  using namespace heapcount;
  if (p) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // The live total grows by the block's usable size, which may exceed the size asked for;
    // Uncount subtracts the same figure, so the total balances.
    std::size_t live = liveBytes.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    std::size_t peak = peakBytes.load(std::memory_order_relaxed);
    // Raises the peak only while live exceeds it; a failed exchange reloads peak and retries.
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
  }
  return p;
}
void Uncount(void* p) {
  if (p) heapcount::liveBytes.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* malloc(std::size_t n) { return Counted(__libc_malloc(n)); }
void* calloc(std::size_t n, std::size_t m) { return Counted(__libc_calloc(n, m)); }
void* realloc(void* p, std::size_t n) {
  // The old block is uncounted before the call; a failed resize with nonzero n leaves it
  // allocated, so it is counted again, which also adds one allocation.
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
  // On failure out is left untouched.
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
#endif
