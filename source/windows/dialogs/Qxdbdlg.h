// The lookup form and the lookup combo that opens it.
//
// TqxLookupDlg (its layout in Qxdbdlg.layout) picks a record of a data set:
// an incremental search edit above a data-aware grid, optionally the key
// combo TqxTempKeyCombo ("Search &By") that switches the sort order, a
// status header (table name, "Rec # n of m"), up to two user buttons and
// OK/Cancel. qxExecuteLookupDlg makes, fills, shows and frees it; the data
// set stays on the record the user left selected, and the answer is
// whether the form closed with OK. The form is the application's and lives
// only during that call; its data source lets go of the data set on every
// way out, errors included.
//
// What callers rely on:
// - Columns: a non-empty Selected list (the selected-fields format of
//   QxLists.h) is the grid's; without one every visible field gets a line.
//   A closed data set shows the information box "DataSet for this
//   component must be active." and an empty form, whose OK still answers
//   true (kept as it always was).
// - The key combo shows only where a sort order can be chosen: a "TTable"
//   or "TClientDataSet" kind, a data set publishing IndexDefs, or one whose
//   key combo offers all fields. Elsewhere opShowSearchBy is dropped.
// - The form is sized to its columns within MaxWidth x MaxHeight (0: the
//   screen less 40 x 200 pixels) and never narrower than its buttons need:
//   the last column takes up any difference. It sits in the work area,
//   centred horizontally unless OnInitDialog moved it.
// - Keys (the form previews them): Enter closes with OK; Page Up, Page
//   Down, Up and Down move the grid's record while the focus stays in the
//   search edit. With the key combo focused, Down opens its list and Enter
//   or Escape closes it and goes back to the search edit. A double click
//   on a grid that cannot be edited closes with OK, except on a memo cell
//   whose memo dialog is enabled.
// - Closing is refused while the key combo's list is open; otherwise a
//   pending incremental search runs first, then OnCloseDialog fires.
// - Under an NT-family system profile (the default) the form re-creates
//   its window once, at its first change of visibility; controls, texts
//   and the focus survive it.
//
// TqxDBLookupComboDlg is a lookup combo (qxdblook.h) whose ellipsis button
// opens the form on the lookup table instead of dropping a grid down. OK
// writes the chosen record's values into the data field (for a
// calculated data field, into the fields the lookup fills); Cancel leaves
// the value and the field as they were. OnCloseUp fires with the result in
// both cases; the combo's data set's controls are enabled again and its
// end step (text selected, button repainted) runs on every exit, errors
// included. Without an open lookup table: the warning "No lookup table
// specified!" and nothing else. A read-only combo opens nothing.
#pragma once

#include "platform/db/DB.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/Qxkeycb.h"
#include "source/windows/edits/qxdblook.h"
#include "source/windows/grid/Qxdbgrid.h"

// ---- Types shared by the lookup form and its two users ------------------------------------

enum class TqxDBLookupDlgOption {
  opShowOKCancel, opShowSearchBy, opGroupControls, opFixFirstColumn, opShowStatusBar, opDisableReorderColumns
};
DECLARE_ENUM_INFO(TqxDBLookupDlgOption)
using TqxDBLookupDlgOptions = TSet<TqxDBLookupDlgOption>;
inline constexpr TqxDBLookupDlgOptions DefaultQxLookupDlgOptions{TqxDBLookupDlgOption::opShowOKCancel,
                                                                 TqxDBLookupDlgOption::opShowSearchBy};
// The grid options both users start with, and the value a layout leaves
// unstored: a layout never reads back anything but what was written.
inline constexpr TqxDBGridOptions DefaultQxLookupGridOptions{
    TqxDBGridOption::dgTitles,         TqxDBGridOption::dgIndicator,    TqxDBGridOption::dgColumnResize,
    TqxDBGridOption::dgColLines,       TqxDBGridOption::dgRowLines,     TqxDBGridOption::dgTabs,
    TqxDBGridOption::dgRowSelect,      TqxDBGridOption::dgAlwaysShowSelection,
    TqxDBGridOption::dgConfirmDelete,  TqxDBGridOption::dgPerfectRowFit};

class TqxLookupDlg;
// (Sender: the form, LookupTable: the searched data set).
using TqxUserButtonEvent = TEvent<void(TObject* Sender, TDataSet* LookupTable)>;
using TqxOnInitDialogEvent = TEvent<void(TqxLookupDlg* Dialog)>;
using TqxSyncDataSetsEvent = TEvent<void(TObject* Sender, TDataSet* MoveDataSet, TDataSet* BaseDataSet)>;

// ---- The key combo of the form ------------------------------------------------------------

class TqxTempKeyCombo : public TqxKeyCombo {
  DECLARE_CLASS(TqxTempKeyCombo, TqxKeyCombo)
 public:
  // Owner: the lookup form (LookupDlg; nil for any other owner).
  explicit TqxTempKeyCombo(TComponent* AOwner);
  TqxLookupDlg* LookupDlg = nullptr;

 protected:
  // Down without Alt while the list is closed: focus and open the list.
  void KeyDown(Word& Key, TShiftState Shift) override;
  // The key combo's own change, then the form's.
  void Change() override;
};

// ---- The form -----------------------------------------------------------------------------

class TqxLookupDlg : public TForm {
  DECLARE_CLASS(TqxLookupDlg, TForm)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxLookupDlg(TComponent* AOwner);

  // ---- Published handlers ----
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void qxDBGrid1DblClick(TObject* Sender);
  void qxDBGrid1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void qxDBGrid1ColumnMoved(TObject* Sender, Integer FromIndex, Integer ToIndex);
  void DataSource1DataChange(TObject* Sender, TField* Field);
  void UserButton1Click(TObject* Sender);
  void UserButton2Click(TObject* Sender);
  // The sort order chosen in the key combo: the search edit emptied
  // (unless showing), the order applied, the columns fitted again, the
  // focus back in the search edit, OnSortChange.
  void KeyComboChange();

  // ---- Published components (made by the layout) ----
  TLabel* SearchCharacterLabel = nullptr;
  TqxIncrementalSearch* qxIncrementalSearch1 = nullptr;
  TLabel* SortByLabel = nullptr;
  TqxDBGrid* qxDBGrid1 = nullptr;
  THeaderControl* StatusHeader = nullptr;
  TPanel* UserButtonPanel = nullptr;
  TButton* UserButton1 = nullptr;
  TButton* UserButton2 = nullptr;
  TDataSource* DataSource1 = nullptr;

  // ---- Fields ----
  bool InShow = false;
  String InitialSearchText;
  bool ShowingChanged = false;
  Integer OrigLeft = -1;
  TComponent* CallingComponent = nullptr;
  bool initialized = false;
  bool PictureMaskFromField = false;
  TButton* OKBtn = nullptr;
  TButton* CancelBtn = nullptr;
  Integer MaxWidth = 0;
  Integer MaxHeight = 360;
  TqxDBLookupDlgOptions Options;
  bool ClickedMemoField = false;
  TDataSet* ThisDataSet = nullptr;
  TqxTempKeyCombo* qxKeyCombo1 = nullptr;

 protected:
  // Makes the key combo once the layout is read.
  void DoCreate() override;
  void DoShow() override;
  void Activate() override;

 private:
  // The caller's handlers arrive with the form's settings.
  friend bool qxExecuteLookupDlg(TCustomForm* ActiveForm, TComponent* CallingComponent, TStrings* Selected,
                                 bool PictureMaskFromField, bool UseTFields, const String& SearchText,
                                 TqxUserButtonEvent OnUserButton1Click, TqxUserButtonEvent OnUserButton2Click,
                                 TqxOnInitDialogEvent OnInitDialog, TqxOnInitDialogEvent OnCloseDialog,
                                 TNotifyEvent OnSortChange, const String& UserButton1Caption,
                                 const String& UserButton2Caption, TEditCharCase CharCase, Integer MaxHeight,
                                 Integer MaxWidth, const String& Caption, TAlignment GridTitleAlignment,
                                 TColor GridColor, TqxDBGridOptions GridOptions, TqxDBLookupDlgOptions Options,
                                 TDataSet* DataSet);

  TqxUserButtonEvent FOnUserButton1Click;
  TqxUserButtonEvent FOnUserButton2Click;
  TqxOnInitDialogEvent FOnInitDialog;
  TqxOnInitDialogEvent FOnCloseDialog;
  TNotifyEvent FOnSortChange;

  void CMShowingChanged(TMessage& Message);
  // Changes of visibility handled so far.
  Integer ShowingHandled = 0;
  // The search edit's field is the grid's first field, unless the grid
  // uses the fields' own properties or a "TTable" kind has index fields.
  void SetDefaultSearchField();
  void ApplySearchOrder();
  // The index fields the chosen sort order puts first.
  void SearchOrderFields(TStrings* List);
  void SizeForm(bool ColumnsOnly);
  // What OK, Cancel, the user buttons, the label and the status header
  // need of the grid's width.
  Integer MinimumWidth();
  // Widens the last column to MinWidth when the columns (with the
  // scroll-bar allowance) are narrower; answers their width.
  Integer FitColumns(Integer MinWidth);
  void PlaceInWorkArea(bool Left, bool Top);
  void UpdateStatus();
  void ApplyTexts();
  bool KeyComboShown();
};

// Runs the lookup form on DataSet (see the top). Selected, the picture
// masks and control types are copied, never kept.
bool qxExecuteLookupDlg(TCustomForm* ActiveForm, TComponent* CallingComponent, TStrings* Selected,
                        bool PictureMaskFromField, bool UseTFields, const String& SearchText,
                        TqxUserButtonEvent OnUserButton1Click, TqxUserButtonEvent OnUserButton2Click,
                        TqxOnInitDialogEvent OnInitDialog, TqxOnInitDialogEvent OnCloseDialog,
                        TNotifyEvent OnSortChange, const String& UserButton1Caption,
                        const String& UserButton2Caption, TEditCharCase CharCase, Integer MaxHeight, Integer MaxWidth,
                        const String& Caption, TAlignment GridTitleAlignment, TColor GridColor,
                        TqxDBGridOptions GridOptions, TqxDBLookupDlgOptions Options, TDataSet* DataSet);

// ---- The lookup combo with a dialog -------------------------------------------------------

class TqxDBLookupComboDlg : public TqxDBCustomLookupCombo {
  DECLARE_CLASS(TqxDBLookupComboDlg, TqxDBCustomLookupCombo)
 public:
  explicit TqxDBLookupComboDlg(TComponent* AOwner);
  ~TqxDBLookupComboDlg() override;

  bool UsesLookupDialog() override { return true; }
  // Opens the lookup form (see the top).
  void DropDown() override;

  // ---- The dialog settings (the combo's own UseTFields, CharCase and
  // ControlType serve as theirs) ----
  TqxDBLookupDlgOptions Options() const { return FOptions; }
  void SetOptions(TqxDBLookupDlgOptions Value) { FOptions = Value; }
  TqxDBGridOptions GridOptions() const { return FGridOptions; }
  void SetGridOptions(TqxDBGridOptions Value) { FGridOptions = Value; }
  TColor GridColor() const { return FGridColor; }
  void SetGridColor(TColor Value) { FGridColor = Value; }
  TAlignment GridTitleAlignment() const { return FGridTitleAlignment; }
  void SetGridTitleAlignment(TAlignment Value) { FGridTitleAlignment = Value; }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }
  Integer MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(Integer Value) { FMaxWidth = Value; }
  Integer MaxHeight() const { return FMaxHeight; }
  void SetMaxHeight(Integer Value) { FMaxHeight = Value; }
  const String& UserButton1Caption() const { return FUserButton1Caption; }
  void SetUserButton1Caption(const String& Value) { FUserButton1Caption = Value; }
  const String& UserButton2Caption() const { return FUserButton2Caption; }
  void SetUserButton2Caption(const String& Value) { FUserButton2Caption = Value; }
  bool PictureMaskFromField() const { return FPictureMaskFromField; }
  void SetPictureMaskFromField(bool Value) { FPictureMaskFromField = Value; }
  TStrings* PictureMasks() const { return FPictureMasks; }
  void SetPictureMasks(TStrings* Value);
  bool PictureMaskFromDataSet() const { return FPictureMaskFromDataSet; }
  void SetPictureMaskFromDataSet(bool Value) { FPictureMaskFromDataSet = Value; }
  TqxUserButtonEvent OnUserButton1Click;
  TqxUserButtonEvent OnUserButton2Click;
  TqxOnInitDialogEvent OnInitDialog;
  TqxOnInitDialogEvent OnCloseDialog;
  TNotifyEvent OnSortChange;

 private:
  bool RunDialog(const String& SearchText);
  void DropDownCalculated(const String& SearchText, bool& Modified);
  void DropDownDataField(const String& SearchText);
  void PositionOnComboValues(TDataSet* Table);
  void OrderBySelected(TDataSet* Table);
  void EndDropDown(bool Modified);

  TqxDBLookupDlgOptions FOptions = DefaultQxLookupDlgOptions;
  TqxDBGridOptions FGridOptions = DefaultQxLookupGridOptions;
  TColor FGridColor = clWhite;
  TAlignment FGridTitleAlignment = TAlignment::taLeftJustify;
  String FCaption = u"Lookup";
  Integer FMaxWidth = 0;
  Integer FMaxHeight = 209;
  String FUserButton1Caption, FUserButton2Caption;
  bool FPictureMaskFromField = false;
  TStrings* FPictureMasks = nullptr;
  bool FPictureMaskFromDataSet = true;
};

namespace qxdialogs {
void RegisterLookupDialogClasses();
}
