// TVynStringGrid: inserting and removing rows and columns, the automatic
// row insert and delete, the controls embedded in cells and closing the
// editor. Rows move as blocks through the platform's row order (one move
// per block, whatever the row count); a visible floating footer's row is
// kept last by the operations themselves.
#include <algorithm>
#include <functional>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"

namespace {

// The rows Count rows from From, as a list.
std::vector<Integer> RowRange(Integer From, Integer Count) {
  std::vector<Integer> rows(static_cast<std::size_t>(Count));
  for (Integer i = 0; i < Count; ++i) rows[static_cast<std::size_t>(i)] = From + i;
  return rows;
}

}  // namespace

// ---- Helpers ---------------------------------------------------------------------------------------

void TVynStringGrid::ChangeRowCount(Integer Value) {
  const bool kept = St().FPlacingRows;
  St().FPlacingRows = true;
  try {
    SetRowCount(Value);
  } catch (...) {
    St().FPlacingRows = kept;
    throw;
  }
  St().FPlacingRows = kept;
}

// Rows past the count only: no cell there is on screen.
void TVynStringGrid::EmptyStoreRows(Integer FromRow, Integer Count) { ClearStoredRows(FromRow, Count); }

namespace {

// Many runs of rows move in one pass over the rows rather than one block
// move each: a block move costs about as much as shifting a few hundred
// entries of the row order.
bool ManyRuns(std::size_t Runs, Integer RowCount) {
  return Runs > 1 && Runs * 512 > static_cast<std::size_t>(RowCount);
}

// The permutation that puts Count rows from Tail at the places At
// (ascending) and the other rows of 0..RowCount - 1 in order around them.
std::vector<Integer> TailToPlaces(Integer RowCount, Integer Tail, const std::vector<Integer>& At) {
  std::vector<Integer> source(static_cast<std::size_t>(RowCount));
  const auto n = static_cast<Integer>(At.size());
  std::size_t j = 0;
  Integer other = 0;
  for (Integer i = 0; i < RowCount; ++i) {
    if (j < At.size() && At[j] == i) {
      source[static_cast<std::size_t>(i)] = Tail + static_cast<Integer>(j++);
      continue;
    }
    if (other == Tail) other += n;
    source[static_cast<std::size_t>(i)] = other++;
  }
  return source;
}

}  // namespace

void TVynStringGrid::InsertRowPlaces(const std::vector<Integer>& Places) {
  const Integer n = static_cast<Integer>(Places.size());
  if (n == 0) return;
  const Integer old = RowCount();
  // Storage past the count may hold anything: the new rows are emptied,
  // their references dropped, before they come in at the end (their
  // heights the default); a visible floating footer's row goes behind them.
  EmptyStoreRows(old, n);
  ChangeRowCount(old + n);
  Integer blank = old;
  if (St().FFloatingFooter->Visible() && old > 0) {
    RearrangeRows(old - 1, 1, RowCount() - 1);
    blank = old - 1;
  }
  // The k-th place takes the first blank row left, which stays at
  // blank + k while earlier places are filled in ascending order.
  std::vector<Integer> at(Places.size());
  std::vector<std::pair<Integer, Integer>> runs;  // first place, length
  for (Integer k = 0; k < n;) {
    const Integer first = std::clamp(Places[static_cast<std::size_t>(k)], 0, blank + k);
    Integer len = 1;
    while (k + len < n && Places[static_cast<std::size_t>(k + len)] == first + len) ++len;
    for (Integer i = 0; i < len; ++i) at[static_cast<std::size_t>(k + i)] = first + i;
    runs.emplace_back(first, len);
    k += len;
  }
  // One pass needs distinct places (a repeated one pushes the row placed
  // there before it down).
  if (ManyRuns(runs.size(), RowCount()) &&
      std::adjacent_find(at.begin(), at.end(), std::greater_equal<>()) == at.end()) {
    PermuteRows(TailToPlaces(RowCount(), blank, at));
  } else {
    Integer k = 0;
    for (const auto& [first, len] : runs) {
      if (first < blank + k) RearrangeRows(blank + k, len, first);
      k += len;
    }
  }
  if (St().FShowModified->Enabled())
    for (const auto& [first, len] : runs)
      if (first < St().FModifiedRows->Count())
        for (Integer i = 0; i < len; ++i) St().FModifiedRows->Insert(first, 0);
  if (!Destroying()) CellsChanged({0, at.front(), ColCount() - 1, at.back() + 1});
}

void TVynStringGrid::RemoveStoreRows(const std::vector<Integer>& Rows, const std::function<void(Integer Tail)>& Take) {
  if (Rows.empty()) return;
  const Integer old = RowCount(), n = static_cast<Integer>(Rows.size());
  std::size_t runs = 1;
  for (std::size_t k = 1; k < Rows.size(); ++k)
    if (Rows[k] != Rows[k - 1] + 1) ++runs;
  if (ManyRuns(runs, old)) {
    // The kept rows close up in order, the leaving ones follow them.
    std::vector<Integer> source;
    source.reserve(static_cast<std::size_t>(old));
    std::size_t j = 0;
    for (Integer r = 0; r < old; ++r) {
      if (j < Rows.size() && Rows[j] == r) ++j;
      else source.push_back(r);
    }
    source.insert(source.end(), Rows.begin(), Rows.end());
    PermuteRows(source);
  } else {
    // Each run of rows goes to the end in turn, so the leaving rows end up
    // there in their order (the footer row, not among them, is then the
    // last row left).
    Integer moved = 0;
    for (Integer k = 0; k < n;) {
      Integer len = 1;
      while (k + len < n && Rows[static_cast<std::size_t>(k + len)] == Rows[static_cast<std::size_t>(k)] + len) ++len;
      const Integer first = Rows[static_cast<std::size_t>(k)];
      if (first - moved + len < old) RearrangeRows(first - moved, len, old - len);
      moved += len;
      k += len;
    }
  }
  ChangeRowCount(old - n);
  // Vacated: the records belong to hidden rows or were freed.
  if (Take) Take(old - n);
  else EmptyStoreRows(old - n, n);
}

void TVynStringGrid::RenumberHiddenRows(Integer Above, Integer Delta) {
  TGridItems* items = HiddenItems();
  for (Integer i = 0; i < items->Count(); ++i)
    if (TGridItem* item = items->Items(i); item->Idx() > Above) item->SetIdx(item->Idx() + Delta);
}

void TVynStringGrid::MoveControlRows(Integer FromRealRow, Integer Delta) {
  for (Integer i = 0; i < St().FControlList->Count(); ++i)
    if (TControlItem* c = St().FControlList->GetItem(i); c->Y >= FromRealRow) c->Y += Delta;
}

// The current and top row put back after rows went, as the row operations
// do: the row kept while it is still a row above the footers, else the last
// such row, else the selection hidden.
void TVynStringGrid::RestoreCurrentRow(Integer ARow, Integer ATop, Integer Footers) {
  if (ARow < RowCount() - Footers) {
    if (Row() != ARow) TCustomGrid::SetRow(ARow);
    SetTopRow(std::max(ATop, FixedRows()));
  } else if (RowCount() - Footers - 1 >= FixedRows()) {
    TCustomGrid::SetRow(RowCount() - Footers - 1);
  } else {
    HideSelection();
  }
}

// ---- Inserting rows ----------------------------------------------------------------------------------

void TVynStringGrid::InsertRows(Integer RowIndex, Integer RCount, bool UpdateCellControls) {
  DoInsertRows(RowIndex, RCount, UpdateCellControls);
}

void TVynStringGrid::DoInsertRows(Integer RowIndex, Integer RCount, bool UpdateControls) {
  if (RCount <= 0 || RowIndex < 0 || RowIndex > RowCount()) return;
  // A visible floating footer's row stays last.
  if (St().FFloatingFooter->Visible() && RowIndex == RowCount() && RowIndex > 0) --RowIndex;
  const Integer lastWidth = ColWidths(ColCount() - 1);
  const Integer real = RealRowIndex(RowIndex);
  InsertRowPlaces(RowRange(RowIndex, RCount));
  SetColWidths(ColCount() - 1, lastWidth);
  if (UpdateControls && St().FNumCellControls > 0) {
    MoveControlRows(real, RCount);
    CellControlsUpdate();
  }
}

// ---- Removing rows -----------------------------------------------------------------------------------

void TVynStringGrid::RemoveRows(Integer RowIndex, Integer RCount) {
  if (RCount <= 0 || RowIndex < 0 || RowIndex >= RowCount()) return;
  RCount = std::min(RCount, RowCount() - RowIndex);
  MoveControlRows(RealRowIndex(RowIndex + RCount), -RCount);
  FreeCellProperties(0, RowIndex, AllColCount() - 1, RowIndex + RCount - 1);
  const Integer lastWidth = ColWidths(ColCount() - 1);
  const bool entered = St().FEntered;
  St().FEntered = false;
  AllowSelectCell(Col(), Row());
  BeginUpdate();
  try {
    const Integer top = TopRow(), row = Row();
    if (NumHiddenRows() > 0) RenumberHiddenRows(RealRowIndex(RowIndex), -RCount);
    for (Integer i = 0; i < RCount; ++i) {
      if (St().FShowModified->Enabled() && RowIndex < St().FModifiedRows->Count()) St().FModifiedRows->Delete(RowIndex);
      if (St().FMouseActions->DisjunctRowSelect() && RowIndex < St().FRowSelect->Count())
        St().FRowSelect->Delete(RowIndex);
    }
    RemoveStoreRows(RowRange(RowIndex, RCount));
    St().FMaxRowCount -= RCount;
    RestoreCurrentRow(row, top, St().FFixedFooters);
    SetColWidths(ColCount() - 1, lastWidth);
  } catch (...) {
    EndUpdate();
    St().FEntered = entered;
    throw;
  }
  EndUpdate();
  St().FEntered = entered;
  if (St().FMouseActions->DisjunctRowSelect()) {
    St().FSelectedRows->Clear();
    for (Integer r = 0; r < St().FRowSelect->Count(); ++r)
      if (St().FRowSelect->Items(r)) St().FSelectedRows->Add(r);
  }
  CellsChanged({0, RowIndex, ColCount() - 1, RowIndex + RCount});
  const Integer visible = VisibleRowCount();
  if (TopRow() >= RowCount() + FixedRows() - visible - 2 && RowCount() - visible - 1 > 0)
    SetTopRow(std::max(RowCount() + FixedRows() - visible - 2, FixedRows()));
  if (St().FNumCellControls > 0) CellControlsUpdate();
  if (St().FSearchFooter->Visible()) St().FSearchPanel->Invalidate();
}

void TVynStringGrid::RemoveRowsEx(Integer RowIndex, Integer RCount) {
  if (RCount <= 0 || RowIndex < 0 || RowIndex >= RowCount()) return;
  RCount = std::min(RCount, RowCount() - RowIndex);
  const Integer lastWidth = ColWidths(ColCount() - 1);
  const Integer row = Row(), top = TopRow();
  BeginUpdate();
  try {
    if (St().FMouseActions->DisjunctRowSelect())
      for (Integer i = 0; i < RCount && RowIndex < St().FRowSelect->Count(); ++i) St().FRowSelect->Delete(RowIndex);
    // The items made for the rows own their records now; the hidden rows'
    // real indices stay as they are, so no item is renumbered.
    RemoveStoreRows(RowRange(RowIndex, RCount));
    St().FMaxRowCount -= RCount;
    SetColWidths(ColCount() - 1, lastWidth);
    if (row < RowCount()) {
      if (Row() != row) TCustomGrid::SetRow(row);
      SetTopRow(std::max(top, FixedRows()));
    } else if (FixedRows() < RowCount()) {
      TCustomGrid::SetRow(FixedRows());
      SetTopRow(FixedRows());
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  CellsChanged({0, RowIndex, ColCount() - 1, RowIndex + RCount});
}

void TVynStringGrid::RemoveRowBlock(Integer ARow, Integer RCount) {
  if (RCount <= 0 || ARow < 0 || ARow >= RowCount()) return;
  RCount = std::min(RCount, RowCount() - ARow);
  // The hidden columns' records of the block go too: nothing else would
  // reach them.
  FreeCellProperties(0, ARow, AllColCount() - 1, ARow + RCount - 1);
  DoRemoveRows(ARow, RCount, true);
}

void TVynStringGrid::DoRemoveRows(Integer RowIndex, Integer RCount, bool UpdateControls) {
  if (RCount <= 0 || RowIndex < 0 || RowIndex >= RowCount()) return;
  RCount = std::min(RCount, RowCount() - RowIndex);
  if (UpdateControls) {
    const Integer first = RealRowIndex(RowIndex), last = RealRowIndex(RowIndex + RCount - 1);
    for (Integer i = St().FControlList->Count() - 1; i >= 0; --i) {
      TControlItem* c = St().FControlList->GetItem(i);
      if (c->Y < first || c->Y > last) continue;
      if (c->Control) c->Control->SetVisible(false);
      St().FControlList->RemoveControl(i);
      if (St().FNumCellControls > 0) --St().FNumCellControls;
    }
    // The store's block moves leave the controls' rows alone: those below
    // the block move up with their rows.
    MoveControlRows(last + 1, -RCount);
  }
  const Integer lastWidth = ColWidths(ColCount() - 1);
  const bool entered = St().FEntered;
  const bool rowSelect = Options().Contains(goRowSelect) && FixedRows() < RowCount() - 1;
  BeginUpdate();
  try {
    const Integer top = TopRow(), row = Row();
    if (rowSelect) SetOptions(Options() - goRowSelect);
    if (HasNodes() && row >= 0 && row < RowCount() && FixedCols() < ColCount()) TCustomGrid::SetCol(FixedCols());
    if (UpdateControls && NumHiddenRows() > 0) RenumberHiddenRows(RealRowIndex(RowIndex), -RCount);
    for (Integer i = 0; i < RCount && RowIndex < St().FRowSelect->Count(); ++i) St().FRowSelect->Delete(RowIndex);
    // The modified flags are kept by store row: they go with their rows,
    // as RemoveRows and the inserts keep them.
    if (St().FShowModified->Enabled())
      for (Integer i = 0; i < RCount && RowIndex < St().FModifiedRows->Count(); ++i)
        St().FModifiedRows->Delete(RowIndex);
    RemoveStoreRows(RowRange(RowIndex, RCount));
    // The fixed footers count as none here.
    RestoreCurrentRow(row, top, 0);
    SetColWidths(ColCount() - 1, lastWidth);
  } catch (...) {
    if (rowSelect) SetOptions(Options() + goRowSelect);
    EndUpdate();
    St().FEntered = entered;
    throw;
  }
  EndUpdate();
  St().FEntered = entered;
  CellsChanged({0, RowIndex, ColCount() - 1, RowIndex + RCount});
  if (TopRow() >= RowCount() - 1) SetTopRow(std::max(RowCount() - 1, FixedRows()));
  if (rowSelect && RowCount() > FixedRows()) SetOptions(Options() + goRowSelect);
  if (St().FNumCellControls > 0) CellControlsUpdate();
}

// ---- Columns --------------------------------------------------------------------------------------

void TVynStringGrid::InsertCols(Integer ColIndex, Integer CCount) {
  const Integer total = ColCount() + St().FNumHidden;
  if (CCount <= 0 || ColIndex < 0 || ColIndex > total) return;
  std::vector<Integer> widths;
  std::vector<bool> shown;
  ReadColumnLayout(widths, shown);
  widths.insert(widths.begin() + ColIndex, static_cast<std::size_t>(CCount), DefaultColWidth());
  shown.insert(shown.begin() + ColIndex, static_cast<std::size_t>(CCount), true);
  // Hidden rows keep one line per real column: theirs shift too (made
  // items before the stored columns move, which would take parked cells
  // along).
  TGridItems* items = HiddenItems();
  // The columns past the real ones come in at ColIndex, emptied.
  MoveStoredColumns(total, CCount, ColIndex);
  for (Integer c = ColIndex; c < ColIndex + CCount; ++c)
    for (Integer r = 0; r < RowCount(); ++r) {
      if (GetObjectsDirect(c, r)) SetObjectsDirect(c, r, nullptr);
      if (!GetCellsDirect(c, r).empty()) SetCellsDirect(c, r, String());
    }
  for (Integer i = 0; i < items->Count(); ++i) {
    TStrings* cells = items->Items(i)->Items();
    if (ColIndex > cells->Count()) continue;
    for (Integer k = 0; k < CCount; ++k) cells->InsertObject(ColIndex, String(), nullptr);
  }
  ApplyColumnLayout(widths, shown);
}

void TVynStringGrid::RemoveCols(Integer ColIndex, Integer CCount) {
  const Integer total = ColCount() + St().FNumHidden;
  if (CCount <= 0 || ColIndex < 0 || ColIndex >= total) return;
  CCount = std::min(CCount, total - ColIndex);
  // Never all the shown columns: the grid keeps one.
  Integer shownLeft = 0;
  for (Integer c = 0; c < total; ++c)
    if ((c < ColIndex || c >= ColIndex + CCount) && !IsHiddenColumn(c)) ++shownLeft;
  if (shownLeft == 0) return;
  std::vector<Integer> widths;
  std::vector<bool> shown;
  ReadColumnLayout(widths, shown);
  for (Integer c = ColIndex; c < ColIndex + CCount; ++c)
    for (Integer r = 0; r < RowCount(); ++r) {
      ClearCellProperties(c, r);
      if (!GetCellsDirect(c, r).empty()) SetCellsDirect(c, r, String());
    }
  TGridItems* items = HiddenItems();
  for (Integer i = 0; i < items->Count(); ++i) {
    TStrings* cells = items->Items(i)->Items();
    for (Integer k = 0; k < CCount && ColIndex < cells->Count(); ++k) {
      FreeGridRecord(cells->Objects(ColIndex));
      cells->Delete(ColIndex);
    }
  }
  widths.erase(widths.begin() + ColIndex, widths.begin() + ColIndex + CCount);
  shown.erase(shown.begin() + ColIndex, shown.begin() + ColIndex + CCount);
  MoveStoredColumns(ColIndex, CCount, total - CCount);
  ApplyColumnLayout(widths, shown);
  CellsChanged({ColIndex, 0, ColIndex + CCount, RowCount() - 1});
}

// The widths and shown flags of every real column.
void TVynStringGrid::ReadColumnLayout(std::vector<Integer>& Widths, std::vector<bool>& Shown) {
  const Integer total = ColCount() + St().FNumHidden;
  for (Integer c = 0; c < total; ++c) {
    const bool on = !IsHiddenColumn(c);
    Shown.push_back(on);
    Widths.push_back(on ? ColWidths(RealToDisplayCol(c)) : St().FAllColWidths[static_cast<std::size_t>(c)]);
  }
}

// Makes the real columns those listed: their shown flags, the widths kept
// for the hidden ones, the count of shown columns and their widths.
void TVynStringGrid::ApplyColumnLayout(const std::vector<Integer>& Widths, const std::vector<bool>& Shown) {
  const Integer total = static_cast<Integer>(Widths.size());
  St().FNumHidden = 0;
  for (Integer c = 0; c < kMaxHiddenCols; ++c) {
    const bool on = c >= total || Shown[static_cast<std::size_t>(c)];
    St().FVisibleCol[static_cast<std::size_t>(c)] = on;
    if (!on) {
      ++St().FNumHidden;
      St().FAllColWidths[static_cast<std::size_t>(c)] = static_cast<SmallInt>(Widths[static_cast<std::size_t>(c)]);
    }
  }
  RebuildColumnMap();
  SetColCount(total - St().FNumHidden);
  Integer d = 0;
  for (Integer c = 0; c < total; ++c)
    if (c >= kMaxHiddenCols || Shown[static_cast<std::size_t>(c)])
      SetColWidths(d++, Widths[static_cast<std::size_t>(c)]);
}

void TVynStringGrid::ClearCols(Integer ColIndex, Integer CCount) {
  if (RowCount() == 0 || ColCount() == 0 || CCount <= 0) return;
  ClearRect(ColIndex, 0, ColIndex + CCount - 1, RowCount() - 1);
}

// ---- Automatic insert and delete ---------------------------------------------------------------------

void TVynStringGrid::AutoInsertRow(Integer ARow) {
  if (!HasNodes()) InsertRows(RealToDisplayRow(ARow), 1, true);
  else if (GetParentRow(RealToDisplayRow(ARow)) == -1) InsertNormalRow(ARow);
  else InsertChildRow(ARow, 0);
  if (OnAutoInsertRow) OnAutoInsertRow(this, ARow);
}

void TVynStringGrid::AutoDeleteRow(Integer ARow) {
  if (HasNodes()) {
    if (GetParentRow(ARow) == -1) RemoveNormalRow(RealRowIndex(ARow));
    else RemoveChildRow(RealRowIndex(ARow));
  } else if (RowCount() - FixedRows() - St().FFixedFooters == 1 && !FixedRowAlways()) {
    ClearRows(ARow, 1);
  } else {
    RemoveRowBlock(ARow, 1);
  }
  if (OnAutoDeleteRow) OnAutoDeleteRow(this, ARow);
}

// ---- Controls in cells, the editor ------------------------------------------------------------------

void TVynStringGrid::CellControlsUpdate() {
  if (!HandleAllocated()) return;
  const Integer vc = VisibleColCount(), vr = VisibleRowCount();
  if (St().FScrollBar && St().FScrollBar->Visible()) {
    if (Row() < TopRow() || Col() < LeftCol() || Col() >= LeftCol() + vc || Row() >= TopRow() + vr) {
      St().FScrollBar->SetHeight(0);
    } else {
      const TRect R = CellRect(Col(), Row());
      St().FScrollBar->SetBounds(R.Right - St().FScrollBar->Width(), R.Top, St().FScrollBar->Width(), R.Height());
    }
  }
  if (St().FNumCellControls == 0) return;
  auto place = [&](TControlItem* item, Integer& C, Integer& R) {
    C = RealToDisplayCol(item->X);
    R = RealToDisplayRow(item->Y);
    return !(C < LeftCol() || C > LeftCol() + vc || R < TopRow() || R > TopRow() + vr);
  };
  for (Integer i = 0; i < St().FControlList->Count(); ++i) {
    TControlItem* item = St().FControlList->GetItem(i);
    if (!item->Control) continue;
    const bool hidden = IsHiddenRow(item->Y) || IsHiddenColumn(item->X);
    Integer C, R;
    const bool inView = place(item, C, R) && !hidden;
    // Controls in the fixed area are left as they are.
    if (R < FixedRows() || C < FixedCols()) continue;
    if (!inView) {
      item->Control->SetVisible(false);
      continue;
    }
    const TRect rc = CellRect(C, R);
    item->Control->SetBounds(rc.Left, rc.Top, rc.Width() - 1, rc.Height() - 1);
    item->Control->SetVisible(true);
  }
  for (Integer i = 0; i < St().FControlList->Count(); ++i) {
    TControlItem* item = St().FControlList->GetItem(i);
    Integer C, R;
    if (!item->Control || !place(item, C, R) || R < FixedRows() || C < FixedCols()) continue;
    TControl* c = GetCellControl(item->X, R);
    if (!c || !c->Visible()) continue;
    c->Invalidate();
    c->SetWidth(c->Width() + 1);
    c->SetWidth(c->Width() - 1);
  }
}

void TVynStringGrid::HideInplaceEdit() {
  if (!St().EditMode && !EditorMode()) return;
  // The platform's editor writes its text back as it closes; a special
  // editor writes its value back as it hides.
  if (EditorMode()) HideEditor();
  HideEditControl(Col(), Row());
  St().EditMode = false;
  AllowSelectCell(Col(), Row());
}

void TVynStringGrid::CancelInplaceEdit() {
  if (!St().EditMode && !EditorMode()) return;
  // The platform's editor writes its text as it closes: the stored text
  // goes back after it, and before a special editor's end, so that the
  // editing-done handler already sees the cell as it was.
  if (EditorMode()) HideEditor();
  RestoreCellText();
  St().FEditCancelled = true;
  struct TClear {
    bool& Flag;
    ~TClear() { Flag = false; }
  } clear{St().FEditCancelled};
  HideEditControl(Col(), Row());
  St().EditMode = false;
  AllowSelectCell(Col(), Row());
}
