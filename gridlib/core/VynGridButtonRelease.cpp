// TVynStringGrid: the release of the left button. It finishes what the
// press started (fixed sizing, pushed buttons, a pending selection click,
// disjunct selection, row and column moves, selection resizing) and sorts
// on a click of the sort row.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynGridState.h"
#include "gridlib/core/VynHintWindow.h"
#include "platform/core/Clock.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/Windows.h"

namespace {

bool Has(const TGridOptions& O, TGridOption V) { return O.Contains(V); }

bool Designing(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDesigning); }

// Half-open test: the right and bottom edges are outside.
bool Inside(const TRect& R, Integer X, Integer Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

}  // namespace

void TVynStringGrid::HandleLeftButtonUp(TWMMouse& Message) {
  const Integer x = GET_X_LPARAM(Message.LParam), y = GET_Y_LPARAM(Message.LParam);
  // Every press and drag flag is cleared first, so no later early return leaves press state
  // behind.
  St().ColMoveFlg = false;
  St().ColSizeFlg = false;
  St().FMouseDown = false;
  St().FMouseKeepDown = false;
  St().FMouseDownMove = false;
  St().FMouseSelectMode = TMouseSelectMode::msNormal;
  St().FMouseSelectStart = -1;
  if (St().FCtrlDown) {
    St().FCtrlDown = false;
    // Removes the highlight drawn on the Ctrl-pressed cell.
    RepaintCell(RealToDisplayCol(St().FCtrlXY.X), St().FCtrlXY.Y);
  }
  if (Look() == TGridLook::glListView) Invalidate();
  // The four move-arrow windows are hidden at run time only.
  if (!Designing(this))
    for (TArrowWindow* a : {St().ArwU, St().ArwD, St().ArwL, St().ArwR})
      if (a) a->Hide();
  // Fixed-column sizing is finished before the release point is mapped to a cell.
  ReleaseFixedSizing(x, y);
  if (St().FFixedCellPushed) {
    RECT r = St().FPushedFixedCell;
    // Redraws the pushed fixed cell raised again.
    DrawEdge(Canvas()->Handle(), &r, BDR_RAISEDINNER, BF_RIGHT | BF_BOTTOM);
    DrawEdge(Canvas()->Handle(), &r, BDR_RAISEDINNER, BF_LEFT | BF_TOP);
    St().FFixedCellPushed = false;
  }
  Integer acol = -1, arow = -1;
  MouseToCell(x, y, acol, arow);
  // The display column is kept for CellRect in the click-sort, while the real column is passed
  // alongside it.
  const Integer dcol = acol;
  if (St().FPushedCellButton.X != -1) {
    // The button was captured at the press: the release ends the capture
    // and the push wherever it happens. Released off the cells (beyond
    // the grid, as capture allows) the button comes up without a click.
    const TPoint pushed = St().FPushedCellButton;
    St().FPushedCellButton = {-1, -1};
    ::ReleaseCapture();
    if (acol >= 0 && arow >= 0) {
      const bool noDisabledLook = St().FControlLook->NoDisabledButtonLook();
      const bool enabled = noDisabledLook ? Has(Options(), goEditing) : IsEditable(acol, arow);
      // The click fires when the button is enabled, when the disabled look is off, or for a button
      // in a fixed cell. OnButtonClick gets the pushed cell, not the release cell.
      if (enabled || noDisabledLook || pushed.X < FixedCols() || pushed.Y < FixedRows()) {
        if (!IsNode(pushed.Y)) PushButton(pushed.X, pushed.Y, false);
        if (OnButtonClick) OnButtonClick(this, pushed.X, pushed.Y);
      }
    } else if (!IsNode(pushed.Y) && HasButton(DisplayToRealCol(pushed.X), pushed.Y)) {
      PushButton(pushed.X, pushed.Y, false);
    }
  }
  if ((Designing(this) || HintShowSizing()) && St().FScrollHintShow) {
    if (St().FScrollHintWnd) St().FScrollHintWnd->ReleaseHandle();
    St().FScrollHintShow = false;
  }
  // A release on a cell button's own rectangle ends the handling here.
  if (acol >= 0 && arow >= 0 && HasButton(acol, arow) && Inside(GetCellControlRect(acol, arow), x, y)) return;
  // A release in the header under the split cursor is a column resize, not a click.
  const bool sizingCursor = arow >= 0 && arow < FixedRows() && acol >= 0 && Has(Options(), goColSizing) &&
                            ::GetCursor() == Screen->Cursors(crHSplit);
  // Here OnClick fires only for fixed cells.
  if (OnClick && !sizingCursor && acol >= 0 && arow >= 0 && (arow < FixedRows() || acol < FixedCols())) OnClick(this);
  if (GridState() == gsSelecting || Dragging()) {
    SetGridState(gsNormal);
    Click();
  }
  bool done = false;
  // Done is set when a disjunct row toggle consumed the release.
  ReleaseSelectionClick(acol, arow, x, y, done);
  if (done) return;
  ReleaseDisjunct(acol, arow);
  // Taken before the inherited handling, and passed on so a finished move is not followed by a
  // sort.
  const bool moved = ReleaseMove(acol, arow);
  InheritedMessage(Message);
  if (GridState() == gsSelecting) SetGridState(gsNormal);
  if (St().FMouseResize) {
    const TGridRect orig = St().FDropSelection;
    if (OnSelectionResize) OnSelectionResize(this, orig, Selection());
    // After a resize made with editing disabled, the clipboard contents are pasted into the new
    // selection.
    if (St().FEditDisable)
      if (const auto& paste = RequiredGridServices(u"the selection's resize").PasteSelectionFromClipboard) paste(this);
    St().FMouseResize = false;
    St().FEditDisable = false;
    if (OnSelectionResized) OnSelectionResized(this, orig, Selection());
  }
  // There is no sort after a column move or size, or for a release off the cells.
  if (St().ColMoveFlg || St().ColSizeFlg || acol < 0 || arow < 0) return;
  if (acol < FixedCols() && !St().FSortSettings->FixedCols()) return;
  // Fixed columns sort only when FSortSettings allows it.
  ReleaseClickSort(DisplayToRealCol(acol), dcol, arow, x, y, moved);
}

void TVynStringGrid::ReleaseFixedSizing(Integer X, Integer Y) {
  if (St().FSizingFixed) {
    St().FSizeFixed = false;
    St().FSizingFixed = false;
    Integer w = X;
    // The new width is X minus the widths of the columns before it. For example, X=130 with
    // columns 0 and 1 at 50 and 40 sizes column 2 to 40.
    for (Integer c = 0; c < St().FSizeFixedCol; ++c) w -= ColWidths(c);
    SetColWidths(St().FSizeFixedCol, w);
    if (OnEndColumnSize) OnEndColumnSize(this, St().FSizeFixedCol);
    if (OnUpdateColumnSize) {
      const Integer before = w;
      OnUpdateColumnSize(this, St().FSizeFixedCol, w);
      // Applied again only when the handler changed the width. Rows have no matching update event.
      if (w != before) SetColWidths(St().FSizeFixedCol, w);
    }
  }
  if (St().FSizingFixedR) {
    St().FSizeFixedR = false;
    St().FSizingFixedR = false;
    Integer h = Y;
    for (Integer r = 0; r < St().FSizeFixedRow; ++r) h -= RowHeights(r);
    SetRowHeights(St().FSizeFixedRow, h);
    if (OnEndRowSize) OnEndRowSize(this, St().FSizeFixedRow);
  }
}

// The press on a selected cell left the selection alone for a drag; no
// drag happened, so the release selects the cell (or its row).
void TVynStringGrid::ReleaseSelectionClick(Integer ACol, Integer ARow, Integer X, Integer Y, bool& Done) {
  if (!St().FSelectionClick) return;
  // One-shot: it is cleared even when the release lands on a fixed cell.
  St().FSelectionClick = false;
  if (ARow < FixedRows() || ACol < FixedCols()) return;
  const bool disjunctRows = St().FMouseActions->DisjunctRowSelect() && St().FDragDropSettings->OleDropSource();
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  // Without Ctrl, the disjunct row selection is cleared. The row is toggled only with Ctrl or the
  // no-Ctrl setting; otherwise the ordinary selection below follows.
  if (disjunctRows && !ctrl) ClearRowSelect();
  if (disjunctRows && (ctrl || St().FMouseActions->DisjunctRowSelectNoCtrl())) {
    SetRowSelect(ARow, !GetRowSelect(ARow));
    if (OnMouseUp) OnMouseUp(this, TMouseButton::mbLeft, TShiftState{ssCtrl}, X, Y);
    Done = true;
    return;
  }
  // The indicator column is repainted before and after, so its mark leaves the old row and appears
  // on the new one.
  const bool indicator = RowIndicator() && FixedCols() > 0;
  if (indicator) RepaintCell(0, Row());
  if (Has(Options(), goRowSelect)) SetSelection(TGridRect{FixedCols(), ARow, ColCount() - 1, ARow});
  else SetSelection(TGridRect{ACol, ARow, ACol, ARow});
  if (indicator) RepaintCell(0, Row());
}

void TVynStringGrid::ReleaseDisjunct(Integer ACol, Integer ARow) {
  if (St().FMouseActions->DisjunctRowSelect()) {
    // Clicks on a node's column 0 are left alone.
    if (!IsNode(ARow) || ACol != 0) {
      if (!(ACol == 0 && St().FMouseActions->HotmailRowSelect())) SelectionToRowSelect(false);
      // Deselects only a body row, and only when FDeselectState is set. The real row is used when
      // the selection is persistent.
      if (ARow >= FixedRows() && ARow < RowCount() - FixedFooters() && St().FDeselectState)
        SetRowSelect(St().FMouseActions->RowSelectPersistent() ? DisplayToRealRow(ARow) : ARow, false);
      St().FDeselectState = false;
    }
  }
  // When GetNodeState is false, a click on a node selects its group. For ARow 5 and span 4,
  // disjunct mode selects rows 6 to 8; otherwise the rectangle covers rows 5 to 8.
  if (ARow >= 0 && IsNode(ARow) && St().FGrouping->AutoSelectGroup() && ACol > 0 && !GetNodeState(ARow)) {
    const Integer span = GetNodeSpan(ARow);
    if (St().FMouseActions->DisjunctRowSelect()) {
      for (Integer r = ARow + 1; r <= ARow + span - 1; ++r) SetRowSelect(DisplayToRealRow(r), true);
    } else {
      SetSelection(TGridRect{FixedCols(), ARow, ColCount() - 1, ARow + span - 1});
    }
  }
  if (St().FMouseActions->DisjunctColSelect()) {
    SelectionToColSelect(false);
    if (ACol >= FixedCols() && ACol < ColCount() - FixedRightCols() && St().FDeselectState) SetColSelect(ACol, false);
    St().FDeselectState = false;
  }
}

// The end of a row or column move shown by the moving button; True when
// one ended here.
bool TVynStringGrid::ReleaseMove(Integer ACol, Integer ARow) {
  const TCursor cursor = Screen->Cursor();
  const bool moving = GridState() == gsRowMoving || GridState() == gsColMoving;
  // Only an enhanced row or column move with the drag or no-drop cursor ends here.
  if ((cursor != crDrag && cursor != crNoDrop) || !moving || !EnhRowColMove()) return false;
  if (St().MoveButton) {
    St().MoveButton->SetEnabled(false);
    St().MoveButton->Hide();
  }
  if (St().MoveForm) {
    St().MoveForm->Free();
    St().MoveForm = nullptr;
  }
  Screen->SetCursor(crDefault);
  const bool columns = GridState() == gsColMoving;
  if (cursor == crNoDrop) {
    if (St().Movecell >= 0) {
      // A cancelled drop repaints the header to remove the move marker.
      if (columns) RepaintRow(0);
      else RepaintCol(0);
    }
  } else if (columns && St().Movecell >= 0 && ACol >= FixedCols() && ACol != St().Movecell) {
    MoveColumn(St().Movecell, ACol);
  } else if (!columns && St().Movecell >= 0 && ARow >= FixedRows() && ARow != St().Movecell) {
    MoveRow(St().Movecell, ARow);
  }
  // Stops the timer with id 1.
  if (HandleAllocated()) ::KillTimer(Handle(), 1);
  SetGridState(gsNormal);
  return true;
}

// ---- The click-sort ----------------------------------------------------------------------------

void TVynStringGrid::ReleaseClickSort(Integer ACol, Integer DCol, Integer ARow, Integer X, Integer Y, bool Moved) {
  // The check-box and radio mouse-up events fire even for a double-click release.
  bool state = false;
  if (HasCheckBox(ACol, ARow) && GetCheckBoxState(ACol, ARow, state) && OnCheckBoxMouseUp)
    OnCheckBoxMouseUp(this, ACol, ARow, state);
  Integer idx = -1;
  if (IsRadio(ACol, ARow) && GetRadioIdx(ACol, ARow, idx) && OnRadioMouseUp) OnRadioMouseUp(this, ACol, ARow, idx);
  bool doSort = true;
  // The release that follows a double-click only clears the flag.
  if (St().FDblClk) {
    St().FDblClk = false;
    return;
  }
  const TRect cr = CellRect(DCol, ARow);
  // Within 3 pixels of a column border on row 0, the release is a sizing, not a sort.
  if (ARow == 0 && Has(Options(), goColSizing) && (std::abs(X - cr.Left) <= 3 || std::abs(X - cr.Right) <= 3)) return;
  Integer downCol = -1, downRow = -1;
  // The press cell comes from the stored click position, so a sort needs the press and the release
  // in the sort row.
  MouseToCell(St().Clickposx, St().Clickposy, downCol, downRow);
  // The rightmost 16 pixels belong to a drop-down or filter button.
  if (X > cr.Right - 16 && (St().FControlLook->FixedDropDownButton() || GetColumnFilterList(ACol))) return;
  const bool sortClick = St().FSortSettings->Row() == ARow && ARow == downRow && FixedRows() > 0 &&
                         !IsInCheckBox(ACol, ARow, X, Y) && St().FSortSettings->Show() && !Moved && RowCount() > 2;
  if (sortClick) {
    if (IsIgnoredColumn(ACol)) doSort = false;
    if (OnCanSort) OnCanSort(this, ACol, doSort);
  }
  if (sortClick && doSort) {
    ClickSort(ACol);
    return;
  }
  // A vetoed sort repaints the sort cell to clear its pressed look.
  if (!doSort) RepaintCell(RealToDisplayCol(ACol), St().FSortSettings->Row());
}

void TVynStringGrid::ClickSort(Integer ACol) {
  HideInplaceEdit();
  // The cross-reference is rebuilt when the row count no longer matches it.
  if (RowCount() != SortRowXRef()->Count()) InitSortXRef();
  if (St().FSortSettings->AutoColumnMerge()) SplitAllColumnCells();
  const Integer leftCol0 = LeftCol();
  const bool initAscending = St().FSortSettings->InitSortDirection() == TSortDirection::sdAscending;
  if (St().FSortSettings->IndexShow()) {
    TSortIndexList* idx = St().FSortIndexes;
    // With Shift, a column is added to the indexes or toggled. A click on the only indexed column
    // toggles it. Any other click replaces all indexes with this column.
    if (GetKeyState(VK_SHIFT) < 0) {
      if (idx->FindIndex(ACol) < 0) idx->AddIndex(ACol, !initAscending);
      else idx->ToggleIndex(ACol);
    } else if (idx->Count() == 1 && idx->GetSortColumn(0) == ACol) {
      idx->ToggleIndex(ACol);
    } else {
      idx->Clear();
      idx->AddIndex(ACol, !initAscending);
    }
    const Cardinal start = GetTickCount();
    KeepHorizScrollWhile(leftCol0, [&] {
      if (HasNodes()) QSortGroupIndexed();
      else QSortIndexed();
    });
    // The primary sort column is the first index, or -1 when no index remains.
    St().FSortSettings->SetColumn(idx->Count() > 0 ? idx->GetSortColumn(0) : -1);
    St().SortTime = GetTickCount() - start;
  } else {
    bool undo = false;
    // A click on the sorted column flips the direction. With undo enabled and the initial
    // direction ascending, the third click finds descending, restores the unsorted order and sets
    // the column to -1. Grouped grids never undo.
    if (St().FSortSettings->Column() == ACol) {
      undo =
          St().FSortSettings->Direction() != St().FSortSettings->InitSortDirection() && St().FSortSettings->UndoSort();
      St().FSortSettings->SetDirection(St().FSortSettings->Direction() == TSortDirection::sdAscending
                                           ? TSortDirection::sdDescending
                                           : TSortDirection::sdAscending);
    } else {
      St().FSortSettings->SetDirection(St().FSortSettings->InitSortDirection());
      St().FSortSettings->SetColumn(ACol);
    }
    const Cardinal start = GetTickCount();
    KeepHorizScrollWhile(leftCol0, [&] {
      if (HasNodes()) {
        QSortGroup();
      } else if (undo) {
        QUnSort();
        St().FSortSettings->SetColumn(-1);
      } else {
        QSort();
      }
    });
    St().SortTime = GetTickCount() - start;
  }
  if (St().FSortSettings->AutoColumnMerge()) MergeListedColumns();
  // Reports the sorted column, which is -1 after an undo.
  if (OnClickSort) OnClickSort(this, St().FSortSettings->Column());
}
