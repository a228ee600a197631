// The worksheet in full mode read as the operator reads it: a sheet longer
// than the window imported into the string grid over the list, then moved
// through with the wheel, the keys and the scroll bar by real input, each
// move showing the rows it brings into view.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TransferFixture.h"
#include "gridlib/core/VynGrid.h"
#include "platform/ui/headless/Headless.h"

namespace {

using morvektest::TransferFixture;
using morvektest::TSheet;

constexpr Integer kRows = 80;

class WorksheetInputTest : public TransferFixture {
 protected:
  // The window in full mode with a sheet of kRows rows imported, the grid
  // focused by a click on its first cell.
  TVynStringGrid* ImportedSheet() {
    f_ = ShowWindow(SampleDatabase());
    f_->CheckBox1->SetCheckedProp(true);
    TSheet sheet;
    for (Integer r = 0; r < kRows; ++r)
      sheet.push_back({u"N" + IntToStr(1000 + r), u"大同貿易股份有限公司 第" + IntToStr(r) + u"列 臺北市信義區松仁路一百號",
                       u"臺北", IntToStr(r * 3)});
    Import(f_, Workbook("long.xlsx", sheet));
    TVynStringGrid* g = f_->VynStringGrid1;
    EXPECT_TRUE(g->Visible());
    EXPECT_EQ(g->RowCount(), kRows);
    const TRect first = g->CellRect(0, 0);
    clickAt(g, TPoint{first.Left + 5, first.Top + 5});
    EXPECT_TRUE(g->Focused());
    return g;
  }
  // Dark pixels of the code cell of a row in view: the row is painted.
  Integer InkOfRow(TVynStringGrid* G, Integer Row) {
    pump();
    const TRect r = G->CellRect(0, Row);
    Integer dark = 0;
    for (Integer y = r.Top + 1; y < r.Bottom - 1; ++y)
      for (Integer x = r.Left + 1; x < r.Right - 1; ++x) {
        const COLORREF p = pixel(G, x, y);
        dark += GetRValue(p) < 0x60 && GetGValue(p) < 0x60 && GetBValue(p) < 0x60;
      }
    return dark;
  }
  // The bottom row wholly in view.
  static Integer LastVisible(TVynStringGrid* G) { return G->TopRow() + G->VisibleRowCount() - 1; }
  // Input queued at once, as a hand gives it while the bar tracks it.
  static void Queue(ui::TInputEvent::Kind What, TPoint Screen) {
    ui::TInputEvent e;
    e.What = What;
    e.Pos = Screen;
    ui::EnqueueInput(e);
  }
  TFormFerrowick* f_ = nullptr;
};

TEST_F(WorksheetInputTest, TheWheelScrollsTheSheetDownAndBackToItsTop) {
  TVynStringGrid* g = ImportedSheet();
  ASSERT_EQ(g->TopRow(), 0);
  ASSERT_LT(LastVisible(g), kRows - 20) << "the sheet is longer than the window";
  // A wheel sends one message per notch; the grid moves one step for each.
  auto notches = [&](Integer n) {
    for (Integer i = 0; i < std::abs(n); ++i) wheel(g, n < 0 ? -1 : 1);
  };
  notches(-20);
  const Integer down = g->TopRow();
  EXPECT_GT(down, 0);
  EXPECT_LE(LastVisible(g), kRows - 1);
  EXPECT_GT(InkOfRow(g, down), 10) << "the row brought to the top is painted";
  notches(2);
  EXPECT_LE(g->TopRow(), down) << "up never moves down";
  notches(40);
  EXPECT_EQ(g->TopRow(), 0);
  EXPECT_TRUE(screenshot(f_, u"" FERROWICK_SHOT_DIR "/main-window-full-mode-wheel.png"));
}

TEST_F(WorksheetInputTest, TheKeysPageThroughTheSheetAndJumpToItsEnds) {
  TVynStringGrid* g = ImportedSheet();
  key(VK_NEXT);
  EXPECT_GT(g->TopRow(), 0);
  EXPECT_GT(g->Row(), LastVisible(g) - g->VisibleRowCount());
  key(VK_END, {ssCtrl});
  EXPECT_EQ(g->Row(), kRows - 1);
  EXPECT_EQ(LastVisible(g), kRows - 1) << "the last row in view at the bottom";
  EXPECT_GT(InkOfRow(g, kRows - 1), 10);
  key(VK_UP);
  EXPECT_EQ(g->Row(), kRows - 2);
  key(VK_HOME, {ssCtrl});
  EXPECT_EQ(g->Row(), 0);
  EXPECT_EQ(g->TopRow(), 0);
}

TEST_F(WorksheetInputTest, TheScrollBarsArrowAndThumbMoveTheView) {
  TVynStringGrid* g = ImportedSheet();
  RECT wr;
  GetWindowRect(g->Handle(), &wr);
  const Integer barX = wr.Right - GetSystemMetrics(SM_CXVSCROLL) / 2 - 1;
  // The thumb, at the top of the track, dragged to the track's middle.
  const TPoint thumb{barX, wr.Top + GetSystemMetrics(SM_CYVSCROLL) + 5};
  const TPoint middle{barX, (wr.Top + wr.Bottom) / 2};
  screenMove(thumb);
  Queue(ui::TInputEvent::Kind::MouseDown, thumb);
  Queue(ui::TInputEvent::Kind::MouseMove, middle);
  Queue(ui::TInputEvent::Kind::MouseUp, middle);
  pump();
  const Integer dropped = g->TopRow();
  EXPECT_GT(dropped, kRows / 4);
  EXPECT_LT(dropped, kRows * 3 / 4);
  EXPECT_GT(InkOfRow(g, dropped), 10);
  // The lower arrow (above the horizontal bar when there is one): a line.
  const bool horz = (GetWindowLongW(g->Handle(), GWL_STYLE) & WS_HSCROLL) != 0;
  const TPoint arrow{barX, wr.Bottom - (horz ? GetSystemMetrics(SM_CYHSCROLL) : 0) - 8};
  screenMove(arrow);
  Queue(ui::TInputEvent::Kind::MouseDown, arrow);
  Queue(ui::TInputEvent::Kind::MouseUp, arrow);
  pump();
  EXPECT_EQ(g->TopRow(), dropped + 1) << "one line down";
  EXPECT_TRUE(screenshot(f_, u"" FERROWICK_SHOT_DIR "/main-window-full-mode-scroll-bar.png"));
}

}  // namespace
