// Another program's window can go at any moment, while GDK still holds it
// (the window a drag out was over) and moves the cursor onto it: the
// cursor change that reaches the gone window must not end the program.
// Every other X error still goes to GDK, which ends the program unless an
// error trap asked for it. The window here is made and destroyed by a
// client of its own; GDK's cursor call on it is the same request its
// cursor updates make. Each case that could end the program runs in a
// child of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include "tests/platform/ui_gtk/OtherClientWindow.h"
#include "tests/support_gtk/GtkFixture.h"

namespace {

class GtkGoneWindowTest : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
  static GdkDisplay* display() { return gdk_display_get_default(); }
};

TEST_F(GtkGoneWindowTest, ACursorSetOnAWindowOfAProgramThatWentDoesNotEndTheProgram) {
  if (IsSkipped()) return;
  // The error arrives while nothing waits for it, or while GDK waits
  // inside an error trap of its own for other requests.
  for (const bool duringAnotherTrap : {false, true}) {
    SCOPED_TRACE(duringAnotherTrap ? "during another trap" : "plain");
    EXPECT_EXIT(
        {
          gtktest::OtherClientWindow other(display());
          if (!other.Foreign()) _exit(2);
          GdkCursor* cursor = gdk_cursor_new_from_name(display(), "crosshair");
          other.Go();
          gdk_window_set_cursor(other.Foreign(), cursor);
          gdk_window_set_cursor(other.Foreign(), nullptr);
          if (duringAnotherTrap) other.SyncInsideAnotherTrap();
          gdk_display_sync(display());
          pumpUntil([] { return false; }, 5);
          g_object_unref(cursor);
          _exit(0);
        },
        testing::ExitedWithCode(0), "");
  }
}

TEST_F(GtkGoneWindowTest, OtherErrorsOnAGoneWindowStillGoToGdk) {
  if (IsSkipped()) return;
  gtktest::OtherClientWindow other(display());
  ASSERT_NE(other.Foreign(), nullptr);
  EXPECT_EQ(other.TrappedMapError(), 0) << "the window is there";
  other.Go();
  EXPECT_EQ(other.TrappedMapError(), 3) << "BadWindow, given to GDK's error trap";
  EXPECT_DEATH(
      {
        other.MapUntrapped();
        pumpUntil([] { return false; }, 5);
      },
      "BadWindow");
}

}  // namespace
