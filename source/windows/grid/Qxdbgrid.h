// The published data-aware grid TqxDBGrid: the custom grid (Qxdbigrd.h)
// with its properties and events published, fixed data columns
// (FixedCols, the indicator not counted), multi-selection over a sorted
// bookmark list (SelectedList), the layout-store settings (IniAttributes),
// the memo settings, the export options and the state slots Patch[0..11].
//
// SelectedList. The bookmarks of the selected records, sorted by the data
// set's bookmark order and stored contiguously (Count, Items(i): a copy,
// valid for the grid's data set). It is cleared whenever the data link
// opens or closes, so rebinding DataSource clears the selection and one
// data set's bookmarks never reach another. SelectAll walks the data set
// once, collecting bookmarks, and sorts them once: the result is the list
// one-by-one selection would give, whatever order the walk visits. A fetch
// error during the walk propagates after the cursor went back to its
// record and the data set's controls were enabled again; SelectRange's
// scroll-back does the same. Without a data source with a data set the
// selection operations do nothing.
//
// The layout store. SaveToIniFile writes one entry per layout line into
// the section IniAttributes.SectionName of the INI file FileName (or of
// the registry key FileName, sub-key SectionName): name = field name,
// value = width D title D read-only flag [D group], D the Delimiter. It
// warns and saves nothing for a registry store without FileName, an INI
// file in a missing folder (both quiet while the grid is destroyed) and
// an empty Delimiter. Every entry is computed before the store is touched;
// the section is then erased and written in one atomic rewrite of the
// file or hive, so a store that cannot be written raises its error and
// keeps the old layout. A layout of no lines leaves the section alone.
// LoadFromIniFile reads the section back (an empty or missing one changes
// nothing); a value without the delimiter, or whose width is not an
// integer, shows one warning and ends the load with the previous layout
// (an empty Selected under UseTFields). With CheckNewFields, lines of the
// previous layout whose field the stored one lacks are appended in order.
// The layout loads at the first window and saves on destruction (and when
// the data link closes during destruction) while IniAttributes.Enabled; a
// store error then (a file that cannot be read, a hive that cannot be
// written) is shown once through the application, and the window is made
// or the grid destroyed all the same.
//
// Cell controls (QxDBGridCellControls.cpp). A control on the form named in a
// column's control-type line ("CustomEdit", "LookupCombo", "Combo",
// "RichEdit") edits the current cell of that column: the grid prepares it
// once per RefreshDisplay (hidden, parented to the grid, bound by name to
// the grid's source and the field), moves it onto the current cell while
// drawing and hides it when the column is left, the grid scrolls or the
// grid loses the focus. A line naming a missing control is skipped; a
// control without DataSource/DataField is placed but not bound. The text a
// data cell shows: a memo's text with mGridShow, else "(Memo)"; a
// rich-text blob's plain text through the hidden rich edit (see
// QxGridFactory.h for the grid without one); the display part of a
// "URL-Link" value; the text an embedded TqxDBCustomEdit maps the value to.
//
// The current cell's editor (QxDBGridCurrentEditor.cpp): after every paint
// the grid shows the in-place editor, the embedded control, or the
// date-time picker for date and time fields. The picker comes from the
// factory seam; without it date cells are edited in the in-place editor
// and DateTimePicker answers nil.
//
// Touch and gesture events are not published: the platform has no touch
// input.
#pragma once

#include "source/windows/grid/Qxdbigrd.h"

class TqxDBGrid;
class TMemo;
// The memo form (the dialogs library's Qxmemo).
class TqxMemoDlg;

enum class TqxMemoAttribute { mSizeable, mWordWrap, mGridShow, mViewOnly, mDisableDialog };
DECLARE_ENUM_INFO(TqxMemoAttribute)
using TqxMemoAttributes = TSet<TqxMemoAttribute>;
inline constexpr TqxMemoAttributes DefaultQxMemoAttributes{TqxMemoAttribute::mSizeable, TqxMemoAttribute::mWordWrap};

using TqxOnInitMemoDlgEvent = TEvent<void(TqxMemoDlg* Dialog)>;
using TqxMemoUserButtonEvent = TEvent<void(TqxMemoDlg* Dialog, TMemo* Memo)>;

// The memo dialog component: a non-visual component that opens the memo
// form (the dialogs library's, through the grid's seam) over the field
// DataField of DataSource, or over its own Lines when no field is set.
// Execute runs the form with the screen's active form, editable unless
// MemoAttributes holds mViewOnly, and answers whether it closed with OK;
// OK writes the text back as it was read. Without the dialogs' start-up
// Execute raises EqxGridSetupError naming InitializeQxDialogs(). Font and
// Lines are copied by their setters. Defaults: the bounds 0, 0, 561 x
// 396 (DlgLeft and DlgTop 0 keep the form centred), {mSizeable,
// mWordWrap}; a user button with an empty caption stays hidden. Form is
// the open form from DoInitDialog until DoCloseDialog, nil outside.
class TqxMemoDialog : public TComponent {
  DECLARE_CLASS(TqxMemoDialog, TComponent)
 public:
  explicit TqxMemoDialog(TComponent* AOwner);
  ~TqxMemoDialog() override;

  TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(TDataSource* Value);
  const String& DataField() const { return FDataLink->FieldName(); }
  void SetDataField(const String& Value) { FDataLink->SetFieldName(Value); }
  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TqxMemoAttributes MemoAttributes() const { return FMemoAttributes; }
  void SetMemoAttributes(TqxMemoAttributes Value) { FMemoAttributes = Value; }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }
  Integer DlgLeft() const { return FLeft; }
  void SetDlgLeft(Integer Value) { FLeft = Value; }
  Integer DlgTop() const { return FTop; }
  void SetDlgTop(Integer Value) { FTop = Value; }
  Integer DlgWidth() const { return FWidth; }
  void SetDlgWidth(Integer Value) { FWidth = Value; }
  Integer DlgHeight() const { return FHeight; }
  void SetDlgHeight(Integer Value) { FHeight = Value; }
  const String& UserButton1Caption() const { return FUserButton1Caption; }
  void SetUserButton1Caption(const String& Value) { FUserButton1Caption = Value; }
  const String& UserButton2Caption() const { return FUserButton2Caption; }
  void SetUserButton2Caption(const String& Value) { FUserButton2Caption = Value; }
  TStrings* Lines() const { return FLines; }
  void SetLines(TStrings* Value) { FLines->Assign(Value); }

  TqxMemoUserButtonEvent OnUserButton1Click;
  TqxMemoUserButtonEvent OnUserButton2Click;
  TqxOnInitMemoDlgEvent OnInitDialog;
  TqxOnInitMemoDlgEvent OnCloseDialog;

  TqxMemoDlg* Form = nullptr;

  // In slot order.
  virtual void DoInitDialog();
  virtual void DoCloseDialog();
  virtual bool Execute();

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TFieldDataLink* FDataLink;
  TFont* FFont;
  TqxMemoAttributes FMemoAttributes = DefaultQxMemoAttributes;
  String FCaption;
  Integer FLeft = 0, FTop = 0, FWidth = 561, FHeight = 396;
  String FUserButton1Caption, FUserButton2Caption;
  TStrings* FLines;
};

enum class TqxFieldControlType {
  fctNone, fctField, fctCheckBox, fctCustom, fctBitmap, fctLookupCombo, fctComboBox, fctRichEdit, fctImageIndex,
  fctURLLink
};
DECLARE_ENUM_INFO(TqxFieldControlType)

using TqxSelectRecordEvent = TEvent<void(TqxDBGrid* Grid, bool Selecting, bool& Accept)>;
using TqxSelectAllRecordEvent = TEvent<void(TqxDBGrid* Grid, bool Selecting, bool& Accept)>;
using TqxMemoOpenEvent = TEvent<void(TqxDBGrid* Grid, TqxMemoDialog* MemoDialog)>;
using TqxMemoCloseEvent = TEvent<void(TqxDBGrid* Grid, bool Cancel)>;
using TqxExportFieldEvent = TEvent<void(TqxDBGrid* Grid, TField* Field, bool& Accept)>;
using TqxExportSYLKFormatEvent = TEvent<void(TqxDBGrid* Grid, TField* Field, String& SYLKFormat)>;
// ADateTimePicker: the picker just made (its class comes with the edits
// library; nil when the installed entry answers no typed picker).
using TqxCreateDTPEvent = TEvent<void(TObject* Sender, TqxDBCustomDateTimePicker* ADateTimePicker)>;

// Where a grid keeps its column layout (IniAttributes). FileName reads
// the global settings' IniFileName when empty (and the program's name +
// ".ini" after that); SectionName reads the form's name + the grid's.
class TqxIniAttributes : public TPersistent {
  DECLARE_CLASS(TqxIniAttributes, TPersistent)
 public:
  explicit TqxIniAttributes(TComponent* AOwner) : Owner(AOwner) {}
  void Assign(TPersistent* Source) override;
  const String& FormName() const { return FFormName; }
  String FileName() const;
  void SetFileName(const String& Value);
  String SectionName() const;
  void SetSectionName(const String& Value);
  const String& Delimiter() const { return FDelimiter; }
  void SetDelimiter(const String& Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool SaveToRegistry() const { return FSaveToRegistry; }
  void SetSaveToRegistry(bool Value) { FSaveToRegistry = Value; }
  bool CheckNewFields() const { return FCheckNewFields; }
  void SetCheckNewFields(bool Value) { FCheckNewFields = Value; }

  TComponent* Owner;

 private:
  friend class TqxDBGrid;
  bool Designing() const;
  String FFormName;
  String FFileName;
  String FSectionName;
  String FDelimiter = u";;";
  bool FEnabled = false;
  bool FSaveToRegistry = false;
  bool FCheckNewFields = false;
};

// Lets protected text change: handed to the hidden rich edit while a
// rich-text cell loads.
class TRichProtectClass : public TObject {
  DECLARE_CLASS(TRichProtectClass, TObject)
 public:
  void RichProtectChange(TObject* Sender, Integer StartPos, Integer EndPos, bool& AllowChange);
};

class TqxDBGrid : public TqxCustomDBGrid {
  DECLARE_CLASS(TqxDBGrid, TqxCustomDBGrid)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxDBGrid(TComponent* AOwner);
  ~TqxDBGrid() override;

  // ---- Published ----
  // Fixed data columns, the indicator not counted (the platform grid's
  // count is TCustomGrid::FixedCols()). Values that do not fit are kept
  // and ignored.
  Integer FixedCols() const { return FFixedCols; }
  void SetFixedCols(Integer Value);
  TqxMemoAttributes MemoAttributes() const { return FMemoAttributes; }
  void SetMemoAttributes(TqxMemoAttributes Value);
  TqxIniAttributes* IniAttributes() const { return FIniAttributes; }
  void SetIniAttributes(TqxIniAttributes* Value) { FIniAttributes->Assign(Value); }
  // The export settings (their class lives with the dialogs).
  TPersistent* ExportOptions() const { return FExportOptions->Persistent(); }
  void SetExportOptions(TPersistent* Value) { ExportOptions()->Assign(Value); }
  bool LoadAllRTF() const { return FLoadAllRTF; }
  void SetLoadAllRTF(bool Value) { FLoadAllRTF = Value; }
  bool DisableThemes() const { return FDisableThemes; }
  void SetDisableThemes(bool Value);

  TqxSelectRecordEvent OnMultiSelectRecord;
  TqxSelectAllRecordEvent OnMultiSelectAllRecords;
  TqxMemoOpenEvent OnMemoOpen;
  TqxMemoCloseEvent OnMemoClose;
  TqxExportFieldEvent OnExportField;
  TqxExportSYLKFormatEvent OnExportSYLKFormat;
  TqxCreateDTPEvent OnCreateDateTimePicker;

  // ---- Public ----
  TqxBookmarkList* SelectedList() const { return Bookmarks; }
  // Makes the picker first when there is none (nil without a picker entry).
  TqxDBCustomDateTimePicker* DateTimePicker();
  Variant Patch;

  void RedrawGrid();
  void SelectAll();
  bool IsSelectedRecord();
  void SortSelectedList() {}
  Integer GetActiveRow();
  Integer GetActiveCol();
  TField* GetActiveField();
  Integer GetRowCount() { return RowCount(); }
  Integer GetColCount() { return ColCount(); }
  void SetActiveField(const String& AFieldName);
  void SetScrollBars(TScrollStyle Value) { TCustomGrid::SetScrollBars(Value); }
  void SetActiveRow(Integer Value);
  void RefreshDisplay();
  void AddDependent(TComponent* Component);
  void RemoveDependent(TComponent* Component);
  // Selected gets the layout of the last load back (OrigSelected).
  void RestoreDesignSelected();
  // Sorts the data set by a field: IndexFieldNames set by name for a
  // client data set (a class named, or descending from, "TClientDataSet")
  // or with AClientCursor, else the index routine qxUseIndexForFields.
  // Nothing without a data source and data set.
  void SetOrder(const String& AFieldName, bool AClientCursor);
  TGridCoord MouseCoord(Integer X, Integer Y);

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void KeyDown(Word& Key, TShiftState Shift) override;

  // ---- Cell controls and cell text ----
  // Writes the field's control-type line (the data set's list under
  // ControlInfoInDataset when it has one, else the grid's) and prepares
  // the control a control kind names. fctLookupCombo and fctComboBox write
  // "CustomEdit"; fctNone and fctField remove the line.
  using TqxCustomDBGrid::SetControlType;
  void SetControlType(const String& AFieldName, TqxFieldControlType AControlType, const String& AParameters);
  // A data cell whose field has a "RichEdit" line (field name exact);
  // Control is the control it names, possibly nil.
  bool IsRichEditCell(Integer ACol, Integer ARow, TWinControl*& Control);
  bool HasCellControl(Integer ACol, Integer ARow) override;
  // Unbinds the controls the grid's edit-control lines name, empties the
  // list and refreshes the display.
  void ClearControls();
  // The form's active control is the grid (without a form: the focused
  // window is the grid's or lies inside it).
  bool GridIsActiveControl();
  void HideControls() override;
  void ScrollRecords(Integer Distance) override;
  void GetControlInfo(const String& AFieldName, String& AControlType, String& AParameters) override;
  void FlushChanges() override;
  void ColEnter() override;
  void ColExit() override;
  String GetFieldValue(Integer ACol) override;

  // ---- Overrides of the custom grid's slots ----
  void SetColumnAttributes() override;
  void LinkActive(bool Value) override;
  TColor GetColumnColor(Integer ACol) override;
  void ApplySelected() override;
  void UpdateSelectedRecordList() override;
  void UnselectAll() override;
  void SelectRecord() override;
  void UnselectRecord() override;
  bool IsRowSelected(Integer DataRow) override;
  bool IsSelected() override;
  bool CanCancelOnExit() override { return true; }

  // ---- Introduced virtual operations, in their slot order ----
  virtual void ShowCurrentCellEditor();
  virtual void ApplyFixedCols();
  virtual TqxDBCustomDateTimePicker* CreateDateTimePicker();
  virtual void DoCreateDateTimePicker(TqxDBCustomDateTimePicker* ADateTimePicker);
  virtual void SelectRange(const TBookmark& A, const TBookmark& B);
  virtual void UnselectRange(const TBookmark& A, const TBookmark& B);
  virtual void UpdateCellControl();
  virtual void LoadFromIniFile();
  virtual void SaveToIniFile();
  virtual void DoExportField(TqxDBGrid* Grid, TField* Field, bool& Accept);
  virtual void DoExportSYLKFormat(TqxDBGrid* Grid, TField* Field, String& SYLKFormat);

 protected:
  void Paint() override;
  void CreateWnd() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // Fixed columns sized by their title borders (dgFixedResizable): the hit
  // test, the line's place while the mouse moves, the width at the release
  // (only above 1 pixel). The published grid's own line is drawn only when
  // its MouseUp erases a fixed column's line; whenever the platform's
  // sizing draws, the platform's line is drawn.
  void ComputeSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                          Integer& SizingOfs, TGridDrawInfo& FixedInfo) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void DrawSizingLine(const TGridDrawInfo& DrawInfo) override;
  void ColumnWidthsUpdated() override;
  void ColumnWasMoved(Integer FromIndex, Integer ToIndex) override;
  // Characters for a memo or control cell go to the cell's visible
  // embedded control (or nowhere); a double click on a memo field opens
  // the memo popup after the platform's handling.
  void WMChar(TWMKey& Message);
  void WMLButtonDblClk(TWMMouse& Message);
  // The memo popup of F2 and a double click on a memo field: nothing with
  // mDisableDialog; otherwise a TqxMemoDialog owned by the grid over the
  // current column's field (caption its DisplayLabel with "~" made blank,
  // the grid's font and MemoAttributes, DlgLeft -1), view-only when the
  // grid cannot be edited or the field is read-only, between OnMemoOpen
  // and OnMemoClose(not confirmed). The dialog is freed, the cell redrawn
  // as selected and editor mode left on every exit.
  virtual void ShowMemoPopup();
  void CMCtl3DChanged(TMessage& Message);
  void CMDesignHitTest(TMessage& Message);
  // Cell controls: no in-place editor over a control or memo cell; the
  // current cell's control moved onto it while drawing; the control hidden
  // when the view moves; the paint followed by ShowCurrentCellEditor; the
  // controls and the editor hidden when the grid loses the focus.
  bool CanShowEditor() override;
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  void TopLeftMoved() override;
  void WMPaint(TWMPaint& Message);
  void HandleExit(TMessage& Message);

 private:
  friend class TqxBookmarkList;
  void DesignTimeSync();
  // The store checks of a save or a load, in their order, with their
  // warnings; true when the store can be used.
  bool LayoutStoreUsable(bool Saving);
  void SaveLayoutWhileDestroying();
  // A before B, and A not before B, by the two comparison rules.
  bool Before(const TBookmark& A, const TBookmark& B);
  bool NotBefore(const TBookmark& A, const TBookmark& B);
  bool AskSelect(bool Selecting);
  void SelectCurrent();
  void ReleaseBookmarks();
  void FreePublished();
  // Prepares the controls of the edit-control lines once (every time while
  // designing).
  void InitControls();
  // Hidden, parented to the grid, bound by name to the grid's source and
  // the field, no 3D look, no border (scroll bars off for an inspector);
  // the grid's font unless GridFont is false.
  void PrepareCellControl(TWinControl* Control, const String& AFieldName, bool GridFont);
  // The parent, DataSource, DataField, Ctl3D and BorderStyle of the current
  // cell's control, then UpdateCustomEdit.
  void PlaceCellControl(TWinControl* Control);
  // R shrunk by a pixel when the grid insets the control, widened to the
  // control's size under the column's DisableSizing (and moved up to end at
  // the cell's bottom when it would pass the parent's client), then mirrored
  // in a right-to-left grid.
  TRect FitControlRect(TWinControl* Control, TRect R);
  // The current cell's control given the cell's text (an edit that is not a
  // rich edit), parented to the grid and placed on the cell.
  void LoadCellControl(TWinControl* Control, Integer ACol, Integer DataRow);
  // The plain text of a rich-text cell's blob.
  String RichEditText(TField* Field);
  IqxGridDateTimePicker* FPicker = nullptr;
  // The picker's window, made first when there is none (nil without a
  // picker entry).
  TWinControl* DateTimePickerControl();
  IqxGridRichEdit* FRichEdit = nullptr;
  TRichProtectClass* FRichProtect = nullptr;
  // Space, clicks and the check box: the record picked or dropped, or the
  // check-box cell's text switched.
  void ToggleSelection();
  void ToggleCheckBox(Integer ACol, Integer ARow);

  // The own sizing fields of a fixed column (not the custom grid's).
  void ComputeFixedSizing(Integer X, Integer Y);
  Integer FSizingIndex = -1, FSizingPos = 0, FSizingOfs = 0;
  // Set while MouseUp erases the fixed column's line with the own line.
  bool FDrawingFixedLine = false;
  TqxMemoAttributes FMemoAttributes;
  TqxIniAttributes* FIniAttributes = nullptr;
  IqxExportOptions* FExportOptions = nullptr;
  bool redrawingGrid = false, initialized = false, doneInitControls = false, drawingCell = false;
  Integer FFixedCols = 0;
  bool FDirtyIni = true;
  bool inLinkActive = false, inTopLeftChanged = false;
  bool GridIsLoaded = false;
  bool FLoadAllRTF = false;
  TStrings* OrigSelected = nullptr;
  TqxBookmarkList* Bookmarks = nullptr;
  std::vector<TComponent*> FDependentComponents;
  bool MakeCustomControlVisible = false;
  bool FDisableThemes = false;
  TStrings* SelectedRecordList = nullptr;
};
