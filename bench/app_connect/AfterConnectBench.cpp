// One connect of the data module with its whole after-connect work (upkeep,
// seeded rows, system parameters, the orphan delete), as the first query of
// the program makes it:
//  - up to date: on a database an earlier connect has brought up to date;
//  - fresh: on a database just made from the base schema and sample rows.
// Timed from the open of the connection to its return; the attach itself is
// part of it. The yardstick is isql-fb running, on a database in the same
// state, the statements the same work sent while the upkeep asked the server
// one probe at a time (data/probe-by-probe-*.sql), net of an isql-fb run of
// an empty script (its start and attach). Counters: requests (statements the
// module sent), ours_ms, isql_ms (medians) and ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "ProbeByProbe.h"
#include "bench/support/DataModuleTarget.h"
#include "bench/support/Isql.h"
#include "bench/support/Reported.h"
#include "app/FrmSimpleDataMod.h"
#include "platform/core/FileUtils.h"
#include "platform/core/StringList.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/Forms.h"
#include "tests/app/MorvekDatabase.h"
#include "tests/support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A base-schema database and a data module pointed at it.
class ConnectTarget {
 public:
  // Seconds of one connect; requests of its after-connect work.
  double Connect(Integer& requests) {
    TSimpleDataMod& m = target_.Module();
    const Integer before = m.RequestCount();
    const auto t0 = Clock::now();
    m.SQLConnection1->Open();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    requests = m.RequestCount() - before;
    m.SQLConnection1->Close();
    return s;
  }
  const fbtest::TempDatabase& Db() const { return target_.Db(); }

 private:
  benchsupport::DataModuleTarget target_;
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
  const std::string script =
      isqlbench::WriteScript(connectbench::ProbeByProbeScript(connectbench::TState::UpToDate, false));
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
  const std::string script =
      isqlbench::WriteScript(connectbench::ProbeByProbeScript(connectbench::TState::Fresh, false));
  Integer requests = 0;
  std::vector<double> ours, isql;
  for (auto _ : state) {
    state.PauseTiming();
    auto mine = std::make_unique<ConnectTarget>();
    ConnectTarget theirs;  // a second database in the same state
    state.ResumeTiming();
    ours.push_back(mine->Connect(requests));
    state.SetIterationTime(ours.back());
    state.PauseTiming();
    mine.reset();
    isql.push_back(isqlbench::RunIsql(theirs.Db(), script) - isqlbench::RunIsql(theirs.Db(), empty));
    state.ResumeTiming();
  }
  Report(state, requests, ours, isql);
  std::remove(script.c_str());
  std::remove(empty.c_str());
}

using benchsupport::Reported;
BENCHMARK(Reported<AfterConnectUpToDate>)->Name("AfterConnectUpToDate")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(Reported<AfterConnectFresh>)->Name("AfterConnectFresh")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
