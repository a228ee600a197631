// Moving a column or a row, by the grid's own MoveColumn/MoveRow and by
// the platform's drag of a header: the current cell stays on its cell, the
// sizes move once, and hidden columns, hidden rows' texts, the column
// order, the sort column and the sort indexes follow; OnRowMoved comes once
// with the final heights; nothing lands on a floating footer row.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"

namespace {

enum class Path { Code, Mouse };

class MovedColumnsRowsTest : public CoreFixture {
 protected:
  TProbeVynGrid* filledShown(Integer cols, Integer rows) {
    TProbeVynGrid* g = makeGrid(cols, rows, 600, 300);
    for (Integer c = 0; c < cols; ++c)
      for (Integer r = 0; r < rows; ++r) g->SetCells(c, r, IntToStr(c) + u"," + IntToStr(r));
    g->SetScrollBars(TScrollStyle::ssNone);
    show(form);
    pump();
    return g;
  }
  static TPoint Centre(TProbeVynGrid* g, Integer c, Integer r) {
    const TRect x = g->CellRect(c, r);
    return {(x.Left + x.Right) / 2, (x.Top + x.Bottom) / 2};
  }
  // The platform's own move: a header dragged with goColMoving (or a
  // fixed-column cell with goRowMoving) and EnhRowColMove off.
  void moveColumn(TProbeVynGrid* g, Path p, Integer from, Integer to) {
    if (p == Path::Code) return g->MoveColumn(from, to);
    g->SetEnhRowColMove(false);
    g->SetOptions(g->Options() + goColMoving);
    drag(g, Centre(g, from, 0), Centre(g, to, 0));
  }
  void moveRow(TProbeVynGrid* g, Path p, Integer from, Integer to) {
    if (p == Path::Code) return g->MoveRow(from, to);
    g->SetEnhRowColMove(false);
    g->SetOptions(g->Options() + goRowMoving);
    drag(g, Centre(g, 0, from), Centre(g, 0, to));
  }
  // The displayed texts of a row.
  static std::vector<std::string> ShownRow(TProbeVynGrid* g, Integer r) {
    std::vector<std::string> out;
    for (Integer c = 0; c < g->ColCount(); ++c) out.push_back(Text(g->GetCellsDirect(g->DisplayToRealCol(c), r)));
    return out;
  }
};

TEST_F(MovedColumnsRowsTest, AColumnMovedByEitherPathKeepsTheCurrentCellAndMovesItsWidthOnce) {
  for (Path p : {Path::Code, Path::Mouse}) {
    TProbeVynGrid* g = filledShown(6, 5);
    for (Integer c = 0; c < 6; ++c) g->SetColWidths(c, 40 + 10 * c);
    // The current cell lies between the two indices: the platform keeps it
    // on its cell; a second adjustment would put it on the moved column.
    g->SetCol(3);
    g->SetRow(2);
    moveColumn(g, p, 2, 4);
    const char* path = p == Path::Code ? "code" : "mouse";
    EXPECT_EQ(ShownRow(g, 1), (std::vector<std::string>{"0,1", "1,1", "3,1", "4,1", "2,1", "5,1"})) << path;
    std::vector<Integer> widths;
    for (Integer c = 0; c < 6; ++c) widths.push_back(g->ColWidths(c));
    EXPECT_EQ(widths, (std::vector<Integer>{40, 50, 70, 80, 60, 90})) << path;
    EXPECT_EQ(g->Col(), 2) << path;
    EXPECT_EQ(Text(g->GetCellsDirect(g->Col(), g->Row())), "3,2") << path;
    EXPECT_TRUE(GridStateOf(*g).ColMoveFlg) << path;
    ASSERT_GE(g->ColumnOrder()->Count(), 5) << path;
    EXPECT_EQ(g->ColumnOrder()->Items(4), 2) << path;
    EXPECT_EQ(g->ColumnOrder()->Items(2), 3) << path;
  }
}

TEST_F(MovedColumnsRowsTest, HiddenColumnsAndHiddenRowsTextsFollowTheMove) {
  for (Path p : {Path::Code, Path::Mouse}) {
    TProbeVynGrid* g = filledShown(6, 6);
    g->SetColWidths(1, 33);
    g->HideColumn(1);
    g->HideRow(3);
    const char* path = p == Path::Code ? "code" : "mouse";
    // Shown 1..3 are real 2..4: the shown column 1 goes to shown 3.
    moveColumn(g, p, 1, 3);
    EXPECT_EQ(ShownRow(g, 1), (std::vector<std::string>{"0,1", "3,1", "4,1", "2,1", "5,1"})) << path;
    g->UnHideRowsAll();
    EXPECT_EQ(ShownRow(g, 3), (std::vector<std::string>{"0,3", "3,3", "4,3", "2,3", "5,3"})) << path;
    g->UnHideColumnsAll();
    EXPECT_EQ(ShownRow(g, 1), (std::vector<std::string>{"0,1", "1,1", "3,1", "4,1", "2,1", "5,1"})) << path;
    EXPECT_EQ(g->ColWidths(1), 33) << path;
  }
}

TEST_F(MovedColumnsRowsTest, TheSortColumnAndTheSortIndexesStayOnTheirColumns) {
  struct Case {
    Integer from, to, sorted, want;
  };
  // Every column keeps its sort mark: the moved one goes along, the ones
  // between shift by one toward where it came from (the target included).
  const Case cases[] = {{2, 5, 2, 5}, {2, 5, 3, 2}, {2, 5, 5, 4}, {2, 5, 1, 1}, {2, 5, 6, 6},
                        {5, 2, 5, 2}, {5, 2, 2, 3}, {5, 2, 4, 5}, {5, 2, 6, 6}};
  for (const Case& c : cases) {
    TProbeVynGrid* g = makeFilled(7, 4);
    g->SortSettings()->SetColumn(c.sorted);
    g->SortSettings()->SetIndexShow(true);
    g->SortIndexes()->AddIndex(c.sorted, false);
    g->SortIndexes()->AddIndex(0, true);
    g->MoveColumn(c.from, c.to);
    const std::string name =
        std::to_string(c.from) + "->" + std::to_string(c.to) + " sorted " + std::to_string(c.sorted);
    EXPECT_EQ(g->SortSettings()->Column(), c.want) << name;
    EXPECT_EQ(g->SortIndexes()->GetSortColumn(0), c.want) << name;
    EXPECT_EQ(g->SortIndexes()->FindIndex(c.want), 0) << name;
    // The direction stays with its column.
    EXPECT_EQ(g->SortIndexes()->SaveToString(), u"d" + IntToStr(c.want) + u";u0") << name;
    // Without markers the text of the marked column is the one sorted.
    EXPECT_EQ(Text(g->GetCellsDirect(c.want, 1)), std::to_string(c.sorted) + ",1") << name;
  }
}

TEST_F(MovedColumnsRowsTest, ARowMovedByEitherPathFiresOnRowMovedOnceWithTheFinalHeights) {
  for (Path p : {Path::Code, Path::Mouse}) {
    TProbeVynGrid* g = filledShown(4, 8);
    for (Integer r = 0; r < 8; ++r) g->SetRowHeights(r, 20 + r);
    g->SetRow(4);
    std::vector<std::string> seen;
    auto h = Handle(g->OnRowMoved, [&](TObject*, Integer from, Integer to) {
      seen.push_back(std::to_string(from) + "->" + std::to_string(to) + " h" + std::to_string(g->RowHeights(to)) + " " +
                     Text(g->GetCellsDirect(1, to)));
    });
    moveRow(g, p, 2, 5);
    const char* path = p == Path::Code ? "code" : "mouse";
    EXPECT_EQ(seen, (std::vector<std::string>{"2->5 h22 1,2"})) << path;
    EXPECT_EQ(g->RowHeights(4), 25) << path;
    EXPECT_EQ(Text(g->GetCellsDirect(1, g->Row())), "1,4") << path;
  }
}

TEST_F(MovedColumnsRowsTest, NoRowLandsOnAFloatingFooterRow) {
  for (Path p : {Path::Code, Path::Mouse}) {
    TProbeVynGrid* g = filledShown(4, 8);
    g->FloatingFooter()->SetVisible(true);
    const Integer last = g->RowCount() - 1;
    g->SetRowHeights(2, 30);
    g->SetRow(2);
    bool fired = false;
    auto h = Handle(g->OnRowMoved, [&](TObject*, Integer, Integer) { fired = true; });
    moveRow(g, p, 2, last);
    const char* path = p == Path::Code ? "code" : "mouse";
    EXPECT_FALSE(fired) << path;
    EXPECT_EQ(Text(g->GetCellsDirect(1, 2)), "1,2") << path;
    EXPECT_EQ(g->RowHeights(2), 30) << path;
    EXPECT_EQ(g->Row(), 2) << path;
  }
}

}  // namespace
