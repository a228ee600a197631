// Row calculations, the selection as text, numbering, and sizing columns
// and rows to their contents against measured text extents and the limits.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Windows.h"

namespace {

class CalcAutoSizeTest : public CoreFixture {};

TEST_F(CalcAutoSizeTest, RowAggregatesSkipNonNumbersAndMergedCells) {
  TProbeVynGrid* g = makeGrid(6, 3);
  const char16_t* texts[] = {u"1", u"x", u"2.5", u"7", u"-4"};
  // Row 1 now reads "1", "x", "2.5", "7" and "-4" in columns 1 to 5.
  for (Integer c = 1; c <= 5; ++c) g->SetCells(c, 1, texts[c - 1]);
  // The non-number "x" is skipped, so the sum is 1 + 2.5 = 3.5. The average still divides by the
  // three columns of the range, which gives 3.5 / 3.
  EXPECT_DOUBLE_EQ(g->RowSum(1, 1, 3), 3.5);
  EXPECT_DOUBLE_EQ(g->RowAvg(1, 1, 3), 3.5 / 3);
  // A range given high to low yields 0.
  EXPECT_DOUBLE_EQ(g->RowAvg(1, 3, 1), 0);
  EXPECT_DOUBLE_EQ(g->RowMin(1, 1, 5), -4);
  EXPECT_DOUBLE_EQ(g->RowMax(1, 1, 5), 7);
  // The cell covered by a merge is left out (its stored text stays).
  g->MergeCells(3, 1, 2, 1);
  // Column 4 is covered by the merge, so the 100 written straight into it is ignored, just as the
  // 7 was.
  g->SetCellsDirect(4, 1, u"100");
  EXPECT_DOUBLE_EQ(g->RowSum(1, 1, 5), 1 + 2.5 - 4);
  EXPECT_DOUBLE_EQ(g->RowMax(1, 1, 5), 2.5);
  // Only the seed of a minimum or maximum raises.
  EXPECT_THROW(g->RowMin(1, 2, 5), EVynGridError);
  // The range starts on "x", so RowMin has no numeric seed and throws. RowSum simply skips it: 2.5
  // + (-4) = -1.5, with column 4 left out as merged.
  EXPECT_DOUBLE_EQ(g->RowSum(1, 2, 5), -1.5);
}

TEST_F(CalcAutoSizeTest, SelectedTextJoinsCellsByTabsAndRowsByLineBreaks) {
  TProbeVynGrid* g = makeGrid(4, 5);
  g->SetCells(1, 1, u"a");
  g->SetCells(2, 1, u"b");
  g->SetCells(1, 2, u"c");
  g->SetCells(2, 2, u"d");
  g->SetCells(3, 1, u"e");
  g->SetCells(1, 3, u"x\r\ny");
  g->SelectCells(1, 1, 2, 2);
  EXPECT_EQ(g->SelectedText(), u"a\tb\r\nc\td");
  g->SelectCells(1, 2, 1, 2);
  EXPECT_EQ(g->SelectedText(), u"c");

  g->SetMultilineCells(true);
  g->SelectCells(1, 3, 1, 3);
  EXPECT_EQ(g->SelectedText(), u"x\r\ny");
  g->SetExcelClipboardFormat(true);
  // The Excel clipboard format quotes a multiline cell and turns its line break into a vertical
  // tab.
  EXPECT_EQ(g->SelectedText(), u"\"x\vy\"");

  // The whole rows with row selection and OleEntireRows.
  g->SetOptions(g->Options() + goRowSelect);
  g->DragDropSettings()->SetOleEntireRows(true);
  g->SelectCells(1, 1, 2, 1);
  // With row selection and OleEntireRows, row 1 is taken whole. The empty fixed column 0 gives the
  // leading tab, and column 3 adds "e".
  EXPECT_EQ(g->SelectedText(), u"\ta\tb\te");
}

TEST_F(CalcAutoSizeTest, SelectedTextWalksDisjunctRowsAndTakesRichTextAsPlain) {
  TProbeVynGrid* g = makeGrid(3, 6);
  for (Integer r = 1; r < 6; ++r) g->SetCells(1, r, IntToStr(r));
  g->SetCells(2, 4, u"{\\rtf1\\ansi hello}");
  g->MouseActions()->SetDisjunctRowSelect(true);
  g->SetRowSelect(2, true);
  g->SetRowSelect(4, true);
  // Only the flagged rows 2 and 4 are copied, over columns 1..2. Row 2's empty second cell gives
  // "2\t", and the rich text in (2,4) comes out as its plain "hello".
  g->SelectCells(1, 4, 2, 4);
  EXPECT_EQ(g->SelectedText(), u"2\t\r\n4\thello");
}

TEST_F(CalcAutoSizeTest, NumberingRunsBothWaysFromTheStartWithTheOffset) {
  struct Case {
    TSortDirection Dir;
    Integer Start, Offset;
    const char* Column;
  } cases[] = {
      {TSortDirection::sdAscending, 0, 0, "1 2 3 4"},
      {TSortDirection::sdAscending, 1, 0, " 2 3 4"},
      {TSortDirection::sdAscending, 0, 10, "11 12 13 14"},
      {TSortDirection::sdDescending, 0, 0, "4 3 2 1"},
      {TSortDirection::sdDescending, 1, 0, "4 3 2 "},
  };
  for (const Case& c : cases) {
    TProbeVynGrid* g = makeGrid(3, 6);
    g->SetFixedFooters(1);
    g->SetAutoNumberDirection(c.Dir);
    g->SetAutoNumberStart(c.Start);
    g->SetAutoNumberOffset(c.Offset);
    g->AutoNumberCol(1);
    std::string col;
    for (Integer r = 1; r <= 4; ++r) col += (r > 1 ? " " : "") + Text(g->Cells(1, r));
    EXPECT_EQ(col, c.Column);
    EXPECT_EQ(g->Cells(1, 5), u"");  // the footer row
  }
  TProbeVynGrid* g = makeGrid(5, 2);
  g->SetAutoNumberDirection(TSortDirection::sdDescending);
  // Descending along row 1 of a 5-column grid fills columns 1..4 with 4, 3, 2 and 1.
  g->AutoNumberRow(1);
  EXPECT_EQ(Text(g->Cells(1, 1)) + Text(g->Cells(2, 1)) + Text(g->Cells(3, 1)) + Text(g->Cells(4, 1)), "4321");
}

TEST_F(CalcAutoSizeTest, AColumnTakesItsWidestCellWithinTheLimits) {
  TProbeVynGrid* g = makeGrid(3, 4);
  g->SetCells(1, 1, u"short");
  g->SetCells(1, 2, u"a considerably longer text");
  // Measures the longer text in cell (1,2), which sets the column width.
  const Integer text = g->CalcCellTextSize(1, 1, 2, false, false).cx;
  ASSERT_GT(text, 40);
  // The padding added around the measured text: twice the horizontal cell offset, twice the grid
  // line width, plus 2.
  const Integer frame = 2 * g->XYOffset().X + 2 * g->GridLineWidth() + 2;
  g->AutoSizeCol(1);
  EXPECT_EQ(g->ColWidths(1), text + frame);
  g->AutoSizeCol(1, 7);
  EXPECT_EQ(g->ColWidths(1), text + frame + 7);

  // A MaxColWidth of 40 caps the width, and setting it back to 0 removes the cap again.
  g->SetMaxColWidth(40);
  g->AutoSizeColumns(false, 0);
  EXPECT_EQ(g->ColWidths(1), 40);
  g->SetMaxColWidth(0);

  // Grow only keeps a wider column; without it the column shrinks.
  g->SetColWidths(1, 500);
  g->SetSizeGrowOnly(true);
  g->AutoSizeCol(1);
  EXPECT_EQ(g->ColWidths(1), 500);
  g->SetSizeGrowOnly(false);
  g->AutoSizeCol(1);
  EXPECT_EQ(g->ColWidths(1), text + frame);

  // The handler has the last word, and the limits still apply.
  auto h = Handle(g->OnUpdateColumnSize, [](TObject*, Integer, Integer& w) { w = 5; });
  g->AutoSizeCol(1);
  EXPECT_EQ(g->ColWidths(1), g->MinColWidth() > 5 ? g->MinColWidth() : 5);
}

TEST_F(CalcAutoSizeTest, MergedCellsAndGraphicsCountAsTheirPartsSay) {
  TProbeVynGrid* g = makeGrid(4, 3);
  g->SetCells(1, 1, u"a long text spanning two columns");
  g->MergeCells(1, 1, 2, 1);
  g->SetCells(1, 2, u"ab");
  // The merged text in row 1 spans two columns and is not counted, so column 1 is sized by "ab" in
  // row 2.
  const Integer ab = g->CalcCellTextSize(1, 1, 2, false, false).cx;
  const Integer frame = 2 * g->XYOffset().X + 2 * g->GridLineWidth() + 2;
  g->AutoSizeCol(1);
  EXPECT_EQ(g->ColWidths(1), ab + frame);

  g->AddCheckBox(3, 1, true, false);
  const TPoint box = g->GetCellGraphicSize(3, 1);
  ASSERT_GT(box.X, 0);
  g->AutoSizeCol(3);
  // The check box's width is added to the measured text of (3,1) before the padding.
  EXPECT_EQ(g->ColWidths(3), std::max(box.X + g->CalcCellTextSize(3, 3, 1, false, false).cx, 0) + frame);
}

TEST_F(CalcAutoSizeTest, AutoSizeCellsOnlyGrowsRowsAndGrowsColumnsOnlyWhenAsked) {
  TProbeVynGrid* g = makeGrid(3, 3);
  g->SetCells(1, 1, u"wide text in here");
  g->SetRowHeights(1, 80);
  g->SetColWidths(2, 300);
  // Here a column's width is its text extent plus the margin (4) plus one horizontal offset. Row 1
  // keeps its taller 80 because rows only grow.
  g->AutoSizeCells(false, 4, 0);
  EXPECT_EQ(g->RowHeights(1), 80);
  const Integer w = g->CalcCellTextSize(1, 1, 1, false, false).cx + 4 + g->XYOffset().X;
  EXPECT_EQ(g->ColWidths(1), w);
  EXPECT_LT(g->ColWidths(2), 300);  // an empty column shrinks without SizeGrowOnly
  g->SetColWidths(2, 300);
  g->SetSizeGrowOnly(true);
  g->AutoSizeCells(false, 4, 0);
  EXPECT_EQ(g->ColWidths(2), 300);
  // The sizing must leave no update block open.
  EXPECT_EQ(g->UpdateCount(), 0);
}

TEST_F(CalcAutoSizeTest, RowsWithoutWordWrapTakeTheirLineCount) {
  TProbeVynGrid* g = makeGrid(3, 4);
  g->SetMultilineCells(true);
  g->SetWordWrap(false);
  g->SetCells(1, 1, u"one\r\ntwo\r\nthree");
  g->SetCells(2, 1, u"x");
  // A stale text past the shown columns is not counted.
  g->SetCellsDirect(3, 1, u"1\r\n2\r\n3\r\n4\r\n5");
  EXPECT_EQ(g->MaxRowLineCount(1), 3);
  EXPECT_EQ(g->MaxRowLineCount(2), 1);
  g->SetMultilineCells(false);
  EXPECT_EQ(g->MaxRowLineCount(1), 1);
  g->SetMultilineCells(true);

  g->AutoSizeRows(false, 3);
  TCanvas* c = g->Canvas();
  TGridDrawState state;
  g->GetFontProperties(1, 1, 1, state, c->Font(), c->Brush());
  const Integer h = c->TextHeight(u"gh");
  // Each line takes h plus an eighth of h on top of the margin. For example, h = 16 gives 3 + 3 ×
  // 18 = 57 for the three-line row.
  EXPECT_EQ(g->RowHeights(1), 3 + 3 * (h + h / 8));
  EXPECT_EQ(g->RowHeights(2), std::max(3 + (h + h / 8), g->MinRowHeight()));
}

TEST_F(CalcAutoSizeTest, ARowTakesItsTallestCellAndCheckBoxesTheDefaultHeight) {
  TProbeVynGrid* g = shown(4, 4, 400, 200);
  g->SetCells(1, 1, u"x");
  g->SetMinRowHeight(0);
  g->AutoSizeRow(1);
  const Integer text = g->CalcCellTextSize(1, 1, 1, true, false).cy;
  EXPECT_EQ(g->RowHeights(1), 2 * g->XYOffset().Y + text + 2 * g->GridLineWidth());
  g->AddCheckBox(2, 1, true, false);
  g->AutoSizeRow(1);
  // A check box raises the row to at least DefaultRowHeight, and MaxRowHeight then caps the next
  // sizing at 12.
  EXPECT_EQ(g->RowHeights(1), 2 * g->XYOffset().Y + std::max(text, g->DefaultRowHeight()) + 2 * g->GridLineWidth());
  g->SetMaxRowHeight(12);
  g->AutoSizeRow(1);
  EXPECT_EQ(g->RowHeights(1), 12);
}

TEST_F(CalcAutoSizeTest, ARowMeasuresItsTextAtTheZoomButAColumnDoesNot) {
  TProbeVynGrid* g = shown(4, 4, 400, 200);
  g->SetCells(1, 1, u"\u4e2d\u6587 zoom");
  g->SetMinRowHeight(0);
  g->SetMinColWidth(0);
  g->AutoSizeRow(1);
  g->AutoSizeCol(1);
  const Integer height = g->RowHeights(1), width = g->ColWidths(1);
  // Row sizing measures the text at the zoom factor, so the height grows while the column width
  // stays the same.
  g->SetZoomFactor(8);
  g->AutoSizeRow(1);
  g->AutoSizeCol(1);
  const Integer zoomed = g->CalcCellTextSize(1, 1, 1, true, false, 8).cy;
  EXPECT_GT(zoomed, g->CalcCellTextSize(1, 1, 1, true, false).cy);
  EXPECT_EQ(g->RowHeights(1), 2 * g->XYOffset().Y + zoomed + 2 * g->GridLineWidth());
  EXPECT_GT(g->RowHeights(1), height);
  EXPECT_EQ(g->ColWidths(1), width) << "column sizing measures at the grid's own font";
}

TEST_F(CalcAutoSizeTest, AWrappedRowMeasuresByItsColumnWidthsWhereverItIsScrolled) {
  // The same wrapped text in a row on screen, in rows above and below the
  // view, and in a column scrolled off to the right: each takes the height
  // the text needs at its column's width.
  TProbeVynGrid* g = shown(8, 60, 300, 200);
  g->SetWordWrap(true);
  g->SetMinRowHeight(0);
  for (Integer c = 1; c < 8; ++c) g->SetColWidths(c, 60);
  const String text = u"one two three four five six seven eight";
  for (Integer r : {2, 30, 58}) g->SetCells(1, r, text);
  g->SetCells(7, 45, text);
  // Scrolling to row 29 puts row 30 in view, while rows 2 and 58 and the far right column 7 lie
  // outside it.
  g->SetTopRow(29);
  ASSERT_GT(g->TCustomGrid::CellRect(1, 30).Width(), 0) << "row 30 is on screen";
  g->AutoSizeRow(30);
  const Integer inView = g->RowHeights(30);
  ASSERT_GT(inView, 3 * g->Canvas()->TextHeight(u"gh")) << "the text wraps onto several lines";
  const struct {
    const char* name;
    Integer row;
  } cases[] = {{"above_the_view", 2}, {"below_the_view", 58}, {"column_off_to_the_right", 45}};
  for (const auto& c : cases) {
    // Each off-screen case must reach the same height as the row measured on screen.
    g->AutoSizeRow(c.row);
    EXPECT_EQ(g->RowHeights(c.row), inView) << c.name;
  }
}

TEST_F(CalcAutoSizeTest, ARowGrownPastTheViewReopensItsEditorWhenSizingWhileTyping) {
  for (bool sizing : {false, true}) {
    SCOPED_TRACE(sizing);
    TProbeVynGrid* g = shown(3, 5, 300, 200);
    g->SetOptions(g->Options() + goEditing);
    // The test runs twice, with sizing while typing off and on. Only with it on is the caret
    // expected at the end of the text after the editor reopens.
    g->SizeWhileTyping()->SetHeight(sizing);
    g->SetFocus();
    g->FocusCell(1, 4);
    g->SetCells(1, 4, u"long text long text long text long text long text long text long text");
    g->ShowEditor();
    ASSERT_TRUE(g->EditorMode());
    ASSERT_GE(g->VisibleRowCount() + g->FixedRows(), g->RowCount());
    g->HideEditor();
    g->ShowEditor();
    // Moving the caret to the start makes a later move to the end observable.
    g->InplaceEditor()->SetSelStart(0);
    // Narrowing column 1 to 30 makes row 4 wrap tall enough that the rows no longer all fit in the
    // view.
    g->SetColWidths(1, 30);
    g->AutoSizeRow(4);
    ASSERT_LT(g->VisibleRowCount() + g->FixedRows(), g->RowCount());
    EXPECT_TRUE(g->EditorMode());
    // Reopened, the caret goes to the end of the text.
    EXPECT_EQ(g->InplaceEditor()->SelStart() == static_cast<Integer>(g->InplaceEditor()->Text().size()), sizing);
  }
}

TEST_F(CalcAutoSizeTest, FittingFillsTheWidthAndGivesTheRemainderToTheWidest) {
  struct Case {
    Integer W1, W2, W3;
    bool Bar;
  } cases[] = {{50, 50, 50, false}, {10, 20, 31, false}, {40, 90, 30, true}};
  for (const Case& c : cases) {
    TProbeVynGrid* g = makeGrid(4, 3, 320, 200);
    g->SetBorderStyle(TBorderStyle::bsNone);
    g->SetScrollBars(TScrollStyle::ssNone);
    g->SetScrollBarAlways(c.Bar ? TScrollBarAlways::saVert : TScrollBarAlways::saNone);
    g->SetColWidths(0, 20);
    g->SetColWidths(1, c.W1);
    g->SetColWidths(2, c.W2);
    g->SetColWidths(3, c.W3);
    g->AutoFitColumns(false);
    const Integer bar = c.Bar ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    EXPECT_EQ(g->ColWidths(0), 20);
    // The fixed column keeps its 20. The other columns fill the remaining 300, less the scroll
    // bar's width when saVert is set.
    EXPECT_EQ(g->ColWidths(1) + g->ColWidths(2) + g->ColWidths(3), 300 - bar);
  }
  TProbeVynGrid* g = makeGrid(4, 3, 320, 200);
  g->SetBorderStyle(TBorderStyle::bsNone);
  g->SetScrollBars(TScrollStyle::ssNone);
  g->SetColWidths(0, 20);
  for (Integer c = 1; c < 4; ++c) g->SetColWidths(c, 50);
  g->AutoFitColumns(false);
  // Three grid lines: 297 spread evenly, the 3 left over to the first widest.
  EXPECT_EQ(g->ColWidths(1), 102);
  EXPECT_EQ(g->ColWidths(2), 99);
  EXPECT_EQ(g->ColWidths(3), 99);
}

TEST_F(CalcAutoSizeTest, SwitchingAutoSizeOnSizesEveryColumnWithAMargin) {
  TProbeVynGrid* g = makeGrid(3, 3);
  g->SetCells(1, 1, u"some text");
  const Integer text = g->CalcCellTextSize(1, 1, 1, false, false).cx;
  g->SetAutoSizeProp(true);
  // Switching AutoSize on uses the usual padding plus an extra margin of 10.
  EXPECT_EQ(g->ColWidths(1), text + 2 * g->XYOffset().X + 2 * g->GridLineWidth() + 2 + 10);
}

}  // namespace
