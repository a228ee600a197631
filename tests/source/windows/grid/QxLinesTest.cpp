// The grid lines drawn after the cells, probed pixel by pixel: the line
// styles on white and on a colour, HideAllLines, the options that keep
// lines off the fixed columns, a grouped title pair, the pressed title
// (classic and themed), the area below the last record, right to left.
#include <gtest/gtest.h>

#include "QxGridTestSupport.h"
#include "platform/graphics/Themes.h"

namespace {

using QO = TqxDBGridOption;
using LS = TqxGridLineStyle;

// Fixture for the line tests: it adds a grid with a two-level title and a helper that picks a
// probe height inside a row, on top of the shared grid fixture.
class QxLines : public QxGridFixture {
 protected:
  // Turns a TColor, which may be a system colour, into the COLORREF that pixel() returns, so
  // expected and read colours can be compared directly.
  COLORREF rgb(TColor C) { return ColorToRGB(C); }
  // Four customers, the code and the name grouped under one title.
  TqxDBGrid* grouped() {
    customers(4);
    auto* g = makeGrid(640, 300);
    g->SetUseTFields(false);
    // The first two entries carry the same fifth tab field, so they share one group header above
    // their own titles; CITY has no fifth field and stays ungrouped.
    auto l = qxtest::List({u"CORP_ID\t10\t編號\tF\t客戶", u"CORP_NAME\t10\t名稱\tF\t客戶", u"CITY\t8\t城市"});
    g->SetSelected(l.get());
    // Two title lines leave room for the group header above the sub titles.
    g->SetTitleLines(2);
    return g;
  }
  // A line's y inside data row Row that no text reaches.
  Integer quietY(TqxCustomDBGrid* g, Integer Row) { return g->CellRect(1, Row).Top + 1; }
};

// Probes the vertical border between columns 2 and 3 in row 3 under each line style and
// background, all on one grid.
TEST_F(QxLines, TheLineBetweenDataColumnsFollowsTheStyleAndTheBackground) {
  struct Case {
    const char* name;
    LS style;
    TColor colour;
    bool pair;  // shadow at the border, highlight one pixel right
  };
  // The dynamic style draws one data-coloured line on white but a shadow and highlight pair on a
  // colour; single never draws a pair and 3D always does.
  const Case cases[] = {
      {"dynamic on white", LS::glsDynamic, clWhite, false},
      {"dynamic on a colour", LS::glsDynamic, TColor(0xE0FFFF), true},
      {"single on a colour", LS::glsSingle, TColor(0xE0FFFF), false},
      {"3D on white", LS::gls3D, clWhite, true},
  };
  TqxDBGrid* g = shown(6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g->SetLineStyle(c.style);
    g->SetColor(c.colour);
    // Each case repaints before it is probed; without Invalidate and pump the pixels left by the
    // previous case would be read.
    g->Invalidate();
    pump();
    // x is the right edge of the column 2 cell, where the border is drawn; with the pair, x + 1
    // holds the highlight.
    const Integer x = g->CellRect(2, 3).Right, y = quietY(g, 3);
    if (c.pair) {
      EXPECT_EQ(pixel(g, x, y), rgb(g->LineColors()->ShadowColor()));
      EXPECT_EQ(pixel(g, x + 1, y), rgb(g->LineColors()->HighlightColor()));
    } else {
      EXPECT_EQ(pixel(g, x, y), rgb(g->LineColors()->DataColor()));
    }
  }
}

// HideAllLines removes the vertical lines in the data and fixed columns and the title frame, but
// the horizontal line at the bottom of a data cell remains.
TEST_F(QxLines, HideAllLinesKeepsOnlyTheRowLinesOfTheCells) {
  TqxDBGrid* g = shown(6);
  const TRect data = g->CellRect(2, 3), fixed = g->CellRect(0, 3), title = g->CellRect(2, 0);
  const COLORREF fixedColour = rgb(g->LineColors()->FixedColor());
  // The ASSERTs prove each line is drawn before the change, so the EXPECT_NE checks below cannot
  // pass merely because a line was never there.
  ASSERT_EQ(pixel(g, data.Right, quietY(g, 3)), rgb(g->LineColors()->DataColor()));
  ASSERT_EQ(pixel(g, fixed.Right, quietY(g, 3)), fixedColour);
  ASSERT_EQ(pixel(g, title.Right, title.Top + 3), fixedColour);
  g->SetHideAllLines(true);
  pump();
  EXPECT_NE(pixel(g, data.Right, quietY(g, 3)), rgb(g->LineColors()->DataColor())) << "column line";
  EXPECT_NE(pixel(g, fixed.Right, quietY(g, 3)), fixedColour) << "fixed column line";
  EXPECT_NE(pixel(g, title.Right, title.Top + 3), fixedColour) << "title frame";
  EXPECT_EQ(pixel(g, data.Left + 5, data.Bottom), rgb(g->LineColors()->DataColor())) << "the cell's row line stays";
}

TEST_F(QxLines, TheDisableFixedOptionsTakeTheFixedColumnsLinesAway) {
  TqxDBGrid* g = shown(6);
  // Red makes the fixed lines distinct from the data lines and from the fill, so a match can only
  // come from a fixed line.
  g->LineColors()->SetFixedColor(clRed);
  pump();
  const TRect ind = g->CellRect(0, 2);
  const COLORREF fixedColour = rgb(g->LineColors()->FixedColor());
  ASSERT_EQ(pixel(g, ind.Right, ind.Top + 3), fixedColour);
  ASSERT_EQ(pixel(g, ind.Left + 3, ind.Bottom), fixedColour);
  // dgColLinesDisableFixed removes the vertical line at the right of the indicator column; the
  // horizontal boundary under row 2 stays.
  g->SetOptions(g->Options() + QO::dgColLinesDisableFixed);
  g->Invalidate();
  pump();
  EXPECT_NE(pixel(g, ind.Right, ind.Top + 3), fixedColour) << "no vertical line";
  EXPECT_EQ(pixel(g, ind.Left + 3, ind.Bottom), fixedColour) << "row boundaries stay";
  // The options are swapped in one call: the column option is removed and the row option added, so
  // only the row option is in effect for the probes below.
  g->SetOptions(g->Options() - QO::dgColLinesDisableFixed + QO::dgRowLinesDisableFixed);
  g->Invalidate();
  pump();
  // The rectangle is read again so that the probes use the layout under the new options.
  const TRect ind2 = g->CellRect(0, 2);
  EXPECT_EQ(pixel(g, ind2.Right, ind2.Top + 3), fixedColour) << "the vertical line is back";
  EXPECT_NE(pixel(g, ind2.Left + 3, ind2.Bottom), fixedColour) << "only the last boundary remains";
}

// A grouped pair has one horizontal line under its shared header. That line crosses the join
// between columns 1 and 2, there is no separator inside the header band, and a separator divides
// the two sub titles.
TEST_F(QxLines, AGroupedTitlePairSharesOneHeaderLine) {
  TqxDBGrid* g = grouped();
  show(form);
  pump();
  const TRect first = g->CellRect(1, 0);
  // The top of the sub title rectangle is where the header band ends; the band occupies rows 0 to
  // sub.Top - 1.
  const TRect sub = g->TitleCellRect(1, 0);
  ASSERT_GT(sub.Top, 0) << "a grouped title has a header part";
  const COLORREF fixedColour = rgb(g->LineColors()->FixedColor());
  EXPECT_EQ(pixel(g, first.Right, sub.Top - 1), fixedColour) << "the header line runs across the join";
  EXPECT_EQ(pixel(g, first.Left + 4, sub.Top - 1), fixedColour);
  EXPECT_NE(pixel(g, first.Right, sub.Top / 2), fixedColour) << "no separator through the group header";
  EXPECT_EQ(pixel(g, first.Right, sub.Top + 3), fixedColour) << "the separator between the two titles";
  const TRect city = g->CellRect(3, 0);
  // city.Left - 1 is the border just left of CITY, probed at y = 3 near the top; the ungrouped
  // column's frame reaches that high.
  EXPECT_EQ(pixel(g, city.Left - 1, 3), fixedColour) << "an ungrouped neighbour is framed to the top";
}

// When column 1 is fixed and column 2 scrolls, the group header is still filled with the title
// colour over both parts. Against the white data colour, any gap in the fill would read white
// instead of silver.
TEST_F(QxLines, AGroupThatBeginsInAFixedColumnHasItsHeaderOverTheFixedPartToo) {
  TqxDBGrid* g = grouped();
  g->SetFixedCols(1);
  g->SetColor(clWhite);
  g->SetTitleColor(clSilver);
  show(form);
  pump();
  const TRect fixed = g->CellRect(1, 0), scrolled = g->CellRect(2, 0);
  const Integer headerY = g->TitleCellRect(1, 0).Top / 2;
  ASSERT_GT(headerY, 0) << "a grouped title has a header part";
  for (Integer x : {fixed.Left + 3, (fixed.Left + fixed.Right) / 2, scrolled.Left + 3})
    EXPECT_EQ(pixel(g, x, headerY), rgb(clSilver)) << "the header is filled at x = " << x;
}

// In the classic look a pressed title has a black outer line on its left and top edges and a gray
// line one pixel inside and along the bottom. Themed drawing replaces this outline.
TEST_F(QxLines, APressedTitleIsOutlinedBlackAndGrayUnlessThemed) {
  TqxDBGrid* g = shown(4, {}, {QO::dgColumnResize});
  g->SetTitleButtons(true);
  pump();
  const TRect t = g->TitleCellRect(2, 0);
  const TPoint at{(t.Left + t.Right) / 2, (t.Top + t.Bottom) / 2};
  // The gray is absent before the press, so the later match is caused by the press itself.
  ASSERT_NE(pixel(g, t.Left + 1, t.Top + 4), RGB(0x80, 0x80, 0x80));
  mouseDown(g, at);
  pump();
  EXPECT_EQ(pixel(g, t.Left, t.Top + 4), RGB(0, 0, 0));
  EXPECT_EQ(pixel(g, t.Left + 6, t.Top), RGB(0, 0, 0));
  EXPECT_EQ(pixel(g, t.Left + 1, t.Top + 4), RGB(0x80, 0x80, 0x80));
  EXPECT_EQ(pixel(g, t.Left + 6, t.Bottom - 1), RGB(0x80, 0x80, 0x80));
  mouseUp(g, at);
  pump();
  EXPECT_NE(pixel(g, t.Left + 1, t.Top + 4), RGB(0x80, 0x80, 0x80)) << "released";

  // After switching to a theme scheme, the grid is invalidated so that the next press is drawn the
  // themed way.
  SetThemeScheme(TThemeScheme::NormalColor);
  g->Invalidate();
  pump();
  mouseDown(g, at);
  pump();
  EXPECT_NE(pixel(g, t.Left, t.Top + 4), RGB(0, 0, 0)) << "the themed pressed header shows it";
  mouseUp(g, at);
}

// With only three records, the rows end above the bottom of the client area. The pad style frames
// that empty area on the left in the highlight colour and fills it with the title colour.
TEST_F(QxLines, TheAreaBelowTheRowsIsFramedAndFilledWithThePadStyle) {
  TqxDBGrid* g = shown(3);
  // Lime is used so that the frame pixel at x = 0 can only come from the highlight colour.
  g->LineColors()->SetHighlightColor(clLime);
  pump();
  // Under the last whole row, where no cell reaches.
  const Integer y = g->ClientHeight() - 2, x = g->CellRect(2, 1).Left + 5;
  EXPECT_EQ(pixel(g, 0, y), rgb(clLime)) << "the left edge";
  EXPECT_EQ(pixel(g, x, y), rgb(g->TitleColor())) << "filled";
  // With the plain pad style, neither the frame nor the fill is drawn.
  g->SetPadColumnStyle(TqxPadColumnStyle::pcsPlain);
  g->Invalidate();
  pump();
  EXPECT_NE(pixel(g, 0, y), rgb(clLime)) << "no frame without the pad style";
  EXPECT_NE(pixel(g, x, y), rgb(g->TitleColor())) << "no fill";
}

// The shadow x positions found left to right are stored mirrored as w - 1 - x. The right-to-left
// scan runs from w - 1 down and stores x as found, so both lists come out in the same order. With
// w = 100, a shadow at x = 10 left to right must appear at x = 89 right to left.
TEST_F(QxLines, RightToLeftPutsTheShadowOfEachPairOnTheMirroredBorder) {
  TqxDBGrid* g = shown(6);
  g->SetLineStyle(LS::gls3D);
  g->LineColors()->SetShadowColor(clPurple);
  pump();
  const Integer y = quietY(g, 3), w = g->ClientWidth();
  const COLORREF shadow = rgb(clPurple);
  std::vector<Integer> ltr, rtl;
  for (Integer x = 0; x < w; ++x)
    if (pixel(g, x, y) == shadow) ltr.push_back(w - 1 - x);
  g->SetBiDiMode(TBiDiMode::bdRightToLeft);
  g->Invalidate();
  pump();
  for (Integer x = w - 1; x >= 0; --x)
    if (pixel(g, x, y) == shadow) rtl.push_back(x);
  // Two empty lists would compare equal, so at least one shadow pixel must be found first.
  ASSERT_FALSE(ltr.empty());
  EXPECT_EQ(ltr, rtl);
}

}  // namespace
