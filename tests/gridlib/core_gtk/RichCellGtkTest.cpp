// A rich-text cell's in-place editor on a real X server (Xvfb under ctest),
// driven by the X server's test extension: keys typed by key symbol land
// in it, a double click takes a word and the server shows it selected, the
// wheel buttons move the grid.
#include <gtest/gtest.h>

#include "GridGtkFixture.h"
#include "gridlib/core/VynGrid.h"
#include "platform/ui/Forms.h"
#include "tests/support_gtk/XPointer.h"

#include <X11/keysym.h>

namespace {

class RichCellGtkTest : public GridGtkFixture {
 protected:
  void SetUp() override {
    GridGtkFixture::SetUp();
    if (IsSkipped()) return;
    if (!x.Open()) GTEST_SKIP() << "no X display";
    grid = gridOnForm(420, 300, form);
    grid->SetRowCount(60);
    showAndWait(form);
    edit = grid->InplaceRichEdit();
    const TRect cell = grid->CellRect(1, 1);
    edit->SetBounds(cell.Left, cell.Top, 120, cell.Height());
    edit->SetVisible(true);
  }

  // Moves the pointer to a point of the edit and waits until the layer
  // has it.
  TPoint pointAt(TControl* c, TPoint p) {
    const TPoint at = c->ClientToScreen(p);
    x.MoveTo(at.X, at.Y);
    pumpUntil([&] { return Mouse->CursorPos() == at; });
    return at;
  }

  gtktest::XPointer x;
  TForm* form = nullptr;
  TVynStringGrid* grid = nullptr;
  TVynRichEdit* edit = nullptr;
};

TEST_F(RichCellGtkTest, KeysClicksAndTheWheelComeThroughTheServer) {
  edit->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return edit->Focused(); }));
  for (unsigned long k : {XK_w, XK_o, XK_r, XK_d, XK_space, XK_t, XK_w, XK_o}) x.Key(k);
  x.KeyDown(XK_Shift_L);
  x.Key(XK_Left);
  x.Key(XK_Left);
  x.KeyUp(XK_Shift_L);
  EXPECT_TRUE(pumpUntil([&] { return edit->Text() == u"word two" && edit->SelText() == u"wo"; }))
      << "the keys did not arrive";

  pointAt(edit, {3, 4});
  x.DoubleClick();
  EXPECT_TRUE(pumpUntil([&] { return edit->SelText() == u"word"; })) << "a double click takes the word";

  // The selection as the server shows it: some pixels in the highlight.
  const TPoint corner = edit->ClientToScreen({0, 0});
  const COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
  const unsigned want = (GetRValue(hl) << 16) | (GetGValue(hl) << 8) | GetBValue(hl);
  EXPECT_TRUE(pumpUntil([&] {
    for (unsigned p : x.Pixels(corner.X, corner.Y, 20, 10))
      if (p == want) return true;
    return false;
  })) << "no selection on the screen";

  EXPECT_NE(x.CursorShown(), 0u) << "the server tells no cursor";

  // The wheel's buttons move the grid that has the focus.
  pointAt(grid, {300, 150});
  x.Click();
  ASSERT_TRUE(pumpUntil([&] { return grid->Focused(); }));
  const Integer row = grid->Row();
  x.Click(false, 5);
  x.Click(false, 5);
  EXPECT_TRUE(pumpUntil([&] { return grid->Row() > row; })) << "wheel down";
  const Integer down = grid->Row();
  x.Click(false, 4);
  EXPECT_TRUE(pumpUntil([&] { return grid->Row() < down; })) << "wheel up";
}

}  // namespace
