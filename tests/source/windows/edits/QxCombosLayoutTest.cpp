// An order-entry form whose layout places a combo box with a map list and
// a history; the program adds a lookup combo over customers with Chinese
// names, read through a provider into a client data set, and a button edit
// whose button runs the program's own dialog. Through the input path the
// operator picks a status, finds a customer by a name prefix committed by
// the input method, and asks the dialog for a sales representative;
// leaving each control leaves its code in the order's field.
#include <gtest/gtest.h>

#include "platform/core/Layout.h"
#include "platform/db/Provider.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/edits/Qxdotdot.h"
#include "tests/source/windows/edits/QxLookupDropDownSupport.h"
#include "tests/support/TempFolder.h"

namespace {

const char kOrderLayout[] = R"(object OrderForm: TForm
  ClientWidth = 480
  ClientHeight = 320
  object DataSource1: TDataSource
  end
  object StatusBox: TqxDBComboBox
    Left = 10
    Top = 10
    Width = 160
    TabOrder = 0
    DataSource = DataSource1
    DataField = 'STATUS'
    Style = csDropDownList
    MapList = True
    Items.Strings = (
      '處理中'#9'P'
      '已出貨'#9'S'
      '已取消'#9'C')
    HistoryList.Enabled = True
    HistoryList.Section = '訂單狀態'
    HistoryList.MRUEnabled = True
    ButtonEffects.Flat = True
  end
  object Plain: TEdit
    Left = 10
    Top = 280
    Width = 100
    TabOrder = 3
  end
end
)";

// The program's dialog for the sales representative: asks for the code
// with the edit's text offered, and takes what the operator answers.
struct TRepDialog : TObject {
  Integer Runs = 0;
  void Run(TObject* Sender) {
    ++Runs;
    auto* edit = static_cast<TqxDBCustomCombo*>(Sender);
    String code = edit->Text();
    if (InputQuery(u"業務員", u"業務員代號：", code)) edit->SetText(code);
  }
};

class QxCombosLayout : public QxLookupFixture {
 protected:
  // Customers 1 to 300 named as nameOf names them, but for customer 250,
  // 司馬光, in a client data set of their own, and a second client data
  // set that reads them through a provider, as the program reads its
  // server's tables. The name column is as wide as a UTF8 column would be.
  TClientDataSet* providedCustomers(TComponent* Owner) {
    auto* stored = qxtest::MakeDataSet(Owner, {{u"CUST_NO", TFieldType::ftInteger},
                                               {u"NAME", TFieldType::ftWideString, 30},
                                               {u"CITY", TFieldType::ftWideString, 30}});
    stored->SetLogChanges(false);
    static const char16_t* const kCities[] = {u"臺北", u"臺中", u"高雄", u"花蓮"};
    for (Integer i = 1; i <= 300; ++i)
      stored->AppendRecord({Variant(i), Variant(i == 250 ? String(u"司馬光") : nameOf(i)), Variant(kCities[i % 4])});
    auto* provider = new TDataSetProvider(Owner);
    provider->SetName(u"CustomerProvider");
    provider->SetDataSet(stored);
    auto* customers = new TClientDataSet(Owner);
    customers->SetProviderName(u"CustomerProvider");
    customers->Open();
    customers->FieldByName(u"CUST_NO")->SetDisplayLabel(u"客戶編號");
    customers->FieldByName(u"NAME")->SetDisplayLabel(u"客戶名稱");
    customers->FieldByName(u"CITY")->SetDisplayLabel(u"城市");
    return customers;
  }
  static String field(TDataSet* D, const char16_t* Name) { return D->FieldByName(Name)->AsString(); }
};

}  // namespace

TEST_F(QxCombosLayout, AStatusACustomerFoundByItsChineseNameAndADialogsAnswerLeaveTheirCodesInTheOrder) {
  auto* f = new TForm(Application);
  ReadLayout(f, kOrderLayout, u"OrderForm.layout");
  auto* status = find<TqxDBComboBox>(f, u"StatusBox");
  auto* plain = find<TEdit>(f, u"Plain");
  auto* orders = find<TDataSource>(f, u"DataSource1");
  ASSERT_TRUE(status && plain && orders);
  EXPECT_TRUE(status->MapList());
  EXPECT_EQ(status->HistoryList()->Section(), u"訂單狀態");
  EXPECT_TRUE(status->ButtonEffects()->Flat());
  testsupport::TempFolder dir("qxcombos-layout");
  status->HistoryList()->SetFileName(dir.File(u"history.ini"));

  auto* order = qxtest::MakeDataSet(f,
                                    {{u"ORDER_NO", TFieldType::ftInteger},
                                     {u"STATUS", TFieldType::ftString, 1},
                                     {u"CUST_NO", TFieldType::ftInteger},
                                     {u"REP", TFieldType::ftString, 4}},
                                    {{Variant(1), Variant(u"P"), Variant(7), Variant(u"R01")}});
  orders->SetDataSet(order);
  TClientDataSet* customers = providedCustomers(f);

  auto* customer = new TqxDBCustomLookupCombo(f);
  customer->SetBounds(10, 50, 220, 25);
  customer->SetParent(f);
  customer->SetTabOrder(1);
  overCustomers(customer, customers, {TqxDBLookupListOption::loTitles, TqxDBLookupListOption::loColLines});
  customer->SetShowMatchText(true);
  customer->SetDataSource(orders);
  customer->SetDataField(u"CUST_NO");

  TRepDialog dialog;
  auto* rep = new TqxDBCustomCombo(f);
  rep->SetBounds(10, 90, 120, 24);
  rep->SetParent(f);
  rep->SetTabOrder(2);
  rep->SetDataSource(orders);
  rep->SetDataField(u"REP");
  rep->OnCustomDlg = TNotifyEvent(&dialog, &TRepDialog::Run);

  f->Show();
  pump();
  EXPECT_EQ(status->Text(), u"處理中");
  EXPECT_EQ(customer->Text(), nameOf(7));
  EXPECT_EQ(rep->Text(), u"R01");

  // The status: opened by its button, moved down a line, taken by Enter.
  status->SetFocus();
  pump();
  click(status->Button());
  ASSERT_TRUE(status->DroppedDown());
  key(VK_DOWN);
  key(VK_RETURN);
  EXPECT_FALSE(status->DroppedDown());
  EXPECT_EQ(status->Text(), u"已出貨");
  key(VK_TAB);
  pump();
  ASSERT_TRUE(customer->Focused());
  EXPECT_EQ(field(order, u"STATUS"), u"S");

  // The customer: a name prefix committed by the input method completes
  // the name with its rest selected; the drop-down opens with that
  // customer as its value and Enter takes it.
  customer->SelectAll();
  imeCommit(u"司馬");
  EXPECT_EQ(customer->Text(), u"司馬光");
  EXPECT_EQ(customer->SelText(), u"光");
  key(VK_F4);
  ASSERT_TRUE(isOpen(customer));
  EXPECT_EQ(customer->Grid()->Value(), u"250") << "the completed customer is the drop-down's value";
  key(VK_RETURN);
  EXPECT_FALSE(isOpen(customer));
  EXPECT_EQ(customer->Text(), u"司馬光");
  key(VK_TAB);
  pump();
  ASSERT_TRUE(rep->Focused());
  EXPECT_EQ(field(order, u"CUST_NO"), u"250");

  // The representative: F4 runs the program's dialog, whose answer the
  // edit takes.
  answerNext(mrOk, u"InputBox", u"R07");
  key(VK_F4);
  EXPECT_EQ(dialog.Runs, 1);
  EXPECT_EQ(rep->Text(), u"R07");
  key(VK_TAB);
  pump();
  ASSERT_TRUE(plain->Focused());
  EXPECT_EQ(field(order, u"REP"), u"R07");

  // The order holds the three codes; the status picked heads the history.
  order->Post();
  EXPECT_EQ(field(order, u"STATUS"), u"S");
  EXPECT_EQ(field(order, u"CUST_NO"), u"250");
  EXPECT_EQ(field(order, u"REP"), u"R07");
  EXPECT_EQ(customer->Text(), u"司馬光");
  EXPECT_EQ(status->HistoryList()->List()->IndexOf(u"已出貨"), 0);
  EXPECT_EQ(errorBoxes(), 0);
  f->Free();
}
