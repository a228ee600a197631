// The record view in a real GTK window (Xvfb under ctest) over a Firebird
// table read through a provider: the form shows its Chinese labels, keys
// typed into an edit come as GDK delivers them, the server's pointer clicks
// OK, which posts, and ApplyUpdates writes the change to the table. With
// FERROWICK_SHOT_DIR set, both styles are saved there as the server shows
// them.
#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>
#include <memory>

#include "QxEditsGtkFixture.h"
#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "source/windows/dialogs/qxrcdvw.h"
#include "source/windows/foundation/QxByName.h"
#include "tests/support/FbTestDatabase.h"

namespace {

class QxRecordViewGtkTest : public QxEditsGtkFixture {
 protected:
  void SetUp() override {
    QxEditsGtkFixture::SetUp();
    if (IsSkipped()) return;
    RegisterSqlClasses();
    RegisterClientDataSetClasses();
    db = std::make_unique<fbtest::TempDatabase>(fbtest::Access::Remote);
    db->RunScript(
        u"create table CUSTOMER (ID integer not null primary key, NAME varchar(40), CITY varchar(20), "
        u"OPENED date, NOTES blob sub_type text);"
        u"insert into CUSTOMER values (1, '王小明', 'Taipei', '2012-03-05', '老客戶');");
    owner = TForm::CreateNew<TForm>(Application);
    auto* connection = new TSQLConnection(owner);
    connection->SetDriverName(u"Firebird");
    connection->SetLoginPrompt(false);
    connection->Params()->SetValues(u"Database", db->Database());
    for (const auto& [name, value] : fbtest::LoginParams()) connection->Params()->SetValues(name, value);
    auto* query = new TSQLDataSet(owner);
    query->SetSQLConnection(connection);
    query->SetCommandText(u"select ID, NAME, CITY, OPENED, NOTES from CUSTOMER order by ID");
    auto* provider = new TDataSetProvider(owner);
    provider->SetName(u"Provider1");
    provider->SetDataSet(query);
    cds = new TClientDataSet(owner);
    cds->SetProviderName(u"Provider1");
    cds->Open();
    const char16_t* labels[] = {u"編號", u"客戶名稱", u"城市", u"開戶日", u"備註"};
    for (Integer i = 0; i < 5; ++i) cds->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
    source = new TDataSource(owner);
    source->SetDataSet(cds);
  }
  void TearDown() override {
    if (owner) owner->Free();
    QxEditsGtkFixture::TearDown();
  }
  String storedCity() {
    auto att = db->Attach();
    fb::Transaction tr = att->StartTransaction();
    fb::ResultSet rs = att->Execute(tr, u"select CITY from CUSTOMER where ID = 1", {});
    tr.Commit();
    return rs.Rows.size() == 1 ? rs.Rows[0][0].AsText() : String(u"<missing>");
  }

  std::unique_ptr<fbtest::TempDatabase> db;
  TForm* owner = nullptr;
  TClientDataSet* cds = nullptr;
  TDataSource* source = nullptr;
};

TEST_F(QxRecordViewGtkTest, AnOperatorEditsARecordThatApplyUpdatesWrites) {
  ASSERT_TRUE(x.Open());
  for (auto style : {TqxRecordViewStyle::rvsVertical, TqxRecordViewStyle::rvsHorizontal}) {
    const bool vertical = style == TqxRecordViewStyle::rvsVertical;
    SCOPED_TRACE(vertical);
    auto* d = new TqxRecordViewDialog(owner);
    d->SetDataSource(source);
    d->Style = style;
    d->Caption = u"客戶資料";
    d->Options = d->Options - TqxRecordViewOption::rvoModalForm;
    ASSERT_TRUE(d->Execute());
    TqxRecordViewForm* f = d->Form();
    ASSERT_NE(f, nullptr);
    showAndWait(f);
    EXPECT_TRUE(showsText(f, 150));
    shoot(f, vertical ? "qx-record-view-vertical-gtk" : "qx-record-view-horizontal-gtk");
    TControl* city = nullptr;
    for (TControl* c : d->Controls())
      if (qxGetDataFieldProp(c) == u"CITY") city = c;
    ASSERT_NE(city, nullptr);
    // Without a window manager the server gives no keyboard focus: the edit
    // takes it in the program, and the keys come as GDK delivers them.
    static_cast<TWinControl*>(city)->SetFocus();
    ASSERT_TRUE(pumpUntil([&] { return static_cast<TWinControl*>(city)->Focused(); }));
    for (guint k : {guint(GDK_KEY_End), guint(GDK_KEY_space), guint(vertical ? GDK_KEY_A : GDK_KEY_B)}) {
      putKey(f, k, true);
      putKey(f, k, false);
    }
    ASSERT_TRUE(pumpUntil([&] { return static_cast<TCustomEdit*>(city)->Modified(); }));
    clickAt(d->OKBtn, {d->OKBtn->Width() / 2, d->OKBtn->Height() / 2});
    ASSERT_TRUE(pumpUntil([&] { return d->Form() == nullptr; }));
    EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(cds->FieldByName(u"CITY")->AsString(), vertical ? u"Taipei A" : u"Taipei A B");
    d->Free();
  }
  ASSERT_EQ(cds->ApplyUpdates(0), 0);
  EXPECT_EQ(storedCity(), u"Taipei A B");
}

}  // namespace
