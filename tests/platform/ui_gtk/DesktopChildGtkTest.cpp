// A child control of an edit whose window was taken out to the desktop (a
// drop-down list) on a real X server: an override-redirect popup that is
// never activated when clicked through the X server, and is gone with the
// edit's window.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "tests/platform/ui/DesktopDropList.h"
#include "platform/ui/gtk/GtkPrivate.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/XPointer.h"

namespace {

using DesktopChildGtkTest = GtkFixture;

TEST_F(DesktopChildGtkTest, AListTakenOutOfItsEditIsAnOverrideRedirectPopupClickedWithoutBeingActivated) {
  gtktest::XPointer x;
  ASSERT_TRUE(x.Open());
  TForm* form = showPlainForm(300, 200, u"desktop child");
  auto* edit = new TEdit(form);
  edit->SetBounds(20, 20, 150, 22);
  edit->SetParent(form);
  edit->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return edit->Focused() && GetActiveWindow() == form->Handle(); }));
  auto* list = new TDropList(form);
  list->SetVisible(false);
  list->SetParent(edit);
  for (auto* s : {u"one", u"two", u"three"}) list->Items()->Add(s);
  const TPoint below = edit->ClientToScreen({0, edit->Height()});
  SetWindowPos(list->Handle(), HWND_TOPMOST, below.X, below.Y, 150, 80, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  list->SetVisible(true);
  GtkWidget* w = gtk().Widget(list->Handle());
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return gtk_widget_get_mapped(w); }));
  EXPECT_EQ(gtk_window_get_window_type(GTK_WINDOW(w)), GTK_WINDOW_POPUP) << "override-redirect";
  EXPECT_FALSE(gtk_window_get_accept_focus(GTK_WINDOW(w)));
  EXPECT_EQ(list->Parent(), edit);

  const TRect r = list->ItemRect(1);
  const TPoint item = list->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  x.MoveTo(item.X, item.Y);
  ASSERT_TRUE(pumpUntil([&] { return Mouse->CursorPos() == item; }));
  x.Click();
  EXPECT_TRUE(pumpUntil([&] { return list->ItemIndex() == 1; }));
  EXPECT_EQ(GetActiveWindow(), form->Handle());

  HWND h = list->Handle();
  DestroyWindow(edit->Handle());
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(gtk().Widget(h), nullptr) << "no X window left behind";
}

}  // namespace
