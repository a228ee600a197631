// A benchmark source built into its timed program and into a heap-counting
// twin (ferrowick_bench(... HEAP SOURCES ...)), so that the twin measures the
// same work: the timed program runs ours and the reference in turns through
// CompareAlternately and links no counting allocator; the twin runs the same
// rounds (one untimed round of each first) without timing them, and the
// sides read HeapCount.h's counters themselves. A case gives its heap
// figures only when heapcount::kCounting and its times only when not
// heapcount::kHeapProgram. Cases without a heap figure are registered
// through TimedOnly, so that the twin does not run them.
#pragma once

#include <benchmark/benchmark.h>

#include "bench/support/CpuRatios.h"
#include "bench/support/HeapCount.h"

namespace heaptwin {

template <class Ours, class Ref>
void AlternatelyOrCounted(benchmark::State& state, Ours ours, Ref ref) {
  if constexpr (heapcount::kHeapProgram) {
    ours();
    ref();
    for (auto _ : state) {
      ours();
      ref();
    }
  } else {
    cpuratio::CompareAlternately(state, ours, ref);
  }
}

// Runs Register (benchmark::RegisterBenchmark calls) in the timed program
// only. Use: const bool kTimed = heaptwin::TimedOnly([] { ... });
template <class F>
bool TimedOnly(F&& Register) {
  if constexpr (!heapcount::kHeapProgram) Register();
  return true;
}

}  // namespace heaptwin
