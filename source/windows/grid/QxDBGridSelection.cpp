// TqxDBGrid: multi-selection. The selection is the bookmark list
// (SelectedList); SelectedRecordList caches, per visible row, whether its
// record is selected, rebuilt at each paint at O(visible rows x log M).
// Without a data source with a data set these operations do nothing.
#include <algorithm>

#include "platform/core/FileUtils.h"
#include "source/windows/foundation/QxIndexes.h"
#include "source/windows/grid/Qxdbgrid.h"

bool TqxDBGrid::Before(const TBookmark& A, const TBookmark& B) {
  const Integer c = qxCompareBookmarks(FDataLink->DataSet(), A, B);
  return FCompareBookmarksAltMethod ? c < 0 : c == -1;
}

bool TqxDBGrid::NotBefore(const TBookmark& A, const TBookmark& B) {
  const Integer c = FDataLink->DataSet()->CompareBookmarks(A, B);
  return FCompareBookmarksAltMethod ? c >= 0 : c == 0 || c == 1 || c == 2;
}

// Asks OnMultiSelectRecord (or, for All, OnMultiSelectAllRecords).
bool TqxDBGrid::AskSelect(bool Selecting) {
  bool accept = true;
  if (OnMultiSelectRecord) OnMultiSelectRecord(this, Selecting, accept);
  return accept;
}

void TqxDBGrid::SelectCurrent() {
  if (AskSelect(true)) Bookmarks->SetCurrentRowSelected(true);
}

bool TqxDBGrid::IsSelectedRecord() {
  TDataSet* ds = FDataLink->DataSet();
  if (ds && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert)) return false;
  return Bookmarks->CurrentRowSelected();
}

bool TqxDBGrid::IsRowSelected(Integer DataRow) {
  return DataRow >= 0 && DataRow < SelectedRecordList->Count() && SelectedRecordList->Strings(DataRow) == u"T";
}

bool TqxDBGrid::IsSelected() { return FDataLink->Active() && IsRowSelected(FDataLink->ActiveRecord()); }

void TqxDBGrid::UpdateSelectedRecordList() {
  SelectedRecordList->Clear();
  const Integer visible = HandleAllocated() ? VisibleRowCount() : 0;
  if (Bookmarks->Count() == 0 || !FDataLink->Active()) {
    for (Integer i = 0; i < visible; ++i) SelectedRecordList->Add(u"F");
    return;
  }
  const Integer saved = FDataLink->ActiveRecord();
  try {
    for (Integer i = 0; i < visible + FRowOffset; ++i) {
      bool selected = false;
      if (i < FDataLink->RecordCount()) {
        FDataLink->SetActiveRecord(i);
        selected = IsSelectedRecord();
      }
      SelectedRecordList->Add(selected ? u"T" : u"F");
    }
  } catch (...) {
    // A record that cannot be read counts as not selected.
  }
  FDataLink->SetActiveRecord(saved);
}

void TqxDBGrid::SelectRecord() {
  TDataSet* ds = FDataLink->DataSet();
  if (!ds) return;
  if (ShiftSelectMode) {
    ds->CheckBrowseMode();
    ShiftSelectBookmark = Bookmarks->CurrentBookmark();
  }
  ds->CheckBrowseMode();
  UpdateSelectedRecordList();
  if (!IsSelected() && AskSelect(true)) {
    Bookmarks->SetCurrentRowSelected(true);
    InvalidateCurrentRow();
  }
}

// The row cache is brought up to date first: the record may have been
// selected since the last paint.
void TqxDBGrid::UnselectRecord() {
  if (!FDataLink->DataSet()) return;
  UpdateSelectedRecordList();
  if (IsSelected() && AskSelect(false)) Bookmarks->SetCurrentRowSelected(false);
}

// One walk collects every record's bookmark and one sort orders them: the
// same list one-by-one selection gives, without inserting per record.
// Whatever happens, the cursor goes back to its record and the controls
// are enabled again; an error still propagates.
void TqxDBGrid::SelectAll() {
  TDataSet* ds = FDataLink->DataSet();
  if (!ds) return;
  bool accept = true;
  if (OnMultiSelectAllRecords) OnMultiSelectAllRecords(this, true, accept);
  if (!accept) return;
  Bookmarks->Clear();
  TBookmark here = Bookmarks->CurrentBookmark();
  std::vector<Byte> all;
  Integer stride = 0;
  {
    TControlsOff off(ds);
    try {
      ds->First();
      while (!ds->Eof()) {
        const TBookmark b = ds->GetBookmark();
        if (!b.Empty()) {
          if (stride == 0) {
            stride = static_cast<Integer>(b.Length());
            all.reserve(static_cast<std::size_t>(std::max(ds->RecordCount(), 1)) * static_cast<std::size_t>(stride));
          }
          all.insert(all.end(), b.Data(), b.Data() + std::min<std::size_t>(b.Length(), static_cast<std::size_t>(stride)));
        }
        ds->Next();
      }
    } catch (...) {
      try {
        if (!here.Empty()) ds->GotoBookmark(here);
      } catch (...) {
      }
      here = TBookmark();
      throw;
    }
    if (!here.Empty()) ds->GotoBookmark(here);
    here = TBookmark();
  }
  Bookmarks->AssignSorted(std::move(all), stride);
}

void TqxDBGrid::UnselectAll() {
  if (!FDataLink->DataSet()) return;
  bool accept = true;
  if (OnMultiSelectAllRecords) OnMultiSelectAllRecords(this, false, accept);
  if (!accept) return;
  ReleaseBookmarks();
  Invalidate();
  SelectedRecordList->Clear();
  const Integer visible = HandleAllocated() ? VisibleRowCount() : 0;
  for (Integer i = 0; i < visible; ++i) SelectedRecordList->Add(u"F");
}

// Entries between A and B (A not after B) are asked one by one in list
// order and the accepted ones removed in one pass.
void TqxDBGrid::UnselectRange(const TBookmark& A, const TBookmark& B) {
  if (!FDataLink->DataSet()) return;
  Bookmarks->Compact([&](const Byte* entry) {
    const TBookmark& e = Bookmarks->Scratch(entry, 1);
    if (!(NotBefore(B, e) && NotBefore(e, A))) return true;
    return !AskSelect(false);
  });
  Invalidate();
}

void TqxDBGrid::SelectRange(const TBookmark& A, const TBookmark& B) {
  TDataSet* ds = FDataLink->DataSet();
  if (!ds || A.Empty() || B.Empty()) return;
  const Integer formerRow = GetActiveRow();
  {
    TRowRepaintHold held(this);
    TControlsOff off(ds);
    if (Before(A, B)) {
      UnselectRange(A, B);
      try {
        SelectCurrent();
        while (Before(Bookmarks->CurrentBookmark(), B)) {
          ds->Next();
          if (ds->Eof()) break;
          SelectCurrent();
        }
      } catch (...) {
        ds->GotoBookmark(A);
        throw;
      }
      ds->GotoBookmark(A);
    } else {
      try {
        ds->GotoBookmark(B);
        UnselectRange(B, A);
        SelectCurrent();
        while (Before(Bookmarks->CurrentBookmark(), A)) {
          if (FDataLink->ActiveRecord() < VisibleRowCount() - 1 &&
              FDataLink->ActiveRecord() + 1 < FDataLink->RecordCount()) {
            FDataLink->SetActiveRecord(FDataLink->ActiveRecord() + 1);
          } else {
            ds->Next();
            if (ds->Eof()) break;
          }
          SelectCurrent();
        }
      } catch (...) {
        // Errors of this direction are dropped.
      }
    }
  }
  // The current record goes back to the screen row it was on: the data set
  // moves so that the window scrolls (to make the record the top or the
  // bottom row) and comes back by the distance it moved, which leaves the
  // record on that row; the grid's active row is then set to it.
  const Integer now = GetActiveRow();
  if (now == formerRow) return;
  const Integer distance = now < formerRow ? -formerRow : VisibleRowCount() - 1 - formerRow;
  if (distance != 0) ds->MoveBy(-ds->MoveBy(distance));
  if (FDataLink->ActiveRecord() == formerRow + FRowOffset) SetActiveRow(formerRow);
}
