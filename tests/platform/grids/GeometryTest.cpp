// Where the cells are: rectangles, visible counts, hit tests and the draw
// information over fixed counts, line widths, options, views and client
// sizes; counts, fixed counts and sizes with their limits and errors.
#include <gtest/gtest.h>

#include <ostream>

#include "GridFixture.h"
#include "platform/core/TypInfo.h"

namespace {

// One layout to check: the setup (fixed counts, line width, whether lines are drawn, scroll
// position, client size, reading order), followed by the expected rectangles, visible counts, hit
// test and horizontal draw information.
struct GeometryCase {
  const char* name;
  Integer fixedCols, fixedRows, lineWidth;
  bool lines;
  Integer leftCol, topRow, width, height;
  bool rightToLeft;
  // A cell and its rectangle; a second cell off screen or clipped.
  TGridCoord cell;
  TRect rect;
  TGridCoord cell2;
  TRect rect2;
  Integer visibleCols, visibleRows;
  // A client point and the cell under it.
  TPoint point;
  TGridCoord hit;
  // Horizontal draw information.
  Integer fixedBoundary, gridBoundary, lastFull, fullVisBoundary;
};
// Test listings name a case by its name.
void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

class GeometryTest : public GridFixture, public ::testing::WithParamInterface<GeometryCase> {};

// Builds an 8 by 12 grid with the case's settings and checks that cell rectangles, visible counts,
// both hit-test calls and the horizontal draw information agree with the case.
TEST_P(GeometryTest, CellRectanglesHitTestsAndDrawInformationAgree) {
  const GeometryCase& c = GetParam();
  TProbeGrid* g = makeGrid(c.width, c.height, 8, 12);
  g->SetScrollBars(TScrollStyle::ssNone);
  g->SetFixedCols(c.fixedCols);
  g->SetFixedRows(c.fixedRows);
  g->SetGridLineWidth(c.lineWidth);
  // Turning lines off removes both scrolling-cell line options, so no gap is left between cells.
  if (!c.lines) g->SetOptions(g->Options() - TGridOptions{goVertLine, goHorzLine});
  if (c.rightToLeft) g->SetBiDiMode(TBiDiMode::bdRightToLeft);
  show(form);
  g->SetLeftCol(c.leftCol);
  g->SetTopRow(c.topRow);
  // The scroll must succeed exactly, because every rectangle below assumes that view.
  ASSERT_EQ(g->LeftCol(), c.leftCol);
  ASSERT_EQ(g->TopRow(), c.topRow);
  // In FixedOneLineOne, column 0 takes 64 pixels plus a line of 1, so cell (1,1) starts at 65 and
  // ends at 129; column 3 starts at 195 and is clipped at the 200-pixel edge.
  EXPECT_EQ(g->CellRect(c.cell.X, c.cell.Y), c.rect);
  EXPECT_EQ(g->CellRect(c.cell2.X, c.cell2.Y), c.rect2);
  EXPECT_EQ(g->VisibleColCount(), c.visibleCols);
  EXPECT_EQ(g->VisibleRowCount(), c.visibleRows);
  // MouseCoord and MouseToCell must give the same cell; a point on no cell gives (-1,-1).
  EXPECT_EQ(g->MouseCoord(c.point.X, c.point.Y), c.hit);
  Integer col = 0, row = 0;
  g->MouseToCell(c.point.X, c.point.Y, col, row);
  EXPECT_EQ((TGridCoord{col, row}), c.hit);
  TGridDrawInfo info;
  g->CalcDrawInfo(info);
  EXPECT_EQ(info.Horz.FixedBoundary, c.fixedBoundary);
  EXPECT_EQ(info.Horz.GridBoundary, c.gridBoundary);
  EXPECT_EQ(info.Horz.LastFullVisibleCell, c.lastFull);
  EXPECT_EQ(info.Horz.FullVisBoundary, c.fullVisBoundary);
  // With no border and no scroll bars, the horizontal extent equals the client width.
  EXPECT_EQ(info.Horz.GridExtent, c.width);
  EXPECT_EQ(info.Horz.FirstGridCell, c.leftCol);
  EXPECT_EQ(info.Horz.FixedCellCount, c.fixedCols);
  EXPECT_EQ(info.Horz.GridCellCount, 8);
  EXPECT_EQ(info.Vert.GridCellCount, 12);
  EXPECT_EQ(info.Horz.GetExtent(0), 64);
}

// Columns 64 and rows 24 wide; lines 1 unless said.
const GeometryCase kGeometry[] = {
    {"FixedOneLineOne", 1, 1, 1, true, 1, 1, 200, 100, false,
     {1, 1}, {65, 25, 129, 49}, {3, 1}, {195, 25, 200, 49}, 2, 3,
     {64, 24}, {0, 0}, 65, 200, 2, 195},
    {"ScrolledViewHidesCellsBeforeIt", 1, 1, 1, true, 3, 4, 200, 100, false,
     {2, 4}, {0, 0, 0, 0}, {4, 5}, {130, 50, 194, 74}, 2, 3,
     {70, 30}, {3, 4}, 65, 200, 4, 195},
    {"NoLinesNoGaps", 1, 1, 0, false, 1, 1, 200, 100, false,
     {1, 1}, {64, 24, 128, 48}, {3, 4}, {192, 96, 200, 100}, 2, 3,
     {127, 47}, {1, 1}, 64, 200, 2, 192},
    {"WideLines", 1, 1, 3, true, 1, 1, 200, 100, false,
     {1, 1}, {67, 27, 131, 51}, {2, 3}, {134, 81, 198, 100}, 2, 2,
     {132, 52}, {1, 1}, 67, 200, 2, 201},
    {"NoFixedCells", 0, 0, 1, true, 0, 0, 200, 100, false,
     {0, 0}, {0, 0, 64, 24}, {3, 0}, {195, 0, 200, 24}, 3, 4,
     {0, 0}, {0, 0}, 0, 200, 2, 195},
    {"TwoFixedColumns", 2, 1, 1, true, 2, 1, 260, 100, false,
     {2, 1}, {130, 25, 194, 49}, {1, 1}, {65, 25, 129, 49}, 2, 3,
     {150, 30}, {2, 1}, 130, 260, 3, 260},
    {"RightToLeftMirrorsThePointerOnly", 1, 1, 1, true, 1, 1, 200, 100, true,
     {1, 1}, {65, 25, 129, 49}, {3, 1}, {195, 25, 200, 49}, 2, 3,
     {130, 30}, {1, 1}, 65, 200, 2, 195},
    {"PointBelowTheLastRow", 1, 1, 1, true, 1, 1, 600, 400, false,
     {7, 11}, {455, 275, 519, 299}, {7, 0}, {455, 0, 519, 24}, 7, 11,
     {50, 350}, {-1, -1}, 65, 520, 7, 520},
};

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Table, GeometryTest, ::testing::ValuesIn(kGeometry),
                         [](const auto& info) { return std::string(info.param.name); });

class GridGeometryTest : public GridFixture {};

// The integer form of the option sets must equal these fixed values, and enum ordinal 14 must be
// goThumbTracking, so any change to the option order fails here. The set is also set through its
// text form in the type information and read back.
TEST_F(GridGeometryTest, OptionsStoreTheirBitsInTheFrameworkOrder) {
  const TGridOptions dataGrid{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                              goColSizing,     goColMoving,     goEditing,  goTabs};
  EXPECT_EQ(dataGrid.ToInt(), 3727u);
  EXPECT_EQ(DefaultGridOptions.ToInt(), 31u);
  TProbeGrid* g = makeGrid();
  EXPECT_EQ(GetOrdProp(g, u"Options"), 31);
  SetSetProp(g, u"Options", u"[goFixedVertLine,goFixedHorzLine,goVertLine,goHorzLine,goColSizing,goColMoving,goEditing,goTabs]");
  EXPECT_EQ(g->Options(), dataGrid);
  EXPECT_EQ(GetEnumName(TypeInfo<TGridOption>(), 14), u"goThumbTracking");
}

TEST_F(GridGeometryTest, CountsClampAndLowerTheFixedCounts) {
  TProbeGrid* g = makeGrid();
  // A count below 1 becomes 1, and a fixed count that is no longer below the count drops to one
  // less. For example, 3 rows with 2 fixed, cut to 2 rows, leave 1 fixed.
  g->SetColCount(0);
  EXPECT_EQ(g->ColCount(), 1);
  EXPECT_EQ(g->FixedCols(), 0) << "a count at its fixed count lowers the fixed count";
  g->SetRowCount(-5);
  EXPECT_EQ(g->RowCount(), 1);
  EXPECT_EQ(g->FixedRows(), 0);
  g->SetRowCount(3);
  g->SetFixedRows(2);
  g->SetRowCount(2);
  EXPECT_EQ(g->FixedRows(), 1);
}

// Every invalid call must raise EInvalidGridOperation with its exact message and change nothing:
// fixed counts stay 1, the current cell stays (1,1) and column 4 keeps 64. A fixed count equal to
// the count (5 of 5) is refused as well.
TEST_F(GridGeometryTest, FixedCountErrorsChangeNothing) {
  TProbeGrid* g = makeGrid(400, 200, 5, 5);
  struct {
    std::function<void()> set;
    const char16_t* message;
  } cases[] = {
      {[&] { g->SetFixedCols(-1); }, u"Grid index out of range"},
      {[&] { g->SetFixedRows(-1); }, u"Grid index out of range"},
      {[&] { g->SetFixedCols(5); }, u"Fixed column count must be less than column count"},
      {[&] { g->SetFixedRows(7); }, u"Fixed row count must be less than row count"},
      {[&] { g->SetColWidths(5, 10); }, u"Grid index out of range"},
      {[&] { g->SetRowHeights(-1, 10); }, u"Grid index out of range"},
      {[&] { g->SetCol(5); }, u"Grid index out of range"},
      {[&] { g->SetRow(-1); }, u"Grid index out of range"},
      {[&] { g->MoveColumn(0, 5); }, u"Grid index out of range"},
  };
  for (auto& c : cases) {
    try {
      c.set();
      // Reached only when the call raised nothing.
      ADD_FAILURE() << Narrow(c.message) << " was not raised";
    } catch (EInvalidGridOperation& e) {
      EXPECT_EQ(e.Message, c.message);
    }
    EXPECT_EQ(g->FixedCols(), 1);
    EXPECT_EQ(g->FixedRows(), 1);
    EXPECT_EQ((TGridCoord{g->Col(), g->Row()}), (TGridCoord{1, 1}));
    EXPECT_EQ(g->ColWidths(4), 64);
  }
}

// After current cell (6,7) and then two fixed columns, the view, the current cell and the
// selection all move to the first scrolling cell (2,1) without asking AllowSelectCell. The click
// count holds only the two moves made by SetCol and SetRow.
TEST_F(GridGeometryTest, FixedCountChangePutsViewCellAndAnchorOnTheFirstScrollingCell) {
  TProbeGrid* g = makeGrid(200, 100, 10, 10);
  show(form);
  g->SetCol(6);
  g->SetRow(7);
  g->Log.clear();
  g->SetFixedCols(2);
  EXPECT_EQ(g->LeftCol(), 2);
  EXPECT_EQ(g->TopRow(), 1);
  EXPECT_EQ((TGridCoord{g->Col(), g->Row()}), (TGridCoord{2, 1}));
  EXPECT_EQ(g->Selection(), (TGridRect{2, 1, 2, 1}));
  EXPECT_EQ(GridFixture::only(g->Log, "Allow"), std::vector<std::string>{}) << "nothing is asked";
  EXPECT_EQ(g->Clicks, 2) << "only the two moves from code clicked";
}

// Reading outside the count gives the default, and a negative size is stored as 0. Lowering the
// count drops only the trailing sizes, a new default resets every size, and a million rows keep
// the own height of row 3.
TEST_F(GridGeometryTest, SizesDefaultOutsideAndCountNegativeAsZero) {
  TProbeGrid* g = makeGrid(400, 200, 4, 4);
  g->SetColWidths(1, 100);
  EXPECT_EQ(g->ColWidths(1), 100);
  EXPECT_EQ(g->ColWidths(7), 64) << "outside the count: the default";
  EXPECT_EQ(g->ColWidths(-2), 64);
  g->SetColWidths(2, -8);
  EXPECT_EQ(g->ColWidths(2), 0);
  g->SetColCount(6);
  EXPECT_EQ(g->ColWidths(5), 64) << "a new column takes the default";
  g->SetColCount(2);
  g->SetColCount(4);
  EXPECT_EQ(g->ColWidths(1), 100) << "a lower count drops the trailing sizes only";
  EXPECT_EQ(g->ColWidths(2), 64);
  g->SetDefaultColWidth(30);
  EXPECT_EQ(g->ColWidths(1), 30) << "a new default resets every size";
  g->SetRowHeights(3, 40);
  g->SetRowCount(1000000);
  EXPECT_EQ(g->RowHeights(3), 40);
  EXPECT_EQ(g->RowHeights(999999), 24);
  g->SetRowCount(4);
  EXPECT_EQ(g->RowHeights(3), 40);
}

// A tab stop reads true by default, even for column 9 outside the count; setting one at index 4 of
// 4 columns raises.
TEST_F(GridGeometryTest, TabStopsDefaultTrueAndRaiseOutside) {
  TProbeGrid* g = makeGrid(400, 200, 4, 4);
  EXPECT_TRUE(g->TabStops(2));
  g->SetTabStops(2, false);
  EXPECT_FALSE(g->TabStops(2));
  EXPECT_TRUE(g->TabStops(9));
  EXPECT_THROW(g->SetTabStops(4, false), EInvalidGridOperation);
}

}  // namespace
