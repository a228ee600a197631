// The lookup combo's requests to the library's indexed tables and queries,
// through the test classes "TqxTable" and "TqxQuery": the choice between
// the sequential and the indexed road, the searches each road sends, the
// index preparation and the master-source rules. A plain client data set,
// which belongs to no such family, takes the sequential road throughout.
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/Qxintl.h"
#include "tests/source/windows/edits/QxLookupTestSupport.h"

namespace {

using Calls = std::vector<String>;

class QxLookupIndexed : public QxLookupBindingFixture {
 protected:
  // Closed, the incremental search runs neither partly nor opening when the
  // combo checks its typed text on losing the focus, which it does for a
  // handler of OnNotInList (this one accepts what is in no record).
  struct TAcceptAll : TObject {
    void Handle(TObject*, TDataSet*, String, bool& Accept) { Accept = true; }
  } acceptAll;
  // Must be installed before the combo gets the focus, so that the check on leaving runs and,
  // since Accept is always set, never rejects the typed text.
  void checkOnLeaving(TLookupProbe* c) { c->OnNotInList = TNotInListEvent(&acceptAll, &TAcceptAll::Handle); }
  // Creates the focus target on first use only and keeps it for later calls in the same test, so
  // loops that leave several times reuse one edit; pump lets the focus-loss messages reach the
  // combo before the test checks anything.
  void leave() {
    if (!other) {
      other = new TEdit(form);
      other->SetBounds(10, 200, 100, 25);
      other->SetParent(form);
    }
    other->SetFocus();
    pump();
  }
  // Stays null until the first leave(), which is what makes that lazy creation work.
  TEdit* other = nullptr;
  // Customers of class T with two index definitions, on IndexFields.
  template <class T>
  T* indexed(const String& IndexFields = u"NAME") {
    // The two definitions are only declared here; which one is active is chosen by the field list
    // passed to SetIndexFieldNames, and an empty list leaves the table with no index fields.
    T* t = customers<T>();
    t->IndexDefs()->Add(u"byName", u"NAME", {});
    t->IndexDefs()->Add(u"byBranch", u"BRANCH;NAME", {});
    t->SetIndexFieldNames(IndexFields);
    // Moving to the first record and then clearing the log keeps these setup requests out of every
    // test's expected Calls.
    t->First();
    t->Calls.clear();
    return t;
  }
  // A master source for a library table.
  TDataSource* masterOf(TIndexedStandIn* t, const char16_t* MasterFields) {
    // Owned by the form and linked to no data set: the lookup rules look only at whether a master
    // source is assigned and, through the variable, at its master fields.
    auto* m = new TDataSource(form);
    t->SetMasterSource(m);
    // A null MasterFields leaves the variable unset, which the cases below treat as "master
    // without master fields".
    if (MasterFields) t->Variables[u"masterFields"] = Variant(String(MasterFields));
    return m;
  }
  // Reads the NAME of the record the cursor is on, so a test can see where a search left the
  // table.
  static String name(TDataSet* t) { return t->FieldByName(u"NAME")->AsString(); }
};

// Always reports a find; assigned to OnPerformCustomSearch, it pushes an indexed library table
// onto the sequential road, except with a dBase expression index.
struct TFoundAnything : TObject {
  void Search(TObject*, TDataSet*, String, String, bool, bool& Found) { Found = true; }
};

// Sequential is the expected UseSeqSearch result: only a library table (not a query or older
// table) with a nonempty index and no custom search, or one with a dBase expression index, takes
// the indexed road.
TEST_F(QxLookupIndexed, OnlyALibraryTableWithAnIndexTakesTheIndexedRoad) {
  TFoundAnything handler;
  const struct {
    const char16_t* What;
    std::function<TDataSet*()> Make;
    bool Custom, Sequential;
  } cases[] = {
      {u"plain client data set", [&] { return static_cast<TDataSet*>(customers()); }, false, true},
      {u"library table without an index", [&] { return static_cast<TDataSet*>(indexed<TqxTable>(u"")); }, false, true},
      {u"library table with an index", [&] { return static_cast<TDataSet*>(indexed<TqxTable>()); }, false, false},
      {u"the same with a custom search", [&] { return static_cast<TDataSet*>(indexed<TqxTable>()); }, true, true},
      {u"library query with an index", [&] { return static_cast<TDataSet*>(indexed<TqxQuery>()); }, false, true},
      {u"older table with an index", [&] { return static_cast<TDataSet*>(indexed<TTable>()); }, false, true},
      // A dBase expression index keeps a library table on the indexed road.
      {u"dBase expression index",
       [&] {
         // The expression index is added on top of the two plain ones and made current through the
         // IndexName variable, with isDBaseTable telling the combo which kind of table it is.
         auto* t = indexed<TqxTable>();
         t->IndexDefs()->Add(u"byExpr", u"UPPER(NAME)", {TIndexOption::ixExpression});
         t->Variables[u"isDBaseTable"] = Variant(true);
         t->Variables[u"IndexName"] = Variant(String(u"byExpr"));
         return static_cast<TDataSet*>(t);
       },
       true, false},
  };
  // A new combo per case, freed at the end, so no search field or handler carries over between
  // cases.
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.What));
    TLookupProbe* cb = combo(c.Make());
    cb->SetSearchField(u"NAME");
    if (c.Custom) cb->OnPerformCustomSearch = TqxPerformSearchEvent(&handler, &TFoundAnything::Search);
    EXPECT_EQ(cb->UseSeqSearch(), c.Sequential);
    cb->Free();
  }
}

TEST_F(QxLookupIndexed, TheFamilyIsKnownByNameAndItsIndexFieldsAreAskedForByPosition) {
  auto* plain = customers();
  auto* table = indexed<TqxTable>(u"BRANCH;NAME");
  TLookupProbe* cb = combo(plain);
  // With a plain client data set there is no indexed table, no master source, no index field at
  // any position and no search-field position (-1).
  EXPECT_EQ(cb->IndexedLookupTable(), nullptr);
  EXPECT_FALSE(cb->LookupTableHasMasterSource());
  EXPECT_EQ(cb->GetIndexField(0), nullptr);
  cb->SetSearchField(u"NAME");
  EXPECT_EQ(cb->SearchFieldIndexPos(), -1);

  cb->SetLookupTable(table);
  cb->SetLookupField(u"CUST_NO");
  EXPECT_EQ(cb->IndexedLookupTable(), table);
  EXPECT_FALSE(cb->LookupTableHasMasterSource());
  // Even with no master fields, an assigned master source is enough for
  // LookupTableHasMasterSource.
  masterOf(table, nullptr);
  EXPECT_TRUE(cb->LookupTableHasMasterSource());
  // Reset because binding the combo may have switched the table to another index, and
  // GetIndexField(1) must read from BRANCH;NAME.
  table->SetIndexFieldNames(u"BRANCH;NAME");  // the combo may have asked for another index
  EXPECT_EQ(cb->GetIndexField(1), table->FieldByName(u"NAME"));
  const struct {
    const char16_t* SearchField;
    Integer Position;
  } positions[] = {{u"", 0}, {u"branch", 0}, {u"name", 1}, {u"CITY", -1}};
  // Positions in BRANCH;NAME are found without regard to case ("branch" is 0, "name" 1); an empty
  // search field counts as the first index field, and a field outside the index gives -1.
  for (const auto& p : positions) {
    cb->SetSearchField(p.SearchField);
    EXPECT_EQ(cb->SearchFieldIndexPos(), p.Position) << StringToUtf8(p.SearchField);
  }
  // With no index fields at all even an empty search field has no position.
  table->SetIndexFieldNames(u"");
  cb->SetSearchField(u"");
  EXPECT_EQ(cb->SearchFieldIndexPos(), -1);  // no index fields
}

TEST_F(QxLookupIndexed, ALibraryTableIsSearchedByItsFindRecordAndTheResultStillChecked) {
  auto* t = indexed<TqxTable>();
  TLookupProbe* cb = combo(t);
  // The third argument shows as "partial" and the fourth as "case" in the log; the second search,
  // case-sensitive on CITY, finds nothing and returns false although qxFindRecord was called.
  EXPECT_TRUE(cb->LookupSearch(u"李", u"NAME", true, false, false));
  EXPECT_FALSE(cb->LookupSearch(u"李", u"CITY", false, true, false));
  EXPECT_EQ(t->Calls, (Calls{u"qxFindRecord 李 in NAME partial", u"qxFindRecord 李 in CITY case"}));
  EXPECT_TRUE(t->CallsWith(u"Locate").empty());
}

// Each case sets up a query, types 李 into the open drop-down or the full 李小龍 into the closed
// combo, and compares the calls: "ci" marks a case-insensitive Locate, "pk" a partial key.
TEST_F(QxLookupIndexed, ALibraryQueryIsSearchedByLocateWhereItsIndexAllowsElseByTheLocateRoutine) {
  const struct {
    const char16_t* What;
    bool Live, HasDataSource, Raises, Partial;
    std::vector<String> Valid;
    Calls Expected;
  } cases[] = {
      {u"not live", false, false, false, true, {}, {u"Locate NAME=李 ci pk"}},
      {u"not live, exact", false, false, false, false, {}, {u"Locate NAME=李小龍"}},
      {u"live with a data source", true, true, false, true, {u"NAME"}, {}},
      {u"live, case-insensitive index",
       true,
       false,
       false,
       true,
       {u"NAME"},
       {u"MethodIsValidIndexField NAME", u"Locate NAME=李 ci pk"}},
      {u"live, case-insensitive index, exact",
       true,
       false,
       false,
       false,
       {u"NAME"},
       {u"MethodIsValidIndexField NAME", u"Locate NAME=李小龍 ci"}},
      {u"live, case-sensitive index",
       true,
       false,
       false,
       true,
       {u"NAME+case"},
       {u"MethodIsValidIndexField NAME", u"MethodIsValidIndexField NAME case", u"Locate NAME=李 pk"}},
      {u"live, no index",
       true,
       false,
       false,
       true,
       {},
       {u"MethodIsValidIndexField NAME", u"MethodIsValidIndexField NAME case"}},
      {u"live, Locate raising",
       true,
       false,
       true,
       true,
       {u"NAME"},
       {u"MethodIsValidIndexField NAME", u"Locate raises"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.What));
    auto* q = indexed<TqxQuery>();
    // Only a live query asks MethodIsValidIndexField first; a query that isn't live goes straight
    // to Locate.
    if (c.Live) q->Variables[u"IsLiveQuery"] = Variant(true);
    // A live query with a data source sends no logged request at all and still ends on the record.
    if (c.HasDataSource) q->SetDataSource(new TDataSource(form));
    q->LocateRaises = c.Raises;
    // "NAME" answers the case-insensitive check and "NAME+case" the case-sensitive one; with
    // neither, the two checks are logged and no Locate follows.
    q->ValidIndexFields.insert(c.Valid.begin(), c.Valid.end());
    TLookupProbe* cb = combo(q);
    // Typed into the open drop-down the search is partial; checked on
    // leaving the closed combo it is exact.
    checkOnLeaving(cb);
    // Focus first, so the later leave() is a real focus loss that runs the OnNotInList check.
    cb->SetFocus();
    pump();
    if (c.Partial) open(cb);
    q->Calls.clear();
    cb->SelectAll();
    imeCommit(c.Partial ? u"李" : u"李小龍");
    // The partial search runs from the search timer, hence the advance; the exact one runs when
    // the focus leaves.
    if (c.Partial) advance(200);
    else leave();
    // Every road finds the record (the locate routine too, which a raising
    // Locate falls back on).
    EXPECT_TRUE(cb->InList);
    // Every case ends on 李小龍, whichever request found it.
    EXPECT_EQ(name(q), u"李小龍");
    EXPECT_EQ(q->Calls, c.Expected);
    cb->Free();
  }
}

// For an index BRANCH;NAME and master fields BRANCH, a search on NAME uses qxFindNearest at
// position 1, the index field right after the master fields; a field that is not that next field,
// or master fields that don't match the index's leading fields, fall back to qxFindRecord.
TEST_F(QxLookupIndexed, FindLookupValueFollowsTheMasterFieldsAndTheSearchFieldsIndexPosition) {
  const struct {
    const char16_t* What;
    const char16_t* Index;
    bool Master;
    const char16_t* MasterFields;  // nil: unassigned
    const char16_t *SearchField, *Field, *Value;
    bool Partial;
    Calls Expected;
  } cases[] = {
      {u"the current record holds it", u"NAME", false, nullptr, u"", u"NAME", u"jones", false, {}},
      {u"master without master fields",
       u"BRANCH;NAME",
       true,
       nullptr,
       u"",
       u"NAME",
       u"李",
       true,
       {u"qxFindRecord 李 in NAME partial"}},
      {u"master, the next index field",
       u"BRANCH;NAME",
       true,
       u"BRANCH",
       u"",
       u"NAME",
       u"李",
       true,
       {u"qxFindNearest 李@1"}},
      {u"master, another next index field",
       u"BRANCH;NAME",
       true,
       u"BRANCH",
       u"",
       u"CITY",
       u"臺",
       true,
       {u"qxFindRecord 臺 in CITY partial"}},
      {u"master fields covering the index",
       u"BRANCH;NAME",
       true,
       u"BRANCH;CITY",
       u"",
       u"NAME",
       u"李",
       true,
       {u"qxFindRecord 李 in NAME partial"}},
      {u"the search field in the index",
       u"BRANCH;NAME",
       false,
       nullptr,
       u"NAME",
       u"NAME",
       u"李",
       true,
       {u"qxFindNearest 李@1"}},
      {u"the search field not in the index",
       u"NAME",
       false,
       nullptr,
       u"CITY",
       u"CITY",
       u"臺",
       true,
       {u"qxFindRecord 臺 in CITY partial"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.What));
    // The master source is set after the index so masterOf's variable is the only master state
    // each case adds.
    auto* t = indexed<TqxTable>(c.Index);
    if (c.Master) masterOf(t, c.MasterFields);
    TLookupProbe* cb = combo(t);
    cb->SetSearchField(c.SearchField);
    t->Calls.clear();
    // In the first case the value is taken from the current record, so nothing is logged.
    cb->FindLookupValue(c.Value, c.Field, c.Partial);
    EXPECT_EQ(t->Calls, c.Expected);
    cb->Free();
  }
}

// The combo's lookup field is CUST_NO;BRANCH and its display column is c.Display; SearchField is
// the search field the preparation leaves behind, set to NAME or BRANCH only when the table has a
// master source.
TEST_F(QxLookupIndexed, TheIndexIsPreparedOnlyOnTablesOfTheOlderKindThatAreNotQueries) {
  const struct {
    const char16_t* What;
    std::function<TIndexedStandIn*()> Make;
    bool ForSearch, OrderByDisplay;
    const char16_t* Display;  // the Selected column
    Calls Expected;
    const char16_t* SearchField;
  } cases[] = {
      {u"library table, for a search",
       [&] { return indexed<TqxTable>(); },
       true,
       true,
       u"NAME",
       {u"index for lines NAME"},
       u""},
      {u"library table, no display order", [&] { return indexed<TqxTable>(); }, true, false, u"NAME", {}, u""},
      {u"library table, a column line made",
       [&] { return indexed<TqxTable>(); },
       true,
       true,
       u"",
       {u"index for lines CUST_NO"},
       u""},
      {u"library table with a master, for a search",
       [&] {
         auto* t = indexed<TqxTable>();
         masterOf(t, u"BRANCH");
         return t;
       },
       true,
       true,
       u"NAME",
       {u"index for lines NAME"},
       u"NAME"},
      {u"library table, for the value",
       [&] { return indexed<TqxTable>(); },
       false,
       true,
       u"NAME",
       {u"index for CUST_NO;BRANCH"},
       u""},
      {u"library table with a master, for the value",
       [&] {
         auto* t = indexed<TqxTable>();
         masterOf(t, nullptr);
         return t;
       },
       false,
       true,
       u"NAME",
       {u"index for CUST_NO;BRANCH"},
       u"BRANCH"},
      {u"older table, for the value",
       [&] { return indexed<TTable>(); },
       false,
       true,
       u"NAME",
       {u"set IndexFieldNames=CUST_NO;BRANCH"},
       u""},
      {u"library query", [&] { return indexed<TqxQuery>(); }, true, true, u"NAME", {}, u""},
      {u"library table answering IsQueryTable",
       [&] {
         auto* t = indexed<TqxTable>();
         t->Variables[u"IsQueryTable"] = Variant(true);
         return t;
       },
       false,
       true,
       u"NAME",
       {},
       u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.What));
    TIndexedStandIn* t = c.Make();
    // An empty Display leaves Selected with no column, which a search preparation with display
    // order fills with a line for the first lookup field.
    TLookupProbe* cb = combo(t, u"CUST_NO;BRANCH", c.Display);
    cb->SetOrderByDisplay(c.OrderByDisplay);
    t->Calls.clear();
    // Queries, and tables answering IsQueryTable, get no preparation; a library table logs its
    // index request, an older one has IndexFieldNames set.
    cb->PrepareLookupIndex(c.ForSearch);
    EXPECT_EQ(t->Calls, c.Expected);
    EXPECT_EQ(cb->SearchField(), c.SearchField);
    if (!*c.Display && c.ForSearch && c.OrderByDisplay) {
      EXPECT_EQ(cb->Selected()->Text(), u"CUST_NO\t6\t客戶編號\r\n");
    }
    cb->Free();
  }
}

TEST_F(QxLookupIndexed, AnOlderTableWithoutMasterIsPutOnAnIndexOfTheDisplayFieldForASearch) {
  auto* t = indexed<TTable>(u"CUST_NO");
  TLookupProbe* cb = combo(t);
  // With no master source and a definition on the display field, an older table is switched to
  // that definition by name (byName) instead of through a logged request.
  cb->PrepareLookupIndex(true);
  EXPECT_EQ(t->IndexName(), u"byName");
  EXPECT_TRUE(t->Calls.empty());
}

// The indexed road, closed: an exact key built from the index fields up to the search field
// (01|張無忌 for BRANCH;NAME, the branch coming from the current record); open: the nearest at the
// search field's position.
TEST_F(QxLookupIndexed, TheIncrementalSearchOnTheIndexedRoad) {
  const struct {
    const char16_t* What;
    const char16_t* Index;
    const char16_t* SearchField;
    bool Open;
    const char16_t* Typed;
    Calls Expected;
    bool InList;
    const char16_t* Shown;
  } cases[] = {
      {u"display index, closed: an exact key", u"NAME", u"", false, u"李小龍", {u"qxFindKey 李小龍"}, true, u"李小龍"},
      {u"display index, open: the nearest", u"NAME", u"", true, u"李", {u"qxFindNearest 李@0"}, true, u"李小龍"},
      {u"second index field, closed: the key with the first",
       u"BRANCH;NAME",
       u"NAME",
       false,
       u"張無忌",
       {u"qxFindKey 01|張無忌"},
       true,
       u"張無忌"},
      // The two roads through FindLookupValue leave the display value alone.
      {u"a field outside the index", u"NAME", u"CITY", false, u"高雄", {u"qxFindRecord 高雄 in CITY"}, true, nullptr},
      {u"an index on another field", u"CUST_NO", u"", true, u"1003", {u"qxFindNearest 1003@0"}, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.What));
    auto* t = indexed<TqxTable>(c.Index);
    TLookupProbe* cb = combo(t);
    // Display order off keeps PrepareLookupIndex from switching the index, so the index of each
    // case stays the one searched.
    cb->SetOrderByDisplay(false);
    cb->SetSearchField(c.SearchField);
    ASSERT_FALSE(cb->UseSeqSearch());
    checkOnLeaving(cb);
    cb->SetFocus();
    pump();
    if (c.Open) open(cb);
    ASSERT_EQ(cb->GetDroppedDown(), c.Open);
    t->SetIndexFieldNames(c.Index);  // opening asked for the value's index
    t->Calls.clear();
    cb->SelectAll();
    imeCommit(c.Typed);
    if (c.Open) advance(200);  // the timer's search
    else leave();
    EXPECT_EQ(t->Calls, c.Expected);
    EXPECT_EQ(cb->InList, c.InList);
    if (c.Shown) {
      EXPECT_EQ(cb->Grid()->DisplayValue(), c.Shown);
    }
    // After either road no search remains pending on the timer.
    EXPECT_FALSE(cb->SearchTimer()->Enabled());
    // Escape closes the open drop-down before the combo is freed.
    if (c.Open) key(VK_ESCAPE);
    cb->Free();
  }
}

// A dBase expression index is searched by setting the key buffer (EditKey) and then moving to the
// nearest key, with no qxFind request logged; 王 leads to 王大同.
TEST_F(QxLookupIndexed, ADBaseExpressionIndexIsSearchedThroughTheKeyBuffer) {
  auto* t = indexed<TqxTable>();
  t->IndexDefs()->Add(u"byExpr", u"UPPER(NAME)", {TIndexOption::ixExpression});
  t->Variables[u"isDBaseTable"] = Variant(true);
  t->Variables[u"IndexName"] = Variant(String(u"byExpr"));
  TLookupProbe* cb = combo(t);
  cb->SetOrderByDisplay(false);
  cb->SetSearchField(u"NAME");
  ASSERT_TRUE(cb->UsesDBaseExpressionIndex());
  checkOnLeaving(cb);
  cb->SetFocus();
  pump();
  t->Calls.clear();
  cb->SelectAll();
  imeCommit(u"王");
  leave();
  // Only these two requests are logged after the clear: the key goes in and the cursor moves to
  // the nearest match.
  EXPECT_EQ(t->Calls, (Calls{u"set EditKey", u"set GoToNearest"}));
  EXPECT_EQ(name(t), u"王大同");
  EXPECT_TRUE(cb->InList);
  EXPECT_EQ(cb->Grid()->DisplayValue(), u"王大同");
}

}  // namespace
