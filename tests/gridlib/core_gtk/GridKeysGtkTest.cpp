// The string grid's keys on a real X server (Xvfb under ctest), typed by
// key symbol through the server's test extension: End and Home by row,
// Shift+End extending the selection, Ctrl+A selecting the normal cells,
// and Insert adding a row.
#include <gtest/gtest.h>

#include "GridGtkFixture.h"
#include "gridlib/core/VynGrid.h"
#include "platform/ui/Forms.h"
#include "tests/support_gtk/XPointer.h"

#include <X11/keysym.h>

namespace {

class GridKeysGtkTest : public GridGtkFixture {
 protected:
  void SetUp() override {
    GridGtkFixture::SetUp();
    if (IsSkipped()) return;
    if (!x.Open()) GTEST_SKIP() << "no X display";
    form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, 100, 420, 300);
    grid = new TVynStringGrid(form);
    grid->SetParent(form);
    grid->SetBounds(10, 10, 380, 240);
    grid->SetRowCount(60);
    grid->SetFixedFooters(1);
    grid->Navigation()->SetHomeEndKey(THomeEndAction::heFirstLastRow);
    grid->Navigation()->SetAllowInsertRow(true);
    showAndWait(form);
    grid->SetFocus();
  }

  gtktest::XPointer x;
  TForm* form = nullptr;
  TVynStringGrid* grid = nullptr;
};

TEST_F(GridKeysGtkTest, RowKeysSelectionAndInsertComeThroughTheServer) {
  ASSERT_TRUE(pumpUntil([&] { return grid->Focused(); }));
  grid->SetSelection({2, 5, 2, 5});

  x.Key(XK_End);
  EXPECT_TRUE(pumpUntil([&] { return grid->Row() == 58; })) << "End stops above the fixed footer";
  x.Key(XK_Home);
  EXPECT_TRUE(pumpUntil([&] { return grid->Row() == 1 && grid->TopRow() == 1; })) << "Home goes to the first row";

  x.KeyDown(XK_Shift_L);
  x.Key(XK_End);
  x.KeyUp(XK_Shift_L);
  EXPECT_TRUE(pumpUntil([&] {
    const TGridRect s = grid->Selection();
    return s.Top == 1 && s.Bottom == 58 && s.Left == 0 && s.Right == grid->ColCount() - 1;
  })) << "Shift+End selects the rows from the start row";

  grid->SetSelection({2, 5, 2, 5});
  x.KeyDown(XK_Control_L);
  x.Key(XK_a);
  x.KeyUp(XK_Control_L);
  EXPECT_TRUE(pumpUntil([&] { return grid->Selection() == TGridRect{1, 1, grid->ColCount() - 1, 58}; }))
      << "Ctrl+A selects every normal cell";

  grid->SetSelection({2, 5, 2, 5});
  x.Key(XK_Insert);
  EXPECT_TRUE(pumpUntil([&] { return grid->RowCount() == 61; })) << "Insert adds a row";
  EXPECT_EQ(grid->Row(), 5);
}

}  // namespace
