// An activated borderless popup on a real X server: the desktop gives it
// no keyboard focus (it is override-redirect), yet keys typed while it is
// active reach its focused control; and it holds the pointer, so that a
// press outside every window of the program takes its activation away.
#include <gtest/gtest.h>

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/XPointer.h"

#include <X11/keysym.h>

namespace {

class TOwnedPopup : public TForm {
 public:
  TOwnedPopup(TComponent* AOwner, Integer Dummy) : TForm(AOwner, Dummy) {}
  HWND OwnerWindow = 0;

 protected:
  void CreateParams(TCreateParams& Params) override {
    TForm::CreateParams(Params);
    Params.WndParent = OwnerWindow;
  }
};

using PopupKeysGtkTest = GtkFixture;

TEST_F(PopupKeysGtkTest, KeysReachTheActivePopupsControlAndAPressOutsideDeactivatesIt) {
  gtktest::XPointer x;
  ASSERT_TRUE(x.Open());
  TForm* owner = showPlainForm(300, 200, u"owner");
  auto* popup = TForm::CreateNew<TOwnedPopup>(owner);
  popup->OwnerWindow = owner->Handle();
  popup->SetBorderStyle(TFormBorderStyle::bsNone);
  const TPoint corner = owner->ClientToScreen({0, 0});
  popup->SetBounds(corner.X + 20, corner.Y + 40, 160, 60);
  auto* edit = new TEdit(popup);
  edit->SetParent(popup);
  edit->SetBounds(5, 5, 150, 21);
  showAndWait(popup);
  edit->SetFocus();
  ASSERT_TRUE(pumpUntil([&] { return GetActiveWindow() == popup->Handle() && edit->Focused(); }));
  x.Key(XK_q);
  x.Key(XK_7);
  EXPECT_TRUE(pumpUntil([&] { return edit->Text() == u"q7"; }));
  const Integer w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  x.MoveTo(w - 10, h - 10);
  ASSERT_TRUE(pumpUntil([&] { return Mouse->CursorPos() == TPoint{w - 10, h - 10}; }));
  x.Button(1, true);
  x.Button(1, false);
  EXPECT_TRUE(pumpUntil([&] { return GetActiveWindow() == owner->Handle(); }));
}

}  // namespace
