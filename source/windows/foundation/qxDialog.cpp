/*
 * Gives the base dialog both virtual bodies; each throws EAbstractError, so a descendant must
 * override whichever one is called.
 */
#include "source/windows/foundation/qxDialog.h"

#include "platform/core/Exceptions.h"

IMPLEMENT_CLASS(TqxCustomDialog, TComponent)

namespace {
[[noreturn]] void AbstractError() { throw EAbstractError(u"Abstract Error"); }
}  // namespace

bool TqxCustomDialog::Execute() { AbstractError(); }

TDataSet* TqxCustomDialog::GetPrimaryDataSet() { AbstractError(); }
