// Active indexes, sorting by a field and the incremental find of the older
// engine's table, on client data sets (one fed by a provider from Firebird).
#include <gtest/gtest.h>

#include "QxTestSupport.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "source/windows/foundation/QxIndexes.h"
#include "tests/support/FbTestDatabase.h"

using qxtest::Make;

namespace {

// Named as the ADO data set and as the older engine's table.
class TADODataSet : public TClientDataSet {
  DECLARE_CLASS(TADODataSet, TClientDataSet)
 public:
  explicit TADODataSet(TComponent* AOwner) : TClientDataSet(AOwner) {}
  // Names is published under the property name IndexFieldNames in PublishAdo, so code that sets
  // that property by name writes here, and the test can read the raw text directly.
  String Names;
};
void PublishAdo(TClassInfo& ci) {
  TClassBuilder<TADODataSet> b(ci);
  b.Property(u"IndexFieldNames", &TADODataSet::Names);
}
IMPLEMENT_CLASS_WITH(TADODataSet, TClientDataSet, PublishAdo)

class TTable : public TClientDataSet {
  // Only the class name differs from TClientDataSet. The tests below show qxFindIndexedValue and
  // qxApplyIndexRange treat this class differently from a plain client data set.
  DECLARE_CLASS(TTable, TClientDataSet)
 public:
  explicit TTable(TComponent* AOwner) : TClientDataSet(AOwner) {}
};
IMPLEMENT_CLASS(TTable, TClientDataSet)

std::vector<String> Column(TDataSet* ds, const char16_t* field) {
  // Collects one field's values in the current index order. The cursor ends on the first record,
  // not where the caller left it.
  std::vector<String> v;
  ds->First();
  for (; !ds->Eof(); ds->Next()) v.push_back(ds->FieldByName(field)->AsString());
  ds->First();
  return v;
}

// Builds an open four-record data set of type T. "Alpha" and "alpha" differ only in case, so
// case-insensitive and case-sensitive orders can be told apart. NOTE is a memo, so sorting by a
// BLOB field can be tried. IDs are appended as 2, 1, 3, 4, so ID order needs an index.
template <class T = TClientDataSet>
T* Customers(TComponent* owner) {
  auto* cds = new T(owner);
  cds->FieldDefs()->Add(u"ID", TFieldType::ftInteger);
  cds->FieldDefs()->Add(u"NAME", TFieldType::ftString, 20);
  cds->FieldDefs()->Add(u"NOTE", TFieldType::ftMemo);
  cds->CreateDataSet();
  for (auto [id, name] : std::initializer_list<std::pair<int, const char16_t*>>{
           {2, u"beta"}, {1, u"Alpha"}, {3, u"alpha"}, {4, u"Gamma"}})
    cds->AppendRecord({Variant(id), Variant(String(name)), Null()});
  cds->First();
  return cds;
}

}  // namespace

// When creation is not allowed and no definition fits, nothing changes. When creation is allowed,
// a descending sort adds one case-insensitive descending definition named "k7k" plus the field
// name and makes it the index. An ascending sort needs no definition and uses IndexFieldNames. A
// later descending request, even with the field name in lower case, reuses the k7k definition and
// does not add another.
TEST(QxIndexes, SortDescendingCreatesAK7kIndexOnceAndReusesIt) {
  auto owner = Make<TComponent>(nullptr);
  TClientDataSet* cds = Customers(owner.get());
  qxSortByField(cds, u"NAME", true, false);  // nothing to use, creation not allowed
  EXPECT_EQ(cds->IndexDefs()->Count(), 0);
  EXPECT_EQ(qxGetIndexName(cds), u"");
  qxSortByField(cds, u"NAME", true, true);
  ASSERT_EQ(cds->IndexDefs()->Count(), 1);
  TIndexDef* made = cds->IndexDefs()->Items(0);
  EXPECT_EQ(made->Name(), u"k7kNAME");
  EXPECT_EQ(made->Options(), (TIndexOptions{TIndexOption::ixDescending, TIndexOption::ixCaseInsensitive}));
  EXPECT_EQ(cds->IndexName(), u"k7kNAME");
  // Descending without regard to case puts Gamma before beta and the two alphas.
  EXPECT_EQ(Column(cds, u"NAME").front(), u"Gamma");
  EXPECT_TRUE(qxIsDescendingIndex(cds));
  qxSortByField(cds, u"ID", false, true);
  EXPECT_EQ(cds->IndexFieldNames(), u"ID");
  // The IDs were appended as 2, 1, 3, 4; the ascending index yields 1 to 4.
  EXPECT_EQ(Column(cds, u"ID"), (std::vector<String>{u"1", u"2", u"3", u"4"}));
  qxSortByField(cds, u"name", true, true);
  EXPECT_EQ(cds->IndexDefs()->Count(), 1);
  EXPECT_EQ(cds->IndexName(), u"k7kNAME");
}

// Four definitions compete. For a descending NAME sort, the case-insensitive byNameDesc wins over
// byNameDescCase even though that one was added first. For an ascending sort, "NAME;ID" qualifies
// because it starts with the field.
TEST(QxIndexes, SortUsesQualifyingDefinitionsCaseInsensitiveFirst) {
  auto owner = Make<TComponent>(nullptr);
  TClientDataSet* cds = Customers(owner.get());
  TIndexDefs* defs = cds->IndexDefs();
  defs->Add(u"byNameDescCase", u"NAME", {TIndexOption::ixDescending});
  defs->Add(u"byNameDesc", u"NAME", {TIndexOption::ixDescending, TIndexOption::ixCaseInsensitive});
  defs->Add(u"byNameAsc", u"NAME;ID", {});
  defs->Add(u"byIdExpr", u"ID", {TIndexOption::ixExpression});
  qxSortByField(cds, u"NAME", true, true);
  EXPECT_EQ(cds->IndexName(), u"byNameDesc");
  qxSortByField(cds, u"NAME", false, true);
  EXPECT_EQ(cds->IndexName(), u"byNameAsc");  // one that starts with the field
  qxSortByField(cds, u"ID", false, true);      // the expression index never qualifies
  EXPECT_EQ(cds->IndexFieldNames(), u"ID");
  qxSortByField(cds, u"ID", false, true);      // already sorted: nothing changes
  EXPECT_EQ(cds->IndexFieldNames(), u"ID");
  // A BLOB, an unknown field and no data set do nothing.
  qxSortByField(cds, u"NOTE", false, true);
  qxSortByField(cds, u"NOPE", true, true);
  qxSortByField(nullptr, u"ID", true, true);
  EXPECT_EQ(cds->IndexFieldNames(), u"ID");
  // No definition was created in this test, because suitable ones were found each time, so the
  // count stays at the four added.
  EXPECT_EQ(defs->Count(), 4);
  // With both flags false, the first definition on NAME is returned even though the field name is
  // given in lower case. A partial field name such as "NAM" matches none.
  EXPECT_EQ(qxFindIndexDef(cds, u"name", false, false)->Name(), u"byNameDescCase");
  EXPECT_EQ(qxFindIndexDef(cds, u"NAM", false, true), nullptr);
}

TEST(QxIndexes, ActiveIndexQueriesWithAndWithoutIndexFieldNames) {
  auto owner = Make<TComponent>(nullptr);
  TClientDataSet* cds = Customers(owner.get());
  cds->IndexDefs()->Add(u"byNameId", u"NAME;ID", {TIndexOption::ixCaseInsensitive});
  cds->IndexDefs()->Add(u"byNameDesc", u"NAME", {TIndexOption::ixDescending});
  TIndexDef* def = nullptr;
  // With neither an index name nor index field names set, every query answers its empty value.
  EXPECT_FALSE(qxFindActiveIndex(cds, def));
  EXPECT_EQ(qxActiveIndexFieldCount(cds), 0);
  EXPECT_EQ(qxActiveIndexField(cds, 0), nullptr);
  EXPECT_EQ(qxGetFirstIndexField(cds), u"");

  cds->SetIndexName(u"byNameId");
  EXPECT_TRUE(qxFindActiveIndex(cds, def));
  EXPECT_EQ(def->Name(), u"byNameId");
  EXPECT_EQ(qxActiveIndexFieldCount(cds), 2);
  EXPECT_EQ(qxActiveIndexField(cds, 1), cds->FieldByName(u"ID"));
  // byNameId has two fields, "NAME;ID", so index 2 is past the end and fails with a string-list
  // error.
  EXPECT_THROW(qxActiveIndexField(cds, 2), EStringListError);
  EXPECT_EQ(qxGetFirstIndexField(cds), u"NAME");
  // byNameId carries ixCaseInsensitive, so the active index is not case-sensitive.
  EXPECT_FALSE(qxActiveIndexCaseSensitive(cds));
  EXPECT_FALSE(qxIsDescendingIndex(cds));

  // Index field names pick the first non-descending definition they begin.
  cds->SetIndexFieldNames(u"NAME");
  EXPECT_EQ(qxGetIndexFieldNames(cds), u"NAME");
  EXPECT_TRUE(qxFindActiveIndex(cds, def));
  EXPECT_EQ(def->Name(), u"byNameId");
  EXPECT_TRUE(qxActiveIndexCaseSensitive(cds));  // the descending one is case-sensitive
  EXPECT_FALSE(qxIsDescendingIndex(cds));

  // A data set without index properties has no active index.
  auto bare = Make<TComponent>(nullptr);
  EXPECT_FALSE(qxFindActiveIndex(bare.get(), def));
  EXPECT_EQ(qxGetIndexName(bare.get()), u"");
  // A bare component has no index properties, so setting field names on it fails and returns
  // false.
  EXPECT_FALSE(qxSetIndexFieldNamesFor(bare.get(), u"A"));
}

// qxUseIndexForFields switches only to a definition whose fields are exactly the given ones.
// "NAME;ID" does not match "NAME", but the case-insensitive "ci" does, with the field name in any
// case. With no definition on ID, the previous index stays.
TEST(QxIndexes, UseIndexForFieldsSelectsAnIndexOnExactlyThoseFields) {
  auto owner = Make<TComponent>(nullptr);
  TClientDataSet* cds = Customers(owner.get());
  cds->IndexDefs()->Add(u"byNameId", u"NAME;ID", {});
  qxUseIndexForFields(cds, u"NAME");
  EXPECT_EQ(cds->IndexName(), u"");
  cds->IndexDefs()->Add(u"ci", u"NAME", {TIndexOption::ixCaseInsensitive});
  qxUseIndexForFields(cds, u"name");
  EXPECT_EQ(cds->IndexName(), u"ci");
  // Under "ci", "Alpha" and "alpha" may come in either order, so only the first letter is checked.
  EXPECT_EQ(Column(cds, u"NAME").front().substr(0, 1), u"A");
  qxUseIndexForFields(cds, u"ID");
  EXPECT_EQ(cds->IndexName(), u"ci");
}

// For the class named as the ADO data set, each name containing a blank is put in brackets, and a
// name already in brackets is not wrapped twice. Reading back strips the brackets. For example,
// "Last Name;ID;[First Name]" is stored as "[Last Name];ID;[First Name]".
TEST(QxIndexes, AdoFieldNamesGetBracketsAroundBlanksOnce) {
  auto ado = Make<TADODataSet>(nullptr);
  EXPECT_TRUE(qxSetIndexFieldNamesFor(ado.get(), u"Last Name;ID;[First Name]"));
  EXPECT_EQ(ado->Names, u"[Last Name];ID;[First Name]");
  EXPECT_EQ(qxGetIndexFieldNames(ado.get()), u"Last Name;ID;First Name");
  auto cds = Make<TClientDataSet>(nullptr);
  // Other data sets take the names unchanged (an open client data set would
  // check them; a closed one keeps them).
  EXPECT_TRUE(qxSetIndexFieldNamesFor(cds.get(), u"A B"));
  EXPECT_EQ(cds->IndexFieldNames(), u"A B");
}

TEST(QxIndexes, BookmarksCompareThroughTheDataSet) {
  auto owner = Make<TComponent>(nullptr);
  TClientDataSet* cds = Customers(owner.get());
  const TBookmark first = cds->GetBookmark();
  cds->Last();
  const TBookmark last = cds->GetBookmark();
  // The comparison answers -1, 0 or 1 by record order, with the first record before the last.
  EXPECT_EQ(qxCompareBookmarks(cds, first, last), -1);
  EXPECT_EQ(qxCompareBookmarks(cds, last, first), 1);
  EXPECT_EQ(qxCompareBookmarks(cds, last, last), 0);
  EXPECT_FALSE(qxLowMemory());
}

class QxIndexedFind : public QxFixture {};

// A client data set gets no incremental find. The call answers false and the record number stays,
// even though "Gam" would match Gamma.
TEST_F(QxIndexedFind, AClientDataSetAnswersFalseWithoutMoving) {
  TClientDataSet* cds = Customers(newForm());
  cds->SetIndexFieldNames(u"NAME");
  // Next moves off the first record, so any move back to record 1 would show.
  cds->Next();
  const Integer before = cds->RecNo();
  EXPECT_FALSE(qxFindIndexedValue(cds, u"Gam", 0));
  EXPECT_EQ(cds->RecNo(), before);
}

TEST_F(QxIndexedFind, TheOlderTableLocatesOnItsIndexAndChecksTheText) {
  TForm* form = newForm();
  TTable* table = Customers<TTable>(form);
  table->SetName(u"tblCustomer");
  // No active index: a warning and False.
  EXPECT_FALSE(qxFindIndexedValue(table, u"a", 0));
  ASSERT_EQ(dialogLog().size(), 1u);
  // The warning names the table by its component name, which is why SetName is called above.
  EXPECT_EQ(dialogLog().back().Text, u"Table tblCustomer: Table index not found");

  table->IndexDefs()->Add(u"byName", u"NAME", {TIndexOption::ixCaseInsensitive});
  table->IndexDefs()->Add(u"byId", u"ID", {});
  table->SetIndexName(u"byName");
  // On the case-insensitive index the text matches as a prefix without regard to case, so "GAM"
  // finds Gamma.
  EXPECT_TRUE(qxFindIndexedValue(table, u"GAM", 0));
  EXPECT_EQ(table->FieldByName(u"NAME")->AsString(), u"Gamma");
  EXPECT_FALSE(qxFindIndexedValue(table, u"zeta", 0));
  EXPECT_TRUE(qxFindIndexedValue(table, u"", 0));  // an empty text goes to the first record
  EXPECT_EQ(table->RecNo(), 1);

  table->SetIndexName(u"byId");
  table->Last();
  EXPECT_FALSE(qxFindIndexedValue(table, u"2x", 0));  // not an integer text: nothing moves
  EXPECT_EQ(table->FieldByName(u"ID")->AsInteger(), 4);
  // On byId the text is read as an integer, and ID 2 is the beta record.
  EXPECT_TRUE(qxFindIndexedValue(table, u"2", 0));
  EXPECT_EQ(table->FieldByName(u"NAME")->AsString(), u"beta");
  // Only the earlier missing-index warning was shown. Failed finds on an active index show
  // nothing.
  EXPECT_EQ(dialogLog().size(), 1u);
}

// qxApplyIndexRange makes the definition the index only for the older table class. The client data
// set, given the same definition, keeps no index name.
TEST_F(QxIndexedFind, ApplyIndexRangeSwitchesOnlyTheOlderTable) {
  TForm* form = newForm();
  TTable* table = Customers<TTable>(form);
  TClientDataSet* cds = Customers(form);
  for (TClientDataSet* ds : {static_cast<TClientDataSet*>(table), cds})
    ds->IndexDefs()->Add(u"byId", u"ID", {});
  qxApplyIndexRange(table, table->IndexDefs()->Items(0));
  qxApplyIndexRange(cds, cds->IndexDefs()->Items(0));
  EXPECT_EQ(table->IndexName(), u"byId");
  EXPECT_EQ(cds->IndexName(), u"");
}

// The search dialog's chain: a query, a provider and a client data set, on a
// table holding Traditional Chinese names.
class QxSortOnFirebird : public fbtest::DatabaseTest<> {};

// A client data set fed by a provider from a query sorts like local data. A descending CORP_ID
// sort creates k7kCORP_ID, and an ascending CORP_NAME sort uses IndexFieldNames. The test does not
// fix where each Chinese name falls, only that the descending CORP_NAME order is the exact reverse
// of the ascending one.
TEST_F(QxSortOnFirebird, SortsAProviderFedClientDataSetBothWays) {
  Db().RunScript(
      u"create table CUSTOMER (CORP_ID varchar(10) not null primary key, CORP_NAME varchar(40));"
      u"insert into CUSTOMER values ('C2', '乙公司');"
      u"insert into CUSTOMER values ('C1', '甲公司');"
      u"insert into CUSTOMER values ('C3', '丙商行');"
      u"insert into CUSTOMER values ('C4', 'Acme');");
  auto owner = Make<TComponent>(nullptr);
  auto* conn = new TSQLConnection(owner.get());
  conn->SetLoginPrompt(false);
  fbtest::SetLoginParams(conn->Params(), Db().Database());
  auto* query = new TSQLDataSet(owner.get());
  query->SetSQLConnection(conn);
  query->SetCommandText(u"select CORP_ID, CORP_NAME from CUSTOMER");
  auto* provider = new TDataSetProvider(owner.get());
  provider->SetName(u"dspSearch");
  provider->SetDataSet(query);
  auto* cds = new TClientDataSet(owner.get());
  // The client data set refers to the provider by the name set above; both are owned by the same
  // component.
  cds->SetProviderName(u"dspSearch");
  cds->Open();

  qxSortByField(cds, u"CORP_ID", true, true);
  EXPECT_EQ(cds->IndexName(), u"k7kCORP_ID");
  EXPECT_EQ(Column(cds, u"CORP_ID"), (std::vector<String>{u"C4", u"C3", u"C2", u"C1"}));
  qxSortByField(cds, u"CORP_NAME", false, true);
  EXPECT_EQ(cds->IndexFieldNames(), u"CORP_NAME");
  const std::vector<String> ascending = Column(cds, u"CORP_NAME");
  // Ascending order puts the one Latin name before the Chinese ones.
  EXPECT_EQ(ascending.front(), u"Acme");
  qxSortByField(cds, u"CORP_NAME", true, true);
  std::vector<String> descending = Column(cds, u"CORP_NAME");
  std::reverse(descending.begin(), descending.end());
  EXPECT_EQ(descending, ascending);
  // Only k7kCORP_ID and k7kCORP_NAME exist; the ascending sort added no definition.
  EXPECT_EQ(cds->IndexDefs()->Count(), 2);
}
