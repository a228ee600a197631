// The HTML export of 10^5 x 10 customer-shaped text cells (SaveToHTML into
// a file) against plain C++ writing one table cell per cell, the same texts
// already in UTF-8, into one buffer and the buffer into a file; processor
// time, alternately. Also the peak heap above the start of each side
// (peak_MB, ref_peak_MB).
#define HEAPCOUNT_COUNTERS_ONLY
#include "bench/support/HeapCount.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/CustomerCells.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/SysUtils.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kRows = 100000, kCols = 10;

testsupport::TempFolder& Folder() {
  static testsupport::TempFolder dir("ferrowick-bench-html");
  return dir;
}

TVynStringGrid* Grid() {
  static std::unique_ptr<TVynStringGrid> g;
  if (!g) {
    g = std::make_unique<TVynStringGrid>(nullptr);
    g->SetFixedCols(0);
    g->SetFixedRows(0);
    g->SetColCount(kCols);
    g->SetRowCount(kRows);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) g->SetCells(c, r, benchsupport::CustomerCell(r, c));
  }
  return g.get();
}

// Peak heap above the level at its start, while f runs.
template <class F>
double PeakBytes(F&& f) {
  const heapcount::PeakGrowth growth;
  f();
  return growth.Bytes();
}

void BM_SaveToHTML(benchmark::State& state) {
  TVynStringGrid* g = Grid();
  std::vector<std::string> texts;
  texts.reserve(std::size_t(kRows) * kCols);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) texts.push_back(StringToUtf8(benchsupport::CustomerCell(r, c)));
  const String file = Utf8ToString(Folder().File("grid.html"));
  const std::string refFile = Folder().File("ref.html");
  const auto ours = [&] { g->SaveToHTML(file); };
  const auto ref = [&] {
    std::string out = "\xEF\xBB\xBF<TABLE>\r\n";
    for (int r = 0, i = 0; r < kRows; ++r) {
      out += "<TR>";
      for (int c = 0; c < kCols; ++c, ++i) {
        out += "<TD>";
        out += texts[std::size_t(i)];
        out += "</td>";
      }
      out += "</TR>\r\n";
    }
    out += "</TABLE>\r\n";
    std::ofstream(refFile, std::ios::binary).write(out.data(), std::streamsize(out.size()));
  };
  cpuratio::CompareAlternately(state, ours, ref);
  if (heapcount::kCounting) {
    state.counters["peak_MB"] = PeakBytes(ours) / 1e6;
    state.counters["ref_peak_MB"] = PeakBytes(ref) / 1e6;
  }
}

}  // namespace

BENCHMARK(BM_SaveToHTML)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
