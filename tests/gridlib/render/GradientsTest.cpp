// Gradients and selection backgrounds drawn on a bitmap: band colours and
// places, negative offsets, the selection look's lines and corners.
#include <gtest/gtest.h>

#include "gridlib/render/VynUtil.h"
#include "platform/graphics/Graphics.h"

namespace {

// Each test gets a fresh 100 x 40 bitmap, freed in TearDown. c points at the bitmap's canvas and
// is not freed separately. The checks expect untouched pixels to read white.
class GradientsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bmp = new TBitmap;
    bmp->SetSize(100, 40);
    c = bmp->Canvas();
  }
  void TearDown() override { bmp->Free(); }
  TBitmap* bmp = nullptr;
  TCanvas* c = nullptr;
};

TEST_F(GradientsTest, GradientBandsStepFromTheFirstColourAndEndOneStepShort) {
  // Black to 0x640000 (blue 100) in 4 bands of 25 pixels: 0, 25, 50, 75.
  DrawGradientSteps(c, 0x000000, 0x640000, 4, Rect(0, 0, 100, 20), true);
  EXPECT_EQ(c->Pixels(5, 10), static_cast<TColor>(0x000000));
  EXPECT_EQ(c->Pixels(30, 10), static_cast<TColor>(0x190000));
  EXPECT_EQ(c->Pixels(55, 10), static_cast<TColor>(0x320000));
  EXPECT_EQ(c->Pixels(99, 10), static_cast<TColor>(0x4B0000));
  EXPECT_EQ(c->Pixels(5, 25), static_cast<TColor>(0xFFFFFF)) << "only the rectangle";
}

TEST_F(GradientsTest, WithoutAnEndColourTheRectangleIsOneColour) {
  // With clNone as end colour and 0 steps, the whole rectangle takes the first colour.
  DrawGradientSteps(c, clRed, clNone, 0, Rect(10, 0, 20, 10), false);
  EXPECT_EQ(c->Pixels(15, 5), clRed);
}

TEST_F(GradientsTest, ARectangleScrolledToANegativeLeftKeepsItsBands) {
  // The first band lies off the bitmap; the second starts at x = 10.
  DrawGradientSteps(c, 0x000000, 0x640000, 2, Rect(-40, 0, 60, 20), true);
  EXPECT_EQ(c->Pixels(5, 5), static_cast<TColor>(0x000000));
  EXPECT_EQ(c->Pixels(20, 5), static_cast<TColor>(0x320000));
}

TEST_F(GradientsTest, MirrorGradientsFillTwoHalves) {
  DrawMirrorGradient(c, Rect(0, 0, 100, 40), clRed, clRed, clBlue, clBlue, true, clNone, false, true);
  EXPECT_EQ(c->Pixels(50, 5), clRed);
  EXPECT_EQ(c->Pixels(50, 35), clBlue);
  // All fill colours are clNone here, so only the lime side lines are drawn. The red of the
  // earlier fill stays in between.
  DrawMirrorGradient(c, Rect(0, 0, 100, 40), clNone, clNone, clNone, clNone, true, clLime, true, false);
  EXPECT_EQ(c->Pixels(0, 20), clLime);
  EXPECT_EQ(c->Pixels(99, 20), clLime);
  EXPECT_EQ(c->Pixels(50, 0), clRed) << "side lines only: the fill stays";
}

// The end flags passed to DrawSelectionGradient, paired with whether each end should keep its
// rounded corner.
struct EndsCase {
  Integer ends;
  bool leftCorner, rightCorner;
};

TEST_F(GradientsTest, SelectionLooksRoundOnlyTheirClosedEnds) {
  // Bit 0 opens the right end and bit 1 the left, so 1 loses the right corners and 3 loses both.
  for (const EndsCase e : {EndsCase{0, true, true}, EndsCase{1, true, false}, EndsCase{2, false, true},
                           EndsCase{3, false, false}}) {
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, 100, 40));
    // Inside white, inner lines and border distinct, corners green, outer corners blue.
    DrawSelectionGradient(c, clWhite, clNone, clNone, clNone, 0x111111, 0x222222, clBlack, clLime, clBlue,
                          Rect(0, 0, 100, 40), e.ends);
    EXPECT_EQ(c->Pixels(0, 0) == clBlue, e.leftCorner) << e.ends;
    EXPECT_EQ(c->Pixels(1, 0) == clLime, e.leftCorner) << e.ends;
    EXPECT_EQ(c->Pixels(97, 0) == clLime, e.rightCorner) << e.ends;
    EXPECT_EQ(c->Pixels(98, 0) == clBlue, e.rightCorner) << e.ends;
    EXPECT_EQ(c->Pixels(50, 0), clBlack) << "the top border";
    EXPECT_EQ(c->Pixels(50, 38), clBlack) << "the bottom border, two pixels up";
    EXPECT_EQ(c->Pixels(50, 37), static_cast<TColor>(0x222222));
    EXPECT_EQ(c->Pixels(50, 1), static_cast<TColor>(0x111111));
    // The left border is drawn only when the left end is closed.
    EXPECT_EQ(c->Pixels(0, 20) == clBlack, e.leftCorner) << "the left border";
  }
}

}  // namespace
