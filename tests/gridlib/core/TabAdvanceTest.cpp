// Tab and Shift+Tab: tab stops, the ends of rows and of the grid, appended
// rows, the Tab handed to the parent, and the row append of Down.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "CoreFixture.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Windows.h"

namespace {

// Builds unshown grids for direct AdvanceOnTab calls and marks chosen cells as fixed through
// OnIsFixedCell.
class TabAdvanceTest : public CoreFixture {
 protected:
  // Five columns by six rows, one fixed row and column; no click after the
  // move unless a case asks for it.
  TProbeVynGrid* grid() {
    TProbeVynGrid* g = makeGrid(5, 6);
    // Later cases show that with this on the new cell gets a mouse press and its editor opens; off
    // keeps these cases to the selection.
    g->Navigation()->SetAdvanceAutoEdit(false);
    return g;
  }
  // A one-cell selection makes (c, r) the current cell; at() reports it as "col,row".
  static void place(TProbeVynGrid* g, Integer c, Integer r) { g->SetSelection({c, r, c, r}); }
  static std::string at(TProbeVynGrid* g) { return std::to_string(g->Col()) + "," + std::to_string(g->Row()); }
  // Cells (displayed column, row) that count as fixed.
  std::set<std::pair<Integer, Integer>> fixedCells;
  // Kept in the fixture so a handler made inside a setup lambda outlives that lambda.
  std::unique_ptr<THandler<TCanAddRowEvent>> canAdd;
  std::unique_ptr<THandler<TIsFixedCellEvent>> fixedBy(TProbeVynGrid* g) {
    return Handle(g->OnIsFixedCell, [this](TObject*, Integer ARow, Integer ACol, bool& IsFixed) {
      // The event passes the row before the column, so the pair is built as (column, row) to match
      // fixedCells. IsFixed is only ever set true, never cleared.
      if (fixedCells.contains({ACol, ARow})) IsFixed = true;
    });
  }
};

struct TabCase {
  const char* name;
  std::function<void(TProbeVynGrid*)> setup;
  TPoint start;
  bool backward;
  const char* end;
  // The row count expected afterwards; only the append case changes it, to 7.
  Integer rows = 6;
};

TEST_F(TabAdvanceTest, TabMovesToTheNextOrPreviousTabStop) {
  const auto topBottom = [](TProbeVynGrid* g) {
    g->Navigation()->SetTabAdvanceDirection(TAdvanceDirection::adTopBottom);
  };
  const auto editing = [](TProbeVynGrid* g) { g->SetOptions(g->Options() + goEditing); };
  // With one fixed row and column, the stops are columns 1–4 of rows 1–5. Forward from 4,3 goes to
  // 1,4, and from 4,5 wraps to 1,1 or appends row 6. A merge of columns 1–3 in row 2 sends 1,2 to
  // 4,2. One fixed right column drops column 4, so 3,2 goes to 1,3. Top-bottom walks down a
  // column, so 2,5 goes to 3,1.
  const TabCase cases[] = {
      {"within a row", nullptr, {2, 3}, false, "3,3"},
      {"within a row while editing", editing, {2, 3}, false, "3,3"},
      {"to the next row", nullptr, {4, 3}, false, "1,4"},
      {"last cell goes to the first row", nullptr, {4, 5}, false, "1,1"},
      {"last cell appends a row",
       [](TProbeVynGrid* g) { g->Navigation()->SetAdvanceInsert(true); },
       {4, 5},
       false,
       "1,6",
       7},
      {"appending refused goes to the first row",
       [this](TProbeVynGrid* g) {
         g->Navigation()->SetAdvanceInsert(true);
         canAdd = Handle(g->OnCanAddRow, [](TObject*, bool& CanAdd) { CanAdd = false; });
       },
       {4, 5},
       false,
       "1,1"},
      {"TabToNextAtEnd goes to the first row instead of appending",
       [](TProbeVynGrid* g) {
         g->Navigation()->SetAdvanceInsert(true);
         g->Navigation()->SetTabToNextAtEnd(true);
       },
       {4, 5},
       false,
       "1,1"},
      {"fixed footers are never reached", [](TProbeVynGrid* g) { g->SetFixedFooters(1); }, {4, 4}, false, "1,1"},
      {"a merged area is stepped over", [](TProbeVynGrid* g) { g->MergeCells(1, 2, 3, 1); }, {1, 2}, false, "4,2"},
      {"fixed right columns are no stops", [](TProbeVynGrid* g) { g->SetFixedRightCols(1); }, {3, 2}, false, "1,3"},
      {"top-bottom within a column", topBottom, {2, 3}, false, "2,4"},
      {"top-bottom from the last row", topBottom, {2, 5}, false, "3,1"},
      {"top-bottom from the last cell", topBottom, {4, 5}, false, "1,1"},
      {"backward within a row", nullptr, {3, 2}, true, "2,2"},
      {"backward to the row above", nullptr, {1, 3}, true, "4,2"},
      {"backward from the first cell", nullptr, {1, 1}, true, "4,5"},
      {"backward top-bottom", topBottom, {2, 3}, true, "2,2"},
      {"backward top-bottom from the top", topBottom, {2, 1}, true, "1,5"},
  };
  for (const TabCase& c : cases) {
    SCOPED_TRACE(c.name);
    TProbeVynGrid* g = grid();
    if (c.setup) c.setup(g);
    place(g, c.start.X, c.start.Y);
    g->AdvanceOnTab(c.backward);
    EXPECT_EQ(at(g), c.end);
    EXPECT_EQ(g->RowCount(), c.rows);
    // After each advance the last-tab position is back at -1.
    EXPECT_EQ(GridStateOf(*g).FLastTabCol, -1);
    EXPECT_EQ(GridStateOf(*g).FLastTabRow, -1);
  }
}

TEST_F(TabAdvanceTest, TheEndOfARowFiresTheChangingEventsOnOneAllow) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused by the row event" : "allowed");
    TProbeVynGrid* g = grid();
    // Columns 3 and 4 of row 2 are no tab stops; row 3 starts at column 2.
    fixedCells = {{3, 2}, {4, 2}, {1, 3}};
    auto fx = fixedBy(g);
    std::vector<std::string> log;
    auto row = Handle(g->OnRowChanging, [&](TObject*, Integer OldRow, Integer NewRow, bool& Allow) {
      log.push_back("row " + std::to_string(OldRow) + ">" + std::to_string(NewRow));
      if (refused) Allow = false;
    });
    auto cell = Handle(
        g->OnCellChanging, [&](TObject*, Integer OldRow, Integer OldCol, Integer NewRow, Integer NewCol, bool& Allow) {
          log.push_back("cell " + std::to_string(OldCol) + "," + std::to_string(OldRow) + ">" + std::to_string(NewCol) +
                        "," + std::to_string(NewRow) + (Allow ? "" : " refused"));
        });
    auto col = Handle(g->OnColChanging, [&](TObject*, Integer OldCol, Integer NewCol, bool& Allow) {
      log.push_back("col " + std::to_string(OldCol) + ">" + std::to_string(NewCol) + (Allow ? "" : " refused"));
    });
    place(g, 2, 2);
    g->AdvanceOnTab(false);
    EXPECT_EQ(at(g), refused ? "2,2" : "2,3");
    // The row event runs first. Once it refuses, the cell and column events still fire but see
    // Allow already false. The column event reports 2>2, since the column does not change.
    const std::vector<std::string> expected =
        refused ? std::vector<std::string>{"row 2>3", "cell 2,2>2,3 refused", "col 2>2 refused"}
                : std::vector<std::string>{"row 2>3", "cell 2,2>2,3", "col 2>2"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(GridStateOf(*g).FForceSel);
  }
}

TEST_F(TabAdvanceTest, AKeyHandlerThatChangesTheKeyCancelsTheAdvance) {
  TProbeVynGrid* g = grid();
  std::vector<bool> shifted;
  auto kd = Handle(g->OnKeyDown, [&](TObject*, Word& Key, TShiftState Shift) {
    shifted.push_back(Shift.Contains(ssShift));
    // Clearing the key cancels the move; the handler also sees Shift for a backward advance.
    Key = 0;
  });
  place(g, 2, 2);
  g->AdvanceOnTab(true);
  EXPECT_EQ(at(g), "2,2");
  EXPECT_EQ(shifted, std::vector<bool>{true});
}

TEST_F(TabAdvanceTest, AtTheEndTheTabGoesOnToTheParentOnce) {
  struct Case {
    const char* name;
    TAdvanceDirection direction;
    bool toNext;
    Integer posted;
  };
  const Case cases[] = {
      {"left-right with TabToNextAtEnd", TAdvanceDirection::adLeftRight, true, 1},
      {"top-bottom with TabToNextAtEnd", TAdvanceDirection::adTopBottom, true, 1},
      {"without it", TAdvanceDirection::adLeftRight, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProbeVynGrid* g = grid();
    g->Navigation()->SetTabAdvanceDirection(c.direction);
    g->Navigation()->SetTabToNextAtEnd(c.toNext);
    place(g, 4, 5);
    g->AdvanceOnTab(false);
    // Taken from the queue before the loop would hand it to the dialog
    // handling of the form.
    Integer tabs = 0;
    MSG m;
    // Only a Tab key-down with no key data counts; TabToNextAtEnd must post exactly one.
    while (PeekMessageW(&m, form->Handle(), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
      if (m.wParam == VK_TAB && m.lParam == 0) ++tabs;
    EXPECT_EQ(tabs, c.posted);
    // The selection wraps to the first stop whether or not the Tab is passed on.
    EXPECT_EQ(at(g), "1,1");
  }
}

TEST_F(TabAdvanceTest, TheAppendedRowGoesBeforeTheFooter) {
  for (const bool floating : {true, false}) {
    SCOPED_TRACE(floating ? "floating footer" : "fixed footer");
    TProbeVynGrid* g = grid();
    if (floating) g->FloatingFooter()->SetVisible(true);
    else g->SetFixedFooters(1);
    g->Navigation()->SetAdvanceInsert(true);
    g->SetCells(1, 5, u"footer");
    std::vector<Integer> added;
    auto rep = Handle(g->OnAutoAddRow, [&](TObject*, Integer ARow) { added.push_back(ARow); });
    // 4,4 is the last normal cell, since row 5 holds the footer.
    place(g, 4, 4);
    g->AdvanceOnTab(false);
    EXPECT_EQ(g->RowCount(), 7);
    EXPECT_EQ(at(g), "1,5");
    // The new empty row is inserted at 5 and the footer's text moves down to row 6, which
    // OnAutoAddRow reports as 5.
    EXPECT_EQ(Text(g->GetCellsDirect(1, 6)), "footer");
    EXPECT_EQ(Text(g->GetCellsDirect(1, 5)), "");
    EXPECT_EQ(added, std::vector<Integer>{5});
  }
}

TEST_F(TabAdvanceTest, BackwardFromARowWithoutTabStopsKeepsTheColumn) {
  // No fixed column: a scan for a stop ends left of column 0.
  TProbeVynGrid* g = grid();
  g->SetFixedCols(0);
  // Every cell of row 3 is fixed, so the expected result is the same column one row up, 0,2.
  fixedCells = {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}};
  auto fx = fixedBy(g);
  place(g, 0, 3);
  EXPECT_NO_THROW(g->AdvanceOnTab(true));
  EXPECT_EQ(at(g), "0,2");
}

// Two hundred rows make a scan over every row long, yet it must end.
TEST_F(TabAdvanceTest, WithoutAnyEditableCellTabEndsAfterVisitingTheRows) {
  TProbeVynGrid* g = makeGrid(5, 200);
  g->Navigation()->SetAdvanceAutoEdit(false);
  g->SetOptions(g->Options() + goEditing);
  // While editing only editable cells are stops, so with every cell refused there is no stop at
  // all.
  auto ro = Handle(g->OnCanEditCell, [](TObject*, Integer, Integer, bool& CanEdit) { CanEdit = false; });
  ASSERT_FALSE(g->IsEditable(2, 2));
  for (const bool backward : {true, false}) {
    SCOPED_TRACE(backward ? "backward" : "forward");
    place(g, 1, 5);
    g->AdvanceOnTab(backward);
    // The advance ends with the recursion depth back at 0 and the last-tab column reset.
    EXPECT_EQ(GridStateOf(*g).FTabDepth, 0);
    EXPECT_EQ(GridStateOf(*g).FLastTabCol, -1);
  }
}

TEST_F(TabAdvanceTest, NavigationQueries) {
  TProbeVynGrid* g = grid();
  EXPECT_EQ(g->GetFirstCol(), 1);
  g->SetFixedCols(0);
  EXPECT_EQ(g->GetFirstCol(), 0);
  g->AddNode(2, 2);
  // Adding a node at (2, 2) moves the first column back to 1 with no fixed column.
  EXPECT_EQ(g->GetFirstCol(), 1);

  TProbeVynGrid* h = makeGrid(6, 6);
  h->SetFixedRightCols(2);
  EXPECT_EQ(h->VisibleFixedRightCols(), 2);
  h->HideColumn(5);
  // Hiding column 5 leaves one visible fixed right column of the two.
  EXPECT_EQ(h->VisibleFixedRightCols(), 1);

  for (const bool floating : {false, true}) {
    SCOPED_TRACE(floating ? "floating footer" : "no footer");
    TProbeVynGrid* f = grid();
    f->FloatingFooter()->SetVisible(floating);
    // The footer's row is the last one: the row before it is the last
    // normal row.
    place(f, 1, 4);
    // With a floating footer row 5 is the footer, so row 4 is the last normal row; without one,
    // row 5 is.
    EXPECT_EQ(f->IsLastNormalRow(), floating);
    place(f, 1, 5);
    EXPECT_EQ(f->IsLastNormalRow(), !floating);
    f->GotoFirstRow();
    EXPECT_EQ(f->Row(), 1);
  }
}

TEST_F(TabAdvanceTest, AutoAppendRowAddsOneEmptyRowAndKeepsFooters) {
  struct Case {
    const char* name;
    bool floating;
    Integer fixedFooters;
    bool refused;
    Integer rows, row, reported;
  };
  // The fields after refused are the expected row count, current row and the row OnAutoAddRow
  // reports, -1 when it is not called.
  const Case cases[] = {
      {"no footers: the row stays", false, 0, false, 7, 3, 3},
      {"floating footer", true, 0, false, 7, 4, 4},
      {"fixed footer", false, 1, false, 7, 4, 4},
      {"refused", true, 0, true, 6, 3, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProbeVynGrid* g = grid();
    // Column 1 is filled with r0…r5 and a comment sits on row 5, so the checks can see where row
    // 5's content ends up.
    for (Integer r = 0; r < 6; ++r) g->SetCells(1, r, u"r" + IntToStr(r));
    g->AddComment(2, 5, u"footer note");
    g->FloatingFooter()->SetVisible(c.floating);
    if (!c.floating) g->SetFixedFooters(c.fixedFooters);
    Integer reported = -1;
    auto can = Handle(g->OnCanAddRow, [&](TObject*, bool& CanAdd) { CanAdd = !c.refused; });
    auto rep = Handle(g->OnAutoAddRow, [&](TObject*, Integer ARow) { reported = ARow; });
    place(g, 1, 3);
    g->AutoAppendRow();
    EXPECT_EQ(g->RowCount(), c.rows);
    EXPECT_EQ(g->Row(), c.row);
    EXPECT_EQ(reported, c.reported);
    // A refused append adds nothing, so the placement checks do not apply.
    if (c.refused) continue;
    String note;
    if (c.floating || c.fixedFooters > 0) {
      // The footer row stays last with its text and its one record.
      EXPECT_EQ(Text(g->GetCellsDirect(1, 6)), "r5");
      EXPECT_TRUE(g->IsComment(2, 6, note));
      EXPECT_EQ(Text(g->GetCellsDirect(1, 5)), "");
      EXPECT_FALSE(g->IsComment(2, 5, note));
    } else {
      EXPECT_EQ(Text(g->GetCellsDirect(1, 6)), "");
      EXPECT_FALSE(g->IsComment(2, 6, note));
      EXPECT_TRUE(g->IsComment(2, 5, note));
    }
  }
}

}  // namespace

namespace {

TEST_F(TabAdvanceTest, WithAdvanceAutoEditTheNewCellIsPressedAndItsEditorOpens) {
  // shown() does not turn AdvanceAutoEdit off as grid() does.
  TProbeVynGrid* g = shown();
  g->SetOptions(g->Options() + goEditing);
  g->SetFocus();
  pump();
  std::vector<TPoint> pressedAt;
  auto md = Handle(g->OnMouseDown, [&](TObject*, TMouseButton, TShiftState, Integer X, Integer Y) {
    pressedAt.push_back({X, Y});
  });
  place(g, 2, 2);
  g->AdvanceOnTab(false);
  EXPECT_EQ(at(g), "3,2");
  const TRect r = g->CellRect(3, 2);
  ASSERT_EQ(pressedAt.size(), 1u);
  // The press lands 2 pixels inside the new cell's top-left corner.
  EXPECT_EQ(pressedAt[0].X, r.Left + 2);
  EXPECT_EQ(pressedAt[0].Y, r.Top + 2);
  EXPECT_TRUE(g->EditorMode());
}

}  // namespace

namespace {

TEST_F(TabAdvanceTest, ACellOutOfViewIsNotPressed) {
  // The end of the last row selects the first row's first stop, which
  // lies above the view; a press at the client origin would hit another
  // cell.
  TProbeVynGrid* g = shown(5, 60);
  // Columns 3 and 4 of the last row are no stops, so from 2,59 the advance wraps to 1,1.
  fixedCells = {{3, 59}, {4, 59}};
  auto fx = fixedBy(g);
  std::vector<TPoint> pressedAt;
  auto md = Handle(g->OnMouseDown, [&](TObject*, TMouseButton, TShiftState, Integer X, Integer Y) {
    pressedAt.push_back({X, Y});
  });
  g->SetRow(59);
  g->SetCol(2);
  // Confirms the grid is scrolled, so 1,1 is above the view when it is selected.
  ASSERT_GT(g->TopRow(), 1);
  g->AdvanceOnTab(false);
  EXPECT_EQ(at(g), "1,1");
  EXPECT_TRUE(pressedAt.empty());
}

}  // namespace

namespace {

TEST_F(TabAdvanceTest, AHandlerThatRaisesLeavesTabUsable) {
  TProbeVynGrid* g = grid();
  fixedCells = {{3, 2}, {4, 2}};
  auto fx = fixedBy(g);
  bool raise = true;
  auto row = Handle(g->OnRowChanging, [&](TObject*, Integer, Integer, bool&) {
    if (raise) throw Exception(u"refused loudly");
  });
  place(g, 2, 2);
  // The exception passes out of AdvanceOnTab, yet the last-tab column and FForceSel must be reset.
  EXPECT_THROW(g->AdvanceOnTab(false), Exception);
  EXPECT_EQ(GridStateOf(*g).FLastTabCol, -1);
  EXPECT_FALSE(GridStateOf(*g).FForceSel);
  raise = false;
  g->AdvanceOnTab(false);
  // With the handler quiet, the same advance skips the fixed 3,2 and 4,2 and lands on 1,3.
  EXPECT_EQ(at(g), "1,3");
}

}  // namespace

namespace {

TEST_F(TabAdvanceTest, WhileEditingOnlyEditableCellsAreTabStops) {
  TProbeVynGrid* g = grid();
  g->SetOptions(g->Options() + goEditing);
  // Columns 2 and 3 may not be edited (real columns).
  auto ro = Handle(g->OnCanEditCell, [](TObject*, Integer, Integer ACol, bool& CanEdit) {
    if (ACol == 2 || ACol == 3) CanEdit = false;
  });
  ASSERT_FALSE(g->IsEditable(2, 2));
  struct Case {
    TPoint start;
    bool backward;
    const char* end;
  } cases[] = {{{1, 2}, false, "4,2"}, {{4, 2}, false, "1,3"}, {{4, 2}, true, "1,2"}, {{1, 3}, true, "4,2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.backward ? "backward from " : "from ") + std::to_string(c.start.X) + "," +
                 std::to_string(c.start.Y));
    place(g, c.start.X, c.start.Y);
    g->AdvanceOnTab(c.backward);
    EXPECT_EQ(at(g), c.end);
  }
}

}  // namespace
