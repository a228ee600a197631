// The string grid's painting on a real X server (Xvfb under ctest): a grid
// with Chinese plain, markup and rich-text cells, links, a sorted header,
// check boxes, a progress bar and tree nodes shows on the screen exactly the
// pixels it paints headless. With FERROWICK_SHOT_DIR set, both pictures are
// saved there for a person to look at.
#include <gtest/gtest.h>

#include "GridGtkFixture.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"

namespace {

class GridPaintGtkTest : public GridGtkFixture {
 protected:
  // Nothing focused and no hover, so both back ends paint the same.
  static TForm* makeForm() {
    auto* form = TForm::CreateNew<TForm>(Application);
    form->SetBounds(120, 100, 560, 300);
    form->SetClientWidth(556);  // room for the grid: no scroll bars of the form
    form->SetClientHeight(296);
    form->SetCaption(u"客戶資料");
    auto* g = new TVynStringGrid(form);
    g->SetParent(form);
    g->SetBounds(8, 8, 540, 280);
    g->SetColCount(4);
    g->SetRowCount(9);
    g->SetDefaultRowHeight(24);
    g->SetScrollBars(TScrollStyle::ssNone);
    g->SetColWidths(1, 190);
    g->SetColWidths(2, 110);
    g->SetColWidths(3, 150);
    g->SetURLShow(true);
    const char16_t* const titles[] = {u"客戶名稱", u"狀態", u"說明"};
    for (Integer c = 1; c <= 3; ++c) g->SetCells(c, 0, titles[c - 1]);
    g->SetCells(1, 1, u"台北市信義區客戶");
    g->SetCells(1, 2, u"<b>粗體</b> 與 <font color=\"clRed\">紅字</font> <a href=\"x\">連結</a>");
    g->SetCells(1, 3, u"{\\rtf1\\ansi {\\b 客戶} {\\cf1 資料}}");
    g->SetCells(1, 4, u"https://example.com/客戶");
    g->AddCheckBox(2, 1, true, false);
    g->AddCheckBox(2, 2, false, false);
    g->AddProgress(2, 3, clBlue, clWhite);
    g->SetCells(2, 3, u"60");
    g->AddRating(2, 4, 5, clYellow, clGray);
    g->SetCells(2, 4, u"3.5");
    g->AddNode(5, 3);
    for (Integer r = 5; r <= 8; ++r) g->SetCells(3, r, u"子項目 " + IntToStr(r));
    g->SortSettings()->SetShow(true);
    g->SortSettings()->SetColumn(3);
    return form;
  }
};

TEST_F(GridPaintGtkTest, TheSampleGridShowsOnTheScreenWhatItPaintsHeadless) {
  const TScreenComparison c = compareWithHeadless(&makeForm, "grid-paint");
  ASSERT_GT(c.Width, 0);
  EXPECT_EQ(c.SurfaceDiffers, 0) << "the grid's surface under GTK differs from the headless one";
  EXPECT_EQ(c.ServerDiffers, 0) << "pixels on the screen differ from the headless picture";
  EXPECT_GT(c.Dark, 500) << "the cells carry text";
}

}  // namespace
