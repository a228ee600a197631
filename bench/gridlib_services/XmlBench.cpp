// LoadFromXML of 10^5 records x 10 fields (customer-shaped texts,
// bench/support), against libxml2's reader over the same file collecting
// every text into a vector of strings (the least an import must do).
// Processor time, ours and the reference in turns (CompareAlternately).
#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "bench/support/CustomerCells.h"
#include "gridlib/core/VynGrid.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kFields = 10;

std::unique_ptr<TVynStringGrid> BareGrid() {
  auto g = std::make_unique<TVynStringGrid>(nullptr);
  g->SetFixedCols(0);
  g->SetFixedRows(0);
  g->SetColCount(1);
  g->SetRowCount(1);
  return g;
}

// The grid's own export of the records, written once (UTF-8, so the
// Chinese texts stay characters rather than references).
const std::string& Document() {
  static testsupport::TempFolder dir("ferrowick-bench-xml");
  static const std::string file = [] {
    auto g = BareGrid();
    g->SetColCount(kFields);
    g->SetRowCount(kRecords);
    for (int r = 0; r < kRecords; ++r)
      for (int c = 0; c < kFields; ++c) g->SetCells(c, r, benchsupport::CustomerCell(r, c));
    g->SetXMLEncoding(u"UTF-8");
    const std::string name = dir.File("records.xml");
    g->SaveToXML(Utf8ToString(name), u"customers", u"customer", nullptr, true);
    return name;
  }();
  return file;
}

std::vector<std::string> ReadTexts(const std::string& File) {
  std::vector<std::string> texts;
  xmlTextReaderPtr r = xmlReaderForFile(File.c_str(), nullptr, XML_PARSE_NONET);
  while (xmlTextReaderRead(r) == 1)
    if (xmlTextReaderNodeType(r) == XML_READER_TYPE_TEXT)
      texts.emplace_back(reinterpret_cast<const char*>(xmlTextReaderConstValue(r)));
  xmlFreeTextReader(r);
  return texts;
}

void BM_LoadFromXML(benchmark::State& state) {
  const std::string& file = Document();
  bool same = true;
  std::size_t texts = 0;
  cpuratio::CompareAlternately(
      state,
      [&] {
        auto g = BareGrid();
        g->LoadFromXML(Utf8ToString(file));
        same = same && g->RowCount() == kRecords && g->ColCount() == kFields &&
               g->Cells(kFields - 1, kRecords - 1) == benchsupport::CustomerCell(kRecords - 1, kFields - 1);
      },
      [&] { texts = ReadTexts(file).size(); });
  if (!same || texts == 0) state.SkipWithError("the loaded grid differs");
}

}  // namespace

BENCHMARK(BM_LoadFromXML)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
