// The shared X driver asked for pixels the server cannot give: it answers
// nothing instead of making the request, whose error would end a program
// that keeps Xlib's own error handler (one without GDK). Kept apart from
// the framework's headers, whose names the X headers' macros would clash
// with.
#include <gtest/gtest.h>

#include "tests/support_gtk/XPointer.h"

// After gtest: Xlib's macros (None, Bool) would rename its names.
#include <X11/Xlib.h>

namespace {

TEST(XPointerEdgeTest, ARectangleOffTheScreenReadsAsNothing) {
  gtktest::XPointer x;
  if (!x.Open()) GTEST_SKIP() << "no X display";
  // Xlib's own handler ends the program on an error, as in a program that
  // never opened GTK.
  XErrorHandler toolkit = XSetErrorHandler(nullptr);
  const struct {
    int X, Y, W, H;
  } cases[] = {{-10, 0, 20, 20}, {0, -1, 20, 20}, {1910, 0, 20, 20}, {0, 1075, 20, 20}, {0, 0, 0, 10}, {0, 0, 10, -1}};
  for (const auto& c : cases)
    EXPECT_TRUE(x.Pixels(c.X, c.Y, c.W, c.H).empty()) << c.X << "," << c.Y << " " << c.W << "x" << c.H;
  EXPECT_EQ(x.Pixels(1900, 1060, 20, 20).size(), 400u) << "the screen's last corner is on it";
  XSetErrorHandler(toolkit);
}

}  // namespace
