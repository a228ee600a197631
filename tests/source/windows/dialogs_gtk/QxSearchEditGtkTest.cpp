// The key combo and the incremental search edit on a real X server (Xvfb
// under ctest), over customers in a Firebird table reached through an SQL
// data set, a provider and a client data set. The sort order is changed by
// picking from the key combo's open list with the server's pointer; Chinese
// committed by the toolkit's input method into the search edit finds the
// first customer whose name begins with it, completed with the rest
// selected. With FERROWICK_SHOT_DIR set the server's pictures of the open
// list and of the completed search are saved there.
#include <gtest/gtest.h>

#include "QxEditsGtkFixture.h"
#include "platform/core/StringList.h"
#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/ExtCtrls.h"
#include "source/windows/dialogs/Qxkeycb.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tests/support/FbTestDatabase.h"

namespace {

class QxSearchEditGtkTest : public QxEditsGtkFixture {
 protected:
  // The customers of the database through a provider, open.
  TClientDataSet* customers(TForm* Form, const String& Database) {
    RegisterSqlClasses();
    RegisterClientDataSetClasses();
    auto* connection = new TSQLConnection(Form);
    connection->SetDriverName(u"Firebird");
    connection->SetLoginPrompt(false);
    fbtest::SetLoginParams(connection->Params(), Database);
    auto* query = new TSQLDataSet(Form);
    query->SetSQLConnection(connection);
    query->SetCommandText(u"select ID, NAME, CITY from CUSTOMER order by ID");
    auto* provider = new TDataSetProvider(Form);
    provider->SetName(u"Customers");
    provider->SetDataSet(query);
    auto* cds = new TClientDataSet(Form);
    cds->SetProviderName(u"Customers");
    cds->Open();
    cds->FieldByName(u"ID")->SetDisplayLabel(u"編號");
    cds->FieldByName(u"NAME")->SetDisplayLabel(u"客戶名稱");
    cds->FieldByName(u"CITY")->SetDisplayLabel(u"城市");
    return cds;
  }
};

TEST_F(QxSearchEditGtkTest, TheOrderPickedFromTheListAndChineseCommittedFindTheCustomer) {
  ASSERT_TRUE(x.Open());
  fbtest::TempDatabase db(fbtest::Access::Remote);
  db.RunScript(
      u"create table CUSTOMER (ID integer not null primary key, NAME varchar(20), CITY varchar(10));"
      u"insert into CUSTOMER values (1, '陳美玲', '臺北');"
      u"insert into CUSTOMER values (2, '王小明', '高雄');"
      u"insert into CUSTOMER values (3, '張家豪', '臺中');"
      u"insert into CUSTOMER values (4, '王大同', '花蓮');"
      u"insert into CUSTOMER values (5, '林志明', '臺北');");
  auto* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(120, 100, 460, 320);
  form->SetCaption(u"客戶搜尋");
  TClientDataSet* cds = customers(form, db.Database());
  auto* source = new TDataSource(form);
  source->SetDataSet(cds);
  auto* keys = new TqxKeyCombo(form);
  keys->SetBounds(10, 10, 160, 25);
  keys->SetParent(form);
  keys->SetDataSource(source);
  auto* search = new TqxIncrementalSearch(form);
  search->SetBounds(180, 10, 200, 25);
  search->SetParent(form);
  search->SetDataSource(source);
  search->SetShowMatchText(true);
  auto* grid = new TqxDBGrid(form);
  grid->SetBounds(10, 45, 430, 230);
  grid->SetParent(form);
  grid->SetDataSource(source);
  showAndWait(form);
  EXPECT_EQ(keys->Items()->Count(), 3);

  // The list opened with the server's pointer on the combo's button, the
  // name picked from it.
  clickAt(keys, TPoint{keys->ClientWidth() - 6, keys->ClientHeight() / 2});
  ASSERT_TRUE(pumpUntil([&] { return keys->DroppedDown(); }));
  TqxPopupListbox* list = keys->Listbox();
  EXPECT_TRUE(showsText(list, 30)) << "the X server shows the list's labels";
  shoot(form, "qx-keycombo-open-gtk");
  const Integer nameRow = keys->Items()->IndexOf(u"客戶名稱");
  ASSERT_GE(nameRow, 0);
  clickAt(list, TPoint{10, nameRow * list->ItemHeight() + list->ItemHeight() / 2});
  ASSERT_TRUE(pumpUntil([&] { return !keys->DroppedDown(); }));
  EXPECT_EQ(keys->Text(), u"客戶名稱");
  EXPECT_EQ(cds->IndexFieldNames(), u"NAME");

  // Chinese committed by the input method: one search after the pause.
  search->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return search->Focused(); }));
  GtkIMContext* im = gtk().ImContext(form->Handle());
  ASSERT_NE(im, nullptr);
  g_signal_emit_by_name(im, "preedit-start");
  g_signal_emit_by_name(im, "commit", "王");
  g_signal_emit_by_name(im, "preedit-end");
  ASSERT_TRUE(pumpUntil([&] { return search->Text().size() == 3; })) << StringToUtf8(search->Text());
  EXPECT_TRUE(search->Text().starts_with(u"王"));
  EXPECT_EQ(cds->FieldByName(u"NAME")->AsString(), search->Text());
  EXPECT_EQ(search->SelText(), search->Text().substr(1)) << "the completed rest selected";
  shoot(form, "qx-searchedit-completed-gtk");

  // A second character replaces the completion and finds the other 王.
  const String first = search->Text();
  g_signal_emit_by_name(im, "preedit-start");
  g_signal_emit_by_name(im, "commit", first[1] == u'大' ? "小" : "大");
  g_signal_emit_by_name(im, "preedit-end");
  ASSERT_TRUE(pumpUntil([&] { return search->Text().size() == 3 && search->Text() != first; }))
      << StringToUtf8(search->Text());
  EXPECT_EQ(cds->FieldByName(u"NAME")->AsString(), search->Text());
  form->Free();
}

}  // namespace
