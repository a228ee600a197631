// The string grid's wheel and panning on a real X server (Xvfb under
// ctest), with input made by the server's test extension: a wheel notch
// moves the current row by one step, and a middle click starts panning
// with the grid's own pan cursors, which follow the pointer.
#include <gtest/gtest.h>

#include <chrono>

#include "GridGtkFixture.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/ui/Forms.h"
#include "tests/support_gtk/FakeInput.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/ServerCursor.h"

namespace {

class GridWheelPanGtkTest : public GridGtkFixture {
 protected:
  TVynStringGrid* grid = nullptr;
  void SetUp() override {
    GridGtkFixture::SetUp();
    TForm* form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, 100, 400, 300);
    grid = new TVynStringGrid(form);
    grid->SetParent(form);
    grid->SetBounds(10, 10, 360, 260);
    grid->SetRowCount(200);
    showAndWait(form);
    grid->SetFocus();
  }
  void click(unsigned button) {
    gtktest::FakeButton(button, true);
    gtktest::FakeButton(button, false);
  }
  // What the server shows once it has stopped changing for a quarter of a
  // second (by the clock: rounds pass at once while events keep coming): a
  // cursor set a moment ago may still be on its way, and an image read
  // before it arrives is the previous window's.
  gtktest::TServerCursor settledCursor() {
    gtktest::TServerCursor last = gtktest::ServerCursor();
    auto since = std::chrono::steady_clock::now();
    pumpUntil([&] {
      const gtktest::TServerCursor now = gtktest::ServerCursor();
      if (now.Width == 0 || !now.SameImage(last)) {
        last = now;
        since = std::chrono::steady_clock::now();
        return false;
      }
      return std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(250);
    });
    return last;
  }
  // The image the server shows for one of the grid's cursors, set by hand.
  gtktest::TServerCursor imageOf(Word id) {
    ::SetCursor(LoadCursor(0, IDC_ARROW));
    const gtktest::TServerCursor arrow = settledCursor();
    ::SetCursor(LoadCursor(HInstance, MAKEINTRESOURCE(id)));
    pumpUntil([&] { return !gtktest::ServerCursor().SameImage(arrow); });
    const gtktest::TServerCursor want = settledCursor();
    ::SetCursor(LoadCursor(0, IDC_ARROW));
    pumpUntil([&] { return !gtktest::ServerCursor().SameImage(want); });
    return want;
  }
};

TEST_F(GridWheelPanGtkTest, OneNotchTowardsTheUserMovesTheRowByOneStep) {
  grid->SetRow(10);
  const TPoint at = grid->ClientToScreen({150, 120});
  gtktest::FakePointerMove(at.X, at.Y);
  ASSERT_TRUE(pumpUntil([&] { return Mouse->CursorPos() == at; }));
  click(5);
  EXPECT_TRUE(pumpUntil([&] { return grid->Row() != 10; }));
  pumpUntil([] { return false; }, 20);
  EXPECT_EQ(grid->Row(), 10 + GridStateOf(*grid).wheelscrl);
  click(4);
  EXPECT_TRUE(pumpUntil([&] { return grid->Row() == 10; }));
}

TEST_F(GridWheelPanGtkTest, MiddleClickShowsThePanCursorWhichTurnsDownAsThePointerGoesBelow) {
  grid->SetRow(10);
  const TPoint at = grid->ClientToScreen({150, 120});
  gtktest::FakePointerMove(at.X, at.Y);
  ASSERT_TRUE(pumpUntil([&] { return Mouse->CursorPos() == at; }));
  const gtktest::TServerCursor neutral = imageOf(8000), down = imageOf(8001);
  ASSERT_GT(neutral.Width, 0) << "the X server tells no cursor";
  ASSERT_FALSE(neutral.SameImage(down));
  click(2);
  ASSERT_TRUE(pumpUntil([&] { return GridStateOf(*grid).wheelpan; }));
  EXPECT_TRUE(pumpUntil([&] { return gtktest::ServerCursor().SameImage(neutral); }));
  gtktest::FakePointerMove(at.X, at.Y + 30);
  EXPECT_TRUE(pumpUntil([&] { return gtktest::ServerCursor().SameImage(down); }));
  EXPECT_TRUE(pumpUntil([&] { return grid->Row() > 11; }));
  gtktest::FakeKeyStroke("Shift_L");
  EXPECT_TRUE(pumpUntil([&] { return !GridStateOf(*grid).wheelpan; }));
}

}  // namespace
