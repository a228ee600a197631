// Storage, field binding and the orders of client data sets.
#include "CdsSupport.h"
#include "tests/support/ChangeCounter.h"

using namespace cdstest;

namespace {

void Fill(TClientDataSet* cds, const std::vector<std::pair<int, String>>& rows) {
  for (auto& [id, name] : rows) cds->AppendRecord({id, name, u"X", id * 1.0});
}

}  // namespace

TEST(CdsStorage, CreateAppendEditDeleteAndReopenKeepsRowsWithoutSource) {
  auto cds = MakeCds();
  Fill(cds.get(), {{1, u"Ann"}, {2, u"Bob"}, {3, u"Cy"}});
  cds->First();
  cds->Next();
  cds->Edit();
  cds->FieldByName(u"NAME")->SetAsString(u"Bea");
  cds->Post();
  cds->Last();
  cds->Delete();
  EXPECT_EQ(Column(cds.get(), u"NAME"), (std::vector<std::string>{"Ann", "Bea"}));

  // Nothing could reload these rows, so Close keeps them for the next Open.
  cds->Close();
  EXPECT_EQ(cds->StoredRowCount(), 2);
  cds->Open();
  EXPECT_EQ(Column(cds.get(), u"NAME"), (std::vector<std::string>{"Ann", "Bea"}));

  cds->EmptyDataSet();
  EXPECT_EQ(cds->RecordCount(), 0);
  EXPECT_TRUE(cds->IsEmpty());
}

TEST(CdsStorage, OpenWithoutDataOrProviderRaises) {
  TClientDataSet cds(nullptr);
  cds.FieldDefs()->Add(u"ID", TFieldType::ftInteger);
  EXPECT_THROW(cds.Open(), EDatabaseError);
  EXPECT_FALSE(cds.Active());
  // Definitions that cannot be kept refuse to create.
  TClientDataSet bad(nullptr);
  bad.FieldDefs()->Add(u"V", TFieldType::ftVariant);
  EXPECT_THROW(bad.CreateDataSet(), EDBClient);
  EXPECT_FALSE(bad.Active());
}

TEST(CdsStorage, PersistentFieldsBindByNameAndCreateFromFields) {
  TComponent owner(nullptr);
  auto src = MakeCds();
  Fill(src.get(), {{7, u"Gus"}});
  Variant packet = src->Data();

  // Extra columns are ignored.
  TClientDataSet cds(&owner);
  auto* name = new TWideStringField(&owner);
  name->SetFieldName(u"NAME");
  name->SetDataSet(&cds);
  cds.SetData(packet);
  EXPECT_EQ(cds.FieldCount(), 1);
  EXPECT_EQ(cds.FieldByName(u"NAME")->AsString(), u"Gus");

  // A persistent field without a column refuses the packet and the set
  // keeps what it had.
  cds.Close();
  auto* missing = new TIntegerField(&owner);
  missing->SetFieldName(u"MISSING");
  missing->SetDataSet(&cds);
  EXPECT_THROW(cds.SetData(packet), EDatabaseError);
  EXPECT_FALSE(cds.Active());
  missing->Free();
  cds.Open();
  EXPECT_EQ(cds.FieldByName(u"NAME")->AsString(), u"Gus");

  // Without definitions, CreateDataSet takes the persistent fields.
  TClientDataSet made(&owner);
  auto* id = new TIntegerField(&owner);
  id->SetFieldName(u"K");
  id->SetDataSet(&made);
  made.CreateDataSet();
  made.AppendRecord({5});
  EXPECT_EQ(made.FieldDefs()->Count(), 1);
  EXPECT_EQ(made.FieldByName(u"K")->AsInteger(), 5);
}

TEST(CdsOrder, ResortKeepsCurrentRecordAndEveryBookmark) {
  auto cds = MakeCds();
  Fill(cds.get(), {{1, u"Eve"}, {2, u"Ann"}, {3, u"Dan"}, {4, u"Cid"}, {5, u"Bo"}});
  std::vector<TBookmark> marks;
  cds->First();
  while (!cds->Eof()) {
    marks.push_back(cds->GetBookmark());
    cds->Next();
  }
  cds->Locate(u"ID", 3, {});

  cds->SetIndexFieldNames(u"NAME");
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{2, 5, 4, 3, 1}));
  EXPECT_EQ(cds->FieldByName(u"ID")->AsInteger(), 3);
  EXPECT_EQ(cds->RecNo(), 4);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    ASSERT_TRUE(cds->BookmarkValid(marks[i]));
    cds->GotoBookmark(marks[i]);
    EXPECT_EQ(cds->FieldByName(u"ID")->AsInteger(), static_cast<int>(i) + 1);
    // Bookmarks compare by record, not by position in the order.
    for (std::size_t j = 0; j < marks.size(); ++j)
      EXPECT_EQ(cds->CompareBookmarks(marks[i], marks[j]), i < j ? -1 : (i > j ? 1 : 0));
  }

  // Back to the order the rows were added in.
  cds->SetIndexFieldNames(u"");
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{1, 2, 3, 4, 5}));
  cds->SetIndexName(u"DEFAULT_ORDER");
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{1, 2, 3, 4, 5}));
}

// A record first (or last) before a re-sort and elsewhere after it can be
// left both ways: the old order's edge no longer holds it.
TEST(CdsOrder, AResortThatMovesTheRecordOffAnEdgeLetsItMoveBothWays) {
  struct Case {
    const char* Name;
    bool FromFirst;
    Integer Step;
    int Expected;
  };
  // By name: Ann 2, Bo 5, Cid 4, Dan 3, Eve 1.
  const Case cases[] = {
      {"first (Eve), then back", true, -1, 3},
      {"last (Bo), then on", false, 1, 4},
      {"last (Bo), then back", false, -1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto cds = MakeCds();
    Fill(cds.get(), {{1, u"Eve"}, {2, u"Ann"}, {3, u"Dan"}, {4, u"Cid"}, {5, u"Bo"}});
    if (c.FromFirst) cds->First();
    else cds->Last();
    ASSERT_TRUE(c.FromFirst ? cds->Bof() : cds->Eof());
    cds->SetIndexFieldNames(u"NAME");
    EXPECT_FALSE(cds->Bof());
    EXPECT_FALSE(cds->Eof());
    cds->MoveBy(c.Step);
    EXPECT_EQ(cds->FieldByName(u"ID")->AsInteger(), c.Expected);
  }
}

TEST(CdsOrder, TextComparesAsThePlatformsStringCompareNullFirstTiesInAddedOrder) {
  auto cds = MakeCds();
  // As AnsiCompareStr orders them, not by code units: the symbol U+1F600
  // first, a full-width A (U+FF21) beside a, lower case "a" before "B"
  // (0x61 > 0x42 as units) and e acute after "B", by its letter.
  Fill(cds.get(), {{1, u"\U0001F600"}, {2, u"\uFF21"}, {3, u"a"}, {4, u"B"}, {5, u"\u00E9"}, {6, u"a"}});
  cds->AppendRecord({7, Null(), u"X", 0.0});
  cds->SetIndexFieldNames(u"NAME");
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{7, 1, 3, 6, 2, 4, 5}));

  struct Case {
    const char* name;
    TIndexOptions options;
    const char16_t* descFields;
    std::vector<int> ids;
  } cases[] = {
      {"descending", {TIndexOption::ixDescending}, u"", {5, 4, 2, 3, 6, 1, 7}},
      {"case-insensitive", {TIndexOption::ixCaseInsensitive}, u"", {7, 1, 3, 6, 2, 4, 5}},
      {"descending by DescFields", {}, u"NAME", {5, 4, 2, 3, 6, 1, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cds->IndexDefs()->Clear();
    TIndexDef* d = cds->IndexDefs()->Add(u"ByName", u"NAME", c.options);
    d->SetDescFields(c.descFields);
    cds->SetIndexName(u"ByName");
    EXPECT_EQ(Ids(cds.get()), c.ids);
    cds->SetIndexName(u"");
  }

  // Keys and new rows go by the same order as the sort: "b" takes its place
  // between the full-width A and "B", and each name is found by its key.
  cds->SetIndexFieldNames(u"NAME");
  cds->AppendRecord({8, u"b", u"X", 0.0});
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{7, 1, 3, 6, 2, 8, 4, 5}));
  const struct {
    const char16_t* Name;
    int Id;
  } keys[] = {{u"b", 8}, {u"B", 4}, {u"\uFF21", 2}, {u"\u00E9", 5}, {u"\U0001F600", 1}};
  for (const auto& k : keys) {
    SCOPED_TRACE(StringToUtf8(k.Name));
    ASSERT_TRUE(cds->FindKey({Variant(String(k.Name))}));
    EXPECT_EQ(cds->FieldByName(u"ID")->AsInteger(), k.Id);
  }
}

TEST(CdsOrder, TwoFieldIndexAndNewRowsTakeTheirPlace) {
  auto cds = MakeCds();
  cds->AppendRecord({1, u"B", u"Tainan", 1.0});
  cds->AppendRecord({2, u"A", u"Taipei", 2.0});
  cds->AppendRecord({3, u"A", u"Tainan", 3.0});
  cds->SetIndexFieldNames(u"NAME;CITY");
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{3, 2, 1}));
  ASSERT_EQ(cds->IndexFieldCount(), 2);
  EXPECT_EQ(cds->IndexFields(1)->FieldName(), u"CITY");

  cds->AppendRecord({4, u"A", u"Keelung", 4.0});
  EXPECT_EQ(cds->FieldByName(u"ID")->AsInteger(), 4);
  EXPECT_EQ(cds->RecNo(), 1);
  // An edit of a key moves the record and it stays current.
  cds->Locate(u"ID", 1, {});
  cds->Edit();
  cds->FieldByName(u"NAME")->SetAsString(u"0");
  cds->Post();
  EXPECT_EQ(cds->FieldByName(u"ID")->AsInteger(), 1);
  EXPECT_EQ(cds->RecNo(), 1);
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{1, 4, 3, 2}));
}

TEST(CdsOrder, BadNamesRaiseAndLeaveTheOrder) {
  auto cds = MakeCds();
  Fill(cds.get(), {{2, u"B"}, {1, u"A"}});
  cds->SetIndexFieldNames(u"ID");
  EXPECT_THROW(cds->SetIndexFieldNames(u"ID;NOPE"), EDatabaseError);
  EXPECT_EQ(cds->IndexFieldNames(), u"ID");
  EXPECT_THROW(cds->SetIndexName(u"NoSuchIndex"), EDatabaseError);
  EXPECT_EQ(cds->IndexFieldNames(), u"ID");
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{1, 2}));
  cds->IndexDefs()->Add(u"Expr", u"", {TIndexOption::ixExpression});
  EXPECT_THROW(cds->SetIndexName(u"Expr"), EDatabaseError);
  EXPECT_THROW(cds->IndexDefs()->Add(u"expr", u"ID", {}), EDatabaseError);
  EXPECT_THROW(cds->IndexDefs()->Find(u"Nope"), EDatabaseError);
  EXPECT_EQ(cds->IndexDefs()->IndexOf(u"EXPR"), 0);
}

TEST(CdsOrder, UniqueIndexRefusesDuplicateKeys) {
  auto cds = MakeCds();
  Fill(cds.get(), {{1, u"A"}, {2, u"B"}, {2, u"C"}});
  cds->IndexDefs()->Add(u"PK", u"ID", {TIndexOption::ixPrimary});
  EXPECT_THROW(cds->SetIndexName(u"PK"), EDBClient);
  EXPECT_EQ(cds->IndexName(), u"");
  cds->Last();
  cds->Delete();
  cds->SetIndexName(u"PK");
  cds->Append();
  cds->FieldByName(u"ID")->SetAsInteger(1);
  EXPECT_THROW(cds->Post(), EDBClient);
  cds->Cancel();
  EXPECT_EQ(cds->RecordCount(), 2);
  cds->First();
  cds->Edit();
  cds->FieldByName(u"ID")->SetAsInteger(2);
  EXPECT_THROW(cds->Post(), EDBClient);
  cds->Cancel();
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{1, 2}));
}

TEST(CdsOrder, IndexDefsFollowedWhileActive) {
  auto cds = MakeCds();
  Fill(cds.get(), {{1, u"B"}, {2, u"A"}, {3, u"C"}});
  // The title-click sequence of the search dialog: clear, add, use.
  for (const char16_t* field : {u"NAME", u"ID"}) {
    cds->IndexDefs()->Clear();
    cds->IndexDefs()->Add(u"idIndex", field, {TIndexOption::ixNonMaintained});
    cds->SetIndexName(u"idIndex");
  }
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(cds->IndexDefs()->GetIndexForFields(u"id", false)->Name(), u"idIndex");
  EXPECT_EQ(cds->IndexDefs()->GetIndexForFields(u"id", true), nullptr);
  cds->IndexDefs()->Find(u"idIndex")->SetOptions({TIndexOption::ixDescending});
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{3, 2, 1}));
  cds->IndexDefs()->Clear();
  EXPECT_EQ(cds->IndexName(), u"");
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{1, 2, 3}));
}

// The title click's steps with the definitions replaced in one change: a
// definition on another field orders the set once, one that orders as the
// one in force changes nothing (the order, a range, the links), and naming
// the index in force again does nothing either.
TEST(CdsOrder, AnActiveIndexRedefinedAsOneChangeReordersOnceOrNotAtAll) {
  auto cds = MakeCds();
  Fill(cds.get(), {{1, u"B"}, {2, u"A"}, {3, u"C"}, {4, u"D"}});
  TDataSource source(nullptr);
  source.SetDataSet(cds.get());
  testsupport::TChangeCounter counter;
  counter.SetDataSource(&source);
  auto click = [&](const char16_t* Field) {
    counter.Changes = 0;
    TIndexDefs* defs = cds->IndexDefs();
    defs->BeginUpdate();
    defs->Clear();
    defs->Add(u"idIndex", Field, {TIndexOption::ixNonMaintained});
    defs->EndUpdate();
    cds->SetIndexName(u"idIndex");
    return counter.Changes;
  };
  const struct {
    const char16_t* Field;
    int Changes;
    std::vector<int> Order;
  } cases[] = {
      {u"NAME", 1, {2, 1, 3, 4}},
      {u"ID", 1, {1, 2, 3, 4}},
      {u"ID", 0, {1, 2, 3, 4}},
      {u"NAME", 1, {2, 1, 3, 4}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(click(c.Field), c.Changes) << U8(c.Field);
    EXPECT_EQ(cds->IndexName(), u"idIndex");
    EXPECT_EQ(Ids(cds.get()), c.Order) << U8(c.Field);
  }
  cds->SetRange({u"B"}, {u"C"});
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{1, 3}));
  EXPECT_EQ(click(u"NAME"), 0);
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{1, 3})) << "the range outlives a definition put back as it was";
  counter.SetDataSource(nullptr);
}

TEST(CdsOrder, FilterAndIndexTogether) {
  auto cds = MakeCds();
  Fill(cds.get(), {{1, u"Dee"}, {2, u"Abe"}, {3, u"Cal"}, {4, u"Bea"}});
  cds->SetFilter(u"ID > 1");
  cds->SetFiltered(true);
  cds->SetIndexFieldNames(u"NAME");
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{2, 4, 3}));
  EXPECT_EQ(cds->RecordCount(), 3);
  cds->Locate(u"ID", 3, {});
  EXPECT_EQ(cds->RecNo(), 3);
  TBookmark hidden;
  cds->SetFiltered(false);
  cds->Locate(u"ID", 1, {});
  hidden = cds->GetBookmark();
  cds->SetFiltered(true);
  EXPECT_FALSE(cds->BookmarkValid(hidden));
  EXPECT_THROW(cds->GotoBookmark(hidden), EDatabaseError);
}
