// The lookup combo: an edit that writes one field of a data set by choosing
// a record of a second data set, the lookup table, from a drop-down grid.
//
// - TqxDBCustomLookupCombo (on the platform edit) owns the drop-down
//   TqxPopupGrid, the embedded button (host, TqxLookupComboButton, effects:
//   the trio of qxbuttonhost.h), a field data link to its own data set, an
//   edit frame and the search timer (200 ms, or SearchDelay).
// - TqxDBLookupList (on the data-aware grid) keeps the chosen values
//   (Value, Value2, Value3, DisplayValue), resolves the lookup-table fields
//   from LookupField and Selected, positions the lookup table and
//   highlights the chosen row. It is made only as a lookup combo's
//   drop-down: its operations consult the combo (FCombo).
// - TqxPopupGrid is that drop-down: a desktop-level tool window while open.
//
// The combo's source files, by role: qxdblook.cpp (types, construction,
// the drop-down and its placement, the mouse hook, registration),
// qxdblooklist.cpp (the list, the popup grid and the button),
// qxdblooksearch.cpp (search and the indexed-table requests),
// qxdblookvalues.cpp (values and binding), qxdblookcloseup.cpp (the
// close-up), qxdblookkeys.cpp (keys, clipboard, focus and mouse),
// qxdblookpaint.cpp (painting, layout and frame).
//
// What callers rely on:
// - Construction makes a TqxPopupGrid, and a grid needs the dialogs'
//   entries of QxGridFactory.h: a lookup combo made before
//   InitializeQxDialogs() raises EqxGridSetupError naming that start-up.
// - The drop-down is open exactly while the grid is visible. DropDown
//   without a lookup table shows the warning box "No lookup table
//   specified!" and changes nothing else; hints are off while it is open.
// - The unit keeps one WH_MOUSE thread hook while a drop-down is open: a
//   press outside the open grid and its combo posts CM_CANCELMODE to the
//   combo, which accepts the highlighted row and closes. Any combo's
//   destructor removes the hook, whichever combo installed it.
// - A data source whose data set is the lookup table raises
//   EInvalidOperation "Unable to use duplicate DataSource and LookupSource".
#pragma once

#include <vector>

#include "platform/core/Variant.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Windows.h"
#include "source/windows/edits/Qxdotdot.h"
#include "source/windows/edits/qxbuttonhost.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/foundation/qxframe.h"
#include "source/windows/grid/Qxdbigrd.h"

class TBitmap;
class TControlCanvas;
class TDataSet;
class TDataSource;
class TField;
class TFieldDataLink;
class TImageList;
class TTimer;
class TqxDBPicture;
class TqxDBCustomLookupCombo;

// ---- Types of the unit -----------------------------------------------------------------

enum class TqxDBLookupListOption { loColLines, loRowLines, loTitles, loFixedDropDownHeight, loSearchOnBackspace };
using TqxDBLookupListOptions = TSet<TqxDBLookupListOption>;

enum class TqxSeqSearchOption { ssoEnabled, ssoCaseSensitive };
using TqxSeqSearchOptions = TSet<TqxSeqSearchOption>;

// (Sender, LookupTable, FillTable, modified): after every close-up.
using TNotifyCloseUpEvent = TEvent<void(TObject* Sender, TDataSet* LookupTable, TDataSet* FillTable, bool modified)>;
// (Sender, LookupTable, NewValue, Accept): typed text matching no record.
using TNotInListEvent = TEvent<void(TObject* Sender, TDataSet* LookupTable, String NewValue, bool& Accept)>;
// (Sender, LookupTable, SearchField, SearchValue, PerformLookup, Found):
// replaces the built-in search when assigned.
using TqxPerformSearchEvent = TEvent<void(TObject* Sender, TDataSet* LookupTable, String SearchField,
                                          String SearchValue, bool PerformLookup, bool& Found)>;

// The drop-down grid's looks, copied onto the grid each time it opens.
class TqxDropDownGridOptions : public TPersistent {
  DECLARE_CLASS(TqxDropDownGridOptions, TPersistent)
 public:
  explicit TqxDropDownGridOptions(TComponent* AOwner = nullptr) : FOwner(AOwner) {}
  void Assign(TPersistent* Source) override;

  Integer TitleLines() const { return FTitleLines; }
  void SetTitleLines(Integer Value) { FTitleLines = Value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TAlignment TitleAlignment() const { return FTitleAlignment; }
  void SetTitleAlignment(TAlignment Value) { FTitleAlignment = Value; }
  TComponent* Owner() const { return FOwner; }

 private:
  TComponent* FOwner = nullptr;
  Integer FTitleLines = 1;
  TColor FColor = clWindow;
  TAlignment FTitleAlignment = TAlignment::taLeftJustify;
};

// ---- The lookup list -------------------------------------------------------------------

class TqxDBLookupList : public TqxCustomDBGrid {
  DECLARE_CLASS(TqxDBLookupList, TqxCustomDBGrid)
  DECLARE_MESSAGE_MAP
  friend class TqxDBCustomLookupCombo;

 public:
  explicit TqxDBLookupList(TComponent* AOwner);
  ~TqxDBLookupList() override;

  // ---- Properties ----
  // The lookup table is the data set of the list's own lookup source.
  TDataSet* LookupTable() const;
  void SetLookupTable(TDataSet* Value);
  TDataSource* LookupSource() const { return FLookupSource; }
  void SetLookupSource(TDataSource* Value);
  // The edited data set's source (the field link's; the base grid's
  // DataSource is the lookup source).
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  String DataField() const;
  void SetDataField(const String& Value);
  const String& LookupField() const { return FLookupField; }
  void SetLookupField(const String& Value);
  // The list's options (the base grid's are TqxCustomDBGrid::Options).
  TqxDBLookupListOptions Options() const { return FOptions; }
  void SetOptions(TqxDBLookupListOptions Value);
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  const String& Value() const { return FValue; }
  void SetValue(const String& Value);
  const String& DisplayValue() const { return FDisplayValue; }
  void SetDisplayValue(const String& Value);
  const String& Value2() const { return FValue2; }
  const String& Value3() const { return FValue3; }
  TField* DisplayFld() const { return FDisplayFld; }
  TField* ValueFld() const { return FValueFld; }
  TField* ValueFld2() const { return FValueFld2; }
  TField* ValueFld3() const { return FValueFld3; }
  Integer HiliteRow() const { return FHiliteRow; }
  bool FoundValue() const { return FFoundValue; }
  TqxDBCustomLookupCombo* Combo() const { return FCombo; }
  TFieldDataLink* FieldLink() const { return FFieldLink; }
  TFieldDataLink* NavigatorLink() const { return FNavigatorLink; }
  // How many of the value fields LookupField resolved (0 to 3).
  Integer LookupFieldCount() const { return lookupFieldCount; }
  // Set while the combo sizes its drop-down, so the list positions itself
  // even while hidden.
  bool BeingAccurate() const { return BeAccurate; }

  // ---- Operations ----
  void LookupLayoutChanged();
  void ResolveLookupFields(bool RaiseIfMissing);
  // Positions the lookup table on the record of the current value and
  // refreshes the values.
  void DoLookup(bool SetToDisplayIndex);
  // Positions the lookup table on the record of the combo's field (or its
  // value); FoundValue tells whether it was found. A paint copy asks it
  // for every row, also while a grid keeps its combo hidden.
  void LocateCurrentValue(bool ForPaintCopy = false);

  // What the rows in view show of the list's state: which records, which
  // row is current and which rows are highlighted as the value, and whether
  // a paint is waiting. Valid only while the list is shown, the lookup
  // table browses and no selection by mouse is under way.
  struct TRowsShown {
    bool Valid = false, Waiting = false;
    Integer First = 0, Count = 0, Records = 0, Current = -1;
    std::vector<bool> Highlighted;
  };
  TRowsShown RowsShown();
  // After a search that only moved the lookup table (whose moves repaint
  // the whole list): when the same records are still in view, only the
  // rows whose current or highlighted look changed are painted again.
  void RepaintChangedRows(const TRowsShown& Before);

  // ---- Introduced virtual operations ----
  // True when the list has no data source or its field link is editing.
  virtual bool CanChangeValue();
  // Takes the current row's values and fires OnListClick.
  virtual void ListClick();

  // The field link's handlers.
  void FieldChange(TObject* Sender);
  void FieldEditingChange(TObject*) {}
  void FieldUpdateData(TObject* Sender);
  void FieldActiveChange(TObject* Sender);

  // ---- Overrides of the data-aware grid ----
  void ScrollRecords(Integer Distance) override;
  bool IsCellHighlighted(Integer DataCol, Integer DataRow, const String& Value, TGridDrawState State) override;
  void BuildFieldMap() override;
  void SetColumnAttributes() override;
  void LinkActive(bool Value) override;
  void DataChanged() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;

  // Fired by ListClick (the list's OnClick).
  TNotifyEvent OnListClick;

 protected:
  // ---- Fields, in declaration order ----
  TqxDBCustomLookupCombo* FCombo = nullptr;
  TFieldDataLink* FFieldLink = nullptr;
  TFieldDataLink* FNavigatorLink = nullptr;
  String FLookupField;
  TField* FDisplayFld = nullptr;
  TField* FValueFld = nullptr;
  TField* FValueFld2 = nullptr;
  TField* FValueFld3 = nullptr;
  String FValue, FValue2, FValue3, FDisplayValue;
  Integer FHiliteRow = -1;
  TqxDBLookupListOptions FOptions;
  // (The title offset is the base grid's FTitleOffset: 1 with loTitles,
  // which sets dgTitles, else 0.)
  bool FFoundValue = false;
  bool FInCellSelect = false;
  bool BeAccurate = false;
  Integer inDataChanged = 0;
  String DummyString;
  Integer lookupFieldCount = 0;
  // The list's own source of the lookup table, owned.
  TDataSource* FLookupSource = nullptr;

  void Paint() override;
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  void CreateWnd() override;
  bool GridAcceptsKey(Word Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

  void WMVScroll(TMessage& Message);
  void WMSize(TMessage& Message);
  void CMEnter(TMessage& Message);
  void CMExit(TMessage& Message);

  // Whether the list may run its combo-dependent steps now: the window
  // exists and the combo is visible or the list is not inside a grid.
  bool CanPosition();
  void InvalidateDataRow(Integer DataRow);
};

// The drop-down every lookup combo makes and owns.
class TqxPopupGrid : public TqxDBLookupList {
  DECLARE_CLASS(TqxPopupGrid, TqxDBLookupList)
  DECLARE_MESSAGE_MAP
  friend class TqxDBCustomLookupCombo;

 public:
  // AOwner must be a lookup combo.
  explicit TqxPopupGrid(TComponent* AOwner);

  bool CanChangeValue() override;
  void LinkActive(bool Value) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

  void WMLButtonUp(TMessage& Message);
};

// The lookup combo's embedded button: press mode only.
class TqxLookupComboButton : public qxedits::TqxEditComboButton {
  DECLARE_CLASS(TqxLookupComboButton, qxedits::TqxEditComboButton)
 public:
  explicit TqxLookupComboButton(TComponent* AOwner) : qxedits::TqxEditComboButton(AOwner) {}

  // The combo two parents up (nil before the button sits in its host).
  TqxDBCustomLookupCombo* Combo() const;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
};

// ---- The lookup combo ------------------------------------------------------------------

class TqxDBCustomLookupCombo : public TCustomEdit, public qxedits::IqxButtonEdit {
  DECLARE_CLASS(TqxDBCustomLookupCombo, TCustomEdit)
  DECLARE_MESSAGE_MAP
  friend class TqxDBLookupList;
  friend class TqxPopupGrid;
  friend class TqxLookupComboButton;

 public:
  explicit TqxDBCustomLookupCombo(TComponent* AOwner);
  // Free takes the window and the child controls (the button host with its
  // button, the grid) down first; the destructor frees the rest.
  void BeforeDestruction() override;
  ~TqxDBCustomLookupCombo() override;

  // ---- Introduced virtual operations, in slot order ----
  virtual void DrawButtonFace(TCanvas* Canvas, const TRect& R, TButtonState State, TControlState ControlState,
                              bool& DoDefault);
  // The search timer's handler (also called directly).
  virtual void IncrementalSearch(TObject* Sender = nullptr);
  virtual bool UsesLookupDialog() { return false; }
  virtual bool FindLookupValue(const String& Value, const String& FieldName, bool PartialMatch);
  virtual bool LookupSearch(const String& SearchValue, const String& SearchField, bool PartialMatch, bool CaseSensitive,
                            bool PerformLookup);
  virtual void DrawFrame(TCanvas* Canvas);
  virtual bool ButtonGlyphIsStored();
  virtual void DoPerformCustomSearch(const String& SearchField, const String& SearchValue, bool PerformLookup,
                                     bool& Found);
  virtual void DoMouseEnter();
  virtual void DoMouseLeave();
  virtual bool UseThemedButtonHotTrack();
  // The two dynamic operations.
  virtual void DropDown();
  virtual void CloseUp(bool modified);

  // ---- Drop-down ----
  void PositionDropDown();
  Integer DropDownColumnsWidth(Integer SkipLast);
  // Nothing (the drop-down's step without a lookup table calls it).
  void RefreshButton() {}
  bool GetDroppedDown() const;

  // ---- Button ----
  void UpdateButtonGlyph();
  void LayoutButton();
  void SetEditRect();
  void RefreshButtonArea();

  // ---- Search ----
  bool UseSeqSearch();
  bool UsesDBaseExpressionIndex();
  void PerformSearch();
  void PrepareLookupIndex(bool ForSearch);
  Integer SearchFieldIndexPos();
  TDataSet* IndexedLookupTable();
  bool LookupTableHasMasterSource();
  bool LookupFindKey(const std::vector<Variant>& Values, Integer Count);
  bool LookupFindNearest(const String& Value, Integer FieldPos);
  bool LookupFindRecord(const String& Value, const String& FieldName, bool PartialMatch, bool CaseSensitive);
  TField* GetIndexField(Integer Index);
  void SetLookupIndexForField(const String& FieldName);
  void SetLookupIndexForFields(TStrings* Fields);
  // ---- (added with the search) ----
  // What a typed key does to the search timer: its interval becomes
  // SearchDelay when that is above 0, and it is enabled. A timer already
  // running keeps its schedule, so one search serves every key typed
  // within the interval.
  void StartSearchTimer();

  // ---- Values and binding ----
  void RefreshDisplay();
  String RefreshValue2();
  String RefreshValue3();
  bool LookupRecordDiffers();
  bool IsDataFieldCalculated();
  bool IsLookupDataField();
  bool CanEdit();
  void EditField();
  void SelectAllText();
  void FetchLookupValues();
  void GridClick(TObject* Sender);
  void UpdateDataSetFields(TDataSet* LookupTable, bool& Modified);
  void SetLookupFieldFromDataField();
  // The drop-down is open, Style is csDropDown, or AutoDropDown is set.
  bool IsTextEditable();
  // The drop-down is open or Style is csDropDown.
  bool AllowsTextEdit();
  // The field link's handlers.
  void DataChange(TObject* Sender);
  void EditingChange(TObject* Sender);
  void UpdateData(TObject* Sender);
  void ActiveChange(TObject* Sender);
  // The navigator link's data-change handler (Navigator mode).
  void NavigatorDataChange(TObject* Sender);
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;

  // ---- Keys ----
  static bool IsSearchKey(Word Code);
  String TextAfterKey(Char Key);
  void HandleTextClick(TMessage& Message);
  void ForwardKeyToGrid(Word& Key, TShiftState Shift);

  // ---- Looks ----
  bool isTransparentEffective();
  TAlignment DisplayAlignment();

  // ---- Properties ----
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  String DataField() const;
  void SetDataField(const String& Value);
  TField* Field() const;
  TFieldDataLink* FieldLink() const { return FFieldLink; }
  TDataSet* LookupTable() const;
  void SetLookupTable(TDataSet* Value);
  String LookupField() const;
  void SetLookupField(const String& Value);
  String Value();
  void SetValue(const String& Value);
  String LookupValue() const;
  void SetLookupValue(const String& Value) { SetValue(Value); }
  String Value2() const;
  String Value3() const;
  String DisplayValue() { return Text(); }
  void SetDisplayValue(const String& Value);
  // The field link's flag (the edit's own is TCustomEdit::ReadOnly).
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  TStrings* Selected() const;
  void SetSelected(TStrings* Value);
  TqxDBLookupListOptions Options() const;
  void SetOptions(TqxDBLookupListOptions Value);
  TStrings* ControlType() const;
  void SetControlType(TStrings* Value);
  bool UseTFields() const { return FUseTFields; }
  void SetUseTFields(bool Value);
  bool Navigator() const { return FNavigator; }
  void SetNavigator(bool Value);
  TqxController* Controller() const { return FController; }
  void SetController(TqxController* Value);
  TqxDBLookupComboStyle Style() const { return FStyle; }
  void SetStyle(TqxDBLookupComboStyle Value);
  Integer DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(Integer Value) { FDropDownCount = Value; }
  Integer DropDownWidth() const { return FDropDownWidth; }
  void SetDropDownWidth(Integer Value) { FDropDownWidth = Value; }
  TLeftRight DropDownAlignment() const { return FDropDownAlignment; }
  void SetDropDownAlignment(TLeftRight Value) { FDropDownAlignment = Value; }
  TqxDropDownGridOptions* DropDownGridOptions() const { return FDropDownGridOptions; }
  void SetDropDownGridOptions(TqxDropDownGridOptions* Value);
  const String& SearchField() const { return FSearchField; }
  void SetSearchField(const String& Value) { FSearchField = Value; }
  Integer SearchDelay() const { return FSearchDelay; }
  void SetSearchDelay(Integer Value) { FSearchDelay = Value; }
  TqxSeqSearchOptions SeqSearchOptions() const { return FSeqSearchOptions; }
  void SetSeqSearchOptions(TqxSeqSearchOptions Value) { FSeqSearchOptions = Value; }
  bool OrderByDisplay() const { return FOrderByDisplay; }
  void SetOrderByDisplay(bool Value) { FOrderByDisplay = Value; }
  bool ShowMatchText() const { return FShowMatchText; }
  void SetShowMatchText(bool Value) { FShowMatchText = Value; }
  bool AutoDropDown() const { return FAutoDropDown; }
  void SetAutoDropDown(bool Value) { FAutoDropDown = Value; }
  bool AllowClearKey() const { return FAllowClearKey; }
  void SetAllowClearKey(bool Value) { FAllowClearKey = Value; }
  bool ControlInfoInDataset() const { return FControlInfoInDataset; }
  void SetControlInfoInDataset(bool Value) { FControlInfoInDataset = Value; }
  bool ShowButton() const;
  void SetShowButton(bool Value);
  TqxComboButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TqxComboButtonStyle Value);
  TBitmap* ButtonGlyph() const;
  void SetButtonGlyph(TBitmap* Value);
  Integer ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(Integer Value);
  TqxButtonEffects* ButtonEffects() const { return FButtonEffects; }
  void SetButtonEffects(TqxButtonEffects* Value);
  TqxEditFrame* Frame() const { return FFrame; }
  void SetFrame(TqxEditFrame* Value);
  bool PreciseEditRegion() const { return FPreciseEditRegion; }
  void SetPreciseEditRegion(bool Value);
  bool DisableThemes() const { return FDisableThemes; }
  void SetDisableThemes(bool Value) { FDisableThemes = Value; }
  TqxDBPicture* Picture() const { return FPicture; }
  void SetPicture(TqxDBPicture* Value);
  TImageList* ImageList() const { return FImageList; }
  void SetImageList(TImageList* Value);
  TqxPopupGrid* Grid() const { return FGrid; }
  TqxLookupComboButton* Button() const { return FButton; }
  qxedits::TBtnWinControl* BtnControl() const { return FBtnControl; }
  TTimer* SearchTimer() const { return FTimer; }

  // ---- Events ----
  TNotifyEvent OnDropDown;
  TNotifyCloseUpEvent OnCloseUp;
  TNotInListEvent OnNotInList;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TqxPerformSearchEvent OnPerformCustomSearch;
  TNotifyEvent OnBeforeDropDown;

  // ---- The button edit's side (qxbuttonhost.h) ----
  template <class TEdit>
  friend qxedits::TqxButtonEditState qxedits::qxButtonEditStateOf(TEdit& Edit);
  qxedits::TqxButtonEditState ButtonEditState() override { return qxedits::qxButtonEditStateOf(*this); }
  void ButtonEditDrawFace(TCanvas* Canvas, const TRect& R, TButtonState State, TControlState ControlState,
                          bool& DoDefault) override {
    DrawButtonFace(Canvas, R, State, ControlState, DoDefault);
  }

 protected:
  // ---- Fields, in declaration order ----
  TqxController* FController = nullptr;
  TqxDBPicture* FPicture = nullptr;
  TLeftRight FDropDownAlignment = TAlignment::taLeftJustify;
  TControlCanvas* FCanvas = nullptr;
  Integer FDropDownCount = 8;
  Integer FDropDownWidth = 0;
  qxedits::TBtnWinControl* FBtnControl = nullptr;
  TqxDBLookupComboStyle FStyle = TqxDBLookupComboStyle::csDropDown;
  // (FOnDropDown, FOnCloseUp, FOnNotInList, FOnMouseEnter, FOnMouseLeave,
  // FOnPerformCustomSearch and FOnBeforeDropDown are the events above; the
  // mouse-in-button flag and SkipUpdate are the button edit side's,
  // qxbuttonhost.h.)
  bool FShowMatchText = false;
  TqxDropDownGridOptions* FDropDownGridOptions = nullptr;
  bool FNavigator = false;
  bool ChangingFromLink = false, ProcessingNotInList = false, InCloseUpEvent = false;
  Integer FSearchDelay = 0;
  bool FAutoDropDown = false;
  String FSearchField;
  TqxSeqSearchOptions FSeqSearchOptions{TqxSeqSearchOption::ssoEnabled};
  bool FOrderByDisplay = true;
  Integer FItemCount = 0;
  bool FPreciseEditRegion = false;
  bool FAllowClearKey = false;
  bool FUseTFields = true;
  TImageList* FImageList = nullptr;
  TqxComboButtonStyle FButtonStyle = TqxComboButtonStyle::cbsDownArrow;
  Integer ExtraHeight = 0;
  bool FControlInfoInDataset = true;
  TqxEditFrame* FFrame = nullptr;
  TqxButtonEffects* FButtonEffects = nullptr;
  Integer FButtonWidth = 0;
  bool SetModifiedInChangeEvent = false, InDropDownEvent = false, InCustomSearch = false;
  bool FDisableThemes = false;
  bool OldShowHint = false;
  bool FMouseInControl = false;
  TFieldDataLink* FFieldLink = nullptr;
  TTimer* FTimer = nullptr;
  TqxPopupGrid* FGrid = nullptr;
  TqxLookupComboButton* FButton = nullptr;
  String FLastSearchKey;
  bool InList = true;
  String TypedInText;
  String OldLookupValue, OldDisplayValue;
  bool InAutoDropDown = false, SkipDataChange = false;
  bool FFocused = false;

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Change() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void DoEnter() override;
  void DoExit() override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

  // ---- Message handlers ----
  // Keys, clipboard, focus and mouse.
  void CNKeyDown(TMessage& Message);  // HandleKeyNotify
  void WMChar(TMessage& Message);
  void WMPaste(TMessage& Message);
  void WMCut(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMLButtonDown(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  void WMLButtonDblClk(TMessage& Message);
  void CMCancelMode(TMessage& Message);
  void CMEnter(TMessage& Message);
  void CMExit(TMessage& Message);
  // Binding.
  void CMGetDataLink(TMessage& Message);
  // Looks.
  void WMPaint(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  void WMSize(TMessage& Message);
  void WMSetFont(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);

  // The drop-down's sizing steps (qxdblook.cpp).
  Integer DropDownHeightFor(Integer Rows);
  void ShowDropDown(bool& HintsOff);
  void ShrinkDropDown();

 private:
  // The close-up's steps (qxdblookcloseup.cpp).
  void EndCloseUp();
  void AcceptUnbound(bool WasInList, bool Accepted, bool DisplayIsValue);
  bool AcceptBound(bool WasInList, bool Accepted, bool DisplayIsValue);
  bool CloseOpenDropDown(bool modified);
  void CheckClosedText();
  // The data change's step with a field (qxdblookvalues.cpp).
  bool FollowField(TField* Field);
  // The owner drawing's steps (qxdblookpaint.cpp).
  TControlCanvas* LookupCanvas();
  void PaintBackground(TCanvas* Canvas, HDC Given, bool Copy, TRect& R, bool& ThemedFace);
  TPoint TextPosition(TCanvas* Canvas, const TRect& R, const String& T);
  void PaintLookupText(TCanvas* Canvas, bool Copy, TRect R, bool ThemedFace);
  // The keys' steps (qxdblookkeys.cpp).
  bool CellEditorKeys(TCustomGrid* Grid, Word& Key, TShiftState Shift);
  void StartSearchForKey(Char Key);
  void CancelTyping();
  bool ClearValueKey(Word Key);
};

namespace qxedits {

// The unit's one mouse hook while a drop-down is open (0 when none).
extern HHOOK LookupMouseHook;
LRESULT qxLookupMouseHookProc(int Code, WPARAM Message, LPARAM Info);
void InstallLookupMouseHook();
void RemoveLookupMouseHook();

// A press held on Source (the combo or its button) and dragged into the
// open List: Source gets WM_LBUTTONUP and the list WM_LBUTTONDOWN.
void ForwardMouseToList(TControl* Source, TqxDBLookupList* List, Integer X, Integer Y);

// Registers the unit's classes (InitializeQxEdits).
void RegisterLookupComboClasses();

}  // namespace qxedits
