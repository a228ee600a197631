// The move after an edit: order, direction, wrap, append, merged areas,
// fixed right columns, cells that may not be clicked, and the advance's
// events and disjunct row.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "CoreFixture.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/StdCtrls.h"

namespace {

class AdvanceEditTest : public CoreFixture {
 protected:
  // Five columns by six rows, one fixed row and column: the normal cells
  // are columns 1..4 and rows 1..5.
  TProbeVynGrid* grid() {
    // Editing must be on for the advance to land anywhere; the append test further down shows that
    // without goEditing an advance into a new row stays put.
    TProbeVynGrid* g = makeGrid(5, 6);
    g->SetOptions(g->Options() + goEditing);
    return g;
  }
  // Cells (real column, row) that may not be clicked.
  std::set<std::pair<Integer, Integer>> readOnly;
  // Installs an OnCanEditCell handler that clears CanEdit for every cell listed in readOnly. The
  // event passes the row before the column, so the key is built as {ACol, ARow} to match the
  // (column, row) pairs of the set.
  std::unique_ptr<THandler<TCanEditCellEvent>> refuse(TProbeVynGrid* g) {
    return Handle(g->OnCanEditCell, [this](TObject*, Integer ARow, Integer ACol, bool& CanEdit) {
      if (readOnly.contains({ACol, ARow})) CanEdit = false;
    });
  }
  // A one-cell selection rectangle moves the current cell there, which is the start every case
  // then reads back through at().
  static void place(TProbeVynGrid* g, Integer c, Integer r) { g->SetSelection({c, r, c, r}); }
  // Formats the current cell as "column,row", for example "3,2" for column 3 of row 2, the form in
  // which every expected end is written.
  static std::string at(TProbeVynGrid* g) { return std::to_string(g->Col()) + "," + std::to_string(g->Row()); }
};

// One advance scenario: start holds the column in X and the row in Y, and end is the expected
// "column,row". rows and cols are the counts expected afterwards; the defaults 6 and 5 match
// grid(), so only the cases that append or insert override them.
struct AdvanceCase {
  const char* name;
  std::function<void(TProbeVynGrid*)> setup;
  TPoint start;
  bool forward;
  const char* end;
  Integer rows = 6, cols = 5;
};

TEST_F(AdvanceEditTest, AdvanceMovesByOrderDirectionAndSettings) {
  const auto topBottom = [](TProbeVynGrid* g) { g->Navigation()->SetAdvanceDirection(TAdvanceDirection::adTopBottom); };
  const auto insert = [](TProbeVynGrid* g) { g->Navigation()->SetAdvanceInsert(true); };
  // Traced example: with one fixed right column, column 4 becomes fixed, so from (3,2) the next
  // normal cell is (1,3). Likewise, one footer makes row 5 fixed, so from (4,4) the advance wraps
  // to (1,1).
  const AdvanceCase cases[] = {
      {"left-right within a row", nullptr, {2, 3}, true, "3,3"},
      {"left-right at the row's end", nullptr, {4, 3}, true, "1,4"},
      {"left-right from the last cell wraps", nullptr, {4, 5}, true, "1,1"},
      {"left-right from the last cell appends a row", insert, {4, 5}, true, "1,6", 7},
      {"fixed right column is skipped", [](TProbeVynGrid* g) { g->SetFixedRightCols(1); }, {3, 2}, true, "1,3"},
      {"fixed footer is never reached", [](TProbeVynGrid* g) { g->SetFixedFooters(1); }, {4, 4}, true, "1,1"},
      {"merged area is stepped over", [](TProbeVynGrid* g) { g->MergeCells(1, 2, 3, 1); }, {1, 2}, true, "4,2"},
      {"top-bottom within a column", topBottom, {2, 3}, true, "2,4"},
      {"top-bottom at the column's end", topBottom, {2, 5}, true, "3,1"},
      {"top-bottom from the last cell wraps", topBottom, {4, 5}, true, "1,1"},
      {"top-bottom from the last cell inserts a column",
       [&](TProbeVynGrid* g) {
         topBottom(g);
         insert(g);
       },
       {4, 5},
       true,
       "5,1",
       6,
       6},
      {"backward left-right within a row", nullptr, {3, 2}, false, "2,2"},
      {"backward left-right to the row above", nullptr, {1, 3}, false, "4,2"},
      {"backward left-right from the first cell wraps", nullptr, {1, 1}, false, "4,5"},
      {"backward wrap stops before footers and right columns",
       [](TProbeVynGrid* g) {
         g->SetFixedFooters(1);
         g->SetFixedRightCols(1);
       },
       {1, 1},
       false,
       "3,4"},
      {"backward top-bottom within a column", topBottom, {2, 3}, false, "2,2"},
      {"backward top-bottom to the column before", topBottom, {2, 1}, false, "1,5"},
      {"backward top-bottom from the first cell wraps", topBottom, {1, 1}, false, "4,5"},
  };
  // Each case gets a fresh grid, so settings such as fixed footers or merges never leak into the
  // next case.
  for (const AdvanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    TProbeVynGrid* g = grid();
    if (c.setup) c.setup(g);
    place(g, c.start.X, c.start.Y);
    // The third argument forces the move, as the AdvanceOnEnter test shows, and the fifth chooses
    // forward or backward. The last argument asks for the next cell's editor, which the
    // AdvanceOpensEditorTest cases turn on.
    g->AdvanceEdit(g->Col(), g->Row(), true, false, c.forward, false, false);
    EXPECT_EQ(at(g), c.end);
    EXPECT_EQ(g->RowCount(), c.rows);
    EXPECT_EQ(g->ColCount(), c.cols);
  }
}

TEST_F(AdvanceEditTest, AppendAndInsertAreReportedAndMayBeRefused) {
  // Refused or not, the advance leaves (4,5). When OnCanAddRow refuses, it lands on (1,5) without
  // a new row. When allowed, it lands on (1,6), and OnAutoAddRow reports the new row's index, 6.
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "OnCanAddRow refuses" : "allowed");
    TProbeVynGrid* g = grid();
    g->Navigation()->SetAdvanceInsert(true);
    std::vector<Integer> added;
    auto can = Handle(g->OnCanAddRow, [&](TObject*, bool& CanAdd) { CanAdd = !refused; });
    auto rep = Handle(g->OnAutoAddRow, [&](TObject*, Integer ARow) { added.push_back(ARow); });
    place(g, 4, 5);
    g->AdvanceEdit(4, 5, true, false, true, false, false);
    EXPECT_EQ(at(g), refused ? "1,5" : "1,6");
    EXPECT_EQ(added, refused ? std::vector<Integer>{} : std::vector<Integer>{6});
  }
  // In top-bottom order the last cell appends a column instead, and OnAutoInsertCol reports its
  // index, 5, the old ColCount.
  TProbeVynGrid* g = grid();
  g->Navigation()->SetAdvanceInsert(true);
  g->Navigation()->SetAdvanceDirection(TAdvanceDirection::adTopBottom);
  std::vector<Integer> inserted;
  auto rep = Handle(g->OnAutoInsertCol, [&](TObject*, Integer ACol) { inserted.push_back(ACol); });
  place(g, 4, 5);
  g->AdvanceEdit(4, 5, true, false, true, false, false);
  EXPECT_EQ(inserted, std::vector<Integer>{5});
}

TEST_F(AdvanceEditTest, AnAppendedRowWithoutAnEditableCellEndsTheAdvance) {
  // Without goEditing no cell of the new row may be edited.
  TProbeVynGrid* g = makeGrid(5, 6);
  g->Navigation()->SetAdvanceInsert(true);
  place(g, 4, 5);
  // The row is still appended (RowCount goes from 6 to 7), but no cell of it may be edited, so the
  // current cell stays on (4,5).
  g->AdvanceEdit(4, 5, true, false, true, false, false);
  EXPECT_EQ(g->RowCount(), 7);
  EXPECT_EQ(at(g), "4,5");
}

TEST_F(AdvanceEditTest, CellsThatMayNotBeClickedAreSkippedAndAGridOfThemLeavesTheCell) {
  struct Case {
    const char* name;
    std::set<std::pair<Integer, Integer>> cells;
    bool forward;
    const char* end;
  };
  // Covers every cell, fixed ones included: columns 0..4 by rows 0..5.
  std::set<std::pair<Integer, Integer>> all;
  for (Integer c = 0; c < 5; ++c)
    for (Integer r = 0; r < 6; ++r) all.insert({c, r});
  // All cases start on (2,3). For example, backwards, (1,3) and then (4,2) are refused, so the
  // advance settles on (3,2).
  const Case cases[] = {
      {"two cells skipped", {{3, 3}, {4, 3}, {1, 4}}, true, "2,4"},
      {"skipping wraps round the grid",
       {{3, 3}, {4, 3}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {1, 1}},
       true,
       "2,1"},
      {"skipped backwards", {{1, 3}, {4, 2}}, false, "3,2"},
      {"none may be clicked: the cell stays", all, true, "2,3"},
      {"none may be clicked backwards", all, false, "2,3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProbeVynGrid* g = grid();
    readOnly = c.cells;
    auto ro = refuse(g);
    Integer advances = 0;
    // Counts how often OnAutoAdvance fires. It is expected exactly once when the cell moves and
    // never when every cell is refused and the advance leaves the start.
    auto adv = Handle(g->OnAutoAdvance, [&](TObject*, Integer, Integer, Integer&, Integer&, bool&) { ++advances; });
    place(g, 2, 3);
    g->AdvanceEdit(2, 3, true, false, c.forward, false, false);
    EXPECT_EQ(at(g), c.end);
    // "2,3" is the start cell, so an unchanged position means no advance event.
    EXPECT_EQ(advances, std::string(c.end) == "2,3" ? 0 : 1);
  }
}

TEST_F(AdvanceEditTest, TheAdvanceEventsSeeTheStartAndMayRedirectOrRefuse) {
  struct Case {
    const char* name;
    bool redirect, refuseAdvance, refuseChange;
    const char* end;
  };
  // Traced example: from (2,2) the plain advance proposes (3,2). The redirect rewrites the target
  // to (1,4), while either refusal keeps (2,2).
  const Case cases[] = {
      {"plain", false, false, false, "3,2"},
      {"redirected", true, false, false, "1,4"},
      {"OnAutoAdvance refuses", false, true, false, "2,2"},
      {"OnCellChanging refuses", false, false, true, "2,2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProbeVynGrid* g = grid();
    // The forcing argument passed below is false, so the move here depends on AdvanceOnEnter being
    // on.
    g->Navigation()->SetAdvanceOnEnter(true);
    std::vector<std::string> log;
    auto adv = Handle(g->OnAutoAdvance,
                      [&](TObject*, Integer OldRow, Integer OldCol, Integer& NewRow, Integer& NewCol, bool& Allow) {
                        log.push_back("advance " + std::to_string(OldCol) + "," + std::to_string(OldRow) + ">" +
                                      std::to_string(NewCol) + "," + std::to_string(NewRow));
                        // The comma operator sets both the column and the row in one statement.
                        if (c.redirect) NewCol = 1, NewRow = 4;
                        if (c.refuseAdvance) Allow = false;
                      });
    auto chg = Handle(g->OnCellChanging,
                      [&](TObject*, Integer OldRow, Integer OldCol, Integer NewRow, Integer NewCol, bool& Allow) {
                        log.push_back("changing " + std::to_string(OldCol) + "," + std::to_string(OldRow) + ">" +
                                      std::to_string(NewCol) + "," + std::to_string(NewRow));
                        if (c.refuseChange) Allow = false;
                      });
    place(g, 2, 2);
    g->AdvanceEdit(2, 2, false, true, true, false, false);
    EXPECT_EQ(at(g), c.end);
    ASSERT_FALSE(log.empty());
    // OnAutoAdvance always comes first and sees the proposed target before any redirect.
    EXPECT_EQ(log.front(), "advance 2,2>3,2");
    // Only when the advance is allowed is OnCellChanging expected, and it then sees the redirected
    // target.
    if (!c.refuseAdvance) {
      ASSERT_EQ(log.size(), 2u);
      EXPECT_EQ(log[1], c.redirect ? "changing 2,2>1,4" : "changing 2,2>3,2");
    }
    // Whatever the handlers did, the grid's FDisableChange flag must be cleared again after the
    // advance.
    EXPECT_FALSE(GridStateOf(*g).FDisableChange);
  }
}

TEST_F(AdvanceEditTest, WithoutAdvanceOnEnterOnlyAForcedAdvanceMoves) {
  TProbeVynGrid* g = grid();
  place(g, 2, 2);
  // Not forced and without AdvanceOnEnter, the call leaves the cell; the same call forced moves it
  // to (3,2).
  g->AdvanceEdit(2, 2, false, true, true, false, false);
  EXPECT_EQ(at(g), "2,2");
  g->AdvanceEdit(2, 2, true, true, true, false, false);
  EXPECT_EQ(at(g), "3,2");
}

TEST_F(AdvanceEditTest, WithDisjunctRowSelectExactlyTheNewRowIsSelected) {
  TProbeVynGrid* g = grid();
  g->MouseActions()->SetDisjunctRowSelect(true);
  g->SetRowSelect(2, true);
  g->SetRowSelect(4, true);
  // Rows 2 and 4 start selected. The advance from the last normal column of row 2 reaches (1,3),
  // and the selection must then hold row 3 alone, both in the row flags and in SelectedRows.
  place(g, 4, 2);
  g->AdvanceEdit(4, 2, true, false, true, false, false);
  EXPECT_EQ(at(g), "1,3");
  EXPECT_EQ(g->RowSelectCount(), 1);
  EXPECT_TRUE(g->GetRowSelect(3));
  ASSERT_EQ(g->SelectedRows()->Count(), 1);
  EXPECT_EQ(g->SelectedRows()->Items(0), 3);
}

}  // namespace

namespace {

using CellOperationsTest = AdvanceEditTest;

TEST_F(CellOperationsTest, SetCellDateWritesTheShortDateOrNothingForNullDates) {
  TProbeVynGrid* g = grid();
  const TDateTime day = EncodeDate(2024, 2, 29);
  struct Case {
    TDateTime date;
    bool showNull;
    // The text the cell should hold afterwards; an empty String means the old text is cleared.
    String expected;
  } cases[] = {
      {day, false, DateToStr(day)},
      {0, false, String()},
      {-3, false, String()},
      {0, true, DateToStr(0)},
  };
  // Each case first writes "old" into the cell, so a null date visibly overwrites the cell with an
  // empty text rather than leaving it untouched.
  for (const Case& c : cases) {
    g->SetShowNullDates(c.showNull);
    g->SetCells(1, 1, u"old");
    g->SetCellDate(1, 1, c.date);
    EXPECT_EQ(Text(g->Cells(1, 1)), Text(c.expected));
  }
}

TEST_F(CellOperationsTest, SwapCellsExchangesTextsAndRecordsWithoutEvents) {
  TProbeVynGrid* g = grid();
  g->SetCells(1, 1, u"a");
  g->SetCells(3, 4, u"b");
  g->AddComment(1, 1, u"note");
  Integer changes = 0;
  // Counts OnCellsChanged calls; the swap must fire none.
  auto h = Handle(g->OnCellsChanged, [&](TObject*, TGridRect) { ++changes; });
  g->SwapCells({1, 1}, {3, 4});
  String note;
  EXPECT_EQ(Text(g->Cells(1, 1)), "b");
  EXPECT_EQ(Text(g->Cells(3, 4)), "a");
  // The comment travels with the cell record, so after the swap it sits on (3,4) and no longer on
  // (1,1).
  EXPECT_TRUE(g->IsComment(3, 4, note));
  EXPECT_FALSE(g->IsComment(1, 1, note));
  EXPECT_EQ(changes, 0);
}

TEST_F(CellOperationsTest, GotoCellAndSelectRangeMoveTheCurrentCell) {
  // With 60 rows, row 45 lies outside the first view, so GotoCell must scroll: TopRow moves past
  // 1.
  TProbeVynGrid* g = makeGrid(5, 60);
  g->GotoCell(2, 45);
  EXPECT_EQ(at(g), "2,45");
  EXPECT_GT(g->TopRow(), 1);
  EXPECT_EQ(g->Selection().Top, 45);
  EXPECT_EQ(g->Selection().Left, 2);

  // The resulting selection shows the argument order is left, right, top, bottom. The current cell
  // ends at the bottom-right corner, (3,4).
  g->SelectRange(1, 3, 2, 4);
  EXPECT_EQ(at(g), "3,4");
  const TGridRect s = g->Selection();
  EXPECT_EQ((std::vector<Integer>{s.Left, s.Top, s.Right, s.Bottom}), (std::vector<Integer>{1, 2, 3, 4}));
}

TEST_F(CellOperationsTest, FocusNextCellControlWithoutAnotherControlFocusesTheGrid) {
  TProbeVynGrid* g = shown();
  // A second control on the form takes the focus first, so the check below proves that the call
  // moved the focus back to the grid.
  TEdit* other = new TEdit(form);
  other->SetParent(form);
  other->SetBounds(0, 220, 50, 20);
  other->SetFocus();
  // The cell holds a single check-box control, so no further cell control exists to receive the
  // focus.
  g->SetCells(1, 1, u"<CONTROL TYPE=\"CHECK\" ID=\"c1\"> only a check box");
  g->FocusNextCellControl(1, 1, u"");
  EXPECT_TRUE(g->Focused());
}

}  // namespace

namespace {

// The editor the advance opens, and the press it gives a cell control.
class AdvanceOpensEditorTest : public AdvanceEditTest {
 protected:
  // Shows, enables editing and focuses the grid, then processes pending messages with pump().
  // After that it records the position of every OnMouseDown the grid receives into pressedAt.
  TProbeVynGrid* focusedGrid() {
    TProbeVynGrid* g = shown();
    g->SetOptions(g->Options() + goEditing);
    g->SetFocus();
    pump();
    presses = Handle(g->OnMouseDown, [this](TObject*, TMouseButton, TShiftState, Integer X, Integer Y) {
      pressedAt.push_back({X, Y});
    });
    return g;
  }
  std::vector<TPoint> pressedAt;
  // Keeps the mouse-down handler for the fixture's lifetime, since focusedGrid() stores it here
  // rather than in a local.
  std::unique_ptr<THandler<TMouseEvent>> presses;
};

TEST_F(AdvanceOpensEditorTest, AnAdvanceWithEditOpensTheNextCellsEditor) {
  for (const bool autoEdit : {true, false}) {
    SCOPED_TRACE(autoEdit ? "AdvanceAutoEdit" : "without AdvanceAutoEdit");
    TProbeVynGrid* g = focusedGrid();
    g->Navigation()->SetAdvanceAutoEdit(autoEdit);
    place(g, 2, 2);
    // The last argument asks for the editor. Whether it opens follows AdvanceAutoEdit alone, and
    // column 3 holds no cell control, so no press is sent.
    g->AdvanceEdit(2, 2, true, true, true, false, true);
    EXPECT_EQ(at(g), "3,2");
    EXPECT_EQ(g->EditorMode(), autoEdit);
    EXPECT_TRUE(pressedAt.empty());
  }
}

TEST_F(AdvanceOpensEditorTest, ACellControlIsPressedTwoPixelsInside) {
  TProbeVynGrid* g = focusedGrid();
  // Column 3 becomes check boxes, so the advance from (2,2) lands on a cell control.
  g->AddCheckBoxColumn(3);
  std::vector<std::string> changing;
  auto chg =
      Handle(g->OnCellChanging, [&](TObject*, Integer OldRow, Integer OldCol, Integer NewRow, Integer NewCol, bool&) {
        changing.push_back(std::to_string(OldCol) + "," + std::to_string(OldRow) + ">" + std::to_string(NewCol) + "," +
                           std::to_string(NewRow));
      });
  place(g, 2, 2);
  g->AdvanceEdit(2, 2, true, false, true, false, true);
  EXPECT_EQ(at(g), "3,2");
  // The press is sent two pixels right and down from the cell rectangle's top-left corner.
  const TRect r = g->CellRect(3, 2);
  ASSERT_EQ(pressedAt.size(), 1u);
  EXPECT_EQ(pressedAt[0].X, r.Left + 2);
  EXPECT_EQ(pressedAt[0].Y, r.Top + 2);
  // Once for the move, once after the press.
  EXPECT_EQ(changing, (std::vector<std::string>{"2,2>3,2", "2,2>3,2"}));
  // After the press and its second OnCellChanging, the FDisableChange flag must be cleared again.
  EXPECT_FALSE(GridStateOf(*g).FDisableChange);
}

}  // namespace
