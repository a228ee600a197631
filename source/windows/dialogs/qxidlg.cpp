// The lookup dialog components: settings, the checks and the shadow
// table's synchronisation around the lookup form.
#include "source/windows/dialogs/qxidlg.h"

#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Dialogs.h"
#include "source/windows/foundation/QxByName.h"

namespace {

// Modal warning with an OK button only; every caller returns false after it.
void Warn(const String& Text) {
  MessageDlg(Text, TMsgDlgType::mtWarning, TMsgDlgButtons{TMsgDlgBtn::mbOK}, 0);
}

// A null or empty result counts as false instead of being converted to a boolean.
bool VariableTrue(TDataSet* DataSet, const String& Name) {
  Variant v;
  qxGetVariable(DataSet, Name, v);
  return !v.IsNull() && !v.IsEmpty() && v.AsBoolean();
}

// The class is tested by name through qxIsKindOfNamed, not by a type cast.
bool IsIndexedTable(TDataSet* DataSet) { return qxIsKindOfNamed(DataSet, u"TqxTable"); }

// An indexed table that keeps an SQL table in step by ranges.
bool SyncsSqlByRange(TDataSet* DataSet) {
  // Both variables must read true; the class test comes first, so they are read only on the
  // indexed-table family.
  return IsIndexedTable(DataSet) && VariableTrue(DataSet, u"IsSQLBased") && VariableTrue(DataSet, u"SyncSQLByRange");
}

// These adapters route the published table properties through the setters, which register free
// notification.
TDataSet* GetSearchTable(TqxCustomLookupDialog* d) { return d->SearchTable(); }
void SetSearchTableProp(TqxCustomLookupDialog* d, TDataSet* v) { d->SetSearchTable(v); }
TDataSet* GetShadow(TqxCustomLookupDialog* d) { return d->ShadowSearchTable(); }
void SetShadow(TqxCustomLookupDialog* d, TDataSet* v) { d->SetShadowSearchTable(v); }

// Publishes the streamable properties and events on TqxSearchDialog, read through
// TqxCustomLookupDialog's members. Each Default given here matches the field initialiser in the
// class declaration, so change both together.
void PublishSearchDialog(TClassInfo& ci) {
  using D = TqxCustomLookupDialog;
  TClassBuilder<TqxSearchDialog> b(ci);
  b.Property(u"SearchTable", &GetSearchTable, &SetSearchTableProp);
  b.Property(u"ShadowSearchTable", &GetShadow, &SetShadow);
  b.Property(u"Selected", &D::Selected, &D::SetSelected);
  b.Property(u"ControlType", &D::ControlType, &D::SetControlType);
  b.Property(u"PictureMasks", &D::PictureMasks, &D::SetPictureMasks);
  b.Property(u"Caption", &D::Caption);
  b.Property(u"Options", &D::Options).Default(DefaultQxLookupDlgOptions);
  b.Property(u"GridOptions", &D::GridOptions).Default(DefaultQxLookupGridOptions);
  // GridColor is published with colour type info; its default is given as the integer value of
  // clWhite.
  b.Property(u"GridColor", &D::GridColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clWhite));
  b.Property(u"GridTitleAlignment", &D::GridTitleAlignment).Default(TAlignment::taLeftJustify);
  b.Property(u"MaxWidth", &D::MaxWidth).Default(0);
  b.Property(u"MaxHeight", &D::MaxHeight).Default(209);
  b.Property(u"CharCase", &D::CharCase).Default(TEditCharCase::ecNormal);
  b.Property(u"UserButton1Caption", &D::UserButton1Caption);
  b.Property(u"UserButton2Caption", &D::UserButton2Caption);
  b.Property(u"UseTFields", &D::UseTFields).Default(true);
  b.Property(u"PictureMaskFromField", &D::PictureMaskFromField).Default(false);
  b.Property(u"ControlInfoInDataset", &D::ControlInfoInDataset).Default(true);
  b.Property(u"PictureMaskFromDataset", &D::PictureMaskFromDataset).Default(true);
  b.Event(u"OnUserButton1Click", &D::OnUserButton1Click);
  b.Event(u"OnUserButton2Click", &D::OnUserButton2Click);
  b.Event(u"OnInitDialog", &D::OnInitDialog);
  b.Event(u"OnSyncDataSets", &D::OnSyncDataSets);
  b.Event(u"OnCloseDialog", &D::OnCloseDialog);
  b.Event(u"OnSortChange", &D::OnSortChange);
  b.Event(u"OnPerformCustomSearch", &D::OnPerformCustomSearch);
}

}  // namespace

// Only the search dialog publishes properties; the base class is registered without any.
IMPLEMENT_CLASS(TqxCustomLookupDialog, TqxCustomDialog)
IMPLEMENT_CLASS_WITH(TqxSearchDialog, TqxCustomLookupDialog, PublishSearchDialog)

TqxCustomLookupDialog::TqxCustomLookupDialog(TComponent* AOwner) : TqxCustomDialog(AOwner) {
  // The dialog owns the three string lists and frees them in the destructor; their setters copy
  // with Assign rather than take the pointer.
  FControlType = new TStringList;
  FPictureMasks = new TStringList;
  FSelected = new TStringList;
}

TqxCustomLookupDialog::~TqxCustomLookupDialog() {
  delete FSelected;
  delete FPictureMasks;
  delete FControlType;
}

void TqxCustomLookupDialog::SetSearchTable(TDataSet* Value) {
  FSearchTable = Value;
  if (Value) Value->FreeNotification(this);
}

void TqxCustomLookupDialog::SetShadowSearchTable(TDataSet* Value) {
  FShadowSearchTable = Value;
  if (Value) Value->FreeNotification(this);
}

// Each pointer is compared on its own, so a table set as both references has both cleared.
void TqxCustomLookupDialog::Notification(TComponent* AComponent, TOperation Operation) {
  TqxCustomDialog::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  if (AComponent == FSearchTable) FSearchTable = nullptr;
  if (AComponent == FShadowSearchTable) FShadowSearchTable = nullptr;
}

// Throws on every call; TqxSearchDialog overrides it to return SearchTable.
TDataSet* TqxCustomLookupDialog::GetPrimaryDataSet() {
  throw EInvalidOperation(
      u"Derived classes of \"TqxCustomLookupDialog\" must implement function \"GetPrimaryDataSet\"");
}

void TqxCustomLookupDialog::DoSyncDataSets(TDataSet* MoveDataSet, TDataSet* BaseDataSet) {
  // Without a handler nothing moves.
  if (OnSyncDataSets) OnSyncDataSets(this, MoveDataSet, BaseDataSet);
}

// Runs the lookup form over DataSet, owned by the active form, with all of the dialog's settings;
// the answer is whether it closed with OK.
bool TqxCustomLookupDialog::RunOn(TDataSet* DataSet) {
  return qxExecuteLookupDlg(Screen->ActiveCustomForm(), this, FSelected, PictureMaskFromField, UseTFields, String(),
                            OnUserButton1Click, OnUserButton2Click, OnInitDialog, OnCloseDialog, OnSortChange,
                            UserButton1Caption, UserButton2Caption, CharCase, MaxHeight, MaxWidth, Caption,
                            GridTitleAlignment, GridColor, GridOptions, Options, DataSet);
}

// Before the form shows, an SQL-range-synced shadow first runs SyncSQLTable with SearchTable, or a
// narrow-search shadow cancels its range. Only then is the shadow positioned on SearchTable's
// record.
void TqxCustomLookupDialog::SyncShadowBeforeShow() {
  TDataSet* shadow = FShadowSearchTable;
  try {
    if (SyncsSqlByRange(shadow) && IsIndexedTable(FSearchTable)) {
      Variant arg = Variant::FromObject(FSearchTable);
      TryInvokeMethod(shadow, u"SyncSQLTable", std::span<Variant>(&arg, 1));
    } else if (VariableTrue(shadow, u"NarrowSearch")) {
      qxSetVariable(shadow, u"CancelRange", Variant());
    }
    // Two indexed tables move through GoToCurrent; any other pair falls back to OnSyncDataSets.
    if (IsIndexedTable(shadow) && IsIndexedTable(FSearchTable)) qxSetVariableObject(shadow, u"GoToCurrent", FSearchTable);
    else DoSyncDataSets(shadow, FSearchTable);
  } catch (...) {
    // The form still shows: the user finds the record anew.
  }
}

// Works like SyncShadowBeforeShow in the other direction, but without its catch, so errors here
// reach Execute's caller.
void TqxCustomLookupDialog::SyncSearchTableAfterOK() {
  TDataSet* shadow = FShadowSearchTable;
  if (SyncsSqlByRange(FSearchTable) && IsIndexedTable(shadow)) qxSetVariableObject(FSearchTable, u"SyncSQLTable", shadow);
  // A shadow with both Bof and Eof is empty and has no record to move to, so SearchTable stays
  // where it was.
  if (shadow->Bof() && shadow->Eof()) return;
  if (IsIndexedTable(FSearchTable) && IsIndexedTable(shadow)) qxSetVariableObject(FSearchTable, u"GoToCurrent", shadow);
  else DoSyncDataSets(FSearchTable, shadow);
}

// Checks run in order: no shadow, same object, different database or table, inactive table. The
// first that fails warns and returns false before the form shows.
bool TqxCustomLookupDialog::Execute() {
  TDataSet* shadow = FShadowSearchTable;
  if (!shadow) {
    if (!FSearchTable) {
      Warn(u"You must define a searchTable.");
      return false;
    }
    return RunOn(FSearchTable);
  }
  if (shadow == FSearchTable) {
    Warn(u"Your SearchTable and ShadowSearchTable must reference two distinct TDataSet objects, but each must "
         u"reference the same physical table.");
    return false;
  }
  // Names are compared only when SearchTable is set; a shadow alone passes, and is searched
  // without any synchronisation.
  if (FSearchTable && (!SameText(qxGetDatabaseName(FSearchTable), qxGetDatabaseName(shadow)) ||
                       !SameText(qxGetTableName(FSearchTable), qxGetTableName(shadow)))) {
    Warn(u"Your SearchTable and ShadowSearchTable must reference two distinct TDataSet objects, and each must "
         u"reference the same physical table.");
    return false;
  }
  // A null SearchTable skips its active check as well.
  if (!shadow->Active() || (FSearchTable && !FSearchTable->Active())) {
    Warn(u"Search Table is not active.");
    return false;
  }
  if (FSearchTable) SyncShadowBeforeShow();
  const bool ok = RunOn(shadow);
  if (ok && FSearchTable) SyncSearchTableAfterOK();
  return ok;
}

namespace qxdialogs {

// Registers the lookup dialog classes first, then these two.
void RegisterSearchDialogClasses() {
  RegisterLookupDialogClasses();
  RegisterClasses({TqxCustomLookupDialog::StaticClass(), TqxSearchDialog::StaticClass()});
}

}  // namespace qxdialogs
