// The data module's schema upkeep (tablecreate + runtrigger) as one connect
// runs it, through the data framework's connection and queries:
//  - up to date: on a database the upkeep has already brought up to date
//    (probes only, plus the three bank trigger redefinitions);
//  - fresh: on a database that has just been made from the base schema
//    (every table, index, description, column and trigger created).
// Each is compared with isql-fb running the very statements the upkeep sent
// (recorded, parameter values written in as literals) on a database in the
// same state, net of an isql-fb run of an empty script (its start and
// connect). Databases keep their forced writes, as a real one has.
//
// Counters: requests (statements per upkeep), ddl (of which metadata
// statements), ours_ms, isql_ms, ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "bench/support/Isql.h"
#include "bench/support/Reported.h"
#include "tests/app/MorvekDatabase.h"
#include "app/SchemaUpkeep.h"
#include "platform/core/StringList.h"
#include "platform/db/DB.h"
#include "platform/db/SqlExpr.h"

namespace {

using Clock = std::chrono::steady_clock;
using isqlbench::IsqlScript;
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
    conn_ = new TSQLConnection(owner_);
    conn_->SetLoginPrompt(false);
    TStrings* p = conn_->Params();
    p->SetValues(u"Database", db_->Database());
    p->SetValues(u"user_name", fbtest::User());
    p->SetValues(u"password", fbtest::Password());
    p->SetValues(u"servercharset", u"UTF8");
    p->SetValues(u"trim char", u"False");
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
    std::vector<String> statements;
  };
  // One upkeep; the connection is made beforehand (not timed) and closed
  // afterwards, so that isql-fb finds the database as a new client would.
  Run Upkeep(bool record) {
    conn_->Open();
    schema::TSchemaUpkeep upkeep(*conn_, *q_[0], *q_[1], *q_[2]);
    Run r;
    if (record) upkeep.OnStatement = [&](const String& sql) { r.statements.push_back(sql); };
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
  t.Upkeep(false);  // brings it up to date
  const Target::Run recorded = t.Upkeep(true);
  const std::string script = WriteScript(IsqlScript(recorded.statements));
  const std::string empty = WriteScript("");
  std::vector<double> ours, isql;
  schema::TUpkeepCounts counts;
  for (auto _ : state) {
    const Target::Run r = t.Upkeep(false);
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
  std::vector<double> ours, isql;
  schema::TUpkeepCounts counts;
  for (auto _ : state) {
    Target mine, theirs;  // two databases in the same state
    const Target::Run r = mine.Upkeep(true);
    ours.push_back(r.seconds);
    counts = r.counts;
    state.SetIterationTime(r.seconds);
    const std::string script = WriteScript(IsqlScript(r.statements));
    isql.push_back(RunIsql(theirs.Db(), script) - RunIsql(theirs.Db(), empty));
    std::remove(script.c_str());
  }
  Report(state, counts, Median(ours), Median(isql));
  std::remove(empty.c_str());
}

using benchsupport::Reported;
BENCHMARK(Reported<UpToDate>)->Name("UpToDate")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(Reported<Fresh>)->Name("Fresh")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
