// The view and the window scroll bars: the 128-position thumb mapping,
// the scroll codes, bars that follow the counts, bars left to descendants,
// and TopLeftMoved on every path that moves the view.
#include <gtest/gtest.h>

#include "GridFixture.h"

namespace {

// Every helper here acts through the window handle, so the grid must be shown and have a handle
// before any of them is called.
class ScrollTest : public GridFixture {
 protected:
  // Two columns (no horizontal bar) and Rows rows in 200 x 100 pixels:
  // with the vertical bar three rows show, so the last top row is Rows - 3.
  TProbeGrid* tall(Integer rows) {
    // makeGrid gets width, height, column count and row count. Two columns fit across, so only the
    // vertical bar shows.
    TProbeGrid* g = makeGrid(200, 100, 2, rows);
    show(form);
    g->SetFocus();
    return g;
  }
  // The scroll code goes in the low word of wParam and the thumb position in the high word, as
  // WM_VSCROLL and WM_HSCROLL carry them. Codes that ignore the position get 0.
  void scroll(TCustomGrid* g, UINT msg, Integer code, Integer pos = 0) {
    SendMessageW(g->Handle(), msg, MAKEWPARAM(static_cast<Word>(code), static_cast<Word>(pos)), 0);
  }
  // SIF_ALL asks for range, page, position and track position at once. The result of GetScrollInfo
  // is not checked, so a bar without info reads back as the zeroed struct.
  static SCROLLINFO info(TCustomGrid* g, int bar) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(g->Handle(), bar, &si);
    return si;
  }
  // Reads the window style bits, so it tells whether a bar is visible, not what range or position
  // it holds.
  static bool barShown(TCustomGrid* g, int bar) {
    return (GetWindowLongW(g->Handle(), GWL_STYLE) & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
  }
};

TEST_F(ScrollTest, ThumbMapsAMillionRowsOntoOneHundredTwentyEightPositionsBothWays) {
  TProbeGrid* g = tall(1000000);
  ASSERT_TRUE(barShown(g, SB_VERT));
  ASSERT_FALSE(barShown(g, SB_HORZ));
  const Integer maxTop = 1000000 - 3;
  SCROLLINFO si = info(g, SB_VERT);
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, 127);
  // A zero page gives a fixed-size thumb: the bar has 128 positions whatever the row count.
  EXPECT_EQ(si.nPage, 0u);
  for (Integer p : {0, 1, 63, 64, 100, 126, 127}) {
    scroll(g, WM_VSCROLL, SB_THUMBPOSITION, p);
    // Position p maps to top row 1 + MulDiv(p, maxTop - 1, 127). Position 0 gives row 1 and 127
    // gives 999997, the last top row. Position 64 gives 64 * 999996 / 127 ≈ 503934.99, rounded to
    // 503935, plus 1 makes 503936.
    EXPECT_EQ(g->TopRow(), MulDiv(p, maxTop - 1, 127) + 1) << "position " << p;
    // The bar position is read back after the move, so the row-to-position mapping must invert the
    // position-to-row one exactly for each listed p, rounding included.
    EXPECT_EQ(GetScrollPos(g->Handle(), SB_VERT), p) << "position " << p << " comes back";
  }
  g->SetTopRow(500000);
  // Row 500000 goes back through MulDiv(499999, 127, 999996) ≈ 63.5002, which rounds to 64.
  EXPECT_EQ(GetScrollPos(g->Handle(), SB_VERT), 64);
  g->SetTopRow(maxTop + 50);
  EXPECT_EQ(g->TopRow(), maxTop) << "writes are clamped to the last top row";
  EXPECT_EQ(GetScrollPos(g->Handle(), SB_VERT), 127);
}

TEST_F(ScrollTest, ScrollCodesMoveTheView) {
  struct {
    Integer code, pos;
    bool tracking;
    Integer before, after;
  } cases[] = {
      {SB_LINEDOWN, 0, false, 1, 2},      {SB_LINEUP, 0, false, 5, 4},
      {SB_LINEUP, 0, false, 1, 1},        {SB_PAGEDOWN, 0, false, 1, 4},
      {SB_PAGEUP, 0, false, 10, 7},       {SB_BOTTOM, 0, false, 1, 97},
      {SB_TOP, 0, false, 50, 1},          {SB_THUMBTRACK, 127, false, 1, 1},
      {SB_THUMBTRACK, 127, true, 1, 97},  {SB_THUMBPOSITION, 127, false, 1, 97},
      {SB_ENDSCROLL, 0, false, 20, 20},
  };
  TProbeGrid* g = tall(100);
  for (auto& c : cases) {
    // goThumbTracking is switched per case, so SB_THUMBTRACK moves the view only in the case
    // marked tracking. Without it, 127 leaves row 1 where it is.
    g->SetOptions(c.tracking ? g->Options() + goThumbTracking : g->Options() - goThumbTracking);
    // Each case sets its own starting top row, so no case depends on the one before it. With 100
    // rows and three shown, page moves are 3 rows and SB_BOTTOM reaches 97.
    g->SetTopRow(c.before);
    scroll(g, WM_VSCROLL, c.code, c.pos);
    EXPECT_EQ(g->TopRow(), c.after) << "code " << c.code << " from " << c.before;
  }
  // Twelve columns no longer fit in the width, so the horizontal bar appears. It takes the same
  // codes with columns in place of rows.
  g->SetColCount(12);
  ASSERT_TRUE(barShown(g, SB_HORZ));
  scroll(g, WM_HSCROLL, SB_LINEDOWN);
  EXPECT_EQ(g->LeftCol(), 2);
  scroll(g, WM_HSCROLL, SB_BOTTOM);
  EXPECT_EQ(g->LeftCol(), 11);
}

TEST_F(ScrollTest, AGridThatFitsIgnoresScrollMessagesAndShowsNoBars) {
  TProbeGrid* g = makeGrid(400, 300, 3, 3);
  show(form);
  EXPECT_FALSE(barShown(g, SB_VERT));
  EXPECT_FALSE(barShown(g, SB_HORZ));
  g->Log.clear();
  // Every code, including a thumb position of 127, is sent on both bars. None may move the view or
  // report a move.
  for (Integer code : {SB_LINEDOWN, SB_PAGEDOWN, SB_BOTTOM, SB_THUMBPOSITION}) {
    scroll(g, WM_VSCROLL, code, 127);
    scroll(g, WM_HSCROLL, code, 127);
  }
  EXPECT_EQ(g->TopRow(), 1);
  EXPECT_EQ(g->LeftCol(), 1);
  EXPECT_TRUE(GridFixture::only(g->Log, "TopLeftMoved").empty());
}

TEST_F(ScrollTest, BarsFollowTheCountsSizesAndClientSize) {
  TProbeGrid* g = makeGrid(200, 100, 3, 3);
  g->SetDefaultColWidth(50);
  show(form);
  EXPECT_FALSE(barShown(g, SB_VERT));
  g->SetRowCount(50);
  EXPECT_TRUE(barShown(g, SB_VERT));
  // The shown vertical bar takes its system width out of the client width.
  EXPECT_EQ(g->ClientWidth(), 200 - GetSystemMetrics(SM_CXVSCROLL));
  g->SetRowCount(3);
  EXPECT_FALSE(barShown(g, SB_VERT));
  // One 300-pixel column is wider than the 200-pixel grid, so the horizontal bar shows until the
  // width is put back.
  g->SetColWidths(1, 300);
  EXPECT_TRUE(barShown(g, SB_HORZ));
  g->SetColWidths(1, 50);
  EXPECT_FALSE(barShown(g, SB_HORZ));
  g->SetRowCount(5);
  EXPECT_TRUE(barShown(g, SB_VERT)) << "five rows need 124 pixels";
  g->SetHeight(130);
  // pump lets the resize be handled before the bar is checked.
  pump();
  EXPECT_FALSE(barShown(g, SB_VERT)) << "the taller client holds them";
  // With ssNone no bar appears, even for a row count that needs one.
  g->SetScrollBars(TScrollStyle::ssNone);
  g->SetRowCount(50);
  EXPECT_FALSE(barShown(g, SB_VERT));
}

TEST_F(ScrollTest, ADescendantsOwnRangeAndBarSurvive) {
  // A proportional thumb of the descendant's: range 0..183, page 57.
  TProbeGrid* g = tall(100);
  SCROLLINFO own{};
  own.cbSize = sizeof own;
  own.fMask = SIF_RANGE | SIF_PAGE;
  own.nMin = 0;
  own.nMax = 183;
  own.nPage = 57;
  // The descendant's own range and page are set. After a line-down and a Page Down key the grid
  // must keep them and write only the position.
  SetScrollInfo(g->Handle(), SB_VERT, &own, TRUE);
  scroll(g, WM_VSCROLL, SB_LINEDOWN);
  key(VK_NEXT);
  SCROLLINFO si = info(g, SB_VERT);
  EXPECT_EQ(si.nMax, 183);
  EXPECT_EQ(si.nPage, 57u);
  // The position is the inverse thumb mapping with maxTop - 1 = 96 for 100 rows. A top row of 5
  // gives MulDiv(4, 127, 96) = 5.
  EXPECT_EQ(si.nPos, MulDiv(g->TopRow() - 1, 127, 96));
  // A bar not in ScrollBars is the descendant's alone.
  g->SetScrollBars(TScrollStyle::ssHorizontal);
  own.fMask = SIF_ALL;
  own.nMin = 1;
  own.nMax = 1001;
  own.nPage = 1000;
  own.nPos = 1;
  // The whole vertical bar, position included, now belongs to the descendant. The count, top-row
  // and key changes below must leave all of it alone.
  SetScrollInfo(g->Handle(), SB_VERT, &own, TRUE);
  g->SetRowCount(300);
  g->SetTopRow(200);
  key(VK_DOWN);
  si = info(g, SB_VERT);
  EXPECT_EQ(si.nMin, 1);
  EXPECT_EQ(si.nMax, 1001);
  EXPECT_EQ(si.nPage, 1000u);
  EXPECT_EQ(si.nPos, 1);
}

TEST_F(ScrollTest, TopLeftMovedFollowsEveryPathThatMovesTheView) {
  struct {
    const char* path;
    std::function<void(TProbeGrid*)> act;
  } paths[] = {
      {"TopRow", [](TProbeGrid* g) { g->SetTopRow(5); }},
      {"LeftCol", [](TProbeGrid* g) { g->SetLeftCol(3); }},
      {"key past the edge", [this](TProbeGrid* g) { key(VK_END, {ssCtrl}); (void)g; }},
      {"scroll bar", [this](TProbeGrid* g) { scroll(g, WM_VSCROLL, SB_PAGEDOWN); }},
      {"wheel", [this](TProbeGrid* g) {
         // The current cell goes to row 3 first, so the wheel's one-row move reaches a row the
         // view has to follow.
         g->MoveColRow(1, 3, true, false);
         wheel(g, -1);
       }},
      {"count that removes the view", [](TProbeGrid* g) {
         g->SetTopRow(40);
         // The log is cleared after the setup move, so only the move caused by the smaller count
         // is counted.
         g->Log.clear();
         g->SetRowCount(20);
       }},
      {"taller client", [this](TProbeGrid* g) {
         g->SetTopRow(47);
         // The setup move is cleared from the log, leaving only the move caused by the taller
         // client.
         g->Log.clear();
         g->SetHeight(300);
         pump();
       }},
      {"fixed count", [](TProbeGrid* g) {
         g->SetTopRow(5);
         g->Log.clear();
         g->SetFixedRows(2);
       }},
  };
  for (auto& p : paths) {
    // Each path gets a fresh 8 x 50 grid and a cleared log, so exactly one TopLeftMoved can be
    // counted for it.
    TProbeGrid* g = makeGrid(200, 100, 8, 50);
    show(form);
    g->SetFocus();
    g->Log.clear();
    p.act(g);
    EXPECT_EQ(GridFixture::only(g->Log, "TopLeftMoved").size(), 1u) << p.path;
    // The grid is freed so the next path's grid starts with no leftover state on the form.
    g->Free();
  }
}

}  // namespace
