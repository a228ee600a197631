// The data module's schema upkeep (tablecreate + runtrigger) as one connect
// runs it, through the data framework's connection and queries:
//  - up to date: on a database the upkeep has already brought up to date
//    (probes only, plus the three bank trigger redefinitions);
//  - fresh: on a database that has just been made from the base schema
//    (every table, index, description, column and trigger created).
// Each is compared with isql-fb running, on a database in the same state,
// the statements the upkeep sent while it asked the server one probe at a
// time (data/probe-by-probe-*.sql, the upkeep's part), net of an isql-fb run
// of an empty script (its start and connect). Databases keep their forced
// writes, as a real one has.
//
// Counters: requests (statements per upkeep), ddl (of which metadata
// statements), ours_ms, isql_ms, ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "ProbeByProbe.h"
#include "bench/support/Isql.h"
#include "bench/support/Reported.h"
#include "tests/app/MorvekDatabase.h"
#include "app/SchemaUpkeep.h"
#include "platform/core/StringList.h"
#include "platform/db/DB.h"
#include "platform/db/SqlExpr.h"

namespace {

using Clock = std::chrono::steady_clock;
using isqlbench::RunIsql;
using isqlbench::WriteScript;

// A base-schema database with forced writes, and the data module's
// connection and queries on it.
class Target {
 public:
  Target() : db_(std::make_unique<fbtest::TempDatabase>(fbtest::Access::Remote, "morvek.fdb")) {
    db_->RunScript(morvektest::BaseSchemaScript());
    db_->RunScript(morvektest::BaseSamplesScript());
    owner_ = new TComponent(nullptr);
    conn_ = morvektest::ModuleConnection(owner_, db_->Database());
    for (TSQLQuery*& q : q_) {
      q = new TSQLQuery(owner_);
      q->SetSQLConnection(conn_);
    }
  }
  ~Target() { delete owner_; }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  struct Run {
    double seconds = 0;
    schema::TUpkeepCounts counts;
  };
  // One upkeep; the connection is made beforehand (not timed) and closed
  // afterwards, so that isql-fb finds the database as a new client would.
  Run Upkeep() {
    conn_->Open();
    schema::TSchemaUpkeep upkeep(*conn_, *q_[0], *q_[1], *q_[2]);
    Run r;
    const auto t0 = Clock::now();
    upkeep.tablecreate();
    upkeep.runtrigger();
    r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    r.counts = upkeep.Counts();
    conn_->Close();
    return r;
  }
  const fbtest::TempDatabase& Db() const { return *db_; }

 private:
  std::unique_ptr<fbtest::TempDatabase> db_;
  TComponent* owner_ = nullptr;
  TSQLConnection* conn_ = nullptr;
  TSQLQuery* q_[3] = {};
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Report(benchmark::State& state, const schema::TUpkeepCounts& counts, double ours, double isql) {
  state.counters["requests"] = counts.Requests;
  state.counters["ddl"] = counts.Ddl;
  state.counters["ours_ms"] = ours * 1e3;
  state.counters["isql_ms"] = isql * 1e3;
  benchsupport::SetRatio(state, "ratio", ours, isql);
}

void UpToDate(benchmark::State& state) {
  Target t;
  t.Upkeep();  // brings it up to date
  const std::string script = WriteScript(connectbench::ProbeByProbeScript(connectbench::TState::UpToDate, true));
  const std::string empty = WriteScript("");
  std::vector<double> ours, isql;
  schema::TUpkeepCounts counts;
  for (auto _ : state) {
    const Target::Run r = t.Upkeep();
    ours.push_back(r.seconds);
    counts = r.counts;
    state.SetIterationTime(r.seconds);
    isql.push_back(RunIsql(t.Db(), script) - RunIsql(t.Db(), empty));
  }
  Report(state, counts, Median(ours), Median(isql));
  std::remove(script.c_str());
  std::remove(empty.c_str());
}

void Fresh(benchmark::State& state) {
  const std::string empty = WriteScript("");
  const std::string script = WriteScript(connectbench::ProbeByProbeScript(connectbench::TState::Fresh, true));
  std::vector<double> ours, isql;
  schema::TUpkeepCounts counts;
  for (auto _ : state) {
    Target mine, theirs;  // two databases in the same state
    const Target::Run r = mine.Upkeep();
    ours.push_back(r.seconds);
    counts = r.counts;
    state.SetIterationTime(r.seconds);
    isql.push_back(RunIsql(theirs.Db(), script) - RunIsql(theirs.Db(), empty));
  }
  Report(state, counts, Median(ours), Median(isql));
  std::remove(script.c_str());
  std::remove(empty.c_str());
}

using benchsupport::Reported;
BENCHMARK(Reported<UpToDate>)->Name("UpToDate")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(Reported<Fresh>)->Name("Fresh")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
