// TVynStringGrid: the disjunct row and column selection, modified rows and
// the repaint operations other parts of the grid call.
#include <algorithm>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/ui/Windows.h"

namespace {

// Selection flags live in an untyped pointer list, so a set flag is stored as the pointer value 1
// and a clear one as null; every reader tests the item against null.
void* Flag(bool On) { return On ? reinterpret_cast<void*>(std::intptr_t{1}) : nullptr; }

// Grows the list with zero flags to reach Index.
void Reach(TList* List, Integer Index) {
  while (List->Count() <= Index) List->Add(nullptr);
}

}  // namespace

// Fixed cells and a hidden selection always answer false. Disjunct row selection is checked before
// disjunct column selection, and with neither the cell must lie inside the rectangle. Under
// persistent row selection the display row is first mapped to its real row, so the flag follows
// the data row rather than the screen position. Unlike GetRowSelect, this read does not grow the
// flag list: a row past its end simply reads as unselected.
bool TVynStringGrid::IsSelected(Integer ACol, Integer ARow) {
  if (ACol < FixedCols() || ARow < FixedRows() || St().FSelHidden) return false;
  if (St().FMouseActions->DisjunctRowSelect()) {
    const Integer r = St().FMouseActions->RowSelectPersistent() ? DisplayToRealRow(ARow) : ARow;
    return r >= 0 && r < St().FRowSelect->Count() && St().FRowSelect->Items(r);
  }
  if (St().FMouseActions->DisjunctColSelect()) return ACol < St().FColSelect->Count() && St().FColSelect->Items(ACol);
  const TGridRect s = Selection();
  return ACol >= s.Left && ACol <= s.Right && ARow >= s.Top && ARow <= s.Bottom;
}

// ---- Rows ----------------------------------------------------------------------------------------------

bool TVynStringGrid::GetRowSelect(Integer ARow) {
  // Hidden rows count as valid here. For example, 10 shown rows and 3 hidden ones accept indexes 0
  // to 12 and throw on 13 or on any negative index.
  if (ARow < 0 || ARow >= RowCount() + NumHiddenRows()) throw EVynGridError(u"Invalid row accessed");
  if (St().FMouseActions->DisjunctRowSelect()) {
    // Reading grows the flag list with clear flags up to ARow, so a row that was never touched
    // reads as unselected rather than failing.
    Reach(St().FRowSelect, ARow);
    return St().FRowSelect->Items(ARow) != nullptr;
  }
  const TGridRect s = Selection();
  // Taking min and max makes the test independent of the drag direction, so a range with Top 7 and
  // Bottom 4 still covers rows 4 to 7.
  return ARow >= std::min(s.Top, s.Bottom) && ARow <= std::max(s.Top, s.Bottom);
}

void TVynStringGrid::SetRowSelect(Integer ARow, bool State) {
  if (ARow < 0 || ARow >= RowCount() + NumHiddenRows()) throw EVynGridError(u"Invalid row accessed");
  bool allow = true;
  // The handler can veto by clearing allow. On a veto the flags and the order list stay as they
  // were, and OnRowDisjunctSelected is not raised either.
  if (OnRowDisjunctSelect) OnRowDisjunctSelect(this, ARow, State, allow);
  if (!allow) return;
  Reach(St().FRowSelect, ARow);
  const bool was = St().FRowSelect->Items(ARow) != nullptr;
  // Only a real change repaints the row and updates FSelectedRows, so selecting a row that is
  // already selected adds no duplicate. OnRowDisjunctSelected is still raised for every call the
  // handler allowed.
  if (State && !was) {
    RepaintRow(ARow);
    St().FRowSelect->SetItems(ARow, Flag(true));
    // The flag tells whether the row is listed: listed once, in the order
    // the rows were selected.
    St().FSelectedRows->Add(ARow);
  } else if (!State && was) {
    RepaintRow(ARow);
    St().FRowSelect->SetItems(ARow, Flag(false));
    // DeleteValue removes the row from the selection-order list. The flag test above ensures the
    // row was listed before it is removed.
    St().FSelectedRows->DeleteValue(ARow);
  }
  if (OnRowDisjunctSelected) OnRowDisjunctSelected(this, ARow);
}

// Clears every set flag and repaints only those rows. No veto or notification event is raised, and
// the flag list keeps its length.
void TVynStringGrid::ClearRowSelect() {
  for (Integer r = 0; r < St().FRowSelect->Count(); ++r)
    if (St().FRowSelect->Items(r)) {
      RepaintRow(r);
      St().FRowSelect->SetItems(r, Flag(false));
    }
  St().FSelectedRows->Clear();
}

void TVynStringGrid::SelectRow(Integer ARow) {
  // Takes a display row. Under persistent row selection it is mapped to the real row first, and
  // SetRowSelect then range-checks the mapped value.
  SetRowSelect(St().FMouseActions->RowSelectPersistent() ? DisplayToRealRow(ARow) : ARow, true);
}

void TVynStringGrid::SelectRows(Integer RowIndex, Integer RCount) {
  if (!St().FMouseActions->DisjunctRowSelect()) {
    // Without disjunct row selection the rows become the normal rectangle across all non-fixed
    // columns. For example, RowIndex 5 and RCount 3 select rows 5 to 7; the values are not clipped
    // here.
    SetSelection({FixedCols(), RowIndex, ColCount() - 1, RowIndex + RCount - 1});
    return;
  }
  // The loop clips the range to 0 through RowCount()-1 and passes display rows to SelectRow, which
  // does the mapping. A negative start is raised to 0.
  for (Integer r = std::max(RowIndex, 0); r < RowIndex + RCount && r < RowCount(); ++r) SelectRow(r);
}

void TVynStringGrid::UnSelectRows(Integer RowIndex, Integer RCount) {
  // Outside disjunct mode this does nothing, and the rectangle selection is left as it is.
  if (!St().FMouseActions->DisjunctRowSelect()) return;
  for (Integer r = std::max(RowIndex, 0); r < RowIndex + RCount && r < RowCount(); ++r)
    SetRowSelect(St().FMouseActions->RowSelectPersistent() ? DisplayToRealRow(r) : r, false);
}

// Copies the rectangle's rows into the disjunct flags. With All, rows outside the rectangle are
// cleared as well; without it, only rows inside are set and the others keep their flags. Each
// change goes through SetRowSelect, so the veto and notification events fire once per row.
void TVynStringGrid::SelectionToRowSelect(bool All) {
  const TGridRect s = Selection();
  for (Integer r = FixedRows(); r < RowCount(); ++r) {
    const bool inside = r >= s.Top && r <= s.Bottom;
    if (All || inside) SetRowSelect(St().FMouseActions->RowSelectPersistent() ? DisplayToRealRow(r) : r, inside);
  }
}

Integer TVynStringGrid::GetRowSelectCount() {
  if (!St().FMouseActions->DisjunctRowSelect()) {
    const TGridRect s = Selection();
    // std::abs makes an upward range count the same as a downward one; for example, Top 7 and
    // Bottom 4 give 4 rows.
    return std::abs(s.Bottom - s.Top) + 1;
  }
  Integer n = 0;
  // Only flags of valid rows, shown plus hidden, are counted, even when the flag list is longer
  // than that.
  const Integer last = std::min(St().FRowSelect->Count(), RowCount() + NumHiddenRows());
  for (Integer r = 0; r < last; ++r)
    if (St().FRowSelect->Items(r)) ++n;
  return n;
}

// ---- Columns ------------------------------------------------------------------------------------------

bool TVynStringGrid::GetColSelect(Integer ACol) {
  if (ACol < 0 || ACol >= ColCount()) throw EVynGridError(u"Invalid column accessed");
  // Like GetRowSelect, this read grows the flag list. Unlike rows, a column's flag is read
  // whatever disjunct mode is on.
  Reach(St().FColSelect, ACol);
  return St().FColSelect->Items(ACol) != nullptr;
}

void TVynStringGrid::SetColSelect(Integer ACol, bool State) {
  if (ACol < 0 || ACol >= ColCount()) throw EVynGridError(u"Invalid column accessed");
  Reach(St().FColSelect, ACol);
  // Writing the state a column already has returns early with no repaint. Otherwise the flag is
  // stored first and the column repainted after.
  if ((St().FColSelect->Items(ACol) != nullptr) == State) return;
  St().FColSelect->SetItems(ACol, Flag(State));
  RepaintCol(ACol);
}

// Clears each set column flag and repaints that column. No event is raised.
void TVynStringGrid::ClearColSelect() {
  for (Integer c = 0; c < St().FColSelect->Count(); ++c)
    if (St().FColSelect->Items(c)) {
      St().FColSelect->SetItems(c, Flag(false));
      RepaintCol(c);
    }
}

void TVynStringGrid::SelectCols(Integer ColIndex, Integer CCount) {
  if (!St().FMouseActions->DisjunctColSelect()) {
    // Normal mode selects the given columns across all non-fixed rows, with no clipping of
    // ColIndex or CCount.
    SetSelection({ColIndex, FixedRows(), ColIndex + CCount - 1, RowCount() - 1});
    return;
  }
  for (Integer c = std::max(ColIndex, 0); c < ColIndex + CCount && c < ColCount(); ++c) SetColSelect(c, true);
}

void TVynStringGrid::UnSelectCols(Integer ColIndex, Integer CCount) {
  if (!St().FMouseActions->DisjunctColSelect()) return;
  for (Integer c = std::max(ColIndex, 0); c < ColIndex + CCount && c < ColCount(); ++c) SetColSelect(c, false);
}

// Works like SelectionToRowSelect, but on columns, and column indexes are used as they are with no
// mapping.
void TVynStringGrid::SelectionToColSelect(bool All) {
  const TGridRect s = Selection();
  for (Integer c = FixedCols(); c < ColCount(); ++c) {
    const bool inside = c >= s.Left && c <= s.Right;
    if (All || inside) SetColSelect(c, inside);
  }
}

Integer TVynStringGrid::GetColSelectCount() {
  if (!St().FMouseActions->DisjunctColSelect()) {
    const TGridRect s = Selection();
    // Counts Right minus Left plus one; for example, Left 2 and Right 4 give 3.
    return s.Right - s.Left + 1;
  }
  Integer n = 0;
  // Counts every set flag in the list, with no clipping to ColCount().
  for (Integer c = 0; c < St().FColSelect->Count(); ++c)
    if (St().FColSelect->Items(c)) ++n;
  return n;
}

// ---- Modified rows ------------------------------------------------------------------------------------

Integer TVynStringGrid::ModifiedRowCount() const {
  Integer n = 0;
  // Entries hold 0 or 1 per row as written by SetRowModified, and only entries equal to 1 are
  // counted.
  for (Integer r = 0; r < St().FModifiedRows->Count(); ++r)
    if (St().FModifiedRows->Items(r) == 1) ++n;
  return n;
}

bool TVynStringGrid::GetRowModified(Integer ARow) const {
  // Rows past the list's end were never marked, so they read as unmodified.
  return ARow >= 0 && ARow < St().FModifiedRows->Count() && St().FModifiedRows->Items(ARow) == 1;
}

void TVynStringGrid::SetRowModified(Integer ARow, bool Value) {
  // Negative rows are ignored. Otherwise the list is padded with 0 up to ARow, so every earlier
  // row reads as unmodified.
  if (ARow < 0) return;
  while (St().FModifiedRows->Count() <= ARow) St().FModifiedRows->Insert(St().FModifiedRows->Count(), 0);
  St().FModifiedRows->SetItems(ARow, Value ? 1 : 0);
  // Only column 0 of the row is invalidated, not the whole row.
  RepaintCell(0, ARow);
}

// ---- Repaints ----------------------------------------------------------------------------------------

void TVynStringGrid::RepaintRect(TRect R) {
  // A negative corner, or a control with no window handle, makes the call a no-op.
  if (R.Left < 0 || R.Top < 0 || R.Right < 0 || R.Bottom < 0 || !HandleAllocated()) return;
  const TRect a = CellRect(R.Left, R.Top), z = CellRect(R.Right, R.Bottom);
  // If either corner has an empty cell rectangle, the whole control is invalidated instead of a
  // part of it.
  if (a.Width() <= 0 || a.Height() <= 0 || z.Width() <= 0 || z.Height() <= 0) {
    Invalidate();
    return;
  }
  // The union of both corner rectangles covers the range whichever corner is the top-left one, and
  // TRUE asks for the background to be erased.
  const TRect u =
      Rect(std::min(a.Left, z.Left), std::min(a.Top, z.Top), std::max(a.Right, z.Right), std::max(a.Bottom, z.Bottom));
  ::InvalidateRect(Handle(), &u, TRUE);
}

void TVynStringGrid::InvalidateCellRange(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2) {
  if (!HandleAllocated()) return;
  const TRect a = CellRect(ACol1, ARow1), z = CellRect(ACol2, ARow2);
  // A corner scrolled out of view has no rectangle: the whole view then
  // holds whatever part of the range shows.
  if (a.Width() <= 0 || a.Height() <= 0 || z.Width() <= 0 || z.Height() <= 0) {
    ::InvalidateRect(Handle(), nullptr, FALSE);
    return;
  }
  // Unlike RepaintRect, negative indexes are not screened out here and the background is not
  // erased (FALSE).
  const TRect u =
      Rect(std::min(a.Left, z.Left), std::min(a.Top, z.Top), std::max(a.Right, z.Right), std::max(a.Bottom, z.Bottom));
  ::InvalidateRect(Handle(), &u, FALSE);
}

void TVynStringGrid::RepaintRow(Integer ARow) {
  if (HandleAllocated() && ARow >= 0) InvalidateRow(ARow);
}

void TVynStringGrid::RepaintCol(Integer ACol) {
  if (HandleAllocated() && ACol >= 0) InvalidateCol(ACol);
}

// A one-cell rectangle at (ACol, ARow) becomes the grid's selection.
void TVynStringGrid::FocusCell(Integer ACol, Integer ARow) { SetSelection({ACol, ARow, ACol, ARow}); }
