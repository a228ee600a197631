// The lookup combo on a real X server (Xvfb under ctest): an order's
// customer chosen from 10,000 customers with Chinese names. Chinese
// committed by the toolkit's input method opens the drop-down (AutoDropDown)
// and completes the name; a row clicked with the server's pointer closes it
// and writes that customer's code to the order. With FERROWICK_SHOT_DIR set
// the server's picture of the open drop-down is saved there.
#include <gtest/gtest.h>

#include "QxEditsGtkFixture.h"
#include "platform/db/DBClient.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/qxdblook.h"
#include "source/windows/grid/QxRecordScope.h"

namespace {

using LO = TqxDBLookupListOption;

// 20 surnames x 25 x 20 given characters: 10,000 names, each once, in
// this order (the same surname and first given character together).
const char16_t kSurnames[] = u"王李張劉陳楊黃趙吳周徐孫馬朱胡郭何高林羅";
const char16_t kGiven1[] = u"志淑家美建怡俊雅冠宗承佳欣柏彥信文國明嘉婉子宜心宏";
const char16_t kGiven2[] = u"明芬豪玲宏君傑婷宇翰恩穎廷儒萱瑜霖安華慧";
constexpr Integer kCustomers = 10000;

String NameOf(Integer I) { return String{kSurnames[I / 500], kGiven1[I / 20 % 25], kGiven2[I % 20]}; }
String CodeOf(Integer I) { return IntToStr(100001 + I); }

class QxLookupComboGtkTest : public QxEditsGtkFixture {
 protected:
  // An order form: the order's customer code chosen through a lookup combo
  // over the customers (name and code columns with titles and lines), with
  // AutoDropDown and ShowMatchText, and a plain edit.
  TForm* makeForm() {
    auto* form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, 100, 420, 300);
    form->SetCaption(u"訂單");
    customers = new TClientDataSet(form);
    customers->FieldDefs()->Add(u"CUST_NO", TFieldType::ftString, 6);
    customers->FieldDefs()->Add(u"NAME", TFieldType::ftWideString, 10);
    customers->CreateDataSet();
    customers->SetLogChanges(false);
    for (Integer i = 0; i < kCustomers; ++i) customers->AppendRecord({Variant(CodeOf(i)), Variant(NameOf(i))});
    customers->First();
    customers->FieldByName(u"CUST_NO")->SetDisplayLabel(u"客戶編號");
    customers->FieldByName(u"NAME")->SetDisplayLabel(u"客戶名稱");
    orders = new TClientDataSet(form);
    orders->FieldDefs()->Add(u"ORDER_NO", TFieldType::ftInteger, 0);
    orders->FieldDefs()->Add(u"CUST_NO", TFieldType::ftString, 6);
    orders->CreateDataSet();
    orders->AppendRecord({Variant(1), Variant(CodeOf(0))});
    auto* source = new TDataSource(form);
    source->SetDataSet(orders);
    combo = new TqxDBCustomLookupCombo(form);
    combo->SetBounds(10, 10, 240, 25);
    combo->SetParent(form);
    combo->Selected()->Add(u"NAME\t10\t客戶名稱");
    combo->Selected()->Add(u"CUST_NO\t8\t客戶編號");
    combo->SetOptions({LO::loColLines, LO::loRowLines, LO::loTitles});
    combo->SetLookupTable(customers);
    combo->SetLookupField(u"CUST_NO");
    combo->SetDataSource(source);
    combo->SetDataField(u"CUST_NO");
    combo->SetAutoDropDown(true);
    combo->SetShowMatchText(true);
    other = new TEdit(form);
    other->SetBounds(10, 260, 100, 24);
    other->SetParent(form);
    return form;
  }
  bool open() const { return combo->Grid()->Visible(); }
  // The name shown in a data row of the open drop-down.
  String nameInRow(Integer DataRow) {
    TqxPopupGrid* g = combo->Grid();
    qxgrid::TRecordScope at(g->DataLink(), DataRow);
    return customers->FieldByName(u"NAME")->AsString();
  }

  TClientDataSet* customers = nullptr;
  TClientDataSet* orders = nullptr;
  TqxDBCustomLookupCombo* combo = nullptr;
  TEdit* other = nullptr;
};

TEST_F(QxLookupComboGtkTest, ACommitOpensAndCompletesAndAClickedRowIsWrittenToTheOrder) {
  ASSERT_TRUE(x.Open());
  TForm* form = makeForm();
  showAndWait(form);
  combo->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return combo->Focused(); }));
  EXPECT_EQ(combo->Text(), u"王志明");
  combo->SelectAll();

  GtkIMContext* im = gtk().ImContext(form->Handle());
  ASSERT_NE(im, nullptr);
  g_signal_emit_by_name(im, "preedit-start");
  g_signal_emit_by_name(im, "commit", "張家");
  g_signal_emit_by_name(im, "preedit-end");
  const Integer found = 2 * 500 + 2 * 20;  // the first 張家…
  ASSERT_TRUE(pumpUntil([&] { return open() && combo->Text() == NameOf(found); }))
      << "open " << open() << ", text " << StringToUtf8(combo->Text());
  EXPECT_EQ(combo->SelText(), NameOf(found).substr(2)) << "the completed rest selected";
  EXPECT_EQ(customers->FieldByName(u"CUST_NO")->AsString(), CodeOf(found));

  TqxPopupGrid* g = combo->Grid();
  EXPECT_EQ(GetParent(g->Handle()), HWND{}) << "a window of its own on the desktop";
  RECT gr{}, cr{};
  GetWindowRect(g->Handle(), &gr);
  GetWindowRect(combo->Handle(), &cr);
  EXPECT_GE(gr.Top, cr.Bottom - 1) << "below the combo";
  EXPECT_TRUE(showsText(g, 300)) << "the X server shows the drop-down's names";
  shoot(form, "qx-lookupcombo-commit-gtk");

  // A row below the found one, clicked with the server's pointer.
  const Integer row = 3;
  const String picked = nameInRow(row);
  ASSERT_FALSE(picked.empty());
  ASSERT_NE(picked, NameOf(found));
  const TRect cell = g->CellRect(0, row + g->TitleOffset());
  clickAt(g, TPoint{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
  ASSERT_TRUE(pumpUntil([&] { return !open(); })) << "the click closes the drop-down";
  EXPECT_EQ(combo->Text(), picked);
  Integer index = -1;
  for (Integer i = 0; i < kCustomers && index < 0; ++i)
    if (NameOf(i) == picked) index = i;
  ASSERT_GE(index, 0);
  EXPECT_EQ(combo->LookupValue(), CodeOf(index));
  EXPECT_EQ(orders->FieldByName(u"CUST_NO")->AsString(), CodeOf(index)) << "written to the order";
  other->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return other->Focused(); }));
  if (orders->State() == TDataSetState::dsEdit) orders->Post();
  EXPECT_EQ(orders->FieldByName(u"CUST_NO")->AsString(), CodeOf(index));
  EXPECT_EQ(combo->Text(), picked);
  form->Free();
}

}  // namespace
