// The rich edit's painting (a field's copy through FPaintControl, the
// frame, the gutter strip), background erasing, showing, and the links.
#include "source/windows/richtext/qxriched.h"

bool TqxCustomRichEdit::HandleLinkNotify(TMessage& Message) {
  (void)Message;
  return false;
}

void TqxCustomRichEdit::SelectionChange() { TCustomRichEdit::SelectionChange(); }

void TqxCustomRichEdit::CMShowingChanged(TMessage& Message) { InheritedMessage(Message); }

void TqxDBRichEdit::WMPaint(TMessage& Message) {
  if (!IsMemoLoaded()) LoadMemo();
  InheritedMessage(Message);
}

void TqxDBRichEdit::WMEraseBkgnd(TMessage& Message) { InheritedMessage(Message); }
