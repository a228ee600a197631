// TqxCustomDBGrid: the layout pass, row heights and the row count, the
// vertical bar, the reactions to the data link, the row and cell change
// events, focus entry and exit, and the bridge between the in-place editor
// and the fields.
#include <algorithm>
#include <cmath>

#include "platform/core/DateUtils.h"
#include "platform/core/SysUtils.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxIndexes.h"
#include "source/windows/foundation/QxScanners.h"
#include "source/windows/grid/QxGridRecords.h"
#include "source/windows/grid/Qxdbgrid.h"

using QO = TqxDBGridOption;

namespace qxgrid {
namespace {

// Raises a counter for the duration and lowers it on every exit.
template <class T>
class TRaised {
 public:
  // Raises the counter on construction and lowers it in the destructor, so it stays raised on both
  // normal return and exception; copying is deleted so each raise has exactly one matching
  // lowering.
  explicit TRaised(T& Counter) : counter_(Counter) { ++counter_; }
  ~TRaised() { --counter_; }
  TRaised(const TRaised&) = delete;
  TRaised& operator=(const TRaised&) = delete;

 private:
  // Held by reference, so the counter must outlive the TRaised. Each use here is a grid field
  // guarded inside one method body.
  T& counter_;
};

}  // namespace
}  // namespace qxgrid

using namespace qxgrid;

// Returns true without trying when focus grabbing is off, the grid cannot take focus, or it is
// being designed, so callers carry on. Otherwise it is true only if the grid or its in-place
// editor holds the focus afterwards; KeyDown drops the key when it is false.
bool TqxCustomDBGrid::AcquireFocus() {
  if (!FAcquireFocus || !CanFocus() || ComponentState().Contains(TComponentStateItem::csDesigning)) return true;
  SetFocus();
  return Focused() || (InplaceEditor() && InplaceEditor()->Focused());
}

// ---- Row heights and the layout --------------------------------------------------------------

void TqxCustomDBGrid::UpdateRowHeights() {
  // The body font is measured first, so h is the height of "W" in the grid's font. The title font
  // is assigned to this canvas only in the branch below.
  FPaintCanvas->Font()->Assign(Font());
  const Integer h = FPaintCanvas->TextHeight(u"W");
  const Integer r = HaveAnyRowLines() ? 1 : 0;
  // Row height is text height plus one pixel for row lines plus two of padding, scaled by
  // FRowHeightPercent with integer division. E.g. h 13 with lines gives 16 at 100 percent and 24
  // at 150.
  const Integer rowHeight = (h + r + 2) * FRowHeightPercent / 100;
  if (rowHeight != DefaultRowHeight()) SetDefaultRowHeight(rowHeight);
  // Without titles there is no title row to size, and TitleTextOffset keeps whatever value it had.
  if (!FOptions.Contains(QO::dgTitles)) return;
  Integer title = 0;
  // Inside another grid the title row follows the body font: lines times (h + r + 3), less one.
  // Two lines with h 13 and row lines give 2*17-1 = 33. Otherwise it is lines times the title
  // font's height, plus 4.
  if (Parent() && DynCast<TCustomGrid>(Parent())) {
    title = FTitleLines * (h + r + 3) - 1;
  } else {
    FPaintCanvas->Font()->Assign(FTitleFont);
    title = FTitleLines * FPaintCanvas->TextHeight(u"W") + 4;
  }
  // The search part is the lower part of the same title row, so its height is added to row 0.
  if (FShowSearchRow) title += GetTitleLineHeight();
  if (r == 0) title += 1;
  // With an indicator button the title row is at least as tall as the button, and the text is
  // pushed down by half the difference plus 2. Title 20 and button 26 give an offset of 5 and a
  // row of 25 with row lines, or 27 without.
  if (FOptions.Contains(QO::dgIndicator) && FIndicatorButton) {
    const Integer button = FIndicatorButton->Height();
    const Integer both = std::max(title, button);
    TitleTextOffset = (both - title) / 2 + 2;
    title = HaveAnyRowLines() ? both - 1 : both + 1;
  } else {
    TitleTextOffset = 2;
  }
  // Guarded so that no height is set for row 0 while the grid has no rows.
  if (RowCount() > 0) SetRowHeights(0, title);
}

// Skipped while loading, before a window exists, during a pass already running (FUpdateLock
// non-zero), or while destroying. CreateWnd runs it again once the window exists.
void TqxCustomDBGrid::LayoutModified() {
  if (ComponentState().Contains(TComponentStateItem::csLoading) || !HandleAllocated() || FUpdateLock != 0 ||
      FDestroying)
    return;
  // The lock stays raised until return, so calls that come back here during the pass return at
  // once. WMSize also skips its row-count refresh while the lock is non-zero.
  TRaised<Byte> lock(FUpdateLock);
  FSavePrevGridWidth = ClientWidth();
  {
    // FUpdatingColWidths is raised only for the column and row rebuild. It falls again before
    // SyncCurrentRow and the perfect fit below run.
    TRaised<Integer> widths(FUpdatingColWidths);
    const Byte oldIndicatorOffset = FIndicatorOffset;
    // The title offset is zero while the horizontal bar setting is applied again. It is set from
    // dgTitles before UpdateRowCount, which makes that many fixed rows.
    FTitleOffset = 0;
    if (FShowHorzScrollBar && IsProportionalColResize() &&
        (ScrollBars() == TScrollStyle::ssHorizontal || ScrollBars() == TScrollStyle::ssBoth))
      SetShowHorzScrollBar(true);
    FTitleOffset = FOptions.Contains(QO::dgTitles) ? 1 : 0;
    UpdateRowHeights();
    FIndicatorOffset = FOptions.Contains(QO::dgIndicator) ? 1 : 0;
    FDataLink->ClearMapping();
    if (FDataLink->Active()) BuildFieldMap();
    // Columns come from the link's fields, or from FSelected when TFields are not used and no
    // fields are mapped. At least one data column is kept, plus the indicator column.
    const Integer n = FUseTFields || FDataLink->FieldCount() > 0 ? FDataLink->FieldCount() : FSelected->Count();
    SetColCount(std::max(n, 1) + FIndicatorOffset);
    // Fixed columns are reset to the indicator count when the indicator option changed, or when no
    // scrollable column would remain. The count is capped at ColCount-1, so with no indicator and
    // one column it is 0.
    if (oldIndicatorOffset != FIndicatorOffset || TCustomGrid::FixedCols() >= ColCount())
      TCustomGrid::SetFixedCols(std::min<Integer>(FIndicatorOffset, ColCount() - 1));
    if (FIndicatorOffset) {
      SetColWidths(0, FIndicatorWidth);
      // The current cell must not stay in the indicator column, so it moves to the first data
      // column.
      if (Col() == 0 && ColCount() > 1) MoveColRow(1, Row(), true, false);
    }
    HideControls();
    UpdateRowCount();
    const Integer visible = VisibleRowCount();
    SetColumnAttributes();
    // When SetColumnAttributes changes how many rows fit, the row count and the link's buffer are
    // worked out again.
    if (VisibleRowCount() != visible) UpdateRowCount();
    CheckMasterRecordChanged();
  }
  // From here on, FUpdatingColWidths is back to its old value, but FUpdateLock is still raised.
  SyncCurrentRow();
  // The cursor at this point becomes the one HoverURL restores when the mouse leaves a URL-Link
  // cell.
  FSavedCursor = Cursor();
  ClearURLPaint();
  if (AllowPerfectFit()) DoPerfectFit();
  Invalidate();
  FPaintOptions->Column1Color = FTitleColor;
  FPaintOptions->Row1Color = FTitleColor;
}

void TqxCustomDBGrid::LinkActive(bool Value) {
  // The editor is hidden before the layout pass when the link goes inactive, so the pass runs with
  // no editor over a cell.
  if (!Value) HideEditor();
  LayoutModified();
  RefreshScrollBar();
  if (Value) {
    // A newly active link starts with no shift-selection anchor.
    ShiftSelectBookmark = TBookmark();
    ShiftSelectMode = false;
  }
  ClearLastBookmarks();
  // ColEnter fires on activation only when the column differs from the one recorded at the last
  // activation. Without a window, it is deferred through CallColEnter, which CheckRowChanged later
  // honours and clears.
  if (Value) {
    if (HandleAllocated()) {
      if (Col() != TempLastCol) ColEnter();
      TempLastCol = Col();
    } else {
      CallColEnter = true;
    }
    // The footer then updates at the next CheckMasterRecordChanged call that passes its guards.
    ShouldUpdateFooter = true;
  } else {
    // -1 matches no column, so the next activation fires ColEnter whatever column is current.
    TempLastCol = -1;
  }
}

void TqxCustomDBGrid::CreateWnd() {
  // The layout, scroll bar and row-changed check all need the window handle, so they run only
  // after it exists.
  TCustomGrid::CreateWnd();
  LayoutModified();
  RefreshScrollBar();
  CheckRowChanged();
}

// The row count passes through 1000 so that the visible rows are counted
// over a full client area; the data link then buffers exactly those.
void TqxCustomDBGrid::UpdateRowCount() {
  // A call made during the pass returns at once. The flag is cleared on both the normal path and
  // the exception path.
  if (InUpdateRowCount) return;
  InUpdateRowCount = true;
  const bool designing = ComponentState().Contains(TComponentStateItem::csDesigning);
  // Asked again after the rows change. The left column is restored only when both answers agree,
  // and BeginUpdate/EndUpdate wrap the pass only when the first answer is true.
  auto keepLeft = [&] {
    return !designing && (FOptions.Contains(QO::dgRowSelect) ||
                          (FOptions.Contains(QO::dgFixedEditable) && TCustomGrid::FixedCols() >= LeftCol()));
  };
  const bool keep = keepLeft();
  const Integer savedLeft = LeftCol();
  bool updating = false;
  try {
    if (keep) {
      BeginUpdate();
      updating = true;
    }
    // Fixed rows must stay fewer than RowCount, so the row count is raised before they are set.
    if (FTitleOffset >= RowCount()) SetRowCount(FTitleOffset + 1);
    SetFixedRows(FTitleOffset);
    TDataSet* ds = FDataLink->DataSet();
    if (FDataLink->Active() && ds && ds->Active() && FDataLink->RecordCount() >= 1) {
      SetRowCount(1000);
      const Integer visible = VisibleRowCount();
      // When the link buffers more rows than now fit and the current row lies past them, the top
      // row is about to change. The grid repaints and raises the top-row event first; e.g. 10
      // visible rows with the current row at 12.
      if (FDataLink->BufferCount() > visible && Row() >= visible + FTitleOffset) {
        Invalidate();
        DoTopRowChanged();
      }
      FDataLink->SetBufferCount(visible);
      // Rows become exactly the buffered records plus the title rows. Twenty-five visible rows
      // with only 7 records give a RowCount of 8 under one title row.
      SetRowCount(FDataLink->RecordCount() + FTitleOffset);
      SyncCurrentRow();
    } else {
      // An inactive or empty set shows one blank data row under the titles.
      SetRowCount(FTitleOffset + 1);
    }
    if (keep && keepLeft()) {
      if (savedLeft < ColCount()) SetLeftCol(savedLeft);
    }
  } catch (...) {
    InUpdateRowCount = false;
    // EndUpdate is called only if BeginUpdate ran, so the update count stays balanced when an
    // exception passes.
    if (updating) EndUpdate();
    throw;
  }
  InUpdateRowCount = false;
  if (updating) {
    EndUpdate();
    Invalidate();
  }
}

void TqxCustomDBGrid::SyncCurrentRow() {
  if (!FDataLink->Active()) return;
  // Grid row = active record + title rows + FRowOffset. Active record 3 with one title row and no
  // offset gives row 4.
  Integer r = FDataLink->ActiveRecord() + FTitleOffset + FRowOffset;
  if (r != Row()) {
    if (!FOptions.Contains(QO::dgAlwaysShowEditor)) HideEditor();
    // A row past the last visible one means the buffer outgrew the rows counted. The row count is
    // redone and the row is clamped to the last visible row: with 10 visible rows and one title
    // row, that is row 10.
    if (r > VisibleRowCount() + FTitleOffset - 1) {
      UpdateRowCount();
      r = VisibleRowCount() + FTitleOffset - 1;
    }
    // Also clamped to the existing rows. No move happens when the result is negative or already
    // current.
    r = std::min(r, RowCount() - 1);
    if (r >= 0 && r != Row()) MoveColRow(Col(), r, false, false);
  }
  // Inside the named lookup combo the editor text is not compared.
  if (Parent() && qxIsKindOfNamed(Parent(), u"TqxDBCustomLookupCombo")) return;
  TField* f = SelectedField();
  // The editor is refreshed only when the field's text no longer matches the text the editor was
  // given.
  if (f && f->Text() != FEditText) InvalidateEditor();
}

void TqxCustomDBGrid::RefreshScrollBar() {
  TDataSet* ds = FDataLink->DataSet();
  if (!FShowVertScrollBar || !FDataLink->Active() || !ds || !ds->Active() || !HandleAllocated()) return;
  SCROLLINFO now{};
  now.cbSize = sizeof now;
  now.fMask = SIF_ALL;
  GetScrollInfo(Handle(), SB_VERT, &now);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  // Sequenced sets map the bar to record numbers: the range is 1 to RecordCount+page-1, with a
  // page of the visible rows. E.g. 100 records and 20 rows give max 119 and page 20. Other sets
  // get a five-step bar at 0 on Bof, 4 on Eof and 2 in between.
  if (ds->IsSequenced()) {
    ds->UpdateCursorPos();
    const Integer page = VisibleRowCount();
    si.nMin = 1;
    si.nPage = static_cast<UINT>(page);
    si.nMax = ds->RecordCount() + page - 1;
    const TDataSetState st = ds->State();
    // In insert and other states RecNo is not read, and the bar keeps its current position.
    si.nPos = st == TDataSetState::dsBrowse || st == TDataSetState::dsEdit ? ds->RecNo() : now.nPos;
  } else {
    si.nMin = 0;
    si.nPage = 0;
    si.nMax = 4;
    si.nPos = ds->Bof() ? 0 : ds->Eof() ? 4 : 2;
  }
  // Nothing is sent when the bar already matches, so repeated calls do not redraw it.
  if (si.nMin == now.nMin && si.nMax == now.nMax && si.nPage == now.nPage && si.nPos == now.nPos) return;
  // A range of one step or none is replaced by 1..1001 with a page of 1000. For example, a single
  // record with a one-row page gives min 1 and max 1 before this step.
  if (si.nMax - si.nMin <= 1) {
    si.nMin = 1;
    si.nMax = 1001;
    si.nPage = 1000;
  }
  SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
}

// ---- Reactions to the data set ---------------------------------------------------------------------

TqxCustomDBGrid::TSkipHideControlsScope::TSkipHideControlsScope(TqxCustomDBGrid* Grid) : FGrid(Grid) {
  // The flag is set for the scope's life, so DataChanged leaves the cell controls in place. A null
  // grid makes the scope do nothing.
  if (FGrid) FGrid->SkipHideControls = true;
}

TqxCustomDBGrid::TSkipHideControlsScope::~TSkipHideControlsScope() {
  if (FGrid) FGrid->SkipHideControls = false;
}

void TqxCustomDBGrid::DataChanged() {
  // SkipDataChange ignores link notifications entirely.
  if (!HandleAllocated() || SkipDataChange) return;
  CheckMasterRecordChanged();
  if (!SkipHideControls) {
    TDataSource* src = FDataLink->DataSource();
    TDataSet* ds = FDataLink->DataSet();
    // Controls hide while browsing, or while inserting into a set that is not empty.
    if (src && ds &&
        ((src->State() == TDataSetState::dsInsert && !(ds->Bof() && ds->Eof())) ||
         src->State() == TDataSetState::dsBrowse))
      HideControls();
  }
  // Order matters: the current row is placed within the row count just set, and the editor and row
  // events then see the synced row.
  UpdateRowCount();
  RefreshScrollBar();
  SyncCurrentRow();
  InvalidateEditor();
  // Pending areas are dropped before the whole client is invalidated, so a single full repaint
  // follows.
  ValidateRect(Handle(), nullptr);
  Invalidate();
  CheckRowChanged();
}

void TqxCustomDBGrid::RecordChanged(TField* Field) {
  if (!HandleAllocated()) return;
  if (Field) {
    // A named field's column is found by a linear search of the link's fields, and only that cell
    // in the current row repaints. With no field, every data cell in the row repaints.
    Integer k = 0;
    while (k < FDataLink->FieldCount() && FDataLink->GetField(k) != Field) ++k;
    InvalidateCell(k + FIndicatorOffset, Row());
  } else {
    for (Integer c = FIndicatorOffset; c < ColCount(); ++c) InvalidateCell(c, Row());
  }
  // The editor is refreshed only when the change touched the selected field or all fields, and its
  // text differs. A selection length of 0 drops any selection.
  if (Field && Field != SelectedField()) return;
  TField* f = SelectedField();
  if (f && f->Text() != FEditText) {
    InvalidateEditor();
    if (InplaceEditor()) InplaceEditor()->SetSelLength(0);
  }
}

void TqxCustomDBGrid::UpdateData() {
  // Writes FEditText into the selected field. Date-time fields take a scanned date plus the time
  // part of the text; integer and float fields with a display format take the value parsed by that
  // format; all others take the text as it is.
  if (FDataLink->FieldCount() < 1) return;
  TField* f = SelectedField();
  if (!f || !CheckEditorMasks(f)) return;
  auto* published = DynCast<TqxDBGrid>(this);
  // Patch element 0 of the published grid holds whether the field text already equalled the edit
  // text. OnFieldChanged fires after the write only when it did not.
  if (published) published->Patch.PutElement(0, Variant(f->Text() == FEditText));
  TDateTime date = 0;
  if (IsDateTimeField(f) && qxIsDateText(FEditText)) {
    if (qxTryScanDate(FEditText, date)) {
      const TDateTime whole = StrToDateTime(FEditText);
      // The date comes from qxTryScanDate and the time of day from the fraction of StrToDateTime.
      // A whole value of 3.25 adds .25, six hours, to the scanned date.
      f->SetAsDateTime(date + (whole - std::floor(whole)));
    }
  } else {
    Extended value = 0;
    auto* numeric = DynCast<TNumericField>(f);
    const bool number = DynCast<TIntegerField>(f) || DynCast<TFloatField>(f);
    // The value from the display format is rounded half away from zero for integer fields, so 12.5
    // is stored as 13.
    if (number && numeric && !FEditText.empty() && !numeric->DisplayFormat().empty() &&
        qxTryDisplayTextToFloat(FEditText, value, numeric->DisplayFormat())) {
      if (DynCast<TFloatField>(f)) f->SetAsFloat(value);
      else f->SetAsInteger(static_cast<Integer>(std::llround(value)));
    } else {
      f->SetText(FEditText);
    }
  }
  if (published && !published->Patch.GetElement(0).AsBoolean()) DoFieldChanged(f);
}

void TqxCustomDBGrid::AfterUpdateData() {}

void TqxCustomDBGrid::ScrollRecords(Integer Distance) {
  if (!HandleAllocated()) return;
  auto rowRect = [this]() -> TRect {
    const TRect cell = TCustomGrid::CellRect(0, Row());
    return TRect{0, cell.Top, ClientWidth(), cell.Bottom};
  };
  // The old current-row band is validated and then invalidated without erase, together with the
  // new band, so exactly these two rows repaint.
  TRect old = rowRect();
  RefreshScrollBar();
  SyncCurrentRow();
  const TRect now = rowRect();
  ValidateRect(Handle(), &old);
  // With a group field and row selection, the old band reaches one pixel higher so the line above
  // it repaints too.
  if (!FGroupFieldName.empty() && FOptions.Contains(QO::dgRowSelect)) old.Top -= 1;
  ::InvalidateRect(Handle(), &old, FALSE);
  ::InvalidateRect(Handle(), &now, FALSE);
  HideEditor();
  auto showEditor = [this] {
    if (!FOptions.Contains(QO::dgAlwaysShowEditor)) return;
    if (HasCellControl(Col(), Row()) || IsMemoField(Col(), Row())) return;
    ShowEditorUnlessReadOnly();
  };
  if (Distance != 0) {
    HideControls();
    // A jump longer than the visible rows repaints everything instead of scrolling.
    if (std::abs(Distance) > VisibleRowCount()) {
      DoTopRowChanged();
      CheckRowChanged();
      Invalidate();
      showEditor();
      return;
    }
    // An odd distance flips the alternating-row parity. Moving 3 records changes which rows count
    // as even.
    if (Distance % 2 != 0) AlternatingEven = !AlternatingEven;
    if (FPaintOptions->FastRecordScrolling()) {
      TGridDrawInfo info;
      TCustomGrid::CalcDrawInfo(info);
      // Pixels per record are the row height plus one for the row line. Distance 2 with 16-pixel
      // rows and lines scrolls the area below the titles up by 34 pixels.
      const Integer step = DefaultRowHeight() + (HaveAnyRowLines() ? 1 : 0);
      // Only the area below the fixed title rows scrolls; FixedBoundary is where those rows end.
      const RECT area{0, FTitleOffset ? info.Vert.FixedBoundary : 0, ClientWidth(), ClientHeight()};
      ScrollWindowEx(Handle(), 0, -Distance * step, &area, &area, nullptr, nullptr, SW_INVALIDATE);
      if (FIndicatorOffset) {
        // The rows at FSelRow and at the current row are repainted as well, because the scroll
        // only moved pixels.
        InvalidateRow(FSelRow);
        InvalidateRow(Row());
      }
    } else {
      TGridDrawInfo info;
      TCustomGrid::CalcDrawInfo(info);
      const RECT area{0, FTitleOffset ? info.Vert.FixedBoundary : 0, ClientWidth(), ClientHeight()};
      ::InvalidateRect(Handle(), &area, FALSE);
    }
  }
  // The editor comes back only with dgAlwaysShowEditor, and not for a cell with its own control or
  // a memo field.
  showEditor();
  if (Distance != 0) DoTopRowChanged();
  CheckRowChanged();
}

void TqxCustomDBGrid::DoTopRowChanged() {
  if (OnTopRowChanged) OnTopRowChanged(this);
  if (!FGroupFieldName.empty()) Invalidate();
}

void TqxCustomDBGrid::DoRowChanged() {
  if (OnRowChanged) OnRowChanged(this);
  // A row change always also reports a cell change, unless DisableCellChangedEvent suppresses it.
  DoCellChanged();
}

void TqxCustomDBGrid::DoFieldChanged(TField* Field) {
  if (OnFieldChanged) OnFieldChanged(this, Field);
}

void TqxCustomDBGrid::CheckRowChanged() {
  // Compares the data set's bookmark with the last one seen and fires DoRowChanged on a move.
  // DisableCellChangedEvent is then set so the deferred ColEnter below raises no second
  // cell-changed event; the old flag value is restored on every exit.
  const bool saved = DisableCellChangedEvent;
  try {
    TDataSet* ds = FDataLink->DataSet();
    auto* published = DynCast<TqxDBGrid>(this);
    // The bookmark check runs only when an event needs it, when the row recorded by DoCellChanged
    // (Patch element 7) differs from Row(), or when grouping is on.
    const bool wanted = OnRowChanged || OnCellChanged || OnUpdateFooter ||
                        (published && (published->Patch.GetElement(7).AsInteger() != Row() || !FGroupFieldName.empty()));
    if (ds && ds->Active() && wanted) {
      TBookmark b = ds->GetBookmark();
      bool changed = false;
      // The first check after the bookmarks are cleared counts any record as a change. A
      // comparison result of 2 counts as no change unless FCompareBookmarksAltMethod is set.
      if (LastBookmark.Empty()) {
        changed = true;
      } else if (!b.Empty()) {
        const Integer c = qxCompareBookmarks(ds, b, LastBookmark);
        changed = FCompareBookmarksAltMethod ? c != 0 : c != 0 && c != 2;
      } else {
        // Without a current bookmark, it is a change only while inserting.
        changed = FDataLink->DataSource()->State() == TDataSetState::dsInsert;
      }
      if (changed) {
        DoRowChanged();
        DisableCellChangedEvent = true;
      }
      LastBookmark = b;
    }
    if (CallColEnter) {
      CallColEnter = false;
      ColEnter();
      DoUpdateFooter();
    }
    // Every check removes any cell hint.
    FreeHintWindow();
  } catch (...) {
    DisableCellChangedEvent = saved;
    throw;
  }
  DisableCellChangedEvent = saved;
}

void TqxCustomDBGrid::CheckMasterRecordChanged() {
  TDataSource* src = FDataLink->DataSource();
  // Acts only in browse state with an OnUpdateFooter handler. The footer updates when the master's
  // bookmark moved since the last call, when the set is empty, or when the last bookmark is no
  // longer valid; ShouldUpdateFooter is cleared on every exit.
  if (!OnUpdateFooter || !HandleAllocated() || !src || src->State() != TDataSetState::dsBrowse) return;
  TDataSet* ds = src->DataSet();
  try {
    if (!ShouldUpdateFooter && ds) {
      // The master comes from the data set's data-source property, or failing that from
      // qxGetMasterSource.
      TDataSource* master = qxGetDataSourceProp(ds);
      if (!master) master = qxGetMasterSource(ds);
      if (master && master->DataSet()) {
        TDataSet* mds = master->DataSet();
        TBookmark m = mds->GetBookmark();
        // An empty master bookmark leaves the stored one unchanged.
        if (!m.Empty()) {
          if (LastMasterBookmark.Empty() || qxCompareBookmarks(mds, m, LastMasterBookmark) != 0)
            ShouldUpdateFooter = true;
          LastMasterBookmark = m;
        }
      }
    }
    if (!ShouldUpdateFooter && ds && !LastBookmark.Empty() &&
        ((ds->Bof() && ds->Eof()) || !ds->BookmarkValid(LastBookmark)))
      ShouldUpdateFooter = true;
    if (ShouldUpdateFooter) DoUpdateFooter();
  } catch (...) {
    ShouldUpdateFooter = false;
    throw;
  }
  ShouldUpdateFooter = false;
}

void TqxCustomDBGrid::DoUpdateFooter() {
  if (OnUpdateFooter) OnUpdateFooter(this);
}

String TqxCustomDBGrid::GetFieldValue(Integer ACol) {
  // ACol here is a data column, with no indicator offset. The display text is returned, not the
  // edit text.
  if (ACol < 0 || !FDataLink->Active()) return String();
  TField* f = FDataLink->GetField(ACol);
  return f ? f->DisplayText() : String();
}

String TqxCustomDBGrid::GetFieldValueWide(Integer ACol) { return GetFieldValue(ACol); }

// ---- The editor bridge -------------------------------------------------------------------------------

String TqxCustomDBGrid::GetEditText(Integer ACol, Integer) {
  // The indicator offset is removed to reach the field. The text is cached in FEditText, which
  // UpdateData writes back and SyncCurrentRow and RecordChanged compare against.
  TField* f = FDataLink->Active() ? FDataLink->GetField(ACol - FIndicatorOffset) : nullptr;
  FEditText = f ? f->Text() : String();
  return FEditText;
}

// Only cached here; the field is written later in UpdateData.
void TqxCustomDBGrid::SetEditText(Integer, Integer, const String& Value) { FEditText = Value; }

String TqxCustomDBGrid::GetEditMask(Integer ACol, Integer) {
  TField* f = FDataLink->Active() ? FDataLink->GetField(ACol - FIndicatorOffset) : nullptr;
  return f ? f->EditMask() : String();
}

Integer TqxCustomDBGrid::GetEditorLimit() {
  TField* f = SelectedField();
  // Only string fields limit the editor length, to the field's Size; 0 means no limit.
  return f && DynCast<TStringField>(f) ? f->Size() : 0;
}

bool TqxCustomDBGrid::AcceptsEditorKey(Char Key) {
  TField* f = SelectedField();
  return FDataLink->Active() && FDataLink->FieldCount() > 0 && f && f->IsValidChar(Key);
}

bool TqxCustomDBGrid::CanModifyCell() {
  TDataSource* src = FDataLink->DataSource();
  TDataSet* ds = FDataLink->DataSet();
  // An empty set in browse state cannot be edited without dgAllowInsert.
  if (ds && ds->Bof() && ds->Eof() && src && src->State() == TDataSetState::dsBrowse &&
      !FKeyOptions.Contains(TqxDBGridKeyOption::dgAllowInsert))
    return false;
  if (FReadOnly || !FDataLink->Active() || FDataLink->ReadOnly() || FDataLink->FieldCount() == 0) return false;
  TField* f = SelectedField();
  if (!f) return false;
  // Calculated and lookup fields count as writable when FEditCalculated is on and the field itself
  // is not read-only.
  if (!f->CanModify() && !(FEditCalculated && qxIsCalcOrLookupField(f) && !f->ReadOnly())) return false;
  if (ColumnByName(f->FieldName())->ReadOnly()) return false;
  // Puts the link into edit and returns whether that took; once it has, the link is also marked
  // modified.
  FDataLink->Edit();
  const bool editing = FDataLink->Editing();
  if (editing) FDataLink->Modified();
  return editing;
}

void TqxCustomDBGrid::FlushChanges() { FDataLink->UpdateRecord(); }

// ---- Current column and field ---------------------------------------------------------------------------

Integer TqxCustomDBGrid::SelectedIndex() const { return Col() - FIndicatorOffset; }

void TqxCustomDBGrid::SetSelectedIndex(Integer Value) {
  // Columns from the first non-fixed one onward go through MoveCol. A fixed data column is entered
  // directly: pending edits are written first, then the cell moves and ColEnter is raised.
  const Integer c = Value + FIndicatorOffset;
  if (c >= TCustomGrid::FixedCols()) {
    MoveCol(Value);
    return;
  }
  FDataLink->UpdateRecord();
  HideControls();
  if (c >= 0 && c < ColCount()) MoveColRow(c, Row(), true, false);
  InvalidateEditor();
  ColEnter();
}

TField* TqxCustomDBGrid::SelectedField() const {
  const Integer i = SelectedIndex();
  // Null when the current column is the indicator or lies past the mapped fields.
  return i >= 0 && i < FDataLink->FieldCount() ? FDataLink->GetField(i) : nullptr;
}

void TqxCustomDBGrid::SetSelectedField(TField* Value) {
  // A field listed twice ends up selected at its last listing, since each match moves the
  // selection.
  if (!Value) return;
  for (Integer i = 0; i < FDataLink->FieldCount(); ++i)
    if (FDataLink->GetField(i) == Value) SetSelectedIndex(i);
}

TDataSource* TqxCustomDBGrid::DataSource() const { return FDataLink->DataSource(); }

void TqxCustomDBGrid::SetDataSource(TDataSource* Value) {
  // Free notification moves from the old source to the new one, then LinkActive redoes the layout
  // for the new link state.
  TDataSource* old = FDataLink->DataSource();
  if (old && old != Value) old->RemoveFreeNotification(this);
  FDataLink->SetDataSource(Value);
  if (Value) Value->FreeNotification(this);
  LinkActive(FDataLink->Active());
}

// ---- Columns entered and left, cells changed -------------------------------------------------------------

void TqxCustomDBGrid::MoveCol(Integer DataCol) {
  // Pending edits are written before anything moves, even when the move turns out to do nothing.
  FDataLink->UpdateRecord();
  if (FDataLink->FieldCount() == 0) return;
  // Clamped to the data columns, and without dgFixedEditable to the first non-fixed one. Two fixed
  // columns with an indicator keep DataCol at 1 or more.
  DataCol = std::clamp<Integer>(DataCol, 0, FDataLink->FieldCount() - 1);
  if (!FOptions.Contains(QO::dgFixedEditable))
    DataCol = std::max<Integer>(DataCol, TCustomGrid::FixedCols() - FIndicatorOffset);
  if (DataCol == SelectedIndex()) return;
  const Integer oldLeft = LeftCol();
  // ColExit fires once even if its handler moves columns itself. If the handler moved the current
  // cell, that move stands and this one stops.
  if (!FInColExit) {
    const Integer before = Col();
    FInColExit = true;
    try {
      ColExit();
    } catch (...) {
      FInColExit = false;
      throw;
    }
    FInColExit = false;
    if (Col() != before) return;
  }
  const Integer target = DataCol + FIndicatorOffset;
  HideEditor();
  if (FOptions.Contains(QO::dgAlwaysShowEditor) && !SuppressShowEditor && !HasCellControl(target, Row()))
    HideControls();
  if (target >= ColCount()) return;
  // With editable fixed columns the grid scrolls itself. A target left of LeftCol becomes the left
  // column; a target past the last fully visible column advances LeftCol one step at a time until
  // the target shows whole.
  if (FOptions.Contains(QO::dgFixedEditable)) {
    TGridDrawInfo info;
    TCustomGrid::CalcDrawInfo(info);
    const bool fixed = target < TCustomGrid::FixedCols();
    if (!fixed && (target > info.Horz.LastFullVisibleCell || target < LeftCol())) {
      MoveColRow(target, Row(), true, false);
      if (target < LeftCol()) {
        SetLeftCol(target);
      } else {
        Integer left = LeftCol();
        while (left < target) {
          SetLeftCol(left + 1);
          TCustomGrid::CalcDrawInfo(info);
          if (info.Horz.LastFullVisibleCell >= target) break;
          left = LeftCol();
        }
      }
      Invalidate();
    } else {
      MoveColRow(target, Row(), true, false);
    }
  } else {
    SetCol(target);
  }
  if (FOptions.Contains(QO::dgAlwaysShowEditor) && !SuppressShowEditor && !HasCellControl(Col(), Row()) &&
      !IsMemoField(Col(), Row())) {
    // ecoDisableEditorIfReadOnly keeps the editor away from read-only columns.
    if (!FEditControlOptions.Contains(TqxEditControlOption::ecoDisableEditorIfReadOnly) ||
        !Columns(SelectedIndex())->ReadOnly())
      ShowEditor();
  }
  ColEnter();
  // After a horizontal scroll, a 2-pixel strip at the fixed-column boundary repaints, mirrored in
  // right-to-left layout.
  if (LeftCol() != oldLeft && HandleAllocated()) {
    TGridDrawInfo info;
    TCustomGrid::CalcDrawInfo(info);
    Integer x = info.Horz.FixedBoundary;
    if (UseRightToLeftAlignment()) x = ClientWidth() - x;
    const RECT strip{x - 1, 0, x + 1, ClientHeight()};
    ::InvalidateRect(Handle(), &strip, FALSE);
  }
}

void TqxCustomDBGrid::ColEnter() {
  if (OnColEnter) OnColEnter(this);
  DoCellChanged();
}

void TqxCustomDBGrid::ColExit() {
  if (OnColExit) OnColExit(this);
}

void TqxCustomDBGrid::DoCellChanged() {
  // Suppressed while CheckRowChanged's flag is set. For the published grid, Patch elements 6 and 7
  // record this cell for the next call; with grouping, the previous and new cells repaint reaching
  // one pixel higher.
  if (DisableCellChangedEvent) return;
  if (auto* published = DynCast<TqxDBGrid>(this)) {
    if (!FGroupFieldName.empty() && HandleAllocated()) {
      const Integer pc = published->Patch.GetElement(6).AsInteger(), pr = published->Patch.GetElement(7).AsInteger();
      for (const TRect& cell : {CellRect(pc, pr), CellRect(Col(), Row())}) {
        TRect r = cell;
        r.Top -= 1;
        ::InvalidateRect(Handle(), &r, FALSE);
      }
    }
    published->Patch.PutElement(6, Variant(Col()));
    published->Patch.PutElement(7, Variant(Row()));
  }
  if (OnCellChanged) OnCellChanged(this);
}

void TqxCustomDBGrid::InvalidateTitles() {
  if (!HandleAllocated() || !FOptions.Contains(QO::dgTitles)) return;
  // Title cells from the first data column to one past the last visible column, capped at the last
  // column.
  const Integer last = std::min(ColCount() - 1, LeftCol() + VisibleColCount());
  for (Integer c = FIndicatorOffset; c <= last; ++c) InvalidateCell(c, 0);
}

void TqxCustomDBGrid::DoURLOpen(String& URLLink, TField* Field, bool& UseDefault) {
  if (OnURLOpen) OnURLOpen(this, URLLink, Field, UseDefault);
}

// ---- Focus ------------------------------------------------------------------------------------------------

void TqxCustomDBGrid::CMEnter(TMessage& Message) {
  InheritedMessage(Message);
  FFocused = true;
  // The current row repaints on entry only when an active-record colour is set and the selection
  // is not always shown.
  if (FPaintOptions->ActiveRecordColor() != clNone && !FOptions.Contains(QO::dgAlwaysShowSelection))
    InvalidateCurrentRow();
  InstallKeyboardHook();
}

// A write-back that fails keeps the grid focused and the record in edit; the
// error is shown once (or raised, with the published grid's Patch[5]).
void TqxCustomDBGrid::CMExit(TMessage& Message) {
  // The keyboard hook stays installed when the grid sits inside another grid.
  if (qxGridKeyboardHook() && !(Parent() && DynCast<TCustomGrid>(Parent()))) RemoveKeyboardHook();
  try {
    if (FDataLink->Active()) {
      TDataSet* ds = FDataLink->DataSet();
      // With dgCancelOnExit, an untouched inserted record is cancelled if CanCancelOnExit allows
      // it, and written otherwise.
      if (FOptions.Contains(QO::dgCancelOnExit) && ds && ds->State() == TDataSetState::dsInsert && !ds->Modified() &&
          !FDataLink->isFieldModified()) {
        if (CanCancelOnExit()) ds->Cancel();
        else FDataLink->UpdateRecord();
      } else {
        FDataLink->UpdateRecord();
      }
    }
    if (!FOptions.Contains(QO::dgAlwaysShowSelection)) InvalidateCurrentRow();
  } catch (...) {
    SetFocus();
    auto* published = DynCast<TqxDBGrid>(this);
    if (published && published->Patch.GetElement(5).AsBoolean()) throw;
    if (Application) Application->HandleException(this);
    return;
  }
  InheritedMessage(Message);
  FFocused = false;
  auto* published = DynCast<TqxDBGrid>(this);
  // On leaving with grouping, the last recorded cell and the current cell repaint, reaching one
  // pixel higher.
  if (published && !FGroupFieldName.empty() && HandleAllocated()) {
    for (TRect r : {CellRect(published->Patch.GetElement(6).AsInteger(), published->Patch.GetElement(7).AsInteger()),
                    CellRect(Col(), Row())}) {
      r.Top -= 1;
      ::InvalidateRect(Handle(), &r, FALSE);
    }
  }
}

// This class always allows the cancel; an override can force the write instead.
bool TqxCustomDBGrid::CanCancelOnExit() { return true; }

// ---- Window messages ----------------------------------------------------------------------------------------

void TqxCustomDBGrid::WMSetCursor(TWMSetCursor& Message) {
  // At design time with no active link, the arrow cursor is set and the message is marked handled.
  if (ComponentState().Contains(TComponentStateItem::csDesigning) && !FDataLink->Active()) {
    ::SetCursor(LoadCursor(0, IDC_ARROW));
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

void TqxCustomDBGrid::CMDesignHitTest(TMessage& Message) {
  InheritedMessage(Message);
  if (Message.Result == 0) {
    // The low and high words are read as signed, so points left of or above the client keep
    // negative coordinates.
    const TGridCoord cell = MouseCoord(static_cast<SmallInt>(Message.LParam & 0xFFFF),
                                       static_cast<SmallInt>((Message.LParam >> 16) & 0xFFFF));
    // Title cells past the indicator take design-time clicks. This holds only with a data source,
    // non-default fields and an active link; otherwise the result is forced back to 0.
    if (cell.Y >= 0 && cell.Y < FTitleOffset && cell.X >= FIndicatorOffset) Message.Result = 1;
  }
  if (Message.Result == 1 && (!FDataLink->DataSource() || FDataLink->DefaultFields() || !FDataLink->Active()))
    Message.Result = 0;
}

void TqxCustomDBGrid::WMSize(TWMSize& Message) {
  CollapseChildGrid();
  if (IsProportionalColResize() && ColCount() > FIndicatorOffset) {
    // FSizingIndex points at the last fixed column and Patch element 8 is true during the
    // proportional pass; both are reset on every exit.
    if (FOptions.Contains(QO::dgFixedProportionalResize) && TCustomGrid::FixedCols() > 1) {
      auto* published = DynCast<TqxDBGrid>(this);
      if (published) published->Patch.PutElement(8, Variant(true));
      FSizingIndex = TCustomGrid::FixedCols() - 1;
      try {
        ApplyProportionalColWidths();
      } catch (...) {
        if (published) published->Patch.PutElement(8, Variant(false));
        FSizingIndex = -1;
        throw;
      }
      if (published) published->Patch.PutElement(8, Variant(false));
      FSizingIndex = -1;
    } else {
      ApplyProportionalColWidths();
    }
  }
  InheritedMessage(Message);
  // The row count and the fit follow only outside a layout pass.
  if (FUpdateLock == 0) {
    HideControls();
    HideEditor();
    UpdateRowCount();
    if (AllowPerfectFit()) DoPerfectFit();
    TDataSet* ds = FDataLink->DataSet();
    if (ds && ds->Active() && ds->IsEmpty()) Invalidate();
  }
  FPaintOptions->InitBlendBitmapsFlag = true;
  if (UseRightToLeftAlignment() && FIndicatorButton)
    FIndicatorButton->SetBounds(FIndicatorButton->Left(), FIndicatorButton->Top(), FIndicatorButton->Width(),
                                FIndicatorButton->Height());
}

// Until the grid's input: the vertical bar moves nothing.
// ---- Fitting the height to whole rows ---------------------------------------------------------------------

bool TqxCustomDBGrid::AllowPerfectFit() {
  const TAlign a = Align();
  // Only while designing, not while loading, and not for top, bottom or client alignment.
  return FOptions.Contains(QO::dgPerfectRowFit) && a != TAlign::alTop && a != TAlign::alBottom &&
         a != TAlign::alClient && ComponentState().Contains(TComponentStateItem::csDesigning) &&
         !ComponentState().Contains(TComponentStateItem::csLoading);
}

bool TqxCustomDBGrid::DoPerfectFit() {
  // Width is every column plus grid lines, one pixel, and the thumb width when the vertical bar
  // shows. The horizontal bar counts only when that is wider than the control and the scroll style
  // allows it.
  Integer total = 1 + (FShowVertScrollBar ? GetSystemMetrics(SM_CXHTHUMB) : 0);
  for (Integer c = 0; c < ColCount(); ++c)
    total += ColWidths(c) + (FOptions.Contains(QO::dgColLines) ? GridLineWidth() : 0);
  const TScrollStyle bars = ScrollBars();
  const bool horz = Width() < total && (bars == TScrollStyle::ssHorizontal || bars == TScrollStyle::ssBoth);
  // t is the bottom of the last row plus one. A height short of one more row is set to t plus the
  // border, which is 4, or 5 with the bar, and 3 less without Ctl3D. E.g. t 200, 16-pixel rows, no
  // bar: a height of 210 becomes 204.
  const Integer t = TCustomGrid::CellRect(0, RowCount() - 1).Top + DefaultRowHeight() + 1;
  Integer border = horz ? 5 : 4;
  if (!Ctl3D()) border -= 3;
  const Integer old = Height();
  if (horz) {
    const Integer bar = GetSystemMetrics(SM_CYHSCROLL);
    if (Height() < bar + t + DefaultRowHeight() + border - 1) SetHeight(bar + t + border - 1);
  } else if (Height() < DefaultRowHeight() + t + border) {
    SetHeight(t + border);
  }
  return Height() != old;
}

bool TqxCustomDBGrid::DoShrinkToFit() {
  Integer total = 0;
  for (Integer c = 0; c < ColCount(); ++c) total += ColWidths(c) + GridLineWidth();
  const TScrollStyle bars = ScrollBars();
  const bool horz = Width() < total && (bars == TScrollStyle::ssHorizontal || bars == TScrollStyle::ssBoth);
  // The new bottom is the last row's top plus one row, 2 pixels, the bar if shown, and the footer.
  // E.g. top 180, rows 16, no bar, no footer gives 198, so a height of 250 shrinks to 198 and true
  // is returned; the height never grows here.
  const Integer bottom = TCustomGrid::CellRect(0, RowCount() - 1).Top + DefaultRowHeight() + 2 +
                         (horz ? GetSystemMetrics(SM_CYHSCROLL) : 0) + GetEffectiveFooterHeight();
  if (bottom >= Height()) return false;
  SetHeight(bottom);
  return true;
}
