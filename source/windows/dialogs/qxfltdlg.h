// The filter dialog component TqxFilterDialog: an ordered list of per-field
// criteria (FieldInfo) for the data set behind DataSource, with the
// settings of the filter form and engine. Every data-aware grid owns one
// (its title filter form makes it), which holds the grid's column filters.
//
// The criteria model (TqxFieldInfo, AddFieldInfo, ClearFilter), the
// database view of the fields (AllFields), the companion settings objects
// and every published property with the constructor's defaults.
// DataSource is held through a data link (TqxFilterDataLink) and becomes
// nil when its data source is freed.
//
// Applying: Execute shows the "Super Search" form (TqxFilterDlg) and applies
// its criteria on OK when they changed or the filter is not on yet;
// ApplyFilter applies the criteria as they stand. The local method
// (fdByFilter) installs the helper form's record filter (Qxfltdum.h), sets
// the data set's Filter expression, or both, and on the library's indexed
// tables an index range; the query method (fdByQueryModify) splices WHERE
// lines into the data set's statement, saved and put back by the next
// rewrite and by ClearFilter. Every operator value reaches a statement or
// an expression inside a quoted literal or as a checked number, or is
// refused before the data set is touched. Nothing runs without a data set;
// the local method needs an open one (an error box otherwise). A close of
// the data set, other than the engine's own, forgets the local method's
// criteria. A value a program set that does not suit its field raises
// EConvertError from the record filter, the data set staying usable. A
// dialog freed while its record filter is installed takes it off the data
// set.
// The value syntax of a criterion's text: qxGetFilterOperator and
// qxNextFilterAlternative below.
//
// Settings with behaviour: DlgHeight keeps only values above 267;
// FilterMethod refuses fdByQueryParams (ERangeError) and, on a data set
// that offers no SQL property, refuses fdByQueryModify with a warning and
// keeps fdByFilter; the operator words are stored trimmed of blanks and
// tabs, and any two equal (case ignored) give a warning at every setting,
// the value staying stored.
#pragma once

#include "platform/core/Collections.h"
#include "platform/core/Lists.h"
#include "platform/core/StringList.h"
#include "platform/core/Variant.h"
#include "platform/db/DataLinks.h"
#include "platform/ui/Forms.h"
#include "source/windows/foundation/qxDialog.h"

class TqxFilterDlg;
class TqxDummyForm;
class TqxFilterDataLink;
class TqxFilterDialog;
class TParam;
// The filter form's controls.
class TButton;
class TCheckBox;
class TCustomEdit;
class TEdit;
class TLabel;
class TListBox;
class TPageControl;
class TPanel;
class TRadioGroup;
class TTabControl;
class TTabSheet;
class TqxDBComboBox;
class TqxDBDateTimePicker;
class TqxDBEdit;

enum class TqxFilterMatchType : Byte {
  fdMatchStart, fdMatchAny, fdMatchExact, fdMatchEnd, fdMatchRange, fdMatchKeyword, fdMatchNone
};
DECLARE_ENUM_INFO(TqxFilterMatchType)
// FilterMethod takes fdByFilter and fdByQueryModify only.
enum class TqxFilterMethod { fdByFilter, fdByQueryModify, fdByQueryParams };
DECLARE_ENUM_INFO(TqxFilterMethod)
// DefaultMatchType takes fdMatchStart to fdMatchExact only.
using TqxDefaultMatchType = TqxFilterMatchType;
enum class TqxDefaultFilterBy { fdSmartFilter, fdFilterByRange, fdFilterByValue };
DECLARE_ENUM_INFO(TqxDefaultFilterBy)
enum class TqxFilterDialogOption {
  fdCaseSensitive, fdShowCaseSensitive, fdShowOKCancel, fdShowViewSummary, fdShowFieldOrder, fdShowValueRangeTab,
  fdShowNonMatching, fdHidePartialAnywhere, fdDisableDateTimePicker, fdSizeable, fdTabsAtTop
};
DECLARE_ENUM_INFO(TqxFilterDialogOption)
using TqxFilterDialogOptions = TSet<TqxFilterDialogOption>;
enum class TqxFilterFieldsFetchType { fmUseTTable, fmUseSQL, fmUseTFields };
DECLARE_ENUM_INFO(TqxFilterFieldsFetchType)
enum class TqxFilterDialogSort { fdSortByFieldNo, fdSortByFieldName };
DECLARE_ENUM_INFO(TqxFilterDialogSort)
enum class TqxFilterOptimization { fdNone, fdUseAllIndexes, fdUseActiveIndex };
DECLARE_ENUM_INFO(TqxFilterOptimization)
enum class TqxQueryFormatDateMode { qfdMonthDayYear, qfdDayMonthYear, qfdYearMonthDay };
DECLARE_ENUM_INFO(TqxQueryFormatDateMode)
enum class TqxDatasetFilterType { fdUseOnFilter, fdUseFilterProp, fdUseBothFilterTypes };
DECLARE_ENUM_INFO(TqxDatasetFilterType)
enum class TqxOnFilterPropertyOption { fdClearWhenNoCriteria, fdClearWhenCloseDataSet };
DECLARE_ENUM_INFO(TqxOnFilterPropertyOption)
using TqxOnFilterPropertyOptions = TSet<TqxOnFilterPropertyOption>;
enum class TqxFilterDialogRoundingMethod { fdrmFixed, fdrmRelative };
DECLARE_ENUM_INFO(TqxFilterDialogRoundingMethod)

// One criterion.
class TqxFieldInfo : public TObject {
  DECLARE_CLASS(TqxFieldInfo, TObject)
 public:
  String FieldName;
  String DisplayLabel;
  TqxFilterMatchType MatchType = TqxFilterMatchType::fdMatchStart;
  String FilterValue;
  String MinValue, MaxValue;
  bool CaseSensitive = false;
  bool NonMatching = false;
  Integer Tag = 0;
  String TagString;
};

// The database view of one field.
class TqxDBFieldInfo : public TObject {
  DECLARE_CLASS(TqxDBFieldInfo, TObject)
 public:
  String LogicalFieldName;
  String PhysicalFieldName;
  String TableName;
  TFieldType FieldType = TFieldType::ftUnknown;
  String DisplayLabel;
  Integer Size = 0;
};

// The operator words of a criterion's value text.
class TqxFieldOperators : public TPersistent {
  DECLARE_CLASS(TqxFieldOperators, TPersistent)
 public:
  void Assign(TPersistent* Source) override;
  const String& OrChar() const { return FOrChar; }
  void SetOrChar(const String& Value);
  const String& AndChar() const { return FAndChar; }
  void SetAndChar(const String& Value);
  const String& NullChar() const { return FNullChar; }
  void SetNullChar(const String& Value);

 private:
  String FOrChar = u"or";
  String FAndChar = u"and";
  String FNullChar = u"null";
};

class TqxFilterDialogRounding : public TPersistent {
  DECLARE_CLASS(TqxFilterDialogRounding, TPersistent)
 public:
  void Assign(TPersistent* Source) override;
  Double Epsilon = 0.0001;
  TqxFilterDialogRoundingMethod RoundingMethod = TqxFilterDialogRoundingMethod::fdrmFixed;
};

class TqxFilterPropertyOptions : public TPersistent {
  DECLARE_CLASS(TqxFilterPropertyOptions, TPersistent)
 public:
  void Assign(TPersistent* Source) override;
  TqxDatasetFilterType DatasetFilterType = TqxDatasetFilterType::fdUseOnFilter;
  bool UseLikeOperator = false;
  String LikeWildcardChar = u"%";
  bool LikeSupportsUpperKeyword = false;
  bool UseBracketsAroundFields = true;
};

class TqxSQLTablesCollectionItem : public TCollectionItem {
  DECLARE_CLASS(TqxSQLTablesCollectionItem, TCollectionItem)
 public:
  explicit TqxSQLTablesCollectionItem(TCollection* Collection) : TCollectionItem(Collection) {}
  void Assign(TPersistent* Source) override;
  String TableName;
  String TableAliasName;

 protected:
  // The index, " - ", then the alias, else the table, else "<Unassigned>".
  String GetDisplayName() override;
};

class TqxSQLTablesCollection : public TOwnedCollection {
  DECLARE_CLASS(TqxSQLTablesCollection, TOwnedCollection)
 public:
  explicit TqxSQLTablesCollection(TPersistent* AOwner)
      : TOwnedCollection(AOwner, TqxSQLTablesCollectionItem::StaticClass()) {}
  TqxSQLTablesCollectionItem* Add() { return static_cast<TqxSQLTablesCollectionItem*>(TOwnedCollection::Add()); }
};

using TqxOnInitFilterDlgEvent = TEvent<void(TqxFilterDlg* Dialog)>;
using TqxOnExecuteSQLEvent = TEvent<void(TqxFilterDlg* Dialog, TDataSet* Query)>;
using TqxOnEncodeValueEvent = TEvent<void(TFieldType AFieldType, String AFieldName, String& AUserValue)>;
using TqxOnEncodeDateTimeEvent =
    TEvent<void(TDateTime ADateTime, TFieldType AFieldType, String AFieldName, String& FormattedDateStr)>;
using TqxOnSelectFilterField =
    TEvent<void(TObject* Sender, String FieldName, String& PictureMask, TStrings* ComboList)>;
using TqxOnInitTempDataSetEvent = TEvent<void(TObject* Sender, TDataSet* OrigDataSet, TDataSet* TempDataSet)>;
using TqxOnAcceptFilterRecord =
    TEvent<void(TObject* Sender, TDataSet* DataSet, bool& Accept, bool& DefaultFiltering)>;
using TqxFilterDialogSummaryEvent = TEvent<void(TObject* Sender, TList* AFieldInfo, bool& DoDefault)>;

class TqxFilterDialog : public TqxCustomDialog {
  DECLARE_CLASS(TqxFilterDialog, TqxCustomDialog)
 public:
  explicit TqxFilterDialog(TComponent* AOwner);
  ~TqxFilterDialog() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // ---- Published ----
  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* Value);
  TqxFilterDialogOptions Options() const { return FOptions; }
  void SetOptions(TqxFilterDialogOptions Value) { FOptions = Value; }
  TqxFieldOperators* FieldOperators() const { return FFieldOperators; }
  void SetFieldOperators(TqxFieldOperators* Value) { FFieldOperators->Assign(Value); }
  TqxFilterDialogRounding* Rounding() const { return FRounding; }
  void SetRounding(TqxFilterDialogRounding* Value) { FRounding->Assign(Value); }
  TqxFilterPropertyOptions* FilterPropertyOptions() const { return FFilterPropertyOptions; }
  void SetFilterPropertyOptions(TqxFilterPropertyOptions* Value) { FFilterPropertyOptions->Assign(Value); }
  TStrings* SelectedFields() const { return FSelectedFields; }
  void SetSelectedFields(TStrings* Value) { FSelectedFields->Assign(Value); }
  TqxSQLTablesCollection* SQLTables() const { return FSQLTables; }
  void SetSQLTables(TqxSQLTablesCollection* Value) { FSQLTables->Assign(Value); }
  TqxFilterDialogSort SortBy = TqxFilterDialogSort::fdSortByFieldNo;
  String Caption;
  TqxFilterMethod FilterMethod() const { return FFilterMethod; }
  void SetFilterMethod(TqxFilterMethod Value);
  TqxDefaultMatchType DefaultMatchType = TqxFilterMatchType::fdMatchStart;
  TqxDefaultFilterBy DefaultFilterBy = TqxDefaultFilterBy::fdSmartFilter;
  String DefaultField;
  TqxFilterFieldsFetchType FieldsFetchMethod = TqxFilterFieldsFetchType::fmUseTTable;
  TqxOnFilterPropertyOptions OnFilterPropertyOptions{TqxOnFilterPropertyOption::fdClearWhenNoCriteria,
                                                     TqxOnFilterPropertyOption::fdClearWhenCloseDataSet};
  TqxFilterOptimization FilterOptimization = TqxFilterOptimization::fdNone;
  Word UpperRangePadChar = 122;
  Integer DlgHeight() const { return FDlgHeight; }
  void SetDlgHeight(Integer Value);
  TqxQueryFormatDateMode QueryFormatDateMode = TqxQueryFormatDateMode::qfdMonthDayYear;
  String SQLUpperString;
  String SQLPropertyName;
  TqxOnInitFilterDlgEvent OnInitDialog;
  TqxOnExecuteSQLEvent OnExecuteSQL;
  TqxOnEncodeValueEvent OnEncodeValue;
  TqxOnEncodeDateTimeEvent OnEncodeDateTime;
  TqxOnSelectFilterField OnSelectField;
  TqxOnInitTempDataSetEvent OnInitTempDataSet;
  TqxOnAcceptFilterRecord OnAcceptFilterRecord;
  TqxFilterDialogSummaryEvent OnDialogSummary;

  // ---- Public state ----
  // TqxDBFieldInfo objects, owned.
  TList* AllFields() const { return FAllFields; }
  bool ShowDialog = true;
  // The criteria (TqxFieldInfo), in the order entered; owned.
  TList* FieldInfo() const { return FFieldInfo; }
  TqxFilterDlg* Form = nullptr;
  TStringList* SQLWhereClause() const { return FSQLWhereClause; }
  // Elements 0..4, all False.
  Variant Patch;

  // A new empty criterion, appended to FieldInfo.
  TqxFieldInfo* AddFieldInfo();
  // Frees every criterion; a filter already in force stays. With the query
  // method the statement before the first rewrite is put back (the data set
  // is not reopened).
  void ClearFilter();
  bool Execute() override;
  TDataSet* GetPrimaryDataSet() override;

  // The dialog's own operations, in this order of slots.
  virtual void DoDialogSummary(TList* AFieldInfo);
  virtual void GetSQLPropertyName(String& Name);
  virtual void DoInitDialog();
  virtual void DataSetActiveChanged(bool Active);
  virtual void DoSelectField(const String& FieldName, String& PictureMask, TStrings* ComboList);
  virtual void DoInitTempDataSet(TDataSet* OrigDataSet, TDataSet* TempDataSet);
  virtual void DoAcceptFilterRecord(TDataSet* DataSet, bool& Accept, bool& DefaultFiltering);
  virtual void FetchDBFieldInfo();
  virtual void BuildFieldList();
  virtual void ParseSQL(TStrings* WhereClause);
  virtual TDataSet* GetEffectiveDataSet(TDataSet* DataSet);
  virtual void InitFields();

  bool ExecuteDialog(bool ExecuteQuery, TStrings* ReturnWhereClause);
  void ApplyFilter();
  TqxDBFieldInfo* GetDBInfoForField(const String& AFilterFieldName);
  void AddDependent(TComponent* Component);
  void RemoveDependent(TComponent* Component);
  String GetSQLUpperFunction();

 protected:
  void ApplyLocalFilter();
  // The data set's Filter expression from the criteria; false only when the
  // data set rejected it (after a warning; the filter is then dropped). A
  // value that does not convert to its number field raises EConvertError
  // before the data set closes.
  bool BuildFilterText();
  // At most one index range on a data set of the indexed-table family.
  void ApplyRanges();
  // The criteria as SQL condition lines, spliced into the data set's
  // statement (saved before the first rewrite) and reopened when
  // ExecuteQuery. Values reach the statement only inside literals or as
  // checked numbers; every check runs before the data set closes, so a
  // refused criterion (a warning for a missing field, EConvertError for a
  // value) leaves the data set and its statement as they were.
  void BuildQueryWhere(bool ExecuteQuery, TStrings* ReturnWhereClause);

 private:
  friend class TqxDummyForm;
  friend class TqxFilterDlg;
  friend class TqxFilterDataLink;

  TDataSource* FDataSource = nullptr;
  TqxFilterDataLink* FDataLink = nullptr;
  TqxDummyForm* FDummyForm = nullptr;
  TqxFilterMethod FFilterMethod = TqxFilterMethod::fdByFilter;
  Integer FDlgHeight = 267;
  // The statement before the first rewrite; empty while none is in force.
  TStringList* FOrigSQL = nullptr;
  // Puts the statement before the first rewrite back and forgets it.
  void RestoreStatement();
  bool FRangeApplied = false;
  // Set while the engine itself closes and reopens the data set.
  bool SkipClearFieldInfo = false;
  TList* FDependentComponents = nullptr;
  TqxFilterDialogOptions FOptions{TqxFilterDialogOption::fdShowCaseSensitive, TqxFilterDialogOption::fdShowOKCancel,
                                  TqxFilterDialogOption::fdShowViewSummary, TqxFilterDialogOption::fdShowFieldOrder,
                                  TqxFilterDialogOption::fdShowValueRangeTab};
  TqxFieldOperators* FFieldOperators = nullptr;
  TqxFilterDialogRounding* FRounding = nullptr;
  TqxFilterPropertyOptions* FFilterPropertyOptions = nullptr;
  TStrings* FSelectedFields = nullptr;
  TqxSQLTablesCollection* FSQLTables = nullptr;
  TList* FAllFields = nullptr;
  TList* FFieldInfo = nullptr;
  TStringList* FSQLWhereClause = nullptr;
};

// The data link behind a filter dialog's DataSource: the data set closing
// tells the dialog (DataSetActiveChanged).
class TqxFilterDataLink : public TDataLink {
  DECLARE_CLASS(TqxFilterDataLink, TDataLink)
 public:
  explicit TqxFilterDataLink(TqxFilterDialog* AFilterDialog) : FFilterDialog(AFilterDialog) {}
  TqxFilterDialog* FilterDialog() const { return FFilterDialog; }

 protected:
  void ActiveChanged() override;

 private:
  TqxFilterDialog* FFilterDialog;
};

// The value syntax of a criterion's value text: the operator word that
// joins its alternatives (OrChar or AndChar; empty when neither occurs
// after the first token) and the alternatives one by one from a 1-based
// Position, which becomes -1 when the text is used up.
void qxGetFilterOperator(StringView Value, const TqxFieldOperators* Operators, bool& IsOr, bool& IsAnd,
                         String& OperatorWord);
void qxNextFilterAlternative(StringView Value, StringView OperatorWord, Integer& Position, String& Alternative);

// Publishes the filter dialog's classes (called by the dialogs' start-up).
namespace qxdialogs {
void RegisterFilterDialogClasses();
// The filter form and the summary window.
void RegisterFilterFormClasses();
}

// The "Super Search" form ExecuteDialog shows (layout "TQXFILTERDLG"): the
// data set's fields on the left ("All" or only the "Searched" ones, in
// alphabetic or logical order), the selected field's criterion on the right,
// by value (with a search type) or by range. It keeps its own copy of the
// criteria (FieldInfo, owned) and sets FilterChanged when they differ from
// what was applied; the dialog takes the copy back only after an OK close.
//
// Leaving a field stores its entries first (SelectField): a value or range
// text that does not suit the field's type keeps the user there (the page,
// the list's selection and the focus go back to the bad text, and OK is
// refused); no message is shown. The OK button starts disabled and is
// enabled by the first change in any entry control.
class TqxFilterDlg : public TForm {
  DECLARE_CLASS(TqxFilterDlg, TForm)
 public:
  // Reads the layout, copies the dialog's criteria into the form, makes OK
  // and Cancel, and has the dialog find its fields (InitFields).
  // Whole once constructed, made with new or with Create<> (CreateDlg):
  // the constructor runs AfterConstruction, which reads the layout and does
  // the rest once.
  TqxFilterDlg(TComponent* AOwner, TqxFilterDialog* ADlgComponent);
  ~TqxFilterDlg() override;
  void AfterConstruction() override;
  static TqxFilterDlg* CreateDlg(TComponent* AOwner, TqxFilterDialog* ADlgComponent);

  // Frees ToList's entries, then copies each entry of FromList (a source
  // without a label first gets its field name as label); FieldName is
  // looked up again from the label.
  void CopyList(TList* FromList, TList* ToList);
  void RefreshFieldList(bool ShowAll);
  // The form's criterion of the label (case ignored, "~" read as a blank).
  bool GetFilterField(const String& ADisplayLabel, TqxFieldInfo*& FldInfo);
  void SetFilterfield(const String& ADisplayLabel, TqxFilterMatchType AMatchType, const String& AFilterValue,
                      const String& AMinValue, const String& AMaxValue, bool ACaseSensitive, bool ANonMatching);
  bool SelectField(bool FieldChanged);
  void SelectPage();
  void SelectFocus();
  void AdjustFieldTabSet(Integer NewTab);

  // ---- Handlers (published) ----
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void FieldsListBoxClick(TObject* Sender);
  void FieldOrderClick(TObject* Sender);
  void FieldTabSetChanging(TObject* Sender, bool& AllowChange);
  void FieldTabSetChange(TObject* Sender);
  void ValueRangeTabSetChange(TObject* Sender);
  void MatchTypeGroupClick(TObject* Sender);
  void ClearSearchButtonClick(TObject* Sender);
  void ViewButtonClick(TObject* Sender);
  void FieldCriteriaPanelResize(TObject* Sender);
  void EntryChange(TObject* Sender);
  void FilterValueClearButtonClick(TObject* Sender);
  void MinValueClearButtonClick(TObject* Sender);
  void MaxValueClearButtonClick(TObject* Sender);

  // ---- Components (made by the layout) ----
  TPanel* FieldListPanel = nullptr;
  TPanel* FieldsLabelPanel = nullptr;
  TLabel* FieldsLbl = nullptr;
  TTabControl* FieldTabSet = nullptr;
  TListBox* FieldsListBox = nullptr;
  TPanel* FieldOrderPanel = nullptr;
  TRadioGroup* FieldOrder = nullptr;
  TPanel* FieldCriteriaPanel = nullptr;
  TPanel* CriteriaLabelPanel = nullptr;
  TLabel* FieldCriteria = nullptr;
  TPageControl* SelectNotebook = nullptr;
  TTabSheet* TabSheet1 = nullptr;
  TTabSheet* TabSheet2 = nullptr;
  TPanel* ButtonPanel = nullptr;
  TButton* ViewButton = nullptr;
  TButton* ClearSearchButton = nullptr;
  TLabel* FieldValueLbl = nullptr;
  TqxDBEdit* FilterValueEdit = nullptr;
  TqxDBComboBox* FilterValueCombo = nullptr;
  TButton* FilterValueClearButton = nullptr;
  TRadioGroup* MatchTypeGroup = nullptr;
  TPanel* Panel1 = nullptr;
  TCheckBox* CaseSensitive = nullptr;
  TCheckBox* Nonmatching = nullptr;
  TLabel* StartingRangeLbl = nullptr;
  TEdit* MinValueEdit = nullptr;
  TqxDBDateTimePicker* MinDateEdit = nullptr;
  TButton* MinValueClearButton = nullptr;
  TLabel* EndingRangeLbl = nullptr;
  TEdit* MaxValueEdit = nullptr;
  TqxDBDateTimePicker* MaxDateEdit = nullptr;
  TButton* MaxValueClearButton = nullptr;
  TPanel* OKCancelPanel = nullptr;

  // ---- Fields ----
  // The list index of the field whose entries the controls show, or -1.
  Integer LastItemIndex = -1;
  bool FormActivated = false;
  TqxFilterDialog* DlgComponent = nullptr;
  TDataSet* DlgDataSet = nullptr;
  // TqxFieldInfo objects, owned.
  TList* FieldInfo = nullptr;
  // The controls in use: the plain edits or the date pickers, the value
  // edit or the value combo.
  TCustomEdit* MinValueEditControl = nullptr;
  TCustomEdit* MaxValueEditControl = nullptr;
  TCustomEdit* FilterValueEditControl = nullptr;
  TButton* OKBtn = nullptr;
  TButton* CancelBtn = nullptr;
  bool FilterChanged = false;

 private:
  TFieldType GetFieldType(const String& Label);
  bool IsRangeType(TFieldType Type);
  // Both check a text for the field being left (LastItemIndex).
  bool IsValidFilterValue(const String& Text);
  bool IsValidRangeValue(const String& Text);
  void UpdateButtons();
  void UpdateValueControl();
  void UpdateTabVisibility();
  void ApplyIntlTexts();
  // SelectField's halves: storing the entries of the field being left
  // (false: a check failed) and showing the selected field's.
  bool TakeOverEntries();
  void ShowFieldEntries(bool FieldChanged);
  String RangeText(TCustomEdit* Control, bool IsMax, TFieldType Type);
  void LoadRangeText(TCustomEdit* Control, const String& Text);
  void RefuseAt(TTabSheet* Page, TCustomEdit* Control);
  void LockSearchType(TFieldType Type);
  bool FConstructed = false;
  // Moves the field list by Delta items (clamped); true when it moved.
  bool MoveFieldList(Integer Delta);
  String SelectedLabel();
};
