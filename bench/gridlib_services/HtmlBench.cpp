// The HTML export of 10^5 x 10 customer-shaped text cells (SaveToHTML into
// a file) against plain C++ writing the same file: the export's own head and
// cell tag, then each cell's text (the same UTF-16 texts) converted to UTF-8
// into one buffer, and the buffer into a file; the two files are compared.
// Processor time, alternately. The export's heap is measured by
// bench_gridlib_services_memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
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

// Appends the UTF-8 form of S, written in place.
void AppendUtf8(std::string& Out, const String& S) {
  const std::size_t start = Out.size();
  Out.resize(start + S.size() * 3);
  char* p = Out.data() + start;
  for (std::size_t i = 0; i < S.size(); ++i) {
    std::uint32_t c = S[i];
    if (c < 0x80) {
      *p++ = char(c);
    } else if (c < 0x800) {
      *p++ = char(0xC0 | (c >> 6));
      *p++ = char(0x80 | (c & 0x3F));
    } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < S.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (S[++i] - 0xDC00);
      *p++ = char(0xF0 | (c >> 18));
      *p++ = char(0x80 | ((c >> 12) & 0x3F));
      *p++ = char(0x80 | ((c >> 6) & 0x3F));
      *p++ = char(0x80 | (c & 0x3F));
    } else {
      *p++ = char(0xE0 | (c >> 12));
      *p++ = char(0x80 | ((c >> 6) & 0x3F));
      *p++ = char(0x80 | (c & 0x3F));
    }
  }
  Out.resize(std::size_t(p - Out.data()));
}

std::string FileBytes(const std::string& Name) {
  std::ifstream in(Name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_SaveToHTML(benchmark::State& state) {
  TVynStringGrid* g = Grid();
  // The same texts as the grid's, in the grid's own form.
  std::vector<String> texts;
  texts.reserve(std::size_t(kRows) * kCols);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) texts.push_back(benchsupport::CustomerCell(r, c));
  const String file = Utf8ToString(Folder().File("grid.html"));
  const std::string refFile = Folder().File("ref.html");
  const auto ours = [&] { g->SaveToHTML(file); };
  // The reference writes the same bytes: the export's own text before the
  // first row (mark, style block, table tag) and its cell tag, taken from
  // one export, then every cell converted to UTF-8 into one buffer and the
  // buffer into the file.
  ours();
  const std::string sample = FileBytes(Folder().File("grid.html"));
  const std::size_t firstRow = sample.find("<TR>");
  const std::size_t cellEnd = sample.find('>', firstRow + 4);
  const std::string head = sample.substr(0, firstRow);
  const std::string cellTag = sample.substr(firstRow + 4, cellEnd + 1 - (firstRow + 4));
  const std::string tail = sample.substr(sample.rfind("</TR>\r\n") + 7);
  std::size_t size = head.size() + tail.size();
  for (const String& t : texts) size += cellTag.size() + 5 + t.size() * 3;
  size += std::size_t(kRows) * 11;
  // One buffer for every round: its pages are faulted in once, as in a
  // program that writes many files (this machine's page faults are dear).
  std::string out;
  out.reserve(size);
  const auto ref = [&] {
    out.assign(head);
    for (int r = 0, i = 0; r < kRows; ++r) {
      out += "<TR>";
      for (int c = 0; c < kCols; ++c, ++i) {
        out += cellTag;
        // A cell of blanks shows as a non-breaking space.
        const String& text = texts[std::size_t(i)];
        if (std::all_of(text.begin(), text.end(), [](Char ch) { return ch <= u' '; })) out += "&nbsp;";
        else AppendUtf8(out, text);
        out += "</td>";
      }
      out += "</TR>\r\n";
    }
    out += tail;
    std::ofstream(refFile, std::ios::binary).write(out.data(), std::streamsize(out.size()));
  };
  ref();
  if (FileBytes(refFile) != sample) {
    state.SkipWithError("the reference wrote other bytes than the export");
    return;
  }
  cpuratio::CompareAlternately(state, ours, ref);
}

}  // namespace

BENCHMARK(BM_SaveToHTML)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
