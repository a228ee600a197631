// Clearing, adding, and removing or hiding rows and columns by selection,
// check box or duplicate text, with every list of the grid kept in step.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CoreFixture.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/StdCtrls.h"

namespace {

class SelectionRowOpsTest : public CoreFixture {
 protected:
  // The rows shown, by the row number their column-0 text was filled with
  // ("0,7" gives 7), the empty ones as "_".
  static std::string Rows(TProbeVynGrid* g) {
    // Each cell is expected to read "0,<row>" in column 0, so the first two characters are dropped
    // and the row number is left.
    std::string out;
    for (Integer r = 0; r < g->RowCount(); ++r) {
      const String t = g->GetCellsDirect(0, r);
      if (!out.empty()) out += ' ';
      // An empty cell, such as a newly added row, shows as "_".
      out += t.empty() ? std::string("_") : Text(t.substr(2));
    }
    return out;
  }

  // Five columns by twelve rows with one fixed row, column 3 hidden, real
  // row 9 hidden, row 6 modified, a record on row 5, a control on row 7
  // and a visible floating footer (its row the last, "0,11").
  TProbeVynGrid* rich() {
    // A 5 x 12 filled grid whose fixed row 0 and fixed column 0 stay in place through every
    // removal below.
    TProbeVynGrid* g = makeFilled(5, 12);
    g->ShowModified()->SetEnabled(true);
    g->SetRowModified(6, true);
    g->AddComment(1, 5, u"kept");
    control = new TEdit(form);
    g->ControlList()->AddControl(2, 7, control);
    // The control count is set directly in the state alongside the list entry, so the grid knows a
    // cell control exists.
    GridStateOf(*g).FNumCellControls = 1;
    g->HideColumn(3);
    g->HideRow(9);
    // The floating footer makes the last row, "0,11", a footer that removals must keep last.
    g->FloatingFooter()->SetVisible(true);
    return g;
  }
  TEdit* control = nullptr;
};

TEST_F(SelectionRowOpsTest, RemovingSelectedRowsKeepsEveryListInStep) {
  for (const bool disjunct : {true, false}) {
    SCOPED_TRACE(disjunct ? "disjunct rows" : "rectangle");
    TProbeVynGrid* g = rich();
    if (disjunct) {
      g->MouseActions()->SetDisjunctRowSelect(true);
      // Rows 2 and 4 are selected. Deselecting row 3 removes nothing and keeps it between them.
      g->SetRowSelect(2, true);
      g->SetRowSelect(4, true);
      g->SetRowSelect(3, false);
    } else {
      // The rectangle {1, 2, 2, 4} covers rows 2 to 4, so three rows go in this branch against two
      // in the other.
      g->SetSelection({1, 2, 2, 4});
    }
    g->RemoveSelectedRows();
    EXPECT_EQ(Rows(g), disjunct ? "0 1 3 5 6 7 8 10 11" : "0 1 5 6 7 8 10 11");
    // Every row below the removed ones moves up by this count, which each expectation below
    // subtracts.
    const Integer gone = disjunct ? 2 : 3;
    // Hidden column 3 still has its cells in storage, and those moved with the row.
    EXPECT_EQ(g->GetCellsDirect(3, 5 - gone), u"3,5") << "the hidden column went with its row";
    EXPECT_EQ(g->GetCellType(1, 5 - gone), TCellType::ctComment);
    EXPECT_TRUE(g->GetRowModified(6 - gone));
    EXPECT_EQ(g->ModifiedRowCount(), 1);
    EXPECT_EQ(g->ControlList()->GetItem(0)->Y, 7 - gone);
    EXPECT_TRUE(g->IsHiddenRow(9 - gone)) << "the hidden row's record was renumbered";
    EXPECT_EQ(g->GetCellsDirect(0, g->RowCount() - 1), u"0,11") << "the footer row stays last";
    EXPECT_EQ(g->UpdateCount(), 0) << "the lock is released";
    if (disjunct) {
      EXPECT_EQ(g->GetRowSelectCount(), 0);
      EXPECT_EQ(g->SelectedRows()->Count(), 0);
    }
    // Unhiding the renumbered row puts "0,9" back between the rows around it.
    g->UnHideRow(9 - gone);
    EXPECT_EQ(g->GetCellsDirect(0, 9 - gone), u"0,9") << "unhidden at its place";
  }
}

TEST_F(SelectionRowOpsTest, RemovingUnselectedRowsNeverLosesTheSelectedOnes) {
  // The rectangle stays where it is while rows move up under it: the
  // rows to go are decided first.
  for (const bool disjunct : {true, false}) {
    SCOPED_TRACE(disjunct ? "disjunct rows" : "rectangle");
    TProbeVynGrid* g = makeFilled(3, 10);
    if (disjunct) {
      g->MouseActions()->SetDisjunctRowSelect(true);
      g->SetRowSelect(5, true);
      g->SetRowSelect(6, true);
    } else {
      // Rows 5 and 6 in the rectangle, the same rows as in the disjunct branch, so both kinds must
      // leave the same result.
      g->SetSelection({1, 5, 2, 6});
    }
    g->RemoveUnSelectedRows();
    // Only the fixed row 0 and the two selected rows remain.
    EXPECT_EQ(Rows(g), "0 5 6");
  }
}

TEST_F(SelectionRowOpsTest, HidingBySelectionCanBeUndoneByUnhiding) {
  TProbeVynGrid* g = makeFilled(3, 8);
  g->MouseActions()->SetDisjunctRowSelect(true);
  g->SetRowSelect(2, true);
  g->SetRowSelect(5, true);
  g->HideSelectedRows();
  // Rows 2 and 5 are hidden, not removed, so unhiding them all restores the full list.
  EXPECT_EQ(Rows(g), "0 1 3 4 6 7");
  EXPECT_EQ(g->NumHiddenRows(), 2);
  g->UnHideRowsAll();
  EXPECT_EQ(Rows(g), "0 1 2 3 4 5 6 7");

  TProbeVynGrid* h = makeFilled(3, 8);
  h->SetSelection({1, 3, 2, 4});
  // The rectangle covers rows 3 and 4. Every other scrolling row is hidden, but the fixed row 0
  // stays shown.
  h->HideUnSelectedRows();
  EXPECT_EQ(Rows(h), "0 3 4") << "the fixed row stays";
  h->UnHideRowsAll();
  EXPECT_EQ(Rows(h), "0 1 2 3 4 5 6 7");
}

TEST_F(SelectionRowOpsTest, CheckedRowsGoFootersIncluded) {
  TProbeVynGrid* g = makeFilled(3, 7);
  // One fixed footer makes row 6, the last of seven, a footer. Its checked box is then removed
  // with the other checked rows.
  g->SetFixedFooters(1);
  g->AddCheckBoxColumn(1);
  for (const Integer r : {2, 4, 6}) g->SetCheckBoxState(1, r, true);
  TProbeVynGrid* h = makeFilled(3, 7);
  h->AddCheckBoxColumn(1);
  for (const Integer r : {2, 4, 6}) h->SetCheckBoxState(1, r, true);
  // With true the checked rows 2, 4 and 6 go.
  g->RemoveCheckedRows(1, true);
  EXPECT_EQ(Rows(g), "0 1 3 5");
  // With false the unchecked rows 1, 3 and 5 go, and the fixed row stays either way.
  h->RemoveCheckedRows(1, false);
  EXPECT_EQ(Rows(h), "0 2 4 6");
  // The update lock taken for the removal is released again.
  EXPECT_EQ(g->UpdateCount(), 0);
}

TEST_F(SelectionRowOpsTest, DuplicatesGoByCaseOnlyWhenAsked) {
  // Row 0 is the fixed row. "abc" appears three times in different cases and "x" twice.
  const char16_t* texts[] = {u"h", u"abc", u"ABC", u"x", u"abc", u"Abc", u"x"};
  const struct {
    bool doCase;
    const char* rows;
  } cases[] = {{true, "0 1 2 3 5"}, {false, "0 1 3"}};
  for (const auto& c : cases) {
    TProbeVynGrid* g = makeFilled(2, 7);
    for (Integer r = 0; r < 7; ++r) g->SetCells(1, r, texts[r]);
    // The first occurrence of each text stays, and every later copy in column 1 is removed with
    // its row.
    g->RemoveDuplicates(1, c.doCase);
    EXPECT_EQ(Rows(g), c.rows) << c.doCase;
  }
}

TEST_F(SelectionRowOpsTest, ClearingTheNormalCellsLeavesTheFixedOnes) {
  for (const Integer fixedCols : {0, 1}) {
    SCOPED_TRACE(fixedCols);
    TProbeVynGrid* g = makeFilled(4, 6);
    g->SetFixedCols(fixedCols);
    // One fixed footer makes row 5 a fixed row at the bottom, which clearing must leave.
    g->SetFixedFooters(1);
    // A node on row 2 is placed in column 0 to show whether clearing that column also removes
    // nodes.
    g->AddNode(1, 2);
    g->ClearNormalCells();
    EXPECT_EQ(g->GetCellsDirect(1, 0), u"1,0") << "fixed row";
    EXPECT_EQ(g->GetCellsDirect(1, 5), u"1,5") << "fixed footer";
    EXPECT_EQ(g->GetCellsDirect(2, 3), u"");
    EXPECT_EQ(g->GetCellsDirect(0, 3), fixedCols ? u"0,3" : u"");
    // Nodes are removed only when column 0 is a normal column and is cleared with the rest.
    EXPECT_EQ(g->IsNode(1), fixedCols == 1) << "nodes go only with column 0";
  }
  TProbeVynGrid* g = makeFilled(4, 6);
  g->HideColumn(2);
  // Rows 2 and 3 are cleared in the normal columns, hidden column 2 included. Row 4 and the fixed
  // column keep their text.
  g->ClearNormalRows(2, 2);
  EXPECT_EQ(g->GetCellsDirect(2, 3), u"") << "hidden cells too";
  EXPECT_EQ(g->GetCellsDirect(0, 3), u"0,3");
  EXPECT_EQ(g->GetCellsDirect(1, 4), u"1,4");
  // Column 1 is cleared below the fixed row, down to row 5, which is a normal row in this grid.
  g->ClearNormalCols(1, 1);
  EXPECT_EQ(g->GetCellsDirect(1, 0), u"1,0");
  EXPECT_EQ(g->GetCellsDirect(1, 5), u"");
  // A pending incremental search text is set so the test can show that Clear() empties it too.
  GridStateOf(*g).SearchInc = u"ab";
  // Clear() empties every cell, fixed and hidden ones included, and resets the search text.
  g->Clear();
  EXPECT_EQ(g->GetCellsDirect(0, 0), u"");
  EXPECT_EQ(g->GetCellsDirect(2, 1), u"") << "hidden column";
  EXPECT_TRUE(GridStateOf(*g).SearchInc.empty());
}

TEST_F(SelectionRowOpsTest, ClearingTheSelectionFollowsItsKind) {
  TProbeVynGrid* g = makeFilled(4, 6);
  g->MouseActions()->SetDisjunctRowSelect(true);
  // A disjunct row selection clears the whole of row 3, including its column 0.
  g->SetRowSelect(3, true);
  g->ClearSelection();
  EXPECT_EQ(g->GetCellsDirect(0, 3), u"");
  EXPECT_EQ(g->GetCellsDirect(0, 2), u"0,2");

  TProbeVynGrid* h = makeFilled(4, 6);
  h->MouseActions()->SetDisjunctColSelect(true);
  // A disjunct column selection clears column 2 and leaves column 1.
  h->SetColSelect(2, true);
  h->ClearSelection();
  EXPECT_EQ(h->GetCellsDirect(2, 4), u"");
  EXPECT_EQ(h->GetCellsDirect(1, 4), u"1,4");

  TProbeVynGrid* k = makeFilled(4, 6);
  // A rectangle clears only columns 1 to 2 of rows 2 to 3, so column 3 keeps its text.
  k->SetSelection({1, 2, 2, 3});
  k->ClearSelection();
  EXPECT_EQ(k->GetCellsDirect(2, 3), u"");
  EXPECT_EQ(k->GetCellsDirect(3, 3), u"3,3");
}

TEST_F(SelectionRowOpsTest, AddedRowsComeBeforeAVisibleFooter) {
  TProbeVynGrid* g = makeFilled(3, 5);
  // Text written past the last row must not reappear when that row is added.
  g->SetCellsDirect(1, 5, u"stale");
  g->AddRow();
  EXPECT_EQ(Rows(g), "0 1 2 3 4 _");
  EXPECT_EQ(g->GetCellsDirect(1, 5), u"") << "stale storage is not shown";
  // Making the footer visible turns the last row into a footer, so the added row goes in before
  // it.
  g->FloatingFooter()->SetVisible(true);
  g->AddRow();
  EXPECT_EQ(Rows(g), "0 1 2 3 4 _ _");
  g->SetCells(1, 6, u"sum");
  // The footer's "sum" moves down one row to stay last, and the fixed footer count stays at 1.
  g->AddRow();
  EXPECT_EQ(g->GetCellsDirect(1, 7), u"sum") << "the footer row stays last";
  EXPECT_EQ(g->FixedFooters(), 1);
  g->AddColumn();
  EXPECT_EQ(g->ColCount(), 4);
  EXPECT_EQ(g->GetCellsDirect(3, 1), u"");
}

TEST_F(SelectionRowOpsTest, ColumnsGoBySelection) {
  const struct {
    bool disjunct, selected;
    const char16_t* row0;
  } cases[] = {{true, true, u"0,0|2,0|4,0"},
               {true, false, u"0,0|1,0|3,0"},
               {false, true, u"0,0|4,0"},
               {false, false, u"0,0|1,0|2,0|3,0"}};
  for (const auto& c : cases) {
    TProbeVynGrid* g = makeFilled(5, 4);
    if (c.disjunct) {
      g->MouseActions()->SetDisjunctColSelect(true);
      g->SetColSelect(1, true);
      g->SetColSelect(3, true);
    } else {
      g->SetSelection({1, 1, 3, 2});
    }
    if (c.selected) g->RemoveSelectedCols();
    else g->RemoveUnSelectedCols();
    String row0;
    // Row 0 of each remaining column is joined with "|", so the expected strings list the columns
    // that are left, in order.
    for (Integer k = 0; k < g->ColCount(); ++k) row0 += (k ? u"|" : u"") + g->GetCellsDirect(k, 0);
    EXPECT_EQ(row0, c.row0) << c.disjunct << c.selected;
  }
}

TEST_F(SelectionRowOpsTest, BadIndicesChangeNothing) {
  // Each call has a negative or out-of-range start, a zero or negative count, or a column beyond
  // the three.
  const std::function<void(TProbeVynGrid*)> calls[] = {
      [](TProbeVynGrid* g) { g->ClearNormalRows(-3, 2); },     [](TProbeVynGrid* g) { g->ClearNormalRows(2, 0); },
      [](TProbeVynGrid* g) { g->ClearNormalCols(-4, 1); },     [](TProbeVynGrid* g) { g->ClearNormalCols(1, -1); },
      [](TProbeVynGrid* g) { g->RemoveDuplicates(-1, true); }, [](TProbeVynGrid* g) { g->RemoveDuplicates(9, false); },
      [](TProbeVynGrid* g) { g->RemoveCheckedRows(-1, true); }};
  for (const auto& call : calls) {
    TProbeVynGrid* g = makeFilled(3, 5);
    call(g);
    EXPECT_EQ(Rows(g), "0 1 2 3 4");
    for (Integer c = 0; c < 3; ++c) EXPECT_EQ(g->GetCellsDirect(c, 2), IntToStr(c) + u",2");
    // Besides the text staying the same, no update lock may be left held after refusing.
    EXPECT_EQ(g->UpdateCount(), 0);
  }
}

}  // namespace
