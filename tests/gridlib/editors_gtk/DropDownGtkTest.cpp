// A drop-down on a real X server, every press and key made by the server's
// test extension as a user's hand: where its window opens, the keys and an
// input method's commit reaching the edit, what closes it, and the size its
// grip gives.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EditorsGtkFixture.h"
#include "TestPickers.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/ServerPicture.h"
#include "tests/support_gtk/XPointer.h"

#include <X11/keysym.h>

namespace {

class DropDownGtkTest : public EditorsGtkFixture {
 protected:
  // A shown form at (120, Top) holding a picker at (20, 20).
  TEditPicker* make(Integer Top = 100) {
    form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, Top, 420, 300);
    auto* p = new TEditPicker(form);
    p->SetParent(form);
    p->SetBounds(20, 20, 200, 21);
    showAndWait(form);
    return p;
  }
  // The drop button: pressed more than 250 ms after the last closing on
  // deactivation, which the button does not reopen.
  void clickButton(TEditPicker* p) {
    pumpWithin([] { return false; }, 300);
    TDropDownEditButton* b = p->DropDownButton();
    clickAt(b->ClientToScreen(TPoint{b->Width() / 2, b->Height() / 2}));
  }
  // The window mapped by the server at that screen point.
  bool mappedAt(TEditPicker* p, TPoint at) {
    return pumpUntil([&] {
      GdkWindow* w = gdkWindow(p->DropDownForm());
      if (!w || !gdk_window_is_visible(w)) return false;
      gint gx = 0, gy = 0;
      gdk_window_get_origin(w, &gx, &gy);
      return gx == at.X && gy == at.Y;
    });
  }
  bool closed(TEditPicker* p) {
    return pumpUntil([&] {
      GdkWindow* w = p->DropDownForm()->HandleAllocated() ? gdkWindow(p->DropDownForm()) : nullptr;
      return !p->DroppedDown() && (!w || !gdk_window_is_visible(w));
    });
  }
};

TEST_F(DropDownGtkTest, TheWindowOpensBelowTheEditAndAboveItNearTheBottomOfTheScreen) {
  TEditPicker* p = make();
  const TPoint edit = form->ClientToScreen(TPoint{p->Left(), p->Top()});
  clickButton(p);
  ASSERT_TRUE(mappedAt(p, TPoint{edit.X, edit.Y + p->Height() - 1})) << "below the edit";
  EXPECT_TRUE(p->DroppedDown());
  // The owner keeps its active caption; the window holds the activation.
  EXPECT_EQ(GetActiveWindow(), p->DropDownForm()->Handle());
  WINDOWINFO wi;
  GetWindowInfo(form->Handle(), &wi);
  EXPECT_EQ(wi.dwWindowStatus, WS_ACTIVECAPTION);
  if (const char* dir = std::getenv("FERROWICK_SHOT_DIR"))
    gtktest::WriteServerPicture(form, Utf8ToString(std::string(dir) + "/dropdown-open-gtk.png"));
  x.Key(XK_Escape);
  ASSERT_TRUE(closed(p));
  form->Free();
  // Near the bottom of the screen: above the edit.
  const Integer screen = GetSystemMetrics(SM_CYSCREEN);
  TEditPicker* q = make(screen - 150);
  const TPoint at = form->ClientToScreen(TPoint{q->Left(), q->Top()});
  ASSERT_GE(at.Y + 2 + 22 + 22 + 80, screen);
  clickButton(q);
  EXPECT_TRUE(mappedAt(q, TPoint{at.X, at.Y - q->DropDownForm()->Height()})) << "above the edit";
}

TEST_F(DropDownGtkTest, KeysAndAnInputMethodsCommitReachTheEditAndEscapeRestoresTheText) {
  TEditPicker* p = make();
  p->SetText(u"old");
  clickButton(p);
  ASSERT_TRUE(pumpUntil([&] { return p->DroppedDown(); }));
  x.Key(XK_End);
  x.Key(XK_a);
  x.Key(XK_b);
  ASSERT_TRUE(pumpUntil([&] { return p->Text() == u"oldab"; })) << StringToUtf8(p->Text());
  GtkIMContext* im = gtk().ImContext(form->Handle());
  ASSERT_NE(im, nullptr);
  g_signal_emit_by_name(im, "preedit-start");
  g_signal_emit_by_name(im, "commit", "臺灣\xF0\xA0\x80\x80");
  g_signal_emit_by_name(im, "preedit-end");
  ASSERT_TRUE(pumpUntil([&] { return p->Text() == u"oldab臺灣\U00020000"; })) << StringToUtf8(p->Text());
  EXPECT_TRUE(p->DroppedDown());
  x.Key(XK_Escape);
  ASSERT_TRUE(closed(p));
  EXPECT_EQ(p->Text(), u"old");
  // Enter keeps what was typed.
  clickButton(p);
  ASSERT_TRUE(pumpUntil([&] { return p->DroppedDown(); }));
  x.Key(XK_End);
  x.Key(XK_z);
  ASSERT_TRUE(pumpUntil([&] { return p->Text() == u"oldz"; }));
  x.Key(XK_Return);
  ASSERT_TRUE(closed(p));
  EXPECT_EQ(p->Text(), u"oldz");
}

TEST_F(DropDownGtkTest, AClickOnTheOwnerFormOrOutsideEveryWindowClosesIt) {
  TEditPicker* p = make();
  p->SetText(u"keep");
  clickButton(p);
  ASSERT_TRUE(pumpUntil([&] { return p->DroppedDown(); }));
  x.Key(XK_End);
  x.Key(XK_x);
  ASSERT_TRUE(pumpUntil([&] { return p->Text() == u"keepx"; }));
  clickAt(form->ClientToScreen(TPoint{380, 250}));
  ASSERT_TRUE(closed(p));
  EXPECT_EQ(p->Text(), u"keep") << "cancelled on deactivation";
  // Outside every window of the program: the window holds the pointer.
  clickButton(p);
  ASSERT_TRUE(pumpUntil([&] { return p->DroppedDown(); }));
  const Integer w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  clickAt(TPoint{w - 20, h - 20});
  ASSERT_TRUE(closed(p));
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  // The drop button of an open window closes it without reopening.
  clickButton(p);
  ASSERT_TRUE(pumpUntil([&] { return p->DroppedDown(); }));
  TDropDownEditButton* b = p->DropDownButton();
  clickAt(b->ClientToScreen(TPoint{b->Width() / 2, b->Height() / 2}));
  ASSERT_TRUE(closed(p));
  EXPECT_FALSE(pumpWithin([&] { return p->DroppedDown(); }, 500));
}

TEST_F(DropDownGtkTest, DraggingTheGripEnlargesTheWindowAndTheNextOpeningKeepsTheSize) {
  TEditPicker* p = make();
  clickButton(p);
  TDropDownForm* f = p->DropDownForm();
  ASSERT_TRUE(pumpUntil([&] { return p->DroppedDown() && f->Footer(); }));
  const Integer w0 = f->Width(), h0 = f->Height();
  TVynFooter* footer = f->Footer();
  const TPoint grip = footer->ClientToScreen(TPoint{footer->Width() - 4, footer->Height() - 4});
  x.MoveTo(grip.X, grip.Y);
  ASSERT_TRUE(pumpUntil([&] { return Mouse->CursorPos() == grip; }));
  EXPECT_TRUE(pumpUntil([&] { return Screen->Cursor() == crSizeNWSE; })) << "the sizing cursor over the grip";
  // A quick hand: press, drag and release reach the server before the
  // window's sizing loop, which then takes them in order.
  x.Button(1, true);
  for (int step = 1; step <= 4; ++step) x.MoveTo(grip.X + 15 * step, grip.Y + 10 * step);
  x.Button(1, false);
  ASSERT_TRUE(pumpUntil([&] { return f->Width() == w0 + 60 && GetCapture() == 0; })) << f->Width();
  EXPECT_EQ(f->Width(), w0 + 60);
  EXPECT_EQ(f->Height(), h0 + 40);
  GdkWindow* gw = gdkWindow(f);
  EXPECT_TRUE(pumpUntil([&] { return gdk_window_get_width(gw) == w0 + 60; }));
  x.Key(XK_Return);
  ASSERT_TRUE(closed(p));
  clickButton(p);
  ASSERT_TRUE(pumpUntil([&] { return p->DroppedDown(); }));
  EXPECT_EQ(f->Width(), w0 + 60);
  EXPECT_EQ(f->Height(), h0 + 40);
  EXPECT_TRUE(pumpUntil([&] { return gdk_window_get_height(gdkWindow(f)) == h0 + 40; }));
  // The window still holds the pointer after the sizing loop: a press
  // outside closes it.
  clickAt(TPoint{GetSystemMetrics(SM_CXSCREEN) - 20, GetSystemMetrics(SM_CYSCREEN) - 20});
  EXPECT_TRUE(closed(p));
}

}  // namespace
