// TVynStringGrid: hidden columns and rows, the mapping between displayed
// and real indices, and the current cell and view over them.
#include <algorithm>

#include "gridlib/core/VynGrid.h"
#include "gridlib/core/VynGridState.h"
#include "platform/core/SysUtils.h"

// ---- The hidden rows' collection and the disjunct cell list ----------------------------------------

void TGridItems::Update(TCollectionItem* Item) {
  ++FVersion;
  TCollection::Update(Item);
}

void TGridItems::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  ++FVersion;
  TCollection::Notify(Item, Action);
}

void TCellKeyList::Add(std::int64_t AKey) {
  if (FSet.insert(AKey).second) FKeys.push_back(AKey);
}

void TCellKeyList::Remove(std::int64_t AKey) {
  if (FSet.erase(AKey) == 0) return;
  FKeys.erase(std::find(FKeys.begin(), FKeys.end(), AKey));
}

void TCellKeyList::Clear() {
  FKeys.clear();
  FSet.clear();
}

// ---- Column mapping ------------------------------------------------------------------------------

void TVynStringGrid::RebuildColumnMap() {
  St().FShownCols.clear();
  Integer hidden = 0;
  for (Integer c = 0; c <= kMaxHiddenCols; ++c) {
    St().FHiddenBefore[static_cast<std::size_t>(c)] = static_cast<SmallInt>(hidden);
    if (c == kMaxHiddenCols) break;
    if (St().FVisibleCol[static_cast<std::size_t>(c)]) St().FShownCols.push_back(static_cast<SmallInt>(c));
    else ++hidden;
  }
}

Integer TVynStringGrid::RealToDisplayCol(Integer ACol) const {
  if (St().FNumHidden == 0 || ACol < 0 || ACol >= kMaxHiddenCols) return ACol;
  return ACol - St().FHiddenBefore[static_cast<std::size_t>(ACol)];
}

Integer TVynStringGrid::DisplayToRealCol(Integer ACol) const {
  if (St().FNumHidden == 0 || ACol < 0) return ACol;
  if (ACol < static_cast<Integer>(St().FShownCols.size())) return St().FShownCols[static_cast<std::size_t>(ACol)];
  // Past the shown columns below 512 every column is shown.
  return ACol + St().FNumHidden;
}

bool TVynStringGrid::IsHiddenColumn(Integer Colindex) const {
  return Colindex >= 0 && Colindex < kMaxHiddenCols && !St().FVisibleCol[static_cast<std::size_t>(Colindex)];
}

// ---- Row mapping -----------------------------------------------------------------------------------

TGridItems* TVynStringGrid::HiddenItems() const {
  if (St().FListedLevels.empty()) return St().FGridItems;
  // Each listed row becomes the item HideRowList would have made for it,
  // its cells moved out of their parked place.
  auto* self = const_cast<TVynStringGrid*>(this);
  for (TListedLevel& level : St().FListedLevels) {
    for (std::size_t k = 0; k < level.Rows.size(); ++k) {
      TGridItem* item = St().FGridItems->Add();
      item->SetIdx(level.Rows[k]);
      item->SetHeight(level.Heights[k]);
      item->SetLevel(level.Level);
      TStrings* cells = item->Items();
      for (Integer c = 0; c < level.Cols; ++c)
        cells->AddObject(self->TakeParkedText(c, level.Places[k]), ParkedObject(c, level.Places[k]));
    }
    self->ReleaseParked(level.Places);
  }
  St().FListedLevels.clear();
  St().FListedRows = 0;
  ++St().FListedVersion;
  return St().FGridItems;
}

const THiddenIndex& TVynStringGrid::HiddenIndex() const {
  THiddenIndex& x = St().FHiddenIndex;
  if (x.Version == St().FGridItems->Version() && x.ListedVersion == St().FListedVersion) return x;
  x.Items.clear();
  const Integer n = St().FGridItems->Count();
  x.Items.reserve(static_cast<std::size_t>(n));
  for (Integer i = 0; i < n; ++i) {
    TGridItem* item = St().FGridItems->Items(i);
    x.Items.push_back({item->Idx(), item});
  }
  // By Idx, then collection order.
  std::stable_sort(x.Items.begin(), x.Items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  x.Idx.clear();
  for (const auto& e : x.Items) x.Idx.push_back(e.first);
  // The listed levels' rows are ascending already: merged in.
  std::vector<Integer> merged;
  for (const TListedLevel& level : St().FListedLevels) {
    merged.resize(x.Idx.size() + level.Rows.size());
    std::merge(x.Idx.begin(), x.Idx.end(), level.Rows.begin(), level.Rows.end(), merged.begin());
    x.Idx.swap(merged);
  }
  x.Distinct.assign(x.Idx.begin(), x.Idx.end());
  x.Distinct.erase(std::unique(x.Distinct.begin(), x.Distinct.end()), x.Distinct.end());
  x.Shifted.resize(x.Distinct.size());
  for (std::size_t i = 0; i < x.Distinct.size(); ++i) x.Shifted[i] = x.Distinct[i] - static_cast<Integer>(i);
  x.Version = St().FGridItems->Version();
  x.ListedVersion = St().FListedVersion;
  return x;
}

Integer TVynStringGrid::HiddenBelow(Integer ARow) const {
  if (NumHiddenRows() == 0) return 0;
  const THiddenIndex& x = HiddenIndex();
  return static_cast<Integer>(std::lower_bound(x.Idx.begin(), x.Idx.end(), ARow) - x.Idx.begin());
}

Integer TVynStringGrid::DisplayToRealRow(Integer ARow) const {
  if (NumHiddenRows() == 0) return ARow;
  // The answer r has exactly ARow shown rows before it: the hidden rows
  // below it are those whose Idx minus their rank is at most ARow.
  const THiddenIndex& x = HiddenIndex();
  return ARow + static_cast<Integer>(std::upper_bound(x.Shifted.begin(), x.Shifted.end(), ARow) - x.Shifted.begin());
}

Integer TVynStringGrid::RealToDisplayRow(Integer ARow) const {
  if (NumHiddenRows() == 0) return ARow;
  return ARow - HiddenBelow(ARow);
}

bool TVynStringGrid::IsHiddenRow(Integer Rowindex) const {
  if (NumHiddenRows() == 0) return false;
  const THiddenIndex& x = HiddenIndex();
  return std::binary_search(x.Distinct.begin(), x.Distinct.end(), Rowindex);
}

bool TVynStringGrid::IsHiddenRow(Integer Rowindex, TIntList*& ListHidden) const {
  if (!ListHidden) {
    ListHidden = new TIntList(0, 0);
    for (Integer v : HiddenIndex().Idx) ListHidden->Add(v);
  }
  // The list is sorted: the walk of a caller asks about ascending rows.
  Integer lo = 0, hi = ListHidden->Count();
  while (lo < hi) {
    const Integer mid = (lo + hi) / 2;
    if (ListHidden->Items(mid) < Rowindex) lo = mid + 1;
    else hi = mid;
  }
  return lo < ListHidden->Count() && ListHidden->Items(lo) == Rowindex;
}

std::vector<TGridItem*> TVynStringGrid::HiddenItemsIn(Integer From, Integer To) const {
  HiddenItems();
  const THiddenIndex& x = HiddenIndex();
  std::vector<TGridItem*> out;
  auto it =
      std::lower_bound(x.Items.begin(), x.Items.end(), From, [](const auto& e, Integer v) { return e.first < v; });
  for (; it != x.Items.end() && it->first <= To; ++it) out.push_back(it->second);
  return out;
}

// ---- Hiding and showing columns ------------------------------------------------------------------

void TVynStringGrid::HideColumns(Integer FromCol, Integer ToCol) {
  HideInplaceEdit();
  for (Integer c = std::max(FromCol, 0); c <= ToCol && c < kMaxHiddenCols; ++c) {
    if (!St().FVisibleCol[static_cast<std::size_t>(c)] || c >= ColCount() + St().FNumHidden || ColCount() <= 1)
      continue;
    const Integer d = RealToDisplayCol(c);
    St().FAllColWidths[static_cast<std::size_t>(c)] = static_cast<SmallInt>(ColWidths(d));
    for (Integer i = d; i < ColCount() - 1; ++i) SetColWidths(i, ColWidths(i + 1));
    ++St().FNumHidden;
    St().FVisibleCol[static_cast<std::size_t>(c)] = false;
    RebuildColumnMap();
    SetColCount(ColCount() - 1);
  }
  Invalidate();
}

void TVynStringGrid::UnHideColumns(Integer FromCol, Integer ToCol) {
  HideInplaceEdit();
  for (Integer c = std::max(FromCol, 0); c <= ToCol && c < kMaxHiddenCols; ++c) {
    if (St().FVisibleCol[static_cast<std::size_t>(c)]) continue;
    --St().FNumHidden;
    St().FVisibleCol[static_cast<std::size_t>(c)] = true;
    RebuildColumnMap();
    SetColCount(ColCount() + 1);
    const Integer d = RealToDisplayCol(c);
    for (Integer i = ColCount() - 1; i > d; --i) SetColWidths(i, ColWidths(i - 1));
    SetColWidths(d, St().FAllColWidths[static_cast<std::size_t>(c)]);
  }
  Invalidate();
}

void TVynStringGrid::UnHideColumnsAll() { UnHideColumns(0, ColCount() + St().FNumHidden); }

// ---- Moving rows in and out of hidden-row items ------------------------------------------------------

TGridItem* TVynStringGrid::HideStoreRow(Integer StoreRow, Integer Idx, Integer Height, Integer Level,
                                        Integer Position) {
  TGridItems* items = HiddenItems();
  TGridItem* item = Position < 0 || Position >= items->Count() ? items->Add() : items->Insert(Position);
  item->SetIdx(Idx);
  item->SetHeight(Height);
  item->SetLevel(Level);
  // Every real column goes along (hidden ones live past ColCount); the
  // records move with their texts and are not freed.
  TStrings* cells = item->Items();
  const Integer cols = AllColCount();
  for (Integer c = 0; c < cols; ++c) cells->AddObject(GetCellsDirect(c, StoreRow), GetObjectsDirect(c, StoreRow));
  return item;
}

void TVynStringGrid::RestoreStoreRow(TGridItem* Item, Integer StoreRow) {
  TStrings* cells = Item->Items();
  for (Integer c = 0; c < cells->Count(); ++c) {
    const String text = cells->Strings(c);
    if (!text.empty()) SetCellsDirect(c, StoreRow, text);
    if (TObject* o = cells->Objects(c)) SetObjectsDirect(c, StoreRow, o);
  }
  if (Item->Height() != RowHeights(StoreRow)) SetRowHeights(StoreRow, Item->Height());
}

// Shows the items at their displayed places, which their real indices
// give once they are shown (Items ascending by Idx; they are freed).
void TVynStringGrid::ShowItems(std::vector<TGridItem*>& Items) {
  if (Items.empty()) return;
  std::vector<Integer> places;
  places.reserve(Items.size());
  Integer shownBelow = 0;
  for (std::size_t k = 0; k < Items.size(); ++k) {
    // The hidden rows below this one that stay hidden.
    const Integer r = Items[k]->Idx();
    while (shownBelow < static_cast<Integer>(k) && Items[static_cast<std::size_t>(shownBelow)]->Idx() < r) ++shownBelow;
    places.push_back(r - (HiddenBelow(r) - shownBelow));
  }
  // A row past a visible floating footer's comes in before it, where
  // InsertRowPlaces puts it: its cells must be written there.
  const Integer blank = RowCount() - (St().FFloatingFooter->Visible() && RowCount() > 0 ? 1 : 0);
  for (std::size_t k = 0; k < places.size(); ++k) places[k] = std::clamp(places[k], 0, blank + static_cast<Integer>(k));
  InsertRowPlaces(places);
  for (std::size_t k = 0; k < Items.size(); ++k) RestoreStoreRow(Items[k], places[k]);
  for (auto it = Items.rbegin(); it != Items.rend(); ++it) (*it)->Free();
  Items.clear();
}

// ---- Hiding and showing rows ---------------------------------------------------------------------

void TVynStringGrid::HideRows(Integer FromRow, Integer ToRow) {
  ToRow = std::min(ToRow, TotalRowCount() - 1);
  if (FromRow < 0 || FromRow > ToRow) return;
  const Integer d = FromRow - HiddenBelow(FromRow);
  // The shown rows of the range lie together in the store from d.
  std::vector<Integer> rows;
  for (Integer r = FromRow; r <= ToRow; ++r)
    if (!IsHiddenRow(r)) rows.push_back(r);
  if (rows.empty()) return;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Integer store = d + static_cast<Integer>(k);
    // In ascending Idx order among the items.
    TGridItems* items = HiddenItems();
    Integer pos = items->Count();
    while (pos > 0 && items->Items(pos - 1)->Idx() > rows[k]) --pos;
    HideStoreRow(store, rows[k], RowHeights(store), 0, pos);
  }
  if (TControl* c = GetCellControl(1, d)) c->SetVisible(false);
  DoRemoveRows(d, static_cast<Integer>(rows.size()), false);
  CellControlsUpdate();
}

void TVynStringGrid::HideRowsEx(Integer FromRow, Integer ToRow) {
  ToRow = std::min(ToRow, TotalRowCount() - 1);
  if (FromRow < 0 || FromRow > ToRow || IsHiddenRow(FromRow)) return;
  const Integer d = FromRow - HiddenBelow(FromRow);
  Integer k = 0;
  std::vector<Integer> rows;
  for (Integer r = FromRow; r <= ToRow; ++r)
    if (!IsHiddenRow(r)) rows.push_back(r);
  for (Integer r : rows) {
    // Each item records its own row: rows already hidden inside the range
    // are skipped rather than taken for the next store row. The height
    // goes along, so that the row comes back as it was.
    HideStoreRow(d + k, r, RowHeights(d + k), 0, -1);
    ++k;
  }
  RemoveRowsEx(d, k);
  CellControlsUpdate();
}

void TVynStringGrid::HideRowList(TIntList* RowList) {
  if (!RowList) return;
  // A clean list: the compaction below would overwrite rows with anything
  // else.
  std::vector<Integer> rows;
  for (Integer i = 0; i < RowList->Count(); ++i) {
    const Integer r = RowList->Items(i);
    if (r >= 0 && r < RowCount()) rows.push_back(r);
  }
  // A filter lists its rows in order already.
  if (!std::is_sorted(rows.begin(), rows.end())) std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  HideAscendingRows(std::move(rows));
}

void TVynStringGrid::HideAscendingRows(std::vector<Integer> rows) {
  // The level is kept as one record: its rows' cells stay where they lie
  // in the store (parked), and they become items of their own only when
  // something asks for items. Like every hidden row, each is known by its
  // real index, so that rows hidden one by one before, between or after
  // the levels keep their places among them.
  TListedLevel level;
  level.Level = St().FFilterLevel;
  level.Cols = AllColCount();
  level.Heights.reserve(rows.size());
  for (Integer r : rows) level.Heights.push_back(RowHeights(r));
  ++St().FFilterLevel;
  if (!rows.empty()) {
    RemoveStoreRows(rows, [&](Integer Tail) {
      level.Places = ParkStoredRows(Tail, static_cast<Integer>(rows.size()), level.Cols);
    });
    // The store rows as real rows (DisplayToRealRow, in one walk: both
    // lists ascend).
    if (NumHiddenRows() > 0) {
      const std::vector<Integer>& shifted = HiddenIndex().Shifted;
      std::size_t below = 0;
      for (Integer& r : rows) {
        while (below < shifted.size() && shifted[below] <= r) ++below;
        r += static_cast<Integer>(below);
      }
    }
    level.Rows = std::move(rows);
    St().FListedRows += static_cast<Integer>(level.Rows.size());
    St().FListedLevels.push_back(std::move(level));
    ++St().FListedVersion;
  }
  CellControlsUpdate();
}

void TVynStringGrid::UnHideRow(Integer Rowindex) {
  std::vector<TGridItem*> items = HiddenItemsIn(Rowindex, Rowindex);
  if (items.empty()) return;
  // The row's first hidden item alone comes back (erased down to it rather
  // than resized, which would build a growing path the compiler then warns
  // about).
  items.erase(items.begin() + 1, items.end());
  ShowItems(items);
  for (Integer i = 0; i < St().FControlList->Count(); ++i)
    if (TControlItem* c = St().FControlList->GetItem(i); c->Y == Rowindex && c->Control) c->Control->SetVisible(true);
  CellControlsUpdate();
}

void TVynStringGrid::UnHideRows(Integer FromRow, Integer ToRow) {
  if (!IsHiddenRow(FromRow)) return;
  std::vector<TGridItem*> items = HiddenItemsIn(FromRow, ToRow);
  const Integer d = RealToDisplayRow(FromRow);
  ShowItems(items);
  if (TControl* c = GetCellControl(1, d)) {
    const TRect R = CellRect(1, d);
    c->SetBounds(R.Left, R.Top, R.Width(), R.Height() - 1);
    c->SetVisible(true);
  }
  CellControlsUpdate();
}

bool TVynStringGrid::ShowListedLevel(Integer Level) {
  if (St().FListedLevels.empty() || St().FListedLevels.back().Level != Level) return false;
  for (std::size_t i = 0; i + 1 < St().FListedLevels.size(); ++i)
    if (St().FListedLevels[i].Level == Level) return false;
  for (Integer i = 0; i < St().FGridItems->Count(); ++i)
    if (St().FGridItems->Items(i)->Level() == Level) return false;
  TListedLevel& level = St().FListedLevels.back();
  // The places UnHideRowList gives the rows (each real row less the hidden
  // rows below it that stay hidden, as ShowItems places items); they must
  // be where the rows land (inside the rows then), since the items would
  // be written there.
  const std::vector<Integer>& hidden = HiddenIndex().Idx;
  std::vector<Integer> places;
  places.reserve(level.Rows.size());
  std::size_t below = 0;
  for (std::size_t k = 0; k < level.Rows.size(); ++k) {
    const Integer r = level.Rows[k];
    while (below < hidden.size() && hidden[below] < r) ++below;
    // Of the hidden rows below r, k are the level's own.
    places.push_back(r - (static_cast<Integer>(below) - static_cast<Integer>(k)));
  }
  const Integer blank = RowCount() - (St().FFloatingFooter->Visible() && RowCount() > 0 ? 1 : 0);
  for (std::size_t k = 0; k < places.size(); ++k)
    if (places[k] > blank + static_cast<Integer>(k)) return false;
  InsertRowPlaces(places);
  // The rows in place take their parked cells back, as the items would
  // have written them.
  UnparkStoredRows(places, level.Places);
  for (std::size_t k = 0; k < places.size(); ++k)
    if (level.Heights[k] != RowHeights(places[k])) SetRowHeights(places[k], level.Heights[k]);
  if (HandleAllocated()) Invalidate();
  St().FListedRows -= static_cast<Integer>(level.Rows.size());
  St().FListedLevels.pop_back();
  ++St().FListedVersion;
  return true;
}

void TVynStringGrid::UnHideRowList() {
  // Without a level there is nothing of a list to show (and clearing the
  // items would lose every hidden row).
  if (St().FFilterLevel <= 0) return;
  const Integer level = St().FFilterLevel - 1;
  if (ShowListedLevel(level)) {
    CellControlsUpdate();
    return;
  }
  HiddenItems();
  // Every hidden row is known by its real index, so the level's rows go
  // back to their real places among the rows that stay hidden. The last
  // level (0) takes every hidden row along, those hidden with HideRows
  // too.
  std::vector<TGridItem*> items;
  for (const auto& e : HiddenIndex().Items)
    if (level == 0 || e.second->Level() == level) items.push_back(e.second);
  ShowItems(items);
  CellControlsUpdate();
}

void TVynStringGrid::UnHideRowsAll() {
  HiddenItems();
  std::vector<TGridItem*> items;
  for (const auto& e : HiddenIndex().Items) items.push_back(e.second);
  ShowItems(items);
  CellControlsUpdate();
}

// ---- Current cell and view -------------------------------------------------------------------------

void TVynStringGrid::SetRow(Integer Value) {
  TCustomGrid::SetRow(Value);
  if (Row() != St().FOldRowSel && OnRowUpdate) {
    OnRowUpdate(this, St().FOldRowSel, Row());
    St().FOldRowSel = Row();
  }
  if (St().FMouseActions->DisjunctRowSelect()) SelectionToRowSelect(false);
}

void TVynStringGrid::ScrollInView(Integer ColIndex, Integer RowIndex) {
  if (ColIndex < 0 || RowIndex < 0 || ColIndex >= ColCount() || RowIndex >= RowCount()) return;
  Integer left = LeftCol(), top = TopRow();
  const Integer vc = VisibleColCount(), vr = VisibleRowCount();
  if (ColIndex < left || ColIndex >= left + vc) {
    SetCol(ColIndex);
    left = std::max(ColIndex - vc / 2, FixedCols());
  }
  if (RowIndex < top || RowIndex >= top + vr) {
    SetRow(RowIndex);
    top = std::max(RowIndex - vr / 2, FixedRows());
  }
  left = std::min(left, ColCount() - (vc - 1));
  if (FixedCols() + vc < ColCount()) SetLeftCol(std::max(left, FixedCols()));
  top = std::min(top, RowCount() - (vr - 1));
  if (FixedRows() + vr < RowCount()) {
    if (St().FSearchFooter->Visible() && top == RowCount() - vr) ++top;
    SetTopRow(std::max(top, FixedRows()));
  }
}

void TVynStringGrid::HideSelection() {
  // The platform keeps its current cell inside the grid, so the selection
  // stays where it is: while it is hidden no cell shows as selected.
  St().FOldSelection = Selection();
  St().FSelHidden = true;
  Invalidate();
}

void TVynStringGrid::UnHideSelection() {
  St().FSelHidden = false;
  if (St().FOldSelection.Top < RowCount() && St().FOldSelection.Left < ColCount()) {
    SetSelection(St().FOldSelection);
  } else {
    const Integer top = FixedRowAlways() && FixedRows() == RowCount() ? 0 : FixedRows();
    const Integer left = FixedColAlways() && FixedCols() == ColCount() ? 0 : FixedCols();
    SetSelection({left, top, left, top});
  }
  Invalidate();
}

void TVynStringGrid::UpdateEditMode() { AllowSelectCell(Col(), Row()); }

namespace {

// The embedded controls' column (Axis X) or row (Axis Y) after the column or
// row at From moved to To, the ones between shifting by one.
void ControlsFollowMove(TControlList* List, Integer TControlItem::*Axis, Integer From, Integer To) {
  for (Integer i = 0; i < List->Count(); ++i) {
    Integer& at = List->GetItem(i)->*Axis;
    if (at == From) at = To;
    else if (To < From && at >= To && at < From) ++at;
    else if (To > From && at > From && at <= To) --at;
  }
}

}  // namespace

void TVynStringGrid::MoveColumn(Integer FromIndex, Integer ToIndex) {
  if (St().FColumnOrder->Count() == 0) SetColumnOrder();
  TCustomGrid::MoveColumn(FromIndex, ToIndex);
  ControlsFollowMove(St().FControlList, &TControlItem::X, FromIndex, ToIndex);
  CellControlsUpdate();
}

void TVynStringGrid::MoveRow(Integer FromIndex, Integer ToIndex) {
  if (IsFooterRowTarget(ToIndex)) return;
  TCustomGrid::MoveRow(FromIndex, ToIndex);
  ControlsFollowMove(St().FControlList, &TControlItem::Y, FromIndex, ToIndex);
  CellControlsUpdate();
}

void TVynStringGrid::CanAddRow(bool& CanAdd) {
  if (OnCanAddRow) OnCanAddRow(this, CanAdd);
}

void TVynStringGrid::CanInsertRow(Integer ARow, bool& CanInsert) {
  if (OnCanInsertRow) OnCanInsertRow(this, ARow, CanInsert);
}
