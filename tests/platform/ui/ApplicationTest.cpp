// The application object: data modules created beside forms, components
// found by name, and the hint window going away when told or on a key.
#include "UiTestControls.h"

namespace {

class ApplicationTest : public UiFixture {};

TEST_F(ApplicationTest, DataModulesNeverBecomeTheMainFormAndAreFoundByName) {
  TDataModule* dm = nullptr;
  TForm* mainForm = nullptr;
  Application->CreateForm(dm);
  EXPECT_EQ(Application->MainForm(), nullptr);
  Application->CreateForm(mainForm);
  EXPECT_EQ(Application->MainForm(), mainForm);
  dm->SetName(u"CustomerData");
  EXPECT_EQ(Application->FindComponent(u"customerdata"), dm);
}

TEST_F(ApplicationTest, HintGoesAwayOnCancelHintAndOnAKey) {
  TForm* f = newForm();
  TProbe* p = Place<TProbe>(f, 10, 10, 50, 20);
  p->SetHint(u"Short|Long");
  p->SetShowHint(true);
  show(f);
  p->SetFocus();
  mouseMove(p, {5, 5});
  mouseMove(p, {6, 6});
  advance(Application->HintPause() + 10);
  ASSERT_NE(Application->HintWindow(), nullptr);
  HWND hw = Application->HintWindow()->Handle();
  EXPECT_TRUE(IsWindowVisible(hw));
  Application->CancelHint();
  EXPECT_FALSE(IsWindowVisible(hw));
  mouseMove(p, {7, 7});
  advance(Application->HintPause() + 10);
  EXPECT_TRUE(IsWindowVisible(hw));
  key(VK_DOWN);
  EXPECT_FALSE(IsWindowVisible(hw));
}

}  // namespace
