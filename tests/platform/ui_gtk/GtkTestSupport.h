// What the GTK back-end tests share: a fixture that puts the GTK back end
// in place for each test (skipping when no display opens) and takes every
// window down after it, and a pump that waits for a condition.
#pragma once

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/gtk/GtkPrivate.h"
#include "platform/ui/headless/Headless.h"
#include "platform/ui/winsys/WindowCore.h"

namespace gtktest {

// Takes every window down so that the back end can be replaced.
inline void DropWindows() {
  ui::Active = 0;
  ui::Focus = 0;
  ui::Capture = 0;
  for (HWND t : std::vector<HWND>(ui::TopLevels())) DestroyWindow(t);
  ResetApplication();
  for (HWND t : std::vector<HWND>(ui::TopLevels())) DestroyWindow(t);
  ui::ResetQueueState();
}

class GtkBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiClasses();
    RegisterStdEditClasses();
    RegisterDialogClasses();
    // GTK's own input method, whatever the desktop would choose, so that
    // keys are committed the same way everywhere.
    setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
    // The file chooser keeps its settings in memory, not in the desktop's
    // settings store (no session bus here).
    setenv("GSETTINGS_BACKEND", "memory", 1);
    DropWindows();
    std::unique_ptr<ui::IBackend> gtk = ui::MakeGtkBackend();
    if (!gtk) {
      ui::SetBackend(ui::MakeHeadlessBackend());
      GTEST_SKIP() << "no X display (the GTK tests run under xvfb-run from ctest)";
    }
    ui::SetBackend(std::move(gtk));
  }
  void TearDown() override {
    DropWindows();
    ui::SetBackend(ui::MakeHeadlessBackend());
  }

  ui::TGtkBackend& gtk() { return *ui::GtkBackend(); }

  // Handles the layer's messages and the toolkit's events until done()
  // holds (at most a bounded number of rounds, each waiting for events
  // up to 20 ms).
  bool pumpUntil(const std::function<bool()>& done, int rounds = 300) {
    for (int i = 0; i < rounds; ++i) {
      Application->ProcessMessages();
      if (done()) return true;
      ui::Backend().WaitForEvents(20, 0);
    }
    Application->ProcessMessages();
    return done();
  }

  // Shows a form and waits until GTK has mapped and drawn its window.
  void showAndWait(TCustomForm* f) {
    f->Show();
    HWND h = f->Handle();
    GtkWidget* w = gtk().Widget(h);
    EXPECT_NE(w, nullptr);
    bool shown = pumpUntil([&] { return w && gtk_widget_get_mapped(w) && !gtk().DrawPending(h); });
    EXPECT_TRUE(shown) << "the form's window was not mapped and drawn";
  }
};

}  // namespace gtktest
