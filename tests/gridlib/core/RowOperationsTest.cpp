// The row and column operations the cell model relies on (modified rows,
// row selection, records, hidden-row items), the column calculations of the
// footer, controls embedded in cells, the selection flags and their events,
// the disjunct cell key, fixed cells, alignment and measuring.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"

namespace {

class RowOperationsTest : public CoreFixture {};

// makeFilled fills each cell with "col,row", as the checks here and in the later tests show. The
// count is cut to 9 and one row is inserted at 2, which gives 10 rows. The row flag, height and
// brush colour set on rows 5 and 4 move down one, to rows 6 and 5.
TEST_F(RowOperationsTest, InsertedRowsAreEmptyAndCarryTheRowListsAlong) {
  TProbeVynGrid* g = makeFilled(4, 10);
  g->ShowModified()->SetEnabled(true);
  g->SetRowModified(5, true);
  g->SetRowHeights(4, 33);
  g->SetCellBrushColor(2, 4, clRed);
  g->HideRow(8);
  // Stale storage past the count must not come back as the new rows.
  g->SetCellsDirect(1, 9, u"stale");
  g->SetRowCount(9);
  g->InsertRows(2, 1, true);
  EXPECT_TRUE(g->GetRowModified(6)) << "the flag moved with its row";
  EXPECT_FALSE(g->GetRowModified(5));
  EXPECT_EQ(g->RowHeights(5), 33);
  EXPECT_EQ(g->GetCellBrushColor(2, 5), clRed);
  EXPECT_EQ(g->RowHeights(2), g->DefaultRowHeight());
  for (Integer c = 0; c < 4; ++c) EXPECT_EQ(g->GetCellsDirect(c, 2), u"") << c;
  // The new row 2 has default height, empty cells and no cell properties.
  EXPECT_FALSE(g->HasCellProperties(2, 2));
  EXPECT_EQ(g->RowCount(), 10);
}

// Removing rows 3 and 4 from 12 leaves 10 rows. The old row 5 becomes row 3, selected row 7
// becomes 5, and modified row 9 becomes 7. Selected row 3 is dropped from the list, and the
// comment at (2,4) is gone with its row.
TEST_F(RowOperationsTest, RemovedRowsFreeTheirRecordsAndRenumberWhatFollows) {
  TProbeVynGrid* g = makeFilled(4, 12);
  g->SetRow(8);
  g->MouseActions()->SetDisjunctRowSelect(true);
  g->SetRowSelect(7, true);
  g->SetRowSelect(3, true);
  g->ShowModified()->SetEnabled(true);
  g->SetRowModified(9, true);
  g->AddComment(2, 4, u"going");
  g->RemoveRows(3, 2);
  EXPECT_EQ(g->RowCount(), 10);
  EXPECT_EQ(g->GetCellsDirect(0, 3), u"0,5");
  EXPECT_TRUE(g->GetRowSelect(5)) << "row 7 is row 5 now";
  EXPECT_EQ(g->SelectedRows()->Count(), 1) << "the removed selected row left the list";
  EXPECT_TRUE(g->GetRowModified(7));
  EXPECT_EQ(g->Row(), 8) << "the current row index is kept";
  EXPECT_EQ(g->GetCellType(2, 4), TCellType::ctEmpty);
  // Removing the last rows moves the current row onto the last normal row.
  g->SetFixedFooters(1);
  g->SetRow(8);
  g->RemoveRows(8, 1);
  EXPECT_EQ(g->Row(), 7);
}

// Hidden row 5 becomes row 4 after row 2 is removed. Hidden column 3's cells still move with their
// rows, so (3,2) holds the old row 3's "3,3".
TEST_F(RowOperationsTest, RowBlocksAndColumnsKeepHiddenCellsInStep) {
  TProbeVynGrid* g = makeFilled(5, 8);
  g->HideColumn(3);
  g->HideRow(5);
  g->RemoveRowBlock(2, 1);
  EXPECT_TRUE(g->IsHiddenRow(4)) << "renumbered";
  EXPECT_EQ(g->GetCellsDirect(3, 2), u"3,3") << "the hidden column's cells went with their rows";
  // A column comes in before the hidden one: the hidden row's cells shift
  // with the store's.
  g->InsertCols(1, 1);
  // Inserting column 1 moves the hidden column to 4 and leaves column 1 empty. Unhiding row 4 then
  // shows its cells shifted the same way: "3,5" in column 4 and "1,5" in column 2.
  EXPECT_TRUE(g->IsHiddenColumn(4));
  EXPECT_EQ(g->GetCellsDirect(4, 0), u"3,0");
  EXPECT_EQ(g->GetCellsDirect(1, 0), u"");
  g->UnHideRow(4);
  EXPECT_EQ(g->GetCellsDirect(4, 4), u"3,5");
  EXPECT_EQ(g->GetCellsDirect(2, 4), u"1,5");
  g->RemoveCols(1, 1);
  EXPECT_EQ(g->GetCellsDirect(1, 4), u"1,5");
  // Removing column 1 and unhiding column 3 puts every cell back in its original column, and the
  // count returns to 5.
  g->UnHideColumn(3);
  EXPECT_EQ(g->GetCellsDirect(3, 4), u"3,5");
  EXPECT_EQ(g->ColCount(), 5);
  g->ClearCols(3, 1);
  EXPECT_EQ(g->GetCellsDirect(3, 4), u"");
}

TEST_F(RowOperationsTest, TheFooterSumsItsColumnOverTheRowsAboveIt) {
  TProbeVynGrid* g = makeGrid(3, 6);
  const char16_t* amounts[] = {u"1", u"2", u"3", u"4"};
  // Rows 1 to 4 of column 1 hold 1 to 4, and the floating footer is the last row, row 5.
  for (Integer r = 1; r <= 4; ++r) g->SetCells(1, r, amounts[r - 1]);
  g->FloatingFooter()->SetVisible(true);
  const Integer last = g->RowCount() - 1;
  const struct {
    TColumnCalcType type;
    const char16_t* all;
    const char16_t* oneHidden;
  } cases[] = {{TColumnCalcType::acSUM, u"10.00", u"10.00"},
               {TColumnCalcType::acAVG, u"2.50", u"2.50"},
               {TColumnCalcType::acMIN, u"1.00", u"1.00"},
               {TColumnCalcType::acMAX, u"4.00", u"4.00"}};
  for (const auto& c : cases) {
    g->GetCellProperties(1, last)->SetCalcType(c.type);
    g->CalcFooter(1);
    // The footer text is formatted with two decimals: a SUM of 10, an AVG of 10/4 = 2.50, a MIN of
    // 1 and a MAX of 4.
    EXPECT_EQ(g->GetCellsDirect(1, last), c.all);
  }
  // With one row hidden the range is real rows: the footer does not count
  // itself.
  g->HideRow(2);
  for (const auto& c : cases) {
    g->GetCellProperties(1, g->RowCount() - 1)->SetCalcType(c.type);
    g->CalcFooter(1);
    EXPECT_EQ(g->GetCellsDirect(1, g->RowCount() - 1), c.oneHidden) << static_cast<int>(c.type);
  }
  g->FloatingFooter()->SetCalculateHiddenRows(false);
  g->GetCellProperties(1, g->RowCount() - 1)->SetCalcType(TColumnCalcType::acSUM);
  g->CalcFooter(1);
  // With CalculateHiddenRows off, the hidden 2 is left out, so the SUM is 10 - 2 = 8.00.
  EXPECT_EQ(g->GetCellsDirect(1, g->RowCount() - 1), u"8.00") << "the shown rows only";
}

TEST_F(RowOperationsTest, ControlsInCellsArePlacedHiddenOrLeftInTheFixedArea) {
  TProbeVynGrid* g = makeGrid(5, 40);
  show(form);
  auto* inView = new TEdit(form);
  auto* below = new TEdit(form);
  auto* fixed = new TEdit(form);
  for (auto* e : {inView, below, fixed}) {
    e->SetParent(g);
    e->SetBounds(0, 0, 5, 5);
  }
  g->ControlList()->AddControl(2, 2, inView);
  g->ControlList()->AddControl(2, 35, below);
  g->ControlList()->AddControl(0, 3, fixed);
  // The grid's control count is set by hand to the three controls added above.
  GridStateOf(*g).FNumCellControls = 3;
  g->CellControlsUpdate();
  const TRect R = g->CellRect(2, 2);
  EXPECT_TRUE(inView->Visible());
  EXPECT_EQ(inView->Left(), R.Left);
  // The control in a visible normal cell takes the cell's left edge and the cell width less one.
  // The control far below the view is hidden, and the one in fixed column 0 keeps its own width of
  // 5.
  EXPECT_EQ(inView->Width(), R.Width() - 1);
  EXPECT_FALSE(below->Visible());
  EXPECT_EQ(fixed->Width(), 5) << "left as it is";
  g->HideRow(2);
  EXPECT_FALSE(inView->Visible()) << "its row is hidden";
  g->UnHideRow(2);
  EXPECT_TRUE(inView->Visible());
  g->InsertRows(1, 1, true);
  // A row inserted at 1 moves the control from row 2 to row 3. Removing row 3 then removes that
  // control from the list, which leaves two, and hides it.
  EXPECT_EQ(g->ControlList()->GetItem(0)->Y, 3) << "controls move down with their rows";
  g->RemoveRowBlock(3, 1);
  EXPECT_EQ(GridStateOf(*g).FNumCellControls, 2) << "a removed row's control leaves the list";
  EXPECT_FALSE(inView->Visible());
}

TEST_F(RowOperationsTest, RowFlagsCheckTheirRangeAndListEachRowOnce) {
  TProbeVynGrid* g = makeGrid(4, 10);
  g->MouseActions()->SetDisjunctRowSelect(true);
  struct Handler : TObject {
    std::vector<std::string> Log;
    Integer Refuse = -1;
    void Select(TObject*, Integer ARow, bool State, bool& Allow) {
      Log.push_back("ask " + std::to_string(ARow) + (State ? "+" : "-"));
      if (ARow == Refuse) Allow = false;
    }
    void Selected(TObject*, Integer ARow) { Log.push_back("done " + std::to_string(ARow)); }
  } h;
  g->OnRowDisjunctSelect = TRowDisjunctSelectEvent(&h, &Handler::Select);
  g->OnRowDisjunctSelected = TRowDisjunctSelectedEvent(&h, &Handler::Selected);
  // Selecting row 5 twice asks and completes twice, yet the list holds row 5 only once. A refused
  // row logs only its "ask" entry and stays unselected.
  g->SetRowSelect(5, true);
  g->SetRowSelect(5, true);
  g->SetRowSelect(2, true);
  EXPECT_EQ(g->SelectedRows()->Count(), 2);
  EXPECT_EQ(g->SelectedRows()->Items(0), 5);
  h.Refuse = 7;
  g->SetRowSelect(7, true);
  EXPECT_FALSE(g->GetRowSelect(7));
  EXPECT_EQ(h.Log, (std::vector<std::string>{"ask 5+", "done 5", "ask 5+", "done 5", "ask 2+", "done 2", "ask 7+"}));
  EXPECT_EQ(g->RowSelectCount(), 2);
  // Indexes outside 0..RowCount-1 or 0..ColCount-1 throw EVynGridError, so row 10 of 10 and column
  // 4 of 4 are both rejected.
  EXPECT_THROW(g->GetRowSelect(10), EVynGridError);
  EXPECT_THROW(g->SetRowSelect(-1, true), EVynGridError);
  EXPECT_THROW(g->GetColSelect(4), EVynGridError);
  g->ClearRowSelect();
  EXPECT_EQ(g->RowSelectCount(), 0);
  EXPECT_EQ(g->SelectedRows()->Count(), 0);
  // Without the disjunct selection, the rectangle's rows count.
  g->MouseActions()->SetDisjunctRowSelect(false);
  g->SetSelection({1, 3, 2, 8});
  // Without disjunct selection, the rectangle with left 1, top 3, right 2 and bottom 8 counts rows
  // 3 to 8 (6 rows) and columns 1 and 2 (2 columns).
  EXPECT_EQ(g->RowSelectCount(), 6);
  EXPECT_TRUE(g->GetRowSelect(4));
  EXPECT_EQ(g->ColSelectCount(), 2);
}

TEST_F(RowOperationsTest, PersistentRowFlagsStayWithTheirRealRow) {
  TProbeVynGrid* g = makeGrid(4, 10);
  g->MouseActions()->SetDisjunctRowSelect(true);
  g->MouseActions()->SetRowSelectPersistent(true);
  g->HideRow(2);
  // SelectRows takes a shown row index. With row 2 hidden, shown row 5 is real row 6, and
  // IsSelected asks by shown index too. After the row is unhidden, real row 6 is shown at 6.
  g->SelectRows(5, 1);  // shown row 5 is real row 6
  EXPECT_TRUE(g->GetRowSelect(6));
  EXPECT_TRUE(g->IsSelected(1, 5));
  g->UnHideRow(2);
  EXPECT_TRUE(g->IsSelected(1, 6));
  g->UnSelectRows(6, 1);
  EXPECT_FALSE(g->IsSelected(1, 6));
  g->MouseActions()->SetDisjunctColSelect(true);
  g->SelectCols(2, 2);
  EXPECT_EQ(g->ColSelectCount(), 2);
  // Columns 2 and 3 are selected, and unselecting 2 leaves only 3.
  g->UnSelectCols(2, 1);
  EXPECT_TRUE(g->GetColSelect(3));
  g->ClearColSelect();
  EXPECT_EQ(g->ColSelectCount(), 0);
}

TEST_F(RowOperationsTest, TheDisjunctCellKeyKeepsFarRowsApart) {
  // With 16 bits for the column, row 65,536 column 0 and row 0 would meet.
  const struct { Integer col, row; } cells[] = {{0, 0}, {0, 65536}, {1, 65536}, {65536, 0}, {3, 100000}, {3, 100001}};
  // Two keys must be equal exactly when both column and row match. This covers rows past 65,536,
  // which a 16-bit column field would fold onto lower rows.
  for (const auto& a : cells)
    for (const auto& b : cells)
      EXPECT_EQ(TVynStringGrid::DisjunctCellKey(a.col, a.row) == TVynStringGrid::DisjunctCellKey(b.col, b.row),
                a.col == b.col && a.row == b.row);
  TProbeVynGrid* g = makeGrid(5, 10);
  g->SelectedCells()->Add(TVynStringGrid::DisjunctCellKey(3, 100000));
  g->SelectedCells()->Add(TVynStringGrid::DisjunctCellKey(3, 100000));
  EXPECT_EQ(g->SelectedCells()->Count(), 1);
  EXPECT_TRUE(g->IsDisjunctCellSelected(3, 100000));
  // The same key added twice is held once, and 100000 - 65536 = 34464 is a different cell.
  EXPECT_FALSE(g->IsDisjunctCellSelected(3, 100000 - 65536));
  g->SelectedCells()->Remove(TVynStringGrid::DisjunctCellKey(3, 100000));
  EXPECT_FALSE(g->IsDisjunctCellSelected(3, 100000));
}

TEST_F(RowOperationsTest, ModifiedRowsGrowOnDemand) {
  TProbeVynGrid* g = makeGrid(4, 10);
  EXPECT_FALSE(g->GetRowModified(8));
  g->SetRowModified(8, true);
  g->SetRowModified(3, true);
  g->SetRowModified(3, false);
  // SetRowModified works beyond any row set earlier. Clearing row 3 removes it from the count,
  // which leaves only row 8.
  EXPECT_EQ(g->ModifiedRowCount(), 1);
  EXPECT_TRUE(g->GetRowModified(8));
}

TEST_F(RowOperationsTest, FixedCellsIncludeFootersRightColumnsAndTheEvent) {
  TProbeVynGrid* g = makeGrid(6, 10);
  g->SetFixedFooters(2);
  g->SetFixedRightCols(1);
  struct Handler : TObject {
    void Fixed(TObject*, Integer ARow, Integer ACol, bool& IsFixed) { IsFixed = ACol == 2 && ARow == 2; }
  } h;
  g->OnIsFixedCell = TIsFixedCellEvent(&h, &Handler::Fixed);
  const struct {
    Integer col, row;
    bool fixed;
  } cases[] = {{1, 1, false}, {0, 3, true}, {3, 0, true}, {3, 8, true}, {3, 7, false}, {5, 3, true}, {2, 2, true}};
  // In 6 columns and 10 rows, column 0, row 0, the footer rows 8 and 9 and right column 5 are
  // fixed. OnIsFixedCell adds (2,2), and its handler receives the row before the column.
  for (const auto& c : cases) EXPECT_EQ(g->IsFixed(c.col, c.row), c.fixed) << c.col << "," << c.row;
  g->MergeCells(3, 7, 1, 2);
  // Once (3,7) is merged over two rows, footer cell (3,8) is covered and reports as not fixed.
  EXPECT_FALSE(g->IsFixed(3, 8)) << "a covered cell is fixed as its base cell is";
}

TEST_F(RowOperationsTest, NumbersAlignRightWithAutoNumAlign) {
  TProbeVynGrid* g = makeGrid(4, 10);
  g->SetAutoNumAlign(true);
  const struct {
    const char16_t* text;
    bool right;
  } cases[] = {{u" 12 ", true}, {u"-", true}, {u"3.5", true}, {u"1e5", true}, {u"12a", false}, {u"", false}};
  for (const auto& c : cases) {
    g->SetCells(1, 1, c.text);
    // The low byte of GetCellAlignment is the horizontal alignment and the high byte the vertical
    // one. Padded numbers, a lone "-" and exponent notation align right, while mixed text and the
    // empty string do not.
    EXPECT_EQ(static_cast<TAlignment>(g->GetCellAlignment(1, 1) & 0xFF) == TAlignment::taRightJustify, c.right)
        << Text(c.text);
  }
  g->SetCellHAlignment(1, 1, TAlignment::taCenter);
  // The cell is empty after the loop, so AutoNumAlign makes it left-justified even though it has
  // its own centre alignment.
  EXPECT_EQ(static_cast<TAlignment>(g->GetCellAlignment(1, 1) & 0xFF), TAlignment::taLeftJustify)
      << "the cell's own alignment is ignored with AutoNumAlign";
  g->SetAutoNumAlign(false);
  g->SetVAlignment(vtaBottom);
  // With AutoNumAlign off, the cell's centre alignment takes effect in the low byte, and the
  // grid's bottom alignment sits in the high byte.
  EXPECT_EQ(g->GetCellAlignment(1, 1),
            static_cast<Word>(static_cast<unsigned>(vtaBottom) << 8 | static_cast<unsigned>(TAlignment::taCenter)));
}

TEST_F(RowOperationsTest, CellTextsMeasurePlainMultiLineMarkupAndRotated) {
  TProbeVynGrid* g = makeGrid(4, 10);
  TCanvas* canvas = g->Canvas();
  g->SetCells(1, 1, u"Hello");
  const TSize plain = g->GetCellTextSize(1, 1, false, false);
  canvas->Font()->Assign(g->Font());
  EXPECT_EQ(plain.cx, canvas->TextWidth(u"Hello"));
  // The height is measured on "gh", so a line's height covers both ascender and descender.
  EXPECT_EQ(plain.cy, canvas->TextHeight(u"gh"));
  g->SetMultilineCells(true);
  g->SetCells(1, 2, u"Hi\r\nlonger line");
  const TSize lines = g->GetCellTextSize(1, 2, false, false);
  EXPECT_EQ(lines.cx, canvas->TextWidth(u"longer line"));
  // Multiline text takes the width of its widest line and the height of one "gh" line per line.
  EXPECT_EQ(lines.cy, 2 * canvas->TextHeight(u"gh"));
  g->SetCells(1, 3, u"<b>Hello</b>");
  const TSize markup = g->GetCellTextSize(1, 3, false, false);
  EXPECT_GT(markup.cx, 2);
  EXPECT_LT(markup.cy, 3 * canvas->TextHeight(u"gh")) << "one line";
  g->AddRotated(1, 4, 90, u"Hello");
  const TSize rotated = g->GetCellTextSize(1, 4, false, false);
  EXPECT_EQ(rotated.cx, plain.cy + 12);
  // Text rotated by 90 degrees swaps the plain width and height and adds 12 to each.
  EXPECT_EQ(rotated.cy, plain.cx + 12);
}

TEST_F(RowOperationsTest, AutomaticInsertAndDeleteKeepTheLastNormalRow) {
  TProbeVynGrid* g = makeGrid(4, 2);
  g->SetCells(1, 1, u"only");
  struct Handler : TObject {
    std::vector<std::string> Log;
    void Inserted(TObject*, Integer ARow) { Log.push_back("insert " + std::to_string(ARow)); }
    void Deleted(TObject*, Integer ARow) { Log.push_back("delete " + std::to_string(ARow)); }
  } h;
  g->OnAutoInsertRow = TAutoInsertRowEvent(&h, &Handler::Inserted);
  g->OnAutoDeleteRow = TAutoDeleteRowEvent(&h, &Handler::Deleted);
  g->AutoDeleteRow(1);
  // Row 1 is the only normal row of the two, so deleting it only clears its cells, though the
  // delete event still fires.
  EXPECT_EQ(g->RowCount(), 2) << "the last normal row is only cleared";
  EXPECT_EQ(g->GetCellsDirect(1, 1), u"");
  g->AutoInsertRow(1);
  EXPECT_EQ(g->RowCount(), 3);
  g->AutoDeleteRow(1);
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_EQ(h.Log, (std::vector<std::string>{"delete 1", "insert 1", "delete 1"}));
  bool asked = false;
  struct Can : TObject {
    bool* Asked = nullptr;
    void Add(TObject*, bool& CanAdd) {
      *Asked = true;
      CanAdd = false;
    }
  } c;
  c.Asked = &asked;
  g->OnCanAddRow = TCanAddRowEvent(&c, &Can::Add);
  bool allow = true;
  // CanAddRow passes its flag through OnCanAddRow, so the handler's refusal comes back to the
  // caller.
  g->CanAddRow(allow);
  EXPECT_TRUE(asked);
  EXPECT_FALSE(allow);
}

TEST_F(RowOperationsTest, AnEmptyCheckBoxCellSavesItsCheckText) {
  TProbeVynGrid* g = makeGrid(4, 5);
  g->AddCheckBox(1, 1, true, false);
  g->AddCheckBox(1, 2, false, false);
  String v;
  g->SaveCell(1, 1, v);
  // A check box cell with no text saves "Y" or "N" from its state, and a cell with text saves the
  // text.
  EXPECT_EQ(v, u"Y");
  g->SaveCell(1, 2, v);
  EXPECT_EQ(v, u"N");
  g->SetCells(1, 2, u"caption");
  g->SaveCell(1, 2, v);
  EXPECT_EQ(v, u"caption");
}

}  // namespace
