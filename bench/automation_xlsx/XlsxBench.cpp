// The spreadsheet server on customer rows shaped like the tool's list (33
// columns: Chinese texts, codes with leading zeros, integers), at 10,000 and
// 100,000 rows, against headless LibreOffice in the same run, net of its
// start-up (bench/support/LibreOfficeYardstick.h: in each turn the same
// conversion of a one-cell file is timed too and taken off):
//   write: a Value write of the [1..n, 1..33] array, or a Paste of the tab
//          text, then SaveAs; reference: soffice converting the same
//          tab-separated text to .xlsx, run in turns with ours (medians);
//   read:  Open, UsedRange.Address and Range.Value; reference: soffice
//          converting that file to CSV, run in turns with ours (medians).
// Before the timing one run of each side is checked: the workbook ours
// writes and LibreOffice's hold the same cells (both read back by
// LibreOffice), and the values ours reads are the texts of LibreOffice's
// CSV. Each phase runs in a child process, so its peak memory is the
// child's high-water mark. Counters: ratio (ours / the reference net of
// its start-up), ref_s (that net time), lo_whole_s and lo_startup_s (the
// conversion and the start-up, medians), peak MB, file MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/ChildRun.h"
#include "bench/support/CustomerCells.h"
#include "bench/support/LibreOfficeYardstick.h"
#include "bench/support/Reported.h"
#include "platform/automation/Automation.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "tests/support/TempFolder.h"

namespace {

using benchsupport::InChild;
using TRun = benchsupport::TChildRun;

const std::string& Folder() {
  static const testsupport::TempFolder dir("ferrowick-bench-xlsx");
  return dir.Path();
}

String Cell(int row, int col) { return benchsupport::CustomerCell(row, col); }

String TabText(int rows) {
  String s;
  s.reserve(static_cast<std::size_t>(rows) * 33 * 12);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < 33; ++c) s += Cell(r, c) + u"\t";
    s += u"\r\n";
  }
  return s;
}

// The filter reading the tab-separated text (tabs, quotes, UTF-8, from line
// 1; the codes with leading zeros as text), and the CSV the read's reference
// writes.
const std::string& TabFilter() {
  static const std::string filter =
      lobench::KeepingLeadingZeros("Text - txt - csv (StarCalc):9,34,76,1", StringToUtf8(TabText(100)));
  return filter;
}
const char* const kCsv = "csv:Text - txt - csv (StarCalc):44,34,76,1";

std::string OneCellText() {
  const std::string path = Folder() + "/one.txt";
  std::ofstream(path) << "1\n";
  return path;
}

// The writes' reference: tab-separated text to .xlsx.
const lobench::TYardstick& WriteYardstick() {
  static const lobench::TYardstick y(Folder(), "xlsx", TabFilter(), OneCellText());
  return y;
}

// The read's reference: .xlsx to CSV; its one-cell workbook made by
// LibreOffice from the one-cell text.
const lobench::TYardstick& ReadYardstick() {
  static const lobench::TYardstick y = [] {
    if (!lotest::Convert(Folder(), {OneCellText()}, "xlsx", Folder(), TabFilter()))
      throw std::runtime_error("LibreOffice did not make a one-cell workbook");
    return lobench::TYardstick(Folder(), kCsv, "", Folder() + "/one.xlsx");
  }();
  return y;
}

std::string Tsv(int rows) {
  std::string path = Folder() + "/rows" + std::to_string(rows) + ".txt";
  if (!std::filesystem::exists(path)) std::ofstream(path, std::ios::binary) << StringToUtf8(TabText(rows));
  return path;
}

double FileMb(const std::string& p) { return std::filesystem::file_size(p) / 1048576.0; }

void Report(benchmark::State& state, const TRun& ours, const std::vector<lobench::TTurn>& turns,
            const std::string& file) {
  const lobench::TMedians lo = lobench::Medians(turns);
  if (!benchsupport::SetRatio(state, "ratio", ours.Seconds, lo.Net)) return;
  state.counters["ref_s"] = lo.Net;
  state.counters["lo_whole_s"] = lo.Whole;
  state.counters["lo_startup_s"] = lo.StartUp;
  state.counters["peak_MB"] = ours.PeakMb;
  state.counters["file_MB"] = FileMb(file);
}

// A write (Write returns its run, the workbook in Out) in turns with soffice
// converting the same tab-separated text to .xlsx, after one checked run
// of each; Ours gets the median of the writes' times and their peak, Turns
// LibreOffice's. False (the benchmark failed) when a check fails.
template <class W>
bool WriteInTurns(benchmark::State& state, int Rows, const std::string& Out, TRun& Ours,
                  std::vector<lobench::TTurn>& Turns, W Write) {
  const lobench::TYardstick& lo = WriteYardstick();
  const std::string refDir = Folder() + "/ref";
  const TRun first = Write();
  if (!first.Ok) {
    state.SkipWithError("the write failed");
    return false;
  }
  lo.Convert(Tsv(Rows), refDir);
  const std::string diff = lobench::SameCells(Folder(), Out, refDir + "/rows" + std::to_string(Rows) + ".xlsx");
  if (!diff.empty()) {
    state.SkipWithError(("LibreOffice's workbook does not hold our cells: " + diff).c_str());
    return false;
  }
  std::vector<double> ours;
  double peak = 0;
  for (auto _ : state) {
    const TRun run = Write();
    if (!run.Ok) {
      state.SkipWithError("the write failed");
      return false;
    }
    ours.push_back(run.Seconds);
    peak = std::max(peak, run.PeakMb);
    state.SetIterationTime(run.Seconds);
    Turns.push_back(lo.Convert(Tsv(Rows), refDir));
  }
  Ours.Seconds = lobench::Median(ours);
  Ours.PeakMb = peak;
  Ours.Ok = true;
  return true;
}

void BM_WriteValue(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  std::string out = Folder() + "/value" + std::to_string(rows) + ".xlsx";
  TRun ours;
  std::vector<lobench::TTurn> turns;
  const bool ok = WriteInTurns(state, rows, out, ours, turns, [&] {
    return InChild([&] {
      Variant xl = CreateOleObject(u"Excel.Application");
      Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add");
      Variant a = VarArrayCreate({1, rows, 1, 33}, varVariant);
      Variant* items = VarArrayLock(a);
      for (int c = 0; c < 33; ++c)
        for (int r = 0; r < rows; ++r) items[r + std::size_t(c) * rows] = Variant(Cell(r, c));
      book.OlePropertyGet(u"ActiveSheet").OlePropertyGet(u"Range", {u"A1:AG" + IntToStr(rows)}).OlePropertySet(u"Value", a);
      book.OleProcedure(u"SaveAs", {Utf8ToString(out)});
      return true;
    });
  });
  if (ok) Report(state, ours, turns, out);
}

void BM_WritePaste(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  std::string out = Folder() + "/paste" + std::to_string(rows) + ".xlsx";
  String text = TabText(rows);
  TRun ours;
  std::vector<lobench::TTurn> turns;
  const bool ok = WriteInTurns(state, rows, out, ours, turns, [&] {
    return InChild([&] {
      Clipboard()->SetAsText(text);
      Variant xl = CreateOleObject(u"Excel.Application");
      Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add", {-4167});
      book.OlePropertyGet(u"WorkSheets", {1}).OleProcedure(u"Paste");
      book.OleProcedure(u"SaveAs", {Utf8ToString(out)});
      return true;
    });
  });
  if (ok) Report(state, ours, turns, out);
}

// Open, UsedRange.Address and Range.Value of File in a child process; with
// Dump, the values are written there as text, a line per row, the cells
// separated by U+001F.
TRun ReadValues(const std::string& File, int Rows, const std::string& Dump = {}) {
  return InChild([&] {
    Variant xl = CreateOleObject(u"Excel.Application");
    Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {Utf8ToString(File)});
    Variant sheet = book.OlePropertyGet(u"Sheets", {1});
    String address = sheet.OlePropertyGet(u"UsedRange").OlePropertyGet(u"Address").AsString();
    Variant v = sheet.OlePropertyGet(u"Range", {address}).OlePropertyGet(u"Value");
    if (!Dump.empty()) {
      std::ofstream out(Dump, std::ios::binary);
      for (int r = 1; r <= VarArrayHighBound(v, 1); ++r) {
        for (int c = 1; c <= VarArrayHighBound(v, 2); ++c)
          out << (c > 1 ? "\x1f" : "") << StringToUtf8(v.GetElement({r, c}).AsString());
        out << "\n";
      }
    }
    return VarArrayHighBound(v, 1) == Rows;
  });
}

// Where the values ours read (a dump of ReadValues) and the CSV LibreOffice
// wrote first differ; empty when they agree.
std::string ReadDifference(const std::string& Dump, const std::string& Csv) {
  std::ifstream in(Csv, std::ios::binary);
  const lotest::TCsv csv = lotest::ParseCsv(std::string(std::istreambuf_iterator<char>(in), {}));
  std::ifstream ours(Dump, std::ios::binary);
  std::string line;
  std::size_t r = 0;
  for (; std::getline(ours, line); ++r) {
    std::vector<std::string> cells(1);
    for (char ch : line)
      if (ch == '\x1f') cells.emplace_back();
      else cells.back().push_back(ch);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const std::string theirs = r < csv.size() && c < csv[r].size() ? csv[r][c].Text : "";
      if (cells[c] != theirs)
        return "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) + ": \"" + cells[c] +
               "\" against \"" + theirs + "\"";
    }
  }
  if (r != csv.size()) return std::to_string(r) + " rows against " + std::to_string(csv.size());
  return {};
}

void BM_Read(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  std::string file = Folder() + "/paste" + std::to_string(rows) + ".xlsx";
  if (!std::filesystem::exists(file)) {
    InChild([&] {
      Clipboard()->SetAsText(TabText(rows));
      Variant xl = CreateOleObject(u"Excel.Application");
      Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add");
      book.OlePropertyGet(u"WorkSheets", {1}).OleProcedure(u"Paste");
      book.OleProcedure(u"SaveAs", {Utf8ToString(file)});
      return true;
    });
  }
  const lobench::TYardstick& lo = ReadYardstick();
  const std::string refDir = Folder() + "/ref";
  // The check: ours reads the texts LibreOffice writes.
  const std::string dump = Folder() + "/read" + std::to_string(rows) + ".txt";
  if (!ReadValues(file, rows, dump).Ok) return state.SkipWithError("the read failed");
  lo.Convert(file, refDir);
  const std::string diff = ReadDifference(dump, refDir + "/paste" + std::to_string(rows) + ".csv");
  if (!diff.empty()) return state.SkipWithError(("ours does not read what LibreOffice reads: " + diff).c_str());
  // Ours and LibreOffice alternately, so that both meet the same load; the
  // medians of each.
  std::vector<double> ours;
  std::vector<lobench::TTurn> turns;
  TRun run;
  double peak = 0;
  for (auto _ : state) {
    run = ReadValues(file, rows);
    if (!run.Ok) return state.SkipWithError("the read failed");
    ours.push_back(run.Seconds);
    peak = std::max(peak, run.PeakMb);
    state.SetIterationTime(run.Seconds);
    turns.push_back(lo.Convert(file, refDir));
  }
  run.Seconds = lobench::Median(ours);
  run.PeakMb = peak;
  Report(state, run, turns, file);
}

}  // namespace

// A LibreOffice that fails raises: the benchmark fails with the message.
using benchsupport::Reported;
BENCHMARK(Reported<BM_WriteValue>)
    ->Name("BM_WriteValue")
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Reported<BM_WritePaste>)
    ->Name("BM_WritePaste")
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Reported<BM_Read>)
    ->Name("BM_Read")
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
