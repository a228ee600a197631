// The grid's flat scroll bars on a real X server (Xvfb under ctest): a grid
// with ScrollType ssFlat, a ScrollColor and a wider ScrollWidth beside a
// grid with the standard bars shows on the screen exactly the pixels it
// paints headless, the bars being the window layer's own painting. With
// FERROWICK_SHOT_DIR set, both pictures are saved there for a person to
// look at.
#include <gtest/gtest.h>

#include "GridGtkFixture.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"

namespace {

class GridFlatBarsGtkTest : public GridGtkFixture {
 protected:
  static TVynStringGrid* grid(TForm* form, Integer left, TScrollType type) {
    auto* g = new TVynStringGrid(form);
    g->SetParent(form);
    g->SetBounds(left, 8, 260, 200);
    g->SetColCount(8);
    g->SetRowCount(30);
    g->SetScrollBars(TScrollStyle::ssBoth);
    for (Integer c = 1; c < 8; ++c) g->SetCells(c, 0, u"欄 " + IntToStr(c));
    for (Integer r = 1; r < 30; ++r) {
      g->SetCells(0, r, IntToStr(r));
      g->SetCells(1, r, u"客戶 " + IntToStr(r));
    }
    g->SetScrollColor(TColor(RGB(120, 200, 190)));
    g->SetScrollWidth(type == TScrollType::ssNormal ? 17 : 20);
    g->SetScrollType(type);
    return g;
  }
  static TForm* makeForm() {
    auto* form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, 100, 560, 240);
    form->SetClientWidth(548);
    form->SetClientHeight(216);
    form->SetCaption(u"捲軸");
    grid(form, 8, TScrollType::ssFlat);
    grid(form, 280, TScrollType::ssNormal);
    return form;
  }
};

TEST_F(GridFlatBarsGtkTest, FlatColouredBarsShowOnTheScreenAsTheyPaintHeadless) {
  const TScreenComparison c = compareWithHeadless(&makeForm, "grid-flat-bars");
  ASSERT_GT(c.Width, 0);
  EXPECT_EQ(c.SurfaceDiffers, 0) << "the grids' surface under GTK differs from the headless one";
  EXPECT_EQ(c.ServerDiffers, 0) << "pixels on the screen differ from the headless picture";
}

}  // namespace
