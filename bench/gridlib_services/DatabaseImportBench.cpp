// LoadFromMDBSQL of 100,000 records x 10 fields (a customer table: codes,
// Chinese names and cities, phones, notes, money, a double, a date, a
// Boolean and a count) from a JET 4 file of the test support's writer,
// against mdbtools' own mdb-export of the same table to a CSV file, run in
// the same program, in turns. Both read the file in another process (our
// reader's child, the mdb-export program), so the times are wall times;
// "ratio" is the import's time over the export's.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/support/CpuRatios.h"
#include "gridlib/core/VynGrid.h"
#include "platform/core/SysUtils.h"
#include "tests/support/TempFolder.h"
#include "tests/support_automation/JetDatabase.h"

namespace {

using namespace testsupport;

constexpr int kRecords = 100000;

TempFolder& Folder() {
  static TempFolder dir("ferrowick-bench-mdb");
  return dir;
}

// Written once, by a child process: the million values the writer holds
// would leave this program's heap in pieces for the import that follows.
const String& Database() {
  static const String file = [] {
    const String f = Folder().File(u"customers.mdb");
    const pid_t pid = fork();
    if (pid != 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      return f;
    }
    TJetTable t{u"Customers",
                {{u"Code", TJetType::Text, 10},
                 {u"Name", TJetType::Text, 30},
                 {u"City", TJetType::Text, 20},
                 {u"Phone", TJetType::Text, 20},
                 {u"Note", TJetType::Text, 60},
                 {u"Balance", TJetType::Currency},
                 {u"Rate", TJetType::Double},
                 {u"Joined", TJetType::DateTime},
                 {u"Active", TJetType::Boolean},
                 {u"Visits", TJetType::Long}},
                {}};
    const String cities[] = {u"台北市", u"新北市", u"台中市", u"台南市", u"高雄市"};
    for (int i = 0; i < kRecords; ++i)
      t.Rows.push_back({TJetValue::Text(u"C" + IntToStr(100000 + i)),
                        TJetValue::Text(u"客戶 " + IntToStr(i) + u" 陳大文"), TJetValue::Text(cities[i % 5]),
                        TJetValue::Text(u"02-2" + IntToStr(1000000 + i)),
                        i % 7 ? TJetValue::Text(u"備註：每月第一個星期五來店") : TJetValue(),
                        TJetValue::Int(std::int64_t(i) * 12345), TJetValue::Float(i / 8.0),
                        TJetValue::Float(40000 + i % 9000 + 0.5), TJetValue::Bool(i % 3 == 0), TJetValue::Int(i % 97)});
    WriteJetDatabase(f, {t});
    _exit(0);
  }();
  return file;
}

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The import and mdb-export in turns, after one untimed round of each
// (the file in the page cache for both); medians of the wall times.
void BM_LoadFromMDBSQL(benchmark::State& state) {
  const String file = Database();
  const std::string command = "mdb-export '" + StringToUtf8(file) + "' Customers > '" + Folder().File("out.csv") + "'";
  bool whole = true, exported = true;
  const auto import = [&] {
    auto g = std::make_unique<TVynStringGrid>(nullptr);
    g->SetFixedCols(0);
    g->SetFixedRows(1);
    const auto t0 = std::chrono::steady_clock::now();
    g->LoadFromMDBSQL(file, u"SELECT * FROM Customers");
    const double s = Since(t0);
    whole = whole && g->RowCount() == kRecords + 1;
    return s;
  };
  const auto mdbExport = [&] {
    const auto t0 = std::chrono::steady_clock::now();
    exported = std::system(command.c_str()) == 0 && exported;
    return Since(t0);
  };
  import();
  mdbExport();
  std::vector<double> ours, ref;
  for (auto _ : state) {
    ours.push_back(import());
    ref.push_back(mdbExport());
    state.SetIterationTime(ours.back());
  }
  if (!whole) state.SkipWithError("the grid did not get every record");
  if (!exported) state.SkipWithError("mdb-export failed");
  state.counters["ours_ms"] = cpuratio::Median(ours) * 1e3;
  state.counters["ref_ms"] = cpuratio::Median(ref) * 1e3;
  state.counters["ratio"] = cpuratio::Median(ours) / cpuratio::Median(ref);
}
BENCHMARK(BM_LoadFromMDBSQL)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
