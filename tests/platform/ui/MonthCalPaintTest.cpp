// The month calendar's painting, read from a recording of WM_PAINT into a
// DC and from pixels: the day names in both locales and the shortest ones,
// week numbers, the today circle and line, the colours of trailing,
// greyed and selected days, and bold days from the owner's masks.
#include "MonthCalFixture.h"
#include "platform/core/SysUtils.h"

namespace {

using monthcaltest::Day;
using monthcaltest::Text;
using monthcaltest::TTestCalendar;
using Texts = std::vector<String>;

class MonthCalPaintTest : public MonthCalFixture {
 protected:
  // The texts of one paint with where they went and their colours.
  std::vector<TGdiRecord> texts(TTestCalendar* c) {
    // Records one WM_PAINT into a DC the size of the client and keeps only the text calls, in
    // paint order.
    HDC rec = CreateRecordingDC(c->ClientWidth(), c->ClientHeight(), false);
    c->Send(WM_PAINT, reinterpret_cast<WPARAM>(rec), 0);
    std::vector<TGdiRecord> out;
    for (const TGdiRecord& r : GetRecordedCalls(rec))
      if (r.Call == "ExtTextOutW") out.push_back(r);
    DeleteDC(rec);
    return out;
  }
  // Does the same as texts but keeps the calls with the given name.
  std::vector<TGdiRecord> calls(TTestCalendar* c, const std::string& Name) {
    HDC rec = CreateRecordingDC(c->ClientWidth(), c->ClientHeight(), false);
    c->Send(WM_PAINT, reinterpret_cast<WPARAM>(rec), 0);
    std::vector<TGdiRecord> out;
    for (const TGdiRecord& r : GetRecordedCalls(rec))
      if (r.Call == Name) out.push_back(r);
    DeleteDC(rec);
    return out;
  }
  // The texts drawn in the places whose hit is Code, in order.
  Texts textsIn(TTestCalendar* c, UINT Code) {
    Texts v;
    for (const TGdiRecord& r : texts(c))
      if (monthcaltest::HitAt(c->Handle(), {r.Args[0] + 1, r.Args[1] + 1}) == Code) v.push_back(r.Text);
    return v;
  }
  // Pixels of a cell darker than mid-grey (the ink of its number).
  Integer ink(TTestCalendar* c, const TRect& cell) {
    Integer n = 0;
    for (Integer y = cell.Top; y < cell.Bottom; ++y)
      for (Integer x = cell.Left; x < cell.Right; ++x) {
        const COLORREF p = pixel(c, x, y);
        // A pixel counts as ink when its average channel is below 128. Black (sum 0) and RGB(0, 0,
        // 160) (sum 160) count; white (sum 765) does not.
        if (GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 128) ++n;
      }
    return n;
  }
};

TEST_F(MonthCalPaintTest, DayNamesRunFromTheFirstDayOfTheWeekInTheLocalesWords) {
  const struct {
    const char* What;
    bool English;
    DWORD Styles;
    int FirstDay;  // -1: the settings'
    Texts Names;
  } cases[] = {
      {"Taiwan", false, 0, -1, {u"週日", u"週一", u"週二", u"週三", u"週四", u"週五", u"週六"}},
      {"Taiwan from Monday", false, 0, 0, {u"週一", u"週二", u"週三", u"週四", u"週五", u"週六", u"週日"}},
      {"Taiwan's shortest: the last character",
       false,
       MCS_SHORTDAYSOFWEEK,
       -1,
       {u"日", u"一", u"二", u"三", u"四", u"五", u"六"}},
      {"English", true, 0, -1, {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"}},
      {"English's shortest: the first letter",
       true,
       MCS_SHORTDAYSOFWEEK,
       -1,
       {u"S", u"M", u"T", u"W", u"T", u"F", u"S"}},
      {"English from Wednesday", true, MCS_SHORTDAYSOFWEEK, 2, {u"W", u"T", u"F", u"S", u"S", u"M", u"T"}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.What);
    // Each case holds its own guard, created before english() may switch the locale.
    TLocaleGuard locale;
    if (t.English) english();
    TTestCalendar* c = make(t.Styles);
    // Sent only for cases that choose a day. The others keep the settings' first day, which is
    // Sunday (6).
    if (t.FirstDay >= 0) c->Send(MCM_SETFIRSTDAYOFWEEK, 0, t.FirstDay);
    EXPECT_EQ(textsIn(c, MCHT_CALENDARDAY), t.Names);
    // The first cell under the first name is that weekday.
    SYSTEMTIME first;
    const TRect names = monthcaltest::RegionOf(c->Handle(), MCHT_CALENDARDAY);
    // Six pixels below the day names, near the left edge: a point in the first column's top cell.
    // HitAt writes that cell's date into first.
    monthcaltest::HitAt(c->Handle(), {names.Left + 2, names.Bottom + 6}, &first);
    // Converts SYSTEMTIME's Sunday-as-0 counting to Monday-as-0. Sunday's 0 becomes 6 and Monday's
    // 1 becomes 0.
    EXPECT_EQ((first.wDayOfWeek + 6) % 7, t.FirstDay >= 0 ? t.FirstDay : 6);
    c->Parent()->Free();
  }
}

TEST_F(MonthCalPaintTest, TheTitleIsTheLongMonthNameAndTheYearInTheLongDateOrder) {
  TTestCalendar* taiwan = make();
  Texts title;
  for (const TGdiRecord& r : texts(taiwan))
    if (r.Text == u"2024年" || r.Text == u"三月") title.push_back(r.Text);
  // The title vector is in paint order: in the Taiwan locale the year is painted before the month.
  EXPECT_EQ(title, Texts({u"2024年", u"三月"}));
  // The locale switch stays for the rest of this test.
  english();
  TTestCalendar* english = make();
  title.clear();
  for (const TGdiRecord& r : texts(english))
    if (r.Text == u"March" || r.Text == u"2024") title.push_back(r.Text);
  EXPECT_EQ(title, Texts({u"2024", u"March"})) << "both drawn";
  // Each English title word lies inside its own hit region.
  EXPECT_EQ(textsIn(english, MCHT_TITLEMONTH), Texts({u"March"}));
  EXPECT_EQ(textsIn(english, MCHT_TITLEYEAR), Texts({u"2024"}));
}

TEST_F(MonthCalPaintTest, WeekNumbersCountFromTheWeekHoldingTheFirstOfJanuary) {
  const struct {
    const char* What;
    SYSTEMTIME Shown;
    int FirstDay;
    Texts Numbers;
  } cases[] = {
      {"January 2024 from Sunday", Day(2024, 1, 10), 6, {u"1", u"2", u"3", u"4", u"5", u"6"}},
      {"December 2024 from Sunday", Day(2024, 12, 10), 6, {u"49", u"50", u"51", u"52", u"1", u"2"}},
      {"December 2024 from Monday", Day(2024, 12, 10), 0, {u"48", u"49", u"50", u"51", u"52", u"1"}},
      {"January 2023, its first day a Sunday", Day(2023, 1, 10), 6, {u"1", u"2", u"3", u"4", u"5", u"6"}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.What);
    TTestCalendar* c = make(MCS_WEEKNUMBERS);
    c->Send(MCM_SETFIRSTDAYOFWEEK, 0, t.FirstDay);
    SYSTEMTIME st = t.Shown;
    // Selecting the day also moves the view to its month.
    c->Send(MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
    EXPECT_EQ(textsIn(c, MCHT_CALENDARWEEKNUM), t.Numbers);
    c->Parent()->Free();
  }
  TTestCalendar* plain = make();
  // Without MCS_WEEKNUMBERS no text falls in a week number region.
  EXPECT_TRUE(textsIn(plain, MCHT_CALENDARWEEKNUM).empty());
}

TEST_F(MonthCalPaintTest, TodayIsCircledAndNamedOnTheTodayLine) {
  const struct {
    const char* What;
    bool English;
    DWORD Styles;
    bool Circle;
    String Line;  // empty: none
  } cases[] = {
      {"Taiwan", false, 0, true, u"今天: 2024/3/15"},
      {"English", true, 0, true, u"Today: 15/03/2024"},
      {"no circle", false, MCS_NOTODAYCIRCLE, false, u"今天: 2024/3/15"},
      {"no today line", false, MCS_NOTODAY, true, u""},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.What);
    TLocaleGuard locale;
    if (t.English) english();
    // Each case sets both the locale and the platform language, which together give the word and
    // date of the today line.
    SelectPlatformLanguage(t.English ? TPlatformLanguage::English : TPlatformLanguage::TraditionalChinese);
    TTestCalendar* c = make(t.Styles);
    const std::vector<TGdiRecord> circles = calls(c, "Ellipse");
    ASSERT_EQ(circles.size(), t.Circle ? 1u : 0u);
    if (t.Circle) {
      const TRect cell = monthcaltest::CellOf(c->Handle(), Day(2024, 3, 15));
      // The circle's first four arguments are today's cell rectangle: left, top, right, bottom.
      EXPECT_EQ(std::vector<Integer>(circles[0].Args.begin(), circles[0].Args.begin() + 4),
                std::vector<Integer>({cell.Left, cell.Top, cell.Right, cell.Bottom}));
    }
    Texts line = textsIn(c, MCHT_TODAYLINK);
    EXPECT_EQ(line, t.Line.empty() ? Texts{} : Texts({t.Line}));
    c->Parent()->Free();
  }
}

TEST_F(MonthCalPaintTest, DaysOutsideTheRangeAreGreyTrailingDaysTrailingAndTheSelectionHighlighted) {
  // Distinct colours for trailing text and month text, so that each day's recorded colour shows
  // which rule chose it.
  const COLORREF trailing = RGB(0, 128, 0), text = RGB(0, 0, 160);
  for (bool limited : {false, true}) {
    SCOPED_TRACE(limited ? "range 5 to 25 March" : "no range");
    TTestCalendar* c = make();
    c->Send(MCM_SETCOLOR, MCSC_TRAILINGTEXT, trailing);
    c->Send(MCM_SETCOLOR, MCSC_TEXT, text);
    if (limited) {
      SYSTEMTIME range[2] = {Day(2024, 3, 5), Day(2024, 3, 25)};
      c->Send(MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range));
    }
    Integer days = 0;
    for (const TGdiRecord& r : texts(c)) {
      SYSTEMTIME st;
      const UINT code = monthcaltest::HitAt(c->Handle(), {r.Args[0] + 1, r.Args[1] + 1}, &st);
      // Texts other than day numbers, such as titles, names and the today line, are skipped.
      if (code != MCHT_CALENDARDATE && code != MCHT_CALENDARDATEPREV && code != MCHT_CALENDARDATENEXT) continue;
      ++days;
      EXPECT_EQ(r.Text, IntToStr(st.wDay)) << Text(st);
      const bool outside = limited && (st.wMonth != 3 || st.wDay < 5 || st.wDay > 25);
      // The later rules win. A day outside the range is grey even when it is a trailing day, and
      // the selected 15th uses the highlight colour over both.
      COLORREF want = code == MCHT_CALENDARDATE ? text : trailing;
      if (outside) want = GetSysColor(COLOR_GRAYTEXT);
      if (Text(st) == "2024-03-15") want = GetSysColor(COLOR_HIGHLIGHTTEXT);
      EXPECT_EQ(r.TextColor, want) << Text(st);
    }
    // Six weeks of seven days: 42 cells, trailing days included.
    EXPECT_EQ(days, 42) << "six weeks, trailing days included";
    c->Parent()->Free();
  }
  // Without trailing days only March's 31 are drawn.
  TTestCalendar* bare = make(MCS_NOTRAILINGDATES);
  Integer days = 0;
  for (const TGdiRecord& r : texts(bare))
    if (monthcaltest::HitAt(bare->Handle(), {r.Args[0] + 1, r.Args[1] + 1}) == MCHT_CALENDARDATE) ++days;
  EXPECT_EQ(days, 31);
  const TRect first = monthcaltest::CellOf(bare->Handle(), Day(2024, 3, 1));
  // 1 March 2024 is a Friday, so half a cell left of it lies the blank cell where 29 February
  // would be.
  EXPECT_EQ(monthcaltest::HitAt(bare->Handle(), {first.Left - first.Width() / 2, first.Top + 2}), MCHT_CALENDARBK)
      << "29 February's cell is blank";
}

TEST_F(MonthCalPaintTest, TheOwnersMasksShowDaysBoldAndNilOrARaiseLeavesThemPlain) {
  // Collects the message of every exception the application's handler receives.
  struct TCatch : TObject {
    std::vector<String> Seen;
    void Handler(TObject*, Exception* E) { Seen.push_back(E->Message); }
  } errors;
  Application->OnException = TExceptionEvent(&errors, &TCatch::Handler);
  // How the owner answers: masks marking the 1st and 20th of March (the
  // second month asked, after February), nil, or a raise.
  enum { kMasks, kNil, kRaise };
  // One ink count per kind of answer, indexed by the enum.
  Integer twentieth[3] = {}, twentyFirst[3] = {};
  for (int answer : {kMasks, kNil, kRaise}) {
    SCOPED_TRACE(answer);
    // Static, so that the pointer handed back in prgDayState stays valid after the handler
    // returns.
    static MONTHDAYSTATE masks[14];
    TTestCalendar* c = make(MCS_DAYSTATE, 0, 0, [&](TTestCalendar* cal) {
      cal->OnDayState = [answer](NMDAYSTATE& nm) {
        if (answer == kRaise) throw Exception(u"no bold days today");
        if (answer == kNil) return;
        for (MONTHDAYSTATE& m : masks) m = 0;
        // masks[1] is March, the second month asked. Bit n marks day n + 1, so bits 19 and 0 mark
        // the 20th and the 1st.
        masks[1] = (1u << 19) | (1u << 0);
        nm.prgDayState = masks;
      };
    });
    // Lets the paint run, which asks the owner for the masks.
    pump();
    twentieth[answer] = ink(c, monthcaltest::CellOf(c->Handle(), Day(2024, 3, 20)));
    twentyFirst[answer] = ink(c, monthcaltest::CellOf(c->Handle(), Day(2024, 3, 21)));
    c->Parent()->Free();
  }
  EXPECT_GT(twentieth[kMasks], twentieth[kNil]) << "the 20th is bold";
  // A nil answer and a raise leave the days drawn the same way.
  EXPECT_EQ(twentieth[kNil], twentieth[kRaise]);
  EXPECT_EQ(twentyFirst[kMasks], twentyFirst[kNil]) << "the 21st is plain";
  EXPECT_EQ(twentyFirst[kNil], twentyFirst[kRaise]);
  EXPECT_FALSE(errors.Seen.empty()) << "the raise went to the application's handler";
  // Clears the handler so later tests do not report to this local object.
  Application->OnException = nullptr;
}

}  // namespace
