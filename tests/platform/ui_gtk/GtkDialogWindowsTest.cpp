// Message boxes and dialog-bordered forms under openbox (started by the
// test on its X server; without it the test is skipped, failed under
// CI=true), as the X server has them while they are up modally over the
// main form: dialogs (_NET_WM_WINDOW_TYPE_DIALOG) transient for the main
// form, never maximized, while the main form stays a normal window the
// window manager lets the user minimize. Openbox offers to minimize a
// dialog all the same and takes its owner along: asked to, the dialog and
// the main form come back on the screen, the dialog with the keyboard, its
// modal loop going on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/OpenboxFixture.h"
#include "tests/support_gtk/UnderDialog.h"
#include "tests/support_gtk/XPlacement.h"

namespace {

class GtkDialogWindowsTest : public OpenboxFixture {
 protected:
  // The form up over Main, other than it, or nullptr.
  static TCustomForm* DialogOver(TCustomForm* Main) {
    for (Integer i = 0; i < Screen->CustomFormCount(); ++i) {
      TCustomForm* f = Screen->CustomForms(i);
      if (f != Main && f->HandleAllocated() && IsWindowVisible(f->Handle())) return f;
    }
    return nullptr;
  }
  static bool Has(const std::vector<std::string>& Names, const std::string& Name) {
    return std::find(Names.begin(), Names.end(), Name) != Names.end();
  }
};

// Names of the window types and actions as the X server holds them.
const std::string kDialog = "_NET_WM_WINDOW_TYPE_DIALOG", kNormal = "_NET_WM_WINDOW_TYPE_NORMAL",
                  kMinimize = "_NET_WM_ACTION_MINIMIZE", kMaximizeH = "_NET_WM_ACTION_MAXIMIZE_HORZ",
                  kMaximizeV = "_NET_WM_ACTION_MAXIMIZE_VERT";

TEST_F(GtkDialogWindowsTest, BoxesAndDialogFormsAreDialogsOfTheMainFormThatAMinimizingLeavesOnTheScreen) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->SetCaption(u"客戶資料");
  main->SetBounds(100, 100, 600, 400);
  showAndWait(main);

  const struct {
    const char* Name;
    std::function<void()> ShowModal;  // returns once the dialog is closed
  } cases[] = {
      {"a message box",
       [] { Application->MessageBox(u"確定由Excel檔異動資料？", u"確認", MB_YESNO | MB_ICONQUESTION); }},
      {"a dialog-bordered form",
       [] {
         TForm* f = TForm::CreateNew<TForm>(Application);
         f->SetBorderStyle(TFormBorderStyle::bsDialog);
         f->SetCaption(u"搜尋");
         f->SetBounds(0, 0, 320, 160);
         f->SetPosition(TPosition::poMainFormCenter);
         f->ShowModal();
         delete f;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Once the window manager shows the dialog: what it made of both
    // windows, then a minimizing asked of the dialog; done when the
    // dialog was minimized and both windows are on the screen again, the
    // dialog active (or after about ten seconds).
    TCustomForm* dialog = nullptr;
    gtktest::TXManaged seenDialog, seenMain;
    bool asked = false, minimized = false, onScreen = false, active = false;
    int ticks = 0;
    TUnderDialog under(main, [&] {
      if (!dialog) dialog = DialogOver(main);
      if (!dialog) return false;
      GdkWindow* g = gdkWindow(dialog);
      const bool timeUp = ++ticks > 500;
      if (!asked && !timeUp) {
        const gtktest::TXPlacement p = gtktest::PlacementOf(g);
        if (!p.Viewable || !p.Framed) return false;
        seenDialog = gtktest::ManagedOf(g);
        seenMain = gtktest::ManagedOf(gdkWindow(main));
        g_signal_connect(gtk().Widget(dialog->Handle()), "window-state-event",
                         G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* e, gpointer seen) {
                           if (e->changed_mask & e->new_window_state & GDK_WINDOW_STATE_ICONIFIED)
                             *static_cast<bool*>(seen) = true;
                           return FALSE;
                         }),
                         &minimized);
        gtktest::AskToMinimize(g);
        asked = true;
        return false;
      }
      onScreen = gtktest::PlacementOf(g).Viewable && gtktest::PlacementOf(gdkWindow(main)).Viewable;
      active =
          gtk_window_is_active(GTK_WINDOW(gtk().Widget(dialog->Handle()))) && GetActiveWindow() == dialog->Handle();
      if (!(minimized && onScreen && active) && !timeUp) return false;
      dialog->SetModalResult(mrCancel);
      return true;
    });
    c.ShowModal();
    ASSERT_TRUE(under.Done()) << "the dialog closed by itself";
    ASSERT_TRUE(asked) << "the window manager never showed the dialog";

    EXPECT_EQ(seenDialog.Types, std::vector<std::string>{kDialog});
    EXPECT_EQ(seenDialog.TransientFor, seenMain.Xid) << "not the main form's";
    EXPECT_FALSE(Has(seenDialog.Actions, kMaximizeH) || Has(seenDialog.Actions, kMaximizeV));
    EXPECT_EQ(seenMain.Types, std::vector<std::string>{kNormal});
    EXPECT_TRUE(Has(seenMain.Actions, kMinimize) && Has(seenMain.Actions, kMaximizeH)) << "the main form lost them";

    EXPECT_TRUE(minimized) << "the window manager did not minimize the dialog";
    EXPECT_TRUE(onScreen) << "the dialog and the main form stayed off the screen";
    EXPECT_TRUE(active) << "the dialog came back without the keyboard";
    EXPECT_TRUE(pumpUntil([&] { return gtktest::PlacementOf(gdkWindow(main)).Viewable; }))
        << "the main form stayed off the screen after its dialog closed";
  }
}

}  // namespace
