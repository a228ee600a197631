// The cell model: merged geometry, text through the base cell, display
// events, cell records and their ownership, bad indices.
#include <gtest/gtest.h>

#include <ostream>

#include "CoreFixture.h"

namespace {

class CellModelTest : public CoreFixture {};

// One case of the geometry table: the cell being queried, and the expected answer of each geometry
// query for that cell.
struct GeometryCase {
  const char* name;
  Integer col, row;
  TPoint span, ext, base;
  TGridRect full;
  bool isBase, merged, xMerged;
};
// Lets gtest print a failing case by its name instead of by its raw bytes.
void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

class MergedGeometryTest : public CellModelTest, public ::testing::WithParamInterface<GeometryCase> {};

// A 3 x 2 area merged at (1, 1) and a record at (4, 4) that was never merged.
TEST_P(MergedGeometryTest, CellsReportTheirArea) {
  const GeometryCase& c = GetParam();
  TProbeVynGrid* g = makeGrid(6, 8);
  // This merges columns 1..3 and rows 1..2. The call below creates a record at (4, 4) without
  // merging it.
  g->MergeCells(1, 1, 3, 2);
  g->GetCellProperties(4, 4);
  EXPECT_EQ(g->CellSpan(c.col, c.row), c.span);
  EXPECT_EQ(g->CellExt(c.col, c.row), c.ext);
  EXPECT_EQ(g->BaseCell(c.col, c.row), c.base);
  EXPECT_EQ(g->FullCell(c.col, c.row), c.full);
  EXPECT_EQ(g->IsBaseCell(c.col, c.row), c.isBase);
  EXPECT_EQ(g->IsMergedCell(c.col, c.row), c.merged);
  EXPECT_EQ(g->IsXMergedCell(c.col, c.row), c.xMerged);
}

// CellSpan is the base's extra columns and rows: 3 wide gives 2, and 2 high gives 1, for every
// cell of the area. CellExt is what remains from the queried cell to the far corner, so (2, 1)
// gives {3-2, 2-1} = {1, 1} and (3, 2) gives {0, 0}. FullCell is left, top, right, bottom. A cell
// outside any area is its own base.
INSTANTIATE_TEST_SUITE_P(
    Cells, MergedGeometryTest,
    ::testing::Values(GeometryCase{"base", 1, 1, {2, 1}, {2, 1}, {1, 1}, {1, 1, 3, 2}, true, true, true},
                      GeometryCase{"far_corner", 3, 2, {2, 1}, {0, 0}, {1, 1}, {1, 1, 3, 2}, false, true, true},
                      GeometryCase{"covered_middle", 2, 1, {2, 1}, {1, 1}, {1, 1}, {1, 1, 3, 2}, false, true, true},
                      GeometryCase{"record_never_merged", 4, 4, {0, 0}, {0, 0}, {4, 4}, {4, 4, 4, 4}, true, false,
                                   false},
                      GeometryCase{"plain", 5, 6, {0, 0}, {0, 0}, {5, 6}, {5, 6, 5, 6}, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CellModelTest, TextOfAMergedAreaLivesInItsBaseCell) {
  TProbeVynGrid* g = makeGrid(6, 8);
  // This text is written before the merge, so it stays stored under covered cell (2, 1).
  g->SetCells(2, 1, u"covered text");
  g->MergeCells(1, 1, 3, 2);
  // The write goes through far corner (3, 2), but it lands in base cell (1, 1).
  g->SetCells(3, 2, u"whole area");
  EXPECT_EQ(g->GetCellsDirect(1, 1), u"whole area");
  EXPECT_EQ(g->Cells(2, 1), u"whole area");
  // Splitting through covered cell (2, 2) dissolves the whole area. That brings back (2, 1)'s
  // older text and takes MergeCount to 0.
  g->SplitCells(2, 2);
  EXPECT_EQ(g->Cells(2, 1), u"covered text") << "a covered cell keeps its own text until the split";
  EXPECT_EQ(g->MergeCount(), 0);
}

TEST_F(CellModelTest, AOneByOneMergeIsNoMergeAndASplitOfAPlainCellOnlyCounts) {
  TProbeVynGrid* g = makeGrid();
  // A 1 x 1 area is ignored. Splitting a plain cell still creates a record, with span -1, but the
  // merge count does not change.
  g->MergeCells(2, 2, 1, 1);
  EXPECT_FALSE(g->IsMergedCell(2, 2));
  EXPECT_EQ(g->CellSpan(2, 2), (TPoint{0, 0}));
  g->SplitCells(3, 3);
  EXPECT_TRUE(g->HasCellProperties(3, 3));
  EXPECT_EQ(g->GetCellProperties(3, 3)->CellSpanX(), -1);
  EXPECT_EQ(g->MergeCount(), 0);
}

TEST_F(CellModelTest, AMergeOverlappingAnOlderAreaSplitsItFirst) {
  TProbeVynGrid* g = makeGrid(8, 8);
  g->MergeCells(1, 1, 3, 3);
  // The new area starts at (3, 3), inside the old 1..3 by 1..3 area. The old area is split, so (3,
  // 2), which lies only in the old area, becomes its own base again.
  g->MergeCells(3, 3, 2, 2);
  // No cell of the old area is left pointing at a base that no longer covers it.
  EXPECT_FALSE(g->IsMergedCell(1, 1));
  EXPECT_FALSE(g->IsMergedCell(2, 3));
  EXPECT_EQ(g->BaseCell(3, 2), (TPoint{3, 2}));
  EXPECT_EQ(g->BaseCell(4, 4), (TPoint{3, 3}));
  EXPECT_EQ(g->MergeCount(), 2);
}

TEST_F(CellModelTest, RowAndColumnSpansCompareOnlyMergedColumnsAndRows) {
  TProbeVynGrid* g = makeGrid(6, 10);
  // With no merged areas, rows never count as identical.
  EXPECT_FALSE(g->RowSpanIdentical(2, 3)) << "no merged areas";
  g->MergeCells(1, 2, 1, 3);  // column 1, rows 2..4
  // Rows 2 and 4 lie in the same area of column 1, so they match.
  EXPECT_TRUE(g->RowSpanIdentical(2, 4));
  g->MergeCells(2, 2, 1, 2);  // column 2, rows 2..3
  g->MergeCells(2, 4, 1, 2);  // column 2, rows 4..5
  // In column 2, row 2 is in the area covering rows 2..3 and row 4 is in the area covering rows
  // 4..5. That difference makes the rows unequal.
  EXPECT_FALSE(g->RowSpanIdentical(2, 4)) << "column 2 holds two areas for the two rows";
  EXPECT_FALSE(g->ColSpanIdentical(1, 2));
}

TEST_F(CellModelTest, DisplayEventsFireOnlyBelowTheNormalRowCount) {
  TProbeVynGrid* g = makeGrid(3, 6);
  Integer calls = 0;
  struct Handler : TObject {
    Integer* calls;
    void OnText(TObject*, Integer, Integer, String& v) {
      ++*calls;
      v += u"!";
    }
  } h;
  h.calls = &calls;
  g->OnGetDisplText = TGetDisplTextEvent(&h, &Handler::OnText);
  g->SetCells(1, 2, u"a");
  g->SetCells(1, 5, u"b");
  // Rows 0..4 go through the handler. Row 5 is returned raw, so only one call is counted.
  g->FNormalRowCount = 5;  // as a sort does while it uses scratch rows
  EXPECT_EQ(g->Cells(1, 2), u"a!");
  EXPECT_EQ(g->Cells(1, 5), u"b");
  EXPECT_EQ(calls, 1);
}

// The handler receives the stored text decoded and returns non-ASCII text. Cells then returns that
// answer in its encoded form, which the test checks only by its leading two characters.
TEST_F(CellModelTest, TheWideTextEventSeesTheDecodedTextAndItsAnswerIsEncoded) {
  TProbeVynGrid* g = makeGrid();
  struct Handler : TObject {
    WideString seen;
    void OnWide(TObject*, Integer, Integer, WideString& v) {
      seen = v;
      v = u"中文";
    }
  } h;
  g->OnGetDisplWideText = TGetDisplWideTextEvent(&h, &Handler::OnWide);
  g->SetCells(1, 1, u"plain");
  const String shown = g->Cells(1, 1);
  EXPECT_EQ(h.seen, u"plain");
  EXPECT_EQ(shown.substr(0, 2), u"|\\");
}

TEST_F(CellModelTest, ANewRecordTakesTheDefaultStyle) {
  TProbeVynGrid* g = makeGrid();
  // A record created afterwards copies this color and font. Alignment, vertical alignment, word
  // wrap and span get fixed defaults instead.
  g->SetColor(static_cast<TColor>(0x123456));
  g->Font()->SetName(u"Tahoma");
  g->Font()->SetSize(11);
  TCellProperties* p = g->GetCellProperties(2, 3);
  EXPECT_EQ(p->BrushColor(), static_cast<TColor>(0x123456));
  EXPECT_EQ(p->BrushColorTo(), clNone);
  EXPECT_EQ(p->FontName(), u"Tahoma");
  EXPECT_EQ(p->FontSize(), 11);
  EXPECT_EQ(p->Alignment(), TAlignment::taLeftJustify);
  EXPECT_EQ(p->VAlignment(), vtaTop);
  EXPECT_TRUE(p->WordWrap());
  EXPECT_EQ(p->CellSpanX(), -1);
  EXPECT_EQ(p->OwnerCol(), 2);
  EXPECT_EQ(p->OwnerRow(), 3);
  // A second request for the same cell returns the same record.
  EXPECT_EQ(g->GetCellProperties(2, 3), p) << "made once";
}

TEST_F(CellModelTest, CellPropertiesAssignCopiesExactlyItsList) {
  TProbeVynGrid* g = makeGrid();
  TCellProperties* a = g->GetCellProperties(1, 1);
  TCellProperties* b = g->GetCellProperties(2, 2);
  TObject marker;
  a->SetIsBaseCell(false);
  a->SetCellSpanX(3);
  a->SetCellSpanY(4);
  a->SetAlignment(TAlignment::taCenter);
  a->SetBorderColor(clRed);
  a->SetBorderWidth(2);
  a->SetBrushColor(clYellow);
  a->SetBrushColorTo(clBlue);
  a->SetFontName(u"Courier");
  a->SetReadOnly(true);
  a->SetEditor(TEditorType::edFloat);
  a->SetNodeLevel(2);
  a->SetCellObject(&marker);
  a->SetCalcType(TColumnCalcType::acSUM);
  a->SetGradientDirection(TCellGradientDirection::GradientHorizontal);
  // Assign copies the base flag, the spans, the owner column, alignment, border, brush color,
  // font, read-only, editor and node level. It leaves BrushColorTo, the cell object, the calc type
  // and the gradient direction at b's own values.
  b->Assign(a);
  EXPECT_FALSE(b->IsBaseCell());
  EXPECT_EQ(b->CellSpanX(), 3);
  EXPECT_EQ(b->CellSpanY(), 4);
  EXPECT_EQ(b->OwnerCol(), 1);
  EXPECT_EQ(b->Alignment(), TAlignment::taCenter);
  EXPECT_EQ(b->BorderColor(), clRed);
  EXPECT_EQ(b->BrushColor(), clYellow);
  EXPECT_EQ(b->FontName(), u"Courier");
  EXPECT_TRUE(b->ReadOnly());
  EXPECT_EQ(b->Editor(), TEditorType::edFloat);
  EXPECT_EQ(b->NodeLevel(), 2);
  // Left as they were:
  EXPECT_EQ(b->BrushColorTo(), clNone);
  EXPECT_EQ(b->CellObject(), nullptr);
  EXPECT_EQ(b->CalcType(), TColumnCalcType::acNONE);
  EXPECT_EQ(b->GradientDirection(), TCellGradientDirection::GradientVertical);
  // This clears the pointer to the stack object, so a's record does not keep it after the test
  // returns.
  a->SetCellObject(nullptr);
}

TEST_F(CellModelTest, NegativeIndicesReadEmptyAndRefuseWritesBeforeChangingAnything) {
  TProbeVynGrid* g = makeGrid();
  // Reads with a negative index return empty and create nothing. Writes, record requests, merges
  // and splits throw before changing anything.
  EXPECT_EQ(g->Cells(-1, 2), u"");
  EXPECT_FALSE(g->HasCellProperties(-1, 2));
  EXPECT_THROW(g->SetCells(-1, 2, u"x"), EInvalidGridOperation);
  EXPECT_THROW(g->GetCellProperties(2, -1), EInvalidGridOperation);
  EXPECT_THROW(g->MergeCells(-1, 0, 2, 2), EInvalidGridOperation);
  EXPECT_THROW(g->SplitCells(0, -3), EInvalidGridOperation);
  EXPECT_EQ(g->MergeCount(), 0);
}

TEST_F(CellModelTest, AMergeReachingOutsideTheGridRaisesAndChangesNothing) {
  TProbeVynGrid* g = makeGrid(5, 10);
  // The grid has columns 0..4 and rows 0..9. Three columns from 3 reach column 5, and three rows
  // from 8 reach row 10, so both merges are rejected.
  EXPECT_THROW(g->MergeCells(3, 1, 3, 1), EInvalidGridOperation);
  EXPECT_THROW(g->MergeCells(1, 8, 1, 3), EInvalidGridOperation);
  // The rejected merge left no record behind at its base cell.
  EXPECT_FALSE(g->HasCellProperties(3, 1));
  EXPECT_EQ(g->MergeCount(), 0);
  // This merge covers columns 3..4 and rows 8..9, exactly the last column and row.
  g->MergeCells(3, 8, 2, 2);  // up to the last column and row
  EXPECT_TRUE(g->IsMergedCell(4, 9));
}

TEST_F(CellModelTest, AnObjectPutInThroughThePlatformStoreIsNeverTakenForARecordNorFreed) {
  TObject* foreign = new TObject;
  {
    TProbeVynGrid* g = makeGrid();
    g->GetCellProperties(0, 0);  // the grid has records
    // This stores the object directly in the cell's object slot. The grid must not read it as one
    // of its own cell records.
    g->SetObjectsDirect(2, 2, foreign);
    EXPECT_FALSE(g->HasCellProperties(2, 2));
    EXPECT_EQ(g->Cells(2, 2), u"");
    g->SetCells(2, 2, u"x");
    g->ClearRect(0, 0, 4, 9);
    EXPECT_EQ(g->GetObjectsDirect(2, 2), foreign) << "not a record: left alone";
    // Frees the grid with the form, before the test deletes the object it owns.
    form->Free();
  }
  delete foreign;  // still alive: the grid freed nothing it did not make
}

TEST_F(CellModelTest, RecordsBeyondTheCountsAreFreedWithTheGrid) {
  // Leak-checked under the sanitizer build.
  TProbeVynGrid* g = makeGrid(3, 3);
  // The record lies far outside the 3 x 3 counts. It and the merge made beyond the later row count
  // must still be released when the form is freed.
  g->GetCellProperties(40, 50)->SetBrushColor(clRed);
  g->SetRowCount(100);
  g->MergeCells(1, 60, 2, 2);
  // Shrinking the row count leaves the out-of-range record in place.
  g->SetRowCount(2);
  EXPECT_TRUE(g->HasCellProperties(40, 50));
  form->Free();
}

TEST_F(CellModelTest, SettingACellObjectOnAnEmptyCellLeavesItEmpty) {
  TProbeVynGrid* g = makeGrid();
  TObject user;
  // The object is attached without giving the cell any text.
  g->SetCellObject(2, 2, &user);
  EXPECT_EQ(g->GetCellObject(2, 2), &user);
  EXPECT_EQ(g->Cells(2, 2), u"");
  form->Free();  // the user's object is not the grid's to free
}

TEST_F(CellModelTest, TheEditorTextGoesThroughTheBaseCellAndLosesMarkupUnlessEditWithTags) {
  TProbeVynGrid* g = makeGrid(6, 6);
  // This merges (1, 1) through (2, 2).
  g->MergeCells(1, 1, 2, 2);
  g->SetCells(1, 1, u"<b>bold</b> text");
  // The editor text of covered cell (2, 2) is read from base (1, 1), with the markup tags
  // stripped.
  EXPECT_EQ(g->GetEditText(2, 2), u"bold text");
  g->SetEditWithTags(true);
  EXPECT_EQ(g->GetEditText(2, 2), u"<b>bold</b> text");
  // The editor write through covered cell (2, 1) also lands in the base.
  g->SetEditText(2, 1, u"new");
  EXPECT_EQ(g->GetCellsDirect(1, 1), u"new");
}

}  // namespace
