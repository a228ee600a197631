// LoadFromXML of 10^5 records x 10 fields (customer-shaped texts,
// bench/support), against libxml2 parsing the same file into a tree alone
// (the reading the XML DOM server starts with). Processor time of both in
// the same iteration; "ratio" is ours / libxml2's.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>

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

void BM_LoadFromXML(benchmark::State& state) {
  const std::string& file = Document();
  double ours = 0, ref = 0;
  bool same = true;
  for (auto _ : state) {
    ref += cpuratio::Seconds([&] {
      xmlDoc* doc = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
      benchmark::DoNotOptimize(doc);
      xmlFreeDoc(doc);
    });
    auto g = BareGrid();
    ours += cpuratio::Seconds([&] { g->LoadFromXML(Utf8ToString(file)); });
    same = same && g->RowCount() == kRecords && g->ColCount() == kFields &&
           g->Cells(kFields - 1, kRecords - 1) == benchsupport::CustomerCell(kRecords - 1, kFields - 1);
  }
  if (!same) state.SkipWithError("the loaded grid differs");
  state.counters["ratio"] = ours / ref;
}

}  // namespace

BENCHMARK(BM_LoadFromXML)->Iterations(2)->Unit(benchmark::kMillisecond);
