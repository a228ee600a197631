// TVynStringGrid: the release of the left button. It finishes what the
// press started (fixed sizing, pushed buttons, a pending selection click,
// disjunct selection, row and column moves, selection resizing) and sorts
// on a click of the sort row.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridServices.h"
#include "gridlib/core/VynHintWindow.h"
#include "platform/graphics/Gdi.h"
#include "platform/core/Clock.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Windows.h"

namespace {

bool Has(const TGridOptions& O, TGridOption V) { return O.Contains(V); }

bool Designing(const TComponent* C) { return C->ComponentState().Contains(TComponentStateItem::csDesigning); }

bool Inside(const TRect& R, Integer X, Integer Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

}  // namespace

void TVynStringGrid::HandleLeftButtonUp(TWMMouse& Message) {
  const Integer x = GET_X_LPARAM(Message.LParam), y = GET_Y_LPARAM(Message.LParam);
  ColMoveFlg = false;
  ColSizeFlg = false;
  FMouseDown = false;
  FMouseKeepDown = false;
  FMouseDownMove = false;
  FMouseSelectMode = TMouseSelectMode::msNormal;
  FMouseSelectStart = -1;
  if (FCtrlDown) {
    FCtrlDown = false;
    RepaintCell(RealToDisplayCol(FCtrlXY.X), FCtrlXY.Y);
  }
  if (Look() == TGridLook::glListView) Invalidate();
  if (!Designing(this))
    for (TArrowWindow* a : {ArwU, ArwD, ArwL, ArwR})
      if (a) a->Hide();
  ReleaseFixedSizing(x, y);
  if (FFixedCellPushed) {
    RECT r = FPushedFixedCell;
    DrawEdge(Canvas()->Handle(), &r, BDR_RAISEDINNER, BF_RIGHT | BF_BOTTOM);
    DrawEdge(Canvas()->Handle(), &r, BDR_RAISEDINNER, BF_LEFT | BF_TOP);
    FFixedCellPushed = false;
  }
  Integer acol = -1, arow = -1;
  MouseToCell(x, y, acol, arow);
  const Integer dcol = acol;
  if (FPushedCellButton.X != -1) {
    // The button was captured at the press: the release ends the capture
    // and the push wherever it happens. Released off the cells (beyond
    // the grid, as capture allows) the button comes up without a click.
    const TPoint pushed = FPushedCellButton;
    FPushedCellButton = {-1, -1};
    ::ReleaseCapture();
    if (acol >= 0 && arow >= 0) {
      const bool noDisabledLook = FControlLook->NoDisabledButtonLook();
      const bool enabled = noDisabledLook ? Has(Options(), goEditing) : IsEditable(acol, arow);
      if (enabled || noDisabledLook || pushed.X < FixedCols() || pushed.Y < FixedRows()) {
        if (!IsNode(pushed.Y)) PushButton(pushed.X, pushed.Y, false);
        if (OnButtonClick) OnButtonClick(this, pushed.X, pushed.Y);
      }
    } else if (!IsNode(pushed.Y) && HasButton(DisplayToRealCol(pushed.X), pushed.Y)) {
      PushButton(pushed.X, pushed.Y, false);
    }
  }
  if ((Designing(this) || HintShowSizing()) && FScrollHintShow) {
    if (FScrollHintWnd) FScrollHintWnd->ReleaseHandle();
    FScrollHintShow = false;
  }
  if (acol >= 0 && arow >= 0 && HasButton(acol, arow) && Inside(GetCellControlRect(acol, arow), x, y)) return;
  const bool sizingCursor = arow >= 0 && arow < FixedRows() && acol >= 0 && Has(Options(), goColSizing) &&
                            ::GetCursor() == Screen->Cursors(crHSplit);
  if (OnClick && !sizingCursor && acol >= 0 && arow >= 0 && (arow < FixedRows() || acol < FixedCols()))
    OnClick(this);
  if (GridState() == gsSelecting || Dragging()) {
    SetGridState(gsNormal);
    Click();
  }
  bool done = false;
  ReleaseSelectionClick(acol, arow, x, y, done);
  if (done) return;
  ReleaseDisjunct(acol, arow);
  const bool moved = ReleaseMove(acol, arow);
  InheritedMessage(Message);
  if (GridState() == gsSelecting) SetGridState(gsNormal);
  if (FMouseResize) {
    const TGridRect orig = FDropSelection;
    if (OnSelectionResize) OnSelectionResize(this, orig, Selection());
    if (FEditDisable)
      if (const auto& paste = RequiredGridServices(u"the selection's resize").PasteSelectionFromClipboard) paste(this);
    FMouseResize = false;
    FEditDisable = false;
    if (OnSelectionResized) OnSelectionResized(this, orig, Selection());
  }
  if (ColMoveFlg || ColSizeFlg || acol < 0 || arow < 0) return;
  if (acol < FixedCols() && !FSortSettings->FixedCols()) return;
  ReleaseClickSort(DisplayToRealCol(acol), dcol, arow, x, y, moved);
}

void TVynStringGrid::ReleaseFixedSizing(Integer X, Integer Y) {
  if (FSizingFixed) {
    FSizeFixed = false;
    FSizingFixed = false;
    Integer w = X;
    for (Integer c = 0; c < FSizeFixedCol; ++c) w -= ColWidths(c);
    SetColWidths(FSizeFixedCol, w);
    if (OnEndColumnSize) OnEndColumnSize(this, FSizeFixedCol);
    if (OnUpdateColumnSize) {
      const Integer before = w;
      OnUpdateColumnSize(this, FSizeFixedCol, w);
      if (w != before) SetColWidths(FSizeFixedCol, w);
    }
  }
  if (FSizingFixedR) {
    FSizeFixedR = false;
    FSizingFixedR = false;
    Integer h = Y;
    for (Integer r = 0; r < FSizeFixedRow; ++r) h -= RowHeights(r);
    SetRowHeights(FSizeFixedRow, h);
    if (OnEndRowSize) OnEndRowSize(this, FSizeFixedRow);
  }
}

// The press on a selected cell left the selection alone for a drag; no
// drag happened, so the release selects the cell (or its row).
void TVynStringGrid::ReleaseSelectionClick(Integer ACol, Integer ARow, Integer X, Integer Y, bool& Done) {
  if (!FSelectionClick) return;
  FSelectionClick = false;
  if (ARow < FixedRows() || ACol < FixedCols()) return;
  const bool disjunctRows = FMouseActions->DisjunctRowSelect() && FDragDropSettings->OleDropSource();
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  if (disjunctRows && !ctrl) ClearRowSelect();
  if (disjunctRows && (ctrl || FMouseActions->DisjunctRowSelectNoCtrl())) {
    SetRowSelect(ARow, !GetRowSelect(ARow));
    if (OnMouseUp) OnMouseUp(this, TMouseButton::mbLeft, TShiftState{ssCtrl}, X, Y);
    Done = true;
    return;
  }
  const bool indicator = RowIndicator() && FixedCols() > 0;
  if (indicator) RepaintCell(0, Row());
  if (Has(Options(), goRowSelect))
    SetSelection(TGridRect{FixedCols(), ARow, ColCount() - 1, ARow});
  else
    SetSelection(TGridRect{ACol, ARow, ACol, ARow});
  if (indicator) RepaintCell(0, Row());
}

void TVynStringGrid::ReleaseDisjunct(Integer ACol, Integer ARow) {
  if (FMouseActions->DisjunctRowSelect()) {
    if (!IsNode(ARow) || ACol != 0) {
      if (!(ACol == 0 && FMouseActions->HotmailRowSelect())) SelectionToRowSelect(false);
      if (ARow >= FixedRows() && ARow < RowCount() - FixedFooters() && FDeselectState)
        SetRowSelect(FMouseActions->RowSelectPersistent() ? DisplayToRealRow(ARow) : ARow, false);
      FDeselectState = false;
    }
  }
  if (ARow >= 0 && IsNode(ARow) && FGrouping->AutoSelectGroup() && ACol > 0 && !GetNodeState(ARow)) {
    const Integer span = GetNodeSpan(ARow);
    if (FMouseActions->DisjunctRowSelect()) {
      for (Integer r = ARow + 1; r <= ARow + span - 1; ++r) SetRowSelect(DisplayToRealRow(r), true);
    } else {
      SetSelection(TGridRect{FixedCols(), ARow, ColCount() - 1, ARow + span - 1});
    }
  }
  if (FMouseActions->DisjunctColSelect()) {
    SelectionToColSelect(false);
    if (ACol >= FixedCols() && ACol < ColCount() - FixedRightCols() && FDeselectState) SetColSelect(ACol, false);
    FDeselectState = false;
  }
}

// The end of a row or column move shown by the moving button; True when
// one ended here.
bool TVynStringGrid::ReleaseMove(Integer ACol, Integer ARow) {
  const TCursor cursor = Screen->Cursor();
  const bool moving = GridState() == gsRowMoving || GridState() == gsColMoving;
  if ((cursor != crDrag && cursor != crNoDrop) || !moving || !EnhRowColMove()) return false;
  if (MoveButton) {
    MoveButton->SetEnabled(false);
    MoveButton->Hide();
  }
  if (MoveForm) {
    MoveForm->Free();
    MoveForm = nullptr;
  }
  Screen->SetCursor(crDefault);
  const bool columns = GridState() == gsColMoving;
  if (cursor == crNoDrop) {
    if (Movecell >= 0) {
      if (columns)
        RepaintRow(0);
      else
        RepaintCol(0);
    }
  } else if (columns && Movecell >= 0 && ACol >= FixedCols() && ACol != Movecell) {
    MoveColumn(Movecell, ACol);
  } else if (!columns && Movecell >= 0 && ARow >= FixedRows() && ARow != Movecell) {
    MoveRow(Movecell, ARow);
  }
  if (HandleAllocated()) ::KillTimer(Handle(), 1);
  SetGridState(gsNormal);
  return true;
}

// ---- The click-sort ----------------------------------------------------------------------------

void TVynStringGrid::ReleaseClickSort(Integer ACol, Integer DCol, Integer ARow, Integer X, Integer Y, bool Moved) {
  bool state = false;
  if (HasCheckBox(ACol, ARow) && GetCheckBoxState(ACol, ARow, state) && OnCheckBoxMouseUp)
    OnCheckBoxMouseUp(this, ACol, ARow, state);
  Integer idx = -1;
  if (IsRadio(ACol, ARow) && GetRadioIdx(ACol, ARow, idx) && OnRadioMouseUp) OnRadioMouseUp(this, ACol, ARow, idx);
  bool doSort = true;
  if (FDblClk) {
    FDblClk = false;
    return;
  }
  const TRect cr = CellRect(DCol, ARow);
  if (ARow == 0 && Has(Options(), goColSizing) && (std::abs(X - cr.Left) <= 3 || std::abs(X - cr.Right) <= 3)) return;
  Integer downCol = -1, downRow = -1;
  MouseToCell(Clickposx, Clickposy, downCol, downRow);
  if (X > cr.Right - 16 && (FControlLook->FixedDropDownButton() || GetColumnFilterList(ACol))) return;
  const bool sortClick = FSortSettings->Row() == ARow && ARow == downRow && FixedRows() > 0 &&
                         !IsInCheckBox(ACol, ARow, X, Y) && FSortSettings->Show() && !Moved && RowCount() > 2;
  if (sortClick) {
    if (IsIgnoredColumn(ACol)) doSort = false;
    if (OnCanSort) OnCanSort(this, ACol, doSort);
  }
  if (sortClick && doSort) {
    ClickSort(ACol);
    return;
  }
  if (!doSort) RepaintCell(RealToDisplayCol(ACol), FSortSettings->Row());
}

void TVynStringGrid::ClickSort(Integer ACol) {
  HideInplaceEdit();
  if (RowCount() != SortRowXRef()->Count()) InitSortXRef();
  if (FSortSettings->AutoColumnMerge()) SplitAllColumnCells();
  const Integer leftCol0 = LeftCol();
  const bool initAscending = FSortSettings->InitSortDirection() == TSortDirection::sdAscending;
  if (FSortSettings->IndexShow()) {
    TSortIndexList* idx = FSortIndexes;
    if (GetKeyState(VK_SHIFT) < 0) {
      if (idx->FindIndex(ACol) < 0)
        idx->AddIndex(ACol, !initAscending);
      else
        idx->ToggleIndex(ACol);
    } else if (idx->Count() == 1 && idx->GetSortColumn(0) == ACol) {
      idx->ToggleIndex(ACol);
    } else {
      idx->Clear();
      idx->AddIndex(ACol, !initAscending);
    }
    const Cardinal start = GetTickCount();
    KeepHorizScrollWhile(leftCol0, [&] {
      if (HasNodes())
        QSortGroupIndexed();
      else
        QSortIndexed();
    });
    FSortSettings->SetColumn(idx->Count() > 0 ? idx->GetSortColumn(0) : -1);
    SortTime = GetTickCount() - start;
  } else {
    bool undo = false;
    if (FSortSettings->Column() == ACol) {
      undo = FSortSettings->Direction() != FSortSettings->InitSortDirection() && FSortSettings->UndoSort();
      FSortSettings->SetDirection(FSortSettings->Direction() == TSortDirection::sdAscending
                                      ? TSortDirection::sdDescending
                                      : TSortDirection::sdAscending);
    } else {
      FSortSettings->SetDirection(FSortSettings->InitSortDirection());
      FSortSettings->SetColumn(ACol);
    }
    const Cardinal start = GetTickCount();
    KeepHorizScrollWhile(leftCol0, [&] {
      if (HasNodes()) {
        QSortGroup();
      } else if (undo) {
        QUnSort();
        FSortSettings->SetColumn(-1);
      } else {
        QSort();
      }
    });
    SortTime = GetTickCount() - start;
  }
  if (FSortSettings->AutoColumnMerge()) MergeListedColumns();
  if (OnClickSort) OnClickSort(this, FSortSettings->Column());
}
