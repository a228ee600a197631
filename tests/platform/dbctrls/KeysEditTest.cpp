// Keys and the mouse on the data grid, editing through it, and what a
// read-only grid refuses.
#include <gtest/gtest.h>

#include <ostream>

#include "DBGridFixture.h"
#include "platform/core/SysUtils.h"

namespace {

// Builds a shown, focused data grid over a fresh customers data set, and reads back the current
// column and whether a cell editor is open.
class GridKeysFixture : public DBGridFixture {
 protected:
  // Options are applied before the form is shown, and the grid is focused only after it is shown,
  // so that key() and type() reach it.
  TDBGrid* shown(Integer records, TDBGridOptions options = DefaultDBGridOptions) {
    customers(records);
    TDBGrid* g = makeGrid(400, 200);
    g->SetOptions(options);
    show(form);
    g->SetFocus();
    return g;
  }
  // Empty when no field is selected, so a comparison against a field name fails instead of
  // dereferencing null.
  String column(TCustomDBGrid* g) { return g->SelectedField() ? g->SelectedField()->FieldName() : String(); }
  // An editor can exist yet be hidden, as after Enter or the first Esc below, so both checks are
  // needed.
  bool editorOpen(TCustomGrid* g) { return g->InplaceEditor() && g->InplaceEditor()->Visible(); }
};

struct KeyCase {
  const char* name;
  Integer startRecord;  // RecNo; 0 appends first
  Integer startColumn;  // index in Columns
  Word key;
  TShiftState shift;
  Integer answer;       // scripted answer of "Delete record?", 0 for none
  const char16_t* code; // the current record's code afterwards ("" inserting)
  const char16_t* field;
  TDataSetState state;
  Integer records;
  Integer dialogs;
};
// Test listings name a case by its name.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class DBGridKeyTest : public GridKeysFixture, public ::testing::WithParamInterface<KeyCase> {};

// Runs each case on a 30-record grid: it places the cursor by record and column index, queues any
// answer, sends one key and then compares code, column, state, count and dialogs.
TEST_P(DBGridKeyTest, KeyMovesTheRecordOrTheColumnOrActs) {
  const KeyCase& c = GetParam();
  TDBGrid* g = shown(30);
  // RecNo counts from 1, so a start of 0 appends instead and leaves the set in dsInsert on an
  // empty new record.
  if (c.startRecord > 0) cds->SetRecNo(c.startRecord);
  else cds->Append();
  g->SetSelectedIndex(c.startColumn);
  // The answer is queued before the key because the question is asked while the key is handled.
  if (c.answer) answerNext(c.answer);
  key(c.key, c.shift);
  // While inserting, the new record has no code yet, so "" is compared without reading code().
  EXPECT_EQ(cds->State() == TDataSetState::dsInsert ? String() : code(), c.code);
  EXPECT_EQ(column(g), c.field);
  EXPECT_EQ(cds->State(), c.state);
  EXPECT_EQ(cds->RecordCount(), c.records);
  EXPECT_EQ(static_cast<Integer>(dialogLog().size()), c.dialogs);
  if (!dialogLog().empty()) {
    EXPECT_EQ(dialogLog()[0].Text, u"Delete record?");
    EXPECT_EQ(dialogLog()[0].Kind, u"MessageDlg");
  }
}

using S = TDataSetState;
// Record n holds code C plus n in three digits (Down from record 5 reaches C006), and Columns 0 to
// 3 are CODE, NAME, QTY and CHG_USER. Tab from CHG_USER of record 4 wraps to CODE of record 5, and
// Shift+Tab from CODE of record 4 wraps to CHG_USER of record 3. Ctrl+Delete on record 7 answered
// Ok leaves 29 records with C008 current; answered Cancel, it keeps C007.
const KeyCase kKeys[] = {
    {"DownMovesOneRecord", 5, 0, VK_DOWN, {}, 0, u"C006", u"CODE", S::dsBrowse, 30, 0},
    {"UpAtTheFirstStays", 1, 0, VK_UP, {}, 0, u"C001", u"CODE", S::dsBrowse, 30, 0},
    {"PageDownMovesTheVisibleRows", 1, 0, VK_NEXT, {}, 0, u"C011", u"CODE", S::dsBrowse, 30, 0},
    {"PageUpMovesBack", 20, 0, VK_PRIOR, {}, 0, u"C010", u"CODE", S::dsBrowse, 30, 0},
    {"CtrlEndGoesLast", 3, 1, VK_END, {ssCtrl}, 0, u"C030", u"NAME", S::dsBrowse, 30, 0},
    {"CtrlHomeGoesFirst", 25, 1, VK_HOME, {ssCtrl}, 0, u"C001", u"NAME", S::dsBrowse, 30, 0},
    {"RightMovesAColumn", 4, 0, VK_RIGHT, {}, 0, u"C004", u"NAME", S::dsBrowse, 30, 0},
    {"LeftAtTheFirstColumnStays", 4, 0, VK_LEFT, {}, 0, u"C004", u"CODE", S::dsBrowse, 30, 0},
    {"EndGoesToTheLastColumn", 4, 0, VK_END, {}, 0, u"C004", u"CHG_USER", S::dsBrowse, 30, 0},
    {"HomeGoesToTheFirstColumn", 4, 2, VK_HOME, {}, 0, u"C004", u"CODE", S::dsBrowse, 30, 0},
    {"TabMovesAColumn", 4, 1, VK_TAB, {}, 0, u"C004", u"QTY", S::dsBrowse, 30, 0},
    {"TabWrapsToTheNextRecord", 4, 3, VK_TAB, {}, 0, u"C005", u"CODE", S::dsBrowse, 30, 0},
    {"ShiftTabWrapsToThePriorRecord", 4, 0, VK_TAB, {ssShift}, 0, u"C003", u"CHG_USER", S::dsBrowse, 30, 0},
    {"DownPastTheEndAppends", 30, 0, VK_DOWN, {}, 0, u"", u"CODE", S::dsInsert, 30, 0},
    {"TabPastTheEndAppends", 30, 3, VK_TAB, {}, 0, u"", u"CODE", S::dsInsert, 30, 0},
    {"DownOnAnUntouchedAppendStays", 0, 0, VK_DOWN, {}, 0, u"", u"CODE", S::dsInsert, 30, 0},
    {"UpOnAnUntouchedAppendCancelsIt", 0, 0, VK_UP, {}, 0, u"C030", u"CODE", S::dsBrowse, 30, 0},
    {"InsertInserts", 7, 0, VK_INSERT, {}, 0, u"", u"CODE", S::dsInsert, 30, 0},
    {"CtrlDeleteAskedOkDeletes", 7, 0, VK_DELETE, {ssCtrl}, mrOk, u"C008", u"CODE", S::dsBrowse, 29, 1},
    {"CtrlDeleteAskedCancelKeeps", 7, 0, VK_DELETE, {ssCtrl}, mrCancel, u"C007", u"CODE", S::dsBrowse, 30, 1},
};

INSTANTIATE_TEST_SUITE_P(Table, DBGridKeyTest, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

class DBGridInputTest : public GridKeysFixture {};

// Ctrl+Delete on record 2 of 5 deletes it at once, leaving 4 records with C003 current, and no
// dialog is logged.
TEST_F(DBGridInputTest, WithoutConfirmDeleteCtrlDeleteAsksNothing) {
  TDBGrid* g = shown(5, DefaultDBGridOptions - TDBGridOption::dgConfirmDelete);
  cds->SetRecNo(2);
  key(VK_DELETE, {ssCtrl});
  EXPECT_EQ(cds->RecordCount(), 4);
  EXPECT_EQ(code(), u"C003");
  EXPECT_TRUE(dialogLog().empty());
  EXPECT_EQ(g->DataSource(), source);
}

// Grid column 0 is the indicator and row 0 holds the titles. So cell (3, 4) is the third data
// column, QTY, of the fourth record, C004, and cell (1, 2) is CODE of C002.
TEST_F(DBGridInputTest, AClickOnADataCellMovesToItsRecordAndColumn) {
  TDBGrid* g = shown(30);
  clickAt(g, centre(g, 3, 4));
  EXPECT_EQ(code(), u"C004");
  EXPECT_EQ(column(g), u"QTY");
  EXPECT_EQ(g->Row(), 4);
  EXPECT_EQ(g->Col(), 3);
  clickAt(g, centre(g, 1, 2));
  EXPECT_EQ(code(), u"C002");
  EXPECT_EQ(column(g), u"CODE");
}

// The indicator takes column 0, so grid column 2 is Columns item 1. Dragging its title's right
// edge 25 pixels widens both the grid column and the Column by 25 and marks the width as stored.
TEST_F(DBGridInputTest, DraggingATitleBorderSizesTheColumnAndItsWidthFollows) {
  TDBGrid* g = shown(5);
  const TRect title = g->CellRect(2, 0);
  drag(g, {title.Right, 5}, {title.Right + 25, 5});
  EXPECT_EQ(g->ColWidths(2), title.Width() + 25);
  EXPECT_EQ(g->Columns()->Items(1)->Width(), title.Width() + 25);
  EXPECT_TRUE(g->Columns()->Items(1)->IsWidthStored());
}

// Dragging CODE's title from grid column 1 onto grid column 3 puts CODE at Columns index 2 and
// NAME first.
TEST_F(DBGridInputTest, DraggingATitleMovesTheColumnAndItsField) {
  TDBGrid* g = shown(5);
  g->SetSelectedIndex(0);
  drag(g, centre(g, 1, 0), centre(g, 3, 0));
  ASSERT_EQ(g->FieldCount(), 4);
  EXPECT_EQ(g->Columns()->Items(2)->FieldName(), u"CODE");
  EXPECT_EQ(g->Columns()->Items(0)->FieldName(), u"NAME");
  EXPECT_EQ(cds->FieldByName(u"CODE")->Index(), 2) << "default columns move their fields";
  for (Integer i = 0; i < 4; ++i) EXPECT_EQ(g->Fields(i), g->Columns()->Items(i)->Field());
  EXPECT_EQ(column(g), u"CODE") << "the current column moved with it";
}

// Typing opens the editor and puts the set into edit. The field gets the text only on Enter, or
// when the cell, the record or the grid is left.
TEST_F(DBGridInputTest, TypedTextGoesToTheFieldOnEnterAndWhenLeavingCellRecordOrGrid) {
  TDBGrid* g = shown(5);
  g->SetSelectedIndex(1);
  type(u"Alpha");
  EXPECT_TRUE(editorOpen(g));
  EXPECT_EQ(cds->State(), TDataSetState::dsEdit) << "typing puts the set into edit";
  EXPECT_EQ(cds->FieldByName(u"NAME")->AsString(), u"Name 1") << "nothing written while typing";
  key(VK_RETURN);
  EXPECT_EQ(cds->FieldByName(u"NAME")->AsString(), u"Alpha");
  EXPECT_FALSE(editorOpen(g));
  // Leaving the cell (in the editor Left and Right move the caret).
  type(u"Beta");
  // Right only moves the caret inside the open editor, so the column stays NAME; Tab then leaves
  // the cell and writes Beta.
  key(VK_RIGHT);
  EXPECT_EQ(column(g), u"NAME");
  key(VK_TAB);
  EXPECT_EQ(column(g), u"QTY");
  EXPECT_EQ(cds->FieldByName(u"NAME")->AsString(), u"Beta");
  // Leaving the record posts.
  key(VK_TAB, {ssShift});
  type(u"Gamma");
  key(VK_DOWN);
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  cds->First();
  EXPECT_EQ(cds->FieldByName(u"NAME")->AsString(), u"Gamma");
  // Leaving the grid.
  auto* other = new TEdit(form);
  other->SetParent(form);
  other->SetBounds(0, 250, 80, 24);
  type(u"Delta");
  other->SetFocus();
  EXPECT_EQ(cds->FieldByName(u"NAME")->AsString(), u"Delta");
}

// Each failed write of an invalid integer shows one dialog, keeps the editor and its text, and
// does not leave the record. This holds until the text is corrected.
TEST_F(DBGridInputTest, AConversionErrorKeepsTheEditorItsTextAndTheRecordInEdit) {
  TDBGrid* g = shown(5);
  g->SetSelectedIndex(2);  // QTY, an integer
  type(u"12-3");
  answerNext(IDOK);
  key(VK_RETURN);
  ASSERT_EQ(dialogLog().size(), 1u);
  EXPECT_TRUE(editorOpen(g));
  EXPECT_EQ(g->InplaceEditor()->Text(), u"12-3");
  EXPECT_EQ(cds->State(), TDataSetState::dsEdit);
  answerNext(IDOK);
  key(VK_DOWN);
  EXPECT_EQ(code(), u"C001") << "the record is not left";
  EXPECT_EQ(dialogLog().size(), 2u);
  // Corrected, it goes through.
  g->InplaceEditor()->SelectAll();
  type(u"123");
  key(VK_DOWN);
  EXPECT_EQ(code(), u"C002");
  cds->First();
  EXPECT_EQ(cds->FieldByName(u"QTY")->AsInteger(), 123);
}

// The first Esc closes the editor and puts back the field's text but keeps dsEdit; the second Esc
// cancels the edit.
TEST_F(DBGridInputTest, EscRestoresTheCellFirstThenCancelsTheEdit) {
  TDBGrid* g = shown(5);
  g->SetSelectedIndex(1);
  type(u"Zed");
  key(VK_ESCAPE);
  EXPECT_EQ(cds->State(), TDataSetState::dsEdit) << "the first Esc restores the text";
  EXPECT_FALSE(editorOpen(g));
  EXPECT_EQ(cds->FieldByName(u"NAME")->AsString(), u"Name 1");
  key(VK_ESCAPE);
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
}

TEST_F(DBGridInputTest, ARefusedCharacterBeepsAndAFieldLimitsTheEditor) {
  TDBGrid* g = shown(5);
  g->SetSelectedIndex(2);
  type(u"4x2");
  EXPECT_EQ(g->InplaceEditor()->Text(), u"42");
  EXPECT_EQ(headless().Beeps().size(), 1u);
  // Esc drops the typed 42 before the move to CODE, whose editor F2 opens.
  key(VK_ESCAPE);
  g->SetSelectedIndex(0);
  key(VK_F2);
  EXPECT_EQ(g->InplaceEditor()->MaxLength(), 8) << "a string field's Size";
}

// Runs twice, once with ReadOnly and once without dgEditing. In both passes typing, Insert,
// Ctrl+Delete and Down past the last record must change nothing and ask nothing.
TEST_F(DBGridInputTest, AReadOnlyGridNeverEditsAppendsOrDeletes) {
  for (bool readOnly : {true, false}) {
    SCOPED_TRACE(readOnly ? "ReadOnly" : "without dgEditing");
    TDBGrid* g = shown(3);
    if (readOnly) g->SetReadOnly(true);
    else g->SetOptions(g->Options() - TDBGridOption::dgEditing);
    g->SetSelectedIndex(1);
    type(u"x");
    EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
    key(VK_INSERT);
    key(VK_DELETE, {ssCtrl});
    // On an editable grid, Down on the last record would append, as DownPastTheEndAppends shows.
    cds->Last();
    key(VK_DOWN);
    EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(cds->RecordCount(), 3);
    EXPECT_EQ(cds->FieldByName(u"NAME")->AsString(), u"Name 3");
    EXPECT_TRUE(dialogLog().empty());
    g->Free();
    cds->Free();
  }
}

TEST_F(DBGridInputTest, RowSelectDrawsTheWholeRowAndNeverEdits) {
  TDBGrid* g = shown(5, DefaultDBGridOptions + TDBGridOption::dgRowSelect);
  std::vector<bool> selected;
  // Records the selected flag of each cell drawn while C001 is current; four cells are expected,
  // one per column, all selected.
  hooks.draw = [&](const TRect&, Integer, TColumn*, TGridDrawState State) {
    if (cds->FieldByName(u"CODE")->AsString() == u"C001") selected.push_back(State.Contains(gdSelected));
  };
  g->InvalidateGrid();
  pump();
  EXPECT_EQ(selected, (std::vector<bool>{true, true, true, true}));
  key(VK_F2);
  type(u"x");
  EXPECT_FALSE(editorOpen(g));
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
}

}  // namespace
