// A program on the display that never shows a message box ends with
// status 0 however it ends: the GTK back end (its windows, the display, its
// hold on the system clipboard) is closed before the static objects it
// uses are destroyed, by DoneApplication or else at exit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/ChildProgram.h"
#include "tests/support/TempFolder.h"

#ifndef FERROWICK_END_PROGRAM
#error "FERROWICK_END_PROGRAM must name the program that ends without a box"
#endif

namespace {

TEST(ProgramEnd, ProgramWithoutABoxEndsWithStatusZeroUnderADisplay) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display (the GTK tests run under xvfb-run from ctest)";
  const struct {
    const char* mode;
    const char* how;
  } cases[] = {
      {"return", "main returns: the back end is closed at exit"},
      {"done", "DoneApplication closes the back end, then main returns"},
      {"exit", "std::exit from a timer inside the message loop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    testsupport::TempFolder folder("ferrowick-end");
    testsupport::ChildProgram p({FERROWICK_END_PROGRAM, c.mode}, {{"FERROWICK_UI", std::nullopt}}, folder.Path(), 60);
    EXPECT_EQ(p.Wait(), 0) << p.Out() << p.Err();
    EXPECT_EQ(p.Out(), "display\n") << "the program ran on the display, not headless";
  }
}

}  // namespace
