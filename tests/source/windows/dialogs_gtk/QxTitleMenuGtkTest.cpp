// The grid's title menu and its prompts on a real X server (Xvfb under
// ctest), in the Taiwan locale: a click on a column title's drop-down image
// opens the menu, a click on "Date Filters" its submenu, and a number
// prompt takes digits typed on the server's keyboard. With
// FERROWICK_SHOT_DIR set, the server's pictures of the open menu with its
// date submenu and of both prompts are saved there.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdlib>

#include "QxEditsGtkFixture.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/db/DBClient.h"
#include "platform/ui/MenuApi.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/dialogs/qxgridfilter.h"
#include "source/windows/dialogs/qxinputstring.h"
#include "source/windows/dialogs/qxinputstring2.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/foundation/qxdbedit.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "tests/source/windows/dialogs/QxMenuPositions.h"
#include "tests/support_gtk/TimedSteps.h"

namespace {

// Each test builds a grid whose title menu is on. The grid's TqxFormGridFilterTypes component is
// kept in menu, and the prompts are looked up among that component's own components.
class QxTitleMenuGtkTest : public QxEditsGtkFixture {
 protected:
  void SetUp() override {
    QxEditsGtkFixture::SetUp();
    if (IsSkipped()) return;
    // Reset before each test, so a format changed elsewhere cannot change how values such as
    // 2012/10/1 are read or shown.
    FormatSettings() = TFormatSettings();  // the Taiwan defaults
  }

  // A form with a grid over NAME, QTY and OPENED records, the title menu on.
  void makeGrid() {
    form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(80, 60, 520, 260);
    form->SetCaption(u"客戶");
    cds = new TClientDataSet(form);
    cds->FieldDefs()->Add(u"NAME", TFieldType::ftString, 20);
    cds->FieldDefs()->Add(u"QTY", TFieldType::ftInteger, 0);
    cds->FieldDefs()->Add(u"OPENED", TFieldType::ftDate, 0);
    cds->CreateDataSet();
    // Five records: NAME 客戶1 to 客戶5, QTY 1 to 5, and OPENED on the 1st to the 5th of October 2012,
    // all within one month.
    for (Integer i = 1; i <= 5; ++i)
      cds->AppendRecord({Variant(u"客戶" + IntToStr(i)), Variant(i), Variant(EncodeDate(2012, 10, i))});
    // Appending leaves the cursor on the last record; First moves it back to the first.
    cds->First();
    cds->FieldByName(u"NAME")->SetDisplayLabel(u"客戶名稱");
    cds->FieldByName(u"QTY")->SetDisplayLabel(u"數量");
    cds->FieldByName(u"OPENED")->SetDisplayLabel(u"開戶日");
    auto* source = new TDataSource(form);
    source->SetDataSet(cds);
    grid = new TqxDBGrid(form);
    grid->SetParent(form);
    grid->SetBounds(8, 8, 500, 240);
    grid->SetDataSource(source);
    auto* attributes = DynCast<TqxTitleMenuAttributes>(grid->TitleMenuAttributesObject());
    attributes->SetMenuEnabled(true);
    attributes->SetOptions(attributes->Options() + TqxSortFilterOption::sfoGrouping);
    // The loop keeps the last matching component and stays null if none exists. The first test
    // asserts that one is found.
    for (Integer i = 0; i < grid->ComponentCount(); ++i)
      if (auto* f = DynCast<TqxFormGridFilterTypes>(grid->Components(i))) menu = f;
    showAndWait(form);
  }
  // The screen rectangle of a shown item (Pos among the shown items of its
  // menu), empty while the menu is not up.
  static RECT itemRect(HMENU Menu, UINT Pos) {
    RECT r{};
    // r starts zeroed, so when the item has no screen rectangle the caller gets an empty one.
    GetMenuItemRect(0, Menu, Pos, &r);
    return r;
  }
  // A zeroed rectangle gives 0 > 0, which is false, so a menu counts as up only when its first
  // item has width.
  static bool up(const RECT& r) { return r.Right > r.Left; }
  void saveArea(const std::vector<TRect>& Parts, const char* Name) {
    // The picture is the bounding box of every part, for example the form's client area together
    // with both menu windows.
    if (std::getenv("FERROWICK_SHOT_DIR")) saveScreenArea(Bounding(Parts), Name);
  }
  // The prompt of class T the title menu's form holds while it is open.
  template <class T>
  T* prompt() {
    // A null menu gives null at once; otherwise the first component of type T wins.
    for (Integer i = 0; menu && i < menu->ComponentCount(); ++i)
      if (auto* f = DynCast<T>(menu->Components(i))) return f;
    return nullptr;
  }

  TForm* form = nullptr;
  TClientDataSet* cds = nullptr;
  TqxDBGrid* grid = nullptr;
  TqxFormGridFilterTypes* menu = nullptr;
};

TEST_F(QxTitleMenuGtkTest, TheTitleImageOpensTheMenuAndDateFiltersItsSubmenu) {
  makeGrid();
  ASSERT_NE(menu, nullptr);
  // A range filter on OPENED covering the whole of October 2012. The test later expects ThisMonth1
  // to be checked when the date submenu shows.
  TqxFieldInfo* p = menu->FilterDialog()->AddFieldInfo();
  p->FieldName = u"OPENED";
  p->MatchType = TqxFilterMatchType::fdMatchRange;
  p->MinValue = u"2012/10/1";
  p->MaxValue = u"2012/10/31";
  p->Tag = 118;
  // Grid column 0 is the indicator, so NAME is column 1, QTY column 2 and OPENED column 3.
  const TRect image = grid->GetTitleImageRect(2 + 1);  // OPENED, after the indicator
  ASSERT_GT(image.Width(), 0);
  bool submenu = false;
  gtktest::TTimedSteps steps(20, 10000);
  // Clicks at the centre of the drop-down image, in grid client coordinates.
  steps.Then([&] { clickAt(grid, {(image.Left + image.Right) / 2, (image.Top + image.Bottom) / 2}); });
  steps.Until([&] { return up(itemRect(menu->PopupFilterMenu()->Handle(), 0)); });
  steps.Then([&] {
    // GetMenuItemRect counts only shown items. ShownPosition turns DateFilters1 into its index
    // among them, because items such as NumberFilters1 are hidden on a date column.
    const RECT r = itemRect(menu->PopupFilterMenu()->Handle(), ShownPosition(menu->MenuItems()->DateFilters1));
    x.MoveTo((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    x.Click();
  });
  steps.Until([&] { return up(itemRect(menu->MenuItems()->DateFilters1->Handle(), 0)); });
  // Waits 300 ms with a condition that never holds, so the submenu has finished drawing before the
  // picture is taken.
  steps.Then([&] { pumpWithin([] { return false; }, 300); });
  steps.Then([&] {
    submenu = true;
    RECT client{};
    GetClientRect(form->Handle(), &client);
    POINT at{0, 0};
    ClientToScreen(form->Handle(), &at);
    OffsetRect(&client, at.X, at.Y);
    std::vector<TRect> parts{TRect{client.Left, client.Top, client.Right, client.Bottom}};
    // For each of the two menus, the window under its first item's centre is taken as that menu's
    // window, and its rectangle joins the picture.
    for (HMENU m : {menu->PopupFilterMenu()->Handle(), menu->MenuItems()->DateFilters1->Handle()}) {
      const RECT r = itemRect(m, 0);
      RECT w{};
      GetWindowRect(WindowFromPoint({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}), &w);
      parts.push_back(TRect{w.Left, w.Top, w.Right, w.Bottom});
    }
    saveArea(parts, "qx-title-menu-dates-gtk");
  });
  // The first Escape closes the submenu and the second closes the menu.
  steps.Finally([&] {
    x.Key(XK_Escape);
    x.Key(XK_Escape);
  });
  steps.Start();
  pumpUntil([&] { return steps.Over(); });
  EXPECT_TRUE(steps.Done());
  EXPECT_TRUE(submenu) << "the date submenu opened";
  EXPECT_TRUE(menu->MenuItems()->DateFilters1->Visible());
  EXPECT_TRUE(menu->MenuItems()->ThisMonth1->Checked());
  EXPECT_FALSE(menu->MenuItems()->NumberFilters1->Visible());
  form->Free();
}

TEST_F(QxTitleMenuGtkTest, ThePromptsTakeTypedDigitsAndShowTheirDatePickers) {
  makeGrid();
  String value;
  gtktest::TTimedSteps steps(20, 10000);
  // The value prompt exists only while qxInputFilterValue below runs its modal form. The steps are
  // started first, so they run from inside that call.
  steps.Until([&] { return prompt<TqxInputStringForm>() && prompt<TqxInputStringForm>()->Visible(); });
  steps.Then([&] { pumpWithin([] { return false; }, 300); });
  steps.Then([&] {
    auto* f = prompt<TqxInputStringForm>();
    shoot(f, "qx-filter-prompt-value-gtk");
    x.Key(XK_1);
    x.Key(XK_2);
  });
  // Waits until both digits, typed on the server's keyboard, have reached the prompt's edit.
  steps.Until([&] { return prompt<TqxInputStringForm>()->filtervalue->Text() == u"12"; });
  steps.Then([&] { x.Key(XK_Return); });
  steps.Start();
  // Blocks until the prompt closes. The Return sent by the steps accepts it, so ok is true and
  // value is 12.
  const bool ok = qxInputFilterValue(menu, cds->FieldByName(u"QTY"), u"greater than", value);
  pumpUntil([&] { return steps.Over(); });
  EXPECT_TRUE(steps.Done());
  EXPECT_TRUE(ok);
  EXPECT_EQ(value, u"12");

  // low prefills the range prompt, and its date picker is expected to show that date.
  String low = u"2012/10/1", high = u"2012/10/31";
  gtktest::TTimedSteps range(20, 10000);
  range.Until([&] { return prompt<TqxInputTwoStringForm>() && prompt<TqxInputTwoStringForm>()->Visible(); });
  range.Then([&] { pumpWithin([] { return false; }, 300); });
  range.Then([&] {
    auto* f = prompt<TqxInputTwoStringForm>();
    EXPECT_TRUE(f->FilterDateEdit->Visible());
    EXPECT_EQ(f->FilterDateEdit->DateTime(), EncodeDate(2012, 10, 1));
    shoot(f, "qx-filter-prompt-range-gtk");
  });
  range.Finally([&] { x.Key(XK_Escape); });
  range.Start();
  // The Escape in Finally cancels the prompt, so qxInputFilterRange returns false.
  EXPECT_FALSE(
      qxInputFilterRange(menu, cds->FieldByName(u"OPENED"), u"開戶日 between", u"Smallest", u"Largest", low, high));
  pumpUntil([&] { return range.Over(); });
  EXPECT_TRUE(range.Done());
  form->Free();
}

}  // namespace
