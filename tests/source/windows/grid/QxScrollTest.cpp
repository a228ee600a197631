// The data-aware grid's vertical bar and wheel: each scroll code on a
// sequenced and on a not sequenced data set, the bar never appending, the
// untouched insert, and the wheel one record per notch, also without data.
#include <gtest/gtest.h>

#include "QxGridTestSupport.h"

namespace {

class QxScroll : public QxGridFixture {
 protected:
  // The tests call this after their data is set up; it also stores the grid in the field that
  // scroll() sends to, so scroll() needs it to have run first.
  TqxDBGrid* shownGrid() {
    grid = makeGrid();
    grid->SetShowVertScrollBar(true);
    show(form);
    return grid;
  }
  // Code goes in the low word of wParam and Pos in the high word; lParam 0 means the window's own
  // bar, and SendMessage returns only after the grid has handled the message.
  void scroll(Integer Code, Integer Pos = 0) { SendMessage(grid->Handle(), WM_VSCROLL, MAKEWPARAM(Code, Pos), 0); }

  TqxDBGrid* grid = nullptr;
};

}  // namespace

TEST_F(QxScroll, EachCodeMovesTheRecordAndTheBarNeverAppends) {
  customers(100);
  shownGrid();
  // This is read after the grid is shown; the page cases expect a move of exactly this many
  // records, e.g. from 5 to 5 + page.
  const Integer page = grid->VisibleRowCount();
  struct Case {
    const char* Name;
    Integer Code, Start, Rec;
  };
  const Case cases[] = {
      {"line down", SB_LINEDOWN, 5, 6},          {"line up", SB_LINEUP, 5, 4},
      {"line up at the first", SB_LINEUP, 1, 1}, {"line down at the last", SB_LINEDOWN, 100, 100},
      {"page down", SB_PAGEDOWN, 5, 5 + page},   {"page up", SB_PAGEUP, 50, 50 - page},
      {"top", SB_TOP, 50, 1},                    {"bottom", SB_BOTTOM, 5, 100},
      {"tracking moves nothing", SB_THUMBTRACK, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    cds->SetRecNo(c.Start);
    // Pos 40 goes with every code; only the tracking case must show that it moves nothing.
    scroll(c.Code, 40);
    EXPECT_EQ(cds->RecNo(), c.Rec);
    // Line down on record 100 must leave RecNo at 100 and this count at 100.
    EXPECT_EQ(cds->RecordCount(), 100);
    EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  }
}

TEST_F(QxScroll, AnUntouchedInsertIsCancelledByLineUpAndKeptByLineDownAtTheEnd) {
  customers(10);
  shownGrid();
  cds->Last();
  cds->Append();
  scroll(SB_LINEDOWN);
  EXPECT_EQ(cds->State(), TDataSetState::dsInsert) << "nothing below an untouched insert at the end";
  // Line up drops the untouched insert: the set is back in browse with the same 10 records.
  scroll(SB_LINEUP);
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(cds->RecordCount(), 10);
}

TEST_F(QxScroll, ASetThatIsNotSequencedMapsTheFivePlaces) {
  auto* set = new TTestSet(form, 100);
  set->Sequenced = false;
  source->SetDataSet(set);
  shownGrid();
  const Integer page = grid->VisibleRowCount();
  struct Case {
    Integer Pos, Start, Id;
  };
  const Case cases[] = {{0, 50, 1}, {1, 50, 50 - page}, {2, 50, 50}, {3, 50, 50 + page}, {4, 50, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Pos);
    set->First();
    // This moves from the first record: MoveBy(49) from id 1 lands on id 50.
    set->MoveBy(c.Start - 1);
    // Pos picks one of five places: 0 is the first, 1 is a page up, 2 stays, 3 is a page down and
    // 4 is the last.
    scroll(SB_THUMBPOSITION, c.Pos);
    EXPECT_EQ(set->Id(), c.Id);
  }
}

TEST_F(QxScroll, TheWheelMovesOneRecordPerNotchAndCountsAsHandledWithoutData) {
  customers(50);
  shownGrid();
  // Starting from record 1, three notches of -1 reach record 4, and two notches back return to 2.
  wheel(grid, -3);
  EXPECT_EQ(cds->RecNo(), 4);
  wheel(grid, 2);
  EXPECT_EQ(cds->RecNo(), 2);
  source->SetDataSet(nullptr);
  wheel(grid, -2);
  EXPECT_EQ(cds->RecNo(), 2) << "an unbound grid moves nothing";
}
