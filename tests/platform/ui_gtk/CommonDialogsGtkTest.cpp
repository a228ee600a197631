// The find, replace and font dialogs as real windows on the X server, and
// Num Lock read from the server's lock state.
#include <cstdlib>

#include "ServerLocks.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/TimedSteps.h"

namespace {

// Counts each OnFind call and keeps the dialog's find text as of the latest one; Find casts its
// sender to TFindDialog, so it belongs only on a find dialog's OnFind.
struct TFound : TObject {
  String text;
  int finds = 0;
  void Find(TObject* d) {
    ++finds;
    text = static_cast<TFindDialog*>(d)->FindText();
  }
};

class CommonDialogsGtkTest : public GtkFixture {
 protected:
  // True only for a non-null form with a handle whose GDK window is viewable and has no draw still
  // pending; a form without a handle gives false before its GDK window is asked for.
  bool drawn(TCustomForm* f) {
    return f && f->HandleAllocated() && gdkWindow(f) && gdk_window_is_viewable(gdkWindow(f)) &&
           !gtk().DrawPending(f->Handle());
  }
};

TEST_F(CommonDialogsGtkTest, FindAndReplaceDialogsAreWindowsAboveTheirOwnerTakingKeys) {
  TForm* owner = showPlainForm(480, 320, u"客戶資料");
  TFound found;
  auto* find = new TFindDialog(owner);
  find->OnFind = TNotifyEvent(&found, &TFound::Find);
  ASSERT_TRUE(find->Execute());
  TForm* dialog = find->Form();
  ASSERT_TRUE(pumpUntil([&] { return drawn(dialog); }));
  EXPECT_EQ(GetWindow(dialog->Handle(), GW_OWNER), owner->Handle());
  // Each key goes down and then up; Return runs the find once with the typed text, so exactly one
  // call with "abc" is expected.
  for (guint k : {GDK_KEY_a, GDK_KEY_b, GDK_KEY_c, GDK_KEY_Return}) {
    putKey(dialog, k, true);
    putKey(dialog, k, false);
  }
  ASSERT_TRUE(pumpUntil([&] { return found.finds == 1; }));
  EXPECT_EQ(found.text, u"abc");
  saveShot(dialog, "find-dialog-gtk");
  // Escape closes the dialog, after which Form() gives nullptr.
  putKey(dialog, GDK_KEY_Escape, true);
  putKey(dialog, GDK_KEY_Escape, false);
  EXPECT_TRUE(pumpUntil([&] { return find->Form() == nullptr; }));

  auto* replace = new TReplaceDialog(owner);
  replace->SetFindText(u"舊客戶");
  replace->SetReplaceText(u"新客戶");
  ASSERT_TRUE(replace->Execute());
  ASSERT_TRUE(pumpUntil([&] { return drawn(replace->Form()); }));
  saveShot(replace->Form(), "replace-dialog-gtk");
  replace->CloseDialog();
}

TEST_F(CommonDialogsGtkTest, FontDialogIsAModalWindowOnTheServer) {
  showPlainForm(480, 320, u"客戶資料");
  TFontDialog dialog(nullptr);
  dialog.Font()->SetName(u"新細明體");
  dialog.Font()->SetSize(14);
  TCustomForm* shown = nullptr;
  // Execute runs a modal loop and returns only once the dialog closes, so the checks are steps
  // timed to run inside that loop; they must be set up and started before Execute.
  gtktest::TTimedSteps steps;
  steps.Until([&] {
    shown = Screen->ActiveCustomForm();
    return shown && shown->ClassName() == u"TFontForm" && drawn(shown);
  });
  steps.Then([&] { saveShot(shown, "font-dialog-gtk"); });
  steps.Finally([&] {
    if (shown) shown->SetModalResult(mrCancel);
  });
  steps.Start();
  // The Finally step cancels, so Execute gives false and the font set before it stays.
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(steps.Done()) << "the dialog was mapped and drawn in time";
  EXPECT_EQ(dialog.Font()->Name(), u"新細明體");
}

TEST_F(CommonDialogsGtkTest, NumLockFollowsTheServersLockState) {
  TForm* f = showPlainForm(200, 120, u"Num Lock");
  // On and off alternate, so each pass changes the server's state.
  for (bool on : {true, false, true, false}) {
    SCOPED_TRACE(on);
    gtktest::SetServerNumLock(on);
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    ASSERT_TRUE(pumpUntil([&] { return gdk_keymap_get_num_lock_state(keymap) == on; })) << "the server told GDK";
    // The state comes with the next key event the program gets.
    putKey(f, GDK_KEY_Shift_L, true);
    putKey(f, GDK_KEY_Shift_L, false);
    // Bit 0 of GetKeyState is the toggle state, set while Num Lock is on.
    EXPECT_TRUE(pumpUntil([&] { return ((GetKeyState(VK_NUMLOCK) & 1) != 0) == on; }));
  }
}

}  // namespace
