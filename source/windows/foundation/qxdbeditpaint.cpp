// The edits' window and painting: hot tracking of the mouse.
#include "platform/ui/Controls.h"
#include "source/windows/foundation/qxdbedit.h"

void TqxDBCustomEdit::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  DoMouseEnter();
}

void TqxDBCustomEdit::CMMouseLeave(TMessage& Message) {
  // The embedded button and other children cause a leave while the cursor
  // is still over the edit.
  TPoint at;
  GetCursorPos(&at);
  TRect client = ClientRect();
  if (HandleAllocated() && PtInRect(&client, ScreenToClient(at))) return;
  InheritedMessage(Message);
  DoMouseLeave();
}

void TqxDBCustomEdit::DoMouseEnter() {
  try {
    if (OnMouseEnter) OnMouseEnter(this);
  } catch (...) {
    return;  // a failing handler ends the step, as it always has
  }
  if (FFrame->IsFrameEffective() && !Focused() && FFrame->FMouseEnterSameAsFocus) {
    if (FCanvas) qxDrawEditFrame(this, FFrame, FCanvas, true);
    return;
  }
  FMouseInControl = true;
  if (UseThemedButtonHotTrack()) Invalidate();
}

void TqxDBCustomEdit::DoMouseLeave() {
  try {
    if (OnMouseLeave) OnMouseLeave(this);
  } catch (...) {
    return;
  }
  if (FFrame->IsFrameEffective() && !Focused() && FFrame->FMouseEnterSameAsFocus) {
    if (FCanvas) qxDrawEditFrame(this, FFrame, FCanvas, false);
    if (isTransparentEffective()) FFrame->CreateTransparent = true;
    RecreateWnd();
    return;
  }
  FMouseInControl = false;
  if (UseThemedButtonHotTrack()) Invalidate();
}
