// Sizing and moving rows and columns with the mouse: the XOR line and
// marker leave nothing behind, moves carry sizes, tab stops, cells and the
// current cell, and timer 1 scrolls while the pointer is outside.
#include <gtest/gtest.h>

#include "GridFixture.h"
#include "platform/core/SysUtils.h"

namespace {

class SizingMovingTest : public GridFixture {
 protected:
  TProbeGrid* grid(TGridOptions add) {
    TProbeGrid* g = makeGrid(300, 150, 8, 12);
    g->SetScrollBars(TScrollStyle::ssNone);
    g->SetOptions(g->Options() + add);
    // Each cell holds its column letter and row number, e.g. column 2, row 1 holds "C1". Moved
    // cells can then be told apart by text.
    for (Integer c = 0; c < 8; ++c)
      for (Integer r = 0; r < 12; ++r) g->SetCells(c, r, String(1, Char(u'A' + c)) + IntToStr(r));
    show(form);
    g->SetFocus();
    return g;
  }
  std::vector<COLORREF> pixels(TControl* c) {
    // pump first lets pending paints finish, so the pixels read are what the window shows.
    pump();
    std::vector<COLORREF> out;
    for (Integer y = 0; y < c->Height(); ++y)
      for (Integer x = 0; x < c->Width(); ++x) out.push_back(pixel(c, x, y));
    return out;
  }
  // The pixels as the grid paints them afresh.
  std::vector<COLORREF> repainted(TCustomGrid* g) {
    // Invalidating the whole grid forces a fresh paint. Comparing against it catches any XOR line
    // or marker left on screen.
    g->InvalidateGrid();
    return pixels(g);
  }
};

TEST_F(SizingMovingTest, DraggingAColumnBorderSizesTheColumnAndLeavesNoLine) {
  TProbeGrid* g = grid({goColSizing});
  const TRect title = g->CellRect(1, 0);
  g->Log.clear();
  // The drag starts on the right border of column 1's title cell and moves 30 pixels, so 64
  // becomes 94. It must fire one widths update.
  drag(g, {title.Right, 10}, {title.Right + 30, 10});
  EXPECT_EQ(g->ColWidths(1), 94);
  EXPECT_EQ(GridFixture::only(g->Log, "ColumnWidthsUpdated").size(), 1u);
  EXPECT_EQ(g->GridState(), gsNormal);
  EXPECT_EQ(pixels(g), repainted(g));
  // A drag that ends where it started changes nothing and leaves no line.
  const std::vector<COLORREF> before = pixels(g);
  const TRect next = g->CellRect(2, 0);
  drag(g, {next.Right, 10}, {next.Right, 10});
  EXPECT_EQ(g->ColWidths(2), 64);
  EXPECT_EQ(pixels(g), before);
  // A border dragged to the cell's start is not applied (size 1 or less).
  drag(g, {next.Right, 10}, {next.Left, 10});
  EXPECT_EQ(g->ColWidths(2), 64);
}

TEST_F(SizingMovingTest, TheSizingLineDrawnAtAPlaceOfOnesOwnTwiceLeavesNothing) {
  TProbeGrid* g = grid({});
  const std::vector<COLORREF> before = pixels(g);
  TGridDrawInfo info;
  g->CalcDrawInfo(info);
  struct Case {
    TGridState State;
    Integer Pos;
  };
  for (const Case& c : {Case{gsColSizing, 101}, Case{gsRowSizing, 57}}) {
    // The XOR line is drawn once here and again after the count, so the second draw must restore
    // every pixel.
    g->DrawSizingLineAt(info, c.State, c.Pos);
    const std::vector<COLORREF> once = pixels(g);
    Integer onLine = 0, elsewhere = 0;
    for (std::size_t i = 0; i < once.size(); ++i) {
      if (once[i] == before[i]) continue;
      const Integer x = static_cast<Integer>(i) % g->Width(), y = static_cast<Integer>(i) / g->Width();
      // Each changed pixel is counted as on the line (x or y equal to Pos) or elsewhere. Only
      // on-line changes are allowed, and more than 10 must show.
      ++((c.State == gsColSizing ? x : y) == c.Pos ? onLine : elsewhere);
    }
    EXPECT_GT(onLine, 10);
    EXPECT_EQ(elsewhere, 0);
    g->DrawSizingLineAt(info, c.State, c.Pos);
    EXPECT_EQ(pixels(g), before);
  }
}

TEST_F(SizingMovingTest, DraggingARowBorderInTheFixedColumnSizesTheRow) {
  TProbeGrid* g = grid({goRowSizing});
  const TRect side = g->CellRect(0, 2);
  // The drag starts at x = 20 inside the fixed column, on row 2's bottom border. 16 pixels more
  // makes 24 into 40.
  drag(g, {20, side.Bottom}, {20, side.Bottom + 16});
  EXPECT_EQ(g->RowHeights(2), 40);
  EXPECT_EQ(pixels(g), repainted(g));
}

TEST_F(SizingMovingTest, CaptureLossEndsSizingAndMovingUnapplied) {
  for (TGridOptions o : {TGridOptions{goColSizing}, TGridOptions{goColMoving}}) {
    TProbeGrid* g = grid(o);
    const std::vector<COLORREF> before = pixels(g);
    const TRect title = g->CellRect(2, 0);
    // A sizing drag starts on the column's border. A moving drag starts inside its title.
    const TPoint from = o.Contains(goColSizing) ? TPoint{title.Right, 10} : TPoint{title.Left + 10, 10};
    mouseDown(g, from);
    mouseMove(g, {from.X + 70, 10});
    ASSERT_NE(g->GridState(), gsNormal);
    if (o.Contains(goColMoving)) {
      EXPECT_EQ(g->MoveIndex(), 2) << "the column being moved";
    }
    auto* other = new TEdit(form);
    other->SetParent(form);
    other->SetBounds(0, 200, 80, 24);
    // Giving capture to another window makes the grid lose it. That must end sizing or moving
    // before any mouse-up arrives.
    SetCapture(other->Handle());
    pump();
    EXPECT_EQ(g->GridState(), gsNormal);
    ReleaseCapture();
    // The later mouse-up must apply nothing, since the state has already ended.
    mouseUp(g, {from.X + 70, 10});
    EXPECT_EQ(g->ColWidths(2), 64);
    EXPECT_EQ(g->Cells(2, 1), u"C1") << "nothing moved";
    EXPECT_EQ(pixels(g), before) << "no line or marker left";
    EXPECT_EQ(g->MoveIndex(), -1) << "nothing is moved any more";
    g->Free();
    other->Free();
  }
}

TEST_F(SizingMovingTest, MovingAColumnCarriesWidthTabStopCellsAndTheCurrentCell) {
  TProbeGrid* g = grid({goColMoving});
  std::vector<std::pair<Integer, Integer>> events;
  struct Hook : TObject {
    std::vector<std::pair<Integer, Integer>>* log;
    void Moved(TObject*, Integer f, Integer t) { log->push_back({f, t}); }
  } hook;
  hook.log = &events;
  // The hook records each (from, to) pair passed to OnColumnMoved, so both a single event and no
  // event can be checked.
  g->OnColumnMoved = TMovedEvent(&hook, &Hook::Moved);
  g->SetColWidths(2, 80);
  g->SetTabStops(2, false);
  g->SetCells(2, 40, u"beyond the rows");
  g->SetCol(2);
  const std::vector<COLORREF> untouched = pixels(g);
  // Column 2 dropped on column 4 takes its width, tab stop and cells with it. Columns 3 and 4
  // shift left, so D1 and E1 land at 2 and 3.
  drag(g, centre(g, 2, 0), centre(g, 4, 0));
  EXPECT_EQ(events, (std::vector<std::pair<Integer, Integer>>{{2, 4}}));
  EXPECT_EQ(g->ColWidths(4), 80);
  EXPECT_EQ(g->ColWidths(2), 64);
  EXPECT_FALSE(g->TabStops(4));
  EXPECT_TRUE(g->TabStops(2));
  EXPECT_EQ(g->Cells(4, 1), u"C1");
  EXPECT_EQ(g->Cells(2, 1), u"D1");
  EXPECT_EQ(g->Cells(3, 1), u"E1");
  // Row 40 lies beyond the 12 rows, yet its cell moves with the column too.
  EXPECT_EQ(g->Cells(4, 40), u"beyond the rows");
  EXPECT_EQ(g->Col(), 4) << "the current cell stays on its column";
  EXPECT_EQ(pixels(g), repainted(g));
  EXPECT_NE(pixels(g), untouched);
  // Dropped where it came from: nothing moves.
  events.clear();
  // Dropping on the column the drag started from fires no move event.
  drag(g, centre(g, 3, 0), centre(g, 3, 0));
  EXPECT_TRUE(events.empty());
}

TEST_F(SizingMovingTest, MovingARowCarriesHeightAndCells) {
  TProbeGrid* g = grid({goRowMoving});
  g->SetRowHeights(1, 30);
  g->SetRow(1);
  // Row 1 moved to row 3 takes its 30-pixel height and its cells along. Old row 2 becomes row 1,
  // and the current row follows to 3.
  drag(g, centre(g, 0, 1), centre(g, 0, 3));
  EXPECT_EQ(g->RowHeights(3), 30);
  EXPECT_EQ(g->Cells(1, 3), u"B1");
  EXPECT_EQ(g->Cells(1, 1), u"B2");
  EXPECT_EQ(g->Row(), 3);
}

TEST_F(SizingMovingTest, TimerOneScrollsWhileSelectingOutsideAndStopsAtRelease) {
  TProbeGrid* g = grid({});
  mouseDown(g, centre(g, 2, 2));
  mouseMove(g, {centre(g, 2, 2).X, 200});  // below the grid
  EXPECT_EQ(g->TopRow(), 1);
  // In this run the view scrolls one row per 60 ms tick, so it reaches row 2 after 60 ms and row 4
  // after 180 ms.
  advance(60);
  EXPECT_EQ(g->TopRow(), 2);
  EXPECT_EQ(g->Row(), g->TopRow() + g->VisibleRowCount() - 1) << "the current cell comes along";
  advance(120);
  EXPECT_EQ(g->TopRow(), 4);
  mouseUp(g, {centre(g, 2, 2).X, 200});
  const Integer top = g->TopRow();
  // After release, 600 ms of ticks must not scroll, because the timer stopped with the selecting
  // state.
  advance(600);
  EXPECT_EQ(g->TopRow(), top);
  EXPECT_EQ(g->GridState(), gsNormal);
}

TEST_F(SizingMovingTest, TimerOneScrollsAColumnMoveAndTheDropFollows) {
  TProbeGrid* g = grid({goColMoving});
  mouseDown(g, centre(g, 2, 0));
  mouseMove(g, {400, 10});  // right of the grid
  // Three ticks to the right of the grid scroll three columns, from 1 to 4. The drop then lands on
  // the last column shown.
  advance(180);
  EXPECT_EQ(g->LeftCol(), 4);
  mouseUp(g, {400, 10});
  EXPECT_EQ(g->Cells(g->LeftCol() + g->VisibleColCount() - 1, 1), u"C1") << "dropped at the last column shown";
}

TEST_F(SizingMovingTest, ADescendantThatStartsTimerOneGetsTimedScroll) {
  TProbeGrid* g = grid({});
  g->SetGridState(gsSelecting);
  // A descendant that sets a mouse state and starts the timer itself gets the same timed
  // scrolling.
  g->StartTimer1();
  mouseMove(g, {50, -40});  // above the grid
  g->SetTopRow(5);
  advance(60);
  // The pointer is above the grid, so one tick scrolls up from row 5 to 4.
  EXPECT_EQ(g->TopRow(), 4);
  g->SetGridState(gsNormal);
  advance(120);
  EXPECT_EQ(g->TopRow(), 4) << "outside its states the timer goes";
}

}  // namespace
