// TqxCustomDBGrid: keys and navigation. KeyDown fires OnKeyDown once and
// never reaches the platform grid's KeyDown (which would fire it again);
// Ctrl with a key moves to the ends of the buffered window, of the data set
// or of the columns, plain keys move a row, a page or a column; Tab (and
// Enter with dgEnterToTab) walks the tab-stop columns, wrapping through the
// records; Insert inserts, Ctrl+Delete deletes after the confirmation.
//
// The next-row step appends a record at the end of the data set only on a
// grid that is not ReadOnly (the search dialog's read-only grid must never
// grow a blank row); Down on an untouched inserted record at the end does
// nothing, Up cancels it.
#include "platform/db/DB.h"
#include "platform/dbctrls/DBCtrlConsts.h"
#include "platform/ui/Dialogs.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/grid/Qxdbigrd.h"

namespace {

using QO = TqxDBGridOption;
using QK = TqxDBGridKeyOption;

bool IsPageOrLineKey(Word Key) { return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN; }

// At the end of the data set. The platform clears Eof for a record being
// inserted, also for one appended at the end; a record being inserted that
// is the last of the link's window counts as at the end.
bool AtEnd(TDataSet* DataSet, TDataLink* Link) {
  if (DataSet->Eof()) return true;
  return DataSet->State() == TDataSetState::dsInsert && Link->ActiveRecord() == Link->RecordCount() - 1;
}

}  // namespace

void TqxCustomDBGrid::KeyDown(Word& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
  if (!FDataLink->Active() || !GridAcceptsKey(Key, Shift)) return;
  TDataSet* ds = FDataLink->DataSet();
  if (IsPageOrLineKey(Key)) {
    if (HandleAllocated()) UpdateWindow(Handle());
    if (CurrentCustomEdit) CurrentCustomEdit->SetLeft(ClientWidth() + 10);
    if (!AcquireFocus()) return;
  }
  const bool ctrl = Shift.Contains(ssCtrl);
  if (!ctrl && UseRightToLeftAlignment()) {
    if (Key == VK_LEFT) Key = VK_RIGHT;
    else if (Key == VK_RIGHT) Key = VK_LEFT;
  }
  if (ctrl) {
    CtrlKey(Key);
    return;
  }

  switch (Key) {
    case VK_TAB: case VK_RETURN: case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_LEFT:
    case VK_UP: case VK_RIGHT: case VK_DOWN: case VK_INSERT: case VK_DELETE: {
      // A key typed in a control inside the cell's embedded control brings
      // the focus back to the grid first.
      TWinControl* active = Screen->ActiveControl();
      if (active && CurrentCustomEdit && active->Parent() == CurrentCustomEdit && !AcquireFocus()) return;
      break;
    }
    default: break;
  }

  const bool rowSelect = FOptions.Contains(QO::dgRowSelect);
  const bool shift = Shift.Contains(ssShift);
  switch (Key) {
    case VK_TAB:
      if (!Shift.Contains(ssAlt)) TabWalk(!shift);
      break;
    case VK_RETURN:
      if (FKeyOptions.Contains(QK::dgEnterToTab)) TabWalk(!shift);
      break;
    case VK_ESCAPE:
      FDataLink->Reset();
      if (!FOptions.Contains(QO::dgAlwaysShowEditor)) HideEditor();
      break;
    case VK_PRIOR: ds->MoveBy(-VisibleRowCount()); break;
    case VK_NEXT: ds->MoveBy(VisibleRowCount()); break;
    case VK_HOME:
      if (ds->FieldCount() == 1 || rowSelect) ds->First();
      else MoveCol(0);
      break;
    case VK_END:
      if (ds->FieldCount() == 1 || rowSelect) ds->Last();
      else MoveCol(ds->FieldCount() - 1);
      break;
    case VK_LEFT:
      if (rowSelect) PriorRowStep();
      else MoveCol(SelectedIndex() - 1);
      break;
    case VK_RIGHT:
      if (rowSelect) NextRowStep();
      else RightFromColumn();
      break;
    case VK_UP: PriorRowStep(); break;
    case VK_DOWN: NextRowStep(); break;
    case VK_INSERT:
      if (!FReadOnly && FOptions.Contains(QO::dgEditing) && FKeyOptions.Contains(QK::dgAllowInsert)) ds->Insert();
      break;
    case VK_F2: {
      TField* f = SelectedField();
      if (f && !IsBlobType(f->DataType()) && !HasCellControl(Col(), Row())) SetEditorMode(true);
      break;
    }
    default: break;
  }
}

void TqxCustomDBGrid::CtrlKey(Word& Key) {
  TDataSet* ds = FDataLink->DataSet();
  switch (Key) {
    case VK_PRIOR: case VK_UP: ds->MoveBy(-FDataLink->ActiveRecord()); break;
    case VK_NEXT: case VK_DOWN: ds->MoveBy(FDataLink->BufferCount() - FDataLink->ActiveRecord() - 1); break;
    case VK_HOME: ds->First(); break;
    case VK_END: ds->Last(); break;
    case VK_LEFT: MoveCol(0); break;
    case VK_RIGHT: MoveCol(ds->FieldCount() - 1); break;
    case VK_DELETE:
      if (FKeyOptions.Contains(QK::dgAllowDelete) && !FReadOnly && ds->CanModify() &&
          FOptions.Contains(QO::dgEditing)) {
        const bool confirmed =
            !FOptions.Contains(QO::dgConfirmDelete) ||
            MessageDlg(DBCtrlConsts::SDeleteRecordQuestion, mtConfirmation, TMsgDlgButtons{mbOK, mbCancel}, 0) != mrCancel;
        if (confirmed) {
          ds->Delete();
          HideEditor();
        }
      }
      Key = 0;
      break;
    default: break;
  }
}

// Right without row selection: out of the last fixed column (with
// dgFixedEditable) to the first scrollable column shown, else one column on.
void TqxCustomDBGrid::RightFromColumn() {
  const Integer fixedData = TCustomGrid::FixedCols() - FIndicatorOffset;
  const Integer current = SelectedIndex();
  if (FOptions.Contains(QO::dgFixedEditable) && current < fixedData) {
    if (current == fixedData - 1) {
      TGridDrawInfo info;
      TCustomGrid::CalcDrawInfo(info);
      MoveCol(info.Horz.FirstGridCell - FIndicatorOffset);
    } else {
      MoveCol(current + 1);
    }
    return;
  }
  MoveCol(current + 1);
}

bool TqxCustomDBGrid::LineDownStep() {
  TDataSet* ds = FDataLink->DataSet();
  const bool untouchedInsert =
      ds->State() == TDataSetState::dsInsert && !ds->Modified() && !FDataLink->isFieldModified();
  if (untouchedInsert) {
    if (AtEnd(ds, FDataLink)) return false;
    ds->Cancel();
  } else if (ds->Eof()) {
    const Integer active = FDataLink->ActiveRecord();
    if (active >= 0 && active < FDataLink->RecordCount() - 1 && ds->State() != TDataSetState::dsInsert)
      FDataLink->SetActiveRecord(active + 1);
    else
      ds->Next();
  } else {
    ds->Next();
  }
  return true;
}

void TqxCustomDBGrid::NextRowStep() {
  if (!LineDownStep()) return;
  TDataSet* ds = FDataLink->DataSet();
  if (ds->Eof() && ds->CanModify() && !FReadOnly && FOptions.Contains(QO::dgEditing) &&
      FKeyOptions.Contains(QK::dgAllowInsert)) {
    HideControls();
    ds->Append();
  }
}

void TqxCustomDBGrid::PriorRowStep() {
  TDataSet* ds = FDataLink->DataSet();
  if (ds->State() == TDataSetState::dsInsert && !ds->Modified() && AtEnd(ds, FDataLink) &&
      !FDataLink->isFieldModified()) {
    ds->Cancel();
  } else if (ds->Bof() && FDataLink->ActiveRecord() > 0) {
    FDataLink->SetActiveRecord(FDataLink->ActiveRecord() - 1);
  } else {
    ds->Prior();
  }
}

void TqxCustomDBGrid::TabWalk(bool Forward) {
  const Integer n = FieldCount();
  if (n <= 0) return;
  if (FSearchMode && FSearchEditor) {
    Integer c = FSearchEditor->Column;
    if (Forward && c < n - 1) ++c;
    if (!Forward && c > 0) --c;
    ShowSearchEditor(c);
    return;
  }
  const Integer start = SelectedIndex();
  const Integer first = FOptions.Contains(QO::dgFixedEditable) ? 0 : TCustomGrid::FixedCols() - FIndicatorOffset;
  TCustomForm* form = GetParentForm(this);
  auto tabStop = [&](Integer DataCol) { return TabStops(DataCol + FIndicatorOffset); };
  Integer c = start;
  // Two rounds of the columns at most: a walk that finds no tab stop ends
  // where it started instead of wrapping through the records for ever.
  for (Integer steps = 0; steps <= 2 * (n + 1); ++steps) {
    c += Forward ? 1 : -1;
    if (Forward && c >= n) {
      HideControls();
      if (FOptions.Contains(QO::dgTabExitsOnLastCol)) {
        if (form && form->HandleAllocated()) SendMessage(form->Handle(), WM_NEXTDLGCTL, 0, 0);
        return;
      }
      if (start == 0 && tabStop(0)) SuppressShowEditor = true;
      NextRowStep();
      c = 0;
    } else if (!Forward && c < first) {
      HideControls();
      if (FOptions.Contains(QO::dgTabExitsOnLastCol)) {
        if (form && form->HandleAllocated()) SendMessage(form->Handle(), WM_NEXTDLGCTL, 1, 0);
        return;
      }
      if (start != n - 1 && tabStop(n - 1)) SuppressShowEditor = true;
      PriorRowStep();
      c = n - 1;
    }
    if (c == start) return;
    SuppressShowEditor = false;
    if (!tabStop(c)) continue;
    Integer target = c + FIndicatorOffset;
    const bool fixedEditable = FOptions.Contains(QO::dgFixedEditable);
    if (Forward && fixedEditable && target == TCustomGrid::FixedCols()) {
      TGridDrawInfo info;
      TCustomGrid::CalcDrawInfo(info);
      target = info.Horz.FirstGridCell;
    }
    if (fixedEditable && target < TCustomGrid::FixedCols()) {
      // Straight into a fixed column: the platform grid does not move its
      // current cell there by itself.
      FDataLink->UpdateRecord();
      HideControls();
      MoveColRow(target, Row(), true, false);
      ColEnter();
      InvalidateEditor();
      SetLeftCol(TCustomGrid::FixedCols());
    } else {
      MoveCol(target - FIndicatorOffset);
    }
    return;
  }
}

void TqxCustomDBGrid::KeyPress(Char& Key) {
  const Char typed = Key;
  const bool alwaysShow = FOptions.Contains(QO::dgAlwaysShowEditor);
  if (FKeyOptions.Contains(QK::dgEnterToTab) && Key == Char(VK_RETURN)) Key = Char(VK_TAB);
  if (!alwaysShow && typed == Char(VK_RETURN)) FDataLink->UpdateRecord();
  TCustomGrid::KeyPress(Key);
  if (typed != Char(VK_RETURN) || alwaysShow) return;
  const bool canShow = CanShowEditor();
  if (!canShow && EditorMode()) SetEditorMode(false);
  if (!canShow || (CurrentCustomEdit && qxGetWantReturnsProp(CurrentCustomEdit))) Key = Char(VK_RETURN);
}

void TqxCustomDBGrid::TimedScroll(TGridScrollDirection Direction) {
  if (!FDataLink->Active()) return;
  TDataSet* ds = FDataLink->DataSet();
  if (Direction.Contains(sdUp)) ds->MoveBy(-(FDataLink->ActiveRecord() + 1));
  if (Direction.Contains(sdDown)) ds->MoveBy(FDataLink->RecordCount() - FDataLink->ActiveRecord());
  TGridScrollDirection across = Direction;
  across.Exclude(sdUp);
  across.Exclude(sdDown);
  if (!across.Empty()) TCustomGrid::TimedScroll(across);
}
