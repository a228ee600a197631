// The print sample's window on a real X server: a grid of Chinese customer
// rows beside the preview of its second page shows on the screen exactly
// the pixels it paints headless. With FERROWICK_SHOT_DIR set, both
// pictures are saved there for a person to look at.
#include <gtest/gtest.h>

#include "platform/ui/ExtCtrls.h"
#include "tests/gridlib/core_gtk/GridGtkFixture.h"
#include "tools/grid-print-sample/GridPrintScene.h"

namespace {

using PrintPreviewGtkTest = GridGtkFixture;

TEST_F(PrintPreviewGtkTest, ThePreviewPageShowsOnTheScreenAsItIsDrawnHeadless) {
  const TScreenComparison c = compareWithHeadless(&gridprintsample::BuildPreviewForm, "grid-print-preview");
  ASSERT_GT(c.Width, 0);
  EXPECT_EQ(c.SurfaceDiffers, 0) << "the window's surface under GTK differs from the headless one";
  EXPECT_EQ(c.ServerDiffers, 0) << "pixels on the screen differ from the headless picture";
  EXPECT_GT(c.Dark, 2000) << "the grid and the preview carry text and lines";
}

TEST_F(PrintPreviewGtkTest, ThePreviewPageHasItsMarginsBlankAndItsCellsInked) {
  TForm* f = gridprintsample::BuildPreviewForm();
  TImage* image = nullptr;
  for (Integer i = 0; i < f->ComponentCount(); ++i)
    if (auto* x = DynCast<TImage>(f->Components(i))) image = x;
  ASSERT_NE(image, nullptr);
  TCanvas* c = image->Picture()->Bitmap()->Canvas();
  // Pixels whose red is below Level (text at 40 dpi is mostly grey).
  auto dark = [&](Integer x0, Integer y0, Integer x1, Integer y1, Integer Level = 0x80) {
    Integer n = 0;
    for (Integer y = y0; y < y1; ++y)
      for (Integer x = x0; x < x1; ++x)
        if ((c->Pixels(x, y) & 0xFF) < Level) ++n;
    return n;
  };
  using namespace gridprintsample;
  // The left margin is 15 mm (24 pixels at 40 dpi): nothing there.
  EXPECT_EQ(dark(0, 40, 20, kPreviewH - 40, 0xF0), 0);
  // The cells start right after it, from the top of the page down.
  EXPECT_GT(dark(24, 10, 140, kPreviewH / 2), 500);
  // The page number at the bottom right.
  EXPECT_GT(dark(kPreviewW - 60, kPreviewH - 25, kPreviewW, kPreviewH, 0xE0), 5);
  EXPECT_EQ(dark(kPreviewW - 60, kPreviewH / 2, kPreviewW, kPreviewH / 2 + 40, 0xF0), 0);
  f->Free();
}

}  // namespace
