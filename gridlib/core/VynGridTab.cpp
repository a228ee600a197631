// Tab and Shift+Tab (AdvanceOnTab), the navigation queries the Enter advance
// and the end of editing share, and the row appended by Down or Tab.
#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/ui/Windows.h"

// ---- Navigation queries ----------------------------------------------------------------------------

Integer TVynStringGrid::GetFirstCol() { return FixedCols() == 0 && HasNodes() ? 1 : FixedCols(); }

Integer TVynStringGrid::VisibleFixedRightCols() {
  if (NumHiddenColumns() == 0) return St().FFixedRightCols;
  const Integer all = ColCount() + NumHiddenColumns();
  Integer shown = 0;
  for (Integer c = all - 1; c >= all - St().FFixedRightCols && c >= 0; --c)
    if (!IsHiddenColumn(c)) ++shown;
  return shown;
}

void TVynStringGrid::GotoFirstRow() { SetRow(FixedRows()); }

bool TVynStringGrid::IsLastNormalRow() {
  return Row() == RowCount() - 1 - St().FFixedFooters || (Row() == RowCount() - 2 && St().FFloatingFooter->Visible());
}

// ---- Row append ------------------------------------------------------------------------------------

void TVynStringGrid::AutoAppendRow() {
  bool allow = true;
  CanAddRow(allow);
  if (!allow) return;
  // The RowCount writer carries a floating footer's row (texts and records)
  // to the new last row and empties the row it left, so every record keeps
  // one owner; the row before the footer is the new, empty one. Fixed
  // footers stay the last rows too: the new row goes in before them.
  Integer fresh = RowCount();
  if (St().FFloatingFooter->Visible()) {
    IncRowCount();
    fresh = RowCount() - 2;
  } else if (St().FFixedFooters > 0) {
    fresh = RowCount() - St().FFixedFooters;
    InsertRows(fresh, 1, true);
  } else {
    IncRowCount();
  }
  for (Integer c = 0; c < ColCount() + NumHiddenColumns(); ++c) {
    SetCellsDirect(c, fresh, String());
    SetObjectsDirect(c, fresh, nullptr);
  }
  if (St().FFloatingFooter->Visible() || St().FFixedFooters > 0) SetRow(Row() + 1);
  if (St().FFloatingFooter->Visible()) CalcFooter(-1);
  if (OnAutoAddRow) OnAutoAddRow(this, Row());
}

// ---- Tab stops -------------------------------------------------------------------------------------

bool TVynStringGrid::IsTabStop(Integer ACol, Integer ARow) {
  if (Options().Contains(goEditing)) return IsEditable(DisplayToRealCol(ACol), ARow);
  return !IsFixed(ACol, ARow);
}

Integer TVynStringGrid::FirstTabStop(Integer ARow) {
  for (Integer c = 0; c < ColCount(); ++c)
    if (IsTabStop(c, ARow)) return c;
  return -1;
}

Integer TVynStringGrid::LastTabStop(Integer ARow) {
  for (Integer c = ColCount() - 1; c >= 0; --c)
    if (IsTabStop(c, ARow)) return c;
  return -1;
}

// Selecting bypasses the cell-selection gate: the one-cell selection makes
// the cell current.
void TVynStringGrid::SelectTabCell(Integer ACol, Integer ARow) { SetSelection({ACol, ARow, ACol, ARow}); }

void TVynStringGrid::PostTabToParent() {
  if (Parent() && St().FNavigation->TabToNextAtEnd()) PostMessage(Parent()->Handle(), WM_KEYDOWN, VK_TAB, 0);
}

// ---- AdvanceOnTab ----------------------------------------------------------------------------------

void TVynStringGrid::AdvanceOnTab(bool Backward) {
  // A key handler that changes the key cancels the advance.
  if (OnKeyDown) {
    Word key = VK_TAB;
    OnKeyDown(this, key, Backward ? TShiftState{ssShift} : TShiftState{});
    if (key != VK_TAB) return;
  }
  // A nested advance on the cell its caller started from ends the
  // repeats; so does nesting beyond one advance per normal row (each
  // runaway repeat moves one row, so by then every row was visited).
  const Integer L = RowCount() - St().FFixedFooters - 1;
  if (Col() == St().FLastTabCol && Row() == St().FLastTabRow) return;
  if (St().FTabDepth > L - FixedRows() + 1) return;
  St().FLastTabCol = Col();
  St().FLastTabRow = Row();
  const Integer C = Col(), R = Row();
  struct TDepth {
    Integer& Depth;
    explicit TDepth(Integer& D) : Depth(D) { ++Depth; }
    ~TDepth() { --Depth; }
  } depth(St().FTabDepth);
  try {
    TabMove(Backward, C, R);
  } catch (...) {
    // A handler that raises must not leave the guard on this cell (Tab
    // would never leave it again) nor the gate forced.
    St().FLastTabCol = St().FLastTabRow = -1;
    St().FForceSel = false;
    throw;
  }
  // The platform grid's own press and release inside the cell (a cell
  // out of view has no rectangle, and a press at the client origin would
  // pick another cell).
  if (St().FNavigation->AdvanceAutoEdit()) {
    const TRect shown = TCustomGrid::CellRect(Col(), Row());
    const TRect r = CellRect(Col(), Row());
    if (shown.Width() > 0 && shown.Height() > 0) {
      TCustomGrid::MouseDown(TMouseButton::mbLeft, {}, r.Left + 2, r.Top + 2);
      TCustomGrid::MouseUp(TMouseButton::mbLeft, {}, r.Left + 2, r.Top + 2);
    }
  }
  // The guard off again, and the focus back for an always-open editor.
  St().FLastTabCol = -1;
  St().FLastTabRow = -1;
  if (St().FNavigation->AlwaysEdit() && CanFocus()) SetFocus();
}

// The move itself and the repeats on a cell that may not be edited.
void TVynStringGrid::TabMove(bool Backward, Integer C, Integer R) {
  const Integer L = RowCount() - St().FFixedFooters - 1;
  const Integer N = ColCount() - VisibleFixedRightCols();
  const Integer F = GetFirstCol();
  const bool leftRight = St().FNavigation->TabAdvanceDirection() == TAdvanceDirection::adLeftRight;
  if (!Backward && leftRight) {
    TabForwardLeftRight(Backward, C, R);
  } else if (!Backward) {
    // Down a column: below a merged cell, then on to the next column
    const Integer S = CellSpan(C, R).Y;
    if (R + S + 1 < RowCount() - St().FFixedFooters) {
      SetRow(R + S + 1);
    } else {
      GotoFirstRow();
      if (C < N - 1) {
        SetCol(C + 1);
      } else {
        SetCol(F);
        PostTabToParent();
      }
    }
  } else if (leftRight) {
    TabBackwardLeftRight(Backward, C, R);
  } else {
    // Up a column: one row up, then on to the previous column
    if (R > FixedRows()) {
      SetRow(R - 1);
    } else {
      SetRow(L);
      SetCol(F < C ? C - 1 : N - 1);
    }
  }
  // A read-only cell is skipped
  if (Options().Contains(goEditing) && !IsEditable(DisplayToRealCol(Col()), Row())) AdvanceOnTab(Backward);
}

// Forward, row by row.
void TVynStringGrid::TabForwardLeftRight(bool Backward, Integer C, Integer R) {
  const Integer L = RowCount() - St().FFixedFooters - 1;
  const Integer N = ColCount() - VisibleFixedRightCols();
  const Integer S = CellSpan(C, R).X;
  if (C + S + 1 < N) {
    for (Integer c = C + S + 1; c < N; ++c) {
      if (!IsTabStop(c, R)) continue;
      SetCol(c);
      if (!IsBaseCell(c, R)) AdvanceOnTab(Backward);
      return;
    }
    // The end of the row: the advance fires the changing events itself.
    St().FForceSel = true;
    if (R < L) {
      const Integer v = FirstTabStop(R + 1);
      bool allow = true;
      if (OnRowChanging) OnRowChanging(this, R, R + 1, allow);
      if (OnCellChanging) OnCellChanging(this, R, C, R + 1, v, allow);
      if (OnColChanging) OnColChanging(this, C, v, allow);
      if (allow) {
        SetCol(v == -1 ? FixedCols() : v);
        SetRow(R + 1);
      }
    } else {
      const Integer v = FirstTabStop(FixedRows());
      if (v >= 0) SelectTabCell(v, FixedRows());
      PostTabToParent();
    }
    St().FForceSel = false;
    return;
  }
  if (R < L) {
    for (Integer c = GetFirstCol(); c < ColCount(); ++c) {
      if (IsBaseCell(c, R + 1) && IsTabStop(c, R + 1)) {
        SetCol(c);
        SetRow(R + 1);
        return;
      }
    }
    SetCol(FixedCols());
    SetRow(R + 1);
    AdvanceOnTab(Backward);
    return;
  }
  // The last normal row: back to the first, or a new row.
  if (St().FNavigation->TabToNextAtEnd() || !St().FNavigation->AdvanceInsert()) {
    GotoFirstRow();
  } else {
    bool allow = true;
    CanAddRow(allow);
    if (allow) {
      if (St().FFloatingFooter->Visible()) {
        InsertRows(RowCount() - 1, 1, true);
        SetRow(RowCount() - 2);
      } else if (St().FFixedFooters > 0) {
        // Before the fixed footers, which stay the last rows.
        InsertRows(RowCount() - St().FFixedFooters, 1, true);
        SetRow(RowCount() - 1 - St().FFixedFooters);
      } else {
        SetRowCount(RowCount() + 1);
        SetRow(RowCount() - 1);
      }
      if (OnAutoAddRow) OnAutoAddRow(this, RowCount() - 1 - St().FFixedFooters);
    } else {
      GotoFirstRow();
    }
  }
  SetCol(FixedCols());
  PostTabToParent();
}

// Backward, row by row.
void TVynStringGrid::TabBackwardLeftRight(bool, Integer C, Integer R) {
  const Integer L = RowCount() - St().FFixedFooters - 1;
  const Integer N = ColCount() - VisibleFixedRightCols();
  const Integer F = GetFirstCol();
  if (F < C) {
    for (Integer c = C - 1; c >= F; --c) {
      if (IsTabStop(c, R) && IsBaseCell(c, R)) {
        SetCol(c);
        return;
      }
    }
    const Integer row = R > FixedRows() ? R - 1 : L;
    const Integer v = LastTabStop(row);
    if (v >= 0) SelectTabCell(v, row);
    if (!IsBaseCell(Col(), Row())) {
      const TPoint b = BaseCell(Col(), Row());
      SetCol(b.X);
      SetRow(b.Y);
    }
    return;
  }
  // A row without a tab stop keeps the column: only the row moves.
  for (Integer c = N - 1; c >= FixedCols(); --c) {
    if (IsTabStop(c, R)) {
      SetCol(c);
      break;
    }
  }
  SetRow(R > FixedRows() ? R - 1 : L);
}
