#include <gtest/gtest.h>

#include "platform/ui/Buttons.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/ExtCtrls.h"
#include "tests/platform/ui_buttons/ButtonsFixture.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kKey = RGB(255, 0, 255);

// A strip of Count 8 x 8 images on the key colour (its bottom-left pixel),
// each with a 4 x 4 block at (2, 2) in its own colour.
void MakeStrip(TBitmap* b, std::initializer_list<COLORREF> colours) {
  auto n = static_cast<Integer>(colours.size());
  b->SetSize(8 * n, 8);
  TCanvas* c = b->Canvas();
  c->Brush()->SetColor(static_cast<TColor>(kKey));
  c->FillRect(TRect{0, 0, 8 * n, 8});
  Integer i = 0;
  for (COLORREF col : colours) {
    c->Brush()->SetColor(static_cast<TColor>(col));
    c->FillRect(TRect{i * 8 + 2, 2, i * 8 + 6, 6});
    ++i;
  }
}

// The bounding box of the pixels of one colour in the control.
TRect BoxOf(UiFixture& fx, TControl* c, COLORREF colour) {
  TRect box{10000, 10000, -1, -1};
  for (Integer y = 0; y < c->Height(); ++y)
    for (Integer x = 0; x < c->Width(); ++x)
      if (fx.pixel(c, x, y) == colour) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

class SpeedButtonTest : public ButtonsFixture {
 protected:
  TForm* form = nullptr;
  TSpeedButton* button(TRect r = Bounds(10, 10, 24, 24)) {
    if (!form) form = newForm(300, 200);
    auto* b = new TSpeedButton(form);
    b->SetParent(form);
    b->SetBoundsRect(r);
    return b;
  }
};

TEST_F(SpeedButtonTest, PressedOnlyWhileThePointerIsInside) {
  auto* b = button();
  show(form);
  int clicks = 0;
  b->OnClick = counter(clicks);
  using S = TButtonState;
  struct Case {
    TPoint release;
    int clicks;
  };
  for (const Case& c : {Case{{5, 5}, 1}, Case{{60, 5}, 0}}) {
    clicks = 0;
    mouseDown(b, {5, 5});
    EXPECT_EQ(b->State(), S::bsDown);
    EXPECT_TRUE(b->Dragging());
    mouseMove(b, {60, 5});
    EXPECT_EQ(b->State(), S::bsUp) << "off the button while held";
    mouseMove(b, {6, 6});
    EXPECT_EQ(b->State(), S::bsDown) << "back on it";
    mouseMove(b, c.release);
    mouseUp(b, c.release);
    EXPECT_EQ(b->State(), S::bsUp);
    EXPECT_FALSE(b->Dragging());
    EXPECT_EQ(clicks, c.clicks) << "released at " << c.release.X;
  }
  // A disabled button neither presses nor clicks; the right button does not press.
  b->SetEnabled(false);
  click(b);
  pump();
  EXPECT_EQ(b->State(), S::bsDisabled);
  b->SetEnabled(true);
  pump();
  EXPECT_EQ(b->State(), S::bsUp);
  mouseDown(b, {5, 5}, TMouseButton::mbRight);
  EXPECT_EQ(b->State(), S::bsUp);
  mouseUp(b, {5, 5}, TMouseButton::mbRight);
  EXPECT_EQ(clicks, 0);
}

TEST_F(SpeedButtonTest, GroupedButtonsStayDownOneAtATime) {
  auto* a = button(Bounds(10, 10, 24, 24));
  auto* b = button(Bounds(40, 10, 24, 24));
  auto* other = button(Bounds(70, 10, 24, 24));  // another group
  show(form);
  a->SetDown(true);
  EXPECT_FALSE(a->Down()) << "a button without a group cannot stay down";
  for (TSpeedButton* s : {a, b}) s->SetGroupIndex(1);
  other->SetGroupIndex(2);
  other->SetDown(true);
  click(a);
  EXPECT_TRUE(a->Down());
  EXPECT_EQ(a->State(), TButtonState::bsExclusive);
  click(b);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  EXPECT_EQ(a->State(), TButtonState::bsUp);
  EXPECT_TRUE(other->Down()) << "another group is left alone";
  click(b);
  EXPECT_TRUE(b->Down()) << "the last one down stays down";
  b->SetDown(false);
  EXPECT_TRUE(b->Down());
  // AllowAllUp is shared by the group.
  a->SetAllowAllUp(true);
  EXPECT_TRUE(b->AllowAllUp());
  click(b);
  EXPECT_FALSE(b->Down());
  EXPECT_FALSE(a->Down());
}

// A descendant that repeats its click while held, as a data-aware prior or
// next button does: a press starts a timer (400 ms, then 100 ms); each
// paint lets it run only while the button is drawn pressed; a release
// stops it.
class TRepeatButton : public TSpeedButton {
 public:
  using TSpeedButton::TSpeedButton;
  TTimer* timer = nullptr;
  int paintsPressed = 0;
  std::vector<TButtonState> seenInPaint;

 protected:
  void Paint() override {
    TSpeedButton::Paint();
    seenInPaint.push_back(State());
    if (timer) timer->SetEnabled(State() == TButtonState::bsDown);
  }
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override {
    TSpeedButton::MouseDown(Button, Shift, X, Y);
    if (Button == TMouseButton::mbLeft && !timer) {
      timer = new TTimer(this);
      timer->SetInterval(400);
      timer->SetOnTimer(TNotifyEvent(this, &TRepeatButton::Tick));
    }
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override {
    TSpeedButton::MouseUp(Button, Shift, X, Y);
    if (timer) timer->Free();
    timer = nullptr;
  }

 private:
  void Tick(TObject*) {
    timer->SetInterval(100);
    Click();
  }
};

TEST_F(SpeedButtonTest, ADescendantRepeatsWhileHeldAndInside) {
  form = newForm(300, 200);
  auto* b = new TRepeatButton(form);
  b->SetParent(form);
  b->SetBoundsRect(Bounds(10, 10, 24, 24));
  show(form);
  int clicks = 0;
  b->OnClick = counter(clicks);
  mouseDown(b, {5, 5});
  ASSERT_NE(b->timer, nullptr);
  ASSERT_FALSE(b->seenInPaint.empty());
  EXPECT_EQ(b->seenInPaint.back(), TButtonState::bsDown) << "Paint reads the pressed state";
  advance(399);
  EXPECT_EQ(clicks, 0);
  advance(1);
  EXPECT_EQ(clicks, 1);
  advance(300);
  EXPECT_EQ(clicks, 4);
  mouseMove(b, {100, 100});  // off the button: drawn up, the repeat pauses
  EXPECT_EQ(b->seenInPaint.back(), TButtonState::bsUp);
  advance(500);
  EXPECT_EQ(clicks, 4);
  mouseMove(b, {5, 5});  // back: it goes on
  advance(200);
  EXPECT_EQ(clicks, 6);
  mouseUp(b, {5, 5});
  EXPECT_EQ(clicks, 7) << "the release inside clicks once more";
  EXPECT_EQ(b->timer, nullptr);
  advance(1000);
  EXPECT_EQ(clicks, 7);
}

TEST_F(SpeedButtonTest, GlyphImagesFollowTheState) {
  COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW),
           hi = GetSysColor(COLOR_BTNHIGHLIGHT);
  for (bool flat : {false, true}) {
    SCOPED_TRACE(flat ? "flat" : "raised");
    form = nullptr;
    auto* b = button();
    b->SetFlat(flat);
    b->SetTransparent(false);
    TBitmap strip;
    MakeStrip(&strip, {kRed, kBlue});
    b->SetGlyph(&strip);
    EXPECT_EQ(b->NumGlyphs(), 2) << "a strip twice as wide as high holds two images";
    show(form);
    TRect up = BoxOf(*this, b, kRed);
    ASSERT_EQ(up.Right - up.Left, 4);
    ASSERT_EQ(up.Bottom - up.Top, 4);
    EXPECT_EQ(pixel(b, up.Left - 1, up.Top), face) << "the key colour is not drawn";
    // Pressed: the up image moved one pixel right and down.
    mouseDown(b, {3, 3});
    TRect down = BoxOf(*this, b, kRed);
    EXPECT_EQ(down.Left, up.Left + 1);
    EXPECT_EQ(down.Top, up.Top + 1);
    mouseUp(b, {3, 3});
    // Disabled: the second image.
    b->SetEnabled(false);
    pump();
    EXPECT_EQ(BoxOf(*this, b, kBlue).Left, up.Left);
    EXPECT_EQ(BoxOf(*this, b, kRed).Right, -1);
    // One image: the disabled look is derived, shadow in place, highlight
    // one pixel right and down.
    MakeStrip(&strip, {kRed});
    b->SetGlyph(&strip);
    ASSERT_EQ(b->NumGlyphs(), 1);
    pump();
    EXPECT_EQ(pixel(b, up.Left, up.Top), shadow);
    EXPECT_EQ(pixel(b, up.Right - 1, up.Bottom - 1), shadow);
    EXPECT_EQ(pixel(b, up.Right, up.Bottom), hi);
    EXPECT_EQ(pixel(b, up.Left - 1, up.Top - 1), face);
    form->Free();
  }
}

TEST_F(SpeedButtonTest, GlyphChangesAreSeenThroughAChainedHandler) {
  auto* b = button();
  TBitmap strip;
  MakeStrip(&strip, {kRed});
  b->SetGlyph(&strip);
  show(form);
  // A descendant chains the glyph's OnChange and passes it on.
  int chained = 0;
  TNotifyEvent saved = b->Glyph()->OnChange;
  b->Glyph()->OnChange = fn<TNotifyEvent>([&](TObject* s) {
    ++chained;
    saved(s);
  });
  MakeStrip(b->Glyph(), {kBlue, kRed, kRed});
  pump();
  EXPECT_GT(chained, 0);
  EXPECT_EQ(b->NumGlyphs(), 3);
  EXPECT_NE(BoxOf(*this, b, kBlue).Right, -1) << "the new pixels are drawn";
  EXPECT_EQ(BoxOf(*this, b, kRed).Right, -1);
  // A strip whose width is no multiple of its height keeps NumGlyphs.
  b->Glyph()->SetSize(20, 8);
  EXPECT_EQ(b->NumGlyphs(), 3);
}

TEST_F(SpeedButtonTest, FlatButtonsShowEdgesOnlyWhenHotOrDown) {
  form = newForm(300, 200);
  form->SetColor(static_cast<TColor>(RGB(0, 128, 0)));
  auto* b = button(Bounds(10, 10, 30, 30));
  b->SetFlat(true);
  b->SetGroupIndex(1);
  b->SetAllowAllUp(true);
  show(form);
  COLORREF parent = RGB(0, 128, 0), face = GetSysColor(COLOR_BTNFACE), hi = GetSysColor(COLOR_BTNHIGHLIGHT),
           shadow = GetSysColor(COLOR_BTNSHADOW);
  EXPECT_EQ(pixel(b, 0, 0), parent) << "transparent and cold";
  EXPECT_EQ(pixel(b, 15, 15), parent);
  mouseMove(b, {15, 15});
  EXPECT_TRUE(b->MouseInControl());
  EXPECT_EQ(pixel(b, 0, 0), hi) << "hot: raised";
  EXPECT_EQ(pixel(b, 29, 29), shadow);
  mouseMove(b, {100, 100});
  EXPECT_FALSE(b->MouseInControl());
  EXPECT_EQ(pixel(b, 0, 0), parent);
  // Staying down: sunken, the face in checks of face and highlight.
  b->SetDown(true);
  pump();
  EXPECT_EQ(pixel(b, 0, 0), shadow);
  EXPECT_EQ(pixel(b, 29, 29), hi);
  COLORREF p1 = pixel(b, 5, 5), p2 = pixel(b, 6, 5);
  EXPECT_NE(p1, p2);
  EXPECT_TRUE((p1 == face && p2 == hi) || (p1 == hi && p2 == face));
}

TEST_F(SpeedButtonTest, AcceleratorClicksAndLayoutsSetTheGlyphProperties) {
  auto* b = button(Bounds(10, 10, 80, 24));
  b->SetCaption(u"&Go");
  int clicks = 0;
  b->OnClick = counter(clicks);
  auto* edit = put<TButton>(form, Bounds(10, 50, 75, 25));
  show(form);
  edit->SetFocus();
  key('G', {ssAlt});
  EXPECT_EQ(clicks, 1);
  b->SetEnabled(false);
  key('G', {ssAlt});
  EXPECT_EQ(clicks, 1);
  // Properties by name, as a layout sets them.
  TObject* p = b;
  SetOrdProp(p, u"NumGlyphs", 3);
  SetOrdProp(p, u"GroupIndex", 4);
  SetEnumProp(p, u"Layout", u"blGlyphTop");
  EXPECT_EQ(b->NumGlyphs(), 3);
  EXPECT_EQ(b->GroupIndex(), 4);
  EXPECT_EQ(b->Layout(), TButtonLayout::blGlyphTop);
  SetOrdProp(p, u"NumGlyphs", 9);
  EXPECT_EQ(b->NumGlyphs(), 1) << "outside 1..4";
}

}  // namespace

namespace {

// With themes on, speed buttons draw the theme's push button in the state
// shown (a flat one only while hot or down).
class ThemedSpeedButtonTest : public SpeedButtonTest {
 protected:
  void SetUp() override {
    SpeedButtonTest::SetUp();
    SetThemeScheme(TThemeScheme::NormalColor);
  }
  void TearDown() override {
    SetThemeScheme(std::nullopt);
    SpeedButtonTest::TearDown();
  }
  // The theme's push button of that state, drawn alone.
  TBitmap* expected(int state, Integer w, Integer h) {
    auto* b = new TBitmap;
    bitmaps_.emplace_back(b);
    b->SetSize(w, h);
    TRect r{0, 0, w, h};
    b->Canvas()->Brush()->SetColor(clBtnFace);  // the button's and the form's colour
    b->Canvas()->FillRect(r);
    HTHEME t = OpenThemeData(form->Handle(), u"button");
    DrawThemeBackground(t, b->Canvas()->Handle(), BP_PUSHBUTTON, state, &r, nullptr);
    CloseThemeData(t);
    return b;
  }
  void expectLike(TControl* c, TBitmap* b) {
    for (TPoint p : {TPoint{0, 0}, TPoint{1, 1}, TPoint{c->Width() - 1, c->Height() - 1}, TPoint{c->Width() / 2, 1},
                     TPoint{1, c->Height() / 2}})
      EXPECT_EQ(pixel(c, p.X, p.Y), ColorToRGB(b->Canvas()->Pixels(p.X, p.Y)) & 0xFFFFFF) << p.X << ", " << p.Y;
  }
  std::vector<std::unique_ptr<TBitmap>> bitmaps_;
};

TEST_F(ThemedSpeedButtonTest, DrawsTheThemesButtonForItsState) {
  auto* b = button(Bounds(10, 10, 30, 24));
  auto* flat = button(Bounds(50, 10, 30, 24));
  flat->SetFlat(true);
  show(form);
  ASSERT_TRUE(IsThemeActive());
  expectLike(b, expected(PBS_NORMAL, 30, 24));
  mouseDown(b, {5, 5});
  expectLike(b, expected(PBS_PRESSED, 30, 24));
  mouseUp(b, {5, 5});
  b->SetEnabled(false);
  pump();
  expectLike(b, expected(PBS_DISABLED, 30, 24));
  // Flat: nothing of the button until the pointer is over it.
  EXPECT_EQ(pixel(flat, 0, 0), pixel(form, 49, 10));
  mouseMove(flat, {5, 5});
  expectLike(flat, expected(PBS_HOT, 30, 24));
}

}  // namespace
