// The current cell, the anchor and the selection under keys, clicks, drags
// and code; AllowSelectCell refusing or raising.
#include <gtest/gtest.h>

#include <ostream>

#include "GridFixture.h"

namespace {

// An 8 x 12 grid of 64 x 24 cells, one fixed row and column, in 200 x 100
// pixels without scroll bars: two columns and three rows show wholly.
class SelectionFixture : public GridFixture {
 protected:
  // Options are added before they are removed, so an option given in both lists ends up off.
  TProbeGrid* grid(TGridOptions add = {}, TGridOptions remove = {}) {
    TProbeGrid* g = makeGrid(200, 100, 8, 12);
    g->SetScrollBars(TScrollStyle::ssNone);
    g->SetOptions(g->Options() + add - remove);
    show(form);
    g->SetFocus();
    return g;
  }
  // Both helpers return their pair with the column as X and the row as Y, the order the case table
  // uses.
  static TGridCoord cell(TCustomGrid* g) { return {g->Col(), g->Row()}; }
  static TGridCoord view(TCustomGrid* g) { return {g->LeftCol(), g->TopRow()}; }
};

const TGridOptions kRange{goRangeSelect};
const TGridOptions kRowSelect{goRowSelect};
const TGridOptions kTabs{goTabs};

// Options: the default ones without goRangeSelect, plus those given.
struct KeyCase {
  const char* name;
  TGridOptions add;
  // startView is (LeftCol, TopRow). It is set before the current cell moves, so the start does not
  // depend on scrolling caused by the move.
  TGridCoord startCell, startView;
  Word key;
  TShiftState shift;
  TGridCoord cell, view;
  // The selection is given as left, top, right and bottom cell indices. With range select the
  // anchor stays at one corner.
  TGridRect selection;
};
// Test listings name a case by its name.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyTableTest : public SelectionFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTableTest, KeyMovesTheCurrentCellAndTheView) {
  const KeyCase& c = GetParam();
  // Range select is removed unless the case itself adds it, which gives the default options
  // without goRangeSelect.
  TProbeGrid* g = grid(c.add, kRange - c.add);
  // Column 4 is no tab stop, so Tab from column 3 lands on 5.
  g->SetTabStops(4, false);
  g->SetTopRow(c.startView.Y);
  g->SetLeftCol(c.startView.X);
  g->MoveColRow(c.startCell.X, c.startCell.Y, true, false);
  // This checks that placing the current cell did not scroll the view, so each case starts exactly
  // at its stated view.
  ASSERT_EQ(view(g), c.startView);
  key(c.key, c.shift);
  EXPECT_EQ(cell(g), c.cell);
  EXPECT_EQ(view(g), c.view);
  EXPECT_EQ(g->Selection(), c.selection);
}


// Two columns and three rows show. Page Down from row 1 moves both cell and top row by 3, to row
// 4. Ctrl+End reaches (7, 11) with the view at (7 - 2 + 1, 11 - 3 + 1) = (6, 9).
const KeyCase kKeys[] = {
    {"DownMovesOneRow", {}, {1, 1}, {1, 1}, VK_DOWN, {}, {1, 2}, {1, 1}, {1, 2, 1, 2}},
    {"UpNeverReachesTheFixedRow", {}, {1, 1}, {1, 1}, VK_UP, {}, {1, 1}, {1, 1}, {1, 1, 1, 1}},
    {"RightPastTheEdgeScrollsIntoView", {}, {2, 1}, {1, 1}, VK_RIGHT, {}, {3, 1}, {2, 1}, {3, 1, 3, 1}},
    {"PageDownMovesCellAndViewByTheVisibleRows", {}, {1, 1}, {1, 1}, VK_NEXT, {}, {1, 4}, {1, 4}, {1, 4, 1, 4}},
    {"PageUpMovesCellAndViewBack", {}, {1, 7}, {1, 5}, VK_PRIOR, {}, {1, 4}, {1, 2}, {1, 4, 1, 4}},
    {"CtrlPageDownGoesToTheLastWhollyVisibleRow", {}, {1, 1}, {1, 1}, VK_NEXT, {ssCtrl}, {1, 3}, {1, 1}, {1, 3, 1, 3}},
    {"CtrlPageUpGoesToTheFirstVisibleRow", {}, {1, 4}, {1, 2}, VK_PRIOR, {ssCtrl}, {1, 2}, {1, 2}, {1, 2, 1, 2}},
    {"HomeGoesToTheFirstScrollingColumn", {}, {5, 3}, {4, 1}, VK_HOME, {}, {1, 3}, {1, 1}, {1, 3, 1, 3}},
    {"EndGoesToTheLastColumn", {}, {1, 3}, {1, 1}, VK_END, {}, {7, 3}, {6, 1}, {7, 3, 7, 3}},
    {"CtrlHomeGoesToTheFirstScrollingCell", {}, {5, 8}, {4, 6}, VK_HOME, {ssCtrl}, {1, 1}, {1, 1}, {1, 1, 1, 1}},
    {"CtrlEndGoesToTheLastCell", {}, {1, 1}, {1, 1}, VK_END, {ssCtrl}, {7, 11}, {6, 9}, {7, 11, 7, 11}},
    {"CtrlDownScrollsOnly", {}, {1, 3}, {1, 1}, VK_DOWN, {ssCtrl}, {1, 3}, {1, 2}, {1, 3, 1, 3}},
    {"CtrlUpScrollsOnly", {}, {1, 3}, {1, 3}, VK_UP, {ssCtrl}, {1, 3}, {1, 2}, {1, 3, 1, 3}},
    {"ShiftDownKeepsTheAnchorWithRangeSelect", kRange, {2, 2}, {1, 1}, VK_DOWN, {ssShift}, {2, 3}, {1, 1}, {2, 2, 2, 3}},
    {"ShiftEndKeepsTheAnchor", kRange, {2, 2}, {1, 1}, VK_END, {ssShift}, {7, 2}, {6, 1}, {2, 2, 7, 2}},
    {"ShiftWithoutRangeSelectMovesTheAnchor", {}, {2, 2}, {1, 1}, VK_DOWN, {ssShift}, {2, 3}, {1, 1}, {2, 3, 2, 3}},
    {"RowSelectRightScrollsOneColumn", kRowSelect, {1, 2}, {1, 1}, VK_RIGHT, {}, {1, 2}, {2, 1}, {1, 2, 7, 2}},
    {"RowSelectHomeGoesToTheFirstScrollingRow", kRowSelect, {1, 6}, {1, 4}, VK_HOME, {}, {1, 1}, {1, 1}, {1, 1, 7, 1}},
    {"RowSelectEndGoesToTheLastRow", kRowSelect, {1, 2}, {1, 1}, VK_END, {}, {1, 11}, {1, 9}, {1, 11, 7, 11}},
    {"TabSkipsColumnsThatAreNoTabStops", kTabs, {3, 1}, {1, 1}, VK_TAB, {}, {5, 1}, {4, 1}, {5, 1, 5, 1}},
    {"TabWrapsToTheNextRow", kTabs, {7, 1}, {6, 1}, VK_TAB, {}, {1, 2}, {1, 1}, {1, 2, 1, 2}},
    {"ShiftTabWrapsBack", kTabs, {1, 2}, {1, 1}, VK_TAB, {ssShift}, {7, 1}, {6, 1}, {7, 1, 7, 1}},
    {"TabWithoutGoTabsMovesNothing", {}, {1, 1}, {1, 1}, VK_TAB, {}, {1, 1}, {1, 1}, {1, 1, 1, 1}},
};

// The generator uses each case's name as its test name.
INSTANTIATE_TEST_SUITE_P(Table, KeyTableTest, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

class SelectionTest : public SelectionFixture {};

TEST_F(SelectionTest, ShiftClickAndDragKeepTheAnchorWithRangeSelect) {
  TProbeGrid* g = grid(kRange);
  // The first click makes (2, 1) the anchor. The shift-click then stretches the selection down to
  // row 3 without moving the anchor.
  clickAt(g, centre(g, 2, 1));
  clickAt(g, centre(g, 2, 3), {ssShift});
  EXPECT_EQ(g->Selection(), (TGridRect{2, 1, 2, 3}));
  EXPECT_EQ(cell(g), (TGridCoord{2, 3}));
  drag(g, centre(g, 1, 1), centre(g, 2, 2));
  EXPECT_EQ(g->Selection(), (TGridRect{1, 1, 2, 2}));
  EXPECT_EQ(cell(g), (TGridCoord{2, 2}));
  // The drag must end the selecting state and release mouse capture.
  EXPECT_EQ(g->GridState(), gsNormal);
  EXPECT_EQ(GetCapture(), HWND(0));
}

TEST_F(SelectionTest, WithoutRangeSelectTheSelectionIsTheCurrentCell) {
  TProbeGrid* g = grid({}, kRange);
  drag(g, centre(g, 1, 1), centre(g, 2, 2));
  // Without range select a drag keeps only the cell it ends on, and a shift-click does the same.
  EXPECT_EQ(g->Selection(), (TGridRect{2, 2, 2, 2}));
  clickAt(g, centre(g, 1, 3), {ssShift});
  EXPECT_EQ(g->Selection(), (TGridRect{1, 3, 1, 3}));
}

TEST_F(SelectionTest, ClicksOnFixedCellsAndRightClicksMoveNothing) {
  TProbeGrid* g = grid();
  clickAt(g, centre(g, 0, 2));
  clickAt(g, centre(g, 2, 0));
  clickAt(g, centre(g, 2, 2), {}, TMouseButton::mbRight);
  // Fixed-column and fixed-row clicks and the right click leave the current cell at (1, 1). No
  // click event fires.
  EXPECT_EQ(cell(g), (TGridCoord{1, 1}));
  EXPECT_EQ(g->Clicks, 0);
}

TEST_F(SelectionTest, RowSelectSpansTheScrollingColumnsAndDropsAlwaysShowEditor) {
  TProbeGrid* g = grid();
  // Adding goRowSelect together with goAlwaysShowEditor drops the latter. The selection then spans
  // scrolling columns 1 to 7 of the current row.
  g->SetOptions(g->Options() + TGridOptions{goRowSelect, goAlwaysShowEditor, goEditing});
  EXPECT_TRUE(g->Options().Contains(goRowSelect));
  EXPECT_FALSE(g->Options().Contains(goAlwaysShowEditor));
  EXPECT_EQ(g->Selection(), (TGridRect{1, 1, 7, 1}));
  clickAt(g, centre(g, 2, 3));
  EXPECT_EQ(g->Selection(), (TGridRect{1, 3, 7, 3}));
}

TEST_F(SelectionTest, SelectionWriterAsksNothingScrollsNothingAndClamps) {
  TProbeGrid* g = grid(kRange);
  g->Log.clear();
  g->SetSelection(TGridRect{2, 3, 4, 9});
  EXPECT_EQ(g->Selection(), (TGridRect{2, 3, 4, 9}));
  EXPECT_EQ(cell(g), (TGridCoord{4, 9})) << "the bottom-right corner is the current cell";
  EXPECT_EQ(view(g), (TGridCoord{1, 1})) << "no scrolling";
  EXPECT_TRUE(GridFixture::only(g->Log, "Allow").empty());
  EXPECT_EQ(g->Clicks, 0);
  // Clamping keeps each edge within 0 and count - 1: -3 becomes 0, 99 becomes 7 (8 columns) or 11
  // (12 rows).
  g->SetSelection(TGridRect{-3, 0, 99, 99});
  EXPECT_EQ(g->Selection(), (TGridRect{0, 0, 7, 11}));
  EXPECT_EQ(cell(g), (TGridCoord{7, 11})) << "code may make any cell current";
}

TEST_F(SelectionTest, RefusedCellsStayUnselectedByKeysClicksAndCode) {
  TProbeGrid* g = grid();
  g->Allow = [](Integer c, Integer r) { return !(c == 2 && r == 2); };
  // The current cell is placed above the refused cell, so every path below tries to step onto (2,
  // 2).
  g->MoveColRow(2, 1, true, true);
  key(VK_DOWN);
  EXPECT_EQ(cell(g), (TGridCoord{2, 1}));
  clickAt(g, centre(g, 2, 2));
  EXPECT_EQ(cell(g), (TGridCoord{2, 1}));
  g->SetRow(2);
  EXPECT_EQ(cell(g), (TGridCoord{2, 1}));
  EXPECT_EQ(g->Clicks, 0) << "a refused move clicks nothing";
  // Row 3 in column 2 is allowed, so the move happens and fires exactly one click.
  g->SetRow(3);
  EXPECT_EQ(cell(g), (TGridCoord{2, 3}));
  EXPECT_EQ(g->Clicks, 1);
}

TEST_F(SelectionTest, ExceptionInAllowSelectCellLeavesTheCellAndEndsTheMouseState) {
  TProbeGrid* g = grid(kRange);
  g->Allow = [](Integer c, Integer) -> bool {
    if (c == 3) throw Exception(u"No way");
    return true;
  };
  // From code the exception reaches the caller and the current cell stays at (1, 1).
  EXPECT_THROW(g->SetCol(3), Exception);
  EXPECT_EQ(cell(g), (TGridCoord{1, 1}));
  // Through the mouse, the error box shows once and the drag ends.
  answerNext(IDOK);
  drag(g, centre(g, 2, 2), centre(g, 3, 2));
  EXPECT_EQ(cell(g), (TGridCoord{2, 2}));
  EXPECT_EQ(g->GridState(), gsNormal);
  EXPECT_EQ(GetCapture(), HWND(0));
  // The drag raised the same error, yet the dialog log holds one entry carrying its message.
  ASSERT_EQ(dialogLog().size(), 1u);
  EXPECT_NE(dialogLog()[0].Text.find(u"No way"), String::npos);
  g->Log.clear();
  // 500 ms of timer time pass with no log entries, which shows timer 1 ended with the mouse state.
  advance(500);
  EXPECT_TRUE(g->Log.empty()) << "timer 1 stopped with the state";
}

TEST_F(SelectionTest, WheelMovesTheCurrentRowByOne) {
  TProbeGrid* g = grid();
  wheel(g, -1);
  EXPECT_EQ(cell(g), (TGridCoord{1, 2}));
  // Two notches move down two rows, to row 4. With three rows shown, the top row becomes 4 - 3 + 1
  // = 2.
  wheel(g, -2);
  EXPECT_EQ(cell(g), (TGridCoord{1, 4}));
  EXPECT_EQ(view(g), (TGridCoord{1, 2}));
  // A positive delta moves up. Three rows from row 4 lands on row 1.
  wheel(g, 3);
  EXPECT_EQ(cell(g), (TGridCoord{1, 1}));
}

}  // namespace
