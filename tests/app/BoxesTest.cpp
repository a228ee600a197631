// The boxes over the main window under the program's Traditional Chinese,
// headless: a modal box belongs to the main window under it (the back end
// is told, so that a window manager keeps it above), speaks Chinese, and
// leaves the window as it was. For a person to look at, the box over the
// window as one picture (message-box-headless.png in the build folder).
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "platform/core/PlatformTexts.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/headless/Headless.h"
#include "platform/ui/winsys/Backend.h"

namespace {

using morvektest::MainWindowFixture;

// The program's language, put back to English whatever happens.
struct TLanguage {
  explicit TLanguage(TPlatformLanguage L) { SelectPlatformLanguage(L); }
  ~TLanguage() { SelectPlatformLanguage(TPlatformLanguage::English); }
};

// The screen as the headless back end holds it where Under lies: Under's
// surface with Over's drawn on it at its place.
TSurface Composed(ui::THeadlessBackend& Back, HWND Under, HWND Over) {
  const TRect u = Back.WindowInfo(Under)->Params.Bounds, o = Back.WindowInfo(Over)->Params.Bounds;
  TSurface below = ui::WindowSurface(Under), above = ui::WindowSurface(Over);
  TSurface s = TSurface::Create(u.Width(), u.Height());
  for (Integer y = 0; y < s.Height(); ++y)
    for (Integer x = 0; x < s.Width(); ++x) {
      const Integer ox = u.Left + x - o.Left, oy = u.Top + y - o.Top;
      const bool onTop = ox >= 0 && oy >= 0 && ox < above.Width() && oy < above.Height();
      s.SetPixelRGB(x, y, onTop ? above.PixelRGB(ox, oy) : below.PixelRGB(x, y));
    }
  return s;
}

class BoxesTest : public MainWindowFixture {};

TEST_F(BoxesTest, TheImportsQuestionSpeaksChineseAndBelongsToTheMainWindowOverIt) {
  TLanguage chinese(TPlatformLanguage::TraditionalChinese);
  TFormFerrowick* f = ShowWindow(SampleDatabase());
  // The box the import asks with, shown as MessageDlg shows it.
  TForm* box = CreateMessageDialog(u"確定由Excel檔異動資料. ?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo});
  box->SetPosition(TPosition::poScreenCenter);
  HWND owner = 0, told = 0;
  String caption, yes, no;
  bool mainDisabled = false;
  whenModal(box, {[&] {
              owner = GetWindow(box->Handle(), GW_OWNER);
              told = headless().WindowInfo(box->Handle())->Params.Owner;
              mainDisabled = !IsWindowEnabled(f->Handle());
              caption = box->Caption();
              yes = static_cast<TControl*>(box->FindComponent(u"Yes"))->Caption();
              no = static_cast<TControl*>(box->FindComponent(u"No"))->Caption();
              UpdateWindow(box->Handle());
              UpdateWindow(f->Handle());
              EXPECT_TRUE(Composed(headless(), f->Handle(), box->Handle())
                              .SaveToPng(u"" FERROWICK_SHOT_DIR "/message-box-headless.png"));
              key(VK_RETURN);
            }});
  EXPECT_EQ(box->ShowModal(), mrYes);
  EXPECT_EQ(owner, f->Handle());
  EXPECT_EQ(told, f->Handle()) << "the back end was not told whose box it is";
  EXPECT_TRUE(mainDisabled);
  EXPECT_EQ(caption, u"確認");
  EXPECT_EQ(yes, u"是(&Y)");
  EXPECT_EQ(no, u"否(&N)");
  EXPECT_EQ(GetWindow(box->Handle(), GW_OWNER), 0u);
  EXPECT_TRUE(IsWindowEnabled(f->Handle()));
  box->Free();
}

}  // namespace
