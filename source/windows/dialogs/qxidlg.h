// The lookup dialog components: TqxCustomLookupDialog holds the lookup
// form's settings (Qxdbdlg.h) and runs it on a data set; TqxSearchDialog
// runs it on SearchTable, which the navigator's search button finds by
// class name, and leaves the table on the record the user picked.
//
// Execute answers whether the form closed with OK:
// - Without ShadowSearchTable the form searches SearchTable itself;
//   without SearchTable the warning "You must define a searchTable." and
//   false.
// - With ShadowSearchTable the form searches the shadow, a second data set
//   over the same physical table, and on OK SearchTable is moved to the
//   shadow's record: tables of the library's indexed-table family by their
//   own "GoToCurrent", any other pair through DoSyncDataSets (OnSyncDataSets;
//   without a handler nothing moves). Before showing, the shadow is moved to
//   SearchTable's record the same way, and errors there are ignored. Refused
//   with a warning and false, before anything shows: the shadow being
//   SearchTable itself ("...but each must reference the same physical
//   table."), a different DatabaseName or TableName (ignoring case, read by
//   name; "...and each must reference the same physical table."), or a
//   closed table ("Search Table is not active.").
// Removing either table from the form clears its reference.
// GetPrimaryDataSet raises EInvalidOperation in the base class (kept as
// it always was); the search dialog's is SearchTable.
#pragma once

#include "platform/core/StringList.h"
#include "source/windows/dialogs/Qxdbdlg.h"
#include "source/windows/foundation/qxDialog.h"

class TqxCustomLookupDialog : public TqxCustomDialog {
  DECLARE_CLASS(TqxCustomLookupDialog, TqxCustomDialog)
 public:
  explicit TqxCustomLookupDialog(TComponent* AOwner);
  ~TqxCustomLookupDialog() override;

  bool Execute() override;
  TDataSet* GetPrimaryDataSet() override;
  // Fires OnSyncDataSets: MoveDataSet goes to BaseDataSet's record.
  virtual void DoSyncDataSets(TDataSet* MoveDataSet, TDataSet* BaseDataSet);

  TDataSet* SearchTable() const { return FSearchTable; }
  void SetSearchTable(TDataSet* Value);
  TDataSet* ShadowSearchTable() const { return FShadowSearchTable; }
  void SetShadowSearchTable(TDataSet* Value);
  TStrings* Selected() const { return FSelected; }
  void SetSelected(TStrings* Value) { FSelected->Assign(Value); }
  TStrings* ControlType() const { return FControlType; }
  void SetControlType(TStrings* Value) { FControlType->Assign(Value); }
  TStrings* PictureMasks() const { return FPictureMasks; }
  void SetPictureMasks(TStrings* Value) { FPictureMasks->Assign(Value); }

  // ---- Fields, in order ----
  TqxUserButtonEvent OnUserButton1Click;
  TqxUserButtonEvent OnUserButton2Click;
  TqxOnInitDialogEvent OnInitDialog;
  TqxSyncDataSetsEvent OnSyncDataSets;
  TqxOnInitDialogEvent OnCloseDialog;
  TNotifyEvent OnSortChange;
  String UserButton1Caption;
  String UserButton2Caption;
  bool UseTFields = true;
  bool PictureMaskFromField = false;
  bool ControlInfoInDataset = true;
  bool PictureMaskFromDataset = true;
  TqxPerformSearchEvent OnPerformCustomSearch;
  Integer MaxWidth = 0;
  Integer MaxHeight = 209;
  TAlignment GridTitleAlignment = TAlignment::taLeftJustify;
  TqxDBLookupDlgOptions Options = DefaultQxLookupDlgOptions;
  TqxDBGridOptions GridOptions = DefaultQxLookupGridOptions;
  TColor GridColor = clWhite;
  String Caption = u"Search";
  TEditCharCase CharCase = TEditCharCase::ecNormal;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TStrings* FControlType = nullptr;
  TStrings* FPictureMasks = nullptr;
  TStrings* FSelected = nullptr;
  TDataSet* FShadowSearchTable = nullptr;
  TDataSet* FSearchTable = nullptr;

 private:
  bool RunOn(TDataSet* DataSet);
  // The shadow on SearchTable's record before the form shows.
  void SyncShadowBeforeShow();
  void SyncSearchTableAfterOK();
};

class TqxSearchDialog : public TqxCustomLookupDialog {
  DECLARE_CLASS(TqxSearchDialog, TqxCustomLookupDialog)
 public:
  explicit TqxSearchDialog(TComponent* AOwner) : TqxCustomLookupDialog(AOwner) {}
  TDataSet* GetPrimaryDataSet() override { return SearchTable(); }
};

namespace qxdialogs {
void RegisterSearchDialogClasses();
}
