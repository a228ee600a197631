/*
 * Tests the ExtCtrls controls on a green form: panel and bevel edges, shape outlines, image
 * placement, radio groups and the embossed caption of a disabled panel. Most checks compare single
 * pixels with the system button colours held in the fixture. Because the form is green, any pixel
 * a control leaves unpainted shows green in the tables. Each test builds its controls with add,
 * which puts them on the form unless a parent is given. The radio-group tests drive focus, keys
 * and the mouse and count OnClick and OnExit calls.
 */
#include <gtest/gtest.h>

#include "platform/ui/EmbossedText.h"
#include "platform/ui/ExtCtrls.h"
#include "tests/platform/ui_buttons/ButtonsFixture.h"

namespace {

class ExtCtrlsTest : public ButtonsFixture {
 protected:
  // The system colours are read when the fixture is made, so the expected pixels follow the
  // current colour scheme.
  const COLORREF face = GetSysColor(COLOR_BTNFACE), hi = GetSysColor(COLOR_BTNHIGHLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF green = RGB(0, 128, 0);
  TForm* form = nullptr;
  void SetUp() override {
    ButtonsFixture::SetUp();
    form = newForm(300, 200);
    // Green sets the form apart from the button face, so gaps a control does not paint show up as
    // green.
    form->SetColor(static_cast<TColor>(green));
  }
  template <class T>
  T* add(TRect r, TWinControl* parent = nullptr) {
    return put<T>(parent ? parent : form, r);
  }
  struct Px {
    Integer x, y;
    COLORREF want;
  };
  void expectPixels(TControl* c, std::initializer_list<Px> pixels) {
    for (const Px& p : pixels)
      EXPECT_EQ(pixel(c, p.x, p.y), p.want) << "at " << p.x << ", " << p.y;
  }
};

TEST_F(ExtCtrlsTest, PanelDrawsItsBevelsAndKeepsChildrenInside) {
  auto* panel = add<TPanel>(Bounds(10, 10, 40, 30));
  panel->SetBevelOuter(TBevelCut::bvRaised);
  panel->SetBevelInner(TBevelCut::bvLowered);
  panel->SetBevelWidth(2);
  panel->SetBorderWidth(1);
  show(form);
  // Counting rings from the edge: rings 0 and 1 are the raised outer bevel, ring 2 is the border,
  // rings 3 and 4 are the lowered inner bevel, and the face starts at ring 5 (2 + 1 + 2 = 5).
  expectPixels(panel, {
                          {0, 0, hi},       {38, 0, hi},     {39, 0, shadow},  // the top-right corner is the bottom's
                          {0, 28, hi},      {0, 29, shadow}, {39, 29, shadow},
                          {1, 1, hi},       {38, 28, shadow},                  // second ring of the outer bevel
                          {2, 2, face},     {37, 27, face},                    // the border
                          {3, 3, shadow},   {4, 4, shadow},  {36, 26, hi},     // the inner bevel, lowered
                          {5, 5, face},     {20, 15, face},
                      });
  // The caption is drawn in the middle.
  panel->SetCaption(u"WWWW");
  pump();
  bool ink = false;
  // Row 15 is the middle row of the 30-high panel. Any pixel there that is not the face colour
  // counts as caption ink.
  for (Integer x = 2; x < 38; ++x) ink |= pixel(panel, x, 15) != face;
  EXPECT_TRUE(ink);
  auto* child = add<TPanel>(Bounds(0, 0, 5, 5), panel);
  child->SetAlign(TAlign::alClient);
  // alClient fills the panel less 5 pixels on each side, so 40 x 30 gives (5,5)-(35,25).
  EXPECT_EQ(child->BoundsRect(), TRect(5, 5, 35, 25)) << "inside both bevels and the border";
  panel->SetBevelInner(TBevelCut::bvNone);
  panel->SetBorderWidth(0);
  // Only the 2-pixel outer bevel is left, so the client area grows to (2,2)-(38,28).
  EXPECT_EQ(child->BoundsRect(), TRect(2, 2, 38, 28));
}

TEST_F(ExtCtrlsTest, BevelShapesAndStyles) {
  using B = TBevelShape;
  struct Case {
    B shape;
    TBevelStyle style;
    std::vector<Px> pixels;  // in a 20 x 10 bevel
  };
  COLORREF g = green;
  // Each row is drawn on the same 20 x 10 bevel. A lowered box is expected to have shadow on the
  // top and left and highlight on the bottom and right. Green inside shows the bevel does not fill
  // its interior.
  const Case cases[] = {
      {B::bsBox, TBevelStyle::bsLowered, {{0, 0, shadow}, {18, 0, shadow}, {19, 0, hi}, {0, 9, shadow}, {1, 9, hi},
                                          {19, 9, hi}, {1, 1, g}}},
      {B::bsBox, TBevelStyle::bsRaised, {{0, 0, hi}, {19, 9, shadow}, {5, 5, g}}},
      {B::bsFrame, TBevelStyle::bsLowered, {{0, 0, shadow}, {1, 1, hi}, {18, 8, shadow}, {19, 9, hi},
                                            {2, 2, g}}},
      {B::bsTopLine, TBevelStyle::bsLowered, {{0, 0, shadow}, {19, 0, shadow}, {0, 1, hi}, {0, 2, g}}},
      {B::bsBottomLine, TBevelStyle::bsRaised, {{0, 8, hi}, {19, 9, shadow}, {0, 7, g}}},
      {B::bsLeftLine, TBevelStyle::bsLowered, {{0, 0, shadow}, {0, 9, shadow}, {1, 5, hi}, {2, 5, g}}},
      {B::bsRightLine, TBevelStyle::bsLowered, {{18, 0, shadow}, {19, 9, hi}, {17, 5, g}}},
      {B::bsSpacer, TBevelStyle::bsLowered, {{0, 0, g}, {19, 9, g}}},
  };
  auto* bevel = add<TBevel>(Bounds(10, 10, 20, 10));
  show(form);
  for (const Case& c : cases) {
    // The trace tags each row with the numeric value of its shape.
    SCOPED_TRACE(static_cast<int>(c.shape));
    bevel->SetShape(c.shape);
    bevel->SetStyle(c.style);
    pump();
    for (const Px& p : c.pixels) EXPECT_EQ(pixel(bevel, p.x, p.y), p.want) << "at " << p.x << ", " << p.y;
  }
}

TEST_F(ExtCtrlsTest, ShapesFitTheirBoundsWithThePenInside) {
  const COLORREF red = RGB(255, 0, 0), black = RGB(0, 0, 0), g = green;
  auto* shape = add<TShape>(Bounds(10, 10, 40, 20));
  shape->Brush()->SetColor(static_cast<TColor>(red));
  show(form);
  struct Case {
    TShapeType type;
    Integer penWidth;
    std::vector<Px> pixels;
  };
  const Case cases[] = {
      {TShapeType::stRectangle, 1, {{0, 0, black}, {39, 19, black}, {1, 1, red}, {38, 18, red}}},
      {TShapeType::stRectangle, 3, {{0, 0, black}, {2, 2, black}, {3, 3, red}, {39, 19, black}, {36, 16, red}}},
      // The square takes the shorter side, centred: x 10 to 29.
      {TShapeType::stSquare, 1, {{9, 10, g}, {10, 10, black}, {29, 10, black}, {30, 10, g}, {20, 10, red}}},
      {TShapeType::stCircle, 1, {{10, 0, g}, {20, 0, black}, {20, 10, red}, {10, 10, black}, {5, 10, g}}},
      {TShapeType::stEllipse, 1, {{0, 0, g}, {0, 10, black}, {20, 10, red}, {39, 19, g}}},
  };
  for (const Case& c : cases) {
    // The tag packs the type and the pen width, so a type of value 1 drawn with pen 3 reads 13.
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.penWidth);
    shape->SetShape(c.type);
    shape->Pen()->SetWidth(c.penWidth);
    pump();
    for (const Px& p : c.pixels) EXPECT_EQ(pixel(shape, p.x, p.y), p.want) << "at " << p.x << ", " << p.y;
  }
}

TEST_F(ExtCtrlsTest, ImagePlacesItsPicture) {
  auto* image = add<TImage>(Bounds(10, 10, 40, 30));
  struct Case {
    Integer w, h;
    bool stretch, center, proportional;
    TRect want;
  };
  // Worked cases for a 40 x 30 image. Centring 10 x 10 gives offsets 15 and 10. Stretched
  // proportionally, the scale is min(40/10, 30/10) = 3, giving 30 x 30. 80 x 20 scales by 40/80 to
  // 40 x 10, centred at y (30 - 10) / 2 = 10. 20 x 60 scales by 30/60 to 10 x 30.
  const Case cases[] = {
      {10, 10, false, false, false, {0, 0, 10, 10}},
      {10, 10, false, true, false, {15, 10, 25, 20}},
      {10, 10, true, false, false, {0, 0, 40, 30}},
      {10, 10, false, false, true, {0, 0, 10, 10}},  // proportional never enlarges
      {10, 10, true, false, true, {0, 0, 30, 30}},   // ... unless stretched
      {80, 20, false, true, true, {0, 10, 40, 20}},  // shrunk to fit, centred
      {20, 60, false, false, true, {0, 0, 10, 30}},
  };
  for (const Case& c : cases) {
    TBitmap b;
    b.SetSize(c.w, c.h);
    image->Picture()->SetGraphic(&b);
    image->SetStretch(c.stretch);
    image->SetCenter(c.center);
    image->SetProportional(c.proportional);
    EXPECT_EQ(image->DestRect(), c.want) << c.w << "x" << c.h << " " << c.stretch << c.center << c.proportional;
  }
  // Pixels: a red picture centred; Canvas draws on the picture's bitmap.
  image->SetStretch(false);
  image->SetProportional(false);
  image->SetCenter(true);
  image->Picture()->SetGraphic(nullptr);
  image->SetBounds(10, 10, 20, 20);
  TCanvas* c = image->Canvas();
  ASSERT_NE(image->Picture()->Bitmap(), nullptr);
  // With no graphic, asking for the Canvas is expected to create a bitmap of the control's 20 x 20
  // size.
  EXPECT_EQ(image->Picture()->Width(), 20) << "an empty picture becomes a bitmap of the control's size";
  image->Picture()->Bitmap()->SetSize(6, 6);
  c->Brush()->SetColor(clRed);
  c->FillRect(TRect{0, 0, 6, 6});
  show(form);
  // The 6 x 6 red bitmap centred in 20 x 20 starts at (20 - 6) / 2 = 7, so pixels 7 and 12 are red
  // and 6 and 13 are green.
  expectPixels(image, {{7, 7, RGB(255, 0, 0)}, {12, 12, RGB(255, 0, 0)}, {6, 6, green}, {13, 13, green}});
  // AutoSize takes the picture's size.
  image->SetAutoSize(true);
  // AutoSize shrinks the control to the picture's 6 x 6.
  EXPECT_EQ(image->Width(), 6);
  EXPECT_EQ(image->Height(), 6);
}

TEST_F(ExtCtrlsTest, RadioGroupMakesAButtonPerItem) {
  auto* group = add<TRadioGroup>(Bounds(10, 10, 200, 80));
  group->SetCaption(u"Match");
  group->SetColumns(3);
  int clicks = 0;
  group->OnClick = counter(clicks);
  for (const char16_t* s : {u"完全", u"字首", u"其中有"}) group->Items()->Add(s);
  group->SetItemIndex(2);
  // A choice set in code counts as a click, just as a mouse choice does below.
  EXPECT_EQ(clicks, 1) << "setting the choice fires OnClick";
  show(form);
  ASSERT_EQ(group->ButtonCount(), 3);
  EXPECT_EQ(group->Buttons(1)->Caption(), u"字首");
  EXPECT_TRUE(group->Buttons(2)->Checked());
  // Three columns side by side.
  EXPECT_LT(group->Buttons(0)->Left(), group->Buttons(1)->Left());
  EXPECT_LT(group->Buttons(1)->Left(), group->Buttons(2)->Left());
  EXPECT_EQ(group->Buttons(0)->Top(), group->Buttons(2)->Top());
  click(group->Buttons(0));
  EXPECT_EQ(group->ItemIndex(), 0);
  EXPECT_FALSE(group->Buttons(2)->Checked());
  EXPECT_EQ(clicks, 2);
  // One column: top to bottom.
  group->SetColumns(1);
  EXPECT_EQ(group->Buttons(0)->Left(), group->Buttons(2)->Left());
  EXPECT_LT(group->Buttons(0)->Top(), group->Buttons(1)->Top());
  // Out-of-range choices are clamped; new items keep a valid choice.
  struct Case {
    Integer set, want;
  };
  // Cases: 7 is above the last index and is expected as 2, a negative value gives -1, and an index
  // in range is kept.
  for (Case c : {Case{7, 2}, Case{-5, -1}, Case{1, 1}}) {
    group->SetItemIndex(c.set);
    EXPECT_EQ(group->ItemIndex(), c.want) << c.set;
  }
  group->SetItemIndex(2);
  // Buttons(0) still holds the focus from the earlier click, even though the choice is now 2.
  TWinControl* focused = group->Buttons(0);
  ASSERT_EQ(form->ActiveControl(), focused);
  group->Items()->Clear();
  // Clear frees the buttons, so the focus must move off the freed one and the choice resets to -1.
  EXPECT_NE(form->ActiveControl(), focused) << "a button freed with the items gives up the focus";
  EXPECT_EQ(group->ItemIndex(), -1);
  EXPECT_EQ(group->ButtonCount(), 0);
  group->Items()->Add(u"首要");
  group->SetItemIndex(0);
  EXPECT_TRUE(group->Buttons(0)->Checked());
}

TEST_F(ExtCtrlsTest, LeavingARadioGroupFiresItsOnExit) {
  auto* group = add<TRadioGroup>(Bounds(10, 10, 200, 80));
  group->Items()->Add(u"WHERE");
  group->Items()->Add(u"AND");
  group->SetItemIndex(0);
  auto* edit = add<TButton>(Bounds(10, 100, 75, 25));
  int exits = 0;
  group->OnExit = counter(exits);
  show(form);
  click(group->Buttons(1));
  EXPECT_TRUE(group->Buttons(1)->Focused());
  click(group->Buttons(0));
  // Moving between the group's own buttons is not leaving the group. Only focus going to a control
  // outside it counts as an exit.
  EXPECT_EQ(exits, 0) << "moving between its own buttons";
  edit->SetFocus();
  EXPECT_EQ(exits, 1);
}

TEST_F(ExtCtrlsTest, ArrowKeysMoveTheChoiceOfARadioGroup) {
  auto* group = add<TRadioGroup>(Bounds(10, 10, 200, 80));
  for (const char16_t* s : {u"a", u"b", u"c"}) group->Items()->Add(s);
  group->SetItemIndex(0);
  auto* other = add<TButton>(Bounds(10, 100, 75, 25));
  int clicks = 0;
  group->OnClick = counter(clicks);
  show(form);
  other->SetFocus();
  key(VK_TAB);
  // Tab lands on the chosen button, and gaining focus alone fires no OnClick.
  EXPECT_TRUE(group->Buttons(0)->Focused()) << "Tab reaches the chosen button";
  EXPECT_EQ(clicks, 0);
  key(VK_DOWN);
  EXPECT_TRUE(group->Buttons(1)->Focused());
  EXPECT_EQ(group->ItemIndex(), 1);
  EXPECT_EQ(clicks, 1);
  key(VK_DOWN);
  key(VK_UP);
  EXPECT_EQ(group->ItemIndex(), 1);
  // The arrow moves go to index 2 and back to 1. Each move fires once, so 1 + 2 = 3 clicks.
  EXPECT_EQ(clicks, 3);
  // A mouse press focuses without choosing; the release chooses once.
  mouseDown(group->Buttons(2), {5, 5});
  EXPECT_EQ(group->ItemIndex(), 1);
  mouseUp(group->Buttons(2), {5, 5});
  EXPECT_EQ(group->ItemIndex(), 2);
  EXPECT_EQ(clicks, 4);
}

// A disabled panel's caption is the shared embossed caption in the system's
// colours: the same picture as the public routine draws with them over the
// panel's own face, on the very same text rectangle.
TEST_F(ExtCtrlsTest, DisabledCaptionIsTheSharedEmbossedCaptionInSystemColours) {
  // The panel is 80 x 24 with a 1-pixel bevel, so its text rectangle is (1,1)-(79,23), which the
  // reference below reuses.
  auto* drawn = add<TPanel>(Bounds(10, 10, 80, 24));
  drawn->SetCaption(u"Wg 中");
  drawn->SetEnabled(false);
  show(form);
  // The reference: a face-coloured bitmap with the routine drawn over it in
  // the panel's font, inside the bevel as the panel's text rectangle is.
  TBitmap bmp;
  bmp.SetSize(80, 24);
  bmp.Canvas()->Brush()->SetColor(clBtnFace);
  bmp.Canvas()->FillRect(TRect{0, 0, 80, 24});
  HDC dc = bmp.Canvas()->Handle();
  // The panel's font is selected into the bitmap's DC so the reference text has the same metrics,
  // and the old object is put back afterwards.
  HGDIOBJ old = SelectObject(dc, drawn->Font()->Handle());
  DrawEmbossedText(dc, drawn->Caption(), TRect{1, 1, 79, 23}, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_CENTER,
                   GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  SelectObject(dc, old);
  bool inked = false;
  for (Integer y = 1; y < 23; ++y)
    for (Integer x = 1; x < 79; ++x) {
      const COLORREF want = ColorToRGB(bmp.Canvas()->Pixels(x, y));
      inked |= want != face;
      // ASSERT stops at the first mismatch instead of failing once for each of the nearly 1,700
      // pixels.
      ASSERT_EQ(pixel(drawn, x, y), want) << "at " << x << ", " << y;
    }
  EXPECT_TRUE(inked);
  // Enabled again, the caption casts no highlight.
  drawn->SetEnabled(true);
  pump();
  // The scan starts a ring inside the text rectangle so the bevel's own highlight edge is not
  // counted.
  for (Integer y = 2; y < 22; ++y)
    for (Integer x = 2; x < 78; ++x) EXPECT_NE(pixel(drawn, x, y), hi) << "at " << x << ", " << y;
}

}  // namespace
