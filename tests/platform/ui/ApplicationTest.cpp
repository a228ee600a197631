// The application object: data modules created beside forms, components
// found by name, its hidden window, the hint window going away when told or
// on a key, and its text whole inside its frame; the error box's full
// stop.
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

// The error box ends its text with a full stop, but not after one of any
// script nor after another mark that ends a sentence; a text ending in a
// character whose code is below the full stop's (a bracket, a line break)
// gets none either.
TEST_F(ApplicationTest, AnErrorBoxAddsAFullStopOnlyToATextThatDoesNotEndASentence) {
  const struct {
    const char* Name;
    String Message, Shown;
  } cases[] = {
      {"a Latin text", u"connection shutdown", u"connection shutdown."},
      {"a number last", u"error 335544721", u"error 335544721."},
      {"a Chinese text", u"找不到客戶資料", u"找不到客戶資料."},
      {"a full stop", u"The file is locked.", u"The file is locked."},
      {"a Chinese full stop", u"連線中斷，請重新登入後再繼續。", u"連線中斷，請重新登入後再繼續。"},
      {"a Chinese exclamation mark", u"資料已被修改！", u"資料已被修改！"},
      {"a Chinese question mark", u"要覆蓋舊檔嗎？", u"要覆蓋舊檔嗎？"},
      {"a question mark", u"Overwrite the file?", u"Overwrite the file?"},
      {"an exclamation mark", u"Stop!", u"Stop!"},
      {"an ellipsis", u"請稍候…", u"請稍候…"},
      {"a closing bracket", u"cannot open (code 5)", u"cannot open (code 5)"},
      {"a line break", u"two\nlines\n", u"two\nlines\n"},
      {"nothing", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Exception e(c.Message);
    Application->ShowException(&e);
    ASSERT_FALSE(dialogLog().empty());
    EXPECT_EQ(StringToUtf8(dialogLog().back().Text), StringToUtf8(c.Shown));
  }
}

}  // namespace
