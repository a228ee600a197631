// Counts the bytes a benchmark program holds on the heap: the counters the
// counting allocator (HeapAllocator.cpp) keeps, the live total, its peak and
// the number of allocations. Only a program made with ferrowick_bench(...
// HEAP) links that allocator and counts (kCounting); in any other program,
// a timed one above all, the counters stay at zero and a case gives no heap
// figure. kHeapProgram tells a case built into both a timed program and its
// heap-counting twin which figures to give: the twin gives heap figures
// only, the timed program times only. The address sanitizer has its own
// allocator, so its builds count nothing (kCounting is false there).
#pragma once

#include <atomic>
#include <cstddef>

namespace heapcount {
inline std::atomic<std::size_t> liveBytes{0}, peakBytes{0}, allocations{0};
inline constexpr bool kHeapProgram =
#if defined(FERROWICK_BENCH_HEAP)
    true;
#else
    false;
#endif
inline constexpr bool kCounting =
#if defined(__SANITIZE_ADDRESS__)
    false;
#else
    kHeapProgram;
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
