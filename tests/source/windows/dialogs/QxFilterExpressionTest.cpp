// The filter dialog's Filter expression: its text for each kind of
// criterion, the rows the data set then shows, its refusals (a missing
// field, a value that is not a number, an expression the data set rejects),
// and the index ranges it sets on the library's indexed tables.
#include <gtest/gtest.h>

#include <map>

#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/TypInfo.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"

namespace {

using M = TqxFilterMatchType;

// Lifts the protected BuildFilterText and ApplyRanges into public view so the tests can call them
// directly, and reuses the dialog's constructors unchanged.
class TExprDialog : public TqxFilterDialog {
 public:
  using TqxFilterDialog::ApplyRanges;
  using TqxFilterDialog::BuildFilterText;
  using TqxFilterDialog::TqxFilterDialog;
};

// The library's indexed table, which this system does not have: it notes
// every range request it receives and answers its index variables from the
// test's settings.
class TqxTable : public TClientDataSet {
  // The class info filled in by PublishTable is what lets the dialog reach the methods and the
  // IndexName property below by name.
  DECLARE_CLASS(TqxTable, TClientDataSet)
 public:
  explicit TqxTable(TComponent* AOwner) : TClientDataSet(AOwner) {}
  // Only IndexFieldCount and indexFieldName are answered, matched without case; any other name
  // leaves Result as it came in.
  void GetVariable(const String& Name, Variant& Result) {
    if (SameText(Name, u"IndexFieldCount")) Result = Variant(IndexFieldCount);
    else if (SameText(Name, u"indexFieldName")) Result = Variant(IndexField);
  }
  // Each one-parameter request is logged as Name(param), for example "qxSetRangeStart(a)", and
  // always answers true.
  void GetVariableWithParams(const String& Name, const Variant& Param, Variant& Result) {
    Calls.push_back(Name + u"(" + Param.AsString() + u")");
    Result = Variant(true);
  }
  // Only the first element of each array is read. FieldsToIndexWithCase looks up "field case" in
  // Indexes: for CLASS and True it finds "CLASS True" and answers BYCLASS, and a pair with no
  // entry answers "?". Every other name is logged as Name(a, b), for example "SetRange(sm,
  // smzzzzzzzz)".
  void GetVariableWithParams2(const String& Name, const Variant& Values, const Variant& More, Variant& Result) {
    const String a = Values.GetElement(0).AsString(), b = More.GetElement(0).AsString();
    if (SameText(Name, u"FieldsToIndexWithCase")) {
      Calls.push_back(u"index for " + a + u" " + b);
      auto it = Indexes.find(a + u" " + b);
      Result = Variant(it == Indexes.end() ? String(u"?") : it->second);
      return;
    }
    Calls.push_back(Name + u"(" + a + u", " + b + u")");
  }
  // Answers IndexFields with the field named by IndexField, so switching IndexField to AMOUNT
  // hands back an integer field; any other name gets null.
  TObject* GetVariableObject(const String& Name, const Variant&) {
    if (SameText(Name, u"IndexFields")) return FindField(IndexField);
    return nullptr;
  }
  // The end of a range is written into the index field between
  // SetRangeEnd and ApplyRange.
  void SetVariable(const String& Name, const Variant&) {
    // SetRangeEnd puts the record in edit so the end value can be written into the index field.
    // ApplyRange logs that value and then cancels the edit, which leaves the stored rows
    // unchanged.
    if (SameText(Name, u"SetRangeEnd")) Edit();
    if (SameText(Name, u"ApplyRange")) {
      Calls.push_back(Name + u"(" + FieldByName(IndexField)->AsString() + u")");
      Cancel();
      return;
    }
    Calls.push_back(Name);
  }
  // Reads the active index name; the setter below also logs each assignment as "IndexName=<name>".
  const String& IndexName() const { return indexName_; }
  void SetIndexName(const String& Value) {
    indexName_ = Value;
    Calls.push_back(u"IndexName=" + Value);
  }

  // The range tests set this to 0 to show that an index with no fields gets no range.
  Integer IndexFieldCount = 1;
  // The field the active index is on; it is read by the IndexFields answer and by the ApplyRange
  // log.
  String IndexField = u"NAME";
  // "field case" -> index name.
  std::map<String, String> Indexes;
  // The requests in the order they arrived; each range case compares it to its expected list.
  std::vector<String> Calls;

 private:
  String indexName_;
};

// Publishes the five variable methods and the IndexName property under the names the dialog asks
// for.
void PublishTable(TClassInfo& ci) {
  TClassBuilder<TqxTable> b(ci);
  b.Method(u"GetVariable", &TqxTable::GetVariable);
  b.Method(u"GetVariableWithParams", &TqxTable::GetVariableWithParams);
  b.Method(u"GetVariableWithParams2", &TqxTable::GetVariableWithParams2);
  b.Method(u"GetVariableObject", &TqxTable::GetVariableObject);
  b.Method(u"SetVariable", &TqxTable::SetVariable);
  b.Property(u"IndexName", &TqxTable::IndexName, &TqxTable::SetIndexName);
}
IMPLEMENT_CLASS_WITH(TqxTable, TClientDataSet, PublishTable)

class TRejectAll : public TObject {
 public:
  // Refuses every record, so if this handler were still installed after the filter is built, no
  // row would show.
  void Filter(TDataSet*, bool& Accept) { Accept = false; }
};

class QxFilterExpression : public QxEditsFixture {
 protected:
  // CLASS (text 1), NAME (text 10), AMOUNT (integer), PRICE (float),
  // OPENED (date), NOTE (memo): five records.
  template <class T = TClientDataSet>
  T* records() {
    // The set is owned by the form. T is TqxTable in the range tests, so those tests get the same
    // five rows and six fields.
    auto* set = new T(form);
    // CLASS has size 1 and NAME has size 10; the expected text pads a bound to these sizes (for
    // example 'smithzzzzz') and cuts a long value to them.
    set->FieldDefs()->Add(u"CLASS", TFieldType::ftString, 1);
    set->FieldDefs()->Add(u"NAME", TFieldType::ftString, 10);
    set->FieldDefs()->Add(u"AMOUNT", TFieldType::ftInteger, 0);
    set->FieldDefs()->Add(u"PRICE", TFieldType::ftFloat, 0);
    set->FieldDefs()->Add(u"OPENED", TFieldType::ftDate, 0);
    set->FieldDefs()->Add(u"NOTE", TFieldType::ftMemo, 0);
    set->CreateDataSet();
    struct Row {
      const char16_t *cls, *name;
      Integer amount;
      double price;
      Integer day;
    } rows[] = {{u"A", u"smith", 100, 1.5, 1},
                {u"A", u"O'Brien", 250, 2.5, 2},
                {u"B", u"smythe", 50, 0.5, 3},
                {u"A", u"王小明", 100, 9.75, 31},
                {u"B", u"Jones", 300, 3, 15}};
    // Each row is dated day r.day of March 2012, so the date cases work with 2012/3/2, 2012/3/15
    // and 2012/3/31.
    for (const Row& r : rows)
      set->AppendRecord({Variant(r.cls), Variant(r.name), Variant(r.amount), Variant(r.price),
                         Variant(EncodeDate(2012, 3, static_cast<Word>(r.day))), Variant(u"note")});
    // The dialog reaches the data set only through this shared source, so binding it here is what
    // a later dialog() call filters.
    source->SetDataSet(set);
    return set;
  }
  // By default the dialog writes its criteria into the data set's Filter property as text.
  TExprDialog* dialog(TqxDatasetFilterType Kind = TqxDatasetFilterType::fdUseFilterProp) {
    auto* d = new TExprDialog(form);
    d->SetDataSource(source);
    d->FilterPropertyOptions()->DatasetFilterType = Kind;
    return d;
  }
  // Adds one criterion to the dialog. MinValue and MaxValue are the bounds that the range match
  // reads.
  static TqxFieldInfo* criterion(TqxFilterDialog* D, const String& Field, M Type, const String& Value,
                                 const String& Min = String(), const String& Max = String()) {
    TqxFieldInfo* c = D->AddFieldInfo();
    c->FieldName = Field;
    c->MatchType = Type;
    c->FilterValue = Value;
    c->MinValue = Min;
    c->MaxValue = Max;
    return c;
  }
  // The NAME of every record the data set shows, in order.
  static std::vector<String> names(TDataSet* Set) {
    std::vector<String> v;
    // Walks from First to Eof, so the cursor is left at the end and only the rows the filter lets
    // through are collected.
    for (Set->First(); !Set->Eof(); Set->Next()) v.push_back(Set->FieldByName(u"NAME")->AsString());
    return v;
  }
  // Counts the logged message boxes whose text begins with Start; rfind at position 0 is a prefix
  // test.
  Integer boxesStarting(const String& Start) {
    Integer n = 0;
    for (const auto& r : dialogLog())
      if (r.Text.rfind(Start, 0) == 0) ++n;
    return n;
  }
};

TEST_F(QxFilterExpression, CriteriaBecomeTheExpressionAndFilterTheRows) {
  // The guard puts the locale back after the test, so the date and number formats set here do not
  // leak into other tests.
  TLocaleGuard locale;
  struct Case {
    std::function<void(TExprDialog*)> setUp;
    const char16_t* expression;
    std::vector<String> rows;
  } cases[] = {
      {[](TExprDialog* d) {
         // The two criteria are joined with and. The start match becomes 'sm*', so smythe, which
         // is class B, drops out and only smith is left.
         criterion(d, u"CLASS", M::fdMatchExact, u"A");
         criterion(d, u"NAME", M::fdMatchStart, u"sm");
       },
       u" ([CLASS]='A')  and ([NAME]='sm*')",
       {u"smith"}},
      {[](TExprDialog* d) { criterion(d, u"NAME", M::fdMatchAny, u"it"); },
       u"",
       {u"smith", u"O'Brien", u"smythe", u"王小明", u"Jones"}},
      {[](TExprDialog* d) { criterion(d, u"CLASS", M::fdMatchExact, u"A")->NonMatching = true; },
       u"   not ([CLASS]='A')",
       {u"smythe", u"Jones"}},
      {[](TExprDialog* d) { criterion(d, u"NAME", M::fdMatchExact, u"O'Brien"); },
       u" ([NAME]='O''Brien')",
       {u"O'Brien"}},
      {[](TExprDialog* d) { criterion(d, u"AMOUNT", M::fdMatchRange, u"", u"", u"100"); },
       u" ([AMOUNT] <= 100)",
       {u"smith", u"smythe", u"王小明"}},
      {[](TExprDialog* d) { criterion(d, u"AMOUNT", M::fdMatchExact, u"100 or 300"); },
       u" ([AMOUNT]=100 or [AMOUNT]=300)",
       {u"smith", u"王小明", u"Jones"}},
      {[](TExprDialog* d) { criterion(d, u"NAME", M::fdMatchRange, u"", u"O", u"smith"); },
       u" ([NAME] >= 'O')  and ([NAME] <= 'smithzzzzz')",
       {u"smith", u"O'Brien"}},
      {[](TExprDialog* d) { criterion(d, u"NAME", M::fdMatchExact, u"null"); }, u" ([NAME] is NULL)", {}},
      {[](TExprDialog* d) {
         // With year/month/day the bounds are written as '2012/3/2' and '2012/3/15', which take
         // the rows dated the 2nd, 3rd and 15th.
         d->QueryFormatDateMode = TqxQueryFormatDateMode::qfdYearMonthDay;
         criterion(d, u"OPENED", M::fdMatchRange, u"", u"2012/3/2", u"2012/3/15");
       },
       u" ([OPENED] >= '2012/3/2')  and ([OPENED] <= '2012/3/15')",
       {u"O'Brien", u"smythe", u"Jones"}},
      // Memos, and criteria that add nothing, write no connector.
      {[](TExprDialog* d) {
         // The memo criterion and the end match without LIKE add no text here, so only the CLASS
         // clause is written, with no leading and.
         criterion(d, u"NOTE", M::fdMatchExact, u"note");
         criterion(d, u"NAME", M::fdMatchEnd, u"h");
         criterion(d, u"CLASS", M::fdMatchExact, u"B");
       },
       u" ([CLASS]='B')",
       {u"smythe", u"Jones"}},
      {[](TExprDialog* d) {
         // With LIKE and Upper both sides are compared in upper case: MIT finds smith and ONE
         // finds Jones, and the non-matching ends-with-S criterion then removes Jones.
         d->FilterPropertyOptions()->UseLikeOperator = true;
         d->FilterPropertyOptions()->LikeSupportsUpperKeyword = true;
         criterion(d, u"NAME", M::fdMatchAny, u"MIT or ONE");
         criterion(d, u"NAME", M::fdMatchEnd, u"s")->NonMatching = true;
       },
       u" (Upper([NAME]) like '%MIT%' or Upper([NAME]) like '%ONE%')   and not (Upper([NAME]) like '%S')",
       {u"smith"}},
      {[](TExprDialog* d) {
         // Without brackets the field name is written bare, and the wildcard set here replaces the
         // default '*' used in the first case.
         d->FilterPropertyOptions()->UseBracketsAroundFields = false;
         d->FilterPropertyOptions()->UseLikeOperator = true;
         d->FilterPropertyOptions()->LikeWildcardChar = u"%";
         criterion(d, u"NAME", M::fdMatchStart, u"sm");
       },
       u" (NAME like 'sm%')",
       {u"smith", u"smythe"}},
  };
  // Every case gets a new data set and a new dialog, so no criterion or filter is carried over
  // from an earlier case.
  for (const auto& c : cases) {
    TClientDataSet* set = records();
    TExprDialog* d = dialog();
    c.setUp(d);
    EXPECT_TRUE(d->BuildFilterText());
    EXPECT_EQ(set->Filter(), c.expression);
    EXPECT_TRUE(set->Active());
    EXPECT_TRUE(set->Filtered());
    // The expression is printed with a failing case so that it can be told which case failed.
    EXPECT_EQ(names(set), c.rows) << StringToUtf8(c.expression);
  }
}

TEST_F(QxFilterExpression, ValuesNeverLeaveTheirLiteral) {
  struct Case {
    const char16_t* field;
    M type;
    const char16_t *value, *min, *max;
    const char16_t* expression;  // nullptr: refused with a conversion error
  } cases[] = {
      {u"NAME", M::fdMatchExact, u"x' or 'a'='a", u"", u"", u" ([NAME]='x''' or [NAME]='''a''=''a')"},
      {u"NAME", M::fdMatchRange, u"", u"a' or '1'='1", u"", u" ([NAME] >= 'a'' or ''1''=''1')"},
      {u"NAME", M::fdMatchRange, u"", u"", u"z') or ('1'='1", u" ([NAME] <= 'z'') or (''1''=''1')"},
      // The cut to the field's size never splits a doubled apostrophe.
      {u"CLASS", M::fdMatchExact, u"'", u"", u"", u" ([CLASS]='')"},
      {u"NAME", M::fdMatchExact, u"abcdefghi'x", u"", u"", u" ([NAME]='abcdefghi')"},
      {u"AMOUNT", M::fdMatchExact, u"1 or 1=1", u"", u"", nullptr},
      {u"AMOUNT", M::fdMatchRange, u"", u"0) or (1=1", u"", nullptr},
      {u"PRICE", M::fdMatchExact, u"1]", u"", u"", nullptr},
  };
  for (const auto& c : cases) {
    TClientDataSet* set = records();
    TExprDialog* d = dialog();
    // The CLASS case doubles a lone apostrophe to two characters, which is more than the field
    // size of 1, so the cut leaves an empty literal; the NAME case keeps 'abcdefghi', 9
    // characters, and drops the doubled apostrophe that would make 11.
    criterion(d, c.field, c.type, c.value, c.min, c.max);
    // A numeric field takes only a value that converts to a number; text such as "1 or 1=1" raises
    // EConvertError before any filter is set.
    if (!c.expression) {
      EXPECT_THROW(d->BuildFilterText(), EConvertError) << StringToUtf8(c.value) << StringToUtf8(c.min);
      EXPECT_TRUE(set->Active());
      EXPECT_EQ(set->Filter(), u"");
      continue;
    }
    EXPECT_TRUE(d->BuildFilterText());
    EXPECT_EQ(set->Filter(), c.expression);
    // No "Unable to Execute Filter" box means the data set accepted each quoted expression as it
    // stands.
    EXPECT_EQ(boxesStarting(u"Unable to Execute Filter"), 0) << StringToUtf8(c.expression);
  }
}

TEST_F(QxFilterExpression, AMissingFieldWarnsAndSetsNoFilter) {
  TClientDataSet* set = records();
  TExprDialog* d = dialog();
  criterion(d, u"CLASS", M::fdMatchExact, u"A");
  // GONE is not one of the data set's fields.
  criterion(d, u"GONE", M::fdMatchExact, u"A");
  EXPECT_TRUE(d->BuildFilterText());
  // The warning puts the missing field's name after a carriage return.
  EXPECT_EQ(boxesStarting(u"Field Name not found in referenced tables. \rGONE"), 1);
  // One missing field cancels the whole expression, including the valid CLASS criterion, and all
  // five rows stay visible.
  EXPECT_EQ(set->Filter(), u"");
  EXPECT_FALSE(set->Filtered());
  EXPECT_EQ(names(set).size(), 5u);
}

// The data set reads date constants in the locale's short date format: a
// literal in another order is the expression's own failure.
TEST_F(QxFilterExpression, DateLiteralsMustAgreeWithTheLocaleElseTheExpressionFails) {
  TLocaleGuard locale;
  for (const auto& [mode, agrees] : {std::pair{TqxQueryFormatDateMode::qfdYearMonthDay, true},
                                     std::pair{TqxQueryFormatDateMode::qfdMonthDayYear, false}}) {
    TClientDataSet* set = records();
    TExprDialog* d = dialog();
    d->QueryFormatDateMode = mode;
    criterion(d, u"OPENED", M::fdMatchExact, u"2012/3/15");
    // The box count is taken before the call so that only the warning from this iteration is
    // counted.
    const Integer before = boxesStarting(u"Unable to Execute Filter:\r");
    // BuildFilterText returns false when the data set rejects the text it was given.
    EXPECT_EQ(d->BuildFilterText(), agrees);
    EXPECT_TRUE(set->Active());
    if (agrees) {
      EXPECT_EQ(names(set), std::vector<String>{u"Jones"});
    } else {
      // The warning shows the rejected expression itself, here the literal written in
      // month/day/year order.
      EXPECT_EQ(boxesStarting(u"Unable to Execute Filter:\r([OPENED]='3/15/2012')\r"), before + 1);
      EXPECT_FALSE(set->Filtered());
      EXPECT_EQ(set->Filter(), u"");
      EXPECT_EQ(names(set).size(), 5u);
    }
  }
  TLocaleGuard monthDayYear;
  // With M/d/yyyy as the short date format and the default date mode, a lower bound of 3/31/2012
  // leaves only the row dated March 31.
  FormatSettings().ShortDateFormat = u"M/d/yyyy";
  TClientDataSet* set = records();
  TExprDialog* d = dialog();
  criterion(d, u"OPENED", M::fdMatchRange, u"", u"3/31/2012", u"");
  EXPECT_TRUE(d->BuildFilterText());
  EXPECT_EQ(names(set), std::vector<String>{u"王小明"});
}

TEST_F(QxFilterExpression, BothFilterTypesTakeTheRecordFilterHandlerOff) {
  TClientDataSet* set = records();
  TExprDialog* d = dialog(TqxDatasetFilterType::fdUseBothFilterTypes);
  TRejectAll reject;
  // Installs a handler that refuses every record, so any row seen afterwards proves the handler
  // was taken off.
  set->SetOnFilterRecord(TFilterRecordEvent(&reject, &TRejectAll::Filter));
  criterion(d, u"CLASS", M::fdMatchExact, u"B");
  EXPECT_TRUE(d->BuildFilterText());
  // With both filter types the dialog clears OnFilterRecord and relies on the expression alone.
  EXPECT_FALSE(set->OnFilterRecord());
  EXPECT_EQ(names(set), (std::vector<String>{u"smythe", u"Jones"}));
}

TEST_F(QxFilterExpression, IndexRangesFollowTheActiveIndexOrAnIndexFound) {
  struct Case {
    TqxFilterOptimization how;
    std::function<void(TqxTable*, TExprDialog*)> setUp;
    std::vector<String> calls;
  } cases[] = {
      {TqxFilterOptimization::fdUseActiveIndex,
       [](TqxTable*, TExprDialog* d) { criterion(d, u"NAME", M::fdMatchExact, u"smith"); },
       {u"SetRange(smith, smith)"}},
      {TqxFilterOptimization::fdUseActiveIndex,
       [](TqxTable*, TExprDialog* d) { criterion(d, u"NAME", M::fdMatchStart, u"sm"); },
       {u"SetRange(sm, smzzzzzzzz)"}},
      {TqxFilterOptimization::fdUseActiveIndex,
       [](TqxTable*, TExprDialog* d) { criterion(d, u"NAME", M::fdMatchRange, u"", u"a", u"m"); },
       {u"SetRange(a, mzzzzzzzzz)"}},
      {TqxFilterOptimization::fdUseActiveIndex,
       [](TqxTable*, TExprDialog* d) { criterion(d, u"NAME", M::fdMatchRange, u"", u"a", u""); },
       {u"qxSetRangeStart(a)"}},
      {TqxFilterOptimization::fdUseActiveIndex,
       [](TqxTable*, TExprDialog* d) { criterion(d, u"NAME", M::fdMatchRange, u"", u"", u"m"); },
       {u"SetRangeStart", u"SetRangeEnd", u"ApplyRange(mzzzzzzzzz)"}},
      // Not the index's field, an operator word, a non-matching criterion:
      // no range.
      {TqxFilterOptimization::fdUseActiveIndex,
       [](TqxTable*, TExprDialog* d) {
         criterion(d, u"CLASS", M::fdMatchExact, u"A");
         criterion(d, u"NAME", M::fdMatchExact, u"a or b");
         criterion(d, u"NAME", M::fdMatchExact, u"c")->NonMatching = true;
       },
       {}},
      {TqxFilterOptimization::fdUseActiveIndex,
       [](TqxTable* t, TExprDialog* d) {
         // An index with no fields gives no range, even for an exact match on NAME.
         t->IndexFieldCount = 0;
         criterion(d, u"NAME", M::fdMatchExact, u"smith");
       },
       {}},
      // A numeric index: no pad on its bound.
      {TqxFilterOptimization::fdUseActiveIndex,
       [](TqxTable* t, TExprDialog* d) {
         // With the index on AMOUNT the bounds 1 and 100 go to SetRange as they are.
         t->IndexField = u"AMOUNT";
         criterion(d, u"AMOUNT", M::fdMatchRange, u"", u"1", u"100");
       },
       {u"SetRange(1, 100)"}},
      {TqxFilterOptimization::fdUseAllIndexes,
       [](TqxTable* t, TExprDialog* d) {
         // Only the case-sensitive entry exists, so the lookup for "CLASS False" finds nothing
         // ("?") and the dialog then asks for "CLASS True".
         t->Indexes[u"CLASS True"] = u"BYCLASS";
         criterion(d, u"CLASS", M::fdMatchExact, u"A");
       },
       {u"index for CLASS False", u"index for CLASS True", u"IndexName=BYCLASS", u"SetRange(A, A)"}},
      {TqxFilterOptimization::fdUseAllIndexes,
       [](TqxTable* t, TExprDialog* d) {
         t->Indexes[u"NAME True"] = u"BYNAME";
         // A case-sensitive criterion asks only for the case-sensitive index.
         criterion(d, u"NAME", M::fdMatchExact, u"x")->CaseSensitive = true;
       },
       {u"index for NAME True", u"IndexName=BYNAME", u"SetRange(x, x)"}},
      {TqxFilterOptimization::fdNone,
       [](TqxTable*, TExprDialog* d) { criterion(d, u"NAME", M::fdMatchExact, u"x"); },
       {}},
  };
  for (const auto& c : cases) {
    // The table has the same fields and rows as records(), and it logs every request the dialog
    // makes.
    TqxTable* table = records<TqxTable>();
    TExprDialog* d = dialog();
    d->FilterOptimization = c.how;
    c.setUp(table, d);
    // For the size-10 NAME field, an upper bound or a start match is padded with z up to the field
    // size: 'sm' becomes 'smzzzzzzzz' and 'm' becomes 'mzzzzzzzzz'. An exact match uses the value
    // for both ends.
    d->ApplyRanges();
    EXPECT_EQ(table->Calls, c.calls);
    // A second apply drops the range first.
    if (!c.calls.empty()) {
      table->Calls.clear();
      d->ApplyRanges();
      ASSERT_FALSE(table->Calls.empty());
      // FastCancelRange must come before any new range request.
      EXPECT_EQ(table->Calls[0], u"FastCancelRange");
    }
  }
}

// With LIKE and the upper function the expression means what the record
// filter means: both show the same rows.
TEST_F(QxFilterExpression, TheExpressionShowsTheRowsTheRecordFilterShows) {
  TLocaleGuard locale;
  struct Case {
    const char16_t* field;
    M type;
    const char16_t *value, *min, *max;
    bool caseSensitive, nonMatching;
  } cases[] = {
      {u"NAME", M::fdMatchStart, u"SM", u"", u"", false, false},
      {u"NAME", M::fdMatchAny, u"it or On", u"", u"", false, false},
      {u"NAME", M::fdMatchExact, u"smith or 王小明", u"", u"", false, false},
      {u"NAME", M::fdMatchEnd, u"S", u"", u"", false, false},
      {u"NAME", M::fdMatchStart, u"s and sm", u"", u"", false, true},
      {u"NAME", M::fdMatchRange, u"", u"O", u"smith", true, false},
      {u"CLASS", M::fdMatchExact, u"A", u"", u"", true, true},
      {u"AMOUNT", M::fdMatchExact, u"100 or 300", u"", u"", false, false},
      {u"AMOUNT", M::fdMatchRange, u"", u"50", u"100", false, false},
      {u"PRICE", M::fdMatchRange, u"", u"1", u"3", false, false},
      {u"PRICE", M::fdMatchExact, u"2.5", u"", u"", false, false},
      {u"OPENED", M::fdMatchExact, u"2012/3/31", u"", u"", false, false},
      {u"OPENED", M::fdMatchRange, u"", u"2012/3/2", u"2012/3/15", false, false},
  };
  for (const auto& c : cases) {
    std::vector<String> rows[2];
    // The same criterion is run through the record handler and then through the Filter text, each
    // time on a new data set.
    for (const auto kind : {TqxDatasetFilterType::fdUseOnFilter, TqxDatasetFilterType::fdUseFilterProp}) {
      TClientDataSet* set = records();
      TExprDialog* d = dialog(kind);
      d->FilterPropertyOptions()->UseLikeOperator = true;
      d->FilterPropertyOptions()->LikeSupportsUpperKeyword = true;
      d->QueryFormatDateMode = TqxQueryFormatDateMode::qfdYearMonthDay;
      TqxFieldInfo* k = criterion(d, c.field, c.type, c.value, c.min, c.max);
      k->CaseSensitive = c.caseSensitive;
      k->NonMatching = c.nonMatching;
      d->ApplyFilter();
      // The bool picks the slot: 0 holds the handler's rows and 1 holds the expression's rows.
      rows[kind == TqxDatasetFilterType::fdUseFilterProp] = names(set);
      // The handler method leaves Filter empty; the Filter-property method fills it.
      EXPECT_EQ(set->Filter().empty(), kind == TqxDatasetFilterType::fdUseOnFilter);
    }
    EXPECT_EQ(rows[1], rows[0]) << StringToUtf8(c.field) << " " << StringToUtf8(c.value) << StringToUtf8(c.min);
    // Each case must hide at least one of the five rows, so two methods that filter nothing cannot
    // pass by both showing every row.
    EXPECT_LT(rows[0].size(), 5u) << StringToUtf8(c.value) << StringToUtf8(c.min) << " filters something";
  }
}

}  // namespace
