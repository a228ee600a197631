// The filter dialog's query method as text: which property holds a data
// set's statement, how the criteria become SQL conditions and where they are
// spliced in, how a rewrite is undone, and how the fields' tables and
// columns are learnt.
#include <gtest/gtest.h>

#include "platform/core/TypInfo.h"
#include "platform/db/SqlExpr.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"

namespace {

// Data sets this system does not have, known to the dialog by class name.
class TADODataSet : public TClientDataSet {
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

class QxFilterSql : public QxEditsFixture {
 protected:
  TqxFilterDialog* dialogOn(TDataSet* DataSet) {
    source->SetDataSet(DataSet);
    auto* d = new TqxFilterDialog(form);
    d->SetDataSource(source);
    return d;
  }
};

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
    d->GetSQLPropertyName(name);
    EXPECT_EQ(name, c.expected) << StringToUtf8(ds->ClassName());
  }
  auto* alone = new TqxFilterDialog(form);
  String name;
  alone->GetSQLPropertyName(name);
  EXPECT_EQ(name, u"SQL") << "no data source";
}

TEST_F(QxFilterSql, TheUpperFunctionIsUpperUnlessNamed) {
  auto* d = new TqxFilterDialog(form);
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
  EXPECT_EQ(a->DisplayName(), u"0 - C");
  EXPECT_EQ(b->DisplayName(), u"1 - ORDERS");
  EXPECT_EQ(c->DisplayName(), u"2 - <Unassigned>");
  EXPECT_EQ(d->SQLTables()->Owner(), d);
}

}  // namespace
