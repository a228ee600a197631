// The filter dialog's engine: running the form or applying the criteria as
// they stand, the local filter (record filter, Filter expression or both),
// the data source and its data link, the field list, dependents and events.
#include <utility>

#include "platform/core/FlagScope.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/ui/Dialogs.h"
#include "source/windows/dialogs/Qxfltdum.h"
#include "source/windows/dialogs/Qxfltvw.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/QxText.h"

namespace {

// The form's criteria replace the dialog's: the objects move over, the
// form keeps an empty list.
void TakeOver(TList* To, TList* From) {
  // The list owns its TqxFieldInfo objects, so the old ones are freed here; clearing the list
  // alone would leak them.
  for (Integer i = 0; i < To->Count(); ++i) static_cast<TqxFieldInfo*>(To->Items(i))->Free();
  To->Clear();
  // Pointers move and are not copied, so From must be emptied next, or the form's destructor would
  // free the objects the dialog now holds.
  for (Integer i = 0; i < From->Count(); ++i) To->Add(From->Items(i));
  From->Clear();
}

}  // namespace

void TqxFilterDataLink::ActiveChanged() {
  TDataLink::ActiveChanged();
  // Passes the data set's open/close change on to the dialog, which may drop its local criteria on
  // a close (see DataSetActiveChanged).
  if (FFilterDialog) FFilterDialog->DataSetActiveChanged(Active());
}

// A table of the older engine filters locally only.
void TqxFilterDialog::SetDataSource(TDataSource* Value) {
  // This runs before the equality test, so assigning the same TTable source again still forces the
  // local method.
  if (Value && qxIsKindOfNamed(Value->DataSet(), u"TTable")) FFilterMethod = TqxFilterMethod::fdByFilter;
  if (Value != FDataSource) {
    // The free notification moves from the old source to the new one, so the dialog is told when
    // the source it points at is destroyed.
    if (FDataSource) FDataSource->RemoveFreeNotification(this);
    FDataSource = Value;
    if (Value) Value->FreeNotification(this);
  }
  // The data link is given the value even when it did not change.
  if (FDataLink) FDataLink->SetDataSource(Value);
}

bool TqxFilterDialog::Execute() { return ExecuteDialog(true, nullptr); }

void TqxFilterDialog::ApplyFilter() {
  // With ShowDialog false, ExecuteDialog skips the form and applies FFieldInfo as it stands. The
  // guard's destructor sets the flag back to true on return or on an exception.
  ShowDialog = false;
  struct ShowAgain {
    bool& Flag;
    ~ShowAgain() { Flag = true; }
  } showAgain{ShowDialog};
  // No form runs on this path to fill the field list, so InitFields fills it here.
  InitFields();
  Execute();
}

// Returns false when there is no data set or the local method finds it closed. Otherwise it
// returns the form's modal result, or true once the criteria are applied.
bool TqxFilterDialog::ExecuteDialog(bool ExecuteQuery, TStrings* ReturnWhereClause) {
  TDataSet* dataSet = GetPrimaryDataSet();
  if (!dataSet) return false;
  if (!dataSet->Active() && FFilterMethod == TqxFilterMethod::fdByFilter) {
    MessageDlg(u"Dataset must be active to perform local filtering (FilterMethod=fdByFilter).", mtError, {mbOK}, 0);
    return false;
  }
  // This only warns; the run goes on with both operators equal.
  if (FFieldOperators->OrChar() == FFieldOperators->AndChar())
    MessageDlg(u"And and Or Operators have the same value.", mtWarning, {mbOK}, 0);
  // Form is reset before the guard takes it, so the guard never frees a pointer left from an
  // earlier run.
  Form = nullptr;
  TBusyCursor busy;
  struct FormGuard {
    TqxFilterDlg*& Form;
    ~FormGuard() {
      if (Form) std::exchange(Form, nullptr)->Free();
    }
  } guard{Form};
  bool result = true;
  bool apply = true;
  if (ShowDialog) {
    Form = Create<TqxFilterDlg>(Application, this);
    if (FOptions.Contains(TqxFilterDialogOption::fdSizeable)) Form->SetBorderStyle(TFormBorderStyle::bsSizeable);
    Form->SetCaption(Caption);
    Form->RefreshFieldList(true);
    result = Form->ShowModal() == mrOk;
    // The criteria apply only after OK, and only when the form changed them or the lowest bit of
    // the data set's qxGetOnFilterOptions value is clear.
    apply = result && (Form->FilterChanged || (qxGetOnFilterOptions(dataSet) & 1) == 0);
    // This runs before the guard frees the form; the form's list ends up empty, so its destructor
    // frees none of the moved criteria.
    if (apply) TakeOver(FFieldInfo, Form->FieldInfo);
  }
  // Cancel returns false; an OK that applies nothing returns true and leaves the data set
  // untouched.
  if (!apply) return result;
  // Lets the owner form handle its pending paints before the filter runs.
  if (auto* owner = DynCast<TCustomForm>(Owner())) owner->Update();
  qxSetOnFilterActive(dataSet, true);
  bool byQuery = FFilterMethod == TqxFilterMethod::fdByQueryModify;
  // Outside a TQuery, the query method falls back to the local one when ExecuteQuery is set and
  // the effective data set publishes no property named by GetSQLPropertyName.
  if (!qxIsKindOfNamed(dataSet, u"TQuery") && ExecuteQuery) {
    String property;
    GetSQLPropertyName(property);
    if (!IsPublishedProp(GetEffectiveDataSet(dataSet), property)) byQuery = false;
  }
  if (!byQuery) {
    if (TCustomForm* owner = qxOwnerForm(this)) owner->Update();
    ApplyLocalFilter();
  } else {
    TBusyCursor querying;
    BuildQueryWhere(ExecuteQuery, ReturnWhereClause);
  }
  return true;
}

void TqxFilterDialog::ApplyLocalFilter() {
  const TqxDatasetFilterType how = FFilterPropertyOptions->DatasetFilterType;
  // fdUseOnFilter skips the Filter expression and fdUseFilterProp stops after it; any other type
  // does both. A failed BuildFilterText stops everything.
  if (how != TqxDatasetFilterType::fdUseOnFilter && !BuildFilterText()) return;
  if (how == TqxDatasetFilterType::fdUseFilterProp) return;
  TDataSet* dataSet = GetPrimaryDataSet();
  if (!dataSet) return;
  if (!dataSet->Active()) dataSet->Open();
  // The earlier handler is cleared before ranges are applied and the handler is installed again.
  TqxDummyForm::ClearFilterHandler(dataSet);
  if (qxIsKindOfNamed(dataSet, u"TqxTable")) ApplyRanges();
  // With no criteria and fdClearWhenNoCriteria, filtering is switched off and no handler is
  // installed.
  if (FFieldInfo->Count() == 0 && OnFilterPropertyOptions.Contains(TqxOnFilterPropertyOption::fdClearWhenNoCriteria)) {
    dataSet->SetFiltered(false);
    return;
  }
  FDummyForm->InstallFilterHandler(dataSet);
  // When the data set has an OnFilter event and is not a TClientDataSet, the method ends here
  // without toggling Filtered.
  if (TqxDummyForm::HasOnFilterEvent(dataSet) && !qxIsKindOfNamed(dataSet, u"TClientDataSet")) return;
  // Toggling Filtered off and then on makes the data set evaluate its records again. The flag
  // keeps DataSetActiveChanged from clearing the criteria during the toggle.
  TFlagScope engine(SkipClearFieldInfo);
  dataSet->SetFiltered(false);
  dataSet->SetFiltered(true);
}

// A close of the data set, other than the engine's own, forgets the
// criteria of the local method.
void TqxFilterDialog::DataSetActiveChanged(bool Active) {
  // Acts only when the data set closes without SkipClearFieldInfo set and fdClearWhenCloseDataSet
  // is among the options.
  if (Active || SkipClearFieldInfo ||
      !OnFilterPropertyOptions.Contains(TqxOnFilterPropertyOption::fdClearWhenCloseDataSet))
    return;
  if (FFilterMethod != TqxFilterMethod::fdByFilter) return;
  TDataSet* dataSet = GetPrimaryDataSet();
  // On a BDE data set that has criteria, the on-filter flag is reset before ClearFilter.
  if (dataSet && FFieldInfo->Count() > 0 && qxIsKindOfNamed(dataSet, u"TBDEDataSet"))
    qxSetOnFilterActive(dataSet, false);
  ClearFilter();
}

void TqxFilterDialog::AddDependent(TComponent* Component) {
  // Null and duplicate components are ignored, so each dependent is listed and notified once.
  if (!Component || FDependentComponents->IndexOf(Component) >= 0) return;
  FDependentComponents->Add(Component);
  Component->FreeNotification(this);
}

void TqxFilterDialog::RemoveDependent(TComponent* Component) {
  // Remove gives -1 for a component not in the list; only a listed component has its notification
  // removed.
  if (FDependentComponents->Remove(Component) >= 0) Component->RemoveFreeNotification(this);
}

// ---- Events ----------------------------------------------------------------------

// The summary window is shown unless a handler answers for it (DoDefault
// starts false for the handler).
void TqxFilterDialog::DoDialogSummary(TList* AFieldInfo) {
  if (OnDialogSummary) {
    bool doDefault = false;
    OnDialogSummary(this, AFieldInfo, doDefault);
    // If the handler leaves doDefault false, no window is shown; if it sets doDefault true, the
    // standard summary window is shown as well.
    if (!doDefault) return;
  }
  qxShowFilterDialogView(this, AFieldInfo);
}

void TqxFilterDialog::DoInitDialog() {
  // Form is null unless ExecuteDialog is showing the form.
  if (OnInitDialog) OnInitDialog(Form);
}

void TqxFilterDialog::DoSelectField(const String& FieldName, String& PictureMask, TStrings* ComboList) {
  if (OnSelectField) OnSelectField(this, FieldName, PictureMask, ComboList);
}

void TqxFilterDialog::DoInitTempDataSet(TDataSet* OrigDataSet, TDataSet* TempDataSet) {
  if (OnInitTempDataSet) OnInitTempDataSet(this, OrigDataSet, TempDataSet);
}

void TqxFilterDialog::DoAcceptFilterRecord(TDataSet* DataSet, bool& Accept, bool& DefaultFiltering) {
  if (OnAcceptFilterRecord) OnAcceptFilterRecord(this, DataSet, Accept, DefaultFiltering);
}

// ---- Fields ----------------------------------------------------------------------

// Text sizes are in characters (a UTF-8 column's Size counts three units a
// character).
void TqxFilterDialog::BuildFieldList() {
  // The list owns its TqxDBFieldInfo objects and is rebuilt from scratch on each call; with no
  // data set it stays empty.
  for (Integer i = 0; i < FAllFields->Count(); ++i) static_cast<TqxDBFieldInfo*>(FAllFields->Items(i))->Free();
  FAllFields->Clear();
  TDataSet* dataSet = GetPrimaryDataSet();
  if (!dataSet) return;
  for (Integer i = 0; i < dataSet->FieldCount(); ++i) {
    TField* field = dataSet->Fields()->Fields(i);
    auto* info = new TqxDBFieldInfo;
    // Both names take the field's name. The logical one is what GetDBInfoForField matches.
    info->LogicalFieldName = field->FieldName();
    info->PhysicalFieldName = field->FieldName();
    info->FieldType = field->DataType();
    info->DisplayLabel = field->DisplayLabel();
    // A field with CharLength 10 records 10 whatever its Size; a field with CharLength 0 falls
    // back to Size.
    info->Size = field->CharLength() > 0 ? field->CharLength() : field->Size();
    FAllFields->Add(info);
  }
}

TDataSet* TqxFilterDialog::GetEffectiveDataSet(TDataSet* DataSet) {
  if (!DataSet) DataSet = GetPrimaryDataSet();
  // For a TSimpleDataSet this returns its inner data set, where ExecuteDialog looks for the SQL
  // property.
  if (qxIsKindOfNamed(DataSet, u"TSimpleDataSet")) return qxGetDataSetProp(DataSet);
  return DataSet;
}

void TqxFilterDialog::InitFields() {
  // The query method reads database field information; any other method lists the fields of the
  // data set.
  if (FFilterMethod == TqxFilterMethod::fdByQueryModify) FetchDBFieldInfo();
  else BuildFieldList();
}

TqxDBFieldInfo* TqxFilterDialog::GetDBInfoForField(const String& AFilterFieldName) {
  for (Integer i = 0; i < FAllFields->Count(); ++i) {
    auto* info = static_cast<TqxDBFieldInfo*>(FAllFields->Items(i));
    // The match ignores case and the first hit wins; the result is null when no logical name
    // matches.
    if (qxStrSameText(info->LogicalFieldName, AFilterFieldName)) return info;
  }
  return nullptr;
}
