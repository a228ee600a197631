// The edits' hot-tracking speed button, by pixel: the classic frame, the
// flat edge, the themed states, and the glyph and caption centred and
// pushed one pixel while the button is down.
#include "EditorsFixture.h"
#include "gridlib/editors/QYREdit.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Themes.h"

namespace {

// Each test gets a 24-pixel speed button at (10,10) on a 200 by 100 form with theming off, so the
// classic frame is drawn unless a test turns a scheme on; the helpers repaint and pump before
// reading pixels so that reads follow the latest state.
class VynSpeedButtonTest : public EditorsFixture {
 protected:
  void SetUp() override {
    EditorsFixture::SetUp();
    // The scheme is forced off before the button is made, so the classic frame is what a test sees
    // first.
    SetThemeScheme(TThemeScheme::Off);
    form = newForm(200, 100);
    button = new TVynSpeedButton(form);
    button->SetParent(form);
    button->SetBounds(10, 10, kSize, kSize);
    show(form);
  }
  void TearDown() override {
    // The scheme is reset here so that a scheme a test turned on does not carry into the next
    // test.
    SetThemeScheme(std::nullopt);
    EditorsFixture::TearDown();
  }
  // Repaints and pumps first so the pixel reflects state changed by mouse events or setters; later
  // plain pixel reads rely on this painting.
  COLORREF at(Integer X, Integer Y) {
    button->Repaint();
    pump();
    return pixel(button, X, Y);
  }
  // Runs Probe while the left button holds the speed button down.
  template <class F>
  void whileDown(F Probe) {
    // The press lands at (21,21), inside the 24-pixel button; if the down state does not take, the
    // ASSERT returns at once, skipping both Probe and the release.
    mouseDown(button, TPoint{kSize - 3, kSize - 3});
    ASSERT_EQ(button->State(), TButtonState::bsDown);
    Probe();
    mouseUp(button, TPoint{kSize - 3, kSize - 3});
  }
  // The bounding box of the pixels inside the edges that Match.
  TRect inked(const std::function<bool(COLORREF)>& Match) {
    button->Repaint();
    pump();
    // The box starts inverted (Left 24, Right -1) so the first match sets all four sides; if
    // nothing matches, Right stays below Left, which the caption test guards with ASSERT_GT.
    TRect box{kSize, kSize, -1, -1};
    // Scanning only from 2 to 21 keeps the two-pixel frame ring out of the box.
    for (Integer y = 2; y < kSize - 2; ++y)
      for (Integer x = 2; x < kSize - 2; ++x)
        if (Match(pixel(button, x, y))) {
          box.Left = std::min(box.Left, x);
          box.Top = std::min(box.Top, y);
          // Right and Bottom are exclusive: a match at x = 9 gives Right 10.
          box.Right = std::max(box.Right, x + 1);
          box.Bottom = std::max(box.Bottom, y + 1);
        }
    return box;
  }
  static constexpr Integer kSize = 24;
  TVynSpeedButton* button = nullptr;
};

TEST_F(VynSpeedButtonTest, TheClassicButtonIsThePlatformsPushFramePushedWhileDown) {
  // Draws the platform's push frame into a bitmap of the same size and lists its pixels row by
  // row, in the same order as shown.
  auto reference = [&](bool Pushed) {
    TBitmap b;
    b.SetSize(kSize, kSize);
    RECT r{0, 0, kSize, kSize};
    DrawFrameControl(b.Canvas()->Handle(), &r, DFC_BUTTON, DFCS_BUTTONPUSH | (Pushed ? DFCS_PUSHED : 0));
    std::vector<COLORREF> px;
    for (Integer y = 0; y < kSize; ++y)
      for (Integer x = 0; x < kSize; ++x) px.push_back(ColorToRGB(b.Canvas()->Pixels(x, y)));
    return px;
  };
  auto shown = [&] {
    std::vector<COLORREF> px;
    for (Integer y = 0; y < kSize; ++y)
      for (Integer x = 0; x < kSize; ++x) px.push_back(pixel(button, x, y));
    return px;
  };
  // Called only for its repaint; the whole bitmap is then read.
  at(0, 0);
  EXPECT_EQ(shown(), reference(false));
  whileDown([&] {
    at(0, 0);
    EXPECT_EQ(shown(), reference(true));
  });
  // Proves the pressed and unpressed frames differ, so the check made while down is not trivially
  // met.
  EXPECT_NE(reference(false), reference(true));
}

TEST_F(VynSpeedButtonTest, TheFlatButtonIsRaisedWhenUpAndSunkenWhenDown) {
  button->SetFlat(true);
  EXPECT_EQ(at(0, 0), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(pixel(button, kSize - 1, kSize - 1), ColorToRGB(clBtnShadow));
  EXPECT_EQ(pixel(button, kSize / 2, kSize / 2), ColorToRGB(clBtnFace));
  // No second ring: the edge is one pixel.
  EXPECT_EQ(pixel(button, 1, 1), ColorToRGB(clBtnFace));
  whileDown([&] {
    EXPECT_EQ(at(0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(pixel(button, kSize - 1, kSize - 1), ColorToRGB(clBtnHighlight));
  });
}

TEST_F(VynSpeedButtonTest, TheThemedButtonShowsNormalHotAndPressedAndHotFollowsTheMouse) {
  SetThemeScheme(TThemeScheme::NormalColor);
  button->SetIsWinXP(true);
  const COLORREF normal = at(kSize / 2, 3);
  EXPECT_FALSE(button->Hot());
  mouseMove(button, TPoint{5, 5});
  EXPECT_TRUE(button->Hot());
  const COLORREF hot = at(kSize / 2, 3);
  EXPECT_NE(hot, normal);
  whileDown([&] { EXPECT_NE(at(kSize / 2, 3), hot); });
  mouseMove(form, TPoint{190, 90});
  EXPECT_FALSE(button->Hot());
  EXPECT_EQ(at(kSize / 2, 3), normal);
  // Without the style in force the classic frame comes back.
  SetThemeScheme(TThemeScheme::Off);
  EXPECT_NE(at(kSize / 2, 3), normal);
}

TEST_F(VynSpeedButtonTest, TheGlyphIsCentredTransparentAndMovesOnePixelWhileDown) {
  TBitmap glyph;
  glyph.SetSize(6, 6);
  glyph.Canvas()->Brush()->SetColor(clRed);
  glyph.Canvas()->FillRect(TRect{0, 0, 6, 6});
  glyph.Canvas()->SetPixels(0, 5, clLime);  // the bottom-left pixel: transparent
  button->SetGlyph(&glyph);
  auto red = [](COLORREF C) { return C == ColorToRGB(clRed); };
  // (24 - 6) / 2 = 9, so the glyph should span 9 to 14 and give a box from 9 to 15.
  const Integer at0 = (kSize - 6) / 2;
  TRect box = inked(red);
  EXPECT_EQ(box.Left, at0);
  EXPECT_EQ(box.Top, at0);
  EXPECT_EQ(box.Right, at0 + 6);
  EXPECT_EQ(box.Bottom, at0 + 6);
  // (9,14) is the lime corner pixel; the box stays full size because other red pixels share its
  // row and column.
  EXPECT_NE(pixel(button, at0, at0 + 5), ColorToRGB(clLime));
  whileDown([&] {
    const TRect down = inked(red);
    // While down the glyph shifts one pixel right and down, to 10.
    EXPECT_EQ(down.Left, at0 + 1);
    EXPECT_EQ(down.Top, at0 + 1);
  });
}

TEST_F(VynSpeedButtonTest, TheCaptionIsCentredOnOneLineAndMovesOnePixelWhileDown) {
  button->SetCaption(u"X");
  button->Font()->SetColor(clBlack);
  // Counts black text and dark anti-aliased pixels alike by testing only red and green.
  auto dark = [](COLORREF C) { return GetRValue(C) < 100 && GetGValue(C) < 100; };
  const TRect up = inked(dark);
  ASSERT_GT(up.Right, up.Left);
  // Centred: as much room on either side (within a pixel of rounding).
  EXPECT_LE(std::abs((up.Left - 0) - (kSize - up.Right)), 1);
  // The vertical check allows two pixels where the horizontal one allows one.
  EXPECT_LE(std::abs((up.Top - 0) - (kSize - up.Bottom)), 2);
  whileDown([&] {
    const TRect down = inked(dark);
    // Pressed, the caption box moves by exactly one pixel on each axis.
    EXPECT_EQ(down.Left, up.Left + 1);
    EXPECT_EQ(down.Top, up.Top + 1);
  });
}

}  // namespace
