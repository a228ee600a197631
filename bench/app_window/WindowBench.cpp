// The main window's work on a database of 100,000 generated customers
// (Chinese names, all 33 listed columns filled), each case against a
// reference in the same run, in wall time (the server's work is part of
// both) and in peak heap growth:
//  - list all: the click to the painted grid, column rule included, against
//    the same statement opened in a bare client data set through a provider
//    on the same connection;
//  - export: the click to the saved workbook, the save dialog answered by
//    a chooser of our own, against headless LibreOffice converting the same
//    tab-separated text, written to a file, to a workbook, net of its
//    start-up (bench/support/LibreOfficeYardstick.h: the same conversion of
//    a one-cell text timed in each turn and taken off; lo_whole_ms and
//    lo_startup_ms give both), after one checked export and conversion
//    (both workbooks hold the same cells); with the peak heap growth
//    against the text's size (text_mb, UTF-16) and what the export still
//    holds once it returns (held_mb: the workbook stays open in the
//    server);
//  - print hand-over: the list copied, rpttemp.ini and both data files
//    written, a previewer that does nothing, against SaveToFile of the list
//    alone.
// Counters: ours_ms and ref_ms (medians), ratio (time); the same cases in
// bench_app_window_memory, which counts the heap and gives no times:
// peak_mb and ref_peak_mb (heap growth during one operation, from a heap
// without the rows of an earlier listing), mem_ratio. This program links no
// counting allocator, so neither side pays for the counting.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <vector>

#include "app/FrmFerrowick.h"
#include "app/FrmSimpleDataMod.h"
#include "bench/support/BareFetch.h"
#include "bench/support/CustomerGenerator.h"
#include "bench/support/HeapCount.h"
#include "bench/support/LibreOfficeYardstick.h"
#include "bench/support/MainWindowTarget.h"
#include "bench/support/Reported.h"
#include "platform/automation/Automation.h"
#include "platform/core/DynLib.h"
#include "platform/core/FileUtils.h"
#include "platform/core/StringList.h"
#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "tests/app/MorvekDatabase.h"
#include "tests/support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCustomers = 100000;

// Drawn offscreen whatever display there is (before any window is made).
[[maybe_unused]] const bool kHeadless = setenv("FERROWICK_UI", "headless", 1) == 0;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

using heapcount::PeakGrowth;

// The save dialog's answer: the workbook in the program folder.
String exportFile;
bool ChooseExportFile(const ui::TFileDialogRequest&, ui::TFileDialogAnswer& Answer) {
  Answer.Files = {exportFile};
  return true;
}

// The database, the program folder and the window, shown and listing.
class WindowTarget {
 public:
  WindowTarget() : db_(morvektest::CreateBaseDatabase(true)) {
    db_->RunScript(benchsupport::GeneratedCustomersScript(kCustomers));
    window_ = std::make_unique<benchsupport::MainWindowTarget>(*db_, "ferrowick-bench-window");
  }
  TFormFerrowick* Window() const { return window_->Window(); }
  String Folder() const { return window_->Folder(); }

 private:
  std::unique_ptr<fbtest::TempDatabase> db_;
  std::unique_ptr<benchsupport::MainWindowTarget> window_;
};

WindowTarget& Target() {
  static WindowTarget t;
  return t;
}

void Report(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& ref, double peak,
            double refPeak) {
  if constexpr (!heapcount::kHeapProgram) {
    const double o = Median(ours), r = Median(ref);
    state.counters["ours_ms"] = o * 1e3;
    state.counters["ref_ms"] = r * 1e3;
    benchsupport::SetRatio(state, "ratio", o, r);
    return;
  }
  if (!heapcount::kCounting) return;
  state.counters["peak_mb"] = peak / 1e6;
  if (refPeak > 0) {
    state.counters["ref_peak_mb"] = refPeak / 1e6;
    benchsupport::SetRatio(state, "mem_ratio", peak, refPeak);
  }
}

// The reference: the same statement in a bare client data set through a
// provider on the window's connection.
double OpenBare(double& peak) {
  PeakGrowth growth;
  const auto t0 = Clock::now();
  auto owner = std::make_unique<TComponent>(nullptr);
  TClientDataSet* cds =
      OpenBareClientDataSet(owner.get(), SimpleDataMod->SQLConnection1, u"SELECT * FROM CUSTOMER ORDER BY CORP_ID ");
  const double s = std::chrono::duration<double>(Clock::now() - t0).count();
  peak = growth.Bytes();
  benchmark::DoNotOptimize(cds->RecordCount());
  return s;
}

void BM_ListAll(benchmark::State& state) {
  TFormFerrowick* f = Target().Window();
  std::vector<double> ours, ref;
  double peak = 0, refPeak = 0;
  for (auto _ : state) {
    double p = 0;
    ref.push_back(OpenBare(p));
    refPeak = std::max(refPeak, p);
    // The rows of the last listing go first, outside the measure, so that
    // both sides grow from a heap without customer rows.
    f->CDS_DataMaster->Close();
    PeakGrowth growth;
    const auto t0 = Clock::now();
    f->SpeedButton1->Click();
    Application->ProcessMessages();
    ours.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    peak = std::max(peak, growth.Bytes());
  }
  if (f->CDS_DataMaster->RecordCount() != kCustomers + 4) state.SkipWithError("the list is not whole");
  Report(state, ours, ref, peak, refPeak);
}
BENCHMARK(benchsupport::Reported<BM_ListAll>)->Name("ListAll")->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State& state) {
  TFormFerrowick* f = Target().Window();
  const std::string folder = StringToUtf8(Target().Folder());
  exportFile = Target().Folder() + u"customers.xls";
  ui::SetFileDialogProc(&ChooseExportFile);
  // The text the export put on the clipboard, as a file for LibreOffice;
  // its size in bytes (UTF-16).
  const std::string text = folder + "/customers.txt";
  std::string written;
  const auto writeText = [&] {
    const String tsv = Clipboard()->AsText();
    written = StringToUtf8(tsv);
    std::ofstream(text, std::ios::binary) << written;
    return static_cast<double>(tsv.size() * sizeof(Char));
  };
  std::unique_ptr<lobench::TYardstick> lo;
  if constexpr (!heapcount::kHeapProgram) {
    // One export and its conversion, checked: the same cells in both
    // workbooks.
    f->CDS_DataMaster->First();
    f->SpeedButton3->Click();
    Application->ProcessMessages();
    writeText();
    DropRunningOleServers();
    std::ofstream(folder + "/one.txt") << "1\n";
    lo = std::make_unique<lobench::TYardstick>(
        folder, "xlsx", lobench::KeepingLeadingZeros("Text - txt - csv (StarCalc):9,,76,1", written),
        folder + "/one.txt");
    lo->Convert(text, folder + "/lo");
    const std::string diff = lobench::SameCells(folder, StringToUtf8(exportFile), folder + "/lo/customers.xlsx");
    if (!diff.empty()) {
      ui::SetFileDialogProc(nullptr);
      return state.SkipWithError(("LibreOffice's workbook does not hold the export's cells: " + diff).c_str());
    }
  }
  std::vector<double> ours;
  std::vector<lobench::TTurn> turns;
  double peak = 0, held = 0, textBytes = 0;
  for (auto _ : state) {
    f->CDS_DataMaster->First();
    {
      PeakGrowth growth;
      const std::size_t before = heapcount::liveBytes.load();
      const auto t0 = Clock::now();
      f->SpeedButton3->Click();
      Application->ProcessMessages();
      ours.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
      peak = std::max(peak, growth.Bytes());
      held = std::max(held, static_cast<double>(heapcount::liveBytes.load()) - static_cast<double>(before));
    }
    // The same text converted by LibreOffice (timed only: its heap is
    // another process's).
    textBytes = writeText();
    if (lo) turns.push_back(lo->Convert(text, folder + "/lo"));
    DropRunningOleServers();
  }
  ui::SetFileDialogProc(nullptr);
  std::vector<double> net;
  for (const lobench::TTurn& t : turns) net.push_back(t.Net());
  Report(state, ours, net, peak, 0);
  if (!turns.empty()) {
    const lobench::TMedians m = lobench::Medians(turns);
    state.counters["lo_whole_ms"] = m.Whole * 1e3;
    state.counters["lo_startup_ms"] = m.StartUp * 1e3;
  }
  if (!heapcount::kCounting) return;
  state.counters["text_mb"] = textBytes / 1e6;
  state.counters["held_mb"] = held / 1e6;
  if (textBytes > 0) state.counters["peak_per_text"] = peak / textBytes;
}
BENCHMARK(benchsupport::Reported<BM_Export>)->Name("Export")->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PrintHandOver(benchmark::State& state) {
  TFormFerrowick* f = Target().Window();
  const String alone = Target().Folder() + u"alone.cds";
  std::vector<double> ours, ref;
  double peak = 0, refPeak = 0;
  for (auto _ : state) {
    {
      PeakGrowth growth;
      const auto t0 = Clock::now();
      f->CDS_DataMaster->SaveToFile(alone);
      ref.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
      refPeak = std::max(refPeak, growth.Bytes());
    }
    PeakGrowth growth;
    const auto t0 = Clock::now();
    f->N1->Click();
    Application->ProcessMessages();
    ours.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    peak = std::max(peak, growth.Bytes());
  }
  if (f->CDS_DataFill->RecordCount() != kCustomers + 4) state.SkipWithError("the copy is not whole");
  Report(state, ours, ref, peak, refPeak);
}
BENCHMARK(benchsupport::Reported<BM_PrintHandOver>)->Name("PrintHandOver")->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
