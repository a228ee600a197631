// The fill-and-read work that the grid core's timed program and its heap
// program both measure: a hidden grid of class G, kRows x kCols, made and
// filled through Write, then every cell read back through Read. The grid is
// returned to the caller, who frees it (untimed, or after the heap's peak).
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

#include "platform/core/SysUtils.h"

namespace fillread {

constexpr int kRows = 100000, kCols = 33;

inline String Text(int c, int r) { return IntToStr((r * kCols + c) % 1000000); }

template <class G, class Write, class Read>
G* FillRead(Write write, Read read) {
  auto* g = new G(nullptr);
  g->SetVisible(false);
  g->SetColCount(kCols);
  g->SetRowCount(kRows);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) write(g, c, r, Text(c, r));
  std::size_t total = 0;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) total += read(g, c, r).size();
  benchmark::DoNotOptimize(total);
  return g;
}

}  // namespace fillread
