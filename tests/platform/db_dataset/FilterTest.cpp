// Filter expressions, OnFilterRecord and their combination.
#include "DbTestSupport.h"

using namespace dbtest;

namespace {

// Row 4 has null NAME, JOINED and VIP, and row 2 a null MY FIELD. "smith" and "Smythe" differ in
// case, O'Brien tests quote doubling, and MY FIELD needs brackets.
std::unique_ptr<TMemDataSet> Customers() {
  auto ds = std::make_unique<TMemDataSet>(nullptr);
  ds->FieldDefs()->Add(u"ID", TFieldType::ftInteger);
  ds->FieldDefs()->Add(u"CLASS", TFieldType::ftWideString, 4);
  ds->FieldDefs()->Add(u"NAME", TFieldType::ftWideString, 30);
  ds->FieldDefs()->Add(u"AMOUNT", TFieldType::ftFloat);
  ds->FieldDefs()->Add(u"JOINED", TFieldType::ftDate);
  ds->FieldDefs()->Add(u"VIP", TFieldType::ftBoolean);
  ds->FieldDefs()->Add(u"MY FIELD", TFieldType::ftWideString, 10);
  auto d = [](int m, int day) { return Variant::FromDateTime(EncodeDate(2024, static_cast<Word>(m), static_cast<Word>(day))); };
  ds->AppendRow({1, u"A", u"smith", 100.0, d(1, 15), true, u"x"});
  ds->AppendRow({2, u"A", u"Smythe", 250.5, d(2, 1), false, Variant()});
  ds->AppendRow({3, u"B", u"O'Brien", 80.0, d(1, 15), true, u"y"});
  ds->AppendRow({4, u"C", Variant(), 100.0, Variant(), Variant(), u"x"});
  ds->AppendRow({5, u"B", u"small", 5.0, d(3, 3), false, u"z"});
  return ds;
}

// Moves the cursor from First to Eof and returns the ID of each visible record in order.
std::vector<int> Ids(TDataSet* ds) {
  std::vector<int> r;
  for (ds->First(); !ds->Eof(); ds->Next()) r.push_back(ds->FieldByName(u"ID")->AsInteger());
  return r;
}

}  // namespace

TEST(DataSetFilter, ExpressionsSelectTheExpectedRows) {
  TLocaleGuard guard;
  FixLocale();
  auto ds = Customers();
  ds->Open();
  struct Case {
    const char16_t* filter;
    std::vector<int> ids;
    TFilterOptions options = {};
  };
  // The 'sm*' rows need a trailing star for prefix matching. Case-sensitive, it matches only smith
  // in class A; insensitive, it adds Smythe. With foNoPartialCompare the star is literal, so
  // nothing matches. NAME <> 'sm*' gives {2, 3}: smith and small are excluded as prefix matches,
  // and the null name of row 4 as well.
  const Case cases[] = {
      // As the filter dialog writes them.
      {u" ([CLASS]='A')  and ([NAME]='sm*')", {1}},
      {u" ([CLASS]='A')  and ([NAME]='sm*')", {1, 2}, {TFilterOption::foCaseInsensitive}},
      {u"  not ([CLASS]='A')", {3, 4, 5}},
      {u" ([NAME]='O''Brien')", {3}},
      {u" ([AMOUNT] <= 100)", {1, 3, 4, 5}},
      {u" ([AMOUNT] >= 100)  and ([AMOUNT] <= 250.5)", {1, 2, 4}},
      {u" ([AMOUNT]=100)", {1, 4}},
      {u" ([JOINED]='2024/1/15')", {1, 3}},
      {u" ([JOINED] >= '2024/2/1')", {2, 5}},
      {u" ([NAME] is NULL)", {4}},
      {u" ([NAME] like 'sm%')", {1, 5}},
      {u" (Upper([NAME]) like 'SM%')", {1, 2, 5}},
      {u" ([VIP]=True)", {1, 3}},
      {u" ([CLASS]='A' or [CLASS]='B')", {1, 2, 3, 5}},
      {u" ([CLASS]='A')  and not ([NAME]='Smythe')", {1}},
      // Bare names, other operators and forms.
      {u"ID <> 3 and ID < 5", {1, 2, 4}},
      {u"NAME is not null and AMOUNT > 90", {1, 2}},
      {u"not (ID >= 2)", {1}},
      {u"Lower(NAME) = 'smythe'", {2}},
      {u"NAME like '_m%'", {1, 2, 5}},
      {u"NAME not like '%i%'", {2, 5}},
      {u"[MY FIELD] = 'x'", {1, 4}},
      {u"ID in (2, 4)", {2, 4}},
      {u"NAME = 'sm*'", {}, {TFilterOption::foNoPartialCompare}},
      {u"NAME <> 'sm*'", {2, 3}},
      {u"NAME > 'S'", {1, 2, 5}},
      {u"AMOUNT * 2 = 200", {1, 4}},
      {u"ID = '3'", {3}},
  };
  for (const Case& c : cases) {
    // Filtering is switched off before the options and text change, so each case starts from the
    // unfiltered set.
    ds->SetFiltered(false);
    ds->SetFilterOptions(c.options);
    ds->SetFilter(c.filter);
    ds->SetFiltered(true);
    EXPECT_EQ(Ids(ds.get()), c.ids) << U8(c.filter);
    // RecordCount counts only the records the filter lets through.
    EXPECT_EQ(ds->RecordCount(), static_cast<Integer>(c.ids.size())) << U8(c.filter);
  }
}

TEST(DataSetFilter, BadExpressionsRaiseAndKeepTheSetUsable) {
  auto ds = Customers();
  ds->Open();
  ds->SetFilter(u"CLASS = 'B'");
  ds->SetFiltered(true);
  const char16_t* bad[] = {u"ID = ",        u"[NAME = 'x'",  u"NAME = 'abc", u"NOPE = 1", u"ID = 1 )",
                           u"(ID = 1",      u"ID # 2",       u"ID is 3",     u"foo(ID)",  u"JOINED = 'not a date'",
                           u"AMOUNT = 'x'", u"ID = 1 and"};
  for (const char16_t* f : bad) {
    // While filtering is on, a bad text raises at once, and the old filter text and its rows {3,
    // 5} stay in place.
    EXPECT_THROW(ds->SetFilter(f), EDatabaseError) << U8(f);
    EXPECT_EQ(ds->Filter(), u"CLASS = 'B'");
    EXPECT_EQ(Ids(ds.get()), (std::vector<int>{3, 5})) << U8(f);
  }
  // The message names the missing field.
  try {
    ds->SetFilter(u"[WHO] = 1");
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, u"Field 'WHO' not found");
  }
  // A bad stored text stops Filtered and Open, and the set recovers.
  ds->SetFiltered(false);
  // With filtering off, a bad text is stored without parsing. The error comes when Filtered is
  // set, and Filtered stays false.
  ds->SetFilter(u"ID = = 1");
  EXPECT_THROW(ds->SetFiltered(true), EDatabaseError);
  EXPECT_FALSE(ds->Filtered());
  ds->Close();
  // On a closed set, a bad stored filter makes Open raise and leaves the set inactive. Clearing
  // the filter then lets it open with all five rows.
  ds->SetFiltered(true);
  EXPECT_THROW(ds->Open(), EDatabaseError);
  EXPECT_FALSE(ds->Active());
  ds->SetFiltered(false);
  ds->SetFilter(u"");
  ds->Open();
  EXPECT_EQ(ds->RecordCount(), 5);
}

// Parsing and testing recurse as deep as an expression nests: nesting and
// operator chains beyond 256 levels raise EDatabaseError instead of running
// out of stack, while AND / OR chains of any length still work.
TEST(DataSetFilter, DeepExpressionsRaiseAndLongAndOrChainsWork) {
  auto ds = Customers();
  ds->Open();
  auto repeat = [](const String& part, int n) {
    String r;
    for (int i = 0; i < n; ++i) r += part;
    return r;
  };
  // Each form nests 5000 levels: parentheses, not, unary minus, function calls and a chain of
  // additions.
  const String tooDeep[] = {
      repeat(u"(", 5000) + u"ID = 1" + repeat(u")", 5000),
      repeat(u"not ", 5000) + u"ID = 1",
      repeat(u"- ", 5000) + u"ID = 1",
      repeat(u"Upper(", 5000) + u"NAME" + repeat(u")", 5000) + u" = 'X'",
      u"ID = " + repeat(u"1 + ", 5000) + u"1",
  };
  for (const String& f : tooDeep) {
    SCOPED_TRACE(U8(f.substr(0, 20)));
    try {
      ds->SetFilter(f);
      ds->SetFiltered(true);
      ADD_FAILURE() << "accepted";
    } catch (const EDatabaseError& e) {
      EXPECT_NE(e.Message.find(u"too complex"), String::npos) << U8(e.Message);
    }
    // Filtering is reset after each case, whichever call raised.
    ds->SetFiltered(false);
  }
  // Nesting within the bound still works.
  ds->SetFilter(repeat(u"(", 100) + u"ID = 1" + repeat(u")", 100));
  ds->SetFiltered(true);
  EXPECT_EQ(Ids(ds.get()), (std::vector<int>{1}));
  ds->SetFiltered(false);
  // The chain has about 19900 terms. IDs 100 to 19999 do not exist, so only 4 and 2 match, listed
  // in table order as {2, 4}.
  String orChain = u"ID = 4";
  for (int i = 100; i < 20000; ++i) orChain += u" or ID = " + IntToStr(Int64(i));
  ds->SetFilter(orChain + u" or ID = 2");
  ds->SetFiltered(true);
  EXPECT_EQ(Ids(ds.get()), (std::vector<int>{2, 4}));
  ds->SetFiltered(false);
  // Every AMOUNT is above 1, so only ID > 1 and VIP decide. ID 1 is excluded by ID > 1, leaving ID
  // 3.
  ds->SetFilter(u"ID > 1" + repeat(u" and AMOUNT > 1", 20000) + u" and VIP = true");
  ds->SetFiltered(true);
  EXPECT_EQ(Ids(ds.get()), (std::vector<int>{3}));
}

TEST(DataSetFilter, OnFilterRecordCombinesWithTheTextAndSeesEachRecord) {
  auto ds = Customers();
  ds->Open();
  struct Handler : TObject {
    int calls = 0;
    // The handler runs with the set in dsFilter state and keeps amounts of at least 100.
    void On(TDataSet* d, bool& accept) {
      ++calls;
      EXPECT_EQ(d->State(), TDataSetState::dsFilter);
      accept = d->FieldByName(u"AMOUNT")->AsFloat() >= 100;
    }
  } h;
  ds->SetOnFilterRecord(TFilterRecordEvent(&h, &Handler::On));
  ds->SetFilter(u"CLASS <> 'C'");
  // Both tests must pass. Class C removes row 4, and the amount test removes rows 3 and 5, leaving
  // {1, 2}.
  ds->SetFiltered(true);
  EXPECT_EQ(Ids(ds.get()), (std::vector<int>{1, 2}));
  EXPECT_GT(h.calls, 0);
  // Posted records are tested again: a record leaving the filter vanishes.
  ds->First();
  ds->Edit();
  // Record 1's new amount of 1 fails the handler, so after Post it drops out of the filtered view.
  ds->FieldByName(u"AMOUNT")->SetAsFloat(1);
  ds->Post();
  EXPECT_EQ(Ids(ds.get()), (std::vector<int>{2}));
  // Without the filter, all five rows are visible, including the edited one.
  ds->SetFiltered(false);
  EXPECT_EQ(ds->RecordCount(), 5);
}
