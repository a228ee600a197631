// The month calendar's values, limits, keys, clicks, bold days, colours and
// re-creation, through the real input path and the window's answers.
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/core/Layout.h"
#include "platform/core/SysUtils.h"
#include "source/windows/foundation/Qxintl.h"
#include "tests/source/windows/edits/QxMonthCalendarTestSupport.h"

namespace {

using enum TqxMonthOption;

// Writes the major and minor version into the system profile that the calendar reads. The tests
// pass a major of 5 or 6 with minor 1, which the case comments tie to the older and newer control
// behaviour.
void setProfile(DWORD Major, DWORD Minor) {
  SystemProfile().MajorVersion = Major;
  SystemProfile().MinorVersion = Minor;
}

// Records each handler call as a string so the tests can compare the order and values of the
// events. `Raise` makes `Down` throw only after its line is logged, so the log still shows the
// call that failed.
struct TMouseLog : TObject {
  std::vector<std::string> Lines;
  bool Raise = false;
  // The window's day arrives as separate Month, Day and Year values. They are logged year first
  // without padding, so 21 March 2024 becomes "down 2024-3-21", and a point that is not on a date
  // gives "down 0-0-0".
  void Down(TObject*, TMouseButton, TShiftState, Integer, Integer, Integer Month, Integer Day, Integer Year) {
    Lines.push_back("down " + std::to_string(Year) + "-" + std::to_string(Month) + "-" + std::to_string(Day));
    if (Raise) throw Exception(u"handler failed");
  }
  void Change(TObject*) { Lines.push_back("change"); }
};

}  // namespace

class QxMonthCalendarTest : public QxMonthCalendarFixture {};

// Every case builds its own calendar limited to 10 to 20 March, so no selection or profile carries
// over from the case before.
TEST_F(QxMonthCalendarTest, ClicksOnDaysOutsideTheLimitsSelectTheNearerLimitAndInsideKeepTheTimeOfDay) {
  struct TCase {
    const char* name;
    DWORD major;  // the profile: 5.1 keeps the time of day, 6.1 (comctl 5.82 or later) drops it
    Word y, m, d;
    const char* expected;
  } cases[] = {
      {"a day before the minimum", 5, 4, 3, 4, "2024-03-10 09:30"},
      {"a trailing day before the minimum", 5, 2, 2, 28, "2024-03-10 09:30"},
      {"a day after the maximum", 5, 2024, 3, 25, "2024-03-20 09:30"},
      {"a day inside", 5, 2024, 3, 18, "2024-03-18 09:30"},
      {"a day inside, newer controls", 6, 2024, 3, 18, "2024-03-18 00:00"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A major of 5 makes a 5.1 profile and 6 makes 6.1. This decides whether a click inside the
    // limits keeps 09:30 or resets the time to midnight.
    setProfile(c.major, 1);
    TMouseLog log;
    TqxMonthCalendar* cal = make([&](TqxMonthCalendar* m) {
      m->SetMinDate(day(2024, 3, 10));
      m->SetMaxDate(day(2024, 3, 20));
      m->OnChange = TNotifyEvent(&log, &TMouseLog::Change);
    });
    // Starts at 09:30 on a day inside the limits, so the expected text shows whether the click
    // kept that time of day.
    cal->SetDateTime(at930(2024, 3, 12));
    // Any year below 100 is replaced by 2024. The first two cases therefore click 4 March and the
    // trailing 28 February 2024, and both clamp up to the 10 March minimum.
    const Word y = c.y < 100 ? 2024 : c.y;
    clickAt(cal, dayAt(cal, y, c.m, c.d));
    EXPECT_EQ(textTime(cal->DateTime()), c.expected);
    // The window's single selection must match the date part of the calendar's value, so the first
    // ten characters of the expected text are compared.
    EXPECT_EQ(windowSelection(cal), std::string(c.expected).substr(0, 10));
    // Clicking outside the limits clamps the selection quietly and must open no error box.
    EXPECT_EQ(errorBoxes(), 0);
    cal->Free();
  }
}

TEST_F(QxMonthCalendarTest, TheMouseEventsReportTheDayUnderTheMouseAndADownHandlersErrorIsSwallowed) {
  TMouseLog log;
  TqxMonthCalendar* cal =
      make([&](TqxMonthCalendar* m) { m->OnMouseDown = TmcMouseUPDownEvent(&log, &TMouseLog::Down); });
  clickAt(cal, dayAt(cal, 2024, 3, 21));
  clickAt(cal, partAt(cal, MCHT_CALENDARDAY));
  log.Raise = true;
  clickAt(cal, dayAt(cal, 2024, 3, 22));
  // The second click lands on the centre of the MCHT_CALENDARDAY region, which is not a date cell,
  // so the handler receives zeros. The third call throws after logging, and the error never
  // reaches a box.
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"down 2024-3-21", "down 0-0-0", "down 2024-3-22"}));
  EXPECT_EQ(errorBoxes(), 0);
  EXPECT_EQ(text(cal->Date()), "2024-03-22");  // the window chose the day before the handler ran
}

TEST_F(QxMonthCalendarTest, KeysMoveByWholeDaysAndStopSilentlyAtTheLimits) {
  struct TCase {
    const char* name;
    TDateTime min, max, from;
    Word key;
    const char* expected;
  } cases[] = {
      // A time of day on the limit day must not let the step past it raise.
      {"left on the minimum", day(2024, 3, 10), 0, at930(2024, 3, 10), VK_LEFT, "2024-03-10 09:30"},
      {"right on the maximum", 0, day(2024, 3, 20), at930(2024, 3, 20), VK_RIGHT, "2024-03-20 09:30"},
      {"up past the minimum", day(2024, 3, 10), 0, at930(2024, 3, 14), VK_UP, "2024-03-14 09:30"},
      {"up onto the minimum", day(2024, 3, 10), 0, at930(2024, 3, 17), VK_UP, "2024-03-10 09:30"},
      {"down onto the maximum", 0, day(2024, 3, 20), at930(2024, 3, 13), VK_DOWN, "2024-03-20 09:30"},
      {"down past the maximum", 0, day(2024, 3, 20), at930(2024, 3, 14), VK_DOWN, "2024-03-14 09:30"},
      {"left inside", day(2024, 3, 10), day(2024, 3, 20), at930(2024, 3, 15), VK_LEFT, "2024-03-14 09:30"},
      {"page down from 31 January", 0, 0, at930(2024, 1, 31), VK_NEXT, "2024-02-29 09:30"},
      {"page up from 15 January", 0, 0, at930(2024, 1, 15), VK_PRIOR, "2023-12-15 09:30"},
      {"page down past the maximum", 0, day(2024, 2, 20), at930(2024, 1, 31), VK_NEXT, "2024-02-20 09:30"},
      {"page up past the minimum", day(2023, 12, 20), 0, at930(2024, 1, 15), VK_PRIOR, "2023-12-20 09:30"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TMouseLog log;
    TqxMonthCalendar* cal = make([&](TqxMonthCalendar* m) {
      // A limit of 0 means no limit, which is why several cases pass 0 for one side or both.
      m->SetMinDate(c.min);
      m->SetMaxDate(c.max);
    });
    cal->SetDateTime(c.from);
    // The handler is attached only after the start date is set, so the log holds just what the key
    // did.
    cal->OnChange = TNotifyEvent(&log, &TMouseLog::Change);
    cal->SetFocus();
    key(c.key);
    EXPECT_EQ(textTime(cal->DateTime()), c.expected);
    EXPECT_EQ(windowSelection(cal), std::string(c.expected).substr(0, 10));
    // Exactly one change is reported per key, even in the cases where the date stays put at a
    // limit. For example, "left on the minimum" ends on the same day and still logs one change.
    EXPECT_EQ(log.Lines, std::vector<std::string>{"change"});
    EXPECT_EQ(errorBoxes(), 0);
    cal->Free();
  }
}

TEST_F(QxMonthCalendarTest, NextAndPreviousKeepTheClampedDayAndBeepAtALimit) {
  // The window's selection follows the buttons, clamped to the range, unless
  // told not to (newer controls only); the calendar then clamps the date
  // itself and beeps.
  struct TCase {
    const char* name;
    bool stayOnNav;
    TDateTime min, max, from;
    UINT button;
    const char* expected;
    std::size_t beeps;
  } cases[] = {
      {"next from 31 January", false, 0, 0, at930(2024, 1, 31), MCHT_TITLEBTNNEXT, "2024-02-29", 0},
      {"next from 31 December", false, 0, 0, at930(2023, 12, 31), MCHT_TITLEBTNNEXT, "2024-01-31", 0},
      {"previous from 31 March", false, 0, 0, at930(2024, 3, 31), MCHT_TITLEBTNPREV, "2024-02-29", 0},
      {"next onto the maximum, following", false, 0, day(2024, 2, 10), at930(2024, 1, 31), MCHT_TITLEBTNNEXT,
       "2024-02-10", 0},
      {"next from 31 January, staying", true, 0, 0, at930(2024, 1, 31), MCHT_TITLEBTNNEXT, "2024-02-29", 0},
      {"next past the maximum, staying", true, 0, day(2024, 2, 10), at930(2024, 1, 31), MCHT_TITLEBTNNEXT, "2024-02-10",
       1},
      {"previous past the minimum, staying", true, day(2024, 2, 20), 0, at930(2024, 3, 15), MCHT_TITLEBTNPREV,
       "2024-02-20", 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Staying on navigation is an option only for newer controls, so those cases run on a 6.1
    // profile and the others on 5.1.
    setProfile(c.stayOnNav ? 6 : 5, 1);
    TqxMonthCalendar* cal = make([&](TqxMonthCalendar* m) {
      // Setting the options replaces the whole set, so mdoDayState is listed again beside
      // mdoNoSelChangeOnNav.
      if (c.stayOnNav) m->SetOptions({mdoDayState, mdoNoSelChangeOnNav});
      m->SetMinDate(c.min);
      m->SetMaxDate(c.max);
    });
    cal->SetDateTime(c.from);
    // Beeps are counted from this point so that only the title button's click is measured.
    const std::size_t beeps = headless().Beeps().size();
    clickAt(cal, partAt(cal, c.button));
    // Only the date is compared. In the "staying" cases the calendar clamps 31 January plus a
    // month to the 10 February maximum by itself and beeps once.
    EXPECT_EQ(text(cal->DateTime()), c.expected);
    EXPECT_EQ(headless().Beeps().size() - beeps, c.beeps);
    EXPECT_EQ(errorBoxes(), 0);
    cal->Free();
  }
}

TEST_F(QxMonthCalendarTest, ShiftArrowsGrowAndShrinkTheRangeFromTheAnchorUpToMaxSelectCount) {
  TqxMonthCalendar* cal = make([&](TqxMonthCalendar* m) {
    m->SetOptions({mdoMultiSelect});
    // With a limit of three days, the third Shift+Right in the steps below must leave the range at
    // 12 to 14 March.
    m->SetMaxSelectCount(3);
  });
  cal->SetDateTime(at930(2024, 3, 12));
  cal->SetFocus();
  struct TStep {
    Word key;
    TShiftState shift;
    const char* range;
  } steps[] = {
      {VK_RIGHT, {TShiftStateItem::ssShift}, "2024-03-12..2024-03-13"},
      {VK_RIGHT, {TShiftStateItem::ssShift}, "2024-03-12..2024-03-14"},
      {VK_RIGHT, {TShiftStateItem::ssShift}, "2024-03-12..2024-03-14"},  // a fourth day is refused
      {VK_LEFT, {TShiftStateItem::ssShift}, "2024-03-12..2024-03-13"},
      {VK_NEXT, {}, "2024-03-12..2024-03-13"},   // a page key does nothing to a longer range
      {VK_RIGHT, {}, "2024-03-13..2024-03-13"},  // a plain arrow moves the anchor day
  };
  for (const TStep& s : steps) {
    key(s.key, s.shift);
    // On a failure, the key code is printed to show which step it was.
    EXPECT_EQ(text(cal->StartDate()) + ".." + text(cal->EndDate()), s.range) << s.key;
    EXPECT_EQ(windowSelection(cal), s.range) << s.key;
  }
  EXPECT_EQ(errorBoxes(), 0);
}

TEST_F(QxMonthCalendarTest, BoldDaysAreAskedPerDayForFourteenMonthsAcrossAYearEnd) {
  struct TAsker : TObject {
    std::vector<std::string> Failures;
    Integer Asked = 0;
    Integer RaiseAt = 0;  // the call that raises, 0 none
    void Calc(TObject*, TDate ADate, Integer Month, Integer Day, Integer Year, bool& Accept) {
      // The counter is raised before the comparison, so RaiseAt counts calls from 1. A value of 71
      // throws on the seventy-first day asked.
      if (++Asked == RaiseAt) throw Exception(u"no bold days today");
      // Checks that the date value and the separate Year, Month and Day arguments name the same
      // day.
      if (EncodeDate(Year, Month, Day) != ADate) Failures.push_back(text(ADate));
      Accept = DayOfWeek(ADate) == 1;  // Sundays
    }
  } asker;
  TqxMonthCalendar* cal =
      make([&](TqxMonthCalendar* m) { m->OnCalcBoldDay = TCalcBoldDayEvent(&asker, &TAsker::Calc); });
  // Builds an MCN_GETDAYSTATE notification as the window would send it and delivers it as a
  // reflected CN_NOTIFY. The request then returns the structure so the test can read the pointer
  // the calendar filled in.
  auto request = [&](Word Year, Word Month, int Count) {
    // The buffer is filled with all ones first. Any month the calendar leaves unwritten would then
    // show neither a Sunday mask nor zero.
    for (int i = 0; i < qxBoldDayMonths; ++i) qxBoldDayBuffer()[i] = 0xFFFFFFFFu;
    NMDAYSTATE nm;
    nm.nmhdr.hwndFrom = cal->Handle();
    nm.nmhdr.code = MCN_GETDAYSTATE;
    nm.stStart = monthcaltest::Day(Year, Month, 1);
    nm.cDayState = Count;
    cal->Perform(CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
    return nm;
  };
  // Builds the expected mask by setting bit d-1 for each Sunday d of the month.
  auto sundays = [](Integer Year, Integer Month) {
    MONTHDAYSTATE mask = 0;
    for (Word d = 1; d <= DaysInAMonth(Year, Month); ++d)
      if (DayOfWeek(EncodeDate(Year, Month, d)) == 1) mask |= 1u << (d - 1);
    return mask;
  };
  // November 2024 to December 2025.
  asker.Asked = 0;
  NMDAYSTATE nm = request(2024, 11, 14);
  // The calendar answers with its own buffer rather than memory supplied by the caller.
  ASSERT_EQ(nm.prgDayState, qxBoldDayBuffer());
  for (int i = 0; i < 14; ++i) {
    // Maps index i to a month starting at November 2024. For i=0, 2024+10/12 is 2024 and 10%12+1
    // is 11. For i=2, 12/12 adds a year and 0+1 gives January 2025.
    const Integer year = 2024 + (10 + i) / 12, month = (10 + i) % 12 + 1;
    EXPECT_EQ(nm.prgDayState[i], sundays(year, month)) << year << "-" << month;
  }
  // One call per day: 30 days of November, 31 of December and 365 of 2025, which is 426 calls.
  EXPECT_EQ(asker.Asked, 30 + 31 + 365);
  EXPECT_TRUE(asker.Failures.empty());
  // A larger request still fills only the buffer's fourteen months.
  asker.Asked = 0;
  // Asks for 40 months, but the count stays 426 because only qxBoldDayMonths months are answered.
  request(2024, 11, 40);
  EXPECT_EQ(asker.Asked, 30 + 31 + 365);
  // A handler that raises ends the request with the months answered so far.
  asker.Asked = 0;
  // The throw comes on 10 January 2025, after the 61 days of November and December and nine
  // January days.
  asker.RaiseAt = 30 + 31 + 10;
  nm = request(2024, 11, 14);
  EXPECT_EQ(nm.prgDayState[0], sundays(2024, 11));
  EXPECT_EQ(nm.prgDayState[1], sundays(2024, 12));
  // Only the nine January days answered before the throw are kept. The 0x1FF mask holds bits 0 to
  // 8, which are days 1 to 9.
  EXPECT_EQ(nm.prgDayState[2], sundays(2025, 1) & 0x1FFu);
  // The months after the failure read zero, not the all-ones fill, so the calendar cleared them.
  for (int i = 3; i < 14; ++i) EXPECT_EQ(nm.prgDayState[i], 0u) << i;
}

TEST_F(QxMonthCalendarTest, ColoursFirstDayLimitsAndSelectionReachTheWindowAndSurviveARecreation) {
  TqxMonthCalendar* cal = make([&](TqxMonthCalendar* m) {
    m->SetOptions({mdoDayState, mdoMultiSelect});
    m->SetMinDate(day(2024, 3, 5));
    m->SetMaxDate(day(2024, 4, 20));
    m->CalColors()->SetTitleBackColor(clRed);
    m->SetFirstDayOfWeek(TqxCalDayOfWeek::qxdowMonday);
  });
  // The range is given end first, yet the window must show 12 to 14 March. The calendar orders the
  // two dates itself.
  cal->SetSelectionRange(day(2024, 3, 14), day(2024, 3, 12));
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(send(cal, MCM_GETCOLOR, MCSC_TITLEBK), static_cast<LRESULT>(RGB(255, 0, 0)));
    // The trailing text colour was never set, so the window shows the default
    // clInactiveCaptionText.
    EXPECT_EQ(send(cal, MCM_GETCOLOR, MCSC_TRAILINGTEXT), static_cast<LRESULT>(ColorToRGB(clInactiveCaptionText)));
    // The window counts weekdays from Monday as 0, so qxdowMonday must arrive as 0.
    EXPECT_EQ(LOWORD(send(cal, MCM_GETFIRSTDAYOFWEEK)), 0);
    SYSTEMTIME range[2];
    EXPECT_EQ(send(cal, MCM_GETRANGE, 0, reinterpret_cast<LPARAM>(range)), static_cast<LRESULT>(GDTR_MIN | GDTR_MAX));
    EXPECT_EQ(monthcaltest::Text(range[0]) + " " + monthcaltest::Text(range[1]), "2024-03-05 2024-04-20");
    EXPECT_EQ(windowSelection(cal), "2024-03-12..2024-03-14");
    // MaxSelectCount was not set, so the window holds the default of 31 days.
    EXPECT_EQ(send(cal, MCM_GETMAXSELCOUNT), 31);
  };
  check("first made");
  // Changing the style bits rebuilds the window. The following check proves that colours, limits
  // and the selection are applied again.
  cal->SetOptions({mdoDayState, mdoMultiSelect, mdoWeekNumbers});
  EXPECT_TRUE(GetWindowLongW(cal->Handle(), GWL_STYLE) & MCS_WEEKNUMBERS);
  check("options changed");
  cal->SetBorderStyle(TBorderStyle::bsSingle);
  EXPECT_TRUE(GetWindowLongW(cal->Handle(), GWL_STYLE) & WS_BORDER);
  check("border changed");
  cal->SetFirstDayOfWeek(TqxCalDayOfWeek::qxdowLocaleDefault);
  EXPECT_EQ(LOWORD(send(cal, MCM_GETFIRSTDAYOFWEEK)), 6);  // the locale's Sunday
  // Removing the last limit frees the window's days too.
  cal->SetMinDate(0);
  cal->SetMaxDate(0);
  SYSTEMTIME range[2];
  // With both limits back at 0, MCM_GETRANGE reports neither GDTR_MIN nor GDTR_MAX.
  EXPECT_EQ(send(cal, MCM_GETRANGE, 0, reinterpret_cast<LPARAM>(range)), 0);
}

TEST_F(QxMonthCalendarTest, TheWindowsStylesFollowTheOptionsAndTheCommonControlsVersion) {
  struct TCase {
    DWORD major;
    Word comctlMajor, comctlMinor;
    DWORD expected;
  } cases[] = {
      {5, 6, 0, MCS_DAYSTATE | MCS_WEEKNUMBERS | MCS_NOTODAY},
      {6, 6, 0, MCS_DAYSTATE | MCS_WEEKNUMBERS | MCS_NOTODAY | MCS_NOTRAILINGDATES | MCS_SHORTDAYSOFWEEK},
      {5, 4, 70, MCS_DAYSTATE | MCS_WEEKNUMBERS},
  };
  for (const TCase& c : cases) {
    setProfile(c.major, 1);
    // Changes the version of the profile's comctl32.dll entry that the calendar reads when it
    // chooses its styles.
    for (TModuleVersion& m : SystemProfile().Modules)
      if (m.Name == u"comctl32.dll") {
        m.Major = c.comctlMajor;
        m.Minor = c.comctlMinor;
      }
    TqxMonthCalendar* cal = make([&](TqxMonthCalendar* m) {
      m->SetOptions({mdoDayState, mdoWeekNumbers, mdoNoToday, mdoNoTrailingDates, mdoShortDaysOfWeek});
    });
    // Masks the style to the calendar's own bits so that other window styles do not affect the
    // comparison.
    const DWORD all = MCS_DAYSTATE | MCS_MULTISELECT | MCS_WEEKNUMBERS | MCS_NOTODAYCIRCLE | MCS_NOTODAY |
                      MCS_NOTRAILINGDATES | MCS_SHORTDAYSOFWEEK | MCS_NOSELCHANGEONNAV;
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(cal->Handle(), GWL_STYLE)) & all, c.expected) << c.major;
    // Never smaller than one month of the window.
    RECT min{};
    send(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
    // Compares against the right and bottom edges of the rectangle the window reports.
    EXPECT_GE(cal->ClientWidth(), min.Right);
    EXPECT_GE(cal->ClientHeight(), min.Bottom);
    cal->Free();
  }
}

TEST_F(QxMonthCalendarTest, SettersRaiseWithTheLimitInTheShortDateFormatAndKeepTheDate) {
  TqxMonthCalendar* cal = make([&](TqxMonthCalendar* m) {
    m->SetMinDate(day(2024, 3, 10));
    m->SetMaxDate(day(2024, 3, 20));
  });
  cal->SetDateTime(at930(2024, 3, 12));
  struct TCase {
    const char* name;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"date after the maximum", [&] { cal->SetDate(day(2024, 3, 21)); }, "Date exceeds maximum of 20/03/2024"},
      {"date before the minimum", [&] { cal->SetDate(day(2024, 3, 9)); }, "Date is less than minimum of 10/03/2024"},
      {"minimum after the maximum", [&] { cal->SetMinDate(day(2024, 3, 21)); }, "Date exceeds maximum of 20/03/2024"},
      {"maximum before the minimum", [&] { cal->SetMaxDate(day(2024, 3, 9)); },
       "Date is less than minimum of 10/03/2024"},
      {"start after the maximum", [&] { cal->SetStartDate(day(2024, 4, 1)); }, "Date exceeds maximum of 20/03/2024"},
      {"end before the minimum", [&] { cal->SetEndDate(day(2024, 3, 1)); }, "Date is less than minimum of 10/03/2024"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const EDateTimeError& e) {
      EXPECT_EQ(StringToUtf8(e.Message), c.message);
    }
    // After each refused call, the value, the window's selection and both limits must be exactly
    // as before.
    EXPECT_EQ(textTime(cal->DateTime()), "2024-03-12 09:30");
    EXPECT_EQ(windowSelection(cal), "2024-03-12");
    EXPECT_EQ(text(cal->MinDate()) + " " + text(cal->MaxDate()), "2024-03-10 2024-03-20");
  }
  // Setting a date outside the limits moves it to the limit.
  cal->SetDateTime(at930(2024, 5, 1));
  // SetDateTime does not raise for 1 May. It moves the value to the 20 March maximum instead.
  EXPECT_EQ(text(cal->DateTime()), "2024-03-20");
  // The time alone changes the time of day only.
  cal->SetTime(EncodeTime(17, 45, 0, 0));
  EXPECT_EQ(textTime(cal->DateTime()), "2024-03-20 17:45");
}

TEST_F(QxMonthCalendarTest, CompanionsAssignOnlyTheirOwnKindAndTheStartYearAsRead) {
  TqxMonthCalendar* cal = make();
  // Made apart from any calendar so it can serve as a foreign source and target for Assign.
  auto years = qxtest::Make<TqxPopupYearOptions>();
  struct TCase {
    const char* name;
    TPersistent* target;
    TPersistent* source;
    const char* message;
  } cases[] = {
      {"colours from nil", cal->CalColors(), nullptr, "Cannot assign a nil to a TqxDateTimeColors"},
      {"colours from year options", cal->CalColors(), years.get(),
       "Cannot assign a TqxPopupYearOptions to a TqxDateTimeColors"},
      {"year options from colours", years.get(), cal->CalColors(),
       "Cannot assign a TqxDateTimeColors to a TqxPopupYearOptions"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // Each case pairs classes that do not match, or nil, so Assign must raise EConvertError
      // naming both kinds.
      c.target->Assign(c.source);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(StringToUtf8(e.Message), c.message);
    }
  }
  // Colours copy into the window; the year options copy the start year as
  // the library's settings give it.
  TqxDateTimeColors other(nullptr);
  other.SetMonthBackColor(clYellow);
  cal->SetCalColors(&other);
  EXPECT_EQ(send(cal, MCM_GETCOLOR, MCSC_MONTHBK), static_cast<LRESULT>(RGB(255, 255, 0)));
  // Changing the global setting changes what StartYear reads on the unowned year options, which
  // then shows 1990.
  qxGlobalIntl->MonthCalendar()->SetPopupYearStart(1990);
  EXPECT_EQ(years->StartYear(), 1990);
  cal->SetPopupYearOptions(years.get());
  // The assigned options keep the year as read, 1990, as their stored start year.
  EXPECT_EQ(cal->PopupYearOptions()->StoredStartYear(), 1990);
  years->SetStartYear(1985);
  EXPECT_EQ(years->StartYear(), 1985);
}

TEST_F(QxMonthCalendarTest, TheClassesArePlacedByNameWithTheirDefaults) {
  for (const char16_t* name : {u"TqxMonthCalendar", u"TqxDateTimeColors", u"TqxPopupYearOptions"})
    EXPECT_NE(GetClass(name), nullptr) << StringToUtf8(name);
  TqxMonthCalendar* cal = make();
  EXPECT_EQ(cal->Options(), TqxMonthOptions{mdoDayState});
  EXPECT_EQ(cal->MaxSelectCount(), 31);
  EXPECT_TRUE(cal->TabStop());
  EXPECT_EQ(cal->Color(), clWindow);
  EXPECT_EQ(cal->ControlStyle(), (TControlStyle{TControlStyleItem::csClickEvents, TControlStyleItem::csOpaque,
                                                TControlStyleItem::csDoubleClicks, TControlStyleItem::csFixedHeight}));
  // The starting value comes from the fixture's virtual clock, 15 March 2024 09:30.
  EXPECT_EQ(textTime(cal->DateTime()), "2024-03-15 09:30");
  EXPECT_GE(cal->Width(), 155);
  // FirstDayOfWeek is read through the published property, so its default must also be visible by
  // name.
  PPropInfo p = GetPropInfo(cal, u"FirstDayOfWeek");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GetEnumProp(cal, p), u"qxdowLocaleDefault");
}

namespace {

// A form class that the layout's root object can be created as. It is registered before ReadLayout
// runs.
class TCalendarForm : public TForm {
  DECLARE_CLASS(TCalendarForm, TForm)
 public:
  explicit TCalendarForm(TComponent* o) : TForm(o) {}
};
IMPLEMENT_CLASS(TCalendarForm, TForm)

const char kCalendarLayout[] = R"(object CalendarForm: TCalendarForm
  ClientWidth = 500
  ClientHeight = 300
  object Calendar1: TqxMonthCalendar
    Left = 10
    Top = 10
    BorderStyle = bsSingle
    CalColors.TitleBackColor = clMaroon
    CalColors.TrailingTextColor = clGreen
    FirstDayOfWeek = qxdowWednesday
    MaxSelectCount = 5
    MinDate = 45352.0
    Options = [mdoDayState, mdoWeekNumbers, mdoMultiSelect]
    PopupYearOptions.ShowEditYear = True
    PopupYearOptions.StartYear = 1990
    PopupYearOptions.YearsPerColumn = 5
  end
end
)";

}  // namespace

TEST_F(QxMonthCalendarTest, ALayoutSetsTheCalendarAndItsCompanionsAndTheWindowGetsThem) {
  RegisterClass(TCalendarForm::StaticClass());
  auto* f = new TCalendarForm(Application);
  // Reads the layout into the form, which sets the calendar's properties and the nested CalColors
  // and PopupYearOptions values.
  ReadLayout(f, kCalendarLayout, u"CalendarForm.layout");
  auto* cal = DynCast<TqxMonthCalendar>(f->FindComponent(u"Calendar1"));
  ASSERT_NE(cal, nullptr);
  EXPECT_EQ(cal->CalColors()->TitleBackColor(), clMaroon);
  EXPECT_EQ(cal->PopupYearOptions()->StartYear(), 1990);
  EXPECT_EQ(cal->PopupYearOptions()->YearsPerColumn(), 5);
  EXPECT_TRUE(cal->PopupYearOptions()->ShowEditYear());
  f->Show();
  // The form is shown and messages are pumped so the window exists before it is queried.
  pump();
  EXPECT_EQ(send(cal, MCM_GETCOLOR, MCSC_TITLEBK), static_cast<LRESULT>(ColorToRGB(clMaroon)));
  EXPECT_EQ(send(cal, MCM_GETCOLOR, MCSC_TRAILINGTEXT), static_cast<LRESULT>(ColorToRGB(clGreen)));
  // qxdowWednesday arrives as 2, since the window counts from Monday as 0.
  EXPECT_EQ(LOWORD(send(cal, MCM_GETFIRSTDAYOFWEEK)), 2);
  EXPECT_EQ(send(cal, MCM_GETMAXSELCOUNT), 5);
  const DWORD style = static_cast<DWORD>(GetWindowLongW(cal->Handle(), GWL_STYLE));
  EXPECT_EQ(style & (MCS_DAYSTATE | MCS_WEEKNUMBERS | MCS_MULTISELECT | WS_BORDER),
            MCS_DAYSTATE | MCS_WEEKNUMBERS | MCS_MULTISELECT | WS_BORDER);
  SYSTEMTIME range[2];
  // Only MinDate is in the layout, so the window reports just GDTR_MIN.
  EXPECT_EQ(send(cal, MCM_GETRANGE, 0, reinterpret_cast<LPARAM>(range)), static_cast<LRESULT>(GDTR_MIN));
  EXPECT_EQ(monthcaltest::Text(range[0]), "2024-03-01");
  f->Free();
}

TEST_F(QxMonthCalendarTest, ADragSelectsARangeAndTheReleaseReportsTheChangeOnce) {
  TMouseLog log;
  TqxMonthCalendar* cal = make([&](TqxMonthCalendar* m) {
    m->SetOptions({mdoMultiSelect});
    m->SetMaxSelectCount(5);
  });
  cal->SetDateTime(at930(2024, 3, 12));
  cal->OnChange = TNotifyEvent(&log, &TMouseLog::Change);
  // Drags from 12 to 14 March while the button is held. The single change logged proves the change
  // is reported when the button is released, not for each day passed.
  drag(cal, dayAt(cal, 2024, 3, 12), dayAt(cal, 2024, 3, 14));
  EXPECT_EQ(text(cal->StartDate()) + ".." + text(cal->EndDate()), "2024-03-12..2024-03-14");
  EXPECT_EQ(windowSelection(cal), "2024-03-12..2024-03-14");
  EXPECT_EQ(log.Lines, std::vector<std::string>{"change"});
}

// The Taiwan defaults: Chinese month names in the month menu, the limits in
// "yyyy/M/d", Sunday first.
class QxMonthCalendarTaiwanTest : public QxMonthCalendarFixture {
 protected:
  void SetUp() override {
    QxMonthCalendarFixture::SetUp();
    // Replaces the English settings made by the base SetUp with a default-constructed
    // TFormatSettings.
    FormatSettings() = TFormatSettings();
  }
};

TEST_F(QxMonthCalendarTaiwanTest, TheMonthMenuNamesTheMonthsInChineseAndErrorsGiveTheLocalesShortDate) {
  TqxMonthCalendar* cal = make([&](TqxMonthCalendar* m) { m->SetMaxDate(day(2024, 3, 20)); });
  cal->SetDateTime(at930(2024, 3, 12));
  std::vector<std::string> captions;
  for (Integer i = 0; i < cal->MonthPopupMenu()->Items()->Count(); ++i)
    captions.push_back(StringToUtf8(cal->MonthPopupMenu()->Items()->Items(i)->Caption()));
  EXPECT_EQ(captions, (std::vector<std::string>{"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月",
                                                "十月", "十一月", "十二月"}));
  // Here Sunday comes first, and the window reports it as 6.
  EXPECT_EQ(LOWORD(send(cal, MCM_GETFIRSTDAYOFWEEK)), 6);
  try {
    cal->SetDate(day(2024, 4, 1));
    ADD_FAILURE() << "no error";
  } catch (const EDateTimeError& e) {
    // The limit is written in the locale's own short date format instead of dd/mm/yyyy.
    EXPECT_EQ(StringToUtf8(e.Message), "Date exceeds maximum of 2024/3/20");
  }
  // A choice in the menu is found by its Chinese caption.
  cal->SetMaxDate(0);
  // The menu clicks are queued to run once input is idle, so they reach the month menu that the
  // following title click opens.
  whenIdle({[&] {
    RECT r{};
    // Item index 4 is the fifth month, May.
    GetMenuItemRect(0, cal->MonthPopupMenu()->Handle(), 4, &r);  // 五月
    const TPoint p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    screenMove(p);
    screenDown(p);
    screenUp(p);
  }});
  clickAt(cal, partAt(cal, MCHT_TITLEMONTH));
  pump();
  // Choosing May keeps day 12 and the 09:30 time and changes only the month.
  EXPECT_EQ(textTime(cal->DateTime()), "2024-05-12 09:30");
  EXPECT_EQ(firstMonth(cal), "2024-05");
}
