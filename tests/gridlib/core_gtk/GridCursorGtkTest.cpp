// The string grid on a real X server (Xvfb under ctest): the cursors of its
// select modes and of the cell selector, loaded from the grid's own
// resources, are what the server shows over the grid.
#include <gtest/gtest.h>

#include "GridGtkFixture.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/graphics/Icons.h"
#include "platform/ui/Forms.h"
#include "tests/support_gtk/FakeInput.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/ServerCursor.h"

namespace {

using GridCursorGtkTest = GridGtkFixture;

TEST_F(GridCursorGtkTest, TheServerShowsTheGridsOwnCursorForEachSelectMode) {
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(120, 100, 400, 300);
  auto* grid = new TVynStringGrid(form);
  grid->SetParent(form);
  grid->SetBounds(10, 10, 360, 260);
  showAndWait(form);
  const TPoint at = grid->ClientToScreen({150, 120});
  gtktest::FakePointerMove(at.X, at.Y);
  ASSERT_TRUE(pumpUntil([&] { return Mouse->CursorPos() == at; }));
  const gtktest::TServerCursor normal = gtktest::ServerCursor();
  ASSERT_NE(normal.Serial, 0u) << "the X server tells no cursor";

  const struct {
    TMouseSelectMode Mode;
    bool CellSelector;
    Word Cursor;
  } cases[] = {
      {TMouseSelectMode::msColumn, false, 8011},
      {TMouseSelectMode::msAll, false, 8012},
      {TMouseSelectMode::msNormal, true, 8014},
  };
  int step = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Cursor);
    // The resource's picture as the server shows it, set by hand.
    ::SetCursor(LoadCursor(HInstance, MAKEINTRESOURCE(c.Cursor)));
    gtktest::TServerCursor want;
    ASSERT_TRUE(pumpUntil([&] {
      want = gtktest::ServerCursor();
      return want.Serial != normal.Serial && want.Width == 32;
    }));
    ::SetCursor(LoadCursor(0, IDC_ARROW));
    ASSERT_TRUE(pumpUntil([&] { return !gtktest::ServerCursor().SameImage(want); }));
    // A move over the grid in the mode asks the grid for its cursor.
    GridStateOf(*grid).FMouseSelectMode = c.Mode;
    GridStateOf(*grid).FCellSelectorMode = c.CellSelector;
    const TPoint to(at.X + ++step, at.Y);
    gtktest::FakePointerMove(to.X, to.Y);
    gtktest::TServerCursor shown;
    EXPECT_TRUE(pumpUntil([&] { return (shown = gtktest::ServerCursor()).SameImage(want); }))
        << "shown: " << shown.Width << "x" << shown.Height << ", hot spot " << shown.HotX << "," << shown.HotY
        << "; cursor " << c.Cursor << ": " << want.Width << "x" << want.Height << ", hot spot " << want.HotX << ","
        << want.HotY;
  }
}

}  // namespace
