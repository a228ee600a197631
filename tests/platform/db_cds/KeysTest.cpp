// Key searches and ranges of client data sets.
#include "CdsSupport.h"

using namespace cdstest;

namespace {

// NAME order: Ann(4) Bob(2) Bob(5) Cal(1) Dee(3); a NULL name (6) first.
std::unique_ptr<TClientDataSet> Names() {
  auto cds = MakeCds();
  cds->AppendRecord({1, u"Cal", u"Taipei", 10.0});
  cds->AppendRecord({2, u"Bob", u"Tainan", 20.0});
  cds->AppendRecord({3, u"Dee", u"Taipei", 30.0});
  cds->AppendRecord({4, u"Ann", u"Tainan", 40.0});
  cds->AppendRecord({5, u"Bob", u"Taipei", 50.0});
  cds->AppendRecord({6, Null(), u"Keelung", 60.0});
  cds->SetIndexFieldNames(u"NAME");
  return cds;
}

int CurrentId(TDataSet* ds) { return ds->FieldByName(u"ID")->AsInteger(); }

}  // namespace

TEST(CdsKeys, FindKeyAndFindNearest) {
  struct Case {
    const char* name;
    bool nearest;
    bool exclusive;
    Variant key;
    bool found;  // FindKey's answer
    int id;      // current record afterwards
  } cases[] = {
      {"exact", false, false, u"Bob", true, 2},
      {"exact, no match stays", false, false, u"Bo", false, 3},
      {"exact is case-sensitive", false, false, u"bob", false, 3},
      {"nearest at a prefix", true, false, u"Bo", false, 2},
      {"nearest on a match", true, false, u"Cal", false, 1},
      {"nearest exclusive skips equal keys", true, true, u"Bob", false, 1},
      {"nearest before all", true, false, u"", false, 4},
      {"nearest after all goes last", true, false, u"Zed", false, 3},
      {"nearest of NULL is the NULL row", true, false, Null(), false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto cds = Names();
    cds->Locate(u"ID", 3, {});
    if (c.nearest) {
      cds->SetKey();
      cds->SetKeyExclusive(c.exclusive);
      cds->FieldByName(u"NAME")->SetValue(c.key);
      cds->GotoNearest();
    } else {
      EXPECT_EQ(cds->FindKey({c.key}), c.found);
    }
    EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(CurrentId(cds.get()), c.id);
  }
}

TEST(CdsKeys, KeyStateBuffersAndPartialKeys) {
  auto cds = Names();
  cds->SetIndexFieldNames(u"CITY;NAME");
  // Order: Keelung/NULL(6), Tainan/Ann(4), Tainan/Bob(2), Taipei/Bob(5),
  // Taipei/Cal(1), Taipei/Dee(3).
  cds->SetKey();
  EXPECT_EQ(cds->State(), TDataSetState::dsSetKey);
  cds->FieldByName(u"CITY")->SetAsString(u"Taipei");
  EXPECT_EQ(cds->FieldByName(u"CITY")->AsString(), u"Taipei");  // reads the key buffer
  EXPECT_TRUE(cds->FieldByName(u"NAME")->IsNull());
  EXPECT_THROW(cds->FieldByName(u"AMOUNT")->SetAsFloat(1), EDatabaseError);
  EXPECT_EQ(cds->KeyFieldCount(), 1);
  EXPECT_TRUE(cds->GotoKey());
  EXPECT_EQ(CurrentId(cds.get()), 5);

  // EditKey keeps the buffer; KeyFieldCount limits the fields that count.
  cds->EditKey();
  EXPECT_EQ(cds->FieldByName(u"CITY")->AsString(), u"Taipei");
  cds->FieldByName(u"NAME")->SetAsString(u"Cal");
  EXPECT_EQ(cds->KeyFieldCount(), 2);
  EXPECT_TRUE(cds->GotoKey());
  EXPECT_EQ(CurrentId(cds.get()), 1);
  cds->EditKey();
  cds->SetKeyFieldCount(1);
  EXPECT_TRUE(cds->GotoKey());
  EXPECT_EQ(CurrentId(cds.get()), 5);

  EXPECT_TRUE(cds->FindKey({u"Tainan", u"Bob"}));
  EXPECT_EQ(CurrentId(cds.get()), 2);
  EXPECT_THROW(cds->FindKey({u"a", u"b", u"c"}), EDatabaseError);

  // A move while the key is being edited ends the key edit.
  cds->SetKey();
  cds->Next();
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);

  // Without an index there are no keys.
  cds->SetIndexFieldNames(u"");
  EXPECT_THROW(cds->SetKey(), EDatabaseError);
  EXPECT_THROW(cds->FindKey({1}), EDatabaseError);
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
}

TEST(CdsKeys, BadKeyValueRaisesAndLeavesTheSetUsable) {
  auto cds = Names();
  cds->SetIndexFieldNames(u"ID");
  cds->Locate(u"ID", 2, {});
  EXPECT_ANY_THROW(cds->FindKey({u"not a number"}));
  EXPECT_EQ(CurrentId(cds.get()), 2);
  EXPECT_TRUE(cds->FindKey({u"4"}));  // text that converts is fine
  EXPECT_EQ(CurrentId(cds.get()), 4);
}

TEST(CdsRanges, SetRangeApplyRangeAndCancelRange) {
  struct Case {
    const char* name;
    std::vector<Variant> start, end;
    bool startExclusive, endExclusive;
    std::vector<int> ids;
  } cases[] = {
      {"inclusive", {u"Bob"}, {u"Cal"}, false, false, {2, 5, 1}},
      {"exclusive start", {u"Bob"}, {u"Cal"}, true, false, {1}},
      {"exclusive end", {u"Bob"}, {u"Cal"}, false, true, {2, 5}},
      {"start only", {u"Cal"}, {}, false, false, {1, 3}},
      {"end only", {}, {u"Ann"}, false, false, {6, 4}},
      {"empty", {u"X"}, {u"Y"}, false, false, {}},
      {"reversed bounds", {u"Dee"}, {u"Ann"}, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto cds = Names();
    cds->SetRangeStart();
    if (!c.start.empty()) cds->FieldByName(u"NAME")->SetValue(c.start[0]);
    cds->SetKeyExclusive(c.startExclusive);
    cds->SetRangeEnd();
    if (!c.end.empty()) cds->FieldByName(u"NAME")->SetValue(c.end[0]);
    cds->SetKeyExclusive(c.endExclusive);
    cds->ApplyRange();
    EXPECT_TRUE(cds->RangeActive());
    EXPECT_EQ(Ids(cds.get()), c.ids);
    EXPECT_EQ(cds->RecordCount(), static_cast<Integer>(c.ids.size()));
    if (!c.ids.empty()) {
      EXPECT_EQ(CurrentId(cds.get()), c.ids[0]);
    }
    cds->CancelRange();
    EXPECT_EQ(cds->RecordCount(), 6);
  }
}

TEST(CdsRanges, RowsInsideAndOutsideAndChangingTheIndex) {
  auto cds = Names();
  cds->SetRange({u"Bob"}, {u"Cal"});
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{2, 5, 1}));
  // FindKey searches only the range.
  EXPECT_FALSE(cds->FindKey({u"Ann"}));
  EXPECT_TRUE(cds->FindKey({u"Cal"}));
  // A new row outside the range leaves the view; one inside joins it.
  cds->AppendRecord({7, u"Zoe", u"X", 0.0});
  cds->AppendRecord({8, u"Bud", u"X", 0.0});
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{2, 5, 8, 1}));
  // Editing a key out of the range drops the row from the view.
  cds->Locate(u"ID", 5, {});
  cds->Edit();
  cds->FieldByName(u"NAME")->SetAsString(u"Abe");
  cds->Post();
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{2, 8, 1}));
  // The range combines with a filter.
  cds->SetFilter(u"ID <> 8");
  cds->SetFiltered(true);
  EXPECT_EQ(Ids(cds.get()), (std::vector<int>{2, 1}));
  cds->SetFiltered(false);
  // A new order cancels the range.
  cds->SetIndexFieldNames(u"ID");
  EXPECT_FALSE(cds->RangeActive());
  EXPECT_EQ(cds->RecordCount(), 8);
}
