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
#include "platform/db/DB.h"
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
