// Painting: DrawCell for the cells of the paint region and their states,
// the pixels of default drawing, the cell under an open editor, and an
// exception while painting.
#include <gtest/gtest.h>

#include <algorithm>

#include "GridFixture.h"
#include "platform/core/SysUtils.h"

namespace {

class PaintTest : public GridFixture {
 protected:
  // Builds a 300 by 150 grid of 6 columns and 12 rows with no scroll bars, then shows and focuses
  // it. It pumps the first paints and clears Drawn, so a test sees only the drawing it causes.
  TProbeGrid* grid(TGridOptions add = {}) {
    TProbeGrid* g = makeGrid(300, 150, 6, 12);
    g->SetScrollBars(TScrollStyle::ssNone);
    g->SetOptions(g->Options() + add);
    show(form);
    g->SetFocus();
    pump();
    g->Drawn.clear();
    return g;
  }
  // Cells DrawCell was called for, in call order.
  static std::vector<TGridCoord> cells(const TProbeGrid* g) {
    std::vector<TGridCoord> out;
    for (const DrawnCell& d : g->Drawn) out.push_back({d.Col, d.Row});
    return out;
  }
  // Turns a system colour such as clBtnFace into the RGB value that pixel() returns, so the two
  // can be compared.
  static COLORREF rgb(TColor c) { return ColorToRGB(c); }
};

// The cases assume columns 64 pixels wide and rows 24 high, each followed by a one-pixel line.
// Column 1 then spans x 65–128, x 129 is a line, and column 2 starts at 130. Row 1 spans y 25–48,
// with a line at y 49. So {129, 60, 130, 70} covers only a line and draws nothing. {296, 140, 300,
// 150} falls inside the partly shown column 4 and row 5.
TEST_F(PaintTest, DrawCellRunsForExactlyTheCellsOfTheRegion) {
  struct {
    const char* region;
    TRect rect;
    std::vector<TGridCoord> cells;
  } cases[] = {
      {"one cell", {70, 30, 80, 40}, {{1, 1}}},
      {"across a line", {120, 40, 140, 60}, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
      {"a line only", {129, 60, 130, 70}, {}},
      {"fixed corner and row", {0, 0, 100, 10}, {{0, 0}, {1, 0}}},
      {"past the last cell", {296, 140, 300, 150}, {{4, 5}}},
  };
  TProbeGrid* g = grid();
  for (auto& c : cases) {
    // Pending paints from the previous case are pumped away before Drawn is cleared, so only this
    // case's region is logged.
    pump();
    g->Drawn.clear();
    ::InvalidateRect(g->Handle(), &c.rect, FALSE);
    pump();
    EXPECT_EQ(cells(g), c.cells) << c.region;
  }
  // Two separate cells: the cells between them are not drawn.
  g->Drawn.clear();
  // Two separate rectangles are invalidated, and only these two cells are drawn, not the block
  // between them.
  g->InvalidateCell(1, 1);
  g->InvalidateCell(3, 4);
  pump();
  EXPECT_EQ(cells(g), (std::vector<TGridCoord>{{1, 1}, {3, 4}}));
}

TEST_F(PaintTest, DrawStatesMarkFixedSelectedAndFocusedCells) {
  TProbeGrid* g = grid({goRangeSelect});
  g->SetSelection(TGridRect{1, 1, 2, 2});
  g->InvalidateGrid();
  pump();
  // A cell that was never drawn records a failure and yields an empty state, so the other checks
  // still run.
  auto stateOf = [&](Integer c, Integer r) {
    auto it = std::find_if(g->Drawn.begin(), g->Drawn.end(), [&](const DrawnCell& d) { return d.Col == c && d.Row == r; });
    EXPECT_NE(it, g->Drawn.end()) << c << "," << r;
    return it == g->Drawn.end() ? TGridDrawState{} : it->State;
  };
  EXPECT_EQ(stateOf(0, 0), TGridDrawState{gdFixed});
  EXPECT_EQ(stateOf(0, 1), TGridDrawState{gdFixed});
  EXPECT_EQ(stateOf(1, 1), TGridDrawState{gdSelected});
  EXPECT_EQ(stateOf(2, 2), (TGridDrawState{gdSelected, gdFocused}));
  EXPECT_EQ(stateOf(3, 3), TGridDrawState{});
  // The cells shown are columns 0–4 and rows 0–5 of the 300 by 150 area, 30 in all.
  EXPECT_EQ(g->Drawn.size(), 30u) << "the cells shown: 5 columns by 6 rows";
  // Without the focus the current cell is no longer focused.
  auto* other = new TEdit(form);
  other->SetParent(form);
  other->SetBounds(0, 200, 80, 24);
  // When focus moves to another control, gdFocused leaves the current cell while gdSelected stays.
  other->SetFocus();
  g->Drawn.clear();
  g->InvalidateGrid();
  pump();
  EXPECT_EQ(stateOf(2, 2), TGridDrawState{gdSelected});
}

TEST_F(PaintTest, DefaultDrawingPaintsFixedSelectedFocusedAndPlainCells) {
  TProbeGrid* g = grid({goRangeSelect});
  // A yellow grid colour tells plain cells apart from the window colour and from the highlight.
  g->SetColor(clYellow);
  g->SetSelection(TGridRect{1, 1, 2, 2});
  struct {
    const char* what;
    TPoint at;
    TColor color;
  } cases[] = {
      {"fixed cell", {40, 15}, clBtnFace},
      {"fixed cell's raised edge, top", {10, 0}, clBtnHighlight},
      {"fixed cell's raised edge, bottom", {10, 23}, clBtnShadow},
      {"line between fixed cells", {64, 10}, clBlack},
      {"line between fixed rows and columns", {30, 24}, clBlack},
      {"selected cell", {100, 30}, clHighlight},
      {"focused cell inside the selection", {190, 70}, clYellow},
      {"plain cell", {250, 110}, clYellow},
      {"line between scrolling cells", {129, 110}, clSilver},
      {"line under a scrolling cell", {250, 124}, clSilver},
  };
  for (auto& c : cases) EXPECT_EQ(pixel(g, c.at.X, c.at.Y), rgb(c.color)) << c.what;
  g->SetOptions(g->Options() + goDrawFocusSelected);
  EXPECT_EQ(pixel(g, 190, 70), rgb(clHighlight)) << "goDrawFocusSelected highlights the focused cell";
  // Past the last cell the grid's colour shows.
  g->SetColCount(3);
  g->SetRowCount(3);
  EXPECT_EQ(pixel(g, 250, 120), rgb(clYellow));
  EXPECT_EQ(pixel(g, 100, 120), rgb(clYellow));
}

TEST_F(PaintTest, FocusRectangleMarksTheCurrentCell) {
  TProbeGrid* g = grid();
  // The dotted XOR frame: the cell's corner pixel is no longer the colour.
  const TRect r = g->CellRect(1, 1);
  // The dotted frame changes the cell's corner pixel but leaves a pixel 5 in from the corner in
  // the window colour.
  EXPECT_NE(pixel(g, r.Left, r.Top), rgb(clWindow));
  EXPECT_EQ(pixel(g, r.Left + 5, r.Top + 5), rgb(clWindow));
  g->SetOptions(g->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
  g->HideEditor();
  g->InvalidateGrid();
  EXPECT_EQ(pixel(g, r.Left, r.Top), rgb(clWindow)) << "no focus rectangle while the editor is always shown";
}

TEST_F(PaintTest, TheCellUnderTheOpenEditorIsSkipped) {
  TProbeGrid* g = grid({goEditing});
  // F2 opens the editor on the current cell (1, 1).
  key(VK_F2);
  ASSERT_TRUE(g->InplaceEditor()->Visible());
  pump();
  g->Drawn.clear();
  g->InvalidateGrid();
  pump();
  for (const DrawnCell& d : g->Drawn) EXPECT_FALSE(d.Col == 1 && d.Row == 1);
  // The 30 shown cells less the one under the editor leave 29 drawn.
  EXPECT_EQ(g->Drawn.size(), 29u);
}

TEST_F(PaintTest, AnExceptionInOnDrawCellShowsOneErrorBoxAndEndsThePass) {
  TProbeGrid* g = grid();
  struct Hook : TObject {
    Integer calls = 0;
    void Draw(TObject*, Integer c, Integer r, TRect&, TGridDrawState) {
      ++calls;
      if (c == 2 && r == 2) throw Exception(u"Cannot draw");
    }
  } hook;
  g->OnDrawCell = TGridDrawCellEvent(&hook, &Hook::Draw);
  // Queues the answer for the error box, so its modal loop closes during the paint.
  answerNext(IDOK);
  g->InvalidateGrid();
  pump();
  ASSERT_EQ(dialogLog().size(), 1u);
  EXPECT_NE(dialogLog()[0].Text.find(u"Cannot draw"), String::npos);
  RECT pending{};
  // GetUpdateRect returns FALSE when nothing is left to paint. The throw did not leave the region
  // invalid, which would ask for endless repaints.
  EXPECT_FALSE(GetUpdateRect(g->Handle(), &pending, FALSE)) << "the region was validated";
  const Integer calls = hook.calls;
  pump();
  // Pumping again and advancing the clock bring no new DrawCell calls.
  advance(100);
  EXPECT_EQ(hook.calls, calls) << "no paint loop";
  EXPECT_EQ(dialogLog().size(), 1u);
  // The canvas is whole again: the next pass paints normally.
  g->OnDrawCell = {};
  g->SetCells(4, 4, u"ok");
  g->InvalidateGrid();
  EXPECT_EQ(pixel(g, 250, 110), rgb(clWindow));
  EXPECT_EQ(pixel(g, 40, 15), rgb(clBtnFace));
}

TEST_F(PaintTest, RightToLeftMirrorsThePicture) {
  TProbeGrid* g = grid();
  const TRect cell = g->CellRect(2, 1);
  g->SetCells(2, 1, u"WWW");
  g->SetBiDiMode(TBiDiMode::bdRightToLeft);
  g->InvalidateGrid();
  // The fixed column is on the right: its cells and the first line.
  EXPECT_EQ(pixel(g, 300 - 40, 40), rgb(clBtnFace));
  EXPECT_EQ(pixel(g, 50, 40), rgb(clWindow));
  // The cell's text is drawn inside the mirrored cell.
  Integer ink = 0;
  // Scans the cell's rectangle reflected about the 300-pixel width, one pixel in from each edge,
  // and counts pixels that differ from the window colour as text ink.
  for (Integer y = cell.Top + 1; y < cell.Bottom - 1; ++y)
    for (Integer x = 300 - cell.Right + 1; x < 300 - cell.Left - 1; ++x) ink += pixel(g, x, y) != rgb(clWindow);
  EXPECT_GT(ink, 20);
  // x 150 reflects to x 150 of the left-to-right picture, inside column 2 (130–193), and y 40 lies
  // in row 1.
  clickAt(g, {300 - 150, 40});
  EXPECT_EQ(g->Col(), 2);
  EXPECT_EQ(g->Row(), 1);
}

}  // namespace
