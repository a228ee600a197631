// One connect of the data module with its whole after-connect work (upkeep,
// seeded rows, system parameters, the orphan delete), as the first query of
// the program makes it:
//  - up to date: on a database an earlier connect has brought up to date;
//  - fresh: on a database just made from the base schema and sample rows.
// Timed from the open of the connection to its return; the attach itself is
// part of it. The yardstick is isql-fb running, in one script on a database
// in the same state, the statements this connect sends (recorded through the
// module's OnStatement from an untimed connect on a database in that state,
// values written in as literals), net of an isql-fb run of an empty script
// (its start and attach). Before the timing the recording must hold every
// statement the connect counted, and the script must leave its database as
// the connect leaves its own (tables with their columns and rows, indices,
// triggers). Counters: requests (statements the module sent), ours_ms,
// isql_ms (medians) and ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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
  // One connect, untimed: the statements it sent, as an isql-fb script.
  // Raises when the recording lacks any of the statements the connect
  // counted.
  std::string RecordedScript() {
    TSimpleDataMod& m = target_.Module();
    std::vector<String> sent;
    m.OnStatement = [&sent](const String& Sql) { sent.push_back(Sql); };
    Integer requests = 0;
    Connect(requests);
    m.OnStatement = nullptr;
    if (static_cast<Integer>(sent.size()) != requests)
      throw std::runtime_error("the connect counted " + std::to_string(requests) + " statements but " +
                               std::to_string(sent.size()) + " were recorded");
    return isqlbench::IsqlScript(sent);
  }
  const fbtest::TempDatabase& Db() const { return target_.Db(); }

 private:
  benchsupport::DataModuleTarget target_;
};

// What a connect leaves in a database: each table with its number of
// columns and of rows, each index with its table, each trigger with its
// state and the length of its source without carriage returns (the
// recorded text of a statement breaks its lines as its query's text
// does, not always as the statement reached the server).
std::vector<String> Contents(const fbtest::TempDatabase& Db) {
  const String user = u" WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1";
  std::vector<String> tables =
      morvektest::Rows(Db.Database(),
                       u"SELECT TRIM(r.RDB$RELATION_NAME), (SELECT COUNT(*) FROM RDB$RELATION_FIELDS f WHERE "
                       u"f.RDB$RELATION_NAME = r.RDB$RELATION_NAME) FROM RDB$RELATIONS r" +
                           user);
  String counts;
  for (const String& t : tables) {
    const String name = t.substr(0, t.find(u'|'));
    counts += (counts.empty() ? u"" : u" UNION ALL ") + (u"SELECT '" + name + u"', COUNT(*) FROM \"" + name + u"\"");
  }
  std::vector<String> out = tables;
  if (!counts.empty())
    for (const String& r : morvektest::Rows(Db.Database(), counts)) out.push_back(r);
  for (const String& r :
       morvektest::Rows(Db.Database(), u"SELECT TRIM(RDB$INDEX_NAME), TRIM(RDB$RELATION_NAME) FROM RDB$INDICES" + user))
    out.push_back(r);
  for (const String& r :
       morvektest::Rows(Db.Database(),
                        u"SELECT TRIM(RDB$TRIGGER_NAME), RDB$TRIGGER_INACTIVE, CHAR_LENGTH(REPLACE(RDB$TRIGGER_SOURCE, "
                        u"ASCII_CHAR(13), '')) FROM RDB$TRIGGERS" +
                            user))
    out.push_back(r);
  std::sort(out.begin(), out.end());
  return out;
}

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
  const std::string script = isqlbench::WriteScript(t.RecordedScript());
  const std::string empty = isqlbench::WriteScript("");
  // The script finds the database as the connect does and leaves it so.
  const std::vector<String> before = Contents(t.Db());
  isqlbench::RunIsql(t.Db(), script);
  if (Contents(t.Db()) != before) {
    state.SkipWithError("the recorded statements change an up-to-date database");
  } else {
    std::vector<double> ours, isql;
    for (auto _ : state) {
      ours.push_back(t.Connect(requests));
      state.SetIterationTime(ours.back());
      isql.push_back(isqlbench::RunIsql(t.Db(), script) - isqlbench::RunIsql(t.Db(), empty));
    }
    Report(state, requests, ours, isql);
  }
  std::remove(script.c_str());
  std::remove(empty.c_str());
}

void AfterConnectFresh(benchmark::State& state) {
  const std::string empty = isqlbench::WriteScript("");
  // The statements of a connect to a fresh database, and the database the
  // script makes from another fresh one against the connect's.
  std::string script;
  bool same = false;
  {
    ConnectTarget recorded, replayed;
    script = isqlbench::WriteScript(recorded.RecordedScript());
    isqlbench::RunIsql(replayed.Db(), script);
    same = Contents(recorded.Db()) == Contents(replayed.Db());
  }
  if (!same) {
    state.SkipWithError("the recorded statements do not make the database the connect makes");
  } else {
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
  }
  std::remove(script.c_str());
  std::remove(empty.c_str());
}

using benchsupport::Reported;
BENCHMARK(Reported<AfterConnectUpToDate>)->Name("AfterConnectUpToDate")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(Reported<AfterConnectFresh>)->Name("AfterConnectFresh")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
