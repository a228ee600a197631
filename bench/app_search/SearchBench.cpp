// The search dialog and the filter on databases of 10^3 to 10^5 generated
// customers, each case against a reference in the same run, in wall time
// and processor time (this program links no counting allocator, so neither
// side pays for the counting); bench_app_search_memory runs the same cases
// for their peak heap growth only:
//  - Search: Enter in the keyword box with a keyword every generated
//    customer matches, until the first rows are painted with titles and
//    widths, then the rest fetched (Ctrl+End: Last), against isql-fb
//    running the same statement (GetSQLText), output discarded, less an
//    empty isql-fb run;
//  - TitleSort: a title click on that result (remaining packets fetched,
//    rows sorted, repainted), against the same statement fetched whole into
//    a bare client data set through a provider, then IndexFieldNames;
//  - PickAll: "全選" then GetMutiValue("CORP_ID"), against a First/Next walk
//    of the same fetched rows adding the codes to one string;
//  - Filter: the list's work after "確定&Y" with every customer picked (the
//    picks read, the statement made, the list reopened and painted),
//    against list all on the same table. stmt_kb and in_lists tell the
//    length of the list's command text and how many IN lists it holds;
//    statements, how many statements read the rows.
// The dialog is shown without its modal loop, so that the case can run on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/FrmFerrowick.h"
#include "app/FrmFerrowickFields.h"
#include "app/FrmSearch.h"
#include "app/FrmSimpleDataMod.h"
#include "bench/support/BareFetch.h"
#include "bench/support/CpuRatios.h"
#include "bench/support/CustomerGenerator.h"
#include "bench/support/HeapCount.h"
#include "bench/support/Isql.h"
#include "bench/support/MainWindowTarget.h"
#include "bench/support/Reported.h"
#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxGrid.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tests/app/MorvekDatabase.h"
#include "tests/app/SearchDialogSetup.h"

namespace {

using heapcount::PeakGrowth;
using isqlbench::Stopwatch;
using isqlbench::Times;

[[maybe_unused]] const bool kHeadless = setenv("FERROWICK_UI", "headless", 1) == 0;

// One database and one window for the whole run (the window layer's
// application lives once per process): the cases run by size, smallest
// first, and the database grows to each size by the customers it lacks.
class SearchTarget {
 public:
  SearchTarget() : db_(morvektest::CreateBaseDatabase(true)) {
    InitializeQxDialogs();
    window_ = std::make_unique<benchsupport::MainWindowTarget>(*db_, "ferrowick-bench-search");
    InitializeQxIntl();
    RegisterQxGridClasses();
  }
  void GrowTo(int Count) {
    if (Count > count_) db_->RunScript(benchsupport::GeneratedCustomersScript(Count - count_, count_));
    count_ = std::max(count_, Count);
  }
  int Count() const { return count_; }
  const fbtest::TempDatabase& Db() const { return *db_; }
  TFormFerrowick* Window() const { return window_->Window(); }

 private:
  int count_ = 0;
  std::unique_ptr<fbtest::TempDatabase> db_;
  std::unique_ptr<benchsupport::MainWindowTarget> window_;
};

SearchTarget& Target(int Count) {
  static SearchTarget t;
  t.GrowTo(Count);
  if (t.Count() != Count) throw std::runtime_error("the sizes must come smallest first");
  return t;
}

// The dialog as the filter sets it up, shown and activated.
TFormSearchData* OpenDialog(TFormFerrowick* W) {
  TFormSearchData* d = morvektest::MakeSearchDialog(W, morvektest::SearchSelectList(W));
  d->Show();
  Application->ProcessMessages();
  d->ComboBox1->SetItemIndex(d->ComboBox2->Items()->IndexOf(u"CORP_NAME"));
  d->RadioGroup1->SetItemIndex(1);
  d->Edit1->SetText(u"永豐");
  return d;
}

void CloseDialog(TFormSearchData* D) {
  D->Close();
  Application->ProcessMessages();
}

// Enter in the keyword box until the first rows are painted.
void Search(TFormSearchData* D) {
  Word key = VK_RETURN;
  D->Edit1KeyDown(D->Edit1, key, {});
  Application->ProcessMessages();
}

void Report(benchmark::State& state, const std::vector<Times>& ours, const std::vector<Times>& ref, double peak,
            double refPeak) {
  if constexpr (heapcount::kHeapProgram) {
    if (!heapcount::kCounting) return;
    state.counters["peak_mb"] = peak / 1e6;
    if (refPeak > 0) {
      state.counters["ref_peak_mb"] = refPeak / 1e6;
      benchsupport::SetRatio(state, "mem_ratio", peak, refPeak);
    }
    return;
  }
  std::vector<double> ow, rw, oc, rc;
  for (const Times& t : ours) ow.push_back(t.wall), oc.push_back(t.cpu);
  for (const Times& t : ref) rw.push_back(t.wall), rc.push_back(t.cpu);
  const double o = cpuratio::Median(ow), r = cpuratio::Median(rw);
  state.counters["ours_ms"] = o * 1e3;
  state.counters["ref_ms"] = r * 1e3;
  state.counters["ours_cpu_ms"] = cpuratio::Median(oc) * 1e3;
  state.counters["ref_cpu_ms"] = cpuratio::Median(rc) * 1e3;
  benchsupport::SetRatio(state, "ratio", o, r);
}

// The statement fetched whole into a bare client data set through a
// provider on the window's connection; Sort sorts it by CORP_NAME.
Times FetchBare(const String& Sql, bool Sort, double& Peak) {
  PeakGrowth growth;
  Stopwatch watch;
  auto owner = std::make_unique<TComponent>(nullptr);
  TClientDataSet* cds = OpenBareClientDataSet(owner.get(), SimpleDataMod->SQLConnection1, Sql);
  if (Sort) cds->SetIndexFieldNames(u"CORP_NAME");
  const Times t = watch.Elapsed();
  Peak = std::max(Peak, growth.Bytes());
  benchmark::DoNotOptimize(cds->RecordCount());
  return t;
}

void BM_Search(benchmark::State& state) {
  SearchTarget& target = Target(static_cast<int>(state.range(0)));
  std::vector<Times> ours, ref;
  double peak = 0;
  const std::string empty = isqlbench::WriteScript(isqlbench::IsqlScript({}));
  for (auto _ : state) {
    TFormSearchData* d = OpenDialog(target.Window());
    String sql;
    {
      PeakGrowth growth;
      Stopwatch watch;
      Search(d);
      d->CDS_Query->Last();
      Application->ProcessMessages();
      ours.push_back(watch.Elapsed());
      peak = std::max(peak, growth.Bytes());
      if (d->CDS_Query->RecordCount() != target.Count()) state.SkipWithError("the result is not whole");
      sql = d->GetSQLText().AsString();
    }
    CloseDialog(d);
    if (heapcount::kHeapProgram) continue;  // isql's heap is another process's
    const std::string script = isqlbench::WriteScript(isqlbench::IsqlScript({sql}));
    const Times full = isqlbench::RunIsqlTimes(target.Db(), script, true);
    const Times none = isqlbench::RunIsqlTimes(target.Db(), empty, true);
    ref.push_back({full.wall - none.wall, full.cpu - none.cpu});
    std::remove(script.c_str());
  }
  std::remove(empty.c_str());
  Report(state, ours, ref, peak, 0);
}

void BM_TitleSort(benchmark::State& state) {
  SearchTarget& target = Target(static_cast<int>(state.range(0)));
  std::vector<Times> ours, ref;
  double peak = 0, refPeak = 0;
  for (auto _ : state) {
    TFormSearchData* d = OpenDialog(target.Window());
    Search(d);
    const String sql = d->CDS_Query->CommandText();
    {
      PeakGrowth growth;
      Stopwatch watch;
      d->DBGrid1->OnTitleButtonClick(d->DBGrid1, u"CORP_NAME");
      Application->ProcessMessages();
      ours.push_back(watch.Elapsed());
      peak = std::max(peak, growth.Bytes());
    }
    CloseDialog(d);
    ref.push_back(FetchBare(sql, true, refPeak));
  }
  Report(state, ours, ref, peak, refPeak);
}

void BM_PickAll(benchmark::State& state) {
  SearchTarget& target = Target(static_cast<int>(state.range(0)));
  std::vector<Times> ours, ref;
  double peak = 0, refPeak = 0;
  for (auto _ : state) {
    TFormSearchData* d = OpenDialog(target.Window());
    Search(d);
    d->CDS_Query->Last();
    String codes;
    {
      PeakGrowth growth;
      Stopwatch watch;
      d->BTCMDOKALLClick(d->BTCMDOKALL);
      codes = d->GetMutiValue(u"CORP_ID").AsString();
      ours.push_back(watch.Elapsed());
      peak = std::max(peak, growth.Bytes());
    }
    d->BTCMDCLRALLClick(d->BTCMDCLRALL);
    {
      PeakGrowth growth;
      Stopwatch watch;
      String walked;
      TClientDataSet* set = d->CDS_Query;
      set->DisableControls();
      for (set->First(); !set->Eof(); set->Next()) walked += set->FieldByName(u"CORP_ID")->AsString() + u"\r\n";
      set->EnableControls();
      ref.push_back(watch.Elapsed());
      refPeak = std::max(refPeak, growth.Bytes());
      if (walked != codes) state.SkipWithError("the picks differ from the walk");
    }
    CloseDialog(d);
  }
  Report(state, ours, ref, peak, refPeak);
}

void BM_Filter(benchmark::State& state) {
  SearchTarget& target = Target(static_cast<int>(state.range(0)));
  TFormFerrowick* w = target.Window();
  std::vector<Times> ours, ref;
  double peak = 0, refPeak = 0;
  String statement;
  for (auto _ : state) {
    TFormSearchData* d = OpenDialog(w);
    Search(d);
    d->BTCMDOKALLClick(d->BTCMDOKALL);
    String fields = d->sSelectField;
    {
      PeakGrowth growth;
      Stopwatch watch;
      std::vector<String> codes;
      const String text = d->GetMutiValue(u"CORP_ID").AsString();
      for (std::size_t start = 0, end; (end = text.find(u"\r\n", start)) != String::npos; start = end + 2)
        codes.push_back(text.substr(start, end - start));
      w->ListPicks(fields, codes);
      Application->ProcessMessages();
      statement = w->CDS_DataMaster->CommandText();
      ours.push_back(watch.Elapsed());
      peak = std::max(peak, growth.Bytes());
    }
    CloseDialog(d);
    if (w->CDS_DataMaster->RecordCount() != target.Count()) state.SkipWithError("the list is not the picks");
    w->CDS_DataMaster->Close();
    {
      PeakGrowth growth;
      Stopwatch watch;
      w->SpeedButton1->Click();
      Application->ProcessMessages();
      ref.push_back(watch.Elapsed());
      refPeak = std::max(refPeak, growth.Bytes());
    }
  }
  state.counters["stmt_kb"] = static_cast<double>(StringToUtf8(statement).size()) / 1e3;
  std::size_t lists = 0;
  for (std::size_t at = 0; (at = statement.find(u"CORP_ID in (", at)) != String::npos; ++at) ++lists;
  state.counters["in_lists"] = static_cast<double>(lists);
  // Above the IN list limit the rows are read kPickGroup codes at a time.
  const std::size_t picks = static_cast<std::size_t>(target.Count());
  state.counters["statements"] = static_cast<double>(
      picks > ferrowick_window::kInListLimit ? (picks + ferrowick_window::kPickGroup - 1) / ferrowick_window::kPickGroup
                                             : 1);
  Report(state, ours, ref, peak, refPeak);
}

// By size, smallest first: the database only grows.
const bool kRegistered = [] {
  const struct {
    const char* Name;
    void (*Body)(benchmark::State&);
    std::vector<int> Sizes;
  } cases[] = {{"Search", &benchsupport::Reported<BM_Search>, {1000, 10000, 100000}},
               {"TitleSort", &benchsupport::Reported<BM_TitleSort>, {10000, 100000}},
               {"PickAll", &benchsupport::Reported<BM_PickAll>, {10000, 100000}},
               {"Filter", &benchsupport::Reported<BM_Filter>, {1000, 10000, 100000}}};
  for (int size : {1000, 10000, 100000})
    for (const auto& c : cases)
      if (std::find(c.Sizes.begin(), c.Sizes.end(), size) != c.Sizes.end())
        benchmark::RegisterBenchmark(c.Name, c.Body)->Arg(size)->Iterations(3)->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
