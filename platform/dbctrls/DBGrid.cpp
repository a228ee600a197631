// TCustomDBGrid: the data link, the columns and the layout that follows
// the data set.
#include <algorithm>

#include "platform/core/SysUtils.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/graphics/GdiText.h"

namespace dbctrls {

// The grid's connection to its data source: each notification goes to the
// grid.
class TGridDataLink : public TDataLink {
 public:
  // The link is marked as serving a visual control.
  explicit TGridDataLink(TCustomDBGrid* Grid) : grid_(Grid) { SetVisualControl(true); }

 protected:
  // Active() is passed on so LinkActive can tell a close from an open.
  void ActiveChanged() override { grid_->LinkActive(Active()); }
  void DataSetChanged() override { grid_->DataChanged(); }
  void DataSetScrolled(Integer Distance) override { grid_->Scroll(Distance); }
  void LayoutChanged() override { grid_->LayoutChanged(); }
  void RecordChanged(TField* Field) override { grid_->RecordChanged(Field); }
  void EditingChanged() override { grid_->EditingChanged(); }
  // The grid's UpdateData writes any changed editor text into the selected field.
  void UpdateData() override { grid_->UpdateData(); }

 private:
  // Not owned: the grid owns the link and deletes it.
  TCustomDBGrid* grid_;
};

}  // namespace dbctrls

using dbctrls::TGridDataLink;
using DBO = TDBGridOption;

namespace {
// Pixel width of the indicator column, set by UpdateLayout when dgIndicator is on.
constexpr Integer kIndicatorWidth = 11;

// goFixedHorzLine is always on, and dgEditing gives goEditing only without dgRowSelect. For
// example, {dgColLines, dgEditing, dgRowSelect} gives goFixedHorzLine, goFixedVertLine, goVertLine
// and goRowSelect.
TGridOptions GridOptionsOf(TDBGridOptions o) {
  TGridOptions g{goFixedHorzLine};
  if (o.Contains(DBO::dgColLines)) g += TGridOptions{goFixedVertLine, goVertLine};
  if (o.Contains(DBO::dgRowLines)) g += goHorzLine;
  if (o.Contains(DBO::dgColumnResize)) g += TGridOptions{goColSizing, goColMoving};
  if (o.Contains(DBO::dgTabs)) g += goTabs;
  if (o.Contains(DBO::dgRowSelect)) g += goRowSelect;
  if (o.Contains(DBO::dgEditing) && !o.Contains(DBO::dgRowSelect)) g += goEditing;
  if (o.Contains(DBO::dgAlwaysShowEditor)) g += goAlwaysShowEditor;
  return g;
}
}  // namespace

// The field types whose alignment follows the reading order.
constexpr TFieldType kMirroredTypes[] = {TFieldType::ftString,        TFieldType::ftFixedChar, TFieldType::ftWideString,
                                         TFieldType::ftFixedWideChar, TFieldType::ftMemo,      TFieldType::ftWideMemo};

// Without a field, any alignment but centred is allowed. With a field, only the listed text types
// allow it, whatever the alignment.
bool OkToChangeFieldAlignment(TField* AField, TAlignment Alignment) {
  if (!AField) return Alignment != TAlignment::taCenter;
  return std::find(std::begin(kMirroredTypes), std::end(kMirroredTypes), AField->DataType()) != std::end(kMirroredTypes);
}

// ---- TColumn ------------------------------------------------------------------------------------

TColumn::TColumn(TCollection* Collection) : TCollectionItem(Collection) {}

// nullptr when the column's collection is not a TDBGridColumns.
TCustomDBGrid* TColumn::Grid() const {
  auto* c = DynCast<TDBGridColumns>(Collection());
  return c ? c->Grid() : nullptr;
}

// The binding is not copied: field_ is reset and BindColumns finds it again by name on the next
// layout.
void TColumn::Assign(TPersistent* Source) {
  if (auto* s = DynCast<TColumn>(Source)) {
    fieldName_ = s->fieldName_;
    field_ = nullptr;
    width_ = s->width_;
    widthSet_ = s->widthSet_;
    visible_ = s->visible_;
    Changed(false);
    return;
  }
  TCollectionItem::Assign(Source);
}

// The grid registers for the field's removal so that Notification can clear field_.
void TColumn::SetField(TField* Value) {
  if (Value == field_) return;
  field_ = Value;
  if (Value) {
    fieldName_ = Value->FieldName();
    if (TCustomDBGrid* g = Grid()) Value->FreeNotification(g);
  }
  Changed(false);
}

// The old binding is dropped and every column is rebound at once, so this one finds its field
// under the new name.
void TColumn::SetFieldName(const String& Value) {
  if (Value == fieldName_) return;
  fieldName_ = Value;
  field_ = nullptr;
  if (TCustomDBGrid* g = Grid()) g->BindColumns();
  Changed(false);
}

// With no grid the width is 64, and with no field it is the grid's default. Otherwise it is the
// wider of DisplayWidth zeros and the label, plus 4. For example, DisplayWidth 10 with a 7-pixel
// "0" gives 74; a 90-pixel label raises it to 94.
Integer TColumn::DefaultWidth() const {
  TCustomDBGrid* g = Grid();
  if (!g) return 64;
  if (!field_) return g->DefaultColWidth();
  const Integer w = field_->DisplayWidth() * g->TextWidthInFont(u"0") + 4;
  return std::max(w, g->TextWidthInFont(field_->DisplayLabel()) + 4);
}

// The width follows the field and font until SetWidth is first called, and after that it stays
// fixed.
Integer TColumn::Width() const { return widthSet_ ? width_ : DefaultWidth(); }

void TColumn::SetWidth(Integer Value) {
  // Negative widths become 0, and the first call always stores the width, since widthSet_ is still
  // false.
  Value = std::max(0, Value);
  if (widthSet_ && Value == width_) return;
  width_ = Value;
  widthSet_ = true;
  Changed(false);
}

void TColumn::SetVisible(bool Value) {
  if (Value == visible_) return;
  visible_ = Value;
  Changed(false);
}

String TColumn::GetDisplayName() { return fieldName_.empty() ? TCollectionItem::GetDisplayName() : fieldName_; }

// ---- TDBGridColumns -----------------------------------------------------------------------------

TDBGridColumns::TDBGridColumns(TCustomDBGrid* Grid, TClass ColumnClass) : TCollection(ColumnClass), grid_(Grid) {}

TPersistent* TDBGridColumns::GetOwner() { return grid_; }

// Any change to a column lays the whole grid out again.
void TDBGridColumns::Update(TCollectionItem*) {
  if (grid_) grid_->UpdateLayout();
}

// Only columns added outside BuildDefaultColumns count as the user's own, and they make the
// collection customized.
void TDBGridColumns::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  TCollection::Notify(Item, Action);
  if (Action == TCollectionNotification::cnAdded && grid_ && !grid_->buildingColumns_)
    state_ = TDBGridColumnsState::csCustomized;
}

// State is stored before UpdateLayout, so going back to csDefault empties the collection and the
// layout rebuilds one column per visible field.
void TDBGridColumns::SetState(TDBGridColumnsState Value) {
  if (Value == state_) return;
  if (Value == TDBGridColumnsState::csDefault) {
    grid_->buildingColumns_ = true;
    Clear();
    grid_->buildingColumns_ = false;
  }
  state_ = Value;
  grid_->UpdateLayout();
}

// ---- TCustomDBGrid: construction and properties ---------------------------------------------------

TCustomDBGrid::TCustomDBGrid(TComponent* AOwner)
    : TCustomGrid(AOwner), dataLink_(new TGridDataLink(this)), columns_(new TDBGridColumns(this, TColumn::StaticClass())) {
  // The base grid only ever gets a horizontal bar. The vertical bar follows the data set through
  // UpdateScrollBar.
  TCustomGrid::SetDefaultDrawing(false);
  TCustomGrid::SetScrollBars(TScrollStyle::ssHorizontal);
  TCustomGrid::SetOptions(GridOptionsOf(options_));
  SetSaveCellExtents(false);
  UpdateLayout();
}

TCustomDBGrid::~TCustomDBGrid() {
  // The lock makes UpdateLayout return at once while the link is detached and the columns are
  // freed.
  ++layoutLock_;
  dataLink_->SetDataSource(nullptr);
  delete dataLink_;
  dataLink_ = nullptr;
  columns_->Free();
  columns_ = nullptr;
  for (TBitmap* b : indicators_) delete b;
}

TDataSource* TCustomDBGrid::DataSource() const { return dataLink_->DataSource(); }

// While the link is inactive this is nullptr, so binding sees no fields.
TDataSet* TCustomDBGrid::DataSet() const { return dataLink_->Active() ? dataLink_->DataSet() : nullptr; }

void TCustomDBGrid::SetDataSource(TDataSource* Value) {
  TDataSource* old = dataLink_->DataSource();
  if (Value == old) return;
  // Removal notification moves from the old source to the new one.
  if (old) old->RemoveFreeNotification(this);
  dataLink_->SetDataSource(Value);
  if (Value) Value->FreeNotification(this);
  UpdateLayout();
}

void TCustomDBGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomGrid::Notification(AComponent, Operation);
  // Only removals matter, and dataLink_ is null once the destructor has cleared it.
  if (Operation != TOperation::opRemove || !dataLink_) return;
  if (AComponent == dataLink_->DataSource()) SetDataSource(nullptr);
  if (columns_)
    for (Integer i = 0; i < columns_->Count(); ++i)
      if (columns_->Items(i)->field_ == AComponent) columns_->Items(i)->field_ = nullptr;
}

void TCustomDBGrid::SetOptions(TDBGridOptions Value) {
  if (Value == options_) return;
  options_ = Value;
  TCustomGrid::SetOptions(GridOptionsOf(Value));
  UpdateLayout();
}

void TCustomDBGrid::SetDefaultDrawing(bool Value) {
  if (Value == defaultDrawing_) return;
  defaultDrawing_ = Value;
  InvalidateGrid();
}

void TCustomDBGrid::SetScrollBars(TScrollStyle Value) {
  if (Value == scrollBars_) return;
  scrollBars_ = Value;
  // ssBoth gives the base grid a horizontal bar; ssVertical gives it none.
  const bool horz = Value == TScrollStyle::ssHorizontal || Value == TScrollStyle::ssBoth;
  TCustomGrid::SetScrollBars(horz ? TScrollStyle::ssHorizontal : TScrollStyle::ssNone);
  // When no vertical bar is wanted, it is hidden on the window directly.
  if (HandleAllocated() && !(Value == TScrollStyle::ssVertical || Value == TScrollStyle::ssBoth))
    ShowScrollBar(Handle(), SB_VERT, FALSE);
  UpdateScrollBar();
}

TField* TCustomDBGrid::Fields(Integer Index) const { return columns_->Items(Index)->Field(); }

// shown_ maps data columns to collection indices. For example, with the indicator on and shown_
// {0, 2}, raw column 2 gives k 1 and so collection item 2.
TColumn* TCustomDBGrid::ColumnAt(Integer RawCol) const {
  const Integer k = RawCol - indicatorOffset_;
  if (k < 0 || static_cast<std::size_t>(k) >= shown_.size()) return nullptr;
  const Integer index = shown_[static_cast<std::size_t>(k)];
  return index < columns_->Count() ? columns_->Items(index) : nullptr;  // a layout change is under way
}

// Hidden columns are not in shown_ and give -1.
Integer TCustomDBGrid::RawColOf(Integer ColumnIndex) const {
  auto it = std::find(shown_.begin(), shown_.end(), ColumnIndex);
  return it == shown_.end() ? -1 : indicatorOffset_ + static_cast<Integer>(it - shown_.begin());
}

Integer TCustomDBGrid::SelectedIndex() const {
  TColumn* c = ColumnAt(Col());
  return c ? c->Index() : -1;
}

void TCustomDBGrid::SetSelectedIndex(Integer Value) {
  const Integer raw = RawColOf(Value);
  // Selecting a hidden column does nothing.
  if (raw >= 0) MoveCol(raw);
}

TField* TCustomDBGrid::SelectedField() const {
  TColumn* c = ColumnAt(Col());
  return c ? c->Field() : nullptr;
}

// Every level must allow changes: the option, the grid, the link and the data set.
bool TCustomDBGrid::Editable() const {
  return options_.Contains(DBO::dgEditing) && !readOnly_ && dataLink_->Active() && !dataLink_->ReadOnly() &&
         dataLink_->DataSet()->CanModify();
}

// ---- Measuring in the grid's font -------------------------------------------------------------

Integer TCustomDBGrid::TextWidthInFont(const String& Text) const {
  // Measured on a screen device context with the grid's font selected, so no window handle is
  // needed. The previous object is selected back before release.
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  SIZE size{};
  GetTextExtentPoint32W(dc, Text.c_str(), static_cast<int>(Text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  return size.cx;
}

Integer TCustomDBGrid::TextHeightInFont() const {
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  SIZE size{};
  // The height of "W" stands for a line of text.
  GetTextExtentPoint32W(dc, u"W", 1, &size);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  return size.cy;
}

// ---- Columns and layout -------------------------------------------------------------------------

// Binds every column to the field of its name (none while the set is
// closed).
void TCustomDBGrid::BindColumns() {
  TDataSet* ds = DataSet();
  for (Integer i = 0; i < columns_->Count(); ++i) {
    TColumn* c = columns_->Items(i);
    // A name with no field leaves the column unbound.
    TField* f = ds ? ds->FindField(c->fieldName_) : nullptr;
    if (f != c->field_) {
      c->field_ = f;
      // Removal notification is asked for only when the binding changes.
      if (f) f->FreeNotification(this);
    }
  }
}

// The default columns: one per visible field, in field order. A column
// whose field is still there keeps its settings; the others go.
void TCustomDBGrid::BuildDefaultColumns() {
  TDataSet* ds = DataSet();
  // With the set closed, the columns keep their settings and are only unbound.
  if (!ds) {
    BindColumns();
    return;
  }
  // buildingColumns_ keeps Add from marking the collection customized. BeginUpdate holds back the
  // collection's updates until EndUpdate.
  buildingColumns_ = true;
  columns_->BeginUpdate();
  try {
    std::vector<TColumn*> order;
    std::vector<bool> used(static_cast<std::size_t>(columns_->Count()), false);
    for (TField* f : *ds->Fields()) {
      if (!f->Visible()) continue;
      TColumn* column = nullptr;
      // Names are compared without case, and each existing column is reused at most once. Two
      // fields of the same name therefore get two columns.
      for (std::size_t i = 0; i < used.size() && !column; ++i)
        if (!used[i] && SameText(columns_->Items(static_cast<Integer>(i))->fieldName_, f->FieldName())) {
          used[i] = true;
          column = columns_->Items(static_cast<Integer>(i));
        }
      if (!column) column = columns_->Add();
      column->fieldName_ = f->FieldName();
      column->field_ = f;
      f->FreeNotification(this);
      order.push_back(column);
    }
    // Deleting from the back keeps the indices of the columns still to be checked valid.
    for (Integer i = static_cast<Integer>(used.size()) - 1; i >= 0; --i)
      if (!used[static_cast<std::size_t>(i)]) columns_->Delete(i);
    // The kept and new columns are put in field order.
    for (std::size_t i = 0; i < order.size(); ++i) order[i]->SetIndex(static_cast<Integer>(i));
  } catch (...) {
    columns_->EndUpdate();
    buildingColumns_ = false;
    throw;
  }
  columns_->EndUpdate();
  buildingColumns_ = false;
}

void TCustomDBGrid::LayoutChanged() { UpdateLayout(); }

void TCustomDBGrid::Loaded() {
  TCustomGrid::Loaded();
  UpdateLayout();
}

void TCustomDBGrid::UpdateLayout() {
  // Nested calls are ignored, and so are calls while loading or destroying; Loaded lays the grid
  // out once loading ends.
  if (layoutLock_ > 0 || !columns_ || ComponentState().Contains(TComponentStateItem::csLoading) ||
      ComponentState().Contains(TComponentStateItem::csDestroying))
    return;
  ++layoutLock_;
  // done releases the lock on both the normal path and the exception path.
  auto done = [this] { --layoutLock_; };
  try {
    // The current column is remembered so the cursor can return to it after columns move.
    TColumn* current = ColumnAt(Col());
    if (columns_->State() == TDBGridColumnsState::csDefault) BuildDefaultColumns();
    else BindColumns();
    titleOffset_ = options_.Contains(DBO::dgTitles) ? 1 : 0;
    indicatorOffset_ = options_.Contains(DBO::dgIndicator) ? 1 : 0;
    shown_.clear();
    // Default columns show only while the link is active; customized columns show even with the
    // set closed.
    const bool showColumns = dataLink_->Active() || columns_->State() == TDBGridColumnsState::csCustomized;
    for (Integer i = 0; showColumns && i < columns_->Count(); ++i)
      if (columns_->Items(i)->Visible()) shown_.push_back(i);
    ++updatingWidths_;
    try {
      // There is always at least one data column, even with nothing shown.
      SetColCount(indicatorOffset_ + std::max<Integer>(1, static_cast<Integer>(shown_.size())));
      SetFixedCols(indicatorOffset_);
      if (indicatorOffset_) SetColWidths(0, kIndicatorWidth);
      for (std::size_t k = 0; k < shown_.size(); ++k)
        SetColWidths(indicatorOffset_ + static_cast<Integer>(k), columns_->Items(shown_[k])->Width());
      if (shown_.empty()) SetColWidths(indicatorOffset_, DefaultColWidth());
    } catch (...) {
      --updatingWidths_;
      throw;
    }
    --updatingWidths_;
    // Rows are the font's text height plus 4.
    SetDefaultRowHeight(TextHeightInFont() + 4);
    UpdateRowCount();
    SetFixedRows(titleOffset_);
    if (current) {
      const Integer raw = RawColOf(current->Index());
      // The cursor follows its column to the column's new raw position.
      if (raw >= 0 && raw != Col()) MoveColRow(raw, Row(), true, false);
    }
    // The cursor is kept off the indicator column.
    if (Col() < indicatorOffset_ && ColCount() > indicatorOffset_) MoveColRow(indicatorOffset_, Row(), true, false);
    SyncCurrentRow();
    UpdateScrollBar();
    InvalidateGrid();
  } catch (...) {
    done();
    throw;
  }
  done();
}

// For example, ClientHeight 200, a 20-pixel title, 1-pixel lines and 18-pixel rows give (200 - 21
// + 1) / 19 = 9. The result is never below 1.
Integer TCustomDBGrid::VisibleDataRows() {
  const Integer lw = options_.Contains(DBO::dgRowLines) ? GridLineWidth() : 0;
  const Integer h = DefaultRowHeight();
  const Integer title = titleOffset_ ? RowHeights(0) + lw : 0;
  return std::max(1, (ClientHeight() - title + lw) / std::max(1, h + lw));
}

void TCustomDBGrid::UpdateRowCount() {
  // inUpdateRowCount_ stops a call made while the buffer or row count is being changed from
  // starting again.
  if (inUpdateRowCount_) return;
  inUpdateRowCount_ = true;
  try {
    if (dataLink_->Active()) {
      // The link buffers as many records as fit. The grid then gets one row per buffered record,
      // and at least one.
      dataLink_->SetBufferCount(VisibleDataRows());
      SetRowCount(titleOffset_ + std::max(1, dataLink_->RecordCount()));
    } else {
      SetRowCount(titleOffset_ + 1);
    }
  } catch (...) {
    inUpdateRowCount_ = false;
    throw;
  }
  inUpdateRowCount_ = false;
}

// The current row is the link's active record.
void TCustomDBGrid::SyncCurrentRow() {
  // The row is the title offset plus the link's active record, clamped to the rows that exist. The
  // lower bound drops below the title offset only when there are too few rows.
  Integer r = titleOffset_ + (dataLink_->Active() ? dataLink_->ActiveRecord() : 0);
  r = std::clamp(r, std::min(titleOffset_, RowCount() - 1), RowCount() - 1);
  if (r != Row()) MoveColRow(Col(), r, true, false);
}

void TCustomDBGrid::UpdateScrollBar() {
  // Only a wanted vertical bar is driven here.
  if (!HandleAllocated() || !(scrollBars_ == TScrollStyle::ssVertical || scrollBars_ == TScrollStyle::ssBoth)) return;
  SCROLLINFO now{};
  now.cbSize = sizeof now;
  now.fMask = SIF_ALL;
  GetScrollInfo(Handle(), SB_VERT, &now);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (TDataSet* ds = DataSet()) {
    // A sequenced set maps record numbers 1..RecordCount onto the bar. Outside browse and edit,
    // the old position is kept.
    if (ds->IsSequenced()) {
      si.nMin = 1;
      si.nMax = std::max(1, ds->RecordCount());
      si.nPage = static_cast<UINT>(VisibleDataRows());
      const TDataSetState st = ds->State();
      si.nPos = st == TDataSetState::dsBrowse || st == TDataSetState::dsEdit ? ds->RecNo() : now.nPos;
    } else {
      // Without record numbers the bar has three positions: 0 at the start, 4 at the end and 2
      // elsewhere.
      si.nMax = 4;
      si.nPos = ds->Bof() ? 0 : ds->Eof() ? 4 : 2;
    }
  }
  // An unchanged bar is left alone, which saves a redraw.
  if (si.nMin == now.nMin && si.nMax == now.nMax && si.nPage == now.nPage && si.nPos == now.nPos) return;
  SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
}

void TCustomDBGrid::CreateWnd() {
  TCustomGrid::CreateWnd();
  // The layout is redone once a handle exists, since several of its steps skip work without one.
  UpdateLayout();
}

// ---- Reactions to the data set --------------------------------------------------------------------

void TCustomDBGrid::LinkActive(bool Value) {
  // Closing drops any pending editor text and hides the editor.
  if (!Value) {
    editModified_ = false;
    if (EditorMode()) HideEditor();
  }
  UpdateLayout();
}

void TCustomDBGrid::DataChanged() {
  if (!HandleAllocated()) return;
  UpdateRowCount();
  SyncCurrentRow();
  UpdateScrollBar();
  // The editor reloads only if the user has not changed its text.
  if (EditorMode() && !editModified_) InvalidateEditor();
  InvalidateGrid();
}

void TCustomDBGrid::Scroll(Integer Distance) {
  if (!HandleAllocated()) return;
  const Integer oldRow = Row();
  if (Distance != 0) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // Each record moves the rows by one row height plus the line width. A positive Distance moves
    // the rows up, and a jump of a whole page or more repaints the data area instead.
    const Integer step = DefaultRowHeight() + info.Vert.EffectiveLineWidth;
    RECT area{0, info.Vert.FixedBoundary, ClientWidth(), ClientHeight()};
    if (std::abs(Distance) < VisibleDataRows())
      ScrollWindowEx(Handle(), 0, -Distance * step, &area, &area, nullptr, nullptr, SW_INVALIDATE);
    else
      ::InvalidateRect(Handle(), &area, FALSE);
    // oldRow - Distance is where the previously current record now is.
    InvalidateRow(oldRow - Distance);
  }
  InvalidateRow(oldRow);
  SyncCurrentRow();
  InvalidateRow(Row());
  UpdateScrollBar();
  // After a scroll the editor is reloaded if it is always shown, and hidden otherwise.
  if (EditorMode()) {
    if (options_.Contains(DBO::dgAlwaysShowEditor)) InvalidateEditor();
    else HideEditor();
  }
}

void TCustomDBGrid::RecordChanged(TField* Field) {
  if (!HandleAllocated()) return;
  InvalidateRow(Row());
  // A null Field means the whole record changed.
  if (EditorMode() && !editModified_ && (!Field || Field == SelectedField())) InvalidateEditor();
}

void TCustomDBGrid::EditingChanged() {
  // The indicator cell shows the editing state, so it is repainted.
  if (HandleAllocated() && indicatorOffset_) InvalidateCell(0, Row());
}

// ---- The editor and the fields ----------------------------------------------------------------------

bool TCustomDBGrid::CanModifyCell() {
  // Edit() comes last, so the data set enters edit mode only when every other check has passed.
  if (!Editable() || options_.Contains(DBO::dgRowSelect)) return false;
  TField* f = SelectedField();
  if (!f || !f->CanModify()) return false;
  return dataLink_->Edit();
}

String TCustomDBGrid::GetEditText(Integer ACol, Integer) {
  TColumn* c = ColumnAt(ACol);
  // editLoadedText_ is the baseline that SetEditText compares against.
  editText_ = editLoadedText_ = c && c->Field() && dataLink_->Active() ? c->Field()->Text() : String();
  editModified_ = false;
  return editText_;
}

void TCustomDBGrid::SetEditText(Integer, Integer, const String& Value) {
  editText_ = Value;
  // Typing back the loaded text clears the modified flag.
  editModified_ = Value != editLoadedText_;
}

String TCustomDBGrid::GetEditMask(Integer ACol, Integer) {
  TColumn* c = ColumnAt(ACol);
  return c && c->Field() ? c->Field()->EditMask() : String();
}

Integer TCustomDBGrid::GetEditorLimit() {
  TField* f = SelectedField();
  // Only string fields limit the editor, to their size; 0 means no limit.
  return f && DynCast<TStringField>(f) ? f->Size() : 0;
}

bool TCustomDBGrid::AcceptsEditorKey(Char Key) {
  TField* f = SelectedField();
  // With no field, any key is accepted.
  return !f || f->IsValidChar(Key);
}

// A failed conversion leaves the text pending: the editor keeps it and
// the record stays in edit.
void TCustomDBGrid::UpdateData() {
  if (!editModified_) return;
  TField* f = SelectedField();
  // If SetText raises, the two lines below are skipped and editModified_ stays true. With no
  // field, the text is dropped.
  if (f) f->SetText(editText_);
  editLoadedText_ = editText_;
  editModified_ = false;
}
