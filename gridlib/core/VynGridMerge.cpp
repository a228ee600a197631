// TVynStringGrid: swapping rows and columns, merging runs of equal cells
// and splitting them, joining two columns, the selection counts, the
// recorded column order and the cell lookups.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"

namespace {

// Throws EInvalidGridOperation for any index below 0 or at or past Count, so callers reject bad
// indexes before touching the store.
void CheckInRange(Integer Index, Integer Count) {
  if (Index < 0 || Index >= Count) throw EInvalidGridOperation(u"Grid index out of range");
}

// Exchanges two values of a list of controls' coordinates.
template <class Field>
void SwapControls(TControlList* List, Field Member, Integer A, Integer B) {
  for (Integer i = 0; i < List->Count(); ++i) {
    TControlItem* c = List->GetItem(i);
    // else-if keeps an item moved from A to B from being moved back in the same pass; items at
    // neither value are untouched.
    if (c->*Member == A) c->*Member = B;
    else if (c->*Member == B) c->*Member = A;
  }
}

}  // namespace

// ---- Swapping --------------------------------------------------------------------------------------------

void TVynStringGrid::SwapRows(Integer ARow1, Integer ARow2) {
  // Indexes are checked before the equal case returns, so swapping a row with itself still throws
  // when it is out of range.
  CheckInRange(ARow1, RowCount());
  CheckInRange(ARow2, RowCount());
  if (ARow1 == ARow2) return;
  const Integer lo = std::min(ARow1, ARow2), hi = std::max(ARow1, ARow2);
  // Real row indexes are taken before the swap, as the cell controls are matched by real row.
  const Integer realLo = RealRowIndex(lo), realHi = RealRowIndex(hi);
  // One exchange in the store's row order: the rows, with every column's
  // text and record and their heights, change places; no spare storage is
  // left holding references and nothing between them shifts.
  SwapStoreRows(lo, hi);
  SwapControls(St().FControlList, &TControlItem::Y, realLo, realHi);
  // Controls are moved with their rows, then placed again, and only the two rows are repainted.
  CellControlsUpdate();
  RepaintRow(lo);
  RepaintRow(hi);
}

void TVynStringGrid::SwapColumns(Integer ACol1, Integer ACol2) {
  CheckInRange(ACol1, ColCount());
  CheckInRange(ACol2, ColCount());
  if (ACol1 == ACol2) return;
  const Integer lo = std::min(ACol1, ACol2), hi = std::max(ACol1, ACol2);
  // The store and the hidden items use real column numbers, while widths and the sort column use
  // the display numbers lo and hi.
  const Integer realLo = DisplayToRealCol(lo), realHi = DisplayToRealCol(hi);
  // Hidden rows keep one line per real column (made items before the
  // stored columns move, which would take parked cells along).
  TGridItems* items = HiddenItems();
  // Two moves give an exchange: with C1 at realLo and C3 at realHi, moving realHi to realLo pushes
  // C1 one right, and moving realLo + 1 to realHi puts C1 where C3 was, leaving the columns
  // between in place.
  MoveStoredColumns(realHi, 1, realLo);
  MoveStoredColumns(realLo + 1, 1, realHi);
  for (Integer i = 0; i < items->Count(); ++i) {
    TStrings* cells = items->Items(i)->Items();
    // Hidden lines with fewer than realHi + 1 cells lack one of the pair and are skipped.
    if (realHi >= cells->Count()) continue;
    const String t = cells->Strings(realLo);
    TObject* o = cells->Objects(realLo);
    cells->SetStrings(realLo, cells->Strings(realHi));
    cells->SetObjects(realLo, cells->Objects(realHi));
    cells->SetStrings(realHi, t);
    cells->SetObjects(realHi, o);
  }
  const Integer w = ColWidths(lo);
  SetColWidths(lo, ColWidths(hi));
  SetColWidths(hi, w);
  // The sort column is compared with the display indexes passed in, so the sort marker follows its
  // column.
  const Integer sorted = St().FSortSettings->Column();
  if (sorted == ACol1) St().FSortSettings->SetColumn(ACol2);
  else if (sorted == ACol2) St().FSortSettings->SetColumn(ACol1);
  SwapControls(St().FControlList, &TControlItem::X, realLo, realHi);
  CellControlsUpdate();
  Invalidate();
}

// ---- Merging and splitting ------------------------------------------------------------------------------

void TVynStringGrid::MergeCols(Integer ColIndex1, Integer ColIndex2, const String& Separator) {
  // Indexes are checked against AllColCount, so hidden columns may be named too.
  CheckInRange(ColIndex1, AllColCount());
  CheckInRange(ColIndex2, AllColCount());
  if (ColIndex1 == ColIndex2) return;
  TUpdateScope lock(this);
  // Starts below the fixed rows, so header text is kept; Trim strips whitespace at both ends, e.g.
  // text A, separator " " and an empty second cell give just A.
  for (Integer r = FixedRows(); r < RowCount(); ++r)
    SetCell(ColIndex1, r, Trim(GetCell(ColIndex1, r) + Separator + GetCell(ColIndex2, r)));
  // The second column is removed only after its text has been copied into the first.
  RemoveCols(ColIndex2, 1);
}

void TVynStringGrid::MergeColumnCells(Integer ColIndex, bool MainMerge) {
  CheckInRange(ColIndex, AllColCount());
  TUpdateScope lock(this);
  // last is the final row above the fixed footers; runs end there, so footers are never merged.
  const Integer last = RowCount() - St().FFixedFooters - 1;
  Integer start = FixedRows();
  // close merges the run from start up to End - 1 when it has at least two rows.
  auto close = [&](Integer End) {
    if (End - start >= 2) MergeCells(ColIndex, start, 1, End - start);
  };
  // A row continues the run when its text equals the row above; without MainMerge the two rows
  // must also have identical row spans. Example: with FixedRows 1 and texts A, A, A, B in rows 1
  // to 4, row 4 closes rows 1 to 3 as one cell, and the final close leaves row 4 alone.
  for (Integer r = FixedRows() + 1; r <= last; ++r) {
    if (GetCell(ColIndex, r) == GetCell(ColIndex, r - 1) && (MainMerge || RowSpanIdentical(r, r - 1))) continue;
    close(r);
    start = r;
  }
  // Closes the run still open at the last row.
  close(last + 1);
}

void TVynStringGrid::MergeRowCells(Integer RowIndex, bool MainMerge) {
  CheckInRange(RowIndex, RowCount());
  TUpdateScope lock(this);
  // The same walk across columns, stopping before the fixed right columns.
  const Integer last = ColCount() - St().FFixedRightCols - 1;
  Integer start = FixedCols();
  auto close = [&](Integer End) {
    if (End - start >= 2) MergeCells(start, RowIndex, End - start, 1);
  };
  for (Integer c = FixedCols() + 1; c <= last; ++c) {
    if (GetCell(c, RowIndex) == GetCell(c - 1, RowIndex) && (MainMerge || ColSpanIdentical(c, c - 1))) continue;
    close(c);
    start = c;
  }
  close(last + 1);
}

void TVynStringGrid::SplitColumnCells(Integer ColIndex) {
  CheckInRange(ColIndex, AllColCount());
  TUpdateScope lock(this);
  Integer r = 0;
  // Rows are walked from 0, and each merged block is split once at the first of its rows the walk
  // reaches.
  while (r < RowCount() - St().FFixedFooters - 1) {
    if (!IsYMergedCell(ColIndex, r)) {
      ++r;
      continue;
    }
    // next is the row after the block, e.g. base row 3 with span 2 gives 6; std::max makes sure r
    // always grows.
    const TPoint b = BaseCell(ColIndex, r);
    const Integer next = b.Y + CellSpan(ColIndex, r).Y + 1;
    SplitCells(ColIndex, r);
    r = std::max(next, r + 1);
  }
}

void TVynStringGrid::SplitRowCells(Integer RowIndex) {
  CheckInRange(RowIndex, RowCount());
  TUpdateScope lock(this);
  Integer c = 0;
  while (c < ColCount() - St().FFixedRightCols - 1) {
    // Only base cells are split, and the walk jumps past the rest of each block; span X counts the
    // columns after the first.
    if (!IsMergedCell(c, RowIndex) || !IsBaseCell(c, RowIndex)) {
      ++c;
      continue;
    }
    const Integer next = c + CellSpan(c, RowIndex).X + 1;
    SplitCells(c, RowIndex);
    c = std::max(next, c + 1);
  }
}

void TVynStringGrid::SplitAllCells() {
  // With no merges recorded there is nothing to split, so the update lock is not even taken.
  if (FMergeCount == 0) return;
  TUpdateScope lock(this);
  for (Integer r = 0; r < RowCount(); ++r)
    for (Integer c = 0; c < AllColCount(); ++c)
      if (IsMergedCell(c, r)) SplitCells(c, r);
}

void TVynStringGrid::SplitAllColumnCells() {
  TUpdateScope lock(this);
  for (Integer c = 0; c < AllColCount(); ++c) SplitColumnCells(c);
}

void TVynStringGrid::MergeListedColumns() {
  TUpdateScope lock(this);
  for (Integer i = 0; i < St().FMergedColumns->Count(); ++i) {
    const Integer c = St().FMergedColumns->Items(i);
    // The first listed column merges on equal text alone; later ones also need equal row spans, so
    // they merge only within the blocks of earlier columns. Indexes out of range are skipped.
    if (c >= 0 && c < AllColCount()) MergeColumnCells(c, i == 0);
  }
}

void TVynStringGrid::MergedColumnsChanged(TObject*, Integer, Integer) {
  // All column merges are undone first, so merges from the old list do not remain.
  SplitAllColumnCells();
  MergeListedColumns();
}

// ---- Selection counts -----------------------------------------------------------------------------------

Integer TVynStringGrid::SelectedCellsCount() {
  // Without disjoint selection the set is rebuilt from the current rectangle alone; with it, the
  // rectangle is added to the cells picked before. Example: columns 2 to 4 and rows 1 to 2 add six
  // keys.
  if (!St().FMouseActions->DisjunctCellSelect()) St().FSelectedCells->Clear();
  const TGridRect s = Selection();
  // min and max allow a selection whose anchor lies after its end.
  for (Integer r = std::min(s.Top, s.Bottom); r <= std::max(s.Top, s.Bottom); ++r)
    for (Integer c = std::min(s.Left, s.Right); c <= std::max(s.Left, s.Right); ++c)
      St().FSelectedCells->Add(DisjunctCellKey(c, r));
  return St().FSelectedCells->Count();
}

Integer TVynStringGrid::SelectedRowCount() {
  if (St().FMouseActions->DisjunctRowSelect()) return St().FSelectedRows->Count();
  const TGridRect s = Selection();
  const Integer left = DisplayToRealCol(s.Left);
  // A selection inside one merged cell counts all its rows: a cell at Top spanning 2 extra rows
  // with Top = Bottom = 5 gives 3. Otherwise a merged cell at Bottom adds its extra rows: Top 2,
  // Bottom 4 and span 1 give 4.
  if (IsMergedCell(left, s.Top) && s.Top + CellSpan(left, s.Top).Y > s.Bottom) return CellSpan(left, s.Top).Y + 1;
  if (IsMergedCell(left, s.Bottom)) return std::abs(s.Top - s.Bottom) + CellSpan(left, s.Bottom).Y + 1;
  return std::abs(s.Top - s.Bottom) + 1;
}

Integer TVynStringGrid::SelectedColCount() {
  // Columns are counted by the same rules as SelectedRowCount, using the span in X at Top.
  if (St().FMouseActions->DisjunctColSelect()) return GetColSelectCount();
  const TGridRect s = Selection();
  const Integer left = DisplayToRealCol(s.Left), right = DisplayToRealCol(s.Right);
  if (IsMergedCell(left, s.Top) && s.Left + CellSpan(left, s.Top).X > s.Right) return CellSpan(left, s.Top).X + 1;
  if (IsMergedCell(right, s.Top)) return std::abs(s.Left - s.Right) + CellSpan(right, s.Top).X + 1;
  return std::abs(s.Left - s.Right) + 1;
}

void TVynStringGrid::ClearModifiedRows() {
  St().FModifiedRows->Clear();
  Invalidate();
}

void TVynStringGrid::ClearSelectedCells() {
  // The selection moves to the first non-fixed cell only when such a cell exists.
  if (FixedCols() < ColCount() && FixedRows() < RowCount())
    SetSelection({FixedCols(), FixedRows(), FixedCols(), FixedRows()});
  St().FSelectedCells->Clear();
  Invalidate();
}

// ---- Column order ----------------------------------------------------------------------------------------

void TVynStringGrid::ResetColumnOrder() {
  const Integer n = St().FColumnOrder->Count();
  // Only an order of the positions can be walked back: anything else
  // (from a damaged stored order) would move columns for ever or read
  // past the record.
  bool valid = n > 0 && n <= AllColCount();
  // Checks that every entry lies in 0 to n - 1 and appears once, e.g. 2, 0, 1 passes and 0, 0, 2
  // fails.
  std::vector<bool> seen(static_cast<std::size_t>(std::max(n, 0)), false);
  for (Integer i = 0; valid && i < n; ++i) {
    const Integer v = St().FColumnOrder->Items(i);
    valid = v >= 0 && v < n && !seen[static_cast<std::size_t>(v)];
    if (valid) seen[static_cast<std::size_t>(v)] = true;
  }
  if (!valid) {
    // An invalid record is replaced through SetColumnOrder instead of being walked back.
    SetColumnOrder();
    return;
  }
  TUpdateScope lock(this);
  bool moved = true;
  // Passes repeat until one moves nothing; each move takes a column from position p to the lower
  // position v its entry names.
  while (moved) {
    moved = false;
    for (Integer p = 0; p < ColCount() && p < St().FColumnOrder->Count(); ++p) {
      const Integer v = St().FColumnOrder->Items(p);
      if (v < p && v < ColCount()) {
        MoveColumn(p, v);
        moved = true;
      }
    }
  }
}

Integer TVynStringGrid::ColumnPosition(Integer ACol) {
  // With no recorded order the position is the column itself.
  if (St().FColumnOrder->Count() == 0) return ACol;
  Integer p = ACol;
  const Integer n = std::min(AllColCount(), St().FColumnOrder->Count());
  for (Integer i = 0; i < n; ++i)
    if (St().FColumnOrder->Items(i) == ACol) {
      p = i;
      break;
    }
  // Example: with group column 2, ACol 5 found at index 4 gives position 3.
  if (St().FGroupColumn != -1 && ACol >= St().FGroupColumn) --p;
  return p;
}

Integer TVynStringGrid::ColumnAtPosition(Integer ACol) {
  // An empty order or an out-of-range position returns ACol unchanged.
  if (St().FColumnOrder->Count() == 0 || ACol < 0 || ACol >= St().FColumnOrder->Count()) return ACol;
  Integer r = St().FColumnOrder->Items(ACol);
  // The inverse of ColumnPosition's group shift: entry 3 with group column 2 gives 4.
  if (St().FGroupColumn != -1 && r >= St().FGroupColumn) ++r;
  return r;
}

// ---- Lookups ---------------------------------------------------------------------------------------------

Integer TVynStringGrid::ColumnByHeader(const String& AValue) {
  // Searches header row 0 across TotalColCount columns and returns the first exact match, or -1.
  if (RowCount() == 0) return -1;
  for (Integer c = 0; c < TotalColCount(); ++c)
    if (GetAllCell(c, 0) == AValue) return c;
  return -1;
}

bool TVynStringGrid::IsCell(const String& SubStr, Integer& ACol, Integer& ARow) {
  // Row-major scan by whole-text equality; ACol and ARow change only on a match.
  for (Integer r = 0; r < RowCount(); ++r)
    for (Integer c = 0; c < ColCount(); ++c)
      if (GetCellsDirect(c, r) == SubStr) {
        ACol = c;
        ARow = r;
        return true;
      }
  return false;
}

// Tests only for the two-character prefix at the start of the text.
bool TVynStringGrid::IsWideCell(Integer ACol, Integer ARow) { return GetCell(ACol, ARow).starts_with(u"|\\"); }

WideString TVynStringGrid::GetWideCell(Integer ACol, Integer ARow) { return GetCell(ACol, ARow); }

void TVynStringGrid::SetWideCell(Integer ACol, Integer ARow, const WideString& Value) { SetCell(ACol, ARow, Value); }

// ---- The editor and the search footer's place -------------------------------------------------------

void TVynStringGrid::ShowInplaceEdit() {
  // A cell that holds a control gets no editor.
  if (HasCellControl(RealCol(), Row())) return;
  // Scrolls so the current cell is not above or left of the view before the editor opens.
  if (Row() < TopRow()) SetTopRow(Row());
  if (Col() < LeftCol()) SetLeftCol(Col());
  // The platform's editor loads the cell's text through GetEditText.
  ShowEditor();
}

bool TVynStringGrid::LastRowAboveSearchPanel() {
  if (!St().FSearchFooter->Visible() || RowCount() == 0) return false;
  // If the last row cannot be in view, it cannot sit above the panel either.
  if (TopRow() + VisibleRowCount() < RowCount() - 1) return false;
  const TRect r = TCustomGrid::CellRect(0, RowCount() - 1);
  // A zero height means the row has no rectangle, so it is not counted as above the panel.
  if (r.Height() <= 0) return false;
  // The row clears the panel when its bottom lies above the panel top plus 2 pixels: with client
  // height 300 and panel 30 the bottom must be below 272.
  return r.Bottom < ClientHeight() - St().FSearchPanel->Height() + 2;
}

void TVynStringGrid::ScrollLastRowAboveSearchPanel() {
  if (!St().FSearchFooter->Visible()) return;
  auto lastBottom = [&] {
    // A row out of view has no rectangle: it lies below the view.
    const TRect r = TCustomGrid::CellRect(0, RowCount() - 1);
    return r.Height() > 0 ? r.Bottom : ClientHeight() + 1;
  };
  // Scrolls one row at a time until the last row clears the panel or the top row cannot move
  // further.
  while (RowCount() > 0 && lastBottom() > ClientHeight() - St().FSearchPanel->Height() + 2 && Row() <= RowCount() - 1 &&
         TopRow() < RowCount() - 1) {
    const Integer top = TopRow();
    SetTopRow(top + 1);
    if (TopRow() == top) break;  // the platform keeps the view full
  }
}
