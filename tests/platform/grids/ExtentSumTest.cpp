// The sums of column widths and row heights over a range: defaults counted
// without a walk, own sizes and moved rows counted where they now are.
#include <gtest/gtest.h>

#include "GridFixture.h"

namespace {

class ExtentSumTest : public GridFixture {};

TEST_F(ExtentSumTest, SumsCountDefaultsOwnSizesAndClampTheRange) {
  TProbeGrid* g = makeGrid(200, 100, 6, 1000000);
  EXPECT_EQ(g->RowHeightsSum(0, 1000000), Int64{1000000} * 24);
  EXPECT_EQ(g->ColWidthsSum(1, 6), 5 * 64);
  g->SetRowHeights(999999, 10);
  g->SetRowHeights(3, 0);
  g->SetColWidths(2, 100);
  EXPECT_EQ(g->RowHeightsSum(0, 1000000), Int64{999998} * 24 + 10);
  EXPECT_EQ(g->RowHeightsSum(2, 5), 24 + 0 + 24);
  EXPECT_EQ(g->ColWidthsSum(1, 6), 4 * 64 + 100);
  // Out-of-range bounds are cut to the cells that exist; an empty range is 0.
  EXPECT_EQ(g->ColWidthsSum(-5, 100), 5 * 64 + 100);
  EXPECT_EQ(g->RowHeightsSum(5, 5), 0);
  EXPECT_EQ(g->RowHeightsSum(7, 2), 0);
  // A moved row carries its height.
  g->MoveRow(3, 0);
  EXPECT_EQ(g->RowHeightsSum(0, 1), 0);
  EXPECT_EQ(g->RowHeightsSum(1, 4), 3 * 24);
}

}  // namespace
