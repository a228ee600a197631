// One connect of the data module with its whole after-connect work (upkeep,
// seeded rows, system parameters, the orphan delete), as the first query of
// the program makes it:
//  - up to date: on a database an earlier connect has brought up to date;
//  - fresh: on a database just made from the base schema and sample rows.
// Timed from the open of the connection to its return; the attach itself is
// part of it. The yardstick is isql-fb running the very statements the
// module sent (recorded with their values written in) on a database in the
// same state, net of an isql-fb run of an empty script (its start and
// attach). Counters: requests (statements the module sent), ours_ms,
// isql_ms (medians) and ratio.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/Isql.h"
#include "bench/support/Reported.h"
#include "app/FrmSimpleDataMod.h"
#include "platform/core/FileUtils.h"
#include "platform/core/StringList.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/Forms.h"
#include "tests/app/MorvekDatabase.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A base-schema database and a data module pointed at it (made in an empty
// program folder, so that no dbconfig.txt or brenmoor folder is found).
class ConnectTarget {
 public:
  ConnectTarget() : db_(morvektest::CreateBaseDatabase()) {
    char tmpl[] = "/tmp/ferrowick-bench-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("cannot make a program folder");
    folder_ = tmpl;
    SetProgramFolder(Utf8ToString(folder_));
    RegisterSimpleDataModUnit();
    module_ = Create<TSimpleDataMod>(nullptr);
    TStrings* p = module_->SQLConnection1->Params();
    p->SetValues(u"Database", db_->Database());
    p->SetValues(u"user_name", fbtest::User());
    p->SetValues(u"password", fbtest::Password());
  }
  ~ConnectTarget() {
    module_->Free();
    SetProgramFolder(String());
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  ConnectTarget(const ConnectTarget&) = delete;
  ConnectTarget& operator=(const ConnectTarget&) = delete;

  // Seconds of one connect; requests of its after-connect work; its
  // statements when asked for.
  double Connect(Integer& requests, std::vector<String>* statements = nullptr) {
    const Integer before = module_->RequestCount();
    if (statements) module_->OnStatement = [statements](const String& sql) { statements->push_back(sql); };
    const auto t0 = Clock::now();
    module_->SQLConnection1->Open();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    module_->OnStatement = nullptr;
    requests = module_->RequestCount() - before;
    module_->SQLConnection1->Close();
    return s;
  }
  const fbtest::TempDatabase& Db() const { return *db_; }

 private:
  std::unique_ptr<fbtest::TempDatabase> db_;
  std::string folder_;
  TSimpleDataMod* module_ = nullptr;
};

void Report(benchmark::State& state, Integer requests, const std::vector<double>& ours,
            const std::vector<double>& isql) {
  state.counters["requests"] = requests;
  state.counters["ours_ms"] = Median(ours) * 1e3;
  state.counters["isql_ms"] = Median(isql) * 1e3;
  benchsupport::SetRatio(state, "ratio", Median(ours), Median(isql));
}

void AfterConnectUpToDate(benchmark::State& state) {
  ConnectTarget t;
  Integer requests = 0;
  t.Connect(requests);  // brings it up to date
  std::vector<String> statements;
  t.Connect(requests, &statements);
  const std::string script = isqlbench::WriteScript(isqlbench::IsqlScript(statements));
  const std::string empty = isqlbench::WriteScript("");
  std::vector<double> ours, isql;
  for (auto _ : state) {
    ours.push_back(t.Connect(requests));
    state.SetIterationTime(ours.back());
    isql.push_back(isqlbench::RunIsql(t.Db(), script) - isqlbench::RunIsql(t.Db(), empty));
  }
  Report(state, requests, ours, isql);
  std::remove(script.c_str());
  std::remove(empty.c_str());
}

void AfterConnectFresh(benchmark::State& state) {
  const std::string empty = isqlbench::WriteScript("");
  Integer requests = 0;
  std::vector<double> ours, isql;
  for (auto _ : state) {
    state.PauseTiming();
    auto mine = std::make_unique<ConnectTarget>();
    ConnectTarget theirs;  // a second database in the same state
    std::vector<String> statements;
    state.ResumeTiming();
    ours.push_back(mine->Connect(requests, &statements));
    state.SetIterationTime(ours.back());
    state.PauseTiming();
    mine.reset();
    const std::string script = isqlbench::WriteScript(isqlbench::IsqlScript(statements));
    isql.push_back(isqlbench::RunIsql(theirs.Db(), script) - isqlbench::RunIsql(theirs.Db(), empty));
    std::remove(script.c_str());
    state.ResumeTiming();
  }
  Report(state, requests, ours, isql);
  std::remove(empty.c_str());
}

using benchsupport::Reported;
BENCHMARK(Reported<AfterConnectUpToDate>)->Name("AfterConnectUpToDate")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(Reported<AfterConnectFresh>)->Name("AfterConnectFresh")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
