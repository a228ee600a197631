// The string grid's store against plain vectors of the same strings: the
// peak of the bytes held on the heap while a window-less grid of 10^5 x 33
// short texts is filled, and while 10^6 rows of column 0 only are written.
// Each case prints "peak_mb" and, for the grid, "ratio" to its vector.
#include "bench/grids/BenchCommon.h"
#include "bench/support/HeapCount.h"
#include "platform/core/SysUtils.h"

using heapcount::liveBytes;
using heapcount::peakBytes;

using namespace gridbench;

namespace {

using heapcount::kCounting;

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
