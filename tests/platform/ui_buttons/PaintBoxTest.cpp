// The paint box: OnPaint draws it with the canvas set up in the box's
// colour and font, each time it is painted; the box draws nothing of its
// own, and a box without width or height is never painted.
#include <gtest/gtest.h>

#include "platform/ui/ExtCtrls.h"
#include "tests/platform/ui_buttons/ButtonsFixture.h"

namespace {

class PaintBoxTest : public ButtonsFixture {};

TEST_F(PaintBoxTest, OnPaintDrawsTheBoxWithTheCanvasInItsColourAndFont) {
  TForm* f = newForm(200, 150);
  f->SetColor(clGreen);
  auto* box = put<TPaintBox>(f, TRect{10, 10, 110, 70});
  box->SetColor(static_cast<TColor>(RGB(255, 250, 230)));
  box->Font()->SetColor(clRed);
  int paints = 0;
  TColor brush = clNone, font = clNone;
  box->OnPaint = fn<TNotifyEvent>([&](TObject* Sender) {
    ++paints;
    TCanvas* c = static_cast<TPaintBox*>(Sender)->Canvas();
    brush = c->Brush()->Color();
    font = c->Font()->Color();
    // The left half in the brush; the right half left alone.
    c->FillRect(TRect{0, 0, 50, 60});
  });
  show(f);
  EXPECT_GE(paints, 1);
  EXPECT_EQ(ColorToRGB(brush), RGB(255, 250, 230));
  EXPECT_EQ(font, clRed);
  EXPECT_EQ(pixel(box, 10, 30), RGB(255, 250, 230));
  EXPECT_EQ(pixel(box, 49, 59), RGB(255, 250, 230));
  EXPECT_EQ(pixel(box, 80, 30), ColorToRGB(clGreen)) << "the box draws no background of its own";
  // Each repaint asks again.
  const int before = paints;
  box->Invalidate();
  pump();
  EXPECT_GT(paints, before);
  // Made 105 x 105.
  TPaintBox made(nullptr);
  EXPECT_EQ(made.Width(), 105);
  EXPECT_EQ(made.Height(), 105);
}

TEST_F(PaintBoxTest, ABoxWithoutWidthOrHeightIsNeverPainted) {
  const struct {
    const char* Name;
    TRect Bounds;
    bool Painted;
  } cases[] = {
      {"no width", {10, 10, 10, 70}, false},
      {"no height", {10, 10, 110, 10}, false},
      {"neither", {10, 10, 10, 10}, false},
      {"one pixel", {10, 10, 11, 11}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* f = newForm(200, 150);
    auto* box = put<TPaintBox>(f, c.Bounds);
    int paints = 0;
    box->OnPaint = counter(paints);
    show(f);
    f->Invalidate();
    pump();
    box->Repaint();
    EXPECT_EQ(paints > 0, c.Painted);
    DropAllWindows();
  }
}

}  // namespace
