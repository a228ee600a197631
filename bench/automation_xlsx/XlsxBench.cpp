// The spreadsheet server on customer rows shaped like the tool's list (33
// columns: Chinese texts, codes with leading zeros, integers), at 10,000 and
// 100,000 rows, against headless LibreOffice in the same run:
//   write: a Value write of the [1..n, 1..33] array, or a Paste of the tab
//          text, then SaveAs; reference: soffice converting the same
//          tab-separated text to .xlsx, start-up included, run in turns
//          with ours (medians);
//   read:  Open, UsedRange.Address and Range.Value; reference: soffice
//          converting that file to CSV, run in turns with ours (medians).
// Each phase runs in a child process, so its peak memory is the child's
// high-water mark. Counters: ratio (ours / reference), the reference's time,
// LibreOffice's start-up alone (a one-cell file), peak MB, file MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/ChildRun.h"
#include "bench/support/CustomerCells.h"
#include "bench/support/Reported.h"
#include "platform/automation/Automation.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Clipbrd.h"
#include "tests/support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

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

// LibreOffice, one run with a profile kept for the whole benchmark run.
double Soffice(const std::string& args) {
  std::string cmd = "cd '" + Folder() + "' && timeout 900 soffice --headless --norestore "
                    "'-env:UserInstallation=file://" + Folder() + "/lo-profile' " + args + " >/dev/null 2>&1";
  auto t0 = Clock::now();
  if (std::system(cmd.c_str()) != 0) return -1;
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

double StartUp() {
  static double t = [] {
    std::ofstream(Folder() + "/one.csv") << "1\n";
    Soffice("--convert-to xlsx --outdir '" + Folder() + "/out' one.csv");  // warms the profile
    return Soffice("--convert-to xlsx --outdir '" + Folder() + "/out' one.csv");
  }();
  return t;
}

std::string Tsv(int rows) {
  std::string path = Folder() + "/rows" + std::to_string(rows) + ".txt";
  if (!std::filesystem::exists(path)) std::ofstream(path, std::ios::binary) << StringToUtf8(TabText(rows));
  return path;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double FileMb(const std::string& p) { return std::filesystem::file_size(p) / 1048576.0; }

void Report(benchmark::State& state, const TRun& ours, double reference, const std::string& file) {
  if (!benchsupport::SetRatio(state, "ratio", ours.Seconds, reference)) return;
  state.counters["ref_s"] = reference;
  state.counters["lo_startup_s"] = StartUp();
  state.counters["peak_MB"] = ours.PeakMb;
  state.counters["file_MB"] = FileMb(file);
}

// A write (Write returns its run) in turns with soffice converting the same
// tab-separated text to .xlsx; Ours gets the median of the writes' times
// and their peak. Returns the median of the conversions' times.
template <class W>
double WriteInTurns(benchmark::State& state, int Rows, TRun& Ours, W Write) {
  std::vector<double> ours, refs;
  double peak = 0;
  for (auto _ : state) {
    const TRun run = Write();
    if (!run.Ok) {
      Ours = run;
      return 0;
    }
    ours.push_back(run.Seconds);
    peak = std::max(peak, run.PeakMb);
    state.SetIterationTime(run.Seconds);
    refs.push_back(Soffice("'--infilter=Text - txt - csv (StarCalc):9,34,76,1' --convert-to xlsx --outdir '" +
                           Folder() + "/ref' '" + Tsv(Rows) + "'"));
  }
  Ours.Seconds = Median(ours);
  Ours.PeakMb = peak;
  Ours.Ok = true;
  return Median(refs);
}

void BM_WriteValue(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  std::string out = Folder() + "/value" + std::to_string(rows) + ".xlsx";
  TRun ours;
  const double reference = WriteInTurns(state, rows, ours, [&] {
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
  if (!ours.Ok) state.SkipWithError("the write failed");
  else Report(state, ours, reference, out);
}

void BM_WritePaste(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  std::string out = Folder() + "/paste" + std::to_string(rows) + ".xlsx";
  String text = TabText(rows);
  TRun ours;
  const double reference = WriteInTurns(state, rows, ours, [&] {
    return InChild([&] {
      Clipboard()->SetAsText(text);
      Variant xl = CreateOleObject(u"Excel.Application");
      Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add", {-4167});
      book.OlePropertyGet(u"WorkSheets", {1}).OleProcedure(u"Paste");
      book.OleProcedure(u"SaveAs", {Utf8ToString(out)});
      return true;
    });
  });
  if (!ours.Ok) state.SkipWithError("the paste failed");
  else Report(state, ours, reference, out);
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
  // Ours and LibreOffice alternately, so that both meet the same load; the
  // medians of each.
  std::vector<double> ours, refs;
  TRun run;
  double peak = 0;
  for (auto _ : state) {
    run = InChild([&] {
      Variant xl = CreateOleObject(u"Excel.Application");
      Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Open", {Utf8ToString(file)});
      Variant sheet = book.OlePropertyGet(u"Sheets", {1});
      String address = sheet.OlePropertyGet(u"UsedRange").OlePropertyGet(u"Address").AsString();
      Variant v = sheet.OlePropertyGet(u"Range", {address}).OlePropertyGet(u"Value");
      return VarArrayHighBound(v, 1) == rows;
    });
    if (!run.Ok) {
      state.SkipWithError("the read failed");
      break;
    }
    ours.push_back(run.Seconds);
    peak = std::max(peak, run.PeakMb);
    state.SetIterationTime(run.Seconds);
    refs.push_back(Soffice("--convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir '" + Folder() +
                           "/ref' '" + file + "'"));
  }
  if (!run.Ok) return;
  run.Seconds = Median(ours);
  run.PeakMb = peak;
  Report(state, run, Median(refs), file);
}

}  // namespace

BENCHMARK(BM_WriteValue)->Arg(10000)->Arg(100000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePaste)->Arg(10000)->Arg(100000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read)->Arg(10000)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
