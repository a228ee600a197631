/*
 * Gives TPersistent the default Assign/AssignTo hand-off, which ends in an EConvertError naming
 * both classes when no override handles the pair.
 */
#include "platform/core/Persistent.h"

#include "platform/core/Exceptions.h"

IMPLEMENT_CLASS(TPersistent, TObject)

void TPersistent::Assign(TPersistent* Source) {
  if (Source) {
    Source->AssignTo(this);
    return;
  }
  AssignError(nullptr);
}

// Reached only when Source's class has no AssignTo override for Dest.
void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  String src = Source ? Source->ClassName() : String(u"nil");
  throw EConvertError(u"Cannot assign a " + src + u" to a " + ClassName());
}

String TPersistent::GetNamePath() { return ClassName(); }
