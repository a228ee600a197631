// Swapping rows and columns, merging runs of cells and splitting them, the
// selection counts, the recorded column order and the lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "CoreFixture.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/StdCtrls.h"

namespace {

// Tests of the structural operations on a grid's cells: swapping rows and columns together with
// everything tied to them, merging runs of equal cells and splitting them, joining two columns,
// counting the selection over merged areas and disjunct cells, recording and restoring the column
// order, and finding cells by text. Grids come from the CoreFixture helpers, where makeFilled
// writes "column,row" into each cell, so moved data can be traced by its text. Row0 reads the
// stored first row in one string to compare column orders.
class MergeOrderTest : public CoreFixture {
 protected:
  // Joins the stored texts of row 0 with "|", giving "0,0|1,0|2,0" for an untouched three-column
  // filled grid.
  static String Row0(TProbeVynGrid* g) {
    String out;
    for (Integer c = 0; c < g->ColCount(); ++c) out += (c ? u"|" : u"") + g->GetCellsDirect(c, 0);
    return out;
  }
};

TEST_F(MergeOrderTest, SwapsCarryRecordsHeightsWidthsControlsAndTheSortColumn) {
  TProbeVynGrid* g = makeFilled(4, 6);
  g->AddComment(1, 2, u"two");
  g->SetRowHeights(2, 40);
  auto* e = new TEdit(form);
  g->ControlList()->AddControl(3, 4, e);
  // The swap carries the row texts, the comment, the row height of 40 and the control from row 4
  // to row 2.
  g->SwapRows(2, 4);
  EXPECT_EQ(g->GetCellsDirect(0, 2), u"0,4");
  EXPECT_EQ(g->GetCellsDirect(0, 4), u"0,2");
  EXPECT_EQ(g->GetCellType(1, 4), TCellType::ctComment);
  EXPECT_EQ(g->GetCellType(1, 2), TCellType::ctEmpty);
  EXPECT_EQ(g->RowHeights(4), 40);
  EXPECT_EQ(g->ControlList()->GetItem(0)->Y, 2);
  EXPECT_EQ(g->RowCount(), 6);
  // Growing the grid by one row shows an empty row 6, so the swap left no spare row behind.
  g->SetRowCount(7);
  EXPECT_EQ(g->GetCellsDirect(0, 6), u"") << "no spare row left behind";

  g->SetColWidths(1, 90);
  g->SortSettings()->SetColumn(1);
  // Swapping columns 1 and 3 moves the width of 90, the sort column, the comment from (1,4) to
  // (3,4) and the control from column 3 to column 1.
  g->SwapColumns(1, 3);
  EXPECT_EQ(Row0(g), u"0,0|3,0|2,0|1,0");
  EXPECT_EQ(g->ColWidths(3), 90);
  EXPECT_EQ(g->SortSettings()->Column(), 3) << "the sort column follows its data";
  EXPECT_EQ(g->GetCellType(3, 4), TCellType::ctComment);
  EXPECT_EQ(g->ControlList()->GetItem(0)->X, 1);
  g->SetColCount(5);
  EXPECT_EQ(g->GetCellsDirect(4, 0), u"") << "no spare column left behind";
}

TEST_F(MergeOrderTest, SwapsAndMergesOutsideTheGridRaiseAndChangeNothing) {
  TProbeVynGrid* g = makeFilled(3, 4);
  const auto untouched = [&] {
    EXPECT_EQ(g->GetCellsDirect(0, 1), u"0,1");
    EXPECT_EQ(g->RowCount(), 4);
  };
  // Row 4 is past the last of four rows, so the swap raises before anything moves.
  EXPECT_THROW(g->SwapRows(1, 4), EInvalidGridOperation);
  untouched();
  EXPECT_THROW(g->SwapRows(-1, 1), EInvalidGridOperation);
  EXPECT_THROW(g->SwapColumns(0, 3), EInvalidGridOperation);
  EXPECT_THROW(g->MergeColumnCells(7, true), EInvalidGridOperation);
  EXPECT_THROW(g->SplitRowCells(-2), EInvalidGridOperation);
  EXPECT_THROW(g->MergeCols(0, 9, u" "), EInvalidGridOperation);
  untouched();
  // The update count is back at 0 after all the raised operations.
  EXPECT_EQ(g->UpdateCount(), 0);
}

TEST_F(MergeOrderTest, RunsOfEqualCellsMergeAndNestInsideTheMainColumn) {
  TProbeVynGrid* g = makeGrid(3, 7);
  const char16_t* main[] = {u"h", u"A", u"A", u"B", u"B", u"B", u"C"};
  const char16_t* sub[] = {u"h", u"x", u"x", u"x", u"y", u"y", u"y"};
  for (Integer r = 0; r < 7; ++r) {
    g->SetCells(1, r, main[r]);
    g->SetCells(2, r, sub[r]);
  }
  // CellSpan gives the extra columns and rows a merged cell covers: the two A rows span (0,1), the
  // three B rows (0,2), and the single C is not merged.
  g->MergeColumnCells(1, true);
  EXPECT_EQ(g->CellSpan(1, 1), TPoint(0, 1));
  EXPECT_EQ(g->CellSpan(1, 3), TPoint(0, 2));
  EXPECT_FALSE(g->IsMergedCell(1, 6));
  // Without MainMerge the x run stops where the A area ends.
  g->MergeColumnCells(2, false);
  EXPECT_EQ(g->CellSpan(2, 1), TPoint(0, 1));
  EXPECT_FALSE(g->IsMergedCell(2, 3)) << "x in row 3 lies in another area of column 1";
  EXPECT_EQ(g->CellSpan(2, 4), TPoint(0, 1)) << "y in rows 4 and 5; row 6 lies outside the B area";
  g->SplitColumnCells(2);
  EXPECT_FALSE(g->IsMergedCell(2, 1));
  EXPECT_TRUE(g->IsMergedCell(1, 1)) << "other columns stay";
  g->SplitAllCells();
  EXPECT_FALSE(g->IsMergedCell(1, 3));

  // Across a row, and its split.
  TProbeVynGrid* h = makeGrid(6, 3);
  const char16_t* row[] = {u"f", u"a", u"a", u"a", u"b", u"b"};
  for (Integer c = 0; c < 6; ++c) h->SetCells(c, 1, row[c]);
  // Three equal texts in columns 1 to 3 span (2,0), two in columns 4 and 5 span (1,0).
  h->MergeRowCells(1, true);
  EXPECT_EQ(h->CellSpan(1, 1), TPoint(2, 0));
  EXPECT_EQ(h->CellSpan(4, 1), TPoint(1, 0));
  h->SplitRowCells(1);
  EXPECT_FALSE(h->IsMergedCell(1, 1));
}

TEST_F(MergeOrderTest, ListedColumnsMergeAndSplitAgainWhenTheListChanges) {
  TProbeVynGrid* g = makeGrid(3, 5);
  const char16_t* main[] = {u"h", u"A", u"A", u"B", u"B"};
  const char16_t* sub[] = {u"h", u"x", u"x", u"x", u"x"};
  for (Integer r = 0; r < 5; ++r) {
    g->SetCells(1, r, main[r]);
    g->SetCells(2, r, sub[r]);
  }
  // Adding to the merged-column list merges at once, column 2 nested inside the areas of column 1.
  g->MergedColumns()->Add(1);
  g->MergedColumns()->Add(2);
  EXPECT_EQ(g->CellSpan(1, 1), TPoint(0, 1));
  EXPECT_EQ(g->CellSpan(2, 1), TPoint(0, 1)) << "inside the A area";
  EXPECT_EQ(g->CellSpan(2, 3), TPoint(0, 1)) << "inside the B area";
  g->MergedColumns()->Delete(0);
  EXPECT_FALSE(g->IsMergedCell(1, 1)) << "split when the list changed";
  // After column 1 is dropped from the list, column 2 merges its x run over rows 1 to 4 with no
  // areas to stop at.
  EXPECT_EQ(g->CellSpan(2, 1), TPoint(0, 3)) << "column 2 is the main column now";
}

TEST_F(MergeOrderTest, JoiningColumnsTrimsAndRemovesTheSecond) {
  TProbeVynGrid* g = makeGrid(4, 3);
  g->SetCells(1, 1, u"John");
  g->SetCells(2, 1, u"Smith");
  g->SetCells(1, 2, u"");
  g->SetCells(2, 2, u"Alone");
  g->SetCells(3, 1, u"right");
  // Joining uses the separator, which is trimmed when the first cell is empty, so "Alone" has no
  // leading space; column 2 is removed and column 3 moves into its place.
  g->MergeCols(1, 2, u" ");
  EXPECT_EQ(g->Cells(1, 1), u"John Smith");
  EXPECT_EQ(g->Cells(1, 2), u"Alone");
  EXPECT_EQ(g->Cells(2, 1), u"right");
  EXPECT_EQ(g->ColCount(), 3);
}

TEST_F(MergeOrderTest, SelectionCountsTakeMergedAreasWhole) {
  TProbeVynGrid* g = makeGrid(6, 6);
  // One merged area covering columns 1 to 3 and rows 1 and 2.
  g->MergeCells(1, 1, 3, 2);
  g->SetSelection({1, 1, 1, 1});
  // Selecting the area's top-left cell counts the whole area, 3 columns by 2 rows.
  EXPECT_EQ(g->SelectedColCount(), 3);
  EXPECT_EQ(g->SelectedRowCount(), 2);
  g->SetSelection({2, 3, 3, 4});
  EXPECT_EQ(g->SelectedColCount(), 2);
  EXPECT_EQ(g->SelectedRowCount(), 2);
  EXPECT_EQ(g->SelectedCellsCount(), 4);
  g->MouseActions()->SetDisjunctCellSelect(true);
  EXPECT_EQ(g->SelectedCellsCount(), 4) << "no cell twice";
  g->SetSelection({4, 1, 4, 1});
  // The cell added at (4,1) brings the disjunct count from 4 to 5.
  EXPECT_EQ(g->SelectedCellsCount(), 5);
  g->ClearSelectedCells();
  EXPECT_EQ(g->SelectedCells()->Count(), 0);
  EXPECT_EQ(g->Selection().Left, 1);
  EXPECT_EQ(g->Selection().Top, 1);

  // Disjunct cells far below 65,536 rows keep their rows apart.
  TProbeVynGrid* big = makeGrid(3, 70000);
  big->MouseActions()->SetDisjunctCellSelect(true);
  // Row 65537 is 65536 + 1, so a row kept in 16 bits would fall onto row 1 selected next.
  big->SetSelection({1, 65537, 1, 65537});
  // Called between the two selections; the count of 2 after the second takes in both cells.
  big->SelectedCellsCount();
  big->SetSelection({1, 1, 1, 1});
  EXPECT_EQ(big->SelectedCellsCount(), 2);
  EXPECT_TRUE(big->IsDisjunctCellSelected(1, 65537));
  EXPECT_TRUE(big->IsDisjunctCellSelected(1, 1));
}

TEST_F(MergeOrderTest, TheColumnOrderComesBackAfterAnyMoves) {
  TProbeVynGrid* g = makeFilled(6, 2);
  g->SetColumnOrder();
  // A fixed seed keeps the 20 moves the same on every run.
  std::mt19937 rng(7);
  for (Integer k = 0; k < 20; ++k) g->MoveColumn(static_cast<Integer>(rng() % 6), static_cast<Integer>(rng() % 6));
  g->ResetColumnOrder();
  EXPECT_EQ(Row0(g), u"0,0|1,0|2,0|3,0|4,0|5,0");

  TProbeVynGrid* h = makeFilled(5, 2);
  h->MoveColumn(0, 3);
  // Without a recorded order, the first move records one: moving column 0 to position 3 gives
  // "1,2,3,0,4".
  EXPECT_EQ(h->ColumnOrder()->StrValue(), u"1,2,3,0,4");
  EXPECT_EQ(h->ColumnPosition(0), 3);
  EXPECT_EQ(h->ColumnAtPosition(3), 0);
  h->ResetColumnOrder();
  EXPECT_EQ(Row0(h), u"0,0|1,0|2,0|3,0|4,0");
}

TEST_F(MergeOrderTest, ADamagedOrderIsReplacedNotWalked) {
  // A duplicate, an index past the columns, a short record, a negative index and a long record;
  // each is replaced by the plain order rather than followed.
  const char16_t* damaged[] = {u"1,1,0", u"0,5,2", u"2,0", u"-1,0,1", u"0,1,2,3,4,5,6"};
  for (const char16_t* record : damaged) {
    TProbeVynGrid* g = makeFilled(4, 2);
    g->ColumnOrder()->SetStrValue(record);
    g->ResetColumnOrder();
    EXPECT_EQ(Row0(g), u"0,0|1,0|2,0|3,0") << Text(record);
    EXPECT_EQ(g->ColumnOrder()->StrValue(), u"0,1,2,3") << Text(record);
  }
  TProbeVynGrid* g = makeFilled(4, 2);
  g->ResetColumnOrder();
  EXPECT_EQ(g->ColumnOrder()->StrValue(), u"0,1,2,3") << "without a record one is made";
}

TEST_F(MergeOrderTest, PositionsSkipTheGroupColumn) {
  TProbeVynGrid* g = makeFilled(5, 4);
  g->ColumnOrder()->SetStrValue(u"0,2,1,3,4");
  EXPECT_EQ(g->ColumnPosition(2), 1);
  EXPECT_EQ(g->ColumnAtPosition(1), 2);
  // A column past the end of the record is returned as it was given.
  EXPECT_EQ(g->ColumnAtPosition(9), 9) << "past the record";
  g->Group(2);
  ASSERT_EQ(g->GroupColumn(), 2);
  g->ColumnOrder()->SetStrValue(u"0,2,1,3");
  const struct {
    Integer col, position, at;
  } cases[] = {{2, 0, 1}, {1, 2, 3}, {0, 0, 0}, {3, 2, 4}};
  // ColumnAtPosition is passed the column number, so each at value is the column found at the
  // position equal to col.
  for (const auto& c : cases) {
    EXPECT_EQ(g->ColumnPosition(c.col), c.position) << c.col;
    EXPECT_EQ(g->ColumnAtPosition(c.col), c.at) << c.col;
  }
}

TEST_F(MergeOrderTest, LookupsFindTheFirstExactText) {
  TProbeVynGrid* g = makeGrid(4, 4);
  g->SetCells(1, 0, u"Name");
  g->SetCells(3, 0, u"City");
  g->HideColumn(3);
  EXPECT_EQ(g->ColumnByHeader(u"Name"), 1);
  EXPECT_EQ(g->ColumnByHeader(u"name"), -1) << "case-sensitive";
  EXPECT_EQ(g->ColumnByHeader(u"City"), 3) << "hidden columns by real index";
  g->SetCells(2, 1, u"x");
  g->SetCells(1, 2, u"x");
  g->SetCells(0, 2, u"x");
  Integer c = -5, r = -5;
  // The x cells are at (2,1), (1,2) and (0,2); finding (2,1) shows the search goes row by row,
  // since going column by column would reach (0,2) first.
  EXPECT_TRUE(g->IsCell(u"x", c, r));
  EXPECT_EQ(c, 2);
  EXPECT_EQ(r, 1);
  // A failed search leaves the column and row arguments as they were.
  EXPECT_FALSE(g->IsCell(u"X", c, r));
  EXPECT_EQ(c, 2) << "untouched";
  // The wide text, with its bar and backslash, comes back unchanged, and a cell set with plain
  // text is not a wide cell.
  g->SetWideCell(1, 3, u"|\\\u4E2D\u6587");
  EXPECT_TRUE(g->IsWideCell(1, 3));
  EXPECT_EQ(g->GetWideCell(1, 3), u"|\\\u4E2D\u6587");
  EXPECT_FALSE(g->IsWideCell(2, 1));
}

TEST_F(MergeOrderTest, TheModifiedRowsAreForgotten) {
  TProbeVynGrid* g = makeGrid(3, 5);
  g->SetRowModified(2, true);
  // Clearing forgets every modified row, so the count is 0 and row 2 reads as unmodified.
  g->ClearModifiedRows();
  EXPECT_EQ(g->ModifiedRowCount(), 0);
  EXPECT_FALSE(g->GetRowModified(2));
}

}  // namespace
