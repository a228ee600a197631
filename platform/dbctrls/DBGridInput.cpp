// TCustomDBGrid: keys, the mouse, the vertical scroll bar, and leaving the
// grid. Moves go to the data set; the grid follows its notifications.
#include <algorithm>

#include "platform/dbctrls/DBGrids.h"
#include "platform/ui/Dialogs.h"

using DBO = TDBGridOption;

BEGIN_MESSAGE_MAP(TCustomDBGrid)
  MESSAGE_HANDLER(WM_VSCROLL, WMVScroll)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
  MESSAGE_HANDLER(CM_EXIT, CMExit)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
END_MESSAGE_MAP

namespace {
// A record appended (or inserted at the end) that nobody has touched yet.
bool UntouchedAtEnd(TDataSet* ds, bool editorModified) {
  return ds->State() == TDataSetState::dsInsert && !ds->Modified() && !editorModified &&
         ds->CurrentPosition() >= ds->RecordCount();
}
}  // namespace

bool TCustomDBGrid::GridAcceptsKey(Word, TShiftState) { return dataLink_->Active(); }

void TCustomDBGrid::MoveCol(Integer RawCol) {
  RawCol = std::clamp(RawCol, std::min(indicatorOffset_, ColCount() - 1), ColCount() - 1);
  if (RawCol == Col()) return;
  UpdateData();
  SetCol(RawCol);
}

// Down: the next record; past the end an editable grid appends one, and an
// untouched appended record stays as it is.
void TCustomDBGrid::NextRow(bool Append) {
  TDataSet* ds = DataSet();
  if (!ds) return;
  if (ds->State() == TDataSetState::dsInsert && !ds->Modified() && !editModified_) {
    if (UntouchedAtEnd(ds, editModified_)) return;
    ds->Cancel();
    return;
  }
  ds->Next();
  if (Append && ds->Eof() && Editable()) ds->Append();
}

// Up: an untouched appended record is cancelled, else the prior record.
void TCustomDBGrid::PriorRow() {
  TDataSet* ds = DataSet();
  if (!ds) return;
  if (UntouchedAtEnd(ds, editModified_)) ds->Cancel();
  else ds->Prior();
}

void TCustomDBGrid::DeleteRecord() {
  TDataSet* ds = DataSet();
  if (!ds || !Editable() || ds->IsEmpty()) return;
  if (options_.Contains(DBO::dgConfirmDelete) &&
      MessageDlg(DBCtrlConsts::SDeleteRecordQuestion, mtConfirmation, mbOKCancel, 0) == mrCancel)
    return;
  editModified_ = false;
  ds->Delete();
}

void TCustomDBGrid::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);  // OnKeyDown; the grid's own navigation is replaced below
  if (Key == 0 || !GridAcceptsKey(Key, Shift)) return;
  TDataSet* ds = DataSet();
  const bool ctrl = Shift.Contains(ssCtrl), shift = Shift.Contains(ssShift);
  const Integer first = indicatorOffset_, last = ColCount() - 1;
  switch (Key) {
    case VK_UP: PriorRow(); break;
    case VK_DOWN: NextRow(true); break;
    case VK_PRIOR: ds->MoveBy(-VisibleDataRows()); break;
    case VK_NEXT: ds->MoveBy(VisibleDataRows()); break;
    case VK_HOME:
      if (ctrl) ds->First();
      else MoveCol(first);
      break;
    case VK_END:
      if (ctrl) ds->Last();
      else MoveCol(last);
      break;
    case VK_LEFT: MoveCol(Col() - 1); break;
    case VK_RIGHT: MoveCol(Col() + 1); break;
    case VK_TAB:
      if (Shift.Contains(ssAlt)) break;
      if (!shift) {
        if (Col() < last) {
          MoveCol(Col() + 1);
        } else {
          const Integer before = ds->RecNo();
          const TDataSetState state = ds->State();
          NextRow(true);
          if (ds->RecNo() != before || ds->State() != state) MoveCol(first);
        }
      } else if (Col() > first) {
        MoveCol(Col() - 1);
      } else if (!ds->Bof() || ds->State() == TDataSetState::dsInsert) {
        PriorRow();
        MoveCol(last);
      }
      break;
    case VK_INSERT:
      if (!ctrl && !shift && Editable()) ds->Insert();
      break;
    case VK_DELETE:
      if (ctrl) {
        DeleteRecord();
        Key = 0;
      }
      break;
    case VK_ESCAPE:
      // A changed cell gets its field's text back first; then the edit or
      // insert is cancelled.
      if (editModified_) {
        editModified_ = false;
        InvalidateEditor();
      } else if (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert) {
        ds->Cancel();
      }
      if (!options_.Contains(DBO::dgAlwaysShowEditor)) HideEditor();
      break;
    case VK_F2:
      SetEditorMode(true);
      if (InplaceEditor() && InplaceEditor()->Visible()) InplaceEditor()->Deselect();
      break;
    default:
      break;
  }
}

// Enter writes the text to the field before the grid opens or closes the
// editor.
void TCustomDBGrid::KeyPress(Char& Key) {
  if (Key == u'\r' && dataLink_->Active()) UpdateData();
  TCustomGrid::KeyPress(Key);
}

// A press on a data cell moves to its record and column; titles, the
// indicator and the current cell go the grid's way (sizing, moving, the
// editor).
void TCustomDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  const TGridCoord cell = MouseCoord(X, Y);
  const bool dataCell = cell.X >= indicatorOffset_ && cell.Y >= titleOffset_;
  const bool focused = HandleAllocated() && (Focused() || (InplaceEditor() && InplaceEditor()->Focused()));
  if (!dataLink_->Active() || Button != TMouseButton::mbLeft || Shift.Contains(ssDouble) || !dataCell ||
      GridState() != gsNormal || (focused && cell == TGridCoord{Col(), Row()})) {
    TCustomGrid::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (!focused && CanFocus()) SetFocus();
  if (!(Focused() || (InplaceEditor() && InplaceEditor()->Focused()))) return;
  if (cell.Y != Row()) DataSet()->MoveBy(cell.Y - Row());
  if (!options_.Contains(DBO::dgRowSelect)) MoveCol(cell.X);
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

bool TCustomDBGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  if (!TCustomControl::DoMouseWheelDown(Shift, MousePos))
    if (TDataSet* ds = DataSet()) ds->MoveBy(1);
  return true;
}

bool TCustomDBGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  if (!TCustomControl::DoMouseWheelUp(Shift, MousePos))
    if (TDataSet* ds = DataSet()) ds->MoveBy(-1);
  return true;
}

void TCustomDBGrid::TimedScroll(TGridScrollDirection Direction) {
  if (TDataSet* ds = DataSet()) {
    if (Direction.Contains(sdUp)) ds->MoveBy(-(dataLink_->ActiveRecord() + 1));
    else if (Direction.Contains(sdDown)) ds->MoveBy(dataLink_->RecordCount() - dataLink_->ActiveRecord());
  }
  const TGridScrollDirection sideways = Direction - TGridScrollDirection{sdUp, sdDown};
  if (!sideways.Empty()) TCustomGrid::TimedScroll(sideways);
}

// A title border dragged: the column's Width follows.
void TCustomDBGrid::ColumnWidthsUpdated() {
  if (updatingWidths_ == 0) {
    ++updatingWidths_;
    try {
      for (std::size_t k = 0; k < shown_.size(); ++k) {
        TColumn* c = columns_->Items(shown_[k]);
        const Integer w = ColWidths(indicatorOffset_ + static_cast<Integer>(k));
        if (!c->widthSet_ || c->width_ != w) {
          c->width_ = w;
          c->widthSet_ = true;
        }
      }
    } catch (...) {
      --updatingWidths_;
      throw;
    }
    --updatingWidths_;
  }
  TCustomGrid::ColumnWidthsUpdated();
}

// A title dragged: the column moves in Columns and, for default columns,
// its field's Index with it, so that Fields(i) keeps matching Columns[i].
void TCustomDBGrid::ColumnWasMoved(Integer FromIndex, Integer ToIndex) {
  TCustomGrid::ColumnWasMoved(FromIndex, ToIndex);
  const Integer from = FromIndex - indicatorOffset_, to = ToIndex - indicatorOffset_;
  const auto n = static_cast<Integer>(shown_.size());
  if (from < 0 || to < 0 || from >= n || to >= n) return;
  TColumn* moved = columns_->Items(shown_[static_cast<std::size_t>(from)]);
  TColumn* target = columns_->Items(shown_[static_cast<std::size_t>(to)]);
  ++layoutLock_;
  try {
    const Integer toIndex = target->Index();
    moved->SetIndex(toIndex);
    if (columns_->State() == TDBGridColumnsState::csDefault && moved->Field() && target->Field())
      moved->Field()->SetIndex(target->Field()->Index());
  } catch (...) {
    --layoutLock_;
    throw;
  }
  --layoutLock_;
  UpdateLayout();
}

void TCustomDBGrid::WMVScroll(TWMScroll& Message) {
  TDataSet* ds = DataSet();
  if (!ds || Message.ScrollBar()) {
    InheritedMessage(Message);
    return;
  }
  switch (Message.ScrollCode()) {
    case SB_LINEUP: ds->MoveBy(-1); break;
    case SB_LINEDOWN: ds->MoveBy(1); break;
    case SB_PAGEUP: ds->MoveBy(-VisibleDataRows()); break;
    case SB_PAGEDOWN: ds->MoveBy(VisibleDataRows()); break;
    case SB_TOP: ds->First(); break;
    case SB_BOTTOM: ds->Last(); break;
    case SB_THUMBPOSITION: {
      // The message carries 16 bits; the bar's own track position the rest.
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      si.fMask = SIF_RANGE | SIF_TRACKPOS;
      GetScrollInfo(Handle(), SB_VERT, &si);
      const Integer pos = si.nMax <= 0xFFFF ? static_cast<Word>(Message.ScrollPos()) : si.nTrackPos;
      if (ds->IsSequenced()) ds->SetRecNo(pos);
      else if (pos == 0) ds->First();
      else if (pos == 4) ds->Last();
      break;
    }
    default: break;
  }
}

void TCustomDBGrid::WMSize(TWMSize& Message) {
  InheritedMessage(Message);
  if (layoutLock_ > 0) return;
  UpdateRowCount();
  SyncCurrentRow();
  UpdateScrollBar();
}

// Leaving the grid: an untouched insert is cancelled (dgCancelOnExit),
// otherwise the edited text goes to its field.
void TCustomDBGrid::CMExit(TCMExit& Message) {
  if (TDataSet* ds = DataSet()) {
    if (options_.Contains(DBO::dgCancelOnExit) && ds->State() == TDataSetState::dsInsert && !ds->Modified() &&
        !editModified_)
      ds->Cancel();
    else
      UpdateData();
  }
  InheritedMessage(Message);
}

void TCustomDBGrid::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  UpdateLayout();
}
