// An embedded control putting the data set into edit state keeps the grid's
// controls in place while it holds the grid's skip scope: a data change
// arriving meanwhile (a data set re-reading its record before the edit)
// would otherwise take the focused control off its cell.
#include <gtest/gtest.h>

#include "QxCellControlsSupport.h"
#include "source/windows/foundation/qxdbedit.h"

namespace {

// The data set re-reads its records before it edits, as a server data set
// refreshing the row does: the grid sees a data change in browse state.
struct TResyncBeforeEdit : TObject {
  void BeforeEdit(TDataSet* DataSet) { DataSet->Resync(TResyncMode{}); }
};

class QxSkipHideControls : public QxCellControlsFixture {};

}  // namespace

TEST_F(QxSkipHideControls, TheScopeAroundAnEditStateChangeKeepsTheFocusedControlOnItsCell) {
  customers(6);
  auto* grid = makeGrid(600, 280);
  auto* edit = named<TqxDBEdit>(u"edCity");
  edit->SetBounds(10, 320, 100, 22);
  grid->ControlType()->Add(u"CITY;CustomEdit;edCity");
  show(form);
  grid->RefreshDisplay();
  grid->SetFocus();
  pump();
  TResyncBeforeEdit resync;
  cds->BeforeEdit = TDataSetNotifyEvent(&resync, &TResyncBeforeEdit::BeforeEdit);
  for (bool scoped : {true, false}) {
    SCOPED_TRACE(scoped ? "inside the scope" : "without it");
    if (cds->State() != TDataSetState::dsBrowse) cds->Cancel();
    grid->SetActiveField(u"CITY");
    pump();
    edit->SetFocus();
    ASSERT_TRUE(edit->Visible());
    ASSERT_TRUE(edit->Focused());
    const TRect cell = grid->CellRect(grid->Col(), grid->Row());
    ASSERT_EQ(edit->BoundsRect(), cell);
    bool aborted = false;
    try {
      TqxCustomDBGrid::TSkipHideControlsScope keep(scoped ? grid : nullptr);
      cds->Edit();
    } catch (const EAbort&) {
      aborted = true;
    }
    if (scoped) {
      EXPECT_FALSE(aborted);
      EXPECT_EQ(cds->State(), TDataSetState::dsEdit);
      EXPECT_TRUE(edit->Visible());
      EXPECT_EQ(edit->BoundsRect(), cell) << "still on its cell";
      EXPECT_TRUE(edit->Focused()) << "still holding the focus";
    } else {
      EXPECT_FALSE(edit->Visible() && edit->BoundsRect() == cell) << "taken off its cell";
      EXPECT_FALSE(edit->Focused());
    }
  }
  cds->BeforeEdit = nullptr;
}

TEST_F(QxSkipHideControls, TheFlagIsClearedWhenTheScopeIsLeftByAnError) {
  customers(3);
  auto* grid = makeGrid(600, 280);
  show(form);
  // The flag is only reachable through its effect: a browse-state data
  // change after the scope hides the control again.
  auto* edit = named<TqxDBEdit>(u"edCity");
  edit->SetBounds(10, 320, 100, 22);
  grid->ControlType()->Add(u"CITY;CustomEdit;edCity");
  grid->RefreshDisplay();
  grid->SetFocus();
  grid->SetActiveField(u"CITY");
  pump();
  ASSERT_TRUE(edit->Visible());
  try {
    TqxCustomDBGrid::TSkipHideControlsScope keep(grid);
    throw EAbort(u"");
  } catch (const EAbort&) {
  }
  cds->Resync(TResyncMode{});
  EXPECT_FALSE(edit->Visible()) << "the grid hides its control on a browse-state change again";
}
