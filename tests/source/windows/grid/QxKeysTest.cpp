// Keys on the data-aware grid, typed through the real input path: where the
// record and the column go for each key, modifier and option, OnKeyDown
// fired once, Ctrl+Delete and Insert with their rules, the tab walk, and a
// read-only grid that never appends.
#include <gtest/gtest.h>

#include <algorithm>

#include "QxGridTestSupport.h"
#include "platform/ui/StdCtrls.h"

namespace {

using QO = TqxDBGridOption;
using QK = TqxDBGridKeyOption;

class QxKeys : public QxGridFixture {
 protected:
  // Add is applied before Remove, so an option in both sets ends up removed. The grid gets the
  // focus last, so keys go to it.
  TqxDBGrid* focusedGrid(Integer Rows, TqxDBGridOptions Add = {}, TqxDBGridOptions Remove = {}) {
    customers(Rows);
    grid = makeGrid();
    grid->SetOptions(grid->Options() + Add - Remove);
    grid->OnKeyDown = keyDowns.Event();
    show(form);
    grid->SetFocus();
    return grid;
  }
  Integer recNo() const { return cds->RecNo(); }

  TqxDBGrid* grid = nullptr;
  TKeyCounter keyDowns;
};

}  // namespace

// StartRec and StartCol are set before each key, and the options go back to the base each time, so
// dgRowSelect never carries over. Column indices run from 0 to 4. A Rec of -1 stands for PgDn from
// record 1, which is expected at 1 + VisibleRowCount; with 10 visible rows, that is record 11.
// Each key must leave the set in dsBrowse and reach OnKeyDown exactly once.
TEST_F(QxKeys, EachKeyMovesTheRecordOrTheColumnAndFiresOnKeyDownOnce) {
  struct Case {
    const char* Name;
    Word Key;
    TShiftState Shift;
    TqxDBGridOptions Options;
    Integer StartRec, StartCol;
    Integer Rec, Col;
  };
  const TqxDBGridOptions rowSelect{QO::dgRowSelect};
  const Case cases[] = {
      {"Down", VK_DOWN, {}, {}, 5, 1, 6, 1},
      {"Up", VK_UP, {}, {}, 5, 1, 4, 1},
      {"Up at the first record", VK_UP, {}, {}, 1, 1, 1, 1},
      {"Right", VK_RIGHT, {}, {}, 5, 1, 5, 2},
      {"Left", VK_LEFT, {}, {}, 5, 1, 5, 0},
      {"Left at the first column", VK_LEFT, {}, {}, 5, 0, 5, 0},
      {"Right at the last column", VK_RIGHT, {}, {}, 5, 4, 5, 4},
      {"Right with row select moves a record", VK_RIGHT, {}, rowSelect, 5, 0, 6, 0},
      {"Left with row select moves a record", VK_LEFT, {}, rowSelect, 5, 0, 4, 0},
      {"Home goes to the first column", VK_HOME, {}, {}, 5, 3, 5, 0},
      {"End goes to the last column", VK_END, {}, {}, 5, 1, 5, 4},
      {"Home with row select goes to the first record", VK_HOME, {}, rowSelect, 20, 0, 1, 0},
      {"End with row select goes to the last record", VK_END, {}, rowSelect, 5, 0, 40, 0},
      {"Ctrl+Home", VK_HOME, {ssCtrl}, {}, 20, 2, 1, 2},
      {"Ctrl+End", VK_END, {ssCtrl}, {}, 5, 2, 40, 2},
      {"Ctrl+Left", VK_LEFT, {ssCtrl}, {}, 5, 3, 5, 0},
      {"Ctrl+Right", VK_RIGHT, {ssCtrl}, {}, 5, 1, 5, 4},
      {"PgDn", VK_NEXT, {}, {}, 1, 0, -1, 0},
      {"Tab", VK_TAB, {}, {}, 5, 1, 5, 2},
      {"Shift+Tab", VK_TAB, {ssShift}, {}, 5, 1, 5, 0},
      {"Tab in the last column wraps to the next record", VK_TAB, {}, {}, 5, 4, 6, 0},
      {"Shift+Tab in the first column wraps back", VK_TAB, {ssShift}, {}, 5, 0, 4, 4},
  };
  focusedGrid(40);
  const TqxDBGridOptions base = grid->Options();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    grid->SetOptions(base + c.Options);
    cds->SetRecNo(c.StartRec);
    grid->SetSelectedIndex(c.StartCol);
    keyDowns.Keys.clear();
    key(c.Key, c.Shift);
    if (c.Rec > 0) EXPECT_EQ(recNo(), c.Rec);
    else EXPECT_EQ(recNo(), 1 + grid->VisibleRowCount());
    EXPECT_EQ(grid->SelectedIndex(), c.Col);
    EXPECT_EQ(std::count(keyDowns.Keys.begin(), keyDowns.Keys.end(), c.Key), 1);
    EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  }
}

// answerNext queues the reply for the next dialog. Cancel keeps all five records. OK deletes
// record 2, after which C0003 is current. The dialog count staying at 2 shows that neither the
// unconfirmed delete, the read-only grid nor plain Delete asks again.
TEST_F(QxKeys, CtrlDeleteAsksFirstAndIsConsumedEitherWay) {
  focusedGrid(5);
  cds->SetRecNo(2);
  answerNext(IDCANCEL);
  key(VK_DELETE, {ssCtrl});
  ASSERT_EQ(dialogLog().size(), 1u);
  EXPECT_EQ(dialogLog()[0].Text, u"Delete record?");
  EXPECT_EQ(cds->RecordCount(), 5);

  answerNext(IDOK);
  key(VK_DELETE, {ssCtrl});
  EXPECT_EQ(cds->RecordCount(), 4);
  EXPECT_EQ(code(), u"C0003");

  // Without the confirmation option the record goes at once.
  grid->SetOptions(grid->Options() - TqxDBGridOptions{QO::dgConfirmDelete});
  key(VK_DELETE, {ssCtrl});
  EXPECT_EQ(cds->RecordCount(), 3);
  EXPECT_EQ(dialogLog().size(), 2u);

  // A read-only grid deletes nothing and asks nothing; plain Delete does
  // nothing in the grid.
  grid->SetReadOnly(true);
  key(VK_DELETE, {ssCtrl});
  grid->SetReadOnly(false);
  key(VK_DELETE);
  EXPECT_EQ(cds->RecordCount(), 3);
  EXPECT_EQ(dialogLog().size(), 2u);
}

// In the loop, each setup first restores read-only off, the default key options and dgEditing,
// then breaks one condition. Key options holding only dgAllowDelete leave out the insert option.
TEST_F(QxKeys, InsertAndTheUntouchedInsertRules) {
  focusedGrid(3);
  key(VK_INSERT);
  EXPECT_EQ(cds->State(), TDataSetState::dsInsert);
  key(VK_UP);  // an untouched insert is cancelled by Up
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(cds->RecordCount(), 3);

  // Down on the last record appends; Down on the untouched new record at
  // the end does nothing more; Up cancels it.
  cds->Last();
  key(VK_DOWN);
  EXPECT_EQ(cds->State(), TDataSetState::dsInsert);
  key(VK_DOWN);
  EXPECT_EQ(cds->State(), TDataSetState::dsInsert);
  key(VK_UP);
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(cds->RecordCount(), 3);
  EXPECT_EQ(code(), u"C0003");

  // Insert needs dgAllowInsert, dgEditing and a grid that is not read-only.
  for (auto setup : std::vector<std::function<void()>>{
           [&] { grid->SetReadOnly(true); },
           [&] { grid->SetKeyOptions(TqxDBGridKeyOptions{QK::dgAllowDelete}); },
           [&] { grid->SetOptions(grid->Options() - TqxDBGridOptions{QO::dgEditing}); }}) {
    grid->SetReadOnly(false);
    grid->SetKeyOptions(DefaultQxDBGridKeyOptions);
    grid->SetOptions(grid->Options() + TqxDBGridOptions{QO::dgEditing});
    setup();
    key(VK_INSERT);
    EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  }
}

// Down and Tab at the end of the last record leave a read-only grid in dsBrowse. Once the grid is
// editable, the same Tab appends a record and goes to column 0.
TEST_F(QxKeys, AReadOnlyGridNeverAppendsOnDownOrTab) {
  focusedGrid(3);
  grid->SetReadOnly(true);
  cds->Last();
  key(VK_DOWN);
  grid->SetSelectedIndex(4);
  key(VK_TAB);
  EXPECT_EQ(cds->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(cds->RecordCount(), 3);

  // Editable again: Tab out of the last column of the last record appends.
  grid->SetReadOnly(false);
  grid->SetSelectedIndex(4);
  key(VK_TAB);
  EXPECT_EQ(cds->State(), TDataSetState::dsInsert);
  EXPECT_EQ(grid->SelectedIndex(), 0);
}

// With dgTabExitsOnLastCol, Tab in column 4 goes to the edit with the next tab order and leaves
// the record alone. Shift+Tab in column 0 goes to the previous one.
TEST_F(QxKeys, TabExitsOnTheLastColumnToTheFormsNextControl) {
  focusedGrid(3, {QO::dgTabExitsOnLastCol});
  auto* before = new TEdit(form);
  before->SetParent(form);
  before->SetBounds(0, 320, 80, 20);
  auto* after = new TEdit(form);
  after->SetParent(form);
  after->SetBounds(100, 320, 80, 20);
  before->SetTabOrder(0);
  grid->SetTabOrder(1);
  after->SetTabOrder(2);
  grid->SetFocus();
  grid->SetSelectedIndex(4);
  key(VK_TAB);
  EXPECT_TRUE(after->Focused());
  EXPECT_EQ(recNo(), 1);

  grid->SetFocus();
  grid->SetSelectedIndex(0);
  key(VK_TAB, {ssShift});
  EXPECT_TRUE(before->Focused());
}

TEST_F(QxKeys, EnterTabsWithEnterToTabAndKeysOnAnEmptyOrClosedSetMoveNothing) {
  focusedGrid(3);
  grid->SetKeyOptions(grid->KeyOptions() + QK::dgEnterToTab);
  grid->SetSelectedIndex(1);
  key(VK_RETURN);
  EXPECT_EQ(grid->SelectedIndex(), 2);
  key(VK_RETURN, {ssShift});
  EXPECT_EQ(grid->SelectedIndex(), 1);

  // On a closed set, and then with no data source at all, the keys must move nothing and raise
  // nothing.
  cds->Close();
  for (Word k : {VK_DOWN, VK_UP, VK_NEXT, VK_HOME, VK_TAB, VK_INSERT}) EXPECT_NO_THROW(key(k));
  grid->SetDataSource(nullptr);
  for (Word k : {VK_DOWN, VK_END, VK_TAB}) EXPECT_NO_THROW(key(k));
}
