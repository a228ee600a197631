// TVynStringGrid: double clicks, the right button and the bookkeeping after
// a row or column move.
#include <algorithm>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridCompanions.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/render/VynUtil.h"

namespace {

// Where an index ends up when the entry at From moves to To (the entries
// between shift by one toward From).
Integer IndexAfterMove(Integer Index, Integer From, Integer To) {
  if (Index == From) return To;
  if (From < To && Index > From && Index <= To) return Index - 1;
  if (To < From && Index >= To && Index < From) return Index + 1;
  return Index;
}

// Moves the entry at From to To in an array, the entries between shifting.
template <class A>
void MoveEntry(A& Array, Integer From, Integer To) {
  const auto f = static_cast<std::size_t>(From), t = static_cast<std::size_t>(To);
  if (f < t) std::rotate(Array.begin() + f, Array.begin() + f + 1, Array.begin() + t + 1);
  else std::rotate(Array.begin() + t, Array.begin() + f, Array.begin() + f + 1);
}

}  // namespace

// ---- Left double click ----------------------------------------------------------------------------

void TVynStringGrid::HandleLeftDoubleClick(TWMMouse& Message) {
  const Integer X = Message.XPos(), Y = Message.YPos();
  Integer ACol = -1, ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  // Whatever path ends the handler, the forced selection does not outlive it.
  struct TForceSelScope {
    bool& Flag;
    ~TForceSelScope() { Flag = false; }
  } forceSel{St().FForceSel};
  if (St().FMouseActions->RangeSelectAndEdit()) St().FForceSel = true;
  if (ACol == -1) {
    if (FixedRowAlways()) {
      InheritedMessage(Message);
      return;
    }
    ACol = ColCount() - 1;
    ARow = 0;
  }
  if (AutoSizeOnDoubleClick(Message, X, ACol, ARow)) return;
  // A double click on a cell button is two presses of the button.
  if (ARow >= 0 && HasButton(ACol, ARow)) {
    const TRect button = GetCellControlRect(ACol, ARow);
    if (PtInRect(&button, POINT{X, Y})) return;
  }
  InheritedMessage(Message);
  if (OnDblClickCell) {
    Integer c = -1, r = -1;
    MouseToCell(X, Y, c, r);
    // Off the cells there is no cell to report.
    if (c >= 0 && r >= 0) OnDblClickCell(this, r, c);
  }
  if (ACol >= 0 && ARow >= 0) EditOnDoubleClick(ACol, ARow);
  St().FForceSel = false;
  if (ACol < 0 || ARow < 0) return;
  if (ARow < FixedRows() && St().FMouseActions->FixedRowsEdit() == TGridFixedCellEdit::fceDblClick)
    EditFixedCell(ACol, ARow);
  else if (ACol < FixedCols() && St().FMouseActions->FixedColsEdit() == TGridFixedCellEdit::fceDblClick)
    EditFixedCell(ACol, ARow);
}

bool TVynStringGrid::AutoSizeOnDoubleClick(TWMMouse& Message, Integer X, Integer ACol, Integer ARow) {
  if (ARow < 0 || ARow >= FixedRows() || !Options().Contains(goColSizing) ||
      !St().FMouseActions->AutoSizeColOnDblClick())
    return false;
  const TRect cr = CellRect(ACol, ARow);
  Integer sized = -1;
  if (std::abs(X - cr.Left) < 4) {
    St().FDblClk = true;
    if (ACol - 1 >= FixedCols()) sized = ACol - 1;
  }
  if (sized < 0 && std::abs(X - cr.Right) < 4 && ACol >= FixedCols()) {
    St().FDblClk = true;
    sized = ACol;
  }
  if (sized < 0) return false;
  bool allow = true;
  if (OnColumnSize) OnColumnSize(this, sized, allow);
  if (allow) {
    AutoSizeCol(sized, 0);
    if (OnEndColumnSize) OnEndColumnSize(this, sized);
  }
  InheritedMessage(Message);
  return true;
}

void TVynStringGrid::EditOnDoubleClick(Integer ACol, Integer ARow) {
  if (St().FMouseActions->EditOnDblClickOnly()) {
    const bool rangeSelect = St().FMouseActions->RangeSelectAndEdit();
    St().FMouseActions->SetRangeSelectAndEdit(true);
    try {
      if (IsEditable(ACol, ARow)) {
        SetOptions(Options() + goEditing);
        St().FOldCol = ACol;
        St().FOldRow = ARow;
        ShowInplaceEdit();
      }
    } catch (...) {
      St().FMouseActions->SetRangeSelectAndEdit(rangeSelect);
      throw;
    }
    St().FMouseActions->SetRangeSelectAndEdit(rangeSelect);
    return;
  }
  if (!St().FMouseActions->RangeSelectAndEdit() || !IsEditable(DisplayToRealCol(ACol), ARow)) return;
  SetOptions(Options() + goEditing);
  // The press that opens the editor, at the base cell's corner.
  const TPoint b = BaseCell(DisplayToRealCol(ACol), ARow);
  const TRect r = CellRect(RealToDisplayCol(b.X), b.Y);
  MouseDown(TMouseButton::mbLeft, {}, r.Left + 4, r.Top + 4);
}

// ---- The fixed-cell editor --------------------------------------------------------------------------

void TVynStringGrid::EditFixedCell(Integer ACol, Integer ARow) {
  if (!St().EditTrans || ACol < 0 || ARow < 0) return;
  if (St().EditTrans->Visible() && !St().EditTrans->StopEdit()) return;
  // The editor opens only while the answer stays false: the application
  // refuses the fixed cell's editing by allowing the click.
  bool allow = false;
  CanClickCell(ACol, ARow, allow);
  if (allow) return;
  TRect r = CellRect(ACol, ARow);
  InflateRect(&r, -1, -1);
  const Integer realCol = RealColIndex(ACol);
  // The editor lies over the cell, in the grid's window.
  if (St().EditTrans->Parent() != this) St().EditTrans->SetParent(this);
  St().EditTrans->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  St().EditTrans->SetText(TBaseGrid::GetCell(realCol, ARow));
  St().EditTrans->SetCol(realCol);
  St().EditTrans->SetRow(ARow);
  St().EditTrans->SetVisible(true);
  if (St().EditTrans->CanFocus()) St().EditTrans->SetFocus();
}

// ---- Right button ---------------------------------------------------------------------------------

void TVynStringGrid::HandleRightButtonDown(TWMMouse& Message) {
  InheritedMessage(Message);
  const Integer X = Message.XPos(), Y = Message.YPos();
  Integer ACol = -1, ARow = -1;
  MouseToCell(X, Y, ACol, ARow);
  const bool onCell = ACol >= 0 && ARow >= 0;
  if (St().FMouseActions->SelectOnRightClick() && onCell && ACol >= FixedCols() && ARow >= FixedRows() &&
      !IsFixed(ACol, ARow))
    SelectOnRightClick(X, Y, ACol, ARow);
  if (OnRightClickCell) OnRightClickCell(this, ARow, ACol);
  // Links are edited by a right click, as a left click opens them.
  if (URLShow() && URLEdit() && onCell && IsURL(TBaseGrid::GetCell(DisplayToRealCol(ACol), ARow))) {
    SetCol(ACol);
    SetRow(ARow);
    ShowEditor();
  }
}

void TVynStringGrid::SelectOnRightClick(Integer X, Integer Y, Integer ACol, Integer ARow) {
  MouseDown(TMouseButton::mbLeft, {}, X, Y);
  MouseUp(TMouseButton::mbLeft, {}, X, Y);
  if (IsSelected(ACol, ARow)) {
    bool canSelect = true;
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, canSelect);
  } else {
    const Integer left = LeftCol();
    const bool keep = St().FNavigation->KeepHorizScroll();
    if (keep) BeginUpdate();
    try {
      const TPoint b = BaseCell(DisplayToRealCol(ACol), ARow);
      MoveColRow(RealToDisplayCol(b.X), b.Y, true, true);
    } catch (...) {
      SetLeftCol(left);
      if (keep) EndUpdate();
      throw;
    }
    SetLeftCol(left);
    if (keep) EndUpdate();
  }
  if (!St().FMouseActions->DisjunctRowSelect()) return;
  if (GetKeyState(VK_CONTROL) < 0 || St().FMouseActions->DisjunctRowSelectNoCtrl()) {
    SetRowSelect(ARow, !GetRowSelect(ARow));
    return;
  }
  // A right click inside a multi-row selection keeps it for the popup menu.
  if (RowSelectCount() > 1 && PopupMenu() && IsSelected(ACol, ARow)) return;
  ClearRowSelect();
  SetRowSelect(ARow, true);
}

void TVynStringGrid::HandleRightButtonUp(TWMMouse& Message) {
  // The move goes on: neither its end nor the popup menu.
  if (RowColMoveShown()) {
    Message.Result = 0;
    return;
  }
  InheritedMessage(Message);
}

// ---- Moved columns and rows -------------------------------------------------------------------------

// The platform's move (the grid's own MoveColumn and a release of the
// platform's column drag alike) has moved the displayed widths and kept
// the current cell on its cell before it calls this: what is left is
// what the platform does not know of.
void TVynStringGrid::ColumnWasMoved(Integer FromIndex, Integer ToIndex) {
  const Integer rFrom = DisplayToRealCol(FromIndex), rTo = DisplayToRealCol(ToIndex);
  if (rFrom < St().FColumnOrder->Count() && rTo < St().FColumnOrder->Count()) {
    const Integer v = St().FColumnOrder->Items(rFrom);
    St().FColumnOrder->Delete(rFrom);
    St().FColumnOrder->Insert(rTo, v);
  }
  const bool hidden = St().FNumHidden > 0;
  // The stored cells, the hidden rows' texts and the hidden-column flags
  // are by real column: they move together, so the mapping stays whole.
  const Integer all = std::min(ColCount() + St().FNumHidden, kMaxHiddenCols);
  if (hidden && rFrom < all && rTo < all) {
    MoveEntry(St().FVisibleCol, rFrom, rTo);
    MoveEntry(St().FAllColWidths, rFrom, rTo);
    RebuildColumnMap();
  }
  // Sizes moved on either path: the release that follows sorts nothing.
  St().ColMoveFlg = true;
  const Integer cellFrom = hidden ? rFrom : FromIndex, cellTo = hidden ? rTo : ToIndex;
  if (NumHiddenRows() > 0) {
    TGridItems* items = HiddenItems();
    for (Integer i = 0; i < items->Count(); ++i) {
      TStrings* texts = items->Items(i)->Items();
      if (cellFrom >= texts->Count() || cellTo >= texts->Count()) continue;
      texts->Move(cellFrom, cellTo);
    }
  }
  const Integer sortCol = St().FSortSettings->Column();
  if (sortCol >= 0) St().FSortSettings->SetColumn(IndexAfterMove(sortCol, rFrom, rTo));
  if (St().FSortSettings->IndexShow()) {
    for (Integer i = 0; i < St().FSortIndexes->Count(); ++i) {
      const Integer item = St().FSortIndexes->Items(i);
      const Integer direction = item & ~0x7FFFFFFF;
      St().FSortIndexes->SetItems(i, IndexAfterMove(item & 0x7FFFFFFF, rFrom, rTo) | direction);
    }
  }
  if (hidden) {
    // The store moves by real column; the event still names the displayed
    // positions the user moved between.
    MoveStoredColumns(rFrom, 1, rTo);
    if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
  } else {
    TBaseGrid::ColumnWasMoved(FromIndex, ToIndex);
  }
  if (St().FFloatingFooter->Visible()) St().FFooterPanel->Invalidate();
}

void TVynStringGrid::RowWasMoved(Integer FromIndex, Integer ToIndex) {
  // Sizes moved on either path: the release that follows sorts nothing.
  St().ColMoveFlg = true;
  // The platform moved the heights before this: the handler sees them.
  TBaseGrid::RowWasMoved(FromIndex, ToIndex);
}

bool TVynStringGrid::IsFooterRowTarget(Integer ToIndex) {
  return St().FFloatingFooter->Visible() && St().FFloatingFooter->FooterStyle() == TFooterStyle::fsFixedLastRow &&
         ToIndex == RowCount() - 1;
}
