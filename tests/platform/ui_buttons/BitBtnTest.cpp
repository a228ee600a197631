/*
 * Tests TBitBtn on forms built with the fixture's newForm and put. One group checks that each kind
 * sets the caption, modal result, Default and Cancel, and that the button turns custom once the
 * modal result or glyph is changed. Another checks that kind buttons answer Enter and Escape in a
 * modal form. The drawing tests use shows, which scans the button's pixels inside a 3-pixel margin
 * for a colour, to find the glyph, the caption and the themed face. The themed test switches the
 * theme scheme on and turns it off again at its end.
 */
#include <gtest/gtest.h>

#include "platform/graphics/Themes.h"
#include "platform/ui/Buttons.h"
#include "tests/platform/ui_buttons/ButtonsFixture.h"

namespace {

class BitBtnTest : public ButtonsFixture {
 protected:
  // Whether any pixel inside the button's frame has the colour (the
  // leftmost in FirstX).
  bool shows(TControl* c, COLORREF colour, Integer* firstX = nullptr) {
    // Columns come before rows, so the first hit lies in the leftmost column holding the colour,
    // and that column is what firstX reports. The 3-pixel margin keeps the frame and focus edges
    // out of the search. For a 90-wide button, x runs from 3 to 86.
    for (Integer x = 3; x < c->Width() - 3; ++x)
      for (Integer y = 3; y < c->Height() - 3; ++y)
        if (pixel(c, x, y) == colour) {
          if (firstX) *firstX = x;
          return true;
        }
    return false;
  }
};

TEST_F(BitBtnTest, KindSetsCaptionResultAndDefaultsUntilOneIsChanged) {
  TForm* f = newForm();
  auto* b = put<TBitBtn>(f, Bounds(10, 10, 75, 25));
  using K = TBitBtnKind;
  // One row per kind: what SetKind is expected to leave in the caption, the modal result and the
  // Default and Cancel flags.
  struct Case {
    K kind;
    const char16_t* caption;
    TModalResult result;
    bool isDefault, isCancel;
  };
  const Case cases[] = {
      {K::bkOK, u"OK", mrOk, true, false},        {K::bkCancel, u"Cancel", mrCancel, false, true},
      {K::bkYes, u"&Yes", mrYes, true, false},    {K::bkNo, u"&No", mrNo, false, true},
      {K::bkHelp, u"&Help", mrNone, false, false}, {K::bkClose, u"&Close", mrNone, false, false},
      {K::bkAbort, u"Abort", mrAbort, false, false}, {K::bkRetry, u"&Retry", mrRetry, false, false},
      {K::bkIgnore, u"&Ignore", mrIgnore, false, false}, {K::bkAll, u"&All", mrAll, false, false},
  };
  for (const Case& c : cases) {
    b->SetKind(c.kind);
    EXPECT_EQ(b->Kind(), c.kind);
    EXPECT_EQ(b->Caption(), c.caption);
    EXPECT_EQ(b->ModalResult(), c.result);
    EXPECT_EQ(b->Default(), c.isDefault);
    EXPECT_EQ(b->Cancel(), c.isCancel);
    // Each kind in the table expects a stock glyph of two images that is not empty.
    EXPECT_EQ(b->NumGlyphs(), 2);
    EXPECT_FALSE(b->Glyph()->Empty());
  }
  // Changing what the kind set makes it a custom button; the caption may change freely.
  b->SetKind(K::bkOK);
  b->SetCaption(u"確定&Y");
  // A new caption alone keeps the kind at bkOK, while the new modal result on the next line makes
  // it bkCustom.
  EXPECT_EQ(b->Kind(), K::bkOK);
  b->SetModalResult(mrCancel);
  EXPECT_EQ(b->Kind(), K::bkCustom);
  // Starting again from a stock kind shows that assigning any glyph, even a blank 16 x 16 one,
  // also turns the button custom.
  b->SetKind(K::bkCancel);
  TBitmap g;
  g.SetSize(16, 16);
  b->SetGlyph(&g);
  EXPECT_EQ(b->Kind(), K::bkCustom) << "a glyph of one's own";
}

TEST_F(BitBtnTest, KindButtonsAnswerTheDialogKeysAndCloseTheForm) {
  // Each key gets a fresh form with the focus on the check box. The key therefore cannot act on a
  // focused button and must reach OK or Cancel through its Default or Cancel flag.
  for (Word k : {Word(VK_RETURN), Word(VK_ESCAPE)}) {
    TForm* f = newForm(300, 100);
    auto* ok = put<TBitBtn>(f, Bounds(10, 10, 75, 25));
    ok->SetKind(TBitBtnKind::bkOK);
    auto* cancel = put<TBitBtn>(f, Bounds(90, 10, 75, 25));
    cancel->SetKind(TBitBtnKind::bkCancel);
    auto* box = put<TCheckBox>(f, Bounds(10, 50, 90, 17));
    whenModal(f, {[&] {
      box->SetFocus();
      key(k);
    }});
    // Enter is expected to end the modal loop with the OK button's mrOk, and Escape with the
    // Cancel button's mrCancel.
    EXPECT_EQ(f->ShowModal(), k == VK_RETURN ? mrOk : mrCancel);
    f->Free();
  }
  // A close button closes its form and fires no OnClick.
  TForm* f = newForm(300, 100);
  auto* close = put<TBitBtn>(f, Bounds(10, 10, 75, 25));
  close->SetKind(TBitBtnKind::bkClose);
  int clicks = 0;
  close->OnClick = counter(clicks);
  whenModal(f, {[&] { click(close); }});
  // The close button is expected to end the modal loop with mrCancel while the click counter stays
  // at zero.
  EXPECT_EQ(f->ShowModal(), mrCancel);
  EXPECT_EQ(clicks, 0);
}

TEST_F(BitBtnTest, GlyphIsDrawnBesideTheCaption) {
  const COLORREF red = RGB(255, 0, 0), key = RGB(255, 0, 255);
  TForm* f = newForm();
  auto* b = put<TBitBtn>(f, Bounds(10, 10, 90, 30));
  TBitmap g;
  g.SetSize(8, 8);
  // The 8 x 8 glyph is magenta with a red square over pixels 2 to 5. The test expects red to
  // appear and magenta never to be drawn.
  g.Canvas()->Brush()->SetColor(static_cast<TColor>(key));
  g.Canvas()->FillRect(TRect{0, 0, 8, 8});
  g.Canvas()->Brush()->SetColor(static_cast<TColor>(red));
  g.Canvas()->FillRect(TRect{2, 2, 6, 6});
  b->SetGlyph(&g);
  b->SetCaption(u"WWW");
  show(f);
  // The low four bits of the window style hold the button type, and a glyph button is expected to
  // be owner-drawn.
  EXPECT_EQ(GetWindowLongW(b->Handle(), GWL_STYLE) & 0xF, BS_OWNERDRAW);
  Integer glyphX = -1;
  ASSERT_TRUE(shows(b, red, &glyphX));
  EXPECT_FALSE(shows(b, key)) << "the transparent colour is not drawn";
  Integer textX = -1;
  ASSERT_TRUE(shows(b, GetSysColor(COLOR_BTNTEXT), &textX));
  // With the default layout, the leftmost red column must come before the leftmost column in the
  // button-text colour.
  EXPECT_LT(glyphX, textX);
  // Layout to the right of the caption.
  b->SetLayout(TButtonLayout::blGlyphRight);
  pump();
  ASSERT_TRUE(shows(b, red, &glyphX));
  EXPECT_GT(glyphX, textX);
  // Focus and the default frame keep the owner-drawn style.
  b->SetFocus();
  b->SetDefault(true);
  pump();
  EXPECT_EQ(GetWindowLongW(b->Handle(), GWL_STYLE) & 0xF, BS_OWNERDRAW);
  // Pixel (0,0) lies outside the margin that shows scans, and with Default set it is expected in
  // the window-frame colour.
  EXPECT_EQ(pixel(b, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
  // Disabled with one image: the derived grey shape, no red.
  b->SetEnabled(false);
  pump();
  EXPECT_FALSE(shows(b, red));
  // With only one image there is no disabled image to show, so a grey shape in the shadow colour
  // is expected and no red.
  EXPECT_TRUE(shows(b, GetSysColor(COLOR_BTNSHADOW)));
}

TEST_F(BitBtnTest, StockGlyphsShowTheirColours) {
  TForm* f = newForm();
  auto* b = put<TBitBtn>(f, Bounds(10, 10, 90, 30));
  b->SetKind(TBitBtnKind::bkOK);
  show(f);
  EXPECT_TRUE(shows(b, RGB(0, 128, 0))) << "the green check";
  b->SetKind(TBitBtnKind::bkCancel);
  pump();
  EXPECT_TRUE(shows(b, RGB(192, 0, 0))) << "the red cross";
  // Olive must be absent even though the stock cross glyph is shown.
  EXPECT_FALSE(shows(b, RGB(128, 128, 0))) << "olive is the transparent colour";
}

}  // namespace

namespace {

TEST_F(BitBtnTest, WithThemesTheFaceIsTheThemesButton) {
  SetThemeScheme(TThemeScheme::NormalColor);
  TForm* f = newForm();
  auto* b = put<TBitBtn>(f, Bounds(10, 10, 80, 26));
  b->SetKind(TBitBtnKind::bkOK);
  auto* other = put<TButton>(f, Bounds(10, 50, 75, 25));
  show(f);
  // The focus goes to the other button and Default is cleared, so the glyph button should show the
  // theme's plain state and not the default one.
  other->SetFocus();
  b->SetDefault(false);
  pump();
  // Draws the theme's push-button part in the given state on an 80 x 26 face-coloured bitmap. It
  // then compares five points: two corners, the middle of the top edge, the far corner and the
  // middle of the left edge. The mask drops the top byte so only RGB is compared.
  auto expectState = [&](int state) {
    TBitmap e;
    e.SetSize(80, 26);
    TRect r{0, 0, 80, 26};
    e.Canvas()->Brush()->SetColor(clBtnFace);
    e.Canvas()->FillRect(r);
    HTHEME t = OpenThemeData(b->Handle(), u"button");
    DrawThemeBackground(t, e.Canvas()->Handle(), BP_PUSHBUTTON, state, &r, nullptr);
    CloseThemeData(t);
    for (TPoint p : {TPoint{0, 0}, TPoint{1, 1}, TPoint{40, 1}, TPoint{79, 25}, TPoint{1, 13}})
      EXPECT_EQ(pixel(b, p.X, p.Y), ColorToRGB(e.Canvas()->Pixels(p.X, p.Y)) & 0xFFFFFF)
          << "state " << state << " at " << p.X << ", " << p.Y;
  };
  expectState(PBS_NORMAL);
  mouseDown(b, {40, 13});
  expectState(PBS_PRESSED);
  // The release lands far outside the button, so the press ends without landing on it.
  mouseUp(b, {200, 200});
  EXPECT_TRUE(shows(b, RGB(0, 128, 0))) << "the glyph on the themed face";
  // Turns themes off again so later tests draw unthemed.
  SetThemeScheme(std::nullopt);
}

}  // namespace
