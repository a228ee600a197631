// The form's operations not built yet.
#include "source/windows/dialogs/Qxfltvw.h"
#include "source/windows/dialogs/qxfltdlg.h"

namespace {
[[noreturn]] void NotBuilt() { throw EAbstractError(u"Abstract Error"); }
}  // namespace

// The constructor raises after the TForm base is built. RefreshFieldList and
// qxShowFilterDialogView raise EAbstractError too.
TqxFilterDlg::TqxFilterDlg(TComponent* AOwner, TqxFilterDialog*) : TForm(AOwner) { NotBuilt(); }
TqxFilterDlg::~TqxFilterDlg() = default;
void TqxFilterDlg::RefreshFieldList(bool) { NotBuilt(); }
void qxShowFilterDialogView(TqxFilterDialog*, TList*) { NotBuilt(); }
