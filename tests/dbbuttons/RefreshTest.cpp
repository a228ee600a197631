// The position-keeping refresh: a client data set over a provider re-reads
// its rows as new records, and the refresh brings the operator back to the
// record he was on.
#include <gtest/gtest.h>

#include "dbbuttons/DRefresh.h"
#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"

namespace {

class RefreshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner = new TComponent(nullptr);
    source = new TClientDataSet(owner);
    source->SetName(u"Source");
    source->FieldDefs()->Add(u"CODE", TFieldType::ftString, 10);
    source->FieldDefs()->Add(u"NAME", TFieldType::ftString, 20);
    source->CreateDataSet();
    for (const char16_t* code : {u"A", u"B", u"C", u"D", u"E"})
      source->AppendRecord({Variant(String(code)), Variant(String(u"name ") + code)});
    source->MergeChangeLog();
    provider = new TDataSetProvider(owner);
    provider->SetName(u"Provider");
    provider->SetDataSet(source);
    client = new TClientDataSet(owner);
    client->SetName(u"Client");
    client->SetProviderName(u"Provider");
    client->Open();
  }
  void TearDown() override { owner->Free(); }

  String Current() const { return client->FieldByName(u"CODE")->AsString(); }
  void GoTo(const char16_t* code) { ASSERT_TRUE(client->Locate(u"CODE", Variant(String(code)), {})); }
  // The provider closes its source once the rows have gone out; the rows
  // stay for the next open.
  TClientDataSet* Source() {
    if (!source->Active()) source->Open();
    return source;
  }
  void DeleteFromSource(const char16_t* code) {
    Source();
    ASSERT_TRUE(source->Locate(u"CODE", Variant(String(code)), {}));
    source->Delete();
  }

  TComponent* owner = nullptr;
  TClientDataSet* source = nullptr;
  TDataSetProvider* provider = nullptr;
  TClientDataSet* client = nullptr;
};

TEST_F(RefreshTest, NoDataSetDoesNothing) { EXPECT_FALSE(RefreshDataSet(nullptr)); }

TEST_F(RefreshTest, KeepsTheRecordWhenRowsAreAddedBeforeIt) {
  GoTo(u"C");
  Source()->First();
  source->Insert();
  source->FieldByName(u"CODE")->SetAsString(u"0");
  source->Post();
  EXPECT_TRUE(RefreshDataSet(client));
  EXPECT_EQ(client->RecordCount(), 6);
  EXPECT_EQ(Current(), u"C");
  EXPECT_EQ(client->RecNo(), 4);
}

TEST_F(RefreshTest, GoesToTheNeighbourWhenTheRecordIsGone) {
  struct Case {
    const char16_t* at;
    std::vector<const char16_t*> deleted;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"C", {u"C"}, u"B"},          // the record before it
      {u"C", {u"C", u"B"}, u"D"},    // else the one after it
      {u"A", {u"A"}, u"B"},          // the first record has nothing before it
      {u"E", {u"E"}, u"D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StringToUtf8(c.at));
    TearDown();
    SetUp();
    GoTo(c.at);
    for (const char16_t* d : c.deleted) DeleteFromSource(d);
    RefreshDataSet(client);
    EXPECT_EQ(Current(), c.expected);
  }
}

TEST_F(RefreshTest, ShowsChangedValuesOfTheRecordItStaysOn) {
  // The key fields are the provider's pfInKey fields when there are some, so
  // a changed name does not lose the record.
  GoTo(u"D");
  client->FieldByName(u"CODE")->SetProviderFlags(
      TProviderFlags{TProviderFlag::pfInKey, TProviderFlag::pfInWhere, TProviderFlag::pfInUpdate});
  ASSERT_TRUE(Source()->Locate(u"CODE", Variant(String(u"D")), {}));
  source->Edit();
  source->FieldByName(u"NAME")->SetAsString(u"renamed");
  source->Post();
  RefreshDataSet(client);
  EXPECT_EQ(Current(), u"D");
  EXPECT_EQ(client->FieldByName(u"NAME")->AsString(), u"renamed");
}

TEST(RefreshPlain, KeepsTheRecordOfASetThatKeepsItsRows) {
  TClientDataSet cds(nullptr);
  cds.FieldDefs()->Add(u"N", TFieldType::ftInteger);
  cds.CreateDataSet();
  for (int i = 1; i <= 4; ++i) cds.AppendRecord({Variant(i)});
  cds.SetRecNo(3);
  EXPECT_FALSE(RefreshDataSet(&cds));
  EXPECT_EQ(cds.FieldByName(u"N")->AsInteger(), 3);
}

TEST(RefreshPlain, AClosedSetReportsItsError) {
  TClientDataSet cds(nullptr);
  cds.FieldDefs()->Add(u"N", TFieldType::ftInteger);
  EXPECT_THROW(RefreshDataSet(&cds), EDatabaseError);
}

}  // namespace
