// Aligned text of 10^5 rows x 10 customer-shaped cells (codes, Chinese
// names and addresses, small numbers, empty cells) written with SaveToASCII,
// against plain C++ padding the same texts to the same widths: the widths
// taken from the texts, each cell converted to the file's ANSI code page
// (950) inside the timing, its bytes followed by its padding in one reserved
// buffer, and the buffer written to a file. Processor time, ours and the
// reference in turns (CompareAlternately); the two files must be equal.
// BM_SaveToASCIIReads is the part the export cannot avoid, against the same
// reference: every cell read twice through SaveCell (the widths need every
// row before the first line is written).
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

constexpr int kAsciiCols = 10, kAsciiRows = 100000;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct TAsciiCase {
  testsupport::TempFolder Dir{"ferrowick-bench-ascii"};
  std::unique_ptr<TVynStringGrid> Grid = std::make_unique<TVynStringGrid>(nullptr);
  std::vector<String> Texts;
  String File = Utf8ToString(Dir.File("ours.txt"));
  std::string RefFile = Dir.File("ref.txt");
  TAsciiCase() {
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(0);
    Grid->SetColCount(kAsciiCols);
    Grid->SetRowCount(kAsciiRows);
    for (int r = 0; r < kAsciiRows; ++r)
      for (int c = 0; c < kAsciiCols; ++c) {
        Texts.push_back(benchsupport::CustomerCell(r, c));
        Grid->SetCells(c, r, Texts.back());
      }
  }
  void Reference() {
    std::vector<std::size_t> widths(kAsciiCols, 0);
    std::size_t size = 0;
    for (int r = 0; r < kAsciiRows; ++r)
      for (int c = 0; c < kAsciiCols; ++c)
        widths[c] = std::max(widths[c], Texts[std::size_t(r) * kAsciiCols + c].size());
    for (std::size_t w : widths) size += (w + 1) * 2;
    std::string out;
    out.reserve(size * kAsciiRows + 2 * std::size_t(kAsciiRows));
    for (int r = 0; r < kAsciiRows; ++r) {
      for (int c = 0; c < kAsciiCols; ++c) {
        const std::size_t i = std::size_t(r) * kAsciiCols + c;
        out += EncodeCodePage(Texts[i], 950);
        out.append(widths[c] - Texts[i].size() + 1, ' ');
      }
      out += "\r\n";
    }
    std::ofstream(RefFile, std::ios::binary).write(out.data(), std::streamsize(out.size()));
  }
};

TAsciiCase& Ascii() {
  static TAsciiCase c;
  return c;
}

void BM_SaveToASCII(benchmark::State& state) {
  TAsciiCase& a = Ascii();
  cpuratio::CompareAlternately(
      state, [&] { a.Grid->SaveToASCII(a.File); }, [&] { a.Reference(); });
  if (ReadAll(StringToUtf8(a.File)) != ReadAll(a.RefFile)) state.SkipWithError("the files differ");
}

void BM_SaveToASCIIReads(benchmark::State& state) {
  TAsciiCase& a = Ascii();
  String cell;
  cpuratio::CompareAlternately(
      state,
      [&] {
        for (int pass = 0; pass < 2; ++pass)
          for (int c = 0; c < kAsciiCols; ++c)
            for (int r = 0; r < kAsciiRows; ++r) {
              a.Grid->SaveCell(c, r, cell);
              benchmark::DoNotOptimize(cell.data());
            }
      },
      [&] { a.Reference(); });
}

}  // namespace

BENCHMARK(BM_SaveToASCII)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToASCIIReads)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
