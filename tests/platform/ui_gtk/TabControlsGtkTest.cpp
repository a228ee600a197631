// The tab strips under the GTK back end on a real X server (Xvfb under
// ctest): a form with a page control shows exactly its headless pixels in
// both looks, tabs at the top and at the bottom; a click of the X server's
// pointer on a tab shows its sheet, and Ctrl+Tab typed on the server's
// keyboard moves on. With FERROWICK_SHOT_DIR set, the pictures are saved
// there for a person to look at.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/graphics/Themes.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdButtons.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/XPointer.h"

namespace {

class TabControlsGtkTest : public GtkFixture {
 protected:
  void TearDown() override {
    SetThemeScheme(std::nullopt);
    GtkFixture::TearDown();
  }

  // A form with a page control of three sheets, each holding a button.
  static TForm* makeForm(TTabPosition Position) {
    auto* form = TForm::CreateNew<TForm>(Application);
    form->SetCaption(u"分頁");
    form->SetColor(clBtnFace);
    form->SetBounds(120, 100, 400, 300);
    form->SetClientWidth(320);
    form->SetClientHeight(200);
    auto* pages = new TPageControl(form);
    pages->SetName(u"Pages");
    pages->SetParent(form);
    pages->SetBounds(8, 8, 304, 184);
    pages->SetTabPosition(Position);
    const char16_t* captions[] = {u"依數值(&V)", u"依範圍(&R)", u"&Options"};
    for (int i = 0; i < 3; ++i) {
      auto* sheet = new TTabSheet(form);
      sheet->SetCaption(captions[i]);
      sheet->SetPageControl(pages);
      auto* button = new TButton(form);
      button->SetParent(sheet);
      button->SetCaption(captions[i]);
      button->SetBounds(10 + 30 * i, 10 + 20 * i, 100, 26);
    }
    pages->SetActivePageIndex(0);
    return form;
  }
  static TPageControl* pagesOf(TForm* f) { return static_cast<TPageControl*>(f->FindComponent(u"Pages")); }
};

TEST_F(TabControlsGtkTest, ThePageControlShowsItsHeadlessPixelsInBothLooks) {
  const struct {
    const char* Name;
    TThemeScheme Scheme;
    TTabPosition Position;
  } looks[] = {
      {"pagecontrol-classic-top", TThemeScheme::Off, TTabPosition::tpTop},
      {"pagecontrol-classic-bottom", TThemeScheme::Off, TTabPosition::tpBottom},
      {"pagecontrol-themed-top", TThemeScheme::NormalColor, TTabPosition::tpTop},
      {"pagecontrol-themed-bottom", TThemeScheme::NormalColor, TTabPosition::tpBottom},
  };
  for (const auto& l : looks) {
    SCOPED_TRACE(l.Name);
    SetThemeScheme(l.Scheme);
    const TTabPosition position = l.Position;
    const TScreenComparison shot = compareWithHeadless([position] { return makeForm(position); }, l.Name);
    ASSERT_GT(shot.Width, 0);
    EXPECT_EQ(shot.SurfaceDiffers, 0) << "the strip's surface under GTK differs from the headless one";
    EXPECT_EQ(shot.ServerDiffers, 0) << "pixels on the screen differ from the headless picture";
    EXPECT_GT(shot.Dark, 100) << "the tabs carry their captions";
  }
}

TEST_F(TabControlsGtkTest, AClickOnATabWithTheServersPointerShowsItsSheet) {
  gtktest::XPointer x;
  ASSERT_TRUE(x.Open());
  for (TTabPosition position : {TTabPosition::tpTop, TTabPosition::tpBottom}) {
    SCOPED_TRACE(position == TTabPosition::tpTop ? "top" : "bottom");
    TForm* form = makeForm(position);
    TPageControl* pages = pagesOf(form);
    showAndWait(form);
    const TRect tab = pages->TabRect(1);
    const TPoint at = pages->ClientToScreen({(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2});
    x.MoveTo(at.X, at.Y);
    x.Click();
    EXPECT_TRUE(pumpUntil([&] { return pages->ActivePageIndex() == 1; }));
    EXPECT_TRUE(pages->Pages(1)->Showing());
    EXPECT_FALSE(pages->Pages(0)->Showing());
    // Ctrl+Tab on the server's keyboard: the strip has the focus now.
    x.Key(XK_Tab, true);
    EXPECT_TRUE(pumpUntil([&] { return pages->ActivePageIndex() == 2; }));
    saveShot(form, position == TTabPosition::tpTop ? "pagecontrol-clicked-top" : "pagecontrol-clicked-bottom");
    delete form;
  }
}

}  // namespace
