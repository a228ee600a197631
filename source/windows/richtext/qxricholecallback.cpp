// The control's OLE callback object and the object-information classes of
// the OLE dialogs.
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichedInternal.h"

namespace qxrichtext {

IRichEditOleCallback* CreateOleCallback(TqxCustomRichEdit* Owner) {
  (void)Owner;
  return nullptr;
}

void ReleaseOleCallback(TqxCustomRichEdit* Owner) { Owner->FRichEditOleCallback = nullptr; }

}  // namespace qxrichtext
