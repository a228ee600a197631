// Clicks on the string grid through the X server's test extension: a
// double click on a header border auto-sizes the column, and a right click
// with SelectOnRightClick makes the cell current and opens the grid's
// popup menu.
#include <gtest/gtest.h>

#include "GridGtkFixture.h"
#include "gridlib/core/VynGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "tests/support_gtk/FakeInput.h"
#include "tests/support_gtk/GtkFixture.h"

namespace {

using GridClicksGtkTest = GridGtkFixture;

// Builds an unshown grid on the form with every column 64 pixels wide, so a test can tell a sized
// column by comparing with 64.
TVynStringGrid* GridOn(TForm* form) {
  form->SetBounds(120, 100, 420, 300);
  auto* grid = new TVynStringGrid(form);
  grid->SetParent(form);
  grid->SetBounds(10, 10, 380, 240);
  for (Integer c = 0; c < grid->ColCount(); ++c) grid->SetColWidths(c, 64);
  return grid;
}

TEST_F(GridClicksGtkTest, ADoubleClickOnAHeaderBorderAutoSizesTheColumn) {
  TForm* form = TForm::CreateNew<TForm>(Application);
  TVynStringGrid* grid = GridOn(form);
  grid->SetOptions(grid->Options() + goColSizing);
  grid->SetCells(1, 2, u"a text much wider than the column it is in");
  showAndWait(form);
  const TRect r = grid->CellRect(2, 0);
  // One pixel right of column 2's left edge in header row 0 sits on the border between columns 1
  // and 2; the long text was put in column 1.
  const TPoint at = grid->ClientToScreen({r.Left + 1, r.Top + 5});
  gtktest::FakePointerMove(at.X, at.Y);
  // The presses must wait until the server has moved the pointer, or they land elsewhere.
  ASSERT_TRUE(pumpUntil([&] { return Mouse->CursorPos() == at; }));
  // Two press-release pairs sent back to back, with no pumping between them, make the double
  // click.
  for (int i = 0; i < 2; ++i) {
    gtktest::FakeLeftButton(true);
    gtktest::FakeLeftButton(false);
  }
  EXPECT_TRUE(pumpUntil([&] { return grid->ColWidths(1) > 64; }));
  // Only the column left of the border is sized; column 2 keeps its 64.
  EXPECT_EQ(grid->ColWidths(2), 64);
  form->Free();
}

TEST_F(GridClicksGtkTest, ARightClickSelectsTheCellAndOpensThePopupMenu) {
  TForm* form = TForm::CreateNew<TForm>(Application);
  TVynStringGrid* grid = GridOn(form);
  grid->MouseActions()->SetSelectOnRightClick(true);
  auto* menu = new TPopupMenu(form);
  auto* item = new TMenuItem(menu);
  item->SetCaption(u"Copy");
  menu->Items()->Add(item);
  bool popped = false;
  TPoint current{-1, -1};
  struct TWatch : TObject {
    bool* Popped;
    TPoint* Current;
    TVynStringGrid* Grid;
    // Called as the menu opens, so the recorded cell proves the right click moved the current cell
    // before the menu popped.
    void Popup(TObject*) {
      *Popped = true;
      *Current = TPoint{Grid->Col(), Grid->Row()};
      // The menu runs modally: Escape from the server closes it.
      gtktest::FakeKeyStroke("Escape");
    }
  } watch;
  watch.Popped = &popped;
  watch.Current = &current;
  watch.Grid = grid;
  menu->OnPopup = TNotifyEvent(&watch, &TWatch::Popup);
  grid->SetPopupMenu(menu);
  showAndWait(form);
  const TRect r = grid->CellRect(3, 4);
  const TPoint at = grid->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  gtktest::FakePointerMove(at.X, at.Y);
  ASSERT_TRUE(pumpUntil([&] { return Mouse->CursorPos() == at; }));
  // Button 3 is the right button on X.
  gtktest::FakeButton(3, true);
  gtktest::FakeButton(3, false);
  EXPECT_TRUE(pumpUntil([&] { return popped; }));
  EXPECT_EQ(current, (TPoint{3, 4}));
  form->Free();
}

}  // namespace
