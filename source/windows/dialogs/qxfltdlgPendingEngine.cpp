// The engine's operations not built yet.
#include "source/windows/dialogs/qxfltdlg.h"

namespace {
// NotBuilt always throws EAbstractError. Because it is noreturn, the non-void members can end
// without a return statement.
[[noreturn]] void NotBuilt() { throw EAbstractError(u"Abstract Error"); }
}  // namespace

// Every member here calls NotBuilt. So Execute, DoInitDialog from FormShow and DoDialogSummary
// from the view button all raise EAbstractError when called.
bool TqxFilterDialog::Execute() { NotBuilt(); }
void TqxFilterDialog::DoDialogSummary(TList*) { NotBuilt(); }
void TqxFilterDialog::DoInitDialog() { NotBuilt(); }
void TqxFilterDialog::DataSetActiveChanged(bool) { NotBuilt(); }
void TqxFilterDialog::DoSelectField(const String&, String&, TStrings*) { NotBuilt(); }
void TqxFilterDialog::DoInitTempDataSet(TDataSet*, TDataSet*) { NotBuilt(); }
void TqxFilterDialog::DoAcceptFilterRecord(TDataSet*, bool&, bool&) { NotBuilt(); }
void TqxFilterDialog::BuildFieldList() { NotBuilt(); }
TDataSet* TqxFilterDialog::GetEffectiveDataSet(TDataSet*) { NotBuilt(); }
void TqxFilterDialog::InitFields() { NotBuilt(); }
bool TqxFilterDialog::ExecuteDialog(bool, TStrings*) { NotBuilt(); }
void TqxFilterDialog::ApplyFilter() { NotBuilt(); }
TqxDBFieldInfo* TqxFilterDialog::GetDBInfoForField(const String&) { NotBuilt(); }
void TqxFilterDialog::AddDependent(TComponent*) { NotBuilt(); }
void TqxFilterDialog::RemoveDependent(TComponent*) { NotBuilt(); }
void TqxFilterDialog::ApplyLocalFilter() { NotBuilt(); }
