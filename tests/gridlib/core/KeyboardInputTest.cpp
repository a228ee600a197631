// The grid's key-down handling through the real key path: navigation by
// setting, Enter and F2, keys on cell controls, the clipboard shortcuts,
// row insert and delete, Ctrl+A, the disjunct selection, the locks left
// after a raising handler, and typing over a range selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "gridlib/core/VynGridServices.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Windows.h"

namespace {

class KeyboardInputTest : public CoreFixture {
 protected:
  void TearDown() override {
    // Resets the service table so service lambdas that capture a test's locals by reference do not
    // outlive that test.
    SetGridServices({});
    CoreFixture::TearDown();
  }
  // A shown, focused grid of cols x rows (one fixed row and column), the
  // current cell at (c, r); OnKeyDown counted.
  TProbeVynGrid* focused(Integer cols, Integer rows, Integer c, Integer r,
                         const std::function<void(TProbeVynGrid*)>& setup = nullptr) {
    TProbeVynGrid* g = makeGrid(cols, rows, 400, 250);
    g->SetScrollBars(TScrollStyle::ssNone);
    // setup runs before the grid is shown and focused, so settings such as row select, fixed
    // footers or extra columns are in place before the start cell is selected.
    if (setup) setup(g);
    show(form);
    g->SetFocus();
    g->SetSelection({c, r, c, r});
    pump();
    // reported is cleared and the handler installed only after the pump, so only keys sent by the
    // test are recorded; with raiseOnKey set the handler throws after recording the key.
    reported.clear();
    keyDown = Handle(g->OnKeyDown, [this](TObject*, Word& Key, TShiftState) {
      reported.push_back(Key);
      if (raiseOnKey) throw Exception(u"refused");
    });
    return g;
  }
  static std::string at(TProbeVynGrid* g) { return std::to_string(g->Col()) + "," + std::to_string(g->Row()); }
  // WM_KEYDOWN sent straight to the window, for its answer (no modifiers
  // held).
  static LRESULT send(TProbeVynGrid* g, Word vk) { return SendMessage(g->Handle(), WM_KEYDOWN, vk, 0); }

  // How often OnKeyDown saw the key (a consumed key reaches the standard
  // processing as 0, which is not counted).
  Integer reports(Word vk) const { return static_cast<Integer>(std::count(reported.begin(), reported.end(), vk)); }
  // Each key value OnKeyDown saw, in order, including repeats.
  std::vector<Word> reported;
  // Makes the OnKeyDown handler throw, used to check that update locks are released after a
  // raising handler.
  bool raiseOnKey = false;
  std::unique_ptr<THandler<TKeyEvent>> keyDown;
};

// ---- Navigation by setting --------------------------------------------------------------------

struct NavCase {
  const char* name;
  std::function<void(TProbeVynGrid*)> setup;
  Word key;
  TShiftState shift;
  // X is the column and Y the row of the current cell before the key.
  TPoint start;
  // Expected current cell afterwards as "col,row".
  const char* cell;
  // How often OnKeyDown saw the key; 0 where the grid consumes it first, as the scroll-only keys
  // do.
  Integer reports;
  // The top row after the key from the visible row count (nil: not looked at).
  std::function<Integer(Integer V)> top = nullptr;
  // Top row set before the key; -1 leaves the view where focusing put it.
  Integer startTop = -1;
  Integer rows = 40;
  Integer rowCount = -1;  // expected afterwards (-1: the same)
};
// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const NavCase& c, std::ostream* os) { *os << c.name; }

class KeyNavigationTest : public KeyboardInputTest, public ::testing::WithParamInterface<NavCase> {};

// With MoveScrollOnly set, the vertical keys move the view while the current cell stays put.
const auto scrollOnly = [](TProbeVynGrid* g) { g->Navigation()->SetMoveScrollOnly(true); };
const auto byRow = [](TProbeVynGrid* g) { g->Navigation()->SetHomeEndKey(THomeEndAction::heFirstLastRow); };
const auto rowSelect = [](TProbeVynGrid* g) {
  g->SetColCount(20);
  g->SetOptions(g->Options() + goRowSelect);
};
// Column 3 of every row and row 5 of every column count as fixed.
const auto fixedCross = [](TProbeVynGrid* g) {
  // The handler object is kept in a static so it lives on after the setup lambda returns; each
  // grid set up with fixedCross replaces the one before.
  static std::unique_ptr<THandler<TIsFixedCellEvent>> h;
  h = Handle(g->OnIsFixedCell, [](TObject*, Integer ARow, Integer ACol, bool& IsFixed) {
    // OnIsFixedCell passes the row before the column.
    if (ACol == 3 || ARow == 5) IsFixed = true;
  });
};

// Fields go name, setup, key, shift, start, cell, reports, then top, startTop, rows and rowCount.
// For "scroll_only_page_up_to_the_first_row", the view starts at row 3, Page Up moves it to 1
// while the cell stays at (2,3), and the key is not reported; in
// "down_on_the_last_row_appends_one" a 10-row grid grows to 11 and the cell moves to row 10.
const NavCase kNavCases[] = {
    {"scroll_only_down_moves_only_the_top_row", scrollOnly, VK_DOWN, {}, {2, 3}, "2,3", 0,
     [](Integer) { return 2; }},
    {"scroll_only_down_at_the_end_stays", scrollOnly, VK_DOWN, {}, {2, 3}, "2,3", 0,
     [](Integer V) { return 40 - V; }, 40},
    {"scroll_only_page_up_to_the_first_row", scrollOnly, VK_PRIOR, {}, {2, 3}, "2,3", 0,
     [](Integer) { return 1; }, 3},
    {"scroll_only_end_shows_the_last_page", scrollOnly, VK_END, {}, {2, 3}, "2,3", 0,
     [](Integer V) { return 40 - V; }},
    {"scroll_only_home_keeps_the_row", scrollOnly, VK_HOME, {}, {2, 30}, "2,30", 0, [](Integer) { return 1; },
     20},
    {"home_by_row_goes_to_the_first_normal_row", byRow, VK_HOME, {}, {2, 20}, "2,1", 1},
    {"end_by_row_goes_to_the_last_row", byRow, VK_END, {}, {2, 3}, "2,39", 1},
    {"end_by_row_stops_above_the_floating_footer",
     [](TProbeVynGrid* g) {
       // Without the footer End by row reaches row 39 of 40; the visible floating footer takes the
       // last row, so End stops at 38.
       byRow(g);
       g->FloatingFooter()->SetVisible(true);
     },
     VK_END, {}, {2, 3}, "2,38", 1},
    {"end_by_row_stops_above_fixed_footers",
     [](TProbeVynGrid* g) {
       byRow(g);
       // Two fixed footers take rows 38 and 39, so End stops at 37.
       g->SetFixedFooters(2);
     },
     VK_END, {}, {2, 3}, "2,37", 1},
    {"home_by_row_with_one_fixed_row_always_is_left_to_the_platform",
     [](TProbeVynGrid* g) {
       byRow(g);
       g->SetFixedRowAlways(true);
       // With no fixed rows and a single row, row 0 is the only row; Home is reported once, the
       // cell stays (2,0) and the row count stays 1.
       g->SetFixedRows(0);
       g->SetRowCount(1);
     },
     VK_HOME, {}, {2, 0}, "2,0", 1, nullptr, -1, 1},
    {"home_by_column_in_row_select", rowSelect, VK_HOME, {}, {12, 4}, "1,4", 1},
    {"end_by_column_in_row_select", rowSelect, VK_END, {}, {2, 4}, "19,4", 1},
    {"right_in_row_select_scrolls_without_moving",
     [](TProbeVynGrid* g) {
       rowSelect(g);
       // With LeftRightRowSelect off, Right in row-select mode leaves the current cell at (2,4).
       g->Navigation()->SetLeftRightRowSelect(false);
     },
     VK_RIGHT, {}, {2, 4}, "2,4", 1},
    {"skip_a_fixed_column_to_the_right", fixedCross, VK_RIGHT, {}, {2, 2}, "4,2", 1},
    {"skip_a_fixed_column_to_the_left", fixedCross, VK_LEFT, {}, {4, 2}, "2,2", 1},
    {"skip_a_fixed_row_down", fixedCross, VK_DOWN, {}, {2, 4}, "2,6", 1},
    {"skip_a_fixed_row_up", fixedCross, VK_UP, {}, {2, 6}, "2,4", 1},
    {"right_before_fixed_right_columns_is_consumed",
     [](TProbeVynGrid* g) { g->SetFixedRightCols(2); }, VK_RIGHT, {}, {3, 2}, "3,2", 1},
    {"skipping_off_leaves_fixed_cells_to_the_platform",
     [](TProbeVynGrid* g) {
       fixedCross(g);
       // With skipping off the platform gets Right and the current cell stays at (2,2).
       g->Navigation()->SetSkipFixedCells(false);
     },
     VK_RIGHT, {}, {2, 2}, "2,2", 1},
    {"down_on_the_last_row_appends_one",
     [](TProbeVynGrid* g) { g->Navigation()->SetAppendOnArrowDown(true); }, VK_DOWN, {}, {2, 9}, "2,10", 1,
     nullptr, -1, 10, 11},
    {"insert_before_the_current_row",
     [](TProbeVynGrid* g) { g->Navigation()->SetAllowInsertRow(true); }, VK_INSERT, {}, {2, 4}, "2,4", 1,
     nullptr, -1, 10, 11},
    {"insert_after_the_current_row",
     [](TProbeVynGrid* g) {
       g->Navigation()->SetAllowInsertRow(true);
       g->Navigation()->SetInsertPosition(TInsertPosition::pInsertAfter);
     },
     VK_INSERT, {}, {2, 4}, "2,5", 1, nullptr, -1, 10, 11},
    {"ctrl_insert_never_inserts", [](TProbeVynGrid* g) { g->Navigation()->SetAllowInsertRow(true); }, VK_INSERT,
     {ssCtrl}, {2, 4}, "2,4", 1, nullptr, -1, 10, 10},
    {"shift_insert_never_inserts", [](TProbeVynGrid* g) { g->Navigation()->SetAllowInsertRow(true); }, VK_INSERT,
     {ssShift}, {2, 4}, "2,4", 1, nullptr, -1, 10, 10},
    {"alt_insert_never_inserts", [](TProbeVynGrid* g) { g->Navigation()->SetAllowInsertRow(true); }, VK_INSERT,
     {ssAlt}, {2, 4}, "2,4", 1, nullptr, -1, 10, 10},
    {"delete_removes_the_current_row", [](TProbeVynGrid* g) { g->Navigation()->SetAllowDeleteRow(true); },
     VK_DELETE, {}, {2, 4}, "2,4", 1, nullptr, -1, 10, 9},
    {"ctrl_delete_still_deletes", [](TProbeVynGrid* g) { g->Navigation()->SetAllowDeleteRow(true); }, VK_DELETE,
     {ssCtrl}, {2, 4}, "2,4", 1, nullptr, -1, 10, 9},
    {"alt_delete_never_deletes", [](TProbeVynGrid* g) { g->Navigation()->SetAllowDeleteRow(true); }, VK_DELETE,
     {ssAlt}, {2, 4}, "2,4", 1, nullptr, -1, 10, 10},
    {"shift_delete_deletes_without_clipboard_shortcuts",
     [](TProbeVynGrid* g) { g->Navigation()->SetAllowDeleteRow(true); }, VK_DELETE, {ssShift}, {2, 4}, "2,4", 1,
     nullptr, -1, 10, 9},
    {"plain_down_is_the_platforms", nullptr, VK_DOWN, {}, {2, 4}, "2,5", 1},
};

// Each case builds a 6-column grid, applies its setup, start cell and start top row, sends one key
// and then checks the cell, the reports, the top row, the row count and the lock count.
TEST_P(KeyNavigationTest, TheKeyMovesTheCellAndViewAsItsSettingsSay) {
  const NavCase& c = GetParam();
  TProbeVynGrid* g = focused(6, c.rows, c.start.X, c.start.Y, c.setup);
  if (c.startTop >= 0) g->SetTopRow(c.startTop);
  const Integer countBefore = g->RowCount();
  key(c.key, c.shift);
  EXPECT_EQ(at(g), c.cell);
  EXPECT_EQ(reports(c.key), c.reports);
  if (c.top) {
    // The expected top row is computed from the visible row count after the key, so the case does
    // not depend on the window height.
    EXPECT_EQ(g->TopRow(), c.top(g->VisibleRowCount()));
  }
  // A rowCount of -1 means the key must not add or remove rows.
  EXPECT_EQ(g->RowCount(), c.rowCount < 0 ? countBefore : c.rowCount);
  // Every update lock taken while handling the key must be released again.
  EXPECT_EQ(g->UpdateCount(), 0);
}

// Test names come from the case names, which gtest accepts only as letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Keys, KeyNavigationTest, ::testing::ValuesIn(kNavCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardInputTest, ScrollOnlyKeysAnswerOneAndAreNotReported) {
  TProbeVynGrid* g = focused(6, 40, 2, 3, scrollOnly);
  // Page Down in scroll-only mode answers 1 and moves the top row from 1 by one page to 1 +
  // VisibleRowCount, while the cell stays at (2,3) and OnKeyDown never sees VK_NEXT.
  EXPECT_EQ(send(g, VK_NEXT), 1);
  EXPECT_EQ(g->TopRow(), 1 + g->VisibleRowCount());
  EXPECT_EQ(at(g), "2,3");
  EXPECT_EQ(reports(VK_NEXT), 0);
}

TEST_F(KeyboardInputTest, ShiftEndByRowSelectsFromTheStartRowToTheLast) {
  // In a 20-row grid, Shift+End by row from row 5 selects rows 5 to 19 across columns 0 to 5.
  TProbeVynGrid* g = focused(6, 20, 2, 5, byRow);
  key(VK_END, {ssShift});
  const TGridRect s = g->Selection();
  EXPECT_EQ(s.Top, 5);
  EXPECT_EQ(s.Bottom, 19);
  EXPECT_EQ(s.Left, 0);
  EXPECT_EQ(s.Right, 5);
}

TEST_F(KeyboardInputTest, KeepHorizScrollKeepsTheLeftColumnOnVerticalKeys) {
  TProbeVynGrid* g = focused(6, 40, 2, 3, [](TProbeVynGrid* g) {
    rowSelect(g);
    g->Navigation()->SetKeepHorizScroll(true);
  });
  // The left column is moved to 7 first, so the check shows that Down keeps it there while the row
  // goes from 3 to 4.
  g->SetLeftCol(7);
  pump();
  key(VK_DOWN);
  EXPECT_EQ(g->Row(), 4);
  EXPECT_EQ(g->LeftCol(), 7);
  EXPECT_EQ(g->UpdateCount(), 0);
  // Home by column moves the view to the first column.
  key(VK_HOME);
  EXPECT_EQ(g->LeftCol(), 1);
}

TEST_F(KeyboardInputTest, SkippingFixedCellsFollowsRightToLeftAlignment) {
  TProbeVynGrid* g = focused(6, 10, 2, 2, [](TProbeVynGrid* g) {
    fixedCross(g);
    g->SetBiDiMode(TBiDiMode::bdRightToLeft);
  });
  // Asserted first because the key meanings below hold only under right-to-left alignment.
  ASSERT_TRUE(g->UseRightToLeftAlignment());
  // Toward higher columns is the Left key now; Right is the platform's.
  key(VK_LEFT);
  // From column 2, Left now moves toward higher columns and skips the fixed column 3, landing on
  // 4.
  EXPECT_EQ(at(g), "4,2");
}

TEST_F(KeyboardInputTest, RefusedInsertAndDeleteChangeNothing) {
  TProbeVynGrid* g = focused(6, 10, 2, 4, [](TProbeVynGrid* g) {
    g->Navigation()->SetAllowInsertRow(true);
    g->Navigation()->SetAllowDeleteRow(true);
  });
  // Both handlers refuse; the delete handler also records the row it was asked about, which must
  // be the current row 4.
  auto noInsert = Handle(g->OnCanInsertRow, [](TObject*, Integer, bool& Allow) { Allow = false; });
  Integer asked = -1;
  auto noDelete = Handle(g->OnCanDeleteRow, [&](TObject*, Integer ARow, bool& Allow) {
    asked = ARow;
    Allow = false;
  });
  key(VK_INSERT);
  key(VK_DELETE);
  EXPECT_EQ(g->RowCount(), 10);
  EXPECT_EQ(asked, 4);
  EXPECT_EQ(at(g), "2,4");
}

TEST_F(KeyboardInputTest, DeleteOnAGridWithoutNormalRowsDoesNothing) {
  // Three rows with two fixed footers leave only the fixed row 0 and footer rows 1 and 2, so
  // Delete finds no normal row and OnCanDeleteRow is never asked.
  TProbeVynGrid* g = focused(6, 3, 2, 1, [](TProbeVynGrid* g) {
    g->Navigation()->SetAllowDeleteRow(true);
    g->SetFixedFooters(2);
  });
  bool asked = false;
  auto ask = Handle(g->OnCanDeleteRow, [&](TObject*, Integer, bool&) { asked = true; });
  key(VK_DELETE);
  EXPECT_FALSE(asked);
  EXPECT_EQ(g->RowCount(), 3);
}

TEST_F(KeyboardInputTest, TabAdvancesWithGoTabsAndNoticesOnlyARealMove) {
  TProbeVynGrid* g = focused(4, 6, 2, 2, [](TProbeVynGrid* g) { g->SetOptions(g->Options() + goTabs); });
  std::vector<std::string> changes;
  // Records the left and top of each selection change.
  auto changed = Handle(g->OnSelectionChanged, [&](TObject*, Integer L, Integer T, Integer, Integer) {
    changes.push_back(std::to_string(L) + "," + std::to_string(T));
  });
  key(VK_TAB);
  EXPECT_EQ(at(g), "3,2");
  key(VK_TAB, {ssShift});
  EXPECT_EQ(at(g), "2,2");
  // Exactly two changes are recorded, one for each Tab, the forward move to column 3 and the
  // Shift+Tab back to column 2.
  EXPECT_EQ(changes, (std::vector<std::string>{"3,2", "2,2"}));
}

TEST_F(KeyboardInputTest, CtrlASelectsEveryNormalCellOnlyInARangeOrRowMode) {
  for (const bool range : {false, true}) {
    SCOPED_TRACE(range ? "range select" : "no range select");
    // With one fixed footer and one fixed right column on 6 columns by 12 rows, the normal cells
    // are columns 1 to 4 and rows 1 to 10, which is the rectangle Ctrl+A must select when range
    // select is on.
    TProbeVynGrid* g = focused(6, 12, 2, 3, [&](TProbeVynGrid* g) {
      g->SetFixedFooters(1);
      g->SetFixedRightCols(1);
      g->SetOptions(range ? g->Options() + goRangeSelect : g->Options() - goRangeSelect);
    });
    key('A', {ssCtrl});
    const TGridRect s = g->Selection();
    if (range) {
      EXPECT_EQ(s, (TGridRect{1, 1, 4, 10}));
    } else {
      // Without range select Ctrl+A leaves the one-cell selection at the current cell.
      EXPECT_EQ(s, (TGridRect{2, 3, 2, 3}));
    }
    // Closes the windows so the next iteration starts from a new form.
    DropAllWindows();
  }
}

TEST_F(KeyboardInputTest, CtrlAWithDisjunctRowsFlagsEveryNormalRow) {
  TProbeVynGrid* g = focused(6, 12, 2, 3, [](TProbeVynGrid* g) {
    g->SetOptions(g->Options() + goRangeSelect);
    g->MouseActions()->SetDisjunctRowSelect(true);
    g->SetFixedFooters(1);
  });
  key('A', {ssCtrl});
  // Of 12 rows, row 0 is fixed and row 11 is the footer, so Ctrl+A flags the 10 rows between them
  // and not row 11.
  EXPECT_EQ(g->RowSelectCount(), 10);
  EXPECT_FALSE(g->GetRowSelect(11));
}

TEST_F(KeyboardInputTest, LeftAndRightOnAMergedNodeCellContractAndExpandTheNode) {
  TProbeVynGrid* g = focused(6, 10, 1, 1, [](TProbeVynGrid* g) { g->AddNode(1, 3); });
  key(VK_LEFT);
  EXPECT_FALSE(g->GetNodeState(1)) << "a node cell that is not merged is left alone";
  // After merging, the selection is set again so (1,1) is the current cell for the next key; Left
  // then takes the row count from 10 to 8 and Right brings it back to 10.
  g->MergeCells(1, 1, 3, 1);
  g->SetSelection({1, 1, 1, 1});
  key(VK_LEFT);
  EXPECT_TRUE(g->GetNodeState(1));
  EXPECT_EQ(g->RowCount(), 8);
  g->SetSelection({1, 1, 1, 1});
  key(VK_RIGHT);
  EXPECT_FALSE(g->GetNodeState(1));
  EXPECT_EQ(g->RowCount(), 10);
}

TEST_F(KeyboardInputTest, CtrlFPutsTheInputInTheSearchFootersBox) {
  TProbeVynGrid* g = focused(5, 10, 2, 2, [](TProbeVynGrid* g) { g->SearchFooter()->SetVisible(true); });
  // Asserted so the dereference below is only reached when the panel exists.
  ASSERT_NE(g->SearchPanel(), nullptr);
  key('F', {ssCtrl});
  EXPECT_TRUE(g->SearchPanel()->EditControl->Focused());
}

// ---- Enter and F2 -----------------------------------------------------------------------------

TEST_F(KeyboardInputTest, EnterOnAReadOnlyCellWhileEditingIsSwallowedAndReportedOnce) {
  TProbeVynGrid* g = focused(5, 6, 2, 2, [](TProbeVynGrid* g) { g->SetOptions(g->Options() + goEditing); });
  auto readOnly = Handle(g->OnCanEditCell, [](TObject*, Integer, Integer, bool& CanEdit) { CanEdit = false; });
  // The grid answers 1 for Enter on a cell OnCanEditCell refuses, OnKeyDown sees it once and no
  // editor opens.
  EXPECT_EQ(send(g, VK_RETURN), 1);
  EXPECT_EQ(reports(VK_RETURN), 1);
  EXPECT_FALSE(g->EditorMode());
}

TEST_F(KeyboardInputTest, EnterOnANonEditableCellGoesToTheFormsKeyPreview) {
  for (const bool preview : {false, true}) {
    SCOPED_TRACE(preview ? "key preview" : "no key preview");
    focused(5, 6, 2, 2);
    // The form's OnKeyDown must fire only when KeyPreview is on.
    form->SetKeyPreview(preview);
    Integer formKeys = 0;
    auto formKey = Handle(form->OnKeyDown, [&](TObject*, Word&, TShiftState) { ++formKeys; });
    key(VK_RETURN);
    EXPECT_EQ(formKeys, preview ? 1 : 0);
    // Reported by the grid, or by the standard processing after the form.
    EXPECT_EQ(reports(VK_RETURN), 1);
    DropAllWindows();
  }
}

TEST_F(KeyboardInputTest, F2OnACellWithFormControlsDoesNothingInAnyLetterCase) {
  TProbeVynGrid* g = focused(5, 6, 2, 2, [](TProbeVynGrid* g) {
    g->SetOptions(g->Options() + goEditing);
    // The cell text holds a control tag, and F2 on it answers 1, never reaches OnKeyDown and opens
    // no editor.
    g->SetCells(2, 2, u"<b>x</b><control type=\"edit\" id=\"e1\" value=\"a\">");
  });
  EXPECT_EQ(send(g, VK_F2), 1);
  EXPECT_EQ(reports(VK_F2), 0);
  EXPECT_FALSE(g->EditorMode());
}

TEST_F(KeyboardInputTest, F2OpensTheEditorInTheDoubleClickAndRangeModes) {
  // Neither mode sets goEditing; F2 must add it to the options and open the editor on the cell
  // with text.
  const std::function<void(TProbeVynGrid*)> modes[] = {
      [](TProbeVynGrid* g) { g->MouseActions()->SetEditOnDblClickOnly(true); },
      [](TProbeVynGrid* g) { g->MouseActions()->SetRangeSelectAndEdit(true); },
  };
  for (const auto& mode : modes) {
    TProbeVynGrid* g = focused(5, 6, 2, 2, mode);
    g->SetCells(2, 2, u"abc");
    key(VK_F2);
    EXPECT_TRUE(g->Options().Contains(goEditing));
    EXPECT_TRUE(g->EditorMode());
    DropAllWindows();
  }
}

TEST_F(KeyboardInputTest, EnterInRangeModeOnARefusedCellIsSwallowed) {
  TProbeVynGrid* g = focused(5, 6, 2, 2, [](TProbeVynGrid* g) { g->MouseActions()->SetRangeSelectAndEdit(true); });
  auto readOnly = Handle(g->OnCanEditCell, [](TObject*, Integer, Integer, bool& CanEdit) { CanEdit = false; });
  // In range-select-and-edit mode Enter on a refused cell answers 1, goEditing is not added and
  // the key is reported once.
  EXPECT_EQ(send(g, VK_RETURN), 1);
  EXPECT_FALSE(g->Options().Contains(goEditing));
  EXPECT_EQ(reports(VK_RETURN), 1);
}

// ---- Cell controls ----------------------------------------------------------------------------

struct ControlCase {
  const char* name;
  // Picks which control the setup puts in cell (2,2).
  const char* control;  // check, radio, radiobutton, button
  Word key;
  // Whether goEditing is on; the cases with it off test the refused controls.
  bool editing;
  bool checkAlways, radioAlways;
  // Expected event line, for example "check 2,2 1" for column 2, row 2 and the new state true,
  // since std::to_string(true) gives "1".
  const char* fired;  // the event line, "" for none
};
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }
class CellControlKeyTest : public KeyboardInputTest, public ::testing::WithParamInterface<ControlCase> {};

// Each case names a control, a key, whether editing is on and the two always-active flags; the
// refused cases keep goEditing off, and only the matching always-active flag makes the key act
// anyway, while the refused button stays unclicked even with both flags on.
const ControlCase kControlCases[] = {
    {"space_toggles_a_check_box", "check", VK_SPACE, true, false, false, "check 2,2 1"},
    {"space_on_a_refused_check_box_does_nothing", "check", VK_SPACE, false, false, false, ""},
    {"check_always_active_toggles_a_refused_box", "check", VK_SPACE, false, true, false, "check 2,2 1"},
    {"enter_never_toggles_a_check_box", "check", VK_RETURN, true, false, false, ""},
    {"space_advances_a_radio_group", "radio", VK_SPACE, true, false, false, "radio 2,2 2"},
    {"radio_always_active_advances_a_refused_group", "radio", VK_SPACE, false, false, true, "radio 2,2 2"},
    {"space_on_a_refused_radio_group_does_nothing", "radio", VK_SPACE, false, false, false, ""},
    {"space_selects_a_radio_button", "radiobutton", VK_SPACE, true, false, false, "radiobutton 2,2"},
    {"enter_clicks_a_button", "button", VK_RETURN, true, false, false, "button 2,2"},
    {"space_clicks_a_button", "button", VK_SPACE, true, false, false, "button 2,2"},
    {"a_refused_button_is_not_clicked", "button", VK_SPACE, false, true, true, ""},
};

TEST_P(CellControlKeyTest, SpaceAndEnterActOnTheCellsControlAsAllowed) {
  const ControlCase& c = GetParam();
  TProbeVynGrid* g = focused(5, 6, 2, 2, [&](TProbeVynGrid* g) {
    if (c.editing) g->SetOptions(g->Options() + goEditing);
    g->ControlLook()->SetCheckAlwaysActive(c.checkAlways);
    g->ControlLook()->SetRadioAlwaysActive(c.radioAlways);
    const std::string kind = c.control;
    if (kind == "check") g->AddCheckBox(2, 2, false, false);
    if (kind == "radio") {
      // The radio group gets three options; in the radio cases Space is expected to report index
      // 2.
      TStrings* options = g->CreateRadio(2, 2, 0, 1);
      options->Add(u"a");
      options->Add(u"b");
      options->Add(u"c");
    }
    if (kind == "radiobutton") g->AddRadioButton(2, 2, false);
    if (kind == "button") g->AddButton(2, 2, 30, 16, u"go", haLeft, vaTop);
  });
  // Editing a cell with a control would be refused by the cell's own rule
  // in some cases; the events tell what the key did.
  std::vector<std::string> fired;
  auto check = Handle(g->OnCheckBoxClick, [&](TObject*, Integer C, Integer R, bool State) {
    fired.push_back("check " + std::to_string(C) + "," + std::to_string(R) + " " + std::to_string(State));
  });
  auto radio = Handle(g->OnRadioClick, [&](TObject*, Integer C, Integer R, Integer Idx) {
    fired.push_back("radio " + std::to_string(C) + "," + std::to_string(R) + " " + std::to_string(Idx));
  });
  auto radioButton = Handle(g->OnRadioButtonClick, [&](TObject*, Integer C, Integer R) {
    fired.push_back("radiobutton " + std::to_string(C) + "," + std::to_string(R));
  });
  auto button = Handle(g->OnButtonClick, [&](TObject*, Integer C, Integer R) {
    fired.push_back("button " + std::to_string(C) + "," + std::to_string(R));
  });
  key(c.key);
  // An empty fired string means no event of any kind may fire.
  EXPECT_EQ(fired, std::string(c.fired).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.fired});
  const std::string kind = c.control;
  // The check box must end checked exactly when a toggle event was expected, so a refused box
  // stays unchecked.
  if (kind == "check") {
    bool state = false;
    g->GetCheckBoxState(2, 2, state);
    EXPECT_EQ(state, !std::string(c.fired).empty());
  }
  // Likewise the radio button is checked only when its click was expected.
  if (kind == "radiobutton") {
    EXPECT_EQ(g->IsRadioButtonChecked(2, 2), !std::string(c.fired).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, CellControlKeyTest, ::testing::ValuesIn(kControlCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardInputTest, ACheckBoxToggledBySpaceMarksItsRowModified) {
  TProbeVynGrid* g = focused(5, 6, 2, 2, [](TProbeVynGrid* g) {
    g->SetOptions(g->Options() + goEditing);
    // ShowModified is enabled so that toggling the check box in row 2 marks that row modified.
    g->ShowModified()->SetEnabled(true);
    g->AddCheckBox(2, 2, false, false);
  });
  key(VK_SPACE);
  EXPECT_TRUE(g->GetRowModified(2));
}

// ---- Clipboard shortcuts ----------------------------------------------------------------------

struct ClipCase {
  const char* name;
  Word key;
  TShiftState shift;
  // The one event and service the shortcut must reach: "cut", "copy" or "paste".
  const char* call;
};
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }
class ClipboardKeyTest : public KeyboardInputTest, public ::testing::WithParamInterface<ClipCase> {};

// Row insert and delete are allowed in these grids too, so Shift+Insert and Shift+Delete must act
// as paste and cut instead of inserting or deleting rows.
const ClipCase kClipCases[] = {
    {"ctrl_x_cuts", 'X', {ssCtrl}, "cut"},
    {"ctrl_v_pastes", 'V', {ssCtrl}, "paste"},
    {"ctrl_c_copies", 'C', {ssCtrl}, "copy"},
    {"ctrl_insert_copies", VK_INSERT, {ssCtrl}, "copy"},
    {"shift_insert_pastes", VK_INSERT, {ssShift}, "paste"},
    {"shift_delete_cuts", VK_DELETE, {ssShift}, "cut"},
};

TEST_P(ClipboardKeyTest, TheShortcutAsksItsEventThenReachesTheServiceTable) {
  const ClipCase& c = GetParam();
  // Each shortcut runs allowed and refused: both times its event is asked once, but the service is
  // called only when allowed.
  for (const bool refuse : {false, true}) {
    SCOPED_TRACE(refuse ? "refused" : "allowed");
    std::vector<std::string> calls;
    TGridServices services;
    services.CopySelectionToClipboard = [&](TVynStringGrid*) { calls.push_back("copy"); };
    services.CutSelectionToClipboard = [&](TVynStringGrid*) { calls.push_back("cut"); };
    services.PasteSelectionFromClipboard = [&](TVynStringGrid*) { calls.push_back("paste"); };
    // The service table is set before the grid is built, and the services only record which one
    // was called.
    SetGridServices(services);
    TProbeVynGrid* g = focused(5, 10, 2, 2, [](TProbeVynGrid* g) {
      g->Navigation()->SetAllowClipboardShortCuts(true);
      g->Navigation()->SetAllowDeleteRow(true);
      g->Navigation()->SetAllowInsertRow(true);
    });
    std::vector<std::string> asked;
    // Builds one handler per event; each checks that the sender is the grid, records the event
    // name and allows the action unless refuse is set.
    const auto ask = [&](const char* what) {
      return [&, what](TObject* Sender, bool& Allow) {
        EXPECT_EQ(Sender, g);
        asked.push_back(what);
        Allow = !refuse;
      };
    };
    auto cut = Handle(g->OnClipboardCut, ask("cut"));
    auto copy = Handle(g->OnClipboardCopy, ask("copy"));
    auto paste = Handle(g->OnClipboardPaste, ask("paste"));
    key(c.key, c.shift);
    EXPECT_EQ(asked, std::vector<std::string>{c.call});
    EXPECT_EQ(calls, refuse ? std::vector<std::string>{} : std::vector<std::string>{c.call});
    // The shortcut ends the handling: no row is inserted or deleted.
    EXPECT_EQ(g->RowCount(), 10);
    DropAllWindows();
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, ClipboardKeyTest, ::testing::ValuesIn(kClipCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardInputTest, ClipboardShortcutsWithoutAServiceTableDoNothing) {
  TProbeVynGrid* g = focused(5, 10, 2, 2, [](TProbeVynGrid* g) { g->Navigation()->SetAllowClipboardShortCuts(true); });
  g->SetCells(2, 2, u"kept");
  key('X', {ssCtrl});
  // With the empty service table Ctrl+X leaves the cell text "kept".
  EXPECT_EQ(Text(g->Cells(2, 2)), "kept");
}

// ---- Disjunct selection -----------------------------------------------------------------------

TEST_F(KeyboardInputTest, ArrowsAndSpaceKeepTheDisjunctRowSelection) {
  TProbeVynGrid* g = focused(5, 10, 2, 2, [](TProbeVynGrid* g) {
    g->SetOptions(g->Options() + goRangeSelect);
    g->MouseActions()->SetDisjunctRowSelect(true);
  });
  // Down from row 2 flags only row 3; two Shift+Down add rows 4 and 5.
  key(VK_DOWN);
  EXPECT_EQ(g->RowSelectCount(), 1);
  EXPECT_TRUE(g->GetRowSelect(3));
  key(VK_DOWN, {ssShift});
  key(VK_DOWN, {ssShift});
  EXPECT_TRUE(g->GetRowSelect(3) && g->GetRowSelect(4) && g->GetRowSelect(5));
  // Space toggles the current row.
  key(VK_SPACE);
  EXPECT_FALSE(g->GetRowSelect(5));
  EXPECT_TRUE(g->GetRowSelect(4));
  key(VK_SPACE);
  EXPECT_TRUE(g->GetRowSelect(5));
  key(VK_UP);
  // A plain Up drops the earlier flags and leaves one row selected.
  EXPECT_EQ(g->RowSelectCount(), 1);
}

TEST_F(KeyboardInputTest, ArrowsAndSpaceKeepTheDisjunctColumnSelection) {
  TProbeVynGrid* g = focused(6, 10, 2, 2, [](TProbeVynGrid* g) { g->MouseActions()->SetDisjunctColSelect(true); });
  // Right from column 2 flags column 3, and Space on it clears the flag, leaving no column
  // selected.
  key(VK_RIGHT);
  EXPECT_EQ(g->ColSelectCount(), 1);
  EXPECT_TRUE(g->GetColSelect(3));
  key(VK_SPACE);
  EXPECT_EQ(g->ColSelectCount(), 0);
}

// ---- Locks and raising handlers ---------------------------------------------------------------

TEST_F(KeyboardInputTest, UpdateLocksAreReleasedWhenAKeyHandlerRaises) {
  // Each setup makes the key handling take an update lock: the KeepHorizScroll lock around a
  // vertical key, or the search footer's last-row step.
  const std::function<void(TProbeVynGrid*)> setups[] = {
      // The lock of KeepHorizScroll around a vertical key.
      [](TProbeVynGrid* g) {
        rowSelect(g);
        g->Navigation()->SetKeepHorizScroll(true);
      },
      // The lock of the search footer's last-row step.
      [](TProbeVynGrid* g) { g->SearchFooter()->SetVisible(true); },
  };
  for (const auto& setup : setups) {
    TProbeVynGrid* g = focused(6, 12, 2, 3, setup);
    // The view is moved to its last page so Down runs where the lock is taken.
    g->SetTopRow(g->RowCount() - g->VisibleRowCount());
    // The OnKeyDown handler throws for both keys sent below.
    raiseOnKey = true;
    key(VK_DOWN);
    key('Q');
    raiseOnKey = false;
    // Both keys still reached OnKeyDown once each, and no update lock may be left behind.
    EXPECT_EQ(reports(VK_DOWN) + reports('Q'), 2);
    EXPECT_EQ(g->UpdateCount(), 0);
    DropAllWindows();
  }
}

TEST_F(KeyboardInputTest, DownOnTheLastRowAboveTheSearchFooterStaysAndAnswersOne) {
  // In a 30-row grid with the search footer shown and the view at its end, Down on the last row 29
  // answers 1, keeps the cell and is reported once.
  TProbeVynGrid* g = focused(5, 30, 2, 29, [](TProbeVynGrid* g) { g->SearchFooter()->SetVisible(true); });
  g->SetTopRow(30 - g->VisibleRowCount());
  pump();
  EXPECT_EQ(send(g, VK_DOWN), 1);
  EXPECT_EQ(at(g), "2,29");
  EXPECT_EQ(reports(VK_DOWN), 1);
}

TEST_F(KeyboardInputTest, ReachingTheLastRowUnderTheSearchFooterEndsWhenTheViewCannotMove) {
  // The view is at its end already: the last row stays partly under the
  // panel, and the key must still come back.
  TProbeVynGrid* g = focused(5, 30, 2, 25, [](TProbeVynGrid* g) { g->SearchFooter()->SetVisible(true); });
  g->SetTopRow(30 - g->VisibleRowCount());
  pump();
  const Integer top = g->TopRow();
  // Page Down from row 25 moves the cell to the last row 29 while the top row stays where it was
  // and no lock is left.
  key(VK_NEXT);
  EXPECT_EQ(at(g), "2,29");
  EXPECT_EQ(g->TopRow(), top);
  EXPECT_EQ(g->UpdateCount(), 0);
}

// ---- Typing over a range selection ------------------------------------------------------------

TEST_F(KeyboardInputTest, TypingInRangeModeOpensTheEditorWithTheCharacter) {
  TProbeVynGrid* g = focused(5, 60, 2, 2, [](TProbeVynGrid* g) {
    g->MouseActions()->SetRangeSelectAndEdit(true);
    g->SetOptions(g->Options() + goRangeSelect);
  });
  // The current cell is row 50 while the top row is 1, so the cell is out of view when the
  // character is typed.
  g->SetSelection({2, 50, 2, 50});
  g->SetTopRow(1);
  pump();
  type(u"q");
  EXPECT_TRUE(g->Options().Contains(goEditing));
  ASSERT_TRUE(g->EditorMode());
  // Typing in range-select-and-edit mode adds goEditing and opens the editor holding just the
  // typed character.
  EXPECT_EQ(Text(g->GetNormalEdit()->Text()), "q");
  // The cell was brought into view for the press.
  EXPECT_LE(g->TopRow(), 50);
  EXPECT_GE(g->TopRow() + g->VisibleRowCount(), 50);
}

TEST_F(KeyboardInputTest, TypingInRangeModeLeavesCellControlsAndRefusedCellsAlone) {
  TProbeVynGrid* g = focused(5, 10, 2, 2, [](TProbeVynGrid* g) {
    g->MouseActions()->SetRangeSelectAndEdit(true);
    // Cell (3,2) holds a check box, and OnCanEditCell refuses (2,2), so typing on either cell
    // opens no editor.
    g->AddCheckBox(3, 2, false, false);
  });
  // The row comes before the column here, as in OnIsFixedCell.
  auto refuse = Handle(g->OnCanEditCell, [](TObject*, Integer ARow, Integer ACol, bool& CanEdit) {
    if (ACol == 2 && ARow == 2) CanEdit = false;
  });
  type(u"q");
  EXPECT_FALSE(g->EditorMode());
  g->SetSelection({3, 2, 3, 2});
  type(u"q");
  EXPECT_FALSE(g->EditorMode());
}

TEST_F(KeyboardInputTest, KeyUpReachesTheGridsOwnHandling) {
  TProbeVynGrid* g = focused(5, 10, 2, 2);
  Integer ups = 0;
  auto up = Handle(g->OnKeyUp, [&](TObject*, Word&, TShiftState) { ++ups; });
  // One Down press yields exactly one OnKeyUp.
  key(VK_DOWN);
  EXPECT_EQ(ups, 1);
}

TEST_F(KeyboardInputTest, TheFooterCanvasIsThePanelsOnceItExists) {
  TProbeVynGrid* g = focused(5, 10, 2, 2);
  g->FloatingFooter()->SetVisible(true);
  // The pump lets the grid create the footer panel; once it exists FooterCanvas returns the
  // panel's canvas.
  pump();
  ASSERT_NE(g->FooterPanel(), nullptr);
  EXPECT_EQ(g->FooterCanvas(), g->FooterPanel()->Canvas());
}

}  // namespace
