// The string grid's left button on a real X server, the clicks made by the
// server's test extension: a header click sorts the column, and a click on
// a "CELL://" link moves the current cell.
#include <gtest/gtest.h>

#include "GridGtkFixture.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "tests/support_gtk/FakeInput.h"

namespace {

class GridClicks : public GridGtkFixture {
 protected:
  TVynStringGrid* grid = nullptr;
  void make() {
    TForm* form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, 100, 420, 300);
    grid = new TVynStringGrid(form);
    grid->SetParent(form);
    grid->SetBounds(10, 10, 380, 260);
    grid->SetColCount(4);
    grid->SetRowCount(5);
    showAndWait(form);
  }
  // One click of the left button at a point of the grid.
  void clickAt(TPoint client) {
    const TPoint at = grid->ClientToScreen(client);
    gtktest::FakePointerMove(at.X, at.Y);
    // The press must find the grid under the pointer, not a window of the
    // test before.
    ASSERT_TRUE(pumpUntil([&] { return Mouse->CursorPos() == at && WindowFromPoint(at) == grid->Handle(); }));
    // A press that reaches the server before it shows the new window
    // goes to the window below: press again until the grid has it. Each
    // try waits by the clock, as a loaded server may deliver late.
    bool down = false;
    for (int i = 0; i < 5 && !down; ++i) {
      gtktest::FakeLeftButton(true);
      down = pumpWithin([&] { return GetKeyState(VK_LBUTTON) < 0; }, 1000);
      if (!down) gtktest::FakeLeftButton(false);
    }
    ASSERT_TRUE(down);
    gtktest::FakeLeftButton(false);
  }
};

TEST_F(GridClicks, AHeaderClickSortsTheColumn) {
  make();
  const char16_t* texts[] = {u"pear", u"apple", u"fig", u"kiwi"};
  for (Integer r = 1; r < 5; ++r) grid->SetCells(1, r, texts[r - 1]);
  grid->SortSettings()->SetShow(true);
  const TRect header = grid->CellRect(1, 0);
  clickAt({(header.Left + header.Right) / 2, (header.Top + header.Bottom) / 2});
  EXPECT_TRUE(pumpUntil([&] { return grid->Cells(1, 1) == u"apple"; }));
  EXPECT_EQ(grid->Cells(1, 4), u"pear");
  EXPECT_EQ(grid->SortSettings()->Column(), 1);
}

TEST_F(GridClicks, AClickOnACellLinkMovesTheCurrentCell) {
  make();
  grid->SetColWidths(1, 140);
  grid->SetCells(1, 1, u"<a href=\"CELL://R4C3\">to the total</a>");
  const TRect cr = grid->CellRect(1, 1);
  clickAt({cr.Left + 8, cr.Top + 8});
  EXPECT_TRUE(pumpUntil([&] { return grid->Row() == 4; })) << grid->Row();
  EXPECT_EQ(grid->Col(), 3);
}

}  // namespace
