// The month calendar's title menus and the year prompt: items, checks,
// disabled entries, columns and anchors, the chosen month or year shown, the
// prompt's captions and re-asks, and a click on the title while its menu is
// up.
#include <gtest/gtest.h>

#include "platform/core/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "source/windows/foundation/Qxintl.h"
#include "tests/source/windows/edits/QxMonthCalendarTestSupport.h"

namespace {

using enum TqxMonthOption;

struct TChangeLog : TObject {
  Integer Changes = 0;
  void Change(TObject*) { ++Changes; }
};

// An item's state as "caption", with "*" when checked, "~" when disabled and
// "|" before it when it starts a column.
std::vector<std::string> states(TMenuItem* Root) {
  // Each string is built as "|" for a bar break, then the caption, then "*" if checked and "~" if
  // disabled, so a checked year that starts a column reads "|2010*".
  std::vector<std::string> v;
  for (Integer i = 0; i < Root->Count(); ++i) {
    TMenuItem* it = Root->Items(i);
    std::string s = it->Break() == TMenuBreak::mbBarBreak ? "|" : "";
    s += StringToUtf8(it->Caption());
    if (it->Checked()) s += "*";
    if (!it->Enabled()) s += "~";
    v.push_back(s);
  }
  return v;
}

}  // namespace

class QxMonthCalendarMenuTest : public QxMonthCalendarFixture {
 protected:
  TPoint itemCenter(TMenu* M, int Pos) {
    RECT r = itemRect(M, Pos);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  RECT itemRect(TMenu* M, int Pos) {
    RECT r{};
    // The call fails when the item is not on screen; the expectation names the position, and the
    // zeroed rectangle is still returned so callers keep running.
    EXPECT_TRUE(GetMenuItemRect(0, M->Handle(), static_cast<UINT>(Pos), &r)) << "item " << Pos << " is not shown";
    return r;
  }
  void clickItem(TMenu* M, int Pos) {
    const TPoint p = itemCenter(M, Pos);
    screenMove(p);
    screenDown(p);
    screenUp(p);
  }
  // How far a shown menu's first item lies from the point it was opened at.
  TPoint menuOffset(TPopupAlignment Alignment) {
    // A throwaway one-item menu is opened at (300, 200). Its first item's position relative to
    // that point is the frame offset that the tests subtract, so they can compare a menu's
    // placement with its anchor.
    auto* m = new TPopupMenu(form);
    m->SetAlignment(Alignment);
    auto* item = new TMenuItem(m);
    item->SetCaption(u"2000");
    m->Items()->Add(item);
    TPoint offset;
    // The step runs while Popup is modal. Escape closes the menu so Popup returns and the menu can
    // be freed.
    whenIdle({[&] {
      const RECT r = itemRect(m, 0);
      // For paRight the menu hangs left of the point, so its right edge is measured instead of its
      // left.
      offset = {(Alignment == TPopupAlignment::paRight ? r.Right : r.Left) - 300, r.Top - 200};
      key(VK_ESCAPE);
    }});
    m->Popup(300, 200);
    m->Free();
    return offset;
  }
  TqxMonthCalendar* makeWithYears(TDateTime Min, TDateTime Max, TDateTime Date) {
    TqxMonthCalendar* cal = make([&](TqxMonthCalendar* m) {
      m->PopupYearOptions()->SetShowEditYear(true);
      m->SetMinDate(Min);
      m->SetMaxDate(Max);
      m->OnChange = TNotifyEvent(&changes, &TChangeLog::Change);
    });
    cal->SetDateTime(Date);
    // The count is reset after SetDateTime so that only changes made through the menus or the
    // prompt are counted.
    changes.Changes = 0;
    return cal;
  }
  // The InputBox records, as "caption|prompt|answer".
  std::vector<std::string> prompts() {
    std::vector<std::string> v;
    for (const auto& r : dialogLog())
      if (r.Kind == u"InputBox") v.push_back(StringToUtf8(r.Caption + u"|" + r.Text + u"|" + r.Value));
    return v;
  }
  TChangeLog changes;
};

TEST_F(QxMonthCalendarMenuTest, TheYearMenuShowsColumnsChecksDisabledYearsAndOpensLeftOfTheEditItem) {
  TqxMonthCalendar* cal = makeWithYears(day(2005, 3, 1), 0, at930(2010, 1, 15));
  const TPoint offset = menuOffset(TPopupAlignment::paLeft);
  const TRect year = partRect(cal, MCHT_TITLEYEAR);
  std::vector<std::string> items;
  TPoint first;
  bool showing = false;
  whenIdle({[&] {
    showing = cal->IsPopupYearMonthShowing();
    items = states(cal->YearPopupMenu()->Items());
    const RECT r = itemRect(cal->YearPopupMenu(), 0);
    first = {r.Left, r.Top};
    // Positions 0 and 1 hold the edit item and its separator, and the years start at 2000, so 2 +
    // 15 is 2015.
    clickItem(cal->YearPopupMenu(), 2 + 15);  // 2015
  }});
  clickAt(cal, partAt(cal, MCHT_TITLEYEAR));
  pump();
  EXPECT_TRUE(showing);
  std::vector<std::string> expected{"Edit Year", "-"};
  for (int y = 2000; y < 2020; ++y) {
    std::string s = (y == 2000 || y == 2010) ? "|" : "";
    s += std::to_string(y);
    if (y == 2010) s += "*";
    if (y <= 2005) s += "~";  // 15 January of those years is before the minimum
    expected.push_back(s);
  }
  EXPECT_EQ(items, expected);
  // Below the year's text, moved left by the edit item's width and a margin.
  const TPoint anchor = cal->ClientToScreen({year.Left, year.Bottom - 1 + 2});
  // The margin scales with the form's DPI. At 144 pixels per inch it is 45 * 144 / 96 = 67 pixels.
  const Integer shift = form->Canvas()->TextWidth(u"Edit Year") + form->PixelsPerInch() * 45 / 96;
  // Removing the frame offset leaves the spot where the menu was asked to open.
  EXPECT_EQ(first.X - offset.X, anchor.X - shift);
  EXPECT_EQ(first.Y - offset.Y, anchor.Y);
  // The chosen year is shown with the same day.
  EXPECT_EQ(textTime(cal->DateTime()), "2015-01-15 09:30");
  EXPECT_EQ(firstMonth(cal), "2015-01");
  // One pick raises exactly one OnChange.
  EXPECT_EQ(changes.Changes, 1);
  EXPECT_FALSE(cal->IsPopupYearMonthShowing());
}

TEST_F(QxMonthCalendarMenuTest, YearColumnsFollowTheOptions) {
  struct TCase {
    Integer perColumn, columns;
    bool editItem;
    std::vector<std::string> expected;
  } cases[] = {
      {1, 3, true, {"Edit Year", "-", "2000", "|2001", "|2002"}},
      {2, 2, false, {"2000", "2001", "|2002", "2003"}},
      {0, 2, false, {}},
  };
  // The menu holds perColumn × columns years, and each column after the first opens with a bar
  // break. So 2 × 2 gives 2000, 2001, |2002, 2003, and a zero count leaves no items at all, not
  // even the edit item.
  for (const TCase& c : cases) {
    TqxMonthCalendar* cal = make([&](TqxMonthCalendar* m) {
      m->PopupYearOptions()->SetYearsPerColumn(c.perColumn);
      m->PopupYearOptions()->SetNumberColumns(c.columns);
      m->PopupYearOptions()->SetShowEditYear(c.editItem);
      m->SetDateTime(at930(2030, 1, 1));
    });
    std::vector<std::string> items;
    whenIdle({[&] {
      items = states(cal->YearPopupMenu()->Items());
      // Escape closes the menu so that clickAt returns before the items are compared.
      key(VK_ESCAPE);
    }});
    clickAt(cal, partAt(cal, MCHT_TITLEYEAR));
    EXPECT_EQ(items, c.expected) << c.perColumn << "x" << c.columns;
    cal->Free();
  }
}

TEST_F(QxMonthCalendarMenuTest, TheMonthMenuChecksTheTitlesMonthDisablesMonthsOutOfRangeAndShowsTheChoice) {
  // The expected checks match the current day cut to each month's length and tested against the
  // limits. 31 January is before 10 February and 30 June is after 20 June, so both are disabled,
  // while 29 February lies inside.
  TqxMonthCalendar* cal = makeWithYears(day(2024, 2, 10), day(2024, 6, 20), at930(2024, 3, 31));
  const TPoint offset = menuOffset(TPopupAlignment::paRight);
  const TRect month = partRect(cal, MCHT_TITLEMONTH);
  std::vector<std::string> items;
  TPoint corner;
  whenIdle({[&] {
    items = states(cal->MonthPopupMenu()->Items());
    const RECT r = itemRect(cal->MonthPopupMenu(), 0);
    // The month menu is right-aligned, so its top-right corner is what meets the anchor.
    corner = {r.Right, r.Top};
    clickItem(cal->MonthPopupMenu(), 4);  // May
  }});
  clickAt(cal, partAt(cal, MCHT_TITLEMONTH));
  pump();
  EXPECT_EQ(items, (std::vector<std::string>{"January~", "February", "March*", "April", "May", "June~", "July~",
                                             "August~", "September~", "October~", "November~", "December~"}));
  const TPoint anchor = cal->ClientToScreen({month.Right, month.Bottom - 1 + 2});
  EXPECT_EQ(corner.X - offset.X, anchor.X);
  EXPECT_EQ(corner.Y - offset.Y, anchor.Y);
  EXPECT_EQ(textTime(cal->DateTime()), "2024-05-31 09:30");
  EXPECT_EQ(firstMonth(cal), "2024-05");
  EXPECT_EQ(changes.Changes, 1);
  // An earlier month, its day cut to the month's length.
  whenIdle({[&] { clickItem(cal->MonthPopupMenu(), 1); }});
  clickAt(cal, partAt(cal, MCHT_TITLEMONTH));
  pump();
  EXPECT_EQ(textTime(cal->DateTime()), "2024-02-29 09:30");
  EXPECT_EQ(firstMonth(cal), "2024-02");
  EXPECT_EQ(changes.Changes, 2);
}

TEST_F(QxMonthCalendarMenuTest, AClickOnTheTitleWhileItsMenuIsUpClosesItAndTheNextClickOpensItAgain) {
  for (UINT part : {MCHT_TITLEMONTH, MCHT_TITLEYEAR}) {
    SCOPED_TRACE(part == MCHT_TITLEMONTH ? "month" : "year");
    TqxMonthCalendar* cal = make();
    const TPoint title = partAt(cal, part);
    // The click that closes the menu goes no further: nothing opens again
    // (a menu opened now would wait for a step that is not there).
    whenIdle({[&] { clickAt(cal, title); }});
    clickAt(cal, title);
    pump();
    // No steps left pending means every queued whenIdle step was used: nothing waited on a menu
    // that never opened.
    EXPECT_EQ(headless().PendingSteps(), 0u);
    EXPECT_FALSE(cal->IsPopupYearMonthShowing());
    // The next click opens it; after Escape one click opens it again.
    for (int round = 0; round < 2; ++round) {
      bool opened = false;
      whenIdle({[&] {
        opened = cal->IsPopupYearMonthShowing();
        key(VK_ESCAPE);
      }});
      clickAt(cal, title);
      pump();
      EXPECT_TRUE(opened) << round;
      EXPECT_EQ(headless().PendingSteps(), 0u) << round;
    }
    cal->Free();
  }
}

TEST_F(QxMonthCalendarMenuTest, ThePromptAsksAgainWithTheNearerLimitUntilAValidYearAndCancelChangesNothing) {
  // The day kept is 15 January. 15 January 2005 is before the 1 March minimum, so the lowest valid
  // year is 2006, while 15 January 2030 is within the 30 June maximum, so 2030 stays.
  TqxMonthCalendar* cal = makeWithYears(day(2005, 3, 1), day(2030, 6, 30), at930(2010, 1, 15));
  auto chooseEditItem = [&] {
    whenIdle({[&] { clickItem(cal->YearPopupMenu(), 0); }});
    clickAt(cal, partAt(cal, MCHT_TITLEYEAR));
    pump();
  };
  // Not a number keeps the default; too late offers the highest year; an OK
  // with the offered text takes it.
  answerNext(mrOk, u"InputBox", u"abc");
  answerNext(mrOk, u"InputBox", u"2040");
  // Two answers are queued, but three prompts are logged. The third has no queued answer, and its
  // offered 2030 is the year that is taken.
  chooseEditItem();
  EXPECT_EQ(prompts(), (std::vector<std::string>{"Enter Valid Year (2006-2030)||abc",
                                                 "Enter Valid Year (2006-2030)|Enter New Year:|2040",
                                                 "Enter Valid Year (2006-2030)|Enter New Year:|2030"}));
  EXPECT_EQ(textTime(cal->DateTime()), "2030-01-15 09:30");
  EXPECT_EQ(firstMonth(cal), "2030-01");
  // Only the accepted year changes the date; the refused answers raise no OnChange.
  EXPECT_EQ(changes.Changes, 1);
  // Too early offers the lowest year.
  dialogLog();
  answerNext(mrOk, u"InputBox", u"1999");
  const std::size_t before = prompts().size();
  chooseEditItem();
  const std::vector<std::string> after = prompts();
  // One prompt is for the answer 1999, and one re-ask offers 2006.
  ASSERT_EQ(after.size(), before + 2);
  EXPECT_EQ(after[before + 1], "Enter Valid Year (2006-2030)|Enter New Year:|2006");
  EXPECT_EQ(text(cal->DateTime()), "2006-01-15");
  // Cancel leaves the date and the view alone.
  answerNext(mrCancel, u"InputBox");
  chooseEditItem();
  // Cancel adds a single prompt and asks no more.
  EXPECT_EQ(prompts().size(), before + 3);
  EXPECT_EQ(text(cal->DateTime()), "2006-01-15");
  EXPECT_EQ(firstMonth(cal), "2006-01");
  EXPECT_EQ(changes.Changes, 2);
}

TEST_F(QxMonthCalendarMenuTest, On29FebruaryACommonYearTakesThe28thAndCancelLeavesAtOnce) {
  // Starting on 29 February tests that a move to a common year cuts the day rather than failing.
  TqxMonthCalendar* cal = makeWithYears(day(2027, 1, 1), day(2029, 12, 31), at930(2028, 2, 29));
  auto chooseEditItem = [&] {
    whenIdle({[&] { clickItem(cal->YearPopupMenu(), 0); }});
    clickAt(cal, partAt(cal, MCHT_TITLEYEAR));
    pump();
  };
  answerNext(mrCancel, u"InputBox");
  chooseEditItem();
  // Cancelling the first prompt ends the exchange at once, with no re-ask.
  EXPECT_EQ(prompts().size(), 1u);
  EXPECT_EQ(text(cal->DateTime()), "2028-02-29");
  answerNext(mrOk, u"InputBox", u"2027");
  chooseEditItem();
  EXPECT_EQ(prompts().size(), 2u);
  EXPECT_EQ(textTime(cal->DateTime()), "2027-02-28 09:30");
  EXPECT_EQ(firstMonth(cal), "2027-02");
  // The cut to the 28th is done without raising an error box.
  EXPECT_EQ(errorBoxes(), 0);
}

TEST_F(QxMonthCalendarMenuTest, ThePromptsCaptionNamesTheLimitsThatAreSet) {
  struct TCase {
    TDateTime min, max;
    const char* expected;
  } cases[] = {
      {day(2005, 3, 1), 0, "Enter Valid Year (>=2006)|Enter New Year:|"},
      {0, day(2030, 1, 10), "Enter Valid Year (<=2029)|Enter New Year:|"},
      {0, 0, "Enter Valid Year| |"},
  };
  for (const TCase& c : cases) {
    TqxMonthCalendar* cal = makeWithYears(c.min, c.max, at930(2010, 1, 15));
    // Cancel keeps each calendar's date as it was, so only the caption of the first ask is
    // checked.
    answerNext(mrCancel, u"InputBox");
    whenIdle({[&] { clickItem(cal->YearPopupMenu(), 0); }});
    clickAt(cal, partAt(cal, MCHT_TITLEYEAR));
    pump();
    ASSERT_FALSE(prompts().empty());
    EXPECT_EQ(prompts().back(), c.expected);
    cal->Free();
  }
}
