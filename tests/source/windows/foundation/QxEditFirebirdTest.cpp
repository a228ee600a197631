// The data-aware edits over a real Firebird table (an SQL data set, a
// provider, a client data set): a timestamp, a date, a NUMERIC(15,2), a
// BIGINT beyond a double's exact range, a VARCHAR(10) in UTF8 and a text
// blob, each typed into through the input path, posted by leaving the
// edit, applied and read back by another attachment; the UTF8 column
// limits its edit to ten characters; and a lookup field resolved over two
// provider-fed sets.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "QxTestSupport.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/db/DB.h"
#include "platform/db/Fields.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxLookupLinks.h"
#include "source/windows/foundation/qxdbedit.h"
#include "tests/support/FbTestDatabase.h"

namespace {

class QxEditFirebird : public QxFixture {
 protected:
  void SetUp() override {
    QxFixture::SetUp();
    ASSERT_TRUE(error_.empty()) << error_;
    RegisterSqlClasses();
    RegisterClientDataSetClasses();
    qxtest::DayFirstLocale();
    form = newForm(420, 360);
    other = new TEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 320, 100, 24);
  }
  // A failure fails every test in SetUp: an exception leaving here would
  // only skip them.
  static void SetUpTestSuite() try {
    error_.clear();
    db_ = new fbtest::TempDatabase(fbtest::Access::Remote);
    db_->RunScript(
        u"create table ORDERS (ID integer not null primary key, STAMP timestamp, ODATE date, "
        u"PRICE numeric(15,2), QTY bigint, NAME varchar(10) character set UTF8, NOTE blob sub_type text, "
        u"CITY_ID integer);"
        u"create table CITY (CITY_ID integer not null primary key, CITY_NAME varchar(20));"
        u"insert into CITY values (1, '臺北');"
        u"insert into CITY values (2, '高雄');"
        u"insert into ORDERS values (1, '2024-01-02 03:04:05', '2024-01-02', 1.00, 1, '舊', '舊備註', 2);");
  } catch (const std::exception& e) {
    error_ = std::string("no test database: ") + e.what();
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }

  // A client data set fed by a provider over that query, owned by the form.
  TClientDataSet* providerSet(const String& Sql, const String& Name) {
    auto* connection = new TSQLConnection(form);
    connection->SetDriverName(u"Firebird");
    connection->SetLoginPrompt(false);
    connection->Params()->SetValues(u"Database", db_->Database());
    for (const auto& [name, value] : fbtest::LoginParams()) connection->Params()->SetValues(name, value);
    auto* query = new TSQLDataSet(form);
    query->SetSQLConnection(connection);
    query->SetCommandText(Sql);
    auto* provider = new TDataSetProvider(form);
    provider->SetName(Name);
    provider->SetDataSet(query);
    auto* cds = new TClientDataSet(form);
    cds->SetProviderName(Name);
    return cds;
  }
  TqxDBEdit* edit(TDataSource* s, const String& field, Integer top) {
    auto* e = new TqxDBEdit(form);
    e->SetParent(form);
    e->SetBounds(10, top, 300, 24);
    e->SetDataSource(s);
    e->SetDataField(field);
    return e;
  }
  // Focuses the edit, selects its whole text, replaces it by typing (or
  // an input-method commit for text beyond ASCII) and leaves it.
  void retype(TqxDBEdit* e, const String& text) {
    e->SetFocus();
    ASSERT_TRUE(e->Focused());
    e->SelectAll();
    bool ascii = true;
    for (Char c : text) ascii = ascii && c < 0x80;
    if (ascii) type(text);
    else imeCommit(text);
    other->SetFocus();
    ASSERT_FALSE(e->Focused()) << "the text was refused";
  }

  static std::vector<String> Outside(const String& sql) {
    auto att = db_->Attach();
    fb::Transaction tr = att->StartTransaction();
    fb::ResultSet rs = att->Execute(tr, sql, {});
    tr.Commit();
    std::vector<String> row;
    if (rs.Rows.size() == 1)
      for (const auto& v : rs.Rows[0]) row.push_back(v.AsText());
    return row;
  }

  TLocaleGuard locale;
  TForm* form = nullptr;
  TEdit* other = nullptr;
  static inline fbtest::TempDatabase* db_ = nullptr;
  static inline std::string error_;
};

}  // namespace

TEST_F(QxEditFirebird, TypedValuesOfEveryColumnClassReachTheTableThroughTheProvider) {
  TClientDataSet* cds =
      providerSet(u"select ID, STAMP, ODATE, PRICE, QTY, NAME, NOTE from ORDERS where ID = 1", u"OrdersProvider");
  auto* source = new TDataSource(form);
  source->SetDataSet(cds);
  cds->Open();
  TqxDBEdit* stamp = edit(source, u"STAMP", 10);
  TqxDBEdit* day = edit(source, u"ODATE", 40);
  TqxDBEdit* price = edit(source, u"PRICE", 70);
  TqxDBEdit* qty = edit(source, u"QTY", 100);
  TqxDBEdit* name = edit(source, u"NAME", 130);
  TqxDBEdit* note = edit(source, u"NOTE", 160);
  show(form);
  EXPECT_EQ(name->MaxLength(), 10) << "the column's characters, not its bytes";

  retype(stamp, u"25/12/2024 13:45:06");
  retype(day, u"29/02/2024");
  retype(price, u"12345.67");
  retype(qty, u"9007199254740993");
  retype(name, u"臺灣貿易股份有限公司超長");
  retype(note, u"第一行備註");
  EXPECT_EQ(name->Text(), u"臺灣貿易股份有限公司") << "the edit took what the column holds";
  cds->Post();
  ASSERT_EQ(cds->ApplyUpdates(0), 0);

  const std::vector<String> row = Outside(
      u"select extract(year from STAMP) || '-' || extract(month from STAMP) || '-' || extract(day from STAMP) || ' ' "
      u"|| extract(hour from STAMP) || ':' || extract(minute from STAMP) || ':' || cast(extract(second from STAMP) as "
      u"integer), "
      u"cast(ODATE as varchar(10)), cast(PRICE as varchar(20)), cast(QTY as varchar(20)), NAME, "
      u"cast(NOTE as varchar(40)) from ORDERS where ID = 1");
  EXPECT_EQ(row, (std::vector<String>{u"2024-12-25 13:45:6", u"2024-02-29", u"12345.67", u"9007199254740993",
                                      u"臺灣貿易股份有限公司", u"第一行備註"}));
}

TEST_F(QxEditFirebird, ALookupFieldResolvesOverTwoProviderFedSets) {
  TClientDataSet* cities = providerSet(u"select CITY_ID, CITY_NAME from CITY", u"CityProvider");
  cities->Open();
  TClientDataSet* orders = providerSet(u"select ID, CITY_ID from ORDERS where ID = 1", u"LookupOrdersProvider");
  // The order's fields made before opening, with the lookup beside them.
  auto* id = new TIntegerField(orders);
  id->SetFieldName(u"ID");
  id->SetDataSet(orders);
  auto* cityId = new TIntegerField(orders);
  cityId->SetFieldName(u"CITY_ID");
  cityId->SetDataSet(orders);
  auto* lookup = new TStringField(orders);
  lookup->SetFieldName(u"CITY_NAME");
  lookup->SetSize(20);
  lookup->SetFieldKind(TFieldKind::fkLookup);
  lookup->SetKeyFields(u"CITY_ID");
  lookup->SetLookupDataSet(cities);
  lookup->SetLookupKeyFields(u"CITY_ID");
  lookup->SetLookupResultField(u"CITY_NAME");
  lookup->SetDataSet(orders);
  orders->Open();
  cities->First();
  TField* resolved = qxResolveLookupField(orders, lookup);
  ASSERT_EQ(resolved, cities->FieldByName(u"CITY_NAME"));
  EXPECT_EQ(resolved->AsString(), u"高雄") << "the lookup set stands on the order's city";

  auto* source = new TDataSource(form);
  source->SetDataSet(orders);
  TqxDBEdit* city = edit(source, u"CITY_NAME", 10);
  show(form);
  EXPECT_EQ(city->Text(), u"高雄");
}
