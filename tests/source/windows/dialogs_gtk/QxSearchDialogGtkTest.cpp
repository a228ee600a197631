// The search dialog on a real X server (Xvfb under ctest), over customers
// read from Firebird through a provider: the operator types a Chinese name
// through the toolkit's input method, the incremental search moves the
// grid, Enter closes the form with OK and the table stays on that customer.
// With FERROWICK_SHOT_DIR set, the server's picture of the form is saved.
#include <gtest/gtest.h>

#include <functional>

#include "QxEditsGtkFixture.h"
#include "QxUnderModal.h"
#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "platform/ui/ExtCtrls.h"
#include "source/windows/dialogs/qxidlg.h"
#include "source/windows/foundation/Qxintl.h"
#include "tests/support/FbTestDatabase.h"

namespace {

using qxgtktest::TUnderModal;

class QxSearchDialogGtkTest : public QxEditsGtkFixture {
 protected:
  static void SetUpTestSuite() {
    // One temporary database serves every test of the suite; TearDownTestSuite deletes it and
    // resets the pointer, so a later suite start creates a fresh one.
    db_ = new fbtest::TempDatabase(fbtest::Access::Remote);
    String script = u"create table CUSTOMER (CORP_ID varchar(10) not null primary key, CORP_NAME varchar(40), "
                    u"CITY varchar(20));";
    const char16_t* names[] = {u"王志明", u"李淑芬", u"張家豪", u"劉美玲", u"陳建宏", u"楊怡君", u"黃俊傑", u"趙雅婷"};
    const char16_t* cities[] = {u"臺北", u"臺中", u"高雄", u"花蓮"};
    // Eight rows with ids C1 to C8, where names[i] goes to C(i+1). The fifth name, 陳建宏, is
    // therefore C5, which the test expects to be picked. Cities cycle through the four with i % 4.
    for (int i = 0; i < 8; ++i)
      script += u"insert into CUSTOMER values ('C" + IntToStr(i + 1) + u"', '" + names[i] + u"', '" +
                cities[i % 4] + u"');";
    db_->RunScript(script);
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  void SetUp() override {
    QxEditsGtkFixture::SetUp();
    // A skipped fixture leaves owner and customers null, so nothing below may run.
    if (IsSkipped()) return;
    RegisterSqlClasses();
    RegisterClientDataSetClasses();
    // owner owns the connection, query, provider and client data set made here, and later the
    // dialog and the TUnderModal timer.
    owner = TForm::CreateNew<TForm>(Application);
    auto* connection = new TSQLConnection(owner);
    connection->SetLoginPrompt(false);
    fbtest::SetLoginParams(connection->Params(), db_->Database());
    auto* query = new TSQLDataSet(owner);
    query->SetSQLConnection(connection);
    query->SetCommandText(u"select CORP_ID, CORP_NAME, CITY from CUSTOMER order by CORP_ID");
    auto* provider = new TDataSetProvider(owner);
    // The client data set below names this provider through SetProviderName, so the two strings
    // must match.
    provider->SetName(u"CustomerProvider");
    provider->SetDataSet(query);
    customers = new TClientDataSet(owner);
    customers->SetProviderName(u"CustomerProvider");
    // Open fetches the rows through provider, query and connection. The query orders by CORP_ID,
    // so the cursor starts on C1, not on the customer the test looks for.
    customers->Open();
    const char16_t* labels[] = {u"客戶編號", u"客戶名稱", u"城市"};
    // Fields(i) follows the select's column order: CORP_ID, CORP_NAME, CITY.
    for (Integer i = 0; i < 3; ++i) customers->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
    // The dialog takes its two labels from qxGlobalIntl's SearchDialog object, so they are set
    // before any dialog is built.
    TqxSearchDialogIntl* t = qxGlobalIntl->SearchDialog();
    t->SetSearchCharLabel(u"搜尋字元(&S)");
    t->SetSearchByLabel(u"搜尋依據(&B)");
  }

  // Shared by every test of the suite: set in SetUpTestSuite, null after TearDownTestSuite.
  static fbtest::TempDatabase* db_;
  TForm* owner = nullptr;
  TClientDataSet* customers = nullptr;
};

fbtest::TempDatabase* QxSearchDialogGtkTest::db_ = nullptr;

TEST_F(QxSearchDialogGtkTest, AnOperatorTypesAChineseNameAndPicksThatCustomer) {
  ASSERT_TRUE(x.Open());
  auto* dialog = new TqxSearchDialog(owner);
  dialog->SetSearchTable(customers);
  dialog->Caption = u"搜尋客戶";
  dialog->UseTFields = false;
  // Each line holds a field name, a number and a label separated by tabs. CORP_NAME comes first.
  dialog->Selected()->Add(u"CORP_NAME\t16\t客戶名稱");
  dialog->Selected()->Add(u"CORP_ID\t8\t客戶編號");
  dialog->Selected()->Add(u"CITY\t8\t城市");
  dialog->Options = dialog->Options + TqxDBLookupDlgOption::opGroupControls;
  // Execute blocks in a modal loop until the form closes. The form is therefore found from inside
  // the timer step, once the dialog has created it.
  TqxLookupDlg* form = nullptr;
  int stage = 0, ticks = 0;
  String found;
  // The step runs from a 20 ms timer during Execute below. Returning false keeps it polling;
  // returning true stops it for good.
  TUnderModal step(owner, [&]() -> bool {
    // 1500 ticks of 20 ms is about 30 seconds. Past that the test fails and cancels the form, so
    // Execute still returns.
    if (++ticks > 1500) {
      ADD_FAILURE() << "stuck at stage " << stage;
      if (form) form->SetModalResult(mrCancel);
      return true;
    }
    if (!form) {
      // The lookup form is searched for among Application's components. The loop stops at the
      // first TqxLookupDlg found.
      for (Integer i = 0; i < Application->ComponentCount() && !form; ++i)
        form = DynCast<TqxLookupDlg>(Application->Components(i));
      return false;
    }
    switch (stage) {
      case 0:  // shown, drawn, the search edit focused
        // Stage 0 waits until the form is visible and the incremental search edit has focus, so
        // the committed text lands in that edit.
        if (!form->Visible() || !form->qxIncrementalSearch1->Focused()) return false;
        EXPECT_TRUE(showsText(form, 300));
        shoot(form, "qx-search-dialog-gtk");
        {
          GtkIMContext* im = gtk().ImContext(form->Handle());
          EXPECT_NE(im, nullptr);
          if (!im) return true;
          // A commit between preedit-start and preedit-end acts like an input method committing
          // two characters at once.
          g_signal_emit_by_name(im, "preedit-start");
          g_signal_emit_by_name(im, "commit", "陳建");
          g_signal_emit_by_name(im, "preedit-end");
        }
        stage = 1;
        return false;
      case 1:  // the search ran after its pause
        // Stage 1 waits until the delayed search has moved the table to the name starting with the
        // committed characters. Only one of the eight names does.
        if (customers->FieldByName(u"CORP_NAME")->AsString() != u"陳建宏") return false;
        found = customers->FieldByName(u"CORP_ID")->AsString();
        shoot(form, "qx-search-dialog-found-gtk");
        // Enter pressed and released closes the form with OK. The step then returns true, so it is
        // never run again after the form is gone.
        putKey(form, GDK_KEY_Return, true);
        putKey(form, GDK_KEY_Return, false);
        stage = 2;
        return true;
    }
    return true;
  });
  // Execute is true only for OK. A timeout cancels the form, which makes it false and leaves stage
  // below 2.
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(stage, 2);
  EXPECT_EQ(found, u"C5");
  // Read after the form has closed, so closing with OK must not move the cursor back.
  EXPECT_EQ(customers->FieldByName(u"CORP_ID")->AsString(), u"C5") << "the table stays on the picked customer";
  EXPECT_EQ(customers->FieldByName(u"CORP_NAME")->AsString(), u"陳建宏");
}

}  // namespace
