// Internal to bench/qx_dialogs: one case measured against its reference in
// the same run, alternately, after one untimed round of each. The cases are
// built into two programs: bench_qx_dialogs times them (wall-time medians
// ours_ms and ref_ms, their ratio, processor time ratio cpu_ratio) and
// links no counting allocator; bench_qx_dialogs_memory runs the same work
// for the peak heap growth of each side only (heap_ours, heap_ref, bytes).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/HeapCount.h"

namespace qxdialogsbench {

using heapcount::kHeapProgram;

struct Side {
  std::vector<double> wall, cpu;
  double heap = 0;
};

template <class F>
void Measure(Side& s, F&& f) {
  if constexpr (kHeapProgram) {
    heapcount::PeakGrowth growth;
    f();
    s.heap = std::max(s.heap, growth.Bytes());
  } else {
    const auto w0 = std::chrono::steady_clock::now();
    const double c0 = cpuratio::ThreadCpu();
    f();
    s.cpu.push_back(cpuratio::ThreadCpu() - c0);
    s.wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count());
  }
}

template <class Ours, class Ref>
void Alternately(benchmark::State& state, Ours ours, Ref ref) {
  Side o, r;
  ours();
  ref();
  for (auto _ : state) {
    Measure(o, ours);
    Measure(r, ref);
    if (!kHeapProgram) state.SetIterationTime(o.wall.back());
  }
  if constexpr (kHeapProgram) {
    if (!heapcount::kCounting) return;
    state.counters["heap_ours"] = o.heap;
    state.counters["heap_ref"] = r.heap;
  } else {
    state.counters["ours_ms"] = cpuratio::Median(o.wall) * 1e3;
    state.counters["ref_ms"] = cpuratio::Median(r.wall) * 1e3;
    state.counters["ratio"] = cpuratio::Median(o.wall) / cpuratio::Median(r.wall);
    state.counters["cpu_ratio"] = cpuratio::Median(o.cpu) / cpuratio::Median(r.cpu);
  }
}

}  // namespace qxdialogsbench
