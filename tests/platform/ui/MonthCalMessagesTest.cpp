// The month calendar's messages: the selection, the maximum count, the
// range, colours, the first day of the week, the minimum size, the months
// shown and the hit test, through a control that subclasses the window.
#include <cstring>
#include <map>

#include "MonthCalFixture.h"

namespace {

using monthcaltest::Day;
using monthcaltest::Text;
using monthcaltest::TTestCalendar;

// Adds no members; each test gets its calendars from make and reads them through state, pixel,
// pump and the monthcaltest helpers.
class MonthCalMessagesTest : public MonthCalFixture {};

// A message with its arguments: records behind lParam, or a number there.
struct TCall {
  // The message to send.
  UINT Msg = 0;
  WPARAM W = 0;
  // When non-empty, replaces L with a pointer to its first record. The window then reads and
  // writes the vector's own storage, so after Perform the vector holds whatever the window wrote
  // back.
  std::vector<SYSTEMTIME> Times = {};
  // Sent only when Times is empty. This lets a row pass a plain number such as a first day of the
  // week, or a zero lParam for the "no record" cases.
  LPARAM L = 0;
};

// Takes the call by non-const reference because the window may write into call.Times. Callers pass
// copies, so the const table below never changes.
LRESULT Perform(TTestCalendar* c, TCall& call) {
  return c->Send(call.Msg, call.W, call.Times.empty() ? call.L : reinterpret_cast<LPARAM>(call.Times.data()));
}

// Every date the window answers has its time fields 0 and its weekday.
void ExpectDayOnly(const SYSTEMTIME& st) {
  // A zero year is what an unset limit reads as ("0000-00-00") and what hit codes without a day
  // carry, so there is no date to check.
  if (st.wYear == 0) return;
  // The fields are unsigned WORDs, so a zero sum means every time field is zero.
  EXPECT_EQ(st.wHour + st.wMinute + st.wSecond + st.wMilliseconds, 0) << Text(st);
  // DayOfWeek counts Sunday as 1, while SYSTEMTIME counts it as 0, hence the minus one. For
  // example, 2024-03-15 is a Friday: DayOfWeek gives 6 and wDayOfWeek must be 5.
  EXPECT_EQ(st.wDayOfWeek, DayOfWeek(EncodeDate(st.wYear, st.wMonth, st.wDay)) - 1) << Text(st);
}

// A record the window may leave alone (a Saturday, so it reads as a day).
SYSTEMTIME Any() {
  // The weekday is set by hand so that ExpectDayOnly also passes on a kAny record the window left
  // untouched.
  SYSTEMTIME st = Day(2000, 1, 1);
  st.wDayOfWeek = 6;
  return st;
}
// Fills the output slots of a getter. An expected Out of "2000-01-01" therefore means the window
// did not write that record.
const SYSTEMTIME kAny = Any();

TEST_F(MonthCalMessagesTest, MessagesAnswerAndChangeTheStateAsTheTableSays) {
  // One row per case. The calendar starts with today, 2024-03-15, selected. For example, "a
  // smaller count cuts the range" first selects the 10th to the 14th, five days, and then a count
  // of 3 keeps the 10th to the 12th.
  const struct {
    const char* What;
    DWORD Styles;
    // Sent in order before Act; their answers are not checked.
    std::vector<TCall> Before;
    // Copied before sending, so its Times collect what the window wrote.
    TCall Act;
    // For MCM_GETFIRSTDAYOFWEEK, MAKELRESULT(6, 0) means Sunday, counted from Monday as 0, and not
    // set by a message. After MCM_SETFIRSTDAYOFWEEK with 0 the answer becomes MAKELRESULT(0, 1). A
    // 7 is past Sunday and is ignored.
    LRESULT Answer;
    // Written as "first..last @shown-month" followed by the limits, if any. The limits read
    // "min..max", "min.." or "..max" when only one flag is set, and are left out when neither is.
    std::string State;
    // An empty Out means the records are not compared.
    std::string Out = "";  // the records the message wrote
  } rows[] = {
      // The cursor.
      {"the cursor starts on today",
       0,
       {},
       {MCM_GETCURSEL, 0, {kAny}},
       1,
       "2024-03-15..2024-03-15 @2024-03",
       "2024-03-15"},
      {"setting the cursor scrolls it into view",
       0,
       {},
       {MCM_SETCURSEL, 0, {Day(2024, 5, 20)}},
       1,
       "2024-05-20..2024-05-20 @2024-05"},
      {"a cursor before the view", 0, {}, {MCM_SETCURSEL, 0, {Day(2023, 11, 2)}}, 1, "2023-11-02..2023-11-02 @2023-11"},
      {"the last day of the calendar",
       0,
       {},
       {MCM_SETCURSEL, 0, {Day(9999, 12, 31)}},
       1,
       "9999-12-31..9999-12-31 @9999-12"},
      {"31 April is refused", 0, {}, {MCM_SETCURSEL, 0, {Day(2024, 4, 31)}}, 0, "2024-03-15..2024-03-15 @2024-03"},
      {"29 February of a common year is refused",
       0,
       {},
       {MCM_SETCURSEL, 0, {Day(2023, 2, 29)}},
       0,
       "2024-03-15..2024-03-15 @2024-03"},
      {"year 0 is refused", 0, {}, {MCM_SETCURSEL, 0, {Day(0, 1, 1)}}, 0, "2024-03-15..2024-03-15 @2024-03"},
      {"year 10000 is refused", 0, {}, {MCM_SETCURSEL, 0, {Day(10000, 1, 1)}}, 0, "2024-03-15..2024-03-15 @2024-03"},
      {"no record is refused", 0, {}, {MCM_SETCURSEL}, 0, "2024-03-15..2024-03-15 @2024-03"},
      {"a cursor outside the range is refused",
       0,
       {{MCM_SETRANGE, GDTR_MIN | GDTR_MAX, {Day(2024, 3, 10), Day(2024, 3, 20)}}},
       {MCM_SETCURSEL, 0, {Day(2024, 3, 25)}},
       0,
       "2024-03-15..2024-03-15 @2024-03 2024-03-10..2024-03-20"},
      {"no cursor to read with MCS_MULTISELECT",
       MCS_MULTISELECT,
       {},
       {MCM_GETCURSEL, 0, {kAny}},
       0,
       "2024-03-15..2024-03-15 @2024-03",
       "2000-01-01"},
      {"no cursor to set with MCS_MULTISELECT",
       MCS_MULTISELECT,
       {},
       {MCM_SETCURSEL, 0, {Day(2024, 3, 20)}},
       0,
       "2024-03-15..2024-03-15 @2024-03"},
      // The selected range.
      {"no range to read without MCS_MULTISELECT",
       0,
       {},
       {MCM_GETSELRANGE, 0, {kAny, kAny}},
       0,
       "2024-03-15..2024-03-15 @2024-03",
       "2000-01-01 2000-01-01"},
      {"no range to set without MCS_MULTISELECT",
       0,
       {},
       {MCM_SETSELRANGE, 0, {Day(2024, 3, 10), Day(2024, 3, 12)}},
       0,
       "2024-03-15..2024-03-15 @2024-03"},
      {"the range starts as today",
       MCS_MULTISELECT,
       {},
       {MCM_GETSELRANGE, 0, {kAny, kAny}},
       1,
       "2024-03-15..2024-03-15 @2024-03",
       "2024-03-15 2024-03-15"},
      {"a range",
       MCS_MULTISELECT,
       {},
       {MCM_SETSELRANGE, 0, {Day(2024, 3, 10), Day(2024, 3, 12)}},
       1,
       "2024-03-10..2024-03-12 @2024-03"},
      {"a range in the wrong order is put in order",
       MCS_MULTISELECT,
       {},
       {MCM_SETSELRANGE, 0, {Day(2024, 3, 12), Day(2024, 3, 10)}},
       1,
       "2024-03-10..2024-03-12 @2024-03"},
      {"seven days by default",
       MCS_MULTISELECT,
       {},
       {MCM_SETSELRANGE, 0, {Day(2024, 3, 1), Day(2024, 3, 7)}},
       1,
       "2024-03-01..2024-03-07 @2024-03"},
      {"eight days are too many",
       MCS_MULTISELECT,
       {},
       {MCM_SETSELRANGE, 0, {Day(2024, 3, 1), Day(2024, 3, 8)}},
       0,
       "2024-03-15..2024-03-15 @2024-03"},
      {"a range leaving the limits",
       MCS_MULTISELECT,
       {{MCM_SETRANGE, GDTR_MIN, {Day(2024, 3, 5), kAny}}},
       {MCM_SETSELRANGE, 0, {Day(2024, 3, 4), Day(2024, 3, 6)}},
       0,
       "2024-03-15..2024-03-15 @2024-03 2024-03-05.."},
      {"a range with an impossible day",
       MCS_MULTISELECT,
       {},
       {MCM_SETSELRANGE, 0, {Day(2024, 2, 30), Day(2024, 3, 2)}},
       0,
       "2024-03-15..2024-03-15 @2024-03"},
      {"a range shows its first month",
       MCS_MULTISELECT,
       {},
       {MCM_SETSELRANGE, 0, {Day(2024, 6, 29), Day(2024, 7, 2)}},
       1,
       "2024-06-29..2024-07-02 @2024-06"},
      // The maximum count.
      {"no count without MCS_MULTISELECT", 0, {}, {MCM_GETMAXSELCOUNT}, 0, "2024-03-15..2024-03-15 @2024-03"},
      {"seven by default", MCS_MULTISELECT, {}, {MCM_GETMAXSELCOUNT}, 7, "2024-03-15..2024-03-15 @2024-03"},
      {"a count of 0 fails", MCS_MULTISELECT, {}, {MCM_SETMAXSELCOUNT, 0}, 0, "2024-03-15..2024-03-15 @2024-03"},
      {"a negative count fails",
       MCS_MULTISELECT,
       {},
       {MCM_SETMAXSELCOUNT, static_cast<WPARAM>(-3)},
       0,
       "2024-03-15..2024-03-15 @2024-03"},
      {"no count to set without MCS_MULTISELECT",
       0,
       {},
       {MCM_SETMAXSELCOUNT, 10},
       0,
       "2024-03-15..2024-03-15 @2024-03"},
      {"a larger count allows a longer range",
       MCS_MULTISELECT,
       {{MCM_SETMAXSELCOUNT, 10}},
       {MCM_SETSELRANGE, 0, {Day(2024, 3, 1), Day(2024, 3, 10)}},
       1,
       "2024-03-01..2024-03-10 @2024-03"},
      {"a smaller count cuts the range",
       MCS_MULTISELECT,
       {{MCM_SETSELRANGE, 0, {Day(2024, 3, 10), Day(2024, 3, 14)}}},
       {MCM_SETMAXSELCOUNT, 3},
       1,
       "2024-03-10..2024-03-12 @2024-03"},
      // The range.
      {"a minimum after the selection moves it up",
       0,
       {},
       {MCM_SETRANGE, GDTR_MIN, {Day(2024, 3, 20), kAny}},
       1,
       "2024-03-20..2024-03-20 @2024-03 2024-03-20.."},
      {"a maximum before the selection moves it down",
       0,
       {},
       {MCM_SETRANGE, GDTR_MAX, {kAny, Day(2024, 3, 10)}},
       1,
       "2024-03-10..2024-03-10 @2024-03 ..2024-03-10"},
      {"a range inside the selection cuts it",
       MCS_MULTISELECT,
       {{MCM_SETSELRANGE, 0, {Day(2024, 3, 12), Day(2024, 3, 18)}}},
       {MCM_SETRANGE, GDTR_MIN | GDTR_MAX, {Day(2024, 3, 14), Day(2024, 3, 16)}},
       1,
       "2024-03-14..2024-03-16 @2024-03 2024-03-14..2024-03-16"},
      {"a range far away moves the selection and shows it",
       0,
       {},
       {MCM_SETRANGE, GDTR_MIN | GDTR_MAX, {Day(2025, 1, 10), Day(2025, 2, 10)}},
       1,
       "2025-01-10..2025-01-10 @2025-01 2025-01-10..2025-02-10"},
      {"a minimum after the maximum fails",
       0,
       {},
       {MCM_SETRANGE, GDTR_MIN | GDTR_MAX, {Day(2024, 3, 20), Day(2024, 3, 10)}},
       0,
       "2024-03-15..2024-03-15 @2024-03"},
      {"an impossible limit fails",
       0,
       {},
       {MCM_SETRANGE, GDTR_MIN, {Day(2024, 2, 30), kAny}},
       0,
       "2024-03-15..2024-03-15 @2024-03"},
      {"limits without records fail", 0, {}, {MCM_SETRANGE, GDTR_MIN}, 0, "2024-03-15..2024-03-15 @2024-03"},
      {"a flag left out removes its limit",
       0,
       {{MCM_SETRANGE, GDTR_MIN | GDTR_MAX, {Day(2024, 3, 10), Day(2024, 3, 20)}}},
       {MCM_SETRANGE, GDTR_MAX, {kAny, Day(2024, 3, 25)}},
       1,
       "2024-03-15..2024-03-15 @2024-03 ..2024-03-25"},
      {"no flags remove both",
       0,
       {{MCM_SETRANGE, GDTR_MIN | GDTR_MAX, {Day(2024, 3, 10), Day(2024, 3, 20)}}},
       {MCM_SETRANGE, 0},
       1,
       "2024-03-15..2024-03-15 @2024-03"},
      {"the range answers its flags and limits",
       0,
       {{MCM_SETRANGE, GDTR_MIN | GDTR_MAX, {Day(2024, 3, 10), Day(2024, 3, 20)}}},
       {MCM_GETRANGE, 0, {kAny, kAny}},
       GDTR_MIN | GDTR_MAX,
       "2024-03-15..2024-03-15 @2024-03 2024-03-10..2024-03-20",
       "2024-03-10 2024-03-20"},
      {"an unset limit reads as zeros",
       0,
       {{MCM_SETRANGE, GDTR_MAX, {kAny, Day(2024, 3, 20)}}},
       {MCM_GETRANGE, 0, {kAny, kAny}},
       GDTR_MAX,
       "2024-03-15..2024-03-15 @2024-03 ..2024-03-20",
       "0000-00-00 2024-03-20"},
      // The first day of the week: the low word the day, the high word whether it was set.
      {"the first day is the settings'",
       0,
       {},
       {MCM_GETFIRSTDAYOFWEEK},
       MAKELRESULT(6, 0),
       "2024-03-15..2024-03-15 @2024-03"},
      {"setting it answers the previous",
       0,
       {},
       {MCM_SETFIRSTDAYOFWEEK, 0, {}, 0},
       MAKELRESULT(6, 0),
       "2024-03-15..2024-03-15 @2024-03"},
      {"a day set is reported as set",
       0,
       {{MCM_SETFIRSTDAYOFWEEK, 0, {}, 0}},
       {MCM_GETFIRSTDAYOFWEEK},
       MAKELRESULT(0, 1),
       "2024-03-15..2024-03-15 @2024-03"},
      {"a day past Sunday changes nothing",
       0,
       {{MCM_SETFIRSTDAYOFWEEK, 0, {}, 7}},
       {MCM_GETFIRSTDAYOFWEEK},
       MAKELRESULT(6, 0),
       "2024-03-15..2024-03-15 @2024-03"},
      // The months shown.
      {"the month view only", 0, {}, {MCM_GETCURRENTVIEW}, MCMV_MONTH, "2024-03-15..2024-03-15 @2024-03"},
      {"one whole month",
       0,
       {},
       {MCM_GETMONTHRANGE, GMR_VISIBLE, {kAny, kAny}},
       1,
       "2024-03-15..2024-03-15 @2024-03",
       "2024-03-01 2024-03-31"},
      {"with the partly shown months",
       0,
       {},
       {MCM_GETMONTHRANGE, GMR_DAYSTATE, {kAny, kAny}},
       3,
       "2024-03-15..2024-03-15 @2024-03",
       "2024-02-01 2024-04-30"},
      {"a month that starts on the first day has none before",
       0,
       {{MCM_SETCURSEL, 0, {Day(2024, 9, 10)}}},
       {MCM_GETMONTHRANGE, GMR_DAYSTATE, {kAny, kAny}},
       2,
       "2024-09-10..2024-09-10 @2024-09",
       "2024-09-01 2024-10-31"},
      {"without trailing days none are partly shown",
       MCS_NOTRAILINGDATES,
       {},
       {MCM_GETMONTHRANGE, GMR_DAYSTATE, {kAny, kAny}},
       1,
       "2024-03-15..2024-03-15 @2024-03",
       "2024-03-01 2024-03-31"},
      {"nothing before January of year 1",
       0,
       {{MCM_SETCURSEL, 0, {Day(1, 1, 5)}}},
       {MCM_GETMONTHRANGE, GMR_DAYSTATE, {kAny, kAny}},
       2,
       "0001-01-05..0001-01-05 @0001-01",
       "0001-01-01 0001-02-28"},
      {"nothing after December of 9999",
       0,
       {{MCM_SETCURSEL, 0, {Day(9999, 12, 5)}}},
       {MCM_GETMONTHRANGE, GMR_DAYSTATE, {kAny, kAny}},
       2,
       "9999-12-05..9999-12-05 @9999-12",
       "9999-11-01 9999-12-31"},
      {"an unknown kind of range",
       0,
       {},
       {MCM_GETMONTHRANGE, 7, {kAny, kAny}},
       0,
       "2024-03-15..2024-03-15 @2024-03",
       "2000-01-01 2000-01-01"},
  };
  // Each row builds its own calendar, so no state carries over from an earlier row.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.What);
    TTestCalendar* c = make(row.Styles);
    // Copies each call because Perform may write into its Times.
    for (TCall before : row.Before) Perform(c, before);
    TCall act = row.Act;
    EXPECT_EQ(Perform(c, act), row.Answer);
    EXPECT_EQ(state(c), row.State);
    // Only rows whose Act is a getter list the records they expect.
    if (!row.Out.empty()) {
      std::string out;
      // Reads the local copy act, which now holds the window's output. The row's own Act still
      // holds kAny.
      for (const SYSTEMTIME& st : act.Times) {
        // Joins the records with single spaces, e.g. "2024-03-01 2024-03-31".
        out += (out.empty() ? "" : " ") + Text(st);
        ExpectDayOnly(st);
      }
      EXPECT_EQ(out, row.Out);
    }
    // Selections gathers the change and select notifications the control received. No message in
    // the table may produce one.
    EXPECT_TRUE(c->Selections().empty()) << "a setting message notifies nothing";
    // Frees the calendar's parent before the next row makes a new one.
    c->Parent()->Free();
  }
}

TEST_F(MonthCalMessagesTest, ColoursAnswerTheirPreviousValueAndPaintTheirArea) {
  // Sized 400 by 300 so that a margin, the title and a month body all have pixels to probe.
  TTestCalendar* c = make(0, 400, 300);
  const struct {
    int Area;
    // The system colour index each area reads as before any MCM_SETCOLOR.
    Integer SysDefault;
  } areas[] = {{MCSC_BACKGROUND, COLOR_WINDOW},     {MCSC_TEXT, COLOR_WINDOWTEXT}, {MCSC_TITLEBK, COLOR_ACTIVECAPTION},
               {MCSC_TITLETEXT, COLOR_CAPTIONTEXT}, {MCSC_MONTHBK, COLOR_WINDOW},  {MCSC_TRAILINGTEXT, COLOR_GRAYTEXT}};
  for (const auto& a : areas) {
    SCOPED_TRACE(a.Area);
    // The first read must give the system colour, because no colour has been set yet.
    EXPECT_EQ(static_cast<COLORREF>(c->Send(MCM_GETCOLOR, a.Area)), GetSysColor(a.SysDefault));
    // Gives each area a colour of its own through the red channel, so a painted pixel tells which
    // area's colour it took.
    const COLORREF mine = RGB(10 + a.Area, 200, 30);
    // MCM_SETCOLOR answers the previous colour, here still the system one.
    EXPECT_EQ(static_cast<COLORREF>(c->Send(MCM_SETCOLOR, a.Area, mine)), GetSysColor(a.SysDefault));
    EXPECT_EQ(static_cast<COLORREF>(c->Send(MCM_GETCOLOR, a.Area)), mine);
  }
  // Indexes -1, 6 and 100 lie outside the six areas above. Both getting and setting answer -1 for
  // them.
  for (int bad : {-1, 6, 100}) {
    EXPECT_EQ(c->Send(MCM_GETCOLOR, static_cast<WPARAM>(bad)), -1);
    EXPECT_EQ(c->Send(MCM_SETCOLOR, static_cast<WPARAM>(bad), RGB(1, 2, 3)), -1);
  }
  // Lets the pending paint happen, so the pixel reads below see the new colours.
  pump();
  // Blank places of three areas: the margin, the title beside its text,
  // a month's body between the day names and the first week.
  const HWND h = c->Handle();
  const TRect title = monthcaltest::RegionOf(h, MCHT_TITLEBK);
  // (1, 1) lies in the margin, which takes the background colour.
  EXPECT_EQ(pixel(c, 1, 1), RGB(10 + MCSC_BACKGROUND, 200, 30));
  // One pixel right of the title's left edge and two pixels down, clear of its text, so the pixel
  // shows the title background.
  EXPECT_EQ(pixel(c, title.Left + 1, title.Top + 2), RGB(10 + MCSC_TITLEBK, 200, 30));
  const TRect names = monthcaltest::RegionOf(h, MCHT_CALENDARDAY);
  // The row just below the day names, above the first week's numbers, shows the month body colour.
  EXPECT_EQ(pixel(c, names.Left + 1, names.Bottom + 1), RGB(10 + MCSC_MONTHBK, 200, 30));
}

TEST_F(MonthCalMessagesTest, TheMinimumSizeFollowsTheFontAndTheStyles) {
  // Every minimum rect starts at 0, 0, so its right and bottom are the width and height.
  auto minimum = [](TTestCalendar* cal) {
    RECT r{};
    EXPECT_TRUE(cal->Send(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&r)));
    EXPECT_EQ(r.Left, 0);
    EXPECT_EQ(r.Top, 0);
    return TSize{r.Right, r.Bottom};
  };
  TTestCalendar* plain = make();
  const TSize base = minimum(plain);
  // A zero lParam gives no record to fill, and the message answers 0.
  EXPECT_EQ(plain->Send(MCM_GETMINREQRECT, 0, 0), 0) << "no record";
  // A calendar made without a size is exactly its minimum width.
  EXPECT_EQ(plain->ClientWidth(), base.cx) << "one month fits the size it asks for";
  // GMR_VISIBLE still answers the count of months even without records to fill.
  EXPECT_EQ(plain->Send(MCM_GETMONTHRANGE, GMR_VISIBLE, 0), 1);
  EXPECT_EQ(minimum(make(WS_BORDER)).cx, base.cx) << "the border is not counted";
  const TSize weeks = minimum(make(MCS_WEEKNUMBERS));
  // The week number column adds width only.
  EXPECT_GT(weeks.cx, base.cx);
  EXPECT_EQ(weeks.cy, base.cy);
  const TSize noToday = minimum(make(MCS_NOTODAY));
  EXPECT_EQ(noToday.cx, base.cx);
  // Dropping the today line saves height only.
  EXPECT_LT(noToday.cy, base.cy);
  // A larger font makes a larger month, measured when the font is set.
  TTestCalendar* big = make(0, 0, 0, [](TTestCalendar* cal) { cal->Font()->SetSize(16); });
  const TSize large = minimum(big);
  EXPECT_GT(large.cx, base.cx);
  EXPECT_GT(large.cy, base.cy);
  // Setting the same font later on an existing calendar must give the same minimum as setting it
  // at the start.
  plain->Font()->SetSize(16);
  EXPECT_EQ(minimum(plain).cx, large.cx);
  EXPECT_EQ(minimum(plain).cy, large.cy);
}

TEST_F(MonthCalMessagesTest, TheDayStateRangeHoldsTheVisibleMonthsAndTheirNeighbours) {
  // The minimum of a default calendar is the size of one month. The cases multiply it to make room
  // for a grid of months.
  RECT min{};
  TTestCalendar* one = make();
  one->Send(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
  const struct {
    const char* What;
    Integer Across, Down;
    DWORD Styles;
    // Visible counts only the months shown in full. DayState also counts the months whose trailing
    // days show.
    LRESULT Visible, DayState;
    std::string VisibleDays, DayStateDays;
  } cases[] = {
      {"one month", 1, 1, 0, 1, 3, "2024-03-01 2024-03-31", "2024-02-01 2024-04-30"},
      {"twelve months", 4, 3, 0, 12, 14, "2024-03-01 2025-02-28", "2024-02-01 2025-03-31"},
      {"more room than twelve", 6, 4, 0, 12, 14, "2024-03-01 2025-02-28", "2024-02-01 2025-03-31"},
      {"twelve without trailing days", 4, 3, MCS_NOTRAILINGDATES, 12, 12, "2024-03-01 2025-02-28",
       "2024-03-01 2025-02-28"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // For example, 4 across and 3 down makes room for twelve months. Six by four would fit 24, but
    // the visible count still stops at twelve.
    TTestCalendar* cal = make(c.Styles, min.Right * c.Across, min.Bottom * c.Down);
    // Both calls below write into these two records. The second call overwrites the first call's
    // dates after they have been checked.
    SYSTEMTIME two[2];
    EXPECT_EQ(cal->Send(MCM_GETMONTHRANGE, GMR_VISIBLE, reinterpret_cast<LPARAM>(two)), c.Visible);
    EXPECT_EQ(Text(two[0]) + " " + Text(two[1]), c.VisibleDays);
    EXPECT_EQ(cal->Send(MCM_GETMONTHRANGE, GMR_DAYSTATE, reinterpret_cast<LPARAM>(two)), c.DayState);
    EXPECT_EQ(Text(two[0]) + " " + Text(two[1]), c.DayStateDays);
  }
}

TEST_F(MonthCalMessagesTest, TheHitTestMeetsEveryCodeWithItsDay) {
  RECT min{};
  // Week numbers are on so that MCHT_CALENDARWEEKNUM can be met.
  TTestCalendar* cal = make(MCS_WEEKNUMBERS);
  cal->Send(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
  // The extra 40 by 30 leaves the client larger than one month, so some points fall outside the
  // month's parts.
  cal->SetBounds(10, 10, min.Right + 40, min.Bottom + 30);  // a margin round the month
  std::map<UINT, int> met;
  // Scans every second pixel from 5 outside each edge to 5 past the far edges, so that points off
  // the client are tested too.
  for (Integer y = -5; y < cal->ClientHeight() + 5; y += 2)
    for (Integer x = -5; x < cal->ClientWidth() + 5; x += 2) {
      MCHITTESTINFO info;
      info.pt = {x, y};
      const UINT code = static_cast<UINT>(cal->Send(MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
      // The answer and the record's uHit must agree.
      ASSERT_EQ(code, info.uHit);
      ++met[code];
      const SYSTEMTIME& st = info.st;
      // Day cells carry March, or February and April for trailing days. Title parts carry the
      // first of the shown month. Every other code carries a zero year.
      switch (code) {
        case MCHT_CALENDARDATE: EXPECT_EQ(st.wMonth, 3); break;
        case MCHT_CALENDARDATEPREV: EXPECT_EQ(st.wMonth, 2); break;
        case MCHT_CALENDARDATENEXT: EXPECT_EQ(st.wMonth, 4); break;
        case MCHT_TITLEBK:
        case MCHT_TITLEMONTH:
        case MCHT_TITLEYEAR:
        case MCHT_TITLEBTNPREV:
        case MCHT_TITLEBTNNEXT: EXPECT_EQ(Text(st), "2024-03-01"); break;
        default: EXPECT_EQ(st.wYear, 0) << "no day for code " << code; break;
      }
      ExpectDayOnly(st);
      // Any point off the client must answer MCHT_NOWHERE.
      if (x < 0 || y < 0 || x >= cal->ClientWidth() || y >= cal->ClientHeight()) {
        EXPECT_EQ(code, MCHT_NOWHERE);
      }
    }
  // Every listed code must have been hit at least once during the scan.
  for (UINT code : {MCHT_NOWHERE, MCHT_TITLEBK, MCHT_TITLEMONTH, MCHT_TITLEYEAR, MCHT_TITLEBTNPREV, MCHT_TITLEBTNNEXT,
                    MCHT_CALENDARBK, MCHT_CALENDARDATE, MCHT_CALENDARDATEPREV, MCHT_CALENDARDATENEXT, MCHT_CALENDARDAY,
                    MCHT_CALENDARWEEKNUM, MCHT_TODAYLINK})
    EXPECT_GT(met[code], 0) << "code " << std::hex << code;
  // A day's cell lies in its weekday's column under its day name.
  const TRect fifteenth = monthcaltest::CellOf(cal->Handle(), Day(2024, 3, 15));
  const TRect sixteenth = monthcaltest::CellOf(cal->Handle(), Day(2024, 3, 16));
  // 15 and 16 March 2024 fall on Friday and Saturday. The 16th's cell starts where the 15th's
  // ends, on the same row.
  EXPECT_EQ(sixteenth.Left, fifteenth.Right);
  EXPECT_EQ(sixteenth.Top, fifteenth.Top);
  const TRect eighth = monthcaltest::CellOf(cal->Handle(), Day(2024, 3, 8));
  // The 8th is one week earlier, so it sits in the same column, directly above the 15th.
  EXPECT_EQ(eighth.Left, fifteenth.Left);
  EXPECT_EQ(eighth.Bottom, fifteenth.Top);
}

TEST_F(MonthCalMessagesTest, AShortOrMissingHitTestRecordIsLeftAlone) {
  TTestCalendar* cal = make();
  // A client point on the 20th's cell.
  const TPoint on = dayPoint(cal, 2024, 3, 20);
  MCHITTESTINFO info;
  // Fills every byte with a pattern, so any write by the window would show in the memcmp below.
  std::memset(static_cast<void*>(&info), 0xAB, sizeof info);
  // A cbSize one byte short makes the message answer 0 and leave the whole record as it was.
  info.cbSize = sizeof info - 1;
  info.pt = on;
  MCHITTESTINFO before = info;
  EXPECT_EQ(cal->Send(MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), 0);
  EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0);
  // A null record also answers 0.
  EXPECT_EQ(cal->Send(MCM_HITTEST, 0, 0), 0);
  // With the full size, the same point answers its code and writes the day.
  info.cbSize = sizeof info;
  EXPECT_EQ(cal->Send(MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), static_cast<LRESULT>(MCHT_CALENDARDATE));
  EXPECT_EQ(Text(info.st), "2024-03-20");
}

// A caller finds the edges of the title's year and month by probing one
// pixel at a time: down from a point on the part, then along its last row
// (left for the year, right for the month). The edges are the text's.
TEST_F(MonthCalMessagesTest, TheTitlesYearAndMonthAreExactlyTheirTextsExtent) {
  // Taiwan runs first, under the default locale. english() switches the locale for the second pass
  // and is not undone inside this loop.
  for (bool taiwan : {true, false}) {
    SCOPED_TRACE(taiwan ? "Taiwan" : "English");
    if (!taiwan) english();
    TTestCalendar* cal = make();
    const HWND h = cal->Handle();
    // Starts at the centre of the part's region and walks down while the pixel below has the same
    // code, then walks along that row by dx. It returns the last pixel still inside the part.
    auto probe = [&](UINT code, int dx) {
      TPoint p = monthcaltest::Centre(monthcaltest::RegionOf(h, code));
      EXPECT_EQ(monthcaltest::HitAt(h, p), code);
      while (monthcaltest::HitAt(h, {p.X, p.Y + 1}) == code) ++p.Y;
      while (monthcaltest::HitAt(h, {p.X + dx, p.Y}) == code) p.X += dx;
      return p;
    };
    const TPoint yearCorner = probe(MCHT_TITLEYEAR, -1);   // left, bottom
    const TPoint monthCorner = probe(MCHT_TITLEMONTH, 1);  // right, bottom
    // Walking the year rightwards gives its bottom-right pixel, and walking the month leftwards
    // gives its bottom-left pixel.
    const TPoint yearEnd = probe(MCHT_TITLEYEAR, 1), monthStart = probe(MCHT_TITLEMONTH, -1);
    // Where the texts are drawn, from a recording of a paint.
    HDC rec = CreateRecordingDC(cal->ClientWidth(), cal->ClientHeight(), false);
    // WM_PAINT with a DC in wParam paints into that DC, so the recording holds every text call.
    cal->Send(WM_PAINT, reinterpret_cast<WPARAM>(rec), 0);
    const String year = taiwan ? u"2024年" : u"2024", month = taiwan ? u"三月" : u"March";
    TPoint yearAt{-1, -1}, monthAt{-1, -1};
    for (const TGdiRecord& r : GetRecordedCalls(rec)) {
      if (r.Call != "ExtTextOutW") continue;
      // Args[0] and Args[1] are the x and y where the text was drawn.
      if (r.Text == year) yearAt = {r.Args[0], r.Args[1]};
      if (r.Text == month) monthAt = {r.Args[0], r.Args[1]};
    }
    DeleteDC(rec);
    ASSERT_GE(yearAt.X, 0) << "the year is drawn";
    ASSERT_GE(monthAt.X, 0) << "the month is drawn";
    // In the Taiwan format the year comes first, to the left. In English the month is drawn left
    // of the year.
    EXPECT_EQ(yearAt.X < monthAt.X, taiwan) << "the order of the long date format";
    HDC dc = CreateCompatibleDC(nullptr);
    // Measures with the control's own font, so the text extents match what was painted.
    SelectObject(dc, reinterpret_cast<HFONT>(cal->Send(WM_GETFONT)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SIZE monthSize{}, yearSize{};
    GetTextExtentPoint32W(dc, month.data(), static_cast<int>(month.size()), &monthSize);
    GetTextExtentPoint32W(dc, year.data(), static_cast<int>(year.size()), &yearSize);
    DeleteDC(dc);
    EXPECT_EQ(yearCorner.X, yearAt.X);
    // A part's last pixel is one less than start plus extent. For example, a year drawn at x 100
    // and 40 pixels wide ends at 139.
    EXPECT_EQ(yearEnd.X, yearAt.X + yearSize.cx - 1);
    EXPECT_EQ(monthStart.X, monthAt.X);
    // The bottom row of a part is the text's top plus the font height, minus one.
    EXPECT_EQ(yearCorner.Y, yearAt.Y + tm.tmHeight - 1);
    EXPECT_EQ(monthCorner.X, monthAt.X + monthSize.cx - 1);
    EXPECT_EQ(monthCorner.Y, monthAt.Y + tm.tmHeight - 1);
    // The pixel row just above the year's text belongs to the title background.
    EXPECT_EQ(monthcaltest::HitAt(h, {yearAt.X, yearAt.Y - 1}), MCHT_TITLEBK) << "above the text is the title";
    cal->Parent()->Free();
  }
}

}  // namespace
