// The flat combo box on its own: its settings, the colours it shows while
// disabled, the list width, the paint it leaves to the platform and the
// flat, etched and focus edges it draws, by pixel.
#include "EditorsFixture.h"
#include "gridlib/editors/qyrcombo.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Themes.h"

namespace {

class QyrComboTest : public EditorsFixture {
 protected:
  void SetUp() override {
    EditorsFixture::SetUp();
    SetThemeScheme(TThemeScheme::Off);
  }
  void TearDown() override {
    SetThemeScheme(std::nullopt);
    EditorsFixture::TearDown();
  }
  template <class T = TQYRComboBox>
  T* combo(Integer Left, Integer Top, Integer Width = 120) {
    auto* c = new T(form);
    c->SetParent(form);
    c->SetBounds(Left, Top, Width, 21);
    c->Items()->Add(u"Apple");
    c->Items()->Add(u"Banana");
    c->SetItemIndex(1);
    return c;
  }
  void newFormOf(TColor Color) {
    form = newForm(300, 200);
    form->SetColor(Color);
  }
  // Paints the box again and reads a pixel of the window (the box has no
  // non-client area, so client and window coordinates agree).
  COLORREF at(TControl* C, Integer X, Integer Y) {
    C->Repaint();
    pump();
    return pixel(C, X, Y);
  }
};

constexpr TColor kParent = 0x40A040;  // a green no system colour has

TEST_F(QyrComboTest, ButtonWidthStartsAtTheScrollBarWidthPlusFourAndTakesOnly14To32) {
  newFormOf(kParent);
  TQYRComboBox* c = combo(10, 10);
  ASSERT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
  EXPECT_EQ(c->ButtonWidth(), 21);
  struct Case {
    Integer Given, Kept;
  };
  for (const Case& k : {Case{13, 21}, Case{33, 21}, Case{14, 14}, Case{-1, 14}, Case{32, 32}, Case{0, 32}}) {
    c->SetButtonWidth(k.Given);
    EXPECT_EQ(c->ButtonWidth(), k.Kept) << "after " << k.Given;
  }
}

TEST_F(QyrComboTest, VersionReadsItsFourNumbersAndIgnoresWrites) {
  newFormOf(kParent);
  TQYRComboBox* c = combo(10, 10);
  EXPECT_EQ(Text(GetStrProp(c, u"Version")), "1.2.0.1");
  SetStrProp(c, u"Version", u"9.9.9.9");
  EXPECT_EQ(Text(c->Version()), "1.2.0.1");
  // The other published settings with their start values.
  EXPECT_TRUE(c->Flat());
  EXPECT_FALSE(c->Ctl3D());
  EXPECT_FALSE(c->Etched() || c->AutoFocus() || c->FocusBorder() || c->IsWinXP() || c->IsVista());
  EXPECT_EQ(c->DropWidth(), 0);
  EXPECT_EQ(c->Style(), TComboBoxStyle::csDropDown);
  EXPECT_EQ(c->DropDownCount(), 8);
}

TEST_F(QyrComboTest, ADisabledFlatBoxShowsItsParentsColourAndGetsItsOwnBack) {
  newFormOf(kParent);
  TQYRComboBox* own = combo(10, 10);
  own->SetItemIndex(-1);  // no text over the probed field
  own->SetText(String());
  own->SetColor(clYellow);
  TQYRComboBox* inherits = combo(10, 40);
  inherits->SetParentColor(true);
  show(form);
  own->SetEnabled(false);
  EXPECT_TRUE(own->ParentColor());
  EXPECT_EQ(own->Color(), kParent);
  // The field shows it (inside the borders, left of the button).
  EXPECT_EQ(at(own, 40, 10), ColorToRGB(kParent));
  own->SetEnabled(true);
  EXPECT_FALSE(own->ParentColor());
  EXPECT_EQ(own->Color(), clYellow);
  EXPECT_EQ(at(own, 40, 10), ColorToRGB(clYellow));
  // A box that followed its parent's colour goes on following it.
  inherits->SetEnabled(false);
  inherits->SetEnabled(true);
  EXPECT_TRUE(inherits->ParentColor());
  // Without the flat look nothing is kept or changed.
  own->SetFlat(false);
  own->SetEnabled(false);
  EXPECT_FALSE(own->ParentColor());
  EXPECT_EQ(own->Color(), clYellow);
}

TEST_F(QyrComboTest, DropWidthAboveZeroSetsTheListsWidthAndZeroLeavesItToThePlatform) {
  newFormOf(kParent);
  auto* plain = combo<TComboBox>(10, 10, 120);
  TQYRComboBox* c = combo(10, 40, 120);
  TQYRComboBox* early = new TQYRComboBox(form);
  early->SetDropWidth(250);  // before the window exists
  early->SetParent(form);
  early->SetBounds(10, 70, 120, 21);
  show(form);
  const LRESULT platformWidth = SendMessageW(plain->Handle(), CB_GETDROPPEDWIDTH, 0, 0);
  EXPECT_EQ(SendMessageW(c->Handle(), CB_GETDROPPEDWIDTH, 0, 0), platformWidth);
  c->SetDropWidth(0);
  EXPECT_EQ(SendMessageW(c->Handle(), CB_GETDROPPEDWIDTH, 0, 0), platformWidth);
  c->SetDropWidth(200);
  EXPECT_EQ(SendMessageW(c->Handle(), CB_GETDROPPEDWIDTH, 0, 0), 200);
  EXPECT_EQ(SendMessageW(early->Handle(), CB_GETDROPPEDWIDTH, 0, 0), 250);
}

TEST_F(QyrComboTest, WithIsVistaOrFlatOffTheBoxPaintsExactlyAsThePlatformBox) {
  newFormOf(kParent);
  auto* plain = combo<TComboBox>(10, 10);
  TQYRComboBox* c = combo(10, 40);
  auto* focus = combo<TComboBox>(10, 100);  // holds the focus (a focused field shows its selection)
  show(form);
  focus->SetFocus();
  auto samePixels = [&] {
    plain->Repaint();
    c->Repaint();
    pump();
    Integer differ = 0;
    for (Integer y = 0; y < plain->Height(); ++y)
      for (Integer x = 0; x < plain->Width(); ++x)
        if (pixel(plain, x, y) != pixel(c, x, y)) ++differ;
    return differ == 0;
  };
  EXPECT_FALSE(samePixels()) << "the flat look differs from the platform's";
  c->SetIsVista(true);
  EXPECT_TRUE(samePixels());
  c->SetIsVista(false);
  c->SetFlat(false);
  EXPECT_TRUE(samePixels());
}

TEST_F(QyrComboTest, TheFlatBoxFramesItselfInItsParentsColourAndRaisesOrEtchesItsButton) {
  newFormOf(kParent);
  auto* plain = combo<TComboBox>(10, 10);
  TQYRComboBox* c = combo(10, 40);
  show(form);
  const Integer w = c->Width(), h = c->Height(), bw = c->ButtonWidth();
  // The platform box's sunken edge is covered by two frames of the parent.
  EXPECT_NE(at(plain, 0, 0), ColorToRGB(kParent));
  EXPECT_EQ(at(c, 0, 0), ColorToRGB(kParent));
  EXPECT_EQ(pixel(c, 1, h / 2), ColorToRGB(kParent));
  EXPECT_EQ(pixel(c, w / 2, 1), ColorToRGB(kParent));
  // The button's edge runs from the client width minus ButtonWidth minus
  // 2, 2 down, to one pixel short of the right edge and the bottom (over
  // the frames there). Raised: light and white at the top, the dark
  // shadows at the right; etched: shadow then white at the top, white
  // then shadow at the right.
  const Integer top = 2, right = w - 1, midX = w - bw / 2, midY = h / 2;
  struct Edge {
    bool Etched;
    TColor OuterTopLeft, InnerTopLeft, OuterBottomRight, InnerBottomRight;
  };
  for (const Edge& e : {Edge{false, cl3DLight, clBtnHighlight, cl3DDkShadow, clBtnShadow},
                        Edge{true, clBtnShadow, clBtnHighlight, clBtnHighlight, clBtnShadow}}) {
    c->SetEtched(e.Etched);
    EXPECT_EQ(at(c, midX, top), ColorToRGB(e.OuterTopLeft)) << "etched " << e.Etched;
    EXPECT_EQ(pixel(c, midX, top + 1), ColorToRGB(e.InnerTopLeft)) << "etched " << e.Etched;
    EXPECT_EQ(pixel(c, right - 1, midY), ColorToRGB(e.OuterBottomRight)) << "etched " << e.Etched;
    EXPECT_EQ(pixel(c, right - 2, midY), ColorToRGB(e.InnerBottomRight)) << "etched " << e.Etched;
    EXPECT_EQ(pixel(c, midX, h - 1), ColorToRGB(e.OuterBottomRight)) << "etched " << e.Etched;
  }
}

TEST_F(QyrComboTest, TheFocusBorderShowsWhileHotOrFocusedAndOnlyWithFocusBorder) {
  newFormOf(kParent);
  auto* other = combo<TComboBox>(10, 100);
  TQYRComboBox* c = combo(10, 40);
  c->SetColor(clYellow);
  show(form);
  other->SetFocus();
  struct Case {
    bool FocusBorder, Focused, Hot;
    bool Shown;
  };
  for (const Case& k : {Case{true, true, false, true}, Case{true, false, true, true}, Case{true, false, false, false},
                        Case{false, true, true, false}}) {
    c->SetFocusBorder(k.FocusBorder);
    if (k.Focused) c->SetFocus();
    else other->SetFocus();
    mouseMove(k.Hot ? static_cast<TControl*>(c) : form, k.Hot ? TPoint{30, 10} : TPoint{290, 190});
    const std::string what = "focus border " + std::to_string(k.FocusBorder) + ", focused " +
                             std::to_string(k.Focused) + ", hot " + std::to_string(k.Hot);
    if (k.Shown) {
      // A sunken one-pixel edge, a button-face frame, then the box's colour.
      EXPECT_EQ(at(c, 0, 10), ColorToRGB(clBtnShadow)) << what;
      EXPECT_EQ(pixel(c, 1, 10), ColorToRGB(clBtnFace)) << what;
      EXPECT_EQ(pixel(c, 2, 10), ColorToRGB(clYellow)) << what;
    } else {
      EXPECT_EQ(at(c, 0, 10), ColorToRGB(kParent)) << what;
      EXPECT_EQ(pixel(c, 1, 10), ColorToRGB(kParent)) << what;
    }
  }
}

TEST_F(QyrComboTest, AutoFocusTakesTheFocusWhenTheMouseEnters) {
  newFormOf(kParent);
  auto* other = combo<TComboBox>(10, 100);
  TQYRComboBox* c = combo(10, 40);
  show(form);
  other->SetFocus();
  mouseMove(c, TPoint{20, 10});
  EXPECT_TRUE(other->Focused());
  mouseMove(form, TPoint{290, 190});
  c->SetAutoFocus(true);
  mouseMove(c, TPoint{20, 10});
  EXPECT_TRUE(c->Focused());
  EXPECT_TRUE(c->MouseInControl());
  // A disabled box neither takes the focus nor turns hot.
  mouseMove(form, TPoint{290, 190});
  EXPECT_FALSE(c->MouseInControl());
  other->SetFocus();
  c->SetEnabled(false);
  mouseMove(c, TPoint{20, 10});
  // (An enter reported straight to it too.)
  c->Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_FALSE(c->MouseInControl());
  EXPECT_TRUE(other->Focused());
}

TEST_F(QyrComboTest, TheThemedBoxDrawsTheStylesDropButtonAndNoClassicEdge) {
  SetThemeScheme(TThemeScheme::NormalColor);
  newFormOf(kParent);
  TQYRComboBox* classic = combo(10, 10);
  TQYRComboBox* themed = combo(10, 40);
  themed->SetIsWinXP(true);
  show(form);
  const Integer w = themed->Width(), h = themed->Height(), bw = themed->ButtonWidth();
  // The classic raised edge is not drawn round the themed button.
  EXPECT_EQ(at(classic, w - bw / 2, 2), ColorToRGB(cl3DLight));
  EXPECT_NE(at(themed, w - bw / 2, 2), ColorToRGB(cl3DLight));
  // The style's button face, not the platform's classic button, fills the
  // button area.
  EXPECT_NE(at(themed, w - bw / 2, h / 2), at(classic, w - bw / 2, h / 2));
  // One frame of the parent's colour on version 6 common controls.
  EXPECT_EQ(at(themed, 0, h / 2), ColorToRGB(kParent));
  EXPECT_NE(pixel(themed, 1, h / 2), ColorToRGB(kParent));
  EXPECT_EQ(pixel(classic, 1, h / 2), ColorToRGB(kParent));
}

}  // namespace
