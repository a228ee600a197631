// The string grid's files on customer-shaped cells (33 columns, Chinese
// names and addresses, codes with leading zeros; bench/support), each
// against a reference measured in the same run:
//   LoadFromXLSSheet: the automation layer's own Open, UsedRange.Address
//     and Range.Value read of the same workbook; SaveToXLSSheet: its own
//     Value write of an array built from the same texts, then SaveAs. Both
//     in child processes: wall time and peak resident memory.
//   SaveToCSV / LoadFromCSV: plain C++ joining the same cells (already in
//     the file's encoding) into the file's bytes and writing them, and
//     reading the bytes back and splitting them into strings. Processor
//     time, ours and the reference in turns (CompareAlternately). Their
//     heap is measured by bench_gridlib_services_memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/ChildRun.h"
#include "bench/support/CpuRatios.h"
#include "bench/support/CustomerCells.h"
#include "gridlib/core/VynGrid.h"
#include "platform/automation/Automation.h"
#include "platform/core/CodePages.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kCols = 33;

testsupport::TempFolder& Folder() {
  static testsupport::TempFolder dir("ferrowick-bench-services");
  return dir;
}

std::unique_ptr<TVynStringGrid> BareGrid() {
  auto g = std::make_unique<TVynStringGrid>(nullptr);
  g->SetFixedCols(0);
  g->SetFixedRows(0);
  return g;
}

// One grid of the given rows for the whole run.
TVynStringGrid* Grid(int rows) {
  static std::map<int, std::unique_ptr<TVynStringGrid>> grids;
  auto& g = grids[rows];
  if (!g) {
    g = BareGrid();
    g->SetColCount(kCols);
    g->SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < kCols; ++c) g->SetCells(c, r, benchsupport::CustomerCell(r, c));
  }
  return g.get();
}

std::string Workbook(int rows) {
  const std::string file = Folder().File("sheet" + std::to_string(rows) + ".xlsx");
  if (!std::filesystem::exists(file))
    benchsupport::InChild([&] {
      Grid(rows)->SaveToXLSSheet(Utf8ToString(file), u"Sheet1");
      return true;
    });
  return file;
}

void Report(benchmark::State& state, const benchsupport::TChildRun& ours, const benchsupport::TChildRun& ref) {
  if (!ours.Ok || !ref.Ok) state.SkipWithError("a run failed");
  state.counters["ratio"] = ours.Seconds / ref.Seconds;
  state.counters["ours_s"] = ours.Seconds;
  state.counters["ref_s"] = ref.Seconds;
  state.counters["peak_MB"] = ours.PeakMb;
  state.counters["ref_peak_MB"] = ref.PeakMb;
}

void BM_LoadFromXLSSheet(benchmark::State& state) {
  const int rows = int(state.range(0));
  const String file = Utf8ToString(Workbook(rows));
  benchsupport::TChildRun ours, ref;
  for (auto _ : state) {
    ref = benchsupport::InChild([&] {
      Variant xl = CreateOleObject(u"Excel.Application");
      Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {file});
      Variant sheet = book.OlePropertyGet(u"Sheets", {1});
      const String address = VarToStr(sheet.OlePropertyGet(u"UsedRange").OlePropertyGet(u"Address"));
      Variant v = sheet.OlePropertyGet(u"Range", {address}).OlePropertyGet(u"Value");
      return VarArrayHighBound(v, 1) == rows;
    });
    ours = benchsupport::InChild([&] {
      auto g = BareGrid();
      g->LoadFromXLSSheet(file, u"Sheet1");
      return g->RowCount() == rows && g->Cells(1, rows - 1) == benchsupport::CustomerCell(rows - 1, 1);
    });
    state.SetIterationTime(ours.Seconds);
  }
  Report(state, ours, ref);
}

void BM_SaveToXLSSheet(benchmark::State& state) {
  const int rows = int(state.range(0));
  TVynStringGrid* g = Grid(rows);
  std::vector<String> texts;
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < rows; ++r) texts.push_back(benchsupport::CustomerCell(r, c));
  const String refFile = Utf8ToString(Folder().File("ref.xlsx")), file = Utf8ToString(Folder().File("ours.xlsx"));
  benchsupport::TChildRun ours, ref;
  for (auto _ : state) {
    ref = benchsupport::InChild([&] {
      Variant xl = CreateOleObject(u"Excel.Application");
      Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add");
      Variant a = VarArrayCreate({0, rows - 1, 0, kCols - 1}, varVariant);
      Variant* items = VarArrayLock(a);
      for (std::size_t i = 0; i < texts.size(); ++i) items[i] = texts[i];
      book.OlePropertyGet(u"Sheets", {1}).OlePropertyGet(u"Range", {u"A1:AG" + IntToStr(rows)}).OlePropertySet(u"Value", a);
      book.OleProcedure(u"SaveAs", {refFile});
      xl.OleProcedure(u"Quit");
      return true;
    });
    ours = benchsupport::InChild([&] {
      std::filesystem::remove(StringToUtf8(file));
      g->SaveToXLSSheet(file, u"Sheet1");
      return true;
    });
    state.SetIterationTime(ours.Seconds);
  }
  Report(state, ours, ref);
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The cells as the file holds them (the ANSI code page; an empty cell is
// two double quotes), as plain C++ would hold them.
std::vector<std::string> EncodedCells(int rows) {
  std::vector<std::string> cells;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const String text = benchsupport::CustomerCell(r, c);
      cells.push_back(text.empty() ? "\"\"" : EncodeCodePage(text, CP_ACP));
    }
  return cells;
}

void BM_SaveToCSV(benchmark::State& state) {
  const int rows = int(state.range(0));
  TVynStringGrid* g = Grid(rows);
  const std::vector<std::string> cells = EncodedCells(rows);
  const String file = Utf8ToString(Folder().File("ours.csv"));
  const std::string refFile = Folder().File("ref.csv");
  cpuratio::CompareAlternately(
      state, [&] { g->SaveToCSV(file); },
      [&] {
        std::string bytes;
        for (int r = 0; r < rows; ++r) {
          for (int c = 0; c < kCols; ++c) {
            if (c) bytes += ',';
            bytes += cells[std::size_t(r) * kCols + c];
          }
          bytes += "\r\n";
        }
        std::ofstream(refFile, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
      });
  if (Slurp(StringToUtf8(file)) != Slurp(refFile)) state.SkipWithError("the files differ");
}

void BM_LoadFromCSV(benchmark::State& state) {
  const int rows = int(state.range(0));
  const String file = Utf8ToString(Folder().File("read.csv"));
  Grid(rows)->SaveToCSV(file);
  bool same = true;
  cpuratio::CompareAlternately(
      state,
      [&] {
        auto g = BareGrid();
        g->LoadFromCSV(file);
        same = same && g->RowCount() == rows && g->Cells(2, rows - 1) == benchsupport::CustomerCell(rows - 1, 2);
      },
      [&] {
        const std::string bytes = Slurp(StringToUtf8(file));
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i)
          if (bytes[i] == ',' || bytes[i] == '\r') {
            cells.emplace_back(bytes, start, i - start);
            if (bytes[i] == '\r') ++i;
            start = i + 1;
          }
        benchmark::DoNotOptimize(cells.data());
      });
  if (!same) state.SkipWithError("the grid differs");
}

}  // namespace

BENCHMARK(BM_LoadFromXLSSheet)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToXLSSheet)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToCSV)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromCSV)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
