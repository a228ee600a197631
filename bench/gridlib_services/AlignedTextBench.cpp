// Aligned text of 10^5 rows x 10 customer-shaped cells (codes, Chinese
// names and addresses, small numbers, empty cells) written with SaveToASCII,
// against plain C++ padding the same texts to the same widths: the widths
// taken from the texts, each cell's bytes (already in the file's ANSI code
// page) followed by its padding, and the bytes written to a file.
// Processor time; the two files must be equal. "reads_ratio" is the part
// of it the export cannot avoid: every cell read twice through SaveCell
// (the widths need every row before the first line is written).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/CustomerCells.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/CodePages.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kAsciiCols = 10;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_SaveToASCII(benchmark::State& state) {
  const int rows = int(state.range(0));
  static testsupport::TempFolder dir("ferrowick-bench-ascii");
  auto g = std::make_unique<TVynStringGrid>(nullptr);
  g->SetFixedCols(0);
  g->SetFixedRows(0);
  g->SetColCount(kAsciiCols);
  g->SetRowCount(rows);
  std::vector<String> texts;
  std::vector<std::string> bytes;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kAsciiCols; ++c) {
      texts.push_back(benchsupport::CustomerCell(r, c));
      bytes.push_back(EncodeCodePage(texts.back(), 950));
      g->SetCells(c, r, texts.back());
    }
  const String file = Utf8ToString(dir.File("ours.txt"));
  const std::string refFile = dir.File("ref.txt");
  double oursCpu = 0, refCpu = 0, readsCpu = 0;
  for (auto _ : state) {
    const double t0 = cpuratio::ThreadCpu();
    {
      std::vector<std::size_t> widths(kAsciiCols, 0);
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kAsciiCols; ++c)
          widths[c] = std::max(widths[c], texts[std::size_t(r) * kAsciiCols + c].size());
      std::string out;
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kAsciiCols; ++c) {
          const std::size_t i = std::size_t(r) * kAsciiCols + c;
          out += bytes[i];
          out.append(widths[c] - texts[i].size() + 1, ' ');
        }
        out += "\r\n";
      }
      std::ofstream(refFile, std::ios::binary).write(out.data(), std::streamsize(out.size()));
    }
    const double t1 = cpuratio::ThreadCpu();
    g->SaveToASCII(file);
    const double t2 = cpuratio::ThreadCpu();
    String cell;
    for (int pass = 0; pass < 2; ++pass)
      for (int c = 0; c < kAsciiCols; ++c)
        for (int r = 0; r < rows; ++r) {
          g->SaveCell(c, r, cell);
          benchmark::DoNotOptimize(cell.data());
        }
    const double t3 = cpuratio::ThreadCpu();
    refCpu += t1 - t0;
    oursCpu += t2 - t1;
    readsCpu += t3 - t2;
  }
  if (ReadAll(StringToUtf8(file)) != ReadAll(refFile)) state.SkipWithError("the files differ");
  state.counters["ratio"] = oursCpu / refCpu;
  state.counters["reads_ratio"] = readsCpu / refCpu;
}

}  // namespace

BENCHMARK(BM_SaveToASCII)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
