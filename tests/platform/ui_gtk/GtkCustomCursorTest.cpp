// A cursor of the program's own, put in Screen->Cursors and given to a
// control, is the X cursor the server shows over that control, with its
// picture's size and its hot spot.
#include <gtest/gtest.h>

#include "platform/ui/Forms.h"
#include "tests/support_gtk/FakeInput.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/ServerCursor.h"
#include "tests/support_ui/TestCursor.h"

namespace {

class GtkCustomCursorTest : public GtkFixture {};

TEST_F(GtkCustomCursorTest, ACustomCursorInTheScreensListShowsOverItsControlWithItsHotSpot) {
  auto* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(150, 120, 300, 200);
  auto* panel = new TCustomControl(form);
  panel->SetBounds(20, 20, 120, 100);
  panel->SetParent(form);
  const HCURSOR own = testcursor::MakeCursor(5, 17, 24);
  ASSERT_NE(own, 0u);
  Screen->SetCursors(54, own);
  panel->SetCursor(54);
  showAndWait(form);
  const TPoint outside = form->ClientToScreen({250, 150});
  gtktest::FakePointerMove(outside.X, outside.Y);
  ASSERT_TRUE(pumpUntil([&] { return Mouse->CursorPos() == outside; }));
  const gtktest::TServerCursor before = gtktest::ServerCursor();
  ASSERT_NE(before.Serial, 0u) << "the X server tells no cursor";

  const TPoint over = panel->ClientToScreen({40, 40});
  gtktest::FakePointerMove(over.X, over.Y);
  gtktest::TServerCursor shown;
  EXPECT_TRUE(pumpUntil([&] {
    shown = gtktest::ServerCursor();
    return shown.Serial != before.Serial && shown.Width == 24;
  })) << "shown: "
      << shown.Width << "x" << shown.Height;
  EXPECT_EQ(shown.Height, 24);
  EXPECT_EQ(shown.HotX, 5);
  EXPECT_EQ(shown.HotY, 17);
  ASSERT_EQ(shown.Pixels.size(), 24u * 24u);
  EXPECT_EQ(shown.Pixels[17 * 24 + 5] & 0xFFFFFFu, 0x0000FFu) << "the blue hot spot pixel";
  EXPECT_EQ(shown.Pixels[0] & 0xFFFFFFu, 0xFF0000u) << "red elsewhere";
  // Away from the control, the form's arrow again.
  gtktest::FakePointerMove(outside.X, outside.Y);
  EXPECT_TRUE(pumpUntil([&] { return !gtktest::ServerCursor().SameImage(shown); }));
}

}  // namespace
