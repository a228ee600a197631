// The calculator picker on a real X server: opened by a real click on the
// drop button, its buttons clicked with the real pointer, and the hot
// button's halo as the server shows it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EditorsGtkFixture.h"
#include "gridlib/editors/VynCalculatorDropdown.h"
#include "tests/support_gtk/ServerPicture.h"

namespace {

class CalculatorGtkTest : public EditorsGtkFixture {
 protected:
  TPoint centreOnScreen(TCustomButtonPanel* p, const char16_t* Caption) {
    for (Integer i = 0; i < p->Buttons()->Count(); ++i) {
      if (p->Buttons()->Items(i)->Caption() != Caption) continue;
      const TRect r = p->GetButtonRect(i);
      return p->ClientToScreen(TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    ADD_FAILURE() << "no button";
    return TPoint{};
  }
};

TEST_F(CalculatorGtkTest, RealClicksCalculateAndTheHotButtonGlowsOnTheScreen) {
  form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(120, 100, 420, 320);
  auto* c = new TVynCalculatorDropdown(form);
  c->SetParent(form);
  c->SetBounds(20, 20, 200, 21);
  showAndWait(form);
  TDropDownEditButton* b = nullptr;
  for (Integer i = 0; i < c->ControlCount(); ++i)
    if (auto* e = DynCast<TDropDownEditButton>(c->Controls(i))) b = e;
  ASSERT_NE(b, nullptr);
  clickAt(b->ClientToScreen(TPoint{b->Width() / 2, b->Height() / 2}));
  ASSERT_TRUE(pumpUntil([&] { return c->DroppedDown(); }));
  TCustomButtonPanel* p = c->ButtonPanel();
  ASSERT_NE(p, nullptr);
  for (const char16_t* caption : {u"1", u"2", u"+", u"3", u"="}) clickAt(centreOnScreen(p, caption));
  EXPECT_EQ(StringToUtf8(c->GetText()), "15.00");
  EXPECT_TRUE(c->DroppedDown());
  // The pointer over 7: the gap left of it takes the glow on the screen.
  Integer seven = -1;
  for (Integer i = 0; i < p->Buttons()->Count(); ++i)
    if (p->Buttons()->Items(i)->Caption() == u"7") seven = i;
  const TRect r = p->GetButtonRect(seven);
  const TPoint gap{r.Left - 2, (r.Top + r.Bottom) / 2};
  x.MoveTo(centreOnScreen(p, u"7").X, centreOnScreen(p, u"7").Y);
  ASSERT_TRUE(pumpWithin([&] { return p->ButtonHot() == seven; }, 5000));
  EXPECT_TRUE(pumpWithin([&] { return serverPixel(p, gap) != 0xFFFFFF; }, 5000)) << "the halo on the screen";
  if (const char* dir = std::getenv("FERROWICK_SHOT_DIR"))
    gtktest::WriteServerPicture(c->DropDownForm(), Utf8ToString(std::string(dir) + "/calculator-open-gtk.png"));
  x.Key(0xff1b);  // Escape
  EXPECT_TRUE(pumpUntil([&] { return !c->DroppedDown(); }));
  EXPECT_EQ(StringToUtf8(c->GetText()), "0.00");
}

}  // namespace
