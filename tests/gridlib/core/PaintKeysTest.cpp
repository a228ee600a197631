// Painting (merged areas once per pass, the reserved row, lines, selection
// looks) and keys and wheel over merged areas.
#include <gtest/gtest.h>

#include <ostream>

#include "CoreFixture.h"

namespace {

class PaintKeysTest : public CoreFixture {
 protected:
  TProbeVynGrid* shown(Integer cols = 6, Integer rows = 10) { return CoreFixture::shown(cols, rows, 400, 250); }
  // Counts how often cell (c, r) was recorded in Contents during painting; each match adds the
  // bool as 0 or 1.
  Integer contentsOf(TProbeVynGrid* g, Integer c, Integer r) {
    Integer n = 0;
    for (const auto& d : g->Contents) n += d.Col == c && d.Row == r;
    return n;
  }
};

TEST_F(PaintKeysTest, AMergedAreaIsDrawnOncePerPassOverItsWholeRectangle) {
  TProbeVynGrid* g = shown(6, 40);
  // Three columns by two rows, covering columns 1 to 3 and rows 1 to 2, as the CellRect checks
  // below confirm.
  g->MergeCells(1, 1, 3, 2);
  g->Contents.clear();
  g->Invalidate();
  pump();
  // Once through its covered cells, once more as the base cell itself.
  EXPECT_EQ(contentsOf(g, 1, 1), 2);
  // Covered cells are never painted under their own coordinates; here (2, 1) and (3, 2) stand for
  // all of them.
  EXPECT_EQ(contentsOf(g, 2, 1) + contentsOf(g, 3, 2), 0);
  g->SetTopRow(2);  // the base row scrolled away: the covered row paints it once
  // This pump lets the scroll's own repaint finish before Contents is cleared, so only the forced
  // repaint below is counted.
  pump();
  g->Contents.clear();
  g->Invalidate();
  pump();
  EXPECT_EQ(contentsOf(g, 1, 1), 1);
  const TRect area = g->CellRect(1, 1);
  // The whole area's size: three columns of 64 pixels and two rows of 22 pixels.
  EXPECT_EQ(area.Width(), 3 * 64);
  EXPECT_EQ(area.Height(), 2 * 22);
  // A covered cell answers with the rectangle of its whole area.
  EXPECT_EQ(g->CellRect(3, 2), area);
}

TEST_F(PaintKeysTest, CellRectOfCellsOutOfViewSumsFromTheView) {
  TProbeVynGrid* g = shown(6, 100);
  g->SetTopRow(50);
  g->MergeCells(2, 49, 1, 3);  // starts one row above the view
  // With TopRow 50 and a fixed row 22 pixels high, row 50 starts at y = 22. The area begins one
  // row higher, so its top is 0, and its three rows end at 22 + 2 * 22.
  const TRect r = g->CellRect(2, 50);
  EXPECT_EQ(r.Top, 22 - 22);
  EXPECT_EQ(r.Bottom, 22 + 2 * 22);
  // Row 60 is ten rows below the top row, which gives 22 + 10 * 22 = 242, even though it lies past
  // the visible area.
  EXPECT_EQ(g->CalcCellRect(2, 60).Top, 22 + 10 * 22);
}

TEST_F(PaintKeysTest, TheReservedLastRowIsBlankInTheGridColour) {
  TProbeVynGrid* g = shown(4, 5);
  g->SetColor(clWhite);
  g->SetCells(1, 4, u"XXXXXXXX");
  g->Contents.clear();
  g->FloatingFooter()->SetVisible(true);
  pump();
  const TRect r = g->CellRect(1, 4);
  // The row's text is drawn by the floating footer's panel only, at the
  // panel's top, never into the grid's reserved row.
  for (const auto& d : g->Contents) {
    if (d.Col == 1 && d.Row == 4) {
      // A top of at most 1 tells the panel's drawing apart from drawing into the grid's row, which
      // starts far lower.
      EXPECT_LE(d.Rect.Top, 1);
    }
  }
  // Samples every fifth pixel along the row's middle line, 11 pixels down a 22-pixel row and 2
  // pixels in from each side; every sample must be the white of the grid.
  for (Integer x = r.Left + 2; x < r.Right - 2; x += 5)
    EXPECT_EQ(pixel(g, x, r.Top + 11), static_cast<COLORREF>(0xFFFFFF)) << x;
}

struct LineCase {
  const char* name;
  TGridOptions options;
  bool horizontal, vertical;
};
// Gives gtest a readable name when it prints a parameter.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
class GridLineTest : public PaintKeysTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(GridLineTest, LinesAreDrawnInsideTheCellsPerOption) {
  const LineCase& c = GetParam();
  TProbeVynGrid* g = shown();
  g->SetColor(clWhite);
  g->SetGridLineColor(clRed);
  g->SetOptions(c.options);
  pump();
  const TRect r = g->CellRect(2, 2);
  // COLORREF stores red in its low byte, so clRed reads as 0x0000FF. The probes sit on the cell's
  // last pixel row and last pixel column, which shows that the lines are drawn inside the cell.
  EXPECT_EQ(pixel(g, r.Left + 10, r.Bottom - 1) == 0x0000FF, c.horizontal);
  EXPECT_EQ(pixel(g, r.Right - 1, r.Top + 10) == 0x0000FF, c.vertical);
}

INSTANTIATE_TEST_SUITE_P(Options, GridLineTest,
                         ::testing::Values(LineCase{"both", {goVertLine, goHorzLine}, true, true},
                                           LineCase{"horizontal", {goHorzLine}, true, false},
                                           LineCase{"vertical", {goVertLine}, false, true},
                                           LineCase{"none", {}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintKeysTest, SelectionLooksPaintTheirBorderFocusedAndUnfocused) {
  TProbeVynGrid* g = shown();
  g->SetSelectionStyle(TGridSelectionStyle::ssVista);
  // The selection spans columns 1 to 3 of row 1, so (2, 1) has no side edges of its own.
  g->SetSelection({1, 1, 3, 1});
  g->SetFocus();
  pump();
  const TRect r = g->CellRect(2, 1);  // a middle cell: border lines on top
  EXPECT_EQ(pixel(g, r.Left + 10, r.Top), static_cast<COLORREF>(0xFDDE99));
  form->ActiveControl();
  auto* other = new TButton(form);
  other->SetParent(form);
  other->SetBounds(0, 240, 50, 20);
  // Moving the focus to a button switches the grid to its unfocused selection look.
  other->SetFocus();
  pump();
  EXPECT_EQ(pixel(g, r.Left + 10, r.Top), static_cast<COLORREF>(0xD9D9D9)) << "unfocused";
}

TEST_F(PaintKeysTest, CellBordersNarrowTheSelectionLook) {
  // Each pass builds a new form and grid and frees the form at the end, so no look carries over
  // between the two passes.
  for (const bool borders : {false, true}) {
    TProbeVynGrid* g = makeGrid(6, 10, 400, 250);
    g->BordersOn = borders;
    g->SetHideFocusRect(true);  // its dots would cross the probed edge
    g->SetColor(clWhite);
    g->SetSelectionStyle(TGridSelectionStyle::ssWin7);
    g->SetSelection({2, 2, 2, 2});
    show(form);
    g->SetFocus();
    pump();
    const TRect r = g->CellRect(2, 2);
    // Without cell borders the look's edge lies on r.Left; with borders it moves one pixel inward.
    EXPECT_EQ(pixel(g, r.Left, r.Top + 10) == 0xCEA27D, !borders) << borders;
    EXPECT_EQ(pixel(g, r.Left + 1, r.Top + 10) == 0xCEA27D, borders) << borders;
    form->Free();
  }
}

TEST_F(PaintKeysTest, AScrolledAreaDoesNotPaintOverTheFixedCells) {
  TProbeVynGrid* g = shown(6, 40);
  // The area covers rows 5 to 10, so with TopRow 8 its base row is above the view while its
  // painted part is still visible.
  g->MergeCells(2, 5, 1, 6);
  g->GetCellProperties(2, 5)->SetBrushColor(clRed);
  g->Brush = clNone;
  g->SetTopRow(8);  // the area starts above the view
  pump();
  const TRect fixed = g->CellRect(2, 0);
  // The fixed cell above the view must not take the area's red, so painting of the scrolled area
  // stops at the fixed row.
  EXPECT_NE(pixel(g, fixed.Left + 10, fixed.Top + 5), static_cast<COLORREF>(0x0000FF));
}

struct KeyCase {
  const char* name;
  TPoint start;
  Word key;
  TPoint end;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
class MergedKeyTest : public PaintKeysTest, public ::testing::WithParamInterface<KeyCase> {};

// A 2 x 2 area at (2, 2) and a 3 x 1 area at (1, 6).
TEST_P(MergedKeyTest, KeysStepOverMergedAreas) {
  const KeyCase& c = GetParam();
  TProbeVynGrid* g = shown();
  // Covers columns 2 and 3 of rows 2 and 3; the second area covers columns 1 to 3 of row 6.
  g->MergeCells(2, 2, 2, 2);
  g->MergeCells(1, 6, 3, 1);
  g->SetCol(c.start.X);
  g->SetRow(c.start.Y);
  g->SetFocus();
  key(c.key);
  // For example, "right" from the base (2, 2) lands on column 4, just past the area's far column
  // 3, not on the covered column 3.
  EXPECT_EQ((TPoint{g->Col(), g->Row()}), c.end);
}

INSTANTIATE_TEST_SUITE_P(Keys, MergedKeyTest,
                         ::testing::Values(KeyCase{"right_leaves_from_the_far_edge", {2, 2}, VK_RIGHT, {4, 2}},
                                           KeyCase{"down_leaves_from_the_far_edge", {2, 2}, VK_DOWN, {2, 4}},
                                           KeyCase{"into_an_area_lands_on_its_base", {1, 3}, VK_RIGHT, {2, 2}},
                                           KeyCase{"up_from_below", {3, 4}, VK_UP, {2, 2}},
                                           KeyCase{"left_from_the_base", {2, 2}, VK_LEFT, {1, 2}},
                                           KeyCase{"left_clamped_at_the_fixed_columns", {3, 6}, VK_LEFT, {1, 6}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
