// The main window's work on a database of 100,000 generated customers
// (Chinese names, all 33 listed columns filled), each case against a
// reference in the same run, in wall time (the server's work is part of
// both) and in peak heap growth:
//  - list all: the click to the painted grid, column rule included, against
//    the same statement opened in a bare client data set through a provider
//    on the same connection;
//  - export: the click to the saved workbook, the save dialog answered by
//    a chooser of our own, against headless LibreOffice (start-up included)
//    converting the same tab-separated text, written to a file, to a
//    workbook; with the peak heap growth against the text's size (text_mb,
//    UTF-16) and what the export still holds once it returns (held_mb: the
//    workbook stays open in the server);
//  - print hand-over: the list copied, rpttemp.ini and both data files
//    written, a previewer that does nothing, against SaveToFile of the list
//    alone.
// Counters: ours_ms and ref_ms (medians), ratio (time), peak_mb and
// ref_peak_mb (heap growth during one operation, from a heap without the
// rows of an earlier listing), mem_ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <vector>

#include "app/FrmFerrowick.h"
#include "app/FrmSimpleDataMod.h"
#include "bench/support/HeapCount.h"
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
#include "tests/support/LibreOffice.h"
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

// Heap growth above the live total at the start, in bytes.
class PeakGrowth {
 public:
  PeakGrowth() : start_(heapcount::liveBytes.load()) { heapcount::peakBytes.store(start_); }
  double Bytes() const { return static_cast<double>(heapcount::peakBytes.load() - start_); }

 private:
  std::size_t start_;
};

void DoNothing() {}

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
    db_->RunScript(
        u"SET TERM ^ ;\n"
        u"EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE n VARCHAR(20); BEGIN\n"
        u"  WHILE (i < " + IntToStr(kCustomers) + u") DO BEGIN\n"
        u"    n = LPAD(i, 6, '0');\n"
        u"    INSERT INTO CUSTOMER (CORP_ID, CORP_NAME, CORP_SNAME, CORP_TEL, CORP_FAX, CORP_ZIPCODE, PARANT_CORP,\n"
        u"      CLASS_ID, CLASS_NAME, TAX_FLAG, BUSINESS_NUM, CORP_ADDRESS, INVO_ADDRESS, FAC_ADDRESS, FREI_ADDRESS,\n"
        u"      BOSS, CONT_PEOPLE, CONT_PHONE, CONT_MOBILE, EMPLOYEE_ID, EMPLOYEE_NAME, PAY_CLASS, CHECK_TITLE,\n"
        u"      PRICE_NO, HISTPRICE_YN, CLOSEACC_DAY, CHG_DATETIME, CHG_USER, CHG_HOST, CR_DATETIME, CR_USER,\n"
        u"      CR_HOST, WUID)\n"
        u"    VALUES ('G' || :n, '永豐實業股份有限公司第' || :n || '分公司', '永豐' || :n, '02-2771-' || RIGHT(:n, 4),\n"
        u"      '02-2772-' || RIGHT(:n, 4), '106', 'G' || :n, 'A01', '批發客戶', '1', '0459' || RIGHT(:n, 4),\n"
        u"      '台北市大安區忠孝東路四段' || MOD(:i, 500) || '號', '台北市大安區忠孝東路四段' || MOD(:i, 500) || '號',\n"
        u"      '新北市三重區重新路五段' || MOD(:i, 300) || '號', '台北市信義區松仁路' || MOD(:i, 200) || '號',\n"
        u"      '張國強', '李淑芬', '02-2771-1234', '0912-345-678', 'E001', '王大明', '1',\n"
        u"      '永豐實業股份有限公司', MOD(:i, 3), 'Y', 25, '2024/01/03 10:15:00', 'bench', '127.0.0.1',\n"
        u"      '2024/01/03 10:15:00', 'bench', '127.0.0.1', 'service@morvek.com.tw');\n"
        u"    i = i + 1;\n"
        u"  END\n"
        u"END^\n"
        u"SET TERM ; ^\n");
    SetProgramFolder(folder_.Folder());
    folder_.Write("dbconfig.txt", "Database=" + StringToUtf8(db_->Database()) + "\r\nuser_name=" +
                                      StringToUtf8(fbtest::User()) + "\r\npassword=" +
                                      StringToUtf8(fbtest::Password()) + "\r\nsqldialect=3\r\nservercharset=UTF8\r\n");
    RegisterBuiltinModule(u"RptPreview", {{"ShowPreview", reinterpret_cast<void*>(&DoNothing)}});
    Application->Initialize();
    RegisterFormFerrowickUnit();
    Application->CreateForm(SimpleDataMod);
    Application->CreateForm(FormFerrowick);
    FormFerrowick->Show();
    Application->ProcessMessages();
  }
  ~WindowTarget() {
    Application->DestroyComponents();
    UnregisterBuiltinModule(u"RptPreview");
    SetProgramFolder(String());
  }
  TFormFerrowick* Window() const { return FormFerrowick; }
  String Folder() const { return folder_.Folder(); }

 private:
  std::unique_ptr<fbtest::TempDatabase> db_;
  testsupport::TempFolder folder_{"ferrowick-bench-window"};
};

WindowTarget& Target() {
  static WindowTarget t;
  return t;
}

void Report(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& ref, double peak,
            double refPeak) {
  const double o = Median(ours), r = Median(ref);
  state.counters["ours_ms"] = o * 1e3;
  state.counters["ref_ms"] = r * 1e3;
  state.counters["peak_mb"] = peak / 1e6;
  if (!benchsupport::SetRatio(state, "ratio", o, r)) return;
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
  auto* source = new TSQLDataSet(owner.get());
  source->SetSQLConnection(SimpleDataMod->SQLConnection1);
  source->SetCommandText(u"select * from CUSTOMER");
  auto* provider = new TDataSetProvider(owner.get());
  provider->SetName(u"Provider1");
  provider->SetDataSet(source);
  provider->SetOptions({TProviderOption::poAllowCommandText});
  auto* cds = new TClientDataSet(owner.get());
  cds->SetProviderName(u"Provider1");
  cds->SetCommandText(u"SELECT * FROM CUSTOMER ORDER BY CORP_ID ");
  cds->Open();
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
  std::vector<double> ours, ref;
  double peak = 0, held = 0, text = 0;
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
    // The same text, as a file, converted by LibreOffice.
    const String tsv = Clipboard()->AsText();
    text = static_cast<double>(tsv.size() * sizeof(Char));
    {
      std::ofstream(folder + "/customers.txt", std::ios::binary) << StringToUtf8(tsv);
      const auto t0 = Clock::now();
      if (!lotest::Convert(folder, {folder + "/customers.txt"}, "xlsx", folder + "/lo",
                           "Text - txt - csv (StarCalc):9,,76,1"))
        state.SkipWithError("LibreOffice failed");
      ref.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    DropRunningOleServers();
  }
  ui::SetFileDialogProc(nullptr);
  Report(state, ours, ref, peak, 0);
  state.counters["text_mb"] = text / 1e6;
  state.counters["held_mb"] = held / 1e6;
  if (text > 0) state.counters["peak_per_text"] = peak / text;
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
