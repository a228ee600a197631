// The framework's data grid: TCustomDBGrid and TDBGrid show the records of
// a data source one per row and its fields as columns (TColumn in
// TDBGridColumns). docs/platform-grids.md records the rules; in short:
//
// Rows. The grid buffers as many records as it has visible data rows
// (its data link's BufferCount); RowCount is those records plus the title
// row, an empty set showing one blank row. The current row follows the
// data set's active record. Nothing costs more with more records. Each row
// painted becomes the link's ActiveRecord while it is drawn (and is put
// back, also when drawing raises), so OnDrawColumnCell reads that row.
//
// Columns. Default columns follow the data set's visible fields in order;
// a column whose field is still there keeps its Visible and Width across
// opens and layout changes, so columns hidden over persistent fields stay
// hidden across a reopen. Columns given in a layout (or added by code)
// stay as given, bound to their fields by FieldName. Hidden columns take
// no room and are never painted or current, but they count: FieldCount is
// Columns->Count() and Fields(i) is Columns->Items(i)->Field(). A column's
// Width is its own once set; until then it is DisplayWidth x the width of
// "0" + 4 in the grid's font, at least the title's width + 4.
//
// Editing. The editor shows the field's Text; the typed text goes to the
// field's Text when the cell, the record or the grid is left and on Enter.
// A conversion or posting error keeps the editor, its text and the record
// in edit. A read-only grid (or one without dgEditing) never edits,
// appends or deletes. A closed or freed data set or source gives an empty
// grid.
#pragma once

#include <vector>

#include "platform/core/Collections.h"
#include "platform/db/DataLinks.h"
#include "platform/dbctrls/DBCtrlConsts.h"
#include "platform/grids/Grids.h"

class TCustomDBGrid;
class TColumn;
namespace dbctrls {
class TGridDataLink;
}

enum class TDBGridOption {
  dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
  dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit
};
DECLARE_ENUM_INFO(TDBGridOption)
using TDBGridOptions = TSet<TDBGridOption>;
// Every option but dgAlwaysShowEditor, dgRowSelect and dgAlwaysShowSelection.
inline constexpr TDBGridOptions DefaultDBGridOptions{
    TDBGridOption::dgEditing,  TDBGridOption::dgTitles,        TDBGridOption::dgIndicator,
    TDBGridOption::dgColumnResize, TDBGridOption::dgColLines,  TDBGridOption::dgRowLines,
    TDBGridOption::dgTabs,     TDBGridOption::dgConfirmDelete, TDBGridOption::dgCancelOnExit};

// Whether the columns follow the data set's fields or were given.
enum class TDBGridColumnsState { csDefault, csCustomized };
DECLARE_ENUM_INFO(TDBGridColumnsState)

using TDrawColumnCellEvent =
    TEvent<void(TObject* Sender, const TRect& Rect, Integer DataCol, TColumn* Column, TGridDrawState State)>;

// ---- Columns ---------------------------------------------------------------

class TColumn : public TCollectionItem {
  DECLARE_CLASS(TColumn, TCollectionItem)
 public:
  explicit TColumn(TCollection* Collection);
  void Assign(TPersistent* Source) override;

  TCustomDBGrid* Grid() const;
  // The field named by FieldName in the grid's data set (nullptr when
  // there is none or the set is closed).
  TField* Field() const { return field_; }
  void SetField(TField* Value);
  const String& FieldName() const { return fieldName_; }
  void SetFieldName(const String& Value);
  // In pixels: the column's own once set, else the default (see the top).
  Integer Width() const;
  void SetWidth(Integer Value);
  bool IsWidthStored() const { return widthSet_; }
  Integer DefaultWidth() const;
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);

 protected:
  String GetDisplayName() override;

 private:
  friend class TCustomDBGrid;
  TField* field_ = nullptr;
  String fieldName_;
  Integer width_ = 0;
  bool widthSet_ = false;
  bool visible_ = true;
};

class TDBGridColumns : public TCollection {
  DECLARE_CLASS(TDBGridColumns, TCollection)
 public:
  TDBGridColumns(TCustomDBGrid* Grid, TClass ColumnClass);
  TColumn* Add() { return static_cast<TColumn*>(TCollection::Add()); }
  TColumn* Items(Integer Index) const { return static_cast<TColumn*>(TCollection::Items(Index)); }
  TCustomDBGrid* Grid() const { return grid_; }
  TPersistent* GetOwner() override;
  TDBGridColumnsState State() const { return state_; }
  // csDefault drops the given columns and follows the fields again;
  // csCustomized keeps the columns as they are, from then on as given.
  // Adding a column (by code or a layout) makes the columns customized.
  void SetState(TDBGridColumnsState Value);

 protected:
  void Update(TCollectionItem* Item) override;
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

 private:
  friend class TCustomDBGrid;
  TCustomDBGrid* grid_;
  TDBGridColumnsState state_ = TDBGridColumnsState::csDefault;
};

// ---- TCustomDBGrid -----------------------------------------------------------

class TCustomDBGrid : public TCustomGrid {
  DECLARE_CLASS(TCustomDBGrid, TCustomGrid)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomDBGrid(TComponent* AOwner);
  ~TCustomDBGrid() override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  TDBGridColumns* Columns() const { return columns_; }
  void SetColumns(TDBGridColumns* Value) { columns_->Assign(Value); }
  TDBGridOptions Options() const { return options_; }
  void SetOptions(TDBGridOptions Value);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value) { readOnly_ = Value; }
  bool DefaultDrawing() const { return defaultDrawing_; }
  void SetDefaultDrawing(bool Value);
  // The bars the grid shows: the horizontal one is the grid's window bar,
  // the vertical one follows the data set (see UpdateScrollBar).
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle Value);

  Integer FieldCount() const { return columns_->Count(); }
  TField* Fields(Integer Index) const;
  // The current column's index in Columns, and its field.
  Integer SelectedIndex() const;
  void SetSelectedIndex(Integer Value);
  TField* SelectedField() const;

  // Fills the cell with the canvas brush and writes the field's display
  // text 2 pixels in, aligned by the field's Alignment and clipped.
  void DefaultDrawColumnCell(const TRect& Rect, Integer DataCol, TColumn* Column, TGridDrawState State);

  TDrawColumnCellEvent OnDrawColumnCell;

  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  // ---- The data link's notifications ----
  void LinkActive(bool Value);
  void DataChanged();
  void Scroll(Integer Distance);
  void LayoutChanged();
  void RecordChanged(TField* Field);
  void EditingChanged();
  // Writes the edited text to the field.
  void UpdateData();

  // Rebuilds columns, counts, widths and row heights.
  void UpdateLayout();
  void UpdateRowCount();
  // The vertical bar: for a sequenced set range 1..RecordCount, page the
  // visible rows, position RecNo; otherwise 0..4 with 0 at the start, 4 at
  // the end and 2 between.
  void UpdateScrollBar();
  // Makes a grid column current, writing a pending edit first.
  void MoveCol(Integer RawCol);

  bool CanModifyCell() override;
  String GetEditText(Integer ACol, Integer ARow) override;
  void SetEditText(Integer ACol, Integer ARow, const String& Value) override;
  String GetEditMask(Integer ACol, Integer ARow) override;
  Integer GetEditorLimit() override;
  bool AcceptsEditorKey(Char Key) override;
  bool GridAcceptsKey(Word Key, TShiftState Shift) override;
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  void ColumnWidthsUpdated() override;
  void ColumnWasMoved(Integer FromIndex, Integer ToIndex) override;
  void TimedScroll(TGridScrollDirection Direction) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // One record per notch.
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void CreateWnd() override;

  void WMVScroll(TWMScroll& Message);
  void WMSize(TWMSize& Message);
  void CMExit(TCMExit& Message);
  void CMFontChanged(TMessage& Message);

 private:
  friend class dbctrls::TGridDataLink;
  friend class TColumn;
  friend class TDBGridColumns;
  TDataSet* DataSet() const;
  bool Editable() const;
  TColumn* ColumnAt(Integer RawCol) const;
  Integer RawColOf(Integer ColumnIndex) const;
  void BuildDefaultColumns();
  void BindColumns();
  Integer VisibleDataRows();
  void SyncCurrentRow();
  void NextRow(bool Append);
  void PriorRow();
  void DeleteRecord();
  void DrawTitle(Integer ACol, const TRect& Rect);
  void DrawIndicator(Integer ARow, const TRect& Rect);
  Integer TextWidthInFont(const String& Text) const;
  Integer TextHeightInFont() const;

  TDataLink* dataLink_;  // a dbctrls::TGridDataLink
  TDBGridColumns* columns_;
  TDBGridOptions options_ = DefaultDBGridOptions;
  TScrollStyle scrollBars_ = TScrollStyle::ssBoth;
  bool readOnly_ = false;
  bool defaultDrawing_ = true;
  Integer titleOffset_ = 1, indicatorOffset_ = 1;
  // Grid column indicatorOffset_ + i shows Columns[shown_[i]].
  std::vector<Integer> shown_;
  Integer layoutLock_ = 0;
  Integer updatingWidths_ = 0;
  bool buildingColumns_ = false;
  bool inUpdateRowCount_ = false;
  // The editor's text, the text it was loaded with, and whether they differ.
  String editText_, editLoadedText_;
  bool editModified_ = false;
  // The indicator's images (current, editing, inserting), loaded when first drawn.
  std::vector<TBitmap*> indicators_;
};

// The published data grid.
class TDBGrid : public TCustomDBGrid {
  DECLARE_CLASS(TDBGrid, TCustomDBGrid)
 public:
  explicit TDBGrid(TComponent* AOwner) : TCustomDBGrid(AOwner) {}
};

// Whether a data control may change a field's alignment under right-to-left
// reading (mirror it with the text): text and memo fields (strings, wide
// strings, fixed characters, memos, wide memos) may; numbers, dates, times,
// Booleans and every other type keep theirs. Without a field, any alignment
// but centre may change.
bool OkToChangeFieldAlignment(TField* AField, TAlignment Alignment);

// Registers the data controls' classes, properties, enumerations, sets and
// event types. Calling it again does nothing.
void RegisterDBControlClasses();
