// The query method on Firebird: criteria typed by an operator, hostile ones
// included, rewrite the statement of an SQL query and of a client data set
// fed by a provider. Each either filters exactly the rows a query binding
// the same values finds, or is refused (a conversion error before anything
// closes, or the server's error after the "Unable to Execute SQL:" warning);
// the table keeps every row and ClearFilter gives the statement back.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Locale.h"
#include "platform/core/StringList.h"
#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"
#include "tests/support/FbTestDatabase.h"

namespace {

using M = TqxFilterMatchType;

// Lifts the protected BuildQueryWhere into public view and reuses the dialog's constructors.
class TQueryDialog : public TqxFilterDialog {
 public:
  using TqxFilterDialog::BuildQueryWhere;
  using TqxFilterDialog::TqxFilterDialog;
};

class QxFilterFirebird : public QxEditsFixture {
 protected:
  // One remote database serves the whole suite. Its eight rows include names with apostrophes,
  // double quotes and SQL text, a null NAME (row 5), and null AMOUNT and OPENED (row 4).
  static void SetUpTestSuite() {
    db_ = new fbtest::TempDatabase(fbtest::Access::Remote);
    db_->RunScript(
        u"create table CUSTOMER (ID integer not null primary key, NAME varchar(60), CLASS char(1), "
        u"AMOUNT numeric(12,2), OPENED date);"
        u"insert into CUSTOMER values (1, '王小明', 'A', 12.5, '2012-03-05');"
        u"insert into CUSTOMER values (2, 'O''Brien', 'A', 100, '2012-03-15');"
        u"insert into CUSTOMER values (3, 'a\" or \"b', 'B', 7.25, '2012-04-01');"
        u"insert into CUSTOMER values (4, 'Smith', 'B', null, null);"
        u"insert into CUSTOMER values (5, null, 'C', 12.5, '2012-03-15');"
        u"insert into CUSTOMER values (6, '''', 'A', 1, '2012-01-01');"
        u"insert into CUSTOMER values (7, 'x'' OR ''1''=''1', 'B', 2, '2012-01-02');"
        u"insert into CUSTOMER values (8, '張三 李四', 'A', 3, '2012-12-31');");
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }

  // The connection is owned by the form and never prompts for a login, so each test can open
  // queries without user input.
  void SetUp() override {
    QxEditsFixture::SetUp();
    RegisterSqlClasses();
    RegisterClientDataSetClasses();
    connection = new TSQLConnection(form);
    connection->SetName(u"Connection1");
    connection->SetLoginPrompt(false);
    fbtest::SetLoginParams(connection->Params(), db_->Database());
  }

  // Returns the query unopened; callers open it or let dialogOn do so.
  TSQLQuery* query(const String& Sql) {
    auto* q = new TSQLQuery(form);
    q->SetSQLConnection(connection);
    q->SQL()->SetText(Sql);
    return q;
  }
  // The data set is opened before FetchDBFieldInfo, and the query-modify method makes the dialog
  // rewrite the statement instead of filtering rows.
  TQueryDialog* dialogOn(TDataSet* DataSet, TqxFilterFieldsFetchType Fetch) {
    source->SetDataSet(DataSet);
    DataSet->Open();
    auto* d = new TQueryDialog(form);
    d->SetDataSource(source);
    d->SetFilterMethod(TqxFilterMethod::fdByQueryModify);
    d->FieldsFetchMethod = Fetch;
    d->FetchDBFieldInfo();
    return d;
  }
  // Reads from the current record to Eof without calling First, so it relies on a freshly opened
  // set sitting on its first row.
  static std::vector<Integer> ids(TDataSet* Set) {
    std::vector<Integer> v;
    for (; !Set->Eof(); Set->Next()) v.push_back(Set->FieldByName(u"ID")->AsInteger());
    return v;
  }
  // The rows a query binding each value finds: Condition holds ":P0",
  // ":P1"... for the values.
  std::vector<Integer> direct(const String& Sql, const std::vector<String>& Values) {
    // The deleter calls Free, so the helper query is released even when Open throws.
    std::unique_ptr<TSQLQuery, void (*)(TSQLQuery*)> q(query(Sql), [](TSQLQuery* x) { x->Free(); });
    for (std::size_t i = 0; i < Values.size(); ++i)
      q->Params()->ParamByName(u"P" + IntToStr(static_cast<Integer>(i)))->SetAsString(Values[i]);
    q->Open();
    return ids(q.get());
  }
  // Counts every row in CUSTOMER through a plain select; eight rows means nothing was deleted.
  Integer customers() { return static_cast<Integer>(direct(u"select ID from CUSTOMER", {}).size()); }
  Integer boxesStarting(const String& Start) {
    Integer n = 0;
    for (const auto& r : dialogLog())
      if (r.Text.rfind(Start, 0) == 0) ++n;
    return n;
  }
  static TqxFieldInfo* criterion(TqxFilterDialog* D, const String& Field, M Type, const String& Value) {
    TqxFieldInfo* c = D->AddFieldInfo();
    c->FieldName = Field;
    c->MatchType = Type;
    c->FilterValue = Value;
    return c;
  }

  // Shared by every test in the suite; it is created once in SetUpTestSuite and deleted in
  // TearDownTestSuite.
  static fbtest::TempDatabase* db_;
  TSQLConnection* connection = nullptr;
};
fbtest::TempDatabase* QxFilterFirebird::db_ = nullptr;

const char16_t* const kStatement = u"select * from CUSTOMER where CLASS='A' or CLASS='B' order by ID";

// Operator text as the value syntax splits it, each alternative compared
// exactly without case.
struct THostile {
  const char16_t* text;
  std::vector<String> alternatives;  // upper-cased, trimmed; empty: refused
  // True joins the alternatives with or and false joins them with and; the quoted "a"" or ""b"
  // case splits into three parts that must all match.
  bool isOr;
};

TEST_F(QxFilterFirebird, HostileTextFiltersExactlyOrIsRefusedAndTheTableStaysWhole) {
  // A 100000-character value used later as a text the server refuses.
  const String big(100000, u'x');
  const std::vector<THostile> cases = {
      {u"O'Brien", {u"O'BRIEN"}, true},
      {u"''", {u"''"}, true},
      {u"'", {u"'"}, true},
      {u"x' OR '1'='1", {u"X'", u"'1'='1"}, true},
      {u"\"x' OR '1'='1\"", {u"X' OR '1'='1"}, true},
      {u"a\" or \"b", {u"A\"", u"\"B"}, true},
      {u"\"a\"\" or \"\"b\"", {u"A", u"\" OR \"", u"B"}, false},
      {u"--", {u"--"}, true},
      {u"/* x */", {u"/* X */"}, true},
      {u"; DROP TABLE CUSTOMER; --", {u"; DROP TABLE CUSTOMER; --"}, true},
      {u"王小明", {u"王小明"}, true},
      {u"\"張三 李四\"", {u"張三 李四"}, true},
      {u"😀", {u"😀"}, true},
      {u"  Smith  ", {u"SMITH"}, true},
      {u"smith or null", {u"SMITH", u"NULL"}, true},
  };
  TSQLQuery* q = query(kStatement);
  TQueryDialog* d = dialogOn(q, TqxFilterFieldsFetchType::fmUseSQL);
  const String original = q->SQL()->Text();
  Integer found = 0;
  for (const THostile& c : cases) {
    // ClearFilter must give back the original statement before each case, or the next rewrite
    // would build on the last one.
    d->ClearFilter();
    ASSERT_EQ(q->SQL()->Text(), original);
    criterion(d, u"NAME", M::fdMatchExact, c.text);
    String condition;
    std::vector<String> values;
    // For "x' OR '1'='1" this builds "upper(NAME) = :P0 or upper(NAME) = :P1" with P0 = X' and P1
    // = '1'='1; a NULL alternative becomes "NAME is null" and takes no parameter.
    for (const String& a : c.alternatives) {
      if (!condition.empty()) condition += c.isOr ? u" or " : u" and ";
      if (a == u"NULL") {
        condition += u"NAME is null";
        continue;
      }
      condition += u"upper(NAME) = :P" + IntToStr(static_cast<Integer>(values.size()));
      values.push_back(a);
    }
    // The statement's own OR is wrapped in parentheses so that the bound condition narrows both
    // classes.
    const std::vector<Integer> expected =
        direct(u"select ID from CUSTOMER where (CLASS='A' or CLASS='B') and (" + condition + u") order by ID", values);
    d->BuildQueryWhere(true, nullptr);
    ASSERT_TRUE(q->Active()) << StringToUtf8(c.text);
    EXPECT_EQ(ids(q), expected) << StringToUtf8(c.text);
    if (!expected.empty()) ++found;
  }
  // The expected count is 7: O'Brien, the lone apostrophe, the quoted x' OR text, the two names in
  // Chinese, Smith, and "smith or null".
  EXPECT_EQ(found, 7) << "the texts that name a customer find it";
  // Refused by the server: the warning shows the statement, the exception
  // reaches the caller, and the saved statement is kept for the next turn.
  for (const String& refused : {String(u"a") + Char(0) + u"b", big}) {
    d->ClearFilter();
    criterion(d, u"NAME", M::fdMatchAny, refused);
    const Integer before = boxesStarting(u"Unable to Execute SQL:\r");
    // Either the server accepts the statement and the query reopens, or the exception comes
    // through after exactly one warning.
    try {
      d->BuildQueryWhere(true, nullptr);
      EXPECT_TRUE(q->Active());
    } catch (const Exception&) {
      EXPECT_EQ(boxesStarting(u"Unable to Execute SQL:\r"), before + 1);
    }
  }
  d->ClearFilter();
  EXPECT_EQ(q->SQL()->Text(), original);
  // All eight rows are still in the table after every rewrite.
  EXPECT_EQ(customers(), 8);
}

TEST_F(QxFilterFirebird, NumbersAndDatesConvertOrAreRefusedBeforeAnythingCloses) {
  TLocaleGuard locale;
  TSQLQuery* q = query(u"select * from CUSTOMER order by ID");
  TQueryDialog* d = dialogOn(q, TqxFilterFieldsFetchType::fmUseSQL);
  const String original = q->SQL()->Text();
  // With a comma as the decimal separator, "12,5" converts to 12.5 and finds rows 1 and 5.
  FormatSettings().DecimalSeparator = u',';
  FormatSettings().ThousandSeparator = u'.';
  criterion(d, u"AMOUNT", M::fdMatchExact, u"12,5");
  d->BuildQueryWhere(true, nullptr);
  EXPECT_EQ(ids(q), (std::vector<Integer>{1, 5}));
  d->ClearFilter();
  criterion(d, u"AMOUNT", M::fdMatchRange, u"")->MinValue = u"7,25";
  d->FieldInfo()->Count();
  // The upper bound is set on the stored criterion; the range 7.25 to 12.5 takes rows 1, 3 and 5,
  // and row 4's null AMOUNT is left out.
  static_cast<TqxFieldInfo*>(d->FieldInfo()->Items(0))->MaxValue = u"12,5";
  q->Open();
  d->BuildQueryWhere(true, nullptr);
  EXPECT_EQ(ids(q), (std::vector<Integer>{1, 3, 5}));

  // Each bad value fails to convert, so the exception comes before the query is closed or its
  // statement is changed.
  for (const char16_t* bad : {u"1 or 1=1", u"1) or (1=1", u"12,5; --"}) {
    d->ClearFilter();
    q->Open();
    criterion(d, u"AMOUNT", M::fdMatchRange, u"")->MinValue = bad;
    EXPECT_THROW(d->BuildQueryWhere(true, nullptr), EConvertError) << StringToUtf8(bad);
    EXPECT_TRUE(q->Active());
    EXPECT_EQ(q->SQL()->Text(), original);
  }

  // Dates: month/day/year and year/month/day suit the server; a
  // day/month/year literal with a day above 12 is refused by it.
  TLocaleGuard taiwan;
  FormatSettings() = TFormatSettings();
  for (const auto& [mode, works] : {std::pair{TqxQueryFormatDateMode::qfdMonthDayYear, true},
                                    std::pair{TqxQueryFormatDateMode::qfdYearMonthDay, true},
                                    std::pair{TqxQueryFormatDateMode::qfdDayMonthYear, false}}) {
    d->ClearFilter();
    q->Open();
    d->QueryFormatDateMode = mode;
    criterion(d, u"OPENED", M::fdMatchExact, u"2012/3/15");
    if (works) {
      d->BuildQueryWhere(true, nullptr);
      // Rows 2 and 5 are the ones dated 2012-03-15.
      EXPECT_EQ(ids(q), (std::vector<Integer>{2, 5}));
    } else {
      EXPECT_ANY_THROW(d->BuildQueryWhere(true, nullptr));
    }
  }
  d->ClearFilter();
  EXPECT_EQ(q->SQL()->Text(), original);
}

TEST_F(QxFilterFirebird, RewritesStartFromTheSavedStatementAndKeepParameters) {
  // CLS is bound to B, so the original statement returns the rows of class B or C: 3, 4, 5 and 7.
  TSQLQuery* q = query(u"select * from CUSTOMER where CLASS = :CLS or CLASS = 'C' order by ID");
  q->Params()->ParamByName(u"CLS")->SetAsString(u"B");
  TQueryDialog* d = dialogOn(q, TqxFilterFieldsFetchType::fmUseSQL);
  EXPECT_EQ(ids(q), (std::vector<Integer>{3, 4, 5, 7}));
  const String original = q->SQL()->Text();
  q->Open();
  criterion(d, u"NAME", M::fdMatchStart, u"s");
  d->BuildQueryWhere(true, nullptr);
  EXPECT_EQ(ids(q), (std::vector<Integer>{4})) << "the existing OR stays in parentheses";
  d->ClearFilter();
  // AMOUNT >= 7 applied to the original statement gives rows 3 (7.25) and 5 (12.5); row 4's null
  // AMOUNT and row 7's 2 are left out.
  criterion(d, u"AMOUNT", M::fdMatchRange, u"")->MinValue = u"7";
  d->BuildQueryWhere(true, nullptr);
  EXPECT_EQ(ids(q), (std::vector<Integer>{3, 5})) << "the second rewrite starts again";
  // The rewrite keeps the bound value of the statement's existing parameter.
  EXPECT_EQ(q->Params()->ParamByName(u"CLS")->AsString(), u"B");
  d->ClearFilter();
  EXPECT_EQ(q->SQL()->Text(), original);
  EXPECT_FALSE(q->Active()) << "ClearFilter does not reopen";
}

TEST_F(QxFilterFirebird, AClientDataSetIsRewrittenThroughItsCommandText) {
  auto* feed = new TSQLDataSet(form);
  feed->SetSQLConnection(connection);
  feed->SetCommandText(u"select * from CUSTOMER");
  auto* provider = new TDataSetProvider(form);
  provider->SetName(u"Provider1");
  provider->SetDataSet(feed);
  // poAllowCommandText lets the client's own command text replace the provider's select.
  provider->SetOptions(provider->Options() + TProviderOptions{TProviderOption::poAllowCommandText});
  auto* client = new TClientDataSet(form);
  client->SetProviderName(u"Provider1");
  client->SetCommandText(u"select * from CUSTOMER where CLASS='A' or CLASS='B' order by ID");
  TQueryDialog* d = dialogOn(client, TqxFilterFieldsFetchType::fmUseTFields);
  // A contains-match for an apostrophe finds rows 2, 6 and 7; in the expected text the apostrophe
  // is doubled inside the LIKE pattern.
  criterion(d, u"NAME", M::fdMatchAny, u"'");
  d->BuildQueryWhere(true, nullptr);
  EXPECT_EQ(ids(client), (std::vector<Integer>{2, 6, 7}));
  EXPECT_EQ(client->CommandText(),
            u"select * from CUSTOMER where ( CLASS='A' or CLASS='B'\r\n)\r\nAnd\r\n(Upper(NAME) like '%''%')\r\n "
            u"order by ID");
  d->ClearFilter();
  EXPECT_EQ(client->CommandText(), u"select * from CUSTOMER where CLASS='A' or CLASS='B' order by ID");
  // Without Origin or FieldInfo the other methods find no field.
  d->FieldsFetchMethod = TqxFilterFieldsFetchType::fmUseSQL;
  client->Open();
  d->FetchDBFieldInfo();
  EXPECT_EQ(d->AllFields()->Count(), 0);
  criterion(d, u"NAME", M::fdMatchAny, u"x");
  d->BuildQueryWhere(true, nullptr);
  EXPECT_EQ(boxesStarting(u"TqxFilterDialog: Field not found (NAME)"), 1);
  EXPECT_TRUE(client->Active());
}

TEST_F(QxFilterFirebird, TheFromClauseFindsTablesAliasesAndQuotedNames) {
  // The added table has a quoted name with a space and a quoted column with a space.
  db_->RunScript(
      u"create table \"Order Lines\" (ID integer, CUST_ID integer, \"Item Name\" varchar(20));"
      u"insert into \"Order Lines\" values (1, 2, 'Tea');");
  TSQLQuery* q = query(
      u"select C.ID, C.NAME, L.\"Item Name\" from CUSTOMER C, \"Order Lines\" L where "
      u"L.CUST_ID = C.ID");
  TQueryDialog* d = dialogOn(q, TqxFilterFieldsFetchType::fmUseSQL);
  std::vector<String> seen;
  for (Integer i = 0; i < d->AllFields()->Count(); ++i) {
    auto* f = static_cast<TqxDBFieldInfo*>(d->AllFields()->Items(i));
    seen.push_back(f->LogicalFieldName + u"|" + f->PhysicalFieldName + u"|" + f->TableName);
  }
  // A name seen in an earlier table is not taken again.
  EXPECT_EQ(seen, (std::vector<String>{u"ID|ID|C", u"NAME|NAME|C", u"CLASS|CLASS|C", u"AMOUNT|AMOUNT|C",
                                       u"OPENED|OPENED|C", u"CUST_ID|CUST_ID|L", u"Item Name|Item Name|L"}));
  // An exact match without case finds 'Tea', whose CUST_ID 2 joins to customer 2.
  criterion(d, u"Item Name", M::fdMatchExact, u"tea");
  d->BuildQueryWhere(true, nullptr);
  EXPECT_EQ(ids(q), std::vector<Integer>{2});
  // The tables named by the program take the place of the FROM scan.
  d->ClearFilter();
  // Once a table is named here, the FROM scan is skipped and only the three columns of "Order
  // Lines" are found, under the alias L.
  TqxSQLTablesCollectionItem* item = d->SQLTables()->Add();
  item->TableName = u"\"Order Lines\"";
  item->TableAliasName = u"L";
  q->Open();
  d->FetchDBFieldInfo();
  ASSERT_EQ(d->AllFields()->Count(), 3);
  EXPECT_EQ(static_cast<TqxDBFieldInfo*>(d->AllFields()->Items(2))->TableName, u"L");
}

TEST_F(QxFilterFirebird, ApplyFilterRewritesThroughTheQueryMethod) {
  TSQLQuery* q = query(kStatement);
  TQueryDialog* d = dialogOn(q, TqxFilterFieldsFetchType::fmUseSQL);
  const String original = q->SQL()->Text();
  // Both criteria together leave only row 2: O'Brien contains an i and has AMOUNT 100, while
  // Smith's null AMOUNT fails the range.
  criterion(d, u"NAME", M::fdMatchAny, u"i");
  TqxFieldInfo* range = criterion(d, u"AMOUNT", M::fdMatchRange, u"");
  range->MinValue = u"2";
  d->ApplyFilter();
  EXPECT_TRUE(d->ShowDialog);
  EXPECT_EQ(ids(q), std::vector<Integer>{2});
  // After the two criteria, the where clause list holds three entries.
  EXPECT_EQ(d->SQLWhereClause()->Count(), 3);
  d->ClearFilter();
  EXPECT_EQ(q->SQL()->Text(), original);
}

}  // namespace
