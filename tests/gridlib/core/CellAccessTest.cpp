// Per-cell and per-row attributes, sorted indices, the current cell, sizing
// refusals, the cursor of a select mode.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "gridlib/core/VynGridState.h"
#include "platform/graphics/Icons.h"
#include "platform/ui/Windows.h"

namespace {

class CellAccessTest : public CoreFixture {};

// In row 2 the row colour reaches column 1 but not fixed column 0. Setting clNone afterwards
// deletes each record of the row outright, so the read-only flag set on (2,2) goes with it.
TEST_F(CellAccessTest, RowColoursDropRecordsWithClNoneAsTabled) {
  TProbeVynGrid* g = makeGrid(4, 5);
  g->SetRowColor(2, clRed);
  EXPECT_EQ(g->GetCellBrushColor(1, 2), clRed);
  EXPECT_FALSE(g->HasCellProperties(0, 2)) << "fixed columns are untouched";
  g->GetCellProperties(2, 2)->SetReadOnly(true);
  g->SetRowColor(2, clNone);
  EXPECT_FALSE(g->HasCellProperties(2, 2)) << "every attribute goes, not only the colour";
  // In row 3, (1,3) keeps a yellow background of its own while (2,3) has its brush cleared back to
  // clNone. Clearing the row's font colour then drops only the record with no background left.
  g->SetCellBrushColor(1, 3, clYellow);
  g->SetRowFontColor(3, clBlue);
  g->GetCellProperties(2, 3)->SetBrushColor(clNone);
  g->SetRowFontColor(3, clNone);
  EXPECT_TRUE(g->HasCellProperties(1, 3)) << "a cell with a background keeps its record";
  EXPECT_EQ(g->GetCellProperties(1, 3)->FontColor(), clBlue);
  EXPECT_FALSE(g->HasCellProperties(2, 3));
}

TEST_F(CellAccessTest, ReadingABrushColourCreatesNothingButReadOnlyDoes) {
  TProbeVynGrid* g = makeGrid();
  // Reading a brush colour answers clNone without making a record, while the read-only read below
  // leaves one behind.
  EXPECT_EQ(g->GetCellBrushColor(2, 2), clNone);
  EXPECT_FALSE(g->HasCellProperties(2, 2));
  EXPECT_FALSE(g->GetCellReadOnly(2, 2));
  EXPECT_TRUE(g->HasCellProperties(2, 2));
  EXPECT_EQ(g->GetCellControl(3, 3), nullptr);
}

TEST_F(CellAccessTest, SortedAndUnsortedIndicesFollowTheCrossReference) {
  TProbeVynGrid* g = makeGrid();
  EXPECT_EQ(g->UnSortedRowIndex(4), 4);
  // The cross reference becomes 3, 1, 2. Sorted index 0 maps to entry 0, which is 3, an index past
  // the three entries maps to itself, and the unsorted index of 2 is its position 2.
  for (Integer v : {3, 1, 2}) g->SortRowXRef()->Add(v);
  EXPECT_EQ(g->SortedRowIndex(0), 3);
  EXPECT_EQ(g->SortedRowIndex(7), 7);
  EXPECT_EQ(g->UnSortedRowIndex(2), 2);
  EXPECT_EQ(g->UnSortedRowIndex(9), 3) << "no entry holds it: the entry count";
}

TEST_F(CellAccessTest, TheCurrentCellIsItsBaseCell) {
  TProbeVynGrid* g = makeGrid(6, 6);
  g->MergeCells(1, 1, 2, 2);
  // Column 2, row 2 lies inside the area merged from (1,1), so text written to the current cell
  // lands in (1,1).
  g->SetCol(2);
  g->SetRow(2);
  g->SetCurrentCellProp(u"x");
  EXPECT_EQ(g->GetCellsDirect(1, 1), u"x");
  EXPECT_EQ(g->CurrentCell(), u"x");
  g->SetCurrentEditText(u"y");
  EXPECT_EQ(g->GetCurrentDisplText(), u"y");
}

TEST_F(CellAccessTest, ARefusedColumnSizeLeavesTheWidth) {
  TProbeVynGrid* g = makeGrid(5, 5);
  g->SetOptions(g->Options() + goColSizing);
  show(form);
  struct H : TObject {
    std::vector<Integer> cols;
    // Records each column it is asked about and refuses every resize.
    void On(TObject*, Integer c, bool& allow) {
      cols.push_back(c);
      allow = false;
    }
  } h;
  g->OnColumnSize = TColumnSizeEvent(&h, &H::On);
  const TRect r = g->CellRect(1, 0);
  // Drags the right edge of header cell 1 by 31 pixels; after the refusal the width is still 64.
  drag(g, {r.Right - 1, r.Top + 5}, {r.Right + 30, r.Top + 5});
  EXPECT_EQ(g->ColWidths(1), 64);
  ASSERT_FALSE(h.cols.empty());
  EXPECT_EQ(h.cols.front(), 1);
}

// Each mode's cursor is the grid's own, embedded with the library: a failed
// load would leave no cursor at all, and the standard arrow would carry the
// platform's module name.
TEST_F(CellAccessTest, EachSelectModeAndTheCellSelectorShowTheGridsOwnCursor) {
  TProbeVynGrid* g = makeGrid();
  show(form);
  const struct {
    TMouseSelectMode Mode;
    bool CellSelector;
    Word Cursor;
  } cases[] = {
      {TMouseSelectMode::msColumn, false, 8011}, {TMouseSelectMode::msRow, false, 8010},
      {TMouseSelectMode::msAll, false, 8012},    {TMouseSelectMode::msResize, false, 8012},
      {TMouseSelectMode::msNormal, true, 8014},
  };
  for (const auto& c : cases) {
    // Resets to the standard arrow first so that a cursor left by the previous case cannot pass
    // for this one.
    SetCursor(LoadCursor(0, IDC_ARROW));
    GridStateOf(*g).FMouseSelectMode = c.Mode;
    GridStateOf(*g).FCellSelectorMode = c.CellSelector;
    SendMessage(g->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(g->Handle()), HTCLIENT);
    const HCURSOR shown = GetCursor();
    ASSERT_NE(shown, 0u) << "cursor " << c.Cursor << " did not load";
    ICONINFOEXW info;
    ASSERT_TRUE(GetIconInfoExW(shown, &info));
    // GetIconInfoExW hands back bitmaps that the caller must delete.
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    EXPECT_EQ(info.wResID, c.Cursor);
    EXPECT_EQ(String(info.szModName), u"") << "a standard cursor instead of cursor " << c.Cursor;
    EXPECT_EQ(shown, LoadCursor(HInstance, MAKEINTRESOURCE(c.Cursor)));
  }
}

TEST_F(CellAccessTest, TheWheelLandsOnBaseCells) {
  TProbeVynGrid* g = makeGrid(6, 10);
  g->MergeCells(2, 3, 1, 3);
  show(form);
  g->SetCol(2);
  g->SetRow(2);
  g->SetFocus();
  // One row per wheel step, so each step asks for exactly the next row.
  g->MouseActions()->SetWheelIncrement(1);
  wheel(g, -1);  // towards the user: one row down, into the area
  EXPECT_EQ(g->Row(), 3);
  wheel(g, -1);
  EXPECT_EQ(g->Row(), 3) << "moved inside the area, back on its base";
}

}  // namespace
