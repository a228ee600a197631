// The search footer end to end through the keyboard and the mouse: typing
// finds and moves the current cell, the edit turns red when nothing is
// found, the highlight button marks the text, Enter and Ctrl+Enter step,
// the buttons' accelerators, and closing.
#include <gtest/gtest.h>

#include "FilterSpy.h"
#include "ServicesFixture.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Windows.h"

namespace {

// The edit's colour when the text is found nowhere; the tests compare it with clWindow, which the
// edit keeps while its text is found and while it is empty.
constexpr TColor kRed = static_cast<TColor>(0x0000FF);

class SearchFooterTest : public ServicesFixture {
 protected:
  // Three columns of 30 rows under a header; "apple" in rows 4, 12 and 25 of
  // column 1, "Pear" in row 20 of column 2.
  TFileProbeGrid* footerGrid() {
    // makeGrid leaves no fixed cells, so the next two lines make row 0 and column 0 fixed; the
    // data rows then run from 1 to 30.
    TFileProbeGrid* g = makeGrid(3, 31);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    // Column 0 holds each row's number, which only the fixed-cells case finds ("14"); column 1
    // reads "item r" so that only the rows overwritten below hold "apple".
    for (Integer r = 1; r < 31; ++r) {
      g->SetCells(0, r, IntToStr(r));
      g->SetCells(1, r, u"item " + IntToStr(r));
      g->SetCells(2, r, u"-");
    }
    for (Integer r : {4, 12, 25}) g->SetCells(1, r, u"apple " + IntToStr(r));
    g->SetCells(2, 20, u"Pear");
    g->SetCells(1, 0, u"Name");
    form->SetClientWidth(700);
    // The grid's height limits how many rows are visible, and the Enter test checks that stepping
    // to row 25 scrolls it into view.
    g->SetBounds(0, 0, 680, 280);
    show(form);
    g->SearchFooter()->SetVisible(true);
    // Pending messages are handled before the focus moves, so the footer shown just above is laid
    // out and its edit can take the focus.
    pump();
    // type() and key() go to the focused control, so every test's keystrokes reach this edit.
    g->SearchPanel()->EditControl->SetFocus();
    return g;
  }
  TRetEdit* edit(TVynStringGrid* g) { return g->SearchPanel()->EditControl; }
};

TEST_F(SearchFooterTest, TypingFindsFromTheTopAndTurnsRedWhenNothingMatches) {
  TFileProbeGrid* g = footerGrid();
  TFilterSpy spy;
  // The spy is attached before typing, so each letter logs "edit <text>" and then "find first
  // <text> <col> <row>", with -1 -1 when nothing is found.
  spy.Attach(g);
  // Each letter searches from the top: "a" already meets "apple 4" in column 1, row 4, so the row
  // is 4 after every prefix.
  type(u"app");
  EXPECT_EQ(g->Row(), 4);
  EXPECT_EQ(edit(g)->Color(), clWindow);
  type(u"x");
  EXPECT_EQ(edit(g)->Color(), kRed) << "nothing reads appx";
  EXPECT_EQ(g->Row(), 4) << "the current cell stays";
  // Back to "app", which is found again, so the colour returns and the log shows a fresh find
  // first.
  key(VK_BACK);
  EXPECT_EQ(edit(g)->Color(), clWindow);
  key(VK_BACK);
  key(VK_BACK);
  key(VK_BACK);
  // The last backspace logs "edit " and no find, so an empty text runs no search.
  EXPECT_EQ(edit(g)->Color(), clWindow) << "an empty edit is never red";
  EXPECT_EQ(spy.Log, (std::vector<std::string>{"edit a", "find first a 1 4", "edit ap", "find first ap 1 4",
                                                "edit app", "find first app 1 4", "edit appx", "find first appx -1 -1",
                                                "edit app", "find first app 1 4", "edit ap", "find first ap 1 4",
                                                "edit a", "find first a 1 4", "edit "}));
}

TEST_F(SearchFooterTest, EnterStepsForwardAndCtrlEnterBackKeepingTheRowAboveTheFooter) {
  TFileProbeGrid* g = footerGrid();
  TFilterSpy spy;
  // Typed before the spy is attached, so the find-first calls from typing stay out of the log,
  // which holds only the steps.
  type(u"apple");
  spy.Attach(g);
  key(VK_RETURN);
  EXPECT_EQ(g->Row(), 12);
  key(VK_RETURN);
  EXPECT_EQ(g->Row(), 25);
  EXPECT_LT(g->Row(), g->TopRow() + g->VisibleRowCount()) << "scrolled into view";
  key(VK_RETURN);  // past the last: not found, the next starts over
  key(VK_RETURN);
  EXPECT_EQ(g->Row(), 4);
  // From row 4, the first "apple", nothing lies above, so the step back logs -1 -1.
  key(VK_RETURN, {ssCtrl});
  EXPECT_EQ(spy.Log, (std::vector<std::string>{"find next apple 1 12", "find next apple 1 25", "find next apple -1 -1",
                                                "find next apple 1 4", "find previous apple -1 -1"}));
}

TEST_F(SearchFooterTest, TheFooterSettingsShapeTheSearch) {
  TFileProbeGrid* g = footerGrid();
  TSearchFooter* f = g->SearchFooter();
  // Only column 2 is searched, and without match case "pear" meets "Pear" at (2, 20).
  f->SetSearchColumn(2);
  type(u"pear");
  EXPECT_EQ(std::make_pair(g->Col(), g->Row()), std::make_pair(2, 20));
  click(g->SearchPanel()->MatchCase);
  ASSERT_TRUE(g->SearchPanel()->MatchCase->Checked());
  // SetText changes the text without keystrokes and still runs the search that turns the edit red.
  edit(g)->SetText(u"pea");
  EXPECT_EQ(edit(g)->Color(), kRed) << "match case: Pear holds no pea";
  // -1 searches every column again; the second click on MatchCase unchecks it.
  f->SetSearchColumn(-1);
  click(g->SearchPanel()->MatchCase);
  // With match start, "4" inside "apple 4" or "item 4" does not count, and column 0's "4" is
  // fixed, so nothing is found.
  f->SetSearchMatchStart(true);
  edit(g)->SetText(u"4");
  EXPECT_EQ(edit(g)->Color(), kRed) << "no text starts with 4 outside the fixed column";
  f->SetSearchFixedCells(true);
  edit(g)->SetText(u"14");
  EXPECT_EQ(edit(g)->Color(), clWindow) << "the fixed column's 14 is found";
  // Without AutoSearch typing finds nothing; the buttons start over when
  // the text changed since the last search.
  f->SetSearchFixedCells(false);
  f->SetSearchMatchStart(false);
  f->SetAutoSearch(false);
  // Row 1 lies above every match, so the row shows whether typing moved the current cell.
  g->SetRow(1);
  edit(g)->SetText(u"apple 2");
  EXPECT_EQ(g->Row(), 1);
  // Only "apple 25" holds "apple 2", so the forward button goes to row 25.
  click(g->SearchPanel()->ForwardButton);
  EXPECT_EQ(g->Row(), 25);
  // After this change the button starts again from the top and finds row 4 rather than stepping on
  // from 25.
  edit(g)->SetText(u"apple");
  click(g->SearchPanel()->ForwardButton);
  EXPECT_EQ(g->Row(), 4) << "a new text starts from the top";
}

TEST_F(SearchFooterTest, TheHighlightMarksEveryOccurrenceAndComesOff) {
  TFileProbeGrid* g = footerGrid();
  type(u"apple");
  // The highlight wraps each occurrence in <hi> tags inside the cell text itself.
  click(g->SearchPanel()->HiliteButton);
  EXPECT_EQ(g->Cells(1, 12), u"<hi>apple</hi> 12");
  screenshot(form, u"" FERROWICK_SHOT_DIR "/search-footer-found.png");
  click(g->SearchPanel()->HiliteButton);
  EXPECT_EQ(g->Cells(1, 12), u"apple 12");
  // The highlight is turned back on, so the next check shows the marks being removed by a failed
  // search, not by this button.
  click(g->SearchPanel()->HiliteButton);
  // The click moved the focus to the button, so it is given back to the edit before typing.
  edit(g)->SetFocus();
  type(u"s");
  EXPECT_EQ(g->Cells(1, 12), u"apple 12") << "nothing found: the marks come off";
  screenshot(form, u"" FERROWICK_SHOT_DIR "/search-footer-not-found.png");
}

TEST_F(SearchFooterTest, TheButtonsAcceleratorsRunThemAndCloseHidesTheFooter) {
  TFileProbeGrid* g = footerGrid();
  TFilterSpy spy;
  type(u"apple");
  spy.Attach(g);
  // Alt+N runs Find next (row 4 to 12) and Alt+P runs Find previous (back to 4), as the log's two
  // entries show.
  key('N', {ssAlt});
  EXPECT_EQ(g->Row(), 12);
  key('P', {ssAlt});
  EXPECT_EQ(g->Row(), 4);
  g->SearchFooter()->SetShowFindNext(false);
  key('N', {ssAlt});
  EXPECT_EQ(g->Row(), 4) << "a hidden button takes no accelerator";
  // Closing logs "close" and hides the footer.
  click(g->SearchPanel()->ExitButton);
  EXPECT_FALSE(g->SearchFooter()->Visible());
  EXPECT_EQ(spy.Log, (std::vector<std::string>{"find next apple 1 12", "find previous apple 1 4", "close"}));
}

TEST_F(SearchFooterTest, AnEditChangeHandlerCanTakeOverTheSearch) {
  TFileProbeGrid* g = footerGrid();
  TFilterSpy spy;
  // With DefaultSearch off the spy's handler takes over, so no find runs and the current cell
  // stays on row 1 where it started.
  spy.DefaultSearch = false;
  spy.Attach(g);
  type(u"apple");
  EXPECT_EQ(g->Row(), 1);
  EXPECT_EQ(spy.Log.back(), "edit apple");
}

}  // namespace
