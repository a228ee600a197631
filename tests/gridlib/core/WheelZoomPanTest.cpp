// The wheel through the real input path (one step per notch), Ctrl+wheel
// zoom and Zoom's bounds, and panning with the wheel button on the virtual
// clock.
#include "CoreFixture.h"
#include "gridlib/core/VynGridState.h"

namespace {

class WheelZoomPanTest : public CoreFixture {
 protected:
  // 3 columns, Rows rows, about eight rows on screen, focused.
  TProbeVynGrid* focused(Integer rows = 20) {
    // The grid is 300×220 pixels; it is shown and given focus so the wheel messages reach it.
    TProbeVynGrid* g = makeGrid(3, rows, 300, 220);
    show(form);
    g->SetFocus();
    pump();
    return g;
  }
  // A cursor of the grid's resources (registered by the grid once it pans).
  static HCURSOR cursor(Word id) { return LoadCursor(HInstance, MAKEINTRESOURCE(id)); }
  // WM_MOUSEWHEEL carries screen coordinates, so the pointer position is converted from client
  // coordinates.
  TPoint screenOf(TControl* c, TPoint p) { return c->ClientToScreen(p); }
};

TEST_F(WheelZoomPanTest, OneNotchMovesOneStepClampedToTheNormalRows) {
  struct Case {
    const char* Name;
    TWheelAction Action;
    Integer Increment, Footers, StartRow, StartTop, Notches;
    // Negative Notches turn the wheel down and move towards higher rows. A Top of -2 means the top
    // row is not checked.
    Integer Row, Top;  // -1: the system's lines per notch from the start
  };
  // With an increment of 2, one notch down from row 5 gives 7, and -5 notches still give one step.
  // From row 2 with an increment of 3, moving up stops at row 1, the first normal row. With 20
  // rows and 2 footers, 15+4 stops at 17. When scrolling with an increment of 5, the top row 3
  // goes only to 1 and the row stays 4.
  const Case cases[] = {
      {"system lines down", TWheelAction::waMoveSelection, 0, 0, 5, 1, -1, -1, -2},
      {"own step down", TWheelAction::waMoveSelection, 2, 0, 5, 1, -1, 7, -2},
      {"own step up", TWheelAction::waMoveSelection, 2, 0, 5, 1, 1, 3, -2},
      {"a big delta is one step", TWheelAction::waMoveSelection, 2, 0, 5, 1, -5, 7, -2},
      {"up stops at the fixed rows", TWheelAction::waMoveSelection, 3, 0, 2, 1, 1, 1, -2},
      {"down stops before the footers", TWheelAction::waMoveSelection, 4, 2, 15, 1, -1, 17, -2},
      {"scrolling moves the view only", TWheelAction::waScroll, 2, 0, 3, 1, -1, 3, 3},
      {"scrolling up is cut at the fixed rows", TWheelAction::waScroll, 5, 0, 4, 3, 1, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TProbeVynGrid* g = focused();
    g->MouseActions()->SetWheelAction(c.Action);
    g->MouseActions()->SetWheelIncrement(c.Increment);
    g->SetFixedFooters(c.Footers);
    g->SetRow(c.StartRow);
    g->SetTopRow(c.StartTop);
    ASSERT_EQ(g->TopRow(), c.StartTop);
    wheel(g, c.Notches);
    EXPECT_EQ(g->Row(), c.Row == -1 ? c.StartRow + GridStateOf(*g).wheelscrl : c.Row);
    if (c.Top != -2) {
      EXPECT_EQ(g->TopRow(), c.Top);
    }
    // All windows are dropped so the next case starts with a freshly focused grid.
    DropAllWindows();
  }
}

TEST_F(WheelZoomPanTest, NoDeltaMovesNothingAndAGridOfOneHeaderRowSwallowsTheWheel) {
  TProbeVynGrid* g = focused();
  g->SetRow(5);
  const TPoint p = screenOf(g, {50, 50});
  // A zero wheel delta must leave the row and top row as they were.
  SendMessageW(g->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 0), MAKELPARAM(p.X, p.Y));
  EXPECT_EQ(g->Row(), 5);
  EXPECT_EQ(g->TopRow(), 1);
  // Without the grid's wheel the framework's row per notch remains.
  g->SetEnableWheel(false);
  wheel(g, -1);
  EXPECT_EQ(g->Row(), 6);
  g->SetEnableWheel(true);

  // With a single row the grid's OnMouseWheel is still reached once. After SetFixedRowAlways(true)
  // the wheel does not reach the handler at all, so the count stays 1.
  Integer reached = 0;
  auto h = Handle(g->OnMouseWheel, [&](TObject*, TShiftState, Integer, TPoint, bool&) { ++reached; });
  g->SetRowCount(1);
  wheel(g, -1);
  EXPECT_EQ(reached, 1);
  g->SetFixedRowAlways(true);
  wheel(g, -1);
  EXPECT_EQ(reached, 1);
}

TEST_F(WheelZoomPanTest, HookSeesTheRowsMovedAndMayKeepTheResult) {
  TProbeVynGrid* g = focused();
  g->MouseActions()->SetWheelIncrement(2);
  g->SetRow(4);
  const TPoint p = screenOf(g, {50, 50});
  // The negative delta is cast to Word to fill the high word of wParam: one notch down. The result
  // 1 reports the message handled, and the increment of 2 moves row 4 to 6.
  const LRESULT r =
      SendMessageW(g->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<Word>(-WHEEL_DELTA)), MAKELPARAM(p.X, p.Y));
  EXPECT_EQ(r, 1);
  EXPECT_EQ(g->Row(), 6);
}

// Zoom(-5) takes 30 to 25 and keeps the hidden width 0. It leaves the width 4, which would fall to
// -1, unchanged. Setting the factor to 8 changes no size. Zoom(3) would reach 11, beyond 10, so it
// is refused with factor and widths kept; Zoom(2) reaches 10 and 25 becomes 27. Zoom(-21) would
// give -11 and is refused as well.
TEST_F(WheelZoomPanTest, ZoomAddsToEverySizeWithinTenStepsAndNeverToZero) {
  TProbeVynGrid* g = makeGrid(4, 3);
  g->SetColWidths(0, 4);
  g->SetColWidths(1, 30);
  g->SetColWidths(2, 0);  // hidden
  g->Zoom(-5);
  EXPECT_EQ(g->ZoomFactor(), -5);
  EXPECT_EQ(g->ColWidths(0), 4);
  EXPECT_EQ(g->ColWidths(1), 25);
  EXPECT_EQ(g->ColWidths(2), 0);
  EXPECT_EQ(g->RowHeights(1), g->DefaultRowHeight() - 5);

  g->SetZoomFactor(8);
  g->Zoom(3);
  EXPECT_EQ(g->ZoomFactor(), 8);
  EXPECT_EQ(g->ColWidths(1), 25);
  g->Zoom(2);
  EXPECT_EQ(g->ZoomFactor(), 10);
  EXPECT_EQ(g->ColWidths(1), 27);
  EXPECT_EQ(g->ColWidths(2), 0);
  g->Zoom(-21);
  EXPECT_EQ(g->ZoomFactor(), 10);
}

TEST_F(WheelZoomPanTest, CtrlWheelZoomsByTheSystemLinesAndMovesNoRow) {
  TProbeVynGrid* g = focused();
  g->SetRow(5);
  wheel(g, -1, {ssCtrl});
  // One notch down with Ctrl zooms by the system lines per notch and leaves the row alone; one
  // notch up returns the factor to 0. With IntelliZoom off, Ctrl+wheel zooms nothing.
  EXPECT_EQ(g->ZoomFactor(), GridStateOf(*g).wheelscrl);
  EXPECT_EQ(g->Row(), 5);
  wheel(g, 1, {ssCtrl});
  EXPECT_EQ(g->ZoomFactor(), 0);
  g->SetIntelliZoom(false);
  wheel(g, -1, {ssCtrl});
  EXPECT_EQ(g->ZoomFactor(), 0);
}

// A middle click starts panning, takes the mouse capture and sets cursor resource 8000. A move of
// 40 right and 5 down stays neutral, and 6 down moves one row per 10 clock units: 11, then 13
// after 20 more. Going 30 above the origin moves back to 12. Shift ends the pan and releases the
// capture, after which time moves nothing.
TEST_F(WheelZoomPanTest, PanningFollowsThePointerBeyondFivePixelsWithItsCursorUntilAKey) {
  TProbeVynGrid* g = focused(60);
  g->SetRow(10);
  const TPoint origin{100, 100};
  mouseDown(g, origin, TMouseButton::mbMiddle);
  mouseUp(g, origin, TMouseButton::mbMiddle);
  ASSERT_TRUE(GridStateOf(*g).wheelpan);
  EXPECT_EQ(GetCapture(), g->Handle());
  EXPECT_EQ(GetCursor(), cursor(8000));

  screenMove(screenOf(g, {origin.X + 40, origin.Y + 5}));  // vertical pan only: neutral
  advance(10);
  EXPECT_EQ(g->Row(), 10);
  EXPECT_EQ(GetCursor(), cursor(8000));
  screenMove(screenOf(g, {origin.X, origin.Y + 6}));
  advance(10);
  EXPECT_EQ(g->Row(), 11);
  EXPECT_EQ(GetCursor(), cursor(8001));
  advance(20);
  EXPECT_EQ(g->Row(), 13);
  screenMove(screenOf(g, {origin.X, origin.Y - 30}));
  advance(10);
  EXPECT_EQ(g->Row(), 12);
  EXPECT_EQ(GetCursor(), cursor(8004));

  key(VK_SHIFT);
  EXPECT_FALSE(GridStateOf(*g).wheelpan);
  EXPECT_NE(GetCapture(), g->Handle());
  advance(50);
  EXPECT_EQ(g->Row(), 12);
}

TEST_F(WheelZoomPanTest, PanningByDirectionSettingAndWheelAction) {
  struct Case {
    const char* Name;
    TIntelliPan Pan;
    TWheelAction Action;
    TPoint Offset;
    Integer Col, Row, LeftCol, TopRow;
    Word Cursor;
  };
  // Horizontal panning moves column 1 to 2 and leaves the row at 5. Panning both ways up and left
  // moves row 5 to 4 but keeps column 1, next to the fixed column. Vertical panning with waScroll
  // moves the top row to 2 and keeps the row at 5.
  const Case cases[] = {
      {"horizontal pan never changes rows",
       TIntelliPan::ipHorizontal,
       TWheelAction::waMoveSelection,
       {20, 20},
       2,
       5,
       1,
       1,
       8003},
      {"both ways moves up, not left of the fixed column",
       TIntelliPan::ipBoth,
       TWheelAction::waMoveSelection,
       {-20, -20},
       1,
       4,
       1,
       1,
       8006},
      {"scrolling moves the view", TIntelliPan::ipVertical, TWheelAction::waScroll, {0, 20}, 1, 5, 1, 2, 8001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TProbeVynGrid* g = focused(60);
    g->SetColCount(30);
    g->SetIntelliPan(c.Pan);
    g->MouseActions()->SetWheelAction(c.Action);
    g->SetCol(1);
    g->SetRow(5);
    g->SetTopRow(1);
    const TPoint origin{100, 100};
    mouseDown(g, origin, TMouseButton::mbMiddle);
    screenMove(screenOf(g, {origin.X + c.Offset.X, origin.Y + c.Offset.Y}));
    advance(10);
    EXPECT_EQ(g->Col(), c.Col);
    EXPECT_EQ(g->Row(), c.Row);
    EXPECT_EQ(g->LeftCol(), c.LeftCol);
    EXPECT_EQ(g->TopRow(), c.TopRow);
    EXPECT_EQ(GetCursor(), cursor(c.Cursor));
    // A press of any button ends it.
    mouseDown(g, origin, TMouseButton::mbLeft);
    mouseUp(g, origin, TMouseButton::mbLeft);
    EXPECT_FALSE(GridStateOf(*g).wheelpan);
    DropAllWindows();
  }
}

TEST_F(WheelZoomPanTest, NoPanningWithPanningOff) {
  TProbeVynGrid* g = focused();
  // With ipNone a middle click neither starts panning nor takes the capture.
  g->SetIntelliPan(TIntelliPan::ipNone);
  mouseDown(g, {50, 50}, TMouseButton::mbMiddle);
  mouseUp(g, {50, 50}, TMouseButton::mbMiddle);
  EXPECT_FALSE(GridStateOf(*g).wheelpan);
  EXPECT_NE(GetCapture(), g->Handle());
}

}  // namespace
