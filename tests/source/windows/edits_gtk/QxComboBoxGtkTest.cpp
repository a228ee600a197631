// The combo box on a real X server (Xvfb under ctest): a click on its
// button with the server's pointer opens its list on the desktop below it,
// and an item clicked closes the list, shows the item and writes its code
// (a map list of city names and codes) to the field. With
// FERROWICK_SHOT_DIR set the server's picture of the open list is saved
// there.
#include <gtest/gtest.h>

#include <algorithm>

#include "QxEditsGtkFixture.h"
#include "platform/db/DBClient.h"
#include "platform/graphics/TextLineHeight.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "tests/support_gtk/InkRows.h"

namespace {

class QxComboBoxGtkTest : public QxEditsGtkFixture {
 protected:
  // A customer's city as a list-style combo box with a map list (name,
  // code), ten cities so that the list of eight scrolls, and a plain edit.
  TForm* makeForm() {
    auto* form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, 100, 300, 260);
    form->SetCaption(u"客戶");
    customers = new TClientDataSet(form);
    customers->FieldDefs()->Add(u"CITY", TFieldType::ftString, 3);
    customers->CreateDataSet();
    customers->AppendRecord({Variant(String(u"TPE"))});
    auto* source = new TDataSource(form);
    source->SetDataSet(customers);
    box = new TqxDBComboBox(form);
    box->SetBounds(10, 10, 180, 24);
    box->SetParent(form);
    box->SetStyle(TComboBoxStyle::csDropDownList);
    box->SetMapList(true);
    for (const char16_t* line : {u"臺北市\tTPE", u"新北市\tNTP", u"桃園市\tTYN", u"臺中市\tTXG", u"臺南市\tTNN",
                                 u"高雄市\tKHH", u"基隆市\tKEE", u"新竹市\tHSZ", u"嘉義市\tCYI", u"花蓮縣\tHUA"})
      box->Items()->Add(line);
    box->SetDataSource(source);
    box->SetDataField(u"CITY");
    other = new TEdit(form);
    other->SetBounds(10, 220, 100, 24);
    other->SetParent(form);
    form->SetActiveControl(other);
    return form;
  }
  bool open() { return box->DroppedDown() && box->Listbox() && box->Listbox()->Visible(); }

  TClientDataSet* customers = nullptr;
  TqxDBComboBox* box = nullptr;
  TEdit* other = nullptr;
};

TEST_F(QxComboBoxGtkTest, AClickOnTheButtonOpensTheListAndAClickedItemIsShownAndWritten) {
  ASSERT_TRUE(x.Open());
  TForm* form = makeForm();
  showAndWait(form);
  ASSERT_TRUE(pumpUntil([&] { return other->Focused(); }));
  EXPECT_EQ(box->Text(), u"臺北市");

  TControl* b = box->Button();
  clickAt(b, TPoint{b->Width() / 2, b->Height() / 2});
  ASSERT_TRUE(pumpUntil([&] { return open(); })) << "the button opens the list";
  EXPECT_TRUE(box->Focused()) << "the press took the focus into the edit";
  TqxPopupListbox* list = box->Listbox();
  EXPECT_EQ(GetParent(list->Handle()), HWND{}) << "a window of its own on the desktop";
  RECT lr{}, cr{};
  GetWindowRect(list->Handle(), &lr);
  GetWindowRect(box->Handle(), &cr);
  EXPECT_GE(lr.Top, cr.Bottom - 1) << "below the combo";
  EXPECT_EQ(list->ItemIndex(), 0) << "the shown city selected";
  EXPECT_TRUE(showsText(list, 200)) << "the X server shows the list's names";
  shoot(form, "qx-combo-open-gtk");

  const TRect item = list->ItemRect(5);
  clickAt(list, TPoint{(item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2});
  ASSERT_TRUE(pumpUntil([&] { return !open(); })) << "the clicked item closes the list";
  EXPECT_EQ(box->Text(), u"高雄市");
  EXPECT_EQ(box->Value(), u"KHH");
  other->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return other->Focused(); }));
  EXPECT_EQ(customers->FieldByName(u"CITY")->AsString(), u"KHH") << "the code written on leaving";
  EXPECT_EQ(box->Text(), u"高雄市");
  form->Free();
}

// The list's rows of Chinese names as the X server shows them: every row
// as high as the names' line in the list's font, the first name's top
// below the list's top edge, the names of neighbouring rows apart (one band
// of ink each), the last row whole above the bottom edge. Nothing is
// selected, so that every row is dark text on the list's white.
TEST_F(QxComboBoxGtkTest, TheListShowsEveryRowOfChineseNamesWholeAndApart) {
  ASSERT_TRUE(x.Open());
  TForm* form = makeForm();
  customers->Edit();
  customers->FieldByName(u"CITY")->SetAsString(u"");
  customers->Post();
  showAndWait(form);
  TControl* b = box->Button();
  clickAt(b, TPoint{b->Width() / 2, b->Height() / 2});
  ASSERT_TRUE(pumpUntil([&] { return open(); }));
  TqxPopupListbox* list = box->Listbox();
  ASSERT_EQ(list->ItemIndex(), -1);
  EXPECT_TRUE(showsText(list, 200));
  shoot(form, "qx-combo-chinese-rows-gtk");

  const Integer row = static_cast<Integer>(SendMessageW(list->Handle(), LB_GETITEMHEIGHT, 0, 0));
  HDC dc = GetDC(list->Handle());
  HGDIOBJ old = SelectObject(dc, list->Font()->Handle());
  const Integer line = GetTextLineHeightW(dc, u"臺北市", 3);
  SelectObject(dc, old);
  ReleaseDC(list->Handle(), dc);
  EXPECT_GE(row, line) << "a row as high as the names' line";

  const TPoint origin = list->ClientToScreen(TPoint{0, 0});
  const Integer w = list->ClientWidth() - GetSystemMetrics(SM_CXVSCROLL), h = list->ClientHeight();
  const auto bands = gtktest::InkRows(x.Pixels(origin.X, origin.Y, w, h), w, h);
  const Integer rows = std::min<Integer>(box->DropDownCount(), list->Items()->Count());
  EXPECT_EQ(static_cast<Integer>(bands.size()), rows) << "one band of ink a row, apart from the next";
  ASSERT_FALSE(bands.empty());
  EXPECT_GT(bands.front().first, 0) << "the first name's top below the list's edge";
  EXPECT_LT(bands.back().second, h - 1) << "the last row whole";
  box->SetDroppedDown(false);
  form->Free();
}

}  // namespace
