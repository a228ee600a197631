// The lookup links of the library's table data sets, on in-memory tables
// named as the library's table class: the links read from the two lists,
// the lookup tables found and positioned, and the data sets that find
// nothing.
#include <gtest/gtest.h>

#include "QxTestSupport.h"
#include "platform/core/Lists.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/Params.h"
#include "source/windows/foundation/QxLookupLinks.h"

namespace {

using qxtest::Lines;

// An in-memory table under the library's table class name, with its lookup
// lists and the variables the lookup links read.
class TqxTable : public TClientDataSet {
  DECLARE_CLASS(TqxTable, TClientDataSet)
 public:
  // The table owns its three lists and deletes them in the destructor.
  explicit TqxTable(TComponent* AOwner)
      : TClientDataSet(AOwner),
        LookupFields(new TStringList),
        LookupLinks(new TStringList),
        ControlType(new TStringList) {}
  ~TqxTable() override {
    delete LookupFields;
    delete LookupLinks;
    delete ControlType;
  }
  void GetVariable(const String& Name, Variant& Result) {
    // Only these three names are answered. Any other name leaves Result as the caller passed it.
    if (Name == u"IndexFieldCount") Result = IndexFieldCount;
    else if (Name == u"CalcLookupLinks") Result = CalcLookupLinks;
    else if (Name == u"indexName") Result = IndexName;
  }
  // Only "qxFindKey" is handled. The key values are logged comma-joined, then located on
  // KeyFieldNames. A single value is passed bare and several are passed as a variant array.
  void GetVariableWithParams2(const String& Name, const Variant& Values, const Variant&, Variant& Result) {
    if (Name != u"qxFindKey") return;
    // FailFind lets a test make the key search raise.
    if (FailFind) throw EDatabaseError(u"the key index is damaged");
    String keys;
    for (const Variant& v : VarArrayToVector(Values)) keys += (keys.empty() ? u"" : u",") + VarToStr(v);
    Calls.push_back(u"key " + keys);
    const std::vector<Variant> v = VarArrayToVector(Values);
    Result = Locate(KeyFieldNames, v.size() == 1 ? v[0] : VarArrayOf(v), {});
  }
  // The library reaches the list of lookup tables only through this name.
  TObject* GetVariableObject(const String& Name, const Variant&) { return Name == u"LookupTables" ? &Tables : nullptr; }
  // Every assignment is logged as "Name=value" so tests can check call order. Only indexName is
  // stored, so GetVariable can read it back.
  void SetVariable(const String& Name, const Variant& Value) {
    Calls.push_back(Name + u"=" + VarToStr(Value));
    if (Name == u"indexName") IndexName = VarToStr(Value);
  }
  // The search is logged as "find value in fields", then positions the table with Locate.
  bool qxFindRecord(const Variant& Value, const String& Fields, bool, bool) {
    Calls.push_back(u"find " + VarToStr(Value) + u" in " + Fields);
    return Locate(Fields, Value, {});
  }
  // This only logs the request; the index is not actually changed.
  void setToIndexContainingField(const String& Fields) { Calls.push_back(u"index with " + Fields); }

  TStringList *LookupFields, *LookupLinks, *ControlType;
  String DatabaseName, TableName;
  TList Tables;
  Integer IndexFieldCount = 1;
  String CalcLookupLinks, IndexName, KeyFieldNames;
  bool FailFind = false;
  std::vector<String> Calls;
};
void PublishTable(TClassInfo& ci) {
  TClassBuilder<TqxTable> b(ci);
  // A data set without these published members makes each lookup look-up find nothing.
  b.Property(u"LookupFields", &TqxTable::LookupFields);
  b.Property(u"LookupLinks", &TqxTable::LookupLinks);
  b.Property(u"ControlType", &TqxTable::ControlType);
  b.Property(u"DatabaseName", &TqxTable::DatabaseName);
  b.Property(u"TableName", &TqxTable::TableName);
  b.Method(u"GetVariable", &TqxTable::GetVariable);
  b.Method(u"GetVariableWithParams2", &TqxTable::GetVariableWithParams2);
  b.Method(u"GetVariableObject", &TqxTable::GetVariableObject);
  b.Method(u"SetVariable", &TqxTable::SetVariable);
  b.Method(u"qxFindRecord", &TqxTable::qxFindRecord);
  b.Method(u"setToIndexContainingField", &TqxTable::setToIndexContainingField);
}
IMPLEMENT_CLASS_WITH(TqxTable, TClientDataSet, PublishTable)

class QxLookupLinksTest : public QxFixture {
 protected:
  void SetUp() override {
    QxFixture::SetUp();
    owner = new TComponent(nullptr);
    // An in-memory list of customer texts for the framework's own lookups.
    texts = qxtest::MakeDataSet(owner, {{u"ID", TFieldType::ftString, 10}, {u"TEXT", TFieldType::ftString, 10}},
                                {{u"C1", u"one"}, {u"C2", u"two"}});
    // Orders with a customer number, a calculated customer name and a
    // lookup of the customer's text.
    orders = new TqxTable(owner);
    orders->DatabaseName = u"SALES";
    orders->TableName = u"ORDERS.DB";
    // These are persistent fields created before CreateDataSet, because a calculated field and a
    // lookup field cannot come from FieldDefs.
    addField(new TIntegerField(orders), u"ORDERNO", TFieldKind::fkData);
    addField(new TStringField(orders), u"CUSTNO", TFieldKind::fkData);
    addField(new TStringField(orders), u"BRANCH", TFieldKind::fkData);
    addField(new TStringField(orders), u"CUSTNAME", TFieldKind::fkCalculated);
    TField* text = addField(new TStringField(orders), u"CUSTTEXT", TFieldKind::fkLookup);
    text->SetKeyFields(u"CUSTNO");
    text->SetLookupDataSet(texts);
    text->SetLookupKeyFields(u"ID");
    text->SetLookupResultField(u"TEXT");
    orders->CreateDataSet();
    // The single order refers to customer C2, so every successful lookup expects 陳大文.
    orders->AppendRecord({1, u"C2", u"TPE"});
    orders->First();
    // The customers: the lookup table.
    customers = new TqxTable(owner);
    customers->DatabaseName = u"SALES";
    customers->TableName = u"CUSTOMER.DB";
    // Key searches go through NO, so a key of "C2" lands on the second customer.
    customers->KeyFieldNames = u"NO";
    customers->CalcLookupLinks = u"custno;no";
    customers->FieldDefs()->Add(u"NO", TFieldType::ftString, 10);
    customers->FieldDefs()->Add(u"NAME", TFieldType::ftString, 30);
    customers->CreateDataSet();
    customers->AppendRecord({u"C1", u"王小明"});
    customers->AppendRecord({u"C2", u"陳大文"});
    customers->First();
    orders->Tables.Add(customers);
    // The lookup line reads field;database;table;result field;index name. The link line pairs an
    // order field with a customer field.
    orders->LookupFields->Add(u"CUSTNAME;SALES;CUSTOMER.DB;NAME;BYNO");
    orders->LookupLinks->Add(u"CUSTNO;NO");
  }
  TField* addField(TField* f, const String& name, TFieldKind kind) {
    f->SetFieldName(name);
    f->SetFieldKind(kind);
    // String fields need a size before the data set is created.
    if (auto* s = dynamic_cast<TStringField*>(f)) s->SetSize(30);
    f->SetDataSet(orders);
    return f;
  }
  void TearDown() override {
    // The owner owns every data set the fixture creates, so deleting it frees them all.
    delete owner;
    QxFixture::TearDown();
  }
  TComponent* owner = nullptr;
  TqxTable *orders = nullptr, *customers = nullptr;
  TClientDataSet* texts = nullptr;
};

TEST_F(QxLookupLinksTest, TheListsGiveTheLinksResultFieldAndInfoOfALookupField) {
  EXPECT_EQ(qxGetLookupTables(orders), &orders->Tables);
  EXPECT_EQ(qxGetLookupLinkTable(orders, u"CUSTNAME"), u"CUSTNO;NO");
  EXPECT_EQ(qxGetLookupFieldTable(orders, u"CUSTNAME"), u"NAME");
  EXPECT_EQ(qxGetLookupLinkTable(orders, u"custname"), u"") << "the field name is matched exactly";
  String db, table, result, links;
  // CUSTNO has no lookup line, so only the database comes from the data set and the other outputs
  // stay empty.
  qxGetLookupFieldInfo(orders->FieldByName(u"CUSTNO"), db, table, result, links);
  EXPECT_EQ(db, u"SALES") << "a field without a lookup line gets its data set's database";
  EXPECT_EQ(table + result + links, u"");
  // Without a flag item, the table name must match in full, so "CUSTOMER" fails against
  // "CUSTOMER.DB".
  EXPECT_TRUE(qxIsLookupTableFor(customers, {u"CUSTNAME", u"SALES", u"CUSTOMER.DB", u"NAME"}));
  EXPECT_FALSE(qxIsLookupTableFor(customers, {u"CUSTNAME", u"SALES", u"CUSTOMER", u"NAME"}));
  EXPECT_TRUE(qxIsLookupTableFor(customers, {u"CUSTNAME", u"SALES", u"CUSTOMER", u"NAME", u"", u"X", u"Y"}))
      << "a flag other than N compares the names before their dot";
  EXPECT_FALSE(qxIsLookupTableFor(customers, {u"CUSTNAME", u"SALES", u"CUSTOMER", u"NAME", u"", u"X", u"N"}));
}

TEST_F(QxLookupLinksTest, DataSetsWithoutLookupListsFindNothing) {
  auto* plain = qxtest::MakeDataSet(owner, {{u"CUSTNO", TFieldType::ftString, 10}}, {{u"C1"}});
  EXPECT_EQ(qxGetLookupTables(plain), nullptr);
  EXPECT_EQ(qxGetLookupLinkTable(plain, u"CUSTNO"), u"");
  EXPECT_EQ(qxGetLookupFieldTable(plain, u"CUSTNO"), u"");
  String value = u"kept";
  TField* lookup = nullptr;
  EXPECT_FALSE(qxGetLookupLinkValue(plain->FieldByName(u"CUSTNO"), value, lookup));
  // On failure, the lookup output is set to the asked field itself.
  EXPECT_EQ(lookup, plain->FieldByName(u"CUSTNO"));
  String first;
  EXPECT_FALSE(qxDoLinkedLookup(plain, customers, u"CUSTNO", first));
}

TEST_F(QxLookupLinksTest, TheLinkValuePositionsTheLookupTableOnTheMatchingRecord) {
  // A calculated field of the orders, looked up through the customers.
  String value;
  TField* lookup = nullptr;
  // The value comes from CUSTNO through the link pair, and the customers table ends positioned on
  // C2.
  ASSERT_TRUE(qxGetLookupLinkValue(orders->FieldByName(u"CUSTNAME"), value, lookup));
  EXPECT_EQ(value, u"C2");
  ASSERT_EQ(lookup, customers->FieldByName(u"NAME"));
  EXPECT_EQ(lookup->AsString(), u"陳大文");
  // Moving back to C1 proves that resolving the field repositions the table itself.
  customers->First();
  TField* resolved = qxResolveLookupField(orders, orders->FieldByName(u"CUSTNAME"));
  ASSERT_EQ(resolved, customers->FieldByName(u"NAME"));
  EXPECT_EQ(resolved->AsString(), u"陳大文");
  // From a query's parameters instead of the data set's fields.
  auto* params = new TParams(nullptr);
  params->CreateParam(TFieldType::ftString, u"CUSTNO", TParamType::ptInput)->SetAsString(u"C1");
  // With a parameter finder, the key value comes from the parameter named by the link (C1), not
  // from the orders record.
  resolved = qxResolveLookupField(orders, orders->FieldByName(u"CUSTNAME"),
                                  [&](const String& n) { return params->FindParam(n); });
  ASSERT_NE(resolved, nullptr);
  EXPECT_EQ(resolved->AsString(), u"王小明");
  delete params;
  // A positioning that raises reaches the caller and leaves the next
  // resolution free to run.
  customers->FailFind = true;
  // The key search raises here. A second resolution after clearing FailFind still succeeds, so the
  // failure leaves nothing that blocks it.
  EXPECT_THROW(qxResolveLookupField(orders, orders->FieldByName(u"CUSTNAME")), EDatabaseError);
  customers->FailFind = false;
  customers->First();
  resolved = qxResolveLookupField(orders, orders->FieldByName(u"CUSTNAME"));
  ASSERT_EQ(resolved, customers->FieldByName(u"NAME"));
  EXPECT_EQ(resolved->AsString(), u"陳大文");
}

TEST_F(QxLookupLinksTest, ALinkedLookupPreparesTheIndexThenFindsOrHidesAField) {
  struct Case {
    const char* Name;
    const char16_t* Fields;
    const char16_t* Links;
    Integer IndexFieldCount;
    bool Found;
    std::vector<String> Calls;
    bool Hidden;
  } cases[] = {
      {"index by name, key look-up",
       u"CUSTNAME;SALES;customer.db;NAME;BYNO",
       u"CUSTNO;NO",
       1,
       true,
       {u"indexName=BYNO", u"key C2"},
       false},
      {"index by fields, record find",
       u"CUSTNAME;SALES;CUSTOMER;NAME;;NO;NAME;N",
       u"CUSTNO;NO",
       0,
       true,
       {u"IgnoreMasterLink=True", u"index with NO;NAME", u"IgnoreMasterLink=False", u"find C2 in NO"},
       false},
      {"another table: no index change", u"CUSTNAME;SALES;OTHER;NAME;BYNO", u"CUSTNO;NO", 1, true, {u"key C2"}, false},
      {"a link field missing", u"CUSTNAME;SALES;OTHER;NAME;BYNO", u"NOSUCH;NO", 1, false, {}, true},
      {"seven link items",
       u"CUSTNAME;SALES;OTHER;NAME;BYNO",
       u"CUSTNO;CUSTNO;BRANCH;X;ORDERNO;Y;CUSTNO",
       1,
       false,
       {},
       false},
  };
  for (const Case& c : cases) {
    orders->LookupFields->Clear();
    orders->LookupLinks->Clear();
    orders->LookupFields->Add(c.Fields);
    orders->LookupLinks->Add(c.Links);
    orders->FieldByName(u"CUSTNAME")->SetVisible(true);
    customers->IndexFieldCount = c.IndexFieldCount;
    customers->Calls.clear();
    customers->First();
    String first;
    // "custname" is matched regardless of case here, unlike the exact look-ups at 661. On success,
    // first gets the orders side of the first link pair.
    EXPECT_EQ(qxDoLinkedLookup(orders, customers, u"custname", first), c.Found) << c.Name;
    EXPECT_EQ(customers->Calls, c.Calls) << c.Name;
    EXPECT_EQ(orders->FieldByName(u"CUSTNAME")->Visible(), !c.Hidden) << c.Name;
    if (c.Found) {
      EXPECT_EQ(first, u"CUSTNO") << c.Name;
      EXPECT_EQ(customers->FieldByName(u"NAME")->AsString(), u"陳大文") << c.Name;
    }
  }
}

TEST_F(QxLookupLinksTest, OtherLookupDataSetsArePositionedWithLocate) {
  // The items alternate as an orders field and a lookup field. CUSTNO "C2" finds ID "C2", whose
  // TEXT is "two".
  EXPECT_TRUE(qxLocateLookupRecord(orders, texts, {u"CUSTNO", u"ID"}));
  EXPECT_EQ(texts->FieldByName(u"TEXT")->AsString(), u"two");
  EXPECT_FALSE(qxLocateLookupRecord(orders, texts, {u"CUSTNO", u"ID", u"BRANCH"})) << "an odd pair list";
  // A lookup field of the framework's own kind goes through its key fields.
  texts->First();
  TField* resolved = qxResolveLookupField(orders, orders->FieldByName(u"CUSTTEXT"));
  ASSERT_EQ(resolved, texts->FieldByName(u"TEXT"));
  EXPECT_EQ(resolved->AsString(), u"two");
}

}  // namespace
