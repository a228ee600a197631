/*
 * Registers the filter dialog's enums and classes with the type-information system, and defines
 * how the dialog and its settings objects are created, copied and freed. Each Publish function
 * lists one class's published properties, with defaults equal to the member initializers in the
 * header. Object-valued properties are written through setters that Assign into objects the dialog
 * made in its constructor, so the dialog always keeps its own instances. The destructor frees
 * everything it made. Notification drops references to removed components, and ClearFilter frees
 * the criteria.
 */
#include "source/windows/dialogs/qxfltdlg.h"

#include <utility>

#include "platform/core/TypInfo.h"
#include "source/windows/dialogs/Qxfltdum.h"

// Each name list follows its enum's declaration order; keep them aligned when an enumerator is
// added or moved.
IMPLEMENT_ENUM_INFO(TqxFilterMatchType, u"fdMatchStart", u"fdMatchAny", u"fdMatchExact", u"fdMatchEnd",
                    u"fdMatchRange", u"fdMatchKeyword", u"fdMatchNone")
IMPLEMENT_ENUM_INFO(TqxFilterMethod, u"fdByFilter", u"fdByQueryModify", u"fdByQueryParams")
IMPLEMENT_ENUM_INFO(TqxDefaultFilterBy, u"fdSmartFilter", u"fdFilterByRange", u"fdFilterByValue")
IMPLEMENT_ENUM_INFO(TqxFilterDialogOption, u"fdCaseSensitive", u"fdShowCaseSensitive", u"fdShowOKCancel",
                    u"fdShowViewSummary", u"fdShowFieldOrder", u"fdShowValueRangeTab", u"fdShowNonMatching",
                    u"fdHidePartialAnywhere", u"fdDisableDateTimePicker", u"fdSizeable", u"fdTabsAtTop")
IMPLEMENT_ENUM_INFO(TqxFilterFieldsFetchType, u"fmUseTTable", u"fmUseSQL", u"fmUseTFields")
IMPLEMENT_ENUM_INFO(TqxFilterDialogSort, u"fdSortByFieldNo", u"fdSortByFieldName")
IMPLEMENT_ENUM_INFO(TqxFilterOptimization, u"fdNone", u"fdUseAllIndexes", u"fdUseActiveIndex")
IMPLEMENT_ENUM_INFO(TqxQueryFormatDateMode, u"qfdMonthDayYear", u"qfdDayMonthYear", u"qfdYearMonthDay")
IMPLEMENT_ENUM_INFO(TqxDatasetFilterType, u"fdUseOnFilter", u"fdUseFilterProp", u"fdUseBothFilterTypes")
IMPLEMENT_ENUM_INFO(TqxOnFilterPropertyOption, u"fdClearWhenNoCriteria", u"fdClearWhenCloseDataSet")
IMPLEMENT_ENUM_INFO(TqxFilterDialogRoundingMethod, u"fdrmFixed", u"fdrmRelative")

namespace qxdialogs {
namespace {

// Both reading and writing go through the accessors, so a streamed value passes the same setter as
// a value set in code.
void PublishOperators(TClassInfo& ci) {
  TClassBuilder<TqxFieldOperators> b(ci);
  using O = TqxFieldOperators;
  b.Property(u"OrChar", &O::OrChar, &O::SetOrChar);
  b.Property(u"AndChar", &O::AndChar, &O::SetAndChar);
  b.Property(u"NullChar", &O::NullChar, &O::SetNullChar);
}

void PublishRounding(TClassInfo& ci) {
  TClassBuilder<TqxFilterDialogRounding> b(ci);
  b.Property(u"Epsilon", &TqxFilterDialogRounding::Epsilon);
  // The default equals the member initializer; change both together.
  b.Property(u"RoundingMethod", &TqxFilterDialogRounding::RoundingMethod)
      .Default(TqxFilterDialogRoundingMethod::fdrmFixed);
}

void PublishPropertyOptions(TClassInfo& ci) {
  TClassBuilder<TqxFilterPropertyOptions> b(ci);
  // These defaults repeat the header's initializers; LikeWildcardChar is published without one.
  b.Property(u"DatasetFilterType", &TqxFilterPropertyOptions::DatasetFilterType)
      .Default(TqxDatasetFilterType::fdUseOnFilter);
  b.Property(u"UseLikeOperator", &TqxFilterPropertyOptions::UseLikeOperator).Default(false);
  b.Property(u"LikeWildcardChar", &TqxFilterPropertyOptions::LikeWildcardChar);
  b.Property(u"LikeSupportsUpperKeyword", &TqxFilterPropertyOptions::LikeSupportsUpperKeyword).Default(false);
  b.Property(u"UseBracketsAroundFields", &TqxFilterPropertyOptions::UseBracketsAroundFields).Default(true);
}

void PublishTable(TClassInfo& ci) {
  TClassBuilder<TqxSQLTablesCollectionItem> b(ci);
  b.Property(u"TableName", &TqxSQLTablesCollectionItem::TableName);
  b.Property(u"TableAliasName", &TqxSQLTablesCollectionItem::TableAliasName);
}

// Every Default below must equal the constructor's or header's initial value for that property, or
// the declared default and the real start state disagree.
void PublishFilterDialog(TClassInfo& ci) {
  using D = TqxFilterDialog;
  TClassBuilder<TqxFilterDialog> b(ci);
  b.Property(u"DataSource", &D::DataSource, &D::SetDataSource);
  // This set is the same five options as FOptions' initializer.
  b.Property(u"Options", &D::Options, &D::SetOptions)
      .Default(TqxFilterDialogOptions{TqxFilterDialogOption::fdShowCaseSensitive, TqxFilterDialogOption::fdShowOKCancel,
                                      TqxFilterDialogOption::fdShowViewSummary, TqxFilterDialogOption::fdShowFieldOrder,
                                      TqxFilterDialogOption::fdShowValueRangeTab});
  b.Property(u"SortBy", &D::SortBy).Default(TqxFilterDialogSort::fdSortByFieldNo);
  b.Property(u"Caption", &D::Caption);
  b.Property(u"FilterMethod", &D::FilterMethod, &D::SetFilterMethod).Default(TqxFilterMethod::fdByFilter);
  b.Property(u"DefaultMatchType", &D::DefaultMatchType).Default(TqxFilterMatchType::fdMatchStart);
  b.Property(u"DefaultFilterBy", &D::DefaultFilterBy).Default(TqxDefaultFilterBy::fdSmartFilter);
  b.Property(u"DefaultField", &D::DefaultField);
  b.Property(u"FieldsFetchMethod", &D::FieldsFetchMethod).Default(TqxFilterFieldsFetchType::fmUseTTable);
  // The setters for FieldOperators, Rounding, FilterPropertyOptions, SelectedFields and SQLTables
  // copy Value into the dialog's own object through Assign; the dialog never takes or keeps the
  // passed pointer.
  b.Property(u"FieldOperators", &D::FieldOperators, &D::SetFieldOperators);
  b.Property(u"Rounding", &D::Rounding, &D::SetRounding);
  b.Property(u"FilterPropertyOptions", &D::FilterPropertyOptions, &D::SetFilterPropertyOptions);
  b.Property(u"OnFilterPropertyOptions", &D::OnFilterPropertyOptions)
      .Default(TqxOnFilterPropertyOptions{TqxOnFilterPropertyOption::fdClearWhenNoCriteria,
                                          TqxOnFilterPropertyOption::fdClearWhenCloseDataSet});
  b.Property(u"SelectedFields", &D::SelectedFields, &D::SetSelectedFields);
  b.Property(u"FilterOptimization", &D::FilterOptimization).Default(TqxFilterOptimization::fdNone);
  // The default equals the member initializer of UpperRangePadChar.
  b.Property(u"UpperRangePadChar", &D::UpperRangePadChar).Default(122);
  // SetDlgHeight ignores values of 267 or less, so a stored height at or below this default leaves
  // FDlgHeight at 267.
  b.Property(u"DlgHeight", &D::DlgHeight, &D::SetDlgHeight).Default(267);
  b.Property(u"QueryFormatDateMode", &D::QueryFormatDateMode).Default(TqxQueryFormatDateMode::qfdMonthDayYear);
  b.Property(u"SQLTables", &D::SQLTables, &D::SetSQLTables);
  b.Property(u"SQLUpperString", &D::SQLUpperString);
  b.Property(u"SQLPropertyName", &D::SQLPropertyName);
  b.Event(u"OnInitDialog", &D::OnInitDialog);
  b.Event(u"OnExecuteSQL", &D::OnExecuteSQL);
  b.Event(u"OnEncodeValue", &D::OnEncodeValue);
  b.Event(u"OnEncodeDateTime", &D::OnEncodeDateTime);
  b.Event(u"OnSelectField", &D::OnSelectField);
  b.Event(u"OnInitTempDataSet", &D::OnInitTempDataSet);
  b.Event(u"OnAcceptFilterRecord", &D::OnAcceptFilterRecord);
  b.Event(u"OnDialogSummary", &D::OnDialogSummary);
}

}  // namespace

void RegisterFilterDialogClasses() {
  // TqxFieldInfo, TqxDBFieldInfo and TqxFilterDataLink get class info below but are not registered
  // here.
  RegisterClasses({TqxFilterDialog::StaticClass(), TqxFieldOperators::StaticClass(),
                   TqxFilterDialogRounding::StaticClass(), TqxFilterPropertyOptions::StaticClass(),
                   TqxSQLTablesCollection::StaticClass(), TqxSQLTablesCollectionItem::StaticClass()});
}

}  // namespace qxdialogs

IMPLEMENT_CLASS(TqxFieldInfo, TObject)
IMPLEMENT_CLASS(TqxDBFieldInfo, TObject)
IMPLEMENT_CLASS_WITH(TqxFieldOperators, TPersistent, qxdialogs::PublishOperators)
IMPLEMENT_CLASS_WITH(TqxFilterDialogRounding, TPersistent, qxdialogs::PublishRounding)
IMPLEMENT_CLASS_WITH(TqxFilterPropertyOptions, TPersistent, qxdialogs::PublishPropertyOptions)
IMPLEMENT_COLLECTION_ITEM(TqxSQLTablesCollectionItem, TCollectionItem, qxdialogs::PublishTable)
IMPLEMENT_CLASS(TqxSQLTablesCollection, TOwnedCollection)
IMPLEMENT_CLASS_WITH(TqxFilterDialog, TqxCustomDialog, qxdialogs::PublishFilterDialog)
IMPLEMENT_CLASS(TqxFilterDataLink, TDataLink)

void TqxFieldOperators::Assign(TPersistent* Source) {
  // Only a source of the same class is copied field by field; any other source goes to the base
  // Assign.
  if (auto* s = DynCast<TqxFieldOperators>(Source)) {
    FOrChar = s->FOrChar;
    FAndChar = s->FAndChar;
    FNullChar = s->FNullChar;
    return;
  }
  TPersistent::Assign(Source);
}

void TqxFilterDialogRounding::Assign(TPersistent* Source) {
  if (auto* s = DynCast<TqxFilterDialogRounding>(Source)) {
    Epsilon = s->Epsilon;
    RoundingMethod = s->RoundingMethod;
    return;
  }
  TPersistent::Assign(Source);
}

void TqxFilterPropertyOptions::Assign(TPersistent* Source) {
  if (auto* s = DynCast<TqxFilterPropertyOptions>(Source)) {
    DatasetFilterType = s->DatasetFilterType;
    UseLikeOperator = s->UseLikeOperator;
    LikeWildcardChar = s->LikeWildcardChar;
    LikeSupportsUpperKeyword = s->LikeSupportsUpperKeyword;
    UseBracketsAroundFields = s->UseBracketsAroundFields;
    return;
  }
  TPersistent::Assign(Source);
}

void TqxSQLTablesCollectionItem::Assign(TPersistent* Source) {
  // Only the two names are copied; the item's place in its collection is left as it is.
  if (auto* s = DynCast<TqxSQLTablesCollectionItem>(Source)) {
    TableName = s->TableName;
    TableAliasName = s->TableAliasName;
    return;
  }
  TCollectionItem::Assign(Source);
}

TqxFilterDialog::TqxFilterDialog(TComponent* AOwner) : TqxCustomDialog(AOwner) {
  // The data link and helper form hold a back-pointer to this dialog; the destructor frees them
  // before anything else.
  FDataLink = new TqxFilterDataLink(this);
  FDummyForm = TForm::CreateNew<TqxDummyForm>(this);
  // The helper form reaches the dialog's settings through DlgComponent.
  FDummyForm->DlgComponent = this;
  FOrigSQL = Create<TStringList>();
  FDependentComponents = new TList;
  FFieldOperators = Create<TqxFieldOperators>();
  FRounding = Create<TqxFilterDialogRounding>();
  FFilterPropertyOptions = Create<TqxFilterPropertyOptions>();
  FSelectedFields = Create<TStringList>();
  // The collection is given this dialog as its owner.
  FSQLTables = new TqxSQLTablesCollection(this);
  FAllFields = new TList;
  FFieldInfo = new TList;
  FSQLWhereClause = Create<TStringList>();
  // Bounds 0 and 4 give five elements, and the loop sets each one to false.
  Patch = VarArrayCreate({0, 4}, varVariant);
  for (Integer i = 0; i <= 4; ++i) Patch.PutElement(i, Variant(false));
}

// The data link goes first, so that nothing the dialog frees is reached
// through the data set's notices; then the helper form, which takes its
// record-filter handler off a data set that lives on.
TqxFilterDialog::~TqxFilterDialog() {
  delete std::exchange(FDataLink, nullptr);
  std::exchange(FDummyForm, nullptr)->Free();
  FFieldOperators->Free();
  FRounding->Free();
  // The lists do not free their items, so each criterion is freed here before its list is deleted;
  // AllFields' entries are handled the same way below.
  for (Integer i = 0; i < FFieldInfo->Count(); ++i) static_cast<TqxFieldInfo*>(FFieldInfo->Items(i))->Free();
  delete FFieldInfo;
  FOrigSQL->Free();
  for (Integer i = 0; i < FAllFields->Count(); ++i) static_cast<TqxDBFieldInfo*>(FAllFields->Items(i))->Free();
  delete FAllFields;
  FSelectedFields->Free();
  // Each dependent has had its removal notice already, through its free
  // notification (or its owner, when it shares the dialog's).
  delete std::exchange(FDependentComponents, nullptr);
  FFilterPropertyOptions->Free();
  FSQLTables->Free();
  FSQLWhereClause->Free();
}

void TqxFilterDialog::Notification(TComponent* AComponent, TOperation Operation) {
  // The base class handles the notice first; only removals matter here.
  TqxCustomDialog::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  // Clearing the pointer makes DataSource and GetPrimaryDataSet return null after the data source
  // is freed.
  if (AComponent == FDataSource) FDataSource = nullptr;
  // The check is needed because the destructor has already deleted and nulled this list before it
  // frees the remaining objects, and notices can still arrive then.
  if (FDependentComponents) FDependentComponents->Remove(AComponent);
}

void TqxFilterDialog::SetDlgHeight(Integer Value) {
  // Example: 300 is stored, while 267 or 200 leave the old height unchanged.
  if (Value > 267) FDlgHeight = Value;
}

TqxFieldInfo* TqxFilterDialog::AddFieldInfo() {
  // The list owns the new criterion; ClearFilter or the destructor frees it.
  auto* info = new TqxFieldInfo;
  FFieldInfo->Add(info);
  return info;
}

void TqxFilterDialog::ClearFilter() {
  // The criteria are freed before the list is cleared, so no freed pointer stays in FieldInfo.
  for (Integer i = 0; i < FFieldInfo->Count(); ++i) static_cast<TqxFieldInfo*>(FFieldInfo->Items(i))->Free();
  FFieldInfo->Clear();
  // Only the query method has a saved statement to put back; with the local method the filter
  // already in force is left as it is.
  if (FFilterMethod == TqxFilterMethod::fdByQueryModify) RestoreStatement();
}

// Returns null when no DataSource is set or it has been removed; otherwise returns whatever data
// set the data source reports, which may itself be null.
TDataSet* TqxFilterDialog::GetPrimaryDataSet() { return FDataSource ? FDataSource->DataSet() : nullptr; }
