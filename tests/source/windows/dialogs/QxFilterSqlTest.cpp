// The filter dialog's query method as text: which property holds a data
// set's statement, how the criteria become SQL conditions and where they are
// spliced in, how a rewrite is undone, and how the fields' tables and
// columns are learnt.
#include <gtest/gtest.h>

#include "platform/core/Locale.h"
#include "platform/core/StringList.h"
#include "platform/core/TypInfo.h"
#include "platform/db/SqlExpr.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/dialogs/qxfltdlgSqlText.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"

namespace {

// Data sets this system does not have, known to the dialog by class name.
class TADODataSet : public TClientDataSet {
  // A descendant of TClientDataSet named after a class the dialog knows by name. Both it and its
  // descendant TAdoKin resolve to CommandText in the property test below.
  DECLARE_CLASS(TADODataSet, TClientDataSet)
 public:
  explicit TADODataSet(TComponent* AOwner) : TClientDataSet(AOwner) {}
};
class TAdoKin : public TADODataSet {
  DECLARE_CLASS(TAdoKin, TADODataSet)
 public:
  explicit TAdoKin(TComponent* AOwner) : TADODataSet(AOwner) {}
};
IMPLEMENT_CLASS(TADODataSet, TClientDataSet)
IMPLEMENT_CLASS(TAdoKin, TADODataSet)

// The dialog with its builders within reach.
class TOpenFilterDialog : public TqxFilterDialog {
 public:
  using TqxFilterDialog::BuildFilterText;
  using TqxFilterDialog::BuildQueryWhere;
  using TqxFilterDialog::TqxFilterDialog;
};

// Copies a string list's lines in order so they can be compared with vectors.
std::vector<String> LinesOf(TStrings* S) {
  std::vector<String> v;
  for (Integer i = 0; i < S->Count(); ++i) v.push_back(S->Strings(i));
  return v;
}

class QxFilterSql : public QxEditsFixture {
 protected:
  // The data set goes on the shared source before a new dialog takes that source.
  TqxFilterDialog* dialogOn(TDataSet* DataSet) {
    source->SetDataSet(DataSet);
    auto* d = new TqxFilterDialog(form);
    d->SetDataSource(source);
    return d;
  }
  // NAME (text 20, from C.NAME), AMOUNT (integer), PRICE (float), OPENED
  // (date), STAMP (date-time), AT (time), CORP NAME (text 10), NOTE (memo),
  // one record.
  TOpenFilterDialog* queryDialog() {
    cds = new TClientDataSet(form);
    cds->FieldDefs()->Add(u"NAME", TFieldType::ftString, 20);
    cds->FieldDefs()->Add(u"AMOUNT", TFieldType::ftInteger, 0);
    cds->FieldDefs()->Add(u"PRICE", TFieldType::ftFloat, 0);
    cds->FieldDefs()->Add(u"OPENED", TFieldType::ftDate, 0);
    cds->FieldDefs()->Add(u"STAMP", TFieldType::ftDateTime, 0);
    cds->FieldDefs()->Add(u"AT", TFieldType::ftTime, 0);
    // CORP NAME contains a blank, so its conditions quote it: Upper("CORP NAME").
    cds->FieldDefs()->Add(u"CORP NAME", TFieldType::ftString, 10);
    cds->FieldDefs()->Add(u"NOTE", TFieldType::ftMemo, 0);
    cds->CreateDataSet();
    // The single record's dates are day serials: 45000.5 is noon of day 45000, and 0.25 is six in
    // the morning.
    cds->AppendRecord({Variant(u"王"), Variant(1), Variant(1.5), Variant(TDateTime(45000)), Variant(TDateTime(45000.5)),
                       Variant(TDateTime(0.25)), Variant(u"x"), Variant(u"memo")});
    // Origin C.NAME gives NAME the table C and the column NAME, which is why its conditions read
    // C.NAME. Fields without an Origin are written by their bare names.
    cds->FieldByName(u"NAME")->SetOrigin(u"C.NAME");
    cds->FieldByName(u"NAME")->SetDisplayLabel(u"客戶名稱");
    source->SetDataSet(cds);
    auto* d = new TOpenFilterDialog(form);
    d->SetDataSource(source);
    // A client data set keeps fdByQueryModify, because its statement is its CommandText.
    d->SetFilterMethod(TqxFilterMethod::fdByQueryModify);
    d->FieldsFetchMethod = TqxFilterFieldsFetchType::fmUseTFields;
    // Field information is fetched from the TFields after the method is set; the origin test
    // fetches again after adding a table.
    d->FetchDBFieldInfo();
    return d;
  }
  // Adds one criterion and returns it, so a test can still set NonMatching or DisplayLabel on it.
  static TqxFieldInfo* criterion(TqxFilterDialog* D, const String& Field, TqxFilterMatchType Type, const String& Value,
                                 const String& Min = String(), const String& Max = String()) {
    TqxFieldInfo* c = D->AddFieldInfo();
    c->FieldName = Field;
    c->MatchType = Type;
    c->FilterValue = Value;
    c->MinValue = Min;
    c->MaxValue = Max;
    return c;
  }
  static std::vector<String> where(TOpenFilterDialog* D) {
    auto* lines = Create<TStringList>();
    try {
      // Every test passes false here. The lines come back in lines and, as the connector test
      // shows, in SQLWhereClause too.
      D->BuildQueryWhere(false, lines);
    } catch (...) {
      lines->Free();
      throw;
    }
    std::vector<String> v = LinesOf(lines);
    lines->Free();
    return v;
  }
  Integer warnings(const String& Start) {
    Integer n = 0;
    for (const auto& r : dialogLog())
      if (r.Text.rfind(Start, 0) == 0) ++n;
    return n;
  }
};
using M = TqxFilterMatchType;

// Replaces what the dialog encodes, noting what it was given.
class TEncoder : public TObject {
 public:
  // Records the field name, the date as a serial, the field type as a number and the text the
  // dialog proposed. It then hands back a text with apostrophes of its own; the expected line
  // shows the dialog still doubles them.
  void Date(TDateTime Value, TFieldType Type, String Name, String& Text) {
    Seen = Name + u" " + FloatToStr(Value) + u" " + IntToStr(static_cast<Integer>(Type)) + u" " + Text;
    Text = u"2012-03-05' or ''='";
  }
  // Appends each name and text it is shown. A non-empty Replacement is handed back instead, and
  // for a number field it must still read as a number.
  void Value(TFieldType, String Name, String& Text) {
    Seen += Name + u"=" + Text + u";";
    if (!Replacement.empty()) Text = Replacement;
  }
  String Seen;
  String Replacement;
};

// Without a named property, client data sets (including the two classes above) give CommandText,
// while TSQLQuery and TSQLDataSet give SQL. A named property wins for any class.
TEST_F(QxFilterSql, TheStatementPropertyFollowsTheDataSetsClassUnlessNamed) {
  struct Case {
    std::function<TDataSet*(TComponent*)> make;
    const char16_t* named;
    const char16_t* expected;
  } cases[] = {
      {[](TComponent* o) { return new TClientDataSet(o); }, u"", u"CommandText"},
      {[](TComponent* o) { return new TADODataSet(o); }, u"", u"CommandText"},
      {[](TComponent* o) { return new TAdoKin(o); }, u"", u"CommandText"},
      {[](TComponent* o) { return new TSQLQuery(o); }, u"", u"SQL"},
      {[](TComponent* o) { return new TSQLDataSet(o); }, u"", u"SQL"},
      {[](TComponent* o) { return new TSQLQuery(o); }, u"Statement", u"Statement"},
      {[](TComponent* o) { return new TClientDataSet(o); }, u"SQL", u"SQL"},
  };
  for (const auto& c : cases) {
    TDataSet* ds = c.make(form);
    TqxFilterDialog* d = dialogOn(ds);
    d->SQLPropertyName = c.named;
    String name;
    // The name comes back through the out parameter.
    d->GetSQLPropertyName(name);
    EXPECT_EQ(name, c.expected) << StringToUtf8(ds->ClassName());
  }
  auto* alone = new TqxFilterDialog(form);
  String name;
  alone->GetSQLPropertyName(name);
  // A dialog with no data source answers SQL.
  EXPECT_EQ(name, u"SQL") << "no data source";
}

TEST_F(QxFilterSql, TheUpperFunctionIsUpperUnlessNamed) {
  auto* d = new TqxFilterDialog(form);
  // Upper until SQLUpperString names another function.
  EXPECT_EQ(d->GetSQLUpperFunction(), u"Upper");
  d->SQLUpperString = u"UCASE";
  EXPECT_EQ(d->GetSQLUpperFunction(), u"UCASE");
}

TEST_F(QxFilterSql, TableItemsShowTheirAliasElseTheirTableAndBelongToTheDialog) {
  auto* d = new TqxFilterDialog(form);
  TqxSQLTablesCollectionItem* a = d->SQLTables()->Add();
  TqxSQLTablesCollectionItem* b = d->SQLTables()->Add();
  TqxSQLTablesCollectionItem* c = d->SQLTables()->Add();
  a->TableName = u"CUSTOMER";
  a->TableAliasName = u"C";
  b->TableName = u"ORDERS";
  // DisplayName is the index, then the alias, else the table name, else <Unassigned>.
  EXPECT_EQ(a->DisplayName(), u"0 - C");
  EXPECT_EQ(b->DisplayName(), u"1 - ORDERS");
  EXPECT_EQ(c->DisplayName(), u"2 - <Unassigned>");
  // The collection's owner is the dialog.
  EXPECT_EQ(d->SQLTables()->Owner(), d);
}

// Text is uppercased on both sides. A start match becomes like 'SMITH%', an end match '%SON' and
// an anywhere match '%…%', and "or" or "and" join inside one parenthesis. null becomes is NULL, a
// name containing a blank is quoted, dates are written month/day/year, times without leading
// zeros, and a memo exact match is a like with no wildcards.
TEST_F(QxFilterSql, EachCriterionBecomesItsConditionLine) {
  TLocaleGuard locale;
  // A range writes each bound on its own line, joined by " and" and compared without Upper. A text
  // upper bound is padded with z to the field width 20, so "M" becomes M followed by 19 z; a memo
  // range writes nothing. Apostrophes in values and bounds are doubled.
  struct Case {
    const char16_t* field;
    M type;
    const char16_t* value;
    const char16_t *min, *max;
    std::vector<String> lines;
  } cases[] = {
      {u"NAME", M::fdMatchStart, u"smith", u"", u"", {u"(Upper(C.NAME) like 'SMITH%')"}},
      {u"NAME",
       M::fdMatchAny,
       u"smith or jones",
       u"",
       u"",
       {u"(Upper(C.NAME) like '%SMITH%' or Upper(C.NAME) like '%JONES%')"}},
      {u"NAME", M::fdMatchExact, u"王 and 李", u"", u"", {u"(Upper(C.NAME)='王' and Upper(C.NAME)='李')"}},
      {u"AMOUNT", M::fdMatchExact, u"null", u"", u"", {u"(AMOUNT is NULL)"}},
      {u"AMOUNT", M::fdMatchExact, u"NULL or 5", u"", u"", {u"(AMOUNT is NULL or AMOUNT=5)"}},
      {u"CORP NAME", M::fdMatchExact, u"a", u"", u"", {u"(Upper(\"CORP NAME\")='A')"}},
      {u"OPENED", M::fdMatchExact, u"2012/3/5", u"", u"", {u"(OPENED='3/5/2012')"}},
      {u"STAMP", M::fdMatchExact, u"2012/3/5 下午 01:02:03", u"", u"", {u"(   STAMP='3/5/2012 13:2:3')"}},
      {u"AT", M::fdMatchExact, u"上午 06:00:00", u"", u"", {u"(   AT='6:0:0')"}},
      {u"NOTE", M::fdMatchExact, u"abc", u"", u"", {u"(Upper(NOTE) like 'ABC')"}},
      {u"AMOUNT", M::fdMatchRange, u"", u"5", u"", {u"   AMOUNT >= 5"}},
      {u"PRICE", M::fdMatchRange, u"", u"1", u"2.5", {u"   PRICE >= 1", u" and", u"   PRICE <= 2.5"}},
      {u"NAME", M::fdMatchRange, u"", u"", u"M", {u"   C.NAME <= 'Mzzzzzzzzzzzzzzzzzzz'"}},
      {u"OPENED",
       M::fdMatchRange,
       u"",
       u"2012/3/5",
       u"2012/3/31",
       {u"   OPENED >= '3/5/2012'", u" and", u"   OPENED <= '3/31/2012'"}},
      {u"NOTE", M::fdMatchRange, u"", u"a", u"b", {}},
      // Apostrophes stay inside their literal.
      {u"NAME", M::fdMatchExact, u"O'Brien", u"", u"", {u"(Upper(C.NAME)='O''BRIEN')"}},
      {u"NAME", M::fdMatchRange, u"", u"a' or '1'='1", u"", {u"   C.NAME >= 'a'' or ''1''=''1'"}},
      // A match at the end is filtered on the server too.
      {u"NAME", M::fdMatchEnd, u"son", u"", u"", {u"(Upper(C.NAME) like '%SON')"}},
  };
  // A fresh dialog per case, so each where() holds only that case's condition.
  for (const auto& c : cases) {
    TOpenFilterDialog* d = queryDialog();
    criterion(d, c.field, c.type, c.value, c.min, c.max);
    EXPECT_EQ(where(d), c.lines) << StringToUtf8(c.field) << " " << StringToUtf8(c.value) << StringToUtf8(c.min);
  }
}

// The memo range writes nothing, so it gets no connector. A non-matching first condition is
// preceded by "  not", and a later one by "  and not" in place of " and". A non-matching range is
// written without not.
TEST_F(QxFilterSql, CriteriaJoinWithConnectorsOnlyBetweenWrittenConditions) {
  TOpenFilterDialog* d = queryDialog();
  criterion(d, u"NOTE", M::fdMatchRange, u"", u"a", u"b");  // writes nothing
  criterion(d, u"NAME", M::fdMatchStart, u"w")->NonMatching = true;
  criterion(d, u"AMOUNT", M::fdMatchRange, u"", u"", u"9");
  criterion(d, u"AMOUNT", M::fdMatchExact, u"3")->NonMatching = true;
  criterion(d, u"PRICE", M::fdMatchRange, u"", u"1", u"")->NonMatching = true;
  const std::vector<String> expected{
      u"  not",        u"(Upper(C.NAME) like 'W%')", u" and", u"   AMOUNT <= 9", u"  and not", u"(AMOUNT=3)", u" and",
      u"   PRICE >= 1"};
  EXPECT_EQ(where(d), expected);
  // The same lines are kept in SQLWhereClause.
  EXPECT_EQ(LinesOf(d->SQLWhereClause()), expected);
}

// The entry reads name;label. A criterion with only the label 金額 finds AMOUNT through it and gets
// that name written back; a label that is itself a field name, NAME, is used as the name.
TEST_F(QxFilterSql, ACriterionWithoutFieldNameTakesTheSelectedFieldsNameElseItsLabel) {
  TOpenFilterDialog* d = queryDialog();
  d->SelectedFields()->Add(u"AMOUNT;金額");
  TqxFieldInfo* byList = criterion(d, u"", M::fdMatchExact, u"7");
  byList->DisplayLabel = u"金額";
  TqxFieldInfo* byLabel = criterion(d, u"", M::fdMatchExact, u"x");
  byLabel->DisplayLabel = u"NAME";
  EXPECT_EQ(where(d), (std::vector<String>{u"(AMOUNT=7)", u" and", u"(Upper(C.NAME)='X')"}));
  EXPECT_EQ(byList->FieldName, u"AMOUNT");
}

// Under a decimal comma, "1,5" is written as 1.5, and "-2.25" is read as well. A value is written
// only when it converts whole to a number of the field's type. So an expression, a closing
// parenthesis, an overflow, an empty value, and the like-pattern from a start match all raise
// EConvertError, as does an unreadable date.
TEST_F(QxFilterSql, NumbersAreCheckedAndWrittenAsSqlReadsThem) {
  TLocaleGuard locale;
  FormatSettings().DecimalSeparator = u',';
  FormatSettings().ThousandSeparator = u'.';
  struct Case {
    const char16_t* field;
    M type;
    const char16_t* value;
    const char16_t* line;  // nullptr: refused
  } cases[] = {
      {u"PRICE", M::fdMatchExact, u"1,5", u"(PRICE=1.5)"},
      {u"PRICE", M::fdMatchExact, u"-2.25", u"(PRICE=-2.25)"},
      {u"AMOUNT", M::fdMatchExact, u"12", u"(AMOUNT=12)"},
      {u"AMOUNT", M::fdMatchExact, u"1 or 1=1", nullptr},
      {u"AMOUNT", M::fdMatchExact, u"1)", nullptr},
      {u"PRICE", M::fdMatchExact, u"1e999", nullptr},
      {u"AMOUNT", M::fdMatchExact, u"5; drop table", nullptr},
      {u"PRICE", M::fdMatchExact, u"", nullptr},
      {u"AMOUNT", M::fdMatchStart, u"5", nullptr},  // a wildcard is no number
      {u"OPENED", M::fdMatchExact, u"yesterday", nullptr},
  };
  for (const auto& c : cases) {
    TOpenFilterDialog* d = queryDialog();
    criterion(d, c.field, c.type, c.value);
    if (c.line) {
      EXPECT_EQ(where(d), std::vector<String>{c.line}) << StringToUtf8(c.value);
    } else {
      EXPECT_THROW(where(d), EConvertError) << StringToUtf8(c.value);
      // The refusal comes while the text is built, with the data set still open.
      EXPECT_TRUE(cds->Active()) << "nothing closes before every value converted";
    }
  }
  TOpenFilterDialog* d = queryDialog();
  // A range bound is checked the same way.
  criterion(d, u"AMOUNT", M::fdMatchRange, u"", u"0", u"9 or 1=1");
  EXPECT_THROW(where(d), EConvertError);
}

// The same date, 2012/3/5, written in each of the three orders.
TEST_F(QxFilterSql, DateLiteralsFollowTheChosenOrderAndTheEvent) {
  TLocaleGuard locale;
  const std::pair<TqxQueryFormatDateMode, const char16_t*> orders[] = {
      {TqxQueryFormatDateMode::qfdMonthDayYear, u"(OPENED='3/5/2012')"},
      {TqxQueryFormatDateMode::qfdDayMonthYear, u"(OPENED='5/3/2012')"},
      {TqxQueryFormatDateMode::qfdYearMonthDay, u"(OPENED='2012/3/5')"},
  };
  for (const auto& [mode, line] : orders) {
    TOpenFilterDialog* d = queryDialog();
    d->QueryFormatDateMode = mode;
    criterion(d, u"OPENED", M::fdMatchExact, u"2012/3/5");
    EXPECT_EQ(where(d), std::vector<String>{line});
  }
  TOpenFilterDialog* d = queryDialog();
  TEncoder encoder;
  // With OnEncodeDateTime set, the event's text replaces the dialog's date literal, and the
  // apostrophes in it come back doubled.
  d->OnEncodeDateTime = TqxOnEncodeDateTimeEvent(&encoder, &TEncoder::Date);
  criterion(d, u"OPENED", M::fdMatchExact, u"2012/3/5");
  EXPECT_EQ(where(d), std::vector<String>{u"(OPENED='2012-03-05'' or ''''=''')"});
  // The event was given the serial of 2012/3/5, ftDate, and the dialog's own month/day/year text.
  EXPECT_EQ(encoder.Seen, u"OPENED 40973 " + IntToStr(static_cast<Integer>(TFieldType::ftDate)) + u" 3/5/2012");
}

TEST_F(QxFilterSql, OnEncodeValueSeesEachValueAndBoundAsItWillBeWritten) {
  TOpenFilterDialog* d = queryDialog();
  TEncoder encoder;
  d->OnEncodeValue = TqxOnEncodeValueEvent(&encoder, &TEncoder::Value);
  // The event sees each text as it will be written, uppercased, with apostrophes doubled and the
  // wildcard added (O''B%), and sees each range bound separately.
  criterion(d, u"NAME", M::fdMatchStart, u"o'b");
  criterion(d, u"AMOUNT", M::fdMatchRange, u"", u"1", u"2");
  EXPECT_EQ(where(d), (std::vector<String>{u"(Upper(C.NAME) like 'O''B%')", u" and", u"   AMOUNT >= 1", u" and",
                                           u"   AMOUNT <= 2"}));
  EXPECT_EQ(encoder.Seen, u"NAME=O''B%;AMOUNT=1;AMOUNT=2;");
  // A replacement that is not a number is refused for AMOUNT, even though NAME's text would accept
  // it.
  encoder.Replacement = u"1 or 1=1";
  EXPECT_THROW(where(d), EConvertError) << "what the event gives is checked as a number too";
}

// One missing field voids the whole clause: NAME's valid condition is not written either, one
// warning is logged, and SQLWhereClause stays empty.
TEST_F(QxFilterSql, AMissingFieldWarnsAndLeavesTheDataSetAsItWas) {
  TOpenFilterDialog* d = queryDialog();
  criterion(d, u"NAME", M::fdMatchExact, u"a");
  criterion(d, u"NOWHERE", M::fdMatchExact, u"a");
  EXPECT_TRUE(where(d).empty());
  EXPECT_EQ(warnings(u"TqxFilterDialog: Field not found (NOWHERE)"), 1);
  EXPECT_TRUE(cds->Active());
  EXPECT_EQ(d->SQLWhereClause()->Count(), 0);
}

// DB.SCHEMA.T.COL keeps only T and COL, quoted parts lose their quotes, and a single part gives an
// empty table.
TEST_F(QxFilterSql, OriginGivesTableAndColumnUnlessSwitchedOff) {
  struct Case {
    const char16_t* origin;
    const char16_t *table, *column;
  } cases[] = {
      {u"CUSTOMER.CORP_NAME", u"CUSTOMER", u"CORP_NAME"},
      {u"\"My Table\".\"Corp Name\"", u"My Table", u"Corp Name"},
      {u"DB.SCHEMA.T.COL", u"T", u"COL"},
      {u"\"A.B\".C", u"A", u"C"},
      {u"COL", u"", u"COL"},
  };
  for (const auto& c : cases) {
    String table, column;
    qxdialogs::SplitOrigin(c.origin, table, column);
    EXPECT_EQ(table, c.table) << StringToUtf8(c.origin);
    EXPECT_EQ(column, c.column) << StringToUtf8(c.origin);
  }
  TOpenFilterDialog* d = queryDialog();
  // Read from NAME's Origin and its field: table C, column NAME, size 20 from the field
  // definition, and the field's display label.
  auto* info = d->GetDBInfoForField(u"NAME");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->TableName, u"C");
  EXPECT_EQ(info->PhysicalFieldName, u"NAME");
  EXPECT_EQ(info->Size, 20);
  EXPECT_EQ(info->DisplayLabel, u"客戶名稱");
  EXPECT_EQ(d->GetDBInfoForField(u"AMOUNT")->TableName, u"");
  // With this Patch element set, the second fetch ignores Origin, and every field takes the one
  // table listed in SQLTables.
  d->SQLTables()->Add()->TableName = u"CUSTOMER";
  d->Patch.PutElement(2, Variant(true));
  d->FetchDBFieldInfo();
  EXPECT_EQ(d->GetDBInfoForField(u"NAME")->TableName, u"CUSTOMER") << "Origin not read";
  EXPECT_EQ(d->GetDBInfoForField(u"AMOUNT")->TableName, u"CUSTOMER");
}

// SpliceByLines rewrites sql in place; both lists are freed once the lines are copied out.
std::vector<String> Spliced(std::vector<String> Sql, std::vector<String> Conditions) {
  auto* sql = Create<TStringList>();
  auto* conditions = Create<TStringList>();
  for (const String& l : Sql) sql->Add(l);
  for (const String& l : Conditions) conditions->Add(l);
  qxdialogs::SpliceByLines(sql, conditions);
  std::vector<String> v = LinesOf(sql);
  sql->Free();
  conditions->Free();
  return v;
}

// Without WHERE, a "Where" line and the conditions go after the FROM part and before ORDER BY,
// which is cut onto its own line; with WHERE, they follow on an "And" line. A WHERE with a
// top-level OR gets "( " after WHERE and a ")" line before the And; an OR inside parentheses or
// quotes does not.
TEST(QxFilterSplice, LineByLineTheConditionsGoIntoOrBeforeTheClauses) {
  const std::vector<String> c{u"(Upper(C.NAME) like 'SMITH%')"};
  struct Case {
    std::vector<String> sql, expected;
  } cases[] = {
      {{u"SELECT * FROM CUSTOMER"}, {u"SELECT * FROM CUSTOMER", u"Where", c[0]}},
      {{u"SELECT * FROM CUSTOMER ORDER BY NAME"}, {u"SELECT * FROM CUSTOMER", u"Where", c[0], u"ORDER BY NAME"}},
      {{u"select *", u"from CUSTOMER", u"order by NAME"},
       {u"select *", u"from CUSTOMER", u"Where", c[0], u"order by NAME"}},
      {{u"SELECT * FROM CUSTOMER WHERE CLASS='A' ORDER BY NAME"},
       {u"SELECT * FROM CUSTOMER WHERE CLASS='A'", u"And", c[0], u" ORDER BY NAME"}},
      {{u"SELECT * FROM CUSTOMER WHERE CLASS='A'"}, {u"SELECT * FROM CUSTOMER WHERE CLASS='A'", u"And", c[0]}},
      {{u"select * from T where", u"  A = 1", u"order by A"},
       {u"select * from T where", u"  A = 1", u"And", c[0], u"order by A"}},
      // A quoted string is one word: its keywords are not keywords.
      {{u"SELECT * FROM T WHERE N='x ORDER BY y' GROUP BY N"},
       {u"SELECT * FROM T WHERE N='x ORDER BY y'", u"And", c[0], u" GROUP BY N"}},
      // A condition with a top-level OR is put in parentheses first.
      {{u"SELECT * FROM T WHERE A='1' OR B='2' ORDER BY A"},
       {u"SELECT * FROM T WHERE ( A='1' OR B='2'", u")", u"And", c[0], u" ORDER BY A"}},
      {{u"select * from T where a=1 or", u"b=2"}, {u"select * from T where ( a=1 or", u"b=2", u")", u"And", c[0]}},
      {{u"SELECT * FROM T WHERE (A=1 OR B=2) AND C=3"}, {u"SELECT * FROM T WHERE (A=1 OR B=2) AND C=3", u"And", c[0]}},
      {{u"SELECT * FROM T WHERE N='A OR B'"}, {u"SELECT * FROM T WHERE N='A OR B'", u"And", c[0]}},
      // A one-word condition right after WHERE still ends at its keyword.
      {{u"SELECT * FROM T WHERE X ORDER BY A"}, {u"SELECT * FROM T WHERE X", u"And", c[0], u" ORDER BY A"}},
      // A literal running over a line break is one word too.
      {{u"select * from T where N='a", u"order by' group by N"},
       {u"select * from T where N='a", u"order by'", u"And", c[0], u" group by N"}},
      {{u"select N || '", u"  x' from T union select M from U"},
       {u"select N || '", u"  x' from T", u"Where", c[0], u"union select M from U"}},
  };
  // Each case's first SQL line labels a failure.
  for (const auto& k : cases) EXPECT_EQ(Spliced(k.sql, c), k.expected) << StringToUtf8(k.sql[0]);
  // With no conditions, the statement is left untouched.
  EXPECT_EQ(Spliced({u"SELECT * FROM T"}, {}), std::vector<String>{u"SELECT * FROM T"});
}

// WHERE with a trailing blank goes before the first clause keyword or at the end, and AND follows
// an existing condition. Each block of UNION, INTERSECT or EXCEPT gets its own copy, parenthesised
// sub-selects keep their clauses, and a top-level OR is wrapped in ( ).
TEST(QxFilterSplice, ByTokensEverySelectBlockGetsTheConditions) {
  const String c = u"(A=1)\r\n and\r\n(B=2)";
  struct Case {
    const char16_t *sql, *expected;
  } cases[] = {
      {u"SELECT * FROM T", u"SELECT * FROM T WHERE (A=1)\r\n and\r\n(B=2) "},
      {u"SELECT * FROM T ORDER BY A", u"SELECT * FROM T WHERE (A=1)\r\n and\r\n(B=2) ORDER BY A"},
      {u"SELECT * FROM T WHERE X=1 GROUP BY A", u"SELECT * FROM T WHERE X=1 AND (A=1)\r\n and\r\n(B=2) GROUP BY A"},
      {u"SELECT A FROM T UNION SELECT A FROM U ORDER BY 1",
       u"SELECT A FROM T WHERE (A=1)\r\n and\r\n(B=2) UNION SELECT A FROM U WHERE (A=1)\r\n and\r\n(B=2) ORDER BY 1"},
      {u"select a from t where x=1 intersect select a from u except select a from v",
       u"select a from t where x=1 AND (A=1)\r\n and\r\n(B=2) intersect select a from u WHERE (A=1)\r\n and\r\n(B=2) "
       u"except select a from v WHERE (A=1)\r\n and\r\n(B=2) "},
      // Sub-selects and their own clauses are left alone.
      {u"SELECT * FROM T WHERE K IN (SELECT K FROM U WHERE Z=1 GROUP BY K) ORDER BY K",
       u"SELECT * FROM T WHERE K IN (SELECT K FROM U WHERE Z=1 GROUP BY K) AND (A=1)\r\n and\r\n(B=2) ORDER BY K"},
      {u"(SELECT A FROM T) UNION (SELECT A FROM U)",
       u"(SELECT A FROM T WHERE (A=1)\r\n and\r\n(B=2) ) UNION (SELECT A FROM U WHERE (A=1)\r\n and\r\n(B=2) )"},
      {u"SELECT * FROM T WHERE A=1 OR B=2", u"SELECT * FROM T WHERE ( A=1 OR B=2 ) AND (A=1)\r\n and\r\n(B=2) "},
      {u"SELECT * FROM T WHERE N='x UNION SELECT'",
       u"SELECT * FROM T WHERE N='x UNION SELECT' AND (A=1)\r\n and\r\n(B=2) "},
  };
  // SpliceByTokens takes the statement as one string and returns it rewritten, with the conditions
  // copied in whole, line breaks included.
  for (const auto& k : cases) EXPECT_EQ(qxdialogs::SpliceByTokens(k.sql, c), k.expected) << StringToUtf8(k.sql);
}

// Pairs are name and alias. Unquoted names come back uppercased, and a quoted one keeps its case
// but loses its quotes. as, commas and line breaks are skipped, and the scan stops at WHERE or
// ORDER BY. A quoted name without an alias keeps its quotes in the alias, and a SELECT without
// FROM gives no tables.
TEST(QxFilterSplice, TheFromClauseNamesTablesAndAliases) {
  struct Case {
    std::vector<String> sql;
    std::vector<std::pair<String, String>> tables;
  } cases[] = {
      {{u"select * from CUSTOMER where A=1"}, {{u"CUSTOMER", u"CUSTOMER"}}},
      {{u"select * from A, B"}, {{u"A", u"A"}, {u"B", u"B"}}},
      {{u"select *", u"from customer ,", u"orders order by 1"}, {{u"CUSTOMER", u"CUSTOMER"}, {u"ORDERS", u"ORDERS"}}},
      {{u"select * from \"Customer\" C, \"Order Lines\" L"}, {{u"Customer", u"C"}, {u"Order Lines", u"L"}}},
      {{u"select * from \"Customer\" where X=1"}, {{u"Customer", u"\"Customer\""}}},
      {{u"select * from CUSTOMER C, ORDERS as O where 1=1"}, {{u"CUSTOMER", u"C"}, {u"ORDERS", u"O"}}},
      {{u"select * from CUSTOMER order by 1"}, {{u"CUSTOMER", u"CUSTOMER"}}},
      {{u"select 1"}, {}},
  };
  for (const auto& k : cases) {
    auto* sql = Create<TStringList>();
    for (const String& l : k.sql) sql->Add(l);
    std::vector<std::pair<String, String>> got;
    // The scan reads the whole list, so the FROM part may run over several lines.
    for (const auto& t : qxdialogs::ScanFromTables(sql)) got.emplace_back(t.Name, t.Alias);
    EXPECT_EQ(got, k.tables) << StringToUtf8(k.sql[0]);
    sql->Free();
  }
}

}  // namespace
