// One connect of the data module with its whole after-connect work (upkeep,
// seeded rows, system parameters, the orphan delete), as the first query of
// the program makes it:
//  - up to date: on a database an earlier connect has brought up to date;
//  - fresh: on a database just made from the base schema and sample rows.
// Timed from the open of the connection to its return; the attach itself is
// part of it. Counters: requests (statements the module sent) and
// connect_ms (median).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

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

  // Seconds of one connect; requests of its after-connect work.
  double Connect(Integer& requests) {
    const Integer before = module_->RequestCount();
    const auto t0 = Clock::now();
    module_->SQLConnection1->Open();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    requests = module_->RequestCount() - before;
    module_->SQLConnection1->Close();
    return s;
  }

 private:
  std::unique_ptr<fbtest::TempDatabase> db_;
  std::string folder_;
  TSimpleDataMod* module_ = nullptr;
};

void Report(benchmark::State& state, Integer requests, const std::vector<double>& seconds) {
  state.counters["requests"] = requests;
  state.counters["connect_ms"] = Median(seconds) * 1e3;
}

void AfterConnectUpToDate(benchmark::State& state) {
  ConnectTarget t;
  Integer requests = 0;
  t.Connect(requests);  // brings it up to date
  std::vector<double> seconds;
  for (auto _ : state) {
    seconds.push_back(t.Connect(requests));
    state.SetIterationTime(seconds.back());
  }
  Report(state, requests, seconds);
}

void AfterConnectFresh(benchmark::State& state) {
  Integer requests = 0;
  std::vector<double> seconds;
  for (auto _ : state) {
    state.PauseTiming();
    auto t = std::make_unique<ConnectTarget>();
    state.ResumeTiming();
    seconds.push_back(t->Connect(requests));
    state.SetIterationTime(seconds.back());
    state.PauseTiming();
    t.reset();
    state.ResumeTiming();
  }
  Report(state, requests, seconds);
}

BENCHMARK(AfterConnectUpToDate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(AfterConnectFresh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
