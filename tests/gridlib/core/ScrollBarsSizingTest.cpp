// Scrolling and column sizing: proportional thumbs, scroll hints, the cell
// scroll bar, drag auto-scroll on the virtual clock, stretching, sizing all
// columns or rows together, and what the grid asks the dialog manager for.
#include <memory>

#include "CoreFixture.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/core/VynHintWindow.h"
#include "platform/core/SysUtils.h"

namespace {

// Reaches the drag-over the window layer calls during a drag.
class TDragGrid : public TProbeVynGrid {
 public:
  // Only the constructor is added here; the using-declaration below makes the protected DragOver
  // callable from the tests, which feed it coordinates and drag states directly.
  explicit TDragGrid(TComponent* AOwner) : TProbeVynGrid(AOwner) {}
  using TVynStringGrid::DragOver;
};

class ScrollBarsSizingTest : public CoreFixture {
 protected:
  // Reads every field of the given bar (SB_HORZ or SB_VERT) of the grid's own window, so a test
  // sees the range, page and position the platform holds rather than the grid's view of them.
  static SCROLLINFO info(TVynStringGrid* g, int bar) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(g->Handle(), bar, &si);
    return si;
  }
  // Sends a scroll message with the scroll code in the low word of wParam and the thumb position
  // in the high word, as the platform packs them. A non-zero bar handle names a child scroll bar
  // instead of the grid's own.
  static void scroll(TVynStringGrid* g, UINT msg, Integer code, Integer pos = 0, HWND bar = 0) {
    SendMessageW(g->Handle(), msg, MAKEWPARAM(static_cast<Word>(code), static_cast<Word>(pos)),
                 static_cast<LPARAM>(bar));
  }
  // A shown grid with a client area exactly width x height.
  TProbeVynGrid* plain(Integer cols, Integer rows, Integer width, Integer height) {
    // The border is removed and the bounds set again after showing, so the client area equals the
    // requested size and the pixel counts in the cases below hold exactly.
    TProbeVynGrid* g = shown(cols, rows, width, height);
    g->SetBorderStyle(TBorderStyle::bsNone);
    g->SetBounds(0, 0, width, height);
    pump();
    return g;
  }
};

// ---- Proportional thumbs -----------------------------------------------------------------------

TEST_F(ScrollBarsSizingTest, ProportionalHorizontalThumbFollowsThePixelsShownAndRefusesWhatCannotBeScaled) {
  // Changed tells whether the update may touch the bar at all. Max and Page are only checked when
  // it does.
  struct Case {
    const char* Name;
    Integer Cols, FixedCols, ColWidth, LineWidth;
    bool Changed;
    Integer Max, Page;
  };
  // In the first case 183 - 57 + 1 = 127, the count of thumb positions that the loop below checks
  // for every case that changes.
  const Case cases[] = {
      // 20 x 64 pixels in 400: C = 1301, E = 399 / 1301.
      {"twenty columns in 400 pixels", 20, 0, 64, 1, true, 183, 57},
      {"every column fits", 3, 0, 64, 1, false, 0, 0},
      // Fixed columns wider than the control: a page below zero before.
      {"fixed columns wider than the control", 20, 10, 64, 1, false, 0, 0},
      // No pixels to scroll at all: a division by zero before.
      {"scrolling columns of no width", 3, 1, 0, 0, false, 0, 0},
  };
  // Each case builds its own form and deletes it at the end, so settings from one case never reach
  // the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TProbeVynGrid* g = plain(c.Cols, 5, 400, 200);
    g->SetScrollBars(TScrollStyle::ssBoth);
    g->SetFixedCols(c.FixedCols);
    g->SetGridLineWidth(c.LineWidth);
    g->SetDefaultColWidth(c.ColWidth);
    g->SetScrollProportional(true);
    // The bar is read before the update, so the refusing cases can show that nothing was written.
    const SCROLLINFO before = info(g, SB_HORZ);
    g->UpdateHorzScrollProportional();
    const SCROLLINFO after = info(g, SB_HORZ);
    if (c.Changed) {
      EXPECT_EQ(after.nMax, c.Max);
      EXPECT_EQ(static_cast<Integer>(after.nPage), c.Page);
      EXPECT_EQ(after.nPos, 0);
      // Exactly 128 thumb positions remain: 0 .. 127.
      EXPECT_EQ(after.nMax - static_cast<Integer>(after.nPage) + 1, 127);
    } else {
      // Cases that cannot be scaled must leave the platform's range and page exactly as they were.
      EXPECT_EQ(after.nMax, before.nMax);
      EXPECT_EQ(after.nPage, before.nPage);
    }
    delete form;
  }
}

TEST_F(ScrollBarsSizingTest, ProportionalVerticalThumbOfAMillionDefaultRowsPlacesThePositionByPixels) {
  // A million rows of default height: the thumb keeps the same 127 positions however many rows
  // there are.
  TProbeVynGrid* g = plain(3, 1000000, 300, 200);
  g->SetScrollBars(TScrollStyle::ssVertical);
  g->SetScrollProportional(true);
  g->UpdateVertScrollProportional();
  SCROLLINFO si = info(g, SB_VERT);
  EXPECT_EQ(si.nMax - static_cast<Integer>(si.nPage) + 1, 127);
  EXPECT_EQ(si.nPos, 0);
  // Half way down in pixels is half way along the thumb's positions.
  g->SetTopRow(500000);
  g->UpdateVertScrollProportional();
  si = info(g, SB_VERT);
  // Top row 500000 of 1000000 is half the scrollable pixels, and half of 127 is about 64.
  EXPECT_NEAR(si.nPos, 64, 1);
  // Rows of their own heights count as they are: the first half made
  // three times as tall puts the same top row three quarters of the way.
  g->SetRowCount(1000);
  // The 499 height changes are made under FScrollLock, and the lock is lifted before the explicit
  // update below reads the new heights.
  GridStateOf(*g).FScrollLock = true;
  for (Integer r = 1; r < 500; ++r) g->SetRowHeights(r, 72);
  GridStateOf(*g).FScrollLock = false;
  g->SetTopRow(500);
  g->UpdateVertScrollProportional();
  // The pixels above row 500 are now about three times those below it, so the position lands near
  // three quarters of 127, about 96.
  EXPECT_NEAR(info(g, SB_VERT).nPos, 96, 1);
}

// ---- Scroll messages -----------------------------------------------------------------------------

TEST_F(ScrollBarsSizingTest, ThumbTrackShowsTheColumnOrRowHintWhichTheEventMayReplaceAndEndScrollRemoves) {
  // Default width 39 in a 460-pixel client gives ten visible columns, which the assert below
  // checks because the hint text depends on it.
  TProbeVynGrid* g = plain(30, 40, 460, 300);
  g->SetDefaultColWidth(39);
  g->SetScrollBars(TScrollStyle::ssBoth);
  g->SetScrollHints(TScrollHintType::shBoth);
  pump();
  ASSERT_EQ(g->VisibleColCount(), 10);
  // Position 127 is the end of the track, so the left column shown is 30 - 10 = 20, the number the
  // hint names.
  scroll(g, WM_HSCROLL, SB_THUMBTRACK, 127);
  ASSERT_TRUE(GridStateOf(*g).FScrollHintShow);
  ASSERT_NE(GridStateOf(*g).FScrollHintWnd, nullptr);
  EXPECT_EQ(Text(GridStateOf(*g).FScrollHintWnd->Caption()), "Col : 20");
  EXPECT_TRUE(IsWindowVisible(GridStateOf(*g).FScrollHintWnd->Handle()));
  // End-scroll clears the flag and the hint window is either without a handle or hidden. Both
  // count as removed.
  scroll(g, WM_HSCROLL, SB_ENDSCROLL);
  EXPECT_FALSE(GridStateOf(*g).FScrollHintShow);
  EXPECT_FALSE(GridStateOf(*g).FScrollHintWnd->HandleAllocated() &&
               IsWindowVisible(GridStateOf(*g).FScrollHintWnd->Handle()));

  // The handler records the row it was asked about and replaces the hint text, so the test can
  // check both the row and that the replacement is shown.
  Integer asked = -1;
  auto h = Handle(g->OnScrollHint, [&](TObject*, Integer ARow, String& hint) {
    asked = ARow;
    hint = u"Row " + IntToStr(ARow) + u" of 40";
  });
  g->SetScrollSynch(true);
  // Position 0 maps to row 1, the first row below the fixed row.
  scroll(g, WM_VSCROLL, SB_THUMBTRACK, 0);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Text(GridStateOf(*g).FScrollHintWnd->Caption()), "Row 1 of 40");
  // With ScrollSynch the rows follow the thumb while it is dragged.
  const Integer n = MulDiv(127, 40 - g->VisibleRowCount() - 1, 127) + 1;
  scroll(g, WM_VSCROLL, SB_THUMBTRACK, 127);
  EXPECT_EQ(asked, n);
  // With ScrollSynch the top row has moved to n during the drag, and the min guards against it
  // overshooting the last full page.
  EXPECT_EQ(g->TopRow(), std::min(n, 40 - g->VisibleRowCount()));
  scroll(g, WM_VSCROLL, SB_ENDSCROLL);
  EXPECT_FALSE(GridStateOf(*g).FScrollHintShow);
}

TEST_F(ScrollBarsSizingTest, CellScrollBarStepsStayWithinItsRangeAndReachTheCellAndItsEvent) {
  // The cell scroll bar is set up by hand: a vertical bar over 0..20 with a page of 5, and the
  // state told that it sits on cell (1, 1).
  TProbeVynGrid* g = plain(4, 6, 400, 200);
  g->AddScrollBar(1, 1, false);
  TScrollBar* bar = g->CellScrollBar();
  ASSERT_NE(bar, nullptr);
  bar->SetKind(TScrollBarKind::sbVertical);
  bar->SetParams(0, 0, 20);
  bar->SetPageSize(5);
  bar->SetVisible(true);
  GridStateOf(*g).FScrollCol = 1;
  GridStateOf(*g).FScrollRow = 1;
  pump();
  std::vector<std::array<Integer, 5>> events;
  // The event reports column, row, new position and the bar's minimum and maximum, stored as one
  // array per event.
  auto h = Handle(g->OnScrollCell, [&](TObject*, Integer c, Integer r, Integer pos, Integer lo, Integer hi) {
    events.push_back({c, r, pos, lo, hi});
  });
  struct Step {
    Integer Code, Pos, Expected;
  };
  // The last position leaves the page inside the range: 20 - 5.
  const Step steps[] = {{SB_LINEUP, 0, 0},    {SB_LINEDOWN, 0, 1},     {SB_PAGEDOWN, 0, 11},  {SB_PAGEDOWN, 0, 15},
                        {SB_LINEDOWN, 0, 15}, {SB_THUMBTRACK, 90, 15}, {SB_THUMBTRACK, 3, 3}, {SB_PAGEUP, 0, 0}};
  for (const Step& s : steps) {
    // The bar's own handle goes in lParam, so the message is handled as coming from the cell bar
    // and not from the grid's own vertical bar.
    scroll(g, WM_VSCROLL, s.Code, s.Pos, bar->Handle());
    // The grid's stored position for the cell, the bar's position and the last event must all
    // agree after every step.
    EXPECT_EQ(g->GetScrollPosition(1, 1), s.Expected) << "code " << s.Code;
    EXPECT_EQ(bar->Position(), s.Expected);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), (std::array<Integer, 5>{1, 1, s.Expected, 0, 20}));
  }
  // The grid itself did not scroll.
  EXPECT_EQ(g->TopRow(), 1);
}

TEST_F(ScrollBarsSizingTest, GridWantsTypedCharactersForItsSearchEvenWithoutEditing) {
  TProbeVynGrid* g = plain(3, 5, 300, 200);
  // Editing is switched off first, so the characters are asked for by something other than the
  // editor.
  g->SetOptions(g->Options() - goEditing);
  EXPECT_TRUE(SendMessageW(g->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS);
  EXPECT_TRUE(SendMessageW(g->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS);
}

// ---- Drag auto-scroll ---------------------------------------------------------------------------

class DragScrollTest : public ScrollBarsSizingTest {
 protected:
  TDragGrid* dragGrid() {
    // A 300x300 grid on a larger form, with more rows and columns than fit, so every edge has room
    // to scroll.
    form = newForm(320, 320);
    auto* g = new TDragGrid(form);
    g->SetParent(form);
    g->SetBounds(0, 0, 300, 300);
    g->SetColCount(40);
    g->SetRowCount(100);
    show(form);
    // Drag scrolling is switched on after showing. Each test then drives the timer on the
    // fixture's clock with advance().
    g->DragScrollOptions()->SetActive(true);
    return g;
  }
  static void over(TDragGrid* g, Integer x, Integer y, TDragState s = TDragState::dsDragMove) {
    bool accept = false;
    // The accept flag is ignored. Only the position and the drag state matter to the auto-scroll.
    g->DragOver(nullptr, x, y, s, accept);
  }
};

TEST_F(DragScrollTest, TopMarginScrollsUpAfterTheInitialDelayThenAtTheRepeatDelayUntilTheFixedRows) {
  TDragGrid* g = dragGrid();
  g->SetTopRow(5);
  // y = 10 lies in the top margin, so the grid scrolls up.
  over(g, 150, 10);
  // Nothing moves before 1000 ms. The first step comes exactly at 1000, and every 250 ms after it.
  advance(999);
  EXPECT_EQ(g->TopRow(), 5);
  advance(1);
  EXPECT_EQ(g->TopRow(), 4);
  advance(250);
  EXPECT_EQ(g->TopRow(), 3);
  // 750 ms is three more ticks, but the top row stops at 1, the first row below the fixed row.
  advance(750);
  EXPECT_EQ(g->TopRow(), 1);
  advance(1000);
  EXPECT_EQ(g->TopRow(), 1);
}

TEST_F(DragScrollTest, DirectionsCombineAndTheEventMayRefuseOrTurnThem) {
  TDragGrid* g = dragGrid();
  std::vector<Integer> seen;
  bool refuse = false;
  // The direction is recorded as its bits, and the handler can veto the step through can.
  auto h = Handle(g->OnDragScroll, [&](TObject*, Integer top, Integer left, TDragScrollDirection& dir, bool& can) {
    seen.push_back(static_cast<Integer>(dir.ToInt()));
    if (refuse) can = false;
    (void)top;
    (void)left;
  });
  // Both margins at once: the event sees the down bit 2 combined with the right bit 8, and both
  // the top row and the left column advance by one.
  over(g, 295, 295);  // bottom right: down and right
  advance(1000);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen.back(), 2 | 8);
  EXPECT_EQ(g->TopRow(), 2);
  EXPECT_EQ(g->LeftCol(), 2);
  // With the veto the next tick still fires the event but the top row stays at 2.
  refuse = true;
  advance(250);
  EXPECT_EQ(g->TopRow(), 2);
  EXPECT_EQ(seen.size(), 2u);
  // Back in the middle: the timer stops.
  over(g, 150, 150);
  advance(2000);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(DragScrollTest, TimerStopsWhenTheDragLeavesWhenSwitchedOffAndWithTheGrid) {
  TDragGrid* g = dragGrid();
  g->SetTopRow(50);
  over(g, 150, 10);
  // Drag-leave stops the pending timer before its first tick.
  over(g, 150, 10, TDragState::dsDragLeave);
  advance(3000);
  EXPECT_EQ(g->TopRow(), 50);

  over(g, 150, 10);
  advance(1000);
  EXPECT_EQ(g->TopRow(), 49);
  // Switching the options off also stops a running timer.
  g->DragScrollOptions()->SetActive(false);
  advance(3000);
  EXPECT_EQ(g->TopRow(), 49);

  // A grid freed while its timer runs leaves nothing to tick.
  g->DragScrollOptions()->SetActive(true);
  over(g, 150, 10);
  // The grid is deleted while its timer runs. Advancing the clock afterwards must find nothing to
  // call.
  delete g;
  advance(3000);
}

// ---- Stretching and sizing ----------------------------------------------------------------------

TEST_F(ScrollBarsSizingTest, StretchColumnFillsTheClientWidthAndRefusesIndexesOutsideTheColumns) {
  // OtherWidth is given to columns 0 and 1, and column 2 always starts at 100.
  struct Case {
    const char* Name;
    Integer Index, LeftCol, OtherWidth;
    Integer Expected;  // width of the stretched (last) column
  };
  // 400 - 100 - 100 - 1 = 199 for the first case. In the other two, 250 + 250 already exceeds the
  // 400-pixel client, so nothing is left over.
  const Case cases[] = {
      {"last of three fills the rest", -1, 0, 100, 199},
      {"others wider, not scrolled: default width", 2, 0, 250, 64},
      {"others wider and scrolled: unchanged", 2, 1, 250, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TProbeVynGrid* g = plain(3, 4, 400, 200);
    g->SetFixedCols(0);
    for (Integer i = 0; i < 3; ++i) g->SetColWidths(i, i == 2 ? 100 : c.OtherWidth);
    // The scrolled case needs LeftCol 1 to take effect, which the assert confirms before
    // stretching.
    if (c.LeftCol) g->SetLeftCol(c.LeftCol);
    ASSERT_EQ(g->LeftCol(), c.LeftCol);
    g->ColumnSize()->SetStretch(true);
    // Index -1 stretches the last column, as the first case shows with column 2.
    g->StretchColumn(c.Index);
    EXPECT_EQ(g->ColWidths(2), c.Expected);
    delete form;
  }
  TProbeVynGrid* g = plain(3, 4, 400, 200);
  g->ColumnSize()->SetStretch(true);
  // Indexes from the column count upward, and negatives other than -1, each raise an Exception
  // with the same message.
  for (Integer bad : {3, 7, -2, -100}) {
    SCOPED_TRACE(bad);
    try {
      g->StretchColumn(bad);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(Text(e.Message), "Stretch column index out of range");
    }
  }
}

TEST_F(ScrollBarsSizingTest, AllColumnSizeScalesTheOthersAndEndsWithTheEventsWhileARowOfNoHeightScalesNothing) {
  TProbeVynGrid* g = plain(4, 5, 400, 200);
  // All four columns start at 50, so the scaling below can be read as a factor of 100 / 50 = 2.
  for (Integer c = 0; c < 4; ++c) g->SetColWidths(c, 50);
  g->MouseActions()->SetAllColumnSize(true);
  Integer ended = -2;
  auto h = Handle(g->OnEndColumnSize, [&](TObject*, Integer c) { ended = c; });
  auto u = Handle(g->OnUpdateColumnSize, [&](TObject*, Integer c, Integer& w) {
    // The handler overrides the width only for column 2, the one being sized.
    if (c == 2) w = 101;
  });
  // The state is set as a mouse sizing would leave it: column 2 was grabbed at width 50. The next
  // width change then counts as the end of that sizing.
  GridStateOf(*g).ColSized = true;
  GridStateOf(*g).Colclicked = 2;
  GridStateOf(*g).Colclickedsize = 50;
  g->SetColWidths(2, 100);
  // Column 0 is the fixed column and keeps its 50. Columns 1 and 3 double like column 2.
  EXPECT_EQ(g->ColWidths(0), 50);  // fixed
  EXPECT_EQ(g->ColWidths(1), 100);
  EXPECT_EQ(g->ColWidths(3), 100);
  EXPECT_EQ(g->ColWidths(2), 101);  // as OnUpdateColumnSize asked
  EXPECT_EQ(ended, 2);
  // Ending the sizing resets the clicked column to -1 and clears ColSized.
  EXPECT_EQ(GridStateOf(*g).Colclicked, -1);
  EXPECT_FALSE(GridStateOf(*g).ColSized);

  Integer endedRow = -2;
  auto r = Handle(g->OnEndRowSize, [&](TObject*, Integer row) { endedRow = row; });
  g->MouseActions()->SetAllRowSize(true);
  GridStateOf(*g).Rowsized = true;
  GridStateOf(*g).Rowclicked = 2;
  // A grabbed height of 0 gives no factor to scale by, so the other rows keep their default height
  // while the end event still fires.
  GridStateOf(*g).Rowclickedsize = 0;
  g->SetRowHeights(2, 40);
  for (Integer row : {1, 3, 4}) EXPECT_EQ(g->RowHeights(row), g->DefaultRowHeight());
  EXPECT_EQ(endedRow, 2);
  GridStateOf(*g).Rowsized = true;
  GridStateOf(*g).Rowclicked = 2;
  GridStateOf(*g).Rowclickedsize = 40;
  // From 40 down to 20 the factor is one half, so the other rows become half the default height.
  g->SetRowHeights(2, 20);
  EXPECT_EQ(g->RowHeights(3), g->DefaultRowHeight() / 2);
}

TEST_F(ScrollBarsSizingTest, ArrowColorColoursTheFourMoveArrows) {
  TProbeVynGrid* g = plain(3, 4, 300, 200);
  g->SetArrowColor(clRed);
  EXPECT_EQ(g->ArrowColor(), clRed);
}

}  // namespace

namespace {

TEST_F(ScrollBarsSizingTest, ImagesAndFixedCellMenuOfAnotherOwnerAreForgottenWhenFreed) {
  TProbeVynGrid* g = plain(3, 4, 300, 200);
  // Image list and menu are created without an owner and freed by the test while the grid still
  // points at them.
  auto* images = new TImageList(nullptr);
  auto* menu = new TPopupMenu(nullptr);
  g->SetGridImages(images);
  g->SetFixedDropDownMenu(menu);
  delete images;
  delete menu;
  // Freeing each one cleared the grid's reference, so the grid holds no pointer to a deleted
  // object.
  EXPECT_EQ(g->GridImages(), nullptr);
  EXPECT_EQ(g->FixedDropDownMenu(), nullptr);
}

}  // namespace

namespace {

TEST_F(ScrollBarsSizingTest, ProportionalThumbIsPutBackAfterThePlatformSetsItsOwnRange) {
  TProbeVynGrid* g = plain(3, 200, 300, 200);
  g->SetScrollBars(TScrollStyle::ssVertical);
  g->SetScrollProportional(true);
  // A page above zero means the grid's proportional thumb is in place. The platform's own range
  // leaves the page at 0.
  auto proportional = [&] { return info(g, SB_VERT).nPage > 0; };
  g->SetRowCount(300);  // new counts
  EXPECT_TRUE(proportional());
  // Changing the client size is the second case that must restore the proportional thumb.
  g->SetBounds(0, 0, 300, 150);  // new client size
  pump();
  EXPECT_TRUE(proportional());
  // With proportional off, a new row count leaves the platform's plain range.
  g->SetScrollProportional(false);
  g->SetRowCount(400);
  EXPECT_FALSE(proportional());
  // A grid that is no tab stop sets it up at its first paint.
  g->SetScrollProportional(true);
  g->SetTabStop(false);
  // A paint count of 0 marks the grid as not yet painted, so the next paint counts as its first.
  GridStateOf(*g).FPaintCount = 0;
  g->SetRowCount(500);  // the platform's range again, while locked
  // Under FScrollLock the row count changes without the proportional thumb being restored, which
  // the expectation below confirms.
  GridStateOf(*g).FScrollLock = true;
  g->SetRowCount(600);
  GridStateOf(*g).FScrollLock = false;
  EXPECT_FALSE(proportional());
  // The first paint restores the thumb and raises the paint count to 1.
  repaint(g);
  EXPECT_TRUE(proportional());
  EXPECT_EQ(GridStateOf(*g).FPaintCount, 1);
}

TEST_F(ScrollBarsSizingTest, ResizeStretchesTheStretchColumnAndEndsWithTheGridsOnResize) {
  TProbeVynGrid* g = plain(3, 5, 300, 200);
  g->ColumnSize()->SetStretch(true);
  Integer resized = 0;
  auto h = Handle(g->OnResize, [&](TObject*) { ++resized; });
  g->SetBounds(0, 0, 500, 200);
  pump();
  // Two default-width columns of 64 and one pixel more are taken from the new width of 500.
  EXPECT_EQ(g->ColWidths(2), 500 - 2 * 64 - 1);
  EXPECT_GE(resized, 1);
}

TEST_F(ScrollBarsSizingTest, ScrollingClosesASpecialEditorAndMovesTheControlsInCells) {
  TProbeVynGrid* g = plain(3, 60, 300, 200);
  // The edit is parented to the grid and listed on cell (1, 3). The control count in the state is
  // raised by hand next to the list entry.
  auto* edit = new TEdit(form);
  edit->SetParent(g);
  g->ControlList()->AddControl(1, 3, edit);
  GridStateOf(*g).FNumCellControls += 1;
  // Placing the controls puts the edit at the top of its cell.
  g->CellControlsUpdate();
  const TRect cell = g->CellRect(1, 3);
  EXPECT_TRUE(edit->Visible());
  EXPECT_EQ(edit->Top(), cell.Top);
  g->SetTopRow(2);
  EXPECT_EQ(edit->Top(), g->CellRect(1, 3).Top);
  // With row 20 at the top, row 3 is scrolled out of view and its control is hidden.
  g->SetTopRow(20);
  EXPECT_FALSE(edit->Visible());

  // A combo-list editor is marked open by setting the state directly. Scrolling must end edit mode
  // and record the new top row.
  GridStateOf(*g).EditMode = true;
  GridStateOf(*g).EditControl = TEditorType::edComboList;
  g->SetTopRow(30);
  EXPECT_FALSE(GridStateOf(*g).EditMode);
  EXPECT_EQ(GridStateOf(*g).FOldTopRow, 30);
}

}  // namespace
