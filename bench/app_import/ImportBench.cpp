// The main window's way back in, driven from its buttons with the question
// and the open dialog answered, on real Firebird databases (test fixture
// databases, forced writes off), in wall time (the server's work is part of
// both sides):
//  - NormalSave: "資料回存" of a list of 4,004 customers, 2,004 of them on
//    file and 2,000 new ones imported from a workbook, against isql-fb
//    running the same statements with the same values written in, in one
//    transaction: per customer the probe, and for a new one the customer and
//    account inserts, then one commit. The new customers are deleted
//    outside the measure before each side runs;
//  - FullSave: the full-mode "資料回存" of a worksheet of 4,000 rows, 2,000
//    customers on file (updated, with their e-mail rows) and 2,000 new ones
//    (inserted with their e-mail and account rows), against isql-fb running
//    the same statements in one transaction;
//  - Check: "資料檢測" of the normal save's list, against isql-fb running
//    the same two SELECTs per customer;
//  - Import/N: "匯入從Excel" of a workbook of N new customers (33 cells
//    each, a title row) into a list of N customers already on file, for N =
//    10^3, 10^4, 10^5; one database grows from one size to the next, and
//    the list is listed again outside the measure before each import. The
//    counter us_per_row is the time per row; the README compares the sizes.
// isql-fb times are net of an isql-fb run of an empty script (its start and
// attach).
// Counters: ours_ms, isql_ms (medians), ratio (ours / isql-fb); rows,
// us_per_row.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/Isql.h"
#include "bench/support/MainWindowTarget.h"
#include "bench/support/Reported.h"
#include "platform/automation/Automation.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/headless/Headless.h"
#include "tests/app/MorvekDatabase.h"

namespace {

using Clock = std::chrono::steady_clock;

// The saves' customers: generated ones on file beside the four samples,
// and new ones.
constexpr int kOnFile = 2000;
constexpr int kNewCustomers = 2000;

// Drawn offscreen whatever display there is (before any window is made).
[[maybe_unused]] const bool kHeadless = setenv("FERROWICK_UI", "headless", 1) == 0;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <class F>
double Seconds(F&& f) {
  const auto t0 = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

String Code(const char* Prefix, int I) { return Format(u"%s%.6d", {Utf8ToString(Prefix), I}); }

// The list's field names in the grid's column order (the sheet's order).
std::vector<String> ListedFields(TFormFerrowick* F) {
  std::vector<String> names;
  for (Integer i = 0; i < F->DBGrid1->FieldCount(); ++i) names.push_back(F->DBGrid1->Columns()->Items(i)->FieldName());
  return names;
}

// A customer's cells by field name; fields not named are empty.
String CellOf(const String& Field, int I) {
  if (Field == u"CORP_ID") return Code("N", I);
  if (Field == u"CORP_NAME") return u"新竹精密工業股份有限公司第" + IntToStr(I) + u"廠";
  if (Field == u"CORP_SNAME") return u"新竹精密" + IntToStr(I);
  if (Field == u"CORP_TEL") return u"03-577-" + IntToStr(1000 + I % 9000);
  if (Field == u"CLASS_ID") return u"A01";
  if (Field == u"CORP_ADDRESS") return u"新竹市東區光復路二段" + IntToStr(I % 400) + u"號";
  if (Field == u"BOSS") return u"陳志明";
  if (Field == u"EMPLOYEE_ID") return u"E001";
  if (Field == u"PRICE_NO") return u"1";
  if (Field == u"CLOSEACC_DAY") return u"25";
  return String();
}

// A workbook whose "Sheet1" holds Rows rows of Cols cells from A1; Cell
// gives each cell's text (empty cells are left out).
template <class F>
void WriteSheet(const String& File, Integer Cols, int Rows, F&& Cell) {
  Variant xl = CreateOleObject(u"Excel.Application");
  Variant book = xl.OlePropertyGet(u"WorkBooks").OleFunction(u"Add");
  Variant sheet = book.OlePropertyGet(u"Sheets", {1});
  sheet.OlePropertySet(u"Name", u"Sheet1");
  Variant values = VarArrayCreate({1, Rows, 1, Cols}, varVariant);
  for (int r = 0; r < Rows; ++r)
    for (Integer c = 0; c < Cols; ++c) {
      const String v = Cell(r, c);
      if (!v.empty()) values.PutElement(r + 1, c + 1, Variant(v));
    }
  String last;
  for (Integer c = Cols; c > 0; c = (c - 1) / 26) last.insert(last.begin(), Char(u'A' + (c - 1) % 26));
  sheet.OlePropertyGet(u"Range", {u"A1:" + last + IntToStr(Rows)}).OlePropertySet(u"Value", values);
  book.OleProcedure(u"SaveAs", {File});
  xl.OleProcedure(u"Quit");
}

// A workbook of the title row and Count new customers.
void WriteWorkbook(const String& File, const std::vector<String>& Fields, int Count) {
  WriteSheet(File, Integer(Fields.size()), Count + 1,
             [&](int r, Integer c) { return r == 0 ? Fields[c] : CellOf(Fields[c], r - 1); });
}

// The full mode's worksheet (no title row): on-file customers G<k> in the
// even rows, new customers F<k> in the odd ones. Columns: 0 code, 1 name,
// 2 class, 3 class name, 4 boss, 5 tel, 6 phone, 7 fax, 8 e-mail,
// 9 address, 10 employee, 11 unused, 12 zip code.
constexpr Integer kFullCols = 13;

String FullCode(int Row) { return Code(Row % 2 == 0 ? "G" : "F", Row / 2); }

String FullCell(int Row, Integer Col) {
  const int k = Row / 2;
  switch (Col) {
    case 0: return FullCode(Row);
    case 1: return u"新竹精密工業股份有限公司第" + IntToStr(k) + u"廠";
    case 2: return u"A01";
    case 3: return u"批發";
    case 4: return u"陳志明";
    case 5: return u"03-577-" + IntToStr(1000 + k % 9000);
    case 6: return u"0912-345-" + IntToStr(100 + k % 900);
    case 7: return u"03-578-" + IntToStr(1000 + k % 9000);
    case 8: return u"c" + IntToStr(Row) + u"@example.com";
    case 9: return u"新竹市東區光復路二段" + IntToStr(k % 400) + u"號";
    case 10: return u"E001";
    case 12: return u"300";
    default: return String();
  }
}

// Clicks "匯入從Excel", answering Yes and choosing File.
void Import(TFormFerrowick* F, const String& File) {
  ui::HeadlessBackend()->ScriptAnswer(u"MessageDlg", mrYes);
  ui::HeadlessBackend()->ScriptAnswer(u"OpenDialog", mrOk, File);
  F->SpeedButton4->Click();
  Application->ProcessMessages();
}

void ListAll(TFormFerrowick* F) {
  F->SpeedButton1->Click();
  Application->ProcessMessages();
}

String Quoted(const String& Text) { return u"'" + StringReplace(Text, u"'", u"''", {TReplaceFlag::rfReplaceAll}) + u"'"; }

// A script inserting customers G<From>..G<To - 1> (six digits), with an
// e-mail row each when asked.
String GeneratedCustomers(int From, int To, bool WithEmail) {
  return u"SET TERM ^ ;\n"
         u"EXECUTE BLOCK AS DECLARE i INTEGER = " +
         IntToStr(From) +
         u"; DECLARE n VARCHAR(20); BEGIN\n"
         u"  WHILE (i < " +
         IntToStr(To) +
         u") DO BEGIN\n"
         u"    n = LPAD(i, 6, '0');\n"
         u"    INSERT INTO CUSTOMER (CORP_ID, CORP_NAME, CORP_SNAME, CLASS_ID, CORP_ADDRESS, PRICE_NO,\n"
         u"      CLOSEACC_DAY) VALUES ('G' || :n, '永豐實業股份有限公司第' || :n || '分公司', '永豐' || :n,\n"
         u"      'A01', '台北市大安區忠孝東路四段' || MOD(:i, 500) || '號', 1, 25);\n" +
         String(WithEmail
                    ? u"    INSERT INTO CUSTOMER2 (CORP_ID, EMAIL) VALUES ('G' || :n, 'g' || :n || '@example.com');\n"
                    : u"") +
         u"    i = i + 1;\n"
         u"  END\n"
         u"END^\n"
         u"SET TERM ; ^\n";
}

// The isql-fb yardstick: Statements (already values-written) run in one
// script; seconds net of an empty script's run.
class IsqlRun {
 public:
  IsqlRun(const fbtest::TempDatabase& Db, const std::vector<String>& Statements)
      : db_(Db),
        script_(isqlbench::WriteScript(isqlbench::IsqlScript(Statements))),
        empty_(isqlbench::WriteScript("")) {}
  ~IsqlRun() {
    std::remove(script_.c_str());
    std::remove(empty_.c_str());
  }
  double Seconds() const { return isqlbench::RunIsql(db_, script_) - isqlbench::RunIsql(db_, empty_); }

 private:
  const fbtest::TempDatabase& db_;
  std::string script_, empty_;
};

// The base database with the samples and kOnFile generated customers (each
// with an e-mail row), the window on it, the list holding them and
// kNewCustomers imported customers, and the full mode's worksheet.
class SaveTarget {
 public:
  SaveTarget() : db_(morvektest::CreateBaseDatabase(true)) {
    db_->RunScript(GeneratedCustomers(0, kOnFile, true));
    window_ = std::make_unique<benchsupport::MainWindowTarget>(*db_, "ferrowick-bench-import");
    TFormFerrowick* f = window_->Window();
    const String book = Utf8ToString(window_->File("new.xlsx"));
    WriteWorkbook(book, ListedFields(f), kNewCustomers);
    fullBook_ = Utf8ToString(window_->File("full.xlsx"));
    WriteSheet(fullBook_, kFullCols, kOnFile + kNewCustomers, FullCell);
    ListAll(f);
    Import(f, book);
    if (f->CDS_DataMaster->RecordCount() != 4 + kOnFile + kNewCustomers)
      throw std::runtime_error("the import is not whole");
  }
  TFormFerrowick* Window() const { return window_->Window(); }
  const fbtest::TempDatabase& Db() const { return *db_; }
  const String& FullBook() const { return fullBook_; }
  // The customers a save inserted (codes starting with Prefix), gone.
  void DropNewCustomers(const char* Prefix) const {
    const String p = Utf8ToString(Prefix);
    db_->RunScript(u"DELETE FROM CUSTOMER_ACCOUNTS WHERE CORP_ID STARTING WITH '" + p +
                   u"';"
                   u"DELETE FROM CUSTOMER2 WHERE CORP_ID STARTING WITH '" +
                   p +
                   u"';"
                   u"DELETE FROM CUSTOMER WHERE CORP_ID STARTING WITH '" +
                   p + u"';COMMIT;");
  }
  Integer NewOnFile(const char* Prefix) const {
    return Integer(
        Scalar(u"SELECT COUNT(*) FROM CUSTOMER_ACCOUNTS WHERE CORP_ID STARTING WITH '" + Utf8ToString(Prefix) + u"'")
            .AsInt64());
  }
  fb::Value Scalar(const String& Sql) const {
    auto att = db_->Attach();
    fb::Transaction tr = att->StartTransaction();
    fb::ResultSet rs = att->Execute(tr, Sql);
    tr.Commit();
    return rs.Rows.at(0).at(0);
  }

 private:
  std::unique_ptr<fbtest::TempDatabase> db_;
  std::unique_ptr<benchsupport::MainWindowTarget> window_;
  String fullBook_;
};

// The program has one main window and one data module at a time: the save
// target goes before the import's target comes.
std::unique_ptr<SaveTarget> saving;

SaveTarget& Saving() {
  if (!saving) {
    saving = std::make_unique<SaveTarget>();
    // Gone at exit before the window layer it was made on.
    std::atexit([] { saving.reset(); });
  }
  return *saving;
}

void Report(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& isql) {
  state.counters["ours_ms"] = Median(ours) * 1e3;
  state.counters["isql_ms"] = Median(isql) * 1e3;
  benchsupport::SetRatio(state, "ratio", Median(ours), Median(isql));
}

// The audit values of a written-in row, in the inserts' order.
String AuditValues() {
  const String time = Quoted(FormatDateTime(u"yyyy/mm/dd hh:nn:ss", Now()));
  return time + u",'qimport','127.0.0.1'," + time + u",'qimport','127.0.0.1','bench-wuid'";
}

String AccountInsert(const String& Code, const String& Audit) {
  return u"INSERT INTO CUSTOMER_ACCOUNTS(CORP_ID,BEFORE_NOTPAY,BEFORE_ADVPAY,NOTPAY,ADVPAY,CHG_DATETIME,"
         u"CHG_USER,CHG_HOST,CR_DATETIME,CR_USER,CR_HOST,WUID) VALUES (" +
         Quoted(Code) + u",0,0,0,0," + Audit + u")";
}

// The normal save's statements for the listed customers, values written
// in: every customer probed, each new one inserted with its account row.
std::vector<String> SaveStatements(TFormFerrowick* F) {
  const std::vector<String> fields = ListedFields(F);
  String columns;
  for (const String& name : fields) columns += (columns.empty() ? u"" : u",") + name;
  const String audit = AuditValues();
  std::vector<String> all;
  TClientDataSet* list = F->CDS_DataMaster;
  for (list->First(); !list->Eof(); list->Next()) {
    const String code = list->FieldByName(u"CORP_ID")->AsString();
    all.push_back(u"SELECT CORP_ID FROM CUSTOMER WHERE CORP_ID = " + Quoted(code));
    if (code.rfind(u"N", 0) == 0) {
      String values;
      for (const String& name : fields) {
        if (name == u"CHG_DATETIME") break;  // the audit columns close the list
        const String text = list->FieldByName(name)->AsString();
        String v = name == u"PRICE_NO" || name == u"CLOSEACC_DAY" ? text : Quoted(text);
        values += (values.empty() ? u"" : u",") + v;
      }
      all.push_back(u"INSERT INTO CUSTOMER(" + columns + u") VALUES(" + values + u"," + audit + u")");
      all.push_back(AccountInsert(code, audit));
    }
  }
  return all;  // the script's own COMMIT ends the one transaction
}

// Ours (a click on "資料回存") against Isql, alternately; Reset puts the
// database back before each side runs and Written checks that a side
// wrote every new customer. The normal save ends with a message dialog,
// answered here; the full-mode save ends with a message box, which the
// headless back end answers itself: an answer queued for a dialog that
// never comes would be taken by the next one (a later import's question).
template <class Reset, class Written>
void CompareSaves(benchmark::State& state, TFormFerrowick* F, const IsqlRun& Isql, Reset reset, Written written,
                  bool EndsWithMessageDlg = true) {
  std::vector<double> ours, ref;
  for (auto _ : state) {
    reset();
    if (EndsWithMessageDlg) ui::HeadlessBackend()->ScriptAnswer(u"MessageDlg", mrOk);
    ours.push_back(Seconds([&] {
      F->SpeedButton5->Click();
      Application->ProcessMessages();
    }));
    if (!written()) state.SkipWithError("the save is not whole");
    reset();
    ref.push_back(Isql.Seconds());
    if (!written()) state.SkipWithError("the isql-fb script is not whole");
  }
  Report(state, ours, ref);
}

void BM_NormalSave(benchmark::State& state) {
  SaveTarget& t = Saving();
  TFormFerrowick* f = t.Window();
  const IsqlRun isql(t.Db(), SaveStatements(f));
  CompareSaves(
      state, f, isql, [&] { t.DropNewCustomers("N"); }, [&] { return t.NewOnFile("N") == kNewCustomers; });
}
BENCHMARK(benchsupport::Reported<BM_NormalSave>)->Name("NormalSave")->Iterations(5)->Unit(benchmark::kMillisecond);

// The full-mode save's statements for the worksheet, values written in
// (every cell fits its column, so nothing is cut).
std::vector<String> FullSaveStatements(const String& EmployeeName) {
  const String audit = AuditValues();
  std::vector<String> all;
  for (int r = 0; r < kOnFile + kNewCustomers; ++r) {
    auto cell = [&](Integer c) { return Quoted(FullCell(r, c)); };
    const String code = cell(0);
    all.push_back(u"SELECT CORP_ID,CORP_NAME FROM CUSTOMER  WHERE CORP_ID = " + code);
    // The update's columns and their cells, the same in the insert.
    const std::pair<const Char*, Integer> sharedCells[] = {
        {u"CORP_NAME", 1},    {u"CORP_SNAME", 1},   {u"CORP_TEL", 5},    {u"CORP_FAX", 7},     {u"CORP_ZIPCODE", 12},
        {u"CORP_ADDRESS", 9}, {u"INVO_ADDRESS", 9}, {u"FAC_ADDRESS", 9}, {u"FREI_ADDRESS", 9}, {u"BOSS", 4},
        {u"CONT_PEOPLE", 4},  {u"CONT_PHONE", 6},   {u"CONT_MOBILE", 5}};
    String sets, shared;
    for (const auto& [name, col] : sharedCells) {
      sets += String(sets.empty() ? u"" : u",") + name + u" = " + cell(col);
      shared += (shared.empty() ? u"" : u",") + cell(col);
    }
    if (r % 2 == 0) {
      all.push_back(u"UPDATE CUSTOMER SET " + sets + u" WHERE CORP_ID = " + code);
      all.push_back(u"UPDATE CUSTOMER2 SET EMAIL = " + cell(8) + u" WHERE CORP_ID = " + code);
      continue;
    }
    all.push_back(u"SELECT EMPLOYEE_NAME FROM EMPLOYEE WHERE EMPLOYEE_ID = " + cell(10));
    all.push_back(
        u"INSERT INTO CUSTOMER(CORP_NAME,CORP_SNAME,CORP_TEL,CORP_FAX,CORP_ZIPCODE,CORP_ADDRESS,"
        u"INVO_ADDRESS,FAC_ADDRESS,FREI_ADDRESS,BOSS,CONT_PEOPLE,CONT_PHONE,CONT_MOBILE,CORP_ID,"
        u"PARANT_CORP,CLASS_ID,CLASS_NAME,TAX_FLAG,BUSINESS_NUM,EMPLOYEE_ID,EMPLOYEE_NAME,PAY_CLASS,"
        u"CHECK_TITLE,PRICE_NO,HISTPRICE_YN,CLOSEACC_DAY,CHG_DATETIME,CHG_USER,CHG_HOST,CR_DATETIME,"
        u"CR_USER,CR_HOST,WUID) VALUES(" +
        shared + u"," + code + u"," + code + u"," + cell(2) + u"," + cell(3) + u",'1',''," + cell(10) + u"," +
        Quoted(EmployeeName) + u",'','',1,'Y',31," + audit + u")");
    all.push_back(u"INSERT INTO CUSTOMER2 (CORP_ID,EMAIL,WUID) values(" + code + u"," + cell(8) + u",'bench-wuid')");
    all.push_back(AccountInsert(FullCell(r, 0), audit));
  }
  return all;
}

void BM_FullSave(benchmark::State& state) {
  SaveTarget& t = Saving();
  TFormFerrowick* f = t.Window();
  f->CheckBox1->SetCheckedProp(true);
  Import(f, t.FullBook());
  const String employee = t.Scalar(u"SELECT EMPLOYEE_NAME FROM EMPLOYEE WHERE EMPLOYEE_ID = 'E001'").AsText();
  const IsqlRun isql(t.Db(), FullSaveStatements(employee));
  CompareSaves(
      state, f, isql, [&] { t.DropNewCustomers("F"); }, [&] { return t.NewOnFile("F") == kNewCustomers; }, false);
  f->CheckBox1->SetCheckedProp(false);
}
BENCHMARK(benchsupport::Reported<BM_FullSave>)->Name("FullSave")->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Check(benchmark::State& state) {
  SaveTarget& t = Saving();
  TFormFerrowick* f = t.Window();
  std::vector<String> all;
  TClientDataSet* list = f->CDS_DataMaster;
  for (list->First(); !list->Eof(); list->Next()) {
    all.push_back(u"SELECT CLASS_ID FROM CUST_CLASS WHERE CLASS_ID = " + Quoted(list->FieldByName(u"CLASS_ID")->AsString()));
    all.push_back(u"SELECT CORP_ID FROM CUSTOMER WHERE CORP_ID = " + Quoted(list->FieldByName(u"CORP_ID")->AsString()));
  }
  const IsqlRun isql(t.Db(), all);
  std::vector<double> ours, ref;
  for (auto _ : state) {
    ours.push_back(Seconds([&] {
      f->SpeedButton6->Click();
      Application->ProcessMessages();
    }));
    ref.push_back(isql.Seconds());
  }
  state.counters["selects"] = static_cast<double>(all.size());
  Report(state, ours, ref);
}
BENCHMARK(benchsupport::Reported<BM_Check>)->Name("Check")->Iterations(3)->Unit(benchmark::kMillisecond);

// One database whose CUSTOMER table grows to each size asked for, with the
// window on it.
class ImportTarget {
 public:
  ImportTarget() : db_(morvektest::CreateBaseDatabase(false)) {
    window_ = std::make_unique<benchsupport::MainWindowTarget>(*db_, "ferrowick-bench-import-scale");
  }
  TFormFerrowick* Window() const { return window_->Window(); }
  String Book(int Count) const { return Utf8ToString(window_->File(("new-" + std::to_string(Count) + ".xlsx").c_str())); }
  void GrowTo(int Count) {
    if (Count <= onFile_) return;
    db_->RunScript(GeneratedCustomers(onFile_, Count, false));
    onFile_ = Count;
  }

 private:
  std::unique_ptr<fbtest::TempDatabase> db_;
  std::unique_ptr<benchsupport::MainWindowTarget> window_;
  int onFile_ = 0;
};

ImportTarget& Importing() {
  saving.reset();
  static ImportTarget t;
  return t;
}

void BM_Import(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ImportTarget& t = Importing();
  TFormFerrowick* f = t.Window();
  t.GrowTo(n);
  const String book = t.Book(n);
  WriteWorkbook(book, ListedFields(f), n);
  std::vector<double> ours;
  for (auto _ : state) {
    ListAll(f);
    if (f->CDS_DataMaster->RecordCount() != n)
      throw std::runtime_error("the list holds " + std::to_string(f->CDS_DataMaster->RecordCount()) + " customers");
    ours.push_back(Seconds([&] { Import(f, book); }));
    if (f->CDS_DataMaster->RecordCount() != 2 * n)
      throw std::runtime_error("the import left " + std::to_string(f->CDS_DataMaster->RecordCount()) + " customers");
  }
  state.counters["rows"] = n;
  state.counters["ours_ms"] = Median(ours) * 1e3;
  state.counters["us_per_row"] = Median(ours) * 1e6 / n;
}
BENCHMARK(benchsupport::Reported<BM_Import>)
    ->Name("Import")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
