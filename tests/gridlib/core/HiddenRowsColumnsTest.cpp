// Hidden columns and rows: the mapping both ways, widths and cells kept,
// rows hidden and shown again whole (texts, records with their graphics,
// heights), filter levels, the current row and view, and the faults around
// counts, renumbering and merged areas behind hidden columns.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Windows.h"

namespace {

// Column reads every shown row of one column, row 0 included. Rows builds the expected "col,row"
// texts for a list of real rows, in the form makeFilled writes into each cell. Comparing the two
// shows which real rows are on screen, and in what order.
class HiddenRowsColumnsTest : public CoreFixture {
 protected:
  // The texts of a column, top to bottom (the shown rows).
  static std::vector<std::string> Column(TProbeVynGrid* g, Integer c) {
    std::vector<std::string> out;
    for (Integer r = 0; r < g->RowCount(); ++r) out.push_back(Text(g->GetCellsDirect(c, r)));
    return out;
  }
  static std::vector<std::string> Rows(Integer c, std::initializer_list<Integer> rows) {
    std::vector<std::string> out;
    for (Integer r : rows) out.push_back(std::to_string(c) + "," + std::to_string(r));
    return out;
  }
};

TEST_F(HiddenRowsColumnsTest, TheMappingRunsBothWays) {
  TProbeVynGrid* g = makeFilled(6, 12);
  g->SetColWidths(1, 31);
  g->SetColWidths(3, 33);
  g->SetColWidths(4, 44);
  // Columns 1 and 3 hidden: the real columns 0, 2, 4 and 5 show at 0 to 3.
  g->HideColumns(1, 1);
  g->HideColumn(3);
  // Rows 2 and 3 hidden: 12 rows show as 10, and shown row 2 is real row 4.
  g->HideRows(2, 3);
  struct Case {
    const char* name;
    Integer got, want;
  } cases[] = {
      {"col_count", g->ColCount(), 4},
      {"real_4_shows_at_2", g->RealToDisplayCol(4), 2},
      {"hidden_3_maps_to_the_next_shown", g->RealToDisplayCol(3), 2},
      {"shown_2_is_real_4", g->DisplayToRealCol(2), 4},
      {"shown_3_is_real_5", g->DisplayToRealCol(3), 5},
      {"negative_column_maps_to_itself", g->DisplayToRealCol(-1), -1},
      {"past_the_shown_columns_goes_on", g->DisplayToRealCol(10), 12},
      {"far_column", g->RealToDisplayCol(600), 600},
      {"shown_row_2_is_real_4", g->DisplayToRealRow(2), 4},
      {"real_4_shows_at_2", g->RealToDisplayRow(4), 2},
      {"no_row", g->RealRowIndex(-1), -1},
      {"rows", g->RowCount(), 10},
      {"total_rows", g->TotalRowCount(), 12},
      {"hidden_rows", g->NumHiddenRows(), 2},
      {"hidden_columns", g->NumHiddenColumns(), 2},
      {"width_moved_left", g->ColWidths(2), 44},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  EXPECT_TRUE(g->IsHiddenColumn(3));
  EXPECT_FALSE(g->IsHiddenColumn(600));
  EXPECT_TRUE(g->IsHiddenRow(3));
  EXPECT_FALSE(g->IsHiddenRow(4));
  // The overload fills list on the first call. The second call reuses that list, and the test
  // frees it at the end.
  TIntList* list = nullptr;
  EXPECT_TRUE(g->IsHiddenRow(2, list));
  EXPECT_FALSE(g->IsHiddenRow(5, list));
  list->Free();
  EXPECT_EQ(g->GetCellsDirect(3, 0), u"3,0") << "a hidden column's cells stay at their real index";
  // Cells takes the real column 4 and the shown row 2, which is real row 4.
  EXPECT_EQ(g->Cells(g->DisplayToRealCol(2), 2), u"4,4");
  // One call over 1 to 3 shows both hidden columns, and each gets back the width it had when
  // hidden.
  g->UnHideColumns(1, 3);
  EXPECT_EQ(g->ColCount(), 6);
  EXPECT_EQ(g->ColWidths(1), 31);
  EXPECT_EQ(g->ColWidths(3), 33);
  EXPECT_EQ(g->ColWidths(4), 44);
}

TEST_F(HiddenRowsColumnsTest, HiddenRowsComeBackWithTheirTextsRecordsAndHeights) {
  TProbeVynGrid* g = makeFilled(4, 12);
  TBitmap bitmap;
  g->AddBitmap(2, 6, &bitmap, false, haLeft, vaTop);
  TCellGraphic* record = g->GetCellGraphic(2, 6);
  g->SetRowHeights(5, 30);
  g->SetRowHeights(7, 32);
  // Three rows hidden, so 12 show as 9, and shown row 5 is real row 8.
  g->HideRows(5, 7);
  EXPECT_EQ(g->RowCount(), 9);
  EXPECT_EQ(g->GetCellsDirect(0, 5), u"0,8");
  // Shown row 6 is now real row 9, which has no graphic.
  EXPECT_EQ(g->GetCellGraphic(2, 6), nullptr);
  // Shown row 5 is real row 8, which has the default height.
  EXPECT_EQ(g->RowHeights(5), g->DefaultRowHeight());
  g->UnHideRows(5, 7);
  EXPECT_EQ(Column(g, 0), Rows(0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(g->GetCellGraphic(2, 6), record) << "the same record, with its graphic";
  EXPECT_EQ(g->GetBitmap(2, 6), &bitmap);
  EXPECT_EQ(g->RowHeights(5), 30);
  EXPECT_EQ(g->RowHeights(7), 32);
  EXPECT_EQ(g->NumHiddenRows(), 0);
}

TEST_F(HiddenRowsColumnsTest, RowsHiddenInsideARangeKeepTheirOwnCells) {
  TProbeVynGrid* g = makeFilled(3, 12);
  g->HideRow(7);
  // The range counts in real rows: 5 to 9 are hidden, row 7 among them, so 10 and 11 still show.
  g->HideRows(5, 9);
  EXPECT_EQ(Column(g, 1), Rows(1, {0, 1, 2, 3, 4, 10, 11}));
  for (Integer r : {5, 6, 7, 8, 9}) {
    // A hidden row's texts are found under its real index, whether it was hidden alone or in the
    // range.
    TStrings* s = g->GetHiddenRowStrings(r);
    ASSERT_TRUE(s) << r;
    EXPECT_EQ(s->Strings(1), u"1," + IntToStr(r));
  }
  // The quick variant, with a hidden row inside its range: each item still
  // records its own row, and the rows come back with their heights.
  g->UnHideRowsAll();
  g->SetRowHeights(4, 27);
  g->HideRow(3);
  // Real rows 2 to 5 are hidden. Row 3 was already hidden; the others, with row 4's height of 27,
  // are recorded by the range.
  g->HideRowsEx(2, 5);
  EXPECT_EQ(Column(g, 0), Rows(0, {0, 1, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(g->GetHiddenRowStrings(4)->Strings(0), u"0,4");
  g->HideRowsEx(3, 4);  // its first row is hidden: nothing
  // Still rows 2 to 5: the refused call hid nothing more.
  EXPECT_EQ(g->NumHiddenRows(), 4);
  g->UnHideRowsAll();
  EXPECT_EQ(Column(g, 0), Rows(0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(g->RowHeights(4), 27) << "not shown again at height 0";
}

TEST_F(HiddenRowsColumnsTest, HidingAndShowingRangesInTurnKeepsTheRowOrder) {
  // Hidden rows keep their real index: hiding more rows renumbers none.
  TProbeVynGrid* g = makeFilled(2, 14);
  // Three ranges, five rows hidden, so 14 show as 9.
  g->HideRowsEx(2, 3);
  g->HideRowsEx(6, 7);
  g->HideRowsEx(10, 10);
  EXPECT_EQ(Column(g, 0), Rows(0, {0, 1, 4, 5, 8, 9, 11, 12, 13}));
  // Real indices: 6 and 7 come back between 5 and 8, while 2, 3 and 10 stay hidden.
  g->UnHideRows(6, 7);
  EXPECT_EQ(Column(g, 0), Rows(0, {0, 1, 4, 5, 6, 7, 8, 9, 11, 12, 13}));
  g->UnHideRowsAll();
  EXPECT_EQ(Column(g, 0), Rows(0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

TEST_F(HiddenRowsColumnsTest, FilterLevelsComeBackInTurn) {
  TProbeVynGrid* g = makeFilled(2, 12);
  g->HideRow(2);  // a hidden row before the levels: shown with level 0
  auto* list = new TIntList(0, 0);
  for (Integer r : {3, 5, 6}) list->Add(r);  // store rows: real 4, 6 and 7
  // The first list opens filter level 1.
  g->HideRowList(list);
  EXPECT_EQ(g->FilterLevel(), 1);
  list->Clear();
  // With 2, 4, 6 and 7 hidden, shown row 1 is real 1 and shown row 4 is real 8. This list opens
  // level 2.
  for (Integer r : {1, 4}) list->Add(r);  // real 1 and 8
  g->HideRowList(list);
  EXPECT_EQ(Column(g, 0), Rows(0, {0, 3, 5, 9, 10, 11}));
  // Each UnHideRowList is followed by lowering the level by one. The first pair shows real 1 and 8
  // again; the second shows real 4, 6 and 7, and real 2 with them.
  g->UnHideRowList();
  g->SetFilterLevel(g->FilterLevel() - 1);
  EXPECT_EQ(Column(g, 0), Rows(0, {0, 1, 3, 5, 8, 9, 10, 11}));
  g->UnHideRowList();
  g->SetFilterLevel(g->FilterLevel() - 1);
  EXPECT_EQ(Column(g, 0), Rows(0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(g->NumHiddenRows(), 0);
  list->Free();
}

TEST_F(HiddenRowsColumnsTest, ARowListIsTakenCleanAndNoLevelShowsNothing) {
  TProbeVynGrid* g = makeFilled(2, 10);
  // Without a level nothing of a list is shown, and the hidden rows stay.
  g->HideRow(4);
  // Without a level, the call leaves row 4 hidden.
  g->UnHideRowList();
  EXPECT_EQ(g->NumHiddenRows(), 1);
  EXPECT_TRUE(g->IsHiddenRow(4));
  g->UnHideRow(4);
  auto* list = new TIntList(0, 0);
  // Only 3 and 7 are hidden: the repeats count once, and -1 and 40 lie outside the ten rows.
  for (Integer r : {7, -1, 3, 7, 40, 3}) list->Add(r);
  g->HideRowList(list);
  // Ten rows less the two hidden give 8.
  EXPECT_EQ(g->RowCount(), 8);
  EXPECT_EQ(Column(g, 0), Rows(0, {0, 1, 2, 4, 5, 6, 8, 9}));
  EXPECT_EQ(list->Count(), 6) << "the caller's list is left as it was";
  g->UnHideRowList();
  EXPECT_EQ(Column(g, 0), Rows(0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  list->Free();
}

TEST_F(HiddenRowsColumnsTest, TheFloatingFootersRowStaysLast) {
  TProbeVynGrid* g = makeFilled(2, 10);
  // Row 9, the last row, becomes the floating footer once it is shown.
  g->SetCells(0, 9, u"footer");
  g->FloatingFooter()->SetVisible(true);
  auto* list = new TIntList(0, 0);
  list->Add(3);
  list->Add(4);
  g->HideRowList(list);
  EXPECT_EQ(g->GetCellsDirect(0, g->RowCount() - 1), u"footer");
  g->UnHideRowList();
  EXPECT_EQ(g->GetCellsDirect(0, g->RowCount() - 1), u"footer");
  EXPECT_EQ(g->GetCellsDirect(0, 3), u"0,3");
  // Two rows are asked for at the end, and they land before the footer.
  g->InsertRows(g->RowCount(), 2, true);
  EXPECT_EQ(g->GetCellsDirect(0, g->RowCount() - 1), u"footer") << "rows come in before it";
  // The same holds for hiding and showing a plain range by HideRows.
  g->HideRows(5, 6);
  g->UnHideRows(5, 6);
  EXPECT_EQ(g->GetCellsDirect(0, g->RowCount() - 1), u"footer");
  list->Free();
}

// A row hidden at the end before the floating footer was shown comes back
// before the footer's row, with its own cells; the footer keeps its own.
TEST_F(HiddenRowsColumnsTest, ARowHiddenPastTheFootersPlaceComesBackBeforeIt) {
  // The same check runs with row 9 hidden alone and as a filter level.
  for (const bool asLevel : {false, true}) {
    SCOPED_TRACE(asLevel ? "hidden as a level" : "hidden alone");
    TProbeVynGrid* g = makeFilled(2, 10);
    if (asLevel) {
      auto* list = new TIntList(0, 0);
      list->Add(9);
      g->HideRowList(list);
      list->Free();
    } else {
      g->HideRow(9);
    }
    // With row 9 hidden, row 8 is the last shown, so that row becomes the footer.
    g->SetCells(0, 8, u"footer");
    g->FloatingFooter()->SetVisible(true);
    if (asLevel) g->UnHideRowList();
    else g->UnHideRow(9);
    EXPECT_EQ(Column(g, 0),
              std::vector<std::string>({"0,0", "0,1", "0,2", "0,3", "0,4", "0,5", "0,6", "0,7", "0,9", "footer"}));
    // Shown row 8 holds real row 9's other cells as well.
    EXPECT_EQ(Text(g->GetCellsDirect(1, 8)), "1,9");
  }
}

TEST_F(HiddenRowsColumnsTest, TheRowWriterReportsEachChangeOnce) {
  TProbeVynGrid* g = makeFilled(3, 10);
  struct Handler : TObject {
    std::vector<std::pair<Integer, Integer>> Seen;
    void Changed(TObject*, Integer OldRow, Integer NewRow) { Seen.push_back({OldRow, NewRow}); }
  } h;
  // SetRow(3) comes before the handler. The first report therefore gives -1 as the old row, not 3.
  g->SetRow(3);  // no handler: the row is not remembered
  g->OnRowUpdate = TRowChangedEvent(&h, &Handler::Changed);
  g->SetRow(4);
  // The same row again is not reported, so only two changes are seen.
  g->SetRow(4);
  g->SetRow(6);
  EXPECT_EQ(h.Seen, (std::vector<std::pair<Integer, Integer>>{{-1, 4}, {4, 6}}));
}

TEST_F(HiddenRowsColumnsTest, ScrollInViewLeavesAVisibleCellAndCentresAnotherOne) {
  TProbeVynGrid* g = makeFilled(4, 200);
  show(form);
  // Row 3 is already in view, so the top stays at row 1, the first row under fixed row 0.
  g->ScrollInView(1, 3);
  EXPECT_EQ(g->TopRow(), 1);
  g->ScrollInView(1, 100);
  EXPECT_EQ(g->Row(), 100);
  // A row out of view is centred: with 20 rows visible, row 100 puts row 90 at the top.
  EXPECT_EQ(g->TopRow(), 100 - g->VisibleRowCount() / 2);
  const Integer top = g->TopRow();
  g->ScrollInView(1, 101);
  EXPECT_EQ(g->TopRow(), top) << "already in view";
  g->ScrollInView(9, 1);
  // Four columns exist, so column 9 is refused and the view stays.
  EXPECT_EQ(g->TopRow(), top) << "a column past the count does nothing";
}

TEST_F(HiddenRowsColumnsTest, AHiddenSelectionShowsNowhereAndComesBack) {
  TProbeVynGrid* g = makeFilled(5, 10);
  // Columns 1 to 3 and rows 2 to 4. Cell (2,3) lies inside.
  g->SetSelection({1, 2, 3, 4});
  g->HideSelection();
  EXPECT_TRUE(g->SelectionHidden());
  EXPECT_FALSE(g->IsSelected(2, 3));
  g->UnHideSelection();
  EXPECT_TRUE(g->IsSelected(2, 3));
  EXPECT_EQ(g->Selection(), (TGridRect{1, 2, 3, 4}));
  g->HideSelection();
  g->SetRowCount(2);
  g->UnHideSelection();
  // With only two rows left, the kept rectangle falls outside, so a single cell at (1,1) is
  // selected instead.
  EXPECT_EQ(g->Selection(), (TGridRect{1, 1, 1, 1})) << "a kept selection that is gone: the first scrolling cell";
}

TEST_F(HiddenRowsColumnsTest, MovingAColumnRecordsTheOrderAndTakesItsControlAlong) {
  TProbeVynGrid* g = makeFilled(5, 6);
  // The order list is emptied so that the move has to record it again.
  g->ColumnOrder()->Clear();
  g->ControlList()->AddControl(1, 2, new TEdit(form));
  g->ControlList()->AddControl(2, 1, new TEdit(form));
  // Raises the grid's count of cell controls by the two put straight into its list.
  GridStateOf(*g).FNumCellControls += 2;
  auto at = [g](Integer i) {
    const TControlItem* c = g->ControlList()->GetItem(i);
    return TPoint{c->X, c->Y};
  };
  g->MoveColumn(1, 3);
  EXPECT_EQ(g->ColumnOrder()->Count(), 5) << "recorded first";
  // Five columns 0 to 4. Moving 1 to 3 shifts 2 and 3 left: 0,2,3,1,4.
  EXPECT_EQ(g->ColumnOrder()->StrValue(), u"0,2,3,1,4") << "and kept in step with the move";
  EXPECT_EQ(g->GetCellsDirect(3, 0), u"1,0");
  // The control at (1,2) moves with column 1 to column 3. The one at (2,1) lies between the two
  // places and moves left to 1.
  EXPECT_EQ(at(0), TPoint(3, 2)) << "the moved column's control goes along";
  EXPECT_EQ(at(1), TPoint(1, 1)) << "a control between shifts left";
  // Column 4 goes to 1, so columns 1 to 3 move right: the controls go from 3 to 4 and from 1 to 2.
  g->MoveColumn(4, 1);
  EXPECT_EQ(at(0), TPoint(4, 2)) << "moving back over it shifts it right";
  EXPECT_EQ(at(1), TPoint(2, 1));
  // Row 2 moves to 4, taking the control at row 2 with it. The control on row 1 is outside the
  // range and stays.
  g->MoveRow(2, 4);
  EXPECT_EQ(g->GetCellsDirect(0, 4), u"0,2");
  EXPECT_EQ(at(0), TPoint(4, 4));
  EXPECT_EQ(at(1), TPoint(2, 1));
  // Row 5 goes to 1, so rows 1 to 4 move down one: the controls go from row 4 to 5 and from 1 to
  // 2.
  g->MoveRow(5, 1);
  EXPECT_EQ(at(0), TPoint(4, 5));
  EXPECT_EQ(at(1), TPoint(2, 2));
}

TEST_F(HiddenRowsColumnsTest, CountsPastTheEndAreCutAndBadIndicesDoNothing) {
  TProbeVynGrid* g = makeFilled(4, 10);
  // Ten rows: from row 8 only rows 8 and 9 exist, so two are removed.
  g->RemoveRows(8, 5);
  EXPECT_EQ(g->RowCount(), 8) << "the count is cut to the rows that exist";
  EXPECT_EQ(Column(g, 0), Rows(0, {0, 1, 2, 3, 4, 5, 6, 7}));
  // Each of these has a start outside the rows or a count of zero or less, and the row count stays
  // 8.
  g->RemoveRows(8, 1);
  g->RemoveRows(-1, 2);
  g->RemoveRows(3, 0);
  g->InsertRows(-2, 1, true);
  g->InsertRows(40, 1, true);
  g->InsertRows(2, -3, true);
  EXPECT_EQ(g->RowCount(), 8);
  g->RemoveCols(7, 1);
  g->RemoveCols(2, 0);
  EXPECT_EQ(g->ColCount(), 4) << "a column outside does not grow the grid";
  // From column 2, only columns 2 and 3 exist, so four columns become two.
  g->RemoveCols(2, 9);
  EXPECT_EQ(g->ColCount(), 2);
  // Column 9 is past the end, so nothing is inserted.
  g->InsertCols(9, 1);
  EXPECT_EQ(g->ColCount(), 2);
}

TEST_F(HiddenRowsColumnsTest, RemovedRowsBeforeAHiddenOneRenumberIt) {
  TProbeVynGrid* g = makeFilled(3, 12);
  g->HideRow(8);
  // Rows 2, 3 and 4 go, so hidden row 8 becomes row 5.
  g->RemoveRows(2, 3);
  EXPECT_TRUE(g->IsHiddenRow(5)) << "its real index went down by the rows removed";
  g->UnHideRow(5);
  // Its texts still read "0,8", shown in place between the rows of old 7 and 9.
  EXPECT_EQ(Column(g, 0), Rows(0, {0, 1, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(HiddenRowsColumnsTest, MergedAreasBehindHiddenColumnsAreReadAtTheirStoreColumn) {
  TProbeVynGrid* g = makeFilled(7, 8);
  // A 2 by 2 area from column 3, row 1: columns 3 and 4, rows 1 and 2.
  g->MergeCells(3, 1, 2, 2);
  g->HideColumn(1);
  // The area now shows at displayed columns 2..3.
  const TRect whole = g->CellRect(2, 1);
  // Any cell of the area gives the whole area's rectangle, here the top-left and the bottom-right
  // cells.
  EXPECT_EQ(whole, g->CellRect(3, 2));
  EXPECT_EQ(whole.Width(), g->ColWidths(2) + g->ColWidths(3));
  show(form);
  // Contents records the cells drawn. Clearing it keeps only those of this repaint.
  g->Contents.clear();
  g->Repaint();
  pump();
  bool painted = false;
  for (const auto& d : g->Contents)
    if (d.Col == 2 && d.Row == 1) painted = true;
  EXPECT_TRUE(painted) << "the base cell paints the area";
  // A hidden column inside an area is not supported, but nothing breaks.
  g->HideColumn(4);
  g->Repaint();
  pump();
  g->SetFocus();
  g->SetCol(2);
  g->SetRow(1);
  // Arrow keys from the area's base cell, once the hidden column 4 sits inside the area.
  keyDown(VK_RIGHT);
  keyDown(VK_DOWN);
  EXPECT_LT(g->Col(), g->ColCount());
}

}  // namespace
