// Counts and fixed areas, the save range, used cells, sizing borders and the
// floating footer's row through row-count changes and calculations.
#include <gtest/gtest.h>

#include "CoreFixture.h"

namespace {

class CountsFooterTest : public CoreFixture {};

// With only 2 rows, asking for 3 fixed rows gives 1. Growing to 5 rows brings the requested 3
// back. Asking for 0 still reads 1.
TEST_F(CountsFooterTest, FixedRowAlwaysKeepsOneFixedRowAndReturnsToTheRequestedCount) {
  TProbeVynGrid* g = makeGrid(5, 2);
  g->SetFixedRowAlways(true);
  g->SetFixedRows(3);
  EXPECT_EQ(g->FixedRows(), 1);
  g->SetRowCount(5);
  EXPECT_EQ(g->FixedRows(), 3);
  g->SetFixedRows(0);
  EXPECT_EQ(g->FixedRows(), 1) << "reads 1 while the platform count is 0";
}

TEST_F(CountsFooterTest, FixedSizesFollowTheirRules) {
  TProbeVynGrid* g = makeGrid();
  g->SetColWidths(0, 30);
  // Setting the fixed width to the default width leaves column 0 at the 30 set just before.
  g->SetFixedColWidth(g->DefaultColWidth());
  EXPECT_EQ(g->ColWidths(0), 30) << "the default width changes nothing";
  g->SetFixedColWidth(50);
  EXPECT_EQ(g->FixedColWidth(), 50);
  g->SetFixedRowHeight(30);
  // Only the fixed row takes the new height. Row 1 keeps 22, and setting 22 back restores row 0.
  EXPECT_EQ(g->RowHeights(0), 30);
  EXPECT_EQ(g->RowHeights(1), 22);
  g->SetFixedRowHeight(22);
  EXPECT_EQ(g->RowHeights(0), 22);
}

TEST_F(CountsFooterTest, TheSaveRangeDependsOnSaveFixedCells) {
  TProbeVynGrid* g = makeGrid(6, 10);
  g->SetFixedRightCols(1);
  g->SetFixedFooters(1);
  g->SetSaveFixedCells(false);
  // With 6 columns, one fixed left and one fixed right, the saved columns are 1 to 4, 4 of them.
  // With 10 rows, one fixed row and one footer, the saved rows are 1 to 8, 8 of them.
  EXPECT_EQ((std::vector<Integer>{g->SaveStartCol(), g->SaveEndCol(), g->SaveColCount(), g->SaveStartRow(),
                                  g->SaveEndRow(), g->SaveRowCount()}),
            (std::vector<Integer>{1, 4, 4, 1, 8, 8}));
  g->SetSaveFixedCells(true);
  // Saving fixed cells takes in all 6 columns, 0 to 5.
  EXPECT_EQ((std::vector<Integer>{g->SaveStartCol(), g->SaveEndCol(), g->SaveColCount()}),
            (std::vector<Integer>{0, 5, 6}));
}

TEST_F(CountsFooterTest, UsedCellsSpanTheNonEmptyCells) {
  TProbeVynGrid* g = makeGrid(6, 6);
  // An empty grid reports the rectangle 0,0,0,0. Cells at (2,3) and (4,1) give Left 2, Top 1,
  // Right 4, Bottom 3.
  EXPECT_EQ(g->UsedCells(), (TGridRect{0, 0, 0, 0}));
  g->SetCells(2, 3, u"x");
  g->SetCells(4, 1, u"y");
  EXPECT_EQ(g->UsedCells(), (TGridRect{2, 1, 4, 3}));
}

TEST_F(CountsFooterTest, SizingBordersLieWithinFourPixelsOfAFixedCellsEdge) {
  TProbeVynGrid* g = makeGrid(5, 5);
  g->SetOptions(g->Options() + goColSizing + goRowSizing);
  show(form);
  const TRect r = g->CellRect(2, 0);
  // Two pixels left of the fixed cell's right edge counts as on the border; 20 pixels in from its
  // left does not.
  EXPECT_TRUE(g->IsOnFixedSizingBorder(r.Right - 2, r.Top + 5));
  EXPECT_FALSE(g->IsOnFixedSizingBorder(r.Left + 20, r.Top + 5));
  const TRect rc = g->CellRect(0, 3);
  EXPECT_TRUE(g->IsOnFixedSizingBorder(rc.Left + 10, rc.Bottom - 1));
}

TEST_F(CountsFooterTest, TheFooterRowMovesWithItsRecordsWhenTheCountChanges) {
  TProbeVynGrid* g = makeGrid(3, 10);
  g->FloatingFooter()->SetVisible(true);
  // A visible floating footer hides the last row and takes it as one fixed footer row.
  EXPECT_TRUE(g->HideLastRow());
  EXPECT_EQ(g->FixedFooters(), 1);
  g->SetCells(1, 9, u"total");
  g->GetCellProperties(2, 9)->SetCalcType(TColumnCalcType::acCOUNT);
  // Going from 10 to 12 rows moves the footer from row 9 to row 11, with its text and calc type.
  // The old row is left empty and without properties. The count covers rows 1 to 10.
  g->SetRowCount(12);
  EXPECT_EQ(g->Cells(1, 11), u"total");
  EXPECT_EQ(g->Cells(1, 9), u"");
  ASSERT_TRUE(g->HasCellProperties(2, 11));
  EXPECT_EQ(g->GetCellProperties(2, 11)->CalcType(), TColumnCalcType::acCOUNT) << "the footer keeps its kinds";
  EXPECT_FALSE(g->HasCellProperties(2, 9));
  EXPECT_EQ(g->Cells(2, 11), u"10") << "rows 1 to 10";
  // Going down to 4 rows puts the footer at row 3, and its count covers rows 1 and 2.
  g->SetRowCount(4);  // down: the footer comes along, nothing leaks
  EXPECT_EQ(g->Cells(1, 3), u"total");
  EXPECT_EQ(g->Cells(2, 3), u"2");
}

TEST_F(CountsFooterTest, CustomFooterCellsAskTheGridsEventBeforeTheFootersOwn) {
  TProbeVynGrid* g = makeGrid(3, 5);
  g->FloatingFooter()->SetVisible(true);
  g->GetCellProperties(1, 4)->SetCalcType(TColumnCalcType::acCUSTOM);
  struct H : TObject {
    String answer;
    std::vector<Integer> rows;
    void On(TObject*, Integer, Integer r, String& v) {
      rows.push_back(r);
      v = answer;
    }
  } grid, footer;
  grid.answer = u"grid";
  footer.answer = u"footer";
  // With only the footer's event set, CalcFooter(-1) takes the footer's answer.
  g->FloatingFooter()->OnCalcFooter = TCalcFooterEvent(&footer, &H::On);
  g->CalcFooter(-1);
  EXPECT_EQ(g->Cells(1, 4), u"footer");
  // Once the grid's event is set it answers instead, and it is asked only for the footer row 4.
  g->OnCalcFooter = TCalcFooterEvent(&grid, &H::On);
  g->CalcFooter(1);
  EXPECT_EQ(g->Cells(1, 4), u"grid");
  EXPECT_EQ(grid.rows, (std::vector<Integer>{4}));
  // With calculation off and no grid event the cell keeps its last value.
  g->FloatingFooter()->SetEnableCalculation(false);
  g->OnCalcFooter = nullptr;
  g->CalcFooter(-1);
  EXPECT_EQ(g->Cells(1, 4), u"grid") << "calculation off";
}

TEST_F(CountsFooterTest, FooterStyleDecidesTheReservedRow) {
  TProbeVynGrid* g = makeGrid();
  g->FloatingFooter()->SetVisible(true);
  // The column-preview style reserves no last row. FixedFooters changes to 0 only when Visible is
  // set again.
  g->FloatingFooter()->SetFooterStyle(TFooterStyle::fsColumnPreview);
  EXPECT_FALSE(g->HideLastRow());
  EXPECT_EQ(g->FixedFooters(), 1) << "set again only by Visible";
  g->FloatingFooter()->SetVisible(true);
  EXPECT_EQ(g->FixedFooters(), 0);
}

TEST_F(CountsFooterTest, HeadersFillTheFixedRowAndColumn) {
  TProbeVynGrid* g = makeGrid(4, 4);
  TStringList* l = new TStringList;
  l->Add(u"No");
  // The two characters backslash and n in a header become a carriage return in the cell.
  l->Add(u"Name\\nFirst");
  g->SetColumnHeaders(l);
  l->Free();
  EXPECT_EQ(g->Cells(0, 0), u"No");
  EXPECT_EQ(g->Cells(1, 0), u"Name\rFirst");
  // The first row header belongs to fixed row 0, so "r1" lands in row 1.
  g->RowHeaders()->Add(u"");
  g->RowHeaders()->Add(u"r1");
  EXPECT_EQ(g->Cells(0, 1), u"r1");
}

}  // namespace
