// A change of the theme scheme in force reaches every window as
// WM_THEMECHANGED, and graphic controls through their parent.
#include <gtest/gtest.h>

#include "platform/graphics/Themes.h"
#include "platform/ui/ExtCtrls.h"
#include "tests/support_ui/UiFixture.h"

namespace {

// Listener counts every WM_THEMECHANGED it receives in WndProc. Heard shows whether the change
// reached a graphic control through its parent.
class Listener : public TGraphicControl {
 public:
  explicit Listener(TComponent* Owner) : TGraphicControl(Owner) {}
  Integer Heard = 0;

 protected:
  void WndProc(TMessage& Message) override {
    // The message is counted and then passed on, so the base class still handles it.
    if (Message.Msg == WM_THEMECHANGED) ++Heard;
    TGraphicControl::WndProc(Message);
  }
};

class ThemeChange : public UiFixture {
 protected:
  void TearDown() override {
    SetThemeScheme(std::nullopt);
    UiFixture::TearDown();
  }
};

TEST_F(ThemeChange, EveryWindowAndGraphicControlHearsOfIt) {
  // Starting from Off makes the later switch to NormalColor a real change.
  SetThemeScheme(TThemeScheme::Off);
  TForm* f = newForm();
  auto* panel = new TPanel(f);
  panel->SetParent(f);
  auto* onForm = new Listener(f);
  onForm->SetParent(f);
  auto* onPanel = new Listener(f);
  onPanel->SetParent(panel);
  TForm* other = newForm();
  show(f);
  show(other);
  // The spies start after both forms are shown, so they record only messages from the scheme
  // changes.
  MessageSpy formSpy(f), panelSpy(panel), otherSpy(other);

  SetThemeScheme(TThemeScheme::NormalColor);
  // Only filters each spy's log down to this message. Exactly one must reach the form, the panel
  // and the second form.
  EXPECT_EQ(formSpy.Only({WM_THEMECHANGED}).size(), 1u);
  EXPECT_EQ(panelSpy.Only({WM_THEMECHANGED}).size(), 1u);
  EXPECT_EQ(otherSpy.Only({WM_THEMECHANGED}).size(), 1u);
  EXPECT_EQ(onForm->Heard, 1);
  EXPECT_EQ(onPanel->Heard, 1);

  // The same scheme again changes nothing; another one does.
  SetThemeScheme(TThemeScheme::NormalColor);
  EXPECT_EQ(onForm->Heard, 1);
  SetThemeScheme(TThemeScheme::Metallic);
  EXPECT_EQ(onForm->Heard, 2);
  EXPECT_EQ(onPanel->Heard, 2);
}

}  // namespace
