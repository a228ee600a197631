// Internal to bench/qx_dialogs: one case measured against its reference in
// the same run, alternately, after one untimed round of each. Include
// bench/support/HeapCount.h first (this program's allocation functions are
// defined by one of its sources only). Counters: wall-time medians
// (ours_ms, ref_ms) and their ratio, processor time ratio (cpu_ratio), peak
// heap growth of each side (heap_ours, heap_ref, bytes).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/HeapCount.h"

namespace qxdialogsbench {

struct Side {
  std::vector<double> wall, cpu;
  double heap = 0;
};

template <class F>
void Measure(Side& s, F&& f) {
  heapcount::PeakGrowth growth;
  const auto w0 = std::chrono::steady_clock::now();
  const double c0 = cpuratio::ThreadCpu();
  f();
  s.cpu.push_back(cpuratio::ThreadCpu() - c0);
  s.wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count());
  s.heap = std::max(s.heap, growth.Bytes());
}

template <class Ours, class Ref>
void Alternately(benchmark::State& state, Ours ours, Ref ref) {
  Side o, r;
  ours();
  ref();
  for (auto _ : state) {
    Measure(o, ours);
    Measure(r, ref);
    state.SetIterationTime(o.wall.back());
  }
  state.counters["ours_ms"] = cpuratio::Median(o.wall) * 1e3;
  state.counters["ref_ms"] = cpuratio::Median(r.wall) * 1e3;
  state.counters["ratio"] = cpuratio::Median(o.wall) / cpuratio::Median(r.wall);
  state.counters["cpu_ratio"] = cpuratio::Median(o.cpu) / cpuratio::Median(r.cpu);
  state.counters["heap_ours"] = o.heap;
  state.counters["heap_ref"] = r.heap;
}

}  // namespace qxdialogsbench
