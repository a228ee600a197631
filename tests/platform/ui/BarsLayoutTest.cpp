// A layout places a tool bar with its buttons, a paint box and a status bar
// with their properties and events; the form then works as a user meets it
// (accelerators, a check button, the paint box's handler) and looks as it
// should. With FERROWICK_SHOT_DIR set, its picture is saved there.
#include <cstdlib>

#include "BarsSample.h"
#include "UiTestControls.h"

namespace {

class BarsLayoutTest : public UiFixture {};

TEST_F(BarsLayoutTest, ALayoutPlacesTheBarsAndThePaintBoxWithTheirProperties) {
  TBarsForm* f = MakeBarsForm();
  ASSERT_NE(f->ToolBar1, nullptr);
  TToolBar* bar = f->ToolBar1;
  EXPECT_EQ(bar->Align(), TAlign::alTop);
  EXPECT_EQ(bar->DrawingStyle(), TTBDrawingStyle::dsGradient);
  EXPECT_TRUE(bar->List());
  EXPECT_TRUE(bar->ShowCaptions());
  EXPECT_TRUE(bar->AllowTextButtons());
  EXPECT_TRUE(bar->Flat());
  EXPECT_EQ(bar->Images(), f->ImageList1) << "a reference to a component further down";
  ASSERT_EQ(bar->ButtonCount(), 5);
  const TToolButton* order[] = {f->PrintButton, f->Separator1, f->BoldButton, f->SpellButton, f->CloseButton};
  for (Integer i = 0; i < 5; ++i) EXPECT_EQ(bar->RowControls(i), order[i]) << i;
  EXPECT_EQ(f->PrintButton->Hint(), u"Print|Prints the text");
  EXPECT_EQ(f->PrintButton->ImageIndex(), 1);
  EXPECT_EQ(f->Separator1->Style(), TToolButtonStyle::tbsDivider);
  EXPECT_EQ(f->Separator1->Width(), 12) << "the layout's width, kept";
  EXPECT_TRUE(f->BoldButton->Down());
  EXPECT_EQ(f->BoldButton->Style(), TToolButtonStyle::tbsCheck);
  EXPECT_FALSE(f->SpellButton->Enabled());
  EXPECT_EQ(f->CloseButton->Style(), TToolButtonStyle::tbsTextButton);
  // The row: the three image buttons alike, the divider, the text button after.
  const TSize size = bar->ButtonSize();
  EXPECT_EQ(f->PrintButton->BoundsRect(), (TRect{0, 0, size.cx, size.cy}));
  EXPECT_EQ(f->Separator1->Left(), size.cx);
  EXPECT_EQ(f->BoldButton->BoundsRect(), (TRect{size.cx + 12, 0, 2 * size.cx + 12, size.cy}));
  EXPECT_EQ(f->CloseButton->Left(), 3 * size.cx + 12);
  EXPECT_LT(f->CloseButton->Width(), size.cx) << "a text button without an image is narrower";

  TStatusBar* status = f->StatusBar1;
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->Align(), TAlign::alBottom);
  EXPECT_EQ(status->BoundsRect(), (TRect{0, 181, 360, 200}));
  ASSERT_EQ(status->Panels()->Count(), 4);
  const struct {
    const char16_t* Text;
    Integer Width;
    TStatusPanelBevel Bevel;
    TAlignment Alignment;
  } panels[] = {
      {u"就緒 Ready", 220, TStatusPanelBevel::pbLowered, TAlignment::taLeftJustify},
      {u"CAP", 44, TStatusPanelBevel::pbLowered, TAlignment::taCenter},
      {u"NUM", 44, TStatusPanelBevel::pbRaised, TAlignment::taLeftJustify},
      {u"", 18, TStatusPanelBevel::pbNone, TAlignment::taLeftJustify},
  };
  for (Integer i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    TStatusPanel* p = status->Panels()->Items(i);
    EXPECT_EQ(p->Text(), panels[i].Text);
    EXPECT_EQ(p->Width(), panels[i].Width);
    EXPECT_EQ(p->Bevel(), panels[i].Bevel);
    EXPECT_EQ(p->Alignment(), panels[i].Alignment);
  }

  ASSERT_NE(f->PaintBox1, nullptr);
  EXPECT_EQ(f->PaintBox1->BoundsRect(), (TRect{16, 36, 216, 172}));
  EXPECT_EQ(f->PaintBox1->Color(), clCream);
  EXPECT_TRUE(static_cast<bool>(f->PaintBox1->OnPaint));
}

TEST_F(BarsLayoutTest, TheLoadedFormWorksAndLooksAsAUserMeetsIt) {
  TBarsForm* f = MakeBarsForm();
  show(f);
  EXPECT_GE(f->Paints, 1);
  // The paint box's handler drew on the cream ground; the page is white.
  EXPECT_EQ(pixel(f->PaintBox1, 3, 3), ColorToRGB(clCream));
  EXPECT_EQ(pixel(f->PaintBox1, 10, 8), RGB(0, 0, 0));
  EXPECT_EQ(pixel(f->PaintBox1, 15, 12), RGB(255, 255, 255));
  // Accelerators of the captions; the disabled one does nothing.
  key('P', {ssAlt});
  key('S', {ssAlt});
  key('B', {ssAlt});
  key('C', {ssAlt});
  EXPECT_EQ(f->Clicked, (std::vector<String>{u"PrintButton", u"BoldButton", u"CloseButton"}));
  EXPECT_FALSE(f->BoldButton->Down()) << "the check button came up";
  click(f->BoldButton);
  EXPECT_TRUE(f->BoldButton->Down());
  // The status bar's texts and the gradient are drawn.
  Integer dark = 0;
  for (Integer y = 4; y < 17; ++y)
    for (Integer x = 3; x < 200; ++x) dark += GetRValue(pixel(f->StatusBar1, x, y)) < 80;
  EXPECT_GT(dark, 20);
  EXPECT_NE(pixel(f->ToolBar1, 340, 1), pixel(f->ToolBar1, 340, 24));
  if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
    EXPECT_TRUE(screenshot(f, Utf8ToString(std::string(dir) + "/bars-headless.png")));
  }
}

}  // namespace
