// The grid's mouse movement through the real input path: hover of fixed
// cells, their drop-down menu, select modes, fixed sizing edges, whole-row
// drags, sizing progress, links and anchors, the cell scroll bar.
#include "CoreFixture.h"
#include "gridlib/core/VynGridSettings.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/core/VynHintWindow.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Menus.h"

namespace {

class MouseMovementTest : public CoreFixture {
 protected:
  // The middle of a cell.
  static TPoint mid(TProbeVynGrid* g, Integer c, Integer r) {
    // Midpoint of cell (c, r) in client pixels.
    const TRect R = g->CellRect(c, r);
    return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
  }
  // Somewhere on the form outside the grid (the grid gets its leave).
  void leaveGrid() { mouseMove(form, {form->ClientWidth() - 2, form->ClientHeight() - 2}); }
};

TEST_F(MouseMovementTest, HoverFollowsFixedCellsBySettingAndLeavingTheGridClearsIt) {
  struct TCase {
    const char* name;
    THoverFixedCells setting;
    TPoint cell;
    TPoint hover;  // what the grid records for painting
    bool highlighted;
  };
  // With hfFixedRows the row header (0, 4) is still recorded, but IsHoverFixedCell does not
  // highlight it. With hfNone nothing is recorded. Leaving the grid resets both coordinates to -1.
  const TCase cases[] = {
      {"none", THoverFixedCells::hfNone, {3, 0}, {-1, -1}, false},
      {"all, header", THoverFixedCells::hfAll, {3, 0}, {3, 0}, true},
      {"all, row header", THoverFixedCells::hfAll, {0, 4}, {0, 4}, true},
      {"rows only, header", THoverFixedCells::hfFixedRows, {3, 0}, {3, 0}, true},
      {"rows only, row header", THoverFixedCells::hfFixedRows, {0, 4}, {0, 4}, false},
      {"columns only, row header", THoverFixedCells::hfFixedColumns, {0, 4}, {0, 4}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TProbeVynGrid* g = shown(5, 6);
    g->SetHoverFixedCells(c.setting);
    mouseMove(g, mid(g, c.cell.X, c.cell.Y));
    EXPECT_EQ(GridStateOf(*g).FHoverFixedX, c.hover.X);
    EXPECT_EQ(GridStateOf(*g).FHoverFixedY, c.hover.Y);
    EXPECT_EQ(g->IsHoverFixedCell(c.cell.X, c.cell.Y), c.highlighted);
    leaveGrid();
    EXPECT_EQ(GridStateOf(*g).FHoverFixedX, -1);
    EXPECT_EQ(GridStateOf(*g).FHoverFixedY, -1);
    DropAllWindows();
  }
}

TEST_F(MouseMovementTest, DropDownMenuOfAFixedCellKeepsItsCellHighlightedWhenTheHandlerAsks) {
  TProbeVynGrid* g = shown(5, 6);
  g->SetHoverFixedCells(THoverFixedCells::hfAll);
  g->ControlLook()->SetFixedDropDownButton(true);
  // The menu and its item have the form as owner.
  auto* menu = new TPopupMenu(form);
  auto* item = new TMenuItem(form);
  item->SetCaption(u"Sort");
  menu->Items()->Add(item);
  g->SetFixedDropDownMenu(menu);
  Integer askedCol = -1, askedRow = -1;
  bool hoverKeptWhileOpen = false;
  // The handler gets the column, the row, the menu to be shown and the keep flag. Setting keep
  // asks for the cell to stay highlighted while the menu is open.
  auto h = Handle(g->OnFixedDropDownClick, [&](TObject*, Integer c, Integer r, TPopupMenu*& m, bool& keep) {
    askedCol = c;
    askedRow = r;
    EXPECT_EQ(m, menu);
    keep = true;
  });
  const TRect R = g->CellRect(2, 0);
  // Runs while the menu is open: it records whether (2, 0) is still the hover cell, then presses
  // Escape so that the menu closes and mouseDown returns.
  whenIdle({[&] {
    hoverKeptWhileOpen = GridStateOf(*g).FHoverFixedX == 2 && GridStateOf(*g).FHoverFixedY == 0;
    key(VK_ESCAPE);
  }});
  mouseDown(g, {R.Right - 5, R.Top + 5});
  EXPECT_EQ(askedCol, 2);
  EXPECT_EQ(askedRow, 0);
  // The grid puts the clicked column into the menu's Tag.
  EXPECT_EQ(menu->Tag(), 2);
  EXPECT_TRUE(hoverKeptWhileOpen);
  EXPECT_TRUE(GridStateOf(*g).FDropDownDown);
  mouseUp(g, {R.Right - 5, R.Top + 5});
  EXPECT_FALSE(GridStateOf(*g).FDropDownDown);
  // The press went no further: the current cell did not move.
  EXPECT_EQ(g->Row(), 1);
  // Kept highlighted: neither moves nor the leave touch the hover cell.
  mouseMove(g, mid(g, 3, 0));
  leaveGrid();
  EXPECT_EQ(GridStateOf(*g).FHoverFixedX, -1);
  // FNoMouseLeave is still set after the leave.
  EXPECT_TRUE(GridStateOf(*g).FNoMouseLeave);
  // Only after ResetFixedCellHighlight does a move set the hover cell again, here to column 3.
  g->ResetFixedCellHighlight();
  mouseMove(g, mid(g, 3, 0));
  EXPECT_EQ(GridStateOf(*g).FHoverFixedX, 3);
}

TEST_F(MouseMovementTest, DropDownButtonWithoutMenuOrHandlerIsAnOrdinaryPressThatLooksPressedUntilTheRelease) {
  TProbeVynGrid* g = shown(5, 6);
  g->SetHoverFixedCells(THoverFixedCells::hfAll);
  g->ControlLook()->SetFixedDropDownButton(true);
  g->SetOptions(g->Options() + goColMoving);
  const TRect R = g->CellRect(2, 0);
  // Without a menu or a handler, the press goes on as an ordinary header press, and goColMoving
  // makes it a column move. The button still shows pressed until the release.
  mouseDown(g, {R.Right - 5, R.Top + 5});
  EXPECT_TRUE(GridStateOf(*g).FDropDownDown);
  EXPECT_EQ(g->GridState(), gsColMoving);
  mouseUp(g, {R.Right - 5, R.Top + 5});
  EXPECT_FALSE(GridStateOf(*g).FDropDownDown);
  EXPECT_FALSE(GridStateOf(*g).FNoMouseLeave);
}

TEST_F(MouseMovementTest, SelectModeFollowsTheFixedCellUnderTheMouse) {
  struct TCase {
    const char* name;
    TPoint cell;
    bool all, col, row;
    TMouseSelectMode mode;
  };
  // AllSelect matters only on the corner: without it, the corner gives msNormal even with column
  // and row select on. A normal cell gives msNormal whatever the settings, and leaving the grid
  // resets the mode to msNormal.
  const TCase cases[] = {
      {"corner selects all", {0, 0}, true, false, false, TMouseSelectMode::msAll},
      {"corner without AllSelect", {0, 0}, false, true, true, TMouseSelectMode::msNormal},
      {"header selects the column", {2, 0}, false, true, false, TMouseSelectMode::msColumn},
      {"row header selects the row", {0, 3}, false, false, true, TMouseSelectMode::msRow},
      {"normal cell", {2, 3}, true, true, true, TMouseSelectMode::msNormal},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TProbeVynGrid* g = shown(5, 6);
    g->MouseActions()->SetAllSelect(c.all);
    g->MouseActions()->SetColSelect(c.col);
    g->MouseActions()->SetRowSelect(c.row);
    mouseMove(g, mid(g, c.cell.X, c.cell.Y));
    EXPECT_EQ(GridStateOf(*g).FMouseSelectMode, c.mode);
    leaveGrid();
    EXPECT_EQ(GridStateOf(*g).FMouseSelectMode, TMouseSelectMode::msNormal);
    DropAllWindows();
  }
}

TEST_F(MouseMovementTest, SizingEdgesOfFixedColumnsAndRowsAreFoundWithinTwoPixels) {
  TProbeVynGrid* g = shown(6, 6, 500, 200);
  g->SetFixedCols(2);
  g->SetColWidths(0, 64);
  g->SetColWidths(1, 40);
  g->MouseActions()->SetSizeFixedCol(true);
  g->MouseActions()->SetSizeFixedRow(true);
  const Integer y = mid(g, 0, 3).Y;
  struct TCase {
    Integer X;
    bool onEdge;
    Integer col;
  };
  // Edges at 64 (0 + 64) and 105 (64 + 1 + 40).
  const TCase cases[] = {{61, false, -1},  {62, true, 0},  {66, true, 0},  {67, false, -1},
                         {102, false, -1}, {103, true, 1}, {107, true, 1}, {108, false, -1}};
  // Each edge is hit within 2 px on either side: 62 to 66 for column 0 and 103 to 107 for column
  // 1. The points 61, 67, 102 and 108 miss.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.X);
    // Reset before each move, so a value left over from the previous case cannot satisfy the
    // check.
    GridStateOf(*g).FSizeFixedCol = -1;
    mouseMove(g, {c.X, y});
    EXPECT_EQ(GridStateOf(*g).FSizeFixed, c.onEdge);
    EXPECT_EQ(GridStateOf(*g).FSizeFixedCol, c.col);
  }
  // Rows the same way: row 0's bottom edge at its height.
  const Integer h = g->RowHeights(0);
  // One pixel below row 0's bottom edge counts as on it; five pixels below does not.
  mouseMove(g, {20, h + 1});
  EXPECT_TRUE(GridStateOf(*g).FSizeFixedR);
  EXPECT_EQ(GridStateOf(*g).FSizeFixedRow, 0);
  mouseMove(g, {20, h + 5});
  EXPECT_FALSE(GridStateOf(*g).FSizeFixedR);
  // Without the setting the edge is found but gives no sizing.
  g->MouseActions()->SetSizeFixedCol(false);
  mouseMove(g, {64, y});
  EXPECT_FALSE(GridStateOf(*g).FSizeFixed);
}

TEST_F(MouseMovementTest, WholeRowDragExtendsTheSelectionIntoTheFirstFooterRow) {
  TProbeVynGrid* g = shown(4, 8, 400, 400);
  g->SetFixedFooters(1);
  g->MouseActions()->SetRowSelect(true);
  g->SetOptions(g->Options() + goRangeSelect);
  // As a press on a row header leaves it.
  GridStateOf(*g).FMouseSelectStart = 2;
  GridStateOf(*g).FMouseSelectMode = TMouseSelectMode::msRow;
  // Row 7 is the footer row of this 8-row grid. The drag from row 2 reaches it and selects columns
  // 1 to 3 of rows 2 to 7.
  mouseMove(g, mid(g, 0, 7));
  EXPECT_EQ(g->Selection(), (TGridRect{1, 2, 3, 7}));
  // Set again so that the second move is also handled as a row drag.
  GridStateOf(*g).FMouseSelectMode = TMouseSelectMode::msRow;
  // Dragging up to row 1 selects rows 1 to 2, keeping start row 2 as one end.
  mouseMove(g, mid(g, 0, 1));
  EXPECT_EQ(g->Selection(), (TGridRect{1, 1, 3, 2}));
}

TEST_F(MouseMovementTest, ColumnSizingReportsTheNewWidthByEventAndHint) {
  TProbeVynGrid* g = shown(5, 6);
  g->SetColWidths(2, 80);
  g->SetOptions(g->Options() + goColSizing);
  g->SetHintShowSizing(true);
  std::vector<std::pair<Integer, Integer>> sizing;
  auto h = Handle(g->OnColumnSizing, [&](TObject*, Integer c, Integer w) { sizing.push_back({c, w}); });
  const TRect R = g->CellRect(2, 0);
  const TPoint press{R.Right, R.Top + 5};
  // The press's sizing reference, as the press handling records it.
  GridStateOf(*g).Colclicked = 2;
  GridStateOf(*g).Rowclicked = 0;
  GridStateOf(*g).Clickposdx = 0;
  mouseDown(g, press);
  ASSERT_EQ(g->GridState(), gsColSizing);
  // Set again after the press, so the move uses this reference whatever the press stored.
  // Clickposdx is 0 because the press is on the edge.
  GridStateOf(*g).Colclicked = 2;
  GridStateOf(*g).Rowclicked = 0;
  GridStateOf(*g).Clickposdx = press.X - R.Right;
  // Dragging 7 px to the right gives 80 + 7 = 87. That width appears in OnColumnSizing and in the
  // hint caption, and it stays after the release.
  mouseMove(g, {press.X + 7, press.Y});
  ASSERT_FALSE(sizing.empty());
  EXPECT_EQ(sizing.back(), (std::pair<Integer, Integer>{2, 87}));
  EXPECT_TRUE(GridStateOf(*g).ColSized);
  ASSERT_NE(GridStateOf(*g).FScrollHintWnd, nullptr);
  EXPECT_TRUE(GridStateOf(*g).FScrollHintShow);
  EXPECT_EQ(Text(GridStateOf(*g).FScrollHintWnd->Caption()), "cw=<b>87</b>");
  EXPECT_TRUE(IsWindowVisible(GridStateOf(*g).FScrollHintWnd->Handle()));
  mouseUp(g, {press.X + 7, press.Y});
  EXPECT_EQ(g->ColWidths(2), 87);
}

TEST_F(MouseMovementTest, ColumnSizingReleasedBeyondTheRightEdgeLeavesTheWidth) {
  TProbeVynGrid* g = makeGrid(4, 6, 300, 200);
  g->SetColWidths(3, 60);
  g->SetOptions(g->Options() + goColSizing);
  g->SetScrollBars(TScrollStyle::ssNone);
  show(form);
  const TRect R = g->CellRect(3, 0);
  mouseDown(g, {R.Right, R.Top + 5});
  ASSERT_EQ(g->GridState(), gsColSizing);
  // The drag ends 4 px beyond the grid's right edge. With scroll bars off, releasing there leaves
  // column 3 at 60 and returns the grid to gsNormal.
  mouseMove(g, {g->Width() + 4, R.Top + 5});
  mouseUp(g, {g->Width() + 4, R.Top + 5});
  EXPECT_EQ(g->ColWidths(3), 60);
  EXPECT_EQ(g->GridState(), gsNormal);
}

TEST_F(MouseMovementTest, AnchorsFireEnterAndAnEmptyExitAndShowTheHand) {
  TProbeVynGrid* g = shown(4, 5, 400, 200);
  g->SetColWidths(1, 200);
  g->SetCells(1, 1, u"<a href=\"mailto:x\">link</a> and plain text after it");
  std::vector<std::string> log;
  auto enter = Handle(g->OnAnchorEnter, [&](TObject*, Integer r, Integer c, const String& a) {
    log.push_back("enter " + std::to_string(c) + "," + std::to_string(r) + " " + Text(a));
  });
  auto exit = Handle(g->OnAnchorExit,
                     [&](TObject*, Integer, Integer, const String& a) { log.push_back("exit [" + Text(a) + "]"); });
  const TRect R = g->CellRect(1, 1);
  // onLink is 8 px into the cell, on the link text; offLink is 8 px from the right edge, on the
  // plain text after it.
  const TPoint onLink{R.Left + 8, (R.Top + R.Bottom) / 2};
  const TPoint offLink{R.Right - 8, (R.Top + R.Bottom) / 2};
  mouseMove(g, onLink);
  EXPECT_EQ(g->Cursor(), crHandPoint);
  // A second move inside the same link fires no second enter.
  mouseMove(g, {onLink.X + 1, onLink.Y});
  mouseMove(g, offLink);
  EXPECT_EQ(g->Cursor(), crDefault);
  mouseMove(g, onLink);
  // The exit reports an empty anchor string.
  EXPECT_EQ(log, (std::vector<std::string>{"enter 1,1 mailto:x", "exit []", "enter 1,1 mailto:x"}));
}

TEST_F(MouseMovementTest, UrlCellsShowTheHandOnlyWithUrlShow) {
  TProbeVynGrid* g = shown(4, 5);
  g->SetCells(2, 2, u"http://example.org/");
  mouseMove(g, mid(g, 2, 2));
  EXPECT_EQ(g->Cursor(), crDefault);
  g->SetURLShow(true);
  // Moving to another cell first makes the return to (2, 2) a change of cell.
  mouseMove(g, mid(g, 2, 3));
  mouseMove(g, mid(g, 2, 2));
  EXPECT_EQ(g->Cursor(), crHandPoint);
  mouseMove(g, mid(g, 3, 3));
  EXPECT_EQ(g->Cursor(), crDefault);
}

TEST_F(MouseMovementTest, CellScrollBarShowsOverItsCellOnlyWhenThePageIsSmallerThanTheRange) {
  TProbeVynGrid* g = shown(4, 5, 400, 200);
  g->SetRowHeights(2, 60);
  g->AddScrollBar(2, 2, false);
  // Cell (2, 2) gets {10, 100} and shows its bar; cell (1, 2) gets {100, 50}, and its bar stays
  // hidden over it.
  g->SetScrollProp(2, 2, TScrollProp{10, 100});
  g->SetScrollPosition(2, 2, 30);
  g->AddScrollBar(1, 2, false);
  g->SetScrollProp(1, 2, TScrollProp{100, 50});
  TScrollBar* bar = g->CellScrollBar();
  mouseMove(g, mid(g, 2, 2));
  ASSERT_TRUE(bar->Visible());
  const TRect R = g->CellRect(2, 2);
  // The bar is 17 px wide and inset 1 px from the cell's right, top and bottom edges.
  EXPECT_EQ(bar->Left(), R.Right - 17 - 1);
  EXPECT_EQ(bar->Top(), R.Top + 1);
  EXPECT_EQ(bar->Width(), 17);
  EXPECT_EQ(bar->Height(), R.Bottom - R.Top - 2);
  EXPECT_EQ(bar->Position(), 30);
  EXPECT_EQ(GridStateOf(*g).FScrollCol, 2);
  mouseMove(g, mid(g, 1, 2));
  EXPECT_FALSE(bar->Visible());
  mouseMove(g, mid(g, 3, 3));
  EXPECT_FALSE(bar->Visible());
}

TEST_F(MouseMovementTest, FollowingTheFormGrowsTheGridByTheSameAndNeverToNothing) {
  TProbeVynGrid* g = makeGrid(4, 5, 300, 200);
  g->SetSizeWithForm(true);
  show(form);
  const Integer w = g->Width(), h = g->Height();
  form->SetBounds(form->Left(), form->Top(), form->Width() + 100, form->Height() + 50);
  pump();
  EXPECT_EQ(g->Width(), w + 100);
  EXPECT_EQ(g->Height(), h + 50);
  const Integer fw = form->Width(), fh = form->Height();
  // This width would make the grid (w + 100) - (w + 110) = -10 px wide; the grid keeps w + 100
  // instead.
  form->SetBounds(form->Left(), form->Top(), fw - (w + 100) - 10, fh);
  pump();
  EXPECT_EQ(g->Width(), w + 100);
  EXPECT_EQ(g->Height(), h + 50);
}

}  // namespace

namespace {

class RangeSelectPressTest : public CoreFixture {};

TEST_F(RangeSelectPressTest, PressOnTheCurrentCellEditsAndAShiftPressElsewhereSelectsARange) {
  TProbeVynGrid* g = shown(5, 6);
  g->MouseActions()->SetRangeSelectAndEdit(true);
  g->SetOptions(g->Options() + goRangeSelect - goEditing);
  g->SetFocus();
  pump();
  const TRect cur = g->CellRect(g->Col(), g->Row());
  // goEditing is off at this point. A press on the current cell turns it on and enters edit mode.
  clickAt(g, {cur.Left + 5, cur.Top + 5});
  EXPECT_TRUE(g->Options().Contains(goEditing));
  EXPECT_TRUE(GridStateOf(*g).EditMode);
  // Shift and another cell: editing goes off, the press selects.
  g->HideInplaceEdit();
  const TRect other = g->CellRect(3, 3);
  // With the current cell at (1, 1), a Shift press on (3, 3) selects the range between them and
  // turns goEditing off.
  clickAt(g, {other.Left + 5, other.Top + 5}, {ssShift});
  EXPECT_FALSE(g->Options().Contains(goEditing));
  EXPECT_EQ(g->Selection(), (TGridRect{1, 1, 3, 3}));
}

TEST_F(RangeSelectPressTest, DraggingFromAPressTurnsEditingOffSoTheDragSelects) {
  TProbeVynGrid* g = shown(5, 6);
  g->MouseActions()->SetRangeSelectAndEdit(true);
  g->SetOptions(g->Options() + goEditing + goRangeSelect);
  // Set as a press leaves it, so the move is handled as a drag from a press.
  GridStateOf(*g).FMouseDownMove = true;
  mouseMove(g, {g->CellRect(2, 2).Left + 5, g->CellRect(2, 2).Top + 5});
  EXPECT_FALSE(g->Options().Contains(goEditing));
}

TEST_F(RangeSelectPressTest, ChildsLeaveGoesOnWithoutEndingTheGridsHover) {
  TProbeVynGrid* g = shown(5, 6);
  g->SetHoverFixedCells(THoverFixedCells::hfAll);
  const TRect R = g->CellRect(2, 0);
  mouseMove(g, {R.Left + 5, R.Top + 5});
  ASSERT_EQ(GridStateOf(*g).FHoverFixedX, 2);
  // A leave whose lParam names the child cell scroll bar keeps the hover cell; a leave with 0
  // clears it.
  g->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(g->CellScrollBar()));
  EXPECT_EQ(GridStateOf(*g).FHoverFixedX, 2);
  g->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(GridStateOf(*g).FHoverFixedX, -1);
}

}  // namespace
