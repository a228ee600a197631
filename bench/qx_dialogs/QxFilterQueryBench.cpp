// The filter dialog's query method on Firebird: ApplyFilter with two
// criteria (a text at its start and a numeric range) on an SQL query over
// 10^5 customers (made once), until the query is open again, against a bare TSQLQuery
// opened with the rewritten statement, alternately, after one untimed round
// of each. Counters as Alternately.h gives them.
#include <chrono>
#include <memory>

#include "bench/support/CpuRatios.h"
#include "bench/support/QxGridSets.h"
#include "platform/core/StringList.h"
#include "platform/db/SqlExpr.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "tests/support/FbTestDatabase.h"

#include "bench/qx_dialogs/Alternately.h"

namespace {

void QueryMethod(benchmark::State& state) {
  TForm* form = qxgridsets::Holder();
  static fbtest::TempDatabase* db = [] {
    auto* d = new fbtest::TempDatabase(fbtest::Access::Remote);
    d->RunScript(
        u"create table CUSTOMER (ID integer not null primary key, NAME varchar(40), CITY varchar(20), "
        u"AMOUNT numeric(12,2), OPENED date);"
        u"set term ^ ;"
        u"execute block as declare i integer = 1; begin "
        u"  while (i <= 100000) do begin "
        u"    insert into CUSTOMER values (:i, '客戶' || :i, "
        u"      case mod(:i, 4) when 0 then '臺北' when 1 then '臺中' when 2 then '高雄' else '花蓮' end, "
        u"      mod(:i * 7, 10000) / 4.0, dateadd(mod(:i, 3650) day to date '2000-01-01')); "
        u"    i = i + 1; "
        u"  end "
        u"end^"
        u"set term ; ^");
    return d;
  }();
  auto* connection = new TSQLConnection(form);
  connection->SetLoginPrompt(false);
  fbtest::SetLoginParams(connection->Params(), db->Database());
  auto* query = new TSQLQuery(form);
  query->SetSQLConnection(connection);
  query->SQL()->SetText(u"select * from CUSTOMER order by ID");
  auto* source = new TDataSource(form);
  source->SetDataSet(query);
  query->Open();
  auto* dialog = new TqxFilterDialog(form);
  dialog->SetDataSource(source);
  dialog->SetFilterMethod(TqxFilterMethod::fdByQueryModify);
  dialog->FieldsFetchMethod = TqxFilterFieldsFetchType::fmUseTFields;
  TqxFieldInfo* name = dialog->AddFieldInfo();
  name->FieldName = u"NAME";
  name->FilterValue = u"客戶1";
  TqxFieldInfo* amount = dialog->AddFieldInfo();
  amount->FieldName = u"AMOUNT";
  amount->MatchType = TqxFilterMatchType::fdMatchRange;
  amount->MinValue = u"100";
  amount->MaxValue = u"1500";
  dialog->ApplyFilter();
  const String rewritten = query->SQL()->Text();
  auto* bare = new TSQLQuery(form);
  bare->SetSQLConnection(connection);
  bare->SQL()->SetText(rewritten);
  int rows = 0;
  auto ours = [&] {
    dialog->ApplyFilter();
    rows = query->RecordCount();
  };
  auto ref = [&] {
    bare->Close();
    bare->Open();
  };
  qxdialogsbench::Alternately(state, ours, ref);
  state.counters["rows"] = rows;
  delete bare;
  delete dialog;
  delete source;
  delete query;
  delete connection;
}

}  // namespace

BENCHMARK(QueryMethod)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
