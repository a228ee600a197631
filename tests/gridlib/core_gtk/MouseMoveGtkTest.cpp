// The grid's mouse movement on a real X server with input from the test
// extension: the hand over a markup link is the cursor the server shows,
// and dragging a column border shows the sizing hint as a pop-up window of
// its own while the border moves.
#include <gtest/gtest.h>

#include "GridGtkFixture.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/core/VynHintWindow.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "tests/support_gtk/FakeInput.h"
#include "tests/support_gtk/ServerCursor.h"

namespace {

using MouseMoveGtkTest = GridGtkFixture;

TVynStringGrid* GridOnForm(TForm*& form) {
  form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(120, 100, 420, 300);
  auto* grid = new TVynStringGrid(form);
  grid->SetParent(form);
  grid->SetBounds(10, 10, 380, 260);
  return grid;
}

TEST_F(MouseMoveGtkTest, TheServerShowsTheHandOverALinkAndTheArrowBesideIt) {
  TForm* form = nullptr;
  TVynStringGrid* grid = GridOnForm(form);
  grid->SetColWidths(1, 220);
  grid->SetCells(1, 1, u"<a href=\"go:1\">link</a> then plain words");
  showAndWait(form);
  const TRect R = grid->CellRect(1, 1);
  const TPoint off = grid->ClientToScreen({R.Right - 10, (R.Top + R.Bottom) / 2});
  gtktest::FakePointerMove(off.X, off.Y);
  ASSERT_TRUE(pumpUntil([&] { return Mouse->CursorPos() == off; }));
  const gtktest::TServerCursor arrow = gtktest::ServerCursor();
  ASSERT_NE(arrow.Serial, 0u) << "the X server tells no cursor";
  // The hand as the server shows it, set by hand, then the arrow again.
  ::SetCursor(Screen->Cursors(crHandPoint));
  gtktest::TServerCursor hand;
  ASSERT_TRUE(pumpUntil([&] { return !(hand = gtktest::ServerCursor()).SameImage(arrow); }));
  ::SetCursor(Screen->Cursors(crDefault));
  ASSERT_TRUE(pumpUntil([&] { return gtktest::ServerCursor().SameImage(arrow); }));

  const TPoint on = grid->ClientToScreen({R.Left + 8, (R.Top + R.Bottom) / 2});
  gtktest::FakePointerMove(on.X, on.Y);
  EXPECT_TRUE(pumpUntil([&] { return gtktest::ServerCursor().SameImage(hand); }));
  EXPECT_EQ(grid->Cursor(), crHandPoint);
  gtktest::FakePointerMove(off.X, off.Y);
  EXPECT_TRUE(pumpUntil([&] { return gtktest::ServerCursor().SameImage(arrow); }));
}

TEST_F(MouseMoveGtkTest, DraggingAColumnBorderShowsTheSizingHintAsAPopUpAndWidensTheColumn) {
  TForm* form = nullptr;
  TVynStringGrid* grid = GridOnForm(form);
  grid->SetOptions(grid->Options() + goColSizing);
  grid->SetHintShowSizing(true);
  grid->SetColWidths(2, 80);
  showAndWait(form);
  const TRect R = grid->CellRect(2, 0);
  const TPoint border = grid->ClientToScreen({R.Right, R.Top + 6});
  gtktest::FakePointerMove(border.X, border.Y);
  ASSERT_TRUE(pumpUntil([&] { return Mouse->CursorPos() == border; }));
  gtktest::FakeLeftButton(true);
  ASSERT_TRUE(pumpUntil([&] { return grid->GridState() == gsColSizing; }));
  // The sizing reference of the press (the press handling records it).
  GridStateOf(*grid).Colclicked = 2;
  GridStateOf(*grid).Rowclicked = 0;
  GridStateOf(*grid).Clickposdx = 0;
  gtktest::FakePointerMove(border.X + 7, border.Y);
  ASSERT_TRUE(pumpUntil([&] { return GridStateOf(*grid).FScrollHintShow; }));
  THTMLHintWindow* hint = GridStateOf(*grid).FScrollHintWnd;
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(pumpUntil([&] { return hint->HandleAllocated() && IsWindowVisible(hint->Handle()); }));
  EXPECT_EQ(StringToUtf8(hint->Caption()), "cw=<b>87</b>");
  // A pop-up of its own, at the column's top-left corner on the screen.
  RECT wr{};
  GetWindowRect(hint->Handle(), &wr);
  const TPoint corner = grid->ClientToScreen({R.Left, R.Top});
  EXPECT_EQ(wr.Left, corner.X);
  EXPECT_EQ(wr.Top, corner.Y);
  gtktest::FakeLeftButton(false);
  EXPECT_TRUE(pumpUntil([&] { return grid->GridState() == gsNormal; }));
  EXPECT_EQ(grid->ColWidths(2), 87);
}

}  // namespace
