// A descendant's MoveColumn / MoveRow: the release of a drag reaches them,
// so a refusal or bookkeeping of its own holds for the mouse as for code;
// deleting a row or a column still moves it with the platform's own move.
#include <gtest/gtest.h>

#include "GridFixture.h"
#include "platform/core/SysUtils.h"

namespace {

// Refuses every target at or beyond Limit and logs what it is asked.
class TRefusingGrid : public TStringGrid {
 public:
  explicit TRefusingGrid(TComponent* AOwner) : TStringGrid(AOwner) {}
  Integer Limit = 1000;
  std::vector<std::string> Log;
  void MoveColumn(Integer FromIndex, Integer ToIndex) override {
    Log.push_back("col " + std::to_string(FromIndex) + "->" + std::to_string(ToIndex));
    if (ToIndex < Limit) TStringGrid::MoveColumn(FromIndex, ToIndex);
  }
  void MoveRow(Integer FromIndex, Integer ToIndex) override {
    Log.push_back("row " + std::to_string(FromIndex) + "->" + std::to_string(ToIndex));
    if (ToIndex < Limit) TStringGrid::MoveRow(FromIndex, ToIndex);
  }
};

class MoveOverrideTest : public GridFixture {
 protected:
  TRefusingGrid* grid(TGridOptions add) {
    form = newForm(320, 170);
    auto* g = new TRefusingGrid(form);
    g->SetParent(form);
    g->SetBounds(0, 0, 300, 150);
    g->SetColCount(6);
    g->SetRowCount(6);
    g->SetScrollBars(TScrollStyle::ssNone);
    g->SetOptions(g->Options() + add);
    for (Integer c = 0; c < 6; ++c)
      for (Integer r = 0; r < 6; ++r) g->SetCells(c, r, String(1, Char(u'A' + c)) + IntToStr(r));
    show(form);
    return g;
  }
};

TEST_F(MoveOverrideTest, TheReleaseOfADragGoesThroughTheDescendantsMove) {
  struct Case {
    const char* name;
    bool columns;
    Integer limit;
    std::string logged;
    String moved;  // the text at the target afterwards
  };
  const Case cases[] = {{"column allowed", true, 1000, "col 1->3", u"B1"},
                        {"column refused", true, 3, "col 1->3", u"D1"},
                        {"row allowed", false, 1000, "row 1->3", u"B1"},
                        {"row refused", false, 3, "row 1->3", u"B3"}};
  for (const Case& c : cases) {
    TRefusingGrid* g = grid(c.columns ? TGridOptions{goColMoving} : TGridOptions{goRowMoving});
    g->Limit = c.limit;
    if (c.columns) drag(g, centre(g, 1, 0), centre(g, 3, 0));
    else drag(g, centre(g, 0, 1), centre(g, 0, 3));
    EXPECT_EQ(g->Log, std::vector<std::string>{c.logged}) << c.name;
    EXPECT_EQ(c.columns ? g->Cells(3, 1) : g->Cells(1, 3), c.moved) << c.name;
  }
}

TEST_F(MoveOverrideTest, DeletingUsesThePlatformsOwnMove) {
  TRefusingGrid* g = grid({});
  g->Limit = 0;
  g->DeleteRow(2);
  g->DeleteColumn(2);
  EXPECT_TRUE(g->Log.empty());
  EXPECT_EQ(g->RowCount(), 5);
  EXPECT_EQ(g->ColCount(), 5);
  EXPECT_EQ(g->Cells(1, 2), u"B3");
  EXPECT_EQ(g->Cells(2, 1), u"D1");
}

}  // namespace
