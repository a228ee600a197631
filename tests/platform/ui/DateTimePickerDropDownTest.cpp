// The date-time picker's drop-down calendar through the real input path:
// opening by F4, Alt+Down, a sent F4 and the button; DTN_DROPDOWN before
// the calendar shows (a handler restyling and resizing it); choosing a day
// keeps the time; Escape, an outside click and the calendar hidden from
// outside cancel; the capture the open calendar holds and gives back.
#include "DateTimePickerFixture.h"
#include "MonthCalTestControl.h"

namespace {

using Log = std::vector<std::string>;

// Adds helpers over the fixture for driving the open calendar by screen points. The fixture's
// events_ log records "dropdown", "change" and "closeup" in order, so the tests can check what
// fired.
class DateTimePickerDropDownTest : public DateTimePickerFixture {
 protected:
  TDateTimePicker* makeDate() {
    // The value is set before the window is made. A non-zero time of day (14:45:30) lets the tests
    // see that taking a day leaves the time alone.
    return make([](TDateTimePicker* p) { p->SetDateTime(EncodeDate(2024, 3, 15) + EncodeTime(14, 45, 30, 0)); });
  }
  // The screen point of a day's cell in the open calendar.
  static TPoint dayOnScreen(HWND Cal, Word Y, Word M, Word D) {
    // The cell's centre is in the calendar's client coordinates; it is turned into screen
    // coordinates because screenDown and screenUp take screen points.
    TPoint at = monthcaltest::Centre(monthcaltest::CellOf(Cal, monthcaltest::Day(Y, M, D)));
    POINT pt{at.X, at.Y};
    ClientToScreen(Cal, &pt);
    return {pt.X, pt.Y};
  }
  // A press and a release at the same screen point, so that one whole click reaches the calendar.
  void clickScreen(TPoint At) {
    screenDown(At);
    screenUp(At);
  }
};

TEST_F(DateTimePickerDropDownTest, EachWayOfOpeningShowsTheCalendarUnderThePickerHoldingTheMouse) {
  struct Way {
    const char* Name;
    std::function<void(DateTimePickerDropDownTest*, TDateTimePicker*)> Open;
  } ways[] = {
      {"F4", [](auto* t, auto*) { t->key(VK_F4); }},
      {"Alt+Down", [](auto* t, auto*) { t->key(VK_DOWN, {TShiftStateItem::ssAlt}); }},
      {"sent F4", [](auto*, auto* p) { SendMessageW(p->Handle(), WM_KEYDOWN, VK_F4, 0); }},
      {"button", [](auto* t, auto* p) { t->clickAt(p, {p->ClientWidth() - 4, p->ClientHeight() / 2}); }},
  };
  // Each way builds its own form and picker, and frees the form at the end of the pass. Every pass
  // therefore starts from 15 March with an empty log.
  for (const Way& w : ways) {
    SCOPED_TRACE(w.Name);
    TDateTimePicker* p = makeDate();
    w.Open(this, p);
    const HWND cal = p->CalendarHandle();
    ASSERT_NE(cal, 0u);
    // The window message and the property must name the same calendar.
    EXPECT_EQ(static_cast<HWND>(SendMessageW(p->Handle(), DTM_GETMONTHCAL, 0, 0)), cal);
    EXPECT_TRUE(IsWindowVisible(cal));
    // The open calendar holds the capture while the keyboard focus stays on the picker.
    EXPECT_EQ(GetCapture(), cal);
    EXPECT_EQ(GetFocus(), p->Handle());  // never activated: the focus stays
    RECT pr{}, cr{};
    GetWindowRect(p->Handle(), &pr);
    GetWindowRect(cal, &cr);
    // The calendar sits directly under the picker, with their left edges lined up.
    EXPECT_EQ(cr.Top, pr.Bottom);
    EXPECT_EQ(cr.Left, pr.Left);
    SYSTEMTIME sel{};
    SendMessageW(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&sel));
    // The calendar opens with the picker's day selected.
    EXPECT_EQ(monthcaltest::Text(sel), "2024-03-15");
    EXPECT_EQ(events_.Log, Log({"dropdown"}));
    // Escape cancels: the calendar is destroyed, the capture is given back and only "closeup"
    // follows.
    key(VK_ESCAPE);
    EXPECT_EQ(p->CalendarHandle(), 0u);
    EXPECT_FALSE(IsWindow(cal));
    EXPECT_NE(GetCapture(), cal);
    EXPECT_EQ(events_.Log, Log({"dropdown", "closeup"}));
    EXPECT_EQ(stamp(p->DateTime()), "2024-03-15 14:45:30");
    // The log is cleared and the form freed so that the next way's expected log starts from
    // nothing.
    events_.Log.clear();
    form_->Free();
  }
}

TEST_F(DateTimePickerDropDownTest, ADayClickedIsTakenWithTheTimeOfDayKept) {
  TDateTimePicker* p = makeDate();
  key(VK_F4);
  const HWND cal = p->CalendarHandle();
  ASSERT_NE(cal, 0u);
  clickScreen(dayOnScreen(cal, 2024, 3, 20));
  EXPECT_EQ(p->CalendarHandle(), 0u);
  EXPECT_FALSE(IsWindow(cal));
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_EQ(stamp(p->DateTime()), "2024-03-20 14:45:30");
  // The Taiwan short date, year/month/day without leading zeros.
  EXPECT_EQ(text(p), "2024/3/20");
  // OnChange fires before OnCloseUp.
  EXPECT_EQ(events_.Log, Log({"dropdown", "change", "closeup"}));
}

TEST_F(DateTimePickerDropDownTest, TheCalendarKeysMoveItsDayAndEnterTakesIt) {
  TDateTimePicker* p = makeDate();
  key(VK_DOWN, {TShiftStateItem::ssAlt});
  // While the calendar is open the keys move its day (15 to 16 March), not the picker's field.
  key(VK_RIGHT);
  key(VK_NEXT);  // a month on: 16 April
  EXPECT_EQ(stamp(p->DateTime()), "2024-03-15 14:45:30");  // nothing taken yet
  // Enter takes the calendar's day into the picker, keeping 14:45:30, and closes it.
  key(VK_RETURN);
  EXPECT_EQ(p->CalendarHandle(), 0u);
  EXPECT_EQ(stamp(p->DateTime()), "2024-04-16 14:45:30");
  EXPECT_EQ(events_.Log, Log({"dropdown", "change", "closeup"}));
}

TEST_F(DateTimePickerDropDownTest, AnOutsideClickOrTheCalendarHiddenFromOutsideCancels) {
  TDateTimePicker* p = makeDate();
  key(VK_F4);
  HWND cal = p->CalendarHandle();
  // A click inside that chooses nothing (the next month's button) leaves
  // it open and still holding the mouse.
  TPoint next = monthcaltest::Centre(monthcaltest::RegionOf(cal, MCHT_TITLEBTNNEXT));
  POINT pt{next.X, next.Y};
  ClientToScreen(cal, &pt);
  clickScreen({pt.X, pt.Y});
  EXPECT_EQ(p->CalendarHandle(), cal);
  EXPECT_EQ(GetCapture(), cal);
  // The point (300, 250) is in the 400×300 form, away from the picker at (10, 10) sized 200×23;
  // the test expects it to fall outside the calendar too. A click there cancels the calendar.
  clickScreen(form_->ClientToScreen({300, 250}));
  EXPECT_EQ(p->CalendarHandle(), 0u);
  EXPECT_FALSE(IsWindow(cal));
  EXPECT_NE(GetCapture(), cal);
  EXPECT_EQ(events_.Log, Log({"dropdown", "closeup"}));

  // As the grid's read-back does: hidden with ShowWindow.
  key(VK_F4);
  cal = p->CalendarHandle();
  ASSERT_NE(cal, 0u);
  // Hiding the calendar from outside counts as closing it: the handle is cleared and "closeup" is
  // logged.
  ShowWindow(cal, SW_HIDE);
  EXPECT_EQ(p->CalendarHandle(), 0u);
  EXPECT_NE(GetCapture(), cal);
  EXPECT_EQ(events_.Log, Log({"dropdown", "closeup", "dropdown", "closeup"}));
  // It opens again afresh.
  key(VK_F4);
  EXPECT_NE(p->CalendarHandle(), 0u);
  // Destroying the calendar's window directly cancels as well and frees the mouse.
  DestroyWindow(p->CalendarHandle());
  EXPECT_EQ(p->CalendarHandle(), 0u);
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_EQ(events_.Log.back(), "closeup");
  // None of the three ways of cancelling changed the value or fired OnChange.
  EXPECT_EQ(stamp(p->DateTime()), "2024-03-15 14:45:30");
  EXPECT_EQ(events_.Changes, 0);
}

TEST_F(DateTimePickerDropDownTest, ADropDownHandlerMayRestyleAndResizeTheCalendarBeforeItShows) {
  TDateTimePicker* p = makeDate();
  RECT seen{};
  // The handler runs from OnDropDown, after the calendar is made but before it is shown.
  events_.AtDropDown = [&] {
    const HWND cal = p->CalendarHandle();
    ASSERT_NE(cal, 0u);
    EXPECT_FALSE(IsWindowVisible(cal));  // made, not yet shown
    SetWindowLongW(cal, GWL_STYLE, GetWindowLongW(cal, GWL_STYLE) | MCS_WEEKNUMBERS);
    RECT min{};
    SendMessageW(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
    // Twice the minimum width plus 2 px, so that two months fit. The check of MCM_GETMONTHRANGE
    // returning 2 below relies on this size.
    SetWindowPos(cal, 0, 0, 0, min.Right * 2 + 2, min.Bottom + 2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(cal, &seen);
  };
  key(VK_F4);
  const HWND cal = p->CalendarHandle();
  ASSERT_NE(cal, 0u);
  RECT shown{};
  GetWindowRect(cal, &shown);
  // Showing the calendar must keep the size the handler gave it.
  EXPECT_EQ(shown.Width(), seen.Width());
  EXPECT_EQ(shown.Height(), seen.Height());
  EXPECT_TRUE(GetWindowLongW(cal, GWL_STYLE) & MCS_WEEKNUMBERS);
  SYSTEMTIME two[2];
  EXPECT_EQ(SendMessageW(cal, MCM_GETMONTHRANGE, GMR_VISIBLE, reinterpret_cast<LPARAM>(two)), 2);
}

TEST_F(DateTimePickerDropDownTest, AHandlerThatRaisesLeavesNoCalendarOpenAndTheMouseFree) {
  TDateTimePicker* p = makeDate();
  // An exception from OnDropDown must be reported through the dialog and leave no calendar and no
  // capture behind.
  events_.AtDropDown = [] { throw Exception(u"refused"); };
  key(VK_F4);
  EXPECT_EQ(p->CalendarHandle(), 0u);
  EXPECT_EQ(GetCapture(), 0u);
  ASSERT_FALSE(dialogLog().empty());
  EXPECT_NE(dialogLog().back().Text.find(u"refused"), String::npos);
  // Once the handler is cleared, F4 opens a calendar again, so the failure left no stale state.
  events_.AtDropDown = nullptr;
  key(VK_F4);
  EXPECT_NE(p->CalendarHandle(), 0u);
}

TEST_F(DateTimePickerDropDownTest, TheCalendarOpensAboveWhenTheScreensBottomIsTooNear) {
  TDateTimePicker* p = makeDate();
  MONITORINFO mi;
  RECT pr{};
  GetWindowRect(p->Handle(), &pr);
  GetMonitorInfoW(MonitorFromRect(&pr, MONITOR_DEFAULTTONEAREST), &mi);
  // The picker is moved to the bottom of the form. The form's bottom is placed 5 px below the work
  // area's bottom and its left edge 120 px from the right, so there is no room below or to the
  // right.
  p->SetTop(form_->ClientHeight() - p->Height());
  form_->SetTop(mi.rcWork.Bottom - form_->Height() + 5);
  form_->SetLeft(mi.rcWork.Right - 120);
  pump();
  key(VK_F4);
  const HWND cal = p->CalendarHandle();
  ASSERT_NE(cal, 0u);
  RECT cr{};
  GetWindowRect(p->Handle(), &pr);
  GetWindowRect(cal, &cr);
  // The calendar opens above, its bottom meeting the picker's top, and is shifted left to stay
  // inside the work area.
  EXPECT_EQ(cr.Bottom, pr.Top);
  EXPECT_LE(cr.Right, mi.rcWork.Right);
}

TEST_F(DateTimePickerDropDownTest, TimeAndUpDownPickersHaveNoCalendar) {
  TDateTimePicker* p = make([](TDateTimePicker* p) { p->SetDateMode(TDTDateMode::dmUpDown); });
  key(VK_F4);
  EXPECT_EQ(p->CalendarHandle(), 0u);
  p->SetKind(TDateTimeKind::dtkTime);
  // The focus is given again so that the second F4 reaches the time picker.
  p->SetFocus();
  key(VK_F4);
  EXPECT_EQ(p->CalendarHandle(), 0u);
  // Neither kind of picker fired OnDropDown, OnCloseUp or OnChange.
  EXPECT_TRUE(events_.Log.empty());
}

}  // namespace
