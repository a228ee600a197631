// The data module's business routines on a connected module, against
// isql-fb running the same statements in one script on the same database
// (net of an isql-fb run of an empty script, its start and attach):
//  - SalePrice: GetSalePrice of a product with a quotation, a sale history
//    and a running promotion, 1,000 calls; the yardstick runs the statements
//    one call sends (recorded, values written in), 1,000 times over, with a
//    commit after each call's statements, as each call ends its reads.
//  - BillNumbers: GetMaxBillID, 1,000 numbers of one day; the yardstick runs
//    the counter's UPDATE ... RETURNING statement 1,000 times, each
//    committed, as each number is.
// Each iteration runs our calls, then the script, so that both meet the
// same load. Counters (per call, medians over the iterations): requests
// (statements per call); ours_us / isql_us and ratio in wall time;
// ours_cpu_us / isql_cpu_us and cpu_ratio in processor time (ours: this
// process; isql-fb: its user and system time), which leaves the server's
// work (the same for both) out and scatters far less on a shared machine.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/FrmSimpleDataMod.h"
#include "bench/support/DataModuleTarget.h"
#include "bench/support/Isql.h"
#include "bench/support/Reported.h"
#include "platform/core/FileUtils.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/db/SqlExpr.h"
#include "tests/app/MorvekDatabase.h"

namespace {

constexpr int kCalls = 1000;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A base-schema database brought up to date by a first connect, with a
// product P1 that has price levels, a pack, purchases, a quotation and a
// sale history of customer C0001, and a running promotion; and the data
// module connected to it.
class RulesTarget {
 public:
  RulesTarget() {
    target_.Module().SQLConnection1->Open();
    String rows =
        u"INSERT INTO PRODUCT (PROD_ID, PROD_ID2, PROD_BARCODE, PROD_NAME) VALUES ('P1', 'P1-2', '4710001', '原子筆');"
        u"INSERT INTO PRODUCT2 (PROD_ID, STD_COST, LAST_COST, NOW_QTY) VALUES ('P1', 10, 12, 5);"
        u"INSERT INTO PROD_PACK (PACK_BARCODE, PROD_ID, PACK_RATE, PACK_INPRICE, PACK_SALEPRICE) "
        u"  VALUES ('PK1', 'P1', 24, 300, 480);"
        u"INSERT INTO CUSTQUOTE_DETAIL (MASTERBILLID, TEMPPRODID, CUST_CORP_ID, INI_DATE, END_DATE, B_PRICE, U_DIS) "
        u"  VALUES ('Q001', 'P1', 'C0001', '2024/01/01', '2024/12/31', 95, 90);"
        u"INSERT INTO PSALE_DETAIL (MASTERBILLID, TEMPPRODID, INI_DATE, END_DATE, PSALE_PRICE, U_DIS) "
        u"  VALUES ('PR1', 'P1', '2024/05/01', '2024/05/31', 80, 100);"
        u"INSERT INTO PSALE_NUM (BILL_DATE, LAST_ID, CHG_DATE) VALUES ('2040/01/01', 1, '2040/01/01');"
        u"INSERT INTO PSALE_NUM (BILL_DATE, LAST_ID, CHG_DATE) VALUES ('2040/01/02', 1, '2040/01/02');";
    for (int k = 0; k <= 6; ++k)
      rows += Format(u"INSERT INTO PROD_PRICE (PROD_ID, PRICE_NO, DEFINE_PRICE) VALUES ('P1', %d, %d);", {k, 100 + k});
    for (int i = 1; i <= 200; ++i) {
      rows += Format(u"INSERT INTO CUSTSALE_DETAIL (MASTERBILLID, TEMPPRODID, CUST_CORP_ID, B_PRICE, U_DIS) "
                     u"VALUES ('S%.5d', 'P1', 'C0001', %d, 100);",
                     {i, 90 + i % 10});
      rows += Format(u"INSERT INTO PURCHASE_DETAIL (MASTERBILLID, PROD_ID, BILL_DATE, V_PRICE) "
                     u"VALUES ('B%.5d', 'P1', '2024/%.2d/%.2d', %d);",
                     {i, 1 + i % 12, 1 + i % 28, 10 + i % 5});
    }
    target_.Db().RunScript(rows + u"COMMIT;");
  }

  TSimpleDataMod& Module() { return target_.Module(); }
  const fbtest::TempDatabase& Db() const { return target_.Db(); }

  // The statements one call of F sends.
  template <class F>
  std::vector<String> Record(F&& f) {
    std::vector<String> statements;
    Module().OnStatement = [&](const String& sql) { statements.push_back(sql); };
    f();
    Module().OnStatement = nullptr;
    return statements;
  }

 private:
  benchsupport::DataModuleTarget target_;
};

// Seconds per call of kCalls calls.
template <class F>
isqlbench::Times PerCall(F&& f) {
  const isqlbench::Stopwatch watch;
  for (int i = 0; i < kCalls; ++i) f();
  const isqlbench::Times t = watch.Elapsed();
  return {t.wall / kCalls, t.cpu / kCalls};
}

// isql-fb's seconds per call: the script less an empty one (its start and
// attach).
isqlbench::Times IsqlPerCall(const RulesTarget& t, const std::string& script, const std::string& empty) {
  const isqlbench::Times all = isqlbench::RunIsqlTimes(t.Db(), script, true);
  const isqlbench::Times none = isqlbench::RunIsqlTimes(t.Db(), empty, true);
  return {(all.wall - none.wall) / kCalls, (all.cpu - none.cpu) / kCalls};
}

void Report(benchmark::State& state, std::size_t requests, const std::vector<isqlbench::Times>& ours,
            const std::vector<isqlbench::Times>& isql) {
  auto median = [](const std::vector<isqlbench::Times>& v, double isqlbench::Times::*part) {
    std::vector<double> x;
    for (const isqlbench::Times& t : v) x.push_back(t.*part);
    return Median(std::move(x));
  };
  const double oursWall = median(ours, &isqlbench::Times::wall), isqlWall = median(isql, &isqlbench::Times::wall);
  const double oursCpu = median(ours, &isqlbench::Times::cpu), isqlCpu = median(isql, &isqlbench::Times::cpu);
  state.counters["requests"] = static_cast<double>(requests);
  state.counters["ours_us"] = oursWall * 1e6;
  state.counters["isql_us"] = isqlWall * 1e6;
  state.counters["ours_cpu_us"] = oursCpu * 1e6;
  state.counters["isql_cpu_us"] = isqlCpu * 1e6;
  if (benchsupport::SetRatio(state, "ratio", oursWall, isqlWall))
    benchsupport::SetRatio(state, "cpu_ratio", oursCpu, isqlCpu);
}

// Times kCalls calls against the script (kCalls calls' statements) per
// iteration.
template <class F>
void Compare(benchmark::State& state, RulesTarget& t, F&& call, std::size_t requests, const std::vector<String>& all) {
  const std::string script = isqlbench::WriteScript(isqlbench::IsqlScript(all));
  const std::string empty = isqlbench::WriteScript("");
  std::vector<isqlbench::Times> ours, isql;
  for (auto _ : state) {
    ours.push_back(PerCall(call));
    state.SetIterationTime(ours.back().wall * kCalls);
    isql.push_back(IsqlPerCall(t, script, empty));
  }
  Report(state, requests, ours, isql);
  std::remove(script.c_str());
  std::remove(empty.c_str());
}

void SalePrice(benchmark::State& state) {
  RulesTarget t;
  auto call = [&] { benchmark::DoNotOptimize(t.Module().GetSalePrice(u"C0001", u"P1", 1, u"2024/05/15")); };
  const std::vector<String> once = t.Record(call);
  std::vector<String> all;
  for (int i = 0; i < kCalls; ++i) {
    all.insert(all.end(), once.begin(), once.end());
    all.push_back(u"COMMIT");
  }
  Compare(state, t, call, once.size(), all);
}

void BillNumbers(benchmark::State& state) {
  RulesTarget t;
  auto call = [&] { benchmark::DoNotOptimize(t.Module().GetMaxBillID(u"PSALE_NUM", u"2040/01/01", u"YA")); };
  const std::vector<String> once = t.Record(call);
  // The same statement on a day of its own, so that both count the same way.
  const String update = StringReplace(once.back(), u"2040/01/01", u"2040/01/02", {TReplaceFlag::rfReplaceAll});
  std::vector<String> all;
  for (int i = 0; i < kCalls; ++i) {
    all.push_back(update);
    all.push_back(u"COMMIT");
  }
  Compare(state, t, call, once.size(), all);
}

using benchsupport::Reported;
BENCHMARK(Reported<SalePrice>)->Name("SalePrice")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Reported<BillNumbers>)->Name("BillNumbers")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
