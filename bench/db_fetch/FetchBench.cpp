// TSQLQuery against Firebird's own command-line client, in the same run on
// the same database, through the server ("localhost:") and embedded:
//
//  - fetch: Open and Close of "select * from" a 33-column customer table
//    (ASCII or CJK text, 10k or 100k rows; after one untimed Open) against
//    isql-fb running the same SELECT with its output to /dev/null, minus an
//    isql-fb run with an empty script (its start and connect);
//  - insert: 10k parameterised INSERTs through a prepared TSQLQuery, in one
//    transaction and with auto-commit, against isql-fb running the same
//    INSERTs as literals with one COMMIT and with a COMMIT per row.
//
// Each benchmark reports ours_ms, isql_ms (net of the empty run) and their
// ratio. The connection is closed while isql-fb runs, since an embedded
// database is open in one process at a time. A benchmark that fails (the
// server gone, say) is reported as failed and the next one runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/StringList.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "bench/support/Isql.h"
#include "bench/support/Reported.h"
#include "tests/support/FbTestDatabase.h"

extern char** environ;

namespace {

// Wall and processor time (all threads; for isql-fb its user and system
// time). The machine may be shared, so processor time is the steadier
// measure; both are reported.
using isqlbench::Stopwatch;
using isqlbench::Times;

// The customer table: name and declared characters (0: INTEGER).
struct Column {
  const char* name;
  int chars;
};
constexpr Column kColumns[] = {
    {"CORP_ID", 20},      {"CORP_NAME", 100},    {"CORP_SNAME", 50},    {"CORP_TEL", 20},
    {"CORP_FAX", 20},     {"CORP_ZIPCODE", 10},  {"PARANT_CORP", 20},   {"CLASS_ID", 10},
    {"CLASS_NAME", 50},   {"TAX_FLAG", 1},       {"BUSINESS_NUM", 10},  {"CORP_ADDRESS", 100},
    {"INVO_ADDRESS", 100}, {"FAC_ADDRESS", 100}, {"FREI_ADDRESS", 100}, {"BOSS", 50},
    {"CONT_PEOPLE", 50},  {"CONT_PHONE", 20},    {"CONT_MOBILE", 20},   {"EMPLOYEE_ID", 10},
    {"EMPLOYEE_NAME", 50}, {"PAY_CLASS", 1},     {"CHECK_TITLE", 100},  {"PRICE_NO", 0},
    {"HISTPRICE_YN", 1},  {"CLOSEACC_DAY", 0},   {"CHG_DATETIME", 20},  {"CHG_USER", 10},
    {"CHG_HOST", 20},     {"CR_DATETIME", 20},   {"CR_USER", 10},       {"CR_HOST", 20},
    {"WUID", 50}};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));
static_assert(kColumnCount == 33);

std::string TableDdl(const std::string& table) {
  std::string s = "recreate table " + table + " (";
  for (int i = 0; i < kColumnCount; ++i) {
    if (i) s += ", ";
    s += kColumns[i].name;
    s += kColumns[i].chars ? " varchar(" + std::to_string(kColumns[i].chars) + ")" : " integer";
  }
  return s + ")";
}

// Typical contents: about a third to half of each column's width.
std::string Sample(int column, int row, bool cjk) {
  const Column& c = kColumns[column];
  if (!c.chars) return std::to_string(row % 31);
  static const char* const ascii[] = {"Tallowfen Trading Co Ltd", "No 12 Harbour Road, Morvek District",
                                      "Ann Lee", "02-2345-6789", "sysdba@example.com"};
  static const char* const han[] = {"台灣鴻運貿易股份有限公司", "台北市中山區南京東路二段一百號", "陳美玲",
                                    "02-2345-6789", "聯絡窗口業務部"};
  std::string base = (cjk ? han : ascii)[column % 5];
  std::string s = std::to_string(row) + " " + base;
  // Cut to the column's width in characters (UTF-8 aware).
  std::string out;
  int n = 0;
  for (std::size_t i = 0; i < s.size() && n < c.chars;) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    out.append(s, i, len);
    i += len;
    ++n;
  }
  return out;
}

std::string Quoted(const std::string& s) {
  std::string r = "'";
  for (char ch : s) {
    r += ch;
    if (ch == '\'') r += '\'';
  }
  return r + "'";
}

std::string InsertLiteral(const std::string& table, int row, bool cjk) {
  std::string s = "insert into " + table + " values (";
  for (int i = 0; i < kColumnCount; ++i) {
    if (i) s += ", ";
    s += kColumns[i].chars ? Quoted(Sample(i, row, cjk)) : Sample(i, row, cjk);
  }
  return s + ")";
}

std::string TableName(bool cjk, int rows) { return std::string(cjk ? "CC" : "CA") + std::to_string(rows / 1000) + "K"; }

// One throw-away database per access mode, filled once.
struct Database {
  std::unique_ptr<fbtest::TempDatabase> db;
};

Database& Db(fbtest::Access access) {
  static std::map<fbtest::Access, Database> dbs;
  Database& d = dbs[access];
  if (d.db) return d;
  d.db = std::make_unique<fbtest::TempDatabase>(access, "fetch.fdb");
  auto att = d.db->Attach();
  for (bool cjk : {false, true})
    for (int rows : {10000, 100000}) {
      const std::string table = TableName(cjk, rows);
      {
        fb::Transaction tr = att->StartTransaction();
        att->Execute(tr, Utf8ToString(TableDdl(table)));
        tr.Commit();
      }
      // Filled through one prepared statement in one transaction.
      fb::Transaction fill = att->StartTransaction();
      std::string sql = "insert into " + table + " values (";
      for (int i = 0; i < kColumnCount; ++i) sql += i ? ", ?" : "?";
      sql += ")";
      fb::Statement ins(*att, fill, Utf8ToString(sql));
      std::vector<fb::Value> values(kColumnCount);
      for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < kColumnCount; ++i)
          values[i] = kColumns[i].chars ? fb::Value::Text(Utf8ToString(Sample(i, r, cjk))) : fb::Value::Int(r % 31);
        ins.Execute(fill, values);
      }
      ins.Free();
      fill.Commit();
    }
  att->Detach();
  return d;
}

std::string Script(const std::string& text) { return isqlbench::WriteScript(text); }

// One isql-fb run of the script, output to /dev/null.
Times RunIsql(const fbtest::TempDatabase& db, const std::string& script) {
  return isqlbench::RunIsqlTimes(db, script, false);
}

// Medians of wall and processor time, each taken by itself.
Times Median(const std::vector<Times>& v) {
  std::vector<double> w, c;
  for (const Times& t : v) {
    w.push_back(t.wall);
    c.push_back(t.cpu);
  }
  std::sort(w.begin(), w.end());
  std::sort(c.begin(), c.end());
  return {w[w.size() / 2], c[c.size() / 2]};
}

// isql-fb running a script, net of an empty run made just before it (so
// that both meet the same machine), median of runs; before runs ahead of
// each (untimed).
template <class F>
Times IsqlTimes(Database& d, const std::string& text, int runs, F&& before) {
  const std::string script = Script(text), empty = Script("");
  std::vector<Times> net;
  for (int i = 0; i < runs; ++i) {
    before();
    const Times start = RunIsql(*d.db, empty), all = RunIsql(*d.db, script);
    net.push_back({all.wall - start.wall, all.cpu - start.cpu});
  }
  std::remove(script.c_str());
  std::remove(empty.c_str());
  return Median(net);
}

using Connection = TFreePtr<TSQLConnection>;

Connection Connect(const fbtest::TempDatabase& db) {
  Connection c(new TSQLConnection(nullptr));
  c->SetLoginPrompt(false);
  c->Params()->Add(u"Database=" + db.Database());
  for (const auto& [name, value] : fbtest::LoginParams()) c->Params()->Add(name + u"=" + value);
  c->Open();
  return c;
}

// ours: the sums over the benchmark's iterations.
void Report(benchmark::State& state, Times ours, Times isql) {
  const double n = static_cast<double>(state.iterations());
  if (!benchsupport::SetRatio(state, "ratio", ours.wall / n, isql.wall) ||
      !benchsupport::SetRatio(state, "cpu_ratio", ours.cpu / n, isql.cpu))
    return;
  state.counters["ours_ms"] = ours.wall / n * 1e3;
  state.counters["isql_ms"] = isql.wall * 1e3;
  state.counters["ours_cpu_ms"] = ours.cpu / n * 1e3;
  state.counters["isql_cpu_ms"] = isql.cpu * 1e3;
}

fbtest::Access ModeOf(const benchmark::State& state) {
  return state.range(0) == 0 ? fbtest::Access::Remote : fbtest::Access::Embedded;
}

void BM_Fetch(benchmark::State& state) {
  Database& d = Db(ModeOf(state));
  const bool cjk = state.range(1) != 0;
  const int rows = static_cast<int>(state.range(2));
  const std::string table = TableName(cjk, rows);
  Connection conn = Connect(*d.db);
  TComponent owner(nullptr);
  auto* q = new TSQLQuery(&owner);
  q->SetSQLConnection(conn.get());
  q->SQL()->SetText(Utf8ToString("select * from " + table));
  // One untimed Open first: the first result of a process fills fresh
  // memory, later ones reuse what earlier results gave back.
  q->Open();
  q->Close();
  Times total;
  for (auto _ : state) {
    Stopwatch watch;
    q->Open();
    benchmark::DoNotOptimize(q->RecordCount());
    q->Close();
    const Times t = watch.Elapsed();
    total.wall += t.wall;
    total.cpu += t.cpu;
    state.SetIterationTime(t.wall);
  }
  owner.DestroyComponents();
  conn.reset();
  Report(state, total, IsqlTimes(d, "select * from " + table + ";\n", 3, [] {}));
}

// The same SELECT read into a client data set through a provider over a
// TSQLDataSet, as the tool's list does.
void BM_FetchCds(benchmark::State& state) {
  Database& d = Db(ModeOf(state));
  const bool cjk = state.range(1) != 0;
  const int rows = static_cast<int>(state.range(2));
  const std::string table = TableName(cjk, rows);
  Connection conn = Connect(*d.db);
  TComponent owner(nullptr);
  auto* data = new TSQLDataSet(&owner);
  data->SetSQLConnection(conn.get());
  data->SetCommandText(Utf8ToString("select * from " + table));
  auto* prov = new TDataSetProvider(&owner);
  prov->SetName(u"Prov");
  prov->SetDataSet(data);
  auto* cds = new TClientDataSet(&owner);
  cds->SetProviderName(u"Prov");
  Times total;
  for (auto _ : state) {
    Stopwatch watch;
    cds->Open();
    benchmark::DoNotOptimize(cds->RecordCount());
    cds->Close();
    const Times t = watch.Elapsed();
    total.wall += t.wall;
    total.cpu += t.cpu;
    state.SetIterationTime(t.wall);
  }
  owner.DestroyComponents();
  conn.reset();
  Report(state, total, IsqlTimes(d, "select * from " + table + ";\n", 3, [] {}));
}

void BM_Insert(benchmark::State& state) {
  Database& d = Db(ModeOf(state));
  const bool autoCommit = state.range(1) != 0;
  constexpr int kRows = 10000;
  const std::string table = "INS";
  Connection conn = Connect(*d.db);
  TComponent owner(nullptr);
  auto* q = new TSQLQuery(&owner);
  q->SetSQLConnection(conn.get());
  std::string sql = "insert into " + table + " (";
  for (int i = 0; i < kColumnCount; ++i) sql += std::string(i ? ", " : "") + kColumns[i].name;
  sql += ") values (";
  for (int i = 0; i < kColumnCount; ++i) sql += std::string(i ? ", :" : ":") + kColumns[i].name;
  sql += ")";
  q->SQL()->SetText(Utf8ToString(sql));
  std::vector<String> names;
  for (const Column& c : kColumns) names.push_back(Utf8ToString(c.name));
  std::vector<std::vector<String>> texts(kRows, std::vector<String>(kColumnCount));
  for (int r = 0; r < kRows; ++r)
    for (int i = 0; i < kColumnCount; ++i) texts[r][i] = Utf8ToString(Sample(i, r, false));

  Times total;
  for (auto _ : state) {
    conn->ExecuteDirect(Utf8ToString(TableDdl(table)));
    Stopwatch watch;
    q->SetPrepared(true);
    if (!autoCommit) conn->StartTransaction();
    for (int r = 0; r < kRows; ++r) {
      for (int i = 0; i < kColumnCount; ++i) {
        TParam* p = q->ParamByName(names[i]);
        if (kColumns[i].chars) p->SetAsString(texts[r][i]);
        else p->SetAsInteger(r % 31);
      }
      q->ExecSQL();
    }
    if (!autoCommit) conn->Commit();
    const Times t = watch.Elapsed();
    q->SetPrepared(false);
    total.wall += t.wall;
    total.cpu += t.cpu;
    state.SetIterationTime(t.wall);
  }
  owner.DestroyComponents();
  conn.reset();

  std::string script;
  for (int r = 0; r < kRows; ++r) {
    script += InsertLiteral(table, r, false) + ";\n";
    if (autoCommit) script += "commit;\n";
  }
  if (!autoCommit) script += "commit;\n";
  auto recreate = [&] {
    auto att = d.db->Attach();
    fb::Transaction tr = att->StartTransaction();
    att->Execute(tr, Utf8ToString(TableDdl(table)));
    tr.Commit();
    att->Detach();
  };
  Report(state, total, IsqlTimes(d, script, 3, recreate));
}

void FetchArgs(benchmark::internal::Benchmark* b) {
  for (int mode : {0, 1})
    for (int cjk : {0, 1})
      for (int rows : {10000, 100000}) b->Args({mode, cjk, rows});
  b->ArgNames({"embedded", "cjk", "rows"});
}

using benchsupport::Reported;
BENCHMARK(Reported<BM_Fetch>)->Name("BM_Fetch")->Apply(FetchArgs)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Reported<BM_FetchCds>)->Name("BM_FetchCds")->Apply(FetchArgs)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Reported<BM_Insert>)
    ->Name("BM_Insert")
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->ArgNames({"embedded", "autocommit"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
