/*
 * Shows a form holding one probe, then checks the probe's paint colour, the form's face beside it,
 * and that a click both reaches the probe's OnClick and focuses it.
 */
#include "UiTestControls.h"

namespace {

class SmokeTest : public UiFixture {};

TEST_F(SmokeTest, FormShowsPaintsAndTakesAClick) {
  TForm* f = newForm(200, 100);
  TProbe* p = Place<TProbe>(f, 10, 10, 60, 30, "Probe");
  bool clicked = false;
  struct Catcher : TObject {
    bool* flag;
    void OnClick(TObject*) { *flag = true; }
  } catcher;
  catcher.flag = &clicked;
  p->OnClick = TNotifyEvent(&catcher, &Catcher::OnClick);
  show(f);
  EXPECT_EQ(pixel(p, 5, 5), RGB(0, 128, 255));
  EXPECT_EQ(pixel(f, 150, 80), ColorToRGB(clBtnFace));
  click(p);
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(p->Focused());
}

}  // namespace
