// TqxCustomDBGrid: the vertical scroll bar and the wheel move the data set.
// - Line up and down step one record with the next- and prior-row rules
//   (an untouched insert is cancelled rather than left behind; the bar
//   never appends); page up and down move by the visible rows; top and
//   bottom go to the ends.
// - The thumb: on a sequenced data set the record number becomes the
//   bar's track position (pending edits are posted first); otherwise the
//   bar has the five places 0 to 4: first record, a page up, nothing, a
//   page down, the last record. Tracking moves nothing.
// - The wheel moves one record per notification and counts as handled,
//   also on a grid without a data set.
// Without an active link, or when the grid cannot take the focus, the bar
// moves nothing.
// - The horizontal bar is the platform grid's, except with a background
//   picture for data cells or right to left (not while tracking): then the
//   embedded control is hidden, the grid scrolls under an update lock and
//   is repainted whole, since a picture cannot be scrolled by copying.
// - Actions reach the grid as a component first, then its data link.
// - A button press on a grid of an MDI child form whose screen focus is on
//   another form (or nowhere) gives the grid the focus first; the press is
//   dropped when it does not take it.
#include "platform/db/DB.h"
#include "platform/ui/Forms.h"
#include "source/windows/grid/Qxdbigrd.h"

void TqxCustomDBGrid::WMVScroll(TWMScroll& Message) {
  if (CurrentCustomEdit) CurrentCustomEdit->SetLeft(ClientWidth() + 10);
  if (!AcquireFocus() || !FDataLink->Active()) return;
  TDataSet* ds = FDataLink->DataSet();
  switch (LOWORD(Message.WParam)) {
    case SB_LINEUP: PriorRowStep(); break;
    case SB_LINEDOWN: LineDownStep(); break;
    case SB_PAGEUP: ds->MoveBy(-VisibleRowCount()); break;
    case SB_PAGEDOWN: ds->MoveBy(VisibleRowCount()); break;
    case SB_THUMBPOSITION: ThumbPosition(HIWORD(Message.WParam)); break;
    case SB_TOP: ds->First(); break;
    case SB_BOTTOM: ds->Last(); break;
    default: break;
  }
}

// Position is the message's place, used by the five-place bar of a data
// set that is not sequenced; a sequenced one reads the bar's track
// position, which is not limited to 16 bits.
void TqxCustomDBGrid::ThumbPosition(Integer Position) {
  TDataSet* ds = FDataLink->DataSet();
  if (!ds->IsSequenced()) {
    switch (Position) {
      case 0: ds->First(); break;
      case 1: ds->MoveBy(-VisibleRowCount()); break;
      case 3: ds->MoveBy(VisibleRowCount()); break;
      case 4: ds->Last(); break;
      default: break;
    }
    return;
  }
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(Handle(), SB_VERT, &si);
  const Integer track = si.nTrackPos;
  ds->CheckBrowseMode();
  const bool moved = ds->RecNo() != track;
  if (track <= 1) ds->First();
  else if (track < ds->RecordCount()) ds->SetRecNo(track);
  else ds->Last();
  ds->Resync({});
  if (moved) DoTopRowChanged();
}

bool TqxCustomDBGrid::DoMouseWheelDown(TShiftState, TPoint) {
  if (FDataLink->Active() && FDataLink->DataSet()) FDataLink->DataSet()->Next();
  return true;
}

bool TqxCustomDBGrid::DoMouseWheelUp(TShiftState, TPoint) {
  if (FDataLink->Active() && FDataLink->DataSet()) FDataLink->DataSet()->Prior();
  return true;
}

void TqxCustomDBGrid::WMHScroll(TWMScroll& Message) {
  const bool tracking = LOWORD(Message.WParam) == SB_THUMBTRACK;
  if (tracking || (!FPaintOptions->HaveBackgroundForDataCells() && !UseRightToLeftAlignment())) {
    InheritedMessage(Message);
    return;
  }
  if (CurrentCustomEdit) {
    CurrentCustomEdit->Hide();
    CurrentCustomEdit = nullptr;
  }
  if (!AcquireFocus()) return;
  const TRect before = TCustomGrid::CellRect(Col(), Row());
  BeginUpdate();
  try {
    InheritedMessage(Message);
    const TRect after = TCustomGrid::CellRect(Col(), Row());
    const bool leftOfView = Col() >= TCustomGrid::FixedCols() && Col() < LeftCol();
    if (InplaceEditor() && (leftOfView || after.Left < before.Left)) InplaceEditor()->SetLeft(Width() + 10);
  } catch (...) {
    EndUpdate(false);
    throw;
  }
  EndUpdate(false);
  Invalidate();
}

bool TqxCustomDBGrid::MDIChildTakesFocus() {
  if (ComponentState().Contains(TComponentStateItem::csDesigning)) return true;
  TCustomForm* form = GetParentForm(this);
  if (!form || form->FormStyle() != TFormStyle::fsMDIChild) return true;
  TWinControl* active = Screen->ActiveControl();
  if (active && GetParentForm(active) == form) return true;
  ::SetFocus(Handle());
  return ::GetFocus() == Handle();
}

void TqxCustomDBGrid::WMLButtonDown(TWMLButtonDown& Message) {
  if (MDIChildTakesFocus()) InheritedMessage(Message);
}

void TqxCustomDBGrid::WMRButtonDown(TWMRButtonDown& Message) {
  if (MDIChildTakesFocus()) InheritedMessage(Message);
}

bool TqxCustomDBGrid::ExecuteAction(TBasicAction* Action) {
  return TCustomGrid::ExecuteAction(Action) || FDataLink->ExecuteAction(Action);
}

bool TqxCustomDBGrid::UpdateAction(TBasicAction* Action) {
  return TCustomGrid::UpdateAction(Action) || FDataLink->UpdateAction(Action);
}
