// The date/time picker on a real X server (Xvfb under ctest), in the Taiwan
// locale: F4 drops its calendar down as a popup over the form, a day
// clicked with the server's pointer closes it and sets the value, and a
// press on the calendar's year opens the year menu. With FERROWICK_SHOT_DIR
// set the server's pictures of the open calendar, the year menu and the
// picker unfocused and focused are saved there.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "QxEditsGtkFixture.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/PlatformTexts.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/edits/qxpopupcalendar.h"
#include "tests/platform/ui/MonthCalTestControl.h"
#include "tests/support_gtk/TimedSteps.h"

namespace {

class QxPickerGtkTest : public QxEditsGtkFixture {
 protected:
  void SetUp() override {
    QxEditsGtkFixture::SetUp();
    if (IsSkipped()) return;
    FormatSettings() = TFormatSettings();  // the Taiwan defaults
    SelectPlatformLanguage(TPlatformLanguage::TraditionalChinese);
  }
  void TearDown() override {
    SelectPlatformLanguage(TPlatformLanguage::English);
    QxEditsGtkFixture::TearDown();
  }

  // A form with a picker bound to a date field and a plain edit.
  TForm* makeForm() {
    auto* form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, 100, 360, 320);
    form->SetCaption(u"日期");
    auto* cds = new TClientDataSet(form);
    cds->FieldDefs()->Add(u"交貨日", TFieldType::ftDate, 0);
    cds->CreateDataSet();
    cds->Append();
    cds->FieldByName(u"交貨日")->SetAsDateTime(EncodeDate(2024, 3, 10));
    cds->Post();
    auto* source = new TDataSource(form);
    source->SetDataSet(cds);
    picker = new TqxDBDateTimePicker(form);
    picker->SetBounds(10, 10, 160, 24);
    picker->SetParent(form);
    picker->SetDataSource(source);
    picker->SetDataField(u"交貨日");
    other = new TEdit(form);
    other->SetBounds(10, 260, 100, 24);
    other->SetParent(form);
    field = cds->FieldByName(u"交貨日");
    return form;
  }
  static TPoint screenPoint(HWND Wnd, POINT P) {
    ClientToScreen(Wnd, &P);
    return P;
  }
  bool down() const { return picker->Calendar() && picker->Calendar()->Visible(); }

  TLocaleGuard locale;
  TqxDBDateTimePicker* picker = nullptr;
  TEdit* other = nullptr;
  TField* field = nullptr;
};

TEST_F(QxPickerGtkTest, F4DropsTheCalendarOverTheFormAndADayClickedClosesItAndSetsTheValue) {
  ASSERT_TRUE(x.Open());
  TForm* form = makeForm();
  showAndWait(form);
  other->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return other->Focused(); }));
  shoot(form, "qx-picker-unfocused-gtk");
  picker->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return picker->Focused(); }));
  shoot(form, "qx-picker-focused-gtk");

  x.Key(XK_F4);
  ASSERT_TRUE(pumpUntil([&] { return down(); })) << "F4 drops the calendar down";
  HWND cal = picker->Calendar()->Handle();
  RECT r{}, pr{};
  GetWindowRect(cal, &r);
  GetWindowRect(picker->Handle(), &pr);
  EXPECT_EQ(GetParent(cal), HWND{}) << "a window of its own on the desktop";
  EXPECT_GE(r.Top, pr.Bottom - 1) << "below the picker";
  shoot(form, "qx-picker-calendar-gtk");

  // The year menu opened by a press on the title's year, pictured while it
  // is up (it runs a loop of its own, so the steps run from GLib's), then
  // closed by Escape; the calendar stays down.
  const TRect year = monthcaltest::RegionOf(cal, MCHT_TITLEYEAR);
  ASSERT_GT(year.Width(), 0);
  const TPoint yearAt = screenPoint(cal, {(year.Left + year.Right) / 2, (year.Top + year.Bottom) / 2});
  auto* popup = static_cast<TqxMonthCalendar*>(picker->Calendar());
  RECT item{};
  gtktest::TTimedSteps steps(20, 8000);
  steps.Then([&] {
    x.MoveTo(yearAt.X, yearAt.Y);
    x.Click();
  });
  steps.Until([&] { return popup->YearPopupMenu() && GetMenuItemRect(0, popup->YearPopupMenu()->Handle(), 0, &item); });
  steps.Then([&] {
    RECT menu{};
    GetWindowRect(WindowFromPoint({(item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2}), &menu);
    saveScreenArea(menu, "qx-picker-yearmenu-gtk");
  });
  steps.Finally([&] { x.Key(XK_Escape); });
  steps.Start();
  pumpUntil([&] { return steps.Over(); });
  EXPECT_TRUE(steps.Done()) << "the year menu opened";
  pumpWithin([] { return false; }, 200);
  ASSERT_TRUE(down()) << "the calendar stays down when its menu closes";

  const TPoint day = screenPoint(cal, monthcaltest::Centre(monthcaltest::CellOf(cal, monthcaltest::Day(2024, 3, 21))));
  x.MoveTo(day.X, day.Y);
  x.Click();
  EXPECT_TRUE(pumpUntil([&] { return !down(); })) << "a day clicked closes the calendar";
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd", picker->DateTime()), u"2024-03-21");
  other->SetFocus();
  pumpUntil([&] { return other->Focused(); });
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd", field->AsDateTime()), u"2024-03-21");
  form->Free();
}

}  // namespace
