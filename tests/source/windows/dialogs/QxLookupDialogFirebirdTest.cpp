// The search dialog over Firebird: on a client data set fed by a provider
// the key combo offers the columns, the order chosen there is the one
// searched, and the operator types a Chinese name through the input method
// and picks that customer with Enter.
#include <gtest/gtest.h>

#include "platform/db/DBClient.h"
#include "platform/db/Provider.h"
#include "platform/db/SqlExpr.h"
#include "source/windows/dialogs/qxidlg.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"
#include "tests/support/FbTestDatabase.h"

namespace {

// Receives the dialog's OnInitDialog and hands the dialog to the steps the test put in shown.
struct Steps : TObject {
  std::function<void(TqxLookupDlg*)> shown;
  void Init(TqxLookupDlg* d) { shown(d); }
};

class QxLookupDialogFirebird : public QxEditsFixture {
 protected:
  // Builds one temporary remote database for the whole suite, with eight customers C1 to C8 whose
  // cities repeat every four.
  static void SetUpTestSuite() {
    db_ = new fbtest::TempDatabase(fbtest::Access::Remote);
    String script =
        u"create table CUSTOMER (CORP_ID varchar(10) not null primary key, CORP_NAME varchar(40), CITY varchar(20));";
    const char16_t* names[] = {u"王志明", u"李淑芬", u"張家豪", u"劉美玲", u"陳建宏", u"楊怡君", u"黃俊傑", u"趙雅婷"};
    const char16_t* cities[] = {u"臺北", u"臺中", u"高雄", u"花蓮"};
    // The eighth customer, C8, is the only one whose name starts with 趙, the character the test
    // types.
    for (int i = 0; i < 8; ++i)
      script += u"insert into CUSTOMER values ('C" + IntToStr(i + 1) + u"', '" + names[i] + u"', '" + cities[i % 4] +
                u"');";
    db_->RunScript(script);
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }

  // The dialog is owned by the form, and its OnInitDialog runs whatever steps whenShown set.
  TqxSearchDialog* dialogOn(TDataSet* Table) {
    auto* d = new TqxSearchDialog(form);
    d->SetSearchTable(Table);
    d->OnInitDialog = TqxOnInitDialogEvent(&steps, &Steps::Init);
    return d;
  }
  // The steps run in order inside the dialog's modal loop, each given the dialog.
  void whenShown(std::vector<std::function<void(TqxLookupDlg*)>> List) {
    steps.shown = [this, List](TqxLookupDlg* d) {
      std::vector<std::function<void()>> run;
      for (const auto& s : List) run.push_back([d, s] { s(d); });
      whenModal(d, run);
    };
  }

  static fbtest::TempDatabase* db_;
  Steps steps;
};

fbtest::TempDatabase* QxLookupDialogFirebird::db_ = nullptr;

TEST_F(QxLookupDialogFirebird, OnAProviderFedSetTheChosenOrderIsSearched) {
  RegisterSqlClasses();
  RegisterClientDataSetClasses();
  auto* connection = new TSQLConnection(form);
  connection->SetLoginPrompt(false);
  fbtest::SetLoginParams(connection->Params(), db_->Database());
  auto* query = new TSQLDataSet(form);
  query->SetSQLConnection(connection);
  query->SetCommandText(u"select CORP_ID, CORP_NAME, CITY from CUSTOMER order by CORP_ID");
  auto* provider = new TDataSetProvider(form);
  provider->SetName(u"CustomerProvider");
  provider->SetDataSet(query);
  cds = new TClientDataSet(form);
  // The client data set fetches its records through the provider named CustomerProvider.
  cds->SetProviderName(u"CustomerProvider");
  cds->Open();
  const char16_t* labels[] = {u"客戶編號", u"客戶名稱", u"城市"};
  // The key combo lists the fields by these labels, and the first step picks one by label.
  for (Integer i = 0; i < 3; ++i) cds->Fields()->Fields(i)->SetDisplayLabel(labels[i]);
  TqxSearchDialog* d = dialogOn(cds);
  String searchField;
  bool comboShown = false;
  whenShown({[&](TqxLookupDlg* f) {
               comboShown = f->qxKeyCombo1->Visible();
               // Choosing 客戶名稱 makes CORP_NAME the searched field.
               f->qxKeyCombo1->SetItemIndex(f->qxKeyCombo1->Items()->IndexOf(u"客戶名稱"));
             },
             [&](TqxLookupDlg* f) {
               searchField = f->qxIncrementalSearch1->SearchField();
               EXPECT_TRUE(f->qxIncrementalSearch1->Focused()) << "the focus goes back to the search edit";
               imeCommit(u"趙");
               // Lets the incremental search's pause pass, so the typed text is searched before
               // Enter closes the form with OK.
               advance(250);
             },
             [&](TqxLookupDlg*) { key(VK_RETURN); }});
  EXPECT_TRUE(d->Execute());
  EXPECT_TRUE(comboShown);
  EXPECT_EQ(searchField, u"CORP_NAME");
  EXPECT_EQ(cds->FieldByName(u"CORP_ID")->AsString(), u"C8");
  EXPECT_EQ(cds->Fields()->Fields(0)->FieldName(), u"CORP_NAME") << "the chosen order's field leads";
}

}  // namespace
