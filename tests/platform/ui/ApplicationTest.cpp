// The application object: data modules created beside forms, components
// found by name, its hidden window, the hint window going away when told or
// on a key, and its text whole inside its frame.
#include "UiTestControls.h"
#include "platform/ui/StdCtrls.h"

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

// The application's own window: made when first asked for, top-level,
// never shown, and a window that controls can live in without a form.
TEST_F(ApplicationTest, TheApplicationsWindowIsAHiddenTopLevelWindowControlsCanLiveIn) {
  const HWND app = Application->Handle();
  ASSERT_NE(app, HWND(0));
  EXPECT_TRUE(IsWindow(app));
  EXPECT_EQ(Application->Handle(), app);
  EXPECT_EQ(GetParent(app), HWND(0));
  auto* edit = new TEdit(Application);
  edit->SetParentWindow(app);
  edit->SetText(u"客戶備註");
  edit->HandleNeeded();
  ASSERT_TRUE(edit->HandleAllocated());
  EXPECT_EQ(GetParent(edit->Handle()), app);
  pump();
  EXPECT_FALSE(IsWindowVisible(app));
  EXPECT_FALSE(IsWindowVisible(edit->Handle()));
  Char text[16] = {};
  GetWindowTextW(edit->Handle(), text, 16);
  EXPECT_EQ(String(text), u"客戶備註");
  edit->Free();
  // A window taken down with the others is made again when asked for.
  DestroyWindow(app);
  const HWND again = Application->Handle();
  EXPECT_TRUE(IsWindow(again));
  EXPECT_FALSE(IsWindowVisible(again));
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

TEST_F(ApplicationTest, AHintWindowShowsTheWholeHeightOfTheTextItWasMeasuredFor) {
  THintWindow hint(nullptr);
  for (const String& text : {String(u"gjpqy"), String(u"臺灣玉山科技股份有限公司"), String(u"two\nlines")}) {
    TRect r = hint.CalcHintRect(400, text, nullptr);
    const Integer textHeight = r.Bottom - 2;
    hint.ActivateHint(TRect{100, 100, 100 + r.Right, 100 + r.Bottom}, text);
    // The text is drawn two pixels down from the client area's top.
    EXPECT_GE(hint.ClientHeight(), 2 + textHeight) << StringToUtf8(text);
  }
  hint.ReleaseHandle();
}

}  // namespace
