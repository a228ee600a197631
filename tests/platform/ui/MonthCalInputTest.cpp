// The month calendar's mouse and keys through the real input path: what
// each action selects and the notifications in their order, the capture a
// press holds, and the day states asked for.
#include "MonthCalFixture.h"
#include "platform/ui/StdCtrls.h"

namespace {

using monthcaltest::Day;
using monthcaltest::Text;
using monthcaltest::TTestCalendar;
using Notes = std::vector<std::string>;

// The helpers set the calendar's state by sending its own messages, so each case starts from a
// known cursor, selection or range without going through input; an ASSERT_TRUE inside these void
// helpers marks the test failed and returns from the helper only.
class MonthCalInputTest : public MonthCalFixture {
 protected:
  // Aims at the centre of the region the window itself reports for a hit-test code, so a click on
  // a title button lands where the calendar draws that button.
  TPoint button(TTestCalendar* c, UINT Code) { return monthcaltest::Centre(monthcaltest::RegionOf(c->Handle(), Code)); }
  void setCursor(TTestCalendar* c, Word y, Word m, Word d) {
    SYSTEMTIME st = Day(y, m, d);
    ASSERT_TRUE(c->Send(MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st)));
  }
  void setSelection(TTestCalendar* c, SYSTEMTIME a, SYSTEMTIME b) {
    // MCM_SETSELRANGE and MCM_SETRANGE both read a two-element SYSTEMTIME array: the first entry
    // is the start or minimum, the second the end or maximum.
    SYSTEMTIME two[2] = {a, b};
    ASSERT_TRUE(c->Send(MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(two)));
  }
  void setRange(TTestCalendar* c, SYSTEMTIME low, SYSTEMTIME high) {
    SYSTEMTIME two[2] = {low, high};
    // Both flags set both limits; state() then appends " low..high" after the view, as the range
    // cases below expect.
    ASSERT_TRUE(c->Send(MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(two)));
  }
};

// The edit takes the focus first, so the last check shows the calendar's clicks leave it there;
// the spy on the parent counts one WM_NOTIFY for the change at the press and one for the select at
// the release.
TEST_F(MonthCalInputTest, AClickOnADaySelectsItAtThePressAndChoosesItAtTheRelease) {
  TTestCalendar* c = make();
  auto* edit = new TEdit(c->Parent());
  edit->SetParent(static_cast<TWinControl*>(c->Parent()));
  edit->SetBounds(400, 10, 120, 24);
  edit->SetFocus();
  MessageSpy parent(c->Parent());
  const TPoint twentieth = dayPoint(c, 2024, 3, 20);
  mouseDown(c, twentieth);
  EXPECT_EQ(c->Selections(), Notes({"change 2024-03-20..2024-03-20"}));
  EXPECT_EQ(GetCapture(), c->Handle()) << "a press on a day holds the capture";
  mouseUp(c, twentieth);
  EXPECT_EQ(c->Selections(), Notes({"change 2024-03-20..2024-03-20", "select 2024-03-20..2024-03-20"}));
  EXPECT_EQ(GetCapture(), HWND(0));
  EXPECT_EQ(parent.Only({WM_NOTIFY}).size(), 2u) << "the notifications went to the parent";
  EXPECT_EQ(GetFocus(), edit->Handle()) << "the window leaves the focus where it was";
  // The day already selected: chosen again, no change.
  c->Notes.clear();
  // The 20th is already selected, so the press changes nothing and only the release sends a
  // select.
  clickAt(c, twentieth);
  EXPECT_EQ(c->Selections(), Notes({"select 2024-03-20..2024-03-20"}));
  // Released elsewhere: selected, not chosen.
  c->Notes.clear();
  // The press selects the 21st; without MCS_MULTISELECT the move leaves the selection alone and a
  // release over another cell chooses nothing.
  mouseDown(c, dayPoint(c, 2024, 3, 21));
  mouseMove(c, dayPoint(c, 2024, 3, 22));
  mouseUp(c, dayPoint(c, 2024, 3, 22));
  EXPECT_EQ(c->Selections(), Notes({"change 2024-03-21..2024-03-21"}));
  EXPECT_EQ(state(c), "2024-03-21..2024-03-21 @2024-03") << "without MCS_MULTISELECT a drag moves nothing";
}

TEST_F(MonthCalInputTest, ADragWithMultiSelectExtendsFromTheAnchorUpToTheMaximumCount) {
  TTestCalendar* c = make(MCS_MULTISELECT);
  // The anchor is the day pressed and the range grows one day at a time, so the notes run 11..11,
  // 11..12, 11..13; only the first, second and last are checked, since extra moves may add notes.
  drag(c, dayPoint(c, 2024, 3, 11), dayPoint(c, 2024, 3, 13), 8);
  const Notes notes = c->Selections();
  ASSERT_GE(notes.size(), 3u);
  EXPECT_EQ(notes.front(), "change 2024-03-11..2024-03-11");
  EXPECT_EQ(notes[1], "change 2024-03-11..2024-03-12");
  EXPECT_EQ(notes.back(), "change 2024-03-11..2024-03-13") << "released over another day: nothing chosen";
  EXPECT_EQ(state(c), "2024-03-11..2024-03-13 @2024-03");
  // Two weeks down from the 4th: cut to seven days from the anchor.
  drag(c, dayPoint(c, 2024, 3, 4), dayPoint(c, 2024, 3, 18), 4);
  EXPECT_EQ(state(c), "2024-03-04..2024-03-10 @2024-03");
  // Backwards from the 28th to the 14th: the seven days before the anchor.
  drag(c, dayPoint(c, 2024, 3, 28), dayPoint(c, 2024, 3, 14), 4);
  EXPECT_EQ(state(c), "2024-03-22..2024-03-28 @2024-03");
  // Shift+press extends from the anchor too.
  c->Notes.clear();
  // The anchor left by the last drag is the 28th, so Shift at the 25th gives 25..28, and like a
  // plain click it both changes and chooses.
  clickAt(c, dayPoint(c, 2024, 3, 25), {ssShift});
  EXPECT_EQ(c->Selections(), Notes({"change 2024-03-25..2024-03-28", "select 2024-03-25..2024-03-28"}));
}

TEST_F(MonthCalInputTest, ATrailingDayShowsItsMonthAndIsSelected) {
  const struct {
    const char* What;
    Word Month, D;
    std::string State;
  } cases[] = {{"the next month's", 4, 2, "2024-04-02..2024-04-02 @2024-04"},
               {"the previous month's", 2, 26, "2024-02-26..2024-02-26 @2024-02"}};
  // A fresh calendar per case, so the month the previous click switched to does not carry over.
  for (const auto& t : cases) {
    SCOPED_TRACE(t.What);
    TTestCalendar* c = make();
    clickAt(c, dayPoint(c, 2024, t.Month, t.D));
    EXPECT_EQ(state(c), t.State);
    const std::string day = Text(Day(2024, t.Month, t.D));
    EXPECT_EQ(c->Selections(), Notes({"change " + day + ".." + day, "select " + day + ".." + day}))
        << "the release in the cell pressed chooses the day";
  }
}

// The day is kept across the scroll and clamped to the new month's length: 31 January 2024 becomes
// 29 February because 2024 is a leap year. With MCS_NOSELCHANGEONNAV only the view moves
// (@2024-04) and nothing is sent; at January of year 1 and December of 9999 the button changes
// nothing.
TEST_F(MonthCalInputTest, TheButtonsScrollAMonthAndTheSelectionFollowsUnlessAsked) {
  const struct {
    const char* What;
    DWORD Styles;
    SYSTEMTIME From;
    UINT Button;
    std::string State;
    Notes Sent;
  } cases[] = {
      {"next",
       0,
       Day(2024, 3, 15),
       MCHT_TITLEBTNNEXT,
       "2024-04-15..2024-04-15 @2024-04",
       {"change 2024-04-15..2024-04-15"}},
      {"previous",
       0,
       Day(2024, 3, 15),
       MCHT_TITLEBTNPREV,
       "2024-02-15..2024-02-15 @2024-02",
       {"change 2024-02-15..2024-02-15"}},
      {"the day clamped to the shorter month",
       0,
       Day(2024, 1, 31),
       MCHT_TITLEBTNNEXT,
       "2024-02-29..2024-02-29 @2024-02",
       {"change 2024-02-29..2024-02-29"}},
      {"from December into January",
       0,
       Day(2023, 12, 31),
       MCHT_TITLEBTNNEXT,
       "2024-01-31..2024-01-31 @2024-01",
       {"change 2024-01-31..2024-01-31"}},
      {"the selection stays with MCS_NOSELCHANGEONNAV",
       MCS_NOSELCHANGEONNAV,
       Day(2024, 3, 15),
       MCHT_TITLEBTNNEXT,
       "2024-03-15..2024-03-15 @2024-04",
       {}},
      {"nothing before January of year 1", 0, Day(1, 1, 20), MCHT_TITLEBTNPREV, "0001-01-20..0001-01-20 @0001-01", {}},
      {"nothing after December of 9999",
       0,
       Day(9999, 12, 20),
       MCHT_TITLEBTNNEXT,
       "9999-12-20..9999-12-20 @9999-12",
       {}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.What);
    TTestCalendar* c = make(t.Styles);
    setCursor(c, t.From.wYear, t.From.wMonth, t.From.wDay);
    // The button is located after setCursor, from the view the cursor brought up.
    const TPoint b = button(c, t.Button);
    mouseDown(c, b);
    EXPECT_EQ(GetCapture(), c->Handle()) << "a press on a button holds the capture";
    mouseUp(c, b);
    EXPECT_EQ(GetCapture(), HWND(0));
    EXPECT_EQ(state(c), t.State);
    EXPECT_EQ(c->Selections(), t.Sent);
  }
  // A multi-day selection moves whole, kept inside the range.
  TTestCalendar* c = make(MCS_MULTISELECT);
  setRange(c, Day(2024, 1, 1), Day(2024, 4, 12));
  setSelection(c, Day(2024, 3, 8), Day(2024, 3, 14));
  clickAt(c, button(c, MCHT_TITLEBTNNEXT));
  EXPECT_EQ(state(c), "2024-04-08..2024-04-12 @2024-04 2024-01-01..2024-04-12");
}

TEST_F(MonthCalInputTest, TheTodayLinkSelectsTodayShowsItsMonthAndChoosesIt) {
  TTestCalendar* c = make();
  // Starting on 4 July makes today, 15 March by the fixture's virtual clock, differ from both the
  // selection and the month shown.
  setCursor(c, 2024, 7, 4);
  clickAt(c, monthcaltest::Centre(monthcaltest::RegionOf(c->Handle(), MCHT_TODAYLINK)));
  EXPECT_EQ(state(c), "2024-03-15..2024-03-15 @2024-03");
  EXPECT_EQ(c->Selections(), Notes({"change 2024-03-15..2024-03-15", "select 2024-03-15..2024-03-15"}));
  EXPECT_EQ(GetCapture(), HWND(0)) << "the link holds no capture";
  // Today outside the range: nothing.
  c->Notes.clear();
  setRange(c, Day(2024, 6, 1), Day(2024, 6, 30));
  clickAt(c, monthcaltest::Centre(monthcaltest::RegionOf(c->Handle(), MCHT_TODAYLINK)));
  EXPECT_EQ(state(c), "2024-06-01..2024-06-01 @2024-06 2024-06-01..2024-06-30");
  EXPECT_TRUE(c->Selections().empty());
}

TEST_F(MonthCalInputTest, TitlesAndDaysOutsideTheRangeDoNothing) {
  TTestCalendar* c = make();
  setRange(c, Day(2024, 3, 10), Day(2024, 3, 20));
  // Only the capture is checked here: the title parts and the day-grid region take none.
  for (UINT code : {MCHT_TITLEMONTH, MCHT_TITLEYEAR, MCHT_TITLEBK, MCHT_CALENDARDAY}) {
    clickAt(c, monthcaltest::Centre(monthcaltest::RegionOf(c->Handle(), code)));
    EXPECT_EQ(GetCapture(), HWND(0)) << code;
  }
  // The 5th and the 25th lie outside 10..20, so 15 March stays selected and no note is sent.
  clickAt(c, dayPoint(c, 2024, 3, 5));
  clickAt(c, dayPoint(c, 2024, 3, 25));
  EXPECT_EQ(state(c), "2024-03-15..2024-03-15 @2024-03 2024-03-10..2024-03-20");
  EXPECT_TRUE(c->Selections().empty());
}

// Up from the 12th would reach the 5th, below the minimum, so it stops at the 10th; Left from the
// 10th cannot move at all. Ctrl+Page Down from 29 February 2024 gives 28 February 2025, which has
// no 29th; Down from 29 March crosses into April.
TEST_F(MonthCalInputTest, KeysMoveTheDayStopAtTheRangeAndEnterChooses) {
  const struct {
    const char* What;
    Word Key;
    TShiftState Shift;
    SYSTEMTIME From;
    std::string To;        // empty: no move
    bool Limited = false;  // in the range 10 March to 20 April
  } cases[] = {
      {"Left", VK_LEFT, {}, Day(2024, 3, 15), "2024-03-14"},
      {"Right", VK_RIGHT, {}, Day(2024, 3, 15), "2024-03-16"},
      {"Up", VK_UP, {}, Day(2024, 3, 15), "2024-03-08"},
      {"Down", VK_DOWN, {}, Day(2024, 3, 29), "2024-04-05"},
      {"Page Up, the day clamped", VK_PRIOR, {}, Day(2024, 3, 31), "2024-02-29"},
      {"Page Down, the day clamped", VK_NEXT, {}, Day(2024, 1, 31), "2024-02-29"},
      {"Page Up from January", VK_PRIOR, {}, Day(2024, 1, 15), "2023-12-15"},
      {"Ctrl+Page Up", VK_PRIOR, {ssCtrl}, Day(2024, 3, 15), "2023-03-15"},
      {"Ctrl+Page Down from 29 February", VK_NEXT, {ssCtrl}, Day(2024, 2, 29), "2025-02-28"},
      {"Home", VK_HOME, {}, Day(2024, 3, 15), "2024-03-01"},
      {"End", VK_END, {}, Day(2024, 2, 15), "2024-02-29"},
      {"Left stops at the minimum", VK_LEFT, {}, Day(2024, 3, 10), "", true},
      {"Up stops at the minimum", VK_UP, {}, Day(2024, 3, 12), "2024-03-10", true},
      {"Page Down stops at the maximum", VK_NEXT, {}, Day(2024, 4, 10), "2024-04-20", true},
      {"Left stops at the calendar's first day", VK_LEFT, {}, Day(1, 1, 1), ""},
      {"Right stops at the calendar's last day", VK_RIGHT, {}, Day(9999, 12, 31), ""},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.What);
    TTestCalendar* c = make();
    if (t.Limited) setRange(c, Day(2024, 3, 10), Day(2024, 4, 20));
    setCursor(c, t.From.wYear, t.From.wMonth, t.From.wDay);
    c->SetFocus();
    key(t.Key, t.Shift);
    const std::string from = Text(t.From), to = t.To.empty() ? from : t.To;
    // The first 22 characters are "yyyy-mm-dd..yyyy-mm-dd" (10 + 2 + 10), dropping the view and
    // range parts.
    EXPECT_EQ(state(c).substr(0, 22), to + ".." + to);
    EXPECT_EQ(c->Selections(), t.To.empty() ? Notes{} : Notes({"change " + to + ".." + to}));
    SYSTEMTIME shown[2];
    c->Send(MCM_GETMONTHRANGE, GMR_VISIBLE, reinterpret_cast<LPARAM>(shown));
    // The first visible month must be the new day's month, so a move across a month boundary
    // scrolls the view.
    EXPECT_EQ(Text(shown[0]).substr(0, 7), to.substr(0, 7)) << "the day is kept in view";
    c->Notes.clear();
    // Enter chooses the current day even in the cases where the key could not move it.
    key(VK_RETURN);
    EXPECT_EQ(c->Selections(), Notes({"select " + to + ".." + to}));
    // Freeing the parent form removes this case's calendar before the next one is made.
    c->Parent()->Free();
  }
  // With MCS_MULTISELECT the keys move a one-day selection.
  TTestCalendar* c = make(MCS_MULTISELECT);
  setSelection(c, Day(2024, 3, 11), Day(2024, 3, 13));
  c->SetFocus();
  // Right from 11..13 collapses to the single day after the selection's start, the 12th.
  key(VK_RIGHT);
  EXPECT_EQ(state(c), "2024-03-12..2024-03-12 @2024-03");
  // The window asks for arrow keys, so a dialog does not take them for focus moves.
  EXPECT_EQ(c->Send(WM_GETDLGCODE), DLGC_WANTARROWS);
}

// A subclassing control may keep a release from the window (the
// data-aware calendar does, over days outside its limits): the window
// gives the capture up at whatever comes next.
TEST_F(MonthCalInputTest, TheCaptureOfAPressWhoseReleaseWasKeptEndsAtTheNextEvent) {
  // SwallowRelease lets the subclassing control keep the release from the window, which therefore
  // still holds the capture; each case's event must end it. The last case switches SwallowRelease
  // off so its own click completes normally.
  const struct {
    const char* What;
    std::function<void(MonthCalInputTest*, TTestCalendar*)> Next;
  } cases[] = {{"a move without the button",
                [](MonthCalInputTest* t, TTestCalendar* c) {
                  t->mouseMove(c, {5, 5});
                }},
               {"WM_CANCELMODE", [](MonthCalInputTest*, TTestCalendar* c) { c->Send(WM_CANCELMODE); }},
               {"another window taking the capture",
                [](MonthCalInputTest*, TTestCalendar* c) { SetCapture(c->Parent()->Handle()); }},
               {"the next press", [](MonthCalInputTest* t, TTestCalendar* c) {
                  c->SwallowRelease = false;
                  t->clickAt(c, t->dayPoint(c, 2024, 3, 22));
                }}};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.What);
    TTestCalendar* c = make(MCS_MULTISELECT);
    c->SwallowRelease = true;
    clickAt(c, dayPoint(c, 2024, 3, 20));
    ASSERT_EQ(GetCapture(), c->Handle()) << "the window never saw the release";
    t.Next(this, c);
    EXPECT_NE(GetCapture(), c->Handle());
    // Clears any capture the case left behind, such as the parent's in the third case.
    ReleaseCapture();
    // No press is going on: moving with the button held extends nothing.
    const std::string before = state(c);
    // Sent straight to the window, bypassing the input path, with MK_LBUTTON claiming the button
    // is held; X goes in the low word and Y in the high word.
    SendMessageW(
        c->Handle(), WM_MOUSEMOVE, MK_LBUTTON,
        MAKELPARAM(static_cast<Word>(dayPoint(c, 2024, 3, 25).X), static_cast<Word>(dayPoint(c, 2024, 3, 25).Y)));
    EXPECT_EQ(state(c), before);
    c->Parent()->Free();
  }
}

// ---- Day states ------------------------------------------------------------------------

TEST_F(MonthCalInputTest, DayStatesAreAskedForAtMostFourteenMonthsWhenTheMonthsChange) {
  // This first calendar only measures one month's minimum client size.
  RECT min{};
  {
    TTestCalendar* probe = make();
    probe->Send(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
  }
  // Room for 5 x 4 months: twelve are shown, the request covers fourteen.
  TTestCalendar* c = make(MCS_DAYSTATE, min.Right * 5, min.Bottom * 4);
  std::vector<monthcaltest::TNote> asked = c->DayStates();
  ASSERT_FALSE(asked.empty()) << "asked when the window is made";
  for (const auto& n : asked) EXPECT_LE(n.Count, 14);
  EXPECT_EQ(asked.back().ToString(), "daystate 2024-02-01 x14");
  SYSTEMTIME range[2];
  // GMR_DAYSTATE returns the number of months and fills the first and last of them.
  EXPECT_EQ(c->Send(MCM_GETMONTHRANGE, GMR_DAYSTATE, reinterpret_cast<LPARAM>(range)), 14);
  EXPECT_EQ(Text(range[0]), "2024-02-01") << "the request names the day-state range's first month";
  // The months shown change: asked again.
  c->Notes.clear();
  // The view now starts in April, so the fourteen months start in March.
  clickAt(c, button(c, MCHT_TITLEBTNNEXT));
  ASSERT_EQ(c->DayStates().size(), 1u);
  EXPECT_EQ(c->DayStates()[0].ToString(), "daystate 2024-03-01 x14");
  // Nothing changes, nothing asked.
  c->Notes.clear();
  // The 8th of May is already in view, so nothing scrolls and no request is made.
  clickAt(c, dayPoint(c, 2024, 5, 8));
  EXPECT_TRUE(c->DayStates().empty());
  // At the end of the calendar no month past 9999 is named.
  c->Notes.clear();
  // December 9999 becomes the last month shown: twelve months plus December 9998 before them, and
  // none after, gives thirteen.
  setCursor(c, 9999, 12, 1);
  ASSERT_EQ(c->DayStates().size(), 1u);
  EXPECT_EQ(c->DayStates()[0].ToString(), "daystate 9998-12-01 x13");
  // Without the style nothing is asked; switching it on asks at once.
  TTestCalendar* plain = make();
  EXPECT_TRUE(plain->DayStates().empty());
  // Adding MCS_DAYSTATE after creation asks at once: one shown month plus its neighbours, February
  // to April, gives three.
  SetWindowLongW(plain->Handle(), GWL_STYLE, GetWindowLongW(plain->Handle(), GWL_STYLE) | MCS_DAYSTATE);
  ASSERT_EQ(plain->DayStates().size(), 1u);
  EXPECT_EQ(plain->DayStates()[0].ToString(), "daystate 2024-02-01 x3");
}

}  // namespace
