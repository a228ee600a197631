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
// The layout store (LoadFromIniFile, SaveToIniFile), the memo popup, the
// cell controls and the date-time picker come later: until then the store
// operations do nothing, UpdateCellControl does nothing and DateTimePicker
// answers nil.
//
// Touch and gesture events are not published: the platform has no touch
// input.
#pragma once

#include "source/windows/grid/Qxdbigrd.h"

class TqxDBGrid;
// The memo dialog component; its class comes with the grid's cell controls.
class TqxMemoDialog;

enum class TqxMemoAttribute { mSizeable, mWordWrap, mGridShow, mViewOnly, mDisableDialog };
DECLARE_ENUM_INFO(TqxMemoAttribute)
using TqxMemoAttributes = TSet<TqxMemoAttribute>;
inline constexpr TqxMemoAttributes DefaultQxMemoAttributes{TqxMemoAttribute::mSizeable, TqxMemoAttribute::mWordWrap};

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
// ADateTimePicker: the picker control (its class comes with the date/time
// controls).
using TqxCreateDTPEvent = TEvent<void(TObject* Sender, TWinControl* ADateTimePicker)>;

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
  TWinControl* DateTimePicker() const { return FDateTimePicker; }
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
  TGridCoord MouseCoord(Integer X, Integer Y);

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void KeyDown(Word& Key, TShiftState Shift) override;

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
  virtual TWinControl* CreateDateTimePicker();
  virtual void DoCreateDateTimePicker(TWinControl* ADateTimePicker);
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
  // The memo popup of F2 on a memo field; it comes with the cell controls
  // and does nothing until then.
  virtual void ShowMemoPopup();
  void CMCtl3DChanged(TMessage& Message);
  void CMDesignHitTest(TMessage& Message);

 private:
  friend class TqxBookmarkList;
  void DesignTimeSync();
  // A before B, and A not before B, by the two comparison rules.
  bool Before(const TBookmark& A, const TBookmark& B);
  bool NotBefore(const TBookmark& A, const TBookmark& B);
  bool AskSelect(bool Selecting);
  void SelectCurrent();
  void ReleaseBookmarks();
  void FreePublished();
  // Prepares the embedded controls; until the cell controls come it only
  // marks them prepared.
  void InitControls() { doneInitControls = true; }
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
