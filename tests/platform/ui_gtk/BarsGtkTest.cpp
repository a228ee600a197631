// The tool bar, the paint box and the status bar under the GTK back end on
// a real X server (Xvfb under ctest): a form from its layout shows exactly
// its headless pixels in both looks, a click of the server's pointer on a
// tool button and Alt+C typed on its keyboard fire the buttons, and a drag
// from the status bar's grip sizes the form. With
// FERROWICK_SHOT_DIR set, the pictures are saved there for a person to
// look at.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/graphics/Themes.h"
#include "tests/platform/ui/BarsSample.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_gtk/XPointer.h"

namespace {

class BarsGtkTest : public GtkFixture {
 protected:
  void TearDown() override {
    SetThemeScheme(std::nullopt);
    GtkFixture::TearDown();
  }
};

TEST_F(BarsGtkTest, TheBarsAndThePaintBoxShowTheirHeadlessPixelsInBothLooks) {
  const struct {
    const char* Name;
    TThemeScheme Scheme;
  } looks[] = {
      {"bars-classic", TThemeScheme::Off},
      {"bars-themed", TThemeScheme::NormalColor},
  };
  for (const auto& l : looks) {
    SCOPED_TRACE(l.Name);
    SetThemeScheme(l.Scheme);
    const TScreenComparison shot = compareWithHeadless([] { return MakeBarsForm(); }, l.Name);
    ASSERT_GT(shot.Width, 0);
    EXPECT_EQ(shot.SurfaceDiffers, 0) << "the form's surface under GTK differs from the headless one";
    EXPECT_EQ(shot.ServerDiffers, 0) << "pixels on the screen differ from the headless picture";
    EXPECT_GT(shot.Dark, 300) << "captions, the page's frame and the panels' texts";
  }
}

TEST_F(BarsGtkTest, TheServersPointerAndKeyboardFireTheToolButtons) {
  gtktest::XPointer x;
  ASSERT_TRUE(x.Open());
  TBarsForm* f = MakeBarsForm();
  showAndWait(f);
  const TPoint print = f->PrintButton->ClientToScreen({f->PrintButton->Width() / 2, f->PrintButton->Height() / 2});
  x.MoveTo(print.X, print.Y);
  EXPECT_TRUE(pumpUntil([&] { return f->PrintButton->Hot(); }));
  x.Click();
  EXPECT_TRUE(pumpUntil([&] { return f->Clicked.size() == 1; }));
  x.KeyDown(XK_Alt_L);
  x.Key(XK_c);
  x.KeyUp(XK_Alt_L);
  EXPECT_TRUE(pumpUntil([&] { return f->Clicked.size() == 2; }));
  EXPECT_EQ(f->Clicked, (std::vector<String>{u"PrintButton", u"CloseButton"}));
  saveShot(f, "bars-clicked");
}

TEST_F(BarsGtkTest, ADragOfTheServersPointerFromTheGripSizesTheForm) {
  gtktest::XPointer x;
  ASSERT_TRUE(x.Open());
  TBarsForm* f = MakeBarsForm();
  showAndWait(f);
  TStatusBar* s = f->StatusBar1;
  ASSERT_GT(s->SizeGripRect().Width(), 0);
  const Integer width = f->ClientWidth(), height = f->ClientHeight();
  const TPoint grip = s->ClientToScreen({s->Width() - 4, s->Height() - 4});
  // The whole drag is on the server's queue before the press is handled:
  // the form's sizing loop takes the rest of it, as it would a hand's.
  x.MoveTo(grip.X, grip.Y);
  x.Button(1, true);
  for (int step = 1; step <= 4; ++step) x.MoveTo(grip.X + 20 * step, grip.Y + 10 * step);
  x.Button(1, false);
  EXPECT_TRUE(pumpUntil([&] { return f->ClientWidth() == width + 80 && f->ClientHeight() == height + 40; }));
  EXPECT_EQ(s->Top(), f->ClientHeight() - s->Height());
  EXPECT_EQ(s->Width(), f->ClientWidth());
}

}  // namespace
