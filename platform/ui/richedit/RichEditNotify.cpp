// The rich edit's notifications that ask or tell its parent about text:
// EN_PROTECTED before a change of protected characters.
#include "platform/ui/richedit/RichEditOps.h"

namespace ui::richedit {

bool MayChange(TRichWindow& R, Integer From, Integer To) {
  const TRichEditState& s = *R.S;
  if (!(s.EventMask & ENM_PROTECTED) || !s.Doc.IsProtected(From, To)) return true;
  ENPROTECTED p;
  p.nmhdr.code = EN_PROTECTED;
  if (R.Current) {
    p.msg = R.Current->Msg;
    p.wParam = R.Current->WParam;
    p.lParam = R.Current->LParam;
  }
  p.chrg = CHARRANGE{From, To};
  return Notify(R, p.nmhdr) == 0;
}

}  // namespace ui::richedit
