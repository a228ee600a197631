// TVynStringGrid: the string grid control of the library, on TBaseGrid.
//
// Made without a display it is a working cell store: LoadCell writes raw
// texts (one row or column past the counts too), Cells reads through the
// base cell and the display events, CellsChanged and BulkChangeDone tell
// the event, the registered notifiers (in registration order, each with its
// own copy of the rectangle) and the floating footer. It is made from a form
// layout like any control; Loaded takes the settings streamed.
//
// Ownership. The grid owns its settings objects, lists, fonts, panels, the
// cell records and the editors the editor factory made; a grid writer of a
// settings object copies with Assign. Registered notifiers and a linked undo
// component are forgotten when they are freed.
//
// The form's OnResize. A grid owned by a form keeps the form's handler and
// installs its own FormResize, which calls the kept one (its exceptions are
// swallowed). A grid unlinks only itself when freed, in any order of
// several grids on one form.
//
// Update lock. BeginUpdate and EndUpdate always count (never below 0);
// WM_SETREDRAW 0 goes out only when the grid is visible with a window.
// When EndUpdate finds or leaves the count at 0 (and the grid is not being
// destroyed) redraw is switched on again whenever the window exists and the
// grid repaints when visible. Paint messages are answered without painting
// while the count is above 0. StartUpdate counts without redraw; ResetUpdate
// drops the count to 0 and leaves redraw as it is.
//
// Typed cells. GetCellInt and GetCellFloat raise EVynGridError "Cell does
// not contain integer value" / "Cell does not contain a float value" for
// text that does not convert entirely (overflow included); blank and "-"
// read 0. SetCellFloat formats with FloatFormat and raises the platform's
// EConvertError, writing nothing, when the format does not fit a float.
//
// Files (gridlib/services). The worksheet import raises EVynGridError
// "Excel OLE server not found" and "Excel worksheet <name> not found", and
// Exception "Incorrect XLS file" for a value it cannot read or store and
// for a used range over the automation layer's cells-per-read limit (the
// counts then stay); it always quits its server and restores the cursor,
// and error cells keep their text. The worksheet export always cleans up
// (quits only a server it made, restores the cursor) and then raises the
// failing call's error, a failed save included. Delimited reads raise
// Exception "File is empty" and the platform's file error; fixed-width
// ones EVynGridError "File <name> not found", fixed-width saves "Cannot
// Create file <name>". Every load and save runs under the update lock and
// sends the import or export notifications (start, one per row, done);
// loads end with CellsChanged over the counts and BulkChangeDone. The
// database import sends none of these and changes no cursor; it raises the
// automation error of the failing call (a missing file, a refused query)
// after closing what it opened, keeping the cells it wrote, and
// EVynGridError "Table name <name> cannot be quoted" (empty, or holding a
// NUL or half a surrogate pair) before anything runs.
//
// Special editors come from the editor factory installed with
// SetGridEditorFactory (the default makes none).
//
// The cell model. A cell's graphic or in-cell control is a TCellGraphic
// (CellGraphic.h) in its record; a cell holds one at most, and every Add or
// Create replaces what it had. Cell operations take real columns and store
// (displayed) rows unless their comment says otherwise; hidden columns keep
// their cells at their real index past ColCount, hidden rows live in
// TGridItem records. Bad indices: Add and Create operations raise the
// platform grid's index error for a negative index before changing
// anything (AddCheckBox and AddRadioButton raise "Invalid cell" for a cell
// at or beyond the counts with the hidden ones); Get, Is and Has operations
// answer nil, false, -1, (-1, -1) or clNone; Set and Remove operations do
// nothing. Row and column operations with a count below 1 or an index
// outside do nothing, and counts are cut to what exists. Rows move as blocks
// of the platform's row order: inserting, removing, hiding and showing rows
// cost what the rows moved cost, not the rows of the grid.
#pragma once

#include "gridlib/core/CellGraphic.h"
#include "gridlib/core/VynGridButtonEvents.h"
#include "gridlib/core/VynGridCompanions.h"
#include "gridlib/core/VynGridEditLink.h"
#include "gridlib/core/VynGridEditorSeam.h"
#include "gridlib/core/VynGridRichEdit.h"
#include "gridlib/core/VynGridSettings.h"
#include "gridlib/core/VynGridTypes.h"
#include "gridlib/core/VynInplaceEdit.h"
#include "gridlib/core/qyrcheck.h"
#include "gridlib/render/PictureContainer.h"
#include "gridlib/render/VynStyleIF.h"
#include "gridlib/render/VynUtil.h"
#include "platform/graphics/ImgList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdButtons.h"

#include <memory>

DECLARE_EXCEPTION(EVynGridError, Exception)

// ---- Unit start ----------------------------------------------------------------------------

// Idempotent and counted: registers the class and the library's resources
// (resources/gridlib), notes the common-controls version and registers
// "TVynStringGrid Cells" and "GridEditDone". Called
// after the rendering library's start-up. A failed class registration is
// written to standard error and the start goes on.
void InitializeVynGrid();
void FinalizeVynGrid();
// OLE's start for the grid's drags and drops: the unit start's first step
// (the unit end uninitialises it).
void InitOle();
// The numbers kept by the unit start.
UINT VynGridClipboardFormat();
UINT VynGridEditDoneMessage();
bool VynGridDatePickersAvailable();
// The unit-wide cursor of links (the constructor sets crHandPoint).
TCursor VynGridLinkCursor();
// The unit-wide hint font name: the font of the grid that last answered a
// hint request, which the markup hint window writes wide texts in; emptied
// by the unit's end.
String& VynGridHintFontName();

// ---- TVynStringGrid ---------------------------------------------------------------------------

// Published plain values of the grid: a getter, a setter that only stores
// (none for a FIELD, whose writer is written by hand); the field lives in
// the working state.
#define VYN_GRID_VALUE(Type, Name) \
 public:                           \
  Type Name() const;               \
  void Set##Name(Type V);          \
                                   \
 private:
#define VYN_GRID_TEXT(Name)        \
 public:                           \
  String Name() const;             \
  void Set##Name(const String& V); \
                                   \
 private:
#define VYN_GRID_FIELD(Type, Name) \
 public:                           \
  Type Name() const;               \
                                   \
 private:

class TVynStringGrid : public TBaseGrid, public TZUVStyleSupport {
  DECLARE_CLASS(TVynStringGrid, TBaseGrid)
  DECLARE_MESSAGE_MAP
  // The working state is reached through St() by the grid, through
  // GridStateOf by everything else; the sorting part holds the class's
  // private sort cache.
  friend TVynGridState& GridStateOf(TVynStringGrid& Grid);
  friend struct TGridSortState;
  // Companions that call protected methods of the grid (its state they
  // reach through GridStateOf): the floating footer paints cells and the
  // search panel applies its settings; the in-place editor and the edit
  // link ask AllowSelectCell, the editor's look and the stored cell; the
  // form controls' line editor writes the cell; the filter service reads
  // stored cells; the text reader asks which display virtuals are
  // overridden.
  friend class TFooterPanel;
  friend class TSearchPanel;
  friend class TVynInplaceEdit;
  friend class TEditLink;
  friend class TGridTransEdit;
  friend struct TGridFilterService;
  friend class TCellTextReader;

 public:
  explicit TVynStringGrid(TComponent* AOwner);
  ~TVynStringGrid() override;

  void Assign(TPersistent* Source) override;
  void Loaded() override;
  void Invalidate() override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // ---- Counts and fixed areas ----
  Integer RowCount() const { return TCustomGrid::RowCount(); }
  void SetRowCount(Integer Value);
  Integer ColCount() const { return TCustomGrid::ColCount(); }
  void SetColCount(Integer Value);
  Integer FixedRows() const;
  void SetFixedRows(Integer Value);
  Integer FixedCols() const;
  void SetFixedCols(Integer Value);
  Integer FixedColWidth() { return ColWidths(0); }
  void SetFixedColWidth(Integer Value);
  Integer FixedRowHeight() const;
  void SetFixedRowHeight(Integer Value);
  Integer DefaultRowHeight() const { return TCustomGrid::DefaultRowHeight(); }
  void SetDefaultRowHeight(Integer Value);
  Integer FixedFooters() const;
  void SetFixedFooters(Integer Value);
  Integer FixedRightCols() const;
  void SetFixedRightCols(Integer Value);
  Integer AllColCount() { return ColCount() + NumHiddenColumns(); }
  Integer AllRowCount() { return RowCount() + NumHiddenRows(); }
  void IncRowCount() { SetRowCount(RowCount() + 1); }

  // ---- The save range ----
  Integer SaveStartCol() const;
  Integer SaveStartRow() const;
  Integer SaveEndCol() const;
  Integer SaveEndRow() const;
  Integer SaveColCount() const;
  Integer SaveRowCount() const;

  // ---- Cells ----
  TGridRect UsedCells() { return GetUsedCells(); }
  Integer GetCellInt(Integer ACol, Integer ARow);
  void SetCellInt(Integer ACol, Integer ARow, Integer Value);
  double GetCellFloat(Integer ACol, Integer ARow);
  double GetAllCellFloat(Integer ACol, Integer ARow);
  void SetCellFloat(Integer ACol, Integer ARow, double Value);
  String CurrentCell() { return GetCurrentCell(); }
  void SetCurrentCellProp(const String& Value) { SetCurrentCell(Value); }
  TStrings* GetHiddenRowStrings(Integer ARow);
  String GetAllCell(Integer ACol, Integer ARow);
  TObject* GetAllObject(Integer ACol, Integer ARow);
  String GetCellPlainText(Integer ACol, Integer ARow);
  TColor GetCellBrushColor(Integer ACol, Integer ARow) const;
  void SetCellBrushColor(Integer ACol, Integer ARow, TColor Value);
  void SetCellBrushColorTo(Integer ACol, Integer ARow, TColor Value);
  void SetCellFontColor(Integer ACol, Integer ARow, TColor Value);
  void SetCellHAlignment(Integer ACol, Integer ARow, TAlignment Value);
  bool GetCellReadOnly(Integer ACol, Integer ARow);
  TControl* GetCellControl(Integer ACol, Integer ARow) const;
  void SetRowColor(Integer ARow, TColor Value);
  void SetRowColorTo(Integer ARow, TColor Value);
  void SetRowFontColor(Integer ARow, TColor Value);
  Integer SortedRowIndex(Integer ARow);
  Integer UnSortedRowIndex(Integer ARow);
  // Clears texts and records of a rectangle (records dropped, not freed,
  // while FNilObjects is set), then reports the change.
  virtual void ClearRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2);
  void ClearRows(Integer RowIndex, Integer RCount);

  // ---- Index mapping ----
  // Hidden columns stay in the store at their real index (ColCount counts
  // the shown ones, flags for real columns 0..511; 512 and above are always
  // shown); hidden rows leave the store for TGridItem records (RowCount
  // counts the shown ones, so a store row is a displayed row). None of
  // these raises.
  // A real column's displayed index: a hidden one maps to the next shown.
  Integer RealToDisplayCol(Integer ACol) const;
  // The real column shown at displayed index ACol; a negative index maps to
  // itself, and past the columns shown below 512 the mapping goes on past
  // 512 (ACol plus the hidden count), where every column is shown.
  Integer DisplayToRealCol(Integer ACol) const;
  // The real index of the displayed row ARow (-1 stays -1). A binary search
  // over the sorted index of the hidden rows, rebuilt after changes.
  Integer DisplayToRealRow(Integer ARow) const;
  // ARow minus the hidden rows (items) whose Idx lies below it.
  Integer RealToDisplayRow(Integer ARow) const;
  Integer RealColIndex(Integer ACol) const { return DisplayToRealCol(ACol); }
  Integer RealRowIndex(Integer ARow) const { return DisplayToRealRow(ARow); }
  Integer DisplRowIndex(Integer ARow) const { return RealToDisplayRow(ARow); }
  Integer RealCol() const { return DisplayToRealCol(Col()); }
  Integer RealRow() const { return DisplayToRealRow(Row()); }
  Integer GetRealCol() const { return RealCol(); }
  Integer GetRealRow() const { return RealRow(); }
  bool IsHiddenColumn(Integer Colindex) const;
  Integer NumHiddenColumns() const;
  Integer TotalColCount() const;
  bool IsHiddenRow(Integer Rowindex) const;
  // The same test against a list of every item's Idx, made by the first
  // call into ListHidden (the caller frees it) and reused for a walk.
  bool IsHiddenRow(Integer Rowindex, TIntList*& ListHidden) const;
  Integer NumHiddenRows() const;
  Integer TotalRowCount() const { return RowCount() + NumHiddenRows(); }
  TIntList* IgnoreColumns() const;
  bool IsIgnoredColumn(Integer ACol) const;

  // ---- Hiding and showing (real columns and rows; HideRowList store rows) ----
  void HideColumn(Integer ColIndex) { HideColumns(ColIndex, ColIndex); }
  void HideColumns(Integer FromCol, Integer ToCol);
  void UnHideColumn(Integer ColIndex) { UnHideColumns(ColIndex, ColIndex); }
  void UnHideColumns(Integer FromCol, Integer ToCol);
  void UnHideColumnsAll();
  void HideRow(Integer Rowindex) { HideRows(Rowindex, Rowindex); }
  // Rows already hidden inside the range stay as they are.
  void HideRows(Integer FromRow, Integer ToRow);
  // Nothing when FromRow is hidden; rows hidden inside the range are
  // skipped, every item recording its own row's real index and cells.
  void HideRowsEx(Integer FromRow, Integer ToRow);
  // One new level (the level FilterLevel had). The list is taken as the
  // distinct store rows 0..RowCount - 1 it holds, ascending, whatever its
  // order; the caller's list is left as it was. Each item keeps the real
  // row its row had (Idx), as the items of HideRows do, so that levels and
  // rows hidden one by one come back in any order to their places.
  void HideRowList(TIntList* RowList);
  void UnHideRow(Integer Rowindex);
  // Nothing unless FromRow is hidden.
  void UnHideRows(Integer FromRow, Integer ToRow);
  // Shows the last level (FilterLevel - 1; lowering FilterLevel is the
  // caller's); level 0 brings the HideRows items too. Nothing while
  // FilterLevel is 0.
  void UnHideRowList();
  void UnHideRowsAll();
  Integer FilterLevel() const;
  void SetFilterLevel(Integer Value);

  // ---- Current cell and view ----
  Integer Row() const { return TCustomGrid::Row(); }
  // The platform's current row, then OnRowUpdate(old, new) when the row
  // changed and a handler is set (only then is the row remembered), then
  // the selection copied into the row flags with DisjunctRowSelect.
  void SetRow(Integer Value);
  Integer TopRow() const { return TCustomGrid::TopRow(); }
  void SetTopRow(Integer Value) { TCustomGrid::SetTopRow(Value); }
  // Displayed indices; brings the cell into the middle of the view.
  void ScrollInView(Integer ColIndex, Integer RowIndex);
  void HideSelection();
  void UnHideSelection();
  bool SelectionHidden() const;
  void UpdateEditMode();
  // The recorded column order is made first when empty; embedded controls
  // follow the moved column (row).
  void MoveColumn(Integer FromIndex, Integer ToIndex) override;
  void MoveRow(Integer FromIndex, Integer ToIndex) override;
  // Closes an open editor, writing its text back first.
  void HideInplaceEdit();
  // Closes an open editor as HideInplaceEdit does, but as the user's
  // cancel: the cell gets back the stored text it had when the editor
  // opened (RestoreCellText) and nothing is read back from the editor, so
  // the cell's colour and image stay too. OnEditingDone still runs once.
  void CancelInplaceEdit();
  // Places the cell scroll bar and the controls embedded in cells.
  void CellControlsUpdate();
  TPoint XYOffset() const;
  void SetXYOffset(TPoint Value);
  bool XYOffsetTopLeftOnly() const;
  void SetXYOffsetTopLeftOnly(bool Value);

  // ---- Rows and columns (counts cut to what exists; nothing for a count
  // below 1 or an index outside) ----
  virtual void InsertRows(Integer RowIndex, Integer RCount, bool UpdateCellControls = true);
  // Frees the removed rows' records.
  virtual void RemoveRows(Integer RowIndex, Integer RCount);
  // For hiding: the removed rows' records belong to their items now.
  virtual void RemoveRowsEx(Integer RowIndex, Integer RCount);
  // ColIndex a real column.
  virtual void InsertCols(Integer ColIndex, Integer CCount);
  virtual void RemoveCols(Integer ColIndex, Integer CCount);
  void ClearCols(Integer ColIndex, Integer CCount);
  virtual void CanAddRow(bool& CanAdd);
  virtual void CanInsertRow(Integer ARow, bool& CanInsert);
  // ARow real: a normal or child row (with nodes), then OnAutoInsertRow.
  virtual void AutoInsertRow(Integer ARow);
  // ARow displayed: removed (the last normal row only cleared), then
  // OnAutoDeleteRow.
  virtual void AutoDeleteRow(Integer ARow);

  // ---- Clearing, adding and removing by selection (displayed rows and
  // columns; every bulk one under one update lock, released on every
  // exit) ----
  // The normal cells only: between the fixed columns and the fixed right
  // columns (hidden ones included) / the fixed rows and the fixed footers.
  void ClearNormalRows(Integer RowIndex, Integer RCount);
  void ClearNormalCols(Integer ColIndex, Integer CCount);
  // Without fixed columns the nodes (kept in column 0) go first.
  void ClearNormalCells();
  // Every cell, the nodes and the incremental search text.
  void Clear();
  // The disjunct rows, the disjunct columns or the selection rectangle.
  void ClearSelection();
  // An empty row at the end (before a visible floating footer's row).
  void AddRow();
  void AddColumn();
  // Rows whose check box in the column reads RemoveChecked, footers too.
  void RemoveCheckedRows(Integer CheckBoxColumn, bool RemoveChecked);
  // The rows to remove or hide are decided before the first one goes, so
  // that rows moving up never slide into (or out of) the selection.
  void RemoveSelectedRows();
  void RemoveUnSelectedRows();
  void HideSelectedRows();
  void HideUnSelectedRows();
  void RemoveSelectedCols();
  void RemoveUnSelectedCols();
  // Rows repeating a text seen higher in the column: exact with DoCase,
  // ignoring case otherwise.
  void RemoveDuplicates(Integer ACol, bool DoCase);

  // ---- Swapping, merging, column order and lookups ----
  // Raise the platform grid's index error for a row or column outside the
  // grid, changing nothing. Texts, records and heights (widths) change
  // places; controls follow; no CellsChanged.
  void SwapRows(Integer ARow1, Integer ARow2);
  void SwapColumns(Integer ACol1, Integer ACol2);
  // Column 1 takes "text1 Separator text2" trimmed, then column 2 goes.
  void MergeCols(Integer ColIndex1, Integer ColIndex2, const String& Separator);
  // Runs of two or more equal cells in the normal rows (columns) merge;
  // without MainMerge only where the other columns (rows) are merged alike.
  void MergeColumnCells(Integer ColIndex, bool MainMerge);
  void MergeRowCells(Integer RowIndex, bool MainMerge);
  void SplitColumnCells(Integer ColIndex);
  void SplitRowCells(Integer RowIndex);
  void SplitAllCells();
  // Every column's merged cells split / the MergedColumns list merged (the
  // first listed column as the main one, the others inside its areas).
  void SplitAllColumnCells();
  void MergeListedColumns();
  TIntList* MergedColumns() const;
  // The rectangle's cells are added to SelectedCells (once each).
  Integer SelectedCellsCount();
  Integer SelectedRowCount();
  Integer SelectedColCount();
  void ClearModifiedRows();
  void ClearSelectedCells();
  // Moves the columns back to the recorded order. A record that is not an
  // order of 0..n - 1 (n at most the real columns) is replaced by the
  // current order, as when there is none.
  void ResetColumnOrder();
  Integer ColumnPosition(Integer ACol);
  Integer ColumnAtPosition(Integer ACol);
  // The first real column whose row-0 text is AValue (exact), or -1.
  Integer ColumnByHeader(const String& AValue);
  // The first stored text equal to SubStr, row by row; false and the
  // arguments untouched when none.
  bool IsCell(const String& SubStr, Integer& ACol, Integer& ARow);
  bool IsWideCell(Integer ACol, Integer ARow);
  WideString GetWideCell(Integer ACol, Integer ARow);
  void SetWideCell(Integer ACol, Integer ARow, const WideString& Value);

  // ---- Editor and search footer placement ----
  // Nothing on a cell control; else the cell scrolled into view and the
  // platform's editor asked for (CanShowEditor decides).
  void ShowInplaceEdit();
  // ---- Editing: the editor of the current cell ----
  // The current cell may be edited (goEditing or the range-select rule,
  // CanClickCell, not a fixed cell).
  bool IsEditable(Integer ACol, Integer ARow);
  // Shows the special editor of EditControl over the cell; ACol displayed.
  void ShowEditControl(Integer ACol, Integer ARow);
  // Writes the special editor's value back and hides it; ACol displayed.
  void HideEditControl(Integer ACol, Integer ARow);
  // ACol is a real column: writes through the edit-text path, then SetCell.
  virtual void StoreEditorText(Integer ACol, Integer ARow, const String& Value);
  // Cancels an edit: the current cell gets back the value it had when its
  // editor opened.
  virtual void RestoreCellText();
  virtual void GetEditorProp(Integer ACol, Integer ARow, TEditLink* AEditLink);
  // The editors hand Tab to the grid: goTabs, or a validation handler set
  // (OnCellValidate, OnCellValidateWide).
  bool EditorHandlesTab();
  // ---- Editing: dispatch and the special editors ----
  // HideEditControl for the current cell.
  void HideCellEdit();
  // Opens the editor as F2 does (the grid sends itself WM_KEYDOWN VK_F2).
  void ShowCellEdit();
  // The combo editor's items, shared by every combo cell. Without a combo
  // editor they act on nothing and answer False or 0. The selection is the
  // item a combo cell selects when its text matches none (-1: none);
  // SetComboSelectionString changes nothing for a text not in the list.
  void ClearComboString();
  void AddComboString(const String& S);
  void AddComboStringObject(const String& S, TObject* AObject);
  bool RemoveComboString(const String& S);
  bool SetComboSelectionString(const String& S);
  void SetComboSelection(Integer Idx);
  Integer GetComboCount();
  // The special editors the factory made (nil without them).
  TWinControl* Combobox() const;
  TWinControl* SpinEdit() const;
  TWinControl* BtnEdit() const;
  TWinControl* BtnUnitEdit() const;
  TWinControl* Btn() const;
  TWinControl* DateTimePicker() const;
  TWinControl* TrackbarDropDown() const;
  TWinControl* MemoDropDown() const;
  TWinControl* CalculatorDropDown() const;
  TWinControl* TimePickerDropDown() const;
  TWinControl* DetailPickerDropDown() const;
  TWinControl* GridDropDown() const;
  TWinControl* ColorPickerDropDown() const;
  TWinControl* ImagePickerDropDown() const;
  // The date editor's handlers: OnDateTimeChange with the current cell and
  // the editor's DateTime; OnDatePickerCloseUp (and, with
  // MouseActions.DirectDateClose, the editor hidden); the calendar prepared,
  // then OnDatePickerDropDown.
  void DatePickerTimeChange(TObject* Sender);
  void DatePickerCloseUp(TObject* Sender);
  void DatePickerDropDown(TObject* Sender);
  TGetEditorPropEvent OnGetEditorProp;
  TCustomStrToDateEvent OnCustomStrToDate;
  TColorSelectedEvent OnColorSelected;
  TImageSelectedEvent OnImageSelected;
  TClickCellEvent OnDatePickerCloseUp;  // (Sender, Row, Col)
  TClickCellEvent OnDatePickerDropDown;

  // ---- Editing: lifecycle ----
  // Validates and stores the edited value of the entered cell; False keeps
  // the edit open.
  virtual bool ValidateCell(const String& NewValue);
  virtual bool ValidateCellWide(const WideString& NewValue);
  // Ends an edit after a key pressed in an editor.
  void DoneInplaceEdit(Word Key, TShiftState Shift);
  // OnEditingDone, edit mode off, "GridEditDone" posted with the cell.
  void PostEditingDone(Integer ACol, Integer ARow);

  // ---- Editing: lifecycle, the grid's own side ----
  // The cell-selection check of the current cell again (answer ignored).
  void Select();
  // Result := S, or what OnEllipsClick makes of it (real column, row).
  virtual void EllipsClick(const String& S, String& Result);
  // The drop-down editors' header and footer buttons: the events with the
  // current column and row.
  void DropDownHeaderButtonClick(TObject* Sender, Integer ButtonIndex);
  void DropDownFooterButtonClick(TObject* Sender, Integer ButtonIndex);
  TCellValidateEvent OnCellValidate;
  TCellValidateWideEvent OnCellValidateWide;
  TNotifyEvent OnEditingDone;
  TEditCellDoneEvent OnEditCellDone;
  TEllipsClickEvent OnEllipsClick;
  TComboChangeEvent OnComboChange;
  TComboObjectChangeEvent OnComboObjectChange;
  TComboCloseUpEvent OnComboCloseUp;
  // Fired by the spin editor after each step, by its spin type.
  TSpinClickEvent OnSpinClick;
  TFloatSpinClickEvent OnFloatSpinClick;
  TDateTimeSpinClickEvent OnTimeSpinClick;
  TDateTimeSpinClickEvent OnDateSpinClick;
  TDropDownButtonClickEvent OnDropDownHeaderButtonClick;
  TDropDownButtonClickEvent OnDropDownFooterButtonClick;

 protected:
  // The inherited click, then the current cell entered afresh.
  void Click() override;
  // Empties the incremental search on navigation keys, reopens the editor
  // with Navigation.AlwaysEdit, and toggles disjunct cells with Space.
  void KeyUp(Word& Key, TShiftState Shift) override;
  // WM_COMMAND: the editors' change and combo notifications.
  void HandleCommandMessage(TWMCommand& Message);
  // "GridEditDone" arriving in WndProc.
  void EditDoneReceived(const TMessage& Message);

 private:
  void CommandEditChange(TWMCommand& Message);
  void CommandComboChange(TWMCommand& Message);
  void CommandComboCloseUp();
  void AddDisjunctCell(bool Toggle);
  // A refused value: the old cell current again with its editor open.
  // Answers whether the editor opened again (not in a closing form).
  bool ReopenAfterRefusal(Integer ACol, Integer ARow, const String& Restore, bool Unchanged);
  bool CanReopenEditor();
  void ShowInvalidEntryBalloon();
  // True when the cell edit starts on a visible, clickable current cell.
  bool CanReopenOnFocus();

 public:
  // ---- Editing: advance, Tab and form controls ----
  // Moves the current cell on from (ACol, ARow) after an edit.
  void AdvanceEdit(Integer ACol, Integer ARow, bool Always, bool AutoEdit, bool Forward, bool Repeated, bool Edit);
  void AdvanceOnTab(bool Backward);
  // Puts the input on the next form control of the cell's markup after
  // ControlID ('' for the first); without one the grid gets the focus.
  void FocusNextCellControl(Integer ACol, Integer ARow, const String& ControlID);
  // Opens the editor of a form control of a markup cell.
  void StartControlEdit(const String& HTML, const String& CtrlType, const String& CtrlID, const String& CtrlVal,
                        TRect CtrlRect, Integer ACol, Integer RealCol, Integer ARow);
  TEditLink* EditLink() const;
  void SetEditLink(TEditLink* Value);

  // ---- Editing: the moves of the advance and of Tab ----
  // AdvanceEdit skips cells CanClickCell refuses in a loop (never deeper on
  // the stack); a walk that finds none, or comes back to its start, leaves
  // the current cell where it was. AdvanceOnTab nests at most once per
  // normal row, so a grid without one editable cell ends its Tab walk.
  // With goEditing off, a typed character searches the rows incrementally
  // (Navigation.AutoGotoWhenSorted) through GridServices().Search; no match
  // clears the typed text and the row stays.
  void KeyPress(Char& Key) override;
  // ACol displayed (the first navigable column, the column after the normal
  // ones, the last normal row).
  Integer GetFirstCol();
  Integer VisibleFixedRightCols();
  virtual void GotoFirstRow();
  bool IsLastNormalRow();
  // One empty row at the end, before a floating footer's row or the fixed
  // footers (which keep their texts and records); nothing when
  // OnCanAddRow refuses.
  void AutoAppendRow();
  // In the short date format; a date not above 0 writes '' unless
  // ShowNullDates.
  void SetCellDate(Integer ACol, Integer ARow, TDateTime Date);
  bool ShowNullDates() const;
  void SetShowNullDates(bool Value);
  // Texts and records change places; no events, no repaint.
  void SwapCells(TPoint FromCell, TPoint ToCell);
  // The current cell with its anchor, scrolled into view.
  void GotoCell(Integer ACol, Integer ARow);
  void SelectRange(Integer FromCol, Integer ToCol, Integer FromRow, Integer ToRow);
  // The platform's plain editor, nil before it was first opened.
  TInplaceEdit* GetNormalEdit() const { return InplaceEditor(); }
  // Events of the moves (the changing ones are also the selection gate's).
  TAutoAdvanceEvent OnAutoAdvance;
  TAutoAddRowEvent OnAutoAddRow;
  TAutoInsertColEvent OnAutoInsertCol;
  TRowChangingEvent OnRowChanging;
  TColChangingEvent OnColChanging;
  TCellChangingEvent OnCellChanging;

 private:
  bool AdvanceStep(Integer& ACol, Integer& ARow, bool Forward, TAdvanceBounds& B);
  void AdvanceOpenEditor(TPoint Start, bool AutoEdit);
  void IncrementalSearch(Char Key);
  // Tab stops of a row (displayed columns), -1 when none.
  bool IsTabStop(Integer ACol, Integer ARow);
  Integer FirstTabStop(Integer ARow);
  Integer LastTabStop(Integer ARow);
  void SelectTabCell(Integer ACol, Integer ARow);
  void PostTabToParent();
  void TabMove(bool Backward, Integer C, Integer R);
  void TabForwardLeftRight(bool Backward, Integer C, Integer R);
  void TabBackwardLeftRight(bool Backward, Integer C, Integer R);

 public:
  // ---- Editing: custom link, form controls and companion controls ----
  // The exit handler of both form-control editors: writes the open
  // editor's value into the VALUE of its control's tag (nothing else of
  // the cell changes), hides it and fires OnControlEditDone. Nothing when
  // no form control is open (a second call does nothing). Opening another
  // form control closes the open one this way first.
  void ControlEditExit(TObject* Sender);
  // The form-control combo's selection handler (OnControlComboSelect).
  void ControlComboSelect(TObject* Sender);
  // The key rules of the form-control editors, one copy for the grid's
  // TControlEdit and the factory's combo control. WantsKey answers
  // CM_WANTSPECIALKEY: Tab wanted (1), Enter refused by the edit (0);
  // False leaves the key to the default handling. KeyPress takes Enter
  // (exit, grid focused) and Tab (exit, then the next cell with
  // Navigation.AdvanceAuto, else the cell's next form control); any other
  // key is left as it is for the control's own handling.
  bool ControlEditorWantsKey(Word Key, bool IsEdit, LRESULT& Result);
  void ControlEditorKeyPress(Char& Key);
  // The filter list's choice (GridServices().FilterDropDownSelect).
  virtual void FilterDropDownSelect(TObject* Sender, Integer ItemIndex);
  // Empty hooks for descendants.
  virtual void EditFormulaMode(bool Value) { (void)Value; }
  virtual void SelectionChangingByKey(TGridRect& Rect) { (void)Rect; }
  virtual void InplaceEditKeyDown(Word Key, TShiftState Shift) {
    (void)Key;
    (void)Shift;
  }
  virtual void InplaceEditWMKeyDown(TWMKey& Msg) { (void)Msg; }
  // The companions the constructor made (nil while designing).
  TControlEdit* ControlEdit() const;
  TGridTransEdit* TransEdit() const;
  TDropList* DropList() const;

  // ---- Editing: rich text in cells ----
  // The rich edit a rich-text cell is edited in (run time only; nil at
  // design time).
  TVynRichEdit* InplaceRichEdit() const;
  // The rich edit's content for a cell: the cell text CellToRich loaded
  // into a TVynRichEdit while it is unchanged since; else, in plain-text
  // mode, its plain text with every character kept, otherwise RTF as the
  // writer's ASCII (non-Latin text as \uN, pictures and objects kept).
  String RichToString(TCustomRichEdit* Richeditor);
  // RichToString stored in the cell through the base grid's SetCell.
  void RichToCell(Integer ACol, Integer ARow, TCustomRichEdit* Richeditor);

 public:
  // With the search footer shown: TopRow rises while the last row's bottom
  // lies below the search panel's top + 2.
  void ScrollLastRowAboveSearchPanel();
  // The search footer is shown, the view reaches the last row and that
  // row's bottom lies above the search panel's top + 2.
  bool LastRowAboveSearchPanel();

  // ---- Editing: the plain in-place editor ----
  // The grid's plain editor once the platform asked for it (nil before).
  TVynInplaceEdit* NormalEdit() const { return DynCast<TVynInplaceEdit>(InplaceEditor()); }
  // What edValidChars accepts when ValidChars is empty.
  const TValidCharSet& ValidCharSet() const;
  void SetValidCharSet(const TValidCharSet& Value);
  TClipboardEvent OnClipboardCopy;
  TClipboardEvent OnClipboardCut;
  TClipboardEvent OnClipboardPaste;
  TClipboardPasteCellEvent OnClipboardBeforePasteCell;
  TClipboardAfterPasteCellEvent OnClipboardAfterPasteCell;
  TEditCellChangeEvent OnEditChange;
  TDblClickCellEvent OnDblClickCell;
  TEndRowSizeEvent OnEndRowSize;

 public:
  // ---- Cell graphics ----
  // The record of the cell, or nil; column 0 in hotmail row-select mode
  // answers the grid's shared row check box (raising "Invalid row
  // accessed" for a row outside the grid).
  virtual TCellGraphic* GetCellGraphic(Integer ACol, Integer ARow);
  // ctEmpty for no record (or negative indices, or another object in the
  // slot); column 0 in hotmail mode answers ctRowCheckBox.
  virtual TCellType GetCellType(Integer ACol, Integer ARow);
  // Replaces the cell's graphic with a new ctNone record (raising the
  // platform grid's index error for a negative index).
  TCellGraphic* CreateCellGraphic(Integer ACol, Integer ARow);
  // Takes out the cell's own record (never the shared one), freed unless
  // it is a virtual or row check box.
  bool RemoveCellGraphic(Integer ACol, Integer ARow);
  bool RemoveCellGraphicOfType(Integer ACol, Integer ARow, TCellType CellType);
  virtual TPoint GetCellGraphicSize(Integer ACol, Integer ARow);
  virtual TPoint GetCellGraphicSizeEx(Integer ACol, Integer ARow, Integer CellWidth, Integer CellHeight, double Factor);
  TIntList* GetCellImages(Integer ACol, Integer ARow);
  // The identity of a bitmap or icon, an image index; -1 otherwise.
  std::int64_t GetCellImageKey(Integer ACol, Integer ARow);
  void RepaintCellPair(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2);

  void AddBitmap(Integer ACol, Integer ARow, TBitmap* ABmp, bool Transparent, TCellHAlign hal, TCellVAlign val);
  TBitmap* CreateBitmap(Integer ACol, Integer ARow, bool Transparent, TCellHAlign hal, TCellVAlign val);
  TBitmap* GetBitmap(Integer ACol, Integer ARow);
  void RemoveBitmap(Integer ACol, Integer ARow);
  void AddPicture(Integer ACol, Integer ARow, TPicture* APicture, bool Transparent, TStretchMode StretchMode,
                  Integer Padding, TCellHAlign hal, TCellVAlign val);
  TPicture* CreatePicture(Integer ACol, Integer ARow, bool Transparent, TStretchMode StretchMode, Integer Padding,
                          TCellHAlign hal, TCellVAlign val);
  TPicture* GetPicture(Integer ACol, Integer ARow);
  void RemovePicture(Integer ACol, Integer ARow);
  void AddFilePicture(Integer ACol, Integer ARow, TFilePicture* AFilePicture, bool Transparent,
                      TStretchMode StretchMode, Integer Padding, TCellHAlign hal, TCellVAlign val);
  TFilePicture* CreateFilePicture(Integer ACol, Integer ARow, bool Transparent, TStretchMode StretchMode,
                                  Integer Padding, TCellHAlign hal, TCellVAlign val);
  TFilePicture* GetFilePicture(Integer ACol, Integer ARow);
  void RemoveFilePicture(Integer ACol, Integer ARow);
  void AddIcon(Integer ACol, Integer ARow, TIcon* AIcon, TCellHAlign hal, TCellVAlign val);
  TIcon* CreateIcon(Integer ACol, Integer ARow, TCellHAlign hal, TCellVAlign val);
  void RemoveIcon(Integer ACol, Integer ARow);
  void AddInterfacedCell(Integer ACol, Integer ARow, TInterfacedPersistent* AObject);
  TInterfacedPersistent* GetInterfacedCell(Integer ACol, Integer ARow);
  void RemoveInterfacedCell(Integer ACol, Integer ARow);
  // The image-list family does nothing without GridImages.
  void AddImageIdx(Integer ACol, Integer ARow, Integer Aidx, TCellHAlign hal, TCellVAlign val);
  bool GetImageIdx(Integer ACol, Integer ARow, Integer& idx);
  void SetImageIdx(Integer ACol, Integer ARow, Integer Idx);
  void RemoveImageIdx(Integer ACol, Integer ARow);
  void AddDataImage(Integer ACol, Integer ARow, Integer Aidx, TCellHAlign hal, TCellVAlign val);
  bool HasDataImage(Integer ACol, Integer ARow);
  void RemoveDataImage(Integer ACol, Integer ARow);
  void AddMultiImage(Integer ACol, Integer ARow, Integer Dir, TCellHAlign hal, TCellVAlign val);
  void RemoveMultiImage(Integer ACol, Integer ARow);
  void AddProgress(Integer ACol, Integer ARow, TColor FGColor, TColor BKColor);
  void AddProgressEx(Integer ACol, Integer ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                     TColor BKTextColor);
  void AddProgressFormatted(Integer ACol, Integer ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                            TColor BKTextColor, const String& Fmt, Integer Min, Integer Max);
  void RemoveProgress(Integer ACol, Integer ARow);
  void AddVynProgress(Integer ACol, Integer ARow, Integer Min, Integer Max);
  void RemoveVynProgress(Integer ACol, Integer ARow);
  void AddProgressPie(Integer ACol, Integer ARow, TColor Color, Integer Value);
  void SetProgressPie(Integer ACol, Integer ARow, Integer Value);
  void RemoveProgressPie(Integer ACol, Integer ARow);
  void AddRangeIndicator(Integer ACol, Integer ARow, Integer Range, TColor NegColor, TColor PosColor, bool ShowValue);
  void RemoveRangeIndicator(Integer ACol, Integer ARow);
  void AddComment(Integer ACol, Integer ARow, const String& Comment);
  void AddColorComment(Integer ACol, Integer ARow, const String& Comment, TColor Color);
  bool IsComment(Integer ACol, Integer ARow, String& Comment);
  void RemoveComment(Integer ACol, Integer ARow);
  void RemoveAllComments();
  void AddShape(Integer ACol, Integer ARow, TCellShape Shape, TColor FillColor, TColor LineColor, TCellHAlign hal,
                TCellVAlign val);
  void SetShapeColor(Integer ACol, Integer ARow, TColor FillColor);
  TColor GetShapeColor(Integer ACol, Integer ARow);
  void RemoveShape(Integer ACol, Integer ARow);
  void AddRating(Integer ACol, Integer ARow, Integer Scale, TColor FillColor, TColor EmptyColor);
  bool HasRating(Integer ACol, Integer ARow);
  void RemoveRating(Integer ACol, Integer ARow);
  void AddScrollBar(Integer ACol, Integer ARow, bool AutoRange);
  bool HasScrollBar(Integer ACol, Integer ARow);
  bool HasAutoRangeScrollBar(Integer ACol, Integer ARow);
  void SetScrollPosition(Integer ACol, Integer ARow, Integer Pos);
  Integer GetScrollPosition(Integer ACol, Integer ARow);
  void SetScrollProp(Integer ACol, Integer ARow, TScrollProp Prop);
  TScrollProp GetScrollProp(Integer ACol, Integer ARow);
  void RemoveScrollBar(Integer ACol, Integer ARow);
  void AddMarker(Integer ACol, Integer ARow, Integer ErrPos, Integer ErrLen);
  void GetMarker(Integer ACol, Integer ARow, Integer& ErrPos, Integer& ErrLen);
  void RemoveMarker(Integer ACol, Integer ARow);
  void RemoveAllMarkers();
  void AddBalloon(Integer ACol, Integer ARow, const String& Title, const String& Text, TBalloonIcon Icon);
  bool IsBalloon(Integer ACol, Integer ARow, String& Title, String& Text, TBalloonIcon& Icon);
  bool HasBalloon(Integer ACol, Integer ARow);
  void RemoveBalloon(Integer ACol, Integer ARow);
  void AddRotated(Integer ACol, Integer ARow, SmallInt AAngle, const String& s);
  void SetRotated(Integer ACol, Integer ARow, SmallInt AAngle);
  bool IsRotated(Integer ACol, Integer ARow, Integer& aAngle);
  void RemoveRotated(Integer ACol, Integer ARow);

  // ---- In-cell controls ----
  void AddRadio(Integer ACol, Integer ARow, Integer DirRadio, Integer IdxRadio, TStrings* sl);
  TStrings* CreateRadio(Integer ACol, Integer ARow, Integer DirRadio, Integer IdxRadio);
  bool GetRadioIdx(Integer ACol, Integer ARow, Integer& IdxRadio);
  bool SetRadioIdx(Integer ACol, Integer ARow, Integer IdxRadio);
  TStrings* GetRadioStrings(Integer ACol, Integer ARow);
  bool IsRadio(Integer ACol, Integer ARow);
  void RemoveRadio(Integer ACol, Integer ARow);
  // The next option (after the index, or after the option the text names);
  // nothing for a group without options.
  void AdvanceRadioCell(Integer ACol, Integer ARow, bool CheckClick);
  void AddButton(Integer ACol, Integer ARow, Integer bw, Integer bh, const String& Caption, TCellHAlign hal,
                 TCellVAlign val);
  void AddBitButton(Integer ACol, Integer ARow, Integer bw, Integer bh, const String& Caption, TBitmap* Glyph,
                    TCellHAlign hal, TCellVAlign val);
  TBitmap* CreateBitButton(Integer ACol, Integer ARow, Integer bw, Integer bh, const String& Caption, TCellHAlign hal,
                           TCellVAlign val);
  // The next three take a displayed column.
  void SetButtonText(Integer ACol, Integer ARow, const String& Caption);
  String GetButtonText(Integer ACol, Integer ARow);
  void PushButton(Integer ACol, Integer ARow, bool Push);
  bool HasButton(Integer ACol, Integer ARow);
  void RemoveButton(Integer ACol, Integer ARow);
  // Client coordinates of a cell button (ACol displayed); empty without a
  // record.
  TRect GetCellControlRect(Integer ACol, Integer ARow);
  // "Invalid cell" (Exception) for a cell at or beyond the counts with the
  // hidden ones.
  void AddCheckBox(Integer ACol, Integer ARow, bool State, bool Data);
  void RemoveCheckBox(Integer ACol, Integer ARow);
  void AddCheckBoxColumn(Integer ACol, bool DefaultState = false, bool DataCheckBox = false);
  void RemoveCheckBoxColumn(Integer ACol);
  bool HasCheckBox(Integer ACol, Integer ARow);
  bool HasDataCheckBox(Integer ACol, Integer ARow);
  bool IsInCheckBox(Integer ACol, Integer ARow, Integer XPos, Integer YPos);
  // The next three take a real row.
  bool IsChecked(Integer ACol, Integer ARow);
  bool GetCheckBoxState(Integer ACol, Integer ARow, bool& State);
  bool SetCheckBoxState(Integer ACol, Integer ARow, bool State);
  bool SetCheckBoxValue(Integer ACol, Integer ARow, bool Value);
  bool ToggleCheckBox(Integer ACol, Integer ARow) { return ToggleCheckBoxCell(ACol, ARow, false); }
  virtual bool ToggleCheckBoxCell(Integer ACol, Integer ARow, bool CheckClick);
  void CheckAll(Integer ACol);
  void UnCheckAll(Integer ACol);
  void AddRadioButton(Integer ACol, Integer ARow, bool State = false);
  void RemoveRadioButton(Integer ACol, Integer ARow);
  void AddRadioButtonColumn(Integer ACol);
  void RemoveRadioButtonColumn(Integer ACol);
  bool HasRadioButton(Integer ACol, Integer ARow);
  bool IsRadioButtonChecked(Integer ACol, Integer ARow);
  bool SetRadioButtonState(Integer ACol, Integer ARow, bool State);
  void SetRadioButtonColumnIndex(Integer ACol, Integer Index);
  Integer GetRadioButtonColumnIndex(Integer ACol);
  virtual bool SelectRadioButtonCell(Integer ACol, Integer ARow, bool CheckClick);
  // The base cell holds a check box, radio group, button or radio button.
  bool HasCellControl(Integer ACol, Integer ARow);
  bool IsDataControlCell(Integer ACol, Integer ARow);
  virtual void CheckBoxChange(Integer ACol, Integer ARow, bool State);
  // The event's Allow, true without a handler.
  virtual bool RatingChange(Integer ACol, Integer ARow, double& NewRate);
  // The colour and image pickers' select handlers: OnColorSelect with the
  // current cell and the colour picker's colour and its text, OnImageSelect
  // with the image picker's item index (the picker's own list position,
  // not the image it shows). Nothing without the picker's seam.
  virtual void ColorSelect(TObject* Sender);
  virtual void ImageSelect(TObject* Sender);
  TColorSelectEvent OnColorSelect;
  TImageSelectEvent OnImageSelect;

  // ---- Tree nodes (AddNode, SetSummaryRow, RemoveNode, ExpandNode,
  // ContractNode, InsertNormalRow, InsertChildRow and RemoveChildRow take
  // real rows, the others displayed ones) ----
  void AddNode(Integer ARow, Integer Span);
  void SetSummaryRow(Integer ARow);
  void RemoveNode(Integer ARow);
  void RemoveAllNodes();
  bool IsNode(Integer ARow);
  bool IsSummary(Integer ARow);
  bool GetNodeState(Integer ARow);
  void SetNodeState(Integer ARow, bool Value);
  Integer GetNodeLevel(Integer ARow);
  Integer GetNodeSpan(Integer ARow);
  void SetNodeSpan(Integer ARow, Integer Span);
  void UpdateNodeSpan(Integer ARow, Integer Delta);
  Integer GetSubNodeCount(Integer ARow);
  void UpdateSubNodeCount(Integer ARow, Integer Delta);
  // With CellNode.ExpandOne every other node is contracted first, except
  // the nodes that enclose this one, which are expanded so that its rows
  // come into view.
  void ExpandNode(Integer ARow);
  void ContractNode(Integer ARow);
  void ExpandAll();
  void ContractAll();
  Integer GetParentRow(Integer ARow);
  void InsertNormalRow(Integer ARow);
  void RemoveNormalRow(Integer ARow);
  void InsertChildRow(Integer ARow, Integer InsertAt);
  void RemoveChildRow(Integer ARow);
  Integer GetNodeSpanType(Integer ARow);
  bool IsInNodeButton(Integer ARow, Integer X);
  Integer NumNodes() const;

  // ---- Grouping ----
  Integer GroupColumn() const;
  void SetGroupColumn(Integer Value);
  virtual void Group(Integer Colindex);
  virtual void UnGroup();
  virtual void SubGroup(Integer Colindex);
  virtual void SubUnGroup(Integer Colindex);
  void GroupSum(Integer Colindex) { GroupCalc(Colindex, 1); }
  void GroupAvg(Integer Colindex) { GroupCalc(Colindex, 2); }
  void GroupMin(Integer Colindex) { GroupCalc(Colindex, 3); }
  void GroupMax(Integer Colindex) { GroupCalc(Colindex, 4); }
  void GroupCount(Integer Colindex) { GroupCalc(Colindex, 5); }
  void GroupCustomCalc(Integer Colindex) { GroupCalc(Colindex, 6); }
  // Methods 1 to 6: sum, average, minimum, maximum, count, custom.
  void GroupCalc(Integer Colindex, Integer Method);
  // ---- Sorting (VynGridSort.cpp) ----
  // The sorts move only the rows between the fixed rows and the fixed
  // footers, as whole rows (texts, records, heights) through the store's row
  // order, under the update lock. Ties go on to the next column (hidden
  // columns included) or the next index with SortSettings.Full. The pivot
  // copy and the swap buffer are three spare store rows just past RowCount,
  // emptied (references dropped, nothing freed) on every exit; the counts
  // never change while a sort runs, so an exception from a handler leaves
  // the grid whole. Each partition recurses into its smaller side.
  // FSortRowXRef records every swap, so QUnSort brings back the order the
  // rows had when it was last built (by any sort when its length is not
  // RowCount); with a stale record QUnSort only rebuilds it.
  // By SortSettings.Column (nothing when it is -1) and Direction.
  virtual void QSort();
  // By SortIndexes; EVynGridError "No indexes specified for indexed sort"
  // for an empty list, before any row moves.
  virtual void QSortIndexed();
  // The children of every expanded node of the deepest level (two or more
  // children), by column or by indexes; node rows stay put.
  virtual void QSortGroup();
  virtual void QSortGroupIndexed();
  virtual void QUnSort();
  void Sort(Integer Column, TSortDirection Direction);
  // Nothing unless RowCount > 1.
  void SortByColumn(Integer Col);
  // A range of rows by a column or the index list, current settings.
  void QuickSort(Integer Col, Integer Left, Integer Right);
  void QuickSortIndexed(Integer Left, Integer Right);
  // One step: swaps the two rows when the first sorts after the second.
  bool SortLine(Integer Col, Integer ARow1, Integer ARow2);
  void InitSortXRef();
  virtual void SortSwapRows(Integer ARow1, Integer ARow2);
  // -1, 0 or 1 (1: row 1 sorts after row 2 ascending); Compares counts it.
  Integer CompareCells(Integer ACol, Integer ARow1, Integer ARow2, bool Descending);
  Integer CompareLine(Integer ACol, Integer ARow1, Integer ARow2);
  Integer CompareLineIndexed(Integer Depth, Integer ARow1, Integer ARow2);

 protected:
  // A sort runs and compares the keys it parsed once from the stored texts
  // (no handler, display rule or overridden display virtual in the way).
  bool SortKeepsKeys() const;

 public:
  TCustomCompareEvent OnCustomCompare;
  TRawCompareEvent OnRawCompare;

  // ---- Column calculations (displayed rows; a range past the rows is
  // taken as real rows) ----
  double ColumnSum(Integer ACol, Integer FromRow, Integer ToRow);
  double ColumnAvg(Integer ACol, Integer FromRow, Integer ToRow);
  double ColumnMin(Integer ACol, Integer FromRow, Integer ToRow);
  double ColumnMax(Integer ACol, Integer FromRow, Integer ToRow);
  double ColumnCustomCalc(Integer ACol, Integer FromRow, Integer ToRow);

  // ---- Row calculations, selection text, numbering (VynGridCalc.cpp) ----
  // Over the base cells of columns FromCol..ToCol of a row; cells that do
  // not convert are skipped, but RowMin and RowMax seed from the first cell
  // unprotected (EVynGridError "Cell does not contain a float value").
  // RowAvg divides by every column of the range (0 for an empty range).
  double RowSum(Integer ARow, Integer FromCol, Integer ToCol);
  double RowAvg(Integer ARow, Integer FromCol, Integer ToCol);
  double RowMin(Integer ARow, Integer FromCol, Integer ToCol);
  double RowMax(Integer ARow, Integer FromCol, Integer ToCol);
  void SelectCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow);
  // The selected cells, tab between cells and CR LF between rows (none
  // after the last); all columns with goRowSelect and OleEntireRows, the
  // selected rows with DisjunctRowSelect; rich text as its plain text;
  // multi-line cells quoted with ExcelClipboardFormat.
  String SelectedText();
  // Running numbers down a column (across a row) of the normal cells from
  // AutoNumberStart on, counting up from the end with sdDescending.
  void AutoNumberCol(Integer ACol);
  void AutoNumberRow(Integer ARow);
  VYN_GRID_VALUE(Integer, AutoNumberStart)
  VYN_GRID_VALUE(Integer, AutoNumberOffset)
  VYN_GRID_VALUE(TSortDirection, AutoNumberDirection)
  VYN_GRID_VALUE(bool, ExcelClipboardFormat)

 public:
  // ---- Auto-sizing (VynGridAutoSize.cpp) ----
  // Widths and heights measured with the cells' own fonts (GetCellTextSize)
  // and graphics, kept within MinColWidth..MaxColWidth and MinRowHeight..
  // MaxRowHeight (a limit of 0 is no limit). Cells inside a merged area are
  // left out along its merged direction.
  // Every cell: rows only grow; columns grow only with SizeGrowOnly.
  void AutoSizeCells(bool DoFixedCells, Integer PaddingX, Integer PaddingY);
  void AutoSizeColumns(bool DoFixedCols, Integer Padding);
  void AutoSizeCol(Integer ACol, Integer Padding = 0);
  void DoAutoSizeCol(Integer ACol, bool GrowOnly);
  void AutoSizeRows(bool DoFixedRows, Integer Padding);
  void AutoSizeRow(Integer ARow, Integer Padding = 0);
  // May reopen an open editor that no longer fits (SizeWhileTyping.Height).
  void DoAutoSizeRow(Integer ARow, bool GrowOnly);
  void SetRowHeightForLines(Integer ARow, Integer Lines, Integer Extra);
  // The most text lines among the row's shown cells (at least 1; 1 without
  // MultilineCells).
  Integer MaxRowLineCount(Integer ARow);
  // Scales the columns to fill the grid's width; the rounding's remainder
  // goes to the widest.
  void AutoFitColumns(bool DoFixedCells);
  // Fires OnUpdateColumnSize, which may change the width.
  virtual void UpdateAutoSizeColumn(Integer ACol, Integer& AWidth);
  Integer MinColWidth() const;
  void SetMinColWidth(Integer V);
  Integer MaxColWidth() const;
  void SetMaxColWidth(Integer V);
  Integer MinRowHeight() const;
  void SetMinRowHeight(Integer V);
  Integer MaxRowHeight() const;
  void SetMaxRowHeight(Integer V);
  VYN_GRID_VALUE(bool, SizeGrowOnly)

 public:
  TUpdateColumnSizeEvent OnUpdateColumnSize;

  // ---- Selection flags and repaints ----
  bool IsSelected(Integer ACol, Integer ARow);
  // "Invalid row accessed" (EVynGridError) outside 0..RowCount + hidden
  // rows - 1.
  bool GetRowSelect(Integer ARow);
  void SetRowSelect(Integer ARow, bool State);
  // "Invalid column accessed" (EVynGridError) outside 0..ColCount - 1.
  bool GetColSelect(Integer ACol);
  void SetColSelect(Integer ACol, bool State);
  void ClearRowSelect();
  void ClearColSelect();
  void SelectRows(Integer RowIndex, Integer RCount);
  void UnSelectRows(Integer RowIndex, Integer RCount);
  void SelectCols(Integer ColIndex, Integer CCount);
  void UnSelectCols(Integer ColIndex, Integer CCount);
  void SelectionToRowSelect(bool All);
  void SelectionToColSelect(bool All);
  Integer GetRowSelectCount();
  Integer RowSelectCount() { return GetRowSelectCount(); }
  Integer GetColSelectCount();
  Integer ColSelectCount() { return GetColSelectCount(); }
  Integer ModifiedRowCount() const;
  bool GetRowModified(Integer ARow) const;
  void SetRowModified(Integer ARow, bool Value);
  TIntList* SelectedRows() const;
  // The controls embedded in cells (real column, real row); whoever adds
  // one counts it in FNumCellControls.
  TControlList* ControlList() const;
  // The disjunct cell selection: the one key of a cell and the one test.
  static std::int64_t DisjunctCellKey(Integer ACol, Integer ARow) { return TCellKeyList::Key(ACol, ARow); }
  bool IsDisjunctCellSelected(Integer ACol, Integer ARow) const;
  TCellKeyList* SelectedCells() const;
  void RepaintRect(TRect R);
  void RepaintRow(Integer ARow);
  void RepaintCol(Integer ACol);
  void FocusCell(Integer ACol, Integer ARow);

  // ---- Visual properties and measuring ----
  void GetFontProperties(Integer ACol, Integer RCol, Integer ARow, TGridDrawState& AState, TFont* AFont,
                         TBrush* ABrush);
  // The horizontal alignment in the low byte, the vertical in the high
  // byte (ACol real).
  Word GetCellAlignment(Integer ACol, Integer ARow);
  TSize GetCellTextSize(Integer ACol, Integer ARow, bool VS, bool SB);
  // FontGrow enlarges the cell's font by that many points (row sizing
  // measures at the zoom).
  TSize CalcCellTextSize(Integer ACol, Integer DisplCol, Integer ARow, bool VS, bool SB, Integer FontGrow = 0);
  TPictureContainer* PictureContainer() const;
  void SetPictureContainer(TPictureContainer* Value);
  THTMLPictureCache* ImageCache() const;

  // ---- Headers ----
  TStrings* ColumnHeaders() const;
  void SetColumnHeaders(TStrings* Value);
  TStrings* RowHeaders() const;
  void SetRowHeaders(TStrings* Value);
  void ClearColumnHeaders();
  void ShowColumnHeaders();
  void ClearRowHeaders();
  void ShowRowHeaders();

  // ---- Footer and notifications ----
  void InvalidateFooterPanel();
  // The last row reserved for the floating footer (painted blank).
  bool HideLastRow() const { return FHideLastRow; }
  void SetHideLastRow(bool Value) { FHideLastRow = Value; }
  bool IsOnFixedSizingBorder(Integer X, Integer Y);
  void ScreenToCell(TPoint pt, Integer& ACol, Integer& ARow);
  void RegisterNotifier(TGridChangeNotifier* ANotifier);
  void UnRegisterNotifier(TGridChangeNotifier* ANotifier);
  Integer NotifierCount() const;

  // ---- Update lock ----
  void BeginUpdate();
  void EndUpdate();
  void StartUpdate();
  void ResetUpdate();
  bool LockUpdate() const;
  void SetLockUpdate(bool Value);
  Integer UpdateCount() const;
  void ResetFixedCellHighlight();

  // ---- Files (bodies in gridlib/services; link ferrowick_gridlib_services) ----
  // Worksheets go through the "excel.application" automation server, the
  // whole range in one Value read or write. Columns are lettered A..XFD.
  void LoadFromXLS(const String& Filename);
  void LoadFromXLSSheet(const String& Filename, const String& SheetName);
  // The worksheets' names in workbook order (no chart sheets); the caller
  // frees the list. The file is left as it was.
  TStringList* GetXLSSheets(const String& FileName);
  void SaveToXLS(const String& Filename, bool CreateNewSheet);
  void SaveToXLSSheet(const String& Filename, const String& SheetName);
  // Desktop database files (.mdb, .accdb) through "ADODB.Connection" and
  // "ADODB.RecordSet": the query's field names go into the last fixed row,
  // its values through LoadCell from the first row after the fixed ones,
  // the grid growing to hold them (it is not cleared first). The table name
  // is quoted as the query language quotes names. The record set and the
  // connection are closed however the load ends.
  void LoadFromMDBTable(const String& Filename, const String& Table);
  void LoadFromMDBSQL(const String& Filename, const String& SQL);
  // Documents go through the "word.application" automation server: the
  // grid's Text typed as a paragraph at the document's selection, and a
  // table of every cell (fixed ones too) with the cells' texts and their
  // right or centre alignments. SaveToDOC puts the table at the start of a
  // new document (before that paragraph) or, with CreateNewDocument false,
  // of the running word processor's active one; AppendToDoc opens the file
  // and puts it at the bookmark, or at the end when the file has none.
  void SaveToDOC(const String& Filename, bool CreateNewDocument);
  void AppendToDoc(const String& Filename, const String& Bookmark);
  // Delimited text. A line of the file is always one row: line breaks in a
  // cell travel as character 11 (or "~" with JavaCSV) and read back as
  // CR LF. Saves replace the file whole (a temporary file renamed over it),
  // so a failed save leaves the old file; an append to a missing file
  // creates it. MaxRows <= 0 reads every line.
  void SaveToCSV(const String& FileName, bool Unicode = false);
  void AppendToCSV(const String& FileName, bool Unicode = false);
  void LoadFromCSV(const String& FileName, Integer MaxRows = 0);
  void InsertFromCSV(const String& FileName, Integer MaxRows = 0);
  // Fixed width. SaveToFixed takes the widths (missing ones are appended to
  // the caller's list: the column's longest line + 1); LoadFromFixed takes
  // at least two start positions (1-based) and sorts the caller's list. A
  // MaxRows of -1 reads every line, any other value at least one.
  void SaveToFixed(const String& FileName, TIntList* positions);
  void LoadFromFixed(const String& FileName, TIntList* positions, bool DoTrim = true, Integer MaxRows = -1);

  // ---- Services: cell streams and cell text files (gridlib/services) ----
  // The rectangle's cells (Left, Top, Right, Bottom inclusive) as a binary
  // cell stream at the stream's position; read back with its first cell at
  // Point, or at its own indices for a stream of the whole grid.
  //
  // A stream is checked before the grid changes (EReadError "Invalid cell
  // stream header" for counts that are not positive or that the rest of
  // the stream cannot fill; a short size list of a whole-grid stream
  // raises the list index error); cells landing outside the grid are
  // dropped; a damaged record raises EReadError, keeping the cells before
  // it. A stream of the whole grid (the save range) clears the grid and
  // takes its counts, widths and heights. Indices beyond 65,535 survive.
  void SaveRectToBinStream(const TRect& Rect, TStream* Stream);
  void LoadAtPointFromBinStream(const TPoint& Point, TStream* Stream);
  // The save range (all cells with SaveFixedCells, else less the fixed
  // columns and rows); the load at (0, 0), then the node count.
  void SaveToBinStream(TStream* Stream);
  void SaveToBinFile(const String& FileName);
  void LoadFromBinStream(TStream* Stream);
  void LoadFromBinFile(const String& FileName);
  friend class TGridCellStream;
  // The cell text file: a "cols,rows" line, a "cw col,width" line per
  // column and a "col,row,text" line per non-empty cell, line breaks as
  // characters 9 (CR) and 8 (LF). Saved whole (a failed save leaves the old
  // file), in ANSI unless that would lose characters (then UTF-8 with a
  // mark), or UTF-16 with a mark for Unicode. LoadFromFile raises
  // EVynGridError "File contains no data or corrupt file <name>" for a
  // missing, malformed, zero or too large count (nothing changes then),
  // skips lines whose numbers do not read, and lets pending messages run
  // after every cell line; when the grid is freed meanwhile it stops there.
  void SaveToFile(const String& FileName, bool Unicode = false);
  void LoadFromFile(const String& FileName);
  // The stream form: UTF-16 LE without a mark, coordinates relative to the
  // save range, every column's width; the load stops before an empty line
  // and leaves the stream there, so several grids can share a stream. A
  // malformed number raises the platform's EConvertError.
  void SaveToStream(TStream* Stream);
  void LoadFromStream(TStream* Stream);
  // The largest counts a cell text file or stream may set.
  static constexpr Integer MaxCellTextCols = 16384;
  static constexpr Integer MaxCellTextRows = 1048576;
  // 0 for an empty cell, else the number of NormalizeNumberText's form;
  // EVynGridError "Error at position: <p> in Cell [<c>, <r>]." otherwise.
  double CellToReal(Integer ACol, Integer ARow);
  // Another TVynStringGrid's cells (the save range) through the cell text
  // stream; Assign's last step. Nothing for another source.
  virtual void AssignCells(TPersistent* Source);
  // ---- Services: clipboard (gridlib/services) ----
  // Copies put the cells on the clipboard as Unicode text: TAB after each
  // cell, a row of a several-row copy ending CR LF instead (a one-row copy
  // keeps its last TAB). Navigation.AllowRTFClipboard adds the top-left
  // cell's rich text as "Rich Text Format" (8-bit, NUL-ended) and
  // AllowFmtClipboard the cells with their properties and graphics as a
  // binary cell stream under "TVynStringGrid Cells". A copy sets the last
  // operation to coCopy, a cut to coCut; cuts empty the cells (editable ones
  // unless AllowClipboardAlways) and end with CellsChanged over the cut
  // cells. Pastes take the private block (UseFormattedClipboard), else the
  // rich text (AllowRTFClipboard, read within its block up to a NUL), else
  // the text; they write each value through PasteInCell and end with
  // BulkChangeDone. Values falling past a grid that may not grow, and cells
  // of a private block outside the grid, are dropped but still counted. The
  // platform clipboard's open error propagates; nothing else raises.
  void CopyToClipBoard();
  void CopySelectionToClipboard();
  void CutToClipboard();
  void CutSelectionToClipboard();
  void PasteFromClipboard();
  // With Navigation.AllowSmartClipboard, a paste that does not fill the
  // selection exactly repeats a single value over it, or continues a date,
  // decimal (FloatFormat) or integer series, or repeats the pasted values;
  // a date or number that does not convert ends the series there.
  void PasteSelectionFromClipboard();
  // Text pasted with its first cell at (ACol, ARow): lines end at CR, cells
  // at TAB; answers the cells pasted and gives the counts in Cols and Rows.
  Integer PasteText(Integer ACol, Integer ARow, const String& Text, Integer& Cols, Integer& Rows);
  // X the widest line's cells, Y the line ends less the empty lines.
  TPoint GetTextDimensions(const String& Text);
  // For a pasted cell in the encoded wide form ("|\"), instead of the plain
  // events; Value is the decoded text.
  TClipboardPasteCellEvent OnClipboardBeforePasteWideCell;
  TClipboardAfterPasteCellEvent OnClipboardAfterPasteWideCell;

 protected:
  // The virtuals' bodies stay here: the grid's table of virtuals must not
  // need the services library.
  // One pasted value at display column ACol: a check box takes
  // Value == CheckTrue, other cells the text; registered with the undo.
  virtual void PasteInCell(Integer ACol, Integer ARow, const String& Value) {
    const Integer rc = DisplayToRealCol(ACol);
    if (UndoRedo()) UndoRedo()->RegisterChange(ACol, ARow, GetCell(rc, ARow), Value);
    if (HasCheckBox(rc, ARow)) SetCheckBoxValue(rc, ARow, Value == CheckTrue());
    else SetCell(rc, ARow, Value);
    if (rc != ACol) RepaintCell(ACol, ARow);
  }
  // Marks the rows of R modified when ShowModified.Enabled; TopLeft and Op
  // are for descendants.
  virtual void MarkRowsModified(const TPoint& TopLeft, const TRect& R, TClipOperation Op) {
    (void)TopLeft;
    (void)Op;
    if (!ShowModified()->Enabled()) return;
    for (Integer r = R.Top; r <= R.Bottom; ++r) SetRowModified(r, true);
  }
  virtual void BeforePaste() {}
  virtual void AfterPaste() {}
  virtual bool UseFormattedClipboard() { return Navigation()->AllowFmtClipboard(); }
  void CopyFunc(const TRect& R, bool Disjunct);
  void CopyRTFToClipboard(Integer ACol, Integer ARow);
  void CopyBinToClipboard(const TRect& R);
  Integer PasteFunc(Integer ACol, Integer ARow, Integer& Cols, Integer& Rows);
  void ExtendSelectionToMerged();

 private:
  String ClipboardCellText(Integer RealCol, Integer ARow);
  TRect ClipboardSaveRect() const;
  void ReportClipboardChange(TRect R);
  void CutSelectedRect();
  Integer PasteCellBlock(Integer ACol, Integer ARow, Integer& Cols, Integer& Rows);
  String ClipboardRichText();
  bool PasteTarget(Integer x, Integer r);
  void PasteTextCell(Integer x, Integer r, String Cell, bool LastOfLine);
  void PasteSmartCell(const TGridRect& S, Integer x, Integer r, String V, bool AfterAlways);
  void PasteSingleValue(const TGridRect& S);
  bool PasteSeries(const TGridRect& S);
  void RepeatPastedValues(const TGridRect& S, Integer N);

 public:
  // ---- Services: markup, XML and aligned text export (gridlib/services) ----
  // Aligned text: the save range's columns padded with spaces to their
  // longest line (MaxColumnTextLength), aligned by GetCellAlignment, one
  // space between columns; ANSI, or UTF-16 with a mark for Unicode. The
  // lines collected so far are saved also when an error stops the export.
  void SaveToASCII(const String& FileName, bool Unicode = false);
  void AppendToASCII(const String& FileName, bool Unicode = false);

 private:
  // Both aligned-text operations; Append first takes an existing file's
  // lines (its encoding kept unless Unicode).
  void WriteASCII(const String& FileName, bool Append, bool Unicode);

 public:
  // HTML: the grid as a table with a style block; dir is the folder prefix
  // of the exported pictures (dir + "images/img<n>.jpg").
  String SaveToHTMLString(const String& dir);
  void SaveToHTML(const String& FileName, bool Show = false);
  void AppendToHTML(const String& FileName);
  // XML: one record element per row of the save range, one field element
  // per cell; LoadFromXML reads such documents (and others) back through
  // the "Microsoft.XMLDOM" server.
  void SaveToXML(const String& FileName, const String& ListDescr, const String& RecordDescr, TStrings* FieldDescr,
                 bool ExportEmptyCells);
  void LoadFromXML(const String& FileName, bool LevelToRow = false);
  // The whole grid as HTML under "HTML Format" and as Unicode text; no
  // picture files are written for it.
  void CopyToClipBoardAsHTML();

 private:
  // SaveToHTMLString's body; without Pictures, picture cells keep their
  // text and no file is written (the clipboard copy).
  String HTMLText(const String& dir, bool Pictures);
  friend class THTMLTableWriter;

 private:
  // The HTML file: HeaderFile's lines, the HTML text with the file's folder
  // as picture prefix, FooterFile's lines; appended to the file's old text
  // with Append. Written whole and atomically: ASCII text as it is, any
  // other as UTF-8 with a mark. Opened with AutoPreview.
  void WriteHTML(const String& FileName, bool Append);

 public:
  // ---- Services: settings persistence (gridlib/services) ----
  // The column layout as "count#widths#order#visibility", each a comma
  // list of decimal integers: widths by displayed index (hidden columns
  // carry the default width), the recorded order (0..n-1 when none, -1
  // entries filling a shorter one) and "1"/"0" per real column. Reading checks every field before anything
  // changes: no "#" clears the recorded order only; a short field raises
  // the list's index error, a non-number the conversion error, a count
  // beyond MaxColumnStateCount EVynGridError; an order that is not a
  // permutation of 0..n-1 (-1 entries skipped) moves nothing and is not
  // recorded.
  String ColumnStatesToString();
  void StringToColumnStates(const String& Value);
  static constexpr Integer MaxColumnStateCount = 1 << 20;
  // Widths ("Col"i) and the recorded order ("Pos"i) under ColumnSize.Key
  // and Section, in the registry stand-in (clRegistry) or the INI file
  // Key; nothing without Key or Section or while designing. Every call
  // writes its store back, a load too (an INI file then exists). A stored
  // order that is not a permutation leaves the columns and the recorded
  // order as they were.
  void SaveColSizes();
  void LoadColSizes();
  void SaveColPositions();
  void LoadColPositions();
  // The looks as "key=value" lines (colours as colour names or "$"
  // hexadecimal, empty for none; "true"/"false"; fonts as four lines).
  // Saving replaces the file whole, else EVynGridError "Cannot Create "
  // + FileName; loading raises "Cannot open file " + FileName for a file
  // it cannot read, and a bad value raises its conversion error after the
  // keys before it were applied.
  void SaveVisualProps(const String& FileName);
  void LoadVisualProps(const String& FileName);
  // The print settings in the INI file Key, section Section; other
  // sections and keys stay. A missing key reads its default; numbers out of
  // range leave their setting (positions become ppNone); fonts take the
  // stored style. The file is written back by both, so it exists after.
  void SavePrintSettings(const String& Key, const String& Section);
  void LoadPrintSettings(const String& Key, const String& Section);
  // ---- Services: filtering and searching (gridlib/services) ----
  // Filtering hides the normal rows that fail the Filter conditions as one
  // new level of hidden rows (rows taken as displayed ones); levels stack
  // and come back newest first, each restoring the FixedRows the grid had
  // before its first level (a level hiding every normal row lowers them).
  // A condition the matcher cannot evaluate counts as not matching;
  // OnCustomFilter has the last word on every row, and its exceptions, like
  // OnFilterSelect's, reach the caller.
  virtual bool MatchFilter(Integer ARow);  // through GridServices().MatchFilter
  void ApplyFilter();
  // Hides that one row (no level) when it fails.
  void FilterRow(Integer ARow);
  // True while more than one level remains afterwards.
  bool RemoveLastFilter();
  void RemoveAllFilters();
  // One level more for each character typed at the end, one back for each
  // removed there, a fresh filter for any other change; AColumn -1 looks
  // anywhere in the row. Case is ignored.
  void NarrowDown(const String& ACondition, Integer AColumn);
  // True applies the filter, false puts the newest level back and lowers
  // the level count; the floating footer is recalculated either way
  // (through GridServices().SetFilterActive).
  void SetFilterActive(bool Value);
  // Accepted only for a fixed row.
  void SetFilterDropDownRow(Integer Value);
  // The first normal row whose plain text in the sort column starts with
  // S (upper case, compared in any case), or -1.
  Integer Search(const String& S);
  // Finds answer the matching cell or (-1, -1); columns are displayed
  // indices unless fnIncludeHiddenColumns, rows unless fnIncludeHiddenRows.
  // A find never wraps and never answers the cell it started from; after
  // the last match it answers (-1, -1). With fnAutoGoto the current cell
  // moves to the match only when the match's row and column are shown.
  TPoint Find(TPoint StartCell, const String& S, TFindParams Params);
  TPoint FindWide(TPoint StartCell, const WideString& S, TFindParams Params);
  TPoint FindFirst(const String& S, TFindParams Params);
  TPoint FindNext();
  // Every occurrence of OldText in each matching cell, ignoring case
  // unless fnMatchCase; answers the cells changed.
  Integer Replace(const String& OldText, const String& NewText, TFindParams Params);
  bool FindBusy() const;
  Integer FindCol() const;
  void SetFindCol(Integer Value);
  Integer FindRow() const;
  void SetFindRow(Integer Value);
  String IncrSearchText() const;
  TCustomFilterEvent OnCustomFilter;
  TFilterProgressEvent OnFilterProgress;
  TFilterSelectEvent OnFilterSelect;
  TSearchEditChangeEvent OnSearchEditChange;
  TNotifyEvent OnSearchFooterClose;

 protected:
  void FindEx(TPoint StartCell, const String& S, const WideString& W, bool IsWide, TFindParams Params, TPoint& Result);
  // ACol displayed unless fnIncludeHiddenColumns, ARow real with
  // fnIncludeHiddenRows.
  bool MatchFindCell(Integer ACol, Integer ARow, bool IsWide);
  // The displayed node row whose rows hold real row ARow.
  Integer FindNodeRowOf(Integer ARow);
  // The search footer panel's handlers (connected in the constructor;
  // through GridServices()).
  void SearchPanelEditChange(TObject* Sender);
  void SearchPanelBackwardClick(TObject* Sender);
  void SearchPanelForwardClick(TObject* Sender);
  void SearchPanelCloseClick(TObject* Sender);
  void SearchPanelHighlightClick(TObject* Sender);

 public:
  // ---- Services: drag and drop (gridlib/services) ----
  // Drops on the grid (the target's hooks). ARow and ACol are the cell
  // under the mouse (-1 outside the cells); an Allow left false refuses.
  // OnOleDrop: text, rich text and file drops (a file: -1, -1).
  TEvent<void(TObject* Sender, Integer ARow, Integer ACol, const String& data, bool& Allow)> OnOleDrop;
  // The end of a text drop, with the rectangle it selected (the selection
  // as it stands when the drop was refused).
  TEvent<void(TObject* Sender, TGridRect ARect)> OnOleDropped;
  TEvent<void(TObject* Sender, Integer ARow, Integer ACol, const String& URL, bool& Allow)> OnOleDropURL;
  TEvent<void(TObject* Sender, Integer ARow, Integer ACol, const String& FileName, bool& Allow)> OnOleDropFile;
  // A column dropped on a header cell; the grid itself moves nothing.
  TEvent<void(TObject* Sender, Integer ARow, Integer ACol, Integer DropCol)> OnOleDropCol;
  // Every mouse move over the grid during a drag.
  TEvent<void(TObject* Sender, Integer ARow, Integer ACol, bool& Allow)> OnOleDragOver;

 public:
  // Bodies in the core: a recorded registration revoked (the kept target
  // let go too with Release), and the accept flags of DragDropSettings
  // copied into the kept target.
  void RevokeOleDropTarget(bool Release);
  void CopyOleAcceptFlags();

 public:
  // ---- Printing (gridlib/services) ----
  // One page engine lays a rectangle of displayed cells out in tenths of a
  // millimetre (MM_LOMETRIC, y up), splits it into strips of columns that
  // fit the page width and pages of rows that fit its height, repeats fixed
  // rows and columns when asked, and writes headers and footers. Print*
  // counts the pages, then prints them on Printer(); PrintPreview* draws
  // the page PreviewPage chose in a device rectangle of any canvas (a page
  // beyond the last draws nothing); PrintDraw* draws page 1 into DrawRect,
  // whose top-left is the page's origin and which clips the drawing. A
  // range without printed rows or columns prints an empty page set. Any
  // width of range prints (the column tables follow the range). With
  // FastPrint the page total is unknown: page numbers show no total, and
  // OnPrintStart of a print gets 2147483647 pages. A job OnPrintStart
  // refuses is aborted and still sends esExportDone. Exceptions from events
  // or the printer reach the caller after the mapping mode is restored and
  // the document ended (aborted when it failed) and esExportDone is sent.
  // Fit to page scales by the printed columns only and leaves the widths
  // as they are when no positive factor fits.
  void Print();
  void PrintSelection();
  void PrintRect(const TGridRect& Gridrect);
  // Both print the whole grid filtered by the selection, rows and columns.
  void PrintSelectedRows();
  void PrintSelectedCols();
  void PrintPreview(TCanvas* Canvas, const TRect& Displayrect);
  void PrintPreviewRect(TCanvas* Canvas, const TRect& Displayrect, const TGridRect& Gridrect);
  void PrintPreviewSelection(TCanvas* Canvas, const TRect& Displayrect);
  void PrintPreviewSelectedRows(TCanvas* Canvas, const TRect& Displayrect);
  void PrintPreviewSelectedCols(TCanvas* Canvas, const TRect& Displayrect);
  void PrintDraw(TCanvas* Canvas, const TRect& DrawRect);
  void PrintDrawRect(TCanvas* Canvas, const TRect& DrawRect, const TGridRect& Gridrect);
  // Writing sets both ends of the page range; reading gives the first.
  Integer PreviewPage() const;
  void SetPreviewPage(Integer Value);
  Integer PrintNrOfPages() const;
  TRect PrintPageRect() const;
  Integer PrintPageWidth() const;
  Integer PrintColStart() const;
  Integer PrintColEnd() const;
  bool FastPrint() const;
  void SetFastPrint(bool Value);
  // Rotated text turns by the printer's landscape angle when printing.
  bool PrinterDriverFix() const;
  void SetPrinterDriverFix(bool Value);
  bool IsPrintPreview() const;
  // Points to a font height in 0.1 mm at the print scale (negative), and
  // a height in 0.1 mm back to points.
  Integer MapFontHeight(Integer PointSize) const;
  static Integer MapFontSize(Integer Height);
  TPrintStartEvent OnPrintStart;
  TPrintPageEvent OnPrintPage;
  TPrintNewPageEvent OnPrintNewPage;
  TPrintPageDoneEvent OnPrintPageDone;
  TPrintCancelEvent OnPrintCancel;
  TPrintColumnWidthEvent OnPrintSetColumnWidth;
  TPrintRowHeightEvent OnPrintSetRowHeight;
  TFitToPageEvent OnFitToPage;
  TCustomCellSizeEvent OnCustomCellSize;

 private:
  friend class TGridPrintEngine;

 public:
  // ---- Painting (cells take real columns unless said otherwise) ----
  //
  // A cell paints in a fixed order: the fixed-cell looks, the row
  // indicator, the modified-row mark, the always-visible editor buttons,
  // the text (markup, rich or plain, with links and the sort and filter
  // marks), borders, classic 3D edges, tree lines, the graphic, then
  // OnDrawCell and OnCustomCellDraw, then the focus rectangle. Painting
  // never raises: a typed value that does not convert counts as 0 and a
  // missing glyph resource is left out.
  void Paint() override;
  // Whether (ACol, ARow), displayed, takes the hover look of HoverFixedCells.
  bool IsHoverFixedCell(Integer ACol, Integer ARow);
  // The four sides of OnGetCellBorder with the pens of OnGetCellBorderProp;
  // the canvas pen is left as it was.
  void DrawCellBorders(TCanvas* Canvas, Integer RealCol, Integer ARow, TRect R);
  // BackGround's picture at its place, tiled from the first scrolling cell
  // (ACol, ARow displayed), or its gradient over the whole control, inside R.
  void PaintCellBackgroundFixed(TCanvas* Canvas, const TRect& R);
  void PaintCellBackgroundTiled(TCanvas* Canvas, const TRect& R, Integer ACol, Integer ARow);
  void PaintCellBackgroundGradient(TCanvas* Canvas, const TRect& R);
  // The sort mark of real column ACol centred at (X, Y).
  void DrawSortIndicator(TCanvas* Canvas, Integer ACol, Integer X, Integer Y);
  // The graphic of the cell (nil for none) with its room and placement.
  TCellGraphic* GetCellGraphicMetrics(Integer ACol, Integer ARow, Integer& Width, Integer& Height, bool& TextDrawn,
                                      TCellHAlign& HAlign, TCellVAlign& VAlign);
  static Integer ClampPercentage(double Value);
  // A check box in R on the grid canvas in the control style given.
  void DrawCheckBox(const TRect& R, bool State, TGridControlStyle Style, bool Enabled);
  // Count options (option i checked when i = CheckedIndex + 1, or with
  // CheckedIndex -1 when its label is the cell's text), labelled from
  // Options when present. Scale enlarges the classic glyphs for printing;
  // Upward lays vertical groups out on a canvas whose y axis points up.
  // Options beyond R's far edge are not drawn.
  void DrawRadioButton(TCanvas* Canvas, const TRect& R, Integer Count, Integer CheckedIndex, bool Horizontal,
                       bool Disabled, TStrings* Options, bool Selected, Integer ACol, Integer ARow,
                       TGridControlStyle Style, double Scale, bool Upward);
  // R shrunk by 2 and its top-left moved to where Text, turned by Angle
  // degrees, starts so that it sits in R by the two alignments.
  void GetRotatedTextRect(TRect& R, Integer Angle, const String& Text, TAlignment HAlign, TVAlignment VAlign);
  static void PlaceRotatedText(TRect& R, TAlignment HAlign, TVAlignment VAlign, Integer Angle, Integer CW, Integer SH,
                               Integer SW, Integer CH);
  // XYOffset.Y (X), doubled unless XYOffsetTopLeftOnly.
  Integer VerticalXYOffset() const;
  Integer HorizontalXYOffset() const;
  // A rich-text cell loaded into the hidden rich edit and drawn into R of
  // Canvas through EM_FORMATRANGE (screen, printer or any resolution; a DC
  // without a resolution counts as 96 dpi). Nothing at design time.
  void DrawRichTextCell(Integer ACol, Integer ARow, const TRect& R, TCanvas* Canvas);
  // The cell's text into the rich edit: rich text when it reads as rich
  // text, else Unicode plain text (never cut to bytes); empty clears it.
  void CellToRich(Integer ACol, Integer ARow, TCustomRichEdit* RichEdit);
  TVynRichEdit* RichEdit() const;
  // The area no cell covers, with BackGround's picture or gradient.
  void PaintEmptyArea();
  void PaintBackgroundPictureFixed(const TRect& R);
  void PaintBackgroundPictureTiled(const TRect& R);
  // The one-pixel themed border of the modern looks, on the window DC.
  void PaintXPBorder();
  // Dotted XOR lines; drawing one twice removes it.
  void DrawColSizingLine(Integer X);
  void DrawRowSizingLine(Integer Y);
  // The design-time box: the choice under (X, Y) (1 allow edit, 2 look, 3
  // close, -1 none) and its click.
  Integer DesignHelperHitTest(Integer X, Integer Y);
  void DesignHelperClick(Integer X, Integer Y);
  virtual void PaintDesignHelper();

  // ---- Looks, styles and themes ----
  // The identifier (caption) of a look into Target; glCustom leaves it.
  static void GetLookIdent(TGridLook ALook, String& Target);
  static void GetLookCaption(TGridLook ALook, String& Target);
  void SetLook(TGridLook Value);
  void SetURLColor(TColor Value);
  void SetURLShow(bool Value);
  void SetURLShowInText(bool Value);
  void SetURLFull(bool Value);
  void SetGridImages(TCustomImageList* Value);
  void SetStyle(TVynGridStyle AStyle);
  void SetComponentStyle(TZUVStyle AStyle) override;
  // The drop-down pickers the editor factory made that take a style.
  void ApplyStyleToEditors(TZUVStyle AStyle);
  void SetTheme(TXPColorScheme Scheme);
  TXPColorScheme CurrentColorScheme();
  void ApplySystemTheme();

  // ---- Highlighting, checking and fills (real columns; each reads the
  // stored text of the base cell and writes through the cell writer) ----
  static String HilightText(bool DoCase, const String& S, const String& Text);
  static String UnHilightText(const String& S);
  static String MarkText(bool DoCase, const String& S, const String& Text);
  static String UnMarkText(const String& S);
  void HilightInCell(bool DoCase, Integer Col, Integer Row, const String& HiText);
  void HilightInCol(bool DoFixed, bool DoCase, Integer Col, const String& HiText);
  void HilightInRow(bool DoFixed, bool DoCase, Integer Row, const String& HiText);
  void HilightInGrid(bool DoFixed, bool DoCase, const String& HiText);
  void UnHilightInCell(Integer Col, Integer Row);
  void UnHilightInCol(bool DoFixed, Integer Col);
  void UnHilightInRow(bool DoFixed, Integer Row);
  void UnHilightInGrid(bool DoFixed);
  void MarkInCell(bool DoCase, Integer Col, Integer Row, const String& HiText);
  void MarkInCol(bool DoFixed, bool DoCase, Integer Col, const String& HiText);
  void MarkInRow(bool DoFixed, bool DoCase, Integer Row, const String& HiText);
  void MarkInGrid(bool DoFixed, bool DoCase, const String& HiText);
  void UnMarkInCell(Integer Col, Integer Row);
  void UnMarkInCol(bool DoFixed, Integer Col);
  void UnMarkInRow(bool DoFixed, Integer Row);
  void UnMarkInGrid(bool DoFixed);
  bool CheckCell(Integer Col, Integer Row);
  bool CheckCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow);
  bool CheckCol(bool DoFixed, Integer Col);
  bool CheckRow(bool DoFixed, Integer Row);
  bool CheckGrid(bool DoFixed);
  void TextFill(bool DoFixed, const String& Txt);
  // Raises the platform's EConvertError before any cell changes when Fmt
  // does not take two integers.
  void FormatFill(bool DoFixed, const String& Fmt);
  // Rnd of 1 or less writes 0.
  void RandomFill(bool DoFixed, Integer Rnd);
  void LinearFill(bool DoFixed);
  TVynStringGridCheck* CellChecker() const;
  void SetCellChecker(TVynStringGridCheck* Value);

  // ---- Painting settings ----
  Char PasswordChar() const;
  void SetPasswordChar(Char Value);
  // Added to every font size painted (0 at creation).
  Integer ZoomFactor() const;
  void SetZoomFactor(Integer Value);
  bool NoImageAndText() const;
  void SetNoImageAndText(bool Value);
  bool NoDefaultDraw() const;
  void SetNoDefaultDraw(bool Value);
  TColor SelectionRectangleColor() const;
  void SetSelectionRectangleColor(TColor Value);

  // ---- Misc ----
  void UpdateScrollBarsAlways(bool HideWhenFitting);
  static TCustomForm* GetParentCustomForm(TControl* Control);
  static Integer GetFileVersionNumber(const String& FileName);
  virtual Integer GetVersionNr() const { return 0x05000200; }
  // The version's four bytes, highest first, then " Nov, 2009".
  virtual String GetVersionString() const;
  String Version() const { return u"5.0.2.0"; }
  void SetVersion(const String&) {}
  TGridEditorFactory* EditorFactoryUsed() const;

  // ---- Settings objects (the writers copy) ----
  TSortSettings* SortSettings() const;
  void SetSortSettings(TSortSettings* V);
  TControlLook* ControlLook() const;
  void SetControlLook(TControlLook* V);
  TMouseActions* MouseActions() const;
  void SetMouseActions(TMouseActions* V);
  TGrouping* Grouping() const;
  void SetGrouping(TGrouping* V);
  TDragDropSettings* DragDropSettings() const;
  void SetDragDropSettings(TDragDropSettings* V);
  TDragScrollOptions* DragScrollOptions() const;
  void SetDragScrollOptions(TDragScrollOptions* V);
  TGridProgressAppearance* ProgressAppearance() const;
  void SetProgressAppearance(TGridProgressAppearance* V);
  TBands* Bands() const;
  void SetBands(TBands* V);
  TBackGround* BackGround() const;
  void SetBackGround(TBackGround* V);
  TBalloonSettings* Balloon() const;
  void SetBalloon(TBalloonSettings* V);
  TShowModified* ShowModified() const;
  void SetShowModified(TShowModified* V);
  TFilterDropDown* FilterDropDown() const;
  void SetFilterDropDown(TFilterDropDown* V);
  TFilter* Filter() const;
  void SetFilter(TFilter* V);
  TFloatingFooter* FloatingFooter() const;
  void SetFloatingFooter(TFloatingFooter* V);
  TSearchFooter* SearchFooter() const;
  void SetSearchFooter(TSearchFooter* V);
  TCellNode* CellNode() const;
  void SetCellNode(TCellNode* V);
  TSizeWhileTyping* SizeWhileTyping() const;
  void SetSizeWhileTyping(TSizeWhileTyping* V);
  TColumnSize* ColumnSize() const;
  void SetColumnSize(TColumnSize* V);
  TNavigation* Navigation() const;
  void SetNavigation(TNavigation* V);
  THTMLSettings* HTMLSettings() const;
  void SetHTMLSettings(THTMLSettings* V);
  TPrintSettings* PrintSettings() const;
  void SetPrintSettings(TPrintSettings* V);
  TSortIndexList* SortIndexes() const;
  TIntList* SortRowXRef() const;
  TIntList* ColumnOrder() const;
  TIntList* OrigColSizes() const;
  TCollection* GridItems() const { return HiddenItems(); }
  TStringList* FilterList() const;
  TFooterPanel* FooterPanel() const;
  TSearchPanel* SearchPanel() const;
  TScrollBar* CellScrollBar() const;
  TScrollBar* PaintScrollBar() const;
  TStrings* LookupItems() const;
  void SetLookupItems(TStrings* V);

  // ---- Fonts and looks ----
  TFont* FixedFont() const;
  void SetFixedFont(TFont* V);
  TFont* ActiveCellFont() const;
  void SetActiveCellFont(TFont* V);
  TBitmap* RowIndicator() const;
  void SetRowIndicator(TBitmap* V);
  TColor SelectionColor() const;
  void SetSelectionColor(TColor V);
  TColor SelectionColorTo() const;
  void SetSelectionColorTo(TColor V);
  TColor SelectionMirrorColor() const;
  void SetSelectionMirrorColor(TColor V);
  TColor SelectionMirrorColorTo() const;
  void SetSelectionMirrorColorTo(TColor V);
  TColor SelectionTextColor() const;
  void SetSelectionTextColor(TColor V);
  bool SelectionRectangle() const;
  void SetSelectionRectangle(bool V);
  bool SelectionResizer() const;
  void SetSelectionResizer(bool V);
  void SetShowSelection(bool V) { SetLookFlag(FShowSelection, V); }
  bool ShowDesignHelper() const;
  void SetShowDesignHelper(bool V);
  bool Flat() const;
  void SetFlat(bool V);
  TScrollBarAlways ScrollBarAlways() const;
  void SetScrollBarAlways(TScrollBarAlways V);
  bool AutoSize() const;
  void SetAutoSizeProp(bool V);
  TVAlignment VAlignment() const;
  void SetVAlignment(TVAlignment V);
  bool WordWrap() const;
  void SetWordWrap(bool V);
  Integer MaxEditLength() const;
  void SetMaxEditLength(Integer V);
  TGridRect Selection() const { return TCustomGrid::Selection(); }
  void SetSelection(const TGridRect& Value);
  TCursor Cursor() const { return TControl::Cursor(); }
  void SetCursor(TCursor Value);
  bool IntegralHeight() const;
  void SetIntegralHeight(bool Value);
  TColor ZUVGradientFrom() const;
  void SetZUVGradientFrom(TColor V);
  TColor ZUVGradientTo() const;
  void SetZUVGradientTo(TColor V);
  TColor ZUVGradientMirrorFrom() const;
  void SetZUVGradientMirrorFrom(TColor V);
  TColor ZUVGradientMirrorTo() const;
  void SetZUVGradientMirrorTo(TColor V);

 public:
  // ---- Plain published values (stored; the code that uses each reads
  // it) ----
  VYN_GRID_VALUE(TColor, HintColor)
  VYN_GRID_VALUE(bool, HintShowCells)
  VYN_GRID_VALUE(bool, HintShowLargeText)
  VYN_GRID_VALUE(bool, HintShowSizing)
  VYN_GRID_VALUE(bool, HTMLHint)
  VYN_GRID_VALUE(bool, OemConvert)
  VYN_GRID_VALUE(bool, AnchorHint)
  VYN_GRID_FIELD(bool, ActiveCellShow)
  VYN_GRID_FIELD(TColor, ActiveCellColor)
  VYN_GRID_FIELD(TColor, ActiveCellColorTo)
  VYN_GRID_VALUE(bool, AutoNumAlign)
  VYN_GRID_FIELD(bool, AutoThemeAdapt)
  VYN_GRID_VALUE(bool, AutoFilterUpdate)
  VYN_GRID_VALUE(TEditorType, DefaultEditor)
  VYN_GRID_VALUE(bool, EditWithTags)
  VYN_GRID_VALUE(bool, EnableBlink)
  VYN_GRID_VALUE(bool, EnableHTML)
  VYN_GRID_VALUE(bool, EnableWheel)
  VYN_GRID_VALUE(bool, EnhTextSize)
  VYN_GRID_VALUE(bool, EnhRowColMove)
  VYN_GRID_VALUE(bool, ExcelStyleDecimalSeparator)
  VYN_GRID_FIELD(bool, FilterActive)
  VYN_GRID_VALUE(bool, FilterDropDownAuto)
  VYN_GRID_TEXT(FilterDropDownClear)
  VYN_GRID_FIELD(Integer, FilterDropDownRow)
  VYN_GRID_VALUE(bool, FixedAsButtons)
  VYN_GRID_FIELD(TPopupMenu*, FixedDropDownMenu)
  VYN_GRID_VALUE(bool, FixedRowAlways)
  VYN_GRID_VALUE(bool, FixedColAlways)
  VYN_GRID_TEXT(FloatFormat)
  VYN_GRID_FIELD(TCustomImageList*, GridImages)
  VYN_GRID_VALUE(bool, HideFocusRect)
  VYN_GRID_VALUE(bool, Hovering)
  VYN_GRID_VALUE(THoverFixedCells, HoverFixedCells)
  VYN_GRID_VALUE(TIntelliPan, IntelliPan)
  VYN_GRID_VALUE(bool, IntelliZoom)
  VYN_GRID_TEXT(InvalidEntryTitle)
  VYN_GRID_VALUE(TInvalidEntryIcon, InvalidEntryIcon)
  VYN_GRID_TEXT(InvalidEntryText)
  VYN_GRID_FIELD(TGridLook, Look)
  VYN_GRID_VALUE(bool, Lookup)
  VYN_GRID_VALUE(bool, LookupCaseSensitive)
  VYN_GRID_VALUE(bool, LookupHistory)
  VYN_GRID_VALUE(Integer, MaxComboLength)
  VYN_GRID_VALUE(bool, MultilineCells)
  VYN_GRID_FIELD(TScrollType, ScrollType)
  VYN_GRID_FIELD(TColor, ScrollColor)
  VYN_GRID_FIELD(Integer, ScrollWidth)
  VYN_GRID_FIELD(bool, ScrollProportional)
  VYN_GRID_VALUE(bool, ScrollSynch)
  VYN_GRID_VALUE(TScrollHintType, ScrollHints)
  VYN_GRID_VALUE(bool, SelectionRTFKeep)
  VYN_GRID_VALUE(bool, SizeWithForm)
  VYN_GRID_FIELD(TColor, URLColor)
  VYN_GRID_FIELD(bool, URLShow)
  VYN_GRID_FIELD(bool, URLShowInText)
  VYN_GRID_FIELD(bool, URLFull)
  VYN_GRID_VALUE(bool, URLEdit)
  VYN_GRID_TEXT(ValidChars)
  VYN_GRID_TEXT(EditMask)
  // File exchange (the worksheet import reads and writes these).
  VYN_GRID_VALUE(Char, Delimiter)
  VYN_GRID_VALUE(bool, AlwaysQuotes)
  VYN_GRID_VALUE(bool, QuoteEmptyCells)
  VYN_GRID_VALUE(bool, JavaCSV)
  VYN_GRID_VALUE(bool, SaveFixedCells)
  VYN_GRID_VALUE(bool, SaveHiddenCells)
  VYN_GRID_VALUE(bool, SaveVirtCells)
  VYN_GRID_VALUE(bool, SaveWithHTML)
  VYN_GRID_VALUE(bool, SaveWithRTF)
  VYN_GRID_VALUE(bool, LoadFirstRow)
  VYN_GRID_TEXT(CheckTrue)
  VYN_GRID_TEXT(CheckFalse)
  VYN_GRID_TEXT(XMLEncoding)
  VYN_GRID_VALUE(bool, AlwaysValidate)

 public:
  // ---- Events ----
  TGridHintEvent OnGridHint;
  TGridWideHintEvent OnGridWideHint;
  TGridColorEvent OnGetCellColor;
  TGridColorEvent OnGetCellPrintColor;
  TGridBorderEvent OnGetCellBorder;
  TGridBorderEvent OnGetCellPrintBorder;
  TGridAlignEvent OnGetAlignment;
  TGridFormatEvent OnGetFormat;
  TGetEditorTypeEvent OnGetEditorType;
  THasComboEvent OnHasComboBox;
  THasSpinEditEvent OnHasSpinEdit;
  TIsFixedCellEvent OnIsFixedCell;
  TCanEditCellEvent OnCanEditCell;
  TIsPasswordCellEvent OnIsPasswordCell;
  TWordWrapEvent OnGetWordWrap;
  TGetCheckEvent OnGetCheckTrue;
  TGetCheckEvent OnGetCheckFalse;
  TGetColumnFilterEvent OnGetColumnFilter;
  TSearchFooterActionEvent OnSearchFooterAction;
  TSelectionChanged OnSelectionChanged;
  TNotifyEvent OnFilterDone;
  TCellSaveLoadEvent OnSaveCell;
  TCellSaveLoadEvent OnLoadCell;
  TGridProgressEvent OnFileProgress;
  TFloatFormatEvent OnGetFloatFormat;
  TCalcFooterEvent OnCalcFooter;
  TCellsChangedEvent OnCellsChanged;
  TColumnSizeEvent OnColumnSize;
  TRowSizeEvent OnRowSize;
  TNotifyEvent OnRichEditSelectionChange;
  TGetEditEvent OnGetEditMask;  // (Sender, ACol, ARow, var Value)
  TCheckBoxChangeEvent OnCheckBoxChange;
  TRatingChangeEvent OnRatingChange;
  TRowChangedEvent OnRowUpdate;
  TCanAddRowEvent OnCanAddRow;
  TCanInsertRowEvent OnCanInsertRow;
  TAutoInsertRowEvent OnAutoInsertRow;
  TAutoDeleteRowEvent OnAutoDeleteRow;
  TGroupCalcEvent OnGroupCalc;
  TGridGradientEvent OnGetCellGradient;
  TRowDisjunctSelectEvent OnRowDisjunctSelect;
  TRowDisjunctSelectedEvent OnRowDisjunctSelected;
  TCustomCellDrawEvent OnCustomCellDraw;
  TGridBorderPropEvent OnGetCellBorderProp;
  TCellBalloonEvent OnCellBalloon;
  TDateTimeChangeEvent OnDateTimeChange;
  // Public, not published.
  TNotifyEvent OnPainted;
  // The footers (Sender of OnFooterPaint is the footer panel).
  TFooterPaintEvent OnFooterPaint;
  TNotifyEvent OnCreatedFloatingFooter;
  TNotifyEvent OnCreatedSearchFooter;
  TClickCellEvent OnClickCell;

  // ---- Virtual operations of this grid (slot order) ----
  virtual void CalcFloatingFooter(Integer ACol);
  virtual String GetCurrentCell();
  virtual void SetCurrentCell(const String& Value);
  virtual String GetCurrentDisplText();
  virtual void SetCurrentEditText(const String& Value);
  virtual String GetFormattedCellText(Integer ACol, Integer ARow);
  virtual void SelectionChanged(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom);
  virtual void EditorTextPosChanged(const String& AText, Integer ACaret);
  virtual void FilterDone();
  virtual void GetCalcCellText(Integer ACol, Integer ARow, String& Value);
  virtual void SaveCell(Integer ACol, Integer ARow, String& Value);
  virtual void LoadCell(Integer ACol, Integer ARow, const String& Value);
  virtual void CellValidated(Integer ACol, Integer ARow);
  virtual void CellEntered(Integer ACol, Integer ARow);
  virtual void CanEditCell(Integer ACol, Integer ARow, bool& CanEdit);
  virtual void SearchFooterAction(const String& Value, Integer ACol, Integer ARow, TSearchAction SearchAction);
  virtual void CellsChanged(TGridRect R);
  virtual void BulkChangeDone();
  virtual void GridHint(Integer ACol, Integer ARow, String& Hint, WideString& WideHint);
  virtual void GetCellColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont);
  virtual void GetCellPrintColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont);
  virtual void GetCellBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders);
  virtual void GetCellPrintBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders);
  virtual void GetCellAlignmentEvent(Integer ACol, Integer ARow, TAlignment& HAlign, TVAlignment& VAlign);
  virtual void GetFormat(Integer ACol, TSortStyle& AStyle, String& aPrefix, String& aSuffix);
  virtual void GetCellEditorForSpin(Integer ACol, Integer ARow, TEditorType& AEditor);
  virtual void GetCellEditor(Integer ACol, Integer ARow, TEditorType& AEditor);
  virtual void IsFixedCellEvent(Integer ACol, Integer ARow, bool& IsFixedCell);
  virtual void CanClickCell(Integer ACol, Integer ARow, bool& Allow);
  virtual void IsPasswordCell(Integer ACol, Integer ARow, bool& IsPassword);
  virtual void GetCellWordWrap(Integer ACol, Integer ARow, bool& AWordWrap);
  virtual bool HasComboBox(Integer ACol, Integer ARow);
  virtual bool HasSpinEdit(Integer ACol, Integer ARow);
  virtual void GetCheckTrue(Integer ACol, Integer ARow, String& Value);
  virtual void GetCheckFalse(Integer ACol, Integer ARow, String& Value);
  virtual bool GetColumnFilterList(Integer Column);
  virtual TGridRect GetUsedCells();
  virtual void SpareHookA(TObject* Sender);
  virtual void SpareHookB(TObject* Sender);
  virtual void ExportNotification(TGridExportState AState, Integer ARow);
  virtual void ImportNotification(TGridImportState AState, Integer ARow);
  virtual void CalcFooter(Integer ACol);

  void InitOrigColSizes();
  void SetColumnOrder();

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void Resize() override;
  void DoEnter() override;
  void DoExit() override;
  void ApplyScale(Integer M, Integer D) override;
  Integer GetEditorLimit() override;
  String GetEditMask(Integer ACol, Integer ARow) override;
  String GetEditText(Integer ACol, Integer ARow) override;
  void SetEditText(Integer ACol, Integer ARow, const String& Value) override;
  // Decides the editor of the current cell: True lets the platform open the
  // plain editor; a special editor is shown here and answers False.
  bool CanShowEditor() override;
  TInplaceEdit* CreateEditor() override;
  // The custom link's side of showing and hiding the edCustom editor.
  void ShowLinkEditor(Integer ACol, Integer ARow);
  void HideLinkEditor(Integer ACol, Integer ARow);
  // Every move of the current cell passes here: the changing events, the
  // editing option switched for the target cell, a special editor's value
  // validated, the current-cell marks repainted whatever the answer, and
  // OnRowUpdate once per change of row.
  bool AllowSelectCell(Integer ACol, Integer ARow) override;

 private:
  // ---- Editing: the dispatch's own steps ----
  bool AllowSelectCellScrolls(Integer ACol, Integer ARow);
  bool RedirectCoveredCell(Integer ACol, Integer ARow);
  void FireChangingEvents(Integer ACol, Integer ARow, bool& Allow);
  bool SwitchEditingOption(Integer ACol, Integer ARow);
  TCustomComboBox* ComboItems();
  // The special editors' show and read-back steps, by family (False: the
  // kind's control is missing).
  bool ShowSpinEditor(const TEditPlace& P);
  bool ShowComboEditor(const TEditPlace& P);
  bool ShowTextEditor(const TEditPlace& P);
  bool ShowCheckEditor(const TEditPlace& P);
  bool ShowDateEditor(const TEditPlace& P);
  bool ShowDateTimeEditor(const TEditPlace& P);
  bool ShowButtonEditor(const TEditPlace& P);
  bool ShowUnitEditor(const TEditPlace& P);
  bool ShowDropDownEditor(const TEditPlace& P);
  bool ShowRichEditor(const TEditPlace& P);
  void ReadBackSpecialEditor(Integer RealCol, Integer ARow);
  void ReadBackDropDown(Integer RealCol, Integer ARow);
  TWinControl* DropDownControl(TEditorType Kind) const;
  void FocusEditor(TWinControl* C);
  void PostStartChar(TWinControl* C);

 protected:
  void ComputeSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                          Integer& SizingOfs, TGridDrawInfo& FixedInfo) override;
  void LastRowCellChanged() override;
  Integer DisplColIndex(Integer ACol) override { return RealToDisplayCol(ACol); }
  Integer StoreColIndex(Integer ACol) override { return DisplayToRealCol(ACol); }
  bool IsFixed(Integer ACol, Integer ARow) override;
  bool HasNodes() override;
  Integer GetNodeIndent(Integer ARow) override;
  void GetDisplText(Integer ACol, Integer ARow, String& Value) override;
  void GetDefaultCellStyle(Integer ACol, Integer ARow, TFont* AFont, TBrush* ABrush, TColor& ColorTo,
                           TColor& MirrorColor, TColor& MirrorColorTo, TAlignment& HAlign, TVAlignment& VAlign,
                           bool& WordWrap, TCellGradientDirection& GradientDirection) override;
  void CellTextChanged(Integer ACol, Integer ARow) override;
  void GetVisualProperties(Integer ACol, Integer ARow, TGridDrawState& AState, bool Print, bool Select, bool Remap,
                           TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor, TColor& AMirrorColorTo, TFont* AFont,
                           TAlignment& HAlign, TVAlignment& VAlign, bool& WordWrap,
                           TCellGradientDirection& GD) override;
  // An editor's look over the cell (ACol displayed, in the current row):
  // the brush and font the cell would be painted with.
  void GetEditorLook(Integer ACol, TBrush* ABrush, TFont* AFont);

  // ---- Row operations behind the public ones ----
  // An empty row block at RowIndex (RowCount grows; a visible floating
  // footer stays last). UpdateControls: embedded controls at and below it
  // move down.
  void DoInsertRows(Integer RowIndex, Integer RCount, bool UpdateControls);
  // Frees the block's records, then DoRemoveRows with UpdateControls.
  virtual void RemoveRowBlock(Integer ARow, Integer RCount);
  // Removes store rows without freeing their records. UpdateControls:
  // controls in the rows go, hidden rows after them are renumbered.
  void DoRemoveRows(Integer RowIndex, Integer RCount, bool UpdateControls);

  // ---- File workers behind the wrappers (gridlib/services) ----
  void ReadXLS(const String& FileName, const String& SheetName);
  void WriteXLS(const String& Filename, const String& SheetName, bool CreateNewSheet);
  void WriteDoc(const String& Filename, const String& Bookmark, bool CreateNewDocument, bool Append);
  void WriteCSV(const String& FileName, bool Append, bool Unicode);
  void ReadCSV(const String& FileName, bool Insert, Integer MaxRows);
  // The length in characters of the longest text line an export writes
  // for the column (lines split at CR only with MultilineCells); 0 for an
  // empty column.
  Integer MaxColumnTextLength(Integer ACol);
  Integer StoreColCount() override { return AllColCount(); }

  // ---- Message handlers ----
  void WMKillFocus(TWMKillFocus& Message);
  void HandleSetFocus(TWMSetFocus& Message);
  void HandleTimerMessage(TMessage& Message);
  void HandlePaintMessage(TWMPaint& Message);
  void HandleEraseBackground(TWMEraseBkgnd& Message);
  void HandleSizeMessage(TWMSize& Message);
  void HandleSetCursor(TWMSetCursor& Message);
  void HandleCharMessage(TWMKey& Message);
  void HandleDialogChar(TMessage& Message);
  void HandleColorChanged(TMessage& Message);
  void HandleCursorChanged(TMessage& Message);
  // WM_NCPAINT: the inherited frame, then the themed border unless locked.
  void HandleFramePaint(TWMNCPaint& Message);
  // WM_NOTIFY: the date editor's change, balloon texts; TTN_SHOW and
  // TTN_POP are swallowed.
  void HandleNotifyMessage(TWMNotify& Message);
  void HandleDesignHitTest(TMessage& Message);

  // ---- Painting overrides ----
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  void DrawCellContent(TCanvas* Canvas, Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  bool HasCellBorders() override { return static_cast<bool>(OnGetCellBorder); }
  // The grid's window procedure: "GridEditDone" reports the finished edit;
  // WM_THEMECHANGED with AutoThemeAdapt applies the system theme;
  // everything goes on to the base.
  void WndProc(TMessage& Message) override;
  // Whether IsPasswordCell says so (asked with the answer preset false).
  bool IsPasswordCellQuery(Integer ACol, Integer ARow);

  // ---- Change handlers ----
  void FormResize(TObject* Sender);
  void AppearanceChanged(TObject* Sender);
  void ColumnHeadersListChanged(TObject* Sender);
  void RowHeadersListChanged(TObject* Sender);
  void IntListCellChanged(TObject* Sender, Integer ACol, Integer ARow);
  void RichEditSelChange(TObject* Sender);
  void ShowModifiedChanged(TObject* Sender);
  void BalloonEnableChanged(TObject* Sender);
  // The search footer's settings applied to its panel (SearchFooter's
  // OnChange).
  void UpdateSearchFooter(TObject* Sender);
  // MergedColumns' change: every column split, then the list merged.
  void MergedColumnsChanged(TObject* Sender, Integer ACol, Integer ARow);
  // Keeps the recorded column order in step, then moves the cells.
  void ColumnWasMoved(Integer FromIndex, Integer ToIndex) override;

 protected:
  // One validation of the entered cell under the editing guards (the edit
  // lifecycle's own helper).
  template <class F>
  bool RunValidation(F Body);

 public:
  // Invalidates the cells from (ACol1, ARow1) to (ACol2, ARow2): the union
  // of the two corner cells' rectangles, without erasing.
  void InvalidateCellRange(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2);

  // ---- Keys (section of the key handling) ----
  // The canvas of the footer panel; nil before the panel exists.
  TCanvas* FooterCanvas() const;
  // Delete (Navigation.AllowDeleteRow) asks before it deletes row ARow
  // (displayed); Allow false leaves the grid as it was.
  TCanDeleteRowEvent OnCanDeleteRow;

 protected:
  // WM_KEYDOWN. Around the platform's key handling (key preview, OnKeyDown,
  // the base grid's navigation) it adds what the settings switch on:
  // scroll-only keys, Enter and F2 opening the editor, Space and Enter on
  // cell controls, Home and End by row, node keys, Tab advance, skipping
  // fixed cells, the row append on Down, the last row kept above the
  // search footer, the clipboard shortcuts (through GridServices()),
  // Insert and Delete of rows, Ctrl+A and the disjunct row and column
  // selection. Modifiers are read from the key-state table at entry (Alt
  // again before Insert and Delete). Every update lock it takes is
  // released on every path, a raising handler included; an exception of
  // an event or operation leaves the handler at once.
  void HandleKeyDownMessage(TWMKey& Message);
  // WM_KEYUP: the platform control's handling, nothing else.
  void HandleKeyUpMessage(TWMKey& Message);

 private:
  // The key-down handler's steps, in their order; each answers true when
  // the handler ends there.
  bool KeyScrollOnly(TWMKey& Message, const TKeyDownEntry& K);
  bool KeyEnterOrF2(TWMKey& Message, const TKeyDownEntry& K);
  void KeyCellControl(Word Key, const TKeyDownEntry& K);
  bool KeyHomeEnd(TWMKey& Message, const TKeyDownEntry& K);
  bool KeyRowSelectScroll(TWMKey& Message, const TKeyDownEntry& K);
  void KeySkipFixedCells(TWMKey& Message, const TKeyDownEntry& K);
  bool KeyStandardProcessing(TWMKey& Message, const TKeyDownEntry& K, TKeyLock& KeepHoriz);
  bool KeyClipboard(Word Key, const TKeyDownEntry& K);
  bool KeyInsertRow(Word Key, const TKeyDownEntry& K);
  void KeySelectAll();
  void KeyDisjunctSelect(Word Key, const TKeyDownEntry& K, Integer RowSel);
  bool KeyDeleteRow(Word Key);
  void KeyHomeEndSelection(const TKeyDownEntry& K, Integer NewRow);
  void ReportKey(Word Key, const TKeyDownEntry& K);
  bool SelectionMovedByKey();
  // Typing with MouseActions.RangeSelectAndEdit: the cell is pressed and
  // the character opens its editor; false when the rule does not apply.
  bool RangeSelectTyping(TWMKey& Message, Char Ch);
  // The character Ch opens the editor (a special editor already open
  // takes it behind the characters before it).
  void OpenEditorWithChar(Char Ch, LPARAM KeyData);

 public:
  // ---- Mouse buttons (section of the press and release handling) ----
  // Selects the option of the radio-group cell (ACol real, ARow) under a
  // point relative to the cell's top-left corner. An option is chosen only
  // when the point lies strictly inside its span: on a boundary, or past
  // the last option, nothing changes.
  void ClickRadioCell(Integer ACol, Integer ARow, Integer XOffset, Integer YOffset);
  // Called with the new rectangle before a whole-grid selection from the
  // top-left fixed cell replaces the selection; empty here.
  virtual void SelectionChangingByMouse(TGridRect& Rect);
  // A press in cell-selector mode; empty here.
  virtual void CellSelectorClick(Integer ACol, Integer ARow);
  TCanClickCellEvent OnCanClickCell;
  TNodeAllowEvent OnBeforeExpandNode;
  TNodeAllowEvent OnBeforeContractNode;
  TNodeClickEvent OnExpandNode;
  TNodeClickEvent OnContractNode;
  TRadioClickEvent OnRadioClick;
  TRadioButtonClickEvent OnRadioButtonClick;
  TCheckBoxClickEvent OnCheckBoxClick;
  TCheckBoxClickEvent OnCheckBoxMouseUp;
  TRadioMouseUpEvent OnRadioMouseUp;
  TButtonClickEvent OnButtonClick;
  TControlClickEvent OnControlClick;
  TAnchorClickEvent OnAnchorClick;
  TSelectionResizeEvent OnSelectionResize;
  TSelectionResizeEvent OnSelectionResized;
  TCanSortEvent OnCanSort;
  TClickSortEvent OnClickSort;
  TEndColumnSizeEvent OnEndColumnSize;

 private:
  // The press and release of the left button, and their groups of steps.
  void HandleLeftButtonDown(TWMMouse& Message);
  void HandleLeftButtonUp(TWMMouse& Message);
  bool PressOnResizeHandle(TWMMouse& Message, TPress& P);
  bool PressOnResizeBorder(TWMMouse& Message, TPress& P);
  void RestoreSelection(const TGridRect& Sel, Integer ACol, Integer ARow);
  void PressBookkeeping(TPress& P);
  bool PressOnFixedSizing(TPress& P);
  void PressOnFixedButton(TPress& P);
  bool PressOnCellControls(TPress& P);
  bool PressOnNodeGlyph(TPress& P);
  bool PressForSelectionDrag(TPress& P);
  bool PressOnRating(TPress& P);
  bool PressOnCellButton(TPress& P);
  bool PressDisjunct(TWMMouse& Message, TPress& P);
  bool PressOnAnchor(TPress& P);
  void DispatchAnchor(TPress& P, const String& Anchor);
  void PressOnSelectors(TPress& P);
  bool PressOnCheckOrRadio(TPress& P);
  void PressOrdinary(TWMMouse& Message, TPress& P);
  void PressDirectEdit(TPress& P, bool DropVisible);
  void FireOneModMouseDown(Integer X, Integer Y);
  void SelectOneCell(Integer ACol, Integer ARow);
  void ReleaseFixedSizing(Integer X, Integer Y);
  void ReleaseSelectionClick(Integer ACol, Integer ARow, Integer X, Integer Y, bool& Done);
  void ReleaseDisjunct(Integer ACol, Integer ARow);
  bool ReleaseMove(Integer ACol, Integer ARow);
  void ReleaseClickSort(Integer ACol, Integer DCol, Integer ARow, Integer X, Integer Y, bool Moved);
  void ClickSort(Integer ACol);
  // Runs Sort with the current column kept in view under goRowSelect and
  // KeepHorizScroll, the update lock released whatever happens.
  void KeepHorizScrollWhile(Integer LeftCol0, const std::function<void()>& Sort);

 public:
  // ---- Mouse movement and cell hints (section of the move handling) ----
  // Fires while the mouse moves: OnFixedDropDownClick at a press on a fixed
  // cell's drop-down button, OnAnchorEnter / OnAnchorExit (the exit with an
  // empty anchor) over markup anchors, OnAnchorHint with the anchor's title
  // (the anchor itself without one) before it becomes the hint, and the
  // sizing progress: OnColumnSizing / OnRowSizing with the size the border
  // would give (column 0 and the line's position for a fixed column).
  TFixedDropDownClickEvent OnFixedDropDownClick;
  TAnchorEvent OnAnchorEnter, OnAnchorExit;
  TAnchorHintEvent OnAnchorHint;
  TColumnSizingEvent OnColumnSizing;
  TRowSizingEvent OnRowSizing;
  // Fills the hint of the cell under HintInfo.CursorPos (client
  // coordinates): the comment at the cell's top-right corner, an anchor's
  // title beside the mouse, the cell's text below or over the cell, then
  // OnGridHint and its companions; HintPos ends in screen coordinates and
  // the markup hint window is asked for markup and wide-encoded texts.
  // Off the cells only HintColor is set.
  void GetCellHint(String& HintStr, THintInfo& HintInfo);

 protected:
  // The mouse overrides, around the platform grid's own handling (which
  // selects, sizes, moves and fires OnMouseDown/Up/Move). A press opens a
  // fixed cell's drop-down menu (modal) or its editor; a release opens or
  // closes the filter list, keeps the disjunct cells and cancels a sizing
  // that ends beyond the grid's edge; a move keeps the hover of fixed
  // cells, the cell scroll bar, whole-row and whole-column drags, the fixed
  // sizing edges, the select mode and link cursor, anchor events, stale
  // hints and balloons, and the sizing events and hint.
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  // CM_MOUSELEAVE: the grid's own leave (lParam 0) ends the select mode,
  // the fixed sizing edges and the hover (unless FNoMouseLeave); a child's
  // leave only goes on to the platform control.
  void HandleMouseLeave(TMessage& Message);
  // CM_HINTSHOW: the cell hint through GetCellHint; answers 0.
  void HandleHintShow(TMessage& Message);

 private:
  // Steps of the mouse overrides, in their order (gridlib/core/VynGridMouseMove.cpp).
  bool RangeSelectPress(TMouseButton Button, TShiftState Shift, Integer X, Integer Y, Integer ACol, Integer ARow);
  bool FixedDropDownPress(Integer X, Integer ACol, Integer ARow);
  void FixedCellEditPress(TMouseButton Button, Integer X, Integer Y, Integer ACol, Integer ARow);
  void RepaintPressedHeader(Integer ACol, Integer ARow);
  void FilterListRelease(Integer X, Integer Y, Integer ACol, Integer ARow);
  bool DisjunctCellRelease(TShiftState Shift, Integer ACol, Integer ARow);
  void ShowCellScrollBar(Integer ACol, Integer ARow);
  void FollowFixedHover(Integer ACol, Integer ARow);
  bool DragWholeRowsOrColumns(Integer Y, Integer ACol, Integer ARow);
  void FindFixedSizingEdges(Integer X, Integer Y, Integer ACol, Integer ARow);
  bool SetSelectMode(Integer X, Integer Y, Integer ACol, Integer ARow, bool OverHandle, bool ScrolledUp);
  bool FollowLinks(Integer X, Integer Y);
  String AnchorAt(Integer ACol, Integer ARow, TRect R, TPoint At, String* Title);
  void DropStaleHints(Integer ACol, Integer ARow);
  void ReportSizing(Integer X, Integer Y);
  void ReportSelection(const TGridRect& R);

 public:
  // ---- Hint and balloon windows (section of the hint windows) ----
  // A borderless stay-on-top form (owned by the grid, not shown) holding
  // the picture of the cells R (displayed columns and rows) one pixel
  // larger than their rectangles, alpha 192; the caller shows and frees it.
  TForm* SelectionToForm(TGridRect R);
  // The balloon tool tip: made once (Balloon's Created flag) with the grid
  // as its only tool, title "ToolTipText", the delays that are not -1 and
  // alpha 255 - Transparency; removed by BalloonDone. Without a window
  // BalloonInit waits for the window's creation.
  void BalloonInit();
  void BalloonDone();
  // Makes THTMLHintWindow (true) or the platform's THintWindow the hint
  // window class of the whole application.
  bool UseHTMLHints() const;
  void SetUseHTMLHints(bool V);

 private:  // hint and balloon windows
  void CreateToolTipWindow();
  void DestroyToolTipWindow();
  // Registers the grid's window as the tool (text on request); an icon
  // outside 0 to 3 counts as 0. Nothing without a window.
  void AddToolTip(Integer Icon, const String& Text, const String& Title);
  // Adds WS_EX_LAYERED and a constant alpha, when the system offers it.
  static void FadeLayeredWindow(HWND Wnd, Byte Alpha);

 public:
  // ---- Double and right clicks, moved rows and columns (section) ----
  // Opens the companion editor over the fixed cell (ACol, ARow).
  void EditFixedCell(Integer ACol, Integer ARow);
  TClickCellEvent OnRightClickCell;

 protected:
  // The platform has moved the sizes and kept the current cell on its cell
  // (on every path that moves a row); the row's stored cells follow, then
  // OnRowMoved, which sees the final heights.
  void RowWasMoved(Integer FromIndex, Integer ToIndex) override;

 private:
  // WM_LBUTTONDBLCLK: a header border auto-sizes its column, a cell button
  // takes no double click, then OnDblClickCell, editing by double click and
  // the fixed-cell editor. FForceSel never outlives it.
  void HandleLeftDoubleClick(TWMMouse& Message);
  // Whether the double click sized a column (the handler then ends).
  bool AutoSizeOnDoubleClick(TWMMouse& Message, Integer X, Integer ACol, Integer ARow);
  void EditOnDoubleClick(Integer ACol, Integer ARow);
  // WM_RBUTTONDOWN: select on right click, OnRightClickCell, links edited.
  void HandleRightButtonDown(TWMMouse& Message);
  void SelectOnRightClick(Integer X, Integer Y, Integer ACol, Integer ARow);
  // WM_RBUTTONUP: nothing while a row or column move is shown.
  void HandleRightButtonUp(TWMMouse& Message);
  // A floating footer in the last row takes no moved row.
  bool IsFooterRowTarget(Integer ToIndex);

 public:
  // ---- Drag start and move feedback (section of the drags) ----
  // At a mouse move with the left button held: starts an OLE drag of the
  // selection or of a column when the press allows one; answers whether
  // the move is done with (a drag ran, or was refused into a selection).
  bool StartDragAtMove(Integer X, Integer Y, Integer ACol, Integer ARow, bool OverHandle);
  // At a mouse move during a row or column move: the veto events, then the
  // button, the picture, the arrows, the edge scrolling and the cursor.
  void MoveFeedback(Integer X, Integer Y, Integer ACol, Integer ARow);
  // At the release of a row or column move shown by the grid: the button,
  // picture and arrows go, the cursor is the default, and unless the
  // target was refused (crNoDrop) the column or row moves to (ACol, ARow).
  // Answers whether such a move ended here (the platform's release then
  // moves nothing).
  bool EndRowColMove(Integer ACol, Integer ARow);
  // The colour of the four arrows marking a move's target.
  TColor ArrowColor() const;
  void SetArrowColor(TColor Value);
  TOleDragDropEvent OnOleDrag;
  TOleDragStartEvent OnOleDragStart;
  TOleDragStopEvent OnOleDragStop;
  TColumnSizeEvent OnColumnMove;
  TRowSizeEvent OnRowMove;
  TColumnSizeEvent OnColumnMoving;
  TRowSizeEvent OnRowMoving;

 private:
  // Made by the constructor at run time: disabled and hidden.
  void CreateMoveButton();
  void ApplyMoveButtonLook();
  void HideMoveArrows();
  void RemoveMoveFeedback();
  // The screen cursor and the state say a move of EnhRowColMove is shown.
  bool RowColMoveShown();
  // WM_CANCELMODE during a shown move.
  void CancelRowColMove();
  // The service table's drop source, else the rendering library's.
  TQYRDropSource* NewDropSource();
  void PlaceMoveForm(TPoint P);
  void ShowDragPicture(TPoint P);
  void ShowMovePicture(const TGridRect& R);
  void DragColumn(TQYRDropSource* Source, TPoint P, Integer ACol, Integer ARow);
  void DragText(TQYRDropSource* Source, Integer RealCol, Integer ARow);
  static bool DragCompleted(HRESULT Result);
  // A moved text's cells: the rows removed, or the cells emptied.
  void GiveUpDraggedCells();
  // OnColumnMove / OnRowMove; a refusal ends the move here.
  bool MoveVetoed();
  void ShowMoveFeedback(Integer X, Integer Y, Integer ACol, Integer ARow);
  // The move ends unapplied: normal state, no feedback, default cursor.
  void AbandonRowColMove();
  void PlaceColumnArrows(Integer ACol, bool& CanDrop);
  void PlaceRowArrows(Integer ARow, bool& CanDrop);
  void ScrollAtMoveEdge(Integer X, Integer Y, bool ColMove);

 public:
  // ---- Scrolling and sizing (section of the scroll bars) ----
  // Widens column ACol (-1: the last) so the columns fill the client
  // width; an index below -1 or beyond the columns raises "Stretch column
  // index out of range".
  void StretchColumn(Integer ACol);
  void StretchRightColumn();
  // The flat scroll bars of the common-controls library, looked up at run
  // time (the platform's window layer answers them); without them every
  // call does nothing and the standard bars stay. ScrollColor goes to the
  // bars as the RGB it stands for (a system colour included).
  void UpdateFlatVertScrollBar();
  void UpdateFlatHorzScrollBar();
  void ShowFlatScrollBar(Integer Bar, bool Show);
  void ApplyScrollBarLook();
  // Proportional thumbs: 128 thumb positions whose page follows the share
  // of the pixels shown. Nothing while loading, designing, without
  // ScrollProportional or while FScrollLock is set, nor when the cells
  // fit, there are none, or the fixed cells take the whole control. The
  // sums take the sizes from the counts while they are the defaults, so a
  // million default rows cost what a hundred do.
  void UpdateHorzScrollProportional();
  void UpdateVertScrollProportional();
  // Stores XYOffset without repainting.
  void UpdateXYOffset(Integer X, Integer Y);
  // Fires OnUpdateColumnSize, which may change the width.
  virtual void UpdateColumnSize(Integer ACol, Integer& AWidth);
  virtual void ColumnHeadersChanged() {}
  void SetScrollType(TScrollType Value);
  void SetScrollColor(TColor Value);
  void SetScrollWidth(Integer Value);
  void SetScrollProportional(bool Value);
  void SetActiveCellShow(bool Value);
  void SetActiveCellColor(TColor Value);
  void SetActiveCellColorTo(TColor Value);
  void SetAutoThemeAdapt(bool Value);
  // Registers for the menu's freeing, whoever owns it.
  void SetFixedDropDownMenu(TPopupMenu* Value);
  TScrollHintEvent OnScrollHint;
  TScrollCellEvent OnScrollCell;
  TDragScrollEvent OnDragScroll;

 protected:
  void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
  void GridSizeUpdated(Integer OldColCount, Integer OldRowCount) override;
  void ColumnWidthsUpdated() override;
  void RowHeightsUpdated() override;
  void HandleHorzScroll(TWMScroll& Message);
  void HandleVertScroll(TWMScroll& Message);
  void HandleGetDialogCode(TWMGetDlgCode& Message);

 private:
  // Scrolling's own steps.
  void ScrollCellBar(TWMScroll& Message);
  void ShowScrollHint(const String& Prefix, Integer Index);
  void EndScrollHint();
  // The cells under the fixed background picture, and their repaint.
  TGridRect BackgroundCells();
  void RepaintBackgroundCells(const TGridRect& Before, Integer Code);
  void DragScrollTick(TObject* Sender);
  void StopDragTimer();
  // The proportional thumbs again after the platform set its own range.
  void UpdateScrollProportional();
  void ProportionalThumb(Integer Bar);
  void UpdateFlatScrollBar(Integer Bar);
  // The window's flat bars, when ScrollType asks for them (the window is
  // new, or the type changed to a flat one).
  void InitFlatScrollBars();
  // On a size message, the stretch column widened to fill the new width;
  // answers whether it stretched.
  bool StretchOnSize(Integer NewWidth);
  // On a size message, the scroll bars set again after the platform's own
  // handling.
  void BarsAfterSize();
  void ScaleOtherExtents(bool Columns, Integer Clicked, Integer ClickedSize);

 public:
  // ---- Wheel, zoom and panning (section of the wheel) ----
  // Adds x pixels to every column width and row height that stays above 0
  // (hidden cells, of size 0, stay hidden), within -10 .. 10 steps of
  // ZoomFactor; beyond them nothing happens.
  void Zoom(Integer x);
  // After a wheel step: the rows moved; clearing Handled keeps the
  // message's result.
  virtual void AfterMouseWheel(Integer Moved, bool& Handled) {
    (void)Moved;
    (void)Handled;
  }

 protected:
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void TopLeftMoved() override;
  void DrawPanMark();
  void InvalidatePanMark();

 private:
  // The window procedure's branches of the wheel, the pan and the
  // proportional thumbs: True when the message is done with (the wheel's
  // runs the inherited procedure itself).
  bool WheelAndPanMessage(TMessage& Message);
  bool WheelMessage(TMessage& Message);
  bool PanMessage(TMessage& Message);
  void StartPanning(TMessage& Message);
  void StopPanning();
  void PanStep();
  void PanScroll(Integer H, Integer V);
  void PanMoveSelection(Integer H, Integer V);
  // The step of one wheel message (after the parent and zoom).
  void WheelStep(Integer Delta, TMessage& Message);
  bool FrameworkWheelStep(bool Down, TShiftState Shift, TPoint MousePos);

 public:
  // ---- Custom link, form controls and companions ----
  TControlComboListEvent OnControlComboList;
  TControlComboSelectEvent OnControlComboSelect;
  TControlEditDoneEvent OnControlEditDone;
  // Routes (or, with nil, stops routing) a custom link's control through
  // CustomEditorWndProc.
  void RouteLinkControl(TWinControl* Control);
  void CustomEditorWndProc(TMessage& Message);
  // The cell's editor colour and font, as painting would give them.
  void LinkEditorLook(Integer ACol, TColor& AColor, TFont* AFont);
  // Makes (once) and shows a link's pop-up form at the cell R.
  TForm* LinkPopupForm(TEditLink* L, const TRect& R);
  // A navigation key handed to the grid's own key handling.
  void SendKeyToGrid(Word Key);
  void CreateCompanions();
  // What a custom link's edit stores: its editor's value, or after an
  // Escape the cell's stored text from the edit's start (a display
  // handler's text never replaces the stored value).
  String LinkValueToStore(TEditLink* L);

 public:
  // A freed link, routed control or companion is forgotten.
  void ForgetLinkComponent(TComponent* AComponent);

 private:
  void SetLookColor(TColor& Field, TColor V);
  void SetLookFlag(bool& Field, bool V);
  void SetRGBColor(TColor& Field, TColor V);
  void CreateEditors();
  void FreeEditors();
  void RestoreFormResize();
  void MoveFooterRow(Integer OldCount, Integer NewCount);
  void RepaintBlinkingCells();
  bool Destroying() const;
  // Gives every scrolling cell of the row Value through Set (clNone clears
  // the cells' records instead) and repaints the row.
  void SetRowBrush(Integer ARow, TColor Value, void (TCellProperties::*Set)(TColor));

  // ---- Hidden columns ----
  static constexpr Integer kMaxHiddenCols = 512;
  // Hidden real columns below each index, and the shown real columns below
  // 512 in order (rebuilt when a column is hidden or shown).
  void RebuildColumnMap();

  // ---- Hidden rows ----
  const THiddenIndex& HiddenIndex() const;
  // Items whose Idx lies in [From, To], in ascending Idx.
  std::vector<TGridItem*> HiddenItemsIn(Integer From, Integer To) const;
  Integer HiddenBelow(Integer ARow) const;
  // HideRowList over store rows that ascend, each once and below RowCount.
  void HideAscendingRows(std::vector<Integer> rows);
  // The hidden rows' items, with the listed levels made into the items
  // they stand for first: every reader and writer of items goes through it.
  TGridItems* HiddenItems() const;
  // Puts the last listed level back without making items, when it alone
  // holds the rows of Level and its rows come back where they were taken;
  // false (nothing done) otherwise.
  bool ShowListedLevel(Integer Level);

  // ---- Helpers of the row operations and the graphics ----
  // Set while a row operation places the floating footer's row itself: the
  // RowCount writer then leaves the rows where they are.
  void ChangeRowCount(Integer Value);
  // Empty rows at the places given (ascending, as they are afterwards), in
  // one count change and one block move per run of places (one pass over
  // the rows instead when the runs are many).
  void InsertRowPlaces(const std::vector<Integer>& Places);
  // The store rows given (ascending, distinct) leave for good: one block
  // move per run (one pass over the rows when the runs are many) and one
  // count change; the vacated storage is emptied. Take, when given, sees
  // the leaving rows instead, in order at the rows from Tail past the
  // count, and leaves those rows empty itself.
  void RemoveStoreRows(const std::vector<Integer>& Rows, const std::function<void(Integer Tail)>& Take = {});
  void RestoreCurrentRow(Integer ARow, Integer ATop, Integer Footers);
  void ReadColumnLayout(std::vector<Integer>& Widths, std::vector<bool>& Shown);
  void ApplyColumnLayout(const std::vector<Integer>& Widths, const std::vector<bool>& Shown);
  // Drops the texts and object references of store rows (the records
  // belong elsewhere or were freed).
  void EmptyStoreRows(Integer FromRow, Integer Count);
  TGridItem* HideStoreRow(Integer StoreRow, Integer Idx, Integer Height, Integer Level, Integer Position);
  void RestoreStoreRow(TGridItem* Item, Integer StoreRow);
  void ShowItems(std::vector<TGridItem*>& Items);
  void RenumberHiddenRows(Integer Above, Integer Delta);
  void MoveControlRows(Integer FromRealRow, Integer Delta);
  TCellGraphic* SlotGraphic(Integer ACol, Integer ARow) const;
  TCellGraphic* GraphicOfType(Integer ACol, Integer ARow, TCellType CellType);
  // Write(Value) on the cell's graphic of CellType, then a repaint of the
  // cell; false without one.
  bool WriteGraphicOfType(Integer ACol, Integer ARow, TCellType CellType, void (TCellGraphic::*Write)(Integer),
                          Integer Value);
  // A new record of the cell for a graphic of Kind, placed hal and val.
  TCellGraphic* CreatePlacedGraphic(Integer ACol, Integer ARow, TCellType Kind, TCellHAlign hal = haLeft,
                                    TCellVAlign val = vaTop);
  // The object slot of the cell's graphic of CellType as a T; nil otherwise.
  template <class T>
  T* GraphicObjectOfType(Integer ACol, Integer ARow, TCellType CellType) {
    TCellGraphic* g = GraphicOfType(ACol, ARow, CellType);
    return g ? DynCast<T>(g->CellBitmap()) : nullptr;
  }
  // Out takes Read of the cell's graphic of CellType; false (Out as it was)
  // without one.
  template <class V, class R>
  bool ReadGraphicOfType(Integer ACol, Integer ARow, TCellType CellType, R (TCellGraphic::*Read)() const, V& Out) {
    TCellGraphic* g = GraphicOfType(ACol, ARow, CellType);
    if (g) Out = (g->*Read)();
    return g != nullptr;
  }
  // A new T handed to a new record of the cell by Set (a TCellGraphic
  // setter) and owned by the record; a bad index raises before anything is
  // made.
  template <class T, class... Args>
  T* CreateOwnedGraphic(Integer ACol, Integer ARow, void (TCellGraphic::*Set)(T*, Args...),
                        std::type_identity_t<Args>... args) {
    TCellGraphic* g = CreateCellGraphic(ACol, ARow);
    auto* o = new T;
    (g->*Set)(o, args...);
    g->SetCellCreated(true);
    return o;
  }
  TCellGraphic* RealRowGraphic(Integer ACol, Integer ARealRow);
  void FreeSlotGraphic(Integer ACol, Integer ARow);
  TPoint GraphicSize(Integer ACol, Integer ARow, bool Print, Integer CellWidth, Integer CellHeight, double Factor);
  TCellVAlign CheckBoxPlacement() const;
  bool CheckState(TCellGraphic* G, Integer ACol, Integer ARealRow, bool& State);
  void ExpandOneNode(Integer ARow);
  Integer NodeEnd(Integer ARow, Integer Span);
  void ChangeNodeLevels(Integer FromRow, Integer Count, Integer Delta);
  std::vector<Integer> EnclosingNodes(Integer ARealRow);
  void ColorRow(Integer ARow, TColor Color, TColor ColorTo, TColor TextColor);
  void ColorCell(Integer ACol, Integer ARow, TColor Color, TColor ColorTo, TColor TextColor);
  void UncolorRow(Integer ARow, TColor Color, TColor ColorTo);
  void SelectRow(Integer ARow);
  double ColumnCalc(Integer ACol, Integer FromRow, Integer ToRow, TColumnCalc Calc, bool RealRows);
  bool MouseIsDown() const;

  // ---- Painting steps (gridlib/core/VynGridPaint.h holds the context) ----
  void PaintFixedLook(TCellPaint& P);
  void PaintRowIndicator(TCellPaint& P);
  void PaintListViewLook(TCellPaint& P);
  void PaintModifiedMark(TCellPaint& P);
  void PaintEditorButtons(TCellPaint& P);
  void PaintClassicEdges(TCellPaint& P);
  void PaintFixedRightLines(TCellPaint& P);
  void PaintTreeLines(TCellPaint& P);
  void PaintFocusRect(TCellPaint& P);
  void DrawCellText(TCellPaint& P);
  void DrawCellMarkupText(TCellPaint& P, TRect& R, const String& Text, TColor LinkColor, bool Filter, bool SortTest);
  void DrawCellPlainText(TCellPaint& P, TRect& R, String Text, TColor LinkColor, Integer ImageOffset, bool Filter,
                         bool SortTest);
  void DrawCellGraphic(TCellPaint& P, TRect R, TCellGraphic* G, TVAlignment CellVAlign);
  void DrawNodeGraphic(TCellPaint& P, TRect R);
  void DrawButtonGraphic(TCellPaint& P, TRect G, TCellGraphic* Graphic);
  void DrawRotatedGraphic(TCellPaint& P, TRect R, TRect G, TCellGraphic* Graphic);
  void DrawProgressGraphic(TCellPaint& P, TRect R, TCellGraphic* G);
  // Mirrors R for right-to-left output and switches the canvas back to
  // left to right for the call between; the second undoes it.
  bool MirrorForRightToLeft(TRect& R, TRect& Saved);
  void UndoMirror(bool Mirrored, TRect& R, const TRect& Saved);
  // The cell's sort test and its position in the sort index list.
  bool SortTest(Integer RealCol, Integer ARow);
  bool SortIndicatorShown(Integer RealCol);
  // A typed value for painting: 0 for text that does not convert.
  Integer PaintInt(Integer ACol, Integer ARow);
  double PaintFloat(Integer ACol, Integer ARow);
  // Range walks of the highlight family and the checks.
  void RangeRows(bool DoFixed, Integer& From, Integer& To);
  void RangeCols(bool DoFixed, bool Visible, Integer& From, Integer& To);
  void RewriteCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow,
                    const std::function<String(const String&)>& Change);
  void FillCells(bool DoFixed, const std::function<void(Integer, Integer)>& Write);
  bool RunCheck(const std::function<bool()>& Cells);
  void AnswerBalloonRequest(NMTTDISPINFOW& Info);
  TRect DesignHelperRect(Integer& LineHeight);

  void DesignLookClick(TObject* Sender);

  // ---- Sorting's own steps (VynGridSort.cpp) ----
  friend class TSortScope;
  void QuickSortRows(Integer ACol, Integer Left, Integer Right);
  void QuickSortRowsIndexed(Integer ACol, Integer Left, Integer Right);
  void QuickUnSortRows(Integer ACol, Integer Left, Integer Right);
  void DoQSortGroup(bool Indexed);
  void PlaceRowAfterSort(Integer ARow);
  // No handler, display rule or overridden display virtual can change a
  // text during the sort.
  bool SortTextsAreStable();
  // The virtuals a comparison or a swap goes through (the display texts,
  // GetFormat, GetCellType, SortSwapRows) are this class's own: the grid's
  // class overrides none of them.
  bool SortVirtualsAreOwn() const;
  // The pivot row into the pivot spare row (FSortPivotRow).
  void CopyPivotRow(Integer ARow);
  // Two store rows exchanged whole (texts, records, heights).
  void SwapStoreRows(Integer ARow1, Integer ARow2);
  // The store's rows moved at once to the order a sort kept while it
  // deferred their moves (nothing when it did not).
  void PlaceSortedRows();
  // The store columns a comparison may reach: every column, hidden ones
  // included, while a sort runs; ColCount otherwise.
  Integer SortColSpan();
  // What one sort learned of each cell (text, kind, number) by row
  // position; nil when texts are read afresh for every comparison.
  class TSortCache;

  // ---- Auto-sizing's own steps (VynGridAutoSize.cpp) ----
  double RowCalc(Integer ARow, Integer FromCol, Integer ToCol, Integer Kind);
  // ShowInplaceEdit with the caret at the end of the text.
  void ReopenEditorAfterSizing();

  // The working state, made by the constructor. A const member reads it
  // through the const overload, so it writes only the fields the state
  // marks mutable.
  std::unique_ptr<TVynGridState> FState;
  TVynGridState& St() { return *FState; }
  const TVynGridState& St() const { return *FState; }
};

void RegisterVynGridClasses();
