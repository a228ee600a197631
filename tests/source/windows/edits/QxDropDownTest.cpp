// The date/time picker's drop-down calendar: opening and refusing, the
// value following the calendar, accepting and cancelling, the mouse hook,
// placement against the work area, the settings copied at each opening, the
// deferred destruction and the kept calendar's limits.
#include "platform/ui/StdCtrls.h"
#include "source/windows/edits/qxcalendaroptions.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/edits/qxpopupcalendar.h"
#include "tests/source/windows/edits/QxMonthCalendarTestSupport.h"

namespace {

// Each test gets a form with a one-record data set (ID, a date D of 2024-03-10 and a time T of
// 08:15) on the fixture's data source, plus a plain edit placed away from the pickers that takes
// the focus or a click meant to close a calendar.
class QxDropDown : public QxMonthCalendarFixture {
 protected:
  void SetUp() override {
    QxMonthCalendarFixture::SetUp();
    cds = qxtest::MakeDataSet(
        form, {{u"ID", TFieldType::ftInteger}, {u"D", TFieldType::ftDate}, {u"T", TFieldType::ftTime}},
        {{Variant(1), Variant(TDateTime(day(2024, 3, 10))), Variant(TDateTime(EncodeTime(8, 15, 0, 0)))}});
    cds->FieldByName(u"D")->SetDisplayLabel(u"日期");
    source->SetDataSet(cds);
    // At (480, 360) it lies clear of every picker the tests make, so a click on it never lands in
    // a picker or its calendar.
    other = new TEdit(form);
    other->SetBounds(480, 360, 100, 22);
    other->SetParent(form);
  }

  // A picker at (L, T) on the form, bound to Field when one is named.
  TqxDBDateTimePicker* picker(const String& Field = u"D", Integer L = 10, Integer T = 10) {
    auto* p = new TqxDBDateTimePicker(form);
    p->SetBounds(L, T, 150, 22);
    p->SetParent(form);
    // An empty Field leaves the picker unbound, which the empty-picker test and the
    // unresolved-binding case rely on.
    if (!Field.empty()) {
      p->SetDataSource(source);
      p->SetDataField(Field);
    }
    // Shown, focused and pumped before returning, so the keys a test sends next reach this picker.
    show(form);
    p->SetFocus();
    pump();
    return p;
  }
  // True only when a calendar exists and is visible; Calendar() is null before the first drop-down
  // and again after the deferred destruction.
  static bool down(TqxDBDateTimePicker* P) { return P->Calendar() && P->Calendar()->Visible(); }
  // Window rectangles are in screen coordinates, so the picker and its calendar, whose window sits
  // on the desktop, can be compared directly.
  static RECT windowRect(TWinControl* C) {
    RECT r{};
    GetWindowRect(C->Handle(), &r);
    return r;
  }

  TClientDataSet* cds = nullptr;
  TEdit* other = nullptr;
};

// Each case makes its own picker and deletes it at the end, so every case starts with no calendar.
TEST_F(QxDropDown, F4AltDownAndTheButtonOpenTheCalendarOnTheValueAsAPopupThatLeavesTheFocus) {
  struct Case {
    const char* how;
    std::function<void(TqxDBDateTimePicker*)> open;
  };
  const Case cases[] = {
      {"F4", [&](TqxDBDateTimePicker*) { key(VK_F4); }},
      {"Alt+Down", [&](TqxDBDateTimePicker*) { key(VK_DOWN, {TShiftStateItem::ssAlt}); }},
      {"the button", [&](TqxDBDateTimePicker* p) { click(p->Button()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    auto* p = picker();
    int dropped = 0;
    // A local TObject subclass lets a member function be bound to TNotifyEvent; N points at the
    // test's counter.
    struct TCount : TObject {
      int* N;
      void Hit(TObject*) { ++*N; }
    } counter;
    counter.N = &dropped;
    p->OnDropDown = TNotifyEvent(&counter, &TCount::Hit);
    c.open(p);
    pump();
    ASSERT_TRUE(down(p));
    // Exactly one OnDropDown per opening.
    EXPECT_EQ(dropped, 1);
    TqxPopupCalendar* cal = p->Calendar();
    EXPECT_EQ(cal->Parent(), p);
    EXPECT_EQ(GetParent(cal->Handle()), 0u) << "its window is on the desktop";
    // Once the topmost bit is masked off, the extended style must be the tool-window flag alone,
    // so the topmost flag may be present or absent.
    EXPECT_EQ(GetWindowLongW(cal->Handle(), GWL_EXSTYLE) & ~WS_EX_TOPMOST, static_cast<LONG>(WS_EX_TOOLWINDOW));
    EXPECT_TRUE(GetWindowLongW(cal->Handle(), GWL_STYLE) & WS_BORDER);
    // The keyboard focus stays in the picker and the form stays active, so keys such as Right,
    // Enter and Esc still go through the picker while the calendar is up.
    EXPECT_EQ(GetFocus(), p->Handle());
    EXPECT_EQ(GetActiveWindow(), form->Handle());
    EXPECT_EQ(text(cal->Date()), "2024-03-10");
    EXPECT_EQ(windowSelection(cal), "2024-03-10");
    EXPECT_NE(qxedits::CalendarMouseHook, HHOOK(0));
    // The same key (or button) closes it again, accepting.
    c.open(p);
    pump();
    EXPECT_FALSE(down(p));
    EXPECT_EQ(qxedits::CalendarMouseHook, HHOOK(0)) << "the hook goes at every close-up";
    delete p;
  }
}

// Both F4 and the button are tried on the time picker, and neither makes a calendar.
TEST_F(QxDropDown, TimePickersUnresolvedBindingsAndUnmodifiablePickersDoNotDropDown) {
  auto* timePicker = picker(u"T");
  key(VK_F4);
  click(timePicker->Button());
  EXPECT_EQ(timePicker->Calendar(), nullptr) << "a time picker";

  // Made unbound, so SetDataField alone leaves a field name with no data source.
  auto* unresolved = picker(String(), 10, 40);
  unresolved->SetDataField(u"NOSUCH");
  unresolved->SetFocus();
  key(VK_F4);
  EXPECT_EQ(unresolved->Calendar(), nullptr) << "a data field without a data source";

  auto* locked = picker(u"D", 10, 70);
  // The data set turns read-only after the picker is focused; F4 must then refuse to drop down.
  cds->SetReadOnly(true);
  key(VK_F4);
  EXPECT_EQ(locked->Calendar(), nullptr);
  EXPECT_TRUE(static_cast<TCustomEdit*>(locked)->ReadOnly()) << "the edit becomes read-only";
}

TEST_F(QxDropDown, TheValueFollowsTheCalendarAndEnterADayOrLeavingAccept) {
  struct Case {
    const char* how;
    std::function<void(TqxDBDateTimePicker*)> close;
    const char* want;
  };
  const Case cases[] = {
      {"Enter after Right",
       [&](TqxDBDateTimePicker*) {
         key(VK_RIGHT);
         key(VK_RETURN);
       },
       "2024-03-11"},
      {"a day clicked", [&](TqxDBDateTimePicker* p) { clickAt(p->Calendar(), dayAt(p->Calendar(), 2024, 3, 21)); },
       "2024-03-21"},
      {"Down, then the focus taken",
       [&](TqxDBDateTimePicker*) {
         key(VK_DOWN);
         other->SetFocus();
       },
       "2024-03-17"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // The record is reset to 2024-03-10 before each case, so every close starts from the same
    // date: Right gives the 11th and Down a week later, the 17th.
    cds->Edit();
    cds->FieldByName(u"D")->SetAsDateTime(day(2024, 3, 10));
    cds->Post();
    auto* p = picker();
    key(VK_F4);
    ASSERT_TRUE(down(p));
    c.close(p);
    pump();
    EXPECT_FALSE(down(p));
    EXPECT_EQ(text(p->DateTime()), c.want);
    // The focus case has already left; the others leave here so that the picker writes the field.
    if (p->Focused()) other->SetFocus();
    pump();
    EXPECT_EQ(text(cds->FieldByName(u"D")->AsDateTime()), c.want) << "written when leaving";
    delete p;
  }
}

TEST_F(QxDropDown, EscRestoresTheValueFromBeforeTheDropDownWithoutResettingTheField) {
  auto* p = picker();
  key(VK_F4);
  // Two Rights from 2024-03-10 give 2024-03-12, and the picker's value moves with the calendar.
  key(VK_RIGHT);
  key(VK_RIGHT);
  EXPECT_EQ(text(p->DateTime()), "2024-03-12") << "the value followed the calendar";
  key(VK_ESCAPE);
  EXPECT_FALSE(down(p));
  EXPECT_EQ(text(p->DateTime()), "2024-03-10");
  EXPECT_TRUE(p->Focused());
  // The record is still in dsEdit from the moves, because the Esc is used up by closing the
  // calendar.
  EXPECT_EQ(cds->State(), TDataSetState::dsEdit) << "the same Esc does not also cancel the record";
}

TEST_F(QxDropDown, AClickElsewhereClosesButClicksInThePickerOrWhileAMenuIsUpDoNot) {
  auto* p = picker();
  key(VK_F4);
  // (20, 10) is in the picker's client area, left of the button.
  clickAt(p, {20, 10});
  pump();
  EXPECT_TRUE(down(p)) << "a click into the picker's own edit";
  clickAt(p->Calendar(), partAt(p->Calendar(), MCHT_TITLEBTNNEXT));
  pump();
  EXPECT_TRUE(down(p)) << "navigation inside the calendar";
  // While the month menu is up, a click outside only closes the menu.
  whenIdle({[&] {
    EXPECT_TRUE(p->Calendar()->IsPopupYearMonthShowing());
    click(other);
  }});
  clickAt(p->Calendar(), partAt(p->Calendar(), MCHT_TITLEMONTH));
  pump();
  EXPECT_TRUE(down(p)) << "the click that closed the menu";
  // Noted after the next-month click, so the accepted value can be checked against what the
  // calendar showed.
  const TDateTime shown = p->Calendar()->Date();
  click(other);
  pump();
  EXPECT_FALSE(down(p)) << "a click on another control";
  EXPECT_EQ(text(p->DateTime()), text(shown)) << "accepted the calendar's date";
}

TEST_F(QxDropDown, TheCalendarGoesBelowOrAboveAndLeftRightOrCentreOfThePicker) {
  TRect work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  // B is the drop button's width as the placement uses it: the vertical scroll bar's width, but at
  // least 15.
  const Integer B = std::max(GetSystemMetrics(SM_CXVSCROLL), 15);
  struct Case {
    const char* what;
    Integer formTop;
    TqxDTCalAlignment align;
    bool above;
  };
  const Case cases[] = {
      {"left, below", 50, TqxDTCalAlignment::qxdtaLeft, false},
      {"right, below", 50, TqxDTCalAlignment::qxdtaRight, false},
      {"centre, below", 50, TqxDTCalAlignment::qxdtaCenter, false},
      {"left, above at the work area's bottom", work.Bottom - 120, TqxDTCalAlignment::qxdtaLeft, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form->SetTop(c.formTop);
    form->SetLeft(300);
    auto* p = picker(u"D", 200, 10);
    p->CalendarAttributes()->SetAlignment(c.align);
    key(VK_F4);
    ASSERT_TRUE(down(p));
    const RECT e = windowRect(p), cal = windowRect(p->Calendar());
    const Integer W = e.Right - e.Left, C = cal.Right - cal.Left, H = cal.Bottom - cal.Top;
    // Below, the calendar's top overlaps the picker's bottom edge by one pixel; above, its bottom
    // meets the picker's top.
    if (c.above) EXPECT_EQ(cal.Top, e.Top - H);
    else EXPECT_EQ(cal.Top, e.Bottom - 1);
    Integer x = e.Left;
    // With the picker 150 wide, B of 17 and a calendar 200 wide, right alignment gives e.Left +
    // 150 - 17 - 200 - 1 = e.Left - 68, and centring gives e.Left + (150 - 200 - 17 - 1) / 2 =
    // e.Left - 34.
    if (c.align == TqxDTCalAlignment::qxdtaRight) x = e.Left + W - B - C - 1;
    if (c.align == TqxDTCalAlignment::qxdtaCenter) x = e.Left + (W - C - B - 1) / 2;
    // Every alignment is shifted one pixel right of x.
    EXPECT_EQ(cal.Left, x + 1);
    key(VK_ESCAPE);
    delete p;
  }
}

TEST_F(QxDropDown, SettingsAreTakenAtTheNextDropDownAndTheCalendarIsMadeAgainAfterLeaving) {
  auto* p = picker();
  key(VK_F4);
  TqxPopupCalendar* first = p->Calendar();
  // The first opening's width is the calendar's minimum, used as the reference below.
  const Integer minimumWidth = windowRect(first).Right - windowRect(first).Left;
  p->CalendarAttributes()->SetWidth(minimumWidth + 200);
  p->CalendarAttributes()->Colors()->SetTitleBackColor(clRed);
  // Settings are copied only when the calendar opens.
  EXPECT_NE(first->CalColors()->TitleBackColor(), clRed) << "nothing reaches an open calendar";
  // The first F4 closes and the second reopens, taking the new width and colour into the same
  // calendar object.
  key(VK_F4);
  key(VK_F4);
  EXPECT_EQ(p->Calendar(), first) << "kept while the picker has the focus";
  EXPECT_EQ(windowRect(first).Right - windowRect(first).Left, minimumWidth + 200);
  EXPECT_EQ(first->CalColors()->TitleBackColor(), clRed);
  key(VK_F4);
  // The spy is attached before Tab, so the message posted on leaving is caught.
  MessageSpy spy(p);
  key(VK_TAB);
  pump();
  // Leaving posts a destroy message rather than freeing the calendar at once; the pump lets it
  // arrive.
  EXPECT_FALSE(spy.Only({qxedits::DestroyCalendarMessage()}).empty());
  EXPECT_EQ(p->Calendar(), nullptr) << "freed once the posted message arrives";
  p->CalendarAttributes()->SetWidth(10);  // below one month: the minimum wins
  p->SetFocus();
  key(VK_F4);
  ASSERT_TRUE(down(p));
  // A requested width below the minimum is raised back to minimumWidth.
  EXPECT_EQ(windowRect(p->Calendar()).Right - windowRect(p->Calendar()).Left, minimumWidth);
}

TEST_F(QxDropDown, AnEmptyPickerOpensOnTheLimitNearestTodayAndAKeptCalendarTakesNewLimits) {
  auto* p = picker(String());
  p->SetMinDate(day(2024, 6, 1));
  key(VK_F4);
  ASSERT_TRUE(down(p));
  EXPECT_EQ(text(p->DateTime()), "2024-06-01") << "MinDate in the future";
  key(VK_ESCAPE);
  // The kept calendar moves to a range wholly above its earlier one, then
  // wholly below, without ever holding a minimum above its maximum.
  struct Case {
    TDateTime min, max;
    TDateTime value;
  };
  const Case cases[] = {
      {day(2024, 6, 1), day(2024, 6, 30), day(2024, 6, 15)},
      {day(2030, 1, 1), day(2030, 12, 31), day(2030, 5, 5)},
      {day(2001, 1, 1), day(2001, 2, 1), day(2001, 1, 20)},
  };
  for (const auto& c : cases) {
    // Clearing both limits first means that setting the maximum and then the minimum never meets
    // the previous range's opposite limit, whether the range moves up to 2030 or down to 2001.
    p->SetMinDate(0);
    p->SetMaxDate(0);
    p->SetMaxDate(c.max);
    p->SetMinDate(c.min);
    p->SetDateTime(c.value);
    key(VK_F4);
    ASSERT_TRUE(down(p)) << text(c.min);
    // The kept calendar takes the picker's current limits and value at each opening.
    EXPECT_EQ(text(p->Calendar()->MinDate()), text(c.min));
    EXPECT_EQ(text(p->Calendar()->MaxDate()), text(c.max));
    EXPECT_EQ(text(p->Calendar()->Date()), text(c.value));
    key(VK_ESCAPE);
  }
}

}  // namespace
