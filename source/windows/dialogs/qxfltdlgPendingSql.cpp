// The SQL rewrite's, the expression's and the ranges' operations not built yet.
#include "source/windows/dialogs/qxfltdlg.h"

namespace {
[[noreturn]] void NotBuilt() { throw EAbstractError(u"Abstract Error"); }
}  // namespace

void TqxFilterDialog::FetchDBFieldInfo() { NotBuilt(); }
void TqxFilterDialog::ParseSQL(TStrings*) { NotBuilt(); }
bool TqxFilterDialog::BuildFilterText() { NotBuilt(); }
void TqxFilterDialog::ApplyRanges() { NotBuilt(); }
void TqxFilterDialog::BuildQueryWhere(bool, TStrings*) { NotBuilt(); }
