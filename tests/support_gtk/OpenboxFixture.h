// OpenboxFixture: GtkFixture with openbox managing the test's X server, as
// the program's users have it. Started for each test and gone (for the
// server and for the toolkit in the test process too) before the next; the
// test is skipped without openbox (failed under CI=true) and when another
// window manager runs on the display.
// Header only: the test's program links ferrowick_test_support, which
// starts openbox as a child.
#pragma once

#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/ChildProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/XPlacement.h"

class OpenboxFixture : public GtkFixture {
 protected:
  void SetUp() override {
    GtkFixture::SetUp();
    if (IsSkipped()) return;
    if (!testsupport::OnPath("openbox")) {
      const char* ci = std::getenv("CI");
      if (ci && std::string(ci) == "true") FAIL() << "openbox is missing (tools/install-deps.sh installs it)";
      GTEST_SKIP() << "openbox is missing (tools/install-deps.sh installs it)";
    }
    if (gtktest::WindowManagerRunning()) GTEST_SKIP() << "another window manager runs on this display";
    wm_ = std::make_unique<testsupport::ChildProgram>(std::vector<std::string>{"openbox", "--sm-disable"},
                                                      std::vector<testsupport::ChildProgram::EnvChange>{},
                                                      folder_.Path());
    ASSERT_TRUE(pumpUntil([&] { return gtktest::WindowManagerRunning() || !wm_->Running(); }) &&
                gtktest::WindowManagerRunning())
        << wm_->Out() << wm_->Err();
    // Its start over (the root's windows taken in hand) before the first
    // window comes.
    pumpWithin([] { return false; }, 500);
  }
  void TearDown() override {
    GtkFixture::TearDown();
    if (!wm_) return;
    wm_.reset();
    // Gone for the server too before the next test looks, and for the
    // toolkit: until it has heard that the window manager's window went,
    // it asks the window manager (no one now) to activate a window instead
    // of giving it the keyboard itself, and it would time that request
    // before the window manager's last change of focus.
    for (int i = 0; i < 500 && gtktest::WindowManagerRunning(); ++i) usleep(20000);
    if (GdkDisplay* display = gdk_display_get_default()) gdk_display_sync(display);
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    gtktest::UserActedNow();
  }

 private:
  testsupport::TempFolder folder_{"ferrowick-openbox"};
  std::unique_ptr<testsupport::ChildProgram> wm_;
};
